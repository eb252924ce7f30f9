#pragma once

#include <QSize>
#include <QString>
#include <array>

// The answer cycle of the quiz, the one place that knows where it stands: a
// question dealt, answered, timed out or skipped, its callout and what
// follows it, the hint, the options panel, the short guard after a callout
// deals a question, the quiz over, and the dialogs that hold its timers.
// The quiz forms tell it what happened; it decides what is allowed, asks its
// form for what only a form can do (write an answer, play a sound, move to
// the next question record, leave), and says what the form shows: which
// controls take input, where the focus goes, how each option box looks,
// what the box under the options holds, and which timers run. Nothing here
// needs a window, so every event can be walked in every state in a test.
class answercycle
{
public:
    enum class stage {
        none,     // nothing dealt yet
        open,     // the question waits for an answer
        right,    // answered right
        wrong,    // answered wrong
        timedout, // closed without an answer: its time ran out, or it was skipped
    };
    // The controls of the quiz form that the keyboard reaches, in the order
    // of the Tab cycle.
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
    // The picture that stands over the hint area for three seconds.
    enum class callout {
        none,
        correct,   // after a right answer
        wrong,     // after a wrong answer
        timeout,   // after the time ran out
        seeanswer, // after a skip: the right answer is on show
        gameover,  // "Quiz Over!"
    };
    // What follows when the callout on show ends.
    enum class follow { none, answer, timeout, dispwait, endtest };
    // What the line under the options reads.
    enum class hintline {
        notice, // what a hint costs
        hint,   // the hint itself
        answer, // the right answer and why, after a miss
    };

    // What only the form can do for the cycle. The cycle calls these in the
    // order the quiz needs them; the form renders what the cycle says before
    // it moves the focus, so the focus lands on a control as it now stands.
    class form
    {
    public:
        virtual ~form() = default;
        // Writes the answer at `chosen` (1 to 4) and adds its marks to the
        // score when it is right; `chosen` 0 writes a question closed
        // unanswered after its hint was taken: wrong, with the hint.
        virtual void record(int chosen, bool right, bool hint) = 0;
        virtual void playapplause() = 0;
        virtual void playregret() = 0;
        // The countdown's number is 0: the time has really run out.
        virtual bool countdownatzero() const = 0;
        // Moves to the next question record; false past the last.
        virtual bool nextrecord() = 0;
        // Shows the question record on show; the form then deals it here.
        virtual void showquestion() = 0;
        // The quiz is over: its result goes into the user's record.
        virtual void quizover() = 0;
        // The first entry of the options panel: the quiz goes to its results.
        virtual void handover() = 0;
        // The quiz form goes away without a question.
        virtual void leave() = 0;
        // The music stops for good (every entry of the options panel).
        virtual void silence() = 0;
        // The quiz was ended from the options panel.
        virtual void endedbyentry() = 0;
        virtual void focus(control c) = 0;
        // The focus goes to entry `n` (1 to 3) of the options panel.
        virtual void focusentry(int n) = 0;
        // The blinking of Next stopped: the focus frame shows again.
        virtual void blinkstopped() = 0;
    };

    explicit answercycle(form *host = nullptr) : mhost(host) {}
    void sethost(form *host) { mhost = host; }
    // One question at a time (the usual format) or the whole quiz on one
    // countdown.
    void setsingleque(bool single) { msingleque = single; }

    // Events. What the user does is taken only while the cycle takes input
    // (see takesinput()).
    // A question is dealt: `correct` is the position (1 to 4) of its right
    // answer, 0 when it has none.
    void deal(int correct, bool hashint, bool last);
    // A letter box, an option box or the keys A to D: option `position` of
    // the letter group is clicked.
    void letter(int position);
    // The letter group reports the user's choice (0: none).
    void choose(int value);
    // A click straight on option `position` of the text group.
    void choosetext(int position);
    // An answer at `ansnum` (0: validation without a choice).
    void checkans(int ansnum);
    // The countdown ran out.
    void countdownout();
    // The open question closes without an answer (as the countdown, a skip
    // or a panel entry closes it).
    void timeout();
    // The callout on show ends: by its timer or a click on it
    // (`disablegroups`), or by a click on the background.
    void calloutended(bool disablegroups = true);
    // The Next button, or Results once the quiz is over.
    void next();
    // Goes on to the next question, or ends the quiz past the last.
    void nextques();
    // The Hint button (or H): true when the hint was shown or hidden.
    bool hint();
    // Esc: it closes the panel, else the hint box; true when neither is open
    // and it is to ask whether to quit.
    bool escape();
    void openpanel();
    void closepanel();
    // Entry `n` of the options panel: 1 the results, 2 end the quiz,
    // 3 close.
    void entry(int n);
    // The quiz ends: what is on show stays, and Next leads to the results.
    void endtest();
    // Shows the right answer and closes the answer controls.
    void showright();
    // The guard after a callout dealt a question is over.
    void guardended() { mguard = false; }
    // The question whether to quit stands over the quiz, or has gone.
    void asking(bool on) { masking = on; }
    // Whether the help or the error dialog stands over the quiz now.
    void setcovered(bool on) { mcovered = on; }

