#pragma once

#include <QString>
#include <source_location>
#include <stdexcept>

// What stood in the way of an error: a fault of the program itself, or a
// condition of the machine that the user can put right and the program
// outlives (another program holding the data, a full disk, a folder or file
// that may not be written, a disk that reports errors).
enum class trouble {
    program,
    busy,
    diskfull,
    readonly,
    ioerror,
};

// The trouble behind an SQLite result code (primary or extended) and the
// system's errno for it (0 when there is none). SQLite reports a write
// refused for room, or past the file-size limit, as an I/O error; the errno
// tells the full disk apart.
trouble sqlitetrouble(int code, int systemerrno = 0);
// The trouble behind a failed file operation's errno.
trouble errnotrouble(int systemerrno);

// The user's words for a trouble ("The disk is full."), one sentence; empty
// for a fault of the program.
QString troubletext(trouble kind);
// What the user can do about it, one sentence.
QString troubleadvice(trouble kind);
// The whole message: the trouble, `what` (what could not be done or saved,
// when not empty) and the advice, each on a line of its own.
QString troublemessage(trouble kind, const QString &what = {});

// An error that nothing on the way expected. It travels as an exception up to
// the event loop, where the one error handler writes the report; the fields
// are what that report names: number, message, module and line. An error of
// the machine's making (kind() is not program) is told to the user where
// their action started, and the program runs on.
class apperror : public std::runtime_error
{
public:
    explicit apperror(const QString &message, int number = 1,
                      std::source_location where = std::source_location::current())
        : apperror(trouble::program, message, number, where)
    {
    }

    apperror(trouble kind, const QString &message, int number,
             std::source_location where = std::source_location::current())
        : std::runtime_error(message.toStdString()), mkind(kind), mnumber(number),
          mmessage(message), mmodule(QString::fromLatin1(where.function_name())),
          mline(int(where.line()))
    {
    }

    trouble kind() const { return mkind; }
    int number() const { return mnumber; }
    QString message() const { return mmessage; }
    QString module() const { return mmodule; }
    int line() const { return mline; }

private:
    trouble mkind;
    int mnumber;
    QString mmessage;
    QString mmodule;
    int mline;
};
