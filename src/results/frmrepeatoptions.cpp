#include "results/frmrepeatoptions.h"

#include "controls/mycombobox.h"
#include "controls/mycommandbutton.h"
#include "controls/mygrid.h"
#include "platform/pathresolver.h"
#include "quiz/mytestdialog.h"
#include "results/followup.h"
#include "userdata/progress.h"
#include "results/printmenu.h"
#include "results/quizscore.h"
#include "results/summaryview.h"
#include "shell/formlauncher.h"
#include "shell/globals.h"
#include "shell/keepbackup.h"
#include "shell/helpkey.h"
#include "shell/mainwindow.h"
#include "shell/messagebox.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStandardItemModel>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString instructiontext()
{
    return QStringLiteral("You can continue with the Quiz Session by selecting one of the "
                          "\"What do you want to do next?\" options. You are also provided with "
                          "various Print options (set paper size to A4).");
}

QWidget *widgetof(const QVariant &value)
{
    return qobject_cast<QWidget *>(value.value<QObject *>());
}

// Releases a form the way it expects: a base form runs its closing steps.
void releaseform(QWidget *form)
{
    if (!form)
        return;
    if (auto *f = qobject_cast<myform *>(form)) {
        f->release();
        return;
    }
    form->close();
    form->deleteLater();
}

} // namespace

frmrepeatoptions::frmrepeatoptions(const QVariantList &args, QWidget *parentform)
{
    setObjectName(QStringLiteral("frmrepeatoptions"));
    setWindowTitle(QStringLiteral("Summary and More"));
    setModal(false);
    buildcontrols();
    connect(this, &myform::released, this, &frmrepeatoptions::unloaded);

    globals().setgobjrepeatoptions(globals().gobjrepeatoptions() + 1);

    QWidget *quizform = widgetof(args.value(2));
    if (!quizform)
        quizform = parentform;
    // The quiz form stays loaded behind the summary until both go.
    if (quizform)
        quizform->hide();

    mqid = args.value(0).toLongLong();
    mcaller = args.value(1).toString().trimmed().toUpper();
    mobjparent = quizform;

    procfilloptions();
    lblInstruction->setText(instructiontext());

    mformat = args.value(3).toString().trimmed();
    mfilterid = args.value(4).toLongLong();
    mtformatid = results::formatidof(session(), mformat);

    proccreatecursor();
    // A quiz whose summary is opened counts as finished in the record of
    // progress (once, however often its summary opens).
    // The quiz form knows whether the quiz was a retake or practice.
    const auto *quiz = qobject_cast<mytestdialog *>(quizform);
    const progress::recorded kept =
        progress::recordresult(session(), mqid, myapp ? myapp->username() : QString(),
                               quiz ? quiz->kind() : progress::quizkind::ordinary);
    if (!kept.failure.isEmpty())
        messagebox::exclamation(kept.failure, this);
    if (kept.added)
        keepbackup(this);
    showscore();
    procmanagegrid();

    mmformok = false;
    cboOptions->setCurrentIndex(0);
    helpkey::instance().bind(helptopic);
}

frmrepeatoptions::~frmrepeatoptions()
{
    // Deleted without being released (the main window went first): the
    // count of summaries still drops.
    if (!isreleased())
        globals().setgobjrepeatoptions(globals().gobjrepeatoptions() - 1);
}

