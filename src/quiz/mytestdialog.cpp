#include "quiz/mytestdialog.h"

#include "controls/mucontainer.h"
#include "controls/mycheckbox.h"
#include "controls/myclosebutton.h"
#include "controls/mycommandbutton.h"
#include "controls/myeditbox.h"
#include "controls/myimage.h"
#include "controls/mylabel.h"
#include "controls/myoptiongroup.h"
#include "controls/myshape.h"
#include "controls/mytimer.h"
#include "platform/audioplayer.h"
#include "platform/pathresolver.h"
#include "quiz/myquiztimer.h"
#include "quiz/quizlook.h"
#include "shell/baseapp.h"
#include "shell/formlauncher.h"
#include "shell/frmerrlog.h"
#include "shell/frmhelp.h"
#include "shell/globals.h"
#include "shell/keepbackup.h"
#include "shell/messagebox.h"
#include "userdata/progress.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

using namespace quizlook;

mytestdialog::mytestdialog(QWidget *parent) : mydialogwithclose(parent), mcycle(this)
{
    // No title bar, no close in the frame, not movable and, unlike the base
    // dialog, not kept on top.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);

    builddialog();

    connect(Myquiztimer1, &myquiztimer::timeout, this, [this] {
        mcycle.countdownout();
        render();
    });
    // Reading the help, or an error report, costs no time of the question.
    Myquiztimer1->sethold([this] {
        mcycle.setcovered(standingover());
        return !mcycle.tickcounts();
    });
    connect(Myquiztimer1, &myquiztimer::ticked, this, &mytestdialog::countdownticked);
    connect(nextquestion, &QPushButton::clicked, this, [this] { nextclick(); });
    connect(Showhint, &QPushButton::clicked, this, [this] { hintclick(); });
    connect(chksilent, &QPushButton::clicked, this, [this] { soundclick(); });
    connect(chksilent1, &QCheckBox::clicked, this, [this] { switchclick(); });
    connect(tmrGreet, &QTimer::timeout, this, [this] { greettick(); });
    connect(this, &myform::released, this, [] {
        // The menu stays unavailable only while the summary opened from a
        // quiz is still on show.
        const bool insummary = myapp && myapp->mappsm();
        globals().setmformobj(insummary &&
                              formlauncher::findopen(QStringLiteral("FRMREPEATOPTIONS")));
    });
}

mytestdialog::~mytestdialog() = default;

bool mytestdialog::init(const QVariantList &args)
{
    mqid = args.value(0).toLongLong();
    if (mqid != 0)
        mquiz = quizdata::loadquiz(session(), mqid);
    // A quiz number that names no stored quiz is as good as none: there is
    // nothing to run.
    if (mqid == 0 || !mquiz.found) {
        release();
        return false;
    }
    if (args.size() > 5)
        mkind = progress::quizkind(args.at(5).toInt());
    else
        mkind = args.value(2).toBool() ? progress::quizkind::retake : progress::quizkind::ordinary;
    int seconds = args.value(1).toInt();
    if (seconds <= 0)
        seconds = 10;

    moback = audio::createplayer();
    if (!moback)
        messagebox::information(QStringLiteral("Media Player is not installed"), this);
    const bool playsounds = args.value(4).toBool();
    chksilent1->setChecked(playsounds);
    if (playsounds)
        dobackground();
    if (myapp)
        myapp->setmappsm(false);

    mtotalque = mquiz.totalque;
    mmarksperque = mquiz.markperque;
    mmarkperhintque = mquiz.markhint;
    mcycle.setsingleque(mquiz.singleque);
    if (mquiz.singleque) {
        mtimeperque = seconds;
    } else {
        mtimeperque = seconds * mtotalque;
        qcounter->setcountertext(QString::number(mtotalque));
    }
    mrecords = quizdata::questionorder(session(), mqid);
    mrecord = mrecords.isEmpty() ? -1 : 0;
    if (mrecord >= 0)
        mquestion = quizdata::loadquestion(session(), mrecords.first());
    msndapplause = mquiz.apppath;
    msndregret = mquiz.regpath;
    // Found and loaded once for the whole quiz: answering reads nothing
    // from disk.
    mapplausefile = soundfile(msndapplause);
    mregretfile = soundfile(msndregret);
    showstandardstatus();
    mcorrectpicture = QStringLiteral("GRAPHICS\\CALLOUT_CORRECT.GIF");
    mincorrectpicture = QStringLiteral("GRAPHICS\\CALLOUT_INCORRECT.GIF");
    mgameoverpicture = QStringLiteral("GRAPHICS\\CALLOUT_GRASS.GIF");
    for (const QString &picture : {mcorrectpicture, mincorrectpicture, mgameoverpicture})
        myimage::preload(picture);
    return true;
}

