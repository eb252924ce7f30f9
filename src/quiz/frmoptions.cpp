#include "quiz/frmoptions.h"

#include "controls/graphicalbutton.h"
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
#include "quiz/myquiztimer.h"
#include "shell/helpkey.h"
#include "shell/mainwindow.h"
#include "shell/messagebox.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QScreen>
#include <QTextDocument>
#include <cmath>

namespace {

const QColor black(0, 0, 0);
const QColor green(0, 127, 73);
const QColor wrongred(200, 0, 0);
const QColor navy(0x1b, 0x2a, 0x4a);
const QColor cream(0xf3, 0xe9, 0xc6);
// The focus ring: amber, thick enough to be seen on the navy ground from the
// back of a room.
const QColor focusring(0xff, 0xc1, 0x07);

// Room left between the main window's edges and a panel grown to fill it.
// At the main window's smallest size (795 wide) the panel keeps its design size.
constexpr int growmargin = 18;

constexpr int helptopic = 9;

// Where a callout's text goes inside its picture: the answer callouts carry
// a badge at their left, the game-over callout has the whole face.
const QRect answertextroom(54, 30, 192, 68);
const QRect gameovertextroom(16, 28, 230, 72);

template <typename T> T *named(T *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

QString skin(const char *file)
{
    return QStringLiteral("graphics\\blue\\") + QLatin1String(file);
}

// A twin lies under its picture button: it takes the keyboard focus and
// does the work, but paints nothing, so the picture is all that shows.
void maketwin(QWidget *twin, const QRect &where)
{
    twin->setGeometry(where);
    auto *effect = new QGraphicsOpacityEffect(twin);
    effect->setOpacity(0.0);
    twin->setGraphicsEffect(effect);
}

void setlabelcolour(QLabel *label, const QColor &c)
{
    QPalette p = label->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::WindowText, c);
    label->setPalette(p);
}

} // namespace