void frmrepeatoptions::buildcontrols()
{
    lblInstruction = new QLabel(this);
    lblInstruction->setObjectName(QStringLiteral("lblInstruction"));
    lblInstruction->setWordWrap(true);

    view = new summaryview(this);
    connect(view, &summaryview::enterpressed, this, [this] { cmdOK->click(); });

    lblOptions = new QLabel(QStringLiteral("&What do you want to do next?"), this);
    lblOptions->setObjectName(QStringLiteral("lblOptions"));
    cboOptions = new mycombobox(this);
    cboOptions->setObjectName(QStringLiteral("cboOptions"));
    cboOptions->setEditable(false);
    cboOptions->setProperty("whatsthishelpid", optionshelptopic);
    cboOptions->installEventFilter(this);
    lblOptions->setBuddy(cboOptions);

    cmdOK = new mycommandbutton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdPrint = results::makeprintbutton(this);
    cmdHelp = new mycommandbutton(QStringLiteral("&Help"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdClose = new mycommandbutton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (mycommandbutton *b : {cmdPrint, cmdHelp, cmdClose})
        b->setAutoDefault(false);

    auto *options = new QHBoxLayout;
    options->addWidget(lblOptions);
    options->addWidget(cboOptions, 1);
    options->addWidget(cmdOK);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblInstruction);
    layout->addWidget(view, 1);
    layout->addLayout(options);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmrepeatoptions::runselected);
    connect(cmdPrint, &QPushButton::clicked, this, &frmrepeatoptions::procmenutest);
    connect(cmdHelp, &QPushButton::clicked, this, [] {
        const QString helpfile = helpkey::defaulthelpfile();
        helpkey::instance().bind(helptopic, pathresolver::resolve(helpfile).isEmpty()
                                                ? helpkey::instance().helpfile()
                                                : helpfile);
        helpkey::instance().press();
        showstandardstatus();
    });
    connect(cmdClose, &QPushButton::clicked, this, &frmrepeatoptions::closesummary);

    // What's This, from the title bar's button. The action list has a help
    // topic of its own instead (the event filter opens it).
    lblInstruction->setWhatsThis(QStringLiteral("What this screen offers: the results of the quiz "
                                                "you have just taken, what to do next, and the "
                                                "printouts."));
    view->score()->setWhatsThis(QStringLiteral("Your result at a glance: the marks obtained of the "
                                          "marks possible, the questions answered right, the "
                                          "hints taken and the percentage."));
    view->grid()->setWhatsThis(QStringLiteral("One row per question of the quiz: its status "
                                           "(Correct, Incorrect or Not Attempted), your answer, "
                                           "the correct answer and the marks. Enter runs OK."));
    view->explanation()->setWhatsThis(QStringLiteral("The question of the selected row in full, its "
                                            "answer and why that answer is right."));
    lblOptions->setWhatsThis(QStringLiteral("The follow-up quizzes you can take from here; "
                                            "Alt+W moves to the list."));
    cmdOK->setWhatsThis(QStringLiteral("Starts the follow-up chosen under \"What do you want to "
                                       "do next?\"."));
    cmdPrint->setWhatsThis(QStringLiteral("Opens the menu of printouts about this quiz: flash "
                                          "cards, snap cards, quiz cards, the evaluation report "
                                          "and the question list."));
    cmdHelp->setWhatsThis(QStringLiteral("Opens the help page about the results summary."));
    cmdClose->setWhatsThis(QStringLiteral("Closes the summary and the quiz with it (Esc)."));
}

void frmrepeatoptions::procfilloptions()
{
    cboOptions->clear();
    cboOptions->addItems(results::filloptions(session(), mqid));
}

void frmrepeatoptions::proccreatecursor()
{
    mcurresult = results::createcursor(session(), mqid);
}

void frmrepeatoptions::procmanagegrid()
{
    view->setrows(mcurresult, [this](int row) {
        return results::explanationhtml(
            results::explanationof(session(), mcurresult.at(row).vocabid));
    });
}

void frmrepeatoptions::showscore()
{
    view->setscore(results::scoreline(progress::scoreof(session(), mqid)));
}

bool frmrepeatoptions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cboOptions) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste))
            return true;
        // The title bar's What's This button, then a click on the list:
        // its own help topic, leaving F1 bound to the form's.
        if (event->type() == QEvent::QueryWhatsThis)
            return true;
        if (event->type() == QEvent::WhatsThis) {
            helpkey::instance().show(optionshelptopic);
            return true;
        }
    }
    return myform::eventFilter(watched, event);
}

void frmrepeatoptions::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cmdClose->click();
        return;
    }
    myform::keyPressEvent(event);
}

void frmrepeatoptions::reject()
{
    cmdClose->click();
}

void frmrepeatoptions::showEvent(QShowEvent *event)
{
    myform::showEvent(event);
    if (!event->spontaneous())
        gotfocus();
}

bool frmrepeatoptions::event(QEvent *event)
{
    const bool handled = myform::event(event);
    if (event->type() == QEvent::WindowActivate && !isreleased() && isVisible())
        gotfocus();
    return handled;
}

void frmrepeatoptions::gotfocus()
{
    mmformok = false;
    helpkey::instance().bind(helptopic);
}

void frmrepeatoptions::closesummary()
{
    hide();
    releaseall();
}

