#include "shell/datacheck.h"

#include "database/database.h"
#include "database/datasession.h"
#include "platform/wholefile.h"
#include "userdata/recovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

namespace datacheck {

namespace {

// A container that exists as a file but may not be read and written, or
// that lies in a folder the program may not write to: the
// program ends without a message rather than overwrite a file it was
// denied.
bool accessdenied(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return false;
    // SQLite writes its journal beside the container: in a folder the
    // program may not write to, the first answer stored would fail.
    if (!QFileInfo(info.absolutePath()).isWritable())
        return true;
    QFile file(path);
    if (file.open(QIODevice::ReadWrite))
        return false;
    return file.error() == QFileDevice::OpenError;
}

// A file that another connection holds.
bool isbusy(const QSqlError &error)
{
    return sqlitetrouble(drivererror(error)) == trouble::busy;
}

enum class tablestate { sound, damaged, busy };

// Opens every checked table in order; the first that fails is the damaged
// one, unless it failed only because another program holds the file. An
// empty name with damage means the container itself did not open.
tablestate checktables(QString &damaged, std::chrono::milliseconds wait)
{
    // Before the first window: each table exists and its first record
    // reads. Every other page is left to the deeper check (pagescheck).
    const QString path = database::containerpath();
    if (!QFileInfo(path).isFile())
        return tablestate::damaged;
    datasession session(path);
    if (!session.isopen())
        return tablestate::damaged;
    QSqlQuery(session.db())
        .exec(QStringLiteral("PRAGMA busy_timeout = ") + QString::number(wait.count()));
    for (const QString &table : database::checkedtables()) {
        // Only names of the program's own reach the statement.
        QSqlQuery first(session.db());
        if (!first.exec(QStringLiteral("SELECT * FROM ") + sqlname(table.toLower()) +
                        QStringLiteral(" LIMIT 1"))) {
            damaged = table;
            return isbusy(first.lastError()) ? tablestate::busy : tablestate::damaged;
        }
    }
    // A damaged page elsewhere (deeper in a table, in an index, in the
    // keyword index) passes the checks above: pagesintact() reads every page
    // while the splash screen shows, and start-up restores what it finds.
    return tablestate::sound;
}

} // namespace

QString norestoremessage()
{
    return QStringLiteral("The Data is corrupt or invalid, the system was unable to restore the "
                          "same.\nReinstall the application.");
}

QString sourcetext(const report &r)
{
    if (!r.frombackup())
        return QStringLiteral("its clean copy");
    return QStringLiteral("the backup of %1 (%2)")
        .arg(snapshot::takentext(r.backup), snapshot::holdstext(r.backup));
}

QString passedovertext(const report &r)
{
    QStringList said;
    const qsizetype n = r.unsoundbackups.size();
    if (n > 0 && r.frombackup())
        said
            << (n == 1
                    ? QStringLiteral("A newer backup was damaged and was passed over.")
                    : QStringLiteral("%1 newer backups were damaged and were passed over.").arg(n));
    else if (n > 0 && r.uncopiedbackups.isEmpty())
        said << (n == 1   ? QStringLiteral("Its backup was damaged and could not be used.")
                 : n == 2 ? QStringLiteral("Both its backups were damaged and could not be used.")
                          : QStringLiteral("All %1 of its backups were damaged and could not be "
                                           "used.")
                                .arg(n));
    else if (n > 0)
        said << (n == 1 ? QStringLiteral("A backup was damaged and could not be used.")
                        : QStringLiteral("%1 backups were damaged and could not be used.").arg(n));
    // Sound, but the disk took no copy of it: not the backup's fault.
    const qsizetype c = r.uncopiedbackups.size();
    if (c > 0)
        said << (c == 1 ? QStringLiteral("A backup")
                        : QString::number(c) + QStringLiteral(" backups")) +
                    QStringLiteral(" could not be copied into %1.")
                        .arg(QDir::toNativeSeparators(database::datafolder()));
    return said.join(QLatin1Char(' '));
}

QString restoredmessage(const report &r, int questionsback, int quizzesback)
{
    if (r.result != outcome::restored ||
        (!r.frombackup() && r.unsoundbackups.isEmpty() && r.uncopiedbackups.isEmpty()))
        return {};
    QStringList lines{QStringLiteral("The quiz data was damaged and has been restored from %1.")
                          .arg(sourcetext(r))};
    if (r.frombackup() && (questionsback > 0 || quizzesback > 0))
        lines << QStringLiteral("Made after that backup, %1 came back from the files that keep "
                                "them.")
                     .arg(snapshot::holdstext(questionsback, quizzesback));
    if (const QString passed = passedovertext(r); !passed.isEmpty())
        lines << passed;
    return lines.join(QLatin1Char('\n'));
}

QString busymessage()
{
    return QStringLiteral("The quiz data is in use by another program.\nClose that program, "
                          "then start Corvantis again.");
}

bool copyover(const QString &source, const QString &target)
{
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return false;
    // Never written straight into the target: it is kept until the copy is
    // whole and on the disk.
    wholefile out(target);
    bool ok = out.open();
    QByteArray block;
    while (ok && !(block = in.read(1 << 16)).isEmpty())
        ok = static_cast<QIODevice &>(out).write(block) == block.size();
    if (in.error() != QFileDevice::NoError) {
        out.cancel();
        return false;
    }
    return ok && out.commit();
}

namespace {

// What the damaged file still holds is kept beside it (one copy, the
// latest), so a restore never destroys data that could be recovered.
void keepaside(const QString &destination)
{
    if (QFileInfo(destination).isFile()) {
        const QString kept = destination + QStringLiteral(".damaged");
        QFile::remove(kept);
        QFile::copy(destination, kept);
    }
}

// The journal files of a damaged container belong to it: SQLite would
// replay them into the copy that replaced it and damage it again.
void dropjournals(const QString &source, const QString &destination)
{
    for (const char *journal : {"-wal", "-shm", "-journal"}) {
        const QString stale = destination + QLatin1String(journal);
        if (!QFileInfo::exists(source + QLatin1String(journal)))
            QFile::remove(stale);
    }
}

} // namespace

void restore(bool keepdamaged)
{
    const QDir source(database::restorefolder());
    QDir().mkpath(database::datafolder());
    const QDir target(database::datafolder());
    const QFileInfoList files =
        source.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &file : files) {
        if (file.isSymLink() || !file.isFile())
            continue;
        const QString destination = target.filePath(file.fileName());
        if (keepdamaged)
            keepaside(destination);
        if (!copyover(file.absoluteFilePath(), destination))
            continue;
        dropjournals(file.absoluteFilePath(), destination);
    }
}

