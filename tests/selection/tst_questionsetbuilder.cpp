// The question set builder: checks, preference of unused questions, the
// random draw and the records a started quiz leaves behind.
#include "bank.h"
#include "database/datasession.h"
#include "platform/randomsource.h"
#include "quiz/quizdata.h"
#include "selection/checkcount.h"
#include "selection/criteriafile.h"
#include "selection/questionsetbuilder.h"

#include <algorithm>
#include <cmath>

#include <QSet>
#include <QtTest>

using namespace selection;

class tst_questionsetbuilder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void unused_questions_are_preferred_data();
    void unused_questions_are_preferred();
    void questions_are_not_repeated_within_a_run();
    void checkcount_keeps_what_the_limits_allow_data();
    void checkcount_keeps_what_the_limits_allow();
    void checkcount_draws_every_candidate_over_many_draws();
    void every_order_is_equally_likely();
    void draw_gives_every_candidate_its_chance_data();
    void draw_gives_every_candidate_its_chance();
    void started_quiz_stores_its_records_data();
    void started_quiz_stores_its_records();
    void total_marks_follow_the_marks_per_question_data();
    void total_marks_follow_the_marks_per_question();
    void format_five_stores_type_three();
    void record_begun_with_reset_gets_a_time();
    void tables_are_committed_in_order();
    void failed_commit_stores_nothing_and_is_reported();
    void refusal_stores_nothing_data();
    void refusal_stores_nothing();
    void time_limits_are_inclusive_data();
    void time_limits_are_inclusive();
    void silent_start_copies_the_criteria_record();
    void greeting_text_data();
    void greeting_text();
};

namespace {

const QDateTime opened(QDate(2026, 3, 14), QTime(10, 30, 0));

startinputs inputs(datasession &s)
{
    startinputs in;
    in.format = loadformat(s, 1);
    in.time = 30;
    in.music = true;
    in.minque = 3;
    in.maxque = 10;
    in.actualtime = 30;
    in.rangecaption = QStringLiteral("( 15 - 60 Seconds)");
    in.criteriadatetime = opened;
    in.filterid = appendcriteria(s, true, in.format.testtype, opened);
    return in;
}

QSet<qint64> ids(const temptest &rows)
{
    QSet<qint64> set;
    for (const temptestrow &r : rows)
        set.insert(r.vocabid);
    return set;
}

QSet<qint64> range(qint64 first, qint64 last)
{
    QSet<qint64> set;
    for (qint64 i = first; i <= last; ++i)
        set.insert(i);
    return set;
}

int count(const programfolder &f, const QString &sql)
{
    return f.value(sql).toInt();
}

} // namespace

void tst_questionsetbuilder::init()
{
    randomsource::seed(20260314);
}

void tst_questionsetbuilder::unused_questions_are_preferred_data()
{
    QTest::addColumn<int>("unused");
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("maxque");
    QTest::addColumn<int>("drawn");
    QTest::addColumn<bool>("fromall");
    // With room for every candidate the draw shows the pool it came from.
    QTest::newRow("9 unused fall back to all 39") << 9 << 30 << 39 << 39 << true;
    QTest::newRow("10 unused are enough") << 10 << 30 << 39 << 10 << false;
    QTest::newRow("10 unused, quiz of 10") << 10 << 30 << 10 << 10 << false;
}

void tst_questionsetbuilder::unused_questions_are_preferred()
{
    QFETCH(int, unused);
    QFETCH(int, used);
    QFETCH(int, maxque);
    QFETCH(int, drawn);
    QFETCH(bool, fromall);
    programfolder f;
    addbankquestions(f, 1983, unused + used, 1);
    f.exec(QStringLiteral("UPDATE vocabbnk SET ltestapr = 1 WHERE vocabid > ?"), {unused});
    datasession s;
    startinputs in = inputs(s);
    in.maxque = maxque;
    const startoutcome out = buildquestionset(s, in);
    QCOMPARE(out.result, startoutcome::started);
    QCOMPARE(out.count, drawn);
    if (fromall)
        QCOMPARE(ids(out.drawn), range(1, unused + used));
    else
        QCOMPARE(ids(out.drawn), range(1, unused));
    QCOMPARE(out.command.contains(QStringLiteral("ltestapr = 0")), !fromall);
}

