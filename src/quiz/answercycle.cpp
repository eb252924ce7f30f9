#include "quiz/answercycle.h"

#include <algorithm>
#include <cmath>

void answercycle::deal(int correct, bool hashint, bool last)
{
    mcallouttimer = false;
    mcallout = callout::none;
    stopblink();
    mmarkedright = false;
    msel1 = 0;
    msel2 = 0;
    mgroups = true;
    mcounting = true;
    mregretsdue = true;
    mapplausedue = true;
    mwaitdue = true;
    mstage = stage::open;
    mended = false;
    mcorrect = correct;
    mhashint = hashint;
    mlast = last;
    mchosen = 0;
    mhinttaken = false;
    mhintbox = false;
    mline = hintline::notice;
    // Behind the options panel the focus stays on the panel.
    if (!mpanel)
        focus(control::optiona);
}

void answercycle::letter(int position)
{
    // While a callout shows, a click or key on an answer does nothing.
    if (!takesinput() || mcallout != callout::none || !groupsopen() || position < 1 || position > 4)
        return;
    dochoose(position);
}

void answercycle::choose(int value)
{
    if (takesinput())
        dochoose(value);
}

void answercycle::dochoose(int value)
{
    if (!groupsopen())
        return;
    msel1 = value;
    if (answerclosed())
        return;
    if (value == 0) {
        // Validation without a choice: the focus goes to option A.
        focus(control::optiona);
        return;
    }
    checkans(value);
}

void answercycle::choosetext(int position)
{
    if (!takesinput() || !groupsopen() || position < 1 || position > 4)
        return;
    msel2 = position;
    if (answerclosed())
        return;
    checkans(position);
    mgroups = false;
    msel1 = position;
    // A right answer straight on its text goes on at once; a wrong one
    // waits for Next.
    if (mmarkedright && !mlast)
        donext();
    else if (!mmarkedright)
        focus(enabled(control::next) ? control::next : control::options);
}

bool answercycle::answerclosed()
{
    // A time-out leaves the groups open until its callout ends, so a key
    // still reaches a letter option then; it is no answer while a callout
    // shows or once the question has closed.
    if (mcallout == callout::none && !closed())
        return false;
    msel1 = 0;
    msel2 = 0;
    return true;
}

void answercycle::checkans(int ansnum)
{
    mfollow = follow::answer;
    if (!groupsopen())
        return;
    const bool isright = ansnum == mcorrect && ansnum != 0;
    if (isright) {
        // A right answer never plays the regret sound.
        mregretsdue = false;
        showright();
    }
    if (ansnum == 0)
        return;
    mchosen = ansnum;
    mstage = isright ? stage::right : stage::wrong;
    if (mhost)
        mhost->record(ansnum, isright, mhinttaken);
    if (isright) {
        mmarkedright = true;
        doapplause();
    } else {
        doregrets();
    }
    showright();
    if (!isright)
        mcallout = callout::wrong;
    tellanswer();
    startcallout();
}

void answercycle::answer(int chosen)
{
    if (mstage != stage::open || mended || chosen < 1 || chosen > 4)
        return;
    checkans(chosen);
}

void answercycle::showright()
{
    if (groupsopen())
        doregrets();
    mgroups = false;
    msel1 = 0;
    msel2 = 0;
    mhintbox = false;
    focus(enabled(control::next) ? control::next : control::options);
    if (!msingleque) {
        mclosecaption = true;
        focus(control::options);
    }
    if (mlast && !mended)
        focus(control::options);
}

void answercycle::countdownout()
{
    // A time-out that comes after the answer (the two met in one moment)
    // finds nothing open to close; under the question whether to quit the
    // countdown stands still.
    if (mstage != stage::open || mended || masking || mcovered)
        return;
    mcounting = false;
    timeout();
}

void answercycle::closeunanswered()
{
    if (mstage == stage::open && !mended)
        timeout();
}