frmoptions::frmoptions(QWidget *parent) : mytestdialog(parent)
{
    setObjectName(QStringLiteral("frmoptions"));
    setWindowTitle(QStringLiteral("Zentrel Multiple Choice Vocabulary Test"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The design size; the panel grows with the main window and fills the
    // screen on F11, drawing the design larger.
    setgrows(true);
    setMinimumSize(quizscale::designwidth, quizscale::designheight);
    resize(quizscale::designwidth, quizscale::designheight);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, navy);
    setPalette(ground);
    setAutoFillBackground(true);
    buildcontrols();
    watchall();
    recorddesign();
}

void frmoptions::buildcontrols()
{
    Myimage1 = named(new myimage(this), QStringLiteral("Myimage1"));
    Myimage1->setpicture(skin("muc\\blue_mc_bg.jpg"));
    Myimage1->setGeometry(0, 0, 760, 440);
    Myimage1->lower();

    imgQuestion = named(new myimage(this), QStringLiteral("imgQuestion"));
    imgQuestion->setpicture(skin("display\\question.gif"));
    imgQuestion->setGeometry(200, 8, 90, 28);
    imgScore = named(new myimage(this), QStringLiteral("imgScore"));
    imgScore->setpicture(skin("display\\score.gif"));
    imgScore->setGeometry(366, 8, 90, 28);
    ImgTimer = named(new myimage(this), QStringLiteral("ImgTimer"));
    ImgTimer->setpicture(skin("display\\time.gif"));
    ImgTimer->setGeometry(532, 8, 90, 28);

    // Pictures caption the counters, so their own captions and borders go.
    const std::pair<myquiztimer *, QRect> counters[] = {{qcounter, QRect(294, 8, 60, 28)},
                                                        {score, QRect(460, 8, 60, 28)},
                                                        {Myquiztimer1, QRect(626, 8, 48, 28)}};
    for (const auto &[counter, where] : counters) {
        counter->setcaption(QString());
        counter->setborder(false);
        counter->setGeometry(where);
        setlabelcolour(counter->counterlabel(), Qt::white);
        QFont f = counter->counterlabel()->font();
        f.setBold(true);
        f.setPixelSize(14);
        counter->counterlabel()->setFont(f);
    }
    Myquiztimer1->setcountertext(QStringLiteral("30"));
    // The last five seconds of a question count down in red.
    Myquiztimer1->setwarning(5, Qt::white, QColor(255, 72, 72));
    qcounter->setcountertext(QStringLiteral("10/10"));

    lblword = named(new mylabel(this), QStringLiteral("lblword"));
    lblword->setGeometry(40, 58, 690, 52);
    lblword->setWordWrap(true);
    lblword->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    setlabelcolour(lblword, navy);

    Myoptiongroup1 = named(new myoptiongroup(this), QStringLiteral("Myoptiongroup1"));
    Myoptiongroup2 = named(new myoptiongroup(this), QStringLiteral("Myoptiongroup2"));
    // Each group covers its column of boxes exactly, under the pictures.
    Myoptiongroup1->setGeometry(73, 124, 46, 196);
    Myoptiongroup2->setGeometry(127, 124, 560, 196);
    const char letters[] = {'A', 'B', 'C', 'D'};
    for (int i = 0; i < 4; ++i) {
        const int y = 124 + 50 * i;
        const QRect letterrect(73, y, 46, 46);
        const QRect optionrect(127, y, 560, 46);
        const QChar l = QLatin1Char(letters[i]);
        const QChar lower = l.toLower();

        myoptionbutton *o1 = Myoptiongroup1->addoption(QStringLiteral("&") + l + QLatin1Char('.'));
        o1->setGeometry(letterrect.translated(-Myoptiongroup1->pos()));
        o1->setCursor(Qt::PointingHandCursor);
        myoptionbutton *o2 = Myoptiongroup2->addoption(QStringLiteral(" "));
        o2->setGeometry(optionrect.translated(-Myoptiongroup2->pos()));
        o2->setCursor(Qt::PointingHandCursor);
        o2->setFocusPolicy(Qt::ClickFocus);

        auto *letter = named(new graphicalbutton(this), QStringLiteral("btn") + l);
        letter->setGeometry(letterrect);
        const QString inactive = skin("muc\\inactive box_") + lower + QStringLiteral(".jpg");
        const QString active = skin("muc\\active box_") + lower + QStringLiteral(".jpg");
        letter->setpictures(inactive, active, inactive, inactive);
        letter->setcaption(QString(l));
        letter->placemembers();
        letter->setCursor(Qt::PointingHandCursor);
        mletter[i] = letter;

        auto *line = named(new mylabel(QStringLiteral("__"), letter), QStringLiteral("MyLine") + l);
        line->setGeometry(15, 34, 16, 10);
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->hide();
        mline[i] = line;

        auto *option =
            named(new graphicalbutton(this), QStringLiteral("btn") + l + QStringLiteral("Option"));
        option->setGeometry(optionrect);
        const QString oin = skin("muc\\inactive box_options_") + lower + QStringLiteral(".jpg");
        const QString oact = skin("muc\\active box_options_") + lower + QStringLiteral(".jpg");
        option->setpictures(oin, oact, oin, oin);
        option->placemembers(QRect(14, 1, 540, 44));
        option->label()->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        option->label()->setWordWrap(true);
        option->label()->show();
        option->setcaption(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ"));
        option->setCursor(Qt::PointingHandCursor);
        moption[i] = option;

        auto *frame = named(new myshape(this), QStringLiteral("shpOption%1").arg(i + 1));
        frame->setGeometry(optionrect.adjusted(-2, -2, 2, 2));
        frame->setbordercolor(focusring);
        frame->setborderwidth(3);
        frame->hide();
        mshpoption[i] = frame;
    }
    shpOptions = named(new myshape(this), QStringLiteral("shpOptions"));
    shpOptions->setbordercolor(focusring);
    shpOptions->setborderwidth(3);
    shpOptions->hide();

    const QRect nextrect(648, 338, 96, 34);
    const QRect optionsrect(648, 386, 96, 34);
    const QRect soundrect(584, 338, 32, 32);
    const QRect closerect(722, 6, 32, 32);
    const QRect helprect(684, 6, 32, 32);

    CmdClose =
        named(new mycommandbutton(QStringLiteral("Close"), this), QStringLiteral("CmdClose"));
    cmdHelp = named(new mycommandbutton(QStringLiteral("Help"), this), QStringLiteral("cmdHelp"));
    maketwin(nextquestion, nextrect);
    maketwin(closebutton(), optionsrect);
    maketwin(chksilent, soundrect);
    maketwin(chksilent1, soundrect);
    maketwin(CmdClose, closerect);
    maketwin(cmdHelp, helprect);

    btnNext = named(new graphicalbutton(this), QStringLiteral("btnNext"));
    btnNext->setGeometry(nextrect);
    btnNext->setpictures(skin("buttons\\next_main.gif"), skin("buttons\\next_roll.gif"),
                         skin("buttons\\next_hit.gif"), skin("buttons\\next_blue_disab.gif"));
    btnNext->placemembers();
    ImgBlink = named(new myimage(this), QStringLiteral("ImgBlink"));
    ImgBlink->setpicture(skin("buttons\\next_roll.gif"));
    ImgBlink->setGeometry(nextrect);
    ImgBlink->hide();
    tmrblink = named(new mytimer(this), QStringLiteral("tmrblink"));
    tmrblink->setInterval(300);
    // A key or click already on its way when a callout ends belongs to the
    // question that went, not to the one just dealt.
    tmrguard = named(new mytimer(this), QStringLiteral("tmrguard"));
    tmrguard->setInterval(300);
    tmrguard->setSingleShot(true);

    btnOptions = named(new graphicalbutton(this), QStringLiteral("btnOptions"));
    btnOptions->setGeometry(optionsrect);
    btnOptions->setpictures(skin("buttons\\options_main.gif"), skin("buttons\\options_roll.gif"),
                            skin("buttons\\options_hit.gif"), skin("buttons\\options_main.gif"));
    btnOptions->placemembers();
    btnSound = named(new graphicalbutton(this), QStringLiteral("btnSound"));
    btnSound->setGeometry(soundrect);
    btnSound->setpictures(skin("buttons\\sound_main.gif"), skin("buttons\\sound_roll.gif"),
                          skin("buttons\\sound_main.gif"), skin("buttons\\sound_main.gif"));
    btnSound->placemembers();
    imgMute = named(new myimage(this), QStringLiteral("imgMute"));
    imgMute->setpicture(skin("buttons\\sound_mute.gif"));
    imgMute->setGeometry(soundrect);
    btnClose = named(new graphicalbutton(this), QStringLiteral("btnClose"));
    btnClose->setGeometry(closerect);
    btnClose->setpictures(skin("buttons\\close_main.gif"), skin("buttons\\close_roll.gif"),
                          skin("buttons\\close_main.gif"), skin("buttons\\close_main.gif"));
    btnClose->settooltip(QStringLiteral("Close"));
    btnClose->placemembers();
    btnHelp = named(new graphicalbutton(this), QStringLiteral("btnHelp"));
    btnHelp->setGeometry(helprect);
    btnHelp->setpictures(skin("buttons\\help_main.gif"), skin("buttons\\help_roll.gif"),
                         skin("buttons\\help_main.gif"), skin("buttons\\help_main.gif"));
    btnHelp->settooltip(QStringLiteral("Help"));
    btnHelp->placemembers();
    for (graphicalbutton *b : {btnNext, btnOptions, btnSound, btnClose, btnHelp})
        b->setCursor(Qt::PointingHandCursor);
    ShpOptSound = named(new myshape(this), QStringLiteral("ShpOptSound"));
    ShpOptSound->setbordercolor(focusring);
    ShpOptSound->setborderwidth(3);
    ShpOptSound->hide();

    lblShape = named(new mylabel(QStringLiteral("Sound"), this), QStringLiteral("lblShape"));
    lblShape->setGeometry(570, 372, 60, 16);
    lblShape->setAlignment(Qt::AlignCenter);
    setlabelcolour(lblShape, cream);

    const QRect hintarea(290, 334, 270, 62);
    Mylabel1 = named(
        new mylabel(QStringLiteral("Using the Hint option will reduce the score by 5 marks"), this),
        QStringLiteral("Mylabel1"));
    txtHintMsg = named(new mylabel(this), QStringLiteral("txtHintMsg"));
    for (mylabel *l : {Mylabel1, txtHintMsg, txthint}) {
        l->setGeometry(hintarea);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        setlabelcolour(l, cream);
        QFont f = l->font();
        f.setPixelSize(12);
        l->setFont(f);
    }
    txtHintMsg->hide();
    // The open hint box stops short of the Hint button, so the button that
    // opened it can close it again.
    Mucontainer2->setGeometry(290, 334, 270, 64);
    Mucontainer2->setAutoFillBackground(true);
    txtMsg->setGeometry(Mucontainer2->rect().adjusted(1, 1, -1, -1));
    // The box has no scroll bar: in the face of the hint line and with a thin
    // margin it holds four lines, the longest hint the bank takes.
    QFont h = txtMsg->font();
    h.setPixelSize(12);
    txtMsg->setFont(h);
    txtMsg->document()->setDocumentMargin(2);
    txtMsg->setAccessibleName(QStringLiteral("Hint"));
    Showhint->setText(QStringLiteral("Hint"));
    txtHintMsg->setTextFormat(Qt::PlainText);
    Showhint->setGeometry(290, 402, 76, 28);

    imgGreet->setGeometry(16, 328, 260, 110);
    lblGreet->setGeometry(answertextroom);
    lblGreet->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont g = lblGreet->font();
    g.setBold(true);
    g.setPixelSize(13);
    lblGreet->setFont(g);

    lblEndGame->setText(QStringLiteral("    End Quiz and Show Answer"));
    cmdoptionEndTest->setText(QStringLiteral("End Quiz and Show Answer"));

    // Z-order: the background, the twins and groups under their pictures,
    // then the pictures, the frames, the hint, the callout and the panel.
    Myimage1->lower();
    for (graphicalbutton *b : mletter)
        b->raise();
    for (graphicalbutton *b : moption)
        b->raise();
    for (QWidget *w : {static_cast<QWidget *>(btnNext), static_cast<QWidget *>(ImgBlink),
                       static_cast<QWidget *>(btnOptions), static_cast<QWidget *>(btnSound),
                       static_cast<QWidget *>(imgMute), static_cast<QWidget *>(btnClose),
                       static_cast<QWidget *>(btnHelp), static_cast<QWidget *>(lblShape),
                       static_cast<QWidget *>(Mylabel1), static_cast<QWidget *>(txtHintMsg),
                       static_cast<QWidget *>(Showhint)})
        w->raise();
    for (myshape *s : mshpoption)
        s->raise();
    for (QWidget *w : {static_cast<QWidget *>(shpOptions), static_cast<QWidget *>(ShpOptSound),
                       static_cast<QWidget *>(Mucontainer2), static_cast<QWidget *>(imgGreet),
                       static_cast<QWidget *>(ContBack), static_cast<QWidget *>(ContOptions)})
        w->raise();

    connect(Myoptiongroup1, &myoptiongroup::interactivechange, this, [this] { validate1(); });
    connect(Myoptiongroup2, &myoptiongroup::interactivechange, this,
            [this](int position) { validate2(position); });
    connect(tmrblink, &QTimer::timeout, this, &frmoptions::blinktick);
    connect(tmrguard, &QTimer::timeout, this, &frmoptions::guardtick);
    connect(imgGreet, &myimage::clicked, this, &frmoptions::calloutclick);
    connect(Myimage1, &myimage::clicked, this, &frmoptions::backgroundclick);
    connect(CmdClose, &QPushButton::clicked, this, &frmoptions::closeclick);
    connect(cmdHelp, &QPushButton::clicked, this, &frmoptions::helpclick);
}

bool frmoptions::init(const QVariantList &args)
{
    centre();
    if (!mytestdialog::init(args))
        return false;
    setquestion();
    resethint();
    bindcontrol();
    btnSound->setVisible(args.value(4).toBool());
    imgMute->setVisible(!args.value(4).toBool());
    helpkey::instance().bind(helptopic);
    if (mrecords.isEmpty())
        endtest();
    connect(this, &myform::released, this, [] { helpkey::instance().bind(helpkey::defaulttopic); });
    return true;
}

void frmoptions::bindcontrol()
{
    if (!mbound) {
        mbound = true;
        for (int i = 0; i < 4; ++i) {
            const int position = i + 1;
            connect(mletter[i], &graphicalbutton::clicked, this,
                    [this, position] { clickletter(position); });
            connect(moption[i], &graphicalbutton::clicked, this,
                    [this, position] { clickletter(position); });
        }
        connect(btnOptions, &graphicalbutton::clicked, closebutton(), &QPushButton::click);
        connect(btnNext, &graphicalbutton::clicked, nextquestion, &QPushButton::click);
        connect(ImgBlink, &myimage::clicked, nextquestion, &QPushButton::click);
        connect(btnSound, &graphicalbutton::clicked, chksilent, &QPushButton::click);
        connect(imgMute, &myimage::clicked, chksilent, &QPushButton::click);
        connect(btnClose, &graphicalbutton::clicked, CmdClose, &QPushButton::click);
        connect(btnHelp, &graphicalbutton::clicked, cmdHelp, &QPushButton::click);
    }
    placepanel();
}

void frmoptions::placepanel()
{
    const QRect b = btnOptions->geometry();
    ContOptions->move(b.left() - 30 + b.width() / 2 - ContOptions->width() / 2,
                      b.top() - ContOptions->height() + 1);
}

void frmoptions::fittext(QWidget *w, const QString &text, int largest, int height, int width)
{
    // Long texts get a smaller type rather than being cut off.
    QFont f = w->font();
    f.setBold(true);
    for (int px = largest; px >= 9; --px) {
        f.setPixelSize(px);
        const QRect need = QFontMetrics(f).boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap,
                                                        text.trimmed());
        if (need.height() <= height)
            break;
    }
    w->setFont(f);
}

void frmoptions::setquestion()
{
    tmrGreet->stop();
    hidecallout();
    setdesigngeometry(lblGreet, answertextroom);
    tmrblink->stop();
    ImgBlink->hide();
    ShpOptSound->show();
    mcorrect = false;

    const quizdata::deal d = quizdata::dealoptions(mquestion);
    quizdata::storedeal(session(), quiz().qid, mquestion.vocabid, d);
    // A question with no option flagged has no right answer: every answer
    // is wrong and none is shown as right, rather than the position that
    // was right in the question before.
    mcorrectoption = d.correctoption;
    for (int k = 1; k <= 4; ++k) {
        const QString caption = quizdata::optioncaption(d.texts[k - 1]);
        Myoptiongroup2->option(k)->setText(caption);
        moption[k - 1]->setcaption(caption);
    }
    for (int k = 1; k <= 4; ++k) {
        for (myoptiongroup *g : {Myoptiongroup1, Myoptiongroup2}) {
            g->option(k)->setforecolor(black);
            g->option(k)->setbold(true);
        }
        for (graphicalbutton *b : {mletter[k - 1], moption[k - 1]}) {
            b->setdisabledpicture(b->regularpicture());
            b->setdisable(false);
        }
    }
    resetshowright();
    lblword->setText(mquestion.text);
    fitoptions();
    Myoptiongroup1->setvalue(0);
    Myoptiongroup2->setvalue(0);
    setgroups(true);
    mytestdialog::setquestion();
    mcycle.deal(mcorrectoption, mquestion.hashint, lastquestion());
    render();
    // Behind the options panel the focus stays on the panel.
    if (!panelopen())
        Myoptiongroup1->option(1)->setFocus(Qt::OtherFocusReason);
    if (lastquestion()) {
        disablenext();
        btnNext->setdisable(true);
    }
}

void frmoptions::resetshowright()
{
    for (int k = 1; k <= 4; ++k) {
        Myoptiongroup1->option(k)->setforecolor(black);
        Myoptiongroup2->option(k)->setforecolor(black);
        moption[k - 1]->setfontcolor(black);
        moption[k - 1]->setbold(true);
        mletter[k - 1]->setbold(false);
    }
}

void frmoptions::setgroups(bool enabled)
{
    setavailable(Myoptiongroup1, enabled);
    setavailable(Myoptiongroup2, enabled);
}

bool frmoptions::groupsopen() const
{
    return Myoptiongroup1->isEnabled() && Myoptiongroup2->isEnabled();
}

void frmoptions::clickletter(int position)
{
    if (calloutshowing())
        return;
    Myoptiongroup1->clickoption(position);
}

bool frmoptions::answerclosed()
{
    // A time-out leaves the groups open until its callout ends, so an access
    // key or the space bar still reaches a letter option then; neither is an
    // answer while a callout shows or once the question has closed.
    if (!calloutshowing() && !mblnendtest)
        return false;
    Myoptiongroup1->setvalue(0);
    Myoptiongroup2->setvalue(0);
    return true;
}

void frmoptions::validate1()
{
    if (!Myoptiongroup1->isEnabled() || answerclosed())
        return;
    const int chosen = Myoptiongroup1->value();
    if (chosen == 0) {
        Myoptiongroup1->option(1)->setFocus();
        return;
    }
    checkans(chosen);
}

void frmoptions::validate2(int position)
{
    if (answerclosed())
        return;
    checkans(position);
    setgroups(false);
    Myoptiongroup1->setvalue(position);
    mblnendtest = true;
    if (mcorrect && !lastquestion()) {
        nextclick();
    } else if (!mcorrect) {
        if (nextquestion->isEnabled())
            nextquestion->setFocus();
        else
            closebutton()->setFocus();
    }
}

void frmoptions::disableboxes()
{
    // Closed boxes keep their texts in full colour: the graphical button's
    // label keeps its colour when disabled.
    for (int k = 0; k < 4; ++k) {
        mletter[k]->setdisable(true);
        moption[k]->setdisable(true);
    }
}

void frmoptions::marksright()
{
    const int k = mcorrectoption;
    if (k < 1 || k > 4)
        return;
    for (myoptiongroup *g : {Myoptiongroup1, Myoptiongroup2}) {
        g->option(k)->setforecolor(green);
        g->option(k)->setbold(true);
    }
    moption[k - 1]->setfontcolor(green);
    moption[k - 1]->setbold(true);
    mletter[k - 1]->setbold(true);
}

void frmoptions::checkans(int ansnum)
{
    mgreetproc = QStringLiteral("OptValidate");
    if (!groupsopen())
        return;
    const bool isright = ansnum == mcorrectoption && ansnum != 0;
    if (isright) {
        mmregrets = false;
        showright();
    }
    if (ansnum == 0)
        return;
    mcycle.answer(ansnum);
    updateanswer(isright, mhintgiven, 0,
                 quizdata::useropt(ansnum, Myoptiongroup2->option(ansnum)->text()));
    mblnendtest = true;
    if (isright) {
        mcorrect = true;
        score->settimelimit(score->timelimit() + (mhintgiven ? mmarkperhintque : mmarksperque));
    } else {
        disableboxes();
        for (myoptiongroup *g : {Myoptiongroup1, Myoptiongroup2}) {
            g->option(ansnum)->setforecolor(wrongred);
            g->option(ansnum)->setbold(true);
        }
        moption[ansnum - 1]->setfontcolor(wrongred);
        moption[ansnum - 1]->setbold(true);
    }
    if (isright)
        doapplause();
    else
        doregrets();
    showright();
    if (!isright)
        showcallout(
            mincorrectpicture,
            lastquestion()
                ? QStringLiteral("\nOh Oh, Incorrect Answer!")
                : QStringLiteral("Oh Oh, Incorrect Answer!\nClick on the Next button to proceed"),
            QColor());
    render();
    tellanswer();
    tmrGreet->start();
}

void frmoptions::showright()
{
    if (groupsopen())
        doregrets();
    setgroups(false);
    marksright();
    Myoptiongroup1->setvalue(0);
    Myoptiongroup2->setvalue(0);
    disableboxes();
    mytestdialog::showright();
    if (lastquestion() && !mcycle.ended()) {
        btnNext->setdisable(true);
        closebutton()->setFocus();
    }
}

void frmoptions::timeout()
{
    mytestdialog::timeout();
    mgreetproc = QStringLiteral("Timeout");
    if (Myquiztimer1->countertext().trimmed() == QLatin1String("0")) {
        mmwaitwind = false;
        if (panelopen()) {
            closepanel();
            setgroups(true);
        }
    }
    if (groupsopen()) {
        doregrets();
        marksright();
        Myoptiongroup1->setvalue(0);
        Myoptiongroup2->setvalue(0);
        disableboxes();
        if (mhintgiven)
            updateanswer(false, true);
        mcycle.closeunanswered();
        render();
        tellanswer();
    }
    if (!mmwaitwind)
        showcallout(mincorrectpicture,
                    lastquestion()
                        ? QStringLiteral("\nTime Out!")
                        : QStringLiteral("Time Out!\nClick on the Next button to proceed"),
                    QColor());
    if (lastquestion() && !mcycle.ended()) {
        closebutton()->setFocus();
        btnNext->setdisable(true);
    }
    tmrGreet->start();
}

void frmoptions::endcallout(bool disablegroups)
{
    tmrGreet->stop();
    hidecallout();
    if (disablegroups)
        setgroups(false);
    aftergreet();
}

void frmoptions::greettick()
{
    if (calloutshowing())
        endcallout(true);
}

void frmoptions::calloutclick()
{
    if (calloutshowing())
        endcallout(true);
}

void frmoptions::backgroundclick()
{
    if (calloutshowing())
        endcallout(false);
}

void frmoptions::aftergreet()
{
    const int shown = mcurrentque;
    const qint64 before = currentvocabid();
    followcallout();
    if (mcurrentque != shown || currentvocabid() != before) {
        mguard = true;
        tmrguard->start();
    }
}

void frmoptions::guardtick()
{
    tmrguard->stop();
    mguard = false;
}

void frmoptions::followcallout()
{
    const bool last = lastquestion();
    if (mgreetproc == QLatin1String("OptValidate")) {
        Myquiztimer1->stop();
        mmwaitwind = false;
        if (last) {
            endtest();
            mgreetproc.clear();
        }
        mblnendtest = true;
        if (mcorrect) {
            setgroups(false);
            Myoptiongroup2->setvalue(Myoptiongroup1->value());
            if (!last)
                nextclick();
            else
                focusclosed();
        } else if (nextquestion->isEnabled()) {
            nextquestion->setFocus();
            tmrblink->start();
        } else {
            closebutton()->setFocus();
        }
    } else if (mgreetproc == QLatin1String("Timeout")) {
        setgroups(false);
        if (last) {
            endtest();
            focusclosed();
        } else {
            nextquestion->setFocus();
            tmrblink->start();
        }
    } else if (mgreetproc == QLatin1String("dispwait")) {
        setgroups(false);
        if (!last) {
            nextques();
        } else {
            disablenext();
            mblnendtest = true;
            endtest();
            mcorrect = true;
            focusclosed();
        }
    } else if (mgreetproc == QLatin1String("endtest")) {
        focusclosed();
        mgreetproc.clear();
    }
}

void frmoptions::blinktick()
{
    if (auto *window = mainwindow::instance())
        window->unsetCursor();
    ImgBlink->setVisible(!ImgBlink->isVisibleTo(this));
    if (ImgBlink->isVisibleTo(this))
        ImgBlink->raise();
}

void frmoptions::nextclick()
{
    // At the end of a quiz Next reads "Results" and leads to them.
    if (mcycle.ended()) {
        onselect(1);
        return;
    }
    tmrblink->stop();
    ImgBlink->hide();
    ShpOptSound->show();
    if (calloutshowing()) {
        mgreetproc = QStringLiteral("dispwait");
        tmrGreet->stop();
        hidecallout();
        aftergreet();
        return;
    }
    nextquestion->setFocus();
    txtHintMsg->hide();
    Mylabel1->show();
    if (groupsopen()) {
        Myquiztimer1->stop();
        timeout();
    }
    setgroups(false);
    if (mmwaitwind) {
        showcallout(mincorrectpicture, QStringLiteral("\nPlease see the Correct Answer!"),
                    QColor());
        tmrGreet->start();
        mmwaitwind = false;
        mgreetproc = QStringLiteral("dispwait");
    } else if (!lastquestion()) {
        nextques();
    }
}

void frmoptions::nextques(const QString &source)
{
    txtHintMsg->hide();
    Mylabel1->show();
    const qint64 before = currentvocabid();
    const int shown = mcurrentque;
    mytestdialog::nextques(source);
    if (mcurrentque != shown || (currentvocabid() != before && currentvocabid() != 0))
        if (!mblnendtest)
            setgroups(true);
}

void frmoptions::resethint()
{
    mhintgiven = false;
    txtHintMsg->clear();
    txtMsg->clear();
    manswerhtml.clear();
    render();
}

void frmoptions::hintclick()
{
    // Once the question has closed a hint helps nothing and costs nothing.
    if (!mcycle.takes(answercycle::control::hint))
        return;
    mhintgiven = true;
    manswerhtml.clear();
    txtHintMsg->setTextFormat(Qt::PlainText);
    QFont small = txtHintMsg->font();
    small.setPixelSize(std::max(1, int(std::lround(12 * mscale))));
    txtHintMsg->setFont(small);
    if (hintboxshowing()) {
        sethintbox(false);
        txtHintMsg->hide();
        Mylabel1->show();
    } else {
        sethintbox(true);
        txtHintMsg->show();
        Mylabel1->hide();
    }
    txtMsg->setPlainText(mquestion.hint);
    txtHintMsg->setText(mquestion.hint);
}

void frmoptions::endtest(const QString &endtype)
{
    setdesigngeometry(lblGreet, gameovertextroom);
    mytestdialog::endtest(endtype);
    mcycle.end();
    render();
    nextquestion->setFocus();
}

void frmoptions::onselect(int iopt)
{
    tmrblink->stop();
    ImgBlink->hide();
    ShpOptSound->show();
    if (moback) {
        moback->stop();
        moback->setenabled(false);
    }
    imgMute->show();
    btnSound->hide();
    chksilent1->setChecked(false);
    // Switched off for good: closing the panel must not bring it back.
    chksilent->setProperty("panel_disabled", QVariant());
    chksilent->setEnabled(false);
    mcycle.locksound();
    mytestdialog::onselect(iopt);
    // Ending the quiz from the panel leads to the results like its last answer.
    if (iopt == 2) {
        render();
        focusclosed();
    }
}

void frmoptions::soundclick()
{
    if (!chksilent->isEnabled())
        return;
    chksilent1->setChecked(!chksilent1->isChecked());
    switchclick();
    chksilent->setFocus();
    btnSound->setVisible(chksilent1->isChecked());
    imgMute->setVisible(!chksilent1->isChecked());
}

void frmoptions::closeclick()
{
    CmdClose->setFocus();
    if (askquit())
        onselect(3);
}

void frmoptions::helpclick()
{
    helpkey::instance().bind(helptopic);
    helpkey::instance().press();
}

namespace {

bool isaccessletter(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (mods & ~Qt::AltModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_N:
    case Qt::Key_H:
    case Qt::Key_O:
    case Qt::Key_S:
        return true;
    default:
        return false;
    }
}

} // namespace

bool frmoptions::previewwants(QKeyEvent *event)
{
    return isaccessletter(event) || event->key() == Qt::Key_F11 ||
           mytestdialog::previewwants(event);
}

bool frmoptions::previewkey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers plain =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // N, O and S are the access letters of the dialog's buttons; here they
    // do nothing at all. H takes the hint, as the Hint button does.
    if (isaccessletter(event)) {
        if (event->key() == Qt::Key_H && !panelopen() && Showhint->isEnabled())
            hintclick();
        return true;
    }
    if (event->key() == Qt::Key_F11 && plain == Qt::NoModifier) {
        togglefullscreen();
        return true;
    }
    // Esc leaves the full screen first; only then does it ask to quit.
    if (event->key() == Qt::Key_Escape && plain == Qt::NoModifier && mfullscreen && !panelopen()) {
        togglefullscreen();
        return true;
    }
    if (mytestdialog::previewkey(event))
        return true;
    if (panelopen())
        return false;
    if (optionkey(event))
        return true;
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (event->key() == Qt::Key_Tab && !(mods & Qt::ControlModifier)) {
        tabfrom(QApplication::focusWidget(), !(event->modifiers() & Qt::ShiftModifier));
        return true;
    }
    if (event->key() == Qt::Key_Backtab) {
        tabfrom(QApplication::focusWidget(), false);
        return true;
    }
    if (mods == Qt::NoModifier && event->key() >= Qt::Key_A && event->key() <= Qt::Key_D) {
        clickletter(event->key() - Qt::Key_A + 1);
        return true;
    }
    return false;
}

