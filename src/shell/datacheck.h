#pragma once

#include "database/database.h"
#include "userdata/snapshot.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <thread>

// The start-up check of the database container: every table of
// database::checkedtables() must open. When one is damaged, the newest sound
// backup in Backups replaces the data, or, when there is none, the clean copy
// in RESTOREDATA. A container that another program holds busy is sound data
// and is never replaced.
namespace datacheck {

enum class outcome {
    sound,      // every table opened; nothing was copied
    restored,   // damage was found and a backup or RESTOREDATA was copied into Data
    norestore,  // damage was found and there is no RESTOREDATA
    badrestore, // RESTOREDATA was copied, and the copy fails the check too
    denied,     // the container exists but may not be opened
    busy,       // another program held the container past the wait; nothing was copied
};

// The first table that failed to open ("" when none, or when the container
// itself failed before any table was tried).
struct report
{
    outcome result = outcome::sound;
    QString damagedtable;
    // The backup that replaced the data; its path is empty when the clean
    // copy did (or nothing was restored).
    snapshot::info backup;
    // Backups that were there but failed the check, newer ones first.
    QStringList unsoundbackups;
    // Sound backups that could not be copied into Data (a full disk).
    QStringList uncopiedbackups;
    // What else went wrong on the way, one sentence each: a note that could
    // not be written.
    QStringList problems;
    bool frombackup() const { return result == outcome::restored && !backup.path.isEmpty(); }
};

// How long the check waits for another program to let go of the container.
// The same wait as every connection's (database::busywait()).
inline std::chrono::milliseconds busywait()
{
    return database::busywait();
}

// Checks the container under the current folder (the program folder) and
// restores it when it is damaged, then checks the restored copy once more.
// The check costs the same at any size of the bank: every table must exist
// and its first record read; damage deeper in a table is for pagescheck.
// No connection to the container is left open.
report checkandrestore(std::chrono::milliseconds wait = busywait());

// What checkandrestore() does once it has found damage: the newest backup
// that passes SQLite's integrity check replaces the data, and only when none
// does, the clean copy; what replaced it is checked in turn. `damagedtable`
// goes into the report as it is.
report restoredamaged(const QString &damagedtable, std::chrono::milliseconds wait = busywait());

// Reads every page of the container at `path` and the keyword index's own
// structure: false when any is damaged. A container that another program
// holds busy counts as intact. Opens and closes a connection of its own, so
// it may run on any thread.
bool pagesintact(const QString &path, std::chrono::milliseconds wait = busywait());

// The second half of start-up's check, all at once: every page of the
// program's container read, and the same restore when one is damaged.
// Start-up runs the reading on a pagescheck and the restore on its own
// thread; this is the same check for callers that can wait.
report checkpagesandrestore(std::chrono::milliseconds wait = busywait());

// pagesintact() over the program's container on a thread of its own, so
// that start-up can read every page while the splash screen shows; it
// reports on the thread that started it.
class pagescheck : public QObject
{
    Q_OBJECT

public:
    explicit pagescheck(QObject *parent = nullptr);
    ~pagescheck() override;

    void start(std::chrono::milliseconds wait = busywait());
    bool running() const { return mrunning; }
    // Once finished: whether damage was found.
    bool damaged() const { return mdamaged; }

signals:
    void finished();

private:
    std::thread mthread;
    bool mrunning = false;
    bool mdamaged = false;
};

// Copies every ordinary file at the top level of RESTOREDATA into Data,
// creating Data when missing and replacing what is there; each file replaced
// is kept first as <name>.damaged beside it (unless `keepdamaged` is false,
// when it was kept already). A file that cannot be copied is skipped and the
// one it was to replace is kept.
void restore(bool keepdamaged = true);

// Replaces `target` by a copy of `source`: the copy is written under a
// temporary name beside the target and renamed over it only once complete,
// so a failed copy leaves the target as it was. True when it was replaced.
bool copyover(const QString &source, const QString &target);

// The two lines shown when the data is damaged and cannot be restored.
QString norestoremessage();

// Where the data of a restore came from, for the sentence that tells it:
// "the backup of 1 January 2027, 10:30 (12 own questions and 3 past
// quizzes)" or "its clean copy".
QString sourcetext(const report &r);
// The backups that failed the check or could not be copied and were passed
// over, in a sentence; empty when there were none.
QString passedovertext(const report &r);
// What the user is told after a restore: which backup came back and what it
// holds, how many own questions and past quizzes made after it came back
// from the mirror files, and the backups passed over; or that every backup
// was damaged and the clean copy came back. Empty after a restore from the
// clean copy when there was no backup at all: nothing better could have
// been done, and the mirror files tell their own story.
QString restoredmessage(const report &r, int questionsback, int quizzesback);

// Shown when another program keeps the data busy.
QString busymessage();

} // namespace datacheck
