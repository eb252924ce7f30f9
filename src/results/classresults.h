#pragma once

#include "userdata/progress.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class datasession;

// Class Results: every user who has signed in on this computer, or has a
// quiz in the record of progress, with how each is doing. Like My Progress,
// it counts ordinary quizzes only towards the figures: a retake or a
// practice quiz is counted beside them. The form shows these rows, prints
// them and exports them.
namespace results {

struct classrow
{
    QString name;
    // The user's ordinary quizzes: how many, best and average on marks.
    progress::yearstat overall;
    QDateTime lastquiz; // the newest finished quiz of any kind; invalid for none
    // The World Cup with the lowest share of the marks possible over the
    // user's answers in ordinary quizzes; "" when none is known.
    QString weakest;
    double weakestshare = 0; // percent
};

// One row per user, in order of their names (capitals aside, then exactly).
// Names are told apart as the program compares texts (progress::samename).
QList<classrow> classrows(datasession &session);

// The line the form shows while nobody has finished a quiz.
QString classemptytext();

// The columns as the form and the printout show them, and a row's texts.
QStringList classheaders();
QStringList classcells(const classrow &row);

// The rows as a tab-separated file: a header line, then one line a user,
// percentages as plain numbers and dates as 2026-12-24, so that a
// spreadsheet reads them as such; an empty field where there is no figure.
QString classtsv(const QList<classrow> &rows);
// Writes classtsv() whole to `file` or leaves it as it was; false, with
// `why` in words, when it cannot be written.
bool exportclass(const QList<classrow> &rows, const QString &file, QString *why);

// The work table the printout runs over ("classresults"), one row a user.
void buildclassresults(const QList<classrow> &rows);

} // namespace results
