// What is due for practice, as the Quiz menu reads it each time it opens (a
// connection opened, the schedule brought up to date from the answer
// history), with 10, 500 and 5,000 past quizzes of ten questions each of the
// signed-in user (and as many again of another user), a few a day over two
// years, about one answer in five weak, each answer's row as wide as the
// history keeps it. Three looks: the first of a run, which reads the user's
// whole history; one with nothing new; one after another quiz was recorded.
//
//   bench_weakspots [--quizzes 10,500,5000] [--runs 9]
#include "measure.h"

#include "database/datasession.h"
#include "support/programfolder.h"
#include "userdata/weakspots.h"

#include <QCoreApplication>

namespace {

struct options
{
    QList<int> quizzes = {10, 500, 5000};
    int runs = 9;
};

options parse(const QStringList &args)
{
    options o;
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--quizzes")) {
            o.quizzes.clear();
            for (const QString &s : args.at(i + 1).split(QLatin1Char(',')))
                o.quizzes << s.toInt();
        } else if (args.at(i) == QLatin1String("--runs")) {
            o.runs = qMax(1, args.at(i + 1).toInt());
        }
    }
    return o;
}

const QString ours = QStringLiteral("Perf Tester");

// The history as the program records it: one row of the record per quiz,
// one row of answers per question.
QList<qint64> bankof(const programfolder &folder)
{
    QList<qint64> bank;
    datasession(folder.dbpath())
        .eachrow(QStringLiteral("SELECT vocabid FROM vocabbnk ORDER BY vocabid"), {},
                 [&](const qint64 *c) { bank << c[0]; });
    return bank;
}

void fill(programfolder &folder, int quizzes)
{
    datasession s(folder.dbpath());
    const QList<qint64> bank = bankof(folder);
    s.exec(QStringLiteral("BEGIN"));
    const QDateTime first(QDate(2025, 1, 1), QTime(9, 0));
    const qint64 span = first.secsTo(first.addYears(2));
    const QString question = QString(90, QLatin1Char('q'));
    const QString option = QString(20, QLatin1Char('o'));
    const QString meaning = QString(280, QLatin1Char('m'));
    quint32 draw = 1983;
    auto next = [&draw] { return draw = draw * 1103515245u + 12345u, (draw >> 8) & 0xffff; };
    for (int i = 0; i < 2 * quizzes; ++i) {
        const QString who = i % 2 == 0 ? ours : QStringLiteral("Someone Else");
        const qint64 qid = i + 1;
        const QDateTime when = first.addSecs(span * (i / 2) / qMax(1, quizzes));
        const QString quizdate = when.addSecs(-300).toString(Qt::ISODate);
        s.exec(QStringLiteral("INSERT INTO pastresult (username, finishedat, qid, quizdate, "
                              "marks, possible, rightans, asked) VALUES (?, ?, ?, ?, 80, 100, 8, "
                              "10)"),
               {who, when.toString(Qt::ISODate), qid, quizdate});
        for (int seq = 1; seq <= 10; ++seq) {
            const quint32 r = next();
            const bool weak = r % 5 == 0;
            s.exec(QStringLiteral("INSERT INTO pastanswer (qid, quizdate, username, seq, "
                                  "vocabid, isright, attempted, hint, timedout, vocabulary, "
                                  "optiona, optionb, optionc, optiond, shortmeaning, meaning) "
                                  "VALUES (?, ?, ?, ?, ?, ?, 1, ?, 0, ?, ?, ?, ?, ?, ?, ?)"),
                   {qid, quizdate, who, seq, bank.at(qsizetype(next() % bank.size())), !weak,
                    weak && r % 2 == 0, question, option, option, option, option, option,
                    meaning});
        }
    }
    s.exec(QStringLiteral("COMMIT"));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const options o = parse(app.arguments());
    measure::note(QStringLiteral("medians of %1 runs each").arg(o.runs));
    measure::header("Practise Weak Spots: what is due, as the menu opens");
    for (const int quizzes : o.quizzes) {
        programfolder folder(programfolder::shippedbank);
        fill(folder, quizzes);
        const QList<qint64> bank = bankof(folder);
        const QDateTime now(QDate(2027, 1, 15), QTime(10, 0));
        int due = 0;
        weakspots::duetracker tracker;
        auto look = [&] {
            const datasession session;
            due = tracker.dueat(session, ours, now).due;
        };
        // Each first look is a fresh run's.
        const double first = measure::medianms(
            o.runs, [&] { tracker = weakspots::duetracker(); }, look);
        const double again = measure::medianms(o.runs, look);
        qint64 qid = 2 * quizzes;
        const double after = measure::medianms(
            o.runs,
            [&] {
                datasession s(folder.dbpath());
                ++qid;
                const QString at = now.addSecs(qid).toString(Qt::ISODate);
                s.exec(QStringLiteral("INSERT INTO pastresult (username, finishedat, qid, "
                                      "quizdate) VALUES (?, ?, ?, ?)"),
                       {ours, at, qid, at});
                for (int seq = 1; seq <= 10; ++seq)
                    s.exec(QStringLiteral("INSERT INTO pastanswer (qid, quizdate, username, seq, "
                                          "vocabid, isright, attempted) VALUES (?, ?, ?, ?, ?, 0, "
                                          "1)"),
                           {qid, at, ours, seq, bank.at(seq)});
            },
            look);
        // The "questions" column holds the number of quizzes here.
        measure::atmost(QStringLiteral("first look of a run (%1 due)").arg(due), quizzes, first,
                        100, QStringLiteral("at most 100 ms"));
        measure::atmost(QStringLiteral("nothing new"), quizzes, again, 5,
                        QStringLiteral("at most 5 ms"));
        measure::atmost(QStringLiteral("after one more quiz"), quizzes, after, 5,
                        QStringLiteral("at most 5 ms"));
    }
    return measure::verdict();
}