qint64 mytestdialog::currentvocabid() const
{
    return mrecord >= 0 && mrecord < mrecords.size() ? mrecords.at(mrecord) : 0;
}

bool mytestdialog::movenext()
{
    if (mrecord < mrecords.size())
        ++mrecord;
    if (mrecord >= mrecords.size())
        return false;
    mquestion = quizdata::loadquestion(session(), mrecords.at(mrecord));
    return true;
}

void mytestdialog::setquestion()
{
    if (mquiz.singleque) {
        ++mcurrentque;
        qcounter->setcountertext(QStringLiteral("%1/%2").arg(mcurrentque).arg(mtotalque));
    }
    // Stopped before the new time goes on, so each question starts a full
    // first second.
    Myquiztimer1->stop();
    Myquiztimer1->settimelimit(mtimeperque);
    mcycle.deal(mcorrectoption, mquestion.hashint, mcurrentque == mtotalque);
    render();
}

void mytestdialog::nextques()
{
    mcycle.nextques();
    render();
}

void mytestdialog::checkans(int ansnum)
{
    mcycle.checkans(ansnum);
    render();
}

void mytestdialog::showright()
{
    mcycle.showright();
    render();
}

void mytestdialog::timeout()
{
    mcycle.timeout();
    render();
}

void mytestdialog::endtest()
{
    mcycle.endtest();
    render();
}

void mytestdialog::nextclick()
{
    mcycle.next();
    render();
}

void mytestdialog::hintclick()
{
    mcycle.hint();
    render();
}

void mytestdialog::onselect(int iopt)
{
    mcycle.entry(iopt);
    render();
}

void mytestdialog::openpanel()
{
    const bool wasopen = mcycle.panel();
    mcycle.openpanel();
    if (!wasopen && mcycle.panel())
        showstandardstatus();
    render();
}

void mytestdialog::closepanel()
{
    mcycle.closepanel();
    render();
}

void mytestdialog::updateanswer(bool isright, bool ishint, qint64 vocabref,
                                const std::optional<QString> &useropt,
                                const std::optional<QString> &othopt)
{
    const qint64 vocabid = vocabref != 0 ? vocabref : currentvocabid();
    if (vocabid == 0)
        return;
    quizdata::updateanswer(session(), mqid, vocabid, isright, ishint, mmarksperque, mmarkperhintque,
                           useropt, othopt);
}

void mytestdialog::record(int chosen, bool right, bool hint)
{
    updateanswer(right, hint);
    if (chosen > 0 && right)
        score->settimelimit(score->timelimit() + (hint ? mmarkperhintque : mmarksperque));
}

bool mytestdialog::countdownatzero() const
{
    return Myquiztimer1->countertext().trimmed() == QLatin1String("0");
}

void mytestdialog::quizover()
{
    // A quiz played to its end goes into the user's record of progress.
    const progress::recorded kept =
        progress::recordresult(session(), mqid, myapp ? myapp->username() : QString(), mkind);
    if (!kept.failure.isEmpty())
        messagebox::exclamation(kept.failure, this);
    if (kept.added)
        keepbackup(this);
}

