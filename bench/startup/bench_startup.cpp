// The program itself, started as a user starts it, over a bank of 100,000
// questions (and the smaller ones): how long until the splash screen is
// first painted, until the sign-in dialog is first painted, and the peak
// resident memory from start to sign-in. Each start is timed from just
// before the process is made; the program writes the moments it paints
// (CORVANTIS_STARTUP_TRACE). "Not cached" starts evict the database file
// from the system's file cache first.
//
//   bench_startup [--sizes 1000,10000,100000] [--runs 5]
#include "benchbank.h"
#include "benchprocess.h"
#include "measure.h"

#include "support/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <chrono>

namespace {

qint64 nowns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct start
{
    double splashms = 0;
    double signinms = 0;
    double peakmb = 0;
};

// One start of the program in `folder`, ended once the sign-in dialog has
// been painted.
start runonce(const QString &folder, bool cached)
{
    const QString trace = folder + QStringLiteral("/startup.trace");
    QFile::remove(trace);
    QFile::remove(folder + QStringLiteral("/messages.log"));
    if (!cached)
        benchbank::evict(folder + QStringLiteral("/Data/ZentrelData.db"));
    const qint64 t0 = nowns();
    const pid_t pid =
        benchprocess::start(folder, {"CORVANTIS_STARTUP_TRACE=" + QFile::encodeName(trace)});
    start s;
    QElapsedTimer limit;
    limit.start();
    while (limit.elapsed() < 30000) {
        QFile f(trace);
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : f.readAll().split('\n')) {
                const QList<QByteArray> parts = line.split(' ');
                if (parts.size() != 2)
                    continue;
                const double ms = double(parts.at(1).toLongLong() - t0) / 1e6;
                if (parts.at(0) == "splash")
                    s.splashms = ms;
                else if (parts.at(0) == "signin")
                    s.signinms = ms;
            }
        }
        if (s.signinms > 0)
            break;
        QThread::msleep(2);
    }
    s.peakmb = benchprocess::killandpeak(pid);
    if (s.signinms <= 0)
        qFatal("the program did not reach the sign-in dialog");
    return s;
}

void benchsize(int questions, int runs)
{
    programfolder folder(programfolder::shippedbank);
    benchbank::fill(folder, questions);
    folder.makerestorecopy();
    const QString program = programfolder::builtprogramdir();
    folder.installexecutable();
    for (const char *sub : {"Reports"})
        if (QFileInfo(program + QLatin1Char('/') + QLatin1String(sub)).isDir())
            QFile::link(program + QLatin1Char('/') + QLatin1String(sub),
                        folder.file(QLatin1String(sub)));

    measure::header(
        qPrintable(QStringLiteral("start-up of the program, %1 questions").arg(questions)));
    for (const bool cached : {true, false}) {
        QList<double> splash;
        QList<double> signin;
        QList<double> peak;
        runonce(folder.path(), true); // the program's own files into the cache
        for (int i = 0; i < runs; ++i) {
            const start s = runonce(folder.path(), cached);
            splash << s.splashms;
            signin << s.signinms;
            peak << s.peakmb;
        }
        const QString how = cached ? QStringLiteral("cached") : QStringLiteral("not cached");
        measure::atmost(QStringLiteral("first window (splash), ") + how, questions,
                        measure::median(splash), 100, QStringLiteral("at most 100 ms"));
        measure::atmost(QStringLiteral("start to sign-in dialog, ") + how, questions,
                        measure::median(signin), 4100,
                        QStringLiteral("4,000 ms of splash + at most 100"));
        std::sort(peak.begin(), peak.end());
        measure::note(QStringLiteral("peak resident memory, start to sign-in, %1: median %2 MB, "
                                     "highest %3 MB (goal at most 90 MB through a quiz)")
                          .arg(how)
                          .arg(measure::median(peak), 0, 'f', 1)
                          .arg(peak.last(), 0, 'f', 1));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QList<int> sizes = {1000, 10000, 100000};
    int runs = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--sizes")) {
            sizes.clear();
            for (const QString &s : args.at(i + 1).split(QLatin1Char(',')))
                sizes << s.toInt();
        } else if (args.at(i) == QLatin1String("--runs")) {
            runs = qMax(1, args.at(i + 1).toInt());
        }
    }
    measure::note(QStringLiteral("medians of %1 starts each").arg(runs));
    for (const int size : sizes)
        benchsize(size, runs);
    return measure::verdict();
}
