#include "printing/worktable.h"

#include "database/database.h"
#include "database/datasession.h"
#include "platform/apperror.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>
#include <cstring>
#include <sqlite3.h>

namespace worktable {

namespace {

QString nextconnection(const QString &table)
{
    // Readers are opened from the threads that lay a long report out, too.
    static std::atomic<int> counter{0};
    return QStringLiteral("worktable-%1-%2").arg(table).arg(++counter);
}

QSqlDatabase openfile(const QString &connection, const QString &file)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(file);
    if (!db.open()) {
        const apperror failed = database::dberror(
            db, db.lastError(),
            QStringLiteral("Cannot open the work table %1: %2").arg(file, db.lastError().text()));
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection);
        throw failed;
    }
    return db;
}

void closeconnection(const QString &connection)
{
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

void run(QSqlQuery &query, const QString &what)
{
    // A work table lives in the program folder: a full disk there is the
    // machine's trouble, and named as such.
    if (!query.exec())
        throw database::dberror(query, what + QStringLiteral(": ") + query.lastError().text());
}

void run(QSqlDatabase &db, const QString &sql, const QString &what)
{
    QSqlQuery query(db);
    query.prepare(sql);
    run(query, what);
}

// A character of UTF-8 text at `p` (of `n` bytes left), as the place it
// takes in UTF-16 order: below U+D800 the code itself, characters beyond
// U+FFFF (two UTF-16 units from U+D800 on) next, U+E000 to U+FFFF last.
unsigned utf16rank(const unsigned char *p, int n)
{
    unsigned c = p[0];
    int more = 0;
    if (c >= 0xf0) {
        c &= 0x07;
        more = 3;
    } else if (c >= 0xe0) {
        c &= 0x0f;
        more = 2;
    } else if (c >= 0xc0) {
        c &= 0x1f;
        more = 1;
    }
    for (int i = 1; i <= more && i < n; ++i)
        c = (c << 6) | (p[i] & 0x3f);
    if (c < 0xd800)
        return c;
    if (c >= 0x10000)
        return 0xd800 + (c - 0x10000);
    return c + 0x100000;
}

// Texts compared as QString's < compares them (by UTF-16 unit), straight
// on SQLite's UTF-8: byte order is code order, which differs from UTF-16
// order only where one of the two characters is beyond U+FFFF.
int textorder(void *, int na, const void *a, int nb, const void *b)
{
    const auto *x = static_cast<const unsigned char *>(a);
    const auto *y = static_cast<const unsigned char *>(b);
    const int n = qMin(na, nb);
    int i = 0;
    while (i < n && x[i] == y[i])
        ++i;
    if (i == n)
        return na == nb ? 0 : (na < nb ? -1 : 1);
    // Back to the first byte of the character where they differ.
    while (i > 0 && (x[i] & 0xc0) == 0x80)
        --i;
    const unsigned rx = utf16rank(x + i, na - i);
    const unsigned ry = utf16rank(y + i, nb - i);
    if (rx != ry)
        return rx < ry ? -1 : 1;
    return std::memcmp(x + i, y + i, size_t(n - i)) < 0 ? -1 : 1;
}

} // namespace

QString path(const QString &table)
{
    return QDir::current().absoluteFilePath(table.toLower() + QStringLiteral(".db"));
}

