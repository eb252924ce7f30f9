#pragma once

#include "userdata/progress.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

class datasession;

// What can follow a finished quiz: the entries of the summary's action list
// and the work behind them that needs no window. The summary form shows the
// list, runs the chosen entry through these functions and opens the form
// that the result names.
namespace results {

QString retakewrongtext();
QString repeattext();
QString samecriteriatext();
QString newcriteriatext();

// The action list for quiz `qid`, in the order the user sees it. The retake
// of wrong answers is offered only while a question record of the quiz is not
// right (answered wrongly, timed out or never answered).
QStringList filloptions(datasession &session, qint64 qid);

// The format id of the format whose quiz form is `format` (both trimmed);
// 0 when no format names that form.
int formatidof(datasession &session, const QString &format);

// The outcome of a copying action: either a new stored quiz to launch, or the
// stop message to show when there was nothing to copy or the new quiz could
// not be stored.
struct newquiz
{
    qint64 qid = 0;
    qint64 filterid = 0;
    int timelimit = 0;
    bool chksilent = false;
    int totalque = 0;
    QString stopmessage;

    bool stopped() const { return !stopmessage.isEmpty(); }
    // The arguments the quiz form is opened with: quiz number, seconds per
    // question, the repeat flag, the wrong-answers-only flag and the music.
    QVariantList quizargs() const;
};

// "Repeat this Quiz": every question of quiz `qid`, reset, as a new quiz
// under a new copy of its criteria. Everything is stored in one transaction;
// a failed commit leaves nothing behind and gives the stop message.
newquiz repeatquiz(datasession &session, qint64 qid);

// "Take Quiz on Incorrectly Answered Questions": the questions that are not
// right in the latest quiz of criteria `filterid`, reset, as a new quiz under
// the same criteria. Stored like repeatquiz().
newquiz retakewrong(datasession &session, qint64 filterid);

// "Take this Quiz Again" on a past quiz, long after the quit emptied the
// quiz tables: the questions `vocabids` that are still in the bank, in that
// order, as a new quiz under new criteria made from what the record of
// progress kept of the old (the World Cup and the keywords), in the
// multiple-choice format with its time per question and no music. Stored
// like repeatquiz(); the stop message pastgonetext() when no question is
// left.
QString pastgonetext();
newquiz repeatpast(datasession &session, const progress::pastresult &past,
                   const QList<qint64> &vocabids);
// "Practise Weak Spots": a quiz of the questions `vocabids`, in a fresh
// random order, under a criteria record of its own that names no year and no
// keywords, in quiz format `tformatid` with its time per question. Stored
// like repeatquiz(); no questions give the stop message.
newquiz practicequiz(datasession &session, const QList<qint64> &vocabids, int tformatid);

// The arguments of the criteria form on its silent path: start at once from
// criteria record `filterid`, without showing itself or a greeting.
QVariantList silentcriteriaargs(qint64 filterid);
// The arguments of the criteria form for new criteria: format `tformatid`
// preselected and `caller` as the calling form that it shows again when it is
// cancelled and releases when a quiz starts.
QVariantList newcriteriaargs(int tformatid, QObject *caller);

} // namespace results
