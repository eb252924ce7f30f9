#pragma once

#include "database/tsvfile.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

// The question file: the tab-separated text in which the shipped bank is
// written and in which a user's own questions are imported and exported.
// UTF-8, a header line naming the columns, one question per line.
namespace questionfile {

// One question as a file line holds it.
struct record
{
    qint64 vocabid = 0;
    QString year; // an agegroup description, "" for none
    QString category;
    QString difficulty;
    QString question;
    QStringList options; // A to D
    int correct = -1;    // 0 to 3
    QString meaning;
    QString hint;
    QString team;
    QString player;
    QString filepath;
    QString entrydate;
    QString source;
    int line = 0; // where it was read, 0 when it was not read from a file

    bool operator==(const record &) const = default;
};

// The column names of the header, in order, in plain words.
QStringList columns();
// The names the header used before, which a file may still use instead.
QStringList oldcolumns();

struct parsed
{
    QList<record> records;
    // "line N: what is wrong", one for each line that cannot be read.
    QStringList errors;
};

// Reads a question file a line at a time, so that a file of any length is
// read in the same memory. The text is cut as tsvfile::reader cuts it. The
// header must name every column once and no other; `strictorder` also
// requires their order.
class reader
{
public:
    // Reads the file at `path`; one that cannot be opened gives one error
    // naming it.
    explicit reader(const QString &path, bool strictorder = true,
                    tsvfile::quotes q = tsvfile::quotes::spanlines);
    explicit reader(QIODevice *in, bool strictorder = true,
                    tsvfile::quotes q = tsvfile::quotes::spanlines);

    // What is wrong with the file as a whole ("line 1: ..."); when any,
    // next() gives nothing.
    const QStringList &fileerrors() const { return mfileerrors; }
    // The next line: true with `r` filled and `error` empty, or with
    // `error` saying why the line cannot be read ("line N: ..."); false at
    // the end of the file.
    bool next(record &r, QString &error);
    // How far reading has come and how far it goes, in bytes.
    qint64 position() const { return mcut.position(); }
    qint64 size() const { return mdevice ? mdevice->size() : 0; }

private:
    void readheader(bool strictorder);

    QFile mfile;
    QIODevice *mdevice = nullptr;
    tsvfile::reader mcut;
    QStringList mfileerrors;
    QStringList mheader;
    QList<int> mat;
    QString mpath;
};

// Reads the text of a question file, every line at once.
parsed parse(const QString &text, bool strictorder = true);
// Reads a file; a file that cannot be read gives one error naming it.
parsed read(const QString &path, bool strictorder = true);

// The fields of one line for `r`, in the order of columns().
QStringList fields(const record &r);
// The text of a file holding `records`, header first. Every field reads back
// as written.
QString write(const QList<record> &records);
// Writes the file in full or not at all; false when it cannot be written.
bool save(const QString &path, const QList<record> &records);

// The attribute type that repeats a question's World Cup year, so that a
// flash card can show it under its own caption.
inline constexpr char worldcupattribute[] = "World Cup";

// Writes questions into vocabbnk, vocabusgex and vocabattr of `db`, with the
// year, category and difficulty looked up by description (read once).
class inserter
{
public:
    explicit inserter(QSqlDatabase db);
    // Throws apperror, naming `where`, for an unknown description or a
    // failing statement. An empty year files the question under no year.
    void insert(const record &r, const QString &where);

private:
    qint64 need(const QHash<QString, qint64> &map, const QString &value, const char *what,
                const QString &where) const;
    void run(QSqlQuery &q, const QVariantList &params, const QString &where);

    QSqlDatabase mdb;
    QHash<QString, qint64> myears;
    QHash<QString, qint64> mlevels;
    QHash<QString, qint64> mcategories;
    QHash<QString, qint64> mattributes;
    // Prepared once: an import runs them for every line.
    QSqlQuery mquestion;
    QSqlQuery mhint;
    QSqlQuery mattribute;
};

} // namespace questionfile
