#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class datasession;

namespace selection {

// One search term cut from the keywords box. A term with a wildcard ("*" any
// run of characters, "?" exactly one) must match a whole text; a plain term
// matches a text that contains it anywhere.
struct keywordterm
{
    QString text; // upper-cased, as cut from the keywords, wildcards still "*" and "?"
    bool wildcard = false;
    QString pattern; // the LIKE pattern
    // Made of "*" alone: matches every text, the empty one included.
    bool everytext = false;
    // Three-character sequences that every text the term matches contains:
    // the keyword index finds the questions that have them all. Empty when
    // the term has no run of three characters outside its wildcards.
    QStringList trigrams;
};

// The keyword text that the search starts from: trimmed, "%" and "_"
// removed, upper-cased and trimmed again.
QString keywordtext(const QString &typed);

// The terms of the typed keywords: cut at ".,:;- +/=" and at control
// characters, runs longer than 250
// characters cut into pieces of 250, each trimmed, double quotes read as
// apostrophes, empty ones dropped, each term once. No terms: no keyword
// condition.
QList<keywordterm> parsekeywords(const QString &typed);

// What the candidate search looks for.
struct searchcriteria
{
    int ageid = 0; // 0: any year
    QList<keywordterm> terms;
    bool onlyunused = true; // only questions not drawn in this run
    // Only the questions numbered above `afterid` up to `uptoid` (0: no
    // bound): a search that reads every question can go a stretch at a
    // time.
    qint64 afterid = 0;
    qint64 uptoid = 0;
    // When not empty, only these numbers: each is checked against the rule
    // itself, without asking the keyword index (they come from it, or from a
    // draw that checks a few questions rather than finding every one).
    QList<qint64> among;
};

// A statement with placeholders and the values bound to them. The user's
// text only ever travels as a bound value, never as part of the statement.
struct searchstatement
{
    QString sql;
    QVariantList values;
    // Whether the keyword index narrows the search, or every question of the
    // year (or of the bank) is read.
    bool indexed = false;
    // Whether the questions were drawn from the unused ones only.
    bool onlyunused = true;
    // A readable account of the search for the criteria record.
    QString describe() const;
};

// The statement that selects vocabid and ltestapr of every question that
// meets the year and keyword conditions, used or not.
searchstatement candidatestatement(const searchcriteria &criteria);

// The matching questions, split by their used mark, each list ascending.
struct candidatepools
{
    QList<qint64> unused;
    QList<qint64> used;
    // Every matching question, ascending.
    QList<qint64> all() const;
};

// Whether the keyword index narrows the search (or there is no keyword
// condition), so that it costs what it finds rather than the whole bank.
bool narrowsearch(const searchcriteria &criteria);

// The numbers that the keyword index lets through for the terms, ascending:
// every question that meets them is among these, not every one of these
// meets them. Nothing when the index cannot answer for the terms (a term too
// short for it, a term of stars alone) or there are no terms. Throws
// apperror when the statement fails.
std::optional<QList<qint64>> indexednumbers(datasession &session, const searchcriteria &criteria);

// Runs the search once. Throws apperror when the statement fails.
candidatepools searchcandidates(datasession &session, const searchcriteria &criteria);

// The vocabids of the matching questions, ascending: only the unused ones
// when the criteria ask for that. Throws apperror when the statement fails.
QList<qint64> findcandidates(datasession &session, const searchcriteria &criteria);

} // namespace selection
