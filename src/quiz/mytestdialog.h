#pragma once

#include "quiz/answercycle.h"
#include "quiz/mydialogwithclose.h"
#include "quiz/quizdata.h"
#include "userdata/progress.h"

#include <QList>
#include <QVariantList>
#include <memory>

class audioplayer;
class myquiztimer;
class mycommandbutton;
class mycheckbox;
class mylabel;
class myshape;
class myimage;
class mytimer;
class mucontainer;
class myeditbox;

// The quiz dialog: runs one stored quiz question by question. It walks the
// quiz's question records in stored order, runs the countdown, the score and
// the question counter, writes every answer at once, shows the callouts,
// plays the feedback and offers the options panel. Where the quiz stands is
// its answer cycle's: the dialog forwards what happens to it, carries out
// what it asks for, and renders what it says. A concrete quiz form adds the
// answer controls.
class mytestdialog : public mydialogwithclose, protected answercycle::form
{
    Q_OBJECT

public:
    explicit mytestdialog(QWidget *parent = nullptr);
    ~mytestdialog() override;

    // Opens the quiz with the launch arguments: quiz number, seconds per
    // question, repeat flag, only-wrong flag, play sounds, and optionally the
    // kind of quiz it is for the record of progress (an int of
    // progress::quizkind). Without a kind, a quiz opened with the repeat flag
    // (a follow-up asking questions again) is a retake, any other an ordinary
    // quiz. False when there was no quiz number and the dialog has released
    // itself.
    virtual bool init(const QVariantList &args);

    // The quiz.
    qint64 qid() const { return mqid; }
    progress::quizkind kind() const { return mkind; }
    int totalque() const { return mtotalque; }
    int currentque() const { return mcurrentque; }
    int timeperque() const { return mtimeperque; }
    double marksperque() const { return mmarksperque; }
    double markperhintque() const { return mmarkperhintque; }
    int correctoption() const { return mcorrectoption; }
    bool hintgiven() const { return mcycle.hinttaken(); }
    bool correct() const { return mcycle.markedright(); }
    bool blnendtest() const { return mcycle.closed(); }
    QString greetproc() const { return mcycle.greetproc(); }
    bool mapplause() const { return mcycle.applausedue(); }
    bool mregrets() const { return mcycle.regretsdue(); }
    bool mwaitwind() const { return mcycle.waitdue(); }
    audioplayer *oback() const { return moback.get(); }
    bool lvolume() const { return mlvolume; }
    QString sndapplause() const { return msndapplause; }
    QString sndregret() const { return msndregret; }
    const quizdata::quizinfo &quiz() const { return mquiz; }
    // The question record on show (0 before the first and past the last).
    qint64 currentvocabid() const;
    const quizdata::question &questiononshow() const { return mquestion; }
    bool panelopen() const { return mcycle.panel(); }
    // Where the question on show stands; the dialog renders it.
    const answercycle &cycle() const { return mcycle; }

    // Operations of the quiz.
    // Shows the question on show; the concrete form deals it first.
    virtual void setquestion();
    void nextques();
    void checkans(int ansnum);
    // Writes one answer: of the question on show, or of the question record
    // with `vocabref` when it is not 0.
    void updateanswer(bool isright, bool ishint, qint64 vocabref = 0,
                      const std::optional<QString> &useropt = std::nullopt,
                      const std::optional<QString> &othopt = std::nullopt);
    void showright();
    // The open question closes without an answer.
    void timeout();
    void endtest();
    void dobackground();
    void fadestep();
    void onselect(int iopt);

    // The options panel.
    void openpanel();
    void closepanel();

    // The work of the callout timer (every 3000 ms while on).
    virtual void greettick();
    // The Next button.
    void nextclick();
    // The Sound button.
    virtual void soundclick();
    // A click by the user on the sound switch (it has already turned over).
    void switchclick();
    // The work of one countdown tick beyond the count: the music fade-in.
    void countdownticked();

    // Asks "Do you want to quit this quiz?" with the countdown and the
    // callout held still meanwhile; true for Yes. On No both go on from
    // where they stood.
    bool askquit();
    // True while the help window or the error dialog stands over the quiz:
    // the countdown stands still meanwhile.
    bool standingover() const;