void answercycle::timeout()
{
    mhintbox = false;
    mfollow = follow::timeout;
    if (mhost && mhost->countdownatzero()) {
        // A real time-out: no pause to see the answer follows, and the
        // panel gives way to the question it hid.
        mwaitdue = false;
        if (mpanel) {
            doclosepanel();
            mgroups = true;
        }
    }
    if (groupsopen()) {
        doregrets();
        msel1 = 0;
        msel2 = 0;
        // Written only when the hint was taken: as a wrong answer with hint.
        if (mhinttaken && mhost)
            mhost->record(0, false, true);
        mstage = stage::timedout;
        tellanswer();
    }
    if (!mwaitdue)
        mcallout = callout::timeout;
    if (mlast && !mended)
        focus(control::options);
    startcallout();
}

void answercycle::doapplause()
{
    if (!mapplausedue)
        return;
    mcounting = false;
    if (mhost)
        mhost->playapplause();
    mapplausedue = false;
    if (msingleque)
        mcallout = callout::correct;
}

void answercycle::doregrets()
{
    if (!mregretsdue)
        return;
    mcounting = false;
    if (mhost)
        mhost->playregret();
    mregretsdue = false;
}

void answercycle::tellanswer()
{
    if (!tellsanswer())
        return;
    mhintbox = false;
    mline = hintline::answer;
}

void answercycle::calloutended(bool disablegroups)
{
    // Under the question whether to quit the callout stands still too.
    if (mcallout == callout::none || masking)
        return;
    mcallouttimer = false;
    mcallout = callout::none;
    if (disablegroups)
        mgroups = false;
    aftergreet();
}

void answercycle::aftergreet()
{
    // A key or click already on its way when a callout ends belongs to the
    // question that went, not to the one just dealt.
    const int moves = mmoves;
    followcallout();
    if (mmoves != moves) {
        mguard = true;
        ++mguardstarts;
    }
}

void answercycle::followcallout()
{
    const bool lastone = mlast;
    switch (mfollow) {
    case follow::answer:
        mcounting = false;
        mwaitdue = false;
        if (lastone) {
            endtest();
            mfollow = follow::none;
        }
        if (mmarkedright) {
            mgroups = false;
            msel2 = msel1;
            if (!lastone)
                donext();
            else
                focusclosed();
        } else if (lastone) {
            // The end leads to the results, as after any last answer.
            focusclosed();
        } else if (enabled(control::next)) {
            focus(control::next);
            mblink = true;
        } else {
            focus(control::options);
        }
        break;
    case follow::timeout:
        mgroups = false;
        if (lastone) {
            endtest();
            focusclosed();
        } else {
            focus(control::next);
            mblink = true;
        }
        break;
    case follow::dispwait:
        mgroups = false;
        if (!lastone) {
            nextques();
        } else {
            endtest();
            mmarkedright = true;
            focusclosed();
        }
        break;
    case follow::endtest:
        focusclosed();
        mfollow = follow::none;
        break;
    case follow::none:
        break;
    }
}

void answercycle::focusclosed()
{
    // Results at the end, Next while the quiz goes on, the Options button
    // otherwise.
    if (mended || enabled(control::next))
        focus(control::next);
    else
        focus(control::options);
}

void answercycle::stopblink()
{
    mblink = false;
    if (mhost)
        mhost->blinkstopped();
}

void answercycle::next()
{
    if (takesinput() && enabled(control::next))
        donext();
}

void answercycle::donext()
{
    // At the end of a quiz Next reads "Results" and leads to them.
    if (mended) {
        doentry(1);
        return;
    }
    stopblink();
    if (mcallout != callout::none) {
        // Next during a callout ends it, and the next question comes at once.
        mfollow = follow::dispwait;
        mcallouttimer = false;
        mcallout = callout::none;
        aftergreet();
        return;
    }
    focus(control::next);
    mline = hintline::notice;
    if (groupsopen()) {
        // A skip.
        mcounting = false;
        timeout();
    }
    mgroups = false;
    if (mwaitdue) {
        mcallout = callout::seeanswer;
        startcallout();
        mwaitdue = false;
        mfollow = follow::dispwait;
    } else if (!mlast) {
        nextques();
    }
}

