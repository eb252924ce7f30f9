#pragma once

#include "userdata/tablemirror.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class datasession;

// Every question of every quiz in the record of progress, as it was asked
// and answered. The quiz tables are emptied when the program quits; this
// table is kept, so that a past quiz can be summarised, printed and taken
// again on a later day.
//
// Table `pastanswer`, one row per question of a recorded quiz:
//
//   qid          the quiz number (testque.qid). Quiz numbers start again
//                after a restore, so a quiz is told apart by its number
//                together with its date, as its row of `pastresult` is.
//   quizdate     the quiz's date (testque.quizdate), ISO 8601; with `qid`
//                the key of the quiz, shared with `pastresult`.
//   username     who took the quiz, as `pastresult.username`.
//   seq          the question's place in the quiz, 1 for the first asked.
//   vocabid      the question's number (vocabbnk.vocabid).
//   vocabulary   the question as it was asked.
//   optiona ...
//   optiond      the four options in the order they were shown: `optiona`
//                is the option shown at A. A question the quiz never
//                reached keeps the bank's order.
//   dealt        the bank's letters of the options in the order shown
//                ("CADB": the bank's C was shown at A); "ABCD" for a
//                question never shown.
//   rightopt     the letter at which the right option was shown ("A" to
//                "D"); "" when the question has no option marked right.
//   givenopt     the letter the user chose; "" when no option was chosen
//                (time out, or a question never reached).
//   isright      1 when the answer was right.
//   attempted    1 when the quiz recorded an answer (a time-out after a
//                hint counts as attempted, as in the quiz tables).
//   hint         1 when the hint was shown.
//   marks        the marks obtained.
//   possible     the marks the question could earn (config.markperque).
//   timedout     1 when the question was shown and closed without an answer.
//   year         the question's World Cup (agegroup.agegrpdesc, "1983");
//                "" when the question has none.
//   shortmeaning the right answer as the bank gave it.
//   meaning      why that answer is right (vocabbnk.meaning).
//
// The names and order of these columns are those of the mirror file
// MyAnswers.tsv as well.
namespace answerhistory {

QString pastanswerddl();
// A database made before the history existed gets the table at start-up.
void ensurepastanswers(datasession &session);

// The table's fields, in order.
QStringList columns();

// How the quiz keeps the order it dealt a question's options in (in
// testdetails.opts, until the quiz is recorded): `position[i]` is where the
// bank's option i (A to D) was shown, 1 to 4. The bank's letters in the
// order shown, as `dealt` holds them; "" for positions that are no order.
QString dealtext(const std::array<int, 4> &position);

// Keeps every question of quiz `qid` (dated `quizdate`, taken by
// `username`) from the quiz tables, in the order the quiz asked them. Runs
// inside the caller's transaction: the quiz's row of the record and its
// answers are stored together or not at all. Throws on failure. The number
// of rows kept.
int record(datasession &session, qint64 qid, const QString &quizdate, const QString &username);

// One row of the table.
struct answer
{
    qint64 qid = 0;
    QString quizdate;
    QString username;
    int seq = 0;
    qint64 vocabid = 0;
    QString vocabulary;
    QStringList options; // as shown, A to D
    QString dealt;
    QString rightopt;
    QString givenopt;
    bool isright = false;
    bool attempted = false;
    bool hint = false;
    double marks = 0;
    double possible = 0;
    bool timedout = false;
    QString year;
    QString shortmeaning;
    QString meaning;

    // The text shown at `letter` ("A" to "D"), "" for any other letter.
    QString optionat(const QString &letter) const;
    // The option the bank stores as `bankletter`, wherever it was shown.
    QString bankoption(const QString &bankletter) const;
    // The bank's letter of the right option, "" when none was right.
    QString bankright() const;
};

// The questions of one past quiz in the order asked; none for a quiz
// recorded before the history was kept.
QList<answer> answersof(datasession &session, qint64 qid, const QString &quizdate);

// The history is kept twice, as the record of progress is: in the table,
// and in MyAnswers.tsv beside MyProgress.tsv, written whole whenever a quiz
// is recorded and read back at every start and after a restore under the
// same rules (see tablemirror).
QString mirrorfile();
QString writemirror(datasession &session);
tablemirror::report readmirror(datasession &session);
QString mirrorproblemmessage(const tablemirror::report &report);

} // namespace answerhistory
