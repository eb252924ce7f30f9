// Tab-separated files as they come: every kind of line end, bytes that are no
// text, and headers that name a column twice or one the file does not have.
#include "database/questionfile.h"
#include "database/tsvfile.h"

#include <QBuffer>
#include <QtTest>

namespace {

// The rows of `bytes` in one line each, "line N: field|field", or the
// problem of a line that cannot be read.
QStringList cutbytes(QByteArray bytes, tsvfile::quotes q = tsvfile::quotes::spanlines)
{
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    tsvfile::reader read(&in, q);
    QStringList out;
    tsvfile::row r;
    while (read.next(r))
        out << (r.problem.isEmpty()
                    ? QStringLiteral("line %1: %2").arg(r.line).arg(r.fields.join(QLatin1Char('|')))
                    : r.problem);
    return out;
}

QByteArray header()
{
    return tsvfile::line(questionfile::columns()).toUtf8();
}

QByteArray question(const QByteArray &text)
{
    return "\t1983\tGeneral\tEasy\t" + text + "\tA\tB\tC\tD\tA\t\t\t\t\t\t\t\n";
}

} // namespace

class tst_tsvfile : public QObject
{
    Q_OBJECT

private slots:
    void every_kind_of_line_end_ends_a_line_data();
    void every_kind_of_line_end_ends_a_line();
    void a_line_that_is_no_text_is_named_data();
    void a_line_that_is_no_text_is_named();
    void a_header_naming_a_column_twice_or_one_unknown_is_refused_data();
    void a_header_naming_a_column_twice_or_one_unknown_is_refused();
    void a_long_file_is_read_a_block_at_a_time();
};

void tst_tsvfile::every_kind_of_line_end_ends_a_line_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("line feeds") << QByteArray("a\tb\nc\td\ne\n");
    QTest::newRow("Windows line ends") << QByteArray("a\tb\r\nc\td\r\ne\r\n");
    QTest::newRow("carriage returns alone") << QByteArray("a\tb\rc\td\re\r");
    QTest::newRow("all three") << QByteArray("a\tb\rc\td\r\ne");
    QTest::newRow("with a byte order mark") << QByteArray("\xef\xbb\xbf" "a\tb\rc\td\re");
}

void tst_tsvfile::every_kind_of_line_end_ends_a_line()
{
    QFETCH(QByteArray, text);
    QCOMPARE(cutbytes(text), QStringList({QStringLiteral("line 1: a|b"),
                                           QStringLiteral("line 2: c|d"),
                                           QStringLiteral("line 3: e")}));
}

void tst_tsvfile::a_line_that_is_no_text_is_named_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("rows");
    const QString good1 = QStringLiteral("line 1: good|one");
    const QString good3 = QStringLiteral("line 3: good|three");
    QTest::newRow("bytes that are not UTF-8")
        << QByteArray("good\tone\nbad \xff\xfe here\ngood\tthree\n")
        << QStringList{good1, QStringLiteral("line 2: it is not UTF-8 text"), good3};
    QTest::newRow("a character cut short at the end of its line")
        << QByteArray("good\tone\ncut \xc3\ngood\tthree\n")
        << QStringList{good1, QStringLiteral("line 2: it is not UTF-8 text"), good3};
    QTest::newRow("a NUL byte") << (QByteArray("good\tone\nnul ") + '\0' + QByteArray(" here\ngood\tthree\n"))
                                << QStringList{good1, QStringLiteral("line 2: it holds a NUL byte"),
                                               good3};
    // A quoted field that runs on is cut short by the bad line, and the
    // lines after it are read as ever.
    QTest::newRow("inside a quoted field")
        << QByteArray("good\tone\n\"open\n\xff\ngood\tthree\n")
        << QStringList{good1, QStringLiteral("line 3: it is not UTF-8 text"),
                       QStringLiteral("line 4: good|three")};
}

void tst_tsvfile::a_line_that_is_no_text_is_named()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, rows);
    QCOMPARE(cutbytes(text), rows);
}

void tst_tsvfile::a_header_naming_a_column_twice_or_one_unknown_is_refused_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QString>("error");
    QByteArray twice = header();
    twice.replace("\tsource\n", "\tquestion\n");
    QByteArray unknown = header();
    unknown.replace("\n", "\tcolour\n");
    QTest::newRow("a column named twice")
        << twice << QStringLiteral("line 1: the column question is named twice");
    QTest::newRow("a column the file does not have")
        << unknown << QStringLiteral("line 1: colour is not a column of the file");
}

void tst_tsvfile::a_header_naming_a_column_twice_or_one_unknown_is_refused()
{
    QFETCH(QByteArray, head);
    QFETCH(QString, error);
    const questionfile::parsed file =
        questionfile::parse(QString::fromUtf8(head + question("Who won?")), false);
    QVERIFY2(file.errors.contains(error), qPrintable(file.errors.join(QLatin1Char('\n'))));
    QVERIFY(file.records.isEmpty());
}

void tst_tsvfile::a_long_file_is_read_a_block_at_a_time()
{
    // Lines across every block boundary, a Windows line end split between
    // two blocks among them, read as a whole file reads.
    QByteArray text = header();
    for (int i = 0; i < 4000; ++i)
        text += question("Question number " + QByteArray::number(i) + "?").replace('\n', "\r\n");
    QBuffer in(&text);
    in.open(QIODevice::ReadOnly);
    questionfile::reader file(&in, true);
    QVERIFY(file.fileerrors().isEmpty());
    questionfile::record q;
    QString error;
    int n = 0;
    while (file.next(q, error)) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(q.question, QStringLiteral("Question number %1?").arg(n));
        QCOMPARE(q.line, n + 2);
        ++n;
    }
    QCOMPARE(n, 4000);
    QCOMPARE(file.position(), qint64(text.size()));
}

QTEST_MAIN(tst_tsvfile)
#include "tst_tsvfile.moc"
