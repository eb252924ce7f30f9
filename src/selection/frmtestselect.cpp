#include "selection/frmtestselect.h"

#include "controls/mycheckbox.h"
#include "controls/myclosebutton.h"
#include "controls/mycombobox.h"
#include "controls/mycommandbutton.h"
#include "controls/myimage.h"
#include "controls/mylabel.h"
#include "controls/mytextbox.h"
#include "controls/mytimer.h"
#include "selection/criteriafile.h"
#include "shell/formlauncher.h"
#include "shell/globals.h"
#include "shell/helpkey.h"
#include "shell/mainwindow.h"
#include "shell/messagebox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QTimer>

using namespace selection;

namespace {

constexpr int helptopic = 36;
const QString rangecaption = QStringLiteral("( 15 - 60 Seconds)");

bool isformvalue(const QVariant &v)
{
    return v.isValid() && !v.isNull() && v.typeId() != QMetaType::Bool;
}

// A key that the time box lets through when no Ctrl, Alt or Shift is held.
bool timekeypasses(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return true;
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Backspace:
        return true;
    default:
        return false;
    }
}

bool realfocuschange(const QFocusEvent *e)
{
    // A popup (the shortcut menu, the year list's drop-down) or another
    // window taking the focus is no leaving of the control.
    return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}

} // namespace

frmtestselect::frmtestselect(const QVariantList &args, QWidget *parent) : mydialog(parent)
{
    setObjectName(QStringLiteral("frmtestselect"));
    // Modeless, not kept on top, and without the what's-this button.
    setModal(false);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    const QVariant filt = args.value(0);
    msilent = args.value(1).toBool();
    const QVariant greet = args.value(5);
    mshowcri = args.value(6).toBool();
    if (args.size() > 7 && args.at(7).toInt() > 0)
        mtformatid = args.at(7).toInt();
    mcallingform = qobject_cast<QWidget *>(args.value(8).value<QObject *>());
    mokclicked = false;

    setWindowTitle(QStringLiteral("Selection Criteria to Start"));
    if (greet.typeId() == QMetaType::QString)
        mcshowgreet = greet.toString();
    mfilterid = isformvalue(filt) ? filt.toLongLong() : 0;

    buildcontrols();
    connect(this, &myform::released, this, &frmtestselect::closingsteps);
    datainit();
    managecontrols();
    mminque =
        session().value(QStringLiteral("SELECT minque FROM config ORDER BY rowid LIMIT 1")).toInt();
    mmaxque =
        session().value(QStringLiteral("SELECT maxque FROM config ORDER BY rowid LIMIT 1")).toInt();
    if (msilent) {
        applycriteriafile();
        return;
    }
    validateformat();
    if (mshowcri) {
        mchksilent->setEnabled(false);
        mcmdstart->setEnabled(false);
        mcmdreset->setEnabled(false);
        mcmdCancel->setText(QStringLiteral("Close"));
    }
    choosefirstformat();
    if (mtxttimelimit->text().toInt() == 0)
        mtxttimelimit->setText(QString::number(mformat.timeperque));
    mactualtime = mtxttimelimit->text().toInt();
    helpkey::instance().bind(helptopic);
    mready = true;
    (mshowcri ? static_cast<QWidget *>(mcmdCancel) : mcombo3)->setFocus();
}

QWidget *frmtestselect::launch(const QVariantList &args, QWidget *caller)
{
    Q_UNUSED(caller); // the calling form, when there is one, is the ninth value
    auto *form = new frmtestselect(args);
    if (form->silent())
        form->startaction();
    else
        form->show();
    return form;
}

