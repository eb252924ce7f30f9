#pragma once

#include "database/questionfile.h"
#include "shell/myform.h"

#include <QSet>
#include <functional>

class QLabel;
class QStandardItemModel;
class QTableView;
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
    QList<qint64> shown() const { return mshown; }
    qint64 currentid() const;
    void selectid(qint64 vocabid);

    // Reads the bank again (after a change) and shows it through the filters.
    void reload();
    // Shows the bank as read through the current filters.
    void refresh();
    void newclick();
    void editclick();
    void copyclick();
    void deleteclick();
    void importclick();
    void exportclick();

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
    // Shows and selects the questions that were not in `before`.
    void shownew(const QSet<qint64> &before);
    QString mstamp;
    void openeditor(const questionfile::record &q);
    void currentchanged();

    QList<qint64> mshown;
    QList<questionfile::record> mall;

    mytextbox *txtFilter = nullptr;
    mycombobox *cboYear = nullptr;
    QTableView *grdQuestions = nullptr;
    QStandardItemModel *mmodel = nullptr;
    QLabel *lblCount = nullptr;
    QLabel *lblMirror = nullptr;
    mycommandbutton *cmdNew = nullptr;
    mycommandbutton *cmdEdit = nullptr;
    mycommandbutton *cmdCopy = nullptr;
    mycommandbutton *cmdDelete = nullptr;
    mycommandbutton *cmdImport = nullptr;
    mycommandbutton *cmdExport = nullptr;
    mycommandbutton *cmdClose = nullptr;
};

QWidget *openfrmquestionbank(const QVariantList &args, QWidget *caller);
