// The answer cycle of the quiz, walked without a window: what each outcome
// looks like, when Hint is offered, what Next leads to, where Tab goes, and
// every event in every state.
#include "answercycletable.h"
#include "quiz/answercycle.h"

#include <QList>
#include <QStringList>
#include <QTest>

using control = answercycle::control;
using look = answercycle::look;
// The tab test uses control as a column type, and addColumn and QFETCH carry it through QVariant,
// which needs the type declared to the meta-type system. The macro specialises a global template,
// so it has to stand outside the unnamed namespace and before the first use.
Q_DECLARE_METATYPE(control)

namespace {

// Steps a cycle through one of the outcomes the form reports. The right
// answer is at position 2 throughout.
answercycle walk(const QString &to, bool hashint = true, bool last = false)
{
    // No host is set on this cycle, so the walk exercises its own state and not the calls it makes
    // to a form. An outcome that matches no branch, such as "open", returns the question just as
    // it was dealt; a misspelt name does the same without a warning.
    answercycle c;
    c.deal(2, hashint, last);
    if (to == QLatin1String("right"))
        c.answer(2);
    else if (to == QLatin1String("wrong"))
        c.answer(4);
    else if (to == QLatin1String("timed out"))
        c.closeunanswered();
    else if (to == QLatin1String("ended after wrong")) {
        // The answer has to come before end(): ending the question while it is still open is the
        // other outcome, in which position 4 is not marked as a wrong choice.
        c.answer(4);
        c.end();
    } else if (to == QLatin1String("ended while open"))
        c.end();
    return c;
}

// A quiz form on paper: it writes down what the cycle asks of it, and deals
// the questions of a quiz of three when asked. Question 1 has its answer at
// 2 and a hint, question 2 its answer at 3 and no hint, question 3 (the
// last) its answer at 1 and a hint.
class paperform : public answercycle::form
{
public:
    // The cycle is handed a pointer to this object and the form keeps a reference to the cycle, so
    // the cycle must exist first and the form must stay at its address while events are sent.
    explicit paperform(answercycle &cycle) : mcycle(cycle) { mcycle.sethost(this); }

    void record(int chosen, bool right, bool hint) override
    {
        // A chosen of 0 means no answer was given and writes one fixed text, whatever right and
        // hint say. Otherwise the text is built from all three: 4, false and true give "record 4
        // wrong with hint".
        did << (chosen == 0 ? QStringLiteral("record unanswered with hint")
                            : QStringLiteral("record %1 %2%3")
                                  .arg(chosen)
                                  .arg(right ? QStringLiteral("right") : QStringLiteral("wrong"))
                                  .arg(hint ? QStringLiteral(" with hint") : QString()));
    }
    void playapplause() override { did << QStringLiteral("applause"); }
    void playregret() override { did << QStringLiteral("regret"); }
    // The value is whatever the driving code put in atzero. Both arrive() and happen() set it
    // before countdownout(), so a cycle that asks during that event hears that the time is up.
    bool countdownatzero() const override { return atzero; }
    // Steps on and tells whether there is a question there: at goes 0 to 1 and 1 to 2 with true,
    // then 2 to 3 with false. After false, showquestion() must not be called, because its array
    // has no entry 3.
    bool nextrecord() override { return ++at < 3; }
    void showquestion() override
    {
        // The form calls back into the cycle here, from within the event that asked for the
        // question. With at 1 it deals answer 3, no hint and not the last; only at 2 sets the last
        // flag.
        const int correct[] = {2, 3, 1};
        did << QStringLiteral("deal %1").arg(at + 1);
        mcycle.deal(correct[at], at != 1, at == 2);
    }
    void quizover() override { did << QStringLiteral("result kept"); }
    void handover() override { did << QStringLiteral("summary"); }
    void leave() override { did << QStringLiteral("leave"); }
    void silence() override { did << QStringLiteral("music off"); }
    void endedbyentry() override {}
    void focus(answercycle::control) override {}
    void focusentry(int) override {}
    void blinkstopped() override {}

