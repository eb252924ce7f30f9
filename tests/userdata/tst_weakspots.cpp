// The schedule of weak spots, worked out from plain lists of answers on a
// fixed calendar: no database, no clock.
#include "userdata/weakspots.h"

#include <QtTest>

using weakspots::answer;
using weakspots::spot;

namespace {

// Day 0 is the last day of a year, so "the next day" crosses into a new one.
const QDate day0(2026, 12, 31);

// "vocabid day kind", in the order given: kind w wrong, r right, h right
// after the hint, t timed out.
QList<answer> answers(const QStringList &lines)
{
    QList<answer> out;
    for (const QString &line : lines) {
        const QStringList f = line.split(QLatin1Char(' '));
        answer a;
        a.vocabid = f.at(0).toLongLong();
        a.day = day0.addDays(f.at(1).toInt());
        const QChar kind = f.at(2).at(0);
        a.right = kind == u'r' || kind == u'h';
        a.hint = kind == u'h';
        a.timedout = kind == u't';
        out << a;
    }
    return out;
}

// "vocabid box day-due".
QStringList described(const QList<spot> &spots)
{
    QStringList out;
    for (const spot &s : spots)
        out << QStringLiteral("%1 %2 %3").arg(s.vocabid).arg(s.box).arg(day0.daysTo(s.due));
    return out;
}

} // namespace

class tst_weakspots : public QObject
{
    Q_OBJECT

private slots:
    void schedule_follows_the_answers_data();
    void schedule_follows_the_answers();
    void due_questions_most_overdue_first_data();
    void due_questions_most_overdue_first();
    void status_text_tells_what_is_due_data();
    void status_text_tells_what_is_due();
};

void tst_weakspots::schedule_follows_the_answers_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("wrong: box 1, due the next day") << QStringList{"1 0 w"}
                                                    << QStringList{"1 1 1"};
    QTest::newRow("timed out is weak") << QStringList{"1 0 t"} << QStringList{"1 1 1"};
    QTest::newRow("right after the hint is weak") << QStringList{"1 0 h"}
                                                  << QStringList{"1 1 1"};
    QTest::newRow("never weak: never on the schedule")
        << QStringList{"1 0 r", "1 3 r", "2 1 r"} << QStringList{};
    QTest::newRow("right on the day due: box 2, due 3 days on")
        << QStringList{"1 0 w", "1 1 r"} << QStringList{"1 2 4"};
    QTest::newRow("box 3, 7 days on") << QStringList{"1 0 w", "1 1 r", "1 4 r"}
                                      << QStringList{"1 3 11"};
    QTest::newRow("box 4, 14 days on")
        << QStringList{"1 0 w", "1 1 r", "1 4 r", "1 11 r"}
        << QStringList{"1 4 25"};
    QTest::newRow("box 5, 30 days on")
        << QStringList{"1 0 w", "1 1 r", "1 4 r", "1 11 r", "1 25 r"}
        << QStringList{"1 5 55"};
    QTest::newRow("right in box 5: off the schedule")
        << QStringList{"1 0 w", "1 1 r", "1 4 r", "1 11 r", "1 25 r", "1 55 r"}
        << QStringList{};
    QTest::newRow("weak after leaving the schedule: box 1 again")
        << QStringList{"1 0 w", "1 1 r", "1 4 r", "1 11 r", "1 25 r", "1 55 r",
                       "1 60 w"}
        << QStringList{"1 1 61"};
    QTest::newRow("wrong in box 4: back to box 1")
        << QStringList{"1 0 w", "1 1 r", "1 4 r", "1 11 r", "1 26 w"}
        << QStringList{"1 1 27"};
    QTest::newRow("hint in box 3: back to box 1")
        << QStringList{"1 0 w", "1 1 r", "1 4 r", "1 8 h"} << QStringList{"1 1 9"};
    QTest::newRow("right on the day it was wrong: stays in box 1")
        << QStringList{"1 0 w", "1 0 r"} << QStringList{"1 1 1"};
    QTest::newRow("right before it is due: stays in its box")
        << QStringList{"1 0 w", "1 1 r", "1 3 r"} << QStringList{"1 2 4"};
    QTest::newRow("right after the day due: counts from its own day")
        << QStringList{"1 0 w", "1 6 r"} << QStringList{"1 2 9"};
    QTest::newRow("one day, wrong, right, wrong: due the next day")
        << QStringList{"1 0 w", "1 0 r", "1 0 w"} << QStringList{"1 1 1"};
    QTest::newRow("one day, right then wrong on the day due: box 1")
        << QStringList{"1 0 w", "1 1 r", "1 1 w"} << QStringList{"1 1 2"};
    QTest::newRow("one day, twice right on the day due: one box on")
        << QStringList{"1 0 w", "1 1 r", "1 1 r"} << QStringList{"1 2 4"};
    QTest::newRow("each question on its own")
        << QStringList{"1 0 w", "2 0 r", "3 1 t", "1 1 r", "2 1 w"}
        << QStringList{"2 1 2", "3 1 2", "1 2 4"};
}

