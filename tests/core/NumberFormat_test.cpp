#include "core/NumberFormat.h"
#include "core/Cell.h"
#include "core/Decimal.h"
#include "core/Flags.h"
#include "core/NumberText.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

enum Fmt { FIX, SCI, ENG, BOTH };

void setFormat(Machine& m, Fmt f, int n) {
    m.setFlag(Flags::Fix, f == FIX || f == BOTH);
    m.setFlag(Flags::Eng, f == ENG || f == BOTH);
    m.setFlag(Flags::Digits8, n & 8);
    m.setFlag(Flags::Digits4, n & 4);
    m.setFlag(Flags::Digits2, n & 2);
    m.setFlag(Flags::Digits1, n & 1);
}

class NumberFormat : public ::testing::Test {
  protected:
    TestMachine t;
    Machine& m = *t;
};

}  // namespace

TEST_F(NumberFormat, DisplayAndCompactForms) {
    struct Row {
        const char* x;  // the register's payload
        Fmt fmt;
        int n;
        bool radixPoint;
        bool grouping;
        const char* display;
        const char* compact;
    };
    const Row rows[] = {
        {"0", FIX, 4, true, true, " 0.0000     ", "0.0000"},
        {"1234.5", FIX, 4, true, true, " 1,234.5000  ", "1,234.5000"},
        {"1234.5", FIX, 2, false, true, " 1.234,50    ", "1.234,50"},
        {"1234.5", FIX, 2, true, false, " 1234.50    ", "1234.50"},
        {"0.6666666667", FIX, 4, true, true, " 0.6667     ", "0.6667"},
        {"12", FIX, 0, true, true, " 12.        ", "12."},
        {"0.5", FIX, 0, true, true, " 5.       -01", "5.E-01"},
        {"0.00001234", FIX, 4, true, true, " 1.2340   -05", "1.2340E-05"},
        {"2E10", FIX, 2, true, true, " 2.00      10", "2.00E+10"},
        {"9999999999", FIX, 4, true, true, " 9,999,999,999.", "9,999,999,999."},
        {"1234567.891", FIX, 9, true, true, " 1,234,567.891", "1,234,567.891"},
        {"123456", SCI, 2, true, true, " 1.23      05", "1.23E+05"},
        {"1.5", SCI, 9, true, true, " 1.5000000 00", "1.5000000E+00"},
        {"1.23456789", SCI, 9, true, true, " 1.2345678 00", "1.2345678E+00"},
        {"0.0123", ENG, 2, true, true, " 12.3     -03", "12.3E-03"},
        {"-432.1", ENG, 3, true, true, "-432.1     00", "-432.1E+00"},
        {"5", ENG, 2, true, true, " 5.        00", "5.E+00"},
        {"0.001", ENG, 3, true, true, " 1.       -03", "1.E-03"},
        {"1E150", FIX, 4, true, true, " 9.9999    99", "9.9999E+99"},
        {"-1E-120", FIX, 4, true, true, "-0.0000     ", "-0.0000"},
        // Beyond the table: the companion examples and the edge cases. SCI 8
        // and 9 show seven decimals, cut after the rounding at n places.
        {"1234.56789", FIX, 4, true, true, " 1,234.5679  ", "1,234.5679"},
        {"123456", SCI, 4, true, true, " 1.2346    05", "1.2346E+05"},
        {"-0.0015", FIX, 4, true, true, "-0.0015     ", "-0.0015"},
        {"12345.678", ENG, 3, true, true, " 12.35     03", "12.35E+03"},
        {"5", FIX, 0, true, true, " 5.         ", "5."},
        {"-0", FIX, 4, true, true, " 0.0000     ", "0.0000"},
        {"0", ENG, 2, true, true, " 0.        00", "0.E+00"},
        {"0.00009", FIX, 4, true, true, " 9.0000   -05", "9.0000E-05"},
        {"9999999999.5", FIX, 4, true, true, " 1.0000    10", "1.0000E+10"},
        {"9.9999999E99", SCI, 6, true, true, " 1.000000 100", "1.000000E+100"},
        {"1E100", ENG, 2, true, true, " 9.99      99", "9.99E+99"},
        {"-1E999999999", FIX, 0, true, true, "-9.        99", "-9.E+99"},
        {"123456789", SCI, 8, true, true, " 1.2345678 08", "1.2345678E+08"},
        {"1.000000001", SCI, 8, true, true, " 1.0000000 00", "1.0000000E+00"},
        {"1234567.5", FIX, 4, false, true, " 1.234.567,500", "1.234.567,500"},
        {"1234567.5", FIX, 4, false, false, " 1234567,500", "1234567,500"},
        {"-1234.5", ENG, 1, false, true, "-1,2       03", "-1,2E+03"},
        {"1E-99", ENG, 4, true, true, " 1.       -99", "1.E-99"},
        {"0.05", ENG, 4, true, true, " 50.      -03", "50.E-03"},
        {"2.5", BOTH, 4, true, true, " 2.5000    00", "2.5000E+00"},
    };
    for (const Row& r : rows) {
        setFormat(m, r.fmt, r.n);
        m.setFlag(Flags::DecimalPoint, r.radixPoint);
        m.setFlag(Flags::Grouping, r.grouping);
        const Decimal x = Decimal::read(QString::fromLatin1(r.x));
        EXPECT_EQ(General::FNum(m, x, false), QString::fromLatin1(r.display))
            << r.x << " fmt " << r.fmt << " n " << r.n;
        EXPECT_EQ(General::FNum(m, x, true), QString::fromLatin1(r.compact))
            << r.x << " fmt " << r.fmt << " n " << r.n;
    }
}

