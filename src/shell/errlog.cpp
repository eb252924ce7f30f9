#include "shell/errlog.h"

#include "platform/apperror.h"
#include "platform/fatalsignal.h"
#include "platform/machinefacts.h"
#include "platform/versionmarker.h"
#include "shell/frmerrlog.h"
#include "shell/globals.h"
#include "shell/messagebox.h"
#include "shell/myquit.h"

#include <QDir>
#include <QtDebug>

#include <cstdio>
#include <cxxabi.h>
#include <typeinfo>
#include <vector>

namespace errlog {

namespace {

struct state
{
    bool installed = false;
    // The error dialog is on show: the first error is the one reported, what
    // follows it until the quit is its consequence.
    bool onshow = false;
    bool ignoring = false;
    // A message on a trouble of the machine is on show.
    bool troubleonshow = false;
    std::vector<localhandler *> guards;
    std::unique_ptr<machinefacts> facts;
};

state &current()
{
    static state s;
    return s;
}

QString typenameof(const std::type_info &type)
{
    int status = 0;
    char *name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const QString result = QString::fromLatin1(status == 0 && name ? name : type.name());
    std::free(name);
    return result;
}

} // namespace

localhandler::localhandler(handler h) : mhandler(std::move(h))
{
    current().guards.push_back(this);
}

localhandler::~localhandler()
{
    auto &guards = current().guards;
    std::erase(guards, this);
}

bool localhandler::run(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (...) {
        take(describe(std::current_exception()));
        return false;
    }
}

void localhandler::take(const errorinfo &error)
{
    if (mcount++ == 0)
        mfirst = error;
    if (mhandler)
        mhandler(error);
}

errorinfo describe(std::exception_ptr error)
{
    errorinfo info;
    try {
        std::rethrow_exception(error);
    } catch (const apperror &e) {
        info.number = e.number();
        info.message = e.message();
        info.module = e.module();
        info.line = e.line();
        info.kind = e.kind();
    } catch (const std::exception &e) {
        info.number = 1;
        info.message =
            typenameof(typeid(e)) + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
    } catch (...) {
        info.number = 1;
        const std::type_info *type = abi::__cxa_current_exception_type();
        info.message = QStringLiteral("Exception of type ") +
                       (type ? typenameof(*type) : QStringLiteral("unknown"));
    }
    return info;
}

void report(const errorinfo &error)
{
    state &s = current();
    if (!s.guards.empty()) {
        s.guards.back()->take(error);
        return;
    }
    if (s.ignoring)
        return;
    if (!s.installed) {
        // Start-up before myset: errors are passed over and start-up goes on.
        qWarning().noquote() << "Error passed over before start-up ends:" << error.message;
        return;
    }
    if (error.kind != trouble::program) {
        troublehandler(error);
        return;
    }
    globalhandler(error);
}

void troublehandler(const errorinfo &error)
{
    state &s = current();
    // What went wrong was the machine's, not the program's: the action that
    // met it was given up where it stood (its transaction rolled back), so
    // the user is told and the program goes on. One message at a time: what
    // follows while it shows is the same trouble again.
    qWarning().noquote() << "Given up:" << error.message;
    if (s.troubleonshow || s.onshow)
        return;
    s.troubleonshow = true;
    messagebox::exclamation(
        troublemessage(error.kind, QStringLiteral("What you asked for was not done; nothing "
                                                  "stored before is lost.")));
    s.troubleonshow = false;
}

void reportcurrent()
{
    report(describe(std::current_exception()));
}

void install()
{
    current().installed = true;
    const reportcontext c = context();
    fatalsignal::install(logpath(), errorreport::header(c, facts()));
}

bool installed()
{
    return current().installed;
}

bool ignoring()
{
    return current().ignoring;
}

void globalhandler(const errorinfo &error)
{
    state &s = current();
    if (s.ignoring || s.onshow)
        return;
    s.onshow = true;

    const reportcontext c = context();
    // Two writes: whatever happens while the second is made, the first half
    // of the report is already on disk.
    const QStringList header = errorreport::header(c, facts());
    const QStringList details = errorreport::details(error);
    QString why;
    const bool logged = errorreport::append(c.logpath, header, &why) &&
                        errorreport::append(c.logpath, details, &why);
    if (!logged) {
        // The report is not lost with the log: it goes to the standard error
        // and stays in the dialog, which says that the log lacks it.
        std::fputs(errorreport::logtext(header + details).replace('\r', '\n').constData(),
                   stderr);
        std::fflush(stderr);
    }

    auto quit = [] {
        state &s = current();
        s.ignoring = true;
        s.onshow = false;
        myquit(quitpath::errorlog);
    };
    frmerrlog *dialog = nullptr;
    try {
        dialog = new frmerrlog(error);
        if (!logged)
            dialog->setlogfailure(
                QStringLiteral("This report could not be written to Error.Log:\n%1.\n"
                               "Copy it from here to keep it.")
                    .arg(why));
    } catch (...) {
        quit();
        return;
    }
    QObject::connect(dialog, &myform::released, dialog, quit);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

QString logpath()
{
    return QDir::current().absoluteFilePath(QStringLiteral("Error.Log"));
}

reportcontext context()
{
    reportcontext c;
    c.version = versionmarker::programversion(gexecutable);
    c.programfolder = QDir::currentPath();
    c.logpath = logpath();
    c.when = QDateTime::currentDateTime();
    c.locale = QLocale::system();
    return c;
}

const machinefacts &facts()
{
    state &s = current();
    if (!s.facts)
        s.facts = std::make_unique<systemfacts>();
    return *s.facts;
}

void setfacts(std::unique_ptr<machinefacts> facts)
{
    current().facts = std::move(facts);
}

void reset()
{
    state &s = current();
    s.installed = false;
    s.onshow = false;
    s.ignoring = false;
    s.troubleonshow = false;
    fatalsignal::uninstall();
}

} // namespace errlog
