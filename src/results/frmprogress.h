#pragma once

#include "userdata/progress.h"
#include "shell/myform.h"

class QLabel;
class QTableView;
class QTableWidget;
class QWidget;

// "My Progress": the signed-in user's finished quizzes, newest first, the
// best and average result per World Cup, and the results over time. The
// list reads its rows through a model, which makes the texts of the rows in
// view only; the chart shows each quiz while they are few and the average of
// each day, week or month as they grow (results::progresspoints).
class frmprogress : public myform
{
    Q_OBJECT

public:
    explicit frmprogress(const QString &username, QWidget *parent = nullptr);

    // The help topic that F1 opens while the form is open.
    static constexpr int helptopic = 120;

    const QList<progress::pastresult> &pastresults() const { return mresults; }

    // Whether the record on show is the signed-in user's. Another user's,
    // opened from Class Results, is for reading only: nothing on it may
    // start a quiz in that user's name or the signed-in one's.
    bool ownrecord() const { return mownrecord; }
    void setownrecord(bool own) { mownrecord = own; }

    // The one line shown when there is nothing to show yet.
    static QString emptytext();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void filllist();
    void fillyears();
    QWidget *makechart();

    QList<progress::pastresult> mresults;
    bool mownrecord = true;
    QLabel *lblEmpty = nullptr;
    QTableView *grdPast = nullptr;
    QTableWidget *grdYears = nullptr;
    QWidget *chtProgress = nullptr;
};

QWidget *openfrmprogress(const QVariantList &args, QWidget *caller);
