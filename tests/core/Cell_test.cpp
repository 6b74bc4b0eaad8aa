/*
 * Checks how register values are kept as text. Cell puts a prefix before a payload to mark it as
 * number or text; NumberText makes the number form and reads numbers back out of text.
 */
#include "core/Cell.h"
#include "core/Decimal.h"
#include "core/NumberText.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(Cell, MakesAndReadsNumberAndTextCells) {
    // A number cell is r, U+0080 and the register form: a sign, ten digits and an exponent. In the
    // UTF-16 literal, \x80 is one character.
    EXPECT_EQ(Cell::number(1234.5), QStringLiteral("r\x80+1.234500000E+03"));
    EXPECT_EQ(Cell::number(-0.000012345678912), QStringLiteral("r\x80-1.234567891E-05"));
    EXPECT_TRUE(Cell::isNumber(Cell::zero()));
    EXPECT_FALSE(Cell::isNumber(Cell::text("AB")));
    EXPECT_EQ(Cell::payload(Cell::text("AB")), "AB");
    EXPECT_DOUBLE_EQ(Cell::value(Cell::number(1234.5)), 1234.5);
}

TEST(Cell, ShortAndFullZeroReadTheSame) {
    EXPECT_EQ(Cell::value(Cell::zero()), Cell::value(QStringLiteral("r\x80+0.000000000E+00")));
}

TEST(Cell, EmptyStringIsATextCellWithEmptyPayload) {
    // An empty string has no prefix at all, so payload must not count on one.
    EXPECT_FALSE(Cell::isNumber(QString()));
    EXPECT_EQ(Cell::payload(QString()), "");
}

TEST(NumberText, RegisterFormRoundsToTenDigitsAndHandlesSpecials) {
    EXPECT_EQ(NumberText::registerForm(2.0 / 3), "+6.666666667E-01");
    EXPECT_EQ(NumberText::registerForm(-0.0), "+0.000000000E+00");
    EXPECT_EQ(NumberText::registerForm(std::nan("")), "+0.000000000E+00");
    // Ten nines fit the ten digits exactly; rounding must not carry them over to 1E+100.
    EXPECT_EQ(NumberText::registerForm(9.999999999e99), "+9.999999999E+99");
}

// The whole number a register holds, as a label or a trace line writes it:
// every digit the held value's own, never those of the double nearest it.
TEST(NumberText, WholeDigitsAreTheHeldValuesOwn) {
    // digits is the least width, without the sign: 7 becomes 07 and -7.5 becomes -07. The fraction
    // is cut, not rounded, and a result of zero loses its sign, as -0.5 shows with 00.
    const struct {
        const char* payload;
        int digits;
        QString text;
    } rows[] = {
        {"7", 2, "07"},
        {"123.9", 2, "123"},
        {"-7.5", 2, "-07"},
        {"-0.5", 2, "00"},
        {"0", 1, "0"},
        {"+1.234567891E+20", 1, "123456789100000000000"},
        {"+1.000000000E+99", 1, "1" + QString(99, '0')},
        {"-9.999999999E+99", 2, "-9999999999" + QString(90, '0')},
        // Only a text begins with more: its register form, not a million digits.
        {"1E500", 1, "+1.000000000E+500"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(NumberText::wholeDigits(Decimal::read(QString::fromLatin1(r.payload)), r.digits),
                  r.text)
            << r.payload;
}

TEST(NumberText, ReadsTheLongestValidPrefix) {
    struct Row {
        const char* text;
        double value;
        int consumed;
    };
    // consumed tells a zero that was read from no number at all: +0 uses 2 characters, ABC none.
    // An exponent without digits is left alone, so +1E+ stops after +1. Leading spaces count, and
    // a comma serves as the decimal point.
    const Row rows[] = {
        {"", 0, 0},
        {"+0", 0, 2},
        {"+0.0", 0, 4},
        {"+1E+", 1, 2},
        {"1,5", 1.5, 3},
        {"-2.5E-3xyz", -2.5e-3, 7},
        {"  12.7", 12.7, 6},
        {"ABC", 0, 0},
        {".5", 0.5, 2},
        {"-", 0, 0},
        {"1e999", std::numeric_limits<double>::infinity(), 5},
        {"1e-999", 0, 6},
        {"+1.234500000E+03", 1234.5, 16},
    };
    for (const Row& r : rows) {
        // Starts at -1, which no row expects, so a read that does not set it fails the check.
        int used = -1;
        EXPECT_EQ(NumberText::read(QString::fromUtf8(r.text), &used), r.value) << r.text;
        EXPECT_EQ(used, r.consumed) << r.text;
    }
}
