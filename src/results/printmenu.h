#pragma once

#include "results/quizprintouts.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class QMenu;
class QWidget;
class mycommandbutton;
namespace printing {
class printjob;
}

// The print menu of a quiz and the previews behind its entries, shared by
// the results summary and a past quiz reopened from My Progress, so that
// both print a quiz through the same work tables and templates.
namespace results {

struct printentry
{
    QString text; // with its access key
    int number;   // what the form's printout switch takes
};

// Every entry of the summary's print menu, in menu order.
QList<printentry> printentries();
// The entries about the quiz's own records: the quiz cards, the evaluation
// report and the question list (the cards of the card printing are left
// out).
QList<printentry> quizprintentries();

// The menu of `entries` for `owner`, each entry running `run` with its
// number. Tab and Ctrl+I do nothing while it is open; every entry shows the
// status-bar message while highlighted.
QMenu *makeprintmenu(QWidget *owner, const QList<printentry> &entries,
                     const std::function<void(int)> &run);
// The "Print" button that opens the menu, with its up arrow (a missing
// picture leaves the caption alone); it takes no default.
mycommandbutton *makeprintbutton(QWidget *owner);
// Opens the menu just above `button`, its left edge on the button's.
void popupabove(QMenu *menu, QWidget *button);

// The previews within `job`, each from its work table's rows; `rows` runs as
// a step of the job, so that a failure in it ends as a printing failure.
void previewquizcards(printing::printjob *job, const std::function<tablerows()> &rows,
                      bool withanswers);
// The evaluation report; without rows, the stop message of the report is
// shown and the job ends. `about` gives the report's variables.
void previewevaluation(printing::printjob *job, const std::function<tablerows()> &rows,
                       const std::function<QHash<QString, QString>()> &about);
void previewquestionlist(printing::printjob *job, const std::function<tablerows()> &rows);

} // namespace results
