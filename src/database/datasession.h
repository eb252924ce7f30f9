#pragma once

#include "platform/apperror.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <source_location>

#include <functional>

class QSqlQuery;
struct sqlite3;

// What a commit reports: success, or the table whose writing failed and why.
struct commitresult
{
    bool ok = true;
    QString table;
    QString error;
    // What stood in the way of a failed commit.
    trouble kind = trouble::program;
    explicit operator bool() const { return ok; }
};

// A form's private view of the database: its own connection, the tables it
// has opened by name and the changes it holds back until it commits.
//
// Reads always see what is stored; changes that are still buffered are not
// visible to reads, not even in the session that holds them. Immediate writes
// (exec) are stored at once. Buffered changes are kept per table, in the order
// they were made, and written by commit() in one transaction: all of them or,
// when any statement fails, none.
class datasession
{
public:
    datasession();
    explicit datasession(const QString &path);
    ~datasession();
    datasession(const datasession &) = delete;
    datasession &operator=(const datasession &) = delete;

    bool isopen() const;
    QSqlDatabase db() const;
    QString connectionname() const { return mconnection; }

    // Opens `table` by name: true when it exists and its records can be read.
    // Names are matched without regard to case.
    bool opentable(const QString &table);
    bool isopen(const QString &table) const;
    // Why the last opentable() that failed did so: a database error, or an
    // invalid one when the table's integrity check itself found damage.
    QSqlError tableerror() const { return mtableerror; }
    void closetables();

    // Reading. A failing statement is a fault of the program and throws
    // apperror with the driver's error number, and the caller's function and
    // line as where it failed.
    QList<QVariantMap> select(const QString &sql, const QVariantList &params = {},
                              std::source_location where = std::source_location::current()) const;
    QVariantMap first(const QString &sql, const QVariantList &params = {},
                      std::source_location where = std::source_location::current()) const;
    QVariant value(const QString &sql, const QVariantList &params = {},
                   std::source_location where = std::source_location::current()) const;

    // Runs a statement whose columns are all integers and hands every row to
    // `row` as plain numbers (column 0 first), without building a record per
    // row: for results that run to many thousands of rows. The values are
    // bound to the statement's placeholders in order. Throws apperror when
    // the statement fails.
    void eachrow(const QString &sql, const QVariantList &params,
                 const std::function<void(const qint64 *columns)> &row,
                 std::source_location where = std::source_location::current()) const;
    // Runs a query and hands every row to `row` as it is read, keeping none:
    // for results of many thousands of rows of texts. Throws apperror when
    // the statement fails.
    void eachrecord(const QString &sql, const QVariantList &params,
                    const std::function<void(const QSqlQuery &record)> &row,
                    std::source_location where = std::source_location::current()) const;

    // Runs a query and hands every row to `row` as texts (column 0 first),
    // read straight from SQLite without a record or a variant per value: for
    // results of many thousands of rows of texts. A null value is an empty
    // text. Throws apperror when the statement fails.
    void eachtextrow(const QString &sql, const QVariantList &params,
                     const std::function<void(const QString *columns)> &row,
                     std::source_location where = std::source_location::current()) const;

    // The SQLite handle behind an open connection, or null.
    static sqlite3 *sqlitehandle(const QSqlDatabase &db);

    // Writing at once. Returns the number of rows changed; throws on failure.
    int exec(const QString &sql, const QVariantList &params = {},
             std::source_location where = std::source_location::current());

    // Buffered writing, kept until commit() or discard().
    void buffer(const QString &table, const QString &sql, const QVariantList &params = {});
    void bufferinsert(const QString &table, const QVariantMap &row);
    void bufferupdate(const QString &table, const QVariantMap &set, const QString &where,
                      const QVariantList &whereparams = {});
    // Appends a blank record. For `testfilter` and `testque` its key is the
    // next value of the counter named after the table, handed out at once so
    // that no other session can receive it; the key is returned. Other tables
    // get a record of defaults and 0 is returned.
    qint64 appendblank(const QString &table);

    bool haspending(const QString &table = {}) const;
    // Writes the buffered changes of the named tables, in that order, in one
    // transaction. On failure nothing is stored and the buffer is kept.
    commitresult commit(const QStringList &order);
    // Throws away the buffered changes of the named tables (all when empty).
    void discard(const QStringList &tables = {});

    // The key field that appendblank() fills for a table, or an empty string.
    static QString appendkey(const QString &table);

private:
    struct pending
    {
        QString sql;
        QVariantList params;
    };

    QString mconnection;
    QStringList mopen;
    QSqlError mtableerror;
    QHash<QString, QList<pending>> mbuffer;
};

// The number a failed statement reports: the driver's own error number (for
// SQLite its result code), or genericdberror when the driver gives none.
inline constexpr int genericdberror = 1526;
int drivererror(const QSqlError &error);

// Quotes an identifier for SQL. Only names that the program itself knows
// (tables and fields) pass through here, never text a user typed.
QString sqlname(const QString &identifier);
