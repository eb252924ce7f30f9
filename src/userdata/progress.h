#pragma once

#include "platform/wallclock.h"
#include "userdata/tablemirror.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class datasession;

namespace progress {

// A quiz's result as its stored records give it: the marks its question
// records hold against the marks its quiz record offers.
struct quizscore
{
    double obtained = 0;
    double possible = 0;
    int right = 0;
    int asked = 0;
    int attempted = 0;
    int hints = 0;

    // Whole percent of the marks possible; 0 when nothing could be earned.
    int percent() const;
};

// The score of quiz `qid`, read from `testque` and `testdetails`. A quiz
// number without records scores nothing out of nothing.
quizscore scoreof(datasession &session, qint64 qid);

// What a finished quiz was. Only ordinary quizzes say how well a user knows
// the World Cups: a retake asks again questions whose answers the user has
// just been shown, and a practice quiz asks what the user got wrong before,
// so both would flatter or darken the best and the average.
enum class quizkind {
    ordinary = 0, // questions drawn by criteria
    retake = 1,   // a follow-up that asks the questions of a quiz again
    practice = 2, // the user's weak spots, brought back on their schedule
};
// The word the mirror file holds: "quiz", "retake", "practice".
QString kindword(quizkind kind);
// The kind a word names (without regard to case or the blanks around it);
// false for a word that names none. An empty word is an ordinary quiz.
bool kindfromword(const QString &word, quizkind &kind);

// One finished quiz in the record of progress. Unlike the quiz tables, the
// record is kept when the program quits.
struct pastresult
{
    QString username;
    QDateTime finishedat;
    qint64 qid = 0;
    QString years;    // the World Cup of the criteria; empty for every year
    QString keywords; // as typed
    quizscore score;
    quizkind kind = quizkind::ordinary;
    // The quiz's own date: with `qid`, what its answers are kept under.
    QString quizdate;
};

// The table's definition. A database made before the record existed gets
// the table at start-up, and one made before quizzes had a kind gets the
// column (its rows are ordinary quizzes); the shipped schema holds the same
// definition.
QString pastresultddl();
void ensurepastresults(datasession &session);

struct recorded
{
    bool added = false;
    // Why the row could not be stored, or, when it was, why the mirror file
    // could not be written; "" when all is kept.
    QString failure;
};
// Adds quiz `qid`, of `kind`, to the record of `username`, once: a quiz that
// already has its row, or in which nothing was attempted, adds none. When a
// row was added, the whole record is then written to the mirror file.
recorded recordresult(datasession &session, qint64 qid, const QString &username, quizkind kind,
                      const QDateTime &when = wallclock::now());
// The same for an ordinary quiz.
recorded recordresult(datasession &session, qint64 qid, const QString &username,
                      const QDateTime &when = wallclock::now());

// The record is kept twice: in the table, and in MyProgress.tsv in the
// program folder, outside Data, beside the copy of the user's own questions.
// A damaged database is replaced by its clean copy, which has no past
// results; start-up then brings them back from the file.
QString mirrorfile();
// The file's columns, in the order they are written: the table's fields.
// A file written before quizzes had a kind lacks the last, `kind`; its rows
// are ordinary quizzes.
QStringList mirrorcolumns();
// Writes every row of the table to the file, in full or not at all; "" when
// it was written, otherwise why not. A file that is there but cannot be read,
// or that holds a row the table lacks, is never replaced: what it holds may
// be all the user has.
QString writemirror(datasession &session);

using mirrorreport = tablemirror::report;
// At every start, and after a restore: every row of the file that is not in
// the table comes back with its number, date and scores; a line that cannot
// be read is passed over and named, and the rest come back all the same.
// When lines were passed over, the file as it was is kept under a name that
// nothing replaces and then written from the table; a table that holds rows
// the file lacks (a quiz finished as the program was cut short) is written
// to it. Nothing comes back without the file.
mirrorreport readmirror(datasession &session);
// What the user is told when lines of the file could not be read back.
QString mirrorproblemmessage(const mirrorreport &report);

// Whether two names are one user's: the program compares texts exactly,
// with the blanks around them ignored (sign-in stores names trimmed).
bool samename(const QString &a, const QString &b);

// The record of `username` (names compared by samename()), newest first.
QList<pastresult> pastresultsof(datasession &session, const QString &username);

// Best and average of the ordinary quizzes on one World Cup (an empty year
// stands for quizzes on every year), on marks: the average is the marks
// obtained over the marks possible of all of them, the best the highest
// percent of its own marks that one quiz earned. Retakes and practice
// quizzes are counted apart and in neither.
struct yearstat
{
    QString year;
    int quizzes = 0; // ordinary quizzes
    int others = 0;  // retakes and practice quizzes
    int best = 0;
    double average = 0;
    double obtained = 0;
    double possible = 0;
};
// In order of the years, quizzes on every year last. A year with only
// retakes or practice quizzes has its row, with no best or average.
QList<yearstat> yearstats(const QList<pastresult> &results);
// The same over every World Cup at once.
yearstat overall(const QList<pastresult> &results);

} // namespace progress