void tst_questionsetbuilder::questions_are_not_repeated_within_a_run()
{
    programfolder f;
    addbankquestions(f, 1987, 25, 1);
    datasession s;
    const startoutcome first = buildquestionset(s, inputs(s));
    QVERIFY2(first.result == startoutcome::started, qPrintable(first.message));
    const startoutcome second = buildquestionset(s, inputs(s));
    QCOMPARE(second.result, startoutcome::started);
    QCOMPARE(second.qid, first.qid + 1);
    QVERIFY(!ids(first.drawn).intersects(ids(second.drawn)));
    QCOMPARE(count(f, QStringLiteral("SELECT COUNT(*) FROM vocabbnk WHERE ltestapr = 1")), 20);
}

void tst_questionsetbuilder::checkcount_keeps_what_the_limits_allow_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("result");
    QTest::newRow("fewer than min") << 2 << 3 << 10 << 0;
    QTest::newRow("none") << 0 << 3 << 10 << 0;
    QTest::newRow("exactly min") << 3 << 3 << 10 << 3;
    QTest::newRow("between") << 7 << 3 << 10 << 7;
    QTest::newRow("exactly max") << 10 << 3 << 10 << 10;
    QTest::newRow("more than max") << 40 << 3 << 10 << 10;
}

void tst_questionsetbuilder::checkcount_keeps_what_the_limits_allow()
{
    QFETCH(int, n);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(int, result);
    QList<qint64> candidates;
    for (int i = 1; i <= n; ++i)
        candidates << i * 7;
    QList<qint64> drawn = candidates;
    QCOMPARE(checkcount(drawn, min, max), result);
    if (result == 0) {
        QCOMPARE(drawn, candidates); // a refusal leaves the candidates alone
        return;
    }
    QCOMPARE(drawn.size(), result);
    QCOMPARE(QSet<qint64>(drawn.cbegin(), drawn.cend()).size(), result);
    for (const qint64 id : drawn)
        QVERIFY(candidates.contains(id));
    for (const temptestrow &r : maketemptest(drawn, true))
        QCOMPARE(r.qid, r.vocabid);
}

void tst_questionsetbuilder::checkcount_draws_every_candidate_over_many_draws()
{
    QList<qint64> candidates;
    for (int i = 1; i <= 30; ++i)
        candidates << i;
    QHash<qint64, int> times;
    const int draws = 300;
    for (int d = 0; d < draws; ++d) {
        QList<qint64> drawn = candidates;
        QCOMPARE(checkcount(drawn, 3, 10), 10);
        for (const qint64 id : drawn)
            ++times[id];
    }
    QCOMPARE(times.size(), 30);
    // Each candidate is expected 100 times; a fair draw stays well inside.
    for (auto it = times.cbegin(); it != times.cend(); ++it)
        QVERIFY2(it.value() > 50 && it.value() < 150, qPrintable(QString::number(it.key())));
}

void tst_questionsetbuilder::every_order_is_equally_likely()
{
    QHash<QString, int> orders;
    const int draws = 6000;
    for (int d = 0; d < draws; ++d) {
        temptest rows = maketemptest({1, 2, 3}, true);
        shuffle(rows);
        QString key;
        for (const temptestrow &r : rows)
            key += QString::number(r.vocabid);
        ++orders[key];
    }
    QCOMPARE(orders.size(), 6);
    for (auto it = orders.cbegin(); it != orders.cend(); ++it)
        QVERIFY2(it.value() > 850 && it.value() < 1150, qPrintable(it.key()));
}

