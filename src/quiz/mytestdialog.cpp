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
#include "shell/baseapp.h"
#include "shell/formlauncher.h"
#include "shell/frmerrlog.h"
#include "shell/frmhelp.h"
#include "shell/globals.h"
#include "shell/keepbackup.h"
#include "shell/messagebox.h"
#include "userdata/progress.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

const QColor red(255, 0, 0);
const QColor white(255, 255, 255);
const QColor grey(192, 192, 192);

template <typename T> T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

mytestdialog::mytestdialog(QWidget *parent) : mydialogwithclose(parent)
{
    // No title bar, no close in the frame, not movable and, unlike the base
    // dialog, not kept on top.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);

    myclosebutton *options = closebutton();
    options->setText(QStringLiteral("&Options "));
    const QString arrow = pathresolver::resolve(QStringLiteral("graphics\\uparrow.bmp"));
    if (!arrow.isEmpty())
        options->setIcon(QIcon(arrow));
    options->setcancel(false);
    options->setclickaction([this] { openpanel(); });

    Myquiztimer1 = named(new myquiztimer(this), "Myquiztimer1");
    Myquiztimer1->setcaption(QStringLiteral("Time Left"));
    score = named(new myquiztimer(this), "score");
    score->setcaption(QStringLiteral("Score"));
    score->settimelimit(0);
    qcounter = named(new myquiztimer(this), "qcounter");
    qcounter->setcaption(QStringLiteral("Vocab Item"));
    qcounter->setborder(false);
    qcounter->setcountertext(QString());

    nextquestion = named(new mycommandbutton(QStringLiteral("&Next"), this), "nextquestion");
    Showhint = named(new mycommandbutton(QStringLiteral("&Hint"), this), "Showhint");
    txthint = named(new mylabel(this), "txthint");
    txthint->setWordWrap(true);

    Mucontainer2 = named(new mucontainer(this), "Mucontainer2");
    Mucontainer2->setFrameShape(QFrame::Box);
    txtMsg = named(new myeditbox(Mucontainer2), "txtMsg");
    txtMsg->setReadOnly(true);
    txtMsg->setenableshortcutmenu(false);
    txtMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtMsg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Mucontainer2->hide();

    chksilent = named(new mycommandbutton(QStringLiteral("&Sound"), this), "chksilent");
    chksilent1 = named(new mycheckbox(QStringLiteral("Sound"), this), "chksilent1");
    shpSound = named(new myshape(this), "shpSound");
    shpSound->hide();

    imgGreet = named(new myimage(this), "imgGreet");
    imgGreet->setpicture(QStringLiteral("graphics\\callout_incorrect.gif"));
    imgGreet->hide();
    lblGreet = named(new mylabel(imgGreet), "lblGreet");
    lblGreet->setWordWrap(true);
    lblGreet->setAlignment(Qt::AlignCenter);
    lblGreet->hide();
    tmrGreet = named(new mytimer(this), "tmrGreet");
    tmrGreet->setInterval(3000);

    ContBack = named(new mucontainer(this), "ContBack");
    ContBack->setFrameShape(QFrame::NoFrame);
    ContBack->hide();
    ContOptions = named(new mucontainer(this), "ContOptions");
    ContOptions->setFrameShape(QFrame::Box);
    ContOptions->setAutoFillBackground(true);
    ContOptions->hide();
    ContOptions->resize(184, 96);

    const char *buttons[] = {"cmdoptionSummary", "cmdoptionEndTest", "cmdoptionClose"};
    const char *captions[] = {"Summary and More...", "End Game and Show Answer", "Close"};
    const char *labels[] = {"lblSummary", "lblEndGame", "lbloptionClose"};
    const char *lines[] = {"MylabelM", "MylabelE", "MylabelC"};
    const char *bars[] = {"lblS", "lblE", "lblC"};
    mycommandbutton **entrybuttons[] = {&cmdoptionSummary, &cmdoptionEndTest, &cmdoptionClose};
    mylabel **entrylabels[] = {&lblSummary, &lblEndGame, &lbloptionClose};
    mylabel **entrylines[] = {&MylabelM, &MylabelE, &MylabelC};
    myshape **entrybars[] = {&lblS, &lblE, &lblC};
    for (int i = 0; i < 3; ++i) {
        const QRect row(4, 4 + i * 30, 176, 28);
        myshape *bar = named(new myshape(ContOptions), bars[i]);
        bar->setGeometry(row);
        bar->setborderwidth(0);
        bar->setfillcolor(white);
        bar->hide();
        // The entry button carries the focus and the work; the label over it
        // is what the user reads and clicks.
        auto *button =
            named(new mycommandbutton(QLatin1String(captions[i]), ContOptions), buttons[i]);
        button->setGeometry(row);
        button->setFlat(true);
        // Only the label and the highlight bar show; the button under them
        // takes the focus and the keys.
        auto *invisible = new QGraphicsOpacityEffect(button);
        invisible->setOpacity(0.0);
        button->setGraphicsEffect(invisible);
        auto *label =
            named(new mylabel(QStringLiteral("    ") + QLatin1String(captions[i]), ContOptions),
                  labels[i]);
        label->setGeometry(row);
        QFont small = label->font();
        small.setPixelSize(11);
        label->setFont(small);
        // The underline goes under the entry's key letter: the last letter
        // of its underline's name (M, E, C).
        const QChar key = QLatin1Char(lines[i][qstrlen(lines[i]) - 1]);
        const QString shown = label->text();
        const int at = std::max(0, int(shown.indexOf(key)));
        auto *line = named(new mylabel(QStringLiteral("_"), ContOptions), lines[i]);
        line->setFont(small);
        line->setGeometry(row.left() + label->fontMetrics().horizontalAdvance(shown.left(at)),
                          row.top() + 2, 10, row.height() - 2);
        label->raise();
        line->raise();
        for (QWidget *w : {static_cast<QWidget *>(label), static_cast<QWidget *>(line)}) {
            w->setCursor(Qt::PointingHandCursor);
            w->installEventFilter(this);
        }
        *entrybuttons[i] = button;
        *entrylabels[i] = label;
        *entrylines[i] = line;
        *entrybars[i] = bar;
        const int n = i + 1;
        connect(button, &QPushButton::clicked, this, [this, n] {
            // Close ends the quiz for good, as the quit button does: it asks
            // first, and No leaves the panel as it was.
            if (n == 3 && !askquit()) {
                focusentry(3);
                return;
            }
            ContOptions->hide();
            onselect(n);
        });
    }
    ContBack->installEventFilter(this);

    connect(Myquiztimer1, &myquiztimer::timeout, this, [this] { timeout(); });
    // Reading the help, or an error report, costs no time of the question.
    Myquiztimer1->sethold([this] { return standingover(); });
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
    mgreetproc.clear();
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

bool mytestdialog::panelopen() const
{
    return ContOptions->isVisibleTo(this);
}

void mytestdialog::setquestion()
{
    if (mquiz.singleque) {
        ++mcurrentque;
        qcounter->setcountertext(QStringLiteral("%1/%2").arg(mcurrentque).arg(mtotalque));
    }
    Myquiztimer1->stop();
    Myquiztimer1->settimelimit(mtimeperque);
    Myquiztimer1->starttimer();
    mmregrets = true;
    mmapplause = true;
    mmwaitwind = true;
}

void mytestdialog::nextques(const QString &source)
{
    const QString s = source.isEmpty() ? QStringLiteral("Normal") : source;
    if (mcurrentque == mtotalque) {
        disablenext();
        onselect(2);
        return;
    }
    mblnendtest = false;
    setpanelentry2(true);
    if (!movenext()) {
        endtest(s);
        return;
    }
    setquestion();
    resethint();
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

void mytestdialog::showright()
{
    sethintbox(false);
    if (nextquestion->isEnabled())
        nextquestion->setFocus();
    else
        closebutton()->setFocus();
    if (!mquiz.singleque) {
        closebutton()->setText(QStringLiteral("Close"));
        closebutton()->setFocus();
    }
}

void mytestdialog::timeout()
{
    sethintbox(false);
    mblnendtest = true;
}

void mytestdialog::endtest(const QString &endtype)
{
    Q_UNUSED(endtype)
    // A quiz played to its end goes into the user's record of progress.
    const progress::recorded kept =
        progress::recordresult(session(), mqid, myapp ? myapp->username() : QString(), mkind);
    if (!kept.failure.isEmpty())
        messagebox::exclamation(kept.failure, this);
    if (kept.added)
        keepbackup(this);
    mgreetproc = QStringLiteral("endtest");
    tmrGreet->stop();
    sethintbox(false);
    if (mquiz.singleque)
        showright();
    disablenext();
    showcallout(mgameoverpicture, QStringLiteral("\nQuiz Over!"), white, true);
    tmrGreet->start();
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

void mytestdialog::doapplause()
{
    if (!mmapplause)
        return;
    Myquiztimer1->stop();
    playone(mapplausefile);
    mmapplause = false;
    if (mquiz.singleque)
        showcallout(mcorrectpicture, QStringLiteral("\nCorrect Answer, Well Done!"),
                    QColor(51, 102, 51));
}

void mytestdialog::doregrets()
{
    if (!mmregrets)
        return;
    Myquiztimer1->stop();
    playone(mregretfile);
    mmregrets = false;
}

void mytestdialog::dispwait()
{
    if (!mmwaitwind || mtotalque == mcurrentque)
        return;
    showcallout(mincorrectpicture, QStringLiteral("\nPlease see the Correct Answer!"), QColor());
    tmrGreet->start();
    mgreetproc = QStringLiteral("dispwait");
    mmwaitwind = false;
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

void mytestdialog::nextclick()
{
    dispwait();
    sethintbox(false);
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

bool mytestdialog::calloutshowing() const
{
    return imgGreet->isVisibleTo(this);
}

void mytestdialog::sethintbox(bool visible)
{
    Mucontainer2->setVisible(visible);
    if (visible)
        Mucontainer2->raise();
}

bool mytestdialog::hintboxshowing() const
{
    return Mucontainer2->isVisibleTo(this);
}

void mytestdialog::setpanelentry2(bool enabled)
{
    cmdoptionEndTest->setEnabled(enabled);
    lblEndGame->setEnabled(enabled);
    MylabelE->setEnabled(enabled);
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

void mytestdialog::focusentry(int n)
{
    if (mycommandbutton *b = entry(n))
        b->setFocus(Qt::OtherFocusReason);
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

void mytestdialog::setinputclasses(bool enabled)
{
    QList<QWidget *> all;
    for (auto *w : findChildren<mycommandbutton *>())
        all << w;
    for (auto *w : findChildren<mycheckbox *>())
        all << w;
    for (auto *w : findChildren<myoptiongroup *>())
        all << w;
    for (QWidget *w : all) {
        if (enabled) {
            // Controls that were unavailable before the panel opened (Next
            // on the last question, a Sound button switched off for good)
            // stay so.
            if (w->property("panel_disabled").toBool()) {
                w->setProperty("panel_disabled", QVariant());
                w->setEnabled(true);
            }
        } else if (w->isEnabled()) {
            w->setProperty("panel_disabled", true);
            w->setEnabled(false);
        }
    }
}

void mytestdialog::setavailable(QWidget *w, bool enabled)
{
    if (panelopen()) {
        // Kept in the mark that closing the panel reads.
        w->setProperty("panel_disabled", enabled ? QVariant(true) : QVariant());
        w->setEnabled(false);
        return;
    }
    w->setEnabled(enabled);
}

void mytestdialog::disablenext()
{
    // Next may be switched off while the options panel holds it disabled (a
    // callout that ends behind the panel brings the last question); closing
    // the panel must not bring it back.
    setavailable(nextquestion, false);
}

void mytestdialog::placepanel() {}

void mytestdialog::openpanel()
{
    if (panelopen())
        return;
    showstandardstatus();
    ContBack->setGeometry(rect());
    ContBack->show();
    ContBack->raise();
    setinputclasses(false);
    for (int n = 1; n <= 3; ++n)
        entry(n)->setEnabled(true);
    lblEndGame->setEnabled(true);
    MylabelE->setEnabled(true);
    ContOptions->show();
    ContOptions->raise();
    if (mblnendtest)
        setpanelentry2(false);
    focusentry(1);
}

void mytestdialog::closepanel()
{
    ContOptions->hide();
    ContBack->hide();
    setinputclasses(true);
    if (mblnendtest)
        for (auto *g : findChildren<myoptiongroup *>())
            g->setEnabled(false);
    closebutton()->setFocus();
}

void mytestdialog::onselect(int iopt)
{
    ContBack->hide();
    ContOptions->hide();
    setinputclasses(true);
    tmrGreet->stop();
    Myquiztimer1->stop();
    if (moback)
        moback->stop();
    if (myapp)
        myapp->setmappsm(false);
    globals().setgpractice(false);

    switch (iopt) {
    case 1: {
        if (!mblnendtest)
            timeout();
        replacevalues();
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
        break;
    }
    case 2:
        if (!mblnendtest)
            timeout();
        replacevalues();
        mblnendtest = true;
        endtest(QStringLiteral("Normal"));
        txthint->hide();
        txthint->setEnabled(false);
        if (mquiz.singleque) {
            nextquestion->setVisible(true);
            disablenext();
        }
        if (!mquiz.testopt)
            setFocus();
        break;
    case 3:
        hide();
        release();
        break;
    default:
        break;
    }
}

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
                if (cmdoptionEndTest->isEnabled())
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
            const int step = event->key() == Qt::Key_Up ? -1 : 1;
            int next = at == 0 ? 1 : at;
            for (int tries = 0; tries < 3; ++tries) {
                next = (next - 1 + step + 3) % 3 + 1;
                if (entry(next)->isEnabled())
                    break;
            }
            focusentry(next);
            return true;
        }
        return false;
    }
    if (event->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
        if (hintboxshowing()) {
            sethintbox(false);
            return true;
        }
        if (askquit())
            onselect(3);
        return true;
    }
    return false;
}

bool mytestdialog::askquit()
{
    // The question may stay on screen a while; the quiz must not run out
    // behind it, or No would return to a question already lost.
    const bool counting = Myquiztimer1->isticking();
    const bool callout = tmrGreet->isActive();
    Myquiztimer1->stop();
    tmrGreet->stop();
    const bool yes = messagebox::show(QStringLiteral("Do you want to quit this quiz?"),
                                      QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
                                      QMessageBox::NoButton, this) == QMessageBox::Yes;
    if (!yes) {
        if (counting)
            Myquiztimer1->starttimer();
        if (callout)
            tmrGreet->start();
    }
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
            if (event->type() == QEvent::Enter && entry(n)->isEnabled())
                focusentry(n);
            if (event->type() == QEvent::MouseButtonRelease &&
                static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                if (entry(n)->isEnabled())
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
