#pragma once

#include "basic/BasicValue.h"

#include <QStringView>

// The script's built-in functions and constants.
//
// Mathematics (radians throughout): LN, LOG (base 10), LOGB(x, b) (base b),
// EXP, POW(x, y), SQRT, ABS, INT (integral part, toward zero), FRAC,
// RND(x [, d]) (x rounded to d decimals, half away from zero; d < 0 rounds to
// tens, hundreds, ...), SIN, COS, TAN, ASIN, ACOS, ATAN and
// ATAN2(x, y): the angle of the point (x, y), in the order the point is written
// ("point x,y"): the first argument is x, the second y, so ATAN2(0, 1) is pi/2.
// This is the reverse of the C library's atan2(y, x). The constants pi and e.
//
// Texts: Len, Left(s, n), Right(s, n), Mid(s, start [, n]) (1-based),
// InStr([start,] s, find) (1-based, 0 when not found, letter case ignored),
// Uppercase, Lowercase (also UCase, LCase), Trim, LTrim, RTrim, Str (any value as
// text), Val (the number at the start of a text, 0 when none), Chr (character of
// a code), Asc (code of the first character).
//
// UBound(array): the upper bound of an array (-1 when empty); the interpreter
// evaluates it, since it takes an array rather than a value.
//
// A function with an argument outside its domain (LN(0), SQRT(-1), Left(s, -1))
// fails with InvalidArgument; results beyond a Double fail with Overflow.
namespace BasicBuiltins {

enum class Id : unsigned char {
    Pi,
    E,
    Ln,
    Log,
    LogB,
    Exp,
    Pow,
    Sqrt,
    Abs,
    Int,
    Frac,
    Rnd,
    Sin,
    Cos,
    Tan,
    ASin,
    ACos,
    ATan,
    ATan2,
    Len,
    Left,
    Right,
    Mid,
    InStr,
    Upper,
    Lower,
    Trim,
    LTrim,
    RTrim,
    Str,
    Val,
    Chr,
    Asc,
    UBound,
};

struct Function {
    const char* name;  // lower case
    Id id;
    int minArgs;
    int maxArgs;
};

// The function of a lower-case name, or null.
const Function* find(QStringView key);
const Function& byIndex(int index);
int indexOf(const Function& function);

// Evaluates a function (not UBound). Returns 0 or a run-time error number;
// *cost receives the extra steps the work is worth (long texts).
int call(Id id, const BasicValue* args, int count, BasicValue& result, long long* cost);

}  // namespace BasicBuiltins
