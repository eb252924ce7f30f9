// The report engine: templates over work tables, laid out once and written
// to PDF, read back with pdftotext.
#include "pdftext.h"

#include "platform/apperror.h"
#include "printing/report.h"
#include "printing/worktable.h"
#include "support/programfolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QtTest>

using printing::report;

class tst_report : public QObject
{
    Q_OBJECT

private slots:
    void counting_run_gives_the_pages_written_data();
    void counting_run_gives_the_pages_written();
    void every_page_carries_header_footer_and_page_n_of_m();
    void a_page_drawn_alone_is_the_page_drawn_in_order_data();
    void a_page_drawn_alone_is_the_page_drawn_in_order();
    void page_numbers_are_those_of_the_page_a_band_lands_on_data();
    void page_numbers_are_those_of_the_page_a_band_lands_on();
    void groups_print_headings_rows_and_sums_in_order();
    void column_heads_open_every_page_of_rows();
    void long_text_is_wrapped_not_cut();
    void a_header_that_wraps_pushes_its_rule_down_data();
    void a_header_that_wraps_pushes_its_rule_down();
    void texts_side_by_side_share_their_baseline();
    void a_row_is_never_split_across_pages();
    void a_row_taller_than_a_page_runs_on_instead_of_over_the_footer();
    void conditions_and_filters_choose_what_prints_data();
    void conditions_and_filters_choose_what_prints();
    void quotes_are_set_as_the_printer_sets_them_data();
    void quotes_are_set_as_the_printer_sets_them();
    void cards_fill_a_grid_with_mirrored_backs();
    void a_card_that_holds_too_much_gets_smaller_type_not_cut();
    void picture_is_scaled_into_its_frame_keeping_its_shape();
    void bar_is_drawn_at_its_share_of_the_width_data();
    void bar_is_drawn_at_its_share_of_the_width();
    void faulty_templates_are_refused_data();
    void faulty_templates_are_refused();
    void work_table_is_replaced_and_read_in_stored_order();
    void rows_read_a_block_at_a_time_print_as_rows_read_whole();
    void work_table_in_an_order_sorts_texts_as_the_program_compares_them();
};

namespace {

const char *listtemplate = R"(<report name="list" table="items">
  <page top="15" bottom="15" left="20" right="20"/>
  <style name="head" size="14" bold="true"/>
  <pageheader><text>HEADER {rephead1}</text></pageheader>
  <title><text style="head">The Title</text></title>
  <group field="grp">
    <header before="3" repeat="true"><text style="head">Group {grp}</text></header>
    <footer><text>Total {grp}: {sum:amount} in {grouprows}</text></footer>
  </group>
  <detail><text x="0" w="100%">{name}</text></detail>
  <summary><text>All: {sum:amount}</text></summary>
  <pagefooter><text align="center">FOOTER {repfooter1} Page {page} of {pages}</text></pagefooter>
</report>)";

// A work table `items` of (grp, name, amount) rows.
void writeitems(const QList<QVariantList> &rows)
{
    worktable::writer w(QStringLiteral("items"),
                        {{QStringLiteral("grp")},
                         {QStringLiteral("name")},
                         {QStringLiteral("amount"), QStringLiteral("INTEGER")}});
    for (const QVariantList &r : rows)
        w.append(r);
    w.commit();
}

QList<QVariantList> numbered(int count, int groups)
{
    QList<QVariantList> rows;
    for (int i = 0; i < count; ++i)
        rows << QVariantList{QStringLiteral("G%1").arg(groups ? i * groups / qMax(1, count) : 0),
                             QStringLiteral("Row %1 of the list").arg(i + 1), i + 1};
    return rows;
}

report laidout(const QString &xml, const QString &table = QStringLiteral("items"))
{
    report r = report::parse(xml);
    r.setrows(worktable::read(table));
    r.setvariable(QStringLiteral("rephead1"), QStringLiteral("Club Quiz Night"));
    r.setvariable(QStringLiteral("repfooter1"), QStringLiteral("Kestrune"));
    r.paginate();
    return r;
}

// The first page of an A4 report, drawn at 1 pixel per millimetre.
QImage firstpage(const report &r)
{
    QImage page(210, 297, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.scale(25.4 / report::dpi, 25.4 / report::dpi);
    r.paintpage(p, 0);
    return page;
}

// Page `index` of an A4 report, drawn at 4 pixels per millimetre.
QImage drawnpage(const report &r, int index)
{
    QImage page(840, 1188, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.scale(4 * 25.4 / report::dpi, 4 * 25.4 / report::dpi);
    r.paintpage(p, index);
    return page;
}

// The first pixel row from the top, at 4 pixels per millimetre, that is inked
// across nearly the whole width between the margins: a rule (even a hairline,
// softened over two rows), which no line of text is.
int firstrule(const QImage &page, int left, int right)
{
    for (int y = 0; y < page.height(); ++y) {
        int dark = 0;
        for (int x = left; x < right; ++x)
            dark += qGray(page.pixel(x, y)) < 235;
        if (dark > (right - left) * 9 / 10)
            return y;
    }
    return -1;
}

QStringList written(const report &r)
{
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("out.pdf"));
    QFile::remove(file);
    r.writepdf(file);
    return pdftext::pages(file);
}

} // namespace

