#pragma once

#include "platform/apperror.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <chrono>
#include <source_location>

class QSqlDriver;
struct sqlite3;

// The database container: one SQLite file in the program folder's Data.
namespace database {

// "Data/ZentrelData.db" under the current folder (the program folder).
QString containerpath();
QString datafolder();
QString restorefolder();

// The 21 tables that start-up verifies, in the order it verifies them.
QStringList checkedtables();
// All 22 tables of the container.
QStringList alltables();

// How long every connection waits for another that holds the data before a
// statement fails as busy: 5 seconds. Tests shorten it, so that data held
// past the wait shows at once.
std::chrono::milliseconds busywait();
void setbusywait(std::chrono::milliseconds wait);

// Opens a new connection under `connection` with the settings every session
// uses. The file must exist: opening never creates a database by accident.
// Returns an invalid-but-closed database when the file cannot be opened.
QSqlDatabase open(const QString &connection, const QString &path = containerpath());
// Creates (or opens) a database file, for the build and for test fixtures.
QSqlDatabase create(const QString &connection, const QString &path);
void close(const QString &connection);

// Runs one statement with bound values on `db`; a failure throws apperror
// naming `where` (a file and line, or what was being written).
void execute(QSqlDatabase db, const QString &sql, const QVariantList &params, const QString &where);

// Starts a write transaction on `db` that takes the write lock at once
// (BEGIN IMMEDIATE), waiting for it as long as the connection's busy wait.
// A deferred transaction that reads first and writes later is refused at
// once, without any wait, when another connection holds the lock by then.
// False when it could not start; `error` then says why.
bool begin(QSqlDatabase db, QSqlError *error = nullptr);

// The trouble behind `error`, a failure of a statement on `db`: the driver's
// result code, with the system's errno that SQLite kept for it.
trouble troubleof(const QSqlDatabase &db, const QSqlError &error);

// The error to throw for `error` on `db`: its message, the driver's number
// and the trouble behind it.
apperror dberror(const QSqlDatabase &db, const QSqlError &error, const QString &message,
                 std::source_location where = std::source_location::current());
// The same for a failed query, on its own connection.
apperror dberror(const QSqlQuery &query, const QString &message,
                 std::source_location where = std::source_location::current());

// The SQLite handle behind a driver (Qt's own driver shares it), or null.
sqlite3 *sqlitehandle(const QSqlDriver *driver);

// A connection name that no other open session uses.
QString uniqueconnection(const QString &prefix);

} // namespace database
