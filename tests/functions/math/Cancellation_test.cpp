#include "core/Cell.h"
#include "core/Machine.h"
#include "qxztk-drive/KeyDriver.h"
#include "support/KeyScript.h"

#include <gtest/gtest.h>

namespace {

// Results where the digits of the operands cancel, keyed on the computer
// keyboard as a new user would (Enter is ENTER, "o" CHS, "e" LN, "c" SQRT,
// "h" SIN, "j" TAN, "kAradA" XEQ "RAD"). A binary double computation showed
// the error of its conversion instead of the result (the value in the
// comment); a ten-digit calculator gives the exact result, rounded.
TEST(Cancellation, KeyedAsANewUserWould) {
    const struct {
        const char* name;
        const char* typed;
        const char* x;
    } rows[] = {
        {"difference_near_one", "1.000000001\\r1-", "+1.000000000E-09"},       // 1.000000083E-09
        {"difference_of_large", "100000.0001\\r100000-", "+1.000000000E-04"},  // 1.000000047E-04
        {"sum_with_chs", "3.333333333\\r3.333333332o+", "+1.000000000E-09"},   // 1.000000083E-09
        {"ln_near_one", "1.000000001e", "+9.999999995E-10"},                   // 1.000000082E-09
        {"sqrt_near_one", "1.000000001c", "+1.000000000E+00"},                 // 1.000000001
        {"sin_near_pi", "kAradA3.141592654h", "-4.102067615E-10"},             // -4.102068570E-10
        {"tan_near_half_pi", "kAradA1.570796327j", "-4.875590038E+09"},        // -4.875588903E+09
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CLocaleGuard locale;
        KeyDriver driver;
        const QString out = runScript(driver, QStringLiteral("type ") + QLatin1String(row.typed));
        EXPECT_EQ(out, QString());
        const Machine& m = driver.machine();
        EXPECT_EQ(m.calc.errCode, 0);
        EXPECT_EQ(Cell::payload(m.calc.Stack[VarsCalculator::X]).toStdString(), row.x);
    }
}

// The register arithmetic and the statistics sums take the same exact steps.
TEST(Cancellation, RegisterArithmeticAndSums) {
    CLocaleGuard locale;
    KeyDriver driver;
    // 1.000000001 STO 01, 1 ST- 01, RCL 01.
    runScript(driver, QStringLiteral("type 1.000000001l01\ntype 1l-01\ntype m01"));
    const Machine& m = driver.machine();
    EXPECT_EQ(Cell::payload(m.calc.MREG[1]).toStdString(), "+1.000000000E-09");
    EXPECT_EQ(Cell::payload(m.calc.Stack[VarsCalculator::X]).toStdString(), "+1.000000000E-09");
}

}  // namespace