    QStringList did;
    bool atzero = false;
    // Counts from 0, while the written texts count from 1. It is the form's own count of
    // questions, which where() reads for its "q1" to "q3".
    int at = 0;

private:
    answercycle &mcycle;
};

// Turns a control into the word used in the table's texts.
QString controlname(control c)
{
    // Indexed by the enumerator's value, so the words must keep the order of answercycle::control
    // and cover all of it. A control inserted in the enum without a word here would shift the
    // names or read past the array.
    static const char *names[] = {"A",     "B",    "C",       "D",     "Hint",
                                  "Sound", "Next", "Options", "Close", "Help"};
    return QLatin1String(names[int(c)]);
}

// Where the cycle stands, in a few words: the question on show, how it
// stands, the callout and what stands over it.
QString where(const answercycle &c, const paperform &f)
{
    // Both arrays are indexed by enumerator value, stages by answercycle::stage and callouts by
    // answercycle::callout, and must follow the order of those enums. The empty first callout only
    // holds the place of none, which is tested for before the lookup.
    static const char *stages[] = {"none", "open", "right", "wrong", "timed out"};
    static const char *callouts[] = {"",         "correct",        "wrong",
                                     "time out", "see the answer", "game over"};
    QStringList w;
    // Once the quiz has ended, "over" takes the place of the stage, so a wrong answer on an ended
    // quiz no longer reads "wrong" here. A first question answered right with its callout up gives
    // "q1 right, callout correct".
    w << QStringLiteral("q%1 ").arg(f.at + 1) +
             (c.ended() ? QStringLiteral("over") : QLatin1String(stages[int(c.current())]));
    if (c.calloutshown() != answercycle::callout::none)
        w << QStringLiteral("callout ") + QLatin1String(callouts[int(c.calloutshown())]);
    if (c.blinking())
        w << QStringLiteral("Next blinks");
    if (c.panel())
        w << QStringLiteral("panel");
    if (c.guarding())
        w << QStringLiteral("guard");
    if (c.handedover())
        w << QStringLiteral("handed over");
    return w.join(QStringLiteral(", "));
}

// What the form shows: the controls that take input, the panel's entries,
// the timers that run, the box under the options and where the focus went.
QString shown(const answercycle &c)
{
    QStringList s;
    QStringList on;
    // Option A is asked on behalf of all four and printed as "ABCD", so a difference between the
    // options would not show in this text. Close and Help are not asked about at all.
    for (control k :
         {control::optiona, control::hint, control::sound, control::next, control::options})
        if (c.enabled(k))
            on << (k == control::optiona ? QStringLiteral("ABCD") : controlname(k));
    s << (on.isEmpty() ? QStringLiteral("-") : on.join(QLatin1Char(' ')));
    if (c.panel()) {
        // Enabled entries are run together, so 1 and 3 give "entries 13". With the panel up and no
        // entry enabled, the bare word with its trailing space remains, and a table row has to
        // match it exactly.
        QString entries = QStringLiteral("entries ");
        for (int n = 1; n <= 3; ++n)
            if (c.entryenabled(n))
                entries += QString::number(n);
        s << entries;
    }
    if (c.nextisresults())
        s << QStringLiteral("Results");
    // Two separate facts are told apart: whether the countdown timer runs, and whether its ticks
    // count at the moment. A timer that does not run leaves no word.
    if (c.countdownruns())
        s << (c.tickcounts() ? QStringLiteral("counting") : QStringLiteral("count held"));
    if (c.callouttimerruns())
        s << QStringLiteral("3 s");
    if (c.hintbox())
        s << QStringLiteral("hint box");
    if (c.line() == answercycle::hintline::hint)
        s << QStringLiteral("hint line");
    if (c.line() == answercycle::hintline::answer)
        s << QStringLiteral("answer told");
    // A focused entry of 0 means that the focus is on a control and not in the panel. The focus is
    // always written, so it closes every text.
    s << QStringLiteral("focus ") + (c.focusedentry()
                                         ? QStringLiteral("entry %1").arg(c.focusedentry())
                                         : controlname(c.focused()));
    return s.join(QStringLiteral("; "));
}

// The states the table starts from, each reached by the events a user
// would bring about.
const QStringList &states()
{
    // The names are keys: arrive() compares them, and the rows of cycletable are matched by them,
    // so a renamed state has to change in all three places. The order only decides the order of
    // the test rows.
    static const QStringList list = {
        QStringLiteral("open"),
        QStringLiteral("open, hint shown"),
        QStringLiteral("right, callout"),
        QStringLiteral("wrong, callout"),
        QStringLiteral("wrong, waiting for Next"),
        QStringLiteral("timed out, callout"),
        QStringLiteral("skipped, callout"),
        QStringLiteral("panel over an open question"),
        QStringLiteral("panel over a callout"),
        QStringLiteral("panel over a time-out"),
        QStringLiteral("guard after a deal"),
        QStringLiteral("guard behind the panel"),
        QStringLiteral("last, open"),
        QStringLiteral("last, wrong, callout"),
        QStringLiteral("game over, callout"),
        QStringLiteral("finished"),
        QStringLiteral("quit question"),
        QStringLiteral("quit question over a callout"),
        QStringLiteral("help over the quiz"),
        QStringLiteral("help over the last callout"),
    };
    return list;
}

// Brings a new cycle and its form into the named state. The form must be the one built on this
// same cycle, since the question is dealt through it. "open" needs no branch of its own, and a
// name without a branch ends up there too.
void arrive(answercycle &c, paperform &f, const QString &state)
{
    f.showquestion();
    auto right = [&] { c.letter(c.correct()); };
    // Picks the position after the right one and wraps round, so it stays within 1 to 4 and never
    // hits the answer: 2 gives 3, 3 gives 4, 1 gives 2, and 4 would give 1.
    auto wrong = [&] { c.letter(c.correct() % 4 + 1); };
    // Two rounds lead from question 1 to question 3, the last. The answers are right ones because
    // a wrong one stays waiting for Next when its callout ends. Each deal puts up a guard, which
    // is ended as well so that the last question starts without it.
    auto tolast = [&] {
        for (int i = 0; i < 2; ++i) {
            right();
            c.calloutended();
            c.guardended();
        }
    };
    if (state == QLatin1String("open, hint shown")) {
        c.hint();
    } else if (state == QLatin1String("right, callout")) {
        right();
    } else if (state == QLatin1String("wrong, callout")) {
        wrong();
    } else if (state == QLatin1String("wrong, waiting for Next")) {
        wrong();
        c.calloutended();
    } else if (state == QLatin1String("timed out, callout")) {
        // Set first, so that the form's answer to countdownatzero() agrees with the event that
        // follows.
        f.atzero = true;
        c.countdownout();
    } else if (state == QLatin1String("skipped, callout")) {
        c.next();
    } else if (state == QLatin1String("panel over an open question")) {
        c.openpanel();
    } else if (state == QLatin1String("panel over a callout")) {
        right();
        c.openpanel();
    } else if (state == QLatin1String("panel over a time-out")) {
        f.atzero = true;
        c.countdownout();
        c.openpanel();
    } else if (state == QLatin1String("guard after a deal")) {
        // Stops where tolast() would go on to end the guard: question 2 has been dealt and the
        // guard still stands.
        right();
        c.calloutended();
    } else if (state == QLatin1String("guard behind the panel")) {
        right();
        c.openpanel();
        // The callout runs out while the panel is open, which is what puts the guard behind the
        // panel.
        c.calloutended();
    } else if (state == QLatin1String("last, open")) {
        tolast();
    } else if (state == QLatin1String("last, wrong, callout")) {
        tolast();
        wrong();
    } else if (state == QLatin1String("game over, callout")) {
        tolast();
        wrong();
        // On the last question the end of the answer's callout brings up the game over callout.
        // "finished" below sends the same event once more to end that one too.
        c.calloutended();
    } else if (state == QLatin1String("finished")) {
        tolast();
        wrong();
        c.calloutended();
        c.calloutended();
    } else if (state == QLatin1String("quit question")) {
        // Tells the cycle that the quit question is up; the event "quit answered No" is the
        // matching asking(false).
        c.asking(true);
    } else if (state == QLatin1String("quit question over a callout")) {
        wrong();
        c.asking(true);
    } else if (state == QLatin1String("help over the quiz")) {
        c.setcovered(true);
    } else if (state == QLatin1String("help over the last callout")) {
        tolast();
        wrong();
        c.setcovered(true);
    }
    // Forgets what the way here made the form do, so a row lists only the effects of its own
    // event. The form's at and atzero are kept, as they belong to the state reached.
    f.did.clear();
}

const QStringList &events()
{
    // The position in this list is the case number in happen(), so a new event goes at the end
    // together with a new case; inserting or reordering would send other events under these names.
    // The names also have to match the rows of cycletable.
    static const QStringList list = {
        QStringLiteral("key of the right answer"),
        QStringLiteral("key of a wrong answer"),
        QStringLiteral("click on the right text"),
        QStringLiteral("countdown out"),
        QStringLiteral("Hint"),
        QStringLiteral("Next"),
        QStringLiteral("callout ends"),
        QStringLiteral("background click"),
        QStringLiteral("Options"),
        QStringLiteral("panel closed"),
        QStringLiteral("Esc"),
        QStringLiteral("entry 1"),
        QStringLiteral("entry 2"),
        QStringLiteral("entry 3"),
        QStringLiteral("guard ends"),
        QStringLiteral("quit answered No"),
    };
    return list;
}

// Sends one event by its name, whether or not a user could cause it in the current state, because
// each state is tried with the whole list.
void happen(answercycle &c, paperform &f, const QString &event)
{
    // A name not in the list gives -1, which falls to the default and aborts the run, so a
    // mistyped event can't pass as one that does nothing.
    const int e = int(events().indexOf(event));
    switch (e) {
    case 0:
        c.letter(c.correct());
        break;
    case 1:
        c.letter(c.correct() % 4 + 1);
        break;
    case 2:
        c.choosetext(c.correct());
        break;
    case 3:
        f.atzero = true;
        c.countdownout();
        break;
    case 4:
        c.hint();
        break;
    case 5:
        c.next();
        break;
    case 6:
        // The argument tells the callout's own end from a click on the background, which passes
        // false in the next case.
        c.calloutended(true);
        break;
    case 7:
        c.calloutended(false);
        break;
    case 8:
        c.openpanel();
        break;
    case 9:
        c.closepanel();
        break;
    case 10:
        // The cycle does not ask the quit question itself: a true from escape() leaves that to the
        // caller. The note stands in for the form's message box and lands in the same list as the
        // calls to the form.
        if (c.escape())
            f.did << QStringLiteral("asks to quit");
        break;
    case 11:
    case 12:
    case 13:
        // Cases 11 to 13 map to entries 1 to 3, so 12 is entry 2.
        c.entry(e - 10);
        break;
    case 14:
        c.guardended();
        break;
    case 15:
        c.asking(false);
        break;
    default:
        qFatal("no event %s", qPrintable(event));
    }
}

} // namespace

