#pragma once

#include "results/resultcursor.h"
#include "shell/myform.h"
#include "userdata/answerhistory.h"
#include "userdata/progress.h"

#include <QPointer>

class QLabel;
class QMenu;
class mycommandbutton;
class summaryview;
namespace printing {
class printjob;
}

// "Past Quiz — <date>": a quiz of the record of progress, reopened from My
// Progress long after the quit emptied the quiz tables. It shows the quiz's
// summary as it was, from the answer history, read only: the same grid,
// score line and explanations as the results summary, with the options as
// they were shown. It prints the quiz as the summary does and takes it
// again. A quiz recorded before the history was kept has no answers, and
// the form says so.
class frmpastquiz : public myform
{
    Q_OBJECT

public:
    // `caller` is My Progress, which gives way with this form when the quiz
    // is taken again. Another user's quiz (`own` false, from a record opened
    // in Class Results) is for reading and printing only: taken again, it
    // would go into the record of the signed-in user, or of no one who took
    // it.
    frmpastquiz(const progress::pastresult &past, QWidget *caller, bool own = true);

    static constexpr int helptopic = 124;

    static QString captionof(const progress::pastresult &past);
    static QString noanswerstext();

    const progress::pastresult &past() const { return mpast; }
    const QList<answerhistory::answer> &answers() const { return manswers; }
    const QList<results::resultrow> &curresult() const { return mcurresult; }

    // The print menu's entries, numbered as the summary numbers them.
    void procmenutest();
    void onselectiontest(int entry);
    // "Take this Quiz Again": a new quiz on the same questions.
    void takeagain();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    printing::printjob *startjob();

    progress::pastresult mpast;
    QList<answerhistory::answer> manswers;
    QList<results::resultrow> mcurresult;
    QPointer<QWidget> mcaller;
    bool mown = true;

    QLabel *lblInstruction = nullptr;
    QLabel *lblNoAnswers = nullptr;
    summaryview *view = nullptr;
    mycommandbutton *cmdAgain = nullptr;
    mycommandbutton *cmdPrint = nullptr;
    QMenu *mnuPrint = nullptr;
    mycommandbutton *cmdHelp = nullptr;
    mycommandbutton *cmdClose = nullptr;
};

// Opens the form from the launcher's arguments: the quiz's number, its date,
// the name it is recorded under and, optionally, whether that is the
// signed-in user's own record (true unless false is given).
QWidget *openfrmpastquiz(const QVariantList &args, QWidget *caller);
