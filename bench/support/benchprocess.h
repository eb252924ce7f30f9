#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <sys/types.h>

// The program itself as a benchmark's child process, made with posix_spawn
// so that its end gives the kernel's count of its peak memory.
namespace benchprocess {

// Starts the program of `folder` offscreen, its output thrown away and its
// message boxes written to messages.log in the folder. This process's own
// CORVANTIS_ settings are left out; `extra` (NAME=value) is added. Ends the
// benchmark when the program cannot be started.
pid_t start(const QString &folder, const QList<QByteArray> &extra);

// Kills the program and returns its peak resident memory in MB.
double killandpeak(pid_t pid);

// Runs the program of `folder` with `args` to its end: how long it took,
// its peak resident memory and its exit code.
struct finished
{
    double ms = 0;
    double peakmb = 0;
    int code = -1;
};
finished run(const QString &folder, const QList<QByteArray> &args,
             const QList<QByteArray> &extra = {});

} // namespace benchprocess
