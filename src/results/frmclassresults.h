#pragma once

#include "results/classresults.h"
#include "shell/myform.h"

class QLabel;
class QTableWidget;
class mycommandbutton;

// "Class Results": everyone who has signed in on this computer, one row a
// user, with their quizzes, average and best on marks, last quiz and weakest
// World Cup. Enter or a double click on a row opens that user's My Progress;
// the table prints through the report preview and exports to a
// tab-separated file.
class frmclassresults : public myform
{
    Q_OBJECT

public:
    explicit frmclassresults(QWidget *parent = nullptr);

    static constexpr int helptopic = 126;

    const QList<results::classrow> &rows() const { return mrows; }

    // Opens the My Progress of the user of row `row`; nullptr for no row.
    QWidget *openprogress(int row);
    // Prints the table through the report preview.
    void printclick();
    // Asks for a file (starting in the folder chosen last) and exports to it.
    void exportclick();
    // Exports the table to `file`, telling the user how it went; false when
    // the file could not be written.
    bool exportto(const QString &file);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void filltable();

    QList<results::classrow> mrows;
    QLabel *lblEmpty = nullptr;
    QTableWidget *grdClass = nullptr;
    mycommandbutton *cmdPrint = nullptr;
    mycommandbutton *cmdExport = nullptr;
    mycommandbutton *cmdClose = nullptr;
};

QWidget *openfrmclassresults(const QVariantList &args, QWidget *caller);
