// "My Progress" with 10, 500 and 5,000 past quizzes of the signed-in user
// (and as many again of another user), offscreen: from the request to the
// painted form. The quizzes are spread over two years, a few a day.
//
//   bench_progress [--quizzes 10,500,5000] [--runs 7] [--grab DIR]
#include "measure.h"

#include "database/datasession.h"
#include "results/frmprogress.h"
#include "shell/globals.h"
#include "support/programfolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>

namespace {

struct options
{
    QList<int> quizzes = {10, 500, 5000};
    int runs = 7;
    QString grab;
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
        } else if (args.at(i) == QLatin1String("--grab")) {
            o.grab = args.at(i + 1);
        }
    }
    return o;
}

void fill(programfolder &folder, int quizzes)
{
    datasession s(folder.dbpath());
    s.exec(QStringLiteral("BEGIN"));
    const QDateTime first(QDate(2025, 1, 1), QTime(9, 0));
    const qint64 span = first.secsTo(first.addYears(2));
    for (int i = 0; i < 2 * quizzes; ++i) {
        const bool ours = i % 2 == 0;
        const int k = i / 2;
        const QDateTime when = first.addSecs(span * k / qMax(1, quizzes));
        // Results that wander up over the two years, with a spread.
        const int marks = qBound(0, 30 + 50 * k / qMax(1, quizzes) + (k * 37 % 41) - 20, 100);
        s.exec(QStringLiteral("INSERT INTO pastresult (username, finishedat, qid, years, "
                              "keywords, marks, possible, rightans, asked, hints) VALUES "
                              "(?, ?, ?, ?, ?, ?, 100, ?, 10, ?)"),
               {ours ? QStringLiteral("Perf Tester") : QStringLiteral("Someone Else"),
                when.toString(Qt::ISODate), k + 1,
                k % 3 ? QStringLiteral("1983") : QString(QStringLiteral("")),
                QStringLiteral("Kapil"), marks, marks / 10, k % 4});
    }
    s.exec(QStringLiteral("COMMIT"));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const options o = parse(app.arguments());
    globals().reset();
    measure::note(QStringLiteral("medians of %1 runs each").arg(o.runs));
    for (const int quizzes : o.quizzes) {
        programfolder folder(programfolder::shippedbank);
        fill(folder, quizzes);
        measure::header(qPrintable(QStringLiteral("My Progress, %1 past quizzes").arg(quizzes)));
        QList<double> opens;
        for (int i = 0; i < o.runs; ++i) {
            QElapsedTimer t;
            t.start();
            auto *form = new frmprogress(QStringLiteral("Perf Tester"));
            form->show();
            QCoreApplication::processEvents();
            form->repaint();
            opens << double(t.nsecsElapsed()) / 1e6;
            if (i == 0 && !o.grab.isEmpty())
                form->grab().save(
                    QDir(o.grab).filePath(QStringLiteral("progress_%1.png").arg(quizzes)));
            form->release();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // The "questions" column holds the number of quizzes here.
        measure::atmost(QStringLiteral("opened and painted"), quizzes, measure::median(opens), 100,
                        QStringLiteral("at most 100 ms"));
    }
    return measure::verdict();
}
