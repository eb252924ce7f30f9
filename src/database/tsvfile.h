#pragma once

#include <QList>
#include <QSaveFile>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

class QIODevice;

// Tab-separated text as the program reads and writes it: UTF-8, a header
// line naming the columns, one record a line, a tab between fields. A person
// can read it and a spreadsheet can open it. The question files and the
// copies the program keeps of a user's own data beside the database are all
// read and written here.
namespace tsvfile {

// One line of fields, with the line of the text it began on. A line that is
// no text (bytes that are not UTF-8, a NUL byte) has no fields and says why
// in `problem`.
struct row
{
    QStringList fields;
    int line = 0;
    QString problem;
};

// Whether a quoted field may run on past the end of its line.
enum class quotes {
    // A tab or line break inside quotes becomes a blank: files made by a
    // spreadsheet may hold them.
    spanlines,
    // A quote still open at the end of a line closes there: for files the
    // program wrote itself, which never break a field, so that one damaged
    // line cannot swallow the good lines after it.
    withinline,
};

// Reads rows from a device as they come, a block at a time, so that a file
// of any length is read in the same memory. A byte order mark is passed
// over; a line ends with a line feed, a carriage return or both; a field may
// be quoted ("..." with "" for a quote, and \t, \n, \r and \\ for a tab, a
// line feed, a carriage return and a backslash); lines with nothing on them
// are passed over.
class reader
{
public:
    explicit reader(QIODevice *in, quotes q = quotes::spanlines);

    // The next row; false at the end of the text or when reading failed.
    bool next(row &r);
    // The device could not be read to its end.
    bool failed() const { return mfailed; }
    // How far into the device reading has come, for a progress report.
    qint64 position() const { return mposition; }

private:
    bool physicalline(QByteArray &line);
    void take(const QString &text, row &current, bool &done);

    QIODevice *min;
    quotes mquotes;
    QByteArray mbuffer;
    qsizetype mat = 0;
    qint64 mposition = 0;
    bool meof = false;
    bool mfailed = false;
    int mline = 0;
    QStringDecoder mdecoder;
    // The field being cut, which a quoted field may carry to the next line.
    QString mfield;
    bool mquoted = false;
    bool mfieldstarted = false;
};

// Cuts `text` into rows, as reader does.
QList<row> cut(const QString &text, quotes q = quotes::spanlines);

// Where each of `expected` stands in `header` (names compared without regard
// to case or the blanks around them), -1 for a column it does not name.
QList<int> positions(const QStringList &header, const QStringList &expected);

// What is wrong with a header line: a column named twice, or one that is
// not among `known`, each in words.
QStringList headerproblems(const QStringList &header, const QStringList &known);

// One line of text holding `fields`, ended by a line feed. A field that
// holds a tab or a line break, or that would read as quoted, is quoted with
// escapes, so that every field reads back as written.
QString line(const QStringList &fields);

// The whole file as UTF-8 text; false when it cannot be read.
bool load(const QString &path, QString &text);
// Writes the file in full or not at all: the old file stays until the new
// one is complete. False when it cannot be written.
bool save(const QString &path, const QString &text);

// Writes a file line by line, in full or not at all: the old file stays
// until commit() has the new one complete. After a failure cause() says
// why in words a user understands.
class writer
{
public:
    explicit writer(const QString &path);
    bool open();
    // Adds one line; false once anything failed.
    bool add(const QStringList &fields);
    bool addtext(const QString &text);
    bool addbytes(const QByteArray &bytes);
    bool commit();
    void cancel();
    QString cause() const { return mcause; }

private:
    void failed();

    QSaveFile mfile;
    QByteArray mbuffer;
    QString mcause;
    bool mok = true;
};

// Why a file could not be written or read, in words ("The disk is full."),
// from the system's error number; `otherwise` when it says nothing more.
QString cause(int errnum, const QString &otherwise);

} // namespace tsvfile
