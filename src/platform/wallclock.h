#pragma once

#include <QDateTime>

// The program's idea of "now", in local time. It is the system clock, unless
// a test (or the test control of a program driven from outside) has fixed it
// to a moment of its choosing, so that what depends on the day (the questions
// due for practice) can be tried on any day without waiting for it.
namespace wallclock {

QDateTime now();

// Fixes the clock at `moment` until it is fixed again; an invalid moment
// gives the system clock back.
void fix(const QDateTime &moment);

bool isfixed();

} // namespace wallclock
