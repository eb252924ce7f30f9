#include "platform/quietlog.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

namespace quietlog {

namespace {

QtMessageHandler previous = nullptr;

// The sound back end's own lines, which it writes without a category.
bool fromthesoundbackend(const QString &message)
{
    return message.startsWith(QLatin1String("PulseAudioService:")) ||
           message.startsWith(QLatin1String("No audio device detected"));
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && fromthesoundbackend(message))
        return;
    if (previous)
        previous(type, context, message);
}

// What Qt itself would take when XDG_RUNTIME_DIR is not set: a folder of
// our own in the temporary folder, private to us, made if need be. Only a
// folder that is as Qt wants it is taken; anything else is left to Qt,
// which then says what is wrong with it.
void runtimefolder()
{
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        return;
    const QByteArray folder =
        QFile::encodeName(QDir::tempPath() + QStringLiteral("/runtime-") +
                          QString::number(::getuid()));
    ::mkdir(folder.constData(), 0700);
    struct stat s {};
    if (::lstat(folder.constData(), &s) == 0 && S_ISDIR(s.st_mode) && s.st_uid == ::getuid() &&
        (s.st_mode & 0777) == 0700)
        qputenv("XDG_RUNTIME_DIR", folder);
}

} // namespace

void install()
{
    runtimefolder();
    if (qEnvironmentVariableIsSet("QT_LOGGING_RULES"))
        return;
    QLoggingCategory::setFilterRules(QStringLiteral("qt.multimedia*.warning=false"));
    previous = qInstallMessageHandler(handler);
}

} // namespace quietlog
