/*
 * Creates the controls of the quiz dialog, hands each a parent and an object name, and stores its
 * pointer in the member that the rest of the class works through. Most controls get no position
 * here; only the inside of the options panel is laid out, row by row. Parts that wait for an
 * event, such as the message box, the callout and the panel, start hidden. Click actions are wired
 * here for the options button and the three panel entries: the first opens the panel, the others
 * end in onselect() with the entry's number.
 */
#include "quiz/mytestdialog.h"

#include "controls/mucontainer.h"
#include "controls/mycheckbox.h"
#include "controls/myclosebutton.h"
#include "controls/mycommandbutton.h"
#include "controls/myeditbox.h"
#include "controls/myimage.h"
#include "controls/mylabel.h"
#include "controls/myshape.h"
#include "controls/mytimer.h"
#include "platform/pathresolver.h"
#include "quiz/myquiztimer.h"
#include "quiz/quizlook.h"

// The members of the quiz dialog: its counters and buttons, the hint box,
// the callout and the options panel with its three entries.

using namespace quizlook;

// The control pointers have no initialisers in the class, so this must run before any method that
// uses them.
void mytestdialog::builddialog()
{
    // The base dialog's close button is taken over: here it opens the panel instead of closing the
    // window.
    myclosebutton *options = closebutton();
    options->setText(QStringLiteral("&Options "));
    const QString arrow = pathresolver::resolve(QStringLiteral("graphics\\uparrow.bmp"));
    // An empty path means the picture was not found; the button then shows its text alone.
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
    // As a child of the picture the text can appear only while the picture does. Its own hide()
    // keeps it hidden when the picture is shown, until it is shown itself.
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
    // Fits three rows with a margin of 4: 4 + 176 + 4 = 184 wide, and the last row ends at 64 + 28
    // = 92, plus 4 = 96 high. Another entry or row height needs a new size.
    ContOptions->resize(184, 96);

    // These arrays run in parallel: index i means the same entry in each. The order also fixes the
    // entry numbers, since i + 1 goes to onselect() and 3 is treated as Close.
    const char *buttons[] = {"cmdoptionSummary", "cmdoptionEndTest", "cmdoptionClose"};
    const char *captions[] = {"Summary and More...", "End Game and Show Answer", "Close"};
    const char *labels[] = {"lblSummary", "lblEndGame", "lbloptionClose"};
    const char *lines[] = {"MylabelM", "MylabelE", "MylabelC"};
    const char *bars[] = {"lblS", "lblE", "lblC"};
    // Addresses of the members, so that the loop can fill them in.
    mycommandbutton **entrybuttons[] = {&cmdoptionSummary, &cmdoptionEndTest, &cmdoptionClose};
    mylabel **entrylabels[] = {&lblSummary, &lblEndGame, &lbloptionClose};
    mylabel **entrylines[] = {&MylabelM, &MylabelE, &MylabelC};
    myshape **entrybars[] = {&lblS, &lblE, &lblC};
    for (int i = 0; i < 3; ++i) {
        // Rows start at y = 4, 34 and 64, each 28 high, which leaves a gap of 2.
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
        // Only the label and the highlight bar show; the button under them
        // takes the focus and the keys.
        maketwin(button, row);
        button->setFlat(true);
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
        // The search is case-sensitive and counts the four leading spaces. For "Summary and
        // More..." it passes the small m's and finds M at 16; E and C are found at 4. A letter not
        // found gives -1, which becomes 0.
        const int at = std::max(0, int(shown.indexOf(key)));
        auto *line = named(new mylabel(QStringLiteral("_"), ContOptions), lines[i]);
        line->setFont(small);
        // The width of the text before the key letter gives the offset. The label must already
        // have its small font, or the underline would miss the letter.
        line->setGeometry(row.left() + label->fontMetrics().horizontalAdvance(shown.left(at)),
                          row.top() + 2, 10, row.height() - 2);
        label->raise();
        line->raise();
        // Both lie over the button and get the mouse first, so the dialog's eventFilter() has to
        // watch each of them.
        for (QWidget *w : {static_cast<QWidget *>(label), static_cast<QWidget *>(line)}) {
            w->setCursor(Qt::PointingHandCursor);
            w->installEventFilter(this);
        }
        *entrybuttons[i] = button;
        *entrylabels[i] = label;
        *entrylines[i] = line;
        *entrybars[i] = bar;
        // A copy for the lambda, since i has moved on by the time of a click.
        const int n = i + 1;
        connect(button, &QPushButton::clicked, this, [this, n] {
            // Close ends the quiz for good, as the quit button does: it asks
            // first, and No leaves the panel as it was.
            if (n == 3 && !askquit()) {
                focusentry(3);
                return;
            }
            onselect(n);
        });
    }
    ContBack->installEventFilter(this);
}