void frmtestselect::buildcontrols()
{
    auto label = [this](const QString &name, const QString &text, const QRect &where) {
        auto *l = new mylabel(text, this);
        l->setObjectName(name);
        l->setGeometry(where);
        return l;
    };
    auto button = [this](const QString &name, const QString &text, int x) {
        auto *b = new mycommandbutton(text, this);
        b->setObjectName(name);
        b->setGeometry(x, 256, 84, 28);
        b->setAutoDefault(false);
        return b;
    };

    mMylabel1 = label(QStringLiteral("Mylabel1"),
                      QStringLiteral("To Start the Quiz, select between a World Cup Year and / or "
                                     "Keywords like the name of a cricketer, and click the OK "
                                     "button."),
                      QRect(16, 10, 448, 40));
    mMylabel1->setWordWrap(true);
    mlblMsg2 = label(QStringLiteral("lblMsg2"),
                     QStringLiteral("Depending on your selection, a maximum of 10 Questions are "
                                    "brought forth per quiz."),
                     QRect(16, 52, 448, 34));
    mlblMsg2->setWordWrap(true);

    mMylabel5 = label(QStringLiteral("Mylabel5"), QStringLiteral("&World Cup Year :"),
                      QRect(16, 94, 140, 24));
    mcombo3 = new mycombobox(this);
    mcombo3->setObjectName(QStringLiteral("combo3"));
    mcombo3->setGeometry(160, 94, 150, 24);
    mMylabel5->setBuddy(mcombo3);

    mlblKeywords = label(QStringLiteral("lblKeywords"), QStringLiteral("&Keywords :"),
                         QRect(16, 126, 140, 24));
    mkeywords = new mytextbox(this);
    mkeywords->setObjectName(QStringLiteral("MytextboxKeywords"));
    mkeywords->setselectonentry(true);
    mkeywords->setGeometry(160, 126, 304, 24);
    mlblKeywords->setBuddy(mkeywords);

    mMylabel15 = label(QStringLiteral("Mylabel15"), QStringLiteral("Time per &Question :"),
                       QRect(16, 158, 140, 24));
    mtxttimelimit = new mytextbox(this);
    mtxttimelimit->setObjectName(QStringLiteral("txttimelimit"));
    mtxttimelimit->setGeometry(160, 158, 40, 24);
    mtxttimelimit->setMaxLength(2);
    mtxttimelimit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), this));
    mMylabel15->setBuddy(mtxttimelimit);
    mlblrange = label(QStringLiteral("lblrange"), rangecaption, QRect(208, 158, 180, 24));

    mMylabel10 = label(QStringLiteral("Mylabel10"), QStringLiteral("Test &Format :"),
                       QRect(16, 190, 140, 24));
    mformats = new mycombobox(this);
    mformats->setObjectName(QStringLiteral("Mycombobox1"));
    mformats->setGeometry(160, 190, 200, 24);
    mformats->setEnabled(false);
    mformats->setFocusPolicy(Qt::NoFocus);
    mMylabel10->setBuddy(mformats);
    mMylabel10->hide();
    mformats->hide();

    mchksilent = new mycheckbox(QStringLiteral("&Play Background Music"), this);
    mchksilent->setObjectName(QStringLiteral("chksilent"));
    mchksilent->setGeometry(160, 222, 250, 24);
    mchksilent->setChecked(true);

    mcmdstart = button(QStringLiteral("cmdstart"), QStringLiteral("OK"), 60);
    mcmdstart->setDefault(true);
    // The close button, without its question, doing the form's Cancel.
    mcmdCancel = new myclosebutton(this);
    mcmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    mcmdCancel->setText(QStringLiteral("Cancel"));
    mcmdCancel->setGeometry(154, 256, 84, 28);
    mcmdCancel->setAutoDefault(false);
    mcmdCancel->setconfirmbeforeclose(false);
    mcmdCancel->setcancel(true);
    mcmdCancel->setclickaction([this] { cancel(); });
    mcmdHelp = button(QStringLiteral("cmdHelp"), QStringLiteral("&Help"), 248);
    mcmdreset = button(QStringLiteral("cmdreset"), QStringLiteral("&Reset"), 342);

    mimggreet = new myimage(this);
    mimggreet->setObjectName(QStringLiteral("MyImgGreet"));
    mimggreet->setGeometry(110, 92, 260, 110);
    const QString colour = gskincolor.trimmed().toUpper();
    mimggreet->setpicture(
        colour == QLatin1String("ORANGE")  ? QStringLiteral("GRAPHICS\\CALLOUT_ORANGE.GIF")
        : colour == QLatin1String("GREEN") ? QStringLiteral("GRAPHICS\\CALLOUT_GREEN.GIF")
                                           : QStringLiteral("graphics\\callout_grass.gif"));
    mimggreet->hide();
    mlblmsggreet = label(QStringLiteral("lblMsgGreet"), QString(), QRect(124, 100, 232, 90));
    mlblmsggreet->setWordWrap(true);
    mlblmsggreet->setAlignment(Qt::AlignCenter);
    // The grass callout carries white text, the light ones navy.
    mlblmsggreet->setStyleSheet(colour == QLatin1String("ORANGE") ||
                                        colour == QLatin1String("GREEN")
                                    ? QStringLiteral("color: #1b2a4a; font-weight: bold;")
                                    : QStringLiteral("color: white; font-weight: bold;"));
    mlblmsggreet->hide();

    mtmrgreet = new mytimer(this);
    mtmrgreet->setObjectName(QStringLiteral("MyTmrGreet"));
    mtmrgreet->setInterval(2000);
    connect(mtmrgreet, &QTimer::timeout, this, &frmtestselect::greettick);

    setTabOrder(mcombo3, mkeywords);
    setTabOrder(mkeywords, mtxttimelimit);
    setTabOrder(mtxttimelimit, mchksilent);
    setTabOrder(mchksilent, mcmdstart);
    setTabOrder(mcmdstart, mcmdCancel);
    setTabOrder(mcmdCancel, mcmdHelp);
    setTabOrder(mcmdHelp, mcmdreset);

    for (QWidget *w : {static_cast<QWidget *>(mcombo3), static_cast<QWidget *>(mkeywords),
                       static_cast<QWidget *>(mtxttimelimit), static_cast<QWidget *>(mchksilent),
                       static_cast<QWidget *>(mcmdstart), static_cast<QWidget *>(mcmdCancel),
                       static_cast<QWidget *>(mcmdHelp), static_cast<QWidget *>(mcmdreset),
                       static_cast<QWidget *>(mlblmsggreet)})
        w->installEventFilter(this);

    connect(mcmdstart, &QPushButton::clicked, this, &frmtestselect::startaction);
    connect(mcmdHelp, &QPushButton::clicked, this, &frmtestselect::help);
    connect(mcmdreset, &QPushButton::clicked, this, &frmtestselect::reset);
    connect(mimggreet, &myimage::clicked, this, [this] {
        if (mtmrgreet->isActive())
            greettick();
    });
    // A year the user chooses, with the mouse or the arrow keys, goes into
    // the criteria record at once; the years the form shows while it opens
    // are not choices.
    connect(mcombo3, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (mready && index >= 0)
            saveval(QStringLiteral("ageid"), mcombo3->itemData(index));
    });
    connect(mformats, &QComboBox::activated, this, [this](int index) {
        mformat = loadformat(session(), mformats->itemData(index).toInt());
    });

    setFixedSize(480, 300);
}

