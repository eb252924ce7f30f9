#pragma once

#include <QSize>
#include <QString>
#include <array>

// Where the question on show stands, and what the quiz form shows for it:
// which controls take input, how each option box looks, what Next says and
// where Tab goes. The form tells it what happened and renders what it
// answers; nothing here needs a window, so the whole cycle can be walked in a
// test.
class answercycle
{
public:
    enum class stage {
        open,     // the question waits for an answer
        right,    // answered right
        wrong,    // answered wrong
        timedout, // closed without an answer: its time ran out, or it was skipped
    };
    // The controls of the quiz form that the keyboard reaches.
    enum class control {
        optiona,
        optionb,
        optionc,
        optiond,
        hint,
        sound,
        next,
        options,
        close,
        help
    };
    // How an option box is drawn.
    enum class look { regular, right, wrong };

    // A question is dealt: `correct` is the position (1 to 4) of its right
    // answer, 0 when it has none.
    void deal(int correct, bool hashint, bool last);
    // An answer at `chosen` (1 to 4); only an open question takes one.
    void answer(int chosen);
    // The open question closes unanswered (a time-out, a skip, or the options
    // panel ending or leaving the quiz).
    void closeunanswered();
    // The quiz has ended: what is on show stays, and Next leads to the results.
    void end();
    // The sound is switched off for good (after any entry of the options panel).
    void locksound() { msoundlocked = true; }

    stage current() const { return mstage; }
    bool ended() const { return mended; }
    bool last() const { return mlast; }
    int chosen() const { return mchosen; }
    int correct() const { return mcorrect; }

    // Whether `c` takes input now.
    bool takes(control c) const;
    look boxlook(int position) const;
    // After a wrong answer or a time-out the form says what the answer was.
    bool tellsanswer() const;
    // Next reads "Results" once the quiz has ended, and is then the default
    // button.
    QString nextcaption() const;
    bool nextisresults() const { return mended; }

    // The Tab cycle: the options, Hint, Sound, Next, Options, Close and Help.
    static const std::array<control, 10> &cycle();
    // Where Tab (or Shift+Tab) goes from `from`: the next control of the
    // cycle that takes input now.
    control tab(control from, bool forward) const;

private:
    stage mstage = stage::open;
    bool mended = false;
    bool mhashint = false;
    bool mlast = false;
    bool msoundlocked = false;
    int mcorrect = 0;
    int mchosen = 0;
};

// The size of the quiz panel: its design size, 760 by 440, grown with the
// room it is given and never shrunk below it.
namespace quizscale {

constexpr int designwidth = 760;
constexpr int designheight = 440;

// The panel's size in `room` (the main window's inner area less a margin):
// the design size scaled as far as it fits, keeping its proportions.
QSize fitted(const QSize &room);
// The factor at which the design is drawn in a panel of `size`; the design
// stands centred in what is left over.
double factor(const QSize &size);

} // namespace quizscale
