// The results cursor curResult: one row per stored question record.
#include "quizrecords.h"

#include "database/datasession.h"
#include "results/resultcursor.h"

#include <QtTest>

using namespace quizrecords;
using results::resultrow;

Q_DECLARE_METATYPE(quizrecords::answer)

class tst_resultcursor : public QObject
{
    Q_OBJECT

private slots:
    void each_kind_of_answer_shows_its_status_answer_and_marks_data();
    void each_kind_of_answer_shows_its_status_answer_and_marks();
    void rows_follow_the_stored_order_and_carry_the_question();
    void texts_longer_than_their_field_are_cut_data();
    void texts_longer_than_their_field_are_cut();
    void missing_question_or_category_leaves_the_joined_fields_empty();
    void only_multiple_choice_formats_have_rows_data();
    void only_multiple_choice_formats_have_rows();
};

namespace {

programfolder::question cricketquestion(qint64 vocabid, const QString &text, const QString &answer,
                                        const QString &category = QStringLiteral("Batting"))
{
    programfolder::question q;
    q.vocabid = vocabid;
    q.text = text;
    q.options = {answer, QStringLiteral("Other B"), QStringLiteral("Other C"),
                 QStringLiteral("Other D")};
    q.correct = 0;
    q.category = category;
    q.meaning = QStringLiteral("Meaning of ") + text;
    q.filepath = QStringLiteral("");
    return q;
}

} // namespace

void tst_resultcursor::each_kind_of_answer_shows_its_status_answer_and_marks_data()
{
    QTest::addColumn<answer>("kind");
    QTest::addColumn<QString>("ansstatus");
    QTest::addColumn<QString>("yourans");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QString>("hinttaken");
    QTest::newRow("correct") << right << "Correct"
                             << "Kapil Dev"
                             << "10"
                             << "No";
    // The stored hint marks are shown, whatever config says today.
    QTest::newRow("correct after hint") << rightafterhint << "Correct"
                                        << "Kapil Dev"
                                        << "5"
                                        << "Yes";
    QTest::newRow("wrong") << wrong << "Incorrect"
                           << "Kapil Dev"
                           << "0"
                           << "No";
    QTest::newRow("wrong after hint") << wrongafterhint << "Incorrect"
                                      << "Kapil Dev"
                                      << "0"
                                      << "Yes";
    QTest::newRow("timed out after hint") << timedoutafterhint << "Incorrect"
                                          << ""
                                          << "0"
                                          << "Yes";
    QTest::newRow("never answered") << neveranswered << "Not Attempted"
                                    << ""
                                    << "0"
                                    << "No";
}

void tst_resultcursor::each_kind_of_answer_shows_its_status_answer_and_marks()
{
    QFETCH(answer, kind);
    QFETCH(QString, ansstatus);
    QFETCH(QString, yourans);
    QFETCH(QString, marks);
    QFETCH(QString, hinttaken);

    programfolder folder;
    folder.addquestion(cricketquestion(7, QStringLiteral("Who led India in 1983?"),
                                       QStringLiteral("  Kapil Dev ")));
    addcriteria(folder, 1);
    addquiz(folder, 3, 1);
    adddetail(folder, 3, 7, kind, QStringLiteral("Kapil Dev"), 1);

    datasession s;
    const QList<resultrow> rows = results::createcursor(s, 3);
    QCOMPARE(rows.size(), 1);
    const resultrow &r = rows.first();
    QCOMPARE(r.ansstatus, ansstatus);
    QCOMPARE(r.yourans, yourans);
    QCOMPARE(r.marks, marks);
    QCOMPARE(r.hinttaken, hinttaken);
    // The correct answer is shown trimmed for every kind, answered or not.
    QCOMPARE(r.correctans, QStringLiteral("Kapil Dev"));
    QCOMPARE(r.status, QStringLiteral("Selected"));
}

