#pragma once

#include <QString>

// Where the program's files are. A program run from its build folder keeps
// everything in that one folder, as ever. An installed program is split the
// way the system expects: the executable in <prefix>/lib/corvantis, what it
// only reads (pictures, sounds, reports, help, the clean database) in
// <prefix>/share/corvantis, and what the user writes (Data, the work files,
// the mirror files, the snapshots, Error.Log) in a folder of the user's own,
// $XDG_DATA_HOME/corvantis (~/.local/share/corvantis). That folder is the
// program's current folder; the path resolver finds the rest in the other
// two.
namespace installation {

struct folders
{
    bool installed = false;
    // The executable's folder.
    QString program;
    // What the program only reads: the program folder itself in a build.
    QString shared;
    // What the program writes, the current folder of the run.
    QString user;
};

// The folders for an executable in `programdir`, with the environment's
// XDG_DATA_HOME and HOME. Installed means: no clean database beside the
// executable, and one in ../../share/corvantis.
folders find(const QString &programdir, const QString &xdgdatahome, const QString &home);

// The folders of this run: those that settle() found, or (before it ran)
// the executable's own folder for all three.
folders current();

// What settle() and takeinbank() did.
struct outcome
{
    bool ok = true;
    QString problem;       // why not, in words
    bool seeded = false;   // the user's Data was made from the clean copy
    bool takenin = false;  // a newer shipped bank came into the user's Data
};

// For main(), before anything reads a file: finds the folders of this run
// and, for an installed program, makes the user's folder, gives a first
// start its Data from the clean copy and brings in a shipped bank newer
// than the one the user's Data holds. Questions numbered from
// `firstownid` up are the user's own and are never touched.
outcome settle(qint64 firstownid);

// The bank version a database file carries (SQLite's user_version, which
// the build sets from the shipped question files); 0 when it has none or
// cannot be read.
qint64 bankversion(const QString &dbfile);

// Brings the shipped questions of `shippedfile` into `datafile` when the two
// carry different bank versions: every question numbered below
// `firstownid` (with its hints and attributes) is replaced by the shipped
// ones, the lookup tables and the data version are taken from the shipped
// file, and the user's own questions, quizzes, progress and settings stay
// as they are. All in one transaction: a failure leaves `datafile` as it
// was.
outcome takeinbank(const QString &datafile, const QString &shippedfile, qint64 firstownid);

} // namespace installation