void tst_weakspots::schedule_follows_the_answers()
{
    QFETCH(QStringList, given);
    QFETCH(QStringList, expected);
    QCOMPARE(described(weakspots::schedule(answers(given))), expected);
}

void tst_weakspots::due_questions_most_overdue_first_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<int>("today");
    QTest::addColumn<int>("cap");
    QTest::addColumn<QList<qint64>>("questions");
    QTest::addColumn<int>("due");
    QTest::addColumn<int>("next"); // days from day 0; -1 for none

    const QStringList one{"1 0 w"};
    QTest::newRow("not on the day of the wrong answer") << one << 0 << 10 << QList<qint64>{} << 0
                                                        << 1;
    QTest::newRow("on the next day") << one << 1 << 10 << QList<qint64>{1} << 1 << -1;
    QTest::newRow("still due days later") << one << 9 << 10 << QList<qint64>{1} << 1 << -1;
    QTest::newRow("box 2: not before its day")
        << QStringList{"1 0 w", "1 1 r"} << 3 << 10 << QList<qint64>{} << 0 << 4;
    QTest::newRow("never weak: nothing now or later")
        << QStringList{"1 0 r"} << 5 << 10 << QList<qint64>{} << 0 << -1;
    const QStringList four{"4 3 w", "2 1 w", "3 2 w", "1 0 w"};
    QTest::newRow("the cap keeps the most overdue")
        << four << 5 << 2 << QList<qint64>{1, 2} << 4 << -1;
    QTest::newRow("those not yet due wait, the next named")
        << four << 2 << 10 << QList<qint64>{1, 2} << 2 << 3;
    QTest::newRow("equally overdue: the lower box first")
        << QStringList{"1 0 w", "1 1 r", "2 3 w"} << 4 << 1 << QList<qint64>{2} << 2
        << -1;
    QTest::newRow("equally overdue in one box: the lower number first")
        << QStringList{"9 0 w", "5 0 w", "7 0 w"} << 1 << 2 << QList<qint64>{5, 7} << 3
        << -1;
}

void tst_weakspots::due_questions_most_overdue_first()
{
    QFETCH(QStringList, given);
    QFETCH(int, today);
    QFETCH(int, cap);
    QFETCH(QList<qint64>, questions);
    QFETCH(int, due);
    QFETCH(int, next);
    const weakspots::duetoday d =
        weakspots::dueon(weakspots::schedule(answers(given)), day0.addDays(today), cap);
    QCOMPARE(d.questions, questions);
    QCOMPARE(d.due, due);
    QCOMPARE(d.next, next < 0 ? QDate() : day0.addDays(next));
}

void tst_weakspots::status_text_tells_what_is_due_data()
{
    QTest::addColumn<int>("due");
    QTest::addColumn<int>("taken");
    QTest::addColumn<QDate>("next");
    QTest::addColumn<QString>("text");

    QTest::newRow("next due") << 0 << 0 << QDate(2027, 1, 3)
                              << QStringLiteral("Nothing is due before 3 January 2027.");
    QTest::newRow("nothing at all")
        << 0 << 0 << QDate()
        << QStringLiteral("Nothing is due: a question answered wrongly, timed out or helped by a "
                          "hint comes back here the next day.");
    QTest::newRow("one") << 1 << 1 << QDate(2027, 2, 1)
                         << QStringLiteral("1 question is due for practice.");
    QTest::newRow("several") << 4 << 4 << QDate()
                             << QStringLiteral("4 questions are due for practice.");
    QTest::newRow("more than a quiz takes")
        << 12 << 10 << QDate()
        << QStringLiteral("12 questions are due for practice; the quiz takes the 10 most "
                          "overdue.");
}

void tst_weakspots::status_text_tells_what_is_due()
{
    QFETCH(int, due);
    QFETCH(int, taken);
    QFETCH(QDate, next);
    QFETCH(QString, text);
    weakspots::duetoday d;
    d.due = due;
    for (int i = 0; i < taken; ++i)
        d.questions << i + 1;
    d.next = next;
    QCOMPARE(weakspots::statustext(d), text);
}

QTEST_GUILESS_MAIN(tst_weakspots)
#include "tst_weakspots.moc"
