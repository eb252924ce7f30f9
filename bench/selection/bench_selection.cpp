// The question set builder and what follows a quiz, over banks of 1,000,
// 10,000 and 100,000 questions: the keyword search beside the naive scan it
// replaces, the search and draw of a quiz of ten beside the naive draw
// (ORDER BY random() LIMIT 10), each measured in the same run, whole starts
// for each kind of criteria, the results cursor, "Repeat this Quiz", and the
// size that the keyword index adds to the file.
//
//   bench_selection [--sizes 1000,10000,100000] [--runs 15]
#include "benchbank.h"
#include "measure.h"

#include "database/datasession.h"
#include "database/usedmarks.h"
#include "platform/randomsource.h"
#include "results/followup.h"
#include "results/resultcursor.h"
#include "selection/keywordsearch.h"
#include "selection/questionsetbuilder.h"
#include "shell/datacheck.h"
#include "support/programfolder.h"

#include <QCoreApplication>
#include <QSqlQuery>

using namespace selection;

namespace {

struct options
{
    QList<int> sizes = {1000, 10000, 100000};
    int runs = 15;
};

options parse(const QStringList &args)
{
    options o;
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--sizes")) {
            o.sizes.clear();
            for (const QString &s : args.at(i + 1).split(QLatin1Char(',')))
                o.sizes << s.toInt();
        } else if (args.at(i) == QLatin1String("--runs")) {
            o.runs = qMax(1, args.at(i + 1).toInt());
        }
    }
    return o;
}

// The naive baseline: the same selection as plain LIKE over the five texts
// (a wildcard term, ending in "*", as a whole trimmed text beginning with
// the rest), every question read, ids fetched one row at a time. With
// `drawn`, the naive draw of a quiz of ten from the unused ones:
// ORDER BY random() LIMIT 10.
QList<qint64> naivesearch(datasession &s, const QStringList &terms, int ageid, bool drawn = false)
{
    QStringList any;
    QVariantList values;
    for (const QString &t : terms)
        for (const char *field : {"vocabulary", "optiona", "optionb", "optionc", "optiond"}) {
            if (t.endsWith(QLatin1Char('*'))) {
                any << QStringLiteral("TRIM(%1) LIKE ?").arg(QLatin1String(field));
                values << QString(t.chopped(1) + QLatin1Char('%'));
            } else {
                any << QLatin1String(field) + QStringLiteral(" LIKE ?");
                values << QString(QLatin1Char('%') + t + QLatin1Char('%'));
            }
        }
    QStringList where;
    if (!any.isEmpty())
        where << QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    if (ageid) {
        where << QStringLiteral("agegrpid = ?");
        values << ageid;
    }
    if (drawn)
        where << QStringLiteral("ltestapr = 0");
    QString sql = QStringLiteral("SELECT vocabid FROM vocabbnk");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (drawn)
        sql += QStringLiteral(" ORDER BY random() LIMIT 10");
    QSqlQuery q(s.db());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    q.exec();
    QList<qint64> ids;
    while (q.next())
        ids << q.value(0).toLongLong();
    return ids;
}

struct criteria
{
    QString name;
    QString keywords;
    QStringList naiveterms; // empty: no naive search of its own
    int ageid = 0;          // 0: any year
    // How many times as fast as the naive the search alone and the draw
    // must be (0: no search row).
    double searchratio = 5;
    double drawratio = 5;
};

startoutcome start(datasession &s, const formatrecord &format, const criteria &c)
{
    startinputs in;
    in.format = format;
    in.keywords = c.keywords;
    in.yeartext = c.ageid ? QStringLiteral("1983") : QString();
    in.yearvalue = QString::number(c.ageid);
    in.time = 30;
    in.actualtime = 30;
    in.rangecaption = QStringLiteral("( 15 - 60 Seconds)");
    in.criteriadatetime = QDateTime::currentDateTime();
    in.filterid = appendcriteria(s, true, format.testtype, in.criteriadatetime);
    return buildquestionset(s, in);
}

