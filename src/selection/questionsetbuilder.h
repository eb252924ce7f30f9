#pragma once

#include "database/datasession.h"
#include "selection/checkcount.h"
#include "selection/keywordsearch.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

class datasession;

namespace selection {

// The quiz format the criteria form shows (a testformat record).
struct formatrecord
{
    int tformatid = 0;
    QString testtype;
    QString testmodule;
    int timeperque = 0;
    QVariant eachans;
    QVariant allans;
};

formatrecord loadformat(datasession &session, int tformatid);

// The criteria of an earlier criteria record, as the criteria form shows them.
struct storedcriteria
{
    bool found = false;
    QString keywords;
    int ageid = 1; // 1: no year
    int time = 0;
    bool music = false;
    int tformatid = 0;
    QDateTime datetime;
};

storedcriteria loadcriteria(datasession &session, qint64 filterid);

// Appends the buffered criteria record of a form that opens without one and
// returns its key. `opened` is the time the record carries, invalid for none
// (a record begun again with Reset).
qint64 appendcriteria(datasession &session, bool istest, const QString &testtype,
                      const QDateTime &opened);

// Everything the start action takes from the criteria form.
struct startinputs
{
    QString keywords;  // as typed
    QString yeartext;  // the year list's shown text; empty for no year
    QString yearvalue; // its bound value, the agegrpid as text
    int time = 0;      // seconds per question
    bool music = true;
    formatrecord format;
    qint64 filterid = 0;        // the current criteria record
    QDateTime criteriadatetime; // its datetime as buffered by the form (not silent)
    int minque = 3;
    int maxque = 10;
    int actualtime = 0; // the time shown when the form opened
    bool silent = false;
    bool istest = true; // myapp.istest
    QString rangecaption;
};

// How the start action ended.
struct startoutcome
{
    enum kind { started, refused, failed };
    kind result = refused;
    QString message;   // refused or failed: what to tell the user
    QString focus;     // refused: objectName of the control to correct
    int resettime = 0; // refused on the time: what the time box shows again
    bool timereset = false;
    qint64 qid = 0;      // started: the quiz number
    int count = 0;       // started: the number of questions
    qint64 filterid = 0; // started: the criteria record of the quiz
    temptest drawn;      // started: the questions, in the order stored
    QString command;     // the account of the search that ran last
};

extern const QString nomatchmessage;
extern const QString timerangemessage;

// The questions that fall back to the whole matching bank when fewer than
// this many unused ones match.
constexpr int fallbackthreshold = 10;

// The candidates that a quiz of at most `want` questions is drawn from: the
// unused questions that meet `search` or, when fewer than the fallback's
// count of them do, every one that does. Where many meet it, `want` of them
// drawn at random stand for them all (as checkcount would draw them). Sets
// `search.onlyunused` to the pool drawn from. Throws apperror when the
// search fails.
QList<qint64> drawcandidates(datasession &s, searchcriteria &search, int want);

// Checks the criteria, searches and draws the questions, and stores the
// criteria record, the quiz record and its question records in one commit.
// A refusal stores nothing; the criteria changes it made stay buffered in the
// session, as does anything the caller buffered before.
startoutcome buildquestionset(datasession &session, const startinputs &in);

// The greeting shown under the name of the user who starts a quiz.
QString greetingtext(const QString &username);

// What the user is told when the records of a new quiz could not be stored:
// the quiz has not started, followed by the database's own error.
QString notstoredmessage(const QString &databaseerror);
// The same for a failed commit: a trouble of the machine (in use by another
// program, a full disk) is named as such.
QString notstoredmessage(const commitresult &failed);

// "Test taken at " and the date and time in the system's own format, with a
// four-digit year.
QString quizdescription(const QDateTime &when);

} // namespace selection
