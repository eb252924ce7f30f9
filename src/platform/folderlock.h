#pragma once

#include <QString>

// The program folder's marker of use: whatever works on the folder's data
// for a while (the program with its window, an import or export from the
// command line) holds it, so that another of them does not work on the same
// data at the same time. Each copy of the program is kept to one per desktop
// session by chkinstance; this marker is per folder.
//
// The marker is a lock on a file in the session's runtime folder, named
// after the program folder: nothing is written to it and nothing into the
// program folder, and the system lets go of it when the process ends, however
// it ends, so a marker is never left behind.
class folderlock
{
public:
    explicit folderlock(const QString &programfolder);
    ~folderlock();
    folderlock(const folderlock &) = delete;
    folderlock &operator=(const folderlock &) = delete;

    enum class result {
        taken,    // this process holds the marker until it is destroyed
        held,     // another running process holds it
        unmarked, // no marker can be made (no runtime folder): nothing is held
    };
    result take();

    // The marker's file.
    QString path() const;

private:
    QString mpath;
    int mfd = -1;
};
