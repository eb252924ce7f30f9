#include "database/configrecord.h"

#include "database/datasession.h"

namespace configrecord {

double markperque(const datasession &session)
{
    // A negative mark would take away from a quiz for a right answer.
    return qMax(
        0.0, session.value(QStringLiteral("SELECT markperque FROM config ORDER BY rowid LIMIT 1"))
                 .toDouble());
}

int maxque(const datasession &session)
{
    return qMax(
        1, session.value(QStringLiteral("SELECT maxque FROM config ORDER BY rowid LIMIT 1")).toInt());
}

} // namespace configrecord
