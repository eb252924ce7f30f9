#include "database/database.h"

#include "database/datasession.h"
#include "platform/apperror.h"
#include "platform/pathresolver.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <atomic>

namespace database {

QString datafolder()
{
    return QDir::current().absoluteFilePath(QStringLiteral("Data"));
}

QString restorefolder()
{
    // An installed program keeps its clean copy with what it only reads.
    const QString here = QDir::current().absoluteFilePath(QStringLiteral("RESTOREDATA"));
    if (!QFileInfo(here).isDir())
        for (const QString &folder : pathresolver::fallbackfolders())
            if (QFileInfo(QDir(folder).filePath(QStringLiteral("RESTOREDATA"))).isDir())
                return QDir(folder).absoluteFilePath(QStringLiteral("RESTOREDATA"));
    return here;
}

QString containerpath()
{
    return QDir(datafolder()).absoluteFilePath(QStringLiteral("ZentrelData.db"));
}

QStringList checkedtables()
{
    return {
        QStringLiteral("AGEGROUP"),    QStringLiteral("ATTRTYP"),    QStringLiteral("CONFIG"),
        QStringLiteral("DATAVERSION"), QStringLiteral("DIFFLVL"),    QStringLiteral("INFOSRC"),
        QStringLiteral("LANGTYP"),     QStringLiteral("NXTVAL"),     QStringLiteral("PRONOUNCE"),
        QStringLiteral("SPEECHPRT"),   QStringLiteral("SUBJECT"),    QStringLiteral("TESTDETAILS"),
        QStringLiteral("TESTFILTER"),  QStringLiteral("TESTFORMAT"), QStringLiteral("TESTQUE"),
        QStringLiteral("USERINFO"),    QStringLiteral("VOCABATTR"),  QStringLiteral("VOCABBNK"),
        QStringLiteral("VOCABTYP"),    QStringLiteral("VOCABUSGEX"), QStringLiteral("VOCFINDLST")};
}

QStringList alltables()
{
    QStringList all;
    for (const QString &t : checkedtables())
        all << t.toLower();
    all << QStringLiteral("snapcrd");
    return all;
}

namespace {

std::atomic<long long> busywaitms{5000};

} // namespace

std::chrono::milliseconds busywait()
{
    return std::chrono::milliseconds(busywaitms.load());
}

void setbusywait(std::chrono::milliseconds wait)
{
    busywaitms.store(wait.count());
}

namespace {

// upperall(text): the text upper-cased in every script, not only A to Z as
// SQLite's own upper() and LIKE do, so that a keyword with other letters
// finds its text whatever the case it was typed in. Character by character,
// so that the text keeps its length ("ß" stays "ß"), as the keyword index's
// own folding does.
void upperall(sqlite3_context *context, int, sqlite3_value **values)
{
    const void *text = sqlite3_value_text16(values[0]);
    if (!text) {
        sqlite3_result_null(context);
        return;
    }
    QList<uint> chars =
        QString(reinterpret_cast<const QChar *>(text), sqlite3_value_bytes16(values[0]) / 2)
            .toUcs4();
    for (uint &c : chars)
        c = QChar::toUpper(c);
    const QString upper =
        QString::fromUcs4(reinterpret_cast<const char32_t *>(chars.constData()), chars.size());
    sqlite3_result_text16(context, upper.utf16(), int(upper.size() * 2), SQLITE_TRANSIENT);
}

void addfunctions(QSqlDatabase db)
{
    if (sqlite3 *connection = sqlitehandle(db.driver()))
        sqlite3_create_function_v2(connection, "upperall", 1,
                                   SQLITE_UTF16 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                                   upperall, nullptr, nullptr, nullptr);
}

QSqlDatabase connect(const QString &connection, const QString &path, bool mustexist)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    // Several sessions of the one program, and the command line beside it,
    // may touch the file in turn; a short wait for a lock beats failing at
    // once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=") +
                         QString::number(busywait().count()));
    if (mustexist && !QFileInfo(path).isFile())
        return db;
    if (db.open()) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
        addfunctions(db);
    }
    return db;
}

} // namespace

QSqlDatabase open(const QString &connection, const QString &path)
{
    return connect(connection, path, true);
}

QSqlDatabase create(const QString &connection, const QString &path)
{
    return connect(connection, path, false);
}

void close(const QString &connection)
{
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

QString uniqueconnection(const QString &prefix)
{
    static QAtomicInteger<quint64> counter;
    return prefix + QLatin1Char('-') + QString::number(counter.fetchAndAddRelaxed(1) + 1);
}

bool begin(QSqlDatabase db, QSqlError *error)
{
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return true;
    if (error)
        *error = q.lastError().isValid() ? q.lastError() : db.lastError();
    return false;
}

sqlite3 *sqlitehandle(const QSqlDriver *driver)
{
    if (!driver)
        return nullptr;
    const QVariant v = driver->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

namespace {

trouble troubleon(sqlite3 *handle, const QSqlError &error)
{
    int code = drivererror(error);
    // A failed commit carries no number of the driver's: the connection
    // still holds it.
    if (code == genericdberror && handle)
        code = sqlite3_extended_errcode(handle);
    return sqlitetrouble(code, handle ? sqlite3_system_errno(handle) : 0);
}

} // namespace

trouble troubleof(const QSqlDatabase &db, const QSqlError &error)
{
    return troubleon(datasession::sqlitehandle(db), error);
}

apperror dberror(const QSqlDatabase &db, const QSqlError &error, const QString &message,
                 std::source_location where)
{
    return apperror(troubleof(db, error), message, drivererror(error), where);
}

apperror dberror(const QSqlQuery &query, const QString &message, std::source_location where)
{
    const QSqlError error = query.lastError();
    return apperror(troubleon(sqlitehandle(query.driver()), error), message, drivererror(error), where);
}

void execute(QSqlDatabase db, const QString &sql, const QVariantList &params, const QString &where)
{
    QSqlQuery q(db);
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant &p : params)
            q.addBindValue(p);
        ok = q.exec();
    }
    if (!ok)
        throw dberror(db, q.lastError(), where + QStringLiteral(": ") + q.lastError().text());
}

} // namespace database