void answercycle::nextques()
{
    mline = hintline::notice;
    if (mlast) {
        doentry(2);
        return;
    }
    ++mmoves;
    if (!mhost || !mhost->nextrecord()) {
        endtest();
        return;
    }
    mhost->showquestion();
}

bool answercycle::hint()
{
    // Once the question has closed a hint helps nothing and costs nothing.
    if (!takesinput() || !takes(control::hint))
        return false;
    // The hint counts from the first click, even if it is closed again.
    mhinttaken = true;
    if (mhintbox) {
        mhintbox = false;
        mline = hintline::notice;
    } else {
        mhintbox = true;
        mline = hintline::hint;
    }
    return true;
}

bool answercycle::escape()
{
    if (!takesinput())
        return false;
    if (mpanel) {
        doclosepanel();
        return false;
    }
    if (mhintbox) {
        mhintbox = false;
        return false;
    }
    return true;
}

void answercycle::openpanel()
{
    if (!takesinput() || mpanel)
        return;
    mpanel = true;
    focusentry(1);
}

void answercycle::closepanel()
{
    if (takesinput() && mpanel)
        doclosepanel();
}

void answercycle::doclosepanel()
{
    mpanel = false;
    // Closing the panel never re-opens a closed question.
    if (closed())
        mgroups = false;
    focus(control::options);
}

void answercycle::entry(int n)
{
    // Ending the quiz is not offered once its question has closed.
    if (takesinput() && entryenabled(n))
        doentry(n);
}

void answercycle::doentry(int n)
{
    stopblink();
    if (mhost)
        mhost->silence();
    msoundlocked = true;
    mpanel = false;
    mfocusentry = 0;
    mcallouttimer = false;
    mcounting = false;
    switch (n) {
    case 1:
        if (!closed())
            timeout();
        mhanded = true;
        mcallouttimer = false;
        if (mhost)
            mhost->handover();
        break;
    case 2:
        if (!closed())
            timeout();
        endtest();
        if (mhost)
            mhost->endedbyentry();
        // Ending the quiz from the panel leads to the results like its last
        // answer.
        focusclosed();
        break;
    case 3:
        if (mhost)
            mhost->leave();
        break;
    default:
        break;
    }
}

void answercycle::endtest()
{
    if (mhost)
        mhost->quizover();
    mfollow = follow::endtest;
    mcallouttimer = false;
    mhintbox = false;
    if (msingleque)
        showright();
    mcallout = callout::gameover;
    startcallout();
    // A quiz ended on an open question closes it as a time-out would.
    if (mstage == stage::open)
        mstage = stage::timedout;
    mended = true;
    focus(control::next);
}

bool answercycle::closed() const
{
    return mended || mstage == stage::right || mstage == stage::wrong || mstage == stage::timedout;
}

QString answercycle::greetproc() const
{
    switch (mfollow) {
    case follow::answer:
        return QStringLiteral("OptValidate");
    case follow::timeout:
        return QStringLiteral("Timeout");
    case follow::dispwait:
        return QStringLiteral("dispwait");
    case follow::endtest:
        return QStringLiteral("endtest");
    case follow::none:
        break;
    }
    return {};
}

bool answercycle::enabled(control c) const
{
    // While the options panel is open nothing behind it takes input.
    if (mpanel)
        return false;
    switch (c) {
    case control::optiona:
    case control::optionb:
    case control::optionc:
    case control::optiond:
        return mgroups;
    case control::hint:
        // A hint helps only on a question that can still be answered.
        return mstage == stage::open && !mended && mhashint;
    case control::sound:
        return !msoundlocked;
    case control::next:
        return mended || !mlast;
    case control::options:
    case control::close:
    case control::help:
        return true;
    }
    return false;
}