void tst_questionsetbuilder::draw_gives_every_candidate_its_chance_data()
{
    QTest::addColumn<qint64>("step");
    QTest::addColumn<qint64>("secondrun");
    QTest::addColumn<QString>("keywords");
    QTest::addColumn<int>("unused");
    QTest::addColumn<bool>("fromunused");
    // A hundred questions, the even ones of 1983 and "Kapil" in three of five:
    // numbered close together, every seventh number, and in two runs a
    // million apart (as the user's own questions are), where too few of the
    // numbers between are questions to find them by chance.
    QTest::newRow("no criteria, close together") << qint64(1) << qint64(0) << "" << 100 << true;
    QTest::newRow("no criteria, two runs far apart")
        << qint64(1) << qint64(1000000) << "" << 100 << true;
    QTest::newRow("no criteria, 10 unused") << qint64(1) << qint64(0) << "" << 10 << true;
    QTest::newRow("no criteria, 9 unused: all") << qint64(1) << qint64(0) << "" << 9 << false;
    QTest::newRow("keyword") << qint64(1) << qint64(0) << "Kapil" << 100 << true;
    QTest::newRow("term too short for the index") << qint64(3) << qint64(0) << "Ka" << 100 << true;
    QTest::newRow("year") << qint64(1) << qint64(0) << "@1983" << 100 << true;
    QTest::newRow("year and keyword") << qint64(7) << qint64(0) << "@1983 Kapil" << 100 << true;
}

void tst_questionsetbuilder::draw_gives_every_candidate_its_chance()
{
    QFETCH(qint64, step);
    QFETCH(qint64, secondrun);
    QFETCH(QString, keywords);
    QFETCH(int, unused);
    QFETCH(bool, fromunused);
    const bool byyear = keywords.startsWith(QLatin1Char('@'));
    if (byyear)
        keywords = keywords.mid(6);
    programfolder f;
    const int bank = 100;
    QSet<qint64> candidates;
    QSet<qint64> unusedones;
    for (int i = 0; i < bank; ++i) {
        const qint64 id = secondrun && i >= bank / 2 ? secondrun + i : 1 + i * step;
        const bool kapil = i % 5 < 3;
        const int year = i % 2 == 0 ? 1983 : 1987;
        programfolder::question q = bankquestion(
            id, year, QStringLiteral("Question %1%2?").arg(id).arg(kapil ? QStringLiteral(" on Kapil") : QString()),
            {QStringLiteral("A%1").arg(id), QStringLiteral("B%1").arg(id),
             QStringLiteral("C%1").arg(id), QStringLiteral("D%1").arg(id)});
        f.addquestion(q);
        if ((keywords.isEmpty() || kapil) && (!byyear || year == 1983)) {
            candidates.insert(id);
            if (i < unused)
                unusedones.insert(id);
        }
    }
    const QSet<qint64> pool = fromunused ? unusedones : candidates;
    datasession s;
    // Hundreds of quizzes are stored here: none of them needs to reach the
    // disk before the next.
    s.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    QHash<qint64, int> times;
    const int draws = 120;
    int expected = 0;
    const qint64 lastunused = unused < bank ? *std::max_element(unusedones.cbegin(), unusedones.cend()) : 0;
    for (int d = 0; d < draws; ++d) {
        s.exec(QStringLiteral("UPDATE vocabbnk SET ltestapr = 0"));
        if (lastunused)
            s.exec(QStringLiteral("UPDATE vocabbnk SET ltestapr = 1 WHERE vocabid > ?"), {lastunused});
        startinputs in = inputs(s);
        in.keywords = keywords.trimmed();
        if (byyear) {
            in.yeartext = QStringLiteral("1983");
            in.yearvalue =
                s.value(QStringLiteral("SELECT agegrpid FROM agegroup WHERE agegrpdesc = '1983'"))
                    .toString();
        }
        const startoutcome out = buildquestionset(s, in);
        QCOMPARE(out.result, startoutcome::started);
        expected = int(qMin<qsizetype>(10, pool.size()));
        QCOMPARE(out.count, expected);
        QCOMPARE(ids(out.drawn).size(), expected);
        for (const temptestrow &r : out.drawn)
            ++times[r.vocabid];
        QCOMPARE(out.command.contains(QStringLiteral("ltestapr = 0")), fromunused);
    }
    QCOMPARE(QSet<qint64>(times.keyBegin(), times.keyEnd()), pool);
    // Each is drawn with the chance expected / pool each time: a fair draw
    // keeps every count within four standard deviations of its mean.
    const double p = double(expected) / double(pool.size());
    const double mean = draws * p;
    const double spread = 4 * std::sqrt(draws * p * (1 - p));
    for (auto it = times.cbegin(); it != times.cend(); ++it)
        QVERIFY2(std::abs(it.value() - mean) <= spread,
                 qPrintable(QStringLiteral("%1: %2 of %3").arg(it.key()).arg(it.value()).arg(mean)));
}

