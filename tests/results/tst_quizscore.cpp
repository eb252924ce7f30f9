// A quiz's result at a glance and the record of progress, from the stored
// records alone.
#include "quizrecords.h"

#include "database/datasession.h"
#include "userdata/progress.h"
#include "results/quizscore.h"
#include "shell/quitcleanup.h"

#include <QTextDocument>
#include <QtTest>
#include <tuple>

using namespace quizrecords;

class tst_quizscore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void score_line_comes_from_the_stored_records_data();
    void score_line_comes_from_the_stored_records();
    void explanation_shows_question_answer_and_meaning_data();
    void explanation_shows_question_answer_and_meaning();

    void finished_quiz_adds_exactly_one_row();
    void quiz_without_an_answer_adds_no_row();
    void quiz_number_used_again_after_a_restore_is_a_new_row();
    void quit_cleanup_keeps_the_record();
    void older_database_gains_the_table_and_keeps_its_data();
    void each_user_sees_only_their_own_rows_newest_first();
    void best_and_average_per_year();
    void kind_is_recorded_data();
    void kind_is_recorded();
    void older_record_gains_the_kind_column();
    void best_and_average_on_marks_leave_out_retakes_and_practice();

private:
    // A quiz of `answers` under criteria 1, worth `perquestion` marks each.
    void storequiz(qint64 qid, const QList<answer> &answers, double perquestion = 10,
                   const QString &quizdate = QStringLiteral("2026-12-24T10:00:00"));
    void addrow(const QString &user, const QString &when, const QString &year, double marks,
                double possible, progress::quizkind kind = progress::quizkind::ordinary);

    std::unique_ptr<programfolder> mfolder;
};

void tst_quizscore::init()
{
    mfolder = std::make_unique<programfolder>();
    addplainquestions(*mfolder, 4);
    // 1983 is agegroup 4 in the shipped lookup.
    addcriteria(
        *mfolder, 1,
        {{QStringLiteral("ageid"), mfolder->value(QStringLiteral(
                                       "SELECT agegrpid FROM agegroup WHERE agegrpdesc = '1983'"))},
         {QStringLiteral("keywordtxt"), QStringLiteral("Kapil ")}});
}

void tst_quizscore::cleanup()
{
    mfolder.reset();
}

void tst_quizscore::storequiz(qint64 qid, const QList<answer> &answers, double perquestion,
                              const QString &quizdate)
{
    addquiz(*mfolder, qid, 1,
            {{QStringLiteral("totalque"), answers.size()},
             {QStringLiteral("totalmarks"), perquestion * answers.size()},
             {QStringLiteral("quizdate"), quizdate}});
    for (int i = 0; i < answers.size(); ++i)
        adddetail(*mfolder, qid, i + 1, answers.at(i));
    if (perquestion != 10)
        // The fixture stores 10 for a right answer; scale to the quiz's own.
        mfolder->exec(QStringLiteral("UPDATE testdetails SET marks = marks * ? / 10 WHERE qid = ?"),
                      {perquestion, qid});
}

void tst_quizscore::addrow(const QString &user, const QString &when, const QString &year,
                           double marks, double possible, progress::quizkind kind)
{
    insert(*mfolder, QStringLiteral("pastresult"),
           {{QStringLiteral("username"), user},
            {QStringLiteral("finishedat"), when},
            {QStringLiteral("years"), year},
            {QStringLiteral("marks"), marks},
            {QStringLiteral("possible"), possible},
            {QStringLiteral("asked"), 10},
            {QStringLiteral("kind"), int(kind)}});
}