report checkandrestore(std::chrono::milliseconds wait)
{
    report r;
    if (accessdenied(database::containerpath())) {
        r.result = outcome::denied;
        return r;
    }
    switch (checktables(r.damagedtable, wait)) {
    case tablestate::sound:
        return r;
    case tablestate::busy:
        r.result = outcome::busy;
        return r;
    case tablestate::damaged:
        break;
    }
    return restoredamaged(r.damagedtable, wait);
}

report restoredamaged(const QString &damagedtable, std::chrono::milliseconds wait)
{
    report r;
    r.damagedtable = damagedtable;
    // The check's connection is closed by now, so the copy does not write
    // under an open database.
    const QString container = database::containerpath();
    const QList<snapshot::info> backups = snapshot::list();
    if (!backups.isEmpty() || QFileInfo(database::restorefolder()).isDir())
        // Marked before anything is copied, so that a restore cut short
        // still brings the user's own data back at the next start.
        if (!recovery::beforerestore())
            r.problems << QStringLiteral("The note that your own questions and past results "
                                         "are still to come back could not be written beside "
                                         "the data; the disk may be full.");
    if (!backups.isEmpty()) {
        keepaside(container);
        // The newest backup loses the least of the user's work; one that
        // fails the check is passed over for the one before it.
        for (const snapshot::info &backup : backups) {
            if (!snapshot::sound(backup.path)) {
                r.unsoundbackups << backup.path;
                continue;
            }
            QDir().mkpath(database::datafolder());
            if (!copyover(backup.path, container)) {
                r.uncopiedbackups << backup.path;
                continue;
            }
            dropjournals(backup.path, container);
            QString again;
            switch (checktables(again, wait)) {
            case tablestate::sound:
                r.result = outcome::restored;
                r.backup = backup;
                return r;
            case tablestate::busy:
                r.result = outcome::busy;
                return r;
            case tablestate::damaged:
                r.unsoundbackups << backup.path;
                break;
            }
        }
    }
    if (!QFileInfo(database::restorefolder()).isDir()) {
        r.result = outcome::norestore;
        return r;
    }
    // The damaged file was kept aside before the first backup was tried;
    // what a failed backup left in its place is not worth keeping.
    restore(backups.isEmpty());
    // A clean copy that is empty or damaged itself would let the program
    // start and then fail at its first query.
    QString again;
    switch (checktables(again, wait)) {
    case tablestate::sound:
        r.result = outcome::restored;
        break;
    case tablestate::busy:
        r.result = outcome::busy;
        break;
    case tablestate::damaged:
        r.result = outcome::badrestore;
        break;
    }
    return r;
}

bool pagesintact(const QString &path, std::chrono::milliseconds wait)
{
    const QString connection = database::uniqueconnection(QStringLiteral("pagescheck"));
    bool intact = true;
    {
        QSqlDatabase db = database::open(connection, path);
        if (db.isOpen()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("PRAGMA busy_timeout = ") + QString::number(wait.count()));
            // Every page of every table and index, then the keyword index's
            // own structure. A file that another program holds is not
            // damaged: the first check has dealt with it.
            if (q.exec(QStringLiteral("PRAGMA quick_check")))
                intact = q.next() && q.value(0).toString() == QLatin1String("ok");
            else
                intact = isbusy(q.lastError());
            q.finish();
            if (intact && !q.exec(QStringLiteral(
                              "INSERT INTO vocabsearch (vocabsearch) VALUES ('integrity-check')")))
                intact = isbusy(q.lastError());
        } else {
            intact = false;
        }
    }
    database::close(connection);
    return intact;
}

report checkpagesandrestore(std::chrono::milliseconds wait)
{
    if (pagesintact(database::containerpath(), wait))
        return {};
    return restoredamaged(QString(), wait);
}

pagescheck::pagescheck(QObject *parent) : QObject(parent) {}

pagescheck::~pagescheck()
{
    if (mthread.joinable())
        mthread.join();
}

void pagescheck::start(std::chrono::milliseconds wait)
{
    if (mthread.joinable())
        return;
    mrunning = true;
    const QString path = database::containerpath();
    mthread = std::thread([this, path, wait] {
        const bool intact = pagesintact(path, wait);
        // Back on the thread that started the check, which owns this object.
        QMetaObject::invokeMethod(
            this,
            [this, intact] {
                if (mthread.joinable())
                    mthread.join();
                mrunning = false;
                mdamaged = !intact;
                emit finished();
            },
            Qt::QueuedConnection);
    });
}

} // namespace datacheck