void mytestdialog::handover()
{
    hide();
    tmrGreet->stop();
    if (myapp)
        myapp->setmappsm(true);
    const QString formname = mquiz.testmodule;
    emit handedover(mqid, QStringLiteral("Test"), this, formname, mquiz.filterid);
    QWidget *summary =
        formlauncher::open(QStringLiteral("frmrepeatoptions"),
                           {mqid, QStringLiteral("Test"), QVariant::fromValue<QObject *>(this),
                            formname, mquiz.filterid},
                           this);
    // Without a summary nothing would ever release the hidden quiz: the
    // user would be left with no form and a menu that stays unavailable.
    if (!summary) {
        if (myapp)
            myapp->setmappsm(false);
        release();
    }
}

void mytestdialog::leave()
{
    hide();
    release();
}

void mytestdialog::silence()
{
    if (moback)
        moback->stop();
    if (myapp)
        myapp->setmappsm(false);
    globals().setgpractice(false);
}

void mytestdialog::endedbyentry()
{
    txthint->hide();
    txthint->setEnabled(false);
    if (!mquiz.testopt)
        setFocus();
}

bool mytestdialog::inputenabled(const QWidget *w) const
{
    using control = answercycle::control;
    for (control c : answercycle::cycle())
        if (w == controlwidget(c))
            return mcycle.enabled(c);
    for (int n = 1; n <= 3; ++n)
        if (w == entry(n))
            return mcycle.entryenabled(n);
    if (w == chksilent1)
        return mcycle.switchenabled();
    if (auto *group = qobject_cast<const myoptiongroup *>(w))
        return group && mcycle.enabled(control::optiona);
    return !mcycle.panel();
}

QWidget *mytestdialog::controlwidget(answercycle::control c) const
{
    switch (c) {
    case answercycle::control::hint:
        return Showhint;
    case answercycle::control::sound:
        return chksilent;
    case answercycle::control::next:
        return nextquestion;
    case answercycle::control::options:
        return closebutton();
    default:
        return nullptr;
    }
}

void mytestdialog::focus(answercycle::control c)
{
    // The control takes the focus as it stands now.
    render();
    if (QWidget *w = controlwidget(c))
        w->setFocus(Qt::OtherFocusReason);
}

void mytestdialog::focusentry(int n)
{
    render();
    if (mycommandbutton *b = entry(n))
        b->setFocus(Qt::OtherFocusReason);
}

void mytestdialog::render()
{
    const answercycle &c = mcycle;
    if (c.optionsreadclose())
        closebutton()->setText(QStringLiteral("Close"));
    lblEndGame->setEnabled(c.entryenabled(2));
    MylabelE->setEnabled(c.entryenabled(2));

    // The backdrop comes before the controls behind it close, and the panel
    // goes before they open again, so a focus that leaves a closing control
    // never lands in the panel, nor behind it.
    const bool opening = c.panel() && !mshownpanel;
    const bool closing = !c.panel() && mshownpanel;
    mshownpanel = c.panel();
    if (opening) {
        ContBack->setGeometry(rect());
        ContBack->show();
        ContBack->raise();
    } else if (closing) {
        ContOptions->hide();
        ContBack->hide();
    }
    // In one pass, in the order the dialog holds them: every command
    // button, every check box and every option group.
    QList<QWidget *> inputs;
    for (auto *w : findChildren<mycommandbutton *>())
        inputs << w;
    for (auto *w : findChildren<mycheckbox *>())
        inputs << w;
    for (auto *w : findChildren<myoptiongroup *>())
        inputs << w;
    for (QWidget *w : inputs)
        w->setEnabled(inputenabled(w));
    if (opening) {
        ContOptions->show();
        ContOptions->raise();
    }

    Mucontainer2->setVisible(c.hintbox());
    if (c.hintbox())
        Mucontainer2->raise();

    if (c.calloutshown() != mshowncallout) {
        mshowncallout = c.calloutshown();
        switch (mshowncallout) {
        case answercycle::callout::none:
            hidecallout();
            break;
        case answercycle::callout::correct:
            showcallout(mcorrectpicture, c.callouttext(), QColor(51, 102, 51));
            break;
        case answercycle::callout::gameover:
            showcallout(mgameoverpicture, c.callouttext(), white, true);
            break;
        default:
            showcallout(mincorrectpicture, c.callouttext(), QColor());
            break;
        }
    }

    // Each timer follows the cycle; a callout that follows another starts
    // its three seconds afresh.
    if (c.countdownruns() != Myquiztimer1->isticking()) {
        if (c.countdownruns())
            Myquiztimer1->starttimer();
        else
            Myquiztimer1->stop();
    }
    if (!c.callouttimerruns())
        tmrGreet->stop();
    else if (!tmrGreet->isActive() || c.calloutstarts() != mcalloutstarts)
        tmrGreet->start();
    mcalloutstarts = c.calloutstarts();
}