void tst_questionsetbuilder::started_quiz_stores_its_records_data()
{
    QTest::addColumn<int>("bank");
    QTest::addColumn<int>("questions");
    QTest::newRow("full quiz") << 25 << 10;
    QTest::newRow("fewer than maxque") << 5 << 5;
}

void tst_questionsetbuilder::started_quiz_stores_its_records()
{
    QFETCH(int, bank);
    QFETCH(int, questions);
    programfolder f;
    addbankquestions(f, 1992, bank, 100);
    addbankquestions(f, 1996, 5, 500);
    datasession s;
    startinputs in = inputs(s);
    in.keywords = QStringLiteral("  question  ");
    in.yeartext = QStringLiteral("1992");
    in.yearvalue = QStringLiteral("6");
    in.time = 45;
    in.music = false;
    const startoutcome out = buildquestionset(s, in);
    QCOMPARE(out.result, startoutcome::started);
    QCOMPARE(out.count, questions);
    QVERIFY(ids(out.drawn).subtract(range(100, 100 + bank - 1)).isEmpty());
    QVERIFY(!s.haspending());

    const QVariantMap filter = s.first(QStringLiteral("SELECT * FROM testfilter"));
    QCOMPARE(filter.value(QStringLiteral("filterid")).toLongLong(), in.filterid);
    QCOMPARE(out.filterid, in.filterid);
    QCOMPARE(filter.value(QStringLiteral("datetime")).toString(), opened.toString(Qt::ISODate));
    QCOMPARE(filter.value(QStringLiteral("descr")).toString(), QStringLiteral(" "));
    QCOMPARE(filter.value(QStringLiteral("keywordtxt")).toString(), QStringLiteral("question"));
    QCOMPARE(filter.value(QStringLiteral("ageid")).toInt(), 6);
    QCOMPARE(filter.value(QStringLiteral("diffid")).toInt(), 0);
    QCOMPARE(filter.value(QStringLiteral("subjid")).toInt(), 0);
    QCOMPARE(filter.value(QStringLiteral("typeid")).toInt(), 1);
    QCOMPARE(filter.value(QStringLiteral("tformatid")).toInt(), 1);
    QCOMPARE(filter.value(QStringLiteral("testtype")).toString(),
             QStringLiteral("Multiple Choice"));
    QCOMPARE(filter.value(QStringLiteral("tmperque")).toInt(), 45);
    QCOMPARE(filter.value(QStringLiteral("chksilent")).toInt(), 0);
    QCOMPARE(filter.value(QStringLiteral("istest")).toInt(), 1);
    QCOMPARE(filter.value(QStringLiteral("eachans")).toInt(), 1);
    QCOMPARE(filter.value(QStringLiteral("allans")).toInt(), 0);
    QCOMPARE(filter.value(QStringLiteral("command")).toString(), out.command);
    QVERIFY(
        !out.command.section(QStringLiteral("\r\n"), 0, 0).contains(QStringLiteral("QUESTION")));

    const QVariantMap quiz = s.first(QStringLiteral("SELECT * FROM testque"));
    QCOMPARE(quiz.value(QStringLiteral("qid")).toLongLong(), out.qid);
    QCOMPARE(out.qid, 1); // the shipped counter starts at 0
    QCOMPARE(quiz.value(QStringLiteral("filterid")).toLongLong(), in.filterid);
    QCOMPARE(quiz.value(QStringLiteral("quizdate")).toString(), opened.toString(Qt::ISODate));
    QVERIFY(quiz.value(QStringLiteral("descr"))
                .toString()
                .startsWith(QStringLiteral("Test taken at ")));
    QVERIFY(quiz.value(QStringLiteral("descr")).toString().contains(QStringLiteral("2026")));
    QCOMPARE(quiz.value(QStringLiteral("tformatid")).toInt(), 1);
    QCOMPARE(quiz.value(QStringLiteral("timelimit")).toInt(), 45);
    QCOMPARE(quiz.value(QStringLiteral("totalque")).toInt(), questions);
    QCOMPARE(quiz.value(QStringLiteral("totalmarks")).toInt(), questions * 10);
    QCOMPARE(quiz.value(QStringLiteral("hintsused")).toInt(), 0);

    const QList<QVariantMap> details =
        s.select(QStringLiteral("SELECT * FROM testdetails ORDER BY rowid"));
    QCOMPARE(details.size(), questions);
    for (int i = 0; i < questions; ++i) {
        const QVariantMap &d = details.at(i);
        QCOMPARE(d.value(QStringLiteral("qid")).toLongLong(), out.qid);
        QCOMPARE(d.value(QStringLiteral("vocabid")).toLongLong(), out.drawn.at(i).vocabid);
        QCOMPARE(d.value(QStringLiteral("marks")).toInt(), 0);
        QCOMPARE(d.value(QStringLiteral("isright")).toInt(), 0);
        QCOMPARE(d.value(QStringLiteral("hint")).toInt(), 0);
        QCOMPARE(d.value(QStringLiteral("attempted")).toInt(), 0);
        QCOMPARE(d.value(QStringLiteral("istest")).toInt(), 1);
    }
    QCOMPARE(count(f, QStringLiteral("SELECT COUNT(*) FROM vocabbnk WHERE ltestapr = 1")),
             questions);
    QCOMPARE(count(f, QStringLiteral("SELECT COUNT(*) FROM vocabbnk v JOIN testdetails d "
                                     "ON d.vocabid = v.vocabid WHERE v.ltestapr = 1")),
             questions);
    QCOMPARE(count(f, QStringLiteral("SELECT curval FROM nxtval WHERE tablename = 'TESTQUE'")), 1);
}

