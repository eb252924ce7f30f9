#include "userdata/snapshot.h"

#include "database/database.h"
#include "database/datasession.h"
#include "userdata/answerhistory.h"
#include "userdata/ownquestions.h"
#include "userdata/progress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace snapshot {

namespace {

const QString prefix = QStringLiteral("ZentrelData-");
const QString suffix = QStringLiteral(".db");
const QString stampformat = QStringLiteral("yyyyMMdd-HHmmss-zzz");
// A copy under way carries this ending until it is whole.
const QString partsuffix = QStringLiteral(".part");
// A partial copy this old was left by a process that died while making it.
constexpr qint64 stalepartseconds = 600;

// One SQLite connection, closed however the function that opened it ends.
class connection
{
public:
    connection(const QString &path, int flags)
    {
        mcode = sqlite3_open_v2(QFile::encodeName(path).constData(), &mdb, flags, nullptr);
        if (mdb)
            sqlite3_busy_timeout(mdb, 5000);
    }
    ~connection() { sqlite3_close_v2(mdb); }
    connection(const connection &) = delete;
    connection &operator=(const connection &) = delete;

    sqlite3 *db() const { return mdb; }
    bool isopen() const { return mcode == SQLITE_OK; }

    // The first column of the first row, or nothing when the statement fails.
    std::optional<QString> first(const char *sql, qint64 bound = 0, bool bind = false) const
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(mdb, sql, -1, &statement, nullptr) != SQLITE_OK)
            return std::nullopt;
        if (bind)
            sqlite3_bind_int64(statement, 1, bound);
        std::optional<QString> value;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
            value = QString::fromUtf8(text ? text : "");
        }
        sqlite3_finalize(statement);
        return value;
    }

private:
    sqlite3 *mdb = nullptr;
    int mcode = SQLITE_CANTOPEN;
};

// What a failed file operation means to the user.
QString cause(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("The disk is full.");
    case EROFS:
        return QStringLiteral("The disk is read-only.");
    case EACCES:
    case EPERM:
        return QStringLiteral("The folder may not be written to.");
    case EIO:
        return QStringLiteral("The disk reported an error.");
    default:
        return QString::fromLocal8Bit(std::strerror(error)) + QLatin1Char('.');
    }
}

// The same for a failed SQLite call on `db`.
QString cause(sqlite3 *db, int code)
{
    switch (code & 0xff) {
    case SQLITE_FULL:
        return cause(ENOSPC);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("The data is in use by another program.");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("The data is damaged.");
    default:
        break;
    }
    if (db && sqlite3_system_errno(db) != 0)
        return cause(sqlite3_system_errno(db));
    return QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code)) + QLatin1Char('.');
}

// Writes what the file holds to the disk itself, not only to its cache: a
// copy renamed into place before its blocks are on the disk could be found
// empty after a power cut.
int syncfile(const QString &path, bool directory)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_CLOEXEC | (directory ? O_DIRECTORY : 0));
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

bool samebytes(const QString &a, const QString &b)
{
    QFile first(a);
    QFile second(b);
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) ||
        !second.open(QIODevice::ReadOnly))
        return false;
    while (!first.atEnd()) {
        const QByteArray block = first.read(1 << 16);
        if (block.isEmpty() || block != second.read(block.size()))
            return false;
    }
    return first.error() == QFileDevice::NoError && second.atEnd();
}

// Partial copies that a process left when it died making them.
void removestaleparts(const QDir &dir)
{
    // By the clock, not by the moment the caller gives the copy: the files'
    // own times are the clock's.
    const QDateTime now = QDateTime::currentDateTime();
    const QFileInfoList parts = dir.entryInfoList(
        {QLatin1Char('.') + prefix + QStringLiteral("*") + partsuffix}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &part : parts)
        if (part.lastModified().secsTo(now) > stalepartseconds)
            QFile::remove(part.absoluteFilePath());
}