void tst_report::counting_run_gives_the_pages_written_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("groups");
    QTest::newRow("empty table") << 0 << 0;
    QTest::newRow("one row") << 1 << 1;
    QTest::newRow("one page, three groups") << 12 << 3;
    QTest::newRow("many pages, many groups") << 400 << 17;
}

void tst_report::counting_run_gives_the_pages_written()
{
    QFETCH(int, rows);
    QFETCH(int, groups);
    programfolder folder;
    writeitems(numbered(rows, groups));
    report r = report::parse(QString::fromUtf8(listtemplate));
    r.setrows(worktable::read(QStringLiteral("items")));
    const int counted = r.paginate();
    QCOMPARE(r.pagecount(), counted);
    const QStringList pages = written(r);
    QCOMPARE(pages.size(), counted);
    if (rows > 300)
        QVERIFY(counted > 5);
}

void tst_report::every_page_carries_header_footer_and_page_n_of_m()
{
    programfolder folder;
    writeitems(numbered(250, 5));
    const QStringList pages = written(laidout(QString::fromUtf8(listtemplate)));
    QVERIFY(pages.size() > 3);
    for (int i = 0; i < pages.size(); ++i) {
        const QString text = pdftext::flat(pages.at(i));
        QVERIFY2(text.startsWith(QStringLiteral("HEADER Club Quiz Night")),
                 qPrintable(text.left(80)));
        QVERIFY2(text.endsWith(
                     QStringLiteral("FOOTER Kestrune Page %1 of %2").arg(i + 1).arg(pages.size())),
                 qPrintable(text.right(80)));
    }
    // The title only once, on the first page.
    QVERIFY(pages.first().contains(QStringLiteral("The Title")));
    QCOMPARE(pages.join(QString()).count(QStringLiteral("The Title")), 1);
}

void tst_report::a_page_drawn_alone_is_the_page_drawn_in_order_data()
{
    // Pages are laid out when they are drawn: in order each goes on from
    // where the one before stopped, alone it starts again from where the
    // counting run marked it. Both must give the same picture, whatever the
    // page begins with (a repeated heading, a group footer, the rest of a
    // row longer than a page, the second of two cards side by side).
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("tallrow"); // a row of this many words, 0 for none
    QTest::newRow("groups, sums, page n of m") << QString::fromUtf8(listtemplate) << 0;
    QTest::newRow("column heads and new pages for groups") << R"(<report>
        <pageheader><text>HEADER {page}</text></pageheader>
        <columnheader><text>NAME AMOUNT</text></columnheader>
        <group field="grp"><header newpage="true" repeat="true">
          <text>Group {grp} ({grouprows}) on {page} of {pages}</text></header>
          <footer><text>{sum:amount}</text></footer></group>
        <detail><text w="60%">{name}</text><text x="70%" y="=" w="30%">{amount}</text></detail>
        <pagefooter><text>{page}/{pages}</text></pagefooter></report>)"
                                                           << 0;
    QTest::newRow("two columns of rows") << R"(<report>
        <group field="grp"><header repeat="true"><text>Group {grp}</text></header></group>
        <detail columns="2" gap="4" after="10"><box x="0" y="0" w="100%" h="100%" pen="none" fill="#eeeeee"/>
          <text>{name} on {page}</text></detail>
        <pagefooter><text>{page}/{pages}</text></pagefooter></report>)"
                                         << 0;
    QTest::newRow("a row longer than a page") << R"(<report>
        <group field="grp"><header repeat="true"><text>Group {grp}</text></header></group>
        <detail after="2"><line x="0" y="0" w="100%"/><text x="10" w="80">{name}</text></detail>
        <summary><text>All: {sum:amount}</text></summary>
        <pagefooter><text>{page}/{pages}</text></pagefooter></report>)"
                                              << 3000;
}

void tst_report::a_page_drawn_alone_is_the_page_drawn_in_order()
{
    QFETCH(QString, xml);
    QFETCH(int, tallrow);
    programfolder folder;
    QList<QVariantList> rows = numbered(180, 7);
    if (tallrow > 0) {
        QStringList words;
        for (int i = 0; i < tallrow; ++i)
            words << QStringLiteral("w%1").arg(i);
        rows[40][1] = words.join(QLatin1Char(' '));
    }
    writeitems(rows);
    const report inorder = laidout(xml);
    const int count = inorder.pagecount();
    QVERIFY(count > 4);
    QList<QImage> pages;
    for (int i = 0; i < count; ++i)
        pages << drawnpage(inorder, i);
    // The last page first, then back and forth, each from a report that
    // has drawn no page before; and again from one that has drawn others.
    const report scattered = laidout(xml);
    QList<int> order = {count - 1, count / 2, 1, count - 2, 0, count / 2 + 1, 2};
    for (int i = 0; i < count; ++i)
        order << i;
    for (int index : order) {
        const report alone = laidout(xml);
        QVERIFY2(drawnpage(alone, index) == pages.at(index),
                 qPrintable(QStringLiteral("page %1 of %2 drawn alone").arg(index + 1).arg(count)));
        QVERIFY2(drawnpage(scattered, index) == pages.at(index),
                 qPrintable(
                     QStringLiteral("page %1 of %2 drawn out of order").arg(index + 1).arg(count)));
    }
}

