#include "printing/questionlist.h"

#include "database/datasession.h"
#include "platform/apperror.h"
#include "printing/wordlisttext.h"
#include "printing/worktable.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <sqlite3.h>
#include <utility>

namespace questionlist {

std::optional<arrangement> parsearrangement(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("Alphabet"), Qt::CaseInsensitive) == 0)
        return arrangement::alphabet;
    if (t.compare(QLatin1String("Agegroup"), Qt::CaseInsensitive) == 0)
        return arrangement::agegroup;
    return std::nullopt;
}

namespace {

// The list's texts as SQL functions of the work table's connection, so the
// rows never leave SQLite: the same texts as wordlisttext's, from the same
// UTF-16 that a query's values would carry. Texts of plain ASCII, nearly
// all of them, are worked on in place without the round trip: there
// trimming, case and length are byte by byte what QString's are.
enum class listtext { trimmed, key, heading };

bool isascii(const unsigned char *p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i] >= 0x80)
            return false;
    return true;
}

// The blanks QString::trimmed() takes off, as they occur in ASCII.
bool isblank(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

void trimascii(const char *&p, int &n)
{
    while (n > 0 && isblank(static_cast<unsigned char>(p[0]))) {
        ++p;
        --n;
    }
    while (n > 0 && isblank(static_cast<unsigned char>(p[n - 1])))
        --n;
}

char lowerascii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

char upperascii(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

QString listvalue(listtext which, const QString &raw)
{
    const QString text = raw.trimmed();
    switch (which) {
    case listtext::trimmed:
        return text;
    case listtext::key:
        return wordlisttext::propercase(text).left(100).trimmed();
    case listtext::heading:
        return wordlisttext::headingpair(text);
    }
    return text;
}

void asciivalue(sqlite3_context *context, listtext which, const char *p, int n)
{
    trimascii(p, n);
    switch (which) {
    case listtext::trimmed:
        sqlite3_result_text(context, p, n, SQLITE_TRANSIENT);
        return;
    case listtext::key: {
        char out[100];
        const int length = qMin(n, 100);
        bool start = true;
        for (int i = 0; i < length; ++i) {
            const char c = p[i];
            out[i] = start ? upperascii(c) : lowerascii(c);
            start = c == ' ';
        }
        const char *kept = out;
        int keptlength = length;
        trimascii(kept, keptlength);
        sqlite3_result_text(context, kept, keptlength, SQLITE_TRANSIENT);
        return;
    }
    case listtext::heading: {
        char out[6] = {' ', ' ', ' ', ' ', ' ', ' '};
        if (n > 0) {
            out[0] = upperascii(p[0]);
            out[2] = lowerascii(p[0]);
        }
        sqlite3_result_text(context, out, 6, SQLITE_TRANSIENT);
        return;
    }
    }
}

void listfunction(sqlite3_context *context, int, sqlite3_value **values)
{
    const auto which = static_cast<listtext>(reinterpret_cast<quintptr>(sqlite3_user_data(context)));
    sqlite3_value *value = values[0];
    if (sqlite3_value_type(value) == SQLITE_NULL) {
        if (which == listtext::heading)
            sqlite3_result_text(context, "      ", 6, SQLITE_STATIC);
        else
            sqlite3_result_null(context);
        return;
    }
    const auto *utf8 = sqlite3_value_text(value);
    const int bytes = sqlite3_value_bytes(value);
    if (utf8 && isascii(utf8, bytes)) {
        asciivalue(context, which, reinterpret_cast<const char *>(utf8), bytes);
        return;
    }
    const void *utf16 = sqlite3_value_text16(value);
    const QString raw(static_cast<const QChar *>(utf16),
                      qsizetype(sqlite3_value_bytes16(value)) / qsizetype(sizeof(QChar)));
    const QString out = listvalue(which, raw);
    sqlite3_result_text16(context, out.utf16(), int(out.size() * sizeof(QChar)),
                          SQLITE_TRANSIENT);
}

void addlistfunctions(sqlite3 *db)
{
    const std::pair<const char *, listtext> functions[] = {
        {"listtrimmed", listtext::trimmed},
        {"listkey", listtext::key},
        {"listheading", listtext::heading}};
    for (const auto &[name, which] : functions)
        if (sqlite3_create_function_v2(db, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                       reinterpret_cast<void *>(quintptr(which)), listfunction,
                                       nullptr, nullptr, nullptr) != SQLITE_OK)
            throw apperror(QStringLiteral("Cannot make the question list's text functions"));
}

} // namespace

int buildwordlist(datasession &session, arrangement how)
{
    const bool byyear = how == arrangement::agegroup;
    // QString's < compares character codes, so digits come before letters
    // and "Zimbabwe" before "a...": the order the list promises. The inner
    // join leaves out questions whose year is not in agegroup; both ids are
    // primary keys, so each question comes once.
    const QString select =
        QStringLiteral("SELECT ") +
        (byyear ? QStringLiteral("v.agegrpid, a.agegrpdesc AS grpdes, ")
                : QStringLiteral("0, listheading(v.vocabulary), ")) +
        QStringLiteral("v.vocabid, listtrimmed(v.vocabulary), listkey(v.vocabulary) AS vocab, "
                       "v.meaning, v.shortmeaning, ") +
        (byyear ? QStringLiteral("'Age Groups', ") : QStringLiteral("NULL, ")) +
        QStringLiteral("a.agegrpdesc FROM source.vocabbnk v "
                       "JOIN source.agegroup a ON a.agegrpid = v.agegrpid ORDER BY ") +
        (byyear ? QStringLiteral("grpdes COLLATE textorder, ") : QString()) +
        QStringLiteral("vocab COLLATE textorder, v.vocabid");
    return worktable::copy(QStringLiteral("wordlist"),
                           {{QStringLiteral("grp"), QStringLiteral("INTEGER")},
                            {QStringLiteral("grpdes")},
                            {QStringLiteral("vocabid"), QStringLiteral("INTEGER")},
                            {QStringLiteral("vocabulary")},
                            {QStringLiteral("vocab")},
                            {QStringLiteral("shortmean")},
                            {QStringLiteral("meaning")},
                            {QStringLiteral("group")},
                            {QStringLiteral("agegrp")}},
                           session.db().databaseName(), select, {}, addlistfunctions);
}

int buildttable(datasession &session)
{
    const QList<QVariantMap> found =
        session.select(QStringLiteral("SELECT a.agegrpdesc, COUNT(*) AS n FROM vocabbnk v "
                                      "JOIN agegroup a ON a.agegrpid = v.agegrpid "
                                      "GROUP BY a.agegrpdesc ORDER BY a.agegrpdesc"));
    worktable::writer table(
        QStringLiteral("ttable"),
        {{QStringLiteral("agegrpdesc")}, {QStringLiteral("count"), QStringLiteral("INTEGER")}});
    for (const QVariantMap &f : found)
        table.append({f.value(QStringLiteral("agegrpdesc")), f.value(QStringLiteral("n"))});
    table.commit();
    return int(found.size());
}

} // namespace questionlist
