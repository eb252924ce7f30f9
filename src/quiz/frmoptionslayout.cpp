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
#include "quiz/myquiztimer.h"
#include "quiz/quizlook.h"
#include "shell/mainwindow.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScreen>
#include <QTextDocument>
#include <cmath>

// The layout of the multiple-choice form: its controls where the design
// puts them, and the design drawn larger as the form grows.

using namespace quizlook;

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

    connect(Myoptiongroup1, &myoptiongroup::interactivechange, this, [this] {
        mcycle.choose(Myoptiongroup1->value());
        render();
    });
    connect(Myoptiongroup2, &myoptiongroup::interactivechange, this, [this](int position) {
        mcycle.choosetext(position);
        render();
    });
    connect(tmrblink, &QTimer::timeout, this, &frmoptions::blinktick);
    connect(tmrguard, &QTimer::timeout, this, &frmoptions::guardtick);
    connect(imgGreet, &myimage::clicked, this, &frmoptions::calloutclick);
    connect(Myimage1, &myimage::clicked, this, &frmoptions::backgroundclick);
    connect(CmdClose, &QPushButton::clicked, this, &frmoptions::closeclick);
    connect(cmdHelp, &QPushButton::clicked, this, &frmoptions::helpclick);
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