// Up to 9.9999999E99 a number is rounded as any other: where rounding at the
// format's places carries 9.99…E99 into 1E100, the display and the tape show
// the exponent 100, the digit area giving a position to its third digit; ENG
// moves the point to the exponent 99. Only above 9.9999999E99 the nines
// stand for the number. At the small end nothing goes below -99.
TEST_F(NumberFormat, RoundingAtTheTopCarriesIntoAThreeDigitExponent) {
    struct Row {
        const char* x;  // the register's payload
        Fmt fmt;
        int n;
        const char* display;
        const char* compact;
        const char* tape;  // NumBuild: the register form in SCI
    } const rows[] = {
        {"9.9999999E99", FIX, 4, " 1.0000   100", "1.0000E+100", "1.0000E+100"},
        {"-9.99995E99", FIX, 4, "-1.0000   100", "-1.0000E+100", "-1.0000E+100"},
        {"9.5E99", FIX, 0, " 1.       100", "1.E+100", "1.E+100"},
        {"9.9999999E99", SCI, 6, " 1.000000 100", "1.000000E+100", "+9.999999900E+99"},
        {"-9.9999995E99", SCI, 6, "-1.000000 100", "-1.000000E+100", "-9.999999500E+99"},
        {"9.95E99", SCI, 0, " 1.       100", "1.E+100", "+9.950000000E+99"},
        {"9.9999999E99", ENG, 3, " 10.       99", "10.E+99", "10.E+99"},
        {"-9.995E99", ENG, 2, "-10.       99", "-10.E+99", "-10.E+99"},
        // Above 9.9999999E99 the nines, whatever the places.
        {"9.99999991E99", FIX, 4, " 9.9999    99", "9.9999E+99", "9.9999E+99"},
        // At the small end a carry only raises the exponent: -99 is the lowest.
        {"1.00005E-99", ENG, 3, " 1.       -99", "1.E-99", "1.E-99"},
        {"-9.999999999E-99", SCI, 2, "-1.00     -98", "-1.00E-98", "-9.999999999E-99"},
        {"-1E-99", ENG, 0, "-1.       -99", "-1.E-99", "-1.E-99"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.x) + " fmt " + std::to_string(r.fmt) + " n " +
                     std::to_string(r.n));
        setFormat(m, r.fmt, r.n);
        const QString x = QString::fromLatin1(r.x);
        EXPECT_EQ(General::FNum(m, Decimal::read(x), false), QString::fromLatin1(r.display));
        EXPECT_EQ(General::FNum(m, Decimal::read(x), true), QString::fromLatin1(r.compact));
        EXPECT_EQ(General::NumBuild(m, QStringLiteral("r") + Cell::kSep + x, false),
                  QString::fromLatin1(r.tape));
    }
}