// Qt Test pairs each slot with the one of the same name plus "_data", runs that first to fill the
// table, and then runs the test once for each row. Only the test for a second answer has no table
// and runs once. Each run builds its own cycle, so rows do not depend on each other.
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
    void every_event_in_every_state_data();
    void every_event_in_every_state();
    void the_panel_grows_with_its_room_data();
    void the_panel_grows_with_its_room();
};

void tst_answercycle::each_outcome_marks_its_boxes_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QList<int>>("looks"); // positions 1 to 4
    // The looks are held as int so that the column can be a QList<int>, without declaring another
    // type to the meta-type system.
    const int r = int(look::regular), ok = int(look::right), bad = int(look::wrong);
    QTest::newRow("open") << "open" << QList<int>{r, r, r, r};
    QTest::newRow("right") << "right" << QList<int>{r, ok, r, r};
    // From walk(): the answer is at 2 and the choice was 4, so a wrong answer marks two boxes, the
    // right one and the one chosen.
    QTest::newRow("wrong") << "wrong" << QList<int>{r, ok, r, bad};
    // Without an answer only the right one is marked.
    QTest::newRow("timed out") << "timed out" << QList<int>{r, ok, r, r};
    QTest::newRow("ended while open") << "ended while open" << QList<int>{r, ok, r, r};
    QTest::newRow("ended after wrong") << "ended after wrong" << QList<int>{r, ok, r, bad};
}

