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
#include "quiz/quizlook.h"
#include "shell/helpkey.h"
#include "shell/mainwindow.h"
#include "shell/messagebox.h"

#include <QApplication>
#include <QKeyEvent>
#include <cmath>

namespace {

constexpr int helptopic = 9;

} // namespace

using namespace quizlook;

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

bool frmoptions::init(const QVariantList &args)
{
    centre();
    if (!mytestdialog::init(args))
        return false;
    setquestion();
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

void frmoptions::setquestion()
{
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
        for (graphicalbutton *b : {mletter[k - 1], moption[k - 1]})
            b->setdisabledpicture(b->regularpicture());
    }
    lblword->setText(mquestion.text);
    fitoptions();
    txtHintMsg->clear();
    txtMsg->clear();
    manswerhtml.clear();
    mytestdialog::setquestion();
}

void frmoptions::clickletter(int position)
{
    mcycle.letter(position);
    render();
}

void frmoptions::greettick()
{
    mcycle.calloutended(true);
    render();
}

void frmoptions::calloutclick()
{
    mcycle.calloutended(true);
    render();
}

void frmoptions::backgroundclick()
{
    mcycle.calloutended(false);
    render();
}

void frmoptions::guardtick()
{
    mcycle.guardended();
    render();
}

void frmoptions::blinktick()
{
    if (auto *window = mainwindow::instance())
        window->unsetCursor();
    ImgBlink->setVisible(!ImgBlink->isVisibleTo(this));
    if (ImgBlink->isVisibleTo(this))
        ImgBlink->raise();
}

void frmoptions::record(int chosen, bool right, bool hint)
{
    if (chosen == 0) {
        updateanswer(false, true);
        return;
    }
    updateanswer(right, hint, 0, quizdata::useropt(chosen, Myoptiongroup2->option(chosen)->text()));
    if (right)
        score->settimelimit(score->timelimit() + (hint ? mmarkperhintque : mmarksperque));
}

void frmoptions::silence()
{
    if (moback) {
        moback->stop();
        moback->setenabled(false);
    }
    imgMute->show();
    btnSound->hide();
    chksilent1->setChecked(false);
    mytestdialog::silence();
}

void frmoptions::blinkstopped()
{
    ShpOptSound->show();
}

void frmoptions::soundclick()
{
    if (!mcycle.enabled(answercycle::control::sound))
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
        if (event->key() == Qt::Key_H)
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
            if (mcycle.enabled(answercycle::control::optiona))
                Myoptiongroup1->option(1)->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

QWidget *frmoptions::controlwidget(answercycle::control c) const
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
    case control::close:
        return CmdClose;
    case control::help:
        return cmdHelp;
    default:
        return mytestdialog::controlwidget(c);
    }
}

