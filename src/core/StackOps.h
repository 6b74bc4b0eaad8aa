#pragma once

class Machine;

namespace General {

// T := Z, Z := Y, Y := X (X and LAST X keep their cells); clears bLift.
void StackLift(Machine& m);
// X := Y, Y := Z, Z := T (T keeps its value); LAST X and bLift untouched.
void StackDrop(Machine& m);

// The integer part after rounding to 11 significant digits, so a value within
// rounding distance below an integer gives that integer.
double Int(double x);
// x - Int(x).
double Frac(double x);
// The largest and the smallest magnitude a register holds.
inline constexpr double kLargestMagnitude = 9.999999999e99;
inline constexpr double kSmallestMagnitude = 1e-99;

// The range test: ErrorCode::OutOfRange above the largest magnitude (infinity
// too), kUnderflow below the smallest (zero too), else 0; NaN gives 0.
inline constexpr int kUnderflow = -1;
int OverUnderFlow(double v);
// The range test of a number stored as a result is, for one that comes in
// otherwise (a keyed number as its entry closes, a paste): OutOfRange above
// the largest magnitude, unless flag 24 holds x there with its sign; below
// the smallest magnitude x becomes 0. Else 0.
int RangeTest(const Machine& m, double& x);

// H.MMSSss to decimal hours and back.
double HMStoHR(double v);
double HRtoHMS(double v);

}  // namespace General
