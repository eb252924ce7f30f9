#include "printing/reportlayout.h"

#include "platform/apperror.h"

#include <QHash>

namespace printing {

using reporttext::valuetext;

void reportlayout::flowrun::pagebegins()
{
    ++state.page;
    if (marks)
        marks->push_back(mark);
}

layoutpage *reportlayout::flowrun::drawing(int pageindex) const
{
    return drawn && target >= 0 && pageindex >= target ? &(*drawn)[pageindex] : nullptr;
}

reportlayout::reportlayout(const reporttemplate &t, const reportdata &d)
    : mt(t), md(d), mbands(t, d)
{
}

void reportlayout::reset()
{
    mmarks.clear();
    mmarks.shrink_to_fit();
    mends.clear();
    mrecent.clear();
    mresume = {};
    mcounting = {};
    mcount = 0;
    mbegun = false;
    mfinished = false;
}

void reportlayout::begin()
{
    reset();
    for (const group &g : mt.groups)
        if (g.column < 0)
            throw apperror(QStringLiteral("Report template %1: the work table has no field %2 "
                                          "to group on")
                               .arg(mt.name, g.field));
    // The page header and footer are measured with a page number and count
    // as wide as most.
    context c;
    c.pagenumber = 888;
    c.pages = 888;
    const QSizeF paper = mt.papersize();
    mgeometry.width = mt.bodywidth();
    mgeometry.bodytop = mt.top + mbands.layoutband(mt.pageheader, c, mt.bodywidth()).height;
    mgeometry.bodybottom =
        paper.height() - mt.bottom - mbands.layoutband(mt.pagefooter, c, mt.bodywidth()).height;
    const double room = mgeometry.bodybottom - mgeometry.bodytop;
    if (room <= 0)
        throw apperror(QStringLiteral("Report template %1: the page header and footer leave "
                                      "no room for the rows")
                           .arg(mt.name));
    mbegun = true;
    const int n = md.rowcount();
    if (mt.rows > 0) {
        const int perpage = mt.columns * mt.rows;
        mcount = qMax(1, (n + perpage - 1) / perpage * (mt.back.exists ? 2 : 1));
        mfinished = true;
        return;
    }
    mends = groupends();
    mcounting.state.y = mgeometry.bodytop;
    mcounting.state.openstart.assign(mt.groups.size(), 0);
    mcounting.state.openend.assign(mt.groups.size(), 0);
    mcounting.mark = mcounting.state;
    mmarks.push_back(mcounting.state);
    mcounting.marks = &mmarks;
}

bool reportlayout::advance(int pages)
{
    if (!mbegun)
        begin();
    if (mfinished)
        return false;
    mcounting.until = mcounting.state.page + qMax(1, pages);
    mcounting.mark = mcounting.state;
    runflow(mcounting);
    if (!mcounting.state.done)
        return true;
    mcount = qMax(1, mcounting.state.page + 1);
    mfinished = true;
    mcounting = {};
    // Pages described before the count was known print it as unknown.
    mrecent.clear();
    mresume = {};
    return false;
}

int reportlayout::pagesready() const
{
    if (mfinished)
        return mcount;
    if (!mbegun)
        return 0;
    // The page being filled may take more rows yet.
    return int(mmarks.size()) - 1;
}

// Where the rows of each group begin and end: end[g][i] is one past the
// last row of the level-g group that begins at row i, 0 where none begins.
std::vector<std::vector<int>> reportlayout::groupends() const
{
    const int n = md.rowcount();
    const auto &groups = mt.groups;
    std::vector<std::vector<int>> ends(groups.size(), std::vector<int>(size_t(n), 0));
    std::vector<int> starts(size_t(n), int(groups.size()));
    for (int i = 0; i < n; ++i) {
        if (i == 0) {
            starts[0] = 0;
            continue;
        }
        for (int g = 0; g < int(groups.size()); ++g) {
            const int col = groups.at(g).column;
            if (valuetext(md.value(i, col)).trimmed() != valuetext(md.value(i - 1, col)).trimmed()) {
                starts[size_t(i)] = g;
                break;
            }
        }
    }
    // A change at level g starts a group at g and every level inside it.
    for (int g = 0; g < int(groups.size()); ++g) {
        int begin = 0;
        for (int i = 1; i <= n; ++i)
            if (i == n || starts[size_t(i)] <= g) {
                ends[size_t(g)][size_t(begin)] = i;
                begin = i;
            }
    }
    return ends;
}

// Page `index` as it is drawn: its rows laid out again from where the
// counting run left its mark, the texts that name the page written for it,
// then the page header and footer.
reportlayout::reportlayout(const reportlayout &counted, const reporttemplate &t,
                           const reportdata &d)
    : mt(t), md(d), mbands(t, d), mbegun(counted.mbegun), mfinished(counted.mfinished),
      mcount(counted.mcount), mmarks(counted.mmarks), mends(counted.mends),
      mgeometry(counted.mgeometry)
{
}

pagedescription reportlayout::describe(int index) const
{
    return finish(describepage(index), mt);
}

pagedescription reportlayout::finish(layoutpage &&page, const reporttemplate &fonts)
{
    pagedescription out;
    out.ops.reserve(page.ops.size());
    for (layoutop &op : page.ops) {
        if (op.what == drawop::text) {
            op.font = fonts.styles.at(op.style).font;
            if (op.fontscale != 1.0)
                op.font.setPixelSize(qRound(op.font.pixelSize() * op.fontscale));
        }
        out.ops.push_back(std::move(static_cast<drawop &>(op)));
    }
    return out;
}

layoutpage reportlayout::describepage(int index) const
{
    layoutpage pg;
    const int count = mfinished ? mcount : 0;
    if (mt.rows > 0) {
        gridpage(index, pg);
    } else {
        // Pages drawn in order (a PDF, a printout, leafing on in the
        // preview) go on from where the page before stopped; any other
        // page starts again from its mark.
        flowrun run;
        std::map<int, layoutpage> drawn;
        if (mresume.valid && mresume.next == index) {
            run.state = std::move(mresume.state);
            drawn = std::move(mresume.ahead);
        } else {
            run.state = mmarks.at(size_t(index));
        }
        mresume = {};
        run.mark = run.state;
        run.target = index;
        run.drawn = &drawn;
        runflow(run);
        pg = std::move(drawn[index]);
        drawn.erase(index);
        if (!mfinished || index + 1 < mcount) {
            mresume.valid = true;
            mresume.next = index + 1;
            mresume.state = std::move(run.state);
            mresume.ahead = std::move(drawn);
        }
    }
    for (layoutop &op : pg.ops)
        if (op.pagedtext)
            mbands.writepaged(op, index + 1, count);
    const QSizeF paper = mt.papersize();
    context c;
    c.pagenumber = index + 1;
    c.pages = count;
    c.backside = !mt.back.exists ? false : (index % 2 == 1);
    c.first = 0;
    c.last = md.rowcount();
    bandlayout::moveinto(mbands.layoutband(mt.pageheader, c, mgeometry.width), pg,
                         QPointF(mt.left, mt.top));
    placed foot = mbands.layoutband(mt.pagefooter, c, mgeometry.width);
    const double h = foot.height;
    bandlayout::moveinto(std::move(foot), pg, QPointF(mt.left, paper.height() - mt.bottom - h));
    return pg;
}

const pagedescription &reportlayout::page(int index) const
{
    if (index < 0 || index >= pagesready())
        throw apperror(QStringLiteral("Report %1 has no page %2").arg(mt.name).arg(index + 1));
    for (auto it = mrecent.begin(); it != mrecent.end(); ++it) {
        if (it->first == index) {
            mrecent.splice(mrecent.begin(), mrecent, it);
            return mrecent.front().second;
        }
    }
    mrecent.emplace_front(index, describe(index));
    while (mrecent.size() > recentpages)
        mrecent.pop_back();
    return mrecent.front().second;
}

// Cards: a fixed grid of cells on every page, the front of each row in one
// cell, and, when the template has a back, a page of backs after each page
// of fronts with the columns mirrored, so that the back of a card lands
// behind its front when the sheet is printed on both sides.
void reportlayout::gridpage(int index, layoutpage &pg) const
{
    const double width = mgeometry.width;
    const double bodytop = mgeometry.bodytop;
    const double room = mgeometry.bodybottom - mgeometry.bodytop;
    const int columns = mt.columns;
    const int rows = mt.rows;
    const double cellw = (width - (columns - 1) * mt.columngap) / columns;
    const double cellh = (room - (rows - 1) * mt.columngap) / rows;
    const int perpage = columns * rows;
    const int n = md.rowcount();
    const int sides = mt.back.exists ? 2 : 1;
    const int start = index / sides * perpage;
    const int side = index % sides;
    const int end = qMin(n, start + perpage);
    for (int i = start; i < end; ++i) {
        const int cell = i - start;
        int col = cell % columns;
        const int row = cell / columns;
        if (side == 1)
            col = columns - 1 - col;
        const QPointF origin(mt.left + col * (cellw + mt.columngap),
                             bodytop + row * (cellh + mt.columngap));
        context c;
        c.row = i;
        c.first = 0;
        c.last = n;
        c.backside = side == 1;
        const band &card = side == 0 ? mt.detail : mt.back;
        placed p = mbands.layoutband(card, c, cellw, cellh);
        // A card that holds more than it has room for is set in smaller
        // type, all of it alike, rather than cut or run over the card below.
        for (double scale = 0.95; card.shrink && p.content > cellh && scale > 0.49; scale -= 0.05)
            p = mbands.layoutband(card, c, cellw, cellh, scale);
        bandlayout::moveinto(std::move(p), pg, origin);
        if (mt.cutlines) {
            layoutop cut;
            cut.what = drawop::box;
            cut.rect = QRectF(origin, QSizeF(cellw, cellh));
            cut.color = QColor(0x9a, 0xa0, 0xa8);
            cut.penwidth = 0.4 * pttodots;
            cut.penstyle = Qt::DashLine;
            pg.ops.push_back(std::move(cut));
        }
    }
}

// A unit taller than a whole page (a text far longer than any the data is
// meant to hold) is the one thing that cannot stay whole: rather than run
// over the footer, its lines go on over as many pages as they need, a line
// that would straddle a page's end starting the next page. Lines and boxes
// stay on the page where they begin, cut at its end. Returns where the next
// unit begins on the last page, which becomes the flow's current page.
double reportlayout::spill(placed &&p, double start, flowrun &run) const
{
    const double bodytop = mgeometry.bodytop;
    const double bodybottom = mgeometry.bodybottom;
    const double room = bodybottom - bodytop;
    const double first = bodybottom - start; // room left on this page
    auto sliceof = [&](double uy) { return uy < first ? 0 : 1 + int((uy - first) / room); };
    auto slicetop = [&](int k) { return k == 0 ? 0.0 : first + (k - 1) * room; };
    auto pagetop = [&](int k) { return k == 0 ? start : bodytop; };
    const int base = run.state.page;
    // Makes sure the flow has reached page base + k, and tells whether that
    // page is the one being drawn.
    auto pageat = [&](int k) {
        while (run.state.page < base + k)
            run.pagebegins();
        return run.drawing(base + k);
    };
    int lastslice = 0;
    double end = start;
    auto reach = [&](int k, double bottom) {
        if (k > lastslice) {
            lastslice = k;
            end = bottom;
        } else if (k == lastslice) {
            end = qMax(end, bottom);
        }
    };
    for (layoutop &op : p.ops) {
        if (op.what != drawop::text || op.lines.isEmpty()) {
            const int k = sliceof(op.rect.top());
            const double shift = pagetop(k) - slicetop(k);
            QRectF r = op.rect.translated(mt.left, shift);
            r.setBottom(qMin(r.bottom(), bodybottom));
            op.rect = r;
            reach(k, r.bottom());
            if (layoutpage *pg = pageat(k))
                pg->ops.push_back(std::move(op));
            continue;
        }
        const textstyle &st = mt.styles.at(op.style);
        const double ascent = st.ascent * op.fontscale;
        const double spacing = st.linespacing * op.fontscale;
        double push = 0;
        QHash<int, layoutop> pieces;
        QList<int> order;
        for (const textline &l : op.lines) {
            double top = l.pos.y() - ascent + push;
            int k = sliceof(top);
            if (top + spacing > slicetop(k + 1) && top > slicetop(k) + 0.5) {
                push += slicetop(k + 1) - top;
                top = slicetop(k + 1);
                k = k + 1;
            }
            if (!pieces.contains(k)) {
                layoutop piece = op;
                piece.lines.clear();
                piece.pagedtext = nullptr;
                pieces.insert(k, piece);
                order << k;
            }
            const double y = pagetop(k) + (top - slicetop(k));
            pieces[k].lines.append(textline{l.text, QPointF(mt.left + l.pos.x(), y + ascent)});
            reach(k, y + spacing);
        }
        for (int k : order) {
            layoutop piece = pieces.take(k);
            if (layoutpage *pg = pageat(k))
                pg->ops.push_back(std::move(piece));
        }
    }
    pageat(lastslice);
    return end;
}

// Lays the rows out from where `run` stands. The counting run goes to the
// end, or to the first row after it has begun page `until`; a run that
// draws one page stops at the first row after that page is behind it
// (nothing is ever placed on an earlier page again).
void reportlayout::runflow(flowrun &run) const
{
    const double bodytop = mgeometry.bodytop;
    const double bodybottom = mgeometry.bodybottom;
    const double width = mgeometry.width;
    const int n = md.rowcount();
    const int levels = int(mt.groups.size());
    flowstate &s = run.state;
    if (s.done)
        return;
    const double cellw = (width - (mt.columns - 1) * mt.columngap) / mt.columns;

    auto put = [&](placed &&p, QPointF at) {
        if (layoutpage *pg = run.drawing(s.page))
            bandlayout::moveinto(std::move(p), *pg, at);
    };
    // The heads of the columns: under the title on the first page and at
    // the top of the rows on every page after it.
    auto columnheads = [&] {
        if (!mt.columnheader.exists)
            return;
        context c;
        c.first = 0;
        c.last = n;
        c.pagenumber = s.page + 1;
        placed p = mbands.layoutband(mt.columnheader, c, width);
        const double h = p.height;
        put(std::move(p), QPointF(mt.left, s.y));
        s.y += h;
    };
    auto newpage = [&] {
        run.pagebegins();
        s.y = bodytop;
        columnheads();
    };
    auto groupcontext = [&](int g, int row) {
        context c;
        c.row = row;
        c.first = s.openstart[size_t(g)];
        c.last = s.openend[size_t(g)];
        c.pagenumber = s.page + 1;
        return c;
    };
    // Group headers that say so come back at the top of a page that a
    // group runs on to.
    auto repeatheaders = [&](int row) {
        for (int g = 0; g < s.openlevels; ++g) {
            if (!mt.groups.at(g).header.repeat)
                continue;
            context c = groupcontext(g, s.openstart[size_t(g)]);
            c.continued = true;
            c.row = row;
            placed p = mbands.layoutband(mt.groups.at(g).header, c, width);
            const double h = p.height;
            put(std::move(p), QPointF(mt.left, s.y));
            s.y += h;
        }
    };
    // Places a unit that must not be split; `need` may ask for more room
    // than the unit itself (a heading wants its first row with it).
    auto place = [&](placed &&p, double need, int row, bool repeat) {
        if (s.y + need > bodybottom + 0.5 && s.y > bodytop + 0.5) {
            newpage();
            if (repeat)
                repeatheaders(row);
        }
        const double h = p.height;
        if (s.y + h > bodybottom + 0.5) {
            s.y = spill(std::move(p), s.y, run);
            return;
        }
        put(std::move(p), QPointF(mt.left, s.y));
        s.y += h;
    };

    context whole;
    whole.first = 0;
    whole.last = n;
    whole.pagenumber = 1;
    if (!s.begun) {
        if (mt.title.exists) {
            placed t = mbands.layoutband(mt.title, whole, width);
            const double h = t.height;
            place(std::move(t), h, -1, false);
        }
        columnheads();
        s.begun = true;
    }

    // A row of cards when the detail has columns; one row otherwise.
    std::vector<placed> cells;
    int cellrow = -1;
    auto flushcells = [&] {
        if (cells.empty())
            return;
        double h = 0;
        for (const placed &p : cells)
            h = qMax(h, p.height);
        placed unit;
        unit.height = h;
        for (size_t k = 0; k < cells.size(); ++k) {
            for (layoutop &op : cells[k].ops) {
                const QPointF shift(double(k) * (cellw + mt.columngap), 0);
                op.rect.translate(shift);
                for (textline &l : op.lines)
                    l.pos += shift;
                unit.ops.push_back(std::move(op));
            }
        }
        cells.clear();
        place(std::move(unit), h, cellrow, true);
    };

    for (int i = s.row; i < n; ++i) {
        if (cells.empty()) {
            s.row = i;
            if (run.target >= 0 && s.page > run.target)
                return;
            if (run.until >= 0 && s.page >= run.until)
                return;
            // Between two units: a page that begins from here on can be
            // laid out again from this point.
            run.mark = s;
        }
        // Headers of the groups that begin here, outermost first.
        for (int g = 0; g < levels; ++g) {
            const int end = mends[size_t(g)][size_t(i)];
            if (end == 0)
                continue;
            flushcells();
            s.openstart[size_t(g)] = i;
            s.openend[size_t(g)] = end;
            s.openlevels = g + 1;
            const band &header = mt.groups.at(g).header;
            if (header.newpage && s.y > bodytop + 0.5)
                newpage();
            placed p = mbands.layoutband(header, groupcontext(g, i), width);
            // Keep the heading with the first row under it.
            context first;
            first.row = i;
            first.first = 0;
            first.last = n;
            const double need = p.height + mbands.layoutband(mt.detail, first, cellw).height;
            place(std::move(p), need, i, false);
        }
        context c;
        c.row = i;
        c.first = 0;
        c.last = n;
        c.pagenumber = s.page + 1;
        if (mt.columns == 1) {
            placed p = mbands.layoutband(mt.detail, c, width);
            const double h = p.height;
            cellrow = i;
            place(std::move(p), h, i, true);
        } else {
            if (cells.empty())
                cellrow = i;
            cells.push_back(mbands.layoutband(mt.detail, c, cellw));
            if (int(cells.size()) == mt.columns)
                flushcells();
        }
        // Footers of the groups that end here, innermost first.
        for (int g = levels - 1; g >= 0; --g) {
            if (s.openend[size_t(g)] != i + 1 || g >= s.openlevels)
                continue;
            flushcells();
            if (mt.groups.at(g).footer.exists) {
                placed p = mbands.layoutband(mt.groups.at(g).footer,
                                      groupcontext(g, s.openstart[size_t(g)]), width);
                const double h = p.height;
                place(std::move(p), h, i, false);
            }
            s.openlevels = g;
        }
    }
    flushcells();
    if (mt.summary.exists) {
        placed t = mbands.layoutband(mt.summary, whole, width);
        const double h = t.height;
        place(std::move(t), h, -1, false);
    }
    s.done = true;
}

} // namespace printing
