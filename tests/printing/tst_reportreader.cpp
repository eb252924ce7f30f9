// The reader of report templates: what a template says, in its model, and
// each fault told with the line of the file it is on.
#include "expressions.h"

#include "platform/apperror.h"
#include "printing/reportreader.h"

#include <QtTest>

using namespace printing;

// Feeds templates held as strings to readtemplate and checks both outcomes: a sound template is
// compared field by field with the model it returns, and a table of broken ones is compared with
// the message of the apperror thrown. Qt Test runs the private slots; the one ending in _data
// fills the table, and its namesake then runs once for each row of it. The slots share no state,
// so their order does not matter.
class tst_reportreader : public QObject
{
    Q_OBJECT

private slots:
    void a_template_is_read_into_its_model();
    void faults_are_told_with_their_line_data();
    void faults_are_told_with_their_line();
};

using expressions::describe;

void tst_reportreader::a_template_is_read_into_its_model()
{
    // The raw string opens right before the XML declaration because that declaration has to be the
    // very first thing in a document. A line break in between would make the template not well
    // formed.
    const reporttemplate t = readtemplate(QStringLiteral(R"(<?xml version="1.0"?>
<report name="Cards" table="snapcard" quotes="typographic">
  <page size="A5" orientation="landscape" top="10" bottom="12" left="8" right="9"/>
  <style name="big" font="Linux Biolinum O" size="14" bold="true"/>
  <style name="bigger" base="big" size="20"/>
  <pageheader><text align="right" style="bigger">{caption}</text></pageheader>
  <group field="GrpDes">
    <header repeat="true" newpage="true" before="3"><text>{grpdes}</text></header>
  </group>
  <detail columns="2" rows="4" gap="3" cutlines="true" fit="shrink">
    <text x="10%" y="+2" w="40%" if="!hint">{vocabulary|upper}</text>
    <text x="50%" y="=" maxlines="2">{sum:marks}</text>
    <box h="100%" scale="imarkobt/imarkpos" fill="#ff0000" pen="none" radius="1"/>
    <back><line w="100%" pen="dash"/></back>
  </detail>
</report>)"));
    QCOMPARE(t.name, QStringLiteral("Cards"));
    QCOMPARE(t.table, QStringLiteral("snapcard"));
    QVERIFY(t.curlyquotes);
    QCOMPARE(t.paper, QPageSize::A5);
    QCOMPARE(t.orientation, QPageLayout::Landscape);
    // The template gives lengths in millimetres and the model holds them times mmtodots, so
    // left="8" is held as 8 * mmtodots.
    QCOMPARE(t.left, 8 * mmtodots);
    QCOMPARE(t.bottom, 12 * mmtodots);
    // A5 turned: 210 mm wide.
    QCOMPARE(qRound(t.papersize().width() / mmtodots), 210);

    // A style takes what its base has and changes what it says.
    const textstyle &bigger = t.styles.at(t.stylenames.value(QStringLiteral("bigger")));
    // Bold is said by the style big alone, so finding it here shows that it was inherited. The
    // size shows the other half: 20 replaces the 14 of the base.
    QVERIFY(bigger.font.bold());
    // Sizes are given in points and held in whole pixels, hence the rounding.
    QCOMPARE(bigger.font.pixelSize(), qRound(20 * pttodots));
    // The template names one family, Linux Biolinum O. DejaVu Sans has to be added to it as a
    // further choice.
    QVERIFY(bigger.font.families().contains(QStringLiteral("DejaVu Sans")));
    QCOMPARE(t.pageheader.elements.at(0).align, Qt::AlignRight);

    QCOMPARE(t.groups.size(), 1);
    // Field names are held in small letters, whatever the template writes: GrpDes becomes grpdes.
    QCOMPARE(t.groups.at(0).field, QStringLiteral("grpdes"));
    QVERIFY(t.groups.at(0).header.repeat);
    QVERIFY(t.groups.at(0).header.newpage);
    // A length in millimetres does not depend on the extent given to resolve, so 0 will do. A
    // percentage takes its share of that extent: 10% of 1000 gives 100 below.
    QCOMPARE(t.groups.at(0).header.before.resolve(0), 3 * mmtodots);

    QCOMPARE(t.columns, 2);
    QCOMPARE(t.rows, 4);
    QCOMPARE(t.columngap, 3 * mmtodots);
    QVERIFY(t.cutlines);
    QVERIFY(t.detail.shrink);
    // The two texts and the box. The line inside <back> is not counted here, as it goes to the
    // band t.back.
    QCOMPARE(t.detail.elements.size(), 3);
    const element &first = t.detail.elements.at(0);
    // The plus sign in y="+2" is held as a flag of its own, and y keeps the plain distance of 2
    // mm.
    QVERIFY(first.yafter);
    QCOMPARE(first.y.resolve(0), 2 * mmtodots);
    QCOMPARE(first.x.resolve(1000), 100.0);
    QCOMPARE(first.when.how, condition::falsy);
    QCOMPARE(describe(first.content), QStringLiteral("vocabulary|upper"));
    const element &second = t.detail.elements.at(1);
    // y="=" carries no number; it sets this flag instead.
    QVERIFY(second.ysame);
    QCOMPARE(second.maxlines, 2);
    QCOMPARE(second.w.resolve(1000), 1000.0); // the whole width unless told
    const element &bar = t.detail.elements.at(2);
    QCOMPARE(bar.what, element::box);
    // The scale is split at its slash into two expressions, each parsed like the content of a
    // text.
    QCOMPARE(describe(bar.numerator), QStringLiteral("imarkobt"));
    QCOMPARE(describe(bar.denominator), QStringLiteral("imarkpos"));
    QCOMPARE(bar.penstyle, Qt::NoPen);
    QCOMPARE(bar.fill, QColor(Qt::red));
    QVERIFY(bar.h.percent);
    QVERIFY(t.back.exists);
    QCOMPARE(t.back.elements.at(0).penstyle, Qt::DashLine);
}

void tst_reportreader::faults_are_told_with_their_line_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("why");
    // An empty `why` is found in whatever message comes, so this row rests on the line number and
    // on there being some text after it.
    QTest::newRow("not well formed")
        << "<report>\n<detail>\n<text>x</detail>\n</report>" << 3 << "";
    QTest::newRow("not a report") << "<page/>" << 1 << "does not begin with <report>";
    QTest::newRow("unknown section")
        << "<report>\n<detail/>\n\n<chart/>\n</report>" << 4 << "unknown section <chart>";
    QTest::newRow("unknown element")
        << "<report>\n<detail>\n<text>x</text>\n<circle/>\n</detail>\n</report>" << 4
        << "<circle> has no place in a band";
    QTest::newRow("unknown part of a group")
        << "<report>\n<group field=\"g\">\n<middle/>\n</group><detail/></report>" << 3
        << "<middle> in a <group>";
    QTest::newRow("unclosed reference")
        << "<report>\n<detail>\n<text>{name</text>\n</detail>\n</report>" << 3
        << "an unclosed { in \"{name\"";
    QTest::newRow("empty reference")
        << "<report>\n<detail>\n\n<text>a {} b</text>\n</detail>\n</report>" << 4
        << "an empty {}";
    QTest::newRow("bad share")
        << "<report>\n<detail>\n<box h=\"3\" scale=\"amount\"/>\n</detail>\n</report>" << 3
        << "scale=\"amount\" is not a share of two values on a <box>";
    QTest::newRow("bad length") << "<report>\n<detail>\n<text x=\"wide\">x</text></detail></report>"
                                << 3 << "x=\"wide\" is not a length";
    // 1e9 is a well formed number, so it is refused for its size: as millimetres it would be 1000
    // km.
    QTest::newRow("length beyond ten metres")
        << "<report>\n<page top=\"1e9\"/>\n<detail/></report>" << 2 << "top=\"1e9\" is not a length";
    QTest::newRow("bad colour")
        << "<report>\n<detail>\n<line color=\"nocolour\"/></detail></report>" << 3
        << "color=\"nocolour\" is not a colour";
    QTest::newRow("unknown style")
        << "<report>\n<detail>\n<text style=\"big\">x</text></detail></report>" << 3
        << "no style named big";
    QTest::newRow("style based on a later one")
        << "<report>\n<style name=\"a\" base=\"b\"/>\n<style name=\"b\"/><detail/></report>" << 2
        << "the style a is based on b, which comes later or not at all";
    QTest::newRow("image without height")
        << "<report>\n<detail>\n<image src=\"a\"/></detail></report>" << 3
        << "an <image> needs its height";
    QTest::newRow("unknown paper") << "<report>\n<page size=\"A3\"/><detail/></report>" << 2
                                   << "unknown paper a3";
    QTest::newRow("no detail") << "<report>\n<title/>\n</report>" << 2 << "no <detail> band";
}

void tst_reportreader::faults_are_told_with_their_line()
{
    QFETCH(QString, xml);
    QFETCH(int, line);
    QFETCH(QString, why);
    // Stays empty if readtemplate throws nothing, and the check of its start below then fails. No
    // separate check for a missing exception is needed.
    QString message;
    try {
        readtemplate(xml, QStringLiteral("Sample"));
    } catch (const apperror &e) {
        message = e.message();
    }
    const QString start = QStringLiteral("Report template Sample, line %1: ").arg(line);
    QVERIFY2(message.startsWith(start), qPrintable(message));
    QVERIFY2(message.contains(why), qPrintable(message));
    // Something has to follow the line number. This matters for the row whose `why` is empty,
    // which would otherwise pass with no reason given.
    QVERIFY2(message.size() > start.size(), qPrintable(message));
}

QTEST_MAIN(tst_reportreader)
#include "tst_reportreader.moc"
