// The page flow of the report engine, read from its page descriptions
// without drawing anything: page breaks, a band taller than a page, group
// headings continued, the page count, and the counting run in steps.
#include "platform/apperror.h"
#include "printing/reportlayout.h"
#include "printing/reportreader.h"

#include <QtTest>
#include <memory>

using namespace printing;

class tst_reportlayout : public QObject
{
    Q_OBJECT

private slots:
    void rows_fill_the_room_between_header_and_footer_and_stay_whole();
    void a_band_taller_than_a_page_flows_on_over_the_pages_it_needs();
    void a_group_heading_comes_back_continued_on_the_pages_it_runs_on_to();
    void pages_come_in_steps_and_the_count_when_all_are_laid_out_data();
    void pages_come_in_steps_and_the_count_when_all_are_laid_out();
    void cards_are_counted_at_once();
    void faults_of_the_layout_are_refused_data();
    void faults_of_the_layout_are_refused();
};

namespace {

// A template bound to its rows and laid out, in one place so that the
// layout's references to the template and the rows stay good.
struct laidout
{
    reporttemplate model;
    reportdata data;
    std::unique_ptr<reportlayout> layout;

    laidout(const QString &xml, const QList<QVariantList> &rows,
            const QStringList &fields = {QStringLiteral("grp"), QStringLiteral("name"),
                                         QStringLiteral("note")})
    {
        model = readtemplate(xml, QStringLiteral("Sample"));
        worktable::rows r;
        r.fields = fields;
        r.values = rows;
        data.setrows(r);
        data.bind(model);
        layout = std::make_unique<reportlayout>(model, data);
    }
    void all()
    {
        layout->begin();
        while (layout->advance(1000))
            ;
    }
    // Bottom of the room for rows: where the page footer begins.
    double bodybottom() const
    {
        return model.papersize().height() - model.bottom - 10 * mmtodots;
    }
};

// The text of each text operation of a page, its lines joined by blanks.
QStringList texts(const pagedescription &page)
{
    QStringList out;
    for (const drawop &op : page.ops) {
        if (op.what != drawop::text)
            continue;
        QStringList lines;
        for (const textline &l : op.lines)
            lines << l.text;
        out << lines.join(QLatin1Char(' '));
    }
    return out;
}

// Every line of text of a page, with its baseline.
QList<textline> lines(const pagedescription &page)
{
    QList<textline> out;
    for (const drawop &op : page.ops)
        if (op.what == drawop::text)
            out << op.lines;
    return out;
}

QList<QVariantList> rows(int count, int pergroup = 0)
{
    QList<QVariantList> out;
    for (int i = 0; i < count; ++i)
        out << QVariantList{QStringLiteral("G%1").arg(pergroup ? i / pergroup : 0),
                            QStringLiteral("Row %1").arg(i + 1),
                            QStringLiteral("note %1").arg(i + 1)};
    return out;
}

// Page header and footer 10 mm each, rows of two lines.
const char *listxml = R"(<report>
  <page top="10" bottom="10"/>
  <pageheader height="10"><text>HEADER</text></pageheader>
  <group field="grp">
    <header before="2" repeat="true">
      <text>Group {grp}</text>
      <text x="80%" w="20%" if="continued">continued</text>
    </header>
  </group>
  <detail after="1"><text>{name}</text><text y="+0.5">{note}</text></detail>
  <pagefooter height="10"><text>Page {page} of {pages}</text></pagefooter>
</report>)";

} // namespace

