#include "platform/folderlock.h"

#include <QDir>
#include <QLockFile>

folderlock::folderlock(const QString &programfolder)
    : mpath(QDir(programfolder).absoluteFilePath(QStringLiteral(".inuse.lock")))
{
}

folderlock::~folderlock() = default;

QString folderlock::path() const
{
    return mpath;
}

folderlock::result folderlock::take()
{
    if (mlock)
        return result::taken;
    auto lock = std::make_unique<QLockFile>(mpath);
    // QLockFile checks that the process named in the marker still runs.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        mlock = std::move(lock);
        return result::taken;
    }
    return lock->error() == QLockFile::LockFailedError ? result::held : result::unmarked;
}
