#include "results/quizprintouts.h"

#include "database/datasession.h"
#include "printing/wordlisttext.h"

#include <QMap>
#include <QPair>

#include <algorithm>
#include <array>
#include <functional>

namespace results {

namespace {

// Marks possible per question on the evaluation report. The report has
// always counted ten to a question; the marks a quiz gives are a setting.
constexpr int markspossible = 10;

struct quizcard
{
    qint64 vocabid = 0;
    QString shortmeaning;
    QStringList options; // A to D as the bank holds them
    std::array<int, 4> flags{};
};

QStringList indtestfields()
{
    return {QStringLiteral("subject"),  QStringLiteral("iatt"),     QStringLiteral("icorrect"),
            QStringLiteral("ihint"),    QStringLiteral("imarkpos"), QStringLiteral("imarkobt"),
            QStringLiteral("dttm"),     QStringLiteral("qid"),      QStringLiteral("descr"),
            QStringLiteral("tformat")};
}

// One World Cup year of one quiz on the evaluation report.
struct evaluationgroup
{
    QString subject;
    int iatt = 0;
    int icorrect = 0;
    int ihint = 0;
    int imarkobt = 0;
    int questions = 0;
    QString dttm;
    qint64 qid = 0;
    QString descr;
};

QVariantMap indtestrow(const evaluationgroup &e, const QString &tformat)
{
    QVariantMap row;
    row.insert(QStringLiteral("subject"), e.subject);
    row.insert(QStringLiteral("iatt"), e.iatt);
    row.insert(QStringLiteral("icorrect"), e.icorrect);
    row.insert(QStringLiteral("ihint"), e.ihint);
    row.insert(QStringLiteral("imarkobt"), e.imarkobt);
    row.insert(QStringLiteral("imarkpos"), markspossible * e.questions);
    row.insert(QStringLiteral("dttm"), e.dttm);
    row.insert(QStringLiteral("qid"), e.qid);
    row.insert(QStringLiteral("descr"), e.descr);
    row.insert(QStringLiteral("tformat"), tformat);
    return row;
}

} // namespace

QString noevaluationtext()
{
    return QStringLiteral("Test entries not found. The entries may have been removed.\n"
                          "Please try repeating the test filter rather than repeating the test!");
}

namespace {

// The quiz cards of `cards`, with the user's results from `cursor`.
tablerows rvocabtable(const QList<quizcard> &cards, const QList<resultrow> &cursor,
                      bool withanswers)
{
    tablerows table;
    table.fields = {
        QStringLiteral("vocabulary"), QStringLiteral("shortmeaning"), QStringLiteral("optiona"),
        QStringLiteral("optionb"),    QStringLiteral("optionc"),      QStringLiteral("optiond"),
        QStringLiteral("aiscorrect"), QStringLiteral("biscorrect"),   QStringLiteral("ciscorrect"),
        QStringLiteral("discorrect"), QStringLiteral("printhead"),    QStringLiteral("title"),
        QStringLiteral("ptitle"),     QStringLiteral("groupname"),    QStringLiteral("grptitle"),
        QStringLiteral("meaning"),    QStringLiteral("yourans"),      QStringLiteral("correctans"),
        QStringLiteral("ansstatus"),  QStringLiteral("hinttaken"),    QStringLiteral("marks")};
    const char *options[] = {"optiona", "optionb", "optionc", "optiond"};
    const char *flags[] = {"aiscorrect", "biscorrect", "ciscorrect", "discorrect"};
    for (const quizcard &card : cards) {
        const auto result =
            std::find_if(cursor.cbegin(), cursor.cend(),
                         [&](const resultrow &c) { return c.vocabid == card.vocabid; });
        if (result == cursor.cend())
            continue;
        QVariantMap row;
        row.insert(QStringLiteral("vocabulary"), result->vocabulary);
        row.insert(QStringLiteral("shortmeaning"), card.shortmeaning);
        for (int i = 0; i < 4; ++i) {
            row.insert(QLatin1String(options[i]), card.options.value(i));
            row.insert(QLatin1String(flags[i]), withanswers ? card.flags.at(i) : 0);
        }
        row.insert(QStringLiteral("printhead"), QStringLiteral("T"));
        row.insert(QStringLiteral("title"), QString());
        row.insert(QStringLiteral("ptitle"), QStringLiteral("F"));
        row.insert(QStringLiteral("groupname"), QString());
        row.insert(QStringLiteral("grptitle"), QString());
        row.insert(QStringLiteral("meaning"), result->meaning);
        row.insert(QStringLiteral("yourans"), result->yourans);
        row.insert(QStringLiteral("correctans"), result->correctans);
        row.insert(QStringLiteral("ansstatus"), result->ansstatus);
        row.insert(QStringLiteral("hinttaken"), result->hinttaken);
        row.insert(QStringLiteral("marks"), result->marks);
        table.rows << row;
    }
    return table;
}

} // namespace

tablerows rvocabrows(datasession &session, qint64 qid, const QList<resultrow> &cursor,
                     bool withanswers)
{
    const QList<QVariantMap> records = session.select(
        QStringLiteral("SELECT v.vocabid, v.shortmeaning, v.optiona, v.optionb, v.optionc, "
                       "v.optiond, v.aiscorrect, v.biscorrect, v.ciscorrect, v.discorrect "
                       "FROM testdetails d JOIN vocabbnk v ON v.vocabid = d.vocabid "
                       "WHERE d.qid = ? ORDER BY d.rowid"),
        {qid});
    QList<quizcard> cards;
    for (const QVariantMap &r : records) {
        quizcard card;
        card.vocabid = r.value(QStringLiteral("vocabid")).toLongLong();
        card.shortmeaning = r.value(QStringLiteral("shortmeaning")).toString();
        for (const char *f : {"optiona", "optionb", "optionc", "optiond"})
            card.options << r.value(QLatin1String(f)).toString();
        int i = 0;
        for (const char *f : {"aiscorrect", "biscorrect", "ciscorrect", "discorrect"})
            card.flags[i++] = r.value(QLatin1String(f)).toInt();
        cards << card;
    }
    return rvocabtable(cards, cursor, withanswers);
}

tablerows pastrvocabrows(const QList<answerhistory::answer> &answers,
                         const QList<resultrow> &cursor, bool withanswers)
{
    QList<quizcard> cards;
    for (const answerhistory::answer &a : answers) {
        quizcard card;
        card.vocabid = a.vocabid;
        card.shortmeaning = a.shortmeaning;
        // In the bank's order, as the quiz's own cards print them.
        const QString right = a.bankright();
        int i = 0;
        for (const QString &letter :
             {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}) {
            card.options << a.bankoption(letter);
            card.flags[i++] = letter == right ? 1 : 0;
        }
        cards << card;
    }
    return rvocabtable(cards, cursor, withanswers);
}

tablerows indtestrows(datasession &session, qint64 filterid)
{
    tablerows table;
    table.fields = indtestfields();
    // The format is the one the criteria were first taken in.
    const QString tformat =
        session
            .value(QStringLiteral("SELECT f.testtype FROM testque q "
                                  "LEFT JOIN testformat f ON f.tformatid = q.tformatid "
                                  "WHERE q.filterid = ? ORDER BY q.qid LIMIT 1"),
                   {filterid})
            .toString()
            .trimmed();
    // A question record whose question or year is gone has nothing to be
    // counted under.
    const QList<QVariantMap> groups = session.select(
        QStringLiteral("SELECT a.agegrpdesc AS subject, sum(d.attempted <> 0) AS iatt, "
                       "sum(d.isright <> 0) AS icorrect, sum(d.hint <> 0) AS ihint, "
                       "count(*) AS questions, "
                       "sum(CASE WHEN d.isright <> 0 THEN d.marks ELSE 0 END) AS imarkobt, "
                       "q.quizdate AS dttm, q.qid, coalesce(f.descr, '') AS descr "
                       "FROM testque q "
                       "JOIN testdetails d ON d.qid = q.qid "
                       "JOIN vocabbnk v ON v.vocabid = d.vocabid "
                       "JOIN agegroup a ON a.agegrpid = v.agegrpid "
                       "LEFT JOIN testfilter f ON f.filterid = q.filterid "
                       "WHERE q.filterid = ? "
                       "GROUP BY q.qid, a.agegrpdesc, q.quizdate, f.descr "
                       "ORDER BY q.qid, a.agegrpdesc"),
        {filterid});
    for (const QVariantMap &g : groups) {
        evaluationgroup e;
        e.subject = g.value(QStringLiteral("subject")).toString();
        e.iatt = g.value(QStringLiteral("iatt")).toInt();
        e.icorrect = g.value(QStringLiteral("icorrect")).toInt();
        e.ihint = g.value(QStringLiteral("ihint")).toInt();
        e.imarkobt = g.value(QStringLiteral("imarkobt")).toInt();
        e.questions = g.value(QStringLiteral("questions")).toInt();
        e.dttm = g.value(QStringLiteral("dttm")).toString();
        e.qid = g.value(QStringLiteral("qid")).toLongLong();
        e.descr = g.value(QStringLiteral("descr")).toString();
        table.rows << indtestrow(e, tformat);
    }
    return table;
}

tablerows pastindtestrows(const QList<answerhistory::answer> &answers, const QString &tformat)
{
    tablerows table;
    table.fields = indtestfields();
    // By year, as the quiz's own report groups it; a question without a
    // year has nothing to be counted under.
    QMap<QString, evaluationgroup> byyear;
    for (const answerhistory::answer &a : answers) {
        if (a.year.isEmpty())
            continue;
        evaluationgroup &e = byyear[a.year];
        e.subject = a.year;
        e.iatt += a.attempted ? 1 : 0;
        e.icorrect += a.isright ? 1 : 0;
        e.ihint += a.hint ? 1 : 0;
        e.imarkobt += a.isright ? int(a.marks) : 0;
        e.questions += 1;
        e.dttm = a.quizdate;
        e.qid = a.qid;
    }
    for (const evaluationgroup &e : std::as_const(byyear))
        table.rows << indtestrow(e, tformat);
    return table;
}

QString criteriatext(datasession &session, qint64 filterid)
{
    const QVariantMap criteria = session.first(
        QStringLiteral("SELECT a.agegrpdesc, f.keywordtxt FROM testfilter f "
                       "LEFT JOIN agegroup a ON a.agegrpid = f.ageid WHERE f.filterid = ?"),
        {filterid});
    return criteriatext(criteria.value(QStringLiteral("agegrpdesc")).toString(),
                        criteria.value(QStringLiteral("keywordtxt")).toString());
}

QString criteriatext(const QString &years, const QString &keywords)
{
    const QString year = years.trimmed();
    QString text =
        year.isEmpty() ? QStringLiteral("Every World Cup") : QStringLiteral("World Cup ") + year;
    if (!keywords.trimmed().isEmpty())
        text += QStringLiteral(", keywords: ") + keywords.trimmed();
    return text;
}

namespace {

// The question list of `cursor`; `bank` gives each question's right answer
// and World Cup.
tablerows wordlisttable(const QList<resultrow> &cursor,
                        const std::function<QPair<QString, QString>(qint64)> &bank)
{
    tablerows table;
    table.fields = {
        QStringLiteral("grp"),        QStringLiteral("grpdes"), QStringLiteral("vocabid"),
        QStringLiteral("vocabulary"), QStringLiteral("vocab"),  QStringLiteral("meaning"),
        QStringLiteral("shortmean"),  QStringLiteral("group"),  QStringLiteral("agegrp")};
    for (const resultrow &c : cursor) {
        const QPair<QString, QString> q = bank(c.vocabid);
        const QString text = c.vocabulary.trimmed();
        QVariantMap row;
        row.insert(QStringLiteral("grp"), 0);
        row.insert(QStringLiteral("grpdes"), wordlisttext::headingpair(text));
        row.insert(QStringLiteral("vocabid"), c.vocabid);
        row.insert(QStringLiteral("vocabulary"), text);
        row.insert(QStringLiteral("vocab"),
                   wordlisttext::propercase(c.vocabulary).left(100).trimmed());
        row.insert(QStringLiteral("meaning"), q.first);
        row.insert(QStringLiteral("shortmean"), c.meaning);
        row.insert(QStringLiteral("group"), QString());
        row.insert(QStringLiteral("agegrp"), q.second);
        if (!table.rows.contains(row))
            table.rows << row;
    }
    std::stable_sort(table.rows.begin(), table.rows.end(),
                     [](const QVariantMap &a, const QVariantMap &b) {
                         return a.value(QStringLiteral("grpdes")).toString() <
                                b.value(QStringLiteral("grpdes")).toString();
                     });
    return table;
}

} // namespace

tablerows quizwordlistrows(datasession &session, const QList<resultrow> &cursor)
{
    return wordlisttable(cursor, [&](qint64 vocabid) {
        const QVariantMap q = session.first(
            QStringLiteral("SELECT v.shortmeaning, a.agegrpdesc FROM vocabbnk v "
                           "LEFT JOIN agegroup a ON a.agegrpid = v.agegrpid WHERE v.vocabid = ?"),
            {vocabid});
        return qMakePair(q.value(QStringLiteral("shortmeaning")).toString(),
                         q.value(QStringLiteral("agegrpdesc")).toString());
    });
}

tablerows pastwordlistrows(const QList<answerhistory::answer> &answers,
                           const QList<resultrow> &cursor)
{
    return wordlisttable(cursor, [&](qint64 vocabid) {
        for (const answerhistory::answer &a : answers)
            if (a.vocabid == vocabid)
                return qMakePair(a.shortmeaning, a.year);
        return QPair<QString, QString>();
    });
}

QList<cards::source> cardsources(const QList<resultrow> &cursor)
{
    QList<cards::source> sources;
    for (const resultrow &r : cursor)
        sources << cards::source{r.vocabid, r.status};
    return sources;
}

} // namespace results
