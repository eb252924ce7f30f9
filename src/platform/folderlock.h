#pragma once

#include <QString>
#include <memory>

class QLockFile;

// The program folder's own marker of use: whatever works on the folder's
// data for a while (the program with its window, an import or export from
// the command line) holds it, so that another of them does not work on the
// same data at the same time. Each copy of the program is kept to one per
// desktop session by chkinstance; this marker is per folder, whoever the
// user. A marker left by a process that died is taken over.
class folderlock
{
public:
    explicit folderlock(const QString &programfolder);
    ~folderlock();
    folderlock(const folderlock &) = delete;
    folderlock &operator=(const folderlock &) = delete;

    enum class result {
        taken,     // this process holds the marker until it is destroyed
        held,      // another running process holds it
        unmarked,  // the folder cannot hold a marker (read-only): nothing is held
    };
    result take();

    // The marker's file: hidden, at the top of the program folder.
    QString path() const;

private:
    QString mpath;
    std::unique_ptr<QLockFile> mlock;
};
