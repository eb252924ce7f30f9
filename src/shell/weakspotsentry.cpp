#include "shell/weakspotsentry.h"

#include "database/datasession.h"
#include "platform/apperror.h"
#include "platform/wallclock.h"
#include "shell/formlauncher.h"
#include "shell/globals.h"
#include "userdata/storagecause.h"
#include "userdata/weakspots.h"

#include <QAction>
#include <QMenu>

namespace {

// Registered by the results subsystem.
const QString quizname = QStringLiteral("weakspotsquiz");

} // namespace

weakspotsentry::weakspotsentry(QMenu *menu, QAction *action)
    : QObject(action), maction(action), mlocked(globals().mformobj())
{
    connect(menu, &QMenu::aboutToShow, this, &weakspotsentry::refresh);
    connect(&globals(), &runstate::changed, this, [this] {
        const bool locked = globals().mformobj();
        const bool unlocked = mlocked && !locked;
        mlocked = locked;
        if (unlocked)
            refresh();
        else
            follow();
    });
    connect(action, &QAction::triggered, this, [] {
        // The menu would not let the entry be chosen while it is locked.
        if (globals().mformobj() || globals().gpractice())
            return;
        formlauncher::open(quizname);
    });
    // Greyed until it is first looked at: the menu is made before anyone has
    // signed in, and the sign-in's unlocking or the menu's opening reads
    // what is due for the name signed in.
    follow();
}

void weakspotsentry::refresh()
{
    QString tip;
    try {
        const datasession session;
        const weakspots::duetoday due = weakspots::tracker().dueat(
            session, myapp ? myapp->username() : QString(), wallclock::now());
        mdue = !due.questions.isEmpty();
        tip = weakspots::statustext(due);
    } catch (const apperror &e) {
        mdue = false;
        tip = QStringLiteral("What is due for practice cannot be read: %1").arg(storagecause(e));
    }
    maction->setStatusTip(tip);
    follow();
}

void weakspotsentry::follow()
{
    maction->setEnabled(mdue && !globals().gpractice() && formlauncher::has(quizname));
}