void tst_quizscore::score_line_comes_from_the_stored_records_data()
{
    QTest::addColumn<QList<answer>>("answers");
    QTest::addColumn<double>("perquestion");
    QTest::addColumn<QString>("line");
    QTest::newRow("all right") << QList<answer>{right, right, right} << 10.0
                               << "30 of 30 marks \u00b7 3 of 3 right \u00b7 no hints \u00b7 "
                                  "100% \u2014 Player of the tournament";
    QTest::newRow("all wrong") << QList<answer>{wrong, wrong, wrong, wrong} << 10.0
                               << "0 of 40 marks \u00b7 0 of 4 right \u00b7 no hints \u00b7 "
                                  "0% \u2014 Back to the nets";
    QTest::newRow("hints taken") << QList<answer>{right, rightafterhint, wrongafterhint} << 10.0
                                 << "15 of 30 marks \u00b7 2 of 3 right \u00b7 2 hints \u00b7 "
                                    "50% \u2014 Scratchy, but still at the crease";
    QTest::newRow("one hint") << QList<answer>{rightafterhint, right} << 10.0
                              << "15 of 20 marks \u00b7 2 of 2 right \u00b7 1 hint \u00b7 "
                                 "75% \u2014 A solid half-century";
    QTest::newRow("none attempted")
        << QList<answer>{neveranswered, neveranswered} << 10.0
        << "0 of 20 marks \u00b7 0 of 2 right \u00b7 no hints \u00b7 0% \u2014 Padded up, but "
           "never faced a ball";
    QTest::newRow("fractional marks") << QList<answer>{right, wrong} << 2.5
                                      << "2.5 of 5 marks \u00b7 1 of 2 right \u00b7 no hints "
                                         "\u00b7 50% \u2014 Scratchy, but still at the crease";
}

void tst_quizscore::score_line_comes_from_the_stored_records()
{
    QFETCH(QList<answer>, answers);
    QFETCH(double, perquestion);
    QFETCH(QString, line);
    storequiz(7, answers, perquestion);
    datasession s;
    QCOMPARE(results::scoreline(progress::scoreof(s, 7)), line);
}

void tst_quizscore::explanation_shows_question_answer_and_meaning_data()
{
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<QString>("text");
    QTest::newRow("with an explanation")
        << "He took the catch & ran 20 yards."
        << "Who caught Richards in the 1983 final?\nAnswer: Kapil Dev\nHe took the catch & ran 20 "
           "yards.";
    QTest::newRow("without one") << ""
                                 << "Who caught Richards in the 1983 final?\nAnswer: Kapil Dev";
}

void tst_quizscore::explanation_shows_question_answer_and_meaning()
{
    QFETCH(QString, meaning);
    QFETCH(QString, text);
    programfolder::question q;
    q.vocabid = 50;
    q.text = QStringLiteral("Who caught Richards in the 1983 final?");
    q.options = {QStringLiteral("Madan Lal"), QStringLiteral("Kapil Dev"),
                 QStringLiteral("Roger Binny"), QStringLiteral("Mohinder Amarnath")};
    q.correct = 1;
    q.meaning = meaning;
    mfolder->addquestion(q);
    datasession s;
    QTextDocument doc;
    doc.setHtml(results::explanationhtml(results::explanationof(s, 50)));
    QCOMPARE(doc.toPlainText(), text);
    // A question that is not there explains nothing.
    QVERIFY(results::explanationhtml(results::explanationof(s, 999)).isEmpty());
}

void tst_quizscore::finished_quiz_adds_exactly_one_row()
{
    storequiz(3, {right, wrongafterhint, neveranswered});
    datasession s;
    const QDateTime when(QDate(2026, 12, 24), QTime(11, 30));
    QVERIFY(progress::recordresult(s, 3, QStringLiteral(" Anil "), when).added);
    // The quiz ends, then its summary opens: still one row.
    QVERIFY(!progress::recordresult(s, 3, QStringLiteral("Anil"), when.addSecs(60)).added);
    const QList<progress::pastresult> rows = progress::pastresultsof(s, QStringLiteral("Anil"));
    QCOMPARE(rows.size(), 1);
    const progress::pastresult &r = rows.first();
    QCOMPARE(r.username, QStringLiteral("Anil"));
    QCOMPARE(r.finishedat, when);
    QCOMPARE(r.years, QStringLiteral("1983"));
    QCOMPARE(r.keywords, QStringLiteral("Kapil"));
    QCOMPARE(r.score.obtained, 10.0);
    QCOMPARE(r.score.possible, 30.0);
    QCOMPARE(r.score.right, 1);
    QCOMPARE(r.score.asked, 3);
    QCOMPARE(r.score.hints, 1);
}