void tst_questionsetbuilder::total_marks_follow_the_marks_per_question_data()
{
    QTest::addColumn<double>("markperque");
    QTest::addColumn<double>("totalmarks");
    QTest::newRow("whole marks") << 4.0 << 20.0;
    QTest::newRow("half marks") << 2.5 << 12.5;
}

// The quiz awards the configured marks for each right answer, so its total
// is what five right answers earn, decimals included.
void tst_questionsetbuilder::total_marks_follow_the_marks_per_question()
{
    QFETCH(double, markperque);
    QFETCH(double, totalmarks);
    programfolder f;
    addbankquestions(f, 1992, 5, 1);
    f.exec(QStringLiteral("UPDATE config SET markperque = ?"), {markperque});
    datasession s;
    const startoutcome out = buildquestionset(s, inputs(s));
    QCOMPARE(out.result, startoutcome::started);
    QCOMPARE(out.count, 5);
    QCOMPARE(s.value(QStringLiteral("SELECT totalmarks FROM testque WHERE qid = ?"), {out.qid})
                 .toDouble(),
             totalmarks);
    QCOMPARE(quizdata::loadquiz(s, out.qid).markperque * 5, totalmarks);
}

void tst_questionsetbuilder::format_five_stores_type_three()
{
    programfolder f;
    addbankquestions(f, 1983, 12, 1);
    f.exec(QStringLiteral("INSERT INTO testformat (tformatid, testtype, testmodule, timeperque, "
                          "istest) VALUES (5, 'Cue Cards', 'frmoptions', 20, 1)"));
    datasession s;
    startinputs in = inputs(s);
    in.format = loadformat(s, 5);
    QCOMPARE(buildquestionset(s, in).result, startoutcome::started);
    QCOMPARE(count(f, QStringLiteral("SELECT typeid FROM testfilter")), 3);
    QCOMPARE(count(f, QStringLiteral("SELECT tformatid FROM testque")), 5);
    QCOMPARE(readcriteriafile()->format, QStringLiteral("Word Options"));
}

