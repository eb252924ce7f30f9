#include "quiz/quizdata.h"

#include "database/configrecord.h"
#include "database/database.h"
#include "database/datasession.h"
#include "platform/apperror.h"
#include "platform/randomsource.h"
#include "userdata/answerhistory.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QVariantMap>

namespace quizdata {

quizinfo loadquiz(datasession &session, qint64 qid)
{
    quizinfo info;
    info.qid = qid;
    const QVariantMap q = session.first(
        QStringLiteral("SELECT q.qid, q.filterid, q.tformatid, q.totalque, q.timelimit, "
                       "f.singleque, f.testmodule FROM testque q "
                       "LEFT JOIN testformat f ON f.tformatid = q.tformatid WHERE q.qid = ?"),
        {qid});
    if (q.isEmpty())
        return info;
    info.found = true;
    info.filterid = q.value(QStringLiteral("filterid")).toLongLong();
    info.tformatid = q.value(QStringLiteral("tformatid")).toInt();
    info.totalque = q.value(QStringLiteral("totalque")).toInt();
    info.timelimit = q.value(QStringLiteral("timelimit")).toInt();
    // A quiz whose format is missing runs one question at a time, the only
    // way the multiple-choice form can run.
    const QVariant single = q.value(QStringLiteral("singleque"));
    info.singleque = single.isNull() ? true : single.toBool();
    info.testmodule = q.value(QStringLiteral("testmodule")).toString().trimmed();

    const QVariantMap c =
        session.first(QStringLiteral("SELECT markhint, apppath, regpath, bacpath, testopt "
                                     "FROM config ORDER BY rowid LIMIT 1"));
    info.markperque = configrecord::markperque(session);
    info.markhint = qMax(0.0, c.value(QStringLiteral("markhint")).toDouble());
    info.apppath = c.value(QStringLiteral("apppath")).toString().trimmed();
    info.regpath = c.value(QStringLiteral("regpath")).toString().trimmed();
    info.bacpath = c.value(QStringLiteral("bacpath")).toString().trimmed();
    info.testopt = c.value(QStringLiteral("testopt")).toBool();
    return info;
}

QList<qint64> questionorder(datasession &session, qint64 qid)
{
    QList<qint64> ids;
    const auto rows = session.select(
        QStringLiteral("SELECT vocabid FROM testdetails WHERE qid = ? ORDER BY rowid"), {qid});
    for (const QVariantMap &r : rows)
        ids << r.value(QStringLiteral("vocabid")).toLongLong();
    return ids;
}

question loadquestion(datasession &session, qint64 vocabid)
{
    question q;
    q.vocabid = vocabid;
    const QVariantMap b = session.first(
        QStringLiteral(
            "SELECT vocabulary, optiona, optionb, optionc, optiond, aiscorrect, "
            "biscorrect, ciscorrect, discorrect, meaning FROM vocabbnk WHERE vocabid = ?"),
        {vocabid});
    const char *opts[] = {"optiona", "optionb", "optionc", "optiond"};
    const char *flags[] = {"aiscorrect", "biscorrect", "ciscorrect", "discorrect"};
    q.text = b.value(QStringLiteral("vocabulary")).toString().trimmed();
    q.explanation = b.value(QStringLiteral("meaning")).toString().trimmed();
    for (int i = 0; i < 4; ++i) {
        q.options[i] = b.value(QLatin1String(opts[i])).toString().trimmed();
        q.flags[i] = b.value(QLatin1String(flags[i])).toInt();
    }
    const auto hint = session.select(
        QStringLiteral(
            "SELECT usageexmpl FROM vocabusgex WHERE vocabid = ? ORDER BY rowid LIMIT 1"),
        {vocabid});
    if (!hint.isEmpty()) {
        q.hashint = true;
        q.hint = hint.first().value(QStringLiteral("usageexmpl")).toString().trimmed();
    }
    return q;
}

deal dealoptions(const question &q)
{
    deal d;
    std::array<bool, 4> taken{};
    for (int i = 0; i < 4; ++i) {
        // Drawn as the whole part of 4r + 1 and drawn again while taken:
        // every order of the four options is equally likely.
        int pos = 0;
        do
            pos = randomsource::bounded(4) + 1;
        while (taken[pos - 1]);
        taken[pos - 1] = true;
        d.position[i] = pos;
        d.texts[pos - 1] = q.options[i];
        if (q.flags[i] == 1)
            d.correctoption = pos;
    }
    return d;
}

void storedeal(datasession &session, qint64 qid, qint64 vocabid, const deal &d)
{
    try {
        session.exec(QStringLiteral("UPDATE testdetails SET opts = ? WHERE qid = ? AND vocabid = ?"),
                     {answerhistory::dealtext(d.position), qid, vocabid});
    } catch (const apperror &) {
    }
}

QString optioncaption(const QString &text)
{
    return QLatin1Char(' ') + text.leftJustified(200, QLatin1Char(' '));
}

QString useropt(int position, const QString &caption)
{
    return QString::number(position) + caption;
}

double marksfor(bool isright, bool ishint, double markperque, double markhint)
{
    if (!isright)
        return 0;
    return ishint ? markhint : markperque;
}

double updateanswer(datasession &session, qint64 qid, qint64 vocabid, bool isright, bool ishint,
                    double markperque, double markhint, const std::optional<QString> &useropt,
                    const std::optional<QString> &othopt)
{
    const double marks = marksfor(isright, ishint, markperque, markhint);
    QSqlDatabase db = session.db();
    QSqlError failure;
    if (!database::begin(db, &failure))
        throw database::dberror(db, failure,
                                QStringLiteral("cannot store the answer: ") + failure.text());
    try {
        QString set = QStringLiteral("isright = ?, hint = ?, marks = ?, attempted = 1");
        QVariantList params = {isright ? 1 : 0, ishint ? 1 : 0, marks};
        if (useropt) {
            set += QStringLiteral(", useropt = ?");
            params << *useropt;
        }
        if (othopt) {
            set += QStringLiteral(", opts = ?");
            params << *othopt;
        }
        params << qid << vocabid;
        session.exec(QStringLiteral("UPDATE testdetails SET ") + set +
                         QStringLiteral(" WHERE qid = ? AND vocabid = ?"),
                     params);
        session.exec(QStringLiteral("UPDATE testque SET actright = actright + ?, "
                                    "hintsused = hintsused + ?, actmarks = actmarks + ? "
                                    "WHERE qid = ?"),
                     {isright ? 1 : 0, ishint ? 1 : 0, isright ? marks : 0.0, qid});
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        // What stood in the way is read before the rollback clears it.
        const QSqlError error = db.lastError();
        const apperror failure =
            database::dberror(db, error, QStringLiteral("cannot store the answer: ") + error.text());
        db.rollback();
        throw failure;
    }
    return marks;
}

} // namespace quizdata
