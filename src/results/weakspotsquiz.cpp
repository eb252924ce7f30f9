#include "results/weakspotsquiz.h"

#include "database/datasession.h"
#include "platform/wallclock.h"
#include "results/followup.h"
#include "selection/questionsetbuilder.h"
#include "shell/formlauncher.h"
#include "shell/globals.h"
#include "shell/messagebox.h"
#include "userdata/progress.h"
#include "userdata/weakspots.h"

namespace results {

QWidget *openweakspotsquiz(const QVariantList &args, QWidget *caller)
{
    Q_UNUSED(args)
    Q_UNUSED(caller)
    datasession session;
    const weakspots::duetoday due =
        weakspots::tracker().dueat(session, myapp ? myapp->username() : QString(), wallclock::now());
    if (due.questions.isEmpty()) {
        messagebox::information(weakspots::statustext(due));
        return nullptr;
    }
    // The format of a quiz started from the start screen.
    const int tformatid = arrformat.value(0, 1);
    const newquiz made = practicequiz(session, due.questions, tformatid);
    if (made.stopped()) {
        messagebox::stop(made.stopmessage);
        return nullptr;
    }
    // No caller: the quiz form stands on its own, as one the criteria form
    // opens does once that form has gone. It is recorded as practice.
    return formlauncher::open(selection::loadformat(session, tformatid).testmodule.trimmed(),
                              made.quizargs() << int(progress::quizkind::practice), nullptr);
}

} // namespace results