// Every table the program's schema has; a copy without one of them is no
// database of this program.
bool hasschema(const connection &c)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(c.db(), "SELECT lower(name) FROM sqlite_master WHERE type = 'table'", -1,
                           &statement, nullptr) != SQLITE_OK)
        return false;
    QSet<QString> tables;
    while (sqlite3_step(statement) == SQLITE_ROW)
        tables.insert(
            QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
    const bool done = sqlite3_errcode(c.db()) == SQLITE_DONE;
    sqlite3_finalize(statement);
    if (!done)
        return false;
    for (const QString &table : database::checkedtables())
        if (!tables.contains(table.toLower()))
            return false;
    return true;
}

bool passes(const QString &path, const char *check)
{
    if (!QFileInfo(path).isFile())
        return false;
    const connection c(path, SQLITE_OPEN_READONLY);
    if (!c.isopen())
        return false;
    const std::optional<QString> verdict = c.first(check);
    return verdict && *verdict == QLatin1String("ok") && hasschema(c);
}

// The copies in `dir` by the moment each was taken, newest first; files of
// other names are not copies.
QList<QPair<QDateTime, QString>> copiesin(const QDir &dir)
{
    QList<QPair<QDateTime, QString>> files;
    for (const QString &name :
         dir.entryList({prefix + QStringLiteral("*") + suffix}, QDir::Files)) {
        const QDateTime t = takenfromname(name);
        if (t.isValid())
            files << qMakePair(t, dir.filePath(name));
    }
    std::sort(files.begin(), files.end(),
              [](const auto &a, const auto &b) { return a.first > b.first; });
    return files;
}

// Copies every page of the database through SQLite's backup API into a
// new database at `part`; "" when done, else why not, in words.
QString backuppages(const connection &source, const QString &part)
{
    const connection target(part, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!target.isopen())
        return cause(target.db(), sqlite3_errcode(target.db()));
    // The copy is a file of this process's own until it is renamed, and
    // it is flushed to the disk as a whole once written: a journal and
    // flushes of its own would guard nothing.
    int code = sqlite3_exec(target.db(), "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF",
                            nullptr, nullptr, nullptr);
    if (code != SQLITE_OK)
        return cause(target.db(), sqlite3_extended_errcode(target.db()));
    sqlite3_backup *backup = sqlite3_backup_init(target.db(), "main", source.db(), "main");
    if (!backup)
        return cause(target.db(), sqlite3_extended_errcode(target.db()));
    code = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (code == SQLITE_DONE)
        return {};
    // A write that failed is the copy's (a full disk), a read the data's.
    sqlite3 *failed = sqlite3_system_errno(target.db()) != 0 ? target.db() : source.db();
    return cause(failed, code);
}

// Writes all of `size` bytes, or gives the errno of the write that failed.
int writeall(int fd, const char *bytes, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        bytes += n;
        size -= n;
    }
    return 0;
}

