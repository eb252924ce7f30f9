#pragma once

#include "platform/wallclock.h"

#include <QDateTime>
#include <QList>
#include <QString>

class datasession;

// Every name that has signed in on this computer, with when it first and
// last did. userinfo keeps only the last name, for the sign-in box to offer;
// this keeps them all, so that a teacher sees every pupil who used the
// program, a pupil who has not finished a quiz yet too. It lives in the
// database, and so in every backup; it has no mirror file, because the
// names that matter most, those with quizzes, come back with the record of
// progress from its own.
namespace signins {

// The table's definition. A database made before the table existed gets it
// at start-up; the shipped schema holds the same definition.
QString signinddl();
void ensuresignins(datasession &session);

// Notes that `name` (as signed in: trimmed) signed in at `when`. A name
// already there keeps its first time. Throws apperror when the row cannot
// be stored.
void note(datasession &session, const QString &name,
          const QDateTime &when = wallclock::now());

struct signin
{
    QString name;
    QDateTime first;
    QDateTime last;
};
// Every name noted, in no particular order.
QList<signin> names(datasession &session);

} // namespace signins
