#include "platform/machinefacts.h"

#include <QFile>
#include <QSysInfo>

#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>

QString systemfacts::hostname() const
{
    return QSysInfo::machineHostName();
}

QString systemfacts::username() const
{
    // The account the process runs as, not what the environment claims.
    if (const passwd *pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString systemfacts::processor() const
{
    const QString architecture = QSysInfo::currentCpuArchitecture();
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (cpuinfo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!cpuinfo.atEnd()) {
            const QString line = QString::fromLocal8Bit(cpuinfo.readLine());
            if (line.startsWith(QLatin1String("model name"))) {
                const qsizetype colon = line.indexOf(QLatin1Char(':'));
                const QString model = line.mid(colon + 1).trimmed();
                if (colon > 0 && !model.isEmpty())
                    return model + QStringLiteral(" (") + architecture + QLatin1Char(')');
            }
        }
    }
    return architecture;
}

namespace {

// The file system is asked directly rather than through the mount table:
// in a container or a chroot the folder's file system may be listed under
// no mount point at all, and its size is still there to be read. Only when
// the system itself cannot tell is the fact unknown.
struct disk
{
    qint64 free = -1;
    qint64 total = -1;
};

disk diskof(const QString &folder)
{
    struct statvfs s {};
    if (::statvfs(QFile::encodeName(folder).constData(), &s) != 0 || s.f_blocks == 0)
        return {};
    const qint64 unit = s.f_frsize ? qint64(s.f_frsize) : qint64(s.f_bsize);
    return {qint64(s.f_bavail) * unit, qint64(s.f_blocks) * unit};
}

} // namespace

qint64 systemfacts::freebytes(const QString &folder) const
{
    return diskof(folder).free;
}

qint64 systemfacts::totalbytes(const QString &folder) const
{
    return diskof(folder).total;
}

QString systemfacts::osname() const
{
    return QSysInfo::prettyProductName();
}

QString systemfacts::kernelrelease() const
{
    return QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion();
}
