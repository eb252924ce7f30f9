#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Whole copies of the database, kept in Backups beside Data. One is taken
// after every change the user would hate to lose (an import, a question
// saved or deleted, a finished quiz) and at every normal quit. When the
// database is found damaged, the newest sound copy comes back first: it
// holds the user's own questions and record of progress as they were, even
// when the files that mirror them are gone. The clean copy in RESTOREDATA,
// which holds neither, is the last resort.
//
// A copy is written under a temporary name, read back whole, flushed to the
// disk and only then renamed into place, so a failure (a full disk, a kill)
// leaves the database and every older copy as they were.
namespace snapshot {

// Backups, beside the data folder wherever that is.
QString folder();

// How many copies are kept: the newest few whatever their age, and besides
// them the newest of each of the last days.
inline constexpr int newestkept = 5;
inline constexpr int dayskept = 7;

// One copy as the listing shows it.
struct info
{
    QString path;
    QDateTime taken;       // when it was made, local time
    int ownquestions = -1; // -1 when the copy cannot be read
    int pastquizzes = -1;
    bool readable() const { return ownquestions >= 0 && pastquizzes >= 0; }
};

// What a copy holds, in words: "12 own questions and 1 past quiz".
QString holdstext(const info &i);
QString holdstext(int ownquestions, int pastquizzes);
// When it was taken, in words: "1 January 2027, 10:30".
QString takentext(const info &i);

// Every copy in the folder, newest first, each with what it holds. A copy
// that cannot be read is listed all the same, as unreadable.
QList<info> list();
// What the copy at `path` holds; `taken` comes from its name.
info describe(const QString &path);

struct result
{
    bool ok = false;
    bool unchanged = false; // the newest copy already held the same data
    QString path;           // the copy made (or the newest one, when unchanged)
    QString error;          // why it failed, in words
};

// Copies the program's database into the folder as taken at `when`, then
// (unless `thenprune` is false) drops the copies the retention no longer
// keeps. When the newest copy holds the very same data, no second one is
// made. Never throws.
result take(const QDateTime &when = QDateTime::currentDateTime(), bool thenprune = true);

// The one line told when a copy could not be made.
QString failedmessage(const result &r);

// Which of the moments `taken` the retention keeps at `now`: the newest
// `newestkept`, and the newest of each day from `dayskept` - 1 days ago
// to today.
QList<QDateTime> kept(QList<QDateTime> taken, const QDateTime &now);
// Deletes the copies that kept() leaves out. Files of other names are
// left alone.
void prune(const QDateTime &now = QDateTime::currentDateTime());

// True when the file is a whole database that passes SQLite's integrity
// check and holds every table of the program's schema.
bool sound(const QString &path);

// Puts the copy back into the live database at `container` through SQLite's
// backup API, in one transaction: connections that are open stay valid and
// read the restored data; on failure nothing changes. The copy must be
// sound. For a container that is too damaged to open, start-up copies the
// file over instead.
result restoreinto(const QString &copy, const QString &container);

// What going back to a copy did.
struct broughtback
{
    bool ok = false;
    QString error;        // why nothing was changed
    QString keptas;       // the copy of the data as it was just before
    QStringList warnings; // it was done, but each of these went wrong
};

// Goes back to the copy at `copy` while the program runs: the data as it is
// now is copied first (nothing changes when that fails, so the step can
// always be undone from the listing), then the copy is put back into the
// live database, the mirror files are written again from it (the files as
// they were are kept beside them under names of their own) and the restored
// data becomes the newest copy, so that a restore at a later start brings
// back what the user chose. Never throws.
broughtback bringback(const QString &copy);

// The moment a copy's file name records, or an invalid one for a name that
// is not a copy's.
QDateTime takenfromname(const QString &filename);
// The file name of a copy taken at `when`.
QString nameof(const QDateTime &when);

} // namespace snapshot
