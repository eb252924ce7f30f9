#include "userdata/storagecause.h"

#include "platform/apperror.h"

QString storagecause(const apperror &error)
{
    // SQLite's primary result codes.
    switch (error.number() & 0xff) {
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return QStringLiteral("The quiz data is in use by another program.");
    case 8: // SQLITE_READONLY
        return QStringLiteral("The quiz data may not be written.");
    case 10: // SQLITE_IOERR
        return QStringLiteral("The disk reported an error.");
    case 13: // SQLITE_FULL
        return QStringLiteral("The disk is full.");
    default:
        return error.message();
    }
}