void tst_resultcursor::rows_follow_the_stored_order_and_carry_the_question()
{
    programfolder folder;
    folder.addquestion(cricketquestion(11, QStringLiteral("Venue of the 1975 final?"),
                                       QStringLiteral("Lord's"), QStringLiteral("Venues")));
    folder.addquestion(cricketquestion(12, QStringLiteral("Winner in 1987?"),
                                       QStringLiteral("Australia"), QStringLiteral("Finals")));
    folder.addquestion(cricketquestion(13, QStringLiteral("Top scorer in 2003?"),
                                       QStringLiteral("Tendulkar"), QStringLiteral("Batting")));
    addcriteria(folder, 1);
    addquiz(folder, 4, 1);
    // The builder stores the questions in a random order, which the quiz
    // keeps; the summary keeps it too rather than sorting by question.
    adddetail(folder, 4, 13, right, QStringLiteral("Tendulkar"), 3);
    adddetail(folder, 4, 11, wrong, QStringLiteral("The Oval"), 4);
    adddetail(folder, 4, 12, neveranswered);
    // Another quiz's records never show.
    addquiz(folder, 5, 1);
    adddetail(folder, 5, 12, right);

    datasession s;
    const QList<resultrow> rows = results::createcursor(s, 4);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).vocabid, 13);
    QCOMPARE(rows.at(1).vocabid, 11);
    QCOMPARE(rows.at(2).vocabid, 12);
    QCOMPARE(rows.at(0).vocabulary, QStringLiteral("Top scorer in 2003?"));
    QCOMPARE(rows.at(0).meaning, QStringLiteral("Meaning of Top scorer in 2003?"));
    QCOMPARE(rows.at(0).pospeech, QStringLiteral("Batting"));
    QCOMPARE(rows.at(1).pospeech, QStringLiteral("Venues"));
    QCOMPARE(rows.at(1).yourans, QStringLiteral("The Oval"));
    QCOMPARE(rows.at(1).correctans, QStringLiteral("Lord's"));
    QCOMPARE(rows.at(2).pospeech, QStringLiteral("Finals"));
}

void tst_resultcursor::texts_longer_than_their_field_are_cut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString fifty = QStringLiteral("The side that won the first final at Lord's, in 19");
    QCOMPARE(fifty.size(), 50);
    QTest::newRow("exactly 50") << fifty << fifty;
    QTest::newRow("51 and more") << fifty + QStringLiteral("75 by seventeen runs") << fifty;
    QTest::newRow("short") << QStringLiteral("West Indies") << QStringLiteral("West Indies");
}

void tst_resultcursor::texts_longer_than_their_field_are_cut()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    programfolder folder;
    folder.addquestion(cricketquestion(21, QStringLiteral("Who won in 1975?"), text));
    const QString longtext = QString(300, QLatin1Char('q'));
    folder.addquestion(cricketquestion(22, longtext, QStringLiteral("Short")));
    addcriteria(folder, 1);
    addquiz(folder, 1, 1);
    adddetail(folder, 1, 21, right, text, 1);
    adddetail(folder, 1, 22, right, QStringLiteral("Short"), 1);

    datasession s;
    const QList<resultrow> rows = results::createcursor(s, 1);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).correctans, shown);
    QCOMPARE(rows.at(0).yourans, shown);
    QCOMPARE(rows.at(1).vocabulary, QString(253, QLatin1Char('q')) + QChar(0x2026));
}

void tst_resultcursor::missing_question_or_category_leaves_the_joined_fields_empty()
{
    programfolder folder;
    folder.addquestion(
        cricketquestion(31, QStringLiteral("Uncategorised?"), QStringLiteral("Yes")));
    folder.exec(QStringLiteral("UPDATE vocabbnk SET pospeechid = 999 WHERE vocabid = 31"));
    addcriteria(folder, 1);
    addquiz(folder, 1, 1);
    adddetail(folder, 1, 31, right, QStringLiteral("Yes"), 1);
    adddetail(folder, 1, 32, wrong, QStringLiteral("Gone"), 2); // not in the bank

    datasession s;
    const QList<resultrow> rows = results::createcursor(s, 1);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).vocabulary, QStringLiteral("Uncategorised?"));
    QCOMPARE(rows.at(0).pospeech, QString());
    QCOMPARE(rows.at(1).vocabulary, QString());
    QCOMPARE(rows.at(1).correctans, QString());
    QCOMPARE(rows.at(1).vocabid, 0);
    QCOMPARE(rows.at(1).ansstatus, QStringLiteral("Incorrect"));
    QCOMPARE(rows.at(1).yourans, QStringLiteral("Gone"));
}

void tst_resultcursor::only_multiple_choice_formats_have_rows_data()
{
    QTest::addColumn<int>("tformatid");
    QTest::addColumn<bool>("quizstored");
    QTest::addColumn<int>("rows");
    QTest::newRow("format 1") << 1 << true << 2;
    QTest::newRow("format 10") << 10 << true << 2;
    QTest::newRow("format 5") << 5 << true << 0;
    QTest::newRow("format 0") << 0 << true << 0;
    QTest::newRow("no quiz record") << 1 << false << 0;
}

void tst_resultcursor::only_multiple_choice_formats_have_rows()
{
    QFETCH(int, tformatid);
    QFETCH(bool, quizstored);
    QFETCH(int, rows);
    programfolder folder;
    folder.addquestions(1983, 2, 41);
    addcriteria(folder, 1);
    if (quizstored)
        addquiz(folder, 9, 1, {{QStringLiteral("tformatid"), tformatid}});
    adddetail(folder, 9, 41, right);
    adddetail(folder, 9, 42, wrong);
    datasession s;
    QCOMPARE(results::createcursor(s, 9).size(), rows);
}

QTEST_GUILESS_MAIN(tst_resultcursor)
#include "tst_resultcursor.moc"