void benchsize(const options &o, int questions)
{
    programfolder folder(programfolder::shippedbank);
    QElapsedTimer made;
    made.start();
    benchbank::fill(folder, questions);
    measure::note(QStringLiteral("-- bank of %1 questions made in %2 s")
                      .arg(questions)
                      .arg(double(made.elapsed()) / 1000, 0, 'f', 1));
    randomsource::seed(1);
    datasession s;
    const formatrecord format = loadformat(s, 1);

    // 1983 is agegroup 4 as shipped.
    // A term too short for the keyword index is a scan either way: its draw
    // is to be no slower than the naive one. So are the year alone and no
    // criteria, which the naive draws from an index too.
    const QList<criteria> kinds = {
        {QStringLiteral("plain keyword \"Kapil\""), QStringLiteral("Kapil"), {QStringLiteral("KAPIL")}},
        {QStringLiteral("wildcard keyword \"Kapil*\""), QStringLiteral("Kapil*"), {QStringLiteral("KAPIL*")}},
        {QStringLiteral("two terms \"Tendulkar Warne\""),
         QStringLiteral("Tendulkar Warne"),
         {QStringLiteral("TENDULKAR"), QStringLiteral("WARNE")}},
        {QStringLiteral("year and keyword \"1983\", \"Kapil\""), QStringLiteral("Kapil"), {QStringLiteral("KAPIL")}, 4},
        {QStringLiteral("short term \"Ka\" (no index)"), QStringLiteral("Ka"), {QStringLiteral("KA")}, 0, 5, 1},
        {QStringLiteral("year alone \"1983\""), QString(), {}, 4, 0, 1},
        {QStringLiteral("no criteria"), QString(), {}, 0, 0, 1},
    };

    measure::header(
        qPrintable(QStringLiteral("keyword search alone, %1 questions").arg(questions)));
    for (const criteria &c : kinds) {
        if (c.searchratio <= 0)
            continue;
        searchcriteria sc;
        sc.ageid = c.ageid;
        sc.terms = parsekeywords(c.keywords);
        qsizetype found = 0;
        qsizetype naivefound = 0;
        const double ours =
            measure::medianms(o.runs, [&] { found = searchcandidates(s, sc).all().size(); });
        const double naive = measure::medianms(
            o.runs, [&] { naivefound = naivesearch(s, c.naiveterms, c.ageid).size(); });
        if (found != naivefound)
            qFatal("the search found %lld questions, the naive scan %lld", qint64(found),
                   qint64(naivefound));
        measure::fasterthan(c.name + QStringLiteral(" [%1 found]").arg(found), questions, ours,
                            naive, c.searchratio,
                            QStringLiteral("at least %1x the naive scan").arg(c.searchratio));
    }

    // The candidates of a quiz of ten found and drawn, beside the naive
    // draw of ten from the unused ones by ORDER BY random() LIMIT 10.
    measure::header(qPrintable(
        QStringLiteral("search and draw of a quiz of ten, %1 questions").arg(questions)));
    benchbank::clearmarks(folder);
    for (const criteria &c : kinds) {
        searchcriteria sc;
        sc.ageid = c.ageid;
        sc.terms = parsekeywords(c.keywords);
        qsizetype drawn = 0;
        const double ours = measure::medianms(o.runs, [&] {
            searchcriteria asked = sc;
            QList<qint64> ids = drawcandidates(s, asked, 10);
            drawn = checkcount(ids, 3, 10);
        });
        qsizetype naivedrawn = 0;
        const double naive = measure::medianms(
            o.runs, [&] { naivedrawn = naivesearch(s, c.naiveterms, c.ageid, true).size(); });
        if (drawn != naivedrawn)
            qFatal("%s: the draw has %lld questions, the naive one %lld", qPrintable(c.name),
                   qint64(drawn), qint64(naivedrawn));
        measure::fasterthan(c.name, questions, ours, naive, c.drawratio,
                            c.drawratio > 1
                                ? QStringLiteral("at least %1x the naive draw").arg(c.drawratio)
                                : QStringLiteral("at least as fast as the naive draw"));
    }

    // Each start follows a write by another connection (the used marks
    // cleared), which empties this connection's page cache, as a criteria
    // form's new session starts empty: the figures are for a cold session.
    measure::header(qPrintable(
        QStringLiteral("whole start (search, draw, commit), %1 questions").arg(questions)));
    for (const criteria &c : kinds) {
        QString failure;
        const double ms = measure::medianms(
            o.runs, [&] { benchbank::clearmarks(folder); },
            [&] {
                const startoutcome out = start(s, format, c);
                if (out.result != startoutcome::started)
                    failure = out.message;
            });
        if (!failure.isEmpty())
            qFatal("%s: %s", qPrintable(c.name), qPrintable(failure));
        measure::atmost(c.name, questions, ms, 16, QStringLiteral("at most 16 ms"));
    }

    measure::header(qPrintable(QStringLiteral("after a quiz of ten, %1 questions").arg(questions)));
    benchbank::clearmarks(folder);
    const startoutcome quiz = start(s, format, kinds.last());
    s.exec(QStringLiteral("UPDATE testdetails SET attempted = 1, isright = (vocabid % 2), "
                          "marks = 10 * (vocabid % 2) WHERE qid = ?"),
           {quiz.qid});
    qsizetype rows = 0;
    measure::atmost(
        QStringLiteral("curResult of ten questions"), questions,
        measure::medianms(o.runs, [&] { rows = results::createcursor(s, quiz.qid).size(); }), 16,
        QStringLiteral("at most 16 ms"));
    if (rows != 10)
        qFatal("curResult has %lld rows", qint64(rows));
    measure::atmost(QStringLiteral("\"Repeat this Quiz\" of ten questions"), questions,
                    measure::medianms(o.runs, [&] { results::repeatquiz(s, quiz.qid); }), 16,
                    QStringLiteral("at most 16 ms"));
    // The check that runs before the first window, and the reading of every
    // page that runs behind the splash screen, each on a file just evicted
    // from the system's cache and on a cached one.
    double slowestcheck = 0;
    for (const bool cached : {true, false}) {
        const QString how = cached ? QStringLiteral("cached") : QStringLiteral("not cached");
        auto evict = [&] {
            if (!cached)
                benchbank::evict(folder.dbpath());
        };
        const double check =
            measure::medianms(o.runs, evict, [] { datacheck::checkandrestore(); });
        slowestcheck = qMax(slowestcheck, check);
        measure::row(QStringLiteral("data check before the first window, ") + how, questions,
                     check, QStringLiteral("at most 50 ms with the reset"));
        measure::atmost(
            QStringLiteral("page check behind the splash, ") + how, questions,
            measure::medianms(o.runs, evict, [&] { datacheck::pagesintact(folder.dbpath()); }),
            4000, QStringLiteral("within the 4 s of the splash"));
    }
    // The questions the quizzes above drew, marked as a run marks them.
    // Exit clears a run's marks, so that start-up, which clears them as
    // well, finds none after a run that ended; a run that did not end
    // leaves them for start-up to write.
    const auto markdrawn = [&] {
        s.exec(QStringLiteral("UPDATE vocabbnk SET ltestapr = 1 WHERE vocabid "
                              "IN (SELECT vocabid FROM testdetails)"));
    };
    const int marks =
        s.value(QStringLiteral("SELECT count(DISTINCT vocabid) FROM testdetails")).toInt();
    const double reset = measure::medianms(
        o.runs,
        [&] {
            markdrawn();
            usedmarks::clear(s);
        },
        [&] { usedmarks::clear(s); });
    measure::row(QStringLiteral("start-up reset of the used marks"), questions, reset,
                 QStringLiteral("at most 50 ms with the data check"));
    measure::atmost(QStringLiteral("data check (slower one) and reset together"), questions,
                    slowestcheck + reset, 50, QStringLiteral("at most 50 ms"));
    const double leftover = measure::medianms(o.runs, markdrawn, [&] { usedmarks::clear(s); });
    measure::row(QStringLiteral("reset of %1 marks (Exit's, or a crash's)").arg(marks),
                 questions, leftover, QStringLiteral("Exit: behind the closing screen"));

    const benchbank::sizes size = benchbank::filesizes(folder.dbpath());
    measure::note(QStringLiteral("database file: %1 MB with the keyword index, %2 MB without "
                                 "(%3 times; goal at most 2)")
                      .arg(double(size.withindex) / 1e6, 0, 'f', 1)
                      .arg(double(size.withoutindex) / 1e6, 0, 'f', 1)
                      .arg(double(size.withindex) / double(size.withoutindex), 0, 'f', 2));
    measure::check(size.withindex <= 2 * size.withoutindex,
                   QStringLiteral("database file with the keyword index, %1 questions: more than "
                                  "twice the size without")
                       .arg(questions));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const options o = parse(app.arguments());
    measure::note(QStringLiteral("medians of %1 runs each").arg(o.runs));
    for (const int size : o.sizes)
        benchsize(o, size);
    return measure::verdict();
}