// The digits shown are the number's ten digits rounded once, half away from
// zero, at the places the format asks for, and cut where the digit area ends:
// no binary error, no nudge, no second rounding. Every digit count of every
// format, both signs, exponents across the range, halves, just-below-halves,
// carries and cuts.
TEST_F(NumberFormat, ShownDigitsAreRoundedOnceHalfAwayFromZero) {
    struct Row {
        const char* x;  // the register's payload
        Fmt fmt;
        int n;
        const char* display;
    };
    const Row rows[] = {
        // FIX 8 and 9 with eight or nine integer digits show what the area
        // has room for, and no last digit off by one.
        {"123456789.1", FIX, 9, " 123,456,789.1"},
        {"99999999.99", FIX, 8, " 99,999,999.99"},
        {"40121144.40", FIX, 9, " 40,121,144.40"},
        // A decimal half rounds away from zero; just below a half rounds down.
        {"1.2345", SCI, 3, " 1.235     00"},
        {"12250", ENG, 2, " 12.3      03"},
        {"0.00015", FIX, 0, " 2.       -04"},
        {"-2.675", SCI, 2, "-2.68      00"},
        {"0.0001499999999", FIX, 4, " 0.0001     "},
        // A carry moves the exponent.
        {"9.9996", SCI, 3, " 1.000     01"},
        {"9.9995E+9", SCI, 3, " 1.000     10"},
        {"-9.999999995E-42", SCI, 8, "-1.0000000-41"},
        {"999.5E-6", ENG, 2, " 1.       -03"},
        {"-9.999995E+98", ENG, 5, "-1.        99"},
        {"9.999999995E+98", ENG, 8, " 1.        99"},
        {"9.999999999", SCI, 7, " 1.0000000 01"},
        // A carry adds an integer digit.
        {"-9.5", FIX, 0, "-10.        "},
        {"99999.99999", FIX, 4, " 100,000.0000"},
        // FIX 0..9.
        {"2.5E-1", FIX, 1, " 0.3        "},
        {"-0.125", FIX, 2, "-0.13       "},
        {"1234.5675", FIX, 3, " 1,234.568   "},
        {"-4.99995E-4", FIX, 4, "-0.0005     "},
        {"-6.000004999E+99", FIX, 5, "-6.00000   99"},
        {"-0.0000015", FIX, 6, "-0.000002   "},
        {"12.34567895", FIX, 7, " 12.3456790 "},
        {"-1.234567895", FIX, 8, "-1.23456790 "},
        {"-0.1234567895", FIX, 9, "-0.123456790"},
        {"1.234567895E-99", FIX, 9, " 1.2345678-99"},
        {"-9999999999", FIX, 9, "-9,999,999,999."},
        {"0.0000000005", FIX, 9, " 5.0000000-10"},
        // SCI 0..9.
        {"-5.5E-99", SCI, 0, "-6.       -99"},
        {"1.25E+98", SCI, 1, " 1.3       98"},
        {"-3.1415E-50", SCI, 2, "-3.14     -50"},
        {"-1.00005E-1", SCI, 4, "-1.0001   -01"},
        {"2.718281828E+99", SCI, 5, " 2.71828   99"},
        {"-6.0221405E+23", SCI, 6, "-6.022141  23"},
        {"1.00000005E-99", SCI, 7, " 1.0000001-99"},
        {"7.777777775E+77", SCI, 9, " 7.7777777 77"},
        // ENG 0..9.
        {"5E-99", ENG, 0, " 5.       -99"},
        {"-1.05E+97", ENG, 1, "-11.       96"},
        {"-1.23455E-98", ENG, 3, "-12.35    -99"},
        {"6.54325E+64", ENG, 4, " 65.433    63"},
        {"1.0000005E-97", ENG, 6, " 100.0001 -99"},
        {"-4.56789015E+11", ENG, 7, "-456.78902 09"},
        {"9.876543215E-33", ENG, 8, " 9.8765432-33"},
        {"-1.234567895E+99", ENG, 9, "-1.2345678 99"},
        // SCI and ENG 8 and 9: rounded at n places, then cut to the eight
        // positions, so nothing rounds at the last digit shown and no carry
        // comes from a digit that is cut.
        {"1.414213562", SCI, 9, " 1.4142135 00"},
        {"9.999999999", SCI, 9, " 9.9999999 00"},
        {"9999999999", SCI, 9, " 9.9999999 09"},
        {"-0.9999999999", SCI, 9, "-9.9999999-01"},
        {"-9.99999995E-42", SCI, 8, "-9.9999999-42"},
        {"9.99999995E+98", ENG, 9, " 999.99999 96"},
        {"9.999999951", SCI, 8, " 9.9999999 00"},
        {"-1.234567851E-7", SCI, 8, "-1.2345678-07"},
        {"450961868", ENG, 8, " 450.96186 06"},
        {"0.6666666667", ENG, 9, " 666.66666-03"},
        {"-99999.99999", ENG, 9, "-99.999999 03"},
        {"450961868.5", ENG, 8, " 450.96186 06"},
        // Trailing zeros are dropped from all the digits before the cut, so
        // a cut can end on a zero.
        {"1.000000012", ENG, 9, " 1.0000000 00"},
        {"12.00000012", ENG, 8, " 12.000000 00"},
        // A count above 9 acts as 9.
        {"1.414213562", SCI, 12, " 1.4142135 00"},
        {"0.6666666667", ENG, 15, " 666.66666-03"},
        {"-9.999999999E99", SCI, 10, "-9.9999999 99"},
    };
    for (const Row& r : rows) {
        setFormat(m, r.fmt, r.n);
        EXPECT_EQ(General::FNum(m, Decimal::read(QString::fromLatin1(r.x)), false),
                  QString::fromLatin1(r.display))
            << r.x << " fmt " << r.fmt << " n " << r.n;
    }
}