void frmoptions::tabfrom(QWidget *from, bool forward)
{
    using control = answercycle::control;
    // A focus outside the cycle starts it from its beginning (or its end).
    control at = forward ? control::help : control::optiona;
    for (control c : answercycle::cycle())
        if (controlwidget(c) == from)
            at = c;
    for (int k = 1; k <= 4; ++k)
        if (from == Myoptiongroup2->option(k))
            at = answercycle::cycle()[k - 1];
    controlwidget(mcycle.tab(at, forward))
        ->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void frmoptions::render()
{
    mytestdialog::render();
    const answercycle &c = mcycle;
    for (myoptiongroup *g : {Myoptiongroup1, Myoptiongroup2}) {
        const int chosen = c.selection(g == Myoptiongroup1 ? 1 : 2);
        if (g->value() != chosen)
            g->setvalue(chosen);
    }
    renderboxes();

    const bool results = c.nextisresults();
    if (results != mresultsshown) {
        const char *base = results ? "buttons\\results_" : "buttons\\next_";
        const QString main = skin(base) + QStringLiteral("main.gif");
        const QString roll = skin(base) + QStringLiteral("roll.gif");
        const QString hit = skin(base) + QStringLiteral("hit.gif");
        btnNext->setpictures(main, roll, hit,
                             results ? main : skin("buttons\\next_blue_disab.gif"));
        btnNext->placemembers();
        ImgBlink->setpicture(roll);
    }
    if (results != mresultsshown) {
        mresultsshown = results;
        nextquestion->setText(results ? c.nextcaption() : QStringLiteral("&Next"));
        nextquestion->setDefault(results);
    }
    btnNext->setdisable(c.nextpictureoff());

    if (!c.blinking()) {
        tmrblink->stop();
        ImgBlink->hide();
    } else if (!tmrblink->isActive()) {
        tmrblink->start();
    }
    if (!c.guarding())
        tmrguard->stop();
    else if (!tmrguard->isActive() || c.guardstarts() != mguardstarts)
        tmrguard->start();
    mguardstarts = c.guardstarts();

    // The game-over callout's text has the whole face of its picture.
    const bool gameover = c.calloutshown() == answercycle::callout::gameover;
    if (c.calloutshown() != answercycle::callout::none && gameover != mgameoverroom) {
        mgameoverroom = gameover;
        setdesigngeometry(lblGreet, gameover ? gameovertextroom : answertextroom);
    }
    renderhintline();
}

void frmoptions::renderboxes()
{
    const char letters[] = {'a', 'b', 'c', 'd'};
    for (int k = 1; k <= 4; ++k) {
        const QString l = QString(QLatin1Char(letters[k - 1]));
        graphicalbutton *letter = mletter[k - 1];
        graphicalbutton *option = moption[k - 1];
        QString letterpicture = letter->regularpicture();
        QString optionpicture = option->regularpicture();
        QColor colour = black;
        const answercycle::look look = mcycle.boxlook(k);
        switch (look) {
        case answercycle::look::regular:
            break;
        case answercycle::look::right:
            letterpicture = skin("muc\\right box_") + l + QStringLiteral(".jpg");
            optionpicture = skin("muc\\right box_options_") + l + QStringLiteral(".jpg");
            colour = green;
            break;
        case answercycle::look::wrong:
            letterpicture = skin("muc\\wrong box_") + l + QStringLiteral(".jpg");
            optionpicture = skin("muc\\wrong box_options_") + l + QStringLiteral(".jpg");
            colour = wrongred;
            break;
        }
        for (myoptiongroup *g : {Myoptiongroup1, Myoptiongroup2}) {
            g->option(k)->setforecolor(colour);
            g->option(k)->setbold(true);
        }
        option->setfontcolor(colour);
        option->setbold(true);
        letter->setbold(look == answercycle::look::right);
        // A closed box shows its disabled picture: that is where the mark
        // goes. Its text keeps its full colour.
        letter->setdisabledpicture(letterpicture);
        option->setdisabledpicture(optionpicture);
        letter->setdisable(mcycle.boxesclosed());
        option->setdisable(mcycle.boxesclosed());
    }
}

void frmoptions::renderhintline()
{
    const answercycle::hintline line = mcycle.line();
    if (mcycle.hintbox() && !mshownbox)
        txtMsg->setPlainText(mquestion.hint);
    mshownbox = mcycle.hintbox();
    if (line == mshownline)
        return;
    mshownline = line;
    switch (line) {
    case answercycle::hintline::notice:
        txtHintMsg->hide();
        Mylabel1->show();
        break;
    case answercycle::hintline::hint: {
        manswerhtml.clear();
        txtHintMsg->setTextFormat(Qt::PlainText);
        QFont small = txtHintMsg->font();
        small.setPixelSize(std::max(1, int(std::lround(12 * mscale))));
        txtHintMsg->setFont(small);
        txtHintMsg->setText(mquestion.hint);
        txtHintMsg->show();
        Mylabel1->hide();
        break;
    }
    case answercycle::hintline::answer:
        tellanswer();
        break;
    }
}

void frmoptions::tellanswer()
{
    const QString right = Myoptiongroup2->option(mcycle.correct())->text().trimmed();
    QString html = QStringLiteral("<b>The answer: %1</b>").arg(right.toHtmlEscaped());
    if (!mquestion.explanation.isEmpty())
        html += QStringLiteral("<br>") + mquestion.explanation.toHtmlEscaped();
    manswerhtml = html;
    txtHintMsg->setTextFormat(Qt::RichText);
    txtHintMsg->setText(html);
    fitanswer();
    txtHintMsg->show();
    Mylabel1->hide();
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
    if (mcycle.guarding()) {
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
