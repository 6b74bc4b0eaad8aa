#include "functions/math/MathFixture.h"

using namespace MathFixture;

namespace {

enum Format { kFix, kSci, kEng };

void setDisplay(Machine& m, Format f, int digits) {
    m.setFlag(Flags::Fix, f == kFix);
    m.setFlag(Flags::Eng, f == kEng);
    m.setFlag(Flags::Digits8, digits & 8);
    m.setFlag(Flags::Digits4, digits & 4);
    m.setFlag(Flags::Digits2, digits & 2);
    m.setFlag(Flags::Digits1, digits & 1);
}

// RND keeps X as the display shows it, rounded (not cut) where the display has
// no room for all of its digits, and stores the register form of that value.
TEST(Rounding, RndKeepsTheShownValue) {
    const struct {
        const char* name;
        Format format;
        int digits;
        double x;
        double rounded;
        const char* tape;  // with radix "." and grouping
    } cases[] = {
        {"fix2", kFix, 2, 3.14159, 3.14, "3.14"},
        {"fix2_small_goes_sci", kFix, 2, 0.001, 0.001, "1.00E-03"},
        {"fix2_grouped", kFix, 2, 1234.567, 1234.57, "1,234.57"},
        {"fix2_half_up_as_written", kFix, 2, 2.675, 2.68, "2.68"},
        {"fix2_negative", kFix, 2, -2.675, -2.68, "-2.68"},
        {"fix0_carries", kFix, 0, 9.5, 10, "10."},
        {"fix0_below_one_rounds_in_sci", kFix, 0, 0.95, 1, "1."},
        {"fix9_ten_positions", kFix, 9, 0.001234567891, 0.001234568, "0.001234568"},
        {"fix4_positions_left", kFix, 4, 12345678.91, 12345678.91, "12,345,678.91"},
        {"fix4_too_large_goes_sci", kFix, 4, 12345678912, 1.2346e10, "1.2346E+10"},
        {"fix4_too_small_goes_sci", kFix, 4, -0.000012345678, -0.000012346, "-1.2346E-05"},
        {"sci3", kSci, 3, 123456, 123500, "1.235E+05"},
        {"sci9_rounds_the_eighth_digit", kSci, 9, 1.234567891, 1.2345679, "1.2345679E+00"},
        {"sci9_carry", kSci, 9, 9.999999951, 10, "1.0000000E+01"},
        {"eng2", kEng, 2, 12345, 12300, "12.3E+03"},
        {"eng3_small", kEng, 3, -0.000123456, -0.0001235, "-123.5E-06"},
        {"nines_clamp", kFix, 4, 9.99999999e99, 9.9999e99, "9.9999E+99"},
        {"zero", kFix, 4, 0, 0, "0.0000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine t;
        Machine& m = *t;
        prepare(m);
        setDisplay(m, c.format, c.digits);
        setStack(m, 7, c.x, 2);
        ASSERT_EQ(press(m, "RND"), 0);
        EXPECT_EQ(payload(m, X), reg(c.rounded));
        EXPECT_EQ(payload(m, L), reg(c.x));
        ASSERT_EQ(m.tape.rowCount(), 1);
        if (numberFormatReady(m)) {
            EXPECT_EQ(m.tape.rows()[0].right, QString("X=") + c.tape);
        }
    }
}

// The payload is the same in every radix and grouping setting.
TEST(Rounding, RndPayloadIgnoresRadixAndGrouping) {
    for (bool point : {true, false}) {
        for (bool grouping : {true, false}) {
            TestMachine t;
            Machine& m = *t;
            prepare(m);
            setDisplay(m, kFix, 2);
            m.setFlag(Flags::DecimalPoint, point);
            m.setFlag(Flags::Grouping, grouping);
            setStack(m, 7, 1234.567, 2);
            ASSERT_EQ(press(m, "RND"), 0);
            EXPECT_EQ(payload(m, X), "+1.234570000E+03");
        }
    }
}

// INT prints its result as the display shows it.
TEST(Rounding, IntTapeShowsTheDisplayText) {
    TestMachine t;
    Machine& m = *t;
    if (!numberFormatReady(m)) FAIL() << "display formats missing";
    prepare(m);
    setDisplay(m, kSci, 2);
    setStack(m, 7, -7.9, 2);
    ASSERT_EQ(press(m, "INT"), 0);
    ASSERT_EQ(m.tape.rowCount(), 1);
    EXPECT_EQ(m.tape.rows()[0].right, "X=-7.00E+00");
}

}  // namespace
