#pragma once

#include "platform/apperror.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

class machinefacts;

// What the one error handler knows of an error, in the order it takes them.
struct errorinfo
{
    int number = 0;
    QString message;
    // The text of the failing source line: passed on, neither logged nor
    // shown.
    QString sourceline;
    // The failing function.
    QString module;
    int line = 0;
    // A fault of the program, or a condition of the machine that the user
    // is told of and the program outlives.
    trouble kind = trouble::program;
};

// Everything else a report names. The caller fixes it, so that the report
// text is a function of its inputs alone.
struct reportcontext
{
    // The program version ("" when the executable or its marker is missing).
    QString version;
    // The program folder (a trailing separator is dropped).
    QString programfolder;
    // The full path of the log file.
    QString logpath;
    QDateTime when;
    // The date is written in this locale's long format.
    QLocale locale = QLocale::c();
};

// The text of an error report: 21 lines, the machine and the program in
// lines 1 to 15, the error in lines 16 to 21. Nothing here touches a file
// or a widget.
namespace errorreport {

// The width of the rules and of the "Error" heading.
inline constexpr int width = 50;

// `word` centred in a line of `width` hyphens; the odd hyphen goes right.
QString centred(const QString &word, int width = errorreport::width);

// Bytes in whole megabytes (1048576 bytes), rounded; negative for unknown.
qint64 megabytes(qint64 bytes);

// Lines 1 to 15; line 5 names the version as `versionline` says.
enum class versionline {
    // "ZENTREL HOME VERSION: <version>", as the log has it.
    log,
    // "<product caption> : <version>", as the error dialog shows it.
    dialog,
};
QStringList header(const reportcontext &context, const machinefacts &facts,
                   versionline kind = versionline::log);
// Lines 16 to 21.
QStringList details(const errorinfo &error);

// The whole report as the log file holds it: every line ended by a single
// carriage return.
QByteArray logtext(const QStringList &lines);

// The report as the error dialog shows it, one line per line.
QString generatestring(const errorinfo &error, const reportcontext &context,
                       const machinefacts &facts);

// Appends `lines` to the log file at `path` in one write (the file is
// created when missing, never truncated); false when it cannot be written,
// with the system's reason in `why`. A write that fails part-way is taken
// back, so the log holds whole reports only.
bool append(const QString &path, const QStringList &lines, QString *why = nullptr);

} // namespace errorreport