void tst_quizscore::quiz_without_an_answer_adds_no_row()
{
    storequiz(4, {neveranswered, neveranswered});
    datasession s;
    QVERIFY(!progress::recordresult(s, 4, QStringLiteral("Anil")).added);
    QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM pastresult")).toInt(), 0);
}

void tst_quizscore::quiz_number_used_again_after_a_restore_is_a_new_row()
{
    storequiz(1, {right});
    datasession s;
    QVERIFY(progress::recordresult(s, 1, QStringLiteral("Anil")).added);
    // A restored database counts quizzes from 1 again: same number, new quiz.
    mfolder->exec(QStringLiteral("DELETE FROM testdetails"));
    mfolder->exec(QStringLiteral("DELETE FROM testque"));
    storequiz(1, {wrong}, 10, QStringLiteral("2026-12-25T09:00:00"));
    QVERIFY(progress::recordresult(s, 1, QStringLiteral("Anil")).added);
    QCOMPARE(progress::pastresultsof(s, QStringLiteral("Anil")).size(), 2);
}

void tst_quizscore::quit_cleanup_keeps_the_record()
{
    storequiz(5, {right, right});
    datasession s;
    QVERIFY(progress::recordresult(s, 5, QStringLiteral("Anil")).added);
    const QStringList emptied = quitcleanup::emptyquiztables(s);
    QVERIFY(emptied.contains(QStringLiteral("testque"), Qt::CaseInsensitive));
    QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM testque")).toInt(), 0);
    QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM pastresult")).toInt(), 1);
}

void tst_quizscore::older_database_gains_the_table_and_keeps_its_data()
{
    storequiz(6, {right});
    mfolder->exec(QStringLiteral("DROP TABLE pastresult"));
    const int questions = mfolder->value(QStringLiteral("SELECT count(*) FROM vocabbnk")).toInt();
    const QVariant marks = mfolder->value(QStringLiteral("SELECT markperque FROM config"));
    datasession s;
    progress::ensurepastresults(s);
    // The same definition as a new database has, field for field.
    programfolder fresh;
    const QString fields = QStringLiteral(
        "SELECT group_concat(name || ':' || type || ':' || \"notnull\" || ':' || "
        "coalesce(dflt_value, '') || ':' || pk, ' ') FROM pragma_table_info('pastresult')");
    QCOMPARE(mfolder->value(fields).toString(), fresh.value(fields).toString());
    QVERIFY(!mfolder->value(fields).toString().isEmpty());
    QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM vocabbnk")).toInt(), questions);
    QCOMPARE(mfolder->value(QStringLiteral("SELECT markperque FROM config")), marks);
    QCOMPARE(
        mfolder->value(QStringLiteral("SELECT count(*) FROM testdetails WHERE qid = 6")).toInt(),
        1);
    // Run again on a database that has it: nothing changes.
    QVERIFY(progress::recordresult(s, 6, QStringLiteral("Anil")).added);
    progress::ensurepastresults(s);
    QCOMPARE(mfolder->value(QStringLiteral("SELECT count(*) FROM pastresult")).toInt(), 1);
}

void tst_quizscore::each_user_sees_only_their_own_rows_newest_first()
{
    addrow(QStringLiteral("Anil"), QStringLiteral("2026-12-20T10:00:00"), QStringLiteral("1983"),
           50, 100);
    addrow(QStringLiteral("Bea"), QStringLiteral("2026-12-21T10:00:00"), QStringLiteral("1983"), 90,
           100);
    addrow(QStringLiteral("anil"), QStringLiteral("2026-12-22T10:00:00"), QStringLiteral(""), 70,
           100);
    addrow(QStringLiteral("Anil"), QStringLiteral("2026-12-23T10:00:00"), QStringLiteral(""), 30,
           100);
    datasession s;
    // Names are compared as the program compares texts: exactly, the blanks
    // around them aside, so "anil" signed in as a user of their own.
    const QList<progress::pastresult> anil = progress::pastresultsof(s, QStringLiteral(" Anil "));
    QCOMPARE(anil.size(), 2);
    QCOMPARE(anil.at(0).score.percent(), 30);
    QCOMPARE(anil.at(1).score.percent(), 50);
    const QList<progress::pastresult> lower = progress::pastresultsof(s, QStringLiteral("anil"));
    QCOMPARE(lower.size(), 1);
    QCOMPARE(lower.at(0).score.percent(), 70);
    QVERIFY(progress::pastresultsof(s, QStringLiteral("ANIL")).isEmpty());
    const QList<progress::pastresult> bea = progress::pastresultsof(s, QStringLiteral("Bea"));
    QCOMPARE(bea.size(), 1);
    QCOMPARE(bea.at(0).score.percent(), 90);
    QVERIFY(progress::pastresultsof(s, QStringLiteral("Carl")).isEmpty());
}