void frmtestselect::datainit()
{
    if (myapp)
        myapp->setistest(true);
    const bool istest = myapp ? myapp->istest() : true;
    if (!msilent) {
        mMylabel10->show();
        mformats->show();
    }
    const int offered =
        session().value(QStringLiteral("SELECT COUNT(*) FROM testformat WHERE istest = 1")).toInt();
    for (const QVariantMap &row : session().select(
             QStringLiteral("SELECT tformatid, testtype FROM testformat ORDER BY tformatid")))
        mformats->addItem(row.value(QStringLiteral("testtype")).toString(),
                          row.value(QStringLiteral("tformatid")).toInt());
    mformats->setCurrentIndex(-1);
    if (!msilent)
        mformats->setCurrentIndex(mformats->findData(mtformatid));
    mformat = loadformat(session(), mtformatid);
    fillyears();

    if (mfilterid == 0) {
        mopened = QDateTime::currentDateTime();
        mfilterid = appendcriteria(session(), istest, mformats->currentText(), mopened);
        mnewrecord = true;
    } else {
        const storedcriteria c = loadcriteria(session(), mfilterid);
        mkeywords->setText(c.keywords);
        showyear(c.ageid);
        mtxttimelimit->setText(QString::number(c.time));
        mchksilent->setChecked(c.music);
        mformat = loadformat(session(), c.tformatid);
        mformats->setCurrentIndex(mformats->findData(c.tformatid));
        mopened = c.datetime;
        mnewrecord = false;
    }
    if (offered == 1) {
        mMylabel10->hide();
        mformats->hide();
        // The music box takes the row the format list leaves empty, and the
        // buttons close up behind it.
        const int row = mchksilent->y() - mformats->y();
        mchksilent->move(mchksilent->x(), mformats->y());
        for (QWidget *b : {static_cast<QWidget *>(mcmdstart), static_cast<QWidget *>(mcmdCancel),
                           static_cast<QWidget *>(mcmdHelp), static_cast<QWidget *>(mcmdreset)})
            b->move(b->x(), b->y() - row);
        setFixedSize(width(), height() - row);
    }
}

