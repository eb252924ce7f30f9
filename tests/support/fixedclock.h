#pragma once

#include "platform/wallclock.h"

// The program's clock standing at a moment of the test's choosing for the
// test's lifetime; the system clock comes back at its end. Moving it on is
// how a test lets days pass.
class fixedclock
{
public:
    explicit fixedclock(const QDateTime &moment) { wallclock::fix(moment); }
    ~fixedclock() { wallclock::fix({}); }
    fixedclock(const fixedclock &) = delete;
    fixedclock &operator=(const fixedclock &) = delete;

    void set(const QDateTime &moment) { wallclock::fix(moment); }
};