void tst_questionsetbuilder::record_begun_with_reset_gets_a_time()
{
    programfolder f;
    addbankquestions(f, 1983, 12, 1);
    datasession s;
    startinputs in = inputs(s);
    s.discard();
    in.criteriadatetime = QDateTime();
    in.filterid = appendcriteria(s, true, in.format.testtype, in.criteriadatetime);
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    QCOMPARE(buildquestionset(s, in).result, startoutcome::started);
    const QDateTime stored = QDateTime::fromString(
        f.value(QStringLiteral("SELECT quizdate FROM testque")).toString(), Qt::ISODate);
    QVERIFY(stored >= before);
    QCOMPARE(f.value(QStringLiteral("SELECT datetime FROM testfilter")).toString(),
             stored.toString(Qt::ISODate));
}

void tst_questionsetbuilder::tables_are_committed_in_order()
{
    programfolder f;
    addbankquestions(f, 1983, 12, 1);
    f.exec(QStringLiteral("CREATE TABLE commitlog (seq INTEGER PRIMARY KEY, name TEXT)"));
    const QStringList watched = {
        QStringLiteral("INSERT ON testfilter"), QStringLiteral("UPDATE ON testfilter"),
        QStringLiteral("INSERT ON testque"), QStringLiteral("INSERT ON testdetails"),
        QStringLiteral("UPDATE ON vocabbnk")};
    int n = 0;
    for (const QString &w : watched)
        f.exec(QStringLiteral("CREATE TRIGGER log%1 AFTER %2 BEGIN INSERT INTO commitlog (name) "
                              "VALUES ('%3'); END")
                   .arg(++n)
                   .arg(w, w.section(QLatin1Char(' '), 2)));
    datasession s;
    QCOMPARE(buildquestionset(s, inputs(s)).result, startoutcome::started);
    QStringList order;
    for (const QVariantMap &row :
         s.select(QStringLiteral("SELECT name FROM commitlog ORDER BY seq")))
        if (order.isEmpty() || order.last() != row.value(QStringLiteral("name")).toString())
            order << row.value(QStringLiteral("name")).toString();
    QCOMPARE(order, (QStringList{QStringLiteral("testfilter"), QStringLiteral("testque"),
                                 QStringLiteral("testdetails"), QStringLiteral("vocabbnk")}));
}

void tst_questionsetbuilder::failed_commit_stores_nothing_and_is_reported()
{
    programfolder f;
    addbankquestions(f, 1983, 12, 1);
    f.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON testdetails WHEN NEW.vocabid > 0 "
                          "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
    datasession s;
    const startinputs in = inputs(s);
    const startoutcome out = buildquestionset(s, in);
    QCOMPARE(out.result, startoutcome::failed);
    QVERIFY(out.message.contains(QStringLiteral("disk trouble")));
    for (const char *table : {"testfilter", "testque", "testdetails"})
        QCOMPARE(count(f, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)), 0);
    QCOMPARE(count(f, QStringLiteral("SELECT COUNT(*) FROM vocabbnk WHERE ltestapr = 1")), 0);
    QVERIFY(s.haspending(QStringLiteral("testfilter")));
    QVERIFY(!s.haspending(QStringLiteral("testque")));
    // No quiz, so no criteria of one.
    QVERIFY(!readcriteriafile());

    // Pressing OK again once the fault is gone stores one whole quiz.
    f.exec(QStringLiteral("DROP TRIGGER refuse"));
    const startoutcome again = buildquestionset(s, in);
    QCOMPARE(again.result, startoutcome::started);
    QVERIFY(readcriteriafile());
    QCOMPARE(count(f, QStringLiteral("SELECT COUNT(*) FROM testque")), 1);
    QCOMPARE(count(f, QStringLiteral("SELECT COUNT(*) FROM testdetails")), 10);
    QCOMPARE(count(f, QStringLiteral("SELECT COUNT(*) FROM testfilter")), 1);
}

