#include "shell/errorreport.h"

#include "platform/machinefacts.h"
#include "shell/globals.h"

#include <QFile>

#include <cmath>

namespace errorreport {

namespace {

const QString rule = QString(width, QLatin1Char('-'));

// A report keeps its 21 lines whatever a message holds: line breaks inside
// a field become blanks.
QString oneline(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString folderwithoutseparator(QString folder)
{
    while (folder.size() > 1 &&
           (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))))
        folder.chop(1);
    return folder;
}

QString mbtext(qint64 bytes)
{
    const qint64 mb = megabytes(bytes);
    return mb < 0 ? QStringLiteral("unknown") : QString::number(mb) + QStringLiteral(" MB");
}

} // namespace

QString centred(const QString &word, int width)
{
    const qsizetype fill = std::max<qsizetype>(0, width - word.size());
    const qsizetype left = fill / 2;
    return QString(left, QLatin1Char('-')) + word + QString(fill - left, QLatin1Char('-'));
}

qint64 megabytes(qint64 bytes)
{
    if (bytes < 0)
        return -1;
    return qint64(std::llround(double(bytes) / 1048576.0));
}

QStringList header(const reportcontext &context, const machinefacts &facts, versionline kind)
{
    const QString folder = folderwithoutseparator(context.programfolder);
    const QString version = oneline(context.version);
    const QString when = context.locale.toString(context.when.date(), QLocale::LongFormat) +
                         QLatin1Char(' ') +
                         context.when.time().toString(QStringLiteral("HH:mm:ss"));
    return {
        QString(),
        centred(QStringLiteral("Error")),
        QStringLiteral("Date & time: ") + when,
        rule,
        kind == versionline::log ? QString(QStringLiteral("ZENTREL HOME VERSION: ") + version)
                                 : QString(gstrproduct + QStringLiteral(" : ") + version),
        QStringLiteral("Network ID: ") + oneline(facts.username()) + QLatin1Char('@') +
            oneline(facts.hostname()),
        QStringLiteral("Application Path: ") + oneline(folder),
        QStringLiteral("Processor: ") + oneline(facts.processor()),
        QStringLiteral("Disk Free Space: ") + mbtext(facts.freebytes(folder)),
        QStringLiteral("Total Disk Space: ") + mbtext(facts.totalbytes(folder)),
        QStringLiteral("Operating System: ") + oneline(facts.osname()),
        QStringLiteral("Latest Service Pack: ") + oneline(facts.kernelrelease()),
        QStringLiteral("Destination File: '") + oneline(context.logpath) + QLatin1Char('\''),
        rule,
        QString(),
    };
}

QStringList details(const errorinfo &error)
{
    return {
        QStringLiteral("Error Number: ") + QString::number(error.number),
        QStringLiteral("Description: ") + oneline(error.message),
        QStringLiteral("Line Number: ") + QString::number(error.line),
        QStringLiteral("Module: ") + oneline(error.module),
        rule,
        QString(),
    };
}

QByteArray logtext(const QStringList &lines)
{
    QByteArray text;
    for (const QString &line : lines) {
        text += line.toUtf8();
        text += '\r';
    }
    return text;
}

QString generatestring(const errorinfo &error, const reportcontext &context,
                       const machinefacts &facts)
{
    return (header(context, facts, versionline::dialog) + details(error)).join(QLatin1Char('\n'));
}

bool append(const QString &path, const QStringList &lines, QString *why)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        if (why)
            *why = file.errorString();
        return false;
    }
    const qint64 before = file.size();
    const QByteArray text = logtext(lines);
    if (file.write(text) == text.size() && file.flush())
        return true;
    if (why)
        *why = file.errorString();
    file.resize(before);
    return false;
}

} // namespace errorreport
