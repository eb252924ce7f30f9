#pragma once

#include <QStringList>
#include <optional>

class QTextStream;

// The program's work without a window: "--import FILE" and "--export FILE"
// bring a question file into the bank or write the bank to one, after the
// same data check (and restore) as a start with a window.
namespace questionbank {

// Runs the command in `args` (the program's arguments without its name) in
// the program folder `programfolder`; a relative FILE is taken from `cwd`.
// Returns the exit code, or nothing when `args` hold no command for it. The
// command refuses while the program (or another command) works on the same
// folder; data in use past the wait, a full disk or a read-only folder end
// it with their message and an exit code of their own.
std::optional<int> runcommand(const QStringList &args, const QString &programfolder,
                              const QString &cwd, QTextStream &out, QTextStream &err);

// Told when the program, or another command, works on the same program
// folder: the command does nothing then.
QString runningmessage();

// For main(): builds the application object that the command needs, and runs
// the command when the arguments hold one.
std::optional<int> commandline(int &argc, char **argv);

} // namespace questionbank
