// The answer cycle of the multiple-choice form, walked without a window:
// what each outcome looks like, when Hint is offered, what Next leads to and
// where Tab goes.
#include "quiz/answercycle.h"

#include <QTest>

using control = answercycle::control;
using look = answercycle::look;
Q_DECLARE_METATYPE(control)

namespace {

// Steps a cycle through one of the outcomes the form reports. The right
// answer is at position 2 throughout.
answercycle walk(const QString &to, bool hashint = true, bool last = false)
{
    answercycle c;
    c.deal(2, hashint, last);
    if (to == QLatin1String("right"))
        c.answer(2);
    else if (to == QLatin1String("wrong"))
        c.answer(4);
    else if (to == QLatin1String("timed out"))
        c.closeunanswered();
    else if (to == QLatin1String("ended after wrong")) {
        c.answer(4);
        c.end();
    } else if (to == QLatin1String("ended while open"))
        c.end();
    return c;
}

} // namespace

class tst_answercycle : public QObject
{
    Q_OBJECT

private slots:
    void each_outcome_marks_its_boxes_data();
    void each_outcome_marks_its_boxes();
    void hint_is_offered_only_on_an_open_question_data();
    void hint_is_offered_only_on_an_open_question();
    void the_answer_is_told_after_a_miss_data();
    void the_answer_is_told_after_a_miss();
    void a_closed_question_takes_no_second_answer();
    void next_leads_to_the_results_at_the_end_data();
    void next_leads_to_the_results_at_the_end();
    void tab_goes_round_the_cycle_data();
    void tab_goes_round_the_cycle();
    void the_panel_grows_with_its_room_data();
    void the_panel_grows_with_its_room();
};

void tst_answercycle::each_outcome_marks_its_boxes_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QList<int>>("looks"); // positions 1 to 4
    const int r = int(look::regular), ok = int(look::right), bad = int(look::wrong);
    QTest::newRow("open") << "open" << QList<int>{r, r, r, r};
    QTest::newRow("right") << "right" << QList<int>{r, ok, r, r};
    QTest::newRow("wrong") << "wrong" << QList<int>{r, ok, r, bad};
    // Without an answer only the right one is marked.
    QTest::newRow("timed out") << "timed out" << QList<int>{r, ok, r, r};
    QTest::newRow("ended while open") << "ended while open" << QList<int>{r, ok, r, r};
    QTest::newRow("ended after wrong") << "ended after wrong" << QList<int>{r, ok, r, bad};
}

void tst_answercycle::each_outcome_marks_its_boxes()
{
    QFETCH(QString, outcome);
    QFETCH(QList<int>, looks);
    const answercycle c = walk(outcome);
    for (int k = 1; k <= 4; ++k)
        QCOMPARE(int(c.boxlook(k)), looks.at(k - 1));
}

void tst_answercycle::hint_is_offered_only_on_an_open_question_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<bool>("hashint");
    QTest::addColumn<bool>("offered");
    QTest::newRow("open, with a hint") << "open" << true << true;
    QTest::newRow("open, without a hint") << "open" << false << false;
    QTest::newRow("answered right") << "right" << true << false;
    QTest::newRow("answered wrong") << "wrong" << true << false;
    QTest::newRow("timed out") << "timed out" << true << false;
    QTest::newRow("ended while open") << "ended while open" << true << false;
    QTest::newRow("ended after an answer") << "ended after wrong" << true << false;
}

void tst_answercycle::hint_is_offered_only_on_an_open_question()
{
    QFETCH(QString, outcome);
    QFETCH(bool, hashint);
    QFETCH(bool, offered);
    QCOMPARE(walk(outcome, hashint).takes(control::hint), offered);
    // A fresh question offers it again.
    answercycle c = walk(outcome, hashint);
    c.deal(1, true, false);
    QVERIFY(c.takes(control::hint));
}

void tst_answercycle::the_answer_is_told_after_a_miss_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<bool>("told");
    QTest::newRow("open") << "open" << false;
    QTest::newRow("right") << "right" << false;
    QTest::newRow("wrong") << "wrong" << true;
    QTest::newRow("timed out") << "timed out" << true;
}

void tst_answercycle::the_answer_is_told_after_a_miss()
{
    QFETCH(QString, outcome);
    QFETCH(bool, told);
    QCOMPARE(walk(outcome).tellsanswer(), told);
}

void tst_answercycle::a_closed_question_takes_no_second_answer()
{
    answercycle c = walk(QStringLiteral("wrong"));
    c.answer(2);
    QCOMPARE(c.current(), answercycle::stage::wrong);
    QCOMPARE(c.chosen(), 4);
    c.closeunanswered();
    QCOMPARE(c.current(), answercycle::stage::wrong);
    for (control o : {control::optiona, control::optionb, control::optionc, control::optiond})
        QVERIFY(!c.takes(o));
    // An answer out of range is none.
    answercycle open = walk(QStringLiteral("open"));
    open.answer(0);
    open.answer(5);
    QCOMPARE(open.current(), answercycle::stage::open);
}

