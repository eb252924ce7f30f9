// `dormel --import` and `dormel --export` as a user runs them, each a fresh
// process over a copy of the same bank: the median time of several runs and
// the peak resident memory. An import of 1,000 questions into a bank of
// 100,000 against the same import into the shipped bank, an import of
// 100,000 questions, and the export of a bank of 100,000 against the export
// of the shipped bank. With --million, an import of 1,000,000 questions too
// (one run; it takes a while).
//
//   bench_importexport [--runs 3] [--million] [--keep FOLDER]
#include "benchbank.h"
#include "benchprocess.h"
#include "measure.h"

#include "database/datasession.h"
#include "database/questionfile.h"
#include "database/tsvfile.h"
#include "support/programfolder.h"
#include "userdata/ownquestions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

const QStringList years = {QStringLiteral("1975"), QStringLiteral("1983"), QStringLiteral("1992"),
                           QStringLiteral("1999"), QStringLiteral("2003"), QString()};
const QStringList categories = {QStringLiteral("General"), QStringLiteral("Batting"),
                                QStringLiteral("Bowling"), QStringLiteral("Venues")};
const QStringList levels = {QStringLiteral("Easy"), QStringLiteral("Medium"),
                            QStringLiteral("Hard")};

// A question file of `count` questions, none like another or like one of
// the bank.
void makefile(const QString &path, int count)
{
    tsvfile::writer out(path);
    if (!out.open() || !out.add(questionfile::columns()))
        qFatal("cannot write %s", qPrintable(path));
    for (int i = 0; i < count; ++i) {
        questionfile::record q;
        q.year = years.at(i % years.size());
        q.category = categories.at(i % categories.size());
        q.difficulty = levels.at(i % levels.size());
        q.question = QStringLiteral("Which side scored %1 runs in generated match number %2?")
                         .arg(100 + i % 250)
                         .arg(i);
        q.options = {QStringLiteral("Side %1 A").arg(i), QStringLiteral("Side %1 B").arg(i),
                     QStringLiteral("Side %1 C").arg(i), QStringLiteral("Side %1 D").arg(i)};
        q.correct = i % 4;
        q.meaning = QStringLiteral("They batted first in match %1.").arg(i);
        q.hint = i % 3 ? QStringLiteral("Think of match %1.").arg(i) : QString();
        q.team = i % 2 ? QStringLiteral("Team %1").arg(i % 14) : QString();
        q.player = i % 5 ? QStringLiteral("Player %1").arg(i % 997) : QString();
        if (!out.add(questionfile::fields(q)))
            qFatal("cannot write %s", qPrintable(path));
    }
    if (!out.commit())
        qFatal("cannot write %s", qPrintable(path));
}

// A program folder over a bank of `questions`, with a pristine copy of its
// database to start each run from.
struct bank
{
    explicit bank(int questions) : folder(programfolder::shippedbank)
    {
        if (questions > 582)
            benchbank::fill(folder, questions);
        folder.makerestorecopy();
        folder.installexecutable();
        pristine = folder.file(QStringLiteral("pristine.db"));
        QFile::copy(folder.dbpath(), pristine);
        // Questions of the user's own number range are kept in their mirror
        // as the program keeps them, before any run.
        const QString was = QDir::currentPath();
        QDir::setCurrent(folder.path());
        {
            datasession s(folder.dbpath());
            if (!ownquestions::writemirror(s).isEmpty())
                qFatal("cannot write the mirror");
        }
        QDir::setCurrent(was);
        mirror = folder.file(QStringLiteral("pristine.tsv"));
        QFile::copy(folder.file(QStringLiteral("MyQuestions.tsv")), mirror);
    }

    // Back to the bank as it was, without the files a run leaves.
    void reset()
    {
        QFile::remove(folder.dbpath());
        QFile::remove(folder.dbpath() + QStringLiteral("-journal"));
        QFile::copy(pristine, folder.dbpath());
        for (const char *name : {"MyQuestions.tsv", "MyQuestions.tsv.pending", "out.tsv"})
            QFile::remove(folder.file(QLatin1String(name)));
        if (QFileInfo::exists(mirror))
            QFile::copy(mirror, folder.file(QStringLiteral("MyQuestions.tsv")));
        QDir(folder.file(QStringLiteral("Backups"))).removeRecursively();
        benchbank::evict(folder.dbpath());
    }