void tst_questionsetbuilder::refusal_stores_nothing_data()
{
    QTest::addColumn<int>("bank");
    QTest::addColumn<QString>("keywords");
    QTest::addColumn<int>("time");
    QTest::addColumn<bool>("breaksearch");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString none = nomatchmessage;
    QTest::newRow("two ampersands")
        << 20 << QStringLiteral("Kapil && Dev") << 30 << false << none << QStringLiteral("combo3");
    QTest::newRow("time too short")
        << 20 << QString() << 14 << false << timerangemessage << QStringLiteral("txttimelimit");
    QTest::newRow("time too long")
        << 20 << QString() << 61 << false << timerangemessage << QStringLiteral("txttimelimit");
    QTest::newRow("no candidate") << 20 << QStringLiteral("Ponting") << 30 << false << none
                                  << QStringLiteral("combo3");
    QTest::newRow("fewer than minque")
        << 2 << QString() << 30 << false << none << QStringLiteral("combo3");
    QTest::newRow("search fails") << 20 << QStringLiteral("cup") << 30 << true << none
                                  << QStringLiteral("MytextboxKeywords");
}

void tst_questionsetbuilder::refusal_stores_nothing()
{
    QFETCH(int, bank);
    QFETCH(QString, keywords);
    QFETCH(int, time);
    QFETCH(bool, breaksearch);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    programfolder f;
    // The criteria of the quiz taken before: a refusal leaves them as they are.
    const criteriafile earlier{QStringLiteral("Kapil"),
                               QStringLiteral("1983"),
                               QStringLiteral("Multiple Choice"),
                               45,
                               QStringLiteral("( 15 - 60 Seconds)"),
                               false};
    QVERIFY(writecriteriafile(earlier));
    addbankquestions(f, 1983, bank, 1);
    if (breaksearch)
        f.exec(QStringLiteral("ALTER TABLE vocabbnk RENAME COLUMN optiond TO optionz"));
    datasession s;
    startinputs in = inputs(s);
    in.keywords = keywords;
    in.time = time;
    in.actualtime = 25;
    const qint64 before = f.value(QStringLiteral("SELECT curval FROM nxtval "
                                                 "WHERE tablename = 'TESTQUE'"))
                              .toLongLong();
    const startoutcome out = buildquestionset(s, in);
    QCOMPARE(out.result, startoutcome::refused);
    QCOMPARE(out.message, message);
    QCOMPARE(out.focus, focus);
    QCOMPARE(out.timereset, message == timerangemessage);
    if (out.timereset)
        QCOMPARE(out.resettime, 25);
    for (const char *table : {"testfilter", "testque", "testdetails"})
        QCOMPARE(count(f, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)), 0);
    QCOMPARE(count(f, QStringLiteral("SELECT COUNT(*) FROM vocabbnk WHERE ltestapr = 1")), 0);
    QCOMPARE(f.value(QStringLiteral("SELECT curval FROM nxtval WHERE tablename = 'TESTQUE'"))
                 .toLongLong(),
             before);
    const std::optional<criteriafile> file = readcriteriafile();
    QVERIFY(file);
    QCOMPARE(file->keywords, earlier.keywords);
    QCOMPARE(file->year, earlier.year);
    QCOMPARE(file->time, earlier.time);
    QCOMPARE(file->music, earlier.music);
    QVERIFY(s.haspending(QStringLiteral("testfilter")));
}

void tst_questionsetbuilder::time_limits_are_inclusive_data()
{
    QTest::addColumn<int>("time");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("14") << 14 << false;
    QTest::newRow("15") << 15 << true;
    QTest::newRow("60") << 60 << true;
    QTest::newRow("61") << 61 << false;
    QTest::newRow("0") << 0 << false;
}