void tst_report::page_numbers_are_those_of_the_page_a_band_lands_on_data()
{
    // A template whose bands say "on page n of m" wherever they land.
    QTest::addColumn<QString>("xml");
    QTest::newRow("rows") << R"(<report><title><text>Title on {page} of {pages}</text></title>
        <detail><text>{name} on {page} of {pages}</text></detail></report>)";
    QTest::newRow("repeated group headings") << R"(<report><group field="grp"><header repeat="true">
             <text>Group {grp} on {page} of {pages}</text></header></group>
             <detail><text>{name}</text></detail></report>)";
    QTest::newRow("cards") << R"(<report><detail columns="2" rows="3">
        <text x="5" y="5" w="90%">{name} on {page} of {pages}</text>
        <back><text x="5" y="5" w="90%">Back on {page} of {pages}</text></back>
        </detail></report>)";
}

void tst_report::page_numbers_are_those_of_the_page_a_band_lands_on()
{
    QFETCH(QString, xml);
    programfolder folder;
    writeitems(numbered(250, 2));
    const QStringList pages = written(laidout(xml));
    QVERIFY(pages.size() > 3);
    const QRegularExpression said(QStringLiteral("on (\\d+) of (\\d+)"));
    for (int i = 0; i < pages.size(); ++i) {
        int seen = 0;
        for (auto it = said.globalMatch(pages.at(i)); it.hasNext(); ++seen) {
            const QRegularExpressionMatch m = it.next();
            QVERIFY2(
                m.captured(1).toInt() == i + 1 && m.captured(2).toInt() == pages.size(),
                qPrintable(QStringLiteral("page %1 says \"%2\"").arg(i + 1).arg(m.captured())));
        }
        QVERIFY2(seen > 0, qPrintable(QStringLiteral("page %1 says nothing").arg(i + 1)));
    }
}

