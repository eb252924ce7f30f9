#include "userdata/storagecause.h"

#include "platform/apperror.h"

QString storagecause(const apperror &error)
{
    // The database layer has told the trouble apart already, from SQLite's
    // result code and the system's reason behind it.
    const QString text = troubletext(error.kind());
    return text.isEmpty() ? error.message() : text;
}
