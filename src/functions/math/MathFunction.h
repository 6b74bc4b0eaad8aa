#pragma once

#include "core/Decimal.h"

class Machine;

// Most arithmetic and conversion built-ins differ only in their computation and
// in a few points of the common frame; each is described by a Descriptor and carried
// out by run(). Functions with two results (P-R, R-P) are written out by hand.
namespace MathFunction {

// What the display register holds at the end of an execution.
enum class Ending {
    Clear,       // emptied
    ShowX,       // the X cell, outside PRGM mode
    ShowXAlways  // the X cell, after recording a program line too
};

// The computation: 0 with the result in v, or 2 for a domain error. y is Y's
// value for two-operand functions and 0 otherwise. Every result goes through
// the range test (7, or the clamp under flag 24), an overflow too.
using Compute = int (*)(const Machine& m, const Decimal& x, const Decimal& y, Decimal& v);

struct Descriptor {
    const char* mnemonic;
    const char* speech;
    Compute compute;
    int operands = 1;
    // Two-operand functions: the stack drops when the result is stored.
    bool drop = false;
    // Flag 24 clamps an out-of-range result (MOD never clamps).
    bool clamp = true;
    // LAST X takes the old X (CHS leaves it).
    bool lastX = true;
    // A text X reads as 0 instead of failing (SIGN).
    bool textIsZero = false;
    bool tapeOnDomainError = false;
    // The entry-state reset comes at the end, and not in PRGM mode (E^X).
    bool resetAtEnd = false;
    Ending ending = Ending::Clear;
    // The tape line: left column (the instruction when null), then the right
    // column prefix, the value of X and the suffix.
    const char* tapeLeft = nullptr;
    const char* tapePrefix = "X=";
    const char* tapeSuffix = "";
    // The value as the display shows it instead of the register's tape text.
    bool tapeDisplayForm = false;
};

int run(Machine& m, bool execute, const Descriptor& fn);

}  // namespace MathFunction
