#include "platform/apperror.h"

#include <QStringList>

#include <cerrno>
#include <sqlite3.h>

trouble errnotrouble(int systemerrno)
{
    switch (systemerrno) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return trouble::diskfull;
    case EROFS:
    case EACCES:
    case EPERM:
        return trouble::readonly;
    case EBUSY:
    case ETXTBSY:
        return trouble::busy;
    case EIO:
        return trouble::ioerror;
    default:
        return trouble::program;
    }
}

trouble sqlitetrouble(int code, int systemerrno)
{
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return trouble::busy;
    case SQLITE_FULL:
        return trouble::diskfull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return trouble::readonly;
    case SQLITE_CANTOPEN:
        // The system's reason decides: a folder without write access that
        // refuses the journal is read-only, a full disk is full; a folder
        // in the place of the file is no trouble of the machine.
        return errnotrouble(systemerrno);
    case SQLITE_IOERR: {
        const trouble t = errnotrouble(systemerrno);
        return t == trouble::program ? trouble::ioerror : t;
    }
    default:
        return trouble::program;
    }
}

QString troubletext(trouble kind)
{
    switch (kind) {
    case trouble::program:
        break;
    case trouble::busy:
        return QStringLiteral("The quiz data is in use by another program.");
    case trouble::diskfull:
        return QStringLiteral("The disk is full.");
    case trouble::readonly:
        return QStringLiteral("The program folder or its data is read-only: the program may not "
                              "write there.");
    case trouble::ioerror:
        return QStringLiteral("The disk reported an error while reading or writing.");
    }
    return {};
}

QString troubleadvice(trouble kind)
{
    switch (kind) {
    case trouble::program:
        break;
    case trouble::busy:
        return QStringLiteral("Close that program, or wait until it is done, then try again.");
    case trouble::diskfull:
        return QStringLiteral("Make room on the disk, then try again.");
    case trouble::readonly:
        return QStringLiteral("Ask for the right to write to the program folder, then try again.");
    case trouble::ioerror:
        return QStringLiteral("Check the disk, then try again.");
    }
    return {};
}

QString troublemessage(trouble kind, const QString &what)
{
    QStringList lines{troubletext(kind)};
    if (!what.isEmpty())
        lines << what;
    lines << troubleadvice(kind);
    return lines.join(QLatin1Char('\n'));
}
