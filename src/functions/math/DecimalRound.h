#pragma once

// Rounding in decimal, on the ten significant digits a register holds: half
// away from zero, as the digits are written (2.675 to two decimals is 2.68,
// although the nearest double to 2.675 lies just below it).
namespace DecimalRound {

// The power of ten of v's first significant digit (0 for 0).
int exponent(double v);
// v with at most `digits` significant digits; 0 or fewer rounds to the place
// above the first digit (0.7 to 0 digits is 1, 0.3 is 0).
double significant(double v, int digits);
// v rounded to a multiple of 10^place.
double toPlace(double v, int place);

}  // namespace DecimalRound
