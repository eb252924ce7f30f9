#pragma once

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
// plays the feedback and offers the options panel. A concrete quiz form adds
// the answer controls and fills in the hooks.
class mytestdialog : public mydialogwithclose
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
    bool hintgiven() const { return mhintgiven; }
    bool correct() const { return mcorrect; }
    bool blnendtest() const { return mblnendtest; }
    QString greetproc() const { return mgreetproc; }
    bool mapplause() const { return mmapplause; }
    bool mregrets() const { return mmregrets; }
    bool mwaitwind() const { return mmwaitwind; }
    audioplayer *oback() const { return moback.get(); }
    bool lvolume() const { return mlvolume; }
    QString sndapplause() const { return msndapplause; }
    QString sndregret() const { return msndregret; }
    const quizdata::quizinfo &quiz() const { return mquiz; }
    // The question record on show (0 before the first and past the last).
    qint64 currentvocabid() const;
    const quizdata::question &questiononshow() const { return mquestion; }
    bool panelopen() const;

    // Operations of the quiz; the concrete form extends them.
    virtual void setquestion();
    virtual void nextques(const QString &source = QStringLiteral("Normal"));
    virtual void resethint() {}
    virtual void checkans(int ansnum) { Q_UNUSED(ansnum) }
    // Writes one answer: of the question on show, or of the question record
    // with `vocabref` when it is not 0.
    void updateanswer(bool isright, bool ishint, qint64 vocabref = 0,
                      const std::optional<QString> &useropt = std::nullopt,
                      const std::optional<QString> &othopt = std::nullopt);
    virtual void showright();
    virtual void timeout();
    virtual void endtest(const QString &endtype = {});
    void doapplause();
    void doregrets();
    void dispwait();
    void dobackground();
    void fadestep();
    virtual void replacevalues() {}
    virtual void onselect(int iopt);

    // The options panel.
    void openpanel();
    void closepanel();

    // The work of the callout timer (every 3000 ms while on).
    virtual void greettick();
    // The Next button.
    virtual void nextclick();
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
    virtual void hintclick() {}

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
    // Enables or disables a control of the three input classes. While the
    // options panel is open nothing behind it may take input, so the wish is
    // kept and carried out when the panel closes.
    void setavailable(QWidget *w, bool enabled);
    // Watches this control for the key preview (and its focus frames).
    void watch(QWidget *w);
    void watchall();
    // Shows the callout picture with its (hidden) text and colour.
    void showcallout(const QString &picture, const QString &text, const QColor &colour,
                     bool textvisible = false);
    void hidecallout();
    bool calloutshowing() const;
    void sethintbox(bool visible);
    bool hintboxshowing() const;
    void setpanelentry2(bool enabled);
    // The entries of the panel, 1 to 3.
    mycommandbutton *entry(int n) const;
    void focusentry(int n);
    void highlightentry(int n, bool focused);
    // Disables or enables again every command button, check box and option
    // group of the dialog.
    void setinputclasses(bool enabled);
    virtual void placepanel();
    // Disables Next so that it stays disabled after the options panel.
    void disablenext();
    // True when the question records go on past the one on show.
    bool movenext();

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
    bool mhintgiven = false;
    bool mcorrect = false;
    bool mblnendtest = false;
    QString mgreetproc;
    bool mmapplause = true;
    bool mmregrets = true;
    bool mmwaitwind = true;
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
