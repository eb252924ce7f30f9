#include "shell/programoptions.h"

#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace programoptions {

namespace {

// Qt's own options, which QApplication takes from the command line: with
// one dash or two, and those in the second list with a value after them.
const QStringList qtflags = {
    QStringLiteral("reverse"), QStringLiteral("nograb"),      QStringLiteral("dograb"),
    QStringLiteral("sync"),    QStringLiteral("widgetcount"), QStringLiteral("testability")};
const QStringList qtvalued = {
    QStringLiteral("platform"),       QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),  QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"),   QStringLiteral("display"),
    QStringLiteral("geometry"),       QStringLiteral("style"),
    QStringLiteral("stylesheet"),     QStringLiteral("session"),
    QStringLiteral("name"),           QStringLiteral("title"),
    QStringLiteral("visual"),         QStringLiteral("qmljsdebugger")};

} // namespace

QString usagetext(const QString &name)
{
    return QStringLiteral("Usage: %1 [--import FILE | --export FILE]\n"
                          "       %1 --help | --version\n"
                          "\n"
                          "Without an option, starts the quiz on the Cricket World Cups 1975 to "
                          "2003.\n"
                          "  --import FILE  adds the questions of FILE (tab-separated, UTF-8) as "
                          "your own\n"
                          "  --export FILE  writes every question of the bank to FILE\n"
                          "  --help         shows this text\n"
                          "  --version      shows the program's version\n"
                          "\n"
                          "Exit codes: 0 done, 1 an unexpected error, 2 wrong usage, 3 the data "
                          "cannot be\n"
                          "read or is in use, 4 FILE cannot be read, written or holds a bad line, "
                          "5 nothing\n"
                          "could be stored or read (a full disk, a folder that cannot be written, "
                          "data held\n"
                          "past the wait), 6 the program or another command works with the same "
                          "folder.\n"
                          "See %1(1).")
        .arg(name);
}

std::optional<int> answer(const QString &name, const QStringList &args, QTextStream &out,
                          QTextStream &err)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            out << usagetext(name) << Qt::endl;
            return done;
        }
        if (arg == QLatin1String("--version")) {
            out << QStringLiteral("Corvantis ") << QStringLiteral(CORVANTIS_VERSION) << Qt::endl;
            return done;
        }
        if (arg == QLatin1String("--import") || arg == QLatin1String("--export")) {
            ++i; // its FILE, whatever it looks like
            continue;
        }
        // One argument that is no option is taken and passed over, as ever.
        if (!arg.startsWith(QLatin1Char('-')) || arg == QLatin1String("-"))
            continue;
        QString bare = arg.mid(arg.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = bare.indexOf(QLatin1Char('='));
        if (equals >= 0)
            bare.truncate(equals);
        if (qtflags.contains(bare))
            continue;
        if (qtvalued.contains(bare)) {
            if (equals < 0)
                ++i;
            continue;
        }
        err << QStringLiteral("%1: unknown option %2").arg(name, arg) << Qt::endl
            << usagetext(name) << Qt::endl;
        return usage;
    }
    return std::nullopt;
}

std::optional<int> answer(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const QString name =
        argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName() : QStringLiteral("dormel");
    QTextStream out(stdout);
    QTextStream err(stderr);
    return answer(name, args, out, err);
}

} // namespace programoptions
