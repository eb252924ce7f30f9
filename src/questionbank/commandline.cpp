#include "questionbank/commandline.h"

#include "database/datasession.h"
#include "questionbank/ownquestions.h"
#include "results/pastresults.h"
#include "shell/datacheck.h"
#include "userdata/snapshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstring>

namespace questionbank {

namespace {

// Exit codes: what went wrong decides the number a script sees.
enum code { done = 0, usage = 2, baddata = 3, badfile = 4 };

QString usagetext()
{
    return QStringLiteral("Usage: dormel --import FILE | --export FILE");
}

} // namespace

std::optional<int> runcommand(const QStringList &args, const QString &programfolder,
                              const QString &cwd, QTextStream &out, QTextStream &err)
{
    const qsizetype at = std::max(args.indexOf(QStringLiteral("--import")),
                                  args.indexOf(QStringLiteral("--export")));
    if (at < 0)
        return std::nullopt;
    const bool importing = args.at(at) == QLatin1String("--import");
    if (at + 1 >= args.size() || args.at(at + 1).isEmpty()) {
        err << usagetext() << Qt::endl;
        return usage;
    }
    const QString file = QFileInfo(QDir(cwd), args.at(at + 1)).absoluteFilePath();

    const QString previous = QDir::currentPath();
    QDir::setCurrent(programfolder);
    struct back
    {
        QString folder;
        ~back() { QDir::setCurrent(folder); }
    } restorefolder{previous};

    const datacheck::report check = datacheck::checkandrestore();
    switch (check.result) {
    case datacheck::outcome::sound:
    case datacheck::outcome::restored:
        break;
    case datacheck::outcome::busy:
        err << datacheck::busymessage() << Qt::endl;
        return baddata;
    default:
        err << datacheck::norestoremessage() << Qt::endl;
        return baddata;
    }
    datasession session;
    if (check.result == datacheck::outcome::restored) {
        const ownquestions::importreport back = ownquestions::readmirror(session);
        out << QStringLiteral("The database was restored from %1; %2 of your own "
                              "questions came back from %3.")
                   .arg(datacheck::sourcetext(check))
                   .arg(back.added)
                   .arg(QFileInfo(ownquestions::mirrorfile()).fileName())
            << Qt::endl;
        if (const QString passed = datacheck::passedovertext(check); !passed.isEmpty())
            out << passed << Qt::endl;
        const results::mirrorreport progress = results::readmirror(session);
        if (!progress.ok())
            err << results::mirrorproblemmessage(progress) << Qt::endl;
        else if (progress.found)
            out << QStringLiteral("%1 of your past results came back from %2.")
                       .arg(progress.added)
                       .arg(QFileInfo(results::mirrorfile()).fileName())
                << Qt::endl;
    }

    if (importing) {
        if (!QFileInfo(file).isFile()) {
            err << QStringLiteral("%1: no such file").arg(QDir::toNativeSeparators(file))
                << Qt::endl;
            return badfile;
        }
        const ownquestions::importreport report = ownquestions::importfile(session, file);
        if (!report.ok()) {
            for (const QString &line : report.errors)
                err << line << Qt::endl;
            err << QStringLiteral("Nothing was imported.") << Qt::endl;
            return badfile;
        }
        out << ownquestions::importedtext(report, file) << Qt::endl;
        // The questions are stored whether or not their backup can be made;
        // a failed one is told and the import still counts as done.
        if (report.added > 0)
            if (const snapshot::result copy = snapshot::take(); !copy.ok)
                err << snapshot::failedmessage(copy) << Qt::endl;
        return done;
    }
    int count = 0;
    if (!ownquestions::exportfile(session, file, &count)) {
        err << QStringLiteral("%1: cannot be written").arg(QDir::toNativeSeparators(file))
            << Qt::endl;
        return badfile;
    }
    out << ownquestions::exportedtext(count, file) << Qt::endl;
    return done;
}

std::optional<int> commandline(int &argc, char **argv)
{
    bool wanted = false;
    for (int i = 1; i < argc; ++i)
        wanted = wanted || std::strcmp(argv[i], "--import") == 0 ||
                 std::strcmp(argv[i], "--export") == 0;
    if (!wanted)
        return std::nullopt;
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return runcommand(args, QCoreApplication::applicationDirPath(), QDir::currentPath(), out, err);
}

} // namespace questionbank
