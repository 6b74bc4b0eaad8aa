/*
 * Checks decimal arithmetic on ten significant digits, and the wider intermediate values of longer
 * computations, digit by digit. Operands enter as text, go through an operation, and usually come
 * back as register-form strings, so sign, digits and exponent are compared together with no
 * tolerance. Ordering, range and conversion to double are compared directly. The wide cases
 * convert a Decimal to a WideDecimal, chain several steps and call rounded() at the end, which
 * makes the moment of rounding visible in the result.
 */
#include "core/Decimal.h"
#include "core/WideDecimal.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Operands are given as text because a double literal such as 1.000000001 would already carry a
// binary error before the test began.
Decimal d(const char16_t* text) {
    return Decimal::read(QStringView(text));
}

std::string form(const Decimal& v) {
    return v.registerForm().toStdString();
}

// A payload reads as the number NumberText reads, its digits beyond the tenth
// rounded half away from zero; the register form writes it back unchanged.
TEST(Decimal, ReadsPayloadsAndWritesTheRegisterForm) {
    const struct {
        const char16_t* text;
        const char* registerForm;
    } cases[] = {
        {u"+1.000000001E+00", "+1.000000001E+00"},
        {u"-9.999999999E+99", "-9.999999999E+99"},
        {u"+1.234567890E-05", "+1.234567890E-05"},
        {u"+0", "+0.000000000E+00"},
        {u"-0", "+0.000000000E+00"},  // no negative zero
        {u"-0.000", "+0.000000000E+00"},
        {u"  7", "+7.000000000E+00"},
        {u"-0.25", "-2.500000000E-01"},
        {u"1,5", "+1.500000000E+00"},  // either decimal mark
        {u".5", "+5.000000000E-01"},
        {u"1234567890.5", "+1.234567891E+09"},   // half away from zero ...
        {u"-1234567890.5", "-1.234567891E+09"},  // ... on both sides
        {u"1.0000000004999", "+1.000000000E+00"},
        {u"9.99999999951", "+1.000000000E+01"},  // the carry moves the exponent
        {u"0.000000000000000000000000000001234", "+1.234000000E-30"},
        {u"123456789012345678901234567890", "+1.234567890E+29"},
        {u"5E+196", "+5.000000000E+196"},  // beyond the range, as read
        {u"1E+", "+1.000000000E+00"},      // an incomplete exponent is no exponent
        {u"2.5E-3xyz", "+2.500000000E-03"},
        {u"abc", "+0.000000000E+00"},
        {u"", "+0.000000000E+00"},
        {u"1E-99999999999", "+0.000000000E+00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(form(d(c.text)), c.registerForm);
        EXPECT_EQ(form(Decimal::read(QString::fromLatin1(c.registerForm))), c.registerForm);
    }
    // An exponent far too large saturates to the overflow value of its sign, where the table's
    // 1E-99999999999 falls to zero. The flag of overflow() and largest() selects the negative one.
    EXPECT_EQ(d(u"1E999999999"), Decimal::overflow(false));
    EXPECT_EQ(d(u"-1E999999999").range(), Decimal::Range::Above);
}

// Each operation is exact on the ten-digit operands and rounds once, half
// away from zero, where a binary double computation leaves its error.
TEST(Decimal, FourOperationsAreExactAndRoundOnce) {
    // Several rows sit exactly on a tie. 1.000000001 × 1.5 is 1.5000000015, which goes to
    // 1.500000002, and 9.999999999 + 0.0000000005 is 9.9999999995, which carries into 10. The
    // square of 9.999999999 is 99.999999980000000001 and needs all twenty digits before it is
    // rounded.
    const struct {
        const char* name;
        const char16_t *a, *b;
        char op;
        const char* result;
    } cases[] = {
        {"cancelling_difference", u"1.000000001", u"1", '-', "+1.000000000E-09"},
        {"cancelling_sum", u"3.333333333", u"-3.333333332", '+', "+1.000000000E-09"},
        {"large_difference", u"100000.0001", u"100000", '-', "+1.000000000E-04"},
        {"top_of_range", u"9.999999999E99", u"9.999999998E99", '-', "+1.000000000E+90"},
        {"difference_to_zero", u"-5", u"-5", '-', "+0.000000000E+00"},
        {"far_apart_sum", u"1", u"1E-30", '+', "+1.000000000E+00"},
        {"far_apart_difference", u"1", u"1E-30", '-', "+1.000000000E+00"},
        {"just_below_a_power", u"1", u"1E-10", '-', "+9.999999999E-01"},
        {"sum_carries", u"9.999999999", u"0.0000000005", '+', "+1.000000000E+01"},
        {"product_rounds_away", u"1.000000001", u"1.5", '*', "+1.500000002E+00"},
        {"product_negative_away", u"-1.000000001", u"1.5", '*', "-1.500000002E+00"},
        {"product_twenty_digits", u"9.999999999", u"9.999999999", '*', "+9.999999998E+01"},
        {"quotient", u"5", u"3", '/', "+1.666666667E+00"},
        {"quotient_tie_away", u"2.000000001", u"2", '/', "+1.000000001E+00"},
        {"quotient_exact", u"1", u"8", '/', "+1.250000000E-01"},
        {"quotient_of_extremes", u"9.999999999E99", u"1E-99", '/', "+9.999999999E+198"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Decimal a = d(c.a);
        const Decimal b = d(c.b);
        Decimal r;
        switch (c.op) {
            case '+':
                r = a + b;
                break;
            case '-':
                r = a - b;
                break;
            case '*':
                r = a * b;
                break;
            // Division takes the default branch, so a row with a mistyped operator would be
            // divided.
            default:
                r = a / b;
                break;
        }
        EXPECT_EQ(form(r), c.result);
    }
}

TEST(Decimal, OrderingIntegerPartsAndRounding) {
    EXPECT_LT(d(u"-2"), d(u"-1"));
    EXPECT_LT(d(u"-1"), Decimal());
    EXPECT_LT(Decimal(), d(u"1E-99"));
    EXPECT_LT(d(u"9.999999999E-01"), Decimal(1));
    // The exponent outweighs the digits: 1E10 is greater although its leading digit is smaller.
    EXPECT_GT(d(u"1E10"), d(u"9.999999999E9"));
    EXPECT_EQ(d(u"1.50"), d(u"+1.5E0"));

    // trunc() cuts toward zero, so -7.9 gives -7 where a floor would give -8. frac() keeps the
    // sign of the number, so the two parts add up to it again.
    EXPECT_EQ(form(d(u"-7.9").trunc()), "-7.000000000E+00");
    EXPECT_EQ(form(d(u"-7.25").frac()), "-2.500000000E-01");
    EXPECT_EQ(form(d(u"1234567.891").frac()), "+8.910000000E-01");
    EXPECT_EQ(form(d(u"0.999").trunc()), "+0.000000000E+00");
    EXPECT_TRUE(d(u"1E15").isInteger());
    EXPECT_FALSE(d(u"2.999999999").isInteger());
    // This value needs all ten digits and does not fit a 32-bit integer.
    EXPECT_EQ(d(u"-7777777777").toInt64(), -7777777777LL);

    // The argument is the power of ten of the last place kept, so -2 means hundredths. As a
    // double, 2.675 lies slightly below the tie and would round to 2.67.
    EXPECT_EQ(form(d(u"2.675").roundedToPlace(-2)), "+2.680000000E+00");
    EXPECT_EQ(form(d(u"-2.675").roundedToPlace(-2)), "-2.680000000E+00");
    EXPECT_EQ(form(d(u"0.004").roundedToPlace(-2)), "+0.000000000E+00");
    EXPECT_EQ(form(d(u"0.005").roundedToPlace(-2)), "+1.000000000E-02");
    // Here the argument counts significant digits. Eight digits of 9.999999951 leave 51 behind,
    // and rounding up carries through every nine to 10.
    EXPECT_EQ(form(d(u"9.999999951").roundedToDigits(8)), "+1.000000000E+01");
    // With no digits kept, the place rounded to is the one above the leading digit, here the
    // units: 0.7 becomes 1 and 0.3 becomes 0.
    EXPECT_EQ(form(d(u"0.7").roundedToDigits(0)), "+1.000000000E+00");
    EXPECT_EQ(form(d(u"0.3").roundedToDigits(0)), "+0.000000000E+00");
}

// The remainder of the truncating division, exact at every magnitude.
TEST(Decimal, RemainderIsExact) {
    // The result takes the sign of the dividend, whatever the divisor's. 1E15 / 7 has a
    // fifteen-digit quotient; rounded to ten digits and multiplied back it would exceed 1E15, so
    // the remainder 6 cannot come from a rounded quotient.
    const struct {
        const char16_t *a, *b;
        const char* result;
    } cases[] = {
        {u"7", u"3", "+1.000000000E+00"},
        {u"-7", u"3", "-1.000000000E+00"},
        {u"7", u"-3", "+1.000000000E+00"},
        {u"1E15", u"7", "+6.000000000E+00"},
        {u"1.234567891E50", u"97", "+1.400000000E+01"},
        {u"1E10", u"3E9", "+1.000000000E+09"},
        {u"5", u"1E20", "+5.000000000E+00"},
        {u"721.5", u"360", "+1.500000000E+00"},
        {u"359.9999999", u"360", "+3.599999999E+02"},
        {u"6", u"3", "+0.000000000E+00"},
        {u"-6", u"3", "+0.000000000E+00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(form(remainder(d(c.a), d(c.b))), c.result) << form(d(c.a)) << " " << form(d(c.b));
}

TEST(Decimal, RangeAndDoubles) {
    // The range looks at the magnitude: 1E-99 is the smallest inside, with either sign, and zero
    // counts as Below.
    EXPECT_EQ(Decimal().range(), Decimal::Range::Below);
    EXPECT_EQ(d(u"9.9E-100").range(), Decimal::Range::Below);
    EXPECT_EQ(d(u"-1E-99").range(), Decimal::Range::Inside);
    EXPECT_EQ(Decimal::largest(true).range(), Decimal::Range::Inside);
    EXPECT_EQ(d(u"1E100").range(), Decimal::Range::Above);
    EXPECT_EQ(form(Decimal::largest(true)), "-9.999999999E+99");
    EXPECT_EQ((Decimal::overflow(false) * Decimal::overflow(true)), Decimal::overflow(true));

    // These compare for equality, so the conversion must give the same double as the compiler's
    // literal. It also has to work outside the calculator's range, as 1E-300 shows.
    EXPECT_EQ(d(u"1.000000001").toDouble(), 1.000000001);
    EXPECT_EQ(d(u"-9.999999999E99").toDouble(), -9.999999999e99);
    EXPECT_EQ(d(u"1.234567891E-300").toDouble(), 1.234567891e-300);
    EXPECT_EQ(Decimal::overflow(false).toDouble(), std::numeric_limits<double>::infinity());
    // The magnitude of the smallest 64-bit integer has no positive counterpart in that type, so
    // negating it first would overflow. Its nineteen digits are rounded to ten.
    EXPECT_EQ(form(Decimal(std::numeric_limits<std::int64_t>::min())), "-9.223372037E+18");
}

// The wide steps of a longer computation round only at their end.
TEST(WideDecimal, StepsStayExactUntilTheyRound) {
    const WideDecimal x = d(u"1.234567891");
    // x² has nineteen digits; added to a ten-digit sum it is rounded once.
    const WideDecimal square = x * x;
    // The square is 1.524157877488187881. Adding 1E-10 gives 1.524157877588..., which rounds up to
    // ...878; rounding the square first would lose the 488 and end at ...877.
    EXPECT_EQ(form((WideDecimal(d(u"1E-10")) + square).rounded()), "+1.524157878E+00");
    // Subtracting the leading ten digits exposes the tail of the square, 4.88187881E-10, which a
    // rounded square would have lost.
    EXPECT_EQ(form((square - d(u"1.524157877")).rounded()), "+4.881878810E-10");
    // A third is cut after 27 digits, but three of them still make 1.
    const WideDecimal third = WideDecimal(1) / 3;
    EXPECT_EQ(form((third + third + third).rounded()), "+1.000000000E+00");
    EXPECT_EQ(form((WideDecimal(2) / 3).rounded()), "+6.666666667E-01");
    // Rounding to a place coarser than ten digits rounds once, from the exact
    // value: 2.45299999988 to nine decimals.
    const WideDecimal hms = WideDecimal(d(u"2.45299999988"));
    EXPECT_EQ(form(hms.rounded(-9)), "+2.453000000E+00");
    EXPECT_EQ(form(WideDecimal(d(u"0.0000000004")).rounded(-9)), "+0.000000000E+00");
    EXPECT_EQ(form(WideDecimal(d(u"-7.5")).trunc().rounded()), "-7.000000000E+00");
    EXPECT_EQ(form(WideDecimal(d(u"-7.5")).frac().rounded()), "-5.000000000E-01");
    // The third lies strictly between two neighbouring ten-digit values, so the comparison must
    // use the digits beyond the tenth; rounded, it would equal the lower one.
    EXPECT_LT(third, WideDecimal(d(u"0.3333333334")));
    EXPECT_GT(third, WideDecimal(d(u"0.3333333333")));
}

}  // namespace
