#include "userdata/ownquestionstore.h"

#include "database/nxtval.h"
#include "userdata/ownquestions.h"

#include <QDir>
#include <QVarLengthArray>

namespace ownquestions::store {

namespace {

// Two questions are the same when their texts and their options are, in any
// order, without regard to case or the blanks around them. They are told
// apart by a number made from those texts, so that a bank of any size is
// held in a set of numbers rather than of texts; 64 bits leave a clash
// between two different questions out of reach for any bank a user has.
constexpr size_t identityseed = 0x5eed1983;

// The number of a text without regard to case or the blanks around it. Most
// texts are plain ASCII, folded here without a copy; the same text folded
// by Qt gives the same number.
size_t foldedhash(QStringView text)
{
    text = text.trimmed();
    QVarLengthArray<char16_t, 256> folded(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= 0x80)
            return qHash(text.toString().toCaseFolded(), identityseed);
        folded[i] = c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    }
    return qHash(QStringView(folded.constData(), folded.size()), identityseed);
}

QSet<QString> descriptions(datasession &session, const QString &sql)
{
    QSet<QString> out;
    for (const QVariantMap &row : session.select(sql))
        out.insert(row.first().toString().trimmed().toCaseFolded());
    return out;
}

QStringList names(datasession &session, const QString &sql)
{
    QStringList out;
    for (const QVariantMap &row : session.select(sql))
        if (!row.first().toString().trimmed().isEmpty())
            out << row.first().toString().trimmed();
    return out;
}

// "A, B or C".
QString oneof(const QStringList &choices)
{
    if (choices.size() < 2)
        return choices.join(QString());
    return choices.mid(0, choices.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") +
           choices.last();
}

// The columns of selectquestions(), in its order.
const char *const questioncolumns[] = {
    "vocabid",    "vocabulary", "optiona",    "optionb", "optionc",  "optiond",   "aiscorrect",
    "biscorrect", "ciscorrect", "discorrect", "meaning", "filepath", "entrydate", "year",
    "category",   "difficulty", "hint",       "team",    "player"};

// A question from the columns of selectquestions(), `column(i)` giving the
// text of column i.
template <typename Column> questionfile::record fromcolumns(Column column)
{
    auto text = [&](int i) { return column(i).trimmed(); };
    questionfile::record q;
    q.vocabid = column(0).toLongLong();
    q.question = text(1);
    q.options = {text(2), text(3), text(4), text(5)};
    for (int i = 0; i < 4; ++i)
        if (column(6 + i).toInt() != 0 && q.correct < 0)
            q.correct = i;
    q.meaning = text(10);
    q.filepath = text(11);
    q.entrydate = text(12);
    q.year = text(13);
    q.category = text(14);
    q.difficulty = text(15);
    q.hint = text(16);
    q.team = text(17);
    q.player = text(18);
    return q;
}

} // namespace

quint64 identityhash(const QString &question, const QString *options)
{
    size_t h[4];
    for (int i = 0; i < 4; ++i)
        h[i] = foldedhash(options[i]);
    std::sort(std::begin(h), std::end(h));
    return qHashMulti(identityseed, foldedhash(question), h[0], h[1], h[2], h[3]);
}

quint64 identityhash(const questionfile::record &q)
{
    const QString options[4] = {q.options.value(0), q.options.value(1), q.options.value(2),
                                q.options.value(3)};
    return identityhash(q.question, options);
}

QString selectquestions()
{
    return QStringLiteral(
        "SELECT v.vocabid, v.vocabulary, v.optiona, v.optionb, v.optionc, v.optiond, "
        "v.aiscorrect, v.biscorrect, v.ciscorrect, v.discorrect, v.meaning, v.filepath, "
        "v.entrydate, coalesce(a.agegrpdesc, '') AS year, coalesce(s.pospeechde, '') AS category, "
        "coalesce(d.diffilvdscr, '') AS difficulty, "
        "coalesce((SELECT usageexmpl FROM vocabusgex u WHERE u.vocabid = v.vocabid "
        "ORDER BY u.rowid LIMIT 1), '') AS hint, "
        // The kinds of attribute are looked up once for the whole query.
        "coalesce((SELECT vocabatdes FROM vocabattr t WHERE t.vocabid = v.vocabid AND "
        "t.attrtypid = (SELECT attrtypid FROM attrtyp WHERE lower(attrtypdes) = 'team') "
        "LIMIT 1), '') AS team, "
        "coalesce((SELECT vocabatdes FROM vocabattr t WHERE t.vocabid = v.vocabid AND "
        "t.attrtypid = (SELECT attrtypid FROM attrtyp WHERE lower(attrtypdes) = 'player') "
        "LIMIT 1), '') AS player "
        "FROM vocabbnk v LEFT JOIN agegroup a ON a.agegrpid = v.agegrpid "
        "LEFT JOIN speechprt s ON s.pospeechid = v.pospeechid "
        "LEFT JOIN difflvl d ON d.diffilvid = v.diffilvid ");
}

questionfile::record fromrow(const QVariantMap &row)
{
    return fromcolumns(
        [&](int i) { return row.value(QLatin1String(questioncolumns[i])).toString(); });
}

questionfile::record fromtexts(const QString *columns)
{
    return fromcolumns([&](int i) { return columns[i]; });
}

void removerows(datasession &session, qint64 vocabid)
{
    for (const char *table : {"vocabusgex", "vocabattr", "vocabbnk"})
        session.exec(QStringLiteral("DELETE FROM %1 WHERE vocabid = ?").arg(QLatin1String(table)),
                     {vocabid});
}

// A number of the own range that no question has: the counter's next, moved
// past the highest own number when the counter lags behind it (as after a
// restore, which brings back an older counter).
qint64 newnumber(datasession &session)
{
    qint64 id = firstownid + nxtval(session, counter);
    const qint64 top =
        session.value(QStringLiteral("SELECT coalesce(max(vocabid), 0) FROM vocabbnk"))
            .toLongLong();
    if (id <= top && top >= firstownid) {
        id = top + 1;
        session.exec(QStringLiteral("UPDATE nxtval SET curval = ? WHERE tablename = ?"),
                     {id - firstownid, counter});
    }
    return id;
}

lookups readlookups(datasession &session)
{
    return {descriptions(session, QStringLiteral("SELECT agegrpdesc FROM agegroup")),
            descriptions(session, QStringLiteral("SELECT pospeechde FROM speechprt")),
            descriptions(session, QStringLiteral("SELECT diffilvdscr FROM difflvl")),
            names(session, QStringLiteral("SELECT pospeechde FROM speechprt ORDER BY pospeechid")),
            names(session, QStringLiteral("SELECT diffilvdscr FROM difflvl ORDER BY diffilvid"))};
}

QStringList problems(const questionfile::record &q, const lookups &known)
{
    QStringList out = textproblems(q);
    if (!q.year.trimmed().isEmpty() && !known.years.contains(q.year.trimmed().toCaseFolded()))
        out << QStringLiteral("%1 is not a World Cup of the bank.").arg(q.year.trimmed());
    // The allowed words are named, so a file written by hand can be put
    // right without looking them up.
    if (!known.categories.contains(q.category.trimmed().toCaseFolded()))
        out << QStringLiteral("Choose a category: %1.").arg(oneof(known.categorynames));
    if (!known.levels.contains(q.difficulty.trimmed().toCaseFolded()))
        out << QStringLiteral("Choose a difficulty: %1.").arg(oneof(known.levelnames));
    return out;
}

bulkindex::bulkindex(datasession &session) : msession(session)
{
    mtrigger = session
                   .value(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = "
                                         "'trigger' AND name = 'vocabsearch_insert'"))
                   .toString();
    if (mtrigger.isEmpty())
        return;
    session.exec(QStringLiteral("DROP TRIGGER vocabsearch_insert"));
    session.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS bulkindexed (vocabid "
                                "INTEGER PRIMARY KEY)"));
    session.exec(QStringLiteral("DELETE FROM temp.bulkindexed"));
    madd = QSqlQuery(session.db());
    madd.prepare(QStringLiteral("INSERT OR IGNORE INTO temp.bulkindexed VALUES (?)"));
}