bool frmoptions::optionkey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    if (mods != Qt::NoModifier ||
        (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space))
        return false;
    QWidget *focus = QApplication::focusWidget();
    for (int k = 1; k <= 4; ++k) {
        if (focus == Myoptiongroup1->option(k) || focus == Myoptiongroup2->option(k)) {
            // Nothing is chosen by these keys, so the group's validation
            // finds no choice: the focus goes to option A.
            if (Myoptiongroup1->isEnabled())
                Myoptiongroup1->option(1)->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

QWidget *frmoptions::tabwidget(answercycle::control c) const
{
    using control = answercycle::control;
    switch (c) {
    case control::optiona:
        return Myoptiongroup1->option(1);
    case control::optionb:
        return Myoptiongroup1->option(2);
    case control::optionc:
        return Myoptiongroup1->option(3);
    case control::optiond:
        return Myoptiongroup1->option(4);
    case control::hint:
        return Showhint;
    case control::sound:
        return chksilent;
    case control::next:
        return nextquestion;
    case control::options:
        return closebutton();
    case control::close:
        return CmdClose;
    case control::help:
        return cmdHelp;
    }
    return nullptr;
}

void frmoptions::tabfrom(QWidget *from, bool forward)
{
    using control = answercycle::control;
    // A focus outside the cycle starts it from its beginning (or its end).
    control at = forward ? control::help : control::optiona;
    for (control c : answercycle::cycle())
        if (tabwidget(c) == from)
            at = c;
    for (int k = 1; k <= 4; ++k)
        if (from == Myoptiongroup2->option(k))
            at = answercycle::cycle()[k - 1];
    // A target that cannot take the focus all the same is passed over in the
    // same direction, so the cycle never stalls.
    control target = mcycle.tab(at, forward);
    for (int hops = 0; hops < 10; ++hops) {
        QWidget *w = tabwidget(target);
        if (w->isEnabled() && w->isVisibleTo(this))
            break;
        target = mcycle.tab(target, forward);
    }
    QWidget *w = tabwidget(target);
    if (w->isEnabled() && w->isVisibleTo(this))
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void frmoptions::focusclosed()
{
    if (mcycle.ended() || nextquestion->isEnabled())
        nextquestion->setFocus();
    else
        closebutton()->setFocus();
}

void frmoptions::render()
{
    setavailable(Showhint, mcycle.takes(answercycle::control::hint));

    const char letters[] = {'a', 'b', 'c', 'd'};
    for (int k = 1; k <= 4; ++k) {
        const QString l = QString(QLatin1Char(letters[k - 1]));
        QString letterpicture = mletter[k - 1]->regularpicture();
        QString optionpicture = moption[k - 1]->regularpicture();
        switch (mcycle.boxlook(k)) {
        case answercycle::look::regular:
            break;
        case answercycle::look::right:
            letterpicture = skin("muc\\right box_") + l + QStringLiteral(".jpg");
            optionpicture = skin("muc\\right box_options_") + l + QStringLiteral(".jpg");
            break;
        case answercycle::look::wrong:
            letterpicture = skin("muc\\wrong box_") + l + QStringLiteral(".jpg");
            optionpicture = skin("muc\\wrong box_options_") + l + QStringLiteral(".jpg");
            break;
        }
        // A closed box shows its disabled picture: that is where the mark goes.
        mletter[k - 1]->setdisabledpicture(letterpicture);
        moption[k - 1]->setdisabledpicture(optionpicture);
    }

    const bool results = mcycle.nextisresults();
    if (results != mresultsshown) {
        mresultsshown = results;
        const char *base = results ? "buttons\\results_" : "buttons\\next_";
        const QString main = skin(base) + QStringLiteral("main.gif");
        const QString roll = skin(base) + QStringLiteral("roll.gif");
        const QString hit = skin(base) + QStringLiteral("hit.gif");
        btnNext->setpictures(main, roll, hit,
                             results ? main : skin("buttons\\next_blue_disab.gif"));
        btnNext->placemembers();
        ImgBlink->setpicture(roll);
    }
    nextquestion->setText(results ? mcycle.nextcaption() : QStringLiteral("&Next"));
    nextquestion->setDefault(results);
    if (results) {
        setavailable(nextquestion, true);
        btnNext->setdisable(false);
    }
}

void frmoptions::tellanswer()
{
    if (!mcycle.tellsanswer())
        return;
    const QString right = Myoptiongroup2->option(mcycle.correct())->text().trimmed();
    QString html = QStringLiteral("<b>The answer: %1</b>").arg(right.toHtmlEscaped());
    if (!mquestion.explanation.isEmpty())
        html += QStringLiteral("<br>") + mquestion.explanation.toHtmlEscaped();
    manswerhtml = html;
    sethintbox(false);
    txtHintMsg->setTextFormat(Qt::RichText);
    txtHintMsg->setText(html);
    fitanswer();
    txtHintMsg->show();
    Mylabel1->hide();
}

void frmoptions::fitanswer()
{
    if (manswerhtml.isEmpty())
        return;
    // A long explanation takes a smaller type rather than being cut off.
    const QRect room = txtHintMsg->rect();
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setHtml(manswerhtml);
    doc.setTextWidth(room.width());
    QFont f = txtHintMsg->font();
    const int largest = std::max(1, int(std::lround(12 * mscale)));
    const int smallest = std::max(1, int(std::lround(8 * mscale)));
    for (int px = largest; px >= smallest; --px) {
        f.setPixelSize(px);
        doc.setDefaultFont(f);
        if (doc.size().height() <= room.height())
            break;
    }
    txtHintMsg->setFont(f);
}

void frmoptions::fitoptions()
{
    auto s = [this](int v) { return std::max(1, int(std::lround(v * mscale))); };
    for (int k = 1; k <= 4; ++k)
        fittext(moption[k - 1]->label(), Myoptiongroup2->option(k)->text(), s(15), s(44), s(540));
    fittext(lblword, lblword->text(), s(15), s(52), s(690));
}

void frmoptions::recorddesign()
{
    QList<QWidget *> fitted = {lblword, txtHintMsg};
    for (graphicalbutton *b : moption)
        fitted << b->label();
    for (QWidget *w : findChildren<QWidget *>()) {
        // What a scroll area or a layout places inside itself follows it.
        bool inner = false;
        for (QWidget *p = w->parentWidget(); p && p != this; p = p->parentWidget())
            if (qobject_cast<QAbstractScrollArea *>(p))
                inner = true;
        if (inner)
            continue;
        designitem item;
        item.widget = w;
        QWidget *parent = w->parentWidget();
        if (!(parent && parent->layout())) {
            item.rect = w->geometry();
            item.origin = parent == this ? QPoint() : parent->mapTo(this, QPoint());
        }
        if (!fitted.contains(w))
            item.fontpx = QFontInfo(w->font()).pixelSize();
        mdesign.push_back(item);
    }
}

QRect frmoptions::scaled(const QRect &design) const
{
    // Edges are scaled, not sizes, so boxes that touch in the design touch
    // at every size.
    auto s = [this](int v) { return int(std::lround(v * mscale)); };
    return QRect(
        QPoint(s(design.left()), s(design.top())),
        QPoint(s(design.left() + design.width()) - 1, s(design.top() + design.height()) - 1));
}

void frmoptions::setdesigngeometry(QWidget *w, const QRect &design)
{
    for (designitem &item : mdesign) {
        if (item.widget == w) {
            item.rect = design;
            w->setGeometry(placed(item));
        }
    }
}

QRect frmoptions::placed(const designitem &item) const
{
    // Scaled where it stands in the whole design, so that a control lying
    // under another (an option under its picture) still covers it exactly.
    const QRect whole = scaled(item.rect.translated(item.origin));
    const QRect parent = scaled(QRect(item.origin, QSize(1, 1)));
    QRect r = whole.translated(-parent.topLeft());
    if (item.widget && item.widget->parentWidget() == this)
        r.translate(moffset);
    return r;
}

void frmoptions::applyscale()
{
    const double f = quizscale::factor(size());
    const bool fontschange = std::abs(f - mscale) > 1e-9;
    mscale = f;
    moffset = QPoint((width() - int(std::lround(quizscale::designwidth * f))) / 2,
                     (height() - int(std::lround(quizscale::designheight * f))) / 2);
    for (const designitem &item : mdesign) {
        QWidget *w = item.widget;
        if (!w)
            continue;
        if (!item.rect.isNull())
            w->setGeometry(placed(item));
        if (fontschange && item.fontpx > 0) {
            QFont font = w->font();
            font.setPixelSize(std::max(1, int(std::lround(item.fontpx * f))));
            w->setFont(font);
        }
    }
    // The ground is drawn with the design, so its header band stays behind
    // the counters; what is left over round it is navy. The backdrop of the
    // options panel covers everything.
    Myimage1->setGeometry(
        scaled(QRect(0, 0, quizscale::designwidth, quizscale::designheight)).translated(moffset));
    if (ContBack->isVisibleTo(this))
        ContBack->setGeometry(rect());
    placepanel();
    if (fontschange) {
        fitoptions();
        fitanswer();
        if (manswerhtml.isEmpty() && txtHintMsg->isVisibleTo(this)) {
            QFont small = txtHintMsg->font();
            small.setPixelSize(std::max(1, int(std::lround(12 * f))));
            txtHintMsg->setFont(small);
        }
    }
    if (QWidget *focus = QApplication::focusWidget(); focus && focus->window() == this)
        focuschanged(focus, true);
}

void frmoptions::resizeEvent(QResizeEvent *event)
{
    mytestdialog::resizeEvent(event);
    if (!mdesign.empty())
        applyscale();
}

void frmoptions::centre()
{
    if (mfullscreen)
        return;
    if (auto *window = mainwindow::instance()) {
        const QWidget *inner = window->centralWidget();
        const QSize room =
            (inner ? inner->size() : window->size()) - QSize(2 * growmargin, 2 * growmargin);
        const QSize want = quizscale::fitted(room);
        if (want != size())
            resize(want);
    }
    mytestdialog::centre();
}

void frmoptions::togglefullscreen()
{
    mfullscreen = !mfullscreen;
    if (!mfullscreen) {
        showNormal();
        setGeometry(mnormalgeometry);
        centre();
        return;
    }
    // The form keeps its own mark: without a window manager to honour the
    // full-screen state, the panel takes the screen by itself.
    mnormalgeometry = geometry();
    showFullScreen();
    if (QScreen *s = screen())
        setGeometry(s->geometry());
}

void frmoptions::focuschanged(QWidget *w, bool in)
{
    for (int k = 1; k <= 4; ++k) {
        if (w == Myoptiongroup1->option(k)) {
            if (in) {
                ShpOptSound->hide();
                const QRect box = mletter[k - 1]->geometry();
                shpOptions->setGeometry(box.left(), box.top() - 1, box.width() + 3,
                                        box.height() + 2);
                shpOptions->show();
                shpOptions->raise();
            } else {
                shpOptions->hide();
            }
            return;
        }
        if (w == Myoptiongroup2->option(k)) {
            mshpoption[k - 1]->setVisible(in);
            return;
        }
    }
    const std::pair<QWidget *, graphicalbutton *> twins[] = {{nextquestion, btnNext},
                                                             {closebutton(), btnOptions},
                                                             {chksilent, btnSound},
                                                             {CmdClose, btnClose},
                                                             {cmdHelp, btnHelp}};
    for (const auto &[twin, picture] : twins) {
        if (w == twin) {
            if (in) {
                shpOptions->hide();
                ShpOptSound->setGeometry(picture->geometry().adjusted(-2, -2, 2, 2));
                ShpOptSound->show();
                ShpOptSound->raise();
            } else {
                ShpOptSound->hide();
            }
            return;
        }
    }
    if (w == Showhint) {
        if (in) {
            shpOptions->hide();
            ShpOptSound->setGeometry(Showhint->geometry().adjusted(-3, -3, 3, 3));
            ShpOptSound->show();
            ShpOptSound->raise();
        } else {
            ShpOptSound->hide();
        }
        return;
    }
    if (w == chksilent1)
        shpSound->setVisible(in);
}

bool frmoptions::eventFilter(QObject *watched, QEvent *event)
{
    if (mguard) {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Taken here, so no access key fires either.
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            break;
        }
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        if (auto *w = qobject_cast<QWidget *>(watched))
            focuschanged(w, event->type() == QEvent::FocusIn);
    return mytestdialog::eventFilter(watched, event);
}
