#include "printing/frmwordlist.h"

#include "printing/printjob.h"
#include "shell/helpkey.h"
#include "shell/messagebox.h"

int rptnumpages = 0;

frmwordlist::frmwordlist(questionlist::arrangement how, QWidget *parent)
    : mydialog(parent), marrangement(how)
{
    setObjectName(QStringLiteral("frmwordlist"));
    helpkey::instance().bind(helptopic);
}

void frmwordlist::printlist()
{
    const bool byyear = marrangement == questionlist::arrangement::agegroup;
    rptnumpages = 0;
    auto *job = new printing::printjob(this);
    mjob = job;
    int rows = 0;
    job->step([&] { rows = questionlist::buildwordlist(session(), marrangement); });
    if (!job->failed() && rows == 0) {
        job->end();
        messagebox::exclamation(
            QStringLiteral("No questions were found for your current selection."));
        release();
        return;
    }
    connect(job, &printing::printjob::finished, this, [this] { release(); });
    // A long list is counted while its first pages are on screen.
    connect(job, &printing::printjob::counted, this, [](int pages) { rptnumpages = pages; });
    job->preview(
        {byyear ? QStringLiteral("Rwordlist") : QStringLiteral("Ratributes"),
         QStringLiteral("wordlist"),
         byyear ? QStringLiteral("Question List by Year") : QStringLiteral("Question List"),
         {}});
    if (mjob)
        rptnumpages = mjob->pagecount();
}

QWidget *openfrmwordlist(const QVariantList &args, QWidget *caller)
{
    const auto how = questionlist::parsearrangement(args.value(0).toString());
    if (!how)
        return nullptr;
    auto *form = new frmwordlist(*how, caller);
    form->printlist();
    // The opening is refused: the list went to the preview, not to a form.
    return nullptr;
}