void bulkindex::added(qint64 vocabid)
{
    if (mtrigger.isEmpty())
        return;
    madd.bindValue(0, vocabid);
    if (!madd.exec())
        throw apperror(madd.lastError().text(), drivererror(madd.lastError()));
}

void bulkindex::finish()
{
    if (mtrigger.isEmpty())
        return;
    msession.exec(QStringLiteral(
        "INSERT INTO vocabsearch (rowid, vocabulary, optiona, optionb, optionc, optiond) "
        "SELECT v.vocabid, v.vocabulary, v.optiona, v.optionb, v.optionc, v.optiond FROM "
        "vocabbnk v JOIN temp.bulkindexed b ON b.vocabid = v.vocabid"));
    msession.exec(QStringLiteral("DELETE FROM temp.bulkindexed"));
    msession.exec(mtrigger);
}

int addquestions(datasession &session, tsvfile::writer &out, const QString &where,
                 const QVariantList &params)
{
    int n = 0;
    session.eachtextrow(selectquestions() + where + QStringLiteral(" ORDER BY v.vocabid"), params,
                        [&](const QString *row) {
                            if (out.add(questionfile::fields(fromtexts(row))))
                                ++n;
                        });
    return n;
}

bool writequestions(datasession &session, const QString &path, const QString &where,
                    const QVariantList &params, int *count, QString *cause)
{
    tsvfile::writer out(path);
    int n = 0;
    bool ok = out.open() && out.add(questionfile::columns());
    if (ok)
        n = addquestions(session, out, where, params);
    ok = ok && out.commit();
    if (count)
        *count = n;
    if (!ok && cause)
        *cause = out.cause();
    return ok;
}

QString mirrorname()
{
    return QDir::toNativeSeparators(mirrorfile());
}

} // namespace ownquestions::store
