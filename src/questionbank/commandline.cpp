#include "questionbank/commandline.h"

#include "database/database.h"
#include "database/datasession.h"
#include "database/installation.h"
#include "platform/apperror.h"
#include "platform/folderlock.h"
#include "shell/datacheck.h"
#include "userdata/ownquestions.h"
#include "userdata/recovery.h"
#include "userdata/storagecause.h"
#include "userdata/snapshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstring>
#include <unistd.h>

namespace questionbank {

namespace {

// Exit codes: what went wrong decides the number a script sees.
enum code {
    done = 0,
    failed = 1, // an error the program did not expect
    usage = 2,
    baddata = 3,
    badfile = 4,
    // Not stored or not written for a trouble of the machine met on the
    // way: the data held by another program past the wait, a full disk, a
    // read-only folder or data, a disk error.
    notkept = 5,
    // The program or another command works with the same program folder.
    inuse = 6,
};

int work(bool importing, const QString &file, QTextStream &out, QTextStream &err);

// How far a long import has come, on the terminal: on one line rewritten in
// place when the error output is a terminal, otherwise now and then.
class progressline
{
public:
    explicit progressline(QTextStream &err) : merr(err), mterminal(isatty(STDERR_FILENO) == 1) {}
    ~progressline()
    {
        if (mshown && mterminal)
            merr << Qt::endl;
    }

    void operator()(qint64 done, qint64 total)
    {
        // A short file is read before anyone would look; a log is spared it.
        if (total <= 0 || (!mterminal && total < (4 << 20)))
            return;
        const int percent = int(100 * done / total);
        // Without a terminal a line each tenth, so that a log stays short.
        const int step = mterminal ? 1 : 10;
        if (percent / step == mlast / step)
            return;
        mlast = percent;
        mshown = true;
        if (mterminal)
            merr << QStringLiteral("\rImporting... %1%").arg(percent) << Qt::flush;
        else
            merr << QStringLiteral("Importing... %1%").arg(percent) << Qt::endl;
    }

private:
    QTextStream &merr;
    bool mterminal;
    bool mshown = false;
    int mlast = -1;
};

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

    // The check below may restore the data and the import writes it: never
    // under the open program, nor beside another command on the same data.
    folderlock marker(programfolder);
    if (marker.take() == folderlock::result::held) {
        err << runningmessage() << Qt::endl;
        return inuse;
    }
    // Whatever the data or the disk do from here, the command ends with a
    // message and an exit code, never with an abort.
    try {
        return work(importing, file, out, err);
    } catch (const apperror &e) {
        if (e.kind() == trouble::program) {
            err << e.message() << Qt::endl;
            return failed;
        }
        err << troublemessage(e.kind(), importing ? QStringLiteral("Nothing was imported.")
                                                  : QStringLiteral("Nothing was exported."))
            << Qt::endl;
        return notkept;
    } catch (const std::exception &e) {
        err << QString::fromLocal8Bit(e.what()) << Qt::endl;
        return failed;
    }
}

QString runningmessage()
{
    return QStringLiteral("Corvantis is working with this program folder: the program is open, "
                          "or another import or export runs.\nClose the program or wait until "
                          "it is done, then try again.");
}

namespace {

int work(bool importing, const QString &file, QTextStream &out, QTextStream &err)
{
    const datacheck::report check = datacheck::checkandrestore();
    switch (check.result) {
    case datacheck::outcome::sound:
    case datacheck::outcome::restored:
        break;
    case datacheck::outcome::busy:
        err << datacheck::busymessage() << Qt::endl;
        return baddata;
    case datacheck::outcome::denied:
        // Sound data that may not be written is no damaged data, and an
        // export only reads it.
        if (!importing)
            break;
        err << troublemessage(trouble::readonly,
                              QDir::toNativeSeparators(database::containerpath()) +
                                  QStringLiteral(" or its folder may not be written: nothing was "
                                                 "imported."))
            << Qt::endl;
        return notkept;
    default:
        err << datacheck::norestoremessage() << Qt::endl;
        return baddata;
    }
    datasession session;
    // What a restore, now or cut short before, had yet to bring back comes
    // back first; every line that does not is told with its reason.
    try {
        const bool restored = check.result == datacheck::outcome::restored;
        const recovery::report back = recovery::atstart(session, restored);
        QStringList said;
        QStringList problems;
        back.tell(said, problems, restored ? datacheck::sourcetext(check) : QString());
        // A backup the disk took no copy of is a failure the user must hear
        // of, not news of what was passed over.
        if (restored)
            if (const QString passed = datacheck::passedovertext(check); !passed.isEmpty()) {
                if (check.uncopiedbackups.isEmpty())
                    said.insert(1, passed);
                else
                    problems << passed;
            }
        if (restored)
            problems = check.problems + problems;
        for (const QString &line : std::as_const(said))
            out << line << Qt::endl;
        for (const QString &line : std::as_const(problems))
            err << line << Qt::endl;
    } catch (const apperror &e) {
        err << QStringLiteral("Your own data could not be brought back now: %1 It comes back "
                              "at the next start.")
                   .arg(storagecause(e))
            << Qt::endl;
    }

    if (importing) {
        if (!QFileInfo(file).isFile()) {
            err << QStringLiteral("%1: no such file").arg(QDir::toNativeSeparators(file))
                << Qt::endl;
            return badfile;
        }
        ownquestions::importreport report;
        {
            progressline progress(err);
            report = ownquestions::importfile(
                session, file, [&](qint64 done, qint64 total) { progress(done, total); });
        }
        if (!report.errors.isEmpty()) {
            for (const QString &line : report.errors)
                err << line << Qt::endl;
            err << QStringLiteral("Nothing was imported.") << Qt::endl;
            return badfile;
        }
        if (!report.stored) {
            err << report.failure << Qt::endl
                << QStringLiteral("Nothing was imported.") << Qt::endl;
            return notkept;
        }
        out << ownquestions::importedtext(report, file) << Qt::endl;
        // The questions are stored whether or not their backup can be made;
        // a failed one is told and the import still counts as done.
        if (report.added > 0)
            if (const snapshot::result copy = snapshot::take(); !copy.ok)
                err << snapshot::failedmessage(copy) << Qt::endl;
        if (!report.failure.isEmpty()) {
            err << report.failure << Qt::endl;
            return notkept;
        }
        return done;
    }
    int count = 0;
    QString cause;
    if (!ownquestions::exportfile(session, file, &count, &cause)) {
        err << QStringLiteral("%1: cannot be written. %2")
                   .arg(QDir::toNativeSeparators(file), cause)
            << Qt::endl;
        return badfile;
    }
    out << ownquestions::exportedtext(count, file) << Qt::endl;
    return done;
}

} // namespace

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
    return runcommand(args, installation::current().user, QDir::currentPath(), out, err);
}

} // namespace questionbank
