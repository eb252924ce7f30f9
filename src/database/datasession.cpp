#include "database/datasession.h"

#include "database/database.h"
#include "database/nxtval.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <memory>

namespace {

QString key(const QString &table)
{
    return table.trimmed().toLower();
}

QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &params,
              std::source_location where)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw database::dberror(db, q.lastError(),
                                QStringLiteral("Cannot prepare statement: ") +
                                    q.lastError().text() + QStringLiteral(" [") + sql +
                                    QLatin1Char(']'),
                                where);
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        throw database::dberror(db, q.lastError(),
                                QStringLiteral("Statement failed: ") + q.lastError().text() +
                                    QStringLiteral(" [") + sql + QLatin1Char(']'),
                                where);
    return q;
}

[[noreturn]] void fail(sqlite3 *handle, const QString &sql, std::source_location where)
{
    const int number = handle ? sqlite3_extended_errcode(handle) : 0;
    throw apperror(sqlitetrouble(number, handle ? sqlite3_system_errno(handle) : 0),
                   QStringLiteral("Statement failed: ") +
                       QString::fromUtf8(handle ? sqlite3_errmsg(handle) : "no database") +
                       QStringLiteral(" [") + sql + QLatin1Char(']'),
                   number != 0 ? number : genericdberror, where);
}

// The connection's own SQLite handle, which Qt's driver shares.
sqlite3 *handleof(const QSqlDatabase &db)
{
    return db.isOpen() ? database::sqlitehandle(db.driver()) : nullptr;
}

int bindvalue(sqlite3_stmt *st, int index, const QVariant &v)
{
    if (!v.isValid())
        return sqlite3_bind_null(st, index);
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(st, index, v.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(st, index, v.toDouble());
    default: {
        const QByteArray text = v.toString().toUtf8();
        return sqlite3_bind_text(st, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

using statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)>;

// The statement prepared straight on SQLite with `params` bound, for the
// readers that step through many thousands of rows without a variant each.
statement preparebound(sqlite3 *handle, const QString &sql, const QVariantList &params,
                       std::source_location where)
{
    if (!handle)
        fail(handle, sql, where);
    sqlite3_stmt *raw = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &raw, nullptr) != SQLITE_OK)
        fail(handle, sql, where);
    statement st(raw, sqlite3_finalize);
    for (int i = 0; i < params.size(); ++i)
        if (bindvalue(raw, i + 1, params.at(i)) != SQLITE_OK)
            fail(handle, sql, where);
    return st;
}

} // namespace

int drivererror(const QSqlError &error)
{
    bool ok = false;
    const int number = error.nativeErrorCode().toInt(&ok);
    return ok && number != 0 ? number : genericdberror;
}

QString sqlname(const QString &identifier)
{
    QString s = identifier;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

datasession::datasession() : datasession(database::containerpath()) {}

datasession::datasession(const QString &path)
    : mconnection(database::uniqueconnection(QStringLiteral("session")))
{
    database::open(mconnection, path);
}

datasession::~datasession()
{
    database::close(mconnection);
}

bool datasession::isopen() const
{
    return db().isOpen();
}

QSqlDatabase datasession::db() const
{
    return QSqlDatabase::database(mconnection, false);
}

bool datasession::opentable(const QString &table)
{
    const QString name = key(table);
    if (mopen.contains(name))
        return true;
    if (!isopen())
        return false;
    mtableerror = QSqlError();
    QSqlQuery q(db());
    // An integrity check of the table's own pages catches a damaged table
    // that a simple read of its first record would miss.
    if (!q.exec(QStringLiteral("PRAGMA quick_check(") + sqlname(name) + QLatin1Char(')'))) {
        mtableerror = q.lastError();
        return false;
    }
    if (!q.next() || q.value(0).toString() != QLatin1String("ok"))
        return false;
    q.finish();
    if (!q.exec(QStringLiteral("SELECT * FROM ") + sqlname(name) + QStringLiteral(" LIMIT 1"))) {
        mtableerror = q.lastError();
        return false;
    }
    q.finish();
    mopen << name;
    return true;
}

bool datasession::isopen(const QString &table) const
{
    return mopen.contains(key(table));
}

void datasession::closetables()
{
    mopen.clear();
}

QList<QVariantMap> datasession::select(const QString &sql, const QVariantList &params,
                                       std::source_location where) const
{
    QSqlQuery q = run(db(), sql, params, where);
    QList<QVariantMap> rows;
    while (q.next()) {
        const QSqlRecord r = q.record();
        QVariantMap row;
        for (int i = 0; i < r.count(); ++i)
            row.insert(r.fieldName(i), r.value(i));
        rows << row;
    }
    return rows;
}

QVariantMap datasession::first(const QString &sql, const QVariantList &params,
                               std::source_location where) const
{
    const QList<QVariantMap> rows = select(sql, params, where);
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

QVariant datasession::value(const QString &sql, const QVariantList &params,
                            std::source_location where) const
{
    QSqlQuery q = run(db(), sql, params, where);
    return q.next() ? q.value(0) : QVariant();
}

void datasession::eachrecord(const QString &sql, const QVariantList &params,
                             const std::function<void(const QSqlQuery &record)> &row,
                             std::source_location where) const
{
    QSqlQuery q = run(db(), sql, params, where);
    while (q.next())
        row(q);
}

sqlite3 *datasession::sqlitehandle(const QSqlDatabase &db)
{
    return handleof(db);
}

void datasession::eachrow(const QString &sql, const QVariantList &params,
                          const std::function<void(const qint64 *columns)> &row,
                          std::source_location where) const
{
    sqlite3 *handle = handleof(db());
    const statement st = preparebound(handle, sql, params, where);
    sqlite3_stmt *raw = st.get();
    const int n = sqlite3_column_count(raw);
    QVarLengthArray<qint64, 8> columns(n);
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        for (int c = 0; c < n; ++c)
            columns[c] = sqlite3_column_int64(raw, c);
        row(columns.constData());
    }
    if (rc != SQLITE_DONE)
        fail(handle, sql, where);
}

void datasession::eachtextrow(const QString &sql, const QVariantList &params,
                              const std::function<void(const QString *columns)> &row,
                              std::source_location where) const
{
    sqlite3 *handle = handleof(db());
    const statement st = preparebound(handle, sql, params, where);
    sqlite3_stmt *raw = st.get();
    const int n = sqlite3_column_count(raw);
    QList<QString> columns(n);
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        for (int c = 0; c < n; ++c) {
            const auto *chars = reinterpret_cast<const char *>(sqlite3_column_text(raw, c));
            columns[c] = QString::fromUtf8(chars, chars ? sqlite3_column_bytes(raw, c) : 0);
        }
        row(columns.constData());
    }
    if (rc != SQLITE_DONE)
        fail(handle, sql, where);
}