void remove(const QString &table)
{
    const QString file = path(table);
    for (const QString &suffix :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(file + suffix);
}

namespace {

QString columnlist(const QList<field> &fields)
{
    QStringList columns;
    for (const field &f : fields)
        columns << sqlname(f.name) + QLatin1Char(' ') + f.type;
    return QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + QStringLiteral(")");
}

// Sorting by `COLLATE textorder`, with the rows waiting, and sorted, in
// temporary files rather than in memory. A second thread merges while the
// first reads on: a third of the time of a list of the whole bank, for a
// few megabytes.
sqlite3 *preparesort(QSqlDatabase &db, const QString &what)
{
    sqlite3 *handle = datasession::sqlitehandle(db);
    if (!handle || sqlite3_create_collation_v2(handle, "textorder", SQLITE_UTF8, nullptr,
                                               textorder, nullptr) != SQLITE_OK)
        throw apperror(what + QStringLiteral(": no text order"));
    run(db, QStringLiteral("PRAGMA temp_store = FILE"), what);
    run(db, QStringLiteral("PRAGMA threads = 2"), what);
    return handle;
}

} // namespace

writer::writer(const QString &table, const QList<field> &fields, const QString &order)
    : mtable(table), mconnection(nextconnection(table)), morder(order), mfields(int(fields.size()))
{
    remove(table);
    QSqlDatabase db = openfile(mconnection, path(table));
    const QString columns = columnlist(fields);
    const QString what = QStringLiteral("Cannot create the work table ") + table;
    try {
        run(db, QStringLiteral("CREATE TABLE ") + sqlname(table) + columns, what);
        if (!morder.isEmpty()) {
            preparesort(db, what);
            run(db, QStringLiteral("CREATE TEMP TABLE appended") + columns, what);
        }
    } catch (...) {
        db = QSqlDatabase();
        closeconnection(mconnection);
        remove(table);
        throw;
    }
    db.transaction();
    QStringList marks;
    for (int i = 0; i < mfields; ++i)
        marks << QStringLiteral("?");
    minsert = std::make_unique<QSqlQuery>(db);
    minsert->prepare(QStringLiteral("INSERT INTO ") +
                     (morder.isEmpty() ? sqlname(table) : QStringLiteral("temp.appended")) +
                     QStringLiteral(" VALUES (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'));
}

writer::~writer()
{
    if (!mdone) {
        close();
        remove(mtable);
    }
}

void writer::close()
{
    minsert.reset();
    closeconnection(mconnection);
}

void writer::append(const QVariantList &values)
{
    if (values.size() != mfields)
        throw apperror(QStringLiteral("A row of %1 values for the %2 fields of the work table %3")
                           .arg(values.size())
                           .arg(mfields)
                           .arg(mtable));
    for (int i = 0; i < mfields; ++i)
        minsert->bindValue(i, values.at(i));
    run(*minsert, QStringLiteral("Cannot write the work table ") + mtable);
    ++mcount;
}

void writer::commit()
{
    if (mdone)
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(mconnection, false);
        if (!morder.isEmpty()) {
            minsert.reset();
            const QString what = QStringLiteral("Cannot store the work table ") + mtable;
            run(db,
                QStringLiteral("INSERT INTO main.") + sqlname(mtable) +
                    QStringLiteral(" SELECT * FROM temp.appended ORDER BY ") + morder,
                what);
            run(db, QStringLiteral("DROP TABLE temp.appended"), what);
        }
        if (!db.commit())
            throw database::dberror(db, db.lastError(),
                                    QStringLiteral("Cannot store the work table %1: %2")
                                        .arg(mtable, db.lastError().text()));
    }
    mdone = true;
    close();
}

int copy(const QString &table, const QList<field> &fields, const QString &source,
         const QString &select, const QVariantList &params,
         const std::function<void(sqlite3 *)> &functions)
{
    remove(table);
    const QString connection = nextconnection(table);
    const QString what = QStringLiteral("Cannot write the work table ") + table;
    int count = 0;
    try {
        QSqlDatabase db = openfile(connection, path(table));
        sqlite3 *handle = preparesort(db, what);
        // The file is made anew for each printout and never read after a
        // failure: the journal and the waits for the disk would guard
        // nothing.
        run(db, QStringLiteral("PRAGMA journal_mode = OFF"), what);
        run(db, QStringLiteral("PRAGMA synchronous = OFF"), what);
        // The bank may be busy with another connection's write for a moment.
        run(db,
            QStringLiteral("PRAGMA busy_timeout = ") +
                QString::number(database::busywait().count()),
            what);
        if (functions)
            functions(handle);
        run(db, QStringLiteral("CREATE TABLE ") + sqlname(table) + columnlist(fields), what);
        {
            QSqlQuery attach(db);
            attach.prepare(QStringLiteral("ATTACH DATABASE ? AS source"));
            attach.bindValue(0, source);
            run(attach, QStringLiteral("Cannot read the bank for the work table ") + table);
        }
        {
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("INSERT INTO main.") + sqlname(table) +
                           QLatin1Char(' ') + select);
            for (int i = 0; i < params.size(); ++i)
                insert.bindValue(i, params.at(i));
            run(insert, what);
            count = insert.numRowsAffected();
        }
        run(db, QStringLiteral("DETACH DATABASE source"), what);
    } catch (...) {
        closeconnection(connection);
        remove(table);
        throw;
    }
    closeconnection(connection);
    return count;
}

rows read(const QString &table)
{
    const QString file = path(table);
    if (!QFile::exists(file))
        throw apperror(QStringLiteral("The work table %1 is missing").arg(file));
    const QString connection = nextconnection(table);
    rows out;
    {
        QSqlDatabase db = openfile(connection, file);
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT * FROM ") + sqlname(table) +
                      QStringLiteral(" ORDER BY rowid"));
        if (!query.exec()) {
            const QString why = query.lastError().text();
            query = QSqlQuery();
            db = QSqlDatabase();
            closeconnection(connection);
            throw apperror(QStringLiteral("Cannot read the work table %1: %2").arg(table, why));
        }
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            out.fields << record.fieldName(i);
        while (query.next()) {
            QVariantList row;
            row.reserve(record.count());
            for (int i = 0; i < record.count(); ++i)
                row << query.value(i);
            out.values << row;
        }
    }
    closeconnection(connection);
    return out;
}

