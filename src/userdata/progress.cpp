#include "userdata/progress.h"

#include "database/database.h"
#include "database/datasession.h"
#include "platform/apperror.h"
#include "userdata/answerhistory.h"
#include "userdata/tablemirror.h"
#include "userdata/storagecause.h"

#include <QDir>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantMap>

#include <cmath>

namespace progress {

namespace {

const QString stamp = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

// A stored time. Reading thousands of them through the format is most of
// what opening My Progress costs, so the shape the program writes is taken
// apart by hand; anything else goes through the format.
QDateTime readstamp(const QString &text)
{
    auto digits = [&](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i) {
            const QChar c = text.at(i);
            if (!c.isDigit())
                return -1;
            n = n * 10 + c.digitValue();
        }
        return n;
    };
    if (text.size() == 19 && text.at(4) == u'-' && text.at(7) == u'-' && text.at(10) == u'T' &&
        text.at(13) == u':' && text.at(16) == u':') {
        const QDate date(digits(0, 4), digits(5, 2), digits(8, 2));
        const QTime time(digits(11, 2), digits(14, 2), digits(17, 2));
        if (date.isValid() && time.isValid())
            return QDateTime(date, time);
    }
    return QDateTime::fromString(text, stamp);
}

// Every field is NOT NULL; a missing text is stored empty.
QString stored(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text.trimmed();
}

// The record as its mirror file keeps it.
tablemirror::table mirrored()
{
    using tablemirror::form;
    auto c = [](const char *name, form kind = form::text) {
        tablemirror::column col;
        col.name = QLatin1String(name);
        col.kind = kind;
        return col;
    };
    tablemirror::table t;
    t.name = QStringLiteral("pastresult");
    t.file = mirrorfile();
    t.columns = {c("resultid", form::positive), c("username"), c("finishedat", form::stamp),
                 c("qid", form::whole), c("quizdate"), c("years"), c("keywords"),
                 c("marks", form::number), c("possible", form::number),
                 c("rightans", form::whole), c("asked", form::whole), c("hints", form::whole)};
    // The kind is told in words. A file written before quizzes had a kind
    // holds ordinary quizzes.
    tablemirror::column kind = c("kind", form::custom);
    kind.read = [](const QString &text, QVariant &value) {
        quizkind k = quizkind::ordinary;
        if (!kindfromword(text, k))
            return QStringLiteral("kind must be quiz, retake or practice");
        value = int(k);
        return QString();
    };
    kind.write = [](const QVariant &value) { return kindword(quizkind(value.toInt())); };
    kind.optional = true;
    kind.absent = int(quizkind::ordinary);
    t.columns << kind;
    // A restore hands the numbers out again from 1: the user, the time and
    // the quiz with its date tell two rows apart.
    t.identity = {1, 2, 3, 4};
    t.numbered = 0;
    t.order = QStringLiteral("resultid");
    t.rows = QStringLiteral("past results");
    t.holder = QStringLiteral("the record");
    t.ensure = ensurepastresults;
    t.describe = [](const QVariantList &values) {
        return QStringLiteral("the past result of %1").arg(values.at(2).toString());
    };
    return t;
}

} // namespace

int quizscore::percent() const
{
    if (possible <= 0)
        return 0;
    return int(std::lround(100.0 * obtained / possible));
}

quizscore scoreof(datasession &session, qint64 qid)
{
    quizscore s;
    const QVariantMap details = session.first(
        QStringLiteral("SELECT count(*) AS asked, total(isright <> 0) AS rightcount, "
                       "total(attempted <> 0) AS attempted, total(hint <> 0) AS hints, "
                       "total(marks) AS obtained FROM testdetails WHERE qid = ?"),
        {qid});
    s.asked = details.value(QStringLiteral("asked")).toInt();
    s.right = details.value(QStringLiteral("rightcount")).toInt();
    s.attempted = details.value(QStringLiteral("attempted")).toInt();
    s.hints = details.value(QStringLiteral("hints")).toInt();
    s.obtained = details.value(QStringLiteral("obtained")).toDouble();
    // The quiz record holds what its own questions could earn: a retake of
    // three questions offers three questions' marks, not the first quiz's.
    s.possible =
        session.value(QStringLiteral("SELECT totalmarks FROM testque WHERE qid = ?"), {qid})
            .toDouble();
    return s;
}

