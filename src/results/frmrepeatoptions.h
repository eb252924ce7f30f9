#pragma once

#include "results/resultcursor.h"
#include "shell/myform.h"

#include <QPointer>
#include <QVariantList>
#include <functional>

class QLabel;
class QMenu;
class QStandardItemModel;
class QTextBrowser;
class mycombobox;
class mycommandbutton;
class mygrid;
class summaryview;
namespace printing {
class printjob;
}

// "Summary and More": every question of a finished quiz with its result, and
// what can follow the quiz. It stands in for the quiz form, which stays
// loaded and hidden behind it until the two are released together.
class frmrepeatoptions : public myform
{
    Q_OBJECT
    Q_PROPERTY(qint64 qid READ qid)
    Q_PROPERTY(QString caller READ caller)
    Q_PROPERTY(QString format READ format)
    Q_PROPERTY(qint64 filterid READ filterid)
    Q_PROPERTY(bool mformok READ mformok)
    Q_PROPERTY(int printwhat READ printwhat WRITE setprintwhat)

public:
    // The five values of the hand-over: quiz number, the caller's kind, the
    // quiz form, its form name and the criteria number. The quiz form may
    // come as the third value or as `parentform`.
    frmrepeatoptions(const QVariantList &args, QWidget *parentform);
    ~frmrepeatoptions() override;

    static constexpr int helptopic = 37;
    static constexpr int optionshelptopic = 119;

    qint64 qid() const { return mqid; }
    QString caller() const { return mcaller; }
    QWidget *objparent() const { return mobjparent; }
    QString format() const { return mformat; }
    qint64 filterid() const { return mfilterid; }
    int tformatid() const { return mtformatid; }
    bool mformok() const { return mmformok; }
    // 1 while the quiz cards print without answers, 0 with them.
    int printwhat() const { return mprintwhat; }
    void setprintwhat(int mode) { mprintwhat = mode; }

    // curResult, as the grid and the printouts read it.
    const QList<results::resultrow> &curresult() const { return mcurresult; }

    void procfilloptions();
    void proccreatecursor();
    void procmanagegrid();

    // The OK button's action: runs the chosen follow-up.
    void runselected();

    // The Print button's menu of printouts, opened just above the button.
    void procmenutest();
    // Runs the printout of the print menu's entry numbered `entry`.
    void onselectiontest(int entry);
    // The printouts about this quiz.
    void printtest();
    void printwithans();
    void printindtestreport();
    void provocabdet();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void buildcontrols();
    void gotfocus();
    void showscore();
    void closesummary();
    void unloaded();

    void repeatorretake(bool retake);
    void samecriteria();
    void newcriteria();
    // Runs `then` once, after the event that releases `form` (or hides it,
    // with `onhide`) has been handled in full; at once when there is no form.
    void whenreturns(QWidget *form, bool onhide, const std::function<void()> &then);
    // The end of an action that ran to its end: the summary and its quiz
    // form give way to what the action opened.
    void finishaction();
    bool othersummaryopen() const;
    void releaseall();
    // The quiz cards, without answers or with them.
    void printquizcards(bool withanswers);
    // What follows every printout, once its preview has closed.
    void afterprint(bool showagain);
    printing::printjob *startjob();

    qint64 mqid = 0;
    QString mcaller;
    QPointer<QWidget> mobjparent;
    QString mformat;
    qint64 mfilterid = 0;
    int mtformatid = 0;
    bool mmformok = false;
    int mprintwhat = 0;
    QList<results::resultrow> mcurresult;

    QLabel *lblInstruction = nullptr;
    summaryview *view = nullptr;
    QLabel *lblOptions = nullptr;
    mycombobox *cboOptions = nullptr;
    mycommandbutton *cmdOK = nullptr;
    mycommandbutton *cmdPrint = nullptr;
    QMenu *mnuPrint = nullptr;
    mycommandbutton *cmdHelp = nullptr;
    mycommandbutton *cmdClose = nullptr;
};

// Opens the summary from the launcher's argument list.
QWidget *openfrmrepeatoptions(const QVariantList &args, QWidget *caller);
