#include "platform/pathresolver.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace pathresolver {

QStringList searchpath()
{
    return {QStringLiteral("Cls"),       QStringLiteral("Data"),    QStringLiteral("Forms"),
            QStringLiteral("Graphics"),  QStringLiteral("Help"),    QStringLiteral("Resources"),
            QStringLiteral("Include"),   QStringLiteral("Libs"),    QStringLiteral("Menus"),
            QStringLiteral("Progs"),     QStringLiteral("Reports"), QStringLiteral("Utils"),
            QStringLiteral("Attachment")};
}

namespace {

QStringList components(const QString &name)
{
    QString n = name.trimmed();
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return n.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// The names in `dir`, read again only when the folder has changed since
// (an entry added, removed or renamed changes its modification time): names
// written in another letter case cost a look at the folder, not a reading
// of it.
QStringList listing(const QString &dir)
{
    struct entry
    {
        QDateTime changed;
        QStringList names;
    };
    static QHash<QString, entry> cache;
    const QDateTime changed = QFileInfo(dir).lastModified();
    const auto it = cache.constFind(dir);
    if (it != cache.cend() && changed.isValid() && it->changed == changed)
        return it->names;
    const QStringList names =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    cache.insert(dir, {changed, names});
    return names;
}

// One step down from `dir`: the exact entry when it exists, else the first
// entry whose name matches without regard to case.
QString child(const QString &dir, const QString &part)
{
    if (part == QLatin1String("."))
        return dir;
    if (part == QLatin1String(".."))
        return QFileInfo(dir).absolutePath();
    const QString exact = QDir(dir).filePath(part);
    if (QFileInfo::exists(exact))
        return exact;
    for (const QString &e : listing(dir))
        if (e.compare(part, Qt::CaseInsensitive) == 0)
            return QDir(dir).filePath(e);
    return {};
}

QString walk(const QString &start, const QStringList &parts, bool allowmissingtail)
{
    QString at = start;
    for (int i = 0; i < parts.size(); ++i) {
        const QString next = child(at, parts.at(i));
        if (next.isEmpty()) {
            if (!allowmissingtail)
                return {};
            // The missing tail is taken part by part, as the walk takes the
            // parts that exist, so the path stays absolute whatever it holds.
            QString rest = at;
            for (int j = i; j < parts.size(); ++j) {
                const QString &part = parts.at(j);
                if (part == QLatin1String("."))
                    continue;
                rest = part == QLatin1String("..") ? QFileInfo(rest).absolutePath()
                                                   : QDir(rest).filePath(part);
            }
            return QDir::cleanPath(rest);
        }
        at = next;
    }
    return QDir::cleanPath(at);
}

QString startof(const QString &name, const QString &base)
{
    QString n = name.trimmed();
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isAbsolutePath(n))
        return QStringLiteral("/");
    return base.isEmpty() ? QDir::currentPath() : QDir(base).absolutePath();
}

QStringList &fallbacks()
{
    static QStringList folders;
    return folders;
}

// A bare name along the search path below `root`.
QString alongsearchpath(const QString &root, const QStringList &parts)
{
    for (const QString &folder : searchpath()) {
        const QString dir = child(QDir(root).absolutePath(), folder);
        if (dir.isEmpty())
            continue;
        const QString found = walk(dir, parts, false);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

} // namespace

void setfallbackfolders(const QStringList &folders)
{
    fallbacks() = folders;
}

QStringList fallbackfolders()
{
    return fallbacks();
}

QString resolve(const QString &name, const QString &base)
{
    const QStringList parts = components(name);
    if (parts.isEmpty())
        return {};
    const QString start = startof(name, base);
    QString found = walk(start, parts, false);
    if (!found.isEmpty() || start == QLatin1String("/"))
        return found;
    // Relative to the current folder: what is not there may be among what
    // an installed program only reads.
    const QStringList roots =
        base.isEmpty() ? QStringList{QDir::currentPath()} + fallbacks() : QStringList{base};
    for (qsizetype i = 1; i < roots.size(); ++i) {
        found = walk(roots.at(i), parts, false);
        if (!found.isEmpty())
            return found;
    }
    if (parts.size() > 1)
        return {};
    for (const QString &root : roots) {
        found = alongsearchpath(root, parts);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

QString locate(const QString &name, const QString &base)
{
    const QStringList parts = components(name);
    if (parts.isEmpty())
        return {};
    const QString start = startof(name, base);
    if (base.isEmpty() && start != QLatin1String("/") && walk(start, parts, false).isEmpty())
        for (const QString &root : fallbacks())
            if (const QString found = walk(root, parts, false); !found.isEmpty())
                return found;
    return walk(start, parts, true);
}

} // namespace pathresolver
