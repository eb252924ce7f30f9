#include "userdata/weakspots.h"

#include "database/configrecord.h"
#include "database/datasession.h"

#include <QHash>
#include <QLocale>

#include <algorithm>

namespace weakspots {

int waitdays(int box)
{
    static constexpr int days[boxes] = {1, 3, 7, 14, 30};
    return days[std::clamp(box, 1, boxes) - 1];
}

QList<spot> schedule(QList<answer> answers)
{
    std::stable_sort(answers.begin(), answers.end(),
                     [](const answer &a, const answer &b) { return a.when < b.when; });
    // Box 0 stands for a question that has left the schedule.
    QHash<qint64, qsizetype> at;
    QList<spot> spots;
    for (const answer &a : std::as_const(answers)) {
        auto found = at.constFind(a.vocabid);
        if (found == at.cend()) {
            if (!a.weak())
                continue;
            found = at.insert(a.vocabid, spots.size());
            spots.append({a.vocabid, 0, {}});
        }
        spot &s = spots[*found];
        const QDate day = a.when.toLocalTime().date();
        if (a.weak()) {
            s.box = 1;
            s.due = day.addDays(waitdays(1));
        } else if (s.box > 0 && day >= s.due) {
            s.box = s.box == boxes ? 0 : s.box + 1;
            if (s.box > 0)
                s.due = day.addDays(waitdays(s.box));
        }
    }
    spots.removeIf([](const spot &s) { return s.box == 0; });
    std::stable_sort(spots.begin(), spots.end(), [](const spot &a, const spot &b) {
        if (a.due != b.due)
            return a.due < b.due;
        if (a.box != b.box)
            return a.box < b.box;
        return a.vocabid < b.vocabid;
    });
    return spots;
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

QList<answer> answersof(const datasession &session, const QString &username)
{
    // Only a question that was weak once can be on the schedule, so the
    // answers to every other question are never read. A question the quiz
    // never reached was not answered.
    const QString given = QStringLiteral("(a.attempted <> 0 OR a.timedout <> 0)");
    QList<answer> out;
    session.eachtextrow(
        QStringLiteral("SELECT a.vocabid, r.finishedat, a.isright, a.hint, a.timedout "
                       "FROM pastanswer a JOIN pastresult r "
                       "ON r.qid = a.qid AND r.quizdate = a.quizdate "
                       "WHERE a.username = ?1 AND ") +
            given +
            QStringLiteral(" AND a.vocabid IN (SELECT a.vocabid FROM pastanswer a "
                           "WHERE a.username = ?1 AND ") +
            given +
            QStringLiteral(" AND (a.isright = 0 OR a.hint <> 0 OR a.timedout <> 0)) "
                           "AND a.vocabid IN (SELECT vocabid FROM vocabbnk) "
                           "ORDER BY r.finishedat, r.resultid, a.seq"),
        {username.trimmed()}, [&](const QString *c) {
            answer a;
            a.vocabid = c[0].toLongLong();
            a.when = QDateTime::fromString(c[1], Qt::ISODate);
            a.right = c[2].toInt() != 0;
            a.hint = c[3].toInt() != 0;
            a.timedout = c[4].toInt() != 0;
            out.append(a);
        });
    return out;
}

duetoday duefor(const datasession &session, const QString &username, const QDateTime &now)
{
    return dueon(schedule(answersof(session, username)), now.toLocalTime().date(),
                 configrecord::maxque(session));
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
