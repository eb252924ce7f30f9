#pragma once

#include <QStringList>
#include <optional>

class QTextStream;

// The options every command-line program answers before it does anything
// else: --help and --version, and a usage message for an option it does not
// know. They need no display, so main() asks here before any window system
// is started.
namespace programoptions {

// Exit codes of the program, as the manual page lists them.
enum exitcode { done = 0, usage = 2, baddata = 3, badfile = 4, notkept = 5 };

// The usage text for the program started as `name` ("corvantis", "dormel").
QString usagetext(const QString &name);

// Answers `args` (the program's arguments without its name) when they ask
// for help or the version, or hold an option that neither the program nor
// Qt's window system takes: the exit code. Nothing when the program is to
// run as usual (a window, or --import/--export).
std::optional<int> answer(const QString &name, const QStringList &args, QTextStream &out,
                          QTextStream &err);

// For main(): the same, over argc and argv, writing to stdout and stderr.
std::optional<int> answer(int argc, char **argv);

} // namespace programoptions