QString mytestdialog::soundfile(const QString &name)
{
    const QString path = name.isEmpty() ? QString() : pathresolver::resolve(name);
    if (!path.isEmpty())
        audio::preloadsound(path);
    return path;
}

namespace {

void playone(const QString &path)
{
    if (!path.isEmpty())
        audio::playsound(path);
}

} // namespace

void mytestdialog::playapplause()
{
    playone(mapplausefile);
}

void mytestdialog::playregret()
{
    playone(mregretfile);
}

void mytestdialog::dobackground()
{
    if (!moback)
        return;
    if (moback->enabled()) {
        moback->setenabled(false);
        moback->setloop(true);
        if (!mlvolume)
            moback->setvolume(-2000);
        moback->setfile(pathresolver::locate(mquiz.bacpath));
        mmusicfile = true;
    } else {
        moback->setenabled(true);
    }
    if (!mlvolume)
        fadestep();
    moback->play();
}

void mytestdialog::fadestep()
{
    if (!moback || mlvolume)
        return;
    const int v = moback->volume();
    if (v >= -200) {
        moback->setvolume(0);
        mlvolume = true;
    } else {
        moback->setvolume(v + 200);
    }
}

void mytestdialog::countdownticked()
{
    if (!mlvolume && moback && mmusicfile)
        fadestep();
}

void mytestdialog::switchclick()
{
    if (chksilent1->isChecked()) {
        dobackground();
    } else if (moback) {
        moback->stop();
        moback->setenabled(false);
    }
}

void mytestdialog::soundclick()
{
    switchclick();
}

void mytestdialog::greettick()
{
    QPalette p = lblGreet->palette();
    p.setColor(QPalette::WindowText, red);
    lblGreet->setPalette(p);
}

void mytestdialog::showcallout(const QString &picture, const QString &text, const QColor &colour,
                               bool textvisible)
{
    imgGreet->setpicture(picture);
    lblGreet->setText(text);
    if (colour.isValid()) {
        QPalette p = lblGreet->palette();
        p.setColor(QPalette::WindowText, colour);
        lblGreet->setPalette(p);
    }
    lblGreet->setVisible(textvisible);
    imgGreet->show();
    imgGreet->raise();
}

void mytestdialog::hidecallout()
{
    imgGreet->hide();
    lblGreet->hide();
    QPalette p = lblGreet->palette();
    p.setColor(QPalette::WindowText, red);
    lblGreet->setPalette(p);
}

mycommandbutton *mytestdialog::entry(int n) const
{
    switch (n) {
    case 1:
        return cmdoptionSummary;
    case 2:
        return cmdoptionEndTest;
    case 3:
        return cmdoptionClose;
    }
    return nullptr;
}

void mytestdialog::highlightentry(int n, bool focused)
{
    myshape *bars[] = {lblS, lblE, lblC};
    if (n < 1 || n > 3)
        return;
    if (focused) {
        for (int i = 0; i < 3; ++i)
            bars[i]->setVisible(i == n - 1);
        bars[n - 1]->setfillcolor(grey);
    } else {
        bars[n - 1]->setfillcolor(white);
        bars[n - 1]->hide();
    }
}

void mytestdialog::placepanel() {}

void mytestdialog::watch(QWidget *w)
{
    if (w->property("quiz_watched").toBool())
        return;
    w->setProperty("quiz_watched", true);
    w->installEventFilter(this);
}

void mytestdialog::watchall()
{
    watch(this);
    for (QWidget *w : findChildren<QWidget *>())
        watch(w);
}

