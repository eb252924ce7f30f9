/*
 * Shows a recorded quiz again from its stored answers and lets it be printed or repeated. The
 * constructor reads the answers once and derives the grid rows from them; the grid, the
 * explanations and the printouts then share these two lists, which have to stay in step row by
 * row. Whether there are any answers, and whether the record is the user's own, decides what the
 * form shows and allows. The print menu hands an entry number to onselectiontest(), which starts a
 * job from startjob(). Repeating the quiz stores a new one first, then releases the calling form
 * and this one, and only then launches it.
 */
#include "results/frmpastquiz.h"

#include "controls/mycommandbutton.h"
#include "controls/mygrid.h"
#include "printing/printjob.h"
#include "results/followup.h"
#include "results/printmenu.h"
#include "results/quizprintouts.h"
#include "results/quizscore.h"
#include "results/summaryview.h"
#include "selection/questionsetbuilder.h"
#include "shell/formlauncher.h"
#include "shell/helpkey.h"
#include "shell/messagebox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTextBrowser>
#include <QVBoxLayout>

QString frmpastquiz::captionof(const progress::pastresult &past)
{
    return QStringLiteral("Past Quiz \u2014 ") + results::finishedtext(past.finishedat);
}

QString frmpastquiz::noanswerstext()
{
    return QStringLiteral("This quiz was recorded before Corvantis kept the answers of each "
                          "question, so only its result can be shown. Quizzes you take from now "
                          "on keep every answer.");
}