    programfolder folder;
    QString pristine;
    QString mirror;
};

struct figure
{
    double ms = 0;
    double peakmb = 0;
};

figure runs(bank &b, int n, const QList<QByteArray> &args)
{
    QList<double> times;
    figure f;
    for (int i = 0; i < n; ++i) {
        b.reset();
        const benchprocess::finished done = benchprocess::run(b.folder.path(), args);
        if (done.code != 0)
            qFatal("dormel %s ended with %d", args.join(' ').constData(), done.code);
        times << done.ms;
        f.peakmb = qMax(f.peakmb, done.peakmb);
    }
    f.ms = measure::median(times);
    return f;
}

void memoryrow(const QString &what, int questions, double mb, const QString &goal)
{
    std::printf("%-44s %9d %8.1f MB   %s\n", qPrintable(what), questions, mb, qPrintable(goal));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int n = 3;
    bool million = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--runs") && i + 1 < args.size())
            n = args.at(i + 1).toInt();
        if (args.at(i) == QLatin1String("--million"))
            million = true;
    }
    QTemporaryDir files;
    const QString thousand = files.filePath(QStringLiteral("1000.tsv"));
    const QString hundredk = files.filePath(QStringLiteral("100000.tsv"));
    makefile(thousand, 1000);
    makefile(hundredk, 100000);
    const QByteArray import = "--import";

    bank shipped(582);
    bank large(100000);
    // For a closer look with a profiler: the large bank's folder, kept.
    const qsizetype keep = args.indexOf(QStringLiteral("--keep"));
    if (keep > 0 && keep + 1 < args.size()) {
        QProcess::execute(QStringLiteral("cp"),
                          {QStringLiteral("-a"), large.folder.path(), args.at(keep + 1)});
        QFile::copy(thousand, args.at(keep + 1) + QStringLiteral("/1000.tsv"));
        QFile::copy(hundredk, args.at(keep + 1) + QStringLiteral("/100000.tsv"));
        return 0;
    }

    measure::header("dormel --import and --export");
    const figure small = runs(shipped, n, {import, QFile::encodeName(thousand)});
    measure::row(QStringLiteral("import 1,000 into the shipped bank"), 582, small.ms);
    const figure intolarge = runs(large, n, {import, QFile::encodeName(thousand)});
    measure::atmost(QStringLiteral("import 1,000 into a large bank"), 100000, intolarge.ms,
                    2 * small.ms,
                    QStringLiteral("at most %1 ms (2x the shipped bank)").arg(2 * small.ms, 0, 'f', 0));
    const figure big = runs(shipped, n, {import, QFile::encodeName(hundredk)});
    measure::atmost(QStringLiteral("import 100,000 into the shipped bank"), 582, big.ms, 10000,
                    QStringLiteral("at most 10,000 ms"));
    const figure exportshipped = runs(shipped, n, {"--export", "out.tsv"});
    measure::row(QStringLiteral("export the shipped bank"), 582, exportshipped.ms);
    const figure exportlarge = runs(large, n, {"--export", "out.tsv"});
    measure::atmost(QStringLiteral("export a large bank"), 100000, exportlarge.ms, 1200,
                    QStringLiteral("at most 1,200 ms"));

    measure::header("peak resident memory of the same runs");
    memoryrow(QStringLiteral("import 1,000 into the shipped bank"), 582, small.peakmb, {});
    memoryrow(QStringLiteral("import 1,000 into a large bank"), 100000, intolarge.peakmb, {});
    // Flat: what a hundred times the lines costs beyond a thousand is small.
    measure::memoryatmost(QStringLiteral("import 100,000 into the shipped bank"), 582, big.peakmb,
                          small.peakmb + 30);
    memoryrow(QStringLiteral("export the shipped bank"), 582, exportshipped.peakmb, {});
    measure::memoryatmost(QStringLiteral("export a large bank"), 100000, exportlarge.peakmb,
                          exportshipped.peakmb + 30);

    if (million) {
        const QString file = files.filePath(QStringLiteral("1000000.tsv"));
        makefile(file, 1000000);
        const figure m = runs(shipped, 1, {import, QFile::encodeName(file)});
        measure::row(QStringLiteral("import 1,000,000 into the shipped bank"), 582, m.ms);
        measure::memoryatmost(QStringLiteral("import 1,000,000 into the shipped bank"), 582,
                              m.peakmb, 200);
    }
    return measure::verdict();
}
