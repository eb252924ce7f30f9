/*
 * Turns one band of the template into drawing operations with positions, measured from the band's
 * top left. layoutband walks the elements in order, each placed by the one before, and breaks
 * texts through breaklines; shares of the band's height are filled in last. moveinto then shifts
 * the result onto a page, and writepaged sets texts that name the page once more, from the place
 * and scale kept in the operation.
 */
#include "printing/reportbands.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace printing {

double bandlayout::breaklines(const QString &text, const QFont &font, double linespacing,
                              double ascent, double width, Qt::Alignment align, int maxlines,
                              double x, double y, QList<textline> *out) const
{
    QString prepared = text;
    // QTextLayout starts a new line at a line separator, not at a newline character.
    prepared.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(prepared, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(false);
    layout.beginLayout();
    double height = 0;
    int count = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The line just made is one too many and is left out of both the height and the output; a
        // maxlines of 0 sets no limit.
        if (maxlines > 0 && count == maxlines)
            break;
        if (out) {
            QString piece = prepared.mid(line.textStart(), line.textLength());
            while (!piece.isEmpty() &&
                   (piece.back().isSpace() || piece.back() == QChar::LineSeparator))
                piece.chop(1);
            // In a width of 200 a line of 150 moves right by 25 when centred and by 50 when set
            // right. A line wider than the width would give a negative shift, so it starts at x
            // instead.
            const double natural = line.naturalTextWidth();
            double dx = 0;
            if (align & Qt::AlignHCenter)
                dx = (width - natural) / 2;
            else if (align & Qt::AlignRight)
                dx = width - natural;
            // The position is the line's baseline, not its top; the alignment by baseline in
            // layoutband counts on that.
            out->append(textline{piece, QPointF(x + qMax(0.0, dx), y + height + ascent)});
        }
        height += linespacing;
        ++count;
    }
    layout.endLayout();
    return height;
}