void tst_quizscore::best_and_average_per_year()
{
    const QList<std::tuple<QString, double>> rows = {
        {QStringLiteral("1983"), 40}, {QStringLiteral("1983"), 90}, {QStringLiteral("1983"), 65},
        {QStringLiteral("1975"), 20}, {QStringLiteral(""), 100},    {QStringLiteral(""), 50}};
    int day = 1;
    for (const auto &[year, marks] : rows)
        addrow(QStringLiteral("Anil"),
               QStringLiteral("2026-12-%1T10:00:00").arg(day++, 2, 10, QLatin1Char('0')), year,
               marks, 100);
    datasession s;
    const QList<progress::yearstat> stats =
        progress::yearstats(progress::pastresultsof(s, QStringLiteral("Anil")));
    QCOMPARE(stats.size(), 3);
    QCOMPARE(stats.at(0).year, QStringLiteral("1975"));
    QCOMPARE(stats.at(0).quizzes, 1);
    QCOMPARE(stats.at(0).best, 20);
    QCOMPARE(stats.at(1).year, QStringLiteral("1983"));
    QCOMPARE(stats.at(1).quizzes, 3);
    QCOMPARE(stats.at(1).best, 90);
    QCOMPARE(stats.at(1).average, 65.0);
    // Quizzes on every year come last.
    QCOMPARE(stats.at(2).year, QString());
    QCOMPARE(stats.at(2).average, 75.0);
}

void tst_quizscore::kind_is_recorded_data()
{
    QTest::addColumn<bool>("given");
    QTest::addColumn<int>("kind");
    QTest::newRow("no kind given") << false << int(progress::quizkind::ordinary);
    QTest::newRow("ordinary") << true << int(progress::quizkind::ordinary);
    QTest::newRow("retake") << true << int(progress::quizkind::retake);
    QTest::newRow("practice") << true << int(progress::quizkind::practice);
}