QString pastresultddl()
{
    return QStringLiteral("CREATE TABLE IF NOT EXISTS \"pastresult\" ("
                          "\"resultid\" INTEGER NOT NULL PRIMARY KEY, "
                          "\"username\" TEXT NOT NULL DEFAULT '', "
                          "\"finishedat\" TEXT NOT NULL DEFAULT '', "
                          "\"qid\" INTEGER NOT NULL DEFAULT 0, "
                          "\"quizdate\" TEXT NOT NULL DEFAULT '', "
                          "\"years\" TEXT NOT NULL DEFAULT '', "
                          "\"keywords\" TEXT NOT NULL DEFAULT '', "
                          "\"marks\" REAL NOT NULL DEFAULT 0, "
                          "\"possible\" REAL NOT NULL DEFAULT 0, "
                          "\"rightans\" INTEGER NOT NULL DEFAULT 0, "
                          "\"asked\" INTEGER NOT NULL DEFAULT 0, "
                          "\"hints\" INTEGER NOT NULL DEFAULT 0, "
                          "\"kind\" INTEGER NOT NULL DEFAULT 0)");
}

void ensurepastresults(datasession &session)
{
    session.exec(pastresultddl());
    // Rows stored before quizzes had a kind are ordinary quizzes, which is
    // what the column's default makes them.
    if (session
            .value(QStringLiteral("SELECT count(*) FROM pragma_table_info('pastresult') WHERE "
                                  "name = 'kind'"))
            .toInt() == 0)
        session.exec(QStringLiteral(
            "ALTER TABLE \"pastresult\" ADD COLUMN \"kind\" INTEGER NOT NULL DEFAULT 0"));
    // The answers of the quizzes are part of the record.
    answerhistory::ensurepastanswers(session);
}

QString kindword(quizkind kind)
{
    switch (kind) {
    case quizkind::retake:
        return QStringLiteral("retake");
    case quizkind::practice:
        return QStringLiteral("practice");
    default:
        return QStringLiteral("quiz");
    }
}

bool kindfromword(const QString &word, quizkind &kind)
{
    const QString w = word.trimmed().toLower();
    for (const quizkind k : {quizkind::ordinary, quizkind::retake, quizkind::practice})
        if (w == kindword(k)) {
            kind = k;
            return true;
        }
    if (!w.isEmpty())
        return false;
    kind = quizkind::ordinary;
    return true;
}

recorded recordresult(datasession &session, qint64 qid, const QString &username,
                      const QDateTime &when)
{
    return recordresult(session, qid, username, quizkind::ordinary, when);
}

recorded recordresult(datasession &session, qint64 qid, const QString &username, quizkind kind,
                      const QDateTime &when)
{
    recorded out;
    try {
        const quizscore score = scoreof(session, qid);
        if (score.attempted == 0)
            return out;
        const QVariantMap quiz = session.first(
            QStringLiteral("SELECT q.quizdate, f.keywordtxt, coalesce(a.agegrpdesc, '') AS years "
                           "FROM testque q LEFT JOIN testfilter f ON f.filterid = q.filterid "
                           "LEFT JOIN agegroup a ON a.agegrpid = f.ageid AND f.ageid <> 1 "
                           "WHERE q.qid = ?"),
            {qid});
        const QString quizdate = quiz.value(QStringLiteral("quizdate")).toString();
        // Quiz numbers start again after a restore: the quiz's own date tells
        // two quizzes of one number apart.
        if (session
                .value(QStringLiteral("SELECT count(*) FROM pastresult WHERE qid = ? AND "
                                      "quizdate = ?"),
                       {qid, quizdate})
                .toInt() > 0)
            return out;
        // The quiz's row and its answers go in together or not at all.
        QSqlDatabase db = session.db();
        QSqlError failure;
        if (!database::begin(db, &failure))
            throw database::dberror(db, failure, failure.text());
        try {
            session.exec(
                QStringLiteral("INSERT INTO pastresult (username, finishedat, qid, quizdate, "
                               "years, keywords, marks, possible, rightans, asked, hints, kind) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {stored(username), when.toString(stamp), qid, stored(quizdate),
                 stored(quiz.value(QStringLiteral("years")).toString()),
                 stored(quiz.value(QStringLiteral("keywordtxt")).toString()), score.obtained,
                 score.possible, score.right, score.asked, score.hints, int(kind)});
            answerhistory::record(session, qid, quizdate, username);
        } catch (...) {
            db.rollback();
            throw;
        }
        if (!db.commit()) {
            const QSqlError error = db.lastError();
            const apperror failed = database::dberror(db, error, error.text());
            db.rollback();
            throw failed;
        }
    } catch (const apperror &e) {
        out.failure = QStringLiteral("This quiz cannot be added to your record of progress: %1")
                          .arg(storagecause(e));
        return out;
    }
    out.added = true;
    // The row is stored whatever becomes of the files: a file that cannot be
    // written now is written whole by the next start or finished quiz.
    QStringList unwritten;
    for (const QString &written : {writemirror(session), answerhistory::writemirror(session)})
        if (!written.isEmpty())
            unwritten << written;
    if (!unwritten.isEmpty())
        out.failure = QStringLiteral("This quiz is in your record of progress, but %1 It is "
                                     "written again when Corvantis starts.")
                          .arg(unwritten.join(QLatin1Char(' ')));
    return out;
}