    // The state.
    stage current() const { return mstage; }
    bool ended() const { return mended; }
    bool last() const { return mlast; }
    int chosen() const { return mchosen; }
    int correct() const { return mcorrect; }
    // The question on show is closed (answered, timed out or skipped), or
    // the quiz is over.
    bool closed() const;
    bool hinttaken() const { return mhinttaken; }
    // Answered right (and, at the end of a skipped last question, marked
    // so as the quiz has always done).
    bool markedright() const { return mmarkedright; }
    follow pending() const { return mfollow; }
    // The name of what follows the callout, as the quiz dialog reports it.
    QString greetproc() const;
    bool applausedue() const { return mapplausedue; }
    bool regretsdue() const { return mregretsdue; }
    bool waitdue() const { return mwaitdue; }
    bool panel() const { return mpanel; }
    // The short guard after a callout deals a question: the form takes no
    // key or click meanwhile, as they were meant for the question that went.
    bool guarding() const { return mguard; }
    // Neither during the guard nor under the question whether to quit does
    // a key or click of the user count.
    bool takesinput() const { return !mguard && !masking; }
    // Counts each start of the guard, so its timer runs its whole time.
    int guardstarts() const { return mguardstarts; }
    bool handedover() const { return mhanded; }

    // What the form shows.
    // Whether `c` is enabled.
    bool enabled(control c) const;
    // Whether `c` takes part in the Tab cycle now: enabled, and for the
    // options only while the question is open.
    bool takes(control c) const;
    // Entry `n` of the options panel is offered.
    bool entryenabled(int n) const;
    // The sound switch itself takes clicks.
    bool switchenabled() const { return !mpanel; }
    look boxlook(int position) const;
    // The option boxes are closed: they show their mark.
    bool boxesclosed() const;
    // The selection of the letter group (1) and of the text group (2).
    int selection(int group) const { return group == 1 ? msel1 : msel2; }
    callout calloutshown() const { return mcallout; }
    // The text of the callout on show (hidden but for the game-over one).
    QString callouttext() const;
    bool calloutrunning() const { return mcallout != callout::none; }
    bool hintbox() const { return mhintbox; }
    hintline line() const { return mline; }
    // After a wrong answer or a time-out the form says what the answer was.
    bool tellsanswer() const;
    // Next reads "Results" once the quiz has ended, and is then the default
    // button.
    QString nextcaption() const;
    bool nextisresults() const { return mended; }
    // Next's picture shows it unavailable: on the last question until the end.
    bool nextpictureoff() const { return mlast && !mended; }
    // The Options button reads "Close" (a quiz on one countdown, once its
    // question display has closed).
    bool optionsreadclose() const { return mclosecaption; }
    // The timers.
    bool countdownruns() const { return mcounting && !masking; }
    // A tick of the countdown counts (it stands still under help or an
    // error report).
    bool tickcounts() const { return countdownruns() && !mcovered; }
    bool callouttimerruns() const { return mcallouttimer && !masking; }
    // Counts each start of the callout's three seconds, so the form starts
    // its timer afresh for a callout that follows another at once.
    int calloutstarts() const { return mcalloutstarts; }
    bool blinking() const { return mblink; }
    // The control the cycle last gave the focus to.
    control focused() const { return mfocus; }
    // The entry of the panel that has the focus, 0 for none.
    int focusedentry() const { return mfocusentry; }

    // The Tab cycle: the options, Hint, Sound, Next, Options, Close and Help.
    static const std::array<control, 10> &cycle();
    // Where Tab (or Shift+Tab) goes from `from`: the next control of the
    // cycle that takes input now.
    control tab(control from, bool forward) const;
    // Up and Down in the panel: the next entry offered from `from`.
    int entrystep(int from, bool down) const;

    // Shorthands for walking the cycle: an answer at `chosen` (1 to 4), the
    // open question closed unanswered, the end of the quiz.
    void answer(int chosen);
    void closeunanswered();
    void end() { endtest(); }

private:
    // The events as the cycle itself brings them about, past the checks the
    // user's events meet.
    void dochoose(int value);
    void donext();
    void doclosepanel();
    void doentry(int n);
    bool groupsopen() const { return mgroups && !mpanel; }
    bool answerclosed();
    // The applause and the correct-answer callout, and the regret sound:
    // each once a question, and each stops the countdown.
    void doapplause();
    void doregrets();
    void tellanswer();
    void aftergreet();
    void followcallout();
    void focusclosed();
    void stopblink();
    void focus(control c);
    void focusentry(int n);
    void startcallout()
    {
        mcallouttimer = true;
        ++mcalloutstarts;
    }

    form *mhost = nullptr;
    bool msingleque = true;

    stage mstage = stage::none;
    bool mended = false;
    bool mhashint = false;
    bool mlast = false;
    int mcorrect = 0;
    int mchosen = 0;
    bool mmarkedright = false;
    bool mhinttaken = false;

    // The feedback of a question comes at most once each.
    bool mapplausedue = true;
    bool mregretsdue = true;
    bool mwaitdue = true;

    // The option groups take clicks. After a time-out they stay open until
    // its callout ends, but take no answer.
    bool mgroups = false;
    int msel1 = 0;
    int msel2 = 0;

    callout mcallout = callout::none;
    follow mfollow = follow::none;
    bool mcallouttimer = false;
    int mcalloutstarts = 0;
    bool mcounting = false;
    bool mblink = false;
    bool mguard = false;
    int mguardstarts = 0;
    int mmoves = 0; // moves through the question records

    bool mhintbox = false;
    hintline mline = hintline::notice;

    bool mpanel = false;
    bool msoundlocked = false;
    bool mclosecaption = false;
    bool masking = false;
    bool mcovered = false;
    bool mhanded = false;

    control mfocus = control::optiona;
    int mfocusentry = 0;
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
