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
// The range test: 7 above 9.999999999E99 (infinity too), -1 below 1E-99 (zero
// too), else 0; NaN gives 0.
int OverUnderFlow(double v);

// H.MMSSss to decimal hours and back.
double HMStoHR(double v);
double HRtoHMS(double v);

}  // namespace General
