#include "userdata/mirror.h"

#include "database/tsvfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace mirror {

namespace {

QString markof(const QString &mirrorfile)
{
    return mirrorfile + QStringLiteral(".pending");
}

} // namespace

QString programfile(const QString &name)
{
    return QDir::current().filePath(name);
}

QString keepcopy(const QString &file)
{
    const QFileInfo info(file);
    const QDir folder = info.dir();
    const QString stem = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // The next number after every copy there is, so that a copy is never
    // replaced, even when an older one was deleted.
    int top = 0;
    const QString prefix = stem + QStringLiteral("-kept-");
    for (const QString &name : folder.entryList({prefix + QLatin1Char('*')}, QDir::Files)) {
        bool ok = false;
        const int n = name.mid(prefix.size(), name.size() - prefix.size() - suffix.size()).toInt(&ok);
        if (ok)
            top = qMax(top, n);
    }
    for (int n = top + 1; n < top + 100; ++n) {
        const QString copy = folder.filePath(prefix + QString::number(n) + suffix);
        if (QFileInfo::exists(copy))
            continue;
        // Whole or not at all: a half copy must not stand for the file.
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return {};
        tsvfile::writer out(copy);
        if (!out.open())
            return {};
        QByteArray block;
        while (!(block = in.read(1 << 16)).isEmpty())
            if (!out.addbytes(block))
                return {};
        return out.commit() ? copy : QString();
    }
    return {};
}

QString restoremark()
{
    return programfile(QStringLiteral("Restore.unfinished"));
}

bool markrestore()
{
    return tsvfile::save(restoremark(),
                         QStringLiteral("The database was restored: your own questions, your "
                                        "record of progress and your answers come back from "
                                        "MyQuestions.tsv, MyProgress.tsv and MyAnswers.tsv when "
                                        "Corvantis starts.\n"));
}

void unmarkrestore()
{
    QFile::remove(restoremark());
}

bool restoremarked()
{
    return QFileInfo::exists(restoremark());
}

bool markchange(const QString &mirrorfile, const QList<qint64> &removed, QString *cause)
{
    tsvfile::writer out(markof(mirrorfile));
    bool ok = out.open() && out.add({QStringLiteral("removed")});
    for (const qint64 id : removed)
        ok = ok && out.add({QString::number(id)});
    ok = ok && out.commit();
    if (!ok && cause)
        *cause = out.cause();
    return ok;
}

void unmarkchange(const QString &mirrorfile)
{
    QFile::remove(markof(mirrorfile));
}

bool changemarked(const QString &mirrorfile)
{
    return QFileInfo::exists(markof(mirrorfile));
}

QSet<qint64> changeremoves(const QString &mirrorfile)
{
    QSet<qint64> out;
    QString text;
    if (!tsvfile::load(markof(mirrorfile), text))
        return out;
    for (const tsvfile::row &r : tsvfile::cut(text, tsvfile::quotes::withinline)) {
        bool ok = false;
        const qint64 id = r.fields.value(0).toLongLong(&ok);
        if (ok)
            out.insert(id);
    }
    return out;
}

} // namespace mirror
