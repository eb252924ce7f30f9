#pragma once

#include "results/resultcursor.h"

#include <QList>
#include <QWidget>
#include <functional>

class QLabel;
class QStandardItemModel;
class QTextBrowser;
class mygrid;

// What a summary shows of a quiz: the score line, the grid of its questions
// (question, status, your answer, correct answer, marks) and, under it, the
// explanation of the question in the current row. The results summary and
// a past quiz reopened from My Progress show a quiz through it alike.
class summaryview : public QWidget
{
    Q_OBJECT

public:
    explicit summaryview(QWidget *parent = nullptr);

    // The rows of the grid, and for each the explanation shown while it is
    // the current row, as rich text.
    void setrows(const QList<results::resultrow> &rows,
                 const std::function<QString(int row)> &explain);
    void setscore(const QString &line);

    mygrid *grid() const { return grdResult; }
    QLabel *score() const { return lblScore; }
    QTextBrowser *explanation() const { return txtExplain; }

signals:
    // Enter on the grid: the form decides what it runs.
    void enterpressed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitgrid();
    int cellmargin() const;
    void currentrowchanged(int row);
    void stretchquestioncolumn();

    QList<results::resultrow> mrows;
    std::function<QString(int)> mexplain;
    QLabel *lblScore = nullptr;
    mygrid *grdResult = nullptr;
    QStandardItemModel *mmodel = nullptr;
    QTextBrowser *txtExplain = nullptr;
};
