#include "userdata/ownquestions.h"

#include "database/database.h"
#include "database/datasession.h"
#include "database/nxtval.h"
#include "platform/apperror.h"
#include "userdata/mirror.h"
#include "userdata/storagecause.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVarLengthArray>

namespace ownquestions {

namespace {

const QString counter = QStringLiteral("OWNQUESTION");

QString letter(int index)
{
    return QString(QChar(QLatin1Char('A').unicode() + index));
}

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

QSet<QString> descriptions(datasession &session, const QString &sql)
{
    QSet<QString> out;
    for (const QVariantMap &row : session.select(sql))
        out.insert(row.first().toString().trimmed().toCaseFolded());
    return out;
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

} // namespace

bool isown(qint64 vocabid)
{
    return vocabid >= firstownid;
}

QString mirrorfile()
{
    return QDir::current().filePath(QStringLiteral("MyQuestions.tsv"));
}

bool safepicturename(const QString &name)
{
    if (name.isEmpty() || name.size() > 100 || name.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') ||
            c.category() == QChar::Other_Control)
            return false;
    return true;
}

QStringList textproblems(const questionfile::record &q)
{
    QStringList out;
    auto length = [&](const QString &text, int width, const QString &what) {
        if (text.trimmed().size() > width)
            out << QStringLiteral("%1 is longer than %2 characters.").arg(what).arg(width);
    };
    if (q.question.trimmed().isEmpty())
        out << QStringLiteral("The question is empty.");
    length(q.question, widths::question, QStringLiteral("The question"));
    for (int i = 0; i < 4; ++i) {
        const QString option = q.options.value(i).trimmed();
        const QString name = QStringLiteral("Option ") + letter(i);
        if (option.isEmpty())
            out << name + QStringLiteral(" is empty.");
        length(option, widths::option, name);
    }
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) {
            const QString a = q.options.value(i).trimmed().toCaseFolded();
            if (!a.isEmpty() && a == q.options.value(j).trimmed().toCaseFolded())
                out << QStringLiteral("Options %1 and %2 are the same.").arg(letter(i), letter(j));
        }
    if (q.correct < 0 || q.correct > 3)
        out << QStringLiteral("Choose which option is correct.");
    length(q.meaning, widths::meaning, QStringLiteral("The explanation"));
    length(q.hint, widths::hint, QStringLiteral("The hint"));
    length(q.team, widths::attribute, QStringLiteral("The team"));
    length(q.player, widths::attribute, QStringLiteral("The player"));
    if (!q.filepath.isEmpty() && !safepicturename(q.filepath))
        out << QStringLiteral("The picture must be a file name in the Attachment folder.");
    return out;
}

namespace {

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

} // namespace

QStringList problems(const questionfile::record &q, datasession &session)
{
    return problems(q, readlookups(session));
}

QList<questionfile::record> allquestions(datasession &session)
{
    QList<questionfile::record> out;
    for (const QVariantMap &row :
         session.select(selectquestions() + QStringLiteral("ORDER BY v.vocabid")))
        out << fromrow(row);
    return out;
}

QList<questionfile::record> mine(datasession &session)
{
    QList<questionfile::record> out;
    for (const QVariantMap &row : session.select(
             selectquestions() + QStringLiteral("WHERE v.vocabid >= ? ORDER BY v.vocabid"),
             {firstownid}))
        out << fromrow(row);
    return out;
}

questionfile::record question(datasession &session, qint64 vocabid)
{
    const QList<QVariantMap> rows =
        session.select(selectquestions() + QStringLiteral("WHERE v.vocabid = ?"), {vocabid});
    return rows.isEmpty() ? questionfile::record{} : fromrow(rows.first());
}

questionfile::record copyof(const questionfile::record &q)
{
    questionfile::record copy = q;
    copy.vocabid = 0;
    copy.line = 0;
    copy.entrydate.clear();
    return copy;
}

namespace {

QString mirrorname()
{
    return QDir::toNativeSeparators(mirrorfile());
}

// The own numbers of the bank.
QSet<qint64> ownids(datasession &session)
{
    QSet<qint64> ids;
    session.eachrow(QStringLiteral("SELECT vocabid FROM vocabbnk WHERE vocabid >= ?"), {firstownid},
                    [&](const qint64 *c) { ids.insert(c[0]); });
    return ids;
}

// The own numbers of the questions the mirror holds, and the line of each.
QHash<qint64, int> mirrorids()
{
    QHash<qint64, int> ids;
    if (!QFileInfo::exists(mirrorfile()))
        return ids;
    questionfile::reader file(mirrorfile(), false, tsvfile::quotes::withinline);
    questionfile::record q;
    QString error;
    while (file.next(q, error))
        if (error.isEmpty() && isown(q.vocabid))
            ids.insert(q.vocabid, q.line);
    return ids;
}

// A change to the bank and then to its mirror. The mark that a change is
// under way is made first: when it cannot be, nothing is changed; once it
// is, a change cut short before its mirror is written is finished at the
// next start. Returns the outcome with its message set.
template <typename F>
outcome change(datasession &session, const QList<qint64> &removed, const QString &what, F work)
{
    outcome out;
    QString cause;
    if (!mirror::markchange(mirrorfile(), removed, &cause)) {
        out.message = QStringLiteral("The question is not %1: %2 cannot be written. %3")
                          .arg(what, mirrorname() + QStringLiteral(".pending"), cause);
        return out;
    }
    try {
        intransaction(session, work);
    } catch (const apperror &e) {
        mirror::unmarkchange(mirrorfile());
        out.message = QStringLiteral("The question is not %1: %2").arg(what, storagecause(e));
        return out;
    }
    out.ok = true;
    const QString written = writemirror(session, QSet<qint64>(removed.cbegin(), removed.cend()));
    if (written.isEmpty())
        mirror::unmarkchange(mirrorfile());
    else
        out.message = QStringLiteral("The question is %1, but %2 It is written again when "
                                     "Corvantis starts.")
                          .arg(what, written);
    return out;
}

} // namespace

// The keyword index, brought up to date for a long run of new questions in
// one statement at the end instead of a row at a time through its trigger,
// which costs several times as much. The trigger is taken off for the run
// and put back as the database holds it, in the same transaction, so that
// nothing of this is seen unless all of it is.
class bulkindex
{
public:
    explicit bulkindex(datasession &session) : msession(session)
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

