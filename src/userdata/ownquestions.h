#pragma once

#include "database/questionfile.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class datasession;

// The user's own questions: written beside the shipped bank, in a key range
// of their own, and mirrored at once to MyQuestions.tsv in the program
// folder, outside Data, so that a restore of the database never costs the
// user a question they wrote.
namespace ownquestions {

// Own questions are numbered from here up; shipped ones stay below.
inline constexpr qint64 firstownid = 1000000;
bool isown(qint64 vocabid);

// The file that keeps the own questions, in the program folder.
QString mirrorfile();

// The widths that the quiz, the summary and the cards can show in full.
namespace widths {
inline constexpr int question = 254;
inline constexpr int option = 100;
inline constexpr int meaning = 254;
// Four lines of the quiz's hint box, which has no scroll bar.
inline constexpr int hint = 150;
inline constexpr int attribute = 50;
} // namespace widths

// What is wrong with a question, in words, one message per fault; empty
// when it can be saved. The lookups (year, category, difficulty) are checked
// against `session`'s tables.
QStringList problems(const questionfile::record &q, datasession &session);
// The checks that need no database.
QStringList textproblems(const questionfile::record &q);

// Every question of the bank, shipped and own, by number.
QList<questionfile::record> allquestions(datasession &session);
QList<questionfile::record> mine(datasession &session);
questionfile::record question(datasession &session, qint64 vocabid);

struct outcome
{
    bool ok = false; // stored in the bank
    qint64 vocabid = 0;
    // Why it was refused, or, when it was stored, why its mirror file could
    // not be written.
    QString message;
};

// Saves a new question (vocabid 0, or a number not yet used in the own
// range) or changes an own one. A shipped question is refused: copy it into
// a new own question instead. The mirror file is written at once.
outcome save(datasession &session, questionfile::record q);
// Deletes an own question; a shipped one is refused.
outcome remove(datasession &session, qint64 vocabid);

// A copy of `q` as a new own question, not yet saved.
questionfile::record copyof(const questionfile::record &q);

struct importreport
{
    int added = 0;
    int unchanged = 0;  // already in the bank
    QStringList errors; // "line N: what is wrong", one for each line that is not stored
    // Why the questions could not be stored, or, when they were (`stored`),
    // why their mirror file could not be written.
    QString failure;
    bool stored = false;
    QString keptas; // where the file as it was is kept, when lines were passed over
    bool ok() const { return errors.isEmpty() && failure.isEmpty(); }
};

// How far a long import has come: bytes of the file read, of its size.
using progressreport = std::function<void(qint64 done, qint64 total)>;

// What an import or an export did, in words ("Imported 1 question from
// FILE; 2 were already in the bank.").
QString importedtext(const importreport &report, const QString &path);
QString exportedtext(int count, const QString &path);

// Imports a question file: all of it or, when any line is bad, none of it.
// A question already in the bank (the same text and options) is passed
// over. The file is read and stored a line at a time, in one transaction.
importreport importfile(datasession &session, const QString &path,
                        const progressreport &progress = {});
// Exports every question of the bank, a row at a time; false (with `cause`
// said) when the file cannot be written.
bool exportfile(datasession &session, const QString &path, int *count = nullptr,
                QString *cause = nullptr);

// The question a blank question file shows as its example.
questionfile::record workedexample();
// Writes a question file with its header and one worked example; false
// (and why in `cause`) when it cannot be written.
bool blankfile(const QString &path, QString *cause = nullptr);

// Rewrites MyQuestions.tsv from the stored own questions; "" when it was
// written, otherwise why not. The file is never written from a bank that
// lacks a question it holds, other than those in `removed`.
QString writemirror(datasession &session, const QSet<qint64> &removed = {});
// After the database was restored: every own question of MyQuestions.tsv
// that the bank lacks comes back with its number, except those in
// `leaveout`. A line that cannot be read is named and passed over, the rest
// come back all the same, and the file as it was is kept under a name of
// its own. Nothing happens without the file.
importreport readmirror(datasession &session, const QSet<qint64> &leaveout = {});
// A change that was cut short before its mirror was written is finished:
// what the bank lacks comes back and the file is written. Nothing happens
// when no change was under way.
importreport finishchange(datasession &session);
// What the user is told when the file could not be read back.
QString mirrorproblemmessage(const importreport &report);

// Copies a picture file into Attachment under a name of our own, made from
// its content; returns that name, or "" when it is not a picture we show or
// cannot be copied.
QString storepicture(const QString &source);
// True for a name that stays inside Attachment: a plain file name.
bool safepicturename(const QString &name);

} // namespace ownquestions