void frmtestselect::fillyears()
{
    for (const QVariantMap &row : session().select(
             QStringLiteral("SELECT agegrpid, agegrpdesc FROM agegroup ORDER BY agegrpdesc")))
        mcombo3->addItem(row.value(QStringLiteral("agegrpdesc")).toString(),
                         row.value(QStringLiteral("agegrpid")).toInt());
    mcombo3->setCurrentIndex(-1);
}

void frmtestselect::showyear(int ageid)
{
    // 1 is the criteria record's "no year".
    mcombo3->setCurrentIndex(ageid == 1 ? -1 : mcombo3->findData(ageid));
}

void frmtestselect::validateformat()
{
    // The tables take no null: an empty text goes in as an empty string.
    const QString shown =
        mformats->currentText().isNull() ? QStringLiteral("") : mformats->currentText();
    session().bufferupdate(QStringLiteral("testfilter"),
                           {{QStringLiteral("eachans"), mformat.eachans},
                            {QStringLiteral("allans"), mformat.allans},
                            {QStringLiteral("tformatid"), mformat.tformatid},
                            {QStringLiteral("testtype"), shown}},
                           QStringLiteral("filterid = ?"), {mfilterid});
    if (!mshowcri)
        mtxttimelimit->setText(QString::number(mformat.timeperque));
    mlblrange->setText(rangecaption);
}

void frmtestselect::choosefirstformat()
{
    if (mformats->currentIndex() < 0 && mformats->count() > 0)
        mformats->setCurrentIndex(0);
    const int passed = mformats->findData(mtformatid);
    if (passed >= 0)
        mformats->setCurrentIndex(passed);
    if (mformats->currentIndex() >= 0)
        mformat = loadformat(session(), mformats->currentData().toInt());
}

void frmtestselect::applycriteriafile()
{
    const std::optional<criteriafile> file = readcriteriafile();
    if (!file)
        return;
    mkeywords->setText(file->keywords);
    // Only a year that the list shows is chosen; anything else leaves none.
    mcombo3->setCurrentIndex(file->year.isEmpty() ? -1 : mcombo3->findText(file->year));
    mtxttimelimit->setText(QString::number(file->time));
    mlblrange->setText(file->range);
    mchksilent->setChecked(file->music);
}

void frmtestselect::saveval(const QString &field, const QVariant &value)
{
    const QVariant stored =
        value.typeId() == QMetaType::QString ? QVariant(numericvalue(value.toString())) : value;
    session().bufferupdate(QStringLiteral("testfilter"), {{field, stored}},
                           QStringLiteral("filterid = ?"), {mfilterid});
}

void frmtestselect::managecontrols()
{
    centre();
}

void frmtestselect::chkerror()
{
    messagebox::exclamation(nomatchmessage, this);
}

startinputs frmtestselect::inputs() const
{
    startinputs in;
    in.keywords = mkeywords->text();
    if (mcombo3->currentIndex() >= 0) {
        in.yeartext = mcombo3->currentText();
        in.yearvalue = mcombo3->currentData().toString();
    }
    in.time = mtxttimelimit->text().toInt();
    in.music = mchksilent->isChecked();
    in.format = mformat;
    in.filterid = mfilterid;
    in.criteriadatetime = mopened;
    in.minque = mminque;
    in.maxque = mmaxque;
    in.actualtime = mactualtime;
    in.silent = msilent;
    in.istest = myapp ? myapp->istest() : true;
    in.rangecaption = mlblrange->text();
    return in;
}