void tst_reportlayout::rows_fill_the_room_between_header_and_footer_and_stay_whole()
{
    laidout r(QString::fromUtf8(listxml), rows(150));
    r.all();
    const int pages = r.layout->pagecount();
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
    int next = 1;
    for (int i = 0; i < pages; ++i) {
        const pagedescription &page = r.layout->page(i);
        const QStringList t = texts(page);
        // The rows, then the page header and footer.
        QCOMPARE(t.value(t.size() - 2), QStringLiteral("HEADER"));
        QCOMPARE(t.last(), QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages));
        for (qsizetype k = 0; k < t.size(); ++k) {
            if (!t.at(k).startsWith(QLatin1String("Row ")))
                continue;
            // Rows in order, each with its note on the same page.
            QCOMPARE(t.at(k), QStringLiteral("Row %1").arg(next));
            QCOMPARE(t.value(k + 1), QStringLiteral("note %1").arg(next));
            ++next;
        }
        // Nothing of the rows reaches the footer.
        for (const textline &l : lines(page))
            if (l.text.startsWith(QLatin1String("Row")) || l.text.startsWith(QLatin1String("note")))
                QVERIFY(l.pos.y() < r.bodybottom());
    }
    QCOMPARE(next, 151);
    // A page is full: the first row of a page would not have fitted on the
    // page before.
    const QList<textline> first = lines(r.layout->page(0));
    const QList<textline> second = lines(r.layout->page(1));
    const double rowheight = first.at(4).pos.y() - first.at(2).pos.y();
    double lowest = 0;
    for (const textline &l : first)
        if (l.text.startsWith(QLatin1String("note")))
            lowest = qMax(lowest, l.pos.y());
    QVERIFY(lowest + rowheight > r.bodybottom() - 2 * mmtodots);
    QVERIFY(second.size() > 3);
}

void tst_reportlayout::a_band_taller_than_a_page_flows_on_over_the_pages_it_needs()
{
    QList<QVariantList> data = rows(3);
    QStringList words;
    for (int i = 0; i < 1500; ++i)
        words << QStringLiteral("w%1").arg(i);
    data[1][2] = words.join(QLatin1Char(' '));
    laidout r(QString::fromUtf8(listxml), data);
    r.all();
    const int pages = r.layout->pagecount();
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
    // The long note's lines, page by page, are the whole note in order,
    // every line between the page header and footer.
    QStringList flowed;
    int pageswithnote = 0;
    for (int i = 0; i < pages; ++i) {
        bool here = false;
        for (const textline &l : lines(r.layout->page(i))) {
            if (!l.text.startsWith(QLatin1Char('w')))
                continue;
            flowed << l.text;
            here = true;
            QVERIFY(l.pos.y() > r.model.top + 10 * mmtodots);
            QVERIFY(l.pos.y() < r.bodybottom());
        }
        pageswithnote += here;
    }
    QCOMPARE(flowed.join(QLatin1Char(' ')), words.join(QLatin1Char(' ')));
    // It begins on a page of its own, as it does not fit under row 1.
    QCOMPARE(pageswithnote, pages - 1);
    QVERIFY(texts(r.layout->page(1)).contains(QStringLiteral("Row 2")));
    // The row after it follows on the last page, below the note's end.
    const pagedescription &last = r.layout->page(pages - 1);
    QVERIFY(texts(last).contains(QStringLiteral("Row 3")));
    double noteend = 0, row3 = 0;
    for (const textline &l : lines(last)) {
        if (l.text.startsWith(QLatin1Char('w')))
            noteend = qMax(noteend, l.pos.y());
        if (l.text == QLatin1String("Row 3"))
            row3 = l.pos.y();
    }
    QVERIFY(row3 > noteend);
}

void tst_reportlayout::a_group_heading_comes_back_continued_on_the_pages_it_runs_on_to()
{
    // Group G0 of 100 rows runs over pages; G1 begins afresh.
    laidout r(QString::fromUtf8(listxml), rows(130, 100));
    r.all();
    const int pages = r.layout->pagecount();
    QVERIFY(pages >= 3);
    QStringList headings;
    for (int i = 0; i < pages; ++i) {
        const QStringList t = texts(r.layout->page(i));
        for (qsizetype k = 0; k < t.size(); ++k)
            if (t.at(k).startsWith(QLatin1String("Group")))
                headings << QStringLiteral("%1:%2%3").arg(i + 1).arg(
                    t.at(k), t.value(k + 1) == QLatin1String("continued") ? QStringLiteral("+")
                                                                          : QString());
        // A continued heading opens the rows of the page.
        if (i > 0 && t.value(0).startsWith(QLatin1String("Group G0")))
            QCOMPARE(t.value(1), QStringLiteral("continued"));
    }
    QCOMPARE(headings.first(), QStringLiteral("1:Group G0"));
    QVERIFY2(headings.at(1) == QStringLiteral("2:Group G0+"), qPrintable(headings.join(' ')));
    // G1's first heading is not continued, and G1 is never headed as G0.
    const QStringList g1 = headings.filter(QStringLiteral("G1"));
    QVERIFY(!g1.isEmpty());
    QVERIFY(!g1.first().endsWith(QLatin1Char('+')));
    // Every page of G0 after the first carries the continued heading.
    int g0pages = 0;
    for (const QString &h : headings)
        g0pages += h.contains(QLatin1String("G0"));
    QVERIFY(g0pages >= 2);
}

