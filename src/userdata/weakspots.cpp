#include "userdata/weakspots.h"

#include "database/configrecord.h"
#include "database/datasession.h"

#include <QLocale>
#include <QSet>
#include <QSqlDatabase>
#include <QStringList>

#include <algorithm>

namespace weakspots {

int waitdays(int box)
{
    static constexpr int days[boxes] = {1, 3, 7, 14, 30};
    return days[std::clamp(box, 1, boxes) - 1];
}

void scheduler::take(const answer &a)
{
    auto found = mspots.find(a.vocabid);
    if (found == mspots.end()) {
        if (!a.weak())
            return;
        found = mspots.insert(a.vocabid, {a.vocabid, 0, {}});
    }
    spot &s = *found;
    if (a.weak()) {
        s.box = 1;
        s.due = a.day.addDays(waitdays(1));
    } else if (s.box > 0 && a.day >= s.due) {
        s.box = s.box == boxes ? 0 : s.box + 1;
        if (s.box > 0)
            s.due = a.day.addDays(waitdays(s.box));
    }
}

QList<spot> scheduler::spots() const
{
    QList<spot> out;
    out.reserve(mspots.size());
    for (const spot &s : mspots)
        if (s.box > 0)
            out.append(s);
    std::sort(out.begin(), out.end(), [](const spot &a, const spot &b) {
        if (a.due != b.due)
            return a.due < b.due;
        if (a.box != b.box)
            return a.box < b.box;
        return a.vocabid < b.vocabid;
    });
    return out;
}

QList<spot> schedule(const QList<answer> &answers)
{
    scheduler s;
    for (const answer &a : answers)
        s.take(a);
    return s.spots();
}

duetoday dueon(const QList<spot> &spots, const QDate &today, int cap)
{
    duetoday out;
    for (const spot &s : spots) {
        if (s.due <= today) {
            ++out.due;
            if (out.questions.size() < cap)
                out.questions.append(s.vocabid);
        } else if (!out.next.isValid() || s.due < out.next) {
            out.next = s.due;
        }
    }
    return out;
}

duetracker::fingerprint duetracker::takenpart(const datasession &session) const
{
    const QVariantMap row = session.first(
        QStringLiteral("SELECT (SELECT count(*) FROM pastresult WHERE resultid <= ?) AS n, "
                       "(SELECT username || char(31) || finishedat || char(31) || qid || "
                       "char(31) || quizdate FROM pastresult WHERE resultid = ?) AS last"),
        {mlast, mlast});
    return {row.value(QStringLiteral("n")).toLongLong(),
            row.value(QStringLiteral("last")).toString()};
}

duetoday duetracker::dueat(const datasession &session, const QString &username,
                           const QDateTime &now)
{
    const QString name = username.trimmed();
    const QString database = session.db().databaseName();
    // The part of the record already taken must be as it was: a restore
    // numbers the rows again.
    mreadwhole = database != mdatabase || name != muser || takenpart(session) != mtaken;
    const qint64 last =
        session.value(QStringLiteral("SELECT coalesce(max(resultid), 0) FROM pastresult"))
            .toLongLong();
    QList<answer> fresh;
    QString latest;
    // Reads the user's quizzes recorded since the last look and their
    // answers, in the order they were given; false when one of them was
    // finished before the latest already taken.
    auto read = [&] {
        fresh.clear();
        latest = muserlatest;
        // Each quiz's place in the order the quizzes were finished, and its
        // day: every answer of a quiz counts on that day.
        QHash<qint64, QPair<int, QDate>> quizzes;
        bool early = false;
        session.eachtextrow(
            QStringLiteral("SELECT resultid, finishedat FROM pastresult WHERE username = ? "
                           "AND resultid > ? AND resultid <= ? ORDER BY finishedat, resultid"),
            {name, mlast, last}, [&](const QString *c) {
                quizzes.insert(c[0].toLongLong(),
                               {int(quizzes.size()), QDate::fromString(c[1].left(10), Qt::ISODate)});
                early = early || c[1] < muserlatest;
                latest = qMax(latest, c[1]);
            });
        if (early)
            return false;
        // Sorting the answers here costs a fraction of having the database
        // sort them. A question the quiz never reached was not answered.
        struct given
        {
            int place;
            qint64 seq;
            answer a;
        };
        QList<given> rows;
        session.eachrow(
            QStringLiteral("SELECT r.resultid, a.seq, a.vocabid, a.isright, a.hint, a.timedout "
                           "FROM pastresult r JOIN pastanswer a "
                           "ON a.qid = r.qid AND a.quizdate = r.quizdate "
                           "WHERE r.username = ? AND r.resultid > ? AND r.resultid <= ? "
                           "AND (a.attempted <> 0 OR a.timedout <> 0)"),
            {name, mlast, last}, [&](const qint64 *c) {
                const QPair<int, QDate> quiz = quizzes.value(c[0]);
                rows.append(
                    {quiz.first, c[1], {c[2], quiz.second, c[3] != 0, c[4] != 0, c[5] != 0}});
            });
        std::sort(rows.begin(), rows.end(), [](const given &x, const given &y) {
            return x.place != y.place ? x.place < y.place : x.seq < y.seq;
        });
        fresh.reserve(rows.size());
        for (const given &g : std::as_const(rows))
            fresh.append(g.a);
        return true;
    };
    if (mreadwhole || !read()) {
        // A quiz that came back finished before those already taken cannot
        // be added after them.
        mreadwhole = true;
        mstate = {};
        mlast = 0;
        muserlatest.clear();
        read();
    }
    for (const answer &a : std::as_const(fresh))
        mstate.take(a);
    mdatabase = database;
    muser = name;
    mlast = last;
    mtaken = takenpart(session);
    muserlatest = latest;

    QList<spot> spots = mstate.spots();
    QStringList ids;
    for (const spot &s : std::as_const(spots))
        ids << QString::number(s.vocabid);
    QSet<qint64> inbank;
    session.eachrow(QStringLiteral("SELECT vocabid FROM vocabbnk WHERE vocabid IN "
                                   "(SELECT value FROM json_each(?))"),
                    {QString(QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']'))},
                    [&](const qint64 *c) { inbank.insert(c[0]); });
    spots.removeIf([&](const spot &s) { return !inbank.contains(s.vocabid); });
    return dueon(spots, now.toLocalTime().date(), configrecord::maxque(session));
}

duetracker &tracker()
{
    static duetracker shared;
    return shared;
}

QString statustext(const duetoday &due)
{
    if (due.due == 1)
        return QStringLiteral("1 question is due for practice.");
    if (due.due > due.questions.size())
        return QStringLiteral("%1 questions are due for practice; the quiz takes the %2 most "
                              "overdue.")
            .arg(due.due)
            .arg(due.questions.size());
    if (due.due > 0)
        return QStringLiteral("%1 questions are due for practice.").arg(due.due);
    if (due.next.isValid())
        return QStringLiteral("Nothing is due before %1.")
            .arg(QLocale::c().toString(due.next, QStringLiteral("d MMMM yyyy")));
    return QStringLiteral("Nothing is due: a question answered wrongly, timed out or helped by a "
                          "hint comes back here the next day.");
}

} // namespace weakspots