bool mytestdialog::previewkey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (panelopen()) {
        if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
            return true;
        if (mods == Qt::ControlModifier || mods == Qt::AltModifier)
            return true;
        if (event->key() == Qt::Key_Escape) {
            closepanel();
            return true;
        }
        const QString text = event->text();
        if (text.size() == 1 && text.at(0).isPrint()) {
            const QChar c = text.at(0).toUpper();
            if (c == QLatin1Char('M')) {
                cmdoptionSummary->click();
                return true;
            }
            if (c == QLatin1Char('E')) {
                if (mcycle.entryenabled(2))
                    cmdoptionEndTest->click();
                return true;
            }
            if (c == QLatin1Char('C')) {
                cmdoptionClose->click();
                return true;
            }
        }
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
            int at = 0;
            for (int n = 1; n <= 3; ++n)
                if (entry(n)->hasFocus())
                    at = n;
            focusentry(mcycle.entrystep(at, event->key() == Qt::Key_Down));
            return true;
        }
        return false;
    }
    if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        // The hint box goes first; only then does Esc ask to quit.
        const bool ask = mcycle.escape();
        render();
        if (ask && askquit())
            onselect(3);
        return true;
    }
    return false;
}

bool mytestdialog::askquit()
{
    // The question may stay on screen a while; the quiz must not run out
    // behind it, or No would return to a question already lost.
    mcycle.asking(true);
    render();
    const bool yes = messagebox::show(QStringLiteral("Do you want to quit this quiz?"),
                                      QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::NoButton, this) == QMessageBox::Yes;
    mcycle.asking(false);
    render();
    return yes;
}

bool mytestdialog::standingover() const
{
    if (!isVisible())
        return false;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && (qobject_cast<frmhelp *>(w) || qobject_cast<frmerrlog *>(w)))
            return true;
    return false;
}

bool mytestdialog::queryunload()
{
    if (askquit())
        onselect(3);
    // Either released by now or kept open: the close itself is never taken.
    return false;
}

bool mytestdialog::previewwants(QKeyEvent *event)
{
    // With the panel open, the panel's letters and Esc are its own.
    return panelopen() || event->key() == Qt::Key_Escape;
}

bool mytestdialog::eventFilter(QObject *watched, QEvent *event)
{
    // The entry labels and underlines stand for their entry buttons.
    if (auto *w = qobject_cast<QWidget *>(watched); w && w->parent() == ContOptions) {
        int n = 0;
        if (w == lblSummary || w == MylabelM)
            n = 1;
        else if (w == lblEndGame || w == MylabelE)
            n = 2;
        else if (w == lbloptionClose || w == MylabelC)
            n = 3;
        if (n != 0) {
            if (event->type() == QEvent::Enter && mcycle.entryenabled(n))
                focusentry(n);
            if (event->type() == QEvent::MouseButtonRelease &&
                static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                if (mcycle.entryenabled(n))
                    entry(n)->click();
                return true;
            }
        }
    }
    if (watched == ContBack && event->type() == QEvent::MouseButtonRelease) {
        closepanel();
        return true;
    }
    for (int n = 1; n <= 3; ++n) {
        if (watched == entry(n)) {
            if (event->type() == QEvent::FocusIn)
                highlightentry(n, true);
            else if (event->type() == QEvent::FocusOut)
                highlightentry(n, false);
        }
    }

    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        // Each key is previewed once, at the control that receives it first.
        QWidget *focus = QApplication::focusWidget();
        const bool first =
            watched == focus || (watched == this && (!focus || focus->window() != this));
        if (first) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (event->type() == QEvent::ShortcutOverride) {
                if (previewwants(key)) {
                    key->accept();
                    return true;
                }
            } else if (previewkey(key)) {
                return true;
            }
        }
        // The hint box's text only shows the hint: it swallows every key.
        if (watched == txtMsg && event->type() == QEvent::KeyPress)
            return true;
    }
    return mydialogwithclose::eventFilter(watched, event);
}

void mytestdialog::keyPressEvent(QKeyEvent *event)
{
    // Esc belongs to the key preview, never to the close button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    mydialogwithclose::keyPressEvent(event);
}