void tst_questionsetbuilder::time_limits_are_inclusive()
{
    QFETCH(int, time);
    QFETCH(bool, accepted);
    programfolder f;
    addbankquestions(f, 1983, 12, 1);
    datasession s;
    startinputs in = inputs(s);
    in.time = time;
    const startoutcome out = buildquestionset(s, in);
    QCOMPARE(out.result == startoutcome::started, accepted);
    if (accepted) {
        QCOMPARE(count(f, QStringLiteral("SELECT timelimit FROM testque")), time);
        QCOMPARE(readcriteriafile()->time, time);
    }
}

void tst_questionsetbuilder::silent_start_copies_the_criteria_record()
{
    programfolder f;
    addbankquestions(f, 1983, 30, 1);
    qint64 earlier = 0;
    {
        datasession s;
        startinputs in = inputs(s);
        in.keywords = QStringLiteral("question");
        in.yeartext = QStringLiteral("1983");
        in.yearvalue = QStringLiteral("4");
        QCOMPARE(buildquestionset(s, in).result, startoutcome::started);
        earlier = in.filterid;
    }
    f.exec(QStringLiteral("UPDATE testfilter SET username = 'kept', wordlen = 7"));
    datasession s;
    startinputs in;
    in.silent = true;
    in.filterid = earlier;
    in.format = loadformat(s, 1);
    in.keywords = QStringLiteral("question");
    in.yeartext = QStringLiteral("1983");
    in.yearvalue = QStringLiteral("4");
    in.time = 20;
    in.music = true;
    in.rangecaption = QStringLiteral("( 15 - 60 Seconds)");
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const startoutcome out = buildquestionset(s, in);
    QCOMPARE(out.result, startoutcome::started);
    QVERIFY(out.filterid != earlier);
    QVERIFY(ids(out.drawn).intersects(range(1, 30)));

    const QVariantMap old =
        s.first(QStringLiteral("SELECT * FROM testfilter WHERE filterid = ?"), {earlier});
    const QVariantMap copy =
        s.first(QStringLiteral("SELECT * FROM testfilter WHERE filterid = ?"), {out.filterid});
    QVERIFY(!copy.isEmpty());
    // The earlier record takes this start's time and search; the copy is the
    // record as it stood before.
    QCOMPARE(old.value(QStringLiteral("tmperque")).toInt(), 20);
    QCOMPARE(old.value(QStringLiteral("command")).toString(), out.command);
    for (auto it = copy.cbegin(); it != copy.cend(); ++it) {
        if (it.key() == QLatin1String("filterid") || it.key() == QLatin1String("datetime") ||
            it.key() == QLatin1String("tmperque") || it.key() == QLatin1String("command"))
            continue;
        QCOMPARE(it.value(), old.value(it.key()));
    }
    QCOMPARE(copy.value(QStringLiteral("tmperque")).toInt(), 30);
    QCOMPARE(copy.value(QStringLiteral("username")).toString(), QStringLiteral("kept"));
    const QDateTime copied =
        QDateTime::fromString(copy.value(QStringLiteral("datetime")).toString(), Qt::ISODate);
    QVERIFY(copied >= before);

    const QVariantMap quiz =
        s.first(QStringLiteral("SELECT * FROM testque WHERE qid = ?"), {out.qid});
    QCOMPARE(quiz.value(QStringLiteral("filterid")).toLongLong(), out.filterid);
    QCOMPARE(quiz.value(QStringLiteral("quizdate")).toString(), copied.toString(Qt::ISODate));
    QCOMPARE(quiz.value(QStringLiteral("timelimit")).toInt(), 20);
}

void tst_questionsetbuilder::greeting_text_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("15 characters")
        << QStringLiteral(" Sunil Gavaskar1 ") << QStringLiteral("\nGood Luck \nSunil Gavaskar1 !");
    QTest::newRow("16 characters")
        << QStringLiteral("Sunil Gavaskar12") << QStringLiteral("Good Luck \nSunil Gavaskar1... !");
    QTest::newRow("short") << QStringLiteral("Viv") << QStringLiteral("\nGood Luck \nViv !");
}

void tst_questionsetbuilder::greeting_text()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QCOMPARE(greetingtext(name), text);
}

QTEST_GUILESS_MAIN(tst_questionsetbuilder)
#include "tst_questionsetbuilder.moc"
