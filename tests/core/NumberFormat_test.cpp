#include "core/NumberFormat.h"
#include "core/Cell.h"
#include "core/Flags.h"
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
        double x;
        Fmt fmt;
        int n;
        bool radixPoint;
        bool grouping;
        const char* display;
        const char* compact;
    };
    const Row rows[] = {
        {0, FIX, 4, true, true, " 0.0000     ", "0.0000"},
        {1234.5, FIX, 4, true, true, " 1,234.5000  ", "1,234.5000"},
        {1234.5, FIX, 2, false, true, " 1.234,50    ", "1.234,50"},
        {1234.5, FIX, 2, true, false, " 1234.50    ", "1234.50"},
        {2.0 / 3, FIX, 4, true, true, " 0.6667     ", "0.6667"},
        {12, FIX, 0, true, true, " 12.        ", "12."},
        {0.5, FIX, 0, true, true, " 5.       -01", "5.E-01"},
        {0.00001234, FIX, 4, true, true, " 1.2340   -05", "1.2340E-05"},
        {2e10, FIX, 2, true, true, " 2.00      10", "2.00E+10"},
        {9999999999, FIX, 4, true, true, " 9,999,999,999.", "9,999,999,999."},
        {1234567.891, FIX, 9, true, true, " 1,234,567.891", "1,234,567.891"},
        {123456, SCI, 2, true, true, " 1.23      05", "1.23E+05"},
        {1.5, SCI, 9, true, true, " 1.5000000 00", "1.5000000E+00"},
        {1.23456789, SCI, 9, true, true, " 1.2345678 00", "1.2345678E+00"},
        {0.0123, ENG, 2, true, true, " 12.3     -03", "12.3E-03"},
        {-432.1, ENG, 3, true, true, "-432.1     00", "-432.1E+00"},
        {5, ENG, 2, true, true, " 5.        00", "5.E+00"},
        {0.001, ENG, 3, true, true, " 1.       -03", "1.E-03"},
        {1e150, FIX, 4, true, true, " 9.9999    99", "9.9999E+99"},
        {-1e-120, FIX, 4, true, true, "-0.0000     ", "-0.0000"},
        // Beyond the table: the companion examples and the edge cases.
        {1234.56789, FIX, 4, true, true, " 1,234.5679  ", "1,234.5679"},
        {123456, SCI, 4, true, true, " 1.2346    05", "1.2346E+05"},
        {-0.0015, FIX, 4, true, true, "-0.0015     ", "-0.0015"},
        {12345.678, ENG, 3, true, true, " 12.35     03", "12.35E+03"},
        {5, FIX, 0, true, true, " 5.         ", "5."},
        {-0.0, FIX, 4, true, true, " 0.0000     ", "0.0000"},
        {0, ENG, 2, true, true, " 0.        00", "0.E+00"},
        {0.00009, FIX, 4, true, true, " 9.0000   -05", "9.0000E-05"},
        {9999999999.5, FIX, 4, true, true, " 1.0000    10", "1.0000E+10"},
        {9.9999999e99, SCI, 6, true, true, " 1.000000 100", "1.000000E+100"},
        {1e100, ENG, 2, true, true, " 9.99      99", "9.99E+99"},
        {-INFINITY, FIX, 0, true, true, "-9.        99", "-9.E+99"},
        {123456789.0, SCI, 8, true, true, " 1.2345678 08", "1.2345678E+08"},
        {1.000000001, SCI, 8, true, true, " 1.0000000 00", "1.0000000E+00"},
        {1234567.5, FIX, 4, false, true, " 1.234.567,500", "1.234.567,500"},
        {1234567.5, FIX, 4, false, false, " 1234567,500", "1234567,500"},
        {-1234.5, ENG, 1, false, true, "-1,2       03", "-1,2E+03"},
        {1e-99, ENG, 4, true, true, " 1.       -99", "1.E-99"},
        {0.05, ENG, 4, true, true, " 50.      -03", "50.E-03"},
        {2.5, BOTH, 4, true, true, " 2.5000    00", "2.5000E+00"},
        {NAN, FIX, 4, true, true, " 0.0000     ", "0.0000"},
    };
    for (const Row& r : rows) {
        setFormat(m, r.fmt, r.n);
        m.setFlag(Flags::DecimalPoint, r.radixPoint);
        m.setFlag(Flags::Grouping, r.grouping);
        EXPECT_EQ(General::FNum(m, r.x, false), QString::fromLatin1(r.display))
            << r.x << " fmt " << r.fmt << " n " << r.n;
        EXPECT_EQ(General::FNum(m, r.x, true), QString::fromLatin1(r.compact))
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

// Every format and digit count, for values of every kind: no crash, and the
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
    for (int f = FIX; f <= BOTH; ++f) {
        for (int n = 0; n <= 15; ++n) {
            setFormat(m, Fmt(f), n);
            for (bool point : {true, false}) {
                m.setFlag(Flags::DecimalPoint, point);
                for (double v : values) {
                    const QString shown = General::FNum(m, v, false);
                    const QString compact = General::FNum(m, v, true);
                    qsizetype marks = shown.count(QLatin1Char('.')) + shown.count(QLatin1Char(','));
                    const qsizetype positions = shown.size() - marks;
                    ASSERT_TRUE(positions == 11 || positions == 12)
                        << v << " f " << f << " n " << n << " [" << shown.toStdString() << "]";
                    ASSERT_FALSE(compact.contains(QLatin1Char(' '))) << v;
                    ASSERT_FALSE(compact.isEmpty()) << v;
                }
            }
        }
    }
}
