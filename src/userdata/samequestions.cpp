#include "userdata/samequestions.h"

#include "database/datasession.h"
#include "platform/apperror.h"
#include "userdata/ownquestionstore.h"

#include <sqlite3.h>

namespace ownquestions {

namespace {

// A text with a letter beyond ASCII is looked up by the ASCII before it, so
// long as that much leaves few questions to compare.
constexpr qsizetype shortestprefix = 16;

} // namespace

QString foldedquestionsql()
{
    // The blanks are those QString::trimmed() takes off; lower() folds the
    // letters A to Z, and the only two letters beyond ASCII that fold into
    // ASCII (the long s and the Kelvin sign) are turned into theirs first.
    // Other letters beyond ASCII keep their case here: a text that has one
    // is looked up by what comes before it.
    return QStringLiteral(
        "lower(replace(replace(trim(\"vocabulary\", char(9, 10, 11, 12, 13, 32, 133, 160, 5760, "
        "8192, 8193, 8194, 8195, 8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, "
        "8287, 12288)), char(383), 's'), char(8490), 'k'))");
}

void indexquestiontexts(datasession &session)
{
    session.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"vocabbnk_foldedtext\" ON "
                                "\"vocabbnk\" (") +
                 foldedquestionsql() + QLatin1Char(')'));
}

samequestions::samequestions(datasession &session) : msession(session)
{
    try {
        indexquestiontexts(session);
    } catch (const apperror &) {
        // Without the index (a database that may not be written) the bank
        // is read instead, as it always could be.
        return;
    }
    sqlite3 *handle = datasession::sqlitehandle(session.db());
    const QByteArray select = QByteArrayLiteral("SELECT vocabid, vocabulary, optiona, optionb, "
                                                "optionc, optiond FROM vocabbnk WHERE ") +
                              foldedquestionsql().toUtf8();
    const QByteArray equal = select + " = ?1";
    const QByteArray prefix =
        select + " >= ?1 AND " + foldedquestionsql().toUtf8() + " < ?2";
    mindexed = handle &&
               sqlite3_prepare_v3(handle, equal.constData(), int(equal.size()),
                                  SQLITE_PREPARE_PERSISTENT, &mequal, nullptr) == SQLITE_OK &&
               sqlite3_prepare_v3(handle, prefix.constData(), int(prefix.size()),
                                  SQLITE_PREPARE_PERSISTENT, &mprefix, nullptr) == SQLITE_OK;
}

samequestions::~samequestions()
{
    sqlite3_finalize(mequal);
    sqlite3_finalize(mprefix);
}

bool samequestions::held(const questionfile::record &q, qint64 except)
{
    const quint64 id = store::identityhash(q);
    const QString text = q.question.trimmed();
    qsizetype ascii = 0;
    while (ascii < text.size() && text.at(ascii).unicode() < 0x80)
        ++ascii;
    if (mindexed && ascii == text.size()) {
        const QByteArray key = text.toLower().toUtf8();
        sqlite3_bind_text(mequal, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        return throughindex(mequal, id, except);
    }
    if (mindexed && ascii >= shortestprefix) {
        // Every folded text that begins with the ASCII before the first
        // letter beyond it: from that beginning up to the next one.
        QByteArray from = text.left(ascii).toLower().toUtf8();
        QString next = text.left(ascii).toLower();
        next[next.size() - 1] = QChar(next.at(next.size() - 1).unicode() + 1);
        const QByteArray to = next.toUtf8();
        sqlite3_bind_text(mprefix, 1, from.constData(), int(from.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(mprefix, 2, to.constData(), int(to.size()), SQLITE_TRANSIENT);
        return throughindex(mprefix, id, except);
    }
    return throughbank(id, except);
}

void samequestions::stored(const questionfile::record &q)
{
    if (mall)
        mall->insert(store::identityhash(q));
}

bool samequestions::throughindex(sqlite3_stmt *statement, quint64 id, qint64 except)
{
    bool same = false;
    int rc;
    QString texts[5];
    while (!same && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (sqlite3_column_int64(statement, 0) == except && except != 0)
            continue;
        for (int c = 0; c < 5; ++c) {
            const auto *chars = reinterpret_cast<const char *>(sqlite3_column_text(statement, c + 1));
            texts[c] = QString::fromUtf8(chars, chars ? sqlite3_column_bytes(statement, c + 1) : 0);
        }
        same = store::identityhash(texts[0], texts + 1) == id;
    }
    sqlite3 *db = sqlite3_db_handle(statement);
    const bool failed = !same && rc != SQLITE_DONE;
    const QString why = failed ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    const int code = failed ? sqlite3_extended_errcode(db) : 0;
    const int systemerrno = failed ? sqlite3_system_errno(db) : 0;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (failed)
        throw apperror(sqlitetrouble(code, systemerrno),
                       QStringLiteral("Cannot look for the same question: ") + why, code);
    return same;
}

bool samequestions::throughbank(quint64 id, qint64 except)
{
    const QString texts =
        QStringLiteral("SELECT vocabulary, optiona, optionb, optionc, optiond FROM vocabbnk");
    if (except == 0) {
        if (!mall) {
            mall.emplace();
            msession.eachtextrow(texts, {}, [this](const QString *row) {
                mall->insert(store::identityhash(row[0], row + 1));
            });
        }
        return mall->contains(id);
    }
    bool same = false;
    msession.eachtextrow(texts + QStringLiteral(" WHERE vocabid <> ?"), {except},
                         [&](const QString *row) {
                             same = same || store::identityhash(row[0], row + 1) == id;
                         });
    return same;
}

} // namespace ownquestions
