#include "platform/wallclock.h"

namespace wallclock {

namespace {

QDateTime &fixed()
{
    static QDateTime moment;
    return moment;
}

} // namespace

QDateTime now()
{
    return fixed().isValid() ? fixed() : QDateTime::currentDateTime();
}

void fix(const QDateTime &moment)
{
    fixed() = moment.isValid() ? moment.toLocalTime() : QDateTime();
}

bool isfixed()
{
    return fixed().isValid();
}

} // namespace wallclock