void frmtestselect::startaction()
{
    // A press of OK that took the focus from a time out of range is the
    // range check's, not a start.
    if (mlocked || mrangerefused)
        return;
    const startinputs in = inputs();
    const startoutcome out = buildquestionset(session(), in);
    if (out.result != startoutcome::started) {
        if (out.timereset)
            mtxttimelimit->setText(QString::number(out.resettime));
        if (out.result == startoutcome::failed)
            messagebox::stop(out.message, this);
        else
            messagebox::exclamation(out.message, this);
        if (msilent) {
            release();
            return;
        }
        if (auto *w = findChild<QWidget *>(out.focus))
            w->setFocus();
        return;
    }

    mformname = mformat.testmodule.trimmed();
    if (mformat.tformatid == 6)
        globals().setgpractice(true);
    mtimeperque = in.time;
    mqid = out.qid;
    mokclicked = true;
    lock();

    if (msilent) {
        greettick();
        return;
    }
    if (mcshowgreet.trimmed().toUpper() == QLatin1String("YES")) {
        mimggreet->show();
        mimggreet->raise();
        mlblmsggreet->setText(greetingtext(myapp ? myapp->username() : QString()));
        mlblmsggreet->show();
        mlblmsggreet->raise();
    }
    mtmrgreet->start();
}

void frmtestselect::lock()
{
    mlocked = true;
    mlockedpos = pos();
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!qobject_cast<QLabel *>(w))
            w->setEnabled(false);
    mMylabel5->setEnabled(false);
    // The title bar's close box is refused through queryunload() while
    // locked, and moveEvent() keeps the form in its place.
}

void frmtestselect::greettick()
{
    if (!mokclicked || mreturned || mhandedover)
        return;
    mhandedover = true;
    mcausevalid = false;
    hide();
    mtmrgreet->stop();
    mimggreet->hide();
    mlblmsggreet->hide();
    // No caller: the quiz form must outlive this form, which goes as soon
    // as the quiz hands over to its summary.
    QWidget *quiz = formlauncher::open(
        mformname, {mqid, mtimeperque, false, false, mchksilent->isChecked()}, nullptr);
    whenquizreturns(quiz);
}

void frmtestselect::whenquizreturns(QWidget *quiz)
{
    QPointer<frmtestselect> self(this);
    auto returned = [self] {
        if (!self || self->mreturned)
            return;
        self->mreturned = true;
        const bool practice = self->mformat.tformatid == 6;
        self->release();
        if (practice) {
            globals().setgpractice(true);
            if (auto *window = mainwindow::instance())
                window->setclosebox(false);
        }
    };
    auto *form = qobject_cast<myform *>(quiz);
    if (!quiz || (form && form->isreleased())) {
        returned();
        return;
    }
    if (form) {
        connect(form, &myform::hidden, this, returned);
        connect(form, &myform::released, this, returned);
    }
    connect(quiz, &QObject::destroyed, this, returned);
}

void frmtestselect::reset()
{
    session().discard({QStringLiteral("testfilter")});
    mopened = QDateTime();
    mfilterid =
        appendcriteria(session(), myapp ? myapp->istest() : true, mformats->currentText(), mopened);
    mnewrecord = true;
    mkeywords->clear();
    mcombo3->setCurrentIndex(-1);
    mcmdstart->setEnabled(true);
    mtxttimelimit->setText(QString::number(mformat.timeperque));
    mchksilent->setChecked(true);
    update();
    mcombo3->setFocus();
}

void frmtestselect::help()
{
    helpkey::instance().bind(helptopic);
    helpkey::instance().press();
    showstandardstatus();
}

void frmtestselect::cancel()
{
    mclosing = true;
    mcausevalid = false;
    hide();
    session().discard();
    if (!mcallingform)
        globals().setgpractice(false);
    release();
}

void frmtestselect::closingsteps()
{
    mcausevalid = false;
    mtmrgreet->stop();
    if (mcallingform) {
        if (mokclicked) {
            if (auto *form = qobject_cast<myform *>(mcallingform.data()))
                form->release();
            else
                mcallingform->close();
        } else {
            mcallingform->show();
        }
    }
    session().discard();
    globals().setmformobj(formlauncher::findopen(QStringLiteral("FRMREPEATOPTIONS")) != nullptr);
}

bool frmtestselect::queryunload()
{
    if (mlocked)
        return false;
    mclosing = true;
    mcausevalid = false;
    return true;
}

void frmtestselect::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (mcmdCancel->cancel() && mcmdCancel->isEnabled())
            mcmdCancel->click();
        return;
    }
    mydialog::keyPressEvent(event);
}

void frmtestselect::mousePressEvent(QMouseEvent *event)
{
    mcausevalid = false;
    mydialog::mousePressEvent(event);
}

