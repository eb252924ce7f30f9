#pragma once

class datasession;

// Values of the single configuration record that several subsystems read.
// Each is read here only, so every reader agrees on its type.
namespace configrecord {

// The marks for a right answer given without a hint. A decimal: a quiz's
// total marks and the marks it awards must add up alike.
double markperque(const datasession &session);

// The most questions a quiz asks; at least 1.
int maxque(const datasession &session);

} // namespace configrecord
