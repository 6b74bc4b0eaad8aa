#pragma once

#include "core/Decimal.h"

#include <QString>

class Machine;

namespace General {

// The text of x as the display shows it under the current format (FIX, SCI or
// ENG with 0..9 digits, flags 36..41) and the radix and grouping flags 28/29:
// the padded display form, or the compact form (no blanks, "E" before the
// exponent) that the tape, the lists and the reports use. The digits are x's
// ten digits rounded once, half away from zero, at the format's n places (9 at
// most); those the digit area has no room for (SCI and ENG show eight at most)
// are then cut, never rounded again.
QString FNum(const Machine& m, const Decimal& x, bool compact);

// The number whose digits FNum shows for x, the cut ones dropped (zero below
// the range, the shown nines above it): what RND keeps.
Decimal ShownValue(const Machine& m, const Decimal& x);

// The tape and listing text of a register cell: a number in compact form (the
// register form in SCI or when full), a text between double quotes.
QString NumBuild(const Machine& m, const QString& cell, bool full);

// The number being keyed in, with its cursor, marks and exponent field.
QString EditNumPrep(const Machine& m, const QString& cell);

}  // namespace General