bool answercycle::takes(control c) const
{
    switch (c) {
    case control::optiona:
    case control::optionb:
    case control::optionc:
    case control::optiond:
        return enabled(c) && mstage == stage::open && !mended;
    default:
        return enabled(c);
    }
}

bool answercycle::entryenabled(int n) const
{
    // Ending the quiz is offered only while its question is open.
    if (n == 2)
        return !closed();
    return n == 1 || n == 3;
}

int answercycle::entrystep(int from, bool down) const
{
    int next = from < 1 || from > 3 ? 1 : from;
    for (int tries = 0; tries < 3; ++tries) {
        next = (next - 1 + (down ? 1 : -1) + 3) % 3 + 1;
        if (entryenabled(next))
            break;
    }
    return next;
}

answercycle::look answercycle::boxlook(int position) const
{
    if (mstage == stage::open || mstage == stage::none)
        return look::regular;
    if (position == mcorrect)
        return look::right;
    if (mstage == stage::wrong && position == mchosen)
        return look::wrong;
    return look::regular;
}

bool answercycle::boxesclosed() const
{
    return mstage == stage::right || mstage == stage::wrong || mstage == stage::timedout;
}

QString answercycle::callouttext() const
{
    switch (mcallout) {
    case callout::correct:
        return QStringLiteral("\nCorrect Answer, Well Done!");
    case callout::wrong:
        return mlast ? QStringLiteral("\nOh Oh, Incorrect Answer!")
                     : QStringLiteral(
                           "Oh Oh, Incorrect Answer!\nClick on the Next button to proceed");
    case callout::timeout:
        return mlast ? QStringLiteral("\nTime Out!")
                     : QStringLiteral("Time Out!\nClick on the Next button to proceed");
    case callout::seeanswer:
        return QStringLiteral("\nPlease see the Correct Answer!");
    case callout::gameover:
        return QStringLiteral("\nQuiz Over!");
    case callout::none:
        break;
    }
    return {};
}

bool answercycle::tellsanswer() const
{
    return (mstage == stage::wrong || mstage == stage::timedout) && mcorrect != 0;
}

QString answercycle::nextcaption() const
{
    return mended ? QStringLiteral("Results") : QStringLiteral("Next");
}

void answercycle::focus(control c)
{
    // A control that is not enabled cannot take the focus; it stays where
    // it was.
    if (!enabled(c))
        return;
    mfocus = c;
    mfocusentry = 0;
    if (mhost)
        mhost->focus(c);
}

void answercycle::focusentry(int n)
{
    mfocusentry = n;
    if (mhost)
        mhost->focusentry(n);
}

const std::array<answercycle::control, 10> &answercycle::cycle()
{
    static const std::array<control, 10> order = {
        control::optiona, control::optionb, control::optionc, control::optiond, control::hint,
        control::sound,   control::next,    control::options, control::close,   control::help};
    return order;
}

answercycle::control answercycle::tab(control from, bool forward) const
{
    const auto &order = cycle();
    const int n = int(order.size());
    const int at = int(std::find(order.begin(), order.end(), from) - order.begin());
    for (int step = 1; step <= n; ++step) {
        const int i = ((at + (forward ? step : -step)) % n + n) % n;
        if (takes(order[i]))
            return order[i];
    }
    return from;
}

namespace quizscale {

QSize fitted(const QSize &room)
{
    const double f = std::max(
        1.0, std::min(room.width() / double(designwidth), room.height() / double(designheight)));
    return {int(std::lround(designwidth * f)), int(std::lround(designheight * f))};
}

double factor(const QSize &size)
{
    return std::max(
        0.1, std::min(size.width() / double(designwidth), size.height() / double(designheight)));
}

} // namespace quizscale