// Copies the database file at `container` byte for byte into a new file at
// `part`, read through SQLite's own handle of it under a read transaction;
// "" when done, else why not, in words.
//
// In a rollback journal's database the file itself is the whole data, and
// while this connection reads, no connection of any process can write into
// it: the copy is the data as it stands, consistent, and exactly its
// pages. Read through SQLite's handle, since a descriptor of our own closed
// on the file would drop the locks SQLite holds on it. A third of the time
// of the backup API, which writes page by page through a database of its
// own; a database in WAL mode, whose file alone is not the whole data,
// goes that way.
QString copypages(const QString &container, const QString &part)
{
    const connection source(container, SQLITE_OPEN_READWRITE);
    if (!source.isopen())
        return cause(source.db(), sqlite3_errcode(source.db()));
    const std::optional<QString> mode = source.first("PRAGMA journal_mode");
    if (!mode)
        return cause(source.db(), sqlite3_extended_errcode(source.db()));
    if (mode->compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0)
        return backuppages(source, part);
    // The read transaction: a hot journal left by a crash is rolled back
    // first, and the wait for a writer applies.
    if (sqlite3_exec(source.db(), "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK ||
        !source.first("SELECT count(*) FROM sqlite_master"))
        return cause(source.db(), sqlite3_extended_errcode(source.db()));
    sqlite3_file *file = nullptr;
    sqlite3_int64 size = 0;
    if (sqlite3_file_control(source.db(), "main", SQLITE_FCNTL_FILE_POINTER, &file) !=
            SQLITE_OK ||
        !file || !file->pMethods || file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return QStringLiteral("The data could not be read.");
    const int out = ::open(QFile::encodeName(part).constData(),
                           O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0)
        return cause(errno);
    constexpr int blocksize = 1 << 20;
    QByteArray block(blocksize, Qt::Uninitialized);
    int error = 0;
    QString why;
    for (sqlite3_int64 at = 0; at < size && error == 0 && why.isEmpty(); at += blocksize) {
        const int n = int(qMin<sqlite3_int64>(blocksize, size - at));
        if (file->pMethods->xRead(file, block.data(), n, at) != SQLITE_OK)
            why = QStringLiteral("The data could not be read.");
        else
            error = writeall(out, block.constData(), n);
    }
    if (::close(out) != 0 && error == 0)
        error = errno;
    sqlite3_exec(source.db(), "COMMIT", nullptr, nullptr, nullptr);
    if (error != 0)
        return cause(error);
    return why;
}

} // namespace

QString folder()
{
    // Wherever the data folder is, the copies stand beside it.
    return QDir::cleanPath(QFileInfo(database::datafolder()).absolutePath() +
                           QStringLiteral("/Backups"));
}

QString nameof(const QDateTime &when)
{
    return prefix + when.toUTC().toString(stampformat) + suffix;
}

QDateTime takenfromname(const QString &filename)
{
    if (!filename.startsWith(prefix) || !filename.endsWith(suffix))
        return {};
    const QString stamp =
        filename.mid(prefix.size(), filename.size() - prefix.size() - suffix.size());
    QDateTime taken = QDateTime::fromString(stamp, stampformat);
    if (!taken.isValid())
        return {};
    taken.setTimeSpec(Qt::UTC);
    return taken.toLocalTime();
}

info describe(const QString &path)
{
    info i;
    i.path = path;
    i.taken = takenfromname(QFileInfo(path).fileName());
    if (!QFileInfo(path).isFile())
        return i;
    const connection c(path, SQLITE_OPEN_READONLY);
    if (!c.isopen())
        return i;
    const std::optional<QString> own =
        c.first("SELECT count(*) FROM vocabbnk WHERE vocabid >= ?", ownquestions::firstownid, true);
    const std::optional<QString> hasprogress =
        c.first("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'pastresult'");
    if (!own || !hasprogress)
        return i;
    // A copy made before the record of progress existed holds no past quiz.
    const std::optional<QString> past = hasprogress->toInt() > 0
                                            ? c.first("SELECT count(*) FROM pastresult")
                                            : std::optional<QString>(QStringLiteral("0"));
    if (!past)
        return i;
    i.ownquestions = own->toInt();
    i.pastquizzes = past->toInt();
    return i;
}

QString holdstext(const info &i)
{
    if (!i.readable())
        return QStringLiteral("cannot be read");
    return holdstext(i.ownquestions, i.pastquizzes);
}

QString holdstext(int ownquestions, int pastquizzes)
{
    auto counted = [](int n, const QString &one, const QString &many) {
        return n == 1 ? QString(QStringLiteral("1 ") + one)
                      : QString(QString::number(n) + QLatin1Char(' ') + many);
    };
    return counted(ownquestions, QStringLiteral("own question"), QStringLiteral("own questions")) +
           QStringLiteral(" and ") +
           counted(pastquizzes, QStringLiteral("past quiz"), QStringLiteral("past quizzes"));
}

QString takentext(const info &i)
{
    return QLocale(QLocale::English).toString(i.taken, QStringLiteral("d MMMM yyyy, HH:mm"));
}

QList<info> list()
{
    QList<info> copies;
    for (const auto &file : copiesin(QDir(folder())))
        copies << describe(file.second);
    return copies;
}

bool sound(const QString &path)
{
    return passes(path, "PRAGMA integrity_check");
}

QList<QDateTime> kept(QList<QDateTime> taken, const QDateTime &now)
{
    std::sort(taken.begin(), taken.end(), std::greater<>());
    QList<QDateTime> keep;
    QSet<QDate> days;
    const QDate today = now.toLocalTime().date();
    const QDate firstday = today.addDays(-(dayskept - 1));
    for (qsizetype i = 0; i < taken.size(); ++i) {
        const QDateTime &t = taken.at(i);
        const QDate day = t.toLocalTime().date();
        const bool daily = day >= firstday && day <= today && !days.contains(day);
        if (day >= firstday && day <= today)
            days.insert(day);
        // The copy just made is kept whatever the others' dates say, so a
        // clock that was once set wrong cannot make every new copy go.
        if (i < newestkept || daily || t == now)
            keep << t;
    }
    return keep;
}

void prune(const QDateTime &now)
{
    const QList<QPair<QDateTime, QString>> files = copiesin(QDir(folder()));
    QList<QDateTime> taken;
    for (const auto &file : files)
        taken << file.first;
    const QList<QDateTime> keep = kept(taken, now);
    for (const auto &file : std::as_const(files))
        if (!keep.contains(file.first))
            QFile::remove(file.second);
}

result take(const QDateTime &when, bool thenprune)
{
    result r;
    const QString container = database::containerpath();
    if (!QFileInfo(container).isFile()) {
        r.error = QStringLiteral("There is no database to copy.");
        return r;
    }
    const QString at = folder();
    if (!QFileInfo(at).isDir() && ::mkdir(QFile::encodeName(at).constData(), 0777) != 0 &&
        errno != EEXIST) {
        r.error = cause(errno);
        return r;
    }
    const QDir dir(at);
    removestaleparts(dir);

    // A name of this process's own, so that the command line and the
    // program running beside it never write into each other's copy.
    static int counter = 0;
    const QString part = dir.filePath(QLatin1Char('.') + prefix +
                                      QString::number(QCoreApplication::applicationPid()) +
                                      QLatin1Char('-') + QString::number(++counter) + partsuffix);
    QFile::remove(part);
    auto fail = [&](const QString &why) {
        QFile::remove(part);
        r.error = why;
        return r;
    };

    // The copy is the database's very pages, taken in one read
    // transaction, so it is consistent even while another connection
    // writes, and checking the copy checks the data too. (VACUUM INTO
    // builds a new file row by row, four times as long, into a well-formed
    // file that lacks whatever damage took, so the database had to be
    // checked before it as well.)
    if (const QString why = copypages(container, part); !why.isEmpty())
        return fail(why);
    // Read back whole before it may stand as a copy, while its blocks go to
    // the disk: a write the disk lost, or a damaged database, shows here.
    // The two wait for different things (the processor and the disk), so
    // they run side by side.
    // Opened for writing, as the descriptor that flushes a file written is.
    const int fd = ::open(QFile::encodeName(part).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(cause(errno));
    int syncerror = 0;
    std::thread syncing([fd, &syncerror] { syncerror = ::fsync(fd) == 0 ? 0 : errno; });
    const bool whole = passes(part, "PRAGMA quick_check");
    syncing.join();
    ::close(fd);
    if (!whole) {
        // A sound database that copied into an unsound file is the disk's
        // fault; otherwise the data itself is damaged, and such a copy must
        // never push a sound one out.
        const connection source(container, SQLITE_OPEN_READONLY);
        const std::optional<QString> verdict = source.first("PRAGMA quick_check");
        return fail(verdict && *verdict != QLatin1String("ok")
                        ? QStringLiteral("The data is damaged.")
                        : QStringLiteral("The copy could not be read back whole."));
    }
    if (syncerror)
        return fail(cause(syncerror));

    // Nothing changed since the newest copy: it already holds this.
    const QList<QPair<QDateTime, QString>> copies = copiesin(dir);
    if (!copies.isEmpty() && samebytes(part, copies.first().second)) {
        QFile::remove(part);
        r.ok = true;
        r.unchanged = true;
        r.path = copies.first().second;
        return r;
    }

    QDateTime stamp = when;
    while (QFileInfo::exists(dir.filePath(nameof(stamp))))
        stamp = stamp.addMSecs(1);
    const QString final = dir.filePath(nameof(stamp));
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(final).constData()) != 0)
        return fail(cause(errno));
    r.path = final;
    // The rename itself must reach the disk, or a power cut could lose the
    // copy that retention has let the older ones go for.
    if (const int error = syncfile(at, true)) {
        r.error = cause(error);
        return r;
    }
    r.ok = true;
    if (thenprune)
        prune(stamp);
    return r;
}

