#pragma once

#include "core/Decimal.h"
#include "core/WideDecimal.h"

// Roots, powers, exponentials and logarithms of the calculator's numbers,
// each the exact result rounded once to ten digits (half away from zero), so
// that exact results stay exact (1.21 SQRT is 1.1) and results near 0 or 1
// keep every digit. A result beyond every range comes back as an overflow;
// the domain tests are the callers'.
namespace Elementary {

Decimal sqrt(const Decimal& x);  // x >= 0
Decimal exp(const Decimal& x);
Decimal expm1(const Decimal& x);  // e^x - 1
Decimal exp10(const Decimal& x);  // 10^x
Decimal log(const Decimal& x);    // x > 0
Decimal log1p(const Decimal& x);  // ln(1 + x), x > -1
Decimal log10(const Decimal& x);  // x > 0
// y^x: a negative y needs an integer x, a zero y a positive or zero x.
Decimal pow(const Decimal& y, const Decimal& x);
// n! for 0 <= n <= 69, the largest that a register holds.
Decimal factorial(int n);
// The square root of num / den, both positive.
Decimal sqrtOfQuotient(const WideDecimal& num, const WideDecimal& den);

}  // namespace Elementary
