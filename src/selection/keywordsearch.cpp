#include "selection/keywordsearch.h"

#include "database/datasession.h"

#include <QSet>

#include <algorithm>
#include <iterator>

namespace selection {

namespace {

constexpr int piecelength = 250;
// The keyword index is read once per trigram asked for; beyond a dozen the
// filter is already narrow and each further one costs more than it saves.
constexpr int trigramsperterm = 12;

const QStringList texts = {QStringLiteral("vocabulary"), QStringLiteral("optiona"),
                           QStringLiteral("optionb"), QStringLiteral("optionc"),
                           QStringLiteral("optiond")};

// Control characters (a tab or a line break pasted in, a NUL read back from
// a damaged criteria file) part terms like a blank: kept inside a term they
// would match nothing, and SQLite reads a LIKE pattern only up to a NUL.
bool isseparator(QChar c)
{
    return QStringView(u".,:;- +/=").contains(c) || c.category() == QChar::Other_Control;
}

bool iswildcard(QChar c)
{
    return c == QLatin1Char('*') || c == QLatin1Char('?');
}

// Turns a term into a LIKE pattern. "%" and "_" never reach here (the keyword
// text drops them) and the statement names no escape character, so every
// other character, the backslash too, stands for itself.
QString likepattern(const QString &term, bool wildcard)
{
    if (!wildcard)
        return QLatin1Char('%') + term + QLatin1Char('%');
    QString p = term;
    p.replace(QLatin1Char('*'), QLatin1Char('%'));
    p.replace(QLatin1Char('?'), QLatin1Char('_'));
    return p;
}

// The distinct trigrams of the term's runs of characters outside its
// wildcards, counted in characters as the index counts them (a character
// outside the basic plane is one, not two). A text that the term matches
// contains each of them.
QStringList trigramsof(const QString &term, bool wildcard)
{
    QStringList found;
    QList<QString> runs;
    if (wildcard) {
        qsizetype start = 0;
        for (qsizetype i = 0; i <= term.size(); ++i)
            if (i == term.size() || iswildcard(term.at(i))) {
                runs << term.mid(start, i - start);
                start = i + 1;
            }
    } else {
        runs << term;
    }
    for (const QString &run : runs) {
        const QList<uint> chars = run.toUcs4();
        for (qsizetype i = 0; i + 3 <= chars.size(); ++i) {
            const QString t =
                QString::fromUcs4(reinterpret_cast<const char32_t *>(chars.constData()) + i, 3);
            if (!found.contains(t))
                found << t;
        }
    }
    if (found.size() <= trigramsperterm)
        return found;
    // Spread over the whole term, first and last included.
    QStringList spread;
    for (int i = 0; i < trigramsperterm; ++i)
        spread << found.at(i * (found.size() - 1) / (trigramsperterm - 1));
    return spread;
}

void addterm(QList<keywordterm> &terms, QSet<QString> &seen, const QString &piece)
{
    QString t = piece.trimmed().toUpper();
    t.replace(QLatin1Char('"'), QLatin1Char('\''));
    if (t.isEmpty() || seen.contains(t))
        return;
    seen.insert(t);
    keywordterm term;
    term.text = t;
    term.wildcard = t.contains(QLatin1Char('*')) || t.contains(QLatin1Char('?'));
    term.pattern = likepattern(t, term.wildcard);
    term.everytext = t.count(QLatin1Char('*')) == t.size();
    term.trigrams = trigramsof(t, term.wildcard);
    terms << term;
}

// The index query for the terms: each term's trigrams all present, any term
// will do. Each trigram is a quoted string of the index's query language, so
// nothing in it is read as an operator.
QString indexquery(const QList<keywordterm> &terms)
{
    QStringList alternatives;
    for (const keywordterm &t : terms) {
        QStringList quoted;
        for (QString trigram : t.trigrams)
            quoted << QLatin1Char('"') + trigram.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                          QLatin1Char('"');
        alternatives << QLatin1Char('(') + quoted.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    return alternatives.join(QStringLiteral(" OR "));
}

// The conditions joined by OR as a balanced tree of parentheses, in their
// order (the bound values follow it): a flat chain of a few hundred terms
// would pass the depth that SQLite allows an expression.
QString anyof(const QStringList &conditions, qsizetype from, qsizetype to)
{
    if (to - from == 1)
        return conditions.at(from);
    const qsizetype middle = from + (to - from) / 2;
    return QLatin1Char('(') + anyof(conditions, from, middle) + QStringLiteral(" OR ") +
           anyof(conditions, middle, to) + QLatin1Char(')');
}

void ascending(QList<qint64> &ids)
{
    if (!std::is_sorted(ids.cbegin(), ids.cend()))
        std::sort(ids.begin(), ids.end());
}

} // namespace

QString keywordtext(const QString &typed)
{
    QString s = typed.trimmed();
    s.remove(QLatin1Char('%'));
    s.remove(QLatin1Char('_'));
    return s.toUpper().trimmed();
}

QList<keywordterm> parsekeywords(const QString &typed)
{
    const QString text = keywordtext(typed);
    QList<keywordterm> terms;
    QSet<QString> seen;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isseparator(text.at(i)))
            continue;
        const QString run = text.mid(start, i - start);
        for (qsizetype at = 0; at < run.size(); at += piecelength)
            addterm(terms, seen, run.mid(at, piecelength));
        start = i + 1;
    }
    return terms;
}