QString failedmessage(const result &r)
{
    return QStringLiteral("Your data is stored, but its backup in %1 could not be made. %2")
        .arg(QDir::toNativeSeparators(folder()), r.error);
}

result restoreinto(const QString &copy, const QString &container)
{
    result r;
    r.path = copy;
    if (!sound(copy)) {
        r.error = QStringLiteral("The backup is damaged.");
        return r;
    }
    const connection source(copy, SQLITE_OPEN_READONLY);
    const connection target(container, SQLITE_OPEN_READWRITE);
    if (!source.isopen() || !target.isopen()) {
        r.error = cause(target.db(), sqlite3_errcode(target.db()));
        return r;
    }
    // One step copies every page under one write lock of the target: the
    // other connections see either the data before or the restored data.
    sqlite3_backup *backup = sqlite3_backup_init(target.db(), "main", source.db(), "main");
    if (!backup) {
        r.error = cause(target.db(), sqlite3_extended_errcode(target.db()));
        return r;
    }
    const int code = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (code != SQLITE_DONE) {
        r.error = cause(target.db(), code);
        return r;
    }
    r.ok = true;
    return r;
}

namespace {

// The mirror file as it was before a restore, under a name that no later
// restore takes ("MyQuestions-before-restore-20270101-103000.tsv"), so
// that the file is written afresh from the restored data and nothing it
// held is lost. "" when there was no file; nothing when it could not be
// moved.
std::optional<QString> moveaside(const QString &file, const QDateTime &when)
{
    if (!QFileInfo::exists(file))
        return QString();
    const QFileInfo info(file);
    const QString base =
        info.dir().filePath(info.completeBaseName() + QStringLiteral("-before-restore-") +
                            when.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString target = base + QLatin1Char('.') + info.suffix();
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + QLatin1Char('-') + QString::number(n) + QLatin1Char('.') + info.suffix();
    if (std::rename(QFile::encodeName(file).constData(), QFile::encodeName(target).constData()) !=
        0)
        return std::nullopt;
    return target;
}

} // namespace

broughtback bringback(const QString &copy)
{
    broughtback b;
    if (!sound(copy)) {
        b.error = QStringLiteral("The backup is damaged.");
        return b;
    }
    const QDateTime now = QDateTime::currentDateTime();
    // The copy chosen may be one that the retention lets go once a newer
    // copy is there: the copies around the restore prune only at the end.
    const result before = take(now, false);
    if (!before.ok) {
        b.error = QStringLiteral("Your data as it is now could not be kept first. ") + before.error;
        return b;
    }
    b.keptas = before.path;
    const result back = restoreinto(copy, database::containerpath());
    if (!back.ok) {
        b.error = back.error;
        prune(now);
        return b;
    }
    b.ok = true;
    struct mirror
    {
        QString file;
        QString (*write)(datasession &);
    };
    const auto questions = [](datasession &session) { return ownquestions::writemirror(session); };
    const auto record = [](datasession &session) { return progress::writemirror(session); };
    const auto answers = [](datasession &session) { return answerhistory::writemirror(session); };
    for (const mirror &m :
         {mirror{ownquestions::mirrorfile(), questions}, mirror{progress::mirrorfile(), record},
          mirror{answerhistory::mirrorfile(), answers}}) {
        const std::optional<QString> aside = moveaside(m.file, now);
        if (!aside) {
            b.warnings << QStringLiteral("%1 could not be moved aside and still holds your data "
                                         "as it was before.")
                              .arg(QDir::toNativeSeparators(m.file));
            continue;
        }
        QString cause = QStringLiteral("It could not be read from the restored data.");
        try {
            datasession session;
            cause = m.write(session);
        } catch (const std::exception &) {
        }
        if (!cause.isEmpty())
            b.warnings << QStringLiteral("%1 could not be written. %2")
                              .arg(QDir::toNativeSeparators(m.file), cause);
    }
    const result after = take(now.addMSecs(1));
    if (!after.ok)
        b.warnings << QStringLiteral("The restored data could not be kept as the newest backup. ") +
                          after.error;
    return b;
}

} // namespace snapshot