void frmtestselect::mouseReleaseEvent(QMouseEvent *event)
{
    mydialog::mouseReleaseEvent(event);
    // The greeting ends when the click is over: ended on the press, the
    // quiz form would open under the mouse and take the release as an
    // answer to its first question.
    if (mtmrgreet->isActive())
        greettick();
}

void frmtestselect::moveEvent(QMoveEvent *event)
{
    mydialog::moveEvent(event);
    // A started form stays where it is: a move that the window manager
    // made on a drag is undone. Centring in the main window still moves it.
    if (mlocked && !mcentring && isVisible() && pos() != mlockedpos)
        QTimer::singleShot(0, this, [this] {
            if (mlocked && !mcentring && pos() != mlockedpos)
                move(mlockedpos);
        });
}

void frmtestselect::centre()
{
    mcentring = true;
    mydialog::centre();
    mcentring = false;
    mlockedpos = pos();
}

void frmtestselect::mouseMoveEvent(QMouseEvent *event)
{
    mcausevalid = false;
    mydialog::mouseMoveEvent(event);
}

void frmtestselect::focusentered(QWidget *w)
{
    if (w == mcmdCancel || w == mcmdreset)
        mcausevalid = false;
    else if (w == mkeywords || w == mtxttimelimit || w == mcombo3 || w == mcmdstart ||
             w == mchksilent || w == mcmdHelp)
        mcausevalid = true;
}

void frmtestselect::focusleft(QWidget *w)
{
    if (w == mcmdCancel || w == mcmdreset)
        mcausevalid = true;
    else if (w == mkeywords || w == mcombo3 || w == mcmdstart || w == mchksilent || w == mcmdHelp)
        mcausevalid = false;
}

void frmtestselect::timeboxleft()
{
    if (!mcausevalid || mclosing || mlocked)
        return;
    bool ok = false;
    const int value = mtxttimelimit->text().toInt(&ok);
    if (ok && value >= 15 && value <= 60) {
        mcausevalid = false;
        return;
    }
    mtxttimelimit->setText(QString::number(mformat.timeperque));
    mrangerefused = true;
    messagebox::exclamation(timerangemessage, this);
    // The focus goes back once the control that took it has had its event;
    // a button pressed on the way is let go without a click.
    QTimer::singleShot(0, this, [this] {
        for (QAbstractButton *b : findChildren<QAbstractButton *>())
            if (b->isDown())
                b->setDown(false);
        mrangerefused = false;
        mtxttimelimit->setFocus();
    });
}

bool frmtestselect::timeboxkey(QKeyEvent *event)
{
    mcausevalid = true;
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    // Ctrl and Alt on their own stop every key, so Ctrl+V cannot paste: the
    // shortcut menu's Paste is the box's only way in.
    if (held == Qt::ControlModifier || held == Qt::AltModifier)
        return true;
    if (held == Qt::ShiftModifier)
        return event->key() != Qt::Key_Backtab && event->key() != Qt::Key_Tab;
    return !timekeypasses(event->key());
}

bool frmtestselect::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == mtxttimelimit)
            return timeboxkey(key);
        if (watched == mkeywords &&
            (key->text() == QLatin1String("%") || key->text() == QLatin1String("_")))
            return true;
        break;
    }
    case QEvent::FocusIn:
        if (realfocuschange(static_cast<QFocusEvent *>(event))) {
            focusentered(static_cast<QWidget *>(watched));
        }
        break;
    case QEvent::FocusOut:
        if (realfocuschange(static_cast<QFocusEvent *>(event))) {
            if (watched == mtxttimelimit) {
                // The control that takes the focus has its say first, so that
                // leaving for Cancel or Reset never checks the range.
                QWidget *next = QApplication::focusWidget();
                if (next && next != mtxttimelimit)
                    focusentered(next);
                timeboxleft();
            } else {
                focusleft(static_cast<QWidget *>(watched));
            }
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // The middle button would paste the selection into the time box,
        // which takes pasted text from its shortcut menu only.
        if (watched == mtxttimelimit &&
            static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton)
            return true;
        if (event->type() == QEvent::MouseButtonRelease && watched == mlblmsggreet &&
            mtmrgreet->isActive()) {
            greettick();
            return true;
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // Nor is text dropped into it.
        if (watched == mtxttimelimit) {
            event->ignore();
            return true;
        }
        break;
    default:
        break;
    }
    return mydialog::eventFilter(watched, event);
}
