// The template model: expressions and conditions as parsed, and the texts
// as they go on paper.
#include "expressions.h"

#include "printing/reporttemplate.h"

#include <QtTest>

using namespace printing;

// Checks the small parsers behind a template and the way values are printed. Strings go through
// expression::parse or condition::parse and the result is compared with the row's expected parts,
// while reporttext is given values directly. The slots ending in _data fill a table and their
// namesakes run once for each of its rows. Expressions are compared through describe, which writes
// one out as a single line.
class tst_reporttemplate : public QObject
{
    Q_OBJECT

private slots:
    void expressions_are_parsed_into_their_parts_data();
    void expressions_are_parsed_into_their_parts();
    void only_a_reference_to_the_page_waits_for_the_page_data();
    void only_a_reference_to_the_page_waits_for_the_page();
    void conditions_are_parsed_data();
    void conditions_are_parsed();
    void values_print_as_a_printer_sets_them_data();
    void values_print_as_a_printer_sets_them();
};

using expressions::describe;

void tst_reporttemplate::expressions_are_parsed_into_their_parts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("parts");
    // In `parts` a literal stands in quotes and a reference stands bare, with a space between
    // parts. That tells a space belonging to the text, as in "Page ", from one that separates.
    QTest::newRow("plain text") << "Page" << "\"Page\"";
    QTest::newRow("references in text")
        << "Page {page} of {Pages}" << "\"Page \" page \" of \" pages";
    // Spaces inside the braces are dropped and names and filters go to small letters: { vocab |
    // Proper } becomes vocab|proper.
    QTest::newRow("filters and sums")
        << "{ vocab | Proper }{sum:Marks}{max:count|trim}" << "vocab|proper sum:marks max:count";
    // Doubled braces yield one brace each and do not end the literal, so {x} and the space after
    // it make a single part before the reference y.
    QTest::newRow("doubled braces are braces") << "{{x}} {y}" << "\"{x} \" y";
    QTest::newRow("empty") << "" << "";
}

void tst_reporttemplate::expressions_are_parsed_into_their_parts()
{
    QFETCH(QString, text);
    QFETCH(QString, parts);
    QString error;
    const expression e = expression::parse(text, &error);
    // parse tells of a fault through the error string, so a row that parses must leave it empty.
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(describe(e), parts);
}

void tst_reporttemplate::conditions_are_parsed_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    // A condition of nothing but blanks is no condition and holds in every case.
    QTest::newRow("none") << "  " << int(condition::always) << "" << "";
    QTest::newRow("set") << "Hint" << int(condition::truthy) << "hint" << "";
    QTest::newRow("not set") << "!hint" << int(condition::falsy) << "hint" << "";
    // The name goes to small letters but the value keeps its case, and the blanks round the sign
    // belong to neither.
    QTest::newRow("equal") << "side = Front" << int(condition::equal) << "side" << "Front";
    // The != has to be taken as one sign. Split at its = alone, the text would give the name side!
    // and the value back.
    QTest::newRow("not equal") << "side!=back" << int(condition::notequal) << "side" << "back";
}

void tst_reporttemplate::conditions_are_parsed()
{
    QFETCH(QString, text);
    QFETCH(int, how);
    QFETCH(QString, name);
    QFETCH(QString, value);
    const condition c = condition::parse(text);
    QCOMPARE(int(c.how), how);
    QCOMPARE(c.name, name);
    QCOMPARE(c.value, value);
}

void tst_reporttemplate::only_a_reference_to_the_page_waits_for_the_page_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("waits");
    QTest::newRow("page") << "Page {page}" << -1 << true;
    QTest::newRow("page count") << "of {pages}" << -1 << true;
    // With a column of its own, {page} means the field of that name in the table and is known at
    // once. The same reference with -1 is the page number, as in the first row.
    QTest::newRow("a field named page") << "{page}" << 3 << false;
    // Without braces the words are literal text and refer to nothing.
    QTest::newRow("the word") << "page pages" << -1 << false;
    QTest::newRow("another value") << "{caption}" << -1 << false;
}

void tst_reporttemplate::only_a_reference_to_the_page_waits_for_the_page()
{
    QFETCH(QString, text);
    QFETCH(int, column);
    QFETCH(bool, waits);
    QString error;
    expression e = expression::parse(text, &error);
    // Parsing knows no table, so the row's column is written into the parts by hand. Literals are
    // passed over, since they refer to no column.
    for (part &p : e.parts)
        if (p.what != part::literal)
            p.column = column;
    QCOMPARE(e.namespage(), waits);
}

void tst_reporttemplate::values_print_as_a_printer_sets_them_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("printed");
    QTest::newRow("date") << "2026-12-24" << "date" << "24 December 2026";
    // The seconds are cut off, not rounded: 09:20:33 prints as 09:20.
    QTest::newRow("date and time") << "2026-12-24T09:20:33" << "datetime"
                                   << "24 December 2026, 09:20";
    // A value without a time prints none, rather than adding a midnight that was not in it.
    QTest::newRow("a date alone as date and time") << "2026-12-24" << "datetime"
                                                   << "24 December 2026";
    // Text that is no date comes through the filter as it was, and so does text given to an
    // unknown filter below.
    QTest::newRow("not a date") << "soon" << "date" << "soon";
    // Proper also lowers the letters after the first: LONDON becomes London.
    QTest::newRow("proper") << "the oval, LONDON" << "proper" << "The Oval, London";
    QTest::newRow("upper") << "Lord's" << "upper" << "LORD'S";
    QTest::newRow("trim") << "  x  " << "trim" << "x";
    QTest::newRow("unknown filter") << "As It Is" << "sideways" << "As It Is";
}

void tst_reporttemplate::values_print_as_a_printer_sets_them()
{
    QFETCH(QString, value);
    QFETCH(QString, filter);
    QFETCH(QString, printed);
    QCOMPARE(reporttext::applyfilter(value, filter), printed);
    // Numbers without trailing zeros; a truth as the conditions take it.
    QCOMPARE(reporttext::valuetext(QVariant(3.0)), QStringLiteral("3"));
    QCOMPARE(reporttext::valuetext(QVariant(2.5)), QStringLiteral("2.5"));
    // Blanks and case are ignored here, so " F " counts as false. The word "no" has no such
    // meaning and counts as true, like other text would.
    QVERIFY(!reporttext::truthy(QStringLiteral(" F ")));
    QVERIFY(!reporttext::truthy(QStringLiteral("0")));
    QVERIFY(reporttext::truthy(QStringLiteral("no")));
}

QTEST_MAIN(tst_reporttemplate)
#include "tst_reporttemplate.moc"
