#pragma once

#include "printing/cards.h"
#include "results/resultcursor.h"
#include "userdata/answerhistory.h"

#include <QList>
#include <QString>

class datasession;

// The work tables of the printouts about one finished quiz, built from its
// stored records and its results cursor, without a window.
namespace results {

using cards::tablerows;

// The evaluation report's stop message when the quiz's records are gone.
QString noevaluationtext();

// RVocab, the quiz cards: one row per question of quiz `qid`, in the order
// the quiz put them, with the user's results from `cursor`. Without answers
// every correctness flag is 0; with answers they are the bank's.
tablerows rvocabrows(datasession &session, qint64 qid, const QList<resultrow> &cursor,
                     bool withanswers);

// indTest, the evaluation report: one row per quiz and World Cup year for
// every quiz of criteria `filterid`, by quiz number and then year.
tablerows indtestrows(datasession &session, qint64 filterid);

// What criteria `filterid` asked for, in words for a report: the World Cup
// year (or every one) and the keywords, if any.
QString criteriatext(datasession &session, qint64 filterid);
// The same from the World Cup and keywords themselves.
QString criteriatext(const QString &years, const QString &keywords);

// wordlist, the quiz's question list: one row per distinct row of `cursor`,
// ordered by heading letter pair (questions under one heading keep their
// order).
tablerows quizwordlistrows(datasession &session, const QList<resultrow> &cursor);

// The same printouts of a past quiz, from its answer history: the quiz
// cards with the options in the bank's order as the quiz's own cards had
// them, the evaluation report of that one quiz (`tformat` the name of its
// format), and its question list.
tablerows pastrvocabrows(const QList<answerhistory::answer> &answers,
                         const QList<resultrow> &cursor, bool withanswers);
tablerows pastindtestrows(const QList<answerhistory::answer> &answers, const QString &tformat);
tablerows pastwordlistrows(const QList<answerhistory::answer> &answers,
                           const QList<resultrow> &cursor);

// The card printouts' input from the results cursor.
QList<cards::source> cardsources(const QList<resultrow> &cursor);

} // namespace results
