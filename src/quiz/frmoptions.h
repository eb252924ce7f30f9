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

    void greettick() override;
    void blinktick();
    // The end of the short guard after a callout has dealt a question.
    void guardtick();
    bool guarding() const { return mcycle.guarding(); }
    void soundclick() override;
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

    void render() override;
    QWidget *controlwidget(answercycle::control c) const override;
    void record(int chosen, bool right, bool hint) override;
    void silence() override;
    void blinkstopped() override;

private:
    void buildcontrols();
    void renderboxes();
    // The line under the options: the hint's cost, the hint, or after a
    // wrong answer or a time-out the right answer and why.
    void renderhintline();
    void tellanswer();
    void tabfrom(QWidget *from, bool forward);
    void focuschanged(QWidget *w, bool in);
    void fittext(QWidget *w, const QString &text, int largest, int height, int width);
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
    // What the controls show of the cycle already.
    bool mresultsshown = false;
    int mguardstarts = 0;
    answercycle::hintline mshownline = answercycle::hintline::notice;
    bool mshownbox = false;
    bool mgameoverroom = false;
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