searchstatement candidatestatement(const searchcriteria &criteria)
{
    searchstatement st;
    QStringList where;
    if (criteria.ageid >= 1) {
        // Checking a few given numbers, each is looked up by its number and
        // its year compared (the + keeps SQLite from reading the year's
        // whole index instead).
        where << (criteria.among.isEmpty() ? QStringLiteral("agegrpid = ?")
                                           : QStringLiteral("+agegrpid = ?"));
        st.values << criteria.ageid;
    }
    if (criteria.afterid > 0) {
        where << QStringLiteral("vocabid > ?");
        st.values << criteria.afterid;
    }
    if (criteria.uptoid > 0) {
        where << QStringLiteral("vocabid <= ?");
        st.values << criteria.uptoid;
    }
    if (!criteria.among.isEmpty()) {
        QStringList marks;
        for (const qint64 id : criteria.among) {
            marks << QStringLiteral("?");
            st.values << id;
        }
        where << QStringLiteral("vocabid IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // A term of stars alone matches every text, so with it the keyword
    // condition holds for every question.
    const bool everyquestion = std::any_of(criteria.terms.cbegin(), criteria.terms.cend(),
                                           [](const keywordterm &t) { return t.everytext; });
    if (!criteria.terms.isEmpty() && !everyquestion) {
        // The index can narrow the search only when it can answer for every
        // term: a term of fewer than three characters (outside its wildcards)
        // has no trigram, and then every question is read and checked.
        st.indexed = std::all_of(criteria.terms.cbegin(), criteria.terms.cend(),
                                 [](const keywordterm &t) { return !t.trigrams.isEmpty(); });
        if (st.indexed && criteria.among.isEmpty()) {
            where << QStringLiteral(
                "vocabid IN (SELECT rowid FROM vocabsearch WHERE vocabsearch MATCH ?)");
            st.values << indexquery(criteria.terms);
        }
        // The exact rule, for each question the index let through. A plain
        // term has no blank (blanks separate terms), so it lies inside the
        // trimmed text wherever it occurs; LIKE ignores the case of the
        // letters A to Z, which is all that upper-casing in the database
        // changes. A wildcard term must match the whole trimmed text.
        // LIKE folds only A to Z: a term with other letters compares with
        // the text upper-cased in every script (the term itself is upper-
        // cased already), at the cost of a call per text that plain terms
        // are spared.
        QStringList anyterm;
        for (const keywordterm &t : criteria.terms) {
            const bool onlyascii = std::all_of(t.text.cbegin(), t.text.cend(),
                                               [](QChar c) { return c.unicode() < 0x80; });
            QStringList anytext;
            for (const QString &field : texts) {
                QString operand =
                    t.wildcard ? QStringLiteral("TRIM(") + field + QStringLiteral(")") : field;
                if (!onlyascii)
                    operand = QStringLiteral("upperall(") + operand + QLatin1Char(')');
                anytext << operand + QStringLiteral(" LIKE ?");
                st.values << t.pattern;
            }
            anyterm << anytext;
        }
        where << QLatin1Char('(') + anyof(anyterm, 0, anyterm.size()) + QLatin1Char(')');
    }
    st.onlyunused = criteria.onlyunused;
    st.sql = QStringLiteral("SELECT vocabid, ltestapr FROM vocabbnk");
    if (!where.isEmpty())
        st.sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return st;
}

QString searchstatement::describe() const
{
    QStringList bound;
    for (int i = 0; i < values.size(); ++i)
        bound << QStringLiteral("?%1 = %2").arg(i + 1).arg(values.at(i).toString());
    QString text = sql;
    if (!bound.isEmpty())
        text += QStringLiteral("\r\nvalues: ") + bound.join(QStringLiteral("; "));
    text += onlyunused ? QStringLiteral("\r\ndrawn from the questions with ltestapr = 0")
                       : QStringLiteral("\r\ndrawn from every question found, used or not");
    return text;
}

QList<qint64> candidatepools::all() const
{
    QList<qint64> ids;
    ids.reserve(unused.size() + used.size());
    std::merge(unused.cbegin(), unused.cend(), used.cbegin(), used.cend(), std::back_inserter(ids));
    return ids;
}

bool narrowsearch(const searchcriteria &criteria)
{
    return std::all_of(criteria.terms.cbegin(), criteria.terms.cend(),
                       [](const keywordterm &t) { return !t.trigrams.isEmpty(); }) ||
           std::any_of(criteria.terms.cbegin(), criteria.terms.cend(),
                       [](const keywordterm &t) { return t.everytext; });
}

std::optional<QList<qint64>> indexednumbers(datasession &session, const searchcriteria &criteria)
{
    const bool answered =
        !criteria.terms.isEmpty() &&
        std::all_of(criteria.terms.cbegin(), criteria.terms.cend(), [](const keywordterm &t) {
            return !t.trigrams.isEmpty() && !t.everytext;
        });
    if (!answered)
        return std::nullopt;
    QList<qint64> ids;
    session.eachrow(QStringLiteral("SELECT rowid FROM vocabsearch WHERE vocabsearch MATCH ?"),
                    {indexquery(criteria.terms)}, [&ids](const qint64 *row) { ids << row[0]; });
    ascending(ids);
    return ids;
}

candidatepools searchcandidates(datasession &session, const searchcriteria &criteria)
{
    const searchstatement st = candidatestatement(criteria);
    candidatepools pools;
    session.eachrow(st.sql, st.values, [&pools](const qint64 *row) {
        (row[1] ? pools.used : pools.unused).append(row[0]);
    });
    ascending(pools.unused);
    ascending(pools.used);
    return pools;
}

QList<qint64> findcandidates(datasession &session, const searchcriteria &criteria)
{
    const candidatepools pools = searchcandidates(session, criteria);
    return criteria.onlyunused ? pools.unused : pools.all();
}

} // namespace selection
