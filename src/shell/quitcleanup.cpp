#include "shell/quitcleanup.h"

#include "database/datasession.h"

#include <QDir>
#include <QFile>

namespace quitcleanup {

QStringList quiztables()
{
    return {QStringLiteral("testdetails"), QStringLiteral("testque"), QStringLiteral("testfilter")};
}

QStringList emptyquiztables(datasession &session)
{
    QStringList emptied;
    for (const QString &table : quiztables()) {
        try {
            session.exec(QStringLiteral("DELETE FROM ") + sqlname(table));
            emptied << table;
        } catch (const std::exception &) {
            // A table that cannot be written (locked, damaged) keeps its
            // records; the clean-up goes on with the next.
        }
    }
    return emptied;
}

QStringList worktables()
{
    return {QStringLiteral("rvocab"),     QStringLiteral("wordlist"), QStringLiteral("tmprvocab"),
            QStringLiteral("temprvocab"), QStringLiteral("indtest"),  QStringLiteral("ttable"),
            QStringLiteral("xprint"),     QStringLiteral("tmpmatch"), QStringLiteral("flashcard"),
            QStringLiteral("snapcard"),   QStringLiteral("dbfvocab"), QStringLiteral("classresults")};
}

QStringList workfiles(const QString &folder)
{
    QStringList names;
    const QStringList tables = worktables();
    const QStringList entries =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        const QString lower = entry.toLower();
        if (lower == QLatin1String("testcri.txt")) {
            names << entry;
            continue;
        }
        for (const QString &table : tables) {
            const QString db = table + QStringLiteral(".db");
            if (lower == db || lower == db + QStringLiteral("-journal") ||
                lower == db + QStringLiteral("-wal") || lower == db + QStringLiteral("-shm")) {
                names << entry;
                break;
            }
        }
    }
    return names;
}

void deleteworkfiles(const QString &folder)
{
    const QDir dir(folder);
    for (const QString &name : workfiles(folder))
        QFile::remove(dir.filePath(name));
}

} // namespace quitcleanup