void tst_answercycle::next_leads_to_the_results_at_the_end_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<bool>("last");
    QTest::addColumn<bool>("nextoffered");
    QTest::addColumn<QString>("caption");
    QTest::newRow("open, not the last") << "open" << false << true << "Next";
    QTest::newRow("answered, not the last") << "wrong" << false << true << "Next";
    QTest::newRow("open, the last") << "open" << true << false << "Next";
    QTest::newRow("answered, the last") << "right" << true << false << "Next";
    QTest::newRow("ended on the last") << "ended after wrong" << true << true << "Results";
    QTest::newRow("ended early") << "ended while open" << false << true << "Results";
}

void tst_answercycle::next_leads_to_the_results_at_the_end()
{
    QFETCH(QString, outcome);
    QFETCH(bool, last);
    QFETCH(bool, nextoffered);
    QFETCH(QString, caption);
    const answercycle c = walk(outcome, true, last);
    QCOMPARE(c.takes(control::next), nextoffered);
    QCOMPARE(c.nextcaption(), caption);
    QCOMPARE(c.nextisresults(), caption == QLatin1String("Results"));
}

void tst_answercycle::tab_goes_round_the_cycle_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<bool>("hashint");
    QTest::addColumn<bool>("last");
    QTest::addColumn<control>("from");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<control>("to");
    QTest::newRow("A to B") << "open" << true << false << control::optiona << true
                            << control::optionb;
    QTest::newRow("D to Hint") << "open" << true << false << control::optiond << true
                               << control::hint;
    QTest::newRow("Hint to Sound")
        << "open" << true << false << control::hint << true << control::sound;
    QTest::newRow("D to Sound without a hint")
        << "open" << false << false << control::optiond << true << control::sound;
    QTest::newRow("Sound to Next")
        << "open" << true << false << control::sound << true << control::next;
    QTest::newRow("Sound to Options on the last question")
        << "open" << true << true << control::sound << true << control::options;
    QTest::newRow("Options to Close")
        << "open" << true << false << control::options << true << control::close;
    QTest::newRow("Help to A") << "open" << true << false << control::help << true
                               << control::optiona;
    QTest::newRow("Help to Sound once answered")
        << "wrong" << true << false << control::help << true << control::sound;
    QTest::newRow("back: A to Help")
        << "open" << true << false << control::optiona << false << control::help;
    QTest::newRow("back: Sound to Hint")
        << "open" << true << false << control::sound << false << control::hint;
    QTest::newRow("back: Hint to D")
        << "open" << true << false << control::hint << false << control::optiond;
    QTest::newRow("back: Sound to Help once answered")
        << "right" << true << false << control::sound << false << control::help;
    QTest::newRow("Results to Options at the end")
        << "ended after wrong" << true << true << control::next << true << control::options;
    QTest::newRow("back: Sound to Help at the end")
        << "ended after wrong" << true << true << control::sound << false << control::help;
    QTest::newRow("Help to Sound at the end")
        << "ended after wrong" << true << true << control::help << true << control::sound;
}

void tst_answercycle::tab_goes_round_the_cycle()
{
    QFETCH(QString, outcome);
    QFETCH(bool, hashint);
    QFETCH(bool, last);
    QFETCH(control, from);
    QFETCH(bool, forward);
    QFETCH(control, to);
    QCOMPARE(walk(outcome, hashint, last).tab(from, forward), to);
}

void tst_answercycle::the_panel_grows_with_its_room_data()
{
    QTest::addColumn<QSize>("room");
    QTest::addColumn<QSize>("panel");
    QTest::newRow("smaller than the design") << QSize(600, 300) << QSize(760, 440);
    QTest::newRow("the smallest main window") << QSize(763, 438) << QSize(760, 440);
    QTest::newRow("twice the design") << QSize(1520, 880) << QSize(1520, 880);
    QTest::newRow("wide: the height decides") << QSize(2000, 660) << QSize(1140, 660);
    QTest::newRow("tall: the width decides") << QSize(1140, 2000) << QSize(1140, 660);
}

void tst_answercycle::the_panel_grows_with_its_room()
{
    QFETCH(QSize, room);
    QFETCH(QSize, panel);
    QCOMPARE(quizscale::fitted(room), panel);
    QCOMPARE(quizscale::factor(panel), panel.width() / 760.0);
}

QTEST_GUILESS_MAIN(tst_answercycle)
#include "tst_answercycle.moc"
