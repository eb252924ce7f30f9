#pragma once

#include "database/database.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <thread>

// The start-up check of the database container: every table of
// database::checkedtables() must open. When one is damaged, the clean copy in
// RESTOREDATA replaces the data without a word. A container that another
// program holds busy is sound data and is never replaced.
namespace datacheck {

enum class outcome {
    sound,      // every table opened; nothing was copied
    restored,   // damage was found and RESTOREDATA was copied into Data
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

// What checkandrestore() does once it has found damage: the clean copy
// replaces the data and is checked in turn. `damagedtable` goes into the
// report as it is.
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
// is kept first as <name>.damaged beside it. A file that
// cannot be copied is skipped and the one it was to replace is kept.
void restore();

// Replaces `target` by a copy of `source`: the copy is written under a
// temporary name beside the target and renamed over it only once complete,
// so a failed copy leaves the target as it was. True when it was replaced.
bool copyover(const QString &source, const QString &target);

// The two lines shown when the data is damaged and cannot be restored.
QString norestoremessage();

// Shown when another program keeps the data busy.
QString busymessage();

} // namespace datacheck
