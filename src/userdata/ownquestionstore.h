#pragma once

#include "database/database.h"
#include "database/datasession.h"
#include "database/questionfile.h"
#include "database/tsvfile.h"
#include "platform/apperror.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// What the editor, the question files and the mirror of own questions share:
// their numbering, when two questions are the same, the rows as the bank
// holds them, the checks against the bank's lookups and the one transaction
// a change runs in. Only the own questions' code uses it.
namespace ownquestions::store {

// The name of the counter that numbers own questions.
inline const QString counter = QStringLiteral("OWNQUESTION");

// Two questions are the same when their texts and their options are, in any
// order, without regard to case or the blanks around them; this number
// tells them apart.
quint64 identityhash(const QString &question, const QString *options);
quint64 identityhash(const questionfile::record &q);

// The select of whole questions with their lookups, hint and attributes; a
// caller adds its WHERE and ORDER BY.
QString selectquestions();
// A question from a row of selectquestions(), as a map or as its texts in
// the select's order.
questionfile::record fromrow(const QVariantMap &row);
questionfile::record fromtexts(const QString *columns);

// Deletes a question with its hint and attributes.
void removerows(datasession &session, qint64 vocabid);
// A number of the own range that no question has.
qint64 newnumber(datasession &session);

// Runs `work` in one transaction of the session's connection: all of it is
// stored, or on any exception none of it.
template <typename F> void intransaction(datasession &session, F work)
{
    QSqlDatabase db = session.db();
    // The work reads before it writes: the write lock is taken first, so
    // that the busy wait applies to it.
    QSqlError failure;
    if (!database::begin(db, &failure))
        throw database::dberror(db, failure,
                                QStringLiteral("The question bank cannot be changed just now: ") +
                                    failure.text());
    try {
        work();
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        // What stood in the way is read before the rollback clears it.
        const QSqlError error = db.lastError();
        const apperror failed = database::dberror(
            db, error,
            QStringLiteral("The question bank cannot be changed just now: ") + error.text());
        db.rollback();
        throw failed;
    }
}

// The descriptions a question may name, read once for a whole file.
struct lookups
{
    QSet<QString> years;
    QSet<QString> categories;
    QSet<QString> levels;
    // As the bank names them, in its order, for a message that lists them.
    QStringList categorynames;
    QStringList levelnames;
};

lookups readlookups(datasession &session);
// What is wrong with `q`, its texts and its lookups.
QStringList problems(const questionfile::record &q, const lookups &known);

// The keyword index, brought up to date for a long run of new questions in
// one statement at the end instead of a row at a time through its trigger,
// which costs several times as much. The trigger is taken off for the run
// and put back as the database holds it, in the same transaction, so that
// nothing of this is seen unless all of it is.
class bulkindex
{
public:
    explicit bulkindex(datasession &session);

    // A question just stored, for the index.
    void added(qint64 vocabid);

    // The questions stored into the index, and its trigger back.
    void finish();

private:
    datasession &msession;
    QString mtrigger;
    QSqlQuery madd;
};

// Adds every question that `where` selects to `out`, a row at a time.
int addquestions(datasession &session, tsvfile::writer &out, const QString &where,
                 const QVariantList &params);
// Writes every question that `where` selects to `path`, a row at a time.
bool writequestions(datasession &session, const QString &path, const QString &where,
                    const QVariantList &params, int *count, QString *cause);

// The mirror file as the user is told its name.
QString mirrorname();
// Adds the questions numbered `first` to `last`, just stored, to the mirror;
// "" when it was written, otherwise why not.
QString appendmirror(datasession &session, qint64 first, qint64 last);

} // namespace ownquestions::store
