// The answer history at 10, 500 and 5,000 past quizzes of ten questions:
// the end of one more quiz (its row and answers stored, MyProgress.tsv and
// MyAnswers.tsv written whole, each after making sure that the file it
// replaces holds no row the table lacks),
// and the start that reads both files back into a database that lacks
// every row (a restore from the clean copy).
//
//   bench_answerhistory [--quizzes 10,500,5000] [--runs 5]
#include "measure.h"

#include "database/datasession.h"
#include "shell/quitcleanup.h"
#include "support/programfolder.h"
#include "userdata/answerhistory.h"
#include "userdata/progress.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

struct options
{
    QList<int> quizzes = {10, 500, 5000};
    int runs = 5;
};

options parse(const QStringList &args)
{
    options o;
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--quizzes") || args.at(i) == QLatin1String("--sizes")) {
            o.quizzes.clear();
            for (const QString &s : args.at(i + 1).split(QLatin1Char(',')))
                o.quizzes << s.toInt();
        } else if (args.at(i) == QLatin1String("--runs")) {
            o.runs = qMax(1, args.at(i + 1).toInt());
        }
    }
    return o;
}

const QString answers = QStringLiteral(
    "INSERT INTO pastanswer (qid, quizdate, username, seq, vocabid, vocabulary, optiona, optionb, "
    "optionc, optiond, dealt, rightopt, givenopt, isright, attempted, marks, possible, year, "
    "shortmeaning, meaning) VALUES (?, ?, 'Perf Tester', ?, ?, ?, 'Sachin Tendulkar', "
    "'Sourav Ganguly', 'Rahul Dravid', 'Anil Kumble', 'CADB', 'B', ?, ?, 1, ?, 10, '1996', "
    "'Sachin Tendulkar', ?)");

// `quizzes` past quizzes in the record and its files.
void fill(datasession &s, int quizzes)
{
    s.exec(QStringLiteral("BEGIN"));
    const QDateTime first(QDate(2025, 1, 1), QTime(9, 0));
    for (int k = 0; k < quizzes; ++k) {
        const QString date = first.addSecs(3600 * k).toString(Qt::ISODate);
        s.exec(QStringLiteral("INSERT INTO pastresult (username, finishedat, qid, quizdate, "
                              "years, marks, possible, rightans, asked) VALUES ('Perf Tester', "
                              "?, ?, ?, '1996', 60, 100, 6, 10)"),
               {date, k + 1, date});
        for (int q = 1; q <= 10; ++q)
            s.exec(answers,
                   {k + 1, date, q, q,
                    QStringLiteral("Who made the most runs of the 1996 World Cup, question %1?")
                        .arg(q),
                    q % 2 ? QStringLiteral("B") : QStringLiteral("D"), q % 2, q % 2 ? 10 : 0,
                    QStringLiteral("He made 523 runs at an average of 87.16.")});
    }
    s.exec(QStringLiteral("COMMIT"));
}

// One more quiz of ten questions in the quiz tables, numbered `qid`.
void onemore(datasession &s, qint64 qid)
{
    s.exec(QStringLiteral("INSERT INTO testque (qid, quizdate, totalmarks, totalque) VALUES (?, "
                          "?, 100, 10)"),
           {qid, QDateTime(QDate(2027, 1, 1), QTime(9, 0)).addSecs(qid).toString(Qt::ISODate)});
    for (int q = 1; q <= 10; ++q)
        s.exec(QStringLiteral("INSERT INTO testdetails (qid, vocabid, isright, attempted, marks, "
                              "useropt, opts) VALUES (?, ?, 1, 1, 10, '2 x', 'BADC')"),
               {qid, q});
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const options o = parse(app.arguments());
    measure::note(QStringLiteral("medians of %1 runs each").arg(o.runs));
    for (const int quizzes : o.quizzes) {
        programfolder folder;
        folder.addquestions(1996, 10, 1);
        datasession s;
        fill(s, quizzes);
        if (!progress::writemirror(s).isEmpty() || !answerhistory::writemirror(s).isEmpty())
            return 2;
        measure::header(
            qPrintable(QStringLiteral("The answer history, %1 past quizzes (MyAnswers.tsv %2 KB)")
                           .arg(quizzes)
                           .arg(QFileInfo(answerhistory::mirrorfile()).size() / 1024)));
        qint64 qid = 100000;
        const double recorded = measure::medianms(
            o.runs, [&] { onemore(s, ++qid); },
            [&] {
                if (!progress::recordresult(s, qid, QStringLiteral("Perf Tester"))
                         .failure.isEmpty())
                    std::exit(3);
            });
        // The column of questions holds the number of past quizzes here. The
        // goals hold for a class's computer (a few hundred quizzes); beyond
        // that both files grow with every quiz and the figures are told
        // without a goal.
        const bool goals = quizzes <= 500;
        const auto figure = [&](const QString &what, double ms, double limit, const QString &goal) {
            if (goals)
                measure::atmost(what, quizzes, ms, limit, goal);
            else
                measure::row(what, quizzes, ms, QStringLiteral("(told, no goal)"));
        };
        figure(QStringLiteral("a quiz recorded, both files written"), recorded, 750,
               QStringLiteral("at most 750 ms"));
        const double back = measure::medianms(
            o.runs,
            [&] {
                s.exec(QStringLiteral("DELETE FROM pastanswer"));
                s.exec(QStringLiteral("DELETE FROM pastresult"));
            },
            [&] {
                if (!progress::readmirror(s).ok() || !answerhistory::readmirror(s).ok())
                    std::exit(4);
            });
        figure(QStringLiteral("both files read back after a restore"), back, 3000,
               QStringLiteral("at most 3 s"));
        quitcleanup::emptyquiztables(s);
    }
    return measure::verdict();
}