void frmrepeatoptions::releaseall()
{
    releaseform(mobjparent);
    release();
}

void frmrepeatoptions::unloaded()
{
    // However the summary goes, its quiz form goes with it.
    releaseform(mobjparent);
    const int open = globals().gobjrepeatoptions() - 1;
    globals().setgobjrepeatoptions(open);
    // The close box is left to the last summary that closes.
    if (open == 0)
        if (auto *window = mainwindow::instance())
            window->setclosebox(!globals().gpractice());
    // A follow-up under way keeps the menu locked for the form it opened.
    globals().setmformobj(mmformok);
}

void frmrepeatoptions::runselected()
{
    const QString entry = cboOptions->currentText();
    hide();
    mmformok = true;
    if (entry == results::retakewrongtext())
        repeatorretake(true);
    else if (entry == results::repeattext())
        repeatorretake(false);
    else if (entry == results::samecriteriatext())
        samecriteria();
    else if (entry == results::newcriteriatext())
        newcriteria();
}

void frmrepeatoptions::repeatorretake(bool retake)
{
    const results::newquiz made =
        retake ? results::retakewrong(session(), mfilterid) : results::repeatquiz(session(), mqid);
    if (made.stopped()) {
        messagebox::stop(made.stopmessage);
        // Nothing was started: the summary is all the user has to go on.
        show();
        return;
    }
    // No caller: the new quiz form must outlive this summary, which goes as
    // soon as that quiz hands over to its own.
    QWidget *quiz = formlauncher::open(mformat, made.quizargs(), nullptr);
    whenreturns(quiz, true, [this] { finishaction(); });
}

void frmrepeatoptions::samecriteria()
{
    globals().setgpractice(false);
    QWidget *criteria = formlauncher::open(QStringLiteral("frmtestselect"),
                                           results::silentcriteriaargs(mfilterid), nullptr);
    // The criteria form runs hidden; it is released once the quiz form it
    // opened has been hidden or closed, or when it refused to start one.
    whenreturns(criteria, false, [this] { finishaction(); });
}

void frmrepeatoptions::newcriteria()
{
    globals().setgpractice(false);
    if (auto *window = mainwindow::instance())
        window->setclosebox(true);
    // The criteria form takes over from here: it shows the summary again when
    // cancelled and releases it when a quiz starts.
    formlauncher::open(QStringLiteral("frmtestselect"), results::newcriteriaargs(mtformatid, this),
                       this);
    mmformok = myapp && myapp->mappsm();
}

void frmrepeatoptions::finishaction()
{
    // The summary flag says a quiz handed over to a summary since this one
    // opened. It stays set from this summary's own quiz when the new quiz
    // never started (the criteria refused a draw), and a locked menu with
    // nothing on screen would leave the user stuck: only a summary that is
    // really there keeps the lock.
    mmformok = myapp && myapp->mappsm() && othersummaryopen();
    releaseall();
}

bool frmrepeatoptions::othersummaryopen() const
{
    const QWidgetList all = QApplication::allWidgets();
    for (QWidget *w : all)
        if (auto *summary = qobject_cast<frmrepeatoptions *>(w))
            if (summary != this && !summary->isreleased())
                return true;
    return false;
}

void frmrepeatoptions::whenreturns(QWidget *form, bool onhide, const std::function<void()> &then)
{
    auto done = std::make_shared<bool>(false);
    QPointer<frmrepeatoptions> self(this);
    // Queued, so that the form that hid itself finishes what it is doing
    // (opening its own summary) before this summary gives way.
    auto run = [self, done, then] {
        if (*done || !self)
            return;
        *done = true;
        then();
    };
    if (!form || (qobject_cast<myform *>(form) && qobject_cast<myform *>(form)->isreleased())) {
        QTimer::singleShot(0, this, run);
        return;
    }
    auto queued = [this, run] { QTimer::singleShot(0, this, run); };
    if (auto *f = qobject_cast<myform *>(form)) {
        if (onhide)
            connect(f, &myform::hidden, this, queued);
        connect(f, &myform::released, this, queued);
    }
    connect(form, &QObject::destroyed, this, queued);
}

QWidget *openfrmrepeatoptions(const QVariantList &args, QWidget *caller)
{
    auto *form = new frmrepeatoptions(args, caller);
    form->show();
    return form;
}
