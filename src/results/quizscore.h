#pragma once

#include "userdata/progress.h"

#include <QList>
#include <QString>

class datasession;

namespace results {

// Marks as a reader expects them: "7", "7.5", never "7.000000".
QString markstext(double marks);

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
};
explanation explanationof(datasession &session, qint64 vocabid);
// The explanation as rich text for a read-only box.
QString explanationhtml(const explanation &e);

} // namespace results