    // A question just stored, for the index.
    void added(qint64 vocabid)
    {
        if (mtrigger.isEmpty())
            return;
        madd.bindValue(0, vocabid);
        if (!madd.exec())
            throw apperror(madd.lastError().text(), drivererror(madd.lastError()));
    }

    // The questions stored into the index, and its trigger back.
    void finish()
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

private:
    datasession &msession;
    QString mtrigger;
    QSqlQuery madd;
};

outcome save(datasession &session, questionfile::record q)
{
    outcome out;
    if (q.vocabid != 0 && !isown(q.vocabid)) {
        out.message = QStringLiteral("A question of the shipped bank cannot be changed: copy it "
                                     "into a question of your own instead.");
        return out;
    }
    const QStringList wrong = problems(q, session);
    if (!wrong.isEmpty()) {
        out.message = wrong.join(QLatin1Char('\n'));
        return out;
    }
    q.question = q.question.trimmed();
    for (QString &o : q.options)
        o = o.trimmed();
    // As on import, a question already in the bank is not stored a second
    // time: a copy saved unchanged would be drawn twice into one quiz.
    const quint64 same = identityhash(q);
    bool twice = false;
    session.eachtextrow(QStringLiteral("SELECT vocabulary, optiona, optionb, optionc, optiond "
                                       "FROM vocabbnk WHERE vocabid <> ?"),
                        {q.vocabid}, [&](const QString *row) {
                            twice = twice || identityhash(row[0], row + 1) == same;
                        });
    if (twice) {
        out.message = QStringLiteral("The same question, with the same options, is already in "
                                     "the bank. Change the question or its options first.");
        return out;
    }
    if (q.entrydate.isEmpty())
        q.entrydate = QDate::currentDate().toString(Qt::ISODate);
    out = change(session, {}, QStringLiteral("saved"), [&] {
        if (q.vocabid == 0)
            q.vocabid = newnumber(session);
        else
            removerows(session, q.vocabid);
        questionfile::inserter(session.db()).insert(q, QStringLiteral("question"));
    });
    if (out.ok)
        out.vocabid = q.vocabid;
    return out;
}

outcome remove(datasession &session, qint64 vocabid)
{
    outcome out;
    if (!isown(vocabid)) {
        out.message = QStringLiteral("A question of the shipped bank cannot be deleted.");
        return out;
    }
    out = change(session, {vocabid}, QStringLiteral("deleted"),
                 [&] { removerows(session, vocabid); });
    if (out.ok)
        out.vocabid = vocabid;
    return out;
}

namespace {

// Errors past this many are counted, not kept: a file of a million bad
// lines must not fill the memory with their names.
constexpr int errorskept = 1000;

void adderror(importreport &report, int &passed, const QString &error)
{
    if (report.errors.size() < errorskept)
        report.errors << error;
    else
        ++passed;
}

void enderrors(importreport &report, int passed)
{
    if (passed > 0)
        report.errors << QStringLiteral("... and %1 more lines that cannot be read").arg(passed);
}

// How often a long import says how far it has come.
constexpr int progressevery = 2048;

QString appendmirror(datasession &session, qint64 first, qint64 last);

} // namespace

importreport importfile(datasession &session, const QString &path, const progressreport &progress)
{
    importreport report;
    questionfile::reader file(path, false);
    report.errors = file.fileerrors();
    if (!report.errors.isEmpty())
        return report;
    const lookups described = readlookups(session);

    QString cause;
    if (!mirror::markchange(mirrorfile(), {}, &cause)) {
        report.failure = QStringLiteral("%1 cannot be written. %2")
                             .arg(mirrorname() + QStringLiteral(".pending"), cause);
        return report;
    }
    int passed = 0;
    qint64 firstadded = 0;
    qint64 lastadded = 0;
    try {
        intransaction(session, [&] {
            // The bank's questions are known by a number made from their
            // texts, read a row at a time.
            QSet<quint64> known;
            session.eachtextrow(
                QStringLiteral("SELECT vocabulary, optiona, optionb, optionc, optiond FROM "
                               "vocabbnk"),
                {}, [&](const QString *row) { known.insert(identityhash(row[0], row + 1)); });
            bulkindex index(session);
            qint64 next = 0;
            questionfile::inserter into(session.db());
            questionfile::record q;
            QString error;
            int lines = 0;
            while (file.next(q, error)) {
                if (progress && ++lines % progressevery == 0)
                    progress(file.position(), file.size());
                if (!error.isEmpty()) {
                    adderror(report, passed, error);
                    continue;
                }
                for (const QString &problem : problems(q, described))
                    adderror(report, passed,
                             QStringLiteral("line %1: %2").arg(q.line).arg(problem));
                // Once a line is bad nothing is stored; the rest of the file
                // is only read for what else is wrong in it.
                if (!report.errors.isEmpty())
                    continue;
                const quint64 id = identityhash(q);
                if (known.contains(id)) {
                    ++report.unchanged;
                    continue;
                }
                known.insert(id);
                // The first new number is taken as every new number is;
                // those after it follow on.
                q.vocabid = next == 0 ? newnumber(session) : next + 1;
                next = q.vocabid;
                if (firstadded == 0)
                    firstadded = q.vocabid;
                lastadded = q.vocabid;
                if (q.entrydate.isEmpty())
                    q.entrydate = QDate::currentDate().toString(Qt::ISODate);
                into.insert(q, QStringLiteral("line %1").arg(q.line));
                index.added(q.vocabid);
                ++report.added;
            }
            if (!file.fileerrors().isEmpty())
                report.errors << file.fileerrors();
            if (progress)
                progress(file.position(), file.size());
            if (!report.errors.isEmpty())
                throw apperror(QStringLiteral("the file has lines that cannot be read"));
            if (next > 0)
                session.exec(QStringLiteral("UPDATE nxtval SET curval = max(curval, ?) WHERE "
                                            "tablename = ?"),
                             {next - firstownid, counter});
            index.finish();
        });
    } catch (const apperror &e) {
        mirror::unmarkchange(mirrorfile());
        report.added = report.unchanged = 0;
        if (report.errors.isEmpty())
            report.failure = storagecause(e);
        enderrors(report, passed);
        return report;
    }
    report.stored = true;
    if (report.added == 0) {
        mirror::unmarkchange(mirrorfile());
        return report;
    }
    report.failure = appendmirror(session, firstadded, lastadded);
    if (report.failure.isEmpty())
        mirror::unmarkchange(mirrorfile());
    return report;
}

namespace {

// Adds every question that `where` selects to `out`, a row at a time.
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

// Writes every question that `where` selects to `path`, a row at a time.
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

} // namespace

bool exportfile(datasession &session, const QString &path, int *count, QString *cause)
{
    return writequestions(session, path, QString(), {}, count, cause);
}

questionfile::record workedexample()
{
    questionfile::record q;
    q.year = QStringLiteral("1983");
    q.category = QStringLiteral("Finals");
    q.difficulty = QStringLiteral("Easy");
    q.question = QStringLiteral("Who was named man of the match in the 1983 final at Lord's?");
    q.options = {QStringLiteral("Mohinder Amarnath"), QStringLiteral("Kapil Dev"),
                 QStringLiteral("Krishnamachari Srikkanth"), QStringLiteral("Madan Lal")};
    q.correct = 0;
    q.meaning = QStringLiteral("Amarnath made 26 and took 3 for 12 as India beat the West "
                               "Indies by 43 runs.");
    q.hint = QStringLiteral("He was also man of the match in the semi-final.");
    q.team = QStringLiteral("India");
    q.player = QStringLiteral("Mohinder Amarnath");
    return q;
}

bool blankfile(const QString &path, QString *cause)
{
    // The header and one worked example: a teacher fills in lines like it
    // in a spreadsheet, and the example itself imports as it stands.
    tsvfile::writer out(path);
    const bool ok = out.open() && out.add(questionfile::columns()) &&
                    out.add(questionfile::fields(workedexample())) && out.commit();
    if (!ok && cause)
        *cause = out.cause();
    return ok;
}

namespace {

// Adds the questions numbered `first` to `last`, just stored, to the mirror:
// every line of the file as it is, then theirs, written whole to a new file
// that replaces it. An import into a large bank then costs what its own
// lines cost, not a rewrite of the bank.
QString appendmirror(datasession &session, qint64 first, qint64 last)
{
    QFile in(mirrorfile());
    if (!QFileInfo(mirrorfile()).isFile() || in.size() == 0 || !in.open(QIODevice::ReadOnly))
        return writemirror(session);
    tsvfile::writer out(mirrorfile());
    bool ok = out.open();
    QByteArray block;
    char end = '\n';
    while (ok && !(block = in.read(1 << 16)).isEmpty()) {
        ok = out.addbytes(block);
        end = block.back();
    }
    if (in.error() != QFileDevice::NoError)
        return writemirror(session);
    // A file cut short in its last line keeps that line to itself.
    if (ok && end != '\n' && end != '\r')
        ok = out.addbytes("\n");
    if (ok)
        addquestions(session, out, QStringLiteral("WHERE v.vocabid BETWEEN ? AND ?"),
                     {first, last});
    if (ok && out.commit())
        return {};
    return QStringLiteral("%1 cannot be written. %2").arg(mirrorname(), out.cause());
}

} // namespace

QString writemirror(datasession &session, const QSet<qint64> &removed)
{
    const QSet<qint64> stored = ownids(session);
    const QHash<qint64, int> held = mirrorids();
    if (stored.isEmpty() && !QFileInfo::exists(mirrorfile()))
        return {};
    // A file that holds a question the bank lacks may be all that is left of
    // it: the file stays as it is until the question is back.
    QList<int> lacking;
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        if (!stored.contains(it.key()) && !removed.contains(it.key()))
            lacking << it.value();
    if (!lacking.isEmpty()) {
        std::sort(lacking.begin(), lacking.end());
        return QStringLiteral("%1 is kept as it is: it holds %2 of your questions that the bank "
                              "lacks (line %3).")
            .arg(mirrorname())
            .arg(lacking.size())
            .arg(lacking.first());
    }
    QString cause;
    if (!writequestions(session, mirrorfile(), QStringLiteral("WHERE v.vocabid >= ?"), {firstownid},
                        nullptr, &cause))
        return QStringLiteral("%1 cannot be written. %2").arg(mirrorname(), cause);
    return {};
}

importreport readmirror(datasession &session, const QSet<qint64> &leaveout)
{
    importreport report;
    // Lines refused for want of room or access rather than for what they
    // hold: the file keeps them, so that the next start brings them back.
    int unstored = 0;
    if (!QFileInfo::exists(mirrorfile())) {
        report.stored = true;
        return report;
    }
    // The program wrote the file: a quote left open ends with its line.
    questionfile::reader file(mirrorfile(), false, tsvfile::quotes::withinline);
    report.errors = file.fileerrors();
    const lookups described = readlookups(session);
    QSet<qint64> taken = ownids(session);
    // The file is written at every change of the bank, so after a restore
    // from a backup it is the newer of the two: a question changed since the
    // backup was made comes back as the file has it. While a change is
    // marked, the bank holds what the file has yet to, and stays as it is.
    const QSet<qint64> inbank = mirror::changemarked(mirrorfile()) ? QSet<qint64>() : taken;
    QSet<qint64> fromfile;
    try {
        intransaction(session, [&] {
            bulkindex index(session);
            questionfile::inserter into(session.db());
            // Questions whose number is taken (by another question of the
            // file) get new numbers once every kept number is known.
            QList<questionfile::record> renumber;
            qint64 top = 0;
            auto store = [&](const questionfile::record &q, bool replace = false) {
                // One line that cannot be stored is passed over like one that
                // cannot be read; the others are stored all the same, and a
                // question it was to replace stays.
                session.exec(QStringLiteral("SAVEPOINT oneline"));
                try {
                    if (replace)
                        removerows(session, q.vocabid);
                    into.insert(q, QStringLiteral("line %1").arg(q.line));
                    index.added(q.vocabid);
                    session.exec(QStringLiteral("RELEASE oneline"));
                    ++report.added;
                } catch (const apperror &e) {
                    session.exec(QStringLiteral("ROLLBACK TO oneline"));
                    session.exec(QStringLiteral("RELEASE oneline"));
                    report.errors << QStringLiteral("line %1: %2").arg(q.line).arg(e.message());
                    if (refusedbystorage(e))
                        ++unstored;
                }
            };
            questionfile::record q;
            QString error;
            while (file.next(q, error)) {
                if (!error.isEmpty()) {
                    report.errors << error;
                    continue;
                }
                const QStringList wrong = problems(q, described);
                if (!wrong.isEmpty()) {
                    for (const QString &problem : wrong)
                        report.errors << QStringLiteral("line %1: %2").arg(q.line).arg(problem);
                    continue;
                }
                if (isown(q.vocabid) && leaveout.contains(q.vocabid))
                    continue;
                if (isown(q.vocabid) && inbank.contains(q.vocabid) &&
                    !fromfile.contains(q.vocabid)) {
                    fromfile.insert(q.vocabid);
                    questionfile::record stored = question(session, q.vocabid);
                    stored.line = q.line;
                    if (q.entrydate.isEmpty())
                        stored.entrydate.clear();
                    if (stored == q) {
                        ++report.unchanged;
                    } else {
                        store(q, true);
                    }
                    continue;
                }
                if (isown(q.vocabid) && taken.contains(q.vocabid)) {
                    ++report.unchanged;
                    continue;
                }
                if (q.entrydate.isEmpty())
                    q.entrydate = QDate::currentDate().toString(Qt::ISODate);
                if (!isown(q.vocabid)) {
                    renumber << q;
                    continue;
                }
                taken.insert(q.vocabid);
                top = qMax(top, q.vocabid);
                store(q);
            }
            for (questionfile::record &r : renumber) {
                r.vocabid = newnumber(session);
                store(r);
            }
            index.finish();
            // Numbers kept from the file must not be handed out again.
            if (top > 0)
                session.exec(
                    QStringLiteral("INSERT INTO nxtval (tablename, curval) VALUES (?, ?) "
                                   "ON CONFLICT (tablename) DO UPDATE SET curval = max(curval, "
                                   "excluded.curval)"),
                    {counter, top - firstownid});
        });
    } catch (const apperror &e) {
        report.added = report.unchanged = 0;
        report.failure = storagecause(e);
        return report;
    }
    report.stored = unstored == 0;
    if (unstored > 0) {
        // Written from the bank now, the file would lose those questions.
        report.failure = QStringLiteral("%1 is kept as it is: %2 of its questions could not be "
                                        "stored and come back at the next start.")
                             .arg(QDir::toNativeSeparators(mirrorfile()))
                             .arg(unstored);
    } else if (!report.errors.isEmpty()) {
        // The lines that did not come back stay in a copy that nothing
        // replaces; the file itself is then written from the bank, so that
        // what it holds is what the bank holds.
        report.keptas = mirror::keepcopy(mirrorfile());
        if (!report.keptas.isEmpty()) {
            QSet<qint64> gone = leaveout;
            const QHash<qint64, int> held = mirrorids();
            for (auto it = held.cbegin(); it != held.cend(); ++it)
                gone.insert(it.key());
            report.failure = writemirror(session, gone);
        }
    }
    return report;
}

importreport finishchange(datasession &session)
{
    if (!mirror::changemarked(mirrorfile())) {
        importreport none;
        none.stored = true;
        return none;
    }
    const QSet<qint64> removed = mirror::changeremoves(mirrorfile());
    importreport report = readmirror(session, removed);
    if (!report.stored)
        return report;
    const QString written = writemirror(session, removed);
    if (written.isEmpty())
        mirror::unmarkchange(mirrorfile());
    else if (report.failure.isEmpty())
        report.failure = written;
    return report;
}

QString mirrorproblemmessage(const importreport &report)
{
    QStringList shown = report.errors.mid(0, 5);
    if (report.errors.size() > shown.size())
        shown << QStringLiteral("...");
    QString text =
        report.added > 0
            ? QStringLiteral("The database was restored, and %1 of your own questions came back "
                             "from %2. These lines could not be read and were passed over:")
                  .arg(report.added)
                  .arg(mirrorname())
            : QStringLiteral("The database was restored, but your own questions could not be "
                             "read back from %1:")
                  .arg(mirrorname());
    if (!shown.isEmpty())
        text += QLatin1Char('\n') + shown.join(QLatin1Char('\n'));
    if (!report.failure.isEmpty())
        text += QLatin1Char('\n') + report.failure;
    if (!report.keptas.isEmpty())
        text += QStringLiteral("\nThe file as it was is kept as %1; correct it and import it from "
                               "\"Tools\" > \"Question Bank...\".")
                    .arg(QDir::toNativeSeparators(report.keptas));
    else
        text += QStringLiteral("\nThe file is kept as it is.");
    return text;
}

QString storepicture(const QString &source)
{
    const QString suffix = QFileInfo(source).suffix().toLower();
    static const QStringList shown = {QStringLiteral("png"), QStringLiteral("jpg"),
                                      QStringLiteral("jpeg"), QStringLiteral("gif"),
                                      QStringLiteral("bmp")};
    if (!shown.contains(suffix))
        return {};
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = in.readAll();
    const QString name =
        QStringLiteral("own-") +
        QString::fromLatin1(
            QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex().left(16)) +
        QLatin1Char('.') + suffix;
    QDir folder(QDir::current().filePath(QStringLiteral("Attachment")));
    if (!folder.exists() && !QDir::current().mkpath(QStringLiteral("Attachment")))
        return {};
    QSaveFile out(folder.filePath(name));
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write(data);
    return out.commit() ? name : QString();
}

} // namespace ownquestions

namespace {

QString questions(int n)
{
    return n == 1 ? QStringLiteral("1 question") : QStringLiteral("%1 questions").arg(n);
}

} // namespace

QString ownquestions::importedtext(const importreport &report, const QString &path)
{
    QString text = QStringLiteral("Imported %1 from %2")
                       .arg(questions(report.added), QDir::toNativeSeparators(path));
    if (report.unchanged == 1)
        text += QStringLiteral("; 1 was already in the bank");
    else if (report.unchanged > 1)
        text += QStringLiteral("; %1 were already in the bank").arg(report.unchanged);
    return text + QLatin1Char('.');
}

QString ownquestions::exportedtext(int count, const QString &path)
{
    return QStringLiteral("Exported %1 to %2.")
        .arg(questions(count), QDir::toNativeSeparators(path));
}
