#pragma once

#include "userdata/answerhistory.h"
#include "userdata/progress.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class datasession;

namespace results {

// Marks as a reader expects them: "7", "7.5", never "7.000000".
QString markstext(double marks);

// When a quiz finished, as the program shows it: "24 Dec 2026, 10:00".
QString finishedtext(const QDateTime &when);
// "Quiz", "Retake", "Practice", as the lists show a quiz's kind.
QString kindtext(progress::quizkind kind);
// The best and the average of a row of statistics as the lists show them:
// "72%", or a dash while no ordinary quiz counts towards them.
QString besttext(const progress::yearstat &s);
QString averagetext(const progress::yearstat &s);

// A few words on a result, in the voice of the game.
QString verdict(const progress::quizscore &score);

// The result in one line: "70 of 100 marks · 7 of 10 right · 1 hint · 70%",
// followed by its verdict.
QString scoreline(const progress::quizscore &score);

// What the summary shows under its grid for one question: the question in
// full, its correct answer and the explanation stored with it.
struct explanation
{
    QString question;
    QString answer;
    QString meaning;
    // A past quiz tells the options as they were shown, A to D, with the
    // letter of the right one and of the one chosen ("" for none).
    QStringList options;
    QString rightopt;
    QString givenopt;
};
explanation explanationof(datasession &session, qint64 vocabid);
explanation explanationof(const answerhistory::answer &a);
// The explanation as rich text for a read-only box.
QString explanationhtml(const explanation &e);

} // namespace results
