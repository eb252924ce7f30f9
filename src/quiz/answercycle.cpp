#include "quiz/answercycle.h"

#include <algorithm>
#include <cmath>

void answercycle::deal(int correct, bool hashint, bool last)
{
    mstage = stage::open;
    mended = false;
    mcorrect = correct;
    mhashint = hashint;
    mlast = last;
    mchosen = 0;
}

void answercycle::answer(int chosen)
{
    if (mstage != stage::open || mended || chosen < 1 || chosen > 4)
        return;
    mchosen = chosen;
    mstage = chosen == mcorrect ? stage::right : stage::wrong;
}

void answercycle::closeunanswered()
{
    if (mstage == stage::open && !mended)
        mstage = stage::timedout;
}

void answercycle::end()
{
    // A quiz ended on an open question closes it as a time-out would.
    closeunanswered();
    mended = true;
}

bool answercycle::takes(control c) const
{
    const bool open = mstage == stage::open && !mended;
    switch (c) {
    case control::optiona:
    case control::optionb:
    case control::optionc:
    case control::optiond:
        return open;
    case control::hint:
        // A hint helps only on a question that can still be answered.
        return open && mhashint;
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

answercycle::look answercycle::boxlook(int position) const
{
    if (mstage == stage::open)
        return look::regular;
    if (position == mcorrect)
        return look::right;
    if (mstage == stage::wrong && position == mchosen)
        return look::wrong;
    return look::regular;
}

bool answercycle::tellsanswer() const
{
    return (mstage == stage::wrong || mstage == stage::timedout) && mcorrect != 0;
}

QString answercycle::nextcaption() const
{
    return mended ? QStringLiteral("Results") : QStringLiteral("Next");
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
