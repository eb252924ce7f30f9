#pragma once

#include "shell/errorreport.h"

#include <QString>
#include <exception>
#include <functional>
#include <memory>

class machinefacts;

// The one error handler of the program.
//
// An error is an exception that no code on the way caught: it reaches the
// event loop (corvantisapp::notify), which hands it to errlog::report(). From
// the moment myset() calls errlog::install(), the global handler takes it:
// the report is appended to Error.Log in the program folder, the error dialog
// shows it, and when the dialog closes the program ignores every further
// error and quits through myquit(quitpath::errorlog), whatever forms are
// open. A fatal signal (a crash) writes a shorter report of its own and ends
// the program.
//
// Code that expects failures puts a localhandler in place for the duration:
//
//     {
//         errlog::localhandler guard([&](const errorinfo &e) {
//             messagebox::stop(QStringLiteral("Printing failed: ") + e.message);
//         });
//         guard.run([&] { printout(); });   // an exception thrown here, and
//                                           // one thrown from an event
//                                           // handler while the guard lives,
//                                           // go to the lambda above
//     }
//     // the global handler is in force again here
//
// Guards nest: the innermost one takes the error. Each error reaches exactly
// one handler.
namespace errlog {

// Takes an error; it must not throw.
using handler = std::function<void(const errorinfo &)>;

class localhandler
{
public:
    // Without a handler the guard only keeps the errors it took.
    explicit localhandler(handler h = {});
    ~localhandler();
    localhandler(const localhandler &) = delete;
    localhandler &operator=(const localhandler &) = delete;

    // Runs `work`; an exception it throws goes to this guard's handler
    // instead of on up. True when `work` ran through without one.
    bool run(const std::function<void()> &work);

    // Passes the error to this guard's handler and keeps it.
    void take(const errorinfo &error);

    // How many errors the guard took, and the first of them.
    int errors() const { return mcount; }
    const errorinfo &first() const { return mfirst; }

private:
    handler mhandler;
    int mcount = 0;
    errorinfo mfirst;
};

// The error that is being handled, for use inside a catch block (or with a
// stored std::exception_ptr): the program's own exceptions give their number,
// message, module and line; anything else is told by its type.
errorinfo describe(std::exception_ptr error);

// Routes an error to the innermost localhandler or, when none is in place,
// to the global handler. Before install() and once the program is on its way
// out after an error, errors are passed over. An error of the machine's
// making (a busy database, a full disk, a read-only folder, a disk error)
// goes to troublehandler() instead: it is no fault of the program.
void report(const errorinfo &error);
// The same for the exception being handled (inside a catch block).
void reportcurrent();

// Puts the global handler in force (myset does this) and arms the fatal
// signal report.
void install();
bool installed();

// The global handler itself: appends the report to Error.Log, opens the
// error dialog (without waiting) and quits once it is closed. A log that
// cannot be written loses no report: it goes to the standard error, and the
// dialog says so.
void globalhandler(const errorinfo &error);

// Tells the user what stood in the way (in use by another program, the
// disk full, read-only, a disk error) and lets the program run on: the
// action that met it was given up and stored nothing.
void troublehandler(const errorinfo &error);

// Whether the program ignores errors (the error dialog has been closed).
bool ignoring();

// The file the reports go to: Error.Log in the program folder.
QString logpath();
// The report's view of this run: the version, the folder, the log, now.
reportcontext context();
// The machine facts the reports name.
const machinefacts &facts();

// For tests: facts of their own (nullptr: the real ones again).
void setfacts(std::unique_ptr<machinefacts> facts);
// For tests: a run in which no error has been handled and the global
// handler is not yet in force.
void reset();

} // namespace errlog
