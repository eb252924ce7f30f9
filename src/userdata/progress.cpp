#include "userdata/progress.h"

#include "database/database.h"
#include "database/datasession.h"
#include "database/tsvfile.h"
#include "platform/apperror.h"
#include "userdata/answerhistory.h"
#include "userdata/mirror.h"
#include "userdata/storagecause.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QSet>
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

// Tells two rows apart whatever their numbers: a restore hands the numbers
// out again from 1.
QString identity(const QVariant &username, const QVariant &finishedat, const QVariant &qid,
                 const QVariant &quizdate)
{
    return QStringList{username.toString(), finishedat.toString(), qid.toString(),
                       quizdate.toString()}
        .join(QChar(0x1f));
}

// Where `kind` stands among the columns: last, so that a file written before
// it existed reads as the columns before it.
constexpr int kindcolumn = 12;

// A row of the mirror file read back into the fields of the table, or the
// reason it cannot be.
struct mirrorrow
{
    QVariantList values; // in the order of mirrorcolumns()
    QString problem;
};

// Tabs and line breaks come back from their escapes; other control
// characters are never written by the program.
bool readable(const QString &field)
{
    for (const QChar c : field)
        if (c.category() == QChar::Other_Control && c != QLatin1Char('\t') &&
            c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            return false;
    return true;
}

mirrorrow readrow(const QStringList &fields, const QList<int> &at)
{
    mirrorrow r;
    auto field = [&](int column) { return fields.at(at.at(column)).trimmed(); };
    for (const QString &f : fields)
        if (!readable(f)) {
            r.problem = QStringLiteral("it holds characters that are not text");
            return r;
        }
    auto whole = [&](int column, qint64 least, qint64 &value) {
        bool ok = false;
        value = field(column).toLongLong(&ok);
        return ok && value >= least;
    };
    qint64 resultid = 0;
    qint64 qid = 0;
    if (!whole(0, 1, resultid)) {
        r.problem = QStringLiteral("resultid must be a whole number above 0");
        return r;
    }
    const QDateTime finished = QDateTime::fromString(field(2), stamp);
    if (!finished.isValid()) {
        r.problem =
            QStringLiteral("finishedat must be a date and time such as 2003-03-23T18:30:00");
        return r;
    }
    if (!whole(3, 0, qid)) {
        r.problem = QStringLiteral("qid must be a whole number");
        return r;
    }
    double marks[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        bool ok = false;
        marks[i] = field(7 + i).toDouble(&ok);
        if (!ok || !std::isfinite(marks[i])) {
            r.problem = mirrorcolumns().at(7 + i) + QStringLiteral(" must be a number");
            return r;
        }
    }
    qint64 counts[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        if (!whole(9 + i, 0, counts[i])) {
            r.problem = mirrorcolumns().at(9 + i) + QStringLiteral(" must be a whole number");
            return r;
        }
    // A file written before quizzes had a kind holds ordinary quizzes.
    quizkind kind = quizkind::ordinary;
    if (at.at(kindcolumn) >= 0 && !kindfromword(field(kindcolumn), kind)) {
        r.problem = QStringLiteral("kind must be quiz, retake or practice");
        return r;
    }
    r.values = {resultid,         stored(field(1)), stored(field(2)), qid,
                stored(field(4)), stored(field(5)), stored(field(6)), marks[0],
                marks[1],         counts[0],        counts[1],        counts[2],
                int(kind)};
    return r;
}

// The lines of the file that read as rows, in the order of the file, and
// what is wrong with each of the others.
struct mirrorlines
{
    QList<QVariantList> rows;
    QStringList errors;
};

mirrorlines parsemirror(QIODevice *in)
{
    mirrorlines out;
    const QStringList columns = mirrorcolumns();
    // The program never breaks a field, so a quote left open ends with its
    // line and one damaged line cannot swallow the good ones after it.
    tsvfile::reader cut(in, tsvfile::quotes::withinline);
    // The header names the columns; a damaged one is read as a line of its
    // own, and the columns are taken in the order the program writes them.
    QList<int> at;
    for (int i = 0; i < columns.size(); ++i)
        at << i;
    qsizetype width = columns.size();
    // Without a header to say so, a line one field short is one written
    // before quizzes had a kind.
    bool headed = false;
    tsvfile::row r;
    bool first = true;
    while (cut.next(r)) {
        if (first) {
            first = false;
            const QList<int> named = tsvfile::positions(r.fields, columns);
            if (r.problem.isEmpty() && !named.mid(0, kindcolumn).contains(-1) &&
                tsvfile::headerproblems(r.fields, columns).isEmpty()) {
                at = named;
                width = r.fields.size();
                headed = true;
                continue;
            }
        }
        mirrorrow read;
        if (!r.problem.isEmpty()) {
            out.errors << r.problem;
            continue;
        }
        if (!headed && r.fields.size() == kindcolumn) {
            QList<int> older = at;
            older[kindcolumn] = -1;
            read = readrow(r.fields, older);
        } else if (r.fields.size() != width)
            read.problem =
                (r.fields.size() == 1 ? QStringLiteral("1 field")
                                      : QStringLiteral("%1 fields").arg(r.fields.size())) +
                QStringLiteral(", expected %1").arg(width);
        else
            read = readrow(r.fields, at);
        if (read.problem.isEmpty())
            out.rows << read.values;
        else
            out.errors << QStringLiteral("line %1: %2").arg(r.line).arg(read.problem);
    }
    if (cut.failed())
        out.errors << QStringLiteral("the file cannot be read to its end");
    return out;
}

// The table's fields in the order of the file, for a statement.
QString fieldlist()
{
    QStringList fields;
    for (const QString &c : mirrorcolumns())
        fields << sqlname(c);
    return fields.join(QStringLiteral(", "));
}

QString cell(int column, const QVariant &value)
{
    if (column == kindcolumn)
        return kindword(quizkind(value.toInt()));
    // Marks are stored as REAL: written as short as reads back the same.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    return value.toString();
}

QString key(const QVariantList &values)
{
    return identity(values.at(1), values.at(2), values.at(3), values.at(4));
}

// The identities of the table's rows, their numbers and the highest.
struct tablerows
{
    QSet<QString> known;
    QSet<qint64> taken;
    qint64 top = 0;
};

tablerows readtable(datasession &session)
{
    tablerows t;
    session.eachrecord(QStringLiteral("SELECT resultid, username, finishedat, qid, quizdate FROM "
                                      "pastresult"),
                       {}, [&](const QSqlQuery &row) {
                           t.known.insert(identity(row.value(1), row.value(2), row.value(3),
                                                   row.value(4)));
                           const qint64 id = row.value(0).toLongLong();
                           t.taken.insert(id);
                           t.top = qMax(t.top, id);
                       });
    return t;
}

QString mirrorname()
{
    return QDir::toNativeSeparators(mirrorfile());
}

// Writes the table to the file; rows of the file that the table lacks may
// go only when `dropping` allows.
QString writefile(datasession &session, bool dropping)
{
    const QString path = mirrorfile();
    const QFileInfo info(path);
    if (info.exists() && !info.isReadable())
        return QStringLiteral("%1 cannot be read, so it is kept as it is.").arg(mirrorname());
    if (info.exists() && !dropping) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return QStringLiteral("%1 cannot be read, so it is kept as it is.").arg(mirrorname());
        const mirrorlines file = parsemirror(&in);
        const tablerows table = readtable(session);
        int lacking = 0;
        for (const QVariantList &values : file.rows)
            if (!table.known.contains(key(values)))
                ++lacking;
        if (lacking > 0)
            return QStringLiteral("%1 is kept as it is: it holds %2 past results that the record "
                                  "lacks.")
                .arg(mirrorname())
                .arg(lacking);
    }
    // A backup made before quizzes had a kind may just have come back.
    ensurepastresults(session);
    const QStringList columns = mirrorcolumns();
    tsvfile::writer out(path);
    bool ok = out.open() && out.add(columns);
    if (ok)
        session.eachrecord(
            QStringLiteral("SELECT %1 FROM pastresult ORDER BY resultid").arg(fieldlist()), {},
            [&](const QSqlQuery &row) {
                QStringList cells;
                for (int i = 0; i < columns.size(); ++i)
                    cells << cell(i, row.value(i));
                out.add(cells);
            });
    if (ok && out.commit())
        return {};
    return QStringLiteral("%1 cannot be written. %2").arg(mirrorname(), out.cause());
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
    // The row is stored whatever becomes of the file: a file that cannot be
    // written now is written whole by the next start or finished quiz.
    const QString written = writemirror(session);
    if (!written.isEmpty())
        out.failure = QStringLiteral("This quiz is in your record of progress, but %1 It is "
                                     "written again when Corvantis starts.")
                          .arg(written);
    return out;
}

QString mirrorfile()
{
    return QDir::current().filePath(QStringLiteral("MyProgress.tsv"));
}

QStringList mirrorcolumns()
{
    return {QStringLiteral("resultid"), QStringLiteral("username"), QStringLiteral("finishedat"),
            QStringLiteral("qid"),      QStringLiteral("quizdate"), QStringLiteral("years"),
            QStringLiteral("keywords"), QStringLiteral("marks"),    QStringLiteral("possible"),
            QStringLiteral("rightans"), QStringLiteral("asked"),    QStringLiteral("hints"),
            QStringLiteral("kind")};
}

QString writemirror(datasession &session)
{
    return writefile(session, false);
}

mirrorreport readmirror(datasession &session)
{
    mirrorreport report;
    const QString path = mirrorfile();
    if (!QFileInfo::exists(path)) {
        // A record without its file (the file could not be written when its
        // quiz ended): the file is written now.
        report.stored = true;
        try {
            ensurepastresults(session);
            if (session.value(QStringLiteral("SELECT count(*) FROM pastresult")).toInt() > 0)
                report.failure = writefile(session, false);
        } catch (const apperror &e) {
            report.failure = storagecause(e);
        }
        return report;
    }
    report.found = true;
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        report.errors << QStringLiteral("%1: cannot be read").arg(QFileInfo(path).fileName());
        return report;
    }
    const mirrorlines file = parsemirror(&in);
    in.close();
    report.errors = file.errors;
    int rows = 0;
    // Rows refused for want of room or access rather than for what they
    // hold: the file keeps them, so that the next start brings them back.
    int unstored = 0;
    try {
        ensurepastresults(session);
        // Rows already in the table are passed over, however they are numbered.
        tablerows table = readtable(session);
        rows = int(table.known.size());
        QList<QVariantList> fresh;
        for (const QVariantList &values : std::as_const(file.rows)) {
            const QString k = key(values);
            if (table.known.contains(k)) {
                ++report.unchanged;
                continue;
            }
            table.known.insert(k);
            fresh << values;
            table.top = qMax(table.top, values.at(0).toLongLong());
        }
        // Each row keeps its number; one already used by another row gets a
        // new one after every number of the table and the file.
        for (QVariantList &values : fresh) {
            if (table.taken.contains(values.at(0).toLongLong()))
                values[0] = ++table.top;
            table.taken.insert(values.at(0).toLongLong());
        }
        if (!fresh.isEmpty()) {
            QSqlDatabase db = session.db();
            QSqlError failure;
            if (!database::begin(db, &failure))
                throw database::dberror(db, failure, failure.text());
            const QString insert =
                QStringLiteral("INSERT INTO pastresult (%1) VALUES (%2)")
                    .arg(fieldlist(), QStringList(mirrorcolumns().size(), QStringLiteral("?"))
                                          .join(QStringLiteral(", ")));
            try {
                // A row that cannot be stored is passed over like a line that
                // cannot be read; the others are stored all the same.
                for (const QVariantList &values : std::as_const(fresh)) {
                    session.exec(QStringLiteral("SAVEPOINT onerow"));
                    try {
                        session.exec(insert, values);
                        ++report.added;
                    } catch (const apperror &e) {
                        session.exec(QStringLiteral("ROLLBACK TO onerow"));
                        report.errors << QStringLiteral("the past result of %1 cannot be "
                                                        "stored: %2")
                                             .arg(values.at(2).toString(), e.message());
                        if (refusedbystorage(e))
                            ++unstored;
                    }
                    session.exec(QStringLiteral("RELEASE onerow"));
                }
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
        }
    } catch (const apperror &e) {
        report.added = report.unchanged = 0;
        report.failure = QStringLiteral("%1: the past results cannot be stored: %2")
                             .arg(QFileInfo(path).fileName(), storagecause(e));
        return report;
    }
    report.stored = unstored == 0;
    if (unstored > 0) {
        // Written from the table now, the file would lose those rows.
        report.failure = QStringLiteral("%1 is kept as it is: %2 of its past results could not "
                                        "be stored and come back at the next start.")
                             .arg(mirrorname())
                             .arg(unstored);
    } else if (!report.errors.isEmpty()) {
        // The lines that did not come back stay in a copy that nothing
        // replaces; the file is then written from the table, so that the
        // next start does not keep another copy of the same lines.
        report.keptas = mirror::keepcopy(path);
        if (!report.keptas.isEmpty())
            report.failure = writefile(session, true);
    } else if (rows > report.unchanged) {
        // The table holds rows the file lacks: a quiz finished as the
        // program was cut short, or a file that could not be written then.
        report.failure = writefile(session, false);
    }
    return report;
}

QString mirrorproblemmessage(const mirrorreport &report)
{
    if (report.errors.isEmpty())
        return report.failure;
    const QString file = QDir::toNativeSeparators(mirrorfile());
    QStringList shown = report.errors.mid(0, 5);
    if (report.errors.size() > shown.size())
        shown << QStringLiteral("...");
    QString text =
        report.added > 0
            ? QStringLiteral("%1 of your past results came back from %2. These lines could not "
                             "be read and were passed over:")
                  .arg(report.added)
                  .arg(file)
            : QStringLiteral("Your past results could not be read back from %1:")
                  .arg(file);
    text += QLatin1Char('\n') + shown.join(QLatin1Char('\n')) + QLatin1Char('\n');
    if (!report.failure.isEmpty())
        text += report.failure + QLatin1Char('\n');
    if (report.keptas.isEmpty())
        text += QStringLiteral("The file is left as it is.");
    else
        text += QStringLiteral("The file as it was is kept as %1.")
                    .arg(QDir::toNativeSeparators(report.keptas));
    return text;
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
                       "rightans, asked, hints, kind FROM pastresult "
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