placed bandlayout::layoutband(const band &b, const context &c, double width, double fixedheight,
                              double textscale) const
{
    placed out;
    // A band left out takes no room at all: height and content stay 0, even with a fixed height.
    if (!b.exists || !md.holds(b.when, c))
        return out;
    const double before = b.before.resolve(0);
    double prevbottom = before;
    double prevtop = before;
    // The first baseline of the text before, or below 0 when the element
    // before was not a text with lines.
    double prevbaseline = -1;
    double bottom = before;
    struct later
    {
        size_t op;
        const element *e;
    };
    std::vector<later> deferred;
    for (const element &e : b.elements) {
        if (!md.holds(e.when, c))
            continue;
        const double x = e.x.resolve(width);
        double w = e.w.resolve(width);
        // A bar drawn as a share: 30 of 120 gives a quarter of the width. A denominator of 0,
        // below 0 or not a number gives no width, and a share above 1 is cut to the full width.
        if (!e.numerator.empty()) {
            const double whole = md.evaluate(e.denominator, c).toDouble();
            const double share = whole > 0 ? md.evaluate(e.numerator, c).toDouble() / whole : 0;
            w *= qBound(0.0, share, 1.0);
        }
        // With ysame the element takes the top of the one before as it is; its own y is added only
        // to the other two starting points.
        double y = e.ysame ? prevtop : (e.yafter ? prevbottom : before) + e.y.resolve(0);
        layoutop op;
        op.what = drawop::kind(e.what);
        op.color = e.color;
        op.fill = e.fill;
        op.penwidth = e.penwidth;
        op.radius = e.radius;
        op.penstyle = e.penstyle;
        op.style = e.style;
        double h = e.h.percent ? 0 : e.h.resolve(0);
        switch (e.what) {
        case element::text: {
            const QString text = md.printed(md.evaluate(e.content, c));
            const textstyle &st = mt.styles.at(e.style);
            QFont font = st.font;
            double ascent = st.ascent;
            double spacing = st.linespacing;
            if (textscale != 1.0) {
                font.setPixelSize(qRound(st.font.pixelSize() * textscale));
                const QFontMetricsF fm(font);
                ascent = fm.ascent();
                spacing = fm.height() * st.leading;
                // Taken from the rounded pixel size, so that writepaged arrives at the same font:
                // 40 pixels at 0.95 give 38, and 40 times 38/40 is 38 again.
                op.fontscale = double(font.pixelSize()) / st.font.pixelSize();
            }
            double textheight =
                breaklines(text, font, spacing, ascent, w, e.align, e.maxlines, x, y, &op.lines);
            if (e.shrink && e.h.set && textheight > h && !text.isEmpty()) {
                // Cards have a fixed size: a long text gets a smaller type
                // rather than running off the card.
                // The largest size in half points, down to 6 points, at
                // which the text fits (the smallest when none does),
                // found by halving: a smaller type never needs more
                // height, and a card holds several such texts.
                const int start = font.pixelSize();
                const int step = qMax(1, int(0.5 * pttodots));
                // Whole steps between the present size and 6 points; below 1 there is nothing
                // smaller to try and the text keeps its size.
                const int steps = (start - int(6 * pttodots)) / step;
                auto setat = [&](int k) {
                    font.setPixelSize(start - k * step);
                    const QFontMetricsF fm(font);
                    op.lines.clear();
                    textheight = breaklines(text, font, fm.height() * st.leading, fm.ascent(), w,
                                            e.align, e.maxlines, x, y, &op.lines);
                    return textheight;
                };
                if (steps >= 1) {
                    int low = 1;
                    int high = steps;
                    int fits = steps;
                    // Looks for the smallest k that fits. With 8 steps and a text that fits from 3
                    // on, it tries 4 (fits), 2 (too tall) and 3 (fits), and ends with 3.
                    while (low <= high) {
                        const int middle = low + (high - low) / 2;
                        if (setat(middle) <= h) {
                            fits = middle;
                            high = middle - 1;
                        } else {
                            low = middle + 1;
                        }
                    }
                    // The last size tried need not be the one chosen, so the lines are set again
                    // at the chosen one.
                    setat(fits);
                    op.fontscale = double(font.pixelSize()) / st.font.pixelSize();
                }
            }
            // Texts set side by side stand on one baseline, whatever
            // their faces and sizes.
            if (e.ysame && prevbaseline >= 0 && !op.lines.isEmpty()) {
                const double dy = prevbaseline - op.lines.first().pos.y();
                // The top moves with the lines, because writepaged starts again from op.rect and
                // must land on the same baseline. A baseline before of 50 and a first line at 44
                // move both down by 6.
                y += dy;
                for (textline &l : op.lines)
                    l.pos.ry() += dy;
            }
            h = qMax(h, textheight);
            if (e.content.namespage()) {
                // Points at the element inside the template, which therefore has to outlive the
                // operation; the context is copied.
                op.pagedtext = &e;
                op.pagedfor = c;
            }
            break;
        }
        case element::image:
            op.image = md.evaluate(e.content, c).trimmed();
            break;
        case element::line:
        case element::box:
            break;
        }
        op.rect = QRectF(x, y, w, h);
        // Remembered by index, since adding operations may move the vector's storage and leave a
        // pointer dangling.
        if (e.h.percent || (e.y.percent))
            deferred.push_back({out.ops.size(), &e});
        // Read before op is moved into out.ops on the next step, which would leave its lines
        // empty.
        prevbaseline =
            e.what == element::text && !op.lines.isEmpty() ? op.lines.first().pos.y() : -1;
        out.ops.push_back(std::move(op));
        prevbottom = y + h;
        prevtop = y;
        // An element sized as a share of the band cannot help decide the band's height.
        if (!e.h.percent)
            bottom = qMax(bottom, y + h);
    }
    double height = qMax(bottom, b.minheight.resolve(0));
    // Taken before a fixed height replaces the measured one, so that gridpage can compare it with
    // the cell and choose a smaller type.
    out.content = height + b.after.resolve(0);
    if (fixedheight >= 0)
        height = fixedheight;
    height += b.after.resolve(0);
    // Lines and boxes sized in shares of the band (a frame round a card,
    // a rule under it) wait for the band's height.
    for (const later &l : deferred) {
        layoutop &op = out.ops[l.op];
        if (l.e->y.percent)
            op.rect.moveTop(l.e->y.resolve(height));
        if (l.e->h.percent)
            op.rect.setHeight(l.e->h.resolve(height));
    }
    out.height = height;
    return out;
}

// Only op.pagedtext operations may come here, as the pointer is followed unchecked. The row and
// the sums stay those of the first layout, and the rectangle keeps its size, so a longer page
// number moves nothing below it.
void bandlayout::writepaged(layoutop &op, int pagenumber, int pagecount) const
{
    context c = op.pagedfor;
    c.pagenumber = pagenumber;
    c.pages = pagecount;
    const element &e = *op.pagedtext;
    const textstyle &st = mt.styles.at(op.style);
    QFont font = st.font;
    double ascent = st.ascent;
    double spacing = st.linespacing;
    if (op.fontscale != 1.0) {
        font.setPixelSize(qRound(font.pixelSize() * op.fontscale));
        const QFontMetricsF fm(font);
        ascent = fm.ascent();
        spacing = fm.height() * st.leading;
    }
    op.lines.clear();
    breaklines(md.printed(md.evaluate(e.content, c)), font, spacing, ascent, op.rect.width(),
               e.align, e.maxlines, op.rect.left(), op.rect.top(), &op.lines);
}

void bandlayout::moveinto(placed &&p, layoutpage &target, QPointF offset)
{
    // The rectangle and the lines hold separate positions, so both are shifted. Operations are
    // moved out, which leaves the band's own unusable.
    for (layoutop &op : p.ops) {
        op.rect.translate(offset);
        for (textline &l : op.lines)
            l.pos += offset;
        target.ops.push_back(std::move(op));
    }
}

} // namespace printing