// Positions count from 1 and the list from 0, so box 4 is compared with looks.at(3).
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
    // The one row where the question itself has no hint; in the rows below it has one, and the
    // outcome alone withdraws it.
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
    // Dealt on the cycle just walked, so a closed or ended question and an earlier lack of a hint
    // must all be wiped by the new deal.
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

// Wrong and timed out both count as a miss. The rows for open and right guard against the answer
// being given away early or told to someone who found it.
void tst_answercycle::the_answer_is_told_after_a_miss()
{
    QFETCH(QString, outcome);
    QFETCH(bool, told);
    QCOMPARE(walk(outcome).tellsanswer(), told);
}

void tst_answercycle::a_closed_question_takes_no_second_answer()
{
    answercycle c = walk(QStringLiteral("wrong"));
    // Position 2 is the right answer, so if it were accepted the stage would turn to right and the
    // choice to 2. Both are checked, as either could be overwritten alone.
    c.answer(2);
    QCOMPARE(c.current(), answercycle::stage::wrong);
    QCOMPARE(c.chosen(), 4);
    // Closing as unanswered must not turn an answered question into a timed-out one.
    c.closeunanswered();
    QCOMPARE(c.current(), answercycle::stage::wrong);
    for (control o : {control::optiona, control::optionb, control::optionc, control::optiond})
        QVERIFY(!c.takes(o));
    // An answer out of range is none.
    answercycle open = walk(QStringLiteral("open"));
    // 0 and 5 are the nearest values outside the positions 1 to 4. Neither may close the question,
    // not even as a wrong answer.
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
    // On the last question Next is withheld both before and after the answer, and keeps its
    // caption. Only the end of the quiz makes it "Results" and offers it again, also when the quiz
    // ends before the last question.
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
    // The expected flag is derived from the caption column, so the caption and the flag can't
    // drift apart unnoticed.
    QCOMPARE(c.nextisresults(), caption == QLatin1String("Results"));
}