frmpastquiz::frmpastquiz(const progress::pastresult &past, QWidget *caller, bool own)
    : myform(caller), mpast(past), mcaller(caller), mown(own)
{
    setObjectName(QStringLiteral("frmpastquiz"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(captionof(past));

    // Number and date go together, as in openfrmpastquiz(), which accepts a record only when both
    // match.
    manswers = answerhistory::answersof(session(), past.qid, past.quizdate);
    // Row i of this list has to belong to answer i: the explanation callback below uses the grid's
    // row as an index into manswers.
    mcurresult = results::pastcursor(manswers);
    const bool any = !manswers.isEmpty();

    // Without its answers the quiz can be neither printed nor taken again;
    // another user's can be printed only.
    const QString criteria = results::criteriatext(past.years, past.keywords) + QLatin1Char('.');
    // There are three outcomes: the criteria alone when no answers are kept, the criteria with a
    // note on printing and repeating for the user's own quiz, and the criteria with a note on
    // printing only for someone else's.
    QString instruction = criteria;
    if (any && own)
        instruction += QStringLiteral(" Your answers as you gave them; the quiz cannot be "
                                      "changed, but you can print it or take it again.");
    else if (any)
        instruction += QStringLiteral(" The answers of %1 as given; the quiz cannot be changed, "
                                      "but you can print it.")
                           .arg(past.username.trimmed());
    lblInstruction = new QLabel(instruction, this);
    lblInstruction->setObjectName(QStringLiteral("lblInstruction"));
    lblInstruction->setWordWrap(true);
    lblNoAnswers = new QLabel(noanswerstext(), this);
    lblNoAnswers->setObjectName(QStringLiteral("lblNoAnswers"));
    lblNoAnswers->setWordWrap(true);

    view = new summaryview(this);
    view->setscore(results::scoreline(past.score));
    // The view calls this with a row number for as long as the form is shown, so manswers must not
    // be changed after construction.
    view->setrows(mcurresult, [this](int row) {
        return results::explanationhtml(results::explanationof(manswers.at(row)));
    });

    cmdAgain = new mycommandbutton(QStringLiteral("Take this Quiz &Again"), this);
    cmdAgain->setObjectName(QStringLiteral("cmdAgain"));
    cmdPrint = results::makeprintbutton(this);
    cmdHelp = new mycommandbutton(QStringLiteral("&Help"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdClose = new mycommandbutton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);
    // An auto-default button takes over the Enter key while it has the focus. With that turned
    // off, Close remains the form's default button.
    for (mycommandbutton *b : {cmdAgain, cmdPrint, cmdHelp})
        b->setAutoDefault(false);
    // Without its answers there is nothing to print or to ask again.
    cmdAgain->setEnabled(any && own);
    cmdPrint->setEnabled(any);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdAgain);
    buttons->addStretch(1);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblInstruction);
    layout->addWidget(lblNoAnswers);
    layout->addWidget(view, 1);
    layout->addLayout(buttons);
    // Either the notice or the grid with its explanation is visible. The score line stays in both
    // cases, since it comes from the record and not from the answers.
    lblNoAnswers->setVisible(!any);
    view->grid()->setVisible(any);
    view->explanation()->setVisible(any);

    connect(cmdAgain, &QPushButton::clicked, this, &frmpastquiz::takeagain);
    connect(cmdPrint, &QPushButton::clicked, this, &frmpastquiz::procmenutest);
    connect(cmdHelp, &QPushButton::clicked, this, [] {
        helpkey::instance().show(helptopic);
        showstandardstatus();
    });
    connect(cmdClose, &QPushButton::clicked, this, &myform::release);

    view->score()->setWhatsThis(QStringLiteral("The result of the quiz as it was recorded: the "
                                               "marks obtained of the marks possible, the "
                                               "questions answered right, the hints taken and "
                                               "the percentage."));
    view->grid()->setWhatsThis(QStringLiteral("One row per question of the quiz: its status, "
                                              "your answer, the correct answer and the marks."));
    view->explanation()->setWhatsThis(QStringLiteral(
        "The question of the selected row in full, the options as they were shown with the "
        "right one in bold, your answer and why the right answer is right."));
    cmdAgain->setWhatsThis(QStringLiteral("Starts a new quiz on the same questions, in the same "
                                          "order, with the options dealt afresh."));
    cmdPrint->setWhatsThis(QStringLiteral("Prints this quiz: quiz cards with or without answers, "
                                          "its evaluation report and its question list."));

    resize(any ? QSize(760, 520) : QSize(520, 200));
    helpkey::instance().bind(helptopic);
}

// The menu is built at the first call and used again afterwards; the number of the chosen entry
// goes on to onselectiontest().
void frmpastquiz::procmenutest()
{
    // Kept for the same reason as the summary's: the key that chose an
    // entry is still being handled when its printout has run.
    if (!mnuPrint)
        mnuPrint = results::makeprintmenu(this, results::quizprintentries(),
                                          [this](int number) { onselectiontest(number); });
    results::popupabove(mnuPrint, cmdPrint);
}

// The print entries all take their job from here, so the form's help topic is bound again when a
// printout finishes. A form released in the meantime leaves the binding alone.
printing::printjob *frmpastquiz::startjob()
{
    auto *job = new printing::printjob;
    connect(job, &printing::printjob::finished, this, [this] {
        if (!isreleased())
            helpkey::instance().bind(helptopic);
    });
    return job;
}

// The entry numbers come from quizprintentries(), so a number changed there has to be changed here
// too. A number without a case prints nothing and only binds the help topic again.
void frmpastquiz::onselectiontest(int entry)
{
    switch (entry) {
    case 2:
    case 3: {
        // Entries 2 and 3 print the same cards; 3 sets this flag and 2 leaves it false. The row
        // function refers to the flag by reference, so it has to run before this case returns.
        const bool withanswers = entry == 3;
        results::previewquizcards(
            startjob(), [&] { return results::pastrvocabrows(manswers, mcurresult, withanswers); },
            withanswers);
        return;
    }
    case 4:
        results::previewevaluation(
            startjob(),
            [&] {
                // Every quiz of the record was a multiple-choice quiz.
                return results::pastindtestrows(
                    manswers, selection::loadformat(session(), 1).testtype.trimmed());
            },
            [&] {
                // The name is the one the quiz is recorded under, so another user's report carries
                // that user's name and not the signed-in one.
                return QHash<QString, QString>{
                    {QStringLiteral("criteria"),
                     results::criteriatext(mpast.years, mpast.keywords)},
                    {QStringLiteral("username"), mpast.username.trimmed()}};
            });
        return;
    case 8:
        results::previewquestionlist(
            startjob(), [&] { return results::pastwordlistrows(manswers, mcurresult); });
        return;
    default:
        helpkey::instance().bind(helptopic);
    }
}

void frmpastquiz::takeagain()
{
    // The button is already disabled for another user's quiz, but the method is public and can be
    // called without it.
    if (!mown)
        return;
    // The ids keep the order of the answers, which is the order in which repeatpast() asks them
    // again.
    QList<qint64> ids;
    for (const answerhistory::answer &a : std::as_const(manswers))
        ids << a.vocabid;
    const results::newquiz made = results::repeatpast(session(), mpast, ids);
    // The check comes before anything is released, so when no quiz could be made both forms stay
    // open behind the message.
    if (made.stopped()) {
        messagebox::stop(made.stopmessage, this);
        return;
    }
    // Looked up while the form is still in use, because it reads through the form's session.
    const QString module = selection::loadformat(session(), 1).testmodule.trimmed();
    // My Progress and this form give way to the quiz before it opens, so
    // that it finds the menu and the screen as a quiz started from the menu
    // does; its summary is where the user goes on from.
    if (auto *progressform = qobject_cast<myform *>(mcaller.data()))
        progressform->release();
    // What follows uses only the locals `module` and `made`. The quiz gets no caller, as both
    // forms that could have been one are on their way out.
    release();
    formlauncher::open(module, made.quizargs(), nullptr);
}

void frmpastquiz::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        release();
        return;
    }
    myform::keyPressEvent(event);
}

// Looks the quiz up in the named user's record before making a form, so the arguments need only
// identify it. Their order is the one openpast() in My Progress passes.
QWidget *openfrmpastquiz(const QVariantList &args, QWidget *caller)
{
    const qint64 qid = args.value(0).toLongLong();
    const QString quizdate = args.value(1).toString();
    const QString username = args.value(2).toString();
    // A missing fourth argument counts as true, so a call with three arguments opens the quiz as
    // the user's own.
    const bool own = args.value(3, true).toBool();
    datasession session;
    for (const progress::pastresult &p : progress::pastresultsof(session, username))
        if (p.qid == qid && p.quizdate == quizdate) {
            // The form keeps its own copy of the record, so it does not depend on the list this
            // loop walks over.
            auto *form = new frmpastquiz(p, caller, own);
            form->show();
            return form;
        }
    // Nothing is opened when no record matches, for instance when the number is found but under
    // another date.
    return nullptr;
}
