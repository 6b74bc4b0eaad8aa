/*
 * Pins down the stack, rounding, range and hours helpers in General. The lift and drop test loads
 * five known numbers, moves the stack and reads the cells back as doubles. Most hours results pass
 * through stored() first, which brings them to register precision, so binary noise in the last
 * digits does not decide an exact comparison.
 */
#include "core/StackOps.h"
#include "core/Cell.h"
#include "core/NumberText.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// The 9 at index 0 is a marker: lift and drop move only indexes 1 to 4.
void fillStack(Machine& m) {
    m.calc.Stack = {Cell::number(9), Cell::number(1), Cell::number(2), Cell::number(3),
                    Cell::number(4)};
}

std::array<double, 5> values(const Machine& m) {
    std::array<double, 5> v{};
    for (size_t i = 0; i < 5; ++i)
        v[i] = Cell::value(m.calc.Stack[i]);
    return v;
}

// The value as a ten-digit register would hold it.
double stored(double x) {
    return NumberText::read(NumberText::registerForm(x));
}

}  // namespace

TEST(StackOps, LiftAndDrop) {
    TestMachine t;
    fillStack(*t);
    t->calc.bLift = true;
    General::StackLift(*t);
    // Index 1 is doubled and the old 4 falls off the end.
    EXPECT_EQ(values(*t), (std::array<double, 5>{9, 1, 1, 2, 3}));
    EXPECT_FALSE(t->calc.bLift);

    fillStack(*t);
    General::StackDrop(*t);
    // The last cell keeps its 4 while a copy moves down.
    EXPECT_EQ(values(*t), (std::array<double, 5>{9, 2, 3, 4, 4}));
    EXPECT_FALSE(t->calc.bLift);  // untouched by the drop
    t->calc.bLift = true;
    General::StackDrop(*t);
    EXPECT_TRUE(t->calc.bLift);
}

TEST(StackOps, LiftCopiesTextCellsAsTheyAre) {
    TestMachine t;
    t->calc.Stack[1] = Cell::text("ABC");
    General::StackLift(*t);
    EXPECT_EQ(t->calc.Stack[2], Cell::text("ABC"));
    EXPECT_EQ(t->calc.Stack[1], Cell::text("ABC"));
}

// In binary 0.29 * 100 is just below 29, so plain truncation would give 28; rounding first gives
// 29. 2.999999999 has only ten digits, survives the rounding and truncates to 2.
TEST(StackOps, IntAndFracRoundToElevenDigitsFirst) {
    struct Row {
        double x;
        double integer;
    };
    const Row rows[] = {
        {2.99999999999999, 3},
        {2.999999999, 2},
        {-2.5, -2},
        {-7.9, -7},
        {2.5, 2},
        {0.29 * 100, 29},
        {-0.29 * 100, -29},
        {1e15 + 0.5, 1e15},
        {0, 0},
        {1234567890.9, 1234567890},
    };
    for (const Row& r : rows)
        EXPECT_EQ(General::Int(r.x), r.integer) << r.x;

    // Int gives 3 here, so the fraction left is about -1e-14, negative for a positive argument.
    EXPECT_LT(General::Frac(2.99999999999999), 0);
    EXPECT_GT(General::Frac(2.99999999999999), -1e-12);
    EXPECT_EQ(General::Frac(-2.5), -0.5);
    EXPECT_EQ(General::Frac(-7.25), -0.25);
    // No undefined behaviour and no surprise beyond the finite range.
    EXPECT_EQ(General::Int(INFINITY), INFINITY);
    // NaN never equals itself, so EXPECT_EQ cannot be used.
    EXPECT_TRUE(std::isnan(General::Int(NAN)));
    EXPECT_EQ(General::Frac(-INFINITY), 0);
}

TEST(StackOps, RangeTest) {
    struct Row {
        double v;
        int code;
    };
    // Magnitudes below 1e-99, zero included, give -1, and those from 1e100 up give 7. Both limits
    // ignore the sign, and NaN counts as in range.
    const Row rows[] = {
        {0, -1},     {-0.0, -1},  {9e-100, -1},        {1e-99, 0},
        {-1e-99, 0}, {1, 0},      {9.999999999e99, 0}, {-9.999999999e99, 0},
        {1e100, 7},  {-1e100, 7}, {INFINITY, 7},       {-INFINITY, 7},
        {NAN, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(General::OverUnderFlow(r.v), r.code) << r.v;
}

// The digits after the point are minutes, then seconds: 10.5125 hours is 10 hours, 30 minutes and
// 45 seconds, written 10.3045.
TEST(StackOps, HoursConversions) {
    struct Row {
        double hours;
        double hms;
    };
    // Both directions, as stored in a ten-digit register.
    const Row rows[] = {
        {1.5, 1.3}, {2.75, 2.45}, {-1.5, -1.3}, {0, 0}, {10.5125, 10.3045}, {-0.25, -0.15},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(stored(General::HRtoHMS(r.hours)), r.hms) << r.hours;
        EXPECT_EQ(stored(General::HMStoHR(r.hms)), r.hours) << r.hms;
    }
    // Minutes and seconds of 60 and more simply count.
    EXPECT_EQ(stored(General::HMStoHR(1.75)), 2.25);
    // 0.009 is 90 seconds, and 90 / 3600 is 0.025.
    EXPECT_EQ(stored(General::HMStoHR(0.009)), 0.025);
    // Seconds keep their fraction and are not carried into the minutes.
    EXPECT_NEAR(General::HRtoHMS(0.3333333333), 0.195999999988, 1e-15);
}

TEST(StackOps, HoursConversionsBeyondThirtyTwoBits) {
    // Whole hours far beyond a 32-bit count convert without overflow.
    EXPECT_EQ(General::HRtoHMS(3e9 + 0.5), 3e9 + 0.3);
    EXPECT_EQ(stored(General::HMStoHR(1e6 + 0.3)), 1000000.5);
    EXPECT_EQ(stored(General::HMStoHR(-1e12)), -1e12);
    // The largest magnitude that RangeTest accepts at ten digits.
    const double big = 9.999999999e99;
    EXPECT_EQ(stored(General::HRtoHMS(big)), big);
    EXPECT_TRUE(std::isfinite(General::HMStoHR(big)));
}
