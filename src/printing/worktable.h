#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <list>
#include <memory>
#include <vector>

class QSqlQuery;
struct sqlite3;

// Work tables: what a printout prints, written by the printout and read by
// the report engine. Each is an SQLite file in the program folder (the
// current folder) named after its table in lower case ("wordlist.db"),
// holding one table of that name. Each build replaces the file without
// asking; quitting deletes it with its journal (see quitcleanup).
namespace worktable {

struct field
{
    QString name;
    // An SQLite column type: "TEXT", "INTEGER" or "REAL".
    QString type = QStringLiteral("TEXT");
};

// The file of `table` in the program folder.
QString path(const QString &table);

// Deletes the file of `table` and its journal files; nothing when absent.
void remove(const QString &table);

// Writes a work table anew. Rows are kept in the order appended (that is
// the order the report prints them), or, given `order`, in that order, and
// stored by commit() in one transaction. `order` is an ORDER BY list over
// the fields; `COLLATE textorder` compares texts as QString's < does (by
// character code, so "Zimbabwe" comes before "at"). Ordered rows wait in a
// temporary table on disk, not in memory, until commit() sorts them. A
// failure throws apperror; a writer destroyed without commit() leaves no
// file behind.
class writer
{
public:
    writer(const QString &table, const QList<field> &fields, const QString &order = {});
    ~writer();
    writer(const writer &) = delete;
    writer &operator=(const writer &) = delete;

    // Values in the order of the fields.
    void append(const QVariantList &values);
    int count() const { return mcount; }
    void commit();

private:
    void close();

    QString mtable;
    QString mconnection;
    std::unique_ptr<QSqlQuery> minsert;
    QString morder;
    int mfields = 0;
    int mcount = 0;
    bool mdone = false;
};

// Writes a work table anew from one SELECT over the database file `source`,
// which the statement reads as the schema "source" (source.vocabbnk): its
// columns in the order of the fields, its rows in the order it gives them
// (it may order by `COLLATE textorder`). `functions` adds the caller's own
// SQL functions to the connection first. The rows go from one file to the
// other inside SQLite, sorted on disk where the statement sorts, so neither
// the time nor the memory of a printout of the whole bank pays for each
// row's trip through the program. Returns the number of rows; a failure
// throws apperror and leaves no file behind.
int copy(const QString &table, const QList<field> &fields, const QString &source,
         const QString &select, const QVariantList &params = {},
         const std::function<void(sqlite3 *)> &functions = {});

// The rows of a work table, read whole.
struct rows
{
    QStringList fields;
    QList<QVariantList> values;
};

// The rows of a work table read a block at a time as they are asked for,
// in stored order: a report of any length holds a few blocks of rows, not
// the table. The file stays open until the reader goes. Throws apperror as
// read() does, and when a block cannot be read.
class blockreader
{
public:
    explicit blockreader(const QString &table);
    ~blockreader();
    blockreader(const blockreader &) = delete;
    blockreader &operator=(const blockreader &) = delete;

    const QStringList &fields() const { return mfields; }
    int count() const { return int(mrowids.size()); }
    // Row `index` (0 for the first stored), its values in the order of the
    // fields.
    QVariantList row(int index) const;

private:
    static constexpr int blocksize = 256;
    static constexpr size_t keptblocks = 4;

    QString mtable;
    QString mconnection;
    QStringList mfields;
    std::vector<qint64> mrowids;
    std::unique_ptr<QSqlQuery> mquery;
    // The blocks read last, the latest first.
    mutable std::list<std::pair<int, QList<QVariantList>>> mblocks;
};

// A work table built in memory: its fields in order, and each row's values
// by field name.
struct table
{
    QStringList fields;
    QList<QVariantMap> rows;
};

// Writes `rows` anew as work table `name`, through a writer. A field whose
// values are all whole numbers (or flags) is an INTEGER, any other a TEXT.
void write(const QString &name, const table &rows);

// Reads `table` in stored order. Throws apperror when the file or the table
// is missing.
rows read(const QString &table);

} // namespace worktable
