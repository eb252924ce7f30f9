#include "benchprocess.h"

#include <QElapsedTimer>
#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

namespace benchprocess {

namespace {

pid_t spawn(const QString &folder, QList<QByteArray> args, const QList<QByteArray> &extra)
{
    QList<QByteArray> env;
    for (char **e = environ; *e; ++e)
        if (!QByteArray(*e).startsWith("CORVANTIS_"))
            env << QByteArray(*e);
    env << "QT_QPA_PLATFORM=offscreen"
        << "CORVANTIS_MESSAGE_LOG=" + QFile::encodeName(folder + QStringLiteral("/messages.log"));
    env << extra;
    QList<char *> envp;
    for (QByteArray &e : env)
        envp << e.data();
    envp << nullptr;
    QByteArray program = QFile::encodeName(folder + QStringLiteral("/dormel"));
    QList<char *> argv = {program.data()};
    for (QByteArray &a : args)
        argv << a.data();
    argv << nullptr;
    pid_t pid = 0;
    // The program's own warnings would drown the figures.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid, program.constData(), &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        qFatal("cannot start %s", program.constData());
    return pid;
}

} // namespace

pid_t start(const QString &folder, const QList<QByteArray> &extra)
{
    return spawn(folder, {}, extra);
}

finished run(const QString &folder, const QList<QByteArray> &args, const QList<QByteArray> &extra)
{
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = spawn(folder, args, extra);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    finished f;
    f.ms = double(clock.nsecsElapsed()) / 1e6;
    f.peakmb = double(usage.ru_maxrss) / 1024.0;
    f.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return f;
}

double killandpeak(pid_t pid)
{
    ::kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

} // namespace benchprocess