void tst_report::column_heads_open_every_page_of_rows()
{
    programfolder folder;
    writeitems(numbered(250, 4));
    const QStringList pages = written(laidout(QStringLiteral(R"(<report>
        <pageheader><text>HEADER</text></pageheader>
        <title><text>The Title</text></title>
        <columnheader><text>NAME AMOUNT</text></columnheader>
        <group field="grp"><header repeat="true"><text>Group {grp}</text></header></group>
        <detail><text>{name}</text></detail></report>)")));
    QVERIFY(pages.size() > 3);
    for (int i = 0; i < pages.size(); ++i) {
        const QString text = pdftext::flat(pages.at(i));
        QCOMPARE(text.count(QStringLiteral("NAME AMOUNT")), 1);
        // Under the title on the first page, above the repeated group
        // heading on the others.
        const QString next = i == 0 ? QStringLiteral("HEADER The Title NAME AMOUNT Group G0")
                                    : QStringLiteral("HEADER NAME AMOUNT Group G");
        QVERIFY2(text.startsWith(next), qPrintable(text.left(60)));
    }
}

void tst_report::groups_print_headings_rows_and_sums_in_order()
{
    programfolder folder;
    writeitems({{QStringLiteral("A"), QStringLiteral("alpha"), 1},
                {QStringLiteral("A"), QStringLiteral("apple"), 2},
                {QStringLiteral("B"), QStringLiteral("bravo"), 10},
                {QStringLiteral("C"), QStringLiteral("charlie"), 100},
                {QStringLiteral("C"), QStringLiteral("cherry"), 200}});
    const QStringList pages = written(laidout(QString::fromUtf8(listtemplate)));
    QCOMPARE(pages.size(), 1);
    const QString text = pdftext::flat(pages.first());
    const QString expected = QStringLiteral(
        "The Title Group A alpha apple Total A: 3 in 2 Group B bravo Total B: 10 in 1 "
        "Group C charlie cherry Total C: 300 in 2 All: 313");
    QVERIFY2(text.contains(expected), qPrintable(text));
}

void tst_report::long_text_is_wrapped_not_cut()
{
    programfolder folder;
    QStringList words;
    for (int i = 0; i < 120; ++i)
        words << QStringLiteral("word%1").arg(i);
    // One word far wider than the column is broken, not dropped.
    const QString giant = QStringLiteral("X").repeated(160);
    writeitems(
        {{QStringLiteral("A"), words.join(QLatin1Char(' ')), 1}, {QStringLiteral("A"), giant, 2}});
    const QString xml = QStringLiteral(R"(<report><detail after="4">
        <text x="30" w="60">{name}</text></detail></report>)");
    const QStringList pages = written(laidout(xml));
    QCOMPARE(pages.size(), 1);
    const QStringList lines = pages.first().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // 120 words in a 60 mm column take many lines, every word whole and in order.
    QVERIFY2(lines.size() > 10, qPrintable(pages.first()));
    const QString text = pdftext::flat(pages.first());
    QVERIFY2(text.startsWith(words.join(QLatin1Char(' '))), qPrintable(text));
    QCOMPARE(QString(text).remove(QLatin1Char(' ')).count(QLatin1Char('X')), 160);
}

void tst_report::texts_side_by_side_share_their_baseline()
{
    // Capitals without descenders in three sizes and two faces on one line:
    // their feet stand on one baseline, as type set in a row should.
    programfolder folder;
    writeitems({{QStringLiteral("A"), QStringLiteral("HHHH"), 1}});
    const report r = laidout(QStringLiteral(R"(<report>
        <style name="small" font="Linux Biolinum O" size="8"/>
        <style name="big" font="Linux Libertine O" size="24" bold="true"/>
        <detail>
          <text x="0" y="10" w="30%" style="small">{name}</text>
          <text x="35%" y="=" w="30%" style="big">{name}</text>
          <text x="70%" y="=" w="30%">{name}</text>
        </detail></report>)"));
    QImage page(1680, 600, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        p.scale(8 * 25.4 / report::dpi, 8 * 25.4 / report::dpi); // 8 pixels to the mm
        r.paintpage(p, 0);
    }
    // The lowest inked row in each third of the body's width.
    QList<int> feet;
    for (int third = 0; third < 3; ++third) {
        int lowest = -1;
        const int left = 160 + third * 440;
        for (int y = 0; y < page.height(); ++y)
            for (int x = left; x < left + 400; ++x)
                if (qGray(page.pixel(x, y)) < 128)
                    lowest = y;
        QVERIFY(lowest > 0);
        feet << lowest;
    }
    QVERIFY2(
        qAbs(feet.at(0) - feet.at(1)) <= 2 && qAbs(feet.at(1) - feet.at(2)) <= 2,
        qPrintable(
            QStringLiteral("feet at %1, %2, %3").arg(feet.at(0)).arg(feet.at(1)).arg(feet.at(2))));
}

void tst_report::a_row_is_never_split_across_pages()
{
    programfolder folder;
    QList<QVariantList> rows;
    for (int i = 0; i < 60; ++i) {
        QString text = QStringLiteral("begin%1 ").arg(i);
        text += QStringLiteral("filler ").repeated(10 + (i * 7) % 60);
        text += QStringLiteral("end%1").arg(i);
        rows << QVariantList{QStringLiteral("A"), text, i};
    }
    writeitems(rows);
    const QString xml =
        QStringLiteral(R"(<report><pagefooter><text>Page {page} of {pages}</text></pagefooter>
        <detail after="2"><text x="20" w="50">{name}</text></detail></report>)");
    const QStringList pages = written(laidout(xml));
    QVERIFY(pages.size() > 2);
    for (int i = 0; i < 60; ++i) {
        int beginpage = -1, endpage = -1;
        for (int p = 0; p < pages.size(); ++p) {
            const QString text = pdftext::flat(pages.at(p));
            if (text.contains(QStringLiteral("begin%1 ").arg(i)))
                beginpage = p;
            if (text.contains(QStringLiteral(" end%1 ").arg(i)) ||
                text.endsWith(QStringLiteral(" end%1").arg(i)))
                endpage = p;
        }
        QVERIFY2(beginpage >= 0 && beginpage == endpage,
                 qPrintable(
                     QStringLiteral("row %1: pages %2 and %3").arg(i).arg(beginpage).arg(endpage)));
    }
}

void tst_report::a_row_taller_than_a_page_runs_on_instead_of_over_the_footer()
{
    programfolder folder;
    QStringList words;
    for (int i = 0; i < 2500; ++i)
        words << QStringLiteral("w%1").arg(i);
    writeitems({{QStringLiteral("A"), QStringLiteral("short first row"), 1},
                {QStringLiteral("A"), words.join(QLatin1Char(' ')), 2},
                {QStringLiteral("A"), QStringLiteral("short last row"), 3}});
    const QString xml = QStringLiteral(R"(<report>
        <pageheader><text>HEAD</text></pageheader>
        <pagefooter><text>FOOT {page}/{pages}</text></pagefooter>
        <detail after="2"><box x="0" y="0" w="100%" h="100%" pen="none" fill="#eeeeee"/>
          <text x="10" w="80">{name}</text></detail></report>)");
    const report r = laidout(xml);
    const QStringList pages = written(r);
    QCOMPARE(pages.size(), r.pagecount());
    QVERIFY(pages.size() >= 3);
    QString body;
    for (int i = 0; i < pages.size(); ++i) {
        const QString text = pdftext::flat(pages.at(i));
        // Every page keeps its header and footer clear of the long row.
        QVERIFY2(text.startsWith(QStringLiteral("HEAD ")), qPrintable(text.left(40)));
        const QString foot = QStringLiteral(" FOOT %1/%2").arg(i + 1).arg(pages.size());
        QVERIFY2(text.endsWith(foot), qPrintable(text.right(40)));
        body += text.mid(5, text.size() - 5 - foot.size()) + QLatin1Char(' ');
    }
    // All of it, in order, and the next row after it.
    QCOMPARE(pdftext::flat(body), QStringLiteral("short first row ") +
                                      words.join(QLatin1Char(' ')) +
                                      QStringLiteral(" short last row"));
}

void tst_report::conditions_and_filters_choose_what_prints_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("expected");
    QTest::newRow("field that is set") << "<text if=\"flag\">shown</text>"
                                       << "shown";
    QTest::newRow("F is false") << "<text if=\"off\">hidden</text><text if=\"!off\">other</text>"
                                << "other";
    QTest::newRow("equal, any case") << "<text if=\"name=Sachin tendulkar\">yes</text>"
                                     << "yes";
    QTest::newRow("not equal") << "<text if=\"name!=Sachin Tendulkar\">no</text><text>end</text>"
                               << "end";
    QTest::newRow("upper") << "<text>{name|upper}</text>"
                           << "SACHIN TENDULKAR";
    QTest::newRow("proper") << "<text>{lowered|proper}</text>"
                            << "Kapil Dev";
    QTest::newRow("date") << "<text>{day|date}</text>"
                          << "25 June 1983";
    QTest::newRow("date and time") << "<text>{moment|datetime}</text>"
                                   << "25 June 1983, 14:05";
    QTest::newRow("date and time of a date") << "<text>{day|datetime}</text>"
                                             << "25 June 1983";
    QTest::newRow("variable") << "<text>{reptitle}</text>"
                              << "List of Questions";
    QTest::newRow("braces") << "<text>{{name}}</text>"
                            << "{name}";
    QTest::newRow("number") << "<text>{ratio}</text>"
                            << "2.5";
}

void tst_report::conditions_and_filters_choose_what_prints()
{
    QFETCH(QString, element);
    QFETCH(QString, expected);
    programfolder folder;
    worktable::writer w(QStringLiteral("one"), {{QStringLiteral("flag")},
                                                {QStringLiteral("off")},
                                                {QStringLiteral("name")},
                                                {QStringLiteral("lowered")},
                                                {QStringLiteral("day")},
                                                {QStringLiteral("ratio"), QStringLiteral("REAL")},
                                                {QStringLiteral("moment")}});
    w.append({QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("Sachin Tendulkar"),
              QStringLiteral("kAPIL dev"), QStringLiteral("1983-06-25"), 2.5,
              QStringLiteral("1983-06-25T14:05:00")});
    w.commit();
    report r = report::parse(QStringLiteral("<report><detail>") + element +
                             QStringLiteral("</detail></report>"));
    r.setrows(worktable::read(QStringLiteral("one")));
    r.setvariable(QStringLiteral("RepTitle"), QStringLiteral("List of Questions"));
    r.paginate();
    QCOMPARE(pdftext::flat(written(r).first()), expected);
}

void tst_report::quotes_are_set_as_the_printer_sets_them_data()
{
    QTest::addColumn<QString>("quotes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString typographic = QStringLiteral("typographic");
    QTest::newRow("apostrophe") << typographic << "Lord's"
                                << "Lord\u2019s";
    QTest::newRow("plural possessive") << typographic << "West Indies' total"
                                       << "West Indies\u2019 total";
    QTest::newRow("single quotes") << typographic << "a 'pinch-hitter' early"
                                   << "a \u2018pinch-hitter\u2019 early";
    QTest::newRow("double quotes") << typographic << "called \"Dibbly\" by all"
                                   << "called \u201cDibbly\u201d by all";
    QTest::newRow("a year cut short") << typographic << "the '83 final"
                                      << "the \u201983 final";
    QTest::newRow("quoted at the start") << typographic << "\"Six!\" he said"
                                         << "\u201cSix!\u201d he said";
    QTest::newRow("left as written without the setting") << QString() << "Lord's"
                                                         << "Lord's";
}

void tst_report::quotes_are_set_as_the_printer_sets_them()
{
    QFETCH(QString, quotes);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    programfolder folder;
    writeitems({{QStringLiteral("A"), text, 1}});
    const QString attribute =
        quotes.isEmpty() ? QString() : QStringLiteral(" quotes=\"%1\"").arg(quotes);
    const report r = laidout(
        QStringLiteral("<report%1><detail><text>{name}</text></detail></report>").arg(attribute));
    QCOMPARE(pdftext::flat(written(r).first()), expected);
}

void tst_report::cards_fill_a_grid_with_mirrored_backs()
{
    programfolder folder;
    QList<QVariantList> rows;
    for (int i = 1; i <= 10; ++i)
        rows << QVariantList{QStringLiteral("A"), QStringLiteral("Q%1").arg(i), i};
    writeitems(rows);
    const QString xml = QStringLiteral(R"(<report>
        <pagefooter><text>{side} {page}/{pages}</text></pagefooter>
        <detail columns="2" rows="2" cutlines="true">
          <text x="5" y="5" w="50%">{name}</text>
          <back><text x="5" y="5" w="50%">A{amount}</text></back>
        </detail></report>)");
    const report r = laidout(xml);
    // 10 cards, 4 to a sheet: 3 sheets, each a page of fronts and of backs.
    QCOMPARE(r.pagecount(), 6);
    const QStringList pages = written(r);
    QCOMPARE(pages.size(), 6);
    QCOMPARE(pdftext::flat(pages.at(0)), QStringLiteral("Q1 Q2 Q3 Q4 front 1/6"));
    // On the back the columns swap, so A2 stands behind Q2.
    QCOMPARE(pdftext::flat(pages.at(1)), QStringLiteral("A2 A1 A4 A3 back 2/6"));
    QCOMPARE(pdftext::flat(pages.at(4)), QStringLiteral("Q9 Q10 front 5/6"));
    QCOMPARE(pdftext::flat(pages.at(5)), QStringLiteral("A10 A9 back 6/6"));
}

void tst_report::a_card_that_holds_too_much_gets_smaller_type_not_cut()
{
    programfolder folder;
    QString longtext;
    for (int i = 0; i < 60; ++i)
        longtext += QStringLiteral("word%1 ").arg(i);
    writeitems({{QStringLiteral("A"), longtext.trimmed(), 1}});
    // Cards half the body high, the text flowing down the card in large
    // type.
    const report r = laidout(QStringLiteral(R"(<report>
        <style name="big" size="30"/>
        <detail columns="1" rows="2">
          <text x="5" y="5" w="100%" style="big">{name}</text>
          <back fit="shrink" after="4">
            <text x="5" y="5" w="100%" style="big">{name}</text>
            <text x="5" y="+2" w="100%" style="big">{name}</text>
          </back>
        </detail></report>)"));
    QCOMPARE(r.pagecount(), 2);
    auto inkrows = [&](int index) {
        QImage page(210, 297, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        p.scale(25.4 / report::dpi, 25.4 / report::dpi);
        r.paintpage(p, index);
        p.end();
        QList<int> rows;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (qGray(page.pixel(x, y)) < 160) {
                    rows << y;
                    break;
                }
        return rows;
    };
    // The body runs from 18 to 281 mm: the cards meet at 149.5 mm.
    const QList<int> front = inkrows(0);
    const QList<int> back = inkrows(1);
    // The front has no fit: its long text runs over into the card below.
    QVERIFY(front.last() > 160);
    // The back's type shrinks until both texts end above its padding, and
    // no further than that.
    QVERIFY2(back.last() < 150 - 4 + 1 && back.last() > 120,
             qPrintable(QStringLiteral("the back's ink ends at %1 mm").arg(back.last())));
}

void tst_report::picture_is_scaled_into_its_frame_keeping_its_shape()
{
    programfolder folder;
    // A picture folder of the test's own, not the built program's.
    QFile::remove(folder.file(QStringLiteral("Attachment")));
    QVERIFY(QDir().mkpath(QStringLiteral("Attachment")));
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QVERIFY(wide.save(QStringLiteral("Attachment/wide.png")));
    worktable::writer w(QStringLiteral("pics"), {{QStringLiteral("filepath")}});
    w.append({QStringLiteral("attachment\\WIDE.png")});
    w.append({QStringLiteral("attachment\\missing.png")});
    w.commit();
    report r = report::parse(QStringLiteral(R"(<report><page top="0" left="0" right="0" bottom="0"/>
        <detail><image x="0" y="0" w="40" h="40" src="{filepath}"/></detail></report>)"));
    r.setrows(worktable::read(QStringLiteral("pics")));
    r.paginate();
    const QImage page = firstpage(r);
    QRect red;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qRed(page.pixel(x, y)) > 200 && qGreen(page.pixel(x, y)) < 60)
                red |= QRect(x, y, 1, 1);
    // 40 mm wide, half as high, centred in the 40 mm frame; the missing
    // picture of the second row leaves its frame (from 40 mm) blank.
    QVERIFY2(qAbs(red.width() - 40) <= 1 && qAbs(red.height() - 20) <= 1,
             qPrintable(QStringLiteral("%1x%2").arg(red.width()).arg(red.height())));
    QVERIFY(qAbs(red.top() - 10) <= 1);
}

void tst_report::bar_is_drawn_at_its_share_of_the_width_data()
{
    QTest::addColumn<int>("obtained");
    QTest::addColumn<int>("possible");
    QTest::addColumn<int>("width");
    QTest::newRow("three quarters") << 30 << 40 << 75;
    QTest::newRow("none") << 0 << 40 << 0;
    QTest::newRow("more than possible: all") << 50 << 40 << 100;
    QTest::newRow("nothing possible: nothing") << 10 << 0 << 0;
}

void tst_report::bar_is_drawn_at_its_share_of_the_width()
{
    QFETCH(int, obtained);
    QFETCH(int, possible);
    QFETCH(int, width);
    programfolder folder;
    worktable::writer w(QStringLiteral("bars"),
                        {{QStringLiteral("obt"), QStringLiteral("INTEGER")},
                         {QStringLiteral("pos"), QStringLiteral("INTEGER")}});
    w.append({obtained, possible});
    w.commit();
    // The second bar sums the first over the report: the same share.
    report r = report::parse(QStringLiteral(R"(<report><page top="0" left="0" right="0" bottom="0"/>
        <detail>
          <box x="0" y="0" w="100" h="10" fill="#ff0000" pen="none" scale="obt/pos"/>
          <box x="0" y="20" w="100" h="10" fill="#ff0000" pen="none" scale="sum:obt/sum:pos"/>
        </detail></report>)"));
    r.setrows(worktable::read(QStringLiteral("bars")));
    r.paginate();
    const QImage page = firstpage(r);
    for (int y : {5, 25}) {
        int red = 0;
        for (int x = 0; x < page.width(); ++x)
            if (qRed(page.pixel(x, y)) > 200 && qGreen(page.pixel(x, y)) < 60)
                ++red;
        QVERIFY2(qAbs(red - width) <= 1, qPrintable(QStringLiteral("%1 at %2").arg(red).arg(y)));
    }
}

void tst_report::faulty_templates_are_refused_data()
{
    QTest::addColumn<QString>("xml");
    QTest::newRow("not xml") << "<report><detail>";
    QTest::newRow("not a report") << "<page/>";
    QTest::newRow("no detail") << "<report><title/></report>";
    QTest::newRow("unknown section") << "<report><detail/><chart/></report>";
    QTest::newRow("unknown element") << "<report><detail><circle/></detail></report>";
    QTest::newRow("unknown style")
        << "<report><detail><text style=\"big\">x</text></detail></report>";
    QTest::newRow("bad length") << "<report><detail><text x=\"wide\">x</text></detail></report>";
    QTest::newRow("group on a missing field")
        << "<report><group field=\"nosuch\"/><detail/></report>";
    QTest::newRow("image without height") << "<report><detail><image src=\"a\"/></detail></report>";
    QTest::newRow("unclosed brace") << "<report><detail><text>{name</text></detail></report>";
    QTest::newRow("scale on a text")
        << "<report><detail><text scale=\"a/b\">x</text></detail></report>";
    QTest::newRow("scale without a share")
        << "<report><detail><box h=\"3\" scale=\"amount\"/></detail></report>";
}

void tst_report::faulty_templates_are_refused()
{
    QFETCH(QString, xml);
    programfolder folder;
    writeitems(numbered(3, 1));
    bool refused = false;
    try {
        report r = report::parse(xml);
        r.setrows(worktable::read(QStringLiteral("items")));
        r.paginate();
    } catch (const apperror &) {
        refused = true;
    }
    QVERIFY(refused);
    // And a template that is not there at all.
    QVERIFY_THROWS_EXCEPTION(apperror, report::load(QStringLiteral("NoSuchTemplate")));
    QVERIFY_THROWS_EXCEPTION(apperror, report::load(QStringLiteral("../Data/ZentrelData")));
}

void tst_report::work_table_is_replaced_and_read_in_stored_order()
{
    programfolder folder;
    writeitems(numbered(5, 1));
    writeitems({{QStringLiteral("Z"), QStringLiteral("zulu"), 3},
                {QStringLiteral("A"), QStringLiteral("alpha"), 1}});
    QVERIFY(QFile::exists(folder.file(QStringLiteral("items.db"))));
    const worktable::rows rows = worktable::read(QStringLiteral("ITEMS"));
    QCOMPARE(rows.fields, (QStringList{QStringLiteral("grp"), QStringLiteral("name"),
                                       QStringLiteral("amount")}));
    QCOMPARE(rows.values.size(), 2);
    QCOMPARE(rows.values.at(0).at(1).toString(), QStringLiteral("zulu"));
    QCOMPARE(rows.values.at(1).at(1).toString(), QStringLiteral("alpha"));
    // A writer given up before its commit leaves no table behind.
    {
        worktable::writer w(QStringLiteral("items"), {{QStringLiteral("x")}});
        w.append({1});
    }
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("items.db"))));
    QVERIFY_THROWS_EXCEPTION(apperror, worktable::read(QStringLiteral("items")));
}

void tst_report::rows_read_a_block_at_a_time_print_as_rows_read_whole()
{
    programfolder folder;
    // Several blocks of rows, with groups and sums that run across them.
    writeitems(numbered(1100, 3));
    const worktable::rows whole = worktable::read(QStringLiteral("items"));
    const worktable::blockreader blocks(QStringLiteral("ITEMS"));
    QCOMPARE(blocks.fields(), whole.fields);
    QCOMPARE(blocks.count(), 1100);
    // Back and forth over the blocks and their edges, more of them than
    // are kept.
    for (int i : {1099, 0, 255, 256, 257, 511, 512, 1023, 1024, 600, 5, 1098, 300, 900, 0})
        QCOMPARE(blocks.row(i), whole.values.at(i));
    QVERIFY_THROWS_EXCEPTION(apperror, blocks.row(1100));

    const QString xml = QString::fromUtf8(listtemplate);
    const report held = laidout(xml);
    report read = report::parse(xml);
    read.readrows(QStringLiteral("items"));
    read.setvariable(QStringLiteral("rephead1"), QStringLiteral("Club Quiz Night"));
    read.setvariable(QStringLiteral("repfooter1"), QStringLiteral("Kestrune"));
    QCOMPARE(read.paginate(), held.pagecount());
    QVERIFY(held.pagecount() > 20);
    for (int i = held.pagecount() - 1; i >= 0; i -= 3)
        QVERIFY2(drawnpage(read, i) == drawnpage(held, i),
                 qPrintable(QStringLiteral("page %1").arg(i + 1)));

    // A table without rows still has its fields; a missing one is a fault.
    writeitems({});
    const worktable::blockreader empty(QStringLiteral("items"));
    QCOMPARE(empty.fields(), whole.fields);
    QCOMPARE(empty.count(), 0);
    worktable::remove(QStringLiteral("items"));
    QVERIFY_THROWS_EXCEPTION(apperror, worktable::blockreader(QStringLiteral("items")));
}

void tst_report::work_table_in_an_order_sorts_texts_as_the_program_compares_them()
{
    programfolder folder;
    // Character codes as QString's < compares them: blanks and figures
    // before capitals before small letters, accented letters after those,
    // and characters beyond U+FFFF (two UTF-16 units from U+D800) before
    // U+E000 to U+FFFF, where the UTF-8 bytes would put them after.
    const QStringList texts = {QStringLiteral("b"),
                               QStringLiteral("at"),
                               QStringLiteral("Zimbabwe"),
                               QStringLiteral("a b"),
                               QStringLiteral("ab"),
                               QStringLiteral("17 runs"),
                               QString(),
                               QStringLiteral("\u00e9t\u00e9"),
                               QStringLiteral("\u00e9"),
                               QStringLiteral("x\ufffd"),
                               QStringLiteral("x\ue000"),
                               QString::fromUtf8("x\xf0\x9f\x98\x80"),
                               QString::fromUtf8("x\xf0\x9f\x8f\x8f"),
                               QStringLiteral("x\u00ff"),
                               QStringLiteral("at")};
    QList<std::pair<QString, int>> expected;
    {
        worktable::writer w(QStringLiteral("items"),
                            {{QStringLiteral("grp")},
                             {QStringLiteral("name")},
                             {QStringLiteral("amount"), QStringLiteral("INTEGER")}},
                            QStringLiteral("name COLLATE textorder, amount DESC"));
        for (int i = 0; i < texts.size(); ++i) {
            w.append({QStringLiteral("A"), texts.at(i), i});
            expected.append({texts.at(i), i});
        }
        w.commit();
    }
    std::sort(expected.begin(), expected.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first < b.first : a.second > b.second;
    });
    const worktable::rows rows = worktable::read(QStringLiteral("items"));
    QCOMPARE(rows.values.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(rows.values.at(i).at(1).toString(), expected.at(i).first);
        QCOMPARE(rows.values.at(i).at(2).toInt(), expected.at(i).second);
    }
    // Given up before its commit, it leaves nothing behind either.
    {
        worktable::writer w(QStringLiteral("items"), {{QStringLiteral("x")}},
                            QStringLiteral("x COLLATE textorder"));
        w.append({1});
    }
    QVERIFY(!QFile::exists(folder.file(QStringLiteral("items.db"))));
}

void tst_report::a_header_that_wraps_pushes_its_rule_down_data()
{
    // The printouts that carry the header of the Header and Footer dialog.
    QTest::addColumn<QString>("name");
    QTest::newRow("quiz cards") << "ROptions";
    QTest::newRow("evaluation report") << "REPINDTEST";
    QTest::newRow("snap cards reference sheet") << "rsnapcardans";
}

void tst_report::a_header_that_wraps_pushes_its_rule_down()
{
    QFETCH(QString, name);
    programfolder folder;
    // One row, with the one field the evaluation report groups on.
    worktable::writer w(QStringLiteral("headed"), {{QStringLiteral("qid")}});
    w.append({QStringLiteral("1")});
    w.commit();
    const auto ruleunder = [&](const QString &header) {
        report r = report::load(name);
        r.setrows(worktable::read(QStringLiteral("headed")));
        r.setvariable(QStringLiteral("rephead1"), header);
        r.paginate();
        // 20 mm margins left and right, drawn at 4 pixels per millimetre.
        return firstrule(drawnpage(r, 0), 80, 840 - 80);
    };
    const int oneline = ruleunder(QStringLiteral("Club Quiz Night"));
    // As many wide letters as the box takes: two lines on the page.
    const int wrapped = ruleunder(QStringLiteral("W").repeated(75));
    QVERIFY(oneline > 0);
    // Under the second line, a line of 8.5 pt text (3 mm) further down.
    QVERIFY2(wrapped - oneline >= 12,
             qPrintable(QStringLiteral("rule at %1 px, then %2 px").arg(oneline).arg(wrapped)));
}

QTEST_MAIN(tst_report)
#include "tst_report.moc"
