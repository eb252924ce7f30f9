#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

class datasession;

// Practice of weak spots: the questions a user answered wrongly, let time
// out or needed a hint for come back on a schedule of five boxes.
//
// - A weak answer (wrong, timed out, or right only after the hint) puts the
//   question in box 1, wherever it was; it is due on the next calendar day.
// - A right answer without a hint on or after the day the question is due
//   moves it one box on: box 2 is due 3 days after that answer, box 3 after
//   7, box 4 after 14, box 5 after 30. A right answer in box 5 takes the
//   question off the schedule, until it is answered weakly again.
// - A right answer before the question is due leaves it where it is: the
//   retake of a quiz's wrong answers straight after the summary showed them
//   proves nothing about the next day.
// - A question never answered weakly is never on the schedule.
// Days are calendar days in local time; every answer of a quiz counts as
// given on the day the quiz was finished.
namespace weakspots {

inline constexpr int boxes = 5;

// The days a question in `box` (1 to boxes) waits after the answer that put
// it there.
int waitdays(int box);

// One answer to one question, as the answer history keeps it.
struct answer
{
    qint64 vocabid = 0;
    QDate day;
    bool right = false;
    bool hint = false;
    bool timedout = false;

    bool weak() const { return !right || hint || timedout; }
};

// A question on the schedule.
struct spot
{
    qint64 vocabid = 0;
    int box = 1;
    QDate due;

    bool operator==(const spot &) const = default;
};

// The schedule as the answers come in, in the order they were given.
class scheduler
{
public:
    void take(const answer &a);
    // The questions on the schedule, most overdue first: the earliest day
    // due, then the lower box, then the question number.
    QList<spot> spots() const;

private:
    // Box 0 stands for a question that has left the schedule.
    QHash<qint64, spot> mspots;
};

// The schedule after `answers`, taken in the order given.
QList<spot> schedule(const QList<answer> &answers);

// What is due on a day.
struct duetoday
{
    // Due on or before `today`, most overdue first, at most `cap` of them.
    QList<qint64> questions;
    // How many are due in all, beyond the cap too.
    int due = 0;
    // The first day after `today` on which one is due; invalid when none is.
    QDate next;
};
duetoday dueon(const QList<spot> &spots, const QDate &today, int cap);

// What is due for one user, from the answer history (with the time each
// quiz was finished, from the record of progress), kept between looks: the
// quizzes recorded since the last look add their answers, and anything else
// (another name, another database, a restore, a quiz that came back out of
// order) reads the user's whole history again. Questions taken out of the
// bank since are left out. Throws apperror when the history cannot be read.
class duetracker
{
public:
    // Due for `username` (the name as the record of progress keeps it) on
    // the day of `now`: at most config.maxque questions.
    duetoday dueat(const datasession &session, const QString &username, const QDateTime &now);
    // Whether the last look read the whole history.
    bool readwhole() const { return mreadwhole; }

private:
    // The part of the record already taken: how many rows, and the last of
    // them as it was.
    struct fingerprint
    {
        qint64 count = -1;
        QString last;
        bool operator==(const fingerprint &) const = default;
    };
    fingerprint takenpart(const datasession &session) const;

    QString mdatabase;
    QString muser;
    qint64 mlast = 0;
    fingerprint mtaken;
    QString muserlatest;
    scheduler mstate;
    bool mreadwhole = false;
};

// The tracker the program's looks share: the menu's and the quiz's.
duetracker &tracker();

// The status text of the menu entry for what is due.
QString statustext(const duetoday &due);

} // namespace weakspots