// The rows follow one ring, A, B, C, D, Hint, Sound, Next, Options, Close, Help and back to A, in
// which controls that take no input are passed over. With an answered question, Help leads forward
// past A to D and Hint to Sound, and back from Sound the same stretch is skipped to Help.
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
    // Next is not offered on an open last question, so Tab passes it; after the end it is there
    // again as Results, and a row below starts from it.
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

// Builds the full product of 20 states and 16 events, 320 rows, and looks up the expected texts of
// each. Going by the lists and not by the table makes a pair without a row show up as a failure
// under its own name. A table row whose names match no pair is not used.
void tst_answercycle::every_event_in_every_state_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("event");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("did");
    for (const QString &state : states()) {
        for (const QString &event : events()) {
            const cyclerow *row = nullptr;
            // The search does not stop at a match, so of two rows for the same pair the later one
            // counts.
            for (const cyclerow &r : cycletable)
                if (state == QLatin1String(r.state) && event == QLatin1String(r.event))
                    row = &r;
            QTest::newRow(qPrintable(state + QStringLiteral(" / ") + event))
                << state << event << (row != nullptr)
                << (row ? QString::fromUtf8(row->where) : QString())
                << (row ? QString::fromUtf8(row->shown) : QString())
                << (row ? QString::fromUtf8(row->did) : QString());
        }
    }
}

void tst_answercycle::every_event_in_every_state()
{
    QFETCH(QString, state);
    QFETCH(QString, event);
    QFETCH(bool, listed);
    QFETCH(QString, where);
    QFETCH(QString, shown);
    QFETCH(QString, did);
    // Comes before the cycle is driven, so a pair without a row fails with this message and not
    // with a comparison against empty texts.
    QVERIFY2(listed, "the table has no row for this event in this state");
    answercycle c;
    paperform f(c);
    arrive(c, f, state);
    happen(c, f, event);
    // QFETCH declares local variables named where and shown that hide the functions of the same
    // names; the leading :: reaches the functions.
    QCOMPARE(::where(c, f), where);
    QCOMPARE(::shown(c), shown);
    // The joined list also fixes the order of the calls, so the same effects in another order
    // fail.
    QCOMPARE(f.did.join(QStringLiteral(", ")), did);
}

void tst_answercycle::the_panel_grows_with_its_room_data()
{
    QTest::addColumn<QSize>("room");
    QTest::addColumn<QSize>("panel");
    // The design size of 760 by 440 is the lower limit: a smaller room still gets the full design,
    // even though it does not fit. The next row is wide enough but 2 too low, and is held at the
    // limit as well.
    QTest::newRow("smaller than the design") << QSize(600, 300) << QSize(760, 440);
    QTest::newRow("the smallest main window") << QSize(763, 438) << QSize(760, 440);
    QTest::newRow("twice the design") << QSize(1520, 880) << QSize(1520, 880);
    // The smaller of the two ratios decides, which keeps the proportions: 660 / 440 is 1.5 and
    // 2000 / 760 is about 2.6, so the width becomes 760 * 1.5 = 1140. The last row has the 1.5
    // from its width, and its height becomes 440 * 1.5 = 660.
    QTest::newRow("wide: the height decides") << QSize(2000, 660) << QSize(1140, 660);
    QTest::newRow("tall: the width decides") << QSize(1140, 2000) << QSize(1140, 660);
}

void tst_answercycle::the_panel_grows_with_its_room()
{
    QFETCH(QSize, room);
    QFETCH(QSize, panel);
    QCOMPARE(quizscale::fitted(room), panel);
    // The factor is taken from the fitted panel, not from the room: a width of 1140 gives 1.5, and
    // the design size gives 1.
    QCOMPARE(quizscale::factor(panel), panel.width() / 760.0);
}

// Starts only a QCoreApplication, which is enough while the paper form stands in for the window; a
// test here that creates a widget would need QTEST_MAIN. The moc include below is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_answercycle)
#include "tst_answercycle.moc"
