#include "platform/folderlock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

folderlock::folderlock(const QString &programfolder)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // One name per program folder, however the path to it was written.
    QString canonical = QFileInfo(programfolder).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QFileInfo(programfolder).absoluteFilePath();
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(canonical), QCryptographicHash::Sha1).toHex();
    mpath = QDir(folder).absoluteFilePath(QStringLiteral("corvantis-folder-") +
                                          QString::fromLatin1(hash.left(20)) +
                                          QStringLiteral(".inuse"));
}

folderlock::~folderlock()
{
    if (mfd >= 0)
        ::close(mfd);
}

QString folderlock::path() const
{
    return mpath;
}

folderlock::result folderlock::take()
{
    if (mfd >= 0)
        return result::taken;
    const int fd = ::open(QFile::encodeName(mpath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return result::unmarked;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        mfd = fd;
        return result::taken;
    }
    const int error = errno;
    ::close(fd);
    return error == EWOULDBLOCK ? result::held : result::unmarked;
}
