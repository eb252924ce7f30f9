#include "platform/wholefile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

wholefile::wholefile(const QString &target, QObject *parent)
    : QIODevice(parent), mtarget(QFileInfo(target).absoluteFilePath())
{
}

wholefile::~wholefile()
{
    cancel();
}

void wholefile::failed(int systemerrno)
{
    if (mbroken)
        return;
    mbroken = true;
    mkind = errnotrouble(systemerrno);
    mreason = QString::fromLocal8Bit(std::strerror(systemerrno));
    setErrorString(mreason);
}

QString wholefile::troublewords() const
{
    if (mkind == trouble::diskfull)
        return troubletext(mkind);
    return mreason;
}

bool wholefile::open()
{
    if (isOpen())
        return false;
    // A hidden name beside the target, unique to this write.
    const QFileInfo info(mtarget);
    mtemp = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                              QStringLiteral(".XXXXXX"));
    mfd = ::mkstemp(mtemp.data());
    if (mfd < 0) {
        failed(errno);
        mtemp.clear();
        return false;
    }
    // The file keeps the permissions of the one it replaces, or those a new
    // file would get.
    struct stat old {};
    mode_t mode = 0;
    if (::stat(QFile::encodeName(mtarget).constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(mfd, mode);
    mwritten = 0;
    mbroken = false;
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 wholefile::readData(char *, qint64)
{
    return -1;
}

qint64 wholefile::writeData(const char *data, qint64 size)
{
    if (mfd < 0 || mbroken)
        return -1;
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(mfd, data + done, size_t(size - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            failed(errno);
            return -1;
        }
        if (n == 0) {
            failed(ENOSPC);
            return -1;
        }
        done += n;
    }
    mwritten += done;
    return done;
}

bool wholefile::commit()
{
    if (mfd < 0)
        return false;
    if (!mbroken && ::fsync(mfd) != 0)
        failed(errno);
    if (::close(mfd) != 0 && !mbroken)
        failed(errno);
    mfd = -1;
    QIODevice::close();
    if (!mbroken &&
        ::rename(mtemp.constData(), QFile::encodeName(mtarget).constData()) != 0)
        failed(errno);
    if (mbroken) {
        ::unlink(mtemp.constData());
        mtemp.clear();
        return false;
    }
    mtemp.clear();
    syncfolder(mtarget);
    return true;
}

void wholefile::syncfolder(const QString &file)
{
    const int folder = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void wholefile::cancel()
{
    if (mfd >= 0) {
        ::close(mfd);
        mfd = -1;
    }
    if (!mtemp.isEmpty()) {
        ::unlink(mtemp.constData());
        mtemp.clear();
    }
    if (isOpen())
        QIODevice::close();
}

bool wholefile::write(const QString &target, const QByteArray &bytes, QString *why,
                      trouble *kind)
{
    wholefile file(target);
    bool ok = file.open();
    if (ok && file.QIODevice::write(bytes) != bytes.size())
        ok = false;
    ok = ok && file.commit();
    if (!ok) {
        if (why)
            *why = file.troublewords();
        if (kind)
            *kind = file.kind();
    }
    return ok;
}