    // The key preview: true when the key was handled here.
    virtual bool previewkey(QKeyEvent *event);
    // Keys that the preview takes even where they would be a shortcut.
    virtual bool previewwants(QKeyEvent *event);
    // The Hint button.
    void hintclick();

signals:
    // Panel entry 1 hands the quiz over to the results summary; the dialog is
    // hidden by then.
    void handedover(qint64 qid, const QString &caller, QWidget *form, const QString &formname,
                    qint64 filterid);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // The window manager's close is a quit like Esc: it asks first.
    bool queryunload() override;
    // Watches this control for the key preview (and its focus frames).
    void watch(QWidget *w);
    void watchall();
    // Shows the callout picture with its (hidden) text and colour.
    void showcallout(const QString &picture, const QString &text, const QColor &colour,
                     bool textvisible = false);
    void hidecallout();
    // The entries of the panel, 1 to 3.
    mycommandbutton *entry(int n) const;
    void highlightentry(int n, bool focused);
    virtual void placepanel();
    // True when the question records go on past the one on show.
    bool movenext();
    // Carries the answer cycle over to the controls.
    virtual void render();
    // Builds the members of the dialog.
    void builddialog();
    // The control of the dialog that `c` is, if the dialog has it.
    virtual QWidget *controlwidget(answercycle::control c) const;
    // Whether input control `w` is enabled, as the cycle says.
    bool inputenabled(const QWidget *w) const;

    // What the answer cycle asks of the dialog.
    void record(int chosen, bool right, bool hint) override;
    void playapplause() override;
    void playregret() override;
    bool countdownatzero() const override;
    bool nextrecord() override { return movenext(); }
    void showquestion() override { setquestion(); }
    void quizover() override;
    void handover() override;
    void leave() override;
    void silence() override;
    void endedbyentry() override;
    void focus(answercycle::control c) override;
    void focusentry(int n) override;
    void blinkstopped() override {}

    // The members of the dialog.
    myquiztimer *Myquiztimer1;
    myquiztimer *score;
    myquiztimer *qcounter;
    mycommandbutton *nextquestion;
    mycommandbutton *Showhint;
    mylabel *txthint;
    mucontainer *Mucontainer2;
    myeditbox *txtMsg;
    mycommandbutton *chksilent;
    mycheckbox *chksilent1;
    myshape *shpSound;
    myimage *imgGreet;
    mylabel *lblGreet;
    mytimer *tmrGreet;
    mucontainer *ContBack;
    mucontainer *ContOptions;
    mycommandbutton *cmdoptionSummary;
    mycommandbutton *cmdoptionEndTest;
    mycommandbutton *cmdoptionClose;
    mylabel *lblSummary;
    mylabel *lblEndGame;
    mylabel *lbloptionClose;
    mylabel *MylabelM;
    mylabel *MylabelE;
    mylabel *MylabelC;
    myshape *lblS;
    myshape *lblE;
    myshape *lblC;

    QString mcorrectpicture;
    QString mincorrectpicture;
    QString mgameoverpicture;

    // State of the quiz.
    qint64 mqid = 0;
    progress::quizkind mkind = progress::quizkind::ordinary;
    int mtotalque = 0;
    int mcurrentque = 0;
    int mtimeperque = 10;
    // The file that a configured sound names, loaded ahead of its first
    // play; empty when there is none.
    static QString soundfile(const QString &name);

    double mmarksperque = 0;
    double mmarkperhintque = 0;
    int mcorrectoption = 0;
    answercycle mcycle;
    // What the controls show of the cycle already.
    answercycle::callout mshowncallout = answercycle::callout::none;
    int mcalloutstarts = 0;
    bool mshownpanel = false;
    std::unique_ptr<audioplayer> moback;
    bool mlvolume = false;
    bool mmusicfile = false;
    QString msndapplause;
    QString msndregret;
    QString mapplausefile; // the files the two names denote, empty when missing
    QString mregretfile;
    quizdata::quizinfo mquiz;
    QList<qint64> mrecords;
    int mrecord = -1;
    quizdata::question mquestion;
};
