#pragma once

#include "database/questionfile.h"
#include "shell/myform.h"

#include <functional>

class QLabel;
class QTableView;
class QTimer;
class questionbankmodel;
class mycombobox;
class mycommandbutton;
class mytextbox;

// "Question Bank": every question, shipped and own, with a keyword filter
// (the rules of the quiz criteria) and a year filter; own questions can be
// written, changed and deleted, shipped ones copied; questions come in and
// go out as question files.
class frmquestionbank : public myform
{
    Q_OBJECT

public:
    explicit frmquestionbank(QWidget *parent = nullptr);

    // The help topic that F1 opens while the form is open.
    static constexpr int helptopic = 121;

    // The vocabids on show, in order.
    QList<qint64> shown() const;
    qint64 currentid() const;
    void selectid(qint64 vocabid);

    // Reads the bank again (after a change) and shows it through the filters.
    void reload();
    // Shows the bank as read through the current filters: what the filter
    // timer does when typing in the keywords box pauses (a change of year
    // shows at once).
    void refresh();
    // The filter timer's wait after the last key.
    static constexpr int filterpause = 250;
    // One more stretch of a search that reads the whole bank: the search
    // timer's work, until it says there is no more.
    bool searchon();
    void newclick();
    void editclick();
    void copyclick();
    void deleteclick();
    void importclick();
    void exportclick();
    // Writes a question file with its header and one worked example.
    void blankclick();

    // Where files are chosen; tests answer instead of a file dialog. `save`
    // asks for a file to write.
    using filechooser = std::function<QString(QWidget *, bool save)>;
    static void setfilechooser(filechooser chooser);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    // What the bank holds, in short, to tell whether it changed behind the
    // form's back.
    QString bankstamp();
    // Shows and selects the questions numbered above `top`, the highest
    // number before an import.
    void shownew(qint64 top);
    QString mstamp;
    void openeditor(const questionfile::record &q);
    void currentchanged();
    void searchprogressed();

    // The question to select again once the search has found it.
    qint64 mkeep = 0;
    QTimer *mfiltertimer = nullptr;
    QTimer *msearchtimer = nullptr;

    mytextbox *txtFilter = nullptr;
    mycombobox *cboYear = nullptr;
    QTableView *grdQuestions = nullptr;
    questionbankmodel *mmodel = nullptr;
    QLabel *lblCount = nullptr;
    QLabel *lblMirror = nullptr;
    mycommandbutton *cmdNew = nullptr;
    mycommandbutton *cmdEdit = nullptr;
    mycommandbutton *cmdCopy = nullptr;
    mycommandbutton *cmdDelete = nullptr;
    mycommandbutton *cmdImport = nullptr;
    mycommandbutton *cmdExport = nullptr;
    mycommandbutton *cmdBlank = nullptr;
    mycommandbutton *cmdClose = nullptr;
};

QWidget *openfrmquestionbank(const QVariantList &args, QWidget *caller);
