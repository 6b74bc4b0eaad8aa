/*
 * Checks number formatting through text masks in two ways: a table of masks with the exact text
 * expected, and random doubles on which the register mask must match NumberText::registerForm.
 */
#include "core/FormatMask.h"
#include "core/NumberText.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {
// The sections, split by semicolons, serve positive, negative and zero values in that order. The
// table also expects NaN and infinity to appear as zero.
constexpr const char* kRegister = "+0.000000000E+00;-0.000000000E+00;+0.000000000E+00";
}

TEST(FormatMask, MasksTheCalculatorUses) {
    struct Row {
        const char* mask;
        double value;
        const char* text;
    };
    // A mask with no sign loses the minus, so -5 through 00 gives 05. A leading + writes either
    // sign, a leading - only a minus.
    const Row rows[] = {
        {"0.0000E+00", 123456, "1.2346E+05"},
        {"0.0000E+00", 0.00001234, "1.2340E-05"},
        {"0.0000000##E+00", 1.5, "1.5000000E+00"},
        {"0.0000000##E+00", 1.23456789, "1.23456789E+00"},
        {"0.0000000##E+00", 1.234567891, "1.234567891E+00"},
        {"0.E+00", 0.5, "5.E-01"},
        {"0.000000E+00", 9.9999999e99, "1.000000E+100"},
        {"0.00E+00", 0, "0.00E+00"},
        {"#########0.0000", 1234.5, "1234.5000"},
        {"#########0.0000", 0.00005, "0.0001"},
        {"#########0.", 12, "12."},
        {"#########0.", 0.4, "0."},
        {"0.##", 12.3, "12.3"},
        {"0.##", 5, "5."},
        {"0.##########", 432.1, "432.1"},
        {"#,###,###,##0", 1234567890, "1,234,567,890"},
        {"#,###,###,##0", 0, "0"},
        {"#,###,###,##0", 999, "999"},
        {"00", 5, "05"},
        {"00", -5, "05"},
        {"00", 123, "123"},
        {"000", 7, "007"},
        {"#00", 7, "07"},
        {"##00", 3, "03"},
        {"##00", 1234, "1234"},
        {"00000.", 42, "00042."},
        {"+#.##########E+000", 28.999999999999996, "+2.9E+001"},
        {"+#.##########E+000", -1234.5, "-1.2345E+003"},
        {"+#.##########E+000", 2.99999999999999, "+3.E+000"},
        {"-0.0", -2.25, "-2.2"},  // the exact value 2.25 is a tie: to even
        {"-0.0", 2.26, "2.3"},
        {"0.0;(0.0)", -1.5, "(1.5)"},
        {kRegister, 1234.5, "+1.234500000E+03"},
        {kRegister, -0.000012345678912, "-1.234567891E-05"},
        {kRegister, 0, "+0.000000000E+00"},
        {kRegister, -0.0, "+0.000000000E+00"},
        {kRegister, 1e100, "+1.000000000E+100"},
        {kRegister, NAN, "+0.000000000E+00"},
        {kRegister, -INFINITY, "+0.000000000E+00"},
        {"0.00", std::numeric_limits<double>::max(), nullptr},
    };
    for (const Row& r : rows) {
        const QString text = FormatMask::format(r.value, r.mask);
        // The row without a text is the largest double: 309 integer digits, then the point and two
        // decimals, so only the length is checked.
        if (r.text)
            EXPECT_EQ(text, QString::fromLatin1(r.text)) << r.mask << " " << r.value;
        else
            EXPECT_EQ(text.size(), 309 + 3) << r.mask;
    }
}

// The register form has its own fast writer; the mask must agree with it.
TEST(FormatMask, RegisterMaskAgreesWithTheRegisterForm) {
    const FormatMask mask(kRegister);
    std::mt19937_64 rng(7);
    // Random bit patterns reach all exponents, subnormals, infinities and NaN, which evenly drawn
    // values would hardly touch. The fixed seed makes a failure repeatable.
    for (int i = 0; i < 2000; ++i) {
        const uint64_t bits = rng();
        double v;
        // Copying the bytes reinterprets the bits without breaking the aliasing rules.
        std::memcpy(&v, &bits, sizeof v);
        ASSERT_EQ(mask.format(v), NumberText::registerForm(v)) << v;
    }
}