blockreader::blockreader(const QString &table) : mtable(table), mconnection(nextconnection(table))
{
    const QString file = path(table);
    if (!QFile::exists(file))
        throw apperror(QStringLiteral("The work table %1 is missing").arg(file));
    QSqlDatabase db = openfile(mconnection, file);
    try {
        // A block is a few dozen pages of the file: a small page cache does,
        // where the default would keep megabytes of a table read once.
        run(db, QStringLiteral("PRAGMA cache_size = -256"),
            QStringLiteral("Cannot read the work table ") + table);
        QSqlQuery ids(db);
        ids.setForwardOnly(true);
        ids.prepare(QStringLiteral("SELECT rowid FROM ") + sqlname(table) +
                    QStringLiteral(" ORDER BY rowid"));
        run(ids, QStringLiteral("Cannot read the work table ") + table);
        while (ids.next())
            mrowids.push_back(ids.value(0).toLongLong());
        mquery = std::make_unique<QSqlQuery>(db);
        mquery->setForwardOnly(true);
        mquery->prepare(QStringLiteral("SELECT * FROM ") + sqlname(table) +
                        QStringLiteral(" WHERE rowid BETWEEN ? AND ? ORDER BY rowid"));
        // The fields, from the statement itself: a table without rows has
        // them too.
        mquery->bindValue(0, 1);
        mquery->bindValue(1, 0);
        run(*mquery, QStringLiteral("Cannot read the work table ") + table);
        const QSqlRecord record = mquery->record();
        for (int i = 0; i < record.count(); ++i)
            mfields << record.fieldName(i);
        mquery->finish();
    } catch (...) {
        mquery.reset();
        db = QSqlDatabase();
        closeconnection(mconnection);
        throw;
    }
}

blockreader::~blockreader()
{
    mquery.reset();
    closeconnection(mconnection);
}

QVariantList blockreader::row(int index) const
{
    if (index < 0 || index >= count())
        throw apperror(
            QStringLiteral("The work table %1 has no row %2").arg(mtable).arg(index + 1));
    const int block = index / blocksize;
    auto it = mblocks.begin();
    while (it != mblocks.end() && it->first != block)
        ++it;
    if (it != mblocks.end()) {
        mblocks.splice(mblocks.begin(), mblocks, it);
    } else {
        const int first = block * blocksize;
        const int last = qMin(count(), first + blocksize) - 1;
        QList<QVariantList> rows;
        rows.reserve(last - first + 1);
        mquery->bindValue(0, mrowids[size_t(first)]);
        mquery->bindValue(1, mrowids[size_t(last)]);
        run(*mquery, QStringLiteral("Cannot read the work table ") + mtable);
        const int columns = int(mfields.size());
        while (mquery->next()) {
            QVariantList values;
            values.reserve(columns);
            for (int i = 0; i < columns; ++i)
                values << mquery->value(i);
            rows << values;
        }
        mquery->finish();
        if (rows.size() != last - first + 1)
            throw apperror(
                QStringLiteral("The work table %1 changed while it was read").arg(mtable));
        mblocks.emplace_front(block, std::move(rows));
        while (mblocks.size() > keptblocks)
            mblocks.pop_back();
    }
    return mblocks.front().second.at(index - block * blocksize);
}

void write(const QString &name, const table &rows)
{
    QList<field> fields;
    for (const QString &f : rows.fields) {
        bool whole = !rows.rows.isEmpty();
        for (const QVariantMap &r : rows.rows) {
            const int type = r.value(f).typeId();
            if (type != QMetaType::Int && type != QMetaType::LongLong && type != QMetaType::Bool) {
                whole = false;
                break;
            }
        }
        fields << field{f, whole ? QStringLiteral("INTEGER") : QStringLiteral("TEXT")};
    }
    writer w(name, fields);
    for (const QVariantMap &r : rows.rows) {
        QVariantList values;
        for (const QString &f : rows.fields)
            values << r.value(f);
        w.append(values);
    }
    w.commit();
}

} // namespace worktable