int datasession::exec(const QString &sql, const QVariantList &params, std::source_location where)
{
    QSqlQuery q = run(db(), sql, params, where);
    return q.numRowsAffected();
}

void datasession::buffer(const QString &table, const QString &sql, const QVariantList &params)
{
    mbuffer[key(table)].append(pending{sql, params});
}

void datasession::bufferinsert(const QString &table, const QVariantMap &row)
{
    QStringList names;
    QStringList marks;
    QVariantList params;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        names << sqlname(it.key());
        marks << QStringLiteral("?");
        params << it.value();
    }
    QString sql = QStringLiteral("INSERT INTO ") + sqlname(key(table));
    if (names.isEmpty())
        sql += QStringLiteral(" DEFAULT VALUES");
    else
        sql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
               QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    buffer(table, sql, params);
}

void datasession::bufferupdate(const QString &table, const QVariantMap &set, const QString &where,
                               const QVariantList &whereparams)
{
    if (set.isEmpty())
        return;
    QStringList assignments;
    QVariantList params;
    for (auto it = set.cbegin(); it != set.cend(); ++it) {
        assignments << sqlname(it.key()) + QStringLiteral(" = ?");
        params << it.value();
    }
    params << whereparams;
    QString sql = QStringLiteral("UPDATE ") + sqlname(key(table)) + QStringLiteral(" SET ") +
                  assignments.join(QStringLiteral(", "));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    buffer(table, sql, params);
}

QString datasession::appendkey(const QString &table)
{
    const QString t = key(table);
    if (t == QLatin1String("testfilter"))
        return QStringLiteral("filterid");
    if (t == QLatin1String("testque"))
        return QStringLiteral("qid");
    return {};
}

qint64 datasession::appendblank(const QString &table)
{
    const QString field = appendkey(table);
    if (field.isEmpty()) {
        bufferinsert(table, {});
        return 0;
    }
    const qint64 id = nxtval(*this, table);
    bufferinsert(table, {{field, id}});
    return id;
}

bool datasession::haspending(const QString &table) const
{
    if (table.isEmpty()) {
        for (const auto &list : mbuffer)
            if (!list.isEmpty())
                return true;
        return false;
    }
    return !mbuffer.value(key(table)).isEmpty();
}

commitresult datasession::commit(const QStringList &order)
{
    commitresult result;
    QSqlDatabase d = db();
    QSqlError failure;
    if (!database::begin(d, &failure)) {
        result.ok = false;
        result.error = failure.text();
        result.kind = database::troubleof(d, failure);
        return result;
    }
    for (const QString &table : order) {
        const QList<pending> ops = mbuffer.value(key(table));
        for (const pending &op : ops) {
            QSqlQuery q(d);
            bool done = q.prepare(op.sql);
            if (done) {
                for (const QVariant &p : op.params)
                    q.addBindValue(p);
                done = q.exec();
            }
            if (!done) {
                result.ok = false;
                result.table = key(table);
                result.error = q.lastError().text();
                result.kind = database::troubleof(d, q.lastError());
                q.finish();
                d.rollback();
                return result;
            }
        }
    }
    if (!d.commit()) {
        result.ok = false;
        result.error = d.lastError().text();
        result.kind = database::troubleof(d, d.lastError());
        d.rollback();
        return result;
    }
    for (const QString &table : order)
        mbuffer.remove(key(table));
    return result;
}

void datasession::discard(const QStringList &tables)
{
    if (tables.isEmpty()) {
        mbuffer.clear();
        return;
    }
    for (const QString &t : tables)
        mbuffer.remove(key(t));
}