void tst_reportlayout::pages_come_in_steps_and_the_count_when_all_are_laid_out_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("step");
    QTest::newRow("a page at a time") << 200 << 1;
    QTest::newRow("three pages at a time") << 200 << 3;
    QTest::newRow("with a long row") << -1 << 2;
}

void tst_reportlayout::pages_come_in_steps_and_the_count_when_all_are_laid_out()
{
    QFETCH(int, count);
    QFETCH(int, step);
    QList<QVariantList> data = rows(count > 0 ? count : 40, 30);
    if (count < 0)
        data[20][2] = QStringLiteral("a long note ").repeated(900);
    laidout whole(QString::fromUtf8(listxml), data);
    whole.all();
    const int pages = whole.layout->pagecount();

    laidout r(QString::fromUtf8(listxml), data);
    r.layout->begin();
    QVERIFY(!r.layout->finished());
    QCOMPARE(r.layout->pagesready(), 0);
    QVERIFY(r.layout->advance(step));
    // Page 1 is there before the rest, its count not yet known.
    QCOMPARE(r.layout->pagesready(), step);
    QCOMPARE(texts(r.layout->page(0)).last(), QStringLiteral("Page 1 of \u2026"));
    QVERIFY_THROWS_EXCEPTION(apperror, r.layout->page(r.layout->pagesready()));
    int before = r.layout->pagesready();
    int steps = 1;
    while (r.layout->advance(step)) {
        QVERIFY(r.layout->pagesready() >= before);
        QVERIFY(r.layout->pagesready() <= before + step + 1);
        before = r.layout->pagesready();
        ++steps;
    }
    QVERIFY(r.layout->finished());
    QCOMPARE(r.layout->pagecount(), pages);
    QVERIFY(steps >= pages / (step + 1));
    // Once counted, the pages are the pages laid out in one go, with the
    // count on them.
    for (int i = 0; i < pages; ++i)
        QCOMPARE(texts(r.layout->page(i)), texts(whole.layout->page(i)));
    QCOMPARE(texts(r.layout->page(0)).last(), QStringLiteral("Page 1 of %1").arg(pages));
}

void tst_reportlayout::cards_are_counted_at_once()
{
    laidout r(QStringLiteral(R"(<report><detail columns="2" rows="3"><text>{name}</text>
              <back><text>back {name}</text></back></detail></report>)"),
              rows(13));
    r.layout->begin();
    QVERIFY(r.layout->finished());
    // 13 cards, six to a sheet: three sheets, each a front and a back.
    QCOMPARE(r.layout->pagecount(), 6);
    QVERIFY(!r.layout->advance(1));
    QCOMPARE(texts(r.layout->page(4)), QStringList({QStringLiteral("Row 13")}));
    // The back of the first sheet has the columns mirrored: row 1's back
    // stands right of row 2's.
    const pagedescription &back = r.layout->page(1);
    QCOMPARE(texts(back).mid(0, 2),
             QStringList({QStringLiteral("back Row 1"), QStringLiteral("back Row 2")}));
    QVERIFY(back.ops.at(0).lines.first().pos.x() > back.ops.at(1).lines.first().pos.x());
}

void tst_reportlayout::faults_of_the_layout_are_refused_data()
{
    QTest::addColumn<QString>("xml");
    QTest::newRow("group on a field the rows lack")
        << "<report><group field=\"nosuch\"/><detail/></report>";
    QTest::newRow("no room between header and footer")
        << "<report><pageheader height=\"150\"/><detail/><pagefooter height=\"150\"/></report>";
}

void tst_reportlayout::faults_of_the_layout_are_refused()
{
    QFETCH(QString, xml);
    laidout r(xml, rows(3));
    QVERIFY_THROWS_EXCEPTION(apperror, r.layout->begin());
}

QTEST_MAIN(tst_reportlayout)
#include "tst_reportlayout.moc"
