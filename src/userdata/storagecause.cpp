#include "userdata/storagecause.h"

#include "platform/apperror.h"

QString storagecause(const apperror &error)
{
    // The database layer has told the trouble apart already, from SQLite's
    // result code and the system's reason behind it.
    const QString text = troubletext(error.kind());
    return text.isEmpty() ? error.message() : text;
}

bool refusedbystorage(const apperror &error)
{
    switch (error.number() & 0xff) {
    case 5:  // SQLITE_BUSY
    case 6:  // SQLITE_LOCKED
    case 8:  // SQLITE_READONLY
    case 10: // SQLITE_IOERR
    case 13: // SQLITE_FULL
    case 14: // SQLITE_CANTOPEN: its journal, say
        return true;
    default:
        return false;
    }
}
