// The summary's Print menu and the printouts about its quiz.
#include "results/frmrepeatoptions.h"

#include "controls/mycommandbutton.h"
#include "printing/cardprint.h"
#include "printing/printjob.h"
#include "printing/worktable.h"
#include "results/printmenu.h"
#include "results/quizprintouts.h"
#include "shell/baseapp.h"
#include "shell/globals.h"
#include "shell/helpkey.h"
#include "shell/messagebox.h"
#include "shell/myform.h"
#include "shell/shellsettings.h"

#include <QKeyEvent>
#include <QMenu>

void frmrepeatoptions::procmenutest()
{
    // Made once and kept: a menu goes on handling the key that chose an
    // entry after the entry's printout has run, and that printout lets the
    // window system's events through while "Please Wait..." comes up, so a
    // menu deleted on closing would be gone under its own key handling.
    if (!mnuPrint)
        mnuPrint = results::makeprintmenu(this, results::printentries(),
                                          [this](int number) { onselectiontest(number); });
    results::popupabove(mnuPrint, cmdPrint);
}

void frmrepeatoptions::onselectiontest(int entry)
{
    const auto cardsthen = [this](const QString &option, bool hidden) {
        if (hidden)
            hide();
        cardprint::print(session(), results::cardsources(mcurresult), option,
                         [self = QPointer<frmrepeatoptions>(this), hidden] {
                             if (self)
                                 self->afterprint(hidden);
                         });
    };
    switch (entry) {
    case 6:
        cardsthen(QStringLiteral("Flash"), true);
        return;
    case 7:
        cardsthen(QStringLiteral("Snap"), true);
        return;
    case 9:
        cardsthen(QStringLiteral("SnapRef"), false);
        return;
    case 2:
        printtest();
        return;
    case 3:
        printwithans();
        return;
    case 4:
        printindtestreport();
        return;
    case 8:
        provocabdet();
        return;
    default:
        afterprint(false);
    }
}

void frmrepeatoptions::afterprint(bool showagain)
{
    if (isreleased())
        return;
    if (showagain)
        show();
    helpkey::instance().bind(helptopic);
}

printing::printjob *frmrepeatoptions::startjob()
{
    // The frame of one printout; however it ends, the summary takes F1 back.
    auto *job = new printing::printjob;
    connect(job, &printing::printjob::finished, this, [this] { afterprint(false); });
    return job;
}

void frmrepeatoptions::printtest()
{
    printquizcards(false);
}

void frmrepeatoptions::printwithans()
{
    printquizcards(true);
}

void frmrepeatoptions::printquizcards(bool withanswers)
{
    setprintwhat(withanswers ? 0 : 1);
    printing::printjob *job = startjob();
    int format = 0;
    job->step([&] {
        format = session()
                     .value(QStringLiteral("SELECT tformatid FROM testque WHERE qid = ?"), {mqid})
                     .toInt();
    });
    // Quiz cards are multiple-choice cards: other formats print nothing.
    if (job->failed() || format != 1) {
        helpkey::instance().bind(withanswers ? 31 : 32);
        job->end();
        return;
    }
    results::previewquizcards(
        job, [&] { return results::rvocabrows(session(), mqid, mcurresult, withanswers); },
        withanswers);
}

void frmrepeatoptions::printindtestreport()
{
    results::previewevaluation(
        startjob(), [&] { return results::indtestrows(session(), mfilterid); },
        [&] {
            // Whose attempts these are, and what the criteria asked for.
            return QHash<QString, QString>{
                {QStringLiteral("criteria"), results::criteriatext(session(), mfilterid)},
                {QStringLiteral("username"), myapp ? myapp->username().trimmed() : QString()}};
        });
}

void frmrepeatoptions::provocabdet()
{
    results::previewquestionlist(
        startjob(), [&] { return results::quizwordlistrows(session(), mcurresult); });
}
