#pragma once

#include "quiz/answercycle.h"
#include "quiz/mytestdialog.h"

#include <QPointer>
#include <array>
#include <vector>

class graphicalbutton;
class myoptiongroup;

// The multiple-choice quiz form: one question at a time with four options
// dealt in a fresh random order, answered by mouse or by the keys A to D and
// marked at once. The picture buttons carry the mouse; the dialog's plain
// buttons, lying under them, carry the keyboard focus and the work.
class frmoptions : public mytestdialog
{
    Q_OBJECT

public:
    explicit frmoptions(QWidget *parent = nullptr);

    bool init(const QVariantList &args) override;

    void bindcontrol();
    void setquestion() override;
    void resetshowright();
    void checkans(int ansnum) override;
    void showright() override;
    void timeout() override;
    void nextques(const QString &source = QStringLiteral("Normal")) override;
    void resethint() override;
    void endtest(const QString &endtype = {}) override;
    void aftergreet();
    void onselect(int iopt) override;

    void greettick() override;
    void blinktick();
    // The end of the short guard after a callout has dealt a question.
    void guardtick();
    bool guarding() const { return mguard; }
    void nextclick() override;
    void soundclick() override;
    void hintclick() override;
    void closeclick();
    void helpclick();

    // A click on letter box or option box `position`, or its key.
    void clickletter(int position);
    // The end of a callout by a click on it (or its text).
    void calloutclick();
    // A click on the background picture.
    void backgroundclick();

    bool previewkey(QKeyEvent *event) override;
    bool previewwants(QKeyEvent *event) override;

    // Where the question on show stands; the form renders it.
    const answercycle &cycle() const { return mcycle; }
    // F11: the quiz fills the screen, or leaves it.
    void togglefullscreen();
    bool fullscreen() const { return mfullscreen; }
    // The factor at which the 760 by 440 design is drawn.
    double scale() const { return mscale; }

    void centre() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void placepanel() override;

private:
    void buildcontrols();
    // True (and the stray selection undone) when an answer cannot be taken.
    bool answerclosed();
    void validate1();
    void validate2(int position);
    void endcallout(bool disablegroups);
    // What greetproc names, carried out when a callout ends.
    void followcallout();
    void setgroups(bool enabled);
    bool groupsopen() const;
    bool lastquestion() const { return mcurrentque == mtotalque; }
    void marksright();
    void disableboxes();
    void tabfrom(QWidget *from, bool forward);
    void focuschanged(QWidget *w, bool in);
    void fittext(QWidget *w, const QString &text, int largest, int height, int width);
    // Carries the answer cycle over to the controls: Hint, Next or Results,
    // and the look of the option boxes.
    void render();
    // After a wrong answer or a time-out: the right answer and why, in the
    // box under the options.
    void tellanswer();
    // The control of the Tab cycle that `w` is, or stands for.
    QWidget *tabwidget(answercycle::control c) const;
    // The focus once a question has closed: Results at the end, Next while
    // it goes on, the Options button otherwise.
    void focusclosed();
    // Remembers where every control stands in the design, then draws them
    // all at the factor the form's size gives.
    void recorddesign();
    void applyscale();
    QRect scaled(const QRect &design) const;
    void setdesigngeometry(QWidget *w, const QRect &design);
    struct designitem;
    QRect placed(const designitem &item) const;
    void fitoptions();
    void fitanswer();
    // Enter or Space on an option: validation without a choice.
    bool optionkey(QKeyEvent *event);

    mylabel *lblword;
    myimage *Myimage1;
    myimage *imgQuestion;
    myimage *imgScore;
    myimage *ImgTimer;
    myoptiongroup *Myoptiongroup1;
    myoptiongroup *Myoptiongroup2;
    std::array<graphicalbutton *, 4> mletter{};
    std::array<graphicalbutton *, 4> moption{};
    std::array<mylabel *, 4> mline{};
    std::array<myshape *, 4> mshpoption{};
    myshape *shpOptions;
    graphicalbutton *btnNext;
    myimage *ImgBlink;
    mytimer *tmrblink;
    mytimer *tmrguard;
    graphicalbutton *btnOptions;
    graphicalbutton *btnSound;
    myimage *imgMute;
    graphicalbutton *btnClose;
    graphicalbutton *btnHelp;
    mycommandbutton *CmdClose;
    mycommandbutton *cmdHelp;
    myshape *ShpOptSound;
    mylabel *Mylabel1;
    mylabel *txtHintMsg;
    mylabel *lblShape;
    bool mbound = false;
    bool mguard = false;
    answercycle mcycle;
    bool mresultsshown = false;
    struct designitem
    {
        QPointer<QWidget> widget;
        QRect rect;     // in its parent, at the design size
        QPoint origin;  // where its parent stands in the design
        int fontpx = 0; // 0: the font is fitted to its text instead
    };
    std::vector<designitem> mdesign;
    double mscale = 1.0;
    bool mfullscreen = false;
    QRect mnormalgeometry;
    QPoint moffset;
    QString manswerhtml;
};
