#include "platform/lastfolder.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString &chosen()
{
    static QString folder;
    return folder;
}
} // namespace

namespace lastfolder {

QString folder()
{
    const QString &last = chosen();
    // A folder removed since is no place to open in.
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return QDir::homePath();
}

void remember(const QString &file)
{
    if (file.isEmpty())
        return;
    chosen() = QFileInfo(file).absolutePath();
}

} // namespace lastfolder
