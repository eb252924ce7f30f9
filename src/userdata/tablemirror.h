#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class datasession;

// A table of the user's kept in a tab-separated file beside the database,
// row for row, so that a damaged database replaced by an older copy gets
// back from the file what that copy lacks. The record of progress and the
// answer history are kept so; each describes its table, and the rules of
// writing and reading back are the same for both:
// - the file is written whole by rename, never replaced from a table that
//   lacks rows the file holds, nor when it cannot be read;
// - read back, each row the table lacks comes back; a line that cannot be
//   read is passed over and named, the rest come back all the same, and the
//   file as it was is kept under a name that nothing replaces.
namespace tablemirror {

// How the text of a column reads back, and what is wrong when it does not.
enum class form {
    text,     // any text, stored trimmed
    stamp,    // a date and time such as 2003-03-23T18:30:00
    whole,    // a whole number, 0 or more
    positive, // a whole number above 0
    flag,     // 0 or 1
    number,   // a finite number
    custom,   // read and written by the column's own functions
};

struct column
{
    QString name;
    form kind = form::text;
    // For `custom`: the value of `text`, or (returned) what is wrong with it.
    std::function<QString(const QString &text, QVariant &value)> read;
    std::function<QString(const QVariant &value)> write;
    // A column added after files were first written: such a file, without a
    // header to name its columns, lacks it, and its rows take `absent`.
    // Only the last columns may be optional.
    bool optional = false;
    QVariant absent;
};

struct table
{
    QString name;           // the table
    QString file;           // the mirror file's path
    QList<column> columns;  // the table's fields, in the order of the file
    QList<int> identity;    // the columns that tell two rows apart
    int numbered = -1;      // a column whose number a row keeps unless taken
    QString order;          // the order rows are written in
    QString rows;           // what the rows are, in words: "past results"
    QString holder;         // where they are kept, in words: "the record"
    std::function<void(datasession &)> ensure; // makes the table where it lacks
    // The row named in a message: "the past result of 2026-12-24T10:00:00".
    std::function<QString(const QVariantList &values)> describe;

    QStringList names() const;
};

struct report
{
    bool found = false; // there was a file
    int added = 0;
    int unchanged = 0;  // already in the table
    QStringList errors; // "line N: what is wrong", each line passed over
    QString keptas;     // where the file as it was is kept when lines were passed over
    QString failure;    // why what came back could not be stored, or the file not written
    bool stored = false; // every row that could come back is in the table
    bool ok() const { return errors.isEmpty() && failure.isEmpty(); }
};

// Writes every row of the table to the file, in full or not at all; "" when
// it was written, otherwise why not. A file that is there but cannot be read,
// or that holds a row the table lacks, is kept as it is unless `dropping`.
QString write(datasession &session, const table &t, bool dropping = false);

// Brings back every row of the file that the table lacks, and brings the
// file in step with the table.
report read(datasession &session, const table &t);

// What the user is told when lines of the file could not be read back.
QString problemmessage(const table &t, const report &r);

} // namespace tablemirror
