/*
 * Brings the user's own questions, past results and answers back into the database from their
 * mirror files, and words the outcome for the user. At start-up atstart() runs the whole of
 * bringback() after a restore or while the restore mark stands; otherwise it reads back only
 * results and answers. Either way it then finishes a pending change to the questions and merges
 * that outcome into the same report. The mark is cleared only once all three reads report their
 * rows stored, so a bringback that fell short is repeated at the next start.
 */
#include "userdata/recovery.h"

#include "userdata/mirror.h"

#include <QFileInfo>

namespace recovery {

QStringList report::problems() const
{
    QStringList out;
    if (!questions.ok())
        out << ownquestions::mirrorproblemmessage(questions);
    if (!progress.ok())
        out << progress::mirrorproblemmessage(progress);
    if (!answers.ok())
        out << answerhistory::mirrorproblemmessage(answers);
    return out;
}

// Appends to both lists without clearing them: what came back goes to `out`, what went wrong or
// was set aside to `err`.
void report::tell(QStringList &out, QStringList &err, const QString &restoredfrom) const
{
    const QString questionsfile = QFileInfo(ownquestions::mirrorfile()).fileName();
    const QString progressfile = QFileInfo(progress::mirrorfile()).fileName();
    // After a restore the line is written even when no question came back; otherwise a count of 0
    // says nothing.
    if (restored)
        out << QStringLiteral("The database was restored from %1; %2 of your own questions came "
                              "back from %3.")
                   .arg(restoredfrom.isEmpty() ? QStringLiteral("a copy") : restoredfrom)
                   .arg(questions.added)
                   .arg(questionsfile);
    else if (questions.added > 0)
        out << QStringLiteral("%1 of your own questions came back from %2.")
                   .arg(questions.added)
                   .arg(questionsfile);
    // The three files' errors share one list, so each line carries its file's name.
    for (const QString &line : questions.errors)
        err << questionsfile + QLatin1Char(' ') + line;
    if (!questions.failure.isEmpty())
        err << questions.failure;
    if (!questions.keptas.isEmpty())
        err << QStringLiteral("%1 as it was is kept as %2.")
                   .arg(questionsfile, QFileInfo(questions.keptas).fileName());
    if (progress.added > 0)
        out << QStringLiteral("%1 of your past results came back from %2.")
                   .arg(progress.added)
                   .arg(progressfile);
    for (const QString &line : progress.errors)
        err << progressfile + QLatin1Char(' ') + line;
    if (!progress.failure.isEmpty())
        err << progress.failure;
    if (!progress.keptas.isEmpty())
        err << QStringLiteral("%1 as it was is kept as %2.")
                   .arg(progressfile, QFileInfo(progress.keptas).fileName());
    const QString answersfile = QFileInfo(answerhistory::mirrorfile()).fileName();
    if (answers.added > 0)
        out << QStringLiteral("%1 answers of past quizzes came back from %2.")
                   .arg(answers.added)
                   .arg(answersfile);
    for (const QString &line : answers.errors)
        err << answersfile + QLatin1Char(' ') + line;
    if (!answers.failure.isEmpty())
        err << answers.failure;
    if (!answers.keptas.isEmpty())
        err << QStringLiteral("%1 as it was is kept as %2.")
                   .arg(answersfile, QFileInfo(answers.keptas).fileName());
}

// To be called before the database is replaced: if the program ends before bringback() is through,
// atstart() finds the mark.
bool beforerestore()
{
    return mirror::markrestore();
}

report bringback(datasession &session)
{
    report r;
    // Set here, so that a bringback run only because of the mark is also told as a restore.
    r.restored = true;
    // A question whose deletion was under way stays deleted.
    r.questions = ownquestions::readmirror(session,
                                           mirror::changeremoves(ownquestions::mirrorfile()));
    r.progress = progress::readmirror(session);
    r.answers = answerhistory::readmirror(session);
    if (r.questions.stored && r.progress.stored && r.answers.stored)
        mirror::unmarkrestore();
    return r;
}

report atstart(datasession &session, bool restored)
{
    report r;
    if (restored || mirror::restoremarked())
        r = bringback(session);
    else {
        r.progress = progress::readmirror(session);
        r.answers = answerhistory::readmirror(session);
    }
    // A change whose mirror was not written: the file is written now.
    const ownquestions::importreport finished = ownquestions::finishchange(session);
    if (!finished.ok() || finished.added > 0) {
        // Counts add up: 5 questions from bringback() and 2 from here are told as 7.
        r.questions.added += finished.added;
        r.questions.errors << finished.errors;
        // An earlier failure is replaced only by a new one, never by an empty text.
        if (!finished.failure.isEmpty())
            r.questions.failure = finished.failure;
        if (!finished.keptas.isEmpty())
            r.questions.keptas = finished.keptas;
    }
    return r;
}

} // namespace recovery
