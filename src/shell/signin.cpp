#include "shell/signin.h"

#include "database/datasession.h"
#include "platform/apperror.h"
#include "userdata/signins.h"

namespace signin {

QString lastname(datasession &session)
{
    if (!session.opentable(QStringLiteral("userinfo")))
        return {};
    return session.value(QStringLiteral("SELECT cloginid FROM userinfo ORDER BY rowid LIMIT 1"))
        .toString();
}

QString nameof(const QString &typed)
{
    // A tab or a line break pasted into the box is a blank; other control
    // characters would only show as boxes in the greeting and the printouts.
    QString name = typed;
    for (QChar &c : name)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("Guest") : name.left(maxlength);
}

void store(datasession &session, const QString &name)
{
    if (!session.opentable(QStringLiteral("userinfo")))
        return;
    session.exec(QStringLiteral("UPDATE userinfo SET cloginid = ?"), {name});
    // The list of everyone who signed in is a convenience for Class Results:
    // a name it cannot take (a full disk) must not stop this user signing in,
    // and comes back with the user's first finished quiz.
    try {
        signins::note(session, name);
    } catch (const apperror &) {
    }
}

} // namespace signin
