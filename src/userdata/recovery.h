#pragma once

#include "userdata/answerhistory.h"
#include "userdata/ownquestions.h"
#include "userdata/progress.h"

#include <QStringList>

class datasession;

// The user's own questions, record of progress and answer history brought back from their
// mirror files whenever the database lacks what they hold: after a restore
// (from a snapshot or the clean copy), and at a start after a restore or a
// change that was cut short.
namespace recovery {

struct report
{
    bool restored = false; // the database had been restored and what it lacked was brought back
    ownquestions::importreport questions;
    progress::mirrorreport progress;
    tablemirror::report answers; // the answer history, from MyAnswers.tsv

    // What the user is told in a message box, one text a box: the lines
    // that did not come back and the files that could not be written.
    QStringList problems() const;
    // What the command line says: what came back, on `out`, and every line
    // that did not, with its reason, on `err`. `restoredfrom` names what the
    // database was restored from ("its clean copy") when it was just now.
    void tell(QStringList &out, QStringList &err, const QString &restoredfrom = {}) const;
};

// Marks, before a restore replaces the database, that the user's own data
// has yet to come back from the mirrors, so that a restore cut short is
// finished at the next start. False when the mark cannot be made.
bool beforerestore();

// After a restore: brings back from the mirror files whatever the database
// lacks. The mark of beforerestore() goes once everything that can come back
// is stored.
report bringback(datasession &session);

// At every start, after the data check (`restored` when it restored the
// database just now): finishes a restore or a change of the own questions
// that was cut short, and brings the record of progress and its file in
// step.
report atstart(datasession &session, bool restored);

} // namespace recovery
