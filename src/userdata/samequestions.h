#pragma once

#include "database/questionfile.h"

#include <QSet>
#include <QString>

#include <optional>

class datasession;
struct sqlite3_stmt;

// Whether the bank already holds a question, found through an index on the
// question text folded as the comparison folds it (ASCII letters in one
// case, the blanks around it gone), so that an import or a save costs a
// look-up per question rather than a reading of the whole bank.
namespace ownquestions {

// The folded question text the index is made on, as SQL over `vocabulary`.
// The index of the shipped schema is made on this very expression: a query
// that names another one would read the whole bank.
QString foldedquestionsql();

// Gives a database made before the index the index (a pass over the bank,
// once; nothing when it is there). Throws apperror when it cannot be made,
// a read-only or busy database for one.
void indexquestiontexts(datasession &session);

// Questions the same as one given (see store::identityhash: the same text
// and options, in any order, without regard to case or the blanks around
// them), looked up through the index. A question whose text has a letter
// beyond ASCII before its 16th character is not found by the index alone:
// for those the bank is read once, as a set of numbers, and kept for the
// next.
class samequestions
{
public:
    explicit samequestions(datasession &session);
    ~samequestions();
    samequestions(const samequestions &) = delete;
    samequestions &operator=(const samequestions &) = delete;

    // Whether a question other than number `except` is the same as `q`.
    bool held(const questionfile::record &q, qint64 except = 0);
    // `q` was stored since: the set of numbers, when one was read, takes it
    // in (the index does so by itself).
    void stored(const questionfile::record &q);

private:
    bool throughindex(sqlite3_stmt *statement, quint64 id, qint64 except);
    bool throughbank(quint64 id, qint64 except);

    datasession &msession;
    bool mindexed = false;
    sqlite3_stmt *mequal = nullptr;
    sqlite3_stmt *mprefix = nullptr;
    std::optional<QSet<quint64>> mall;
};

} // namespace ownquestions
