// What is due for practice, as the Quiz menu reads it each time it opens:
// a connection opened, the user's answers read from the answer history and
// the schedule worked out, with 10, 500 and 5,000 past quizzes of ten
// questions each of the signed-in user (and as many again of another user),
// a few a day over two years, about one answer in five weak.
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
void fill(programfolder &folder, int quizzes)
{
    datasession s(folder.dbpath());
    QList<qint64> bank;
    s.eachrow(QStringLiteral("SELECT vocabid FROM vocabbnk ORDER BY vocabid"), {},
              [&](const qint64 *c) { bank << c[0]; });
    s.exec(QStringLiteral("BEGIN"));
    const QDateTime first(QDate(2025, 1, 1), QTime(9, 0));
    const qint64 span = first.secsTo(first.addYears(2));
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
                                  "vocabid, isright, attempted, hint, timedout) "
                                  "VALUES (?, ?, ?, ?, ?, ?, 1, ?, 0)"),
                   {qid, quizdate, who, seq, bank.at(qsizetype(next() % bank.size())), !weak,
                    weak && r % 2 == 0});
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
        const QDateTime now(QDate(2027, 1, 15), QTime(10, 0));
        int due = 0;
        const double ms = measure::medianms(o.runs, [&] {
            const datasession session;
            due = weakspots::duefor(session, ours, now).due;
        });
        // The "questions" column holds the number of quizzes here.
        measure::atmost(QStringLiteral("read and scheduled (%1 due)").arg(due), quizzes, ms, 20,
                        QStringLiteral("at most 20 ms"));
    }
    return measure::verdict();
}