QString mirrorfile()
{
    return QDir::current().filePath(QStringLiteral("MyProgress.tsv"));
}

QStringList mirrorcolumns()
{
    return mirrored().names();
}

QString writemirror(datasession &session)
{
    return tablemirror::write(session, mirrored());
}

mirrorreport readmirror(datasession &session)
{
    return tablemirror::read(session, mirrored());
}

QString mirrorproblemmessage(const mirrorreport &report)
{
    return tablemirror::problemmessage(mirrored(), report);
}

bool samename(const QString &a, const QString &b)
{
    return a.trimmed() == b.trimmed();
}

QList<pastresult> pastresultsof(datasession &session, const QString &username)
{
    QList<pastresult> out;
    const QString wanted = username.trimmed();
    // Thousands of rows: each read as it comes, without a record of names,
    // and the name compared before anything else of the row is made.
    session.eachrecord(
        QStringLiteral("SELECT username, finishedat, qid, years, keywords, marks, possible, "
                       "rightans, asked, hints, kind, quizdate FROM pastresult "
                       "ORDER BY finishedat DESC, resultid DESC"),
        {}, [&](const QSqlQuery &row) {
            const QString name = row.value(0).toString();
            if (name.trimmed() != wanted)
                return;
            pastresult r;
            r.username = name;
            r.finishedat = readstamp(row.value(1).toString());
            r.qid = row.value(2).toLongLong();
            r.years = row.value(3).toString();
            r.keywords = row.value(4).toString();
            r.score.obtained = row.value(5).toDouble();
            r.score.possible = row.value(6).toDouble();
            r.score.right = row.value(7).toInt();
            r.score.asked = row.value(8).toInt();
            r.score.hints = row.value(9).toInt();
            const int kind = row.value(10).toInt();
            if (kind == int(quizkind::retake) || kind == int(quizkind::practice))
                r.kind = quizkind(kind);
            r.quizdate = row.value(11).toString();
            // Only attempted quizzes are recorded.
            r.score.attempted = r.score.asked;
            out << r;
        });
    return out;
}

namespace {

void count(yearstat &s, const pastresult &r)
{
    if (r.kind != quizkind::ordinary) {
        ++s.others;
        return;
    }
    ++s.quizzes;
    s.obtained += r.score.obtained;
    s.possible += r.score.possible;
    s.best = qMax(s.best, r.score.percent());
}

void finish(yearstat &s)
{
    s.average = s.possible > 0 ? 100.0 * s.obtained / s.possible : 0;
}

} // namespace

QList<yearstat> yearstats(const QList<pastresult> &results)
{
    // Keyed so that the years come in order and "every year" comes last.
    QMap<QString, yearstat> byyear;
    for (const pastresult &r : results) {
        yearstat &s = byyear[r.years.isEmpty() ? QStringLiteral("~") : r.years];
        s.year = r.years;
        count(s, r);
    }
    QList<yearstat> out;
    for (yearstat &s : byyear) {
        finish(s);
        out << s;
    }
    return out;
}

yearstat overall(const QList<pastresult> &results)
{
    yearstat s;
    for (const pastresult &r : results)
        count(s, r);
    finish(s);
    return s;
}

} // namespace progress
