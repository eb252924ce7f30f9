#include "questionbank/ownquestions.h"

#include "database/database.h"
#include "database/datasession.h"
#include "database/nxtval.h"
#include "platform/apperror.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QSqlQuery>

namespace ownquestions {

namespace {

const QString counter = QStringLiteral("OWNQUESTION");

QString letter(int index)
{
    return QString(QChar(QLatin1Char('A').unicode() + index));
}

// Two questions are the same when their texts and their options are, in any
// order, without regard to case or the blanks around them.
QString identity(const questionfile::record &q)
{
    QStringList options;
    for (const QString &o : q.options)
        options << o.trimmed().toCaseFolded();
    options.sort();
    return q.question.trimmed().toCaseFolded() + QChar(0x1f) + options.join(QChar(0x1f));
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
        "coalesce((SELECT vocabatdes FROM vocabattr t JOIN attrtyp y ON y.attrtypid = t.attrtypid "
        "WHERE t.vocabid = v.vocabid AND lower(y.attrtypdes) = 'team' LIMIT 1), '') AS team, "
        "coalesce((SELECT vocabatdes FROM vocabattr t JOIN attrtyp y ON y.attrtypid = t.attrtypid "
        "WHERE t.vocabid = v.vocabid AND lower(y.attrtypdes) = 'player' LIMIT 1), '') AS player "
        "FROM vocabbnk v LEFT JOIN agegroup a ON a.agegrpid = v.agegrpid "
        "LEFT JOIN speechprt s ON s.pospeechid = v.pospeechid "
        "LEFT JOIN difflvl d ON d.diffilvid = v.diffilvid ");
}

questionfile::record fromrow(const QVariantMap &row)
{
    auto text = [&](const char *field) {
        return row.value(QLatin1String(field)).toString().trimmed();
    };
    questionfile::record q;
    q.vocabid = row.value(QStringLiteral("vocabid")).toLongLong();
    q.year = text("year");
    q.category = text("category");
    q.difficulty = text("difficulty");
    q.question = text("vocabulary");
    q.options = {text("optiona"), text("optionb"), text("optionc"), text("optiond")};
    const char *flags[] = {"aiscorrect", "biscorrect", "ciscorrect", "discorrect"};
    for (int i = 0; i < 4; ++i)
        if (row.value(QLatin1String(flags[i])).toInt() != 0 && q.correct < 0)
            q.correct = i;
    q.meaning = text("meaning");
    q.hint = text("hint");
    q.team = text("team");
    q.player = text("player");
    q.filepath = text("filepath");
    q.entrydate = text("entrydate");
    return q;
}

void removerows(datasession &session, qint64 vocabid)
{
    for (const char *table : {"vocabusgex", "vocabattr", "vocabbnk"})
        session.exec(QStringLiteral("DELETE FROM %1 WHERE vocabid = ?").arg(QLatin1String(table)),
                     {vocabid});
}

bool exists(datasession &session, qint64 vocabid)
{
    return session
               .value(QStringLiteral("SELECT count(*) FROM vocabbnk WHERE vocabid = ?"), {vocabid})
               .toInt() > 0;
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
        const apperror failure =
            database::dberror(db, error, QStringLiteral("The question bank cannot be changed just now: ") + error.text());
        db.rollback();
        throw failure;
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
};

lookups readlookups(datasession &session)
{
    return {descriptions(session, QStringLiteral("SELECT agegrpdesc FROM agegroup")),
            descriptions(session, QStringLiteral("SELECT pospeechde FROM speechprt")),
            descriptions(session, QStringLiteral("SELECT diffilvdscr FROM difflvl"))};
}

QStringList problems(const questionfile::record &q, const lookups &known)
{
    QStringList out = textproblems(q);
    if (!q.year.trimmed().isEmpty() && !known.years.contains(q.year.trimmed().toCaseFolded()))
        out << QStringLiteral("%1 is not a World Cup of the bank.").arg(q.year.trimmed());
    if (!known.categories.contains(q.category.trimmed().toCaseFolded()))
        out << QStringLiteral("Choose a category.");
    if (!known.levels.contains(q.difficulty.trimmed().toCaseFolded()))
        out << QStringLiteral("Choose a difficulty.");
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
    if (q.entrydate.isEmpty())
        q.entrydate = QDate::currentDate().toString(Qt::ISODate);
    intransaction(session, [&] {
        if (q.vocabid == 0)
            q.vocabid = newnumber(session);
        else
            removerows(session, q.vocabid);
        questionfile::inserter(session.db()).insert(q, QStringLiteral("question"));
    });
    out.ok = true;
    out.vocabid = q.vocabid;
    if (!writemirror(session))
        out.message = QStringLiteral("The question is saved, but %1 cannot be written.")
                          .arg(QDir::toNativeSeparators(mirrorfile()));
    return out;
}

outcome remove(datasession &session, qint64 vocabid)
{
    outcome out;
    if (!isown(vocabid)) {
        out.message = QStringLiteral("A question of the shipped bank cannot be deleted.");
        return out;
    }
    intransaction(session, [&] { removerows(session, vocabid); });
    out.ok = true;
    out.vocabid = vocabid;
    if (!writemirror(session))
        out.message = QStringLiteral("The question is deleted, but %1 cannot be written.")
                          .arg(QDir::toNativeSeparators(mirrorfile()));
    return out;
}

importreport importfile(datasession &session, const QString &path, bool keepnumbers)
{
    importreport report;
    const questionfile::parsed file = questionfile::read(path, false);
    report.errors = file.errors;
    const lookups described = readlookups(session);
    for (const questionfile::record &q : file.records)
        for (const QString &problem : problems(q, described))
            report.errors << QStringLiteral("line %1: %2").arg(q.line).arg(problem);
    if (!report.errors.isEmpty()) {
        // In the order of the file, whatever found them.
        std::stable_sort(report.errors.begin(), report.errors.end(),
                         [](const QString &a, const QString &b) {
                             return a.section(QLatin1Char(':'), 0, 0).mid(5).toInt() <
                                    b.section(QLatin1Char(':'), 0, 0).mid(5).toInt();
                         });
        return report;
    }

    QSet<QString> known;
    for (const questionfile::record &q : allquestions(session))
        known.insert(identity(q));
    intransaction(session, [&] {
        questionfile::inserter into(session.db());
        for (questionfile::record q : file.records) {
            if (known.contains(identity(q))) {
                ++report.unchanged;
                continue;
            }
            known.insert(identity(q));
            if (!(keepnumbers && isown(q.vocabid) && !exists(session, q.vocabid)))
                q.vocabid = newnumber(session);
            if (q.entrydate.isEmpty())
                q.entrydate = QDate::currentDate().toString(Qt::ISODate);
            into.insert(q, QStringLiteral("line %1").arg(q.line));
            ++report.added;
        }
        if (keepnumbers)
            // Numbers kept from the file must not be handed out again.
            session.exec(
                QStringLiteral("INSERT INTO nxtval (tablename, curval) VALUES (?, max(0, ? - ?)) "
                               "ON CONFLICT (tablename) DO UPDATE SET curval = max(curval, "
                               "excluded.curval)"),
                {counter,
                 session
                     .value(QStringLiteral("SELECT coalesce(max(vocabid), 0) FROM "
                                           "vocabbnk"))
                     .toLongLong(),
                 firstownid});
    });
    if (report.added > 0)
        writemirror(session);
    return report;
}

bool exportfile(datasession &session, const QString &path, int *count)
{
    const QList<questionfile::record> all = allquestions(session);
    if (count)
        *count = int(all.size());
    return questionfile::save(path, all);
}

bool writemirror(datasession &session)
{
    const QList<questionfile::record> own = mine(session);
    if (own.isEmpty() && !QFileInfo::exists(mirrorfile()))
        return true;
    return questionfile::save(mirrorfile(), own);
}

importreport readmirror(datasession &session)
{
    if (!QFileInfo::exists(mirrorfile()))
        return {};
    return importfile(session, mirrorfile(), true);
}

QString mirrorproblemmessage(const importreport &report)
{
    QStringList shown = report.errors.mid(0, 5);
    if (report.errors.size() > shown.size())
        shown << QStringLiteral("...");
    return QStringLiteral("The database was restored from its clean copy, but your own questions "
                          "could not be read back from %1:\n%2\nThe file is kept as it is; "
                          "correct it and import it from \"Tools\" > \"Question Bank...\".")
        .arg(QDir::toNativeSeparators(mirrorfile()), shown.join(QLatin1Char('\n')));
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
