#include "shell/myquit.h"

#include "database/datasession.h"
#include "database/usedmarks.h"
#include "platform/apperror.h"
#include "shell/frmshutdown.h"
#include "shell/globals.h"
#include "shell/keepbackup.h"
#include "shell/programend.h"
#include "shell/quitcleanup.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>

namespace {
// Where quitting stands: not begun, cleaning up (an error may stop it there,
// and the error log's quit then takes over), or through to the end.
enum class stage { none, cleaning, done };

stage &progress()
{
    static stage s = stage::none;
    return s;
}
} // namespace

bool quitting()
{
    return progress() != stage::none;
}

void resetquitting()
{
    progress() = stage::none;
}

bool myquit(quitpath path)
{
    if (path == quitpath::user && globals().gintscreen() > 0)
        return false;
    if (progress() == stage::done)
        return false;
    if (progress() == stage::cleaning && path != quitpath::errorlog)
        return false;
    progress() = stage::cleaning;

    // After an error every step is tried and a failing one passed over; on
    // the other paths a failure goes to the error log like any other.
    const bool passover = path == quitpath::errorlog;
    auto step = [passover](const auto &work) {
        if (!passover) {
            work();
            return;
        }
        try {
            work();
        } catch (...) {
        }
    };
    step([] {
        datasession session;
        if (!session.isopen())
            return;
        quitcleanup::emptyquiztables(session);
        // The marks of the questions this run drew go with it, so that the
        // next start, which clears them too, finds none to write (a write
        // to every page that holds one, some 50 ms for a thousand marks in
        // a bank of 100,000). Marks that stay here are cleared then.
        try {
            usedmarks::clear(session);
        } catch (const apperror &) {
        }
    });
    step([] { quitcleanup::deleteworkfiles(QDir::currentPath()); });
    // The data as the run leaves it is copied into Backups; after an error
    // it may be what went wrong, and the copies of before are worth more.
    if (path == quitpath::user)
        keepbackup();
    else if (path == quitpath::system)
        keepbackupquietly();
    progress() = stage::done;

    if (path == quitpath::system) {
        programend::now(0);
        return true;
    }
    try {
        auto *screen = new frmshutdown;
        // A window manager maximises on request; without one the window is
        // given the screen's size itself.
        if (QScreen *primary = QGuiApplication::primaryScreen())
            screen->setGeometry(primary->availableGeometry());
        screen->showMaximized();
        screen->activateWindow();
        screen->setFocus();
    } catch (...) {
        // After an error, a closing screen that cannot be shown does not
        // keep the program alive.
        if (!passover)
            throw;
        programend::now(0);
    }
    return true;
}

void systemend()
{
    if (!myquit(quitpath::system))
        programend::now(0);
}