TEST_F(NumberFormat, EntryForm) {
    struct Row {
        const char* entry;
        bool exponent;
        const char* shown;
    };
    const Row rows[] = {
        {"+123", false, " 123_      "},
        {"+007", false, " 7_        "},
        {"-0.5", false, "-0.5_       "},
        {"+1234.5", false, " 1,234.5_    "},
        {"+1E+", true, " 1        _ "},
        {"+1.5E-3", true, " 1.5      -3_"},
        {"+12.34E+05", true, " 12.34     05"},
        // Beyond the table: empty integer, ten digits, the comma decimal, an
        // exponent key pressed before any exponent text.
        {"+", false, " 0_        "},
        {"+.5", false, " 0.5_       "},
        {"-1234567890", false, "-1,234,567,890"},
        {"+1,5", false, " 1.5_       "},
        {"+25", true, " 25       _ "},
        {"-3E-123", true, "-3       -123"},
    };
    for (const Row& r : rows) {
        m.setFlag(Flags::ExponentEntry, r.exponent);
        EXPECT_EQ(General::EditNumPrep(m, QStringLiteral("r\x80") + QString::fromLatin1(r.entry)),
                  QString::fromLatin1(r.shown))
            << r.entry;
    }
}

TEST_F(NumberFormat, EntryFormUsesTheCalculatorMarks) {
    m.setFlag(Flags::DecimalPoint, false);
    EXPECT_EQ(General::EditNumPrep(m, QStringLiteral("r\x80+1234.5")), " 1.234,5_    ");
    m.setFlag(Flags::Grouping, false);
    EXPECT_EQ(General::EditNumPrep(m, QStringLiteral("r\x80+1234.5")), " 1234,5_    ");
}

TEST_F(NumberFormat, NumBuildWritesTextQuotedAndNumbersByFormat) {
    EXPECT_EQ(General::NumBuild(m, Cell::text("HELLO"), false), "\"HELLO\"");
    EXPECT_EQ(General::NumBuild(m, QString(), false), "\"\"");
    EXPECT_EQ(General::NumBuild(m, Cell::number(1234.5), false), "1,234.5000");
    EXPECT_EQ(General::NumBuild(m, Cell::number(1234.5), true), "+1.234500000E+03");
    EXPECT_EQ(General::NumBuild(m, Cell::zero(), false), "0.0000");
    // SCI ignores the digit count and the radix flags: all ten digits.
    setFormat(m, SCI, 2);
    m.setFlag(Flags::DecimalPoint, false);
    EXPECT_EQ(General::NumBuild(m, Cell::number(123456), false), "+1.234560000E+05");
    setFormat(m, ENG, 2);
    EXPECT_EQ(General::NumBuild(m, Cell::number(-123456), false), "-123,E+03");
}

// Every format and digit count, for numbers of every kind: no crash, and the
// display form always has its 11 or 12 positions plus the marks.
TEST_F(NumberFormat, AnyValueGivesAWellFormedDisplay) {
    std::mt19937_64 rng(12345);
    std::vector<double> values = {0.0,
                                  -0.0,
                                  INFINITY,
                                  -INFINITY,
                                  NAN,
                                  std::numeric_limits<double>::denorm_min(),
                                  -std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::max(),
                                  -std::numeric_limits<double>::max(),
                                  9999999999.0,
                                  9999999999.999,
                                  9.99999995e99,
                                  9.9999999e99,
                                  1e-99,
                                  9.99999e-100};
    for (int i = 0; i < 400; ++i) {
        uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(v);
        values.push_back(std::ldexp(double(rng() % 1000000) / 1000.0, int(rng() % 80) - 40));
    }
    // As registers hold them (what no register holds reads as zero), and
    // beyond every range.
    std::vector<Decimal> numbers = {Decimal::overflow(false), Decimal::overflow(true)};
    for (double v : values)
        numbers.push_back(Decimal::read(NumberText::registerForm(v)));
    for (int f = FIX; f <= BOTH; ++f) {
        for (int n = 0; n <= 15; ++n) {
            setFormat(m, Fmt(f), n);
            for (bool point : {true, false}) {
                m.setFlag(Flags::DecimalPoint, point);
                for (const Decimal& v : numbers) {
                    const QString shown = General::FNum(m, v, false);
                    const QString compact = General::FNum(m, v, true);
                    qsizetype marks = shown.count(QLatin1Char('.')) + shown.count(QLatin1Char(','));
                    const qsizetype positions = shown.size() - marks;
                    ASSERT_TRUE(positions == 11 || positions == 12)
                        << v.registerForm().toStdString() << " f " << f << " n " << n << " ["
                        << shown.toStdString() << "]";
                    ASSERT_FALSE(compact.contains(QLatin1Char(' ')));
                    ASSERT_FALSE(compact.isEmpty());
                }
            }
        }
    }
}
