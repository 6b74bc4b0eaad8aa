#include "functions/math/MathFixture.h"

#include <random>
#include <string>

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
        {"sci3_decimal_half", kSci, 3, 1.2345, 1.235, "1.235E+00"},
        {"fix4_just_below_a_half", kFix, 4, 0.0001499999999, 0.0001, "0.0001"},
        {"fix9_nine_integer_digits", kFix, 9, 123456789.1, 123456789.1, "123,456,789.1"},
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

// The exact value of a number as digits: ±digits × 10^last, no leading or
// trailing zeros (zero is empty digits). Kept in text so that the check
// below shares nothing with the formatter's arithmetic.
struct Exact {
    bool negative = false;
    std::string digits;
    int last = 0;

    static Exact of(bool negative, std::string digits, int last) {
        const size_t lead = digits.find_first_not_of('0');
        digits.erase(0, lead == std::string::npos ? digits.size() : lead);
        while (!digits.empty() && digits.back() == '0') {
            digits.pop_back();
            ++last;
        }
        return {negative && !digits.empty(), digits, digits.empty() ? 0 : last};
    }
    friend bool operator==(const Exact&, const Exact&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Exact& e) {
        return os << (e.negative ? "-" : "+") << (e.digits.empty() ? "0" : e.digits) << "E"
                  << e.last;
    }
};

// digits[0] stands for 10^first: rounded at 10^place, half away from zero,
// by looking at the first digit dropped.
Exact roundedAt(bool negative, const std::string& digits, int first, int place) {
    const int keep = first - place + 1;
    if (keep >= int(digits.size()))
        return Exact::of(negative, digits, first - int(digits.size()) + 1);
    if (keep < 0) return Exact::of(negative, "", 0);
    std::string kept = "0" + digits.substr(0, size_t(keep));
    if (digits[size_t(keep)] >= '5') {
        size_t i = kept.size() - 1;
        while (kept[i] == '9')
            kept[i--] = '0';
        ++kept[i];
    }
    return Exact::of(negative, kept, place);
}

// A compact text with "." and ",": the value it writes, and its parts.
struct Parsed {
    Exact value;
    std::string intDigits, fracDigits;
    bool hasExponent = false;
    int exponent = 0;
};

Parsed parse(const QString& compact) {
    std::string t = compact.toStdString();
    Parsed p;
    const bool negative = !t.empty() && t[0] == '-';
    if (negative) t.erase(0, 1);
    const size_t e = t.find('E');
    if (e != std::string::npos) {
        p.hasExponent = true;
        p.exponent = std::stoi(t.substr(e + 1));
        t.erase(e);
    }
    const size_t dot = t.find('.');
    for (char c : t.substr(0, dot))
        if (c != ',') p.intDigits += c;
    p.fracDigits = dot == std::string::npos ? std::string() : t.substr(dot + 1);
    p.value =
        Exact::of(negative, p.intDigits + p.fracDigits, p.exponent - int(p.fracDigits.size()));
    return p;
}

// Random ten-digit numbers across the range and a little beyond, in every
// format and digit count: the display shows the number rounded once, half
// away from zero, at the place the format gives; the display and compact
// forms show the same digits; and RND keeps exactly the value shown.
TEST(Rounding, ShownDigitsAreTheExactRoundingAndRndKeepsThem) {
    TestMachine t;
    Machine& m = *t;
    m.setFlag(Flags::Printer, false);
    std::mt19937_64 rng(41);
    const auto digit = [&] { return char('0' + rng() % 10); };
    for (int i = 0; i < 600; ++i) {
        // Plain digits, a half or just below one at some place, or a run of
        // nines that carries.
        std::string digits(1, char('1' + rng() % 9));
        const int tail = int(rng() % 9) + 1;
        while (int(digits.size()) < 10 - tail)
            digits += digit();
        switch (rng() % 4) {
            case 0:
                digits += '5' + std::string(size_t(tail - 1), '0');
                break;
            case 1:
                digits += '4' + std::string(size_t(tail - 1), '9');
                break;
            case 2:
                digits += std::string(size_t(tail), '9');
                break;
            default:
                while (digits.size() < 10)
                    digits += digit();
        }
        if (rng() % 8 == 0)
            digits = std::string(10 - size_t(tail), '9') + digits.substr(0, size_t(tail));
        const bool negative = rng() % 2;
        const int first = int(rng() % 205) - 102;
        const std::string payload = std::string(negative ? "-" : "+") + digits[0] + "." +
                                    digits.substr(1) + "E" + std::to_string(first);
        const Decimal x = Decimal::read(QString::fromStdString(payload));
        ASSERT_EQ(x.mantissa(), std::stoull(digits));
        const bool below = first < -99;
        const bool above = first > 99 || (first == 99 && digits > "9999999900");

        for (Format format : {kFix, kSci, kEng}) {
            for (int n = 0; n <= 9; ++n) {
                SCOPED_TRACE(payload + " format " + std::to_string(format) + " n " +
                             std::to_string(n));
                setDisplay(m, format, n);
                const QString display = General::FNum(m, x, false);
                const QString compact = General::FNum(m, x, true);
                const Parsed shown = parse(compact);
                SCOPED_TRACE(compact.toStdString());

                // The format written, and the value: rounded at the place of
                // the last digit the format shows (FIX: n decimals as far as
                // the ten positions go; SCI and ENG: n + 1 significant digits
                // up to eight), zero below the range, nines above it.
                const int sciDecimals = std::min(n, 7);
                const bool fix = format == kFix && (below || (!above && first >= -n && first <= 9));
                const bool eng = format == kEng && !above;
                Exact expected;
                if (below) {
                    expected = Exact::of(false, "", 0);
                } else if (above) {
                    expected = Exact::of(negative, std::string(size_t(sciDecimals) + 1, '9'),
                                         99 - sciDecimals);
                } else if (fix) {
                    const int decimals = std::min(n, 10 - std::max(1, first + 1));
                    expected = roundedAt(negative, digits, first, -decimals);
                    EXPECT_EQ(int(shown.fracDigits.size()), decimals);
                } else {
                    expected = roundedAt(negative, digits, first, first - sciDecimals);
                }
                EXPECT_EQ(shown.value, expected);
                EXPECT_EQ(compact.startsWith(QLatin1Char('-')), negative);
                EXPECT_EQ(shown.hasExponent, !fix);
                if (eng) {
                    EXPECT_EQ(shown.exponent % 3, 0);
                    EXPECT_TRUE(shown.fracDigits.empty() || shown.fracDigits.back() != '0');
                } else if (!fix) {
                    EXPECT_EQ(shown.intDigits.size(), 1u);
                    EXPECT_EQ(int(shown.fracDigits.size()),
                              shown.exponent >= 100 ? std::min(sciDecimals, 6) : sciDecimals);
                }

                // The display shows the same text, laid out.
                QString laidOut = display;
                laidOut.remove(QLatin1Char(' '));
                QString written = compact;
                written.remove(QLatin1Char('E')).remove(QLatin1Char('+'));
                EXPECT_EQ(laidOut, written);

                // RND keeps the value shown.
                m.calc.Stack[X] = Cell::number(x);
                ASSERT_EQ(press(m, "RND"), 0);
                QString shownText = compact;
                shownText.remove(QLatin1Char(','));
                EXPECT_EQ(Cell::decimal(m.calc.Stack[X]), Decimal::read(shownText));
            }
        }
    }
}

}  // namespace
