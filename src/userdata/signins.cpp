/*
 * Keeps one row per trimmed sign-in name, with its times stored as text; noting and listing both
 * create the table first, so neither relies on an earlier call.
 */
#include "userdata/signins.h"

#include "database/datasession.h"

#include <QSqlQuery>

namespace signins {

namespace {

// Both writes and parses the stored times, so changing it would make existing rows read back as
// invalid dates. Milliseconds and the time zone are dropped.
const QString stamp = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

} // namespace

QString signinddl()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS \"signins\" ("
                          "\"cloginid\" TEXT NOT NULL PRIMARY KEY, "
                          "\"firstat\" TEXT NOT NULL DEFAULT '', "
                          "\"lastat\" TEXT NOT NULL DEFAULT '')");
}

void ensuresignins(datasession &session)
{
    session.exec(signinddl());
}

void note(datasession &session, const QString &name, const QDateTime &when)
{
    // A backup made before the table existed may just have come back.
    ensuresignins(session);
    const QString at = when.toString(stamp);
    // The key compares by case, so "Ann" and "ann" get separate rows. The last call wins, even
    // with an earlier time.
    session.exec(QStringLiteral("INSERT INTO signins (cloginid, firstat, lastat) VALUES (?, ?, ?) "
                                "ON CONFLICT (cloginid) DO UPDATE SET lastat = excluded.lastat"),
                 {name.trimmed(), at, at});
}

QList<signin> names(datasession &session)
{
    ensuresignins(session);
    QList<signin> out;
    session.eachrecord(QStringLiteral("SELECT cloginid, firstat, lastat FROM signins"), {},
                       [&](const QSqlQuery &row) {
                           // An empty time, the column's default, becomes an invalid QDateTime.
                           out << signin{row.value(0).toString(),
                                         QDateTime::fromString(row.value(1).toString(), stamp),
                                         QDateTime::fromString(row.value(2).toString(), stamp)};
                       });
    return out;
}

} // namespace signins