void tst_quizscore::kind_is_recorded()
{
    QFETCH(bool, given);
    QFETCH(int, kind);
    storequiz(3, {right, wrong});
    datasession s;
    const QDateTime when(QDate(2026, 12, 24), QTime(11, 30));
    QVERIFY(given ? progress::recordresult(s, 3, QStringLiteral("Anil"),
                                           progress::quizkind(kind), when)
                        .added
                  : progress::recordresult(s, 3, QStringLiteral("Anil"), when).added);
    QCOMPARE(mfolder->value(QStringLiteral("SELECT kind FROM pastresult")).toInt(), kind);
    const QList<progress::pastresult> rows = progress::pastresultsof(s, QStringLiteral("Anil"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(int(rows.first().kind), kind);
    QCOMPARE(rows.first().score.obtained, 10.0);
}

void tst_quizscore::older_record_gains_the_kind_column()
{
    // The table as it was before quizzes had a kind, with a row in it.
    mfolder->exec(QStringLiteral("DROP TABLE pastresult"));
    QString older = progress::pastresultddl();
    older.replace(QStringLiteral(", \"kind\" INTEGER NOT NULL DEFAULT 0)"), QStringLiteral(")"));
    QVERIFY(!older.contains(QStringLiteral("kind")));
    mfolder->exec(older);
    mfolder->exec(QStringLiteral("INSERT INTO pastresult (username, finishedat, years, marks, "
                                 "possible, asked) VALUES ('Anil', '2026-12-20T10:00:00', '1983', "
                                 "40, 50, 10)"));
    datasession s;
    progress::ensurepastresults(s);
    programfolder fresh;
    const QString fields = QStringLiteral(
        "SELECT group_concat(name || ':' || type || ':' || \"notnull\" || ':' || "
        "coalesce(dflt_value, '') || ':' || pk, ' ') FROM pragma_table_info('pastresult')");
    QCOMPARE(mfolder->value(fields).toString(), fresh.value(fields).toString());
    // The row that was there is an ordinary quiz and counts as one.
    const QList<progress::pastresult> rows = progress::pastresultsof(s, QStringLiteral("Anil"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().kind, progress::quizkind::ordinary);
    QCOMPARE(progress::yearstats(rows).first().best, 80);
    // A second start changes nothing; new rows take their kind.
    progress::ensurepastresults(s);
    storequiz(8, {right});
    QVERIFY(progress::recordresult(s, 8, QStringLiteral("Anil"), progress::quizkind::retake).added);
    QCOMPARE(mfolder->value(QStringLiteral("SELECT group_concat(kind, ' ') FROM pastresult"))
                 .toString(),
             QStringLiteral("0 1"));
}

void tst_quizscore::best_and_average_on_marks_leave_out_retakes_and_practice()
{
    using progress::quizkind;
    // 1983: a quiz of 10 at 45%, then a retake of its 4 wrong answers at
    // 100%; a practice quiz at 100% too.
    addrow(QStringLiteral("Anil"), QStringLiteral("2026-12-01T10:00:00"), QStringLiteral("1983"),
           45, 100);
    addrow(QStringLiteral("Anil"), QStringLiteral("2026-12-01T10:05:00"), QStringLiteral("1983"),
           40, 40, quizkind::retake);
    addrow(QStringLiteral("Anil"), QStringLiteral("2026-12-02T10:00:00"), QStringLiteral("1983"),
           30, 30, quizkind::practice);
    // 1987: a short quiz at 90% and a long one at 30%: 48 of 120 marks.
    addrow(QStringLiteral("Anil"), QStringLiteral("2026-12-03T10:00:00"), QStringLiteral("1987"),
           18, 20);
    addrow(QStringLiteral("Anil"), QStringLiteral("2026-12-04T10:00:00"), QStringLiteral("1987"),
           30, 100);
    // 1992: only a retake.
    addrow(QStringLiteral("Anil"), QStringLiteral("2026-12-05T10:00:00"), QStringLiteral("1992"),
           20, 20, quizkind::retake);
    datasession s;
    const QList<progress::pastresult> rows = progress::pastresultsof(s, QStringLiteral("Anil"));
    const QList<progress::yearstat> stats = progress::yearstats(rows);
    QCOMPARE(stats.size(), 3);
    QCOMPARE(stats.at(0).year, QStringLiteral("1983"));
    QCOMPARE(stats.at(0).quizzes, 1);
    QCOMPARE(stats.at(0).others, 2);
    QCOMPARE(stats.at(0).best, 45);
    QCOMPARE(stats.at(0).average, 45.0);
    QCOMPARE(stats.at(1).year, QStringLiteral("1987"));
    QCOMPARE(stats.at(1).quizzes, 2);
    QCOMPARE(stats.at(1).best, 90);
    QCOMPARE(stats.at(1).average, 40.0);
    QCOMPARE(stats.at(2).year, QStringLiteral("1992"));
    QCOMPARE(stats.at(2).quizzes, 0);
    QCOMPARE(stats.at(2).others, 1);
    QCOMPARE(stats.at(2).possible, 0.0);
    // Over every World Cup: 93 of 220 marks, the best quiz the 90%.
    const progress::yearstat all = progress::overall(rows);
    QCOMPARE(all.quizzes, 3);
    QCOMPARE(all.others, 3);
    QCOMPARE(all.best, 90);
    QCOMPARE(all.obtained, 93.0);
    QCOMPARE(all.possible, 220.0);
    QVERIFY(qAbs(all.average - 100.0 * 93 / 220) < 1e-9);
}

QTEST_MAIN(tst_quizscore)
#include "tst_quizscore.moc"
