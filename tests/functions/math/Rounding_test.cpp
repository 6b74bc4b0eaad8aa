#include "core/ErrorCode.h"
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

// RND keeps X as the display shows it, rounded at the format's places and cut
// where the display has no room for all of its digits, and stores the
// register form of that value.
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
        {"sci9_cuts_after_seven_decimals", kSci, 9, 1.234567891, 1.2345678, "1.2345678E+00"},
        {"sci9_root_two", kSci, 9, 1.414213562, 1.4142135, "1.4142135E+00"},
        {"sci9_cut_never_carries", kSci, 9, 9.999999951, 9.9999999, "9.9999999E+00"},
        {"sci8_cut_after_rounding_up", kSci, 8, 1.234567851, 1.2345678, "1.2345678E+00"},
        {"sci7_carry", kSci, 7, 9.999999951, 10, "1.0000000E+01"},
        {"sci3_decimal_half", kSci, 3, 1.2345, 1.235, "1.235E+00"},
        {"fix4_just_below_a_half", kFix, 4, 0.0001499999999, 0.0001, "0.0001"},
        {"fix9_nine_integer_digits", kFix, 9, 123456789.1, 123456789.1, "123,456,789.1"},
        {"eng2", kEng, 2, 12345, 12300, "12.3E+03"},
        {"eng3_small", kEng, 3, -0.000123456, -0.0001235, "-123.5E-06"},
        {"eng9_two_thirds", kEng, 9, 2.0 / 3, 0.66666666, "666.66666E-03"},
        {"eng8_cut", kEng, 8, 450961868, 450961860, "450.96186E+06"},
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

// At the top of the range the display may round a number held into 1E100
// (9.9999999E99 shows 1.000000 100 in SCI 6): RND keeps what is shown, a
// result like any other, and so beyond the range: OUT OF RANGE with X as it
// was, or the largest magnitude while flag 24 is set. No register holds 1E100.
TEST(Rounding, RndAtTheTopOfTheRangeIsRangeTested) {
    const struct {
        const char* name;
        Format format;
        int digits;
        double x;
    } cases[] = {
        {"sci6", kSci, 6, 9.9999999e99},
        {"fix4", kFix, 4, 9.9999999e99},
        {"eng3_negative", kEng, 3, -9.99995e99},
    };
    for (const auto& c : cases) {
        for (const bool clamp : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (clamp ? " flag 24 set" : " flag 24 clear"));
            TestMachine t;
            Machine& m = *t;
            prepare(m, clamp ? kClamp : kDeg);
            setDisplay(m, c.format, c.digits);
            setStack(m, 7, c.x, 2);
            if (clamp) {
                ASSERT_EQ(press(m, "RND"), 0);
                EXPECT_EQ(payload(m, X), reg(std::copysign(9.999999999e99, c.x)));
                EXPECT_EQ(payload(m, L), reg(c.x));
            } else {
                EXPECT_EQ(press(m, "RND"), ErrorCode::OutOfRange);
                EXPECT_EQ(payload(m, X), reg(c.x));
                EXPECT_EQ(payload(m, L), reg(7));
            }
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
    // Appended, not "0" + a string: GCC 12 warns falsely of an overlapping
    // copy in that operator at -O2.
    std::string kept = std::string("0").append(digits, 0, size_t(keep));
    if (digits[size_t(keep)] >= '5') {
        size_t i = kept.size() - 1;
        while (kept[i] == '9')
            kept[i--] = '0';
        ++kept[i];
    }
    return Exact::of(negative, kept, place);
}

// The digits of e from 10^high down to 10^low.
std::string digitsOf(const Exact& e, int high, int low) {
    const int first = e.last + int(e.digits.size()) - 1;
    std::string out;
    for (int place = high; place >= low; --place) {
        const int i = first - place;
        out += i >= 0 && i < int(e.digits.size()) ? e.digits[size_t(i)] : '0';
    }
    return out;
}

// A compact text taken apart: the sign, the digits before and after the radix
// mark (grouping marks dropped) and the exponent.
struct Text {
    bool negative = false;
    std::string intDigits, fracDigits;
    bool hasExponent = false;
    int exponent = 0;

    friend bool operator==(const Text&, const Text&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Text& t) {
        os << (t.negative ? "-" : "") << t.intDigits << "." << t.fracDigits;
        if (t.hasExponent) os << "E" << t.exponent;
        return os;
    }
    // The number the text writes, as a register payload.
    QString payload() const {
        return QString::fromStdString(std::string(negative ? "-" : "+") + intDigits + "." +
                                      fracDigits + "E" + std::to_string(exponent));
    }
};

Text parse(const QString& compact, char radix, char group) {
    std::string t = compact.toStdString();
    Text p;
    p.negative = !t.empty() && t[0] == '-';
    if (p.negative) t.erase(0, 1);
    const size_t e = t.find('E');
    if (e != std::string::npos) {
        p.hasExponent = true;
        p.exponent = std::stoi(t.substr(e + 1));
        t.erase(e);
    }
    const size_t mark = t.find(radix);
    for (char c : t.substr(0, mark))
        if (c != group) p.intDigits += c;
    p.fracDigits = mark == std::string::npos ? std::string() : t.substr(mark + 1);
    return p;
}

// The text the display writes for ±digits × 10^(first - 9), worked out apart
// from the formatter: the number is rounded once, half away from zero, at n
// places (n above 9 acting as 9), in FIX after the point, in SCI and ENG after
// the first digit, and ENG then moves the point to an exponent that is a
// multiple of three, dropping trailing zeros. Zero below the range, the nines
// above it. The digit area then cuts the fraction to the positions left beside
// the integer digits: 10 without an exponent, 8 with two exponent digits, 7
// with three.
Text model(bool negative, const std::string& digits, int first, Format format, int n) {
    const int places = std::min(n, 9);
    const bool below = first < -99;
    const bool above = first > 99 || (first == 99 && digits > "9999999900");
    const bool fix = format == kFix && (below || (!above && first >= -n && first <= 9));
    const Format written = fix ? kFix : format == kEng && !above ? kEng : kSci;

    Exact v;
    if (above)
        v = Exact::of(negative, std::string(size_t(places) + 1, '9'), 99 - places);
    else if (fix && !below)
        v = roundedAt(negative, digits, first, -places);
    else if (!below)
        v = roundedAt(negative, digits, first, first - places);
    const int vFirst = v.digits.empty() ? 0 : v.last + int(v.digits.size()) - 1;

    Text t;
    t.negative = negative;
    t.hasExponent = written != kFix;
    switch (written) {
        case kFix:
            t.intDigits = digitsOf(v, std::max(0, vFirst), 0);
            t.fracDigits = digitsOf(v, -1, -places);
            break;
        case kSci:
            t.exponent = vFirst;
            t.intDigits = digitsOf(v, vFirst, vFirst);
            t.fracDigits = digitsOf(v, vFirst - 1, vFirst - places);
            break;
        case kEng:
            t.exponent = vFirst - ((vFirst % 3) + 3) % 3;
            t.intDigits = digitsOf(v, vFirst, t.exponent);
            if (!v.digits.empty() && v.last < t.exponent)
                t.fracDigits = digitsOf(v, t.exponent - 1, v.last);
            break;
    }
    const int positions = !t.hasExponent ? 10 : std::abs(t.exponent) >= 100 ? 7 : 8;
    const int room = std::max(0, positions - int(t.intDigits.size()));
    if (int(t.fracDigits.size()) > room) t.fracDigits.resize(size_t(room));
    return t;
}

// Random ten-digit numbers across the range and a little beyond, in every
// format, digit count and mark setting: the text matches the model above, the
// display and compact forms show the same digits, and RND keeps exactly the
// value shown (one rounded into 1E100 is beyond the range: X stays).
TEST(Rounding, ShownDigitsAreTheExactRoundingAndRndKeepsThem) {
    TestMachine t;
    Machine& m = *t;
    m.setFlag(Flags::Printer, false);
    std::mt19937_64 rng(47);
    const auto digit = [&] { return char('0' + rng() % 10); };
    for (int i = 0; i < 600; ++i) {
        // Plain digits, a half or just below one at some place, or a run of
        // nines that carries; now and then nines in front, or zeros that a
        // cut may end on.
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
        switch (rng() % 8) {
            case 0:
                digits = std::string(10 - size_t(tail), '9') + digits.substr(0, size_t(tail));
                break;
            case 1:
                digits.replace(1, 6, "000000");
                break;
            default:
                break;
        }
        const bool negative = rng() % 2;
        const int first = int(rng() % 205) - 102;
        const std::string payload = std::string(negative ? "-" : "+") + digits[0] + "." +
                                    digits.substr(1) + "E" + std::to_string(first);
        const Decimal x = Decimal::read(QString::fromStdString(payload));
        ASSERT_EQ(x.mantissa(), std::stoull(digits));
        const bool point = rng() % 2;
        const bool grouping = rng() % 2;
        m.setFlag(Flags::DecimalPoint, point);
        m.setFlag(Flags::Grouping, grouping);
        const char radix = point ? '.' : ',';
        const char group = grouping ? (point ? ',' : '.') : char(0);

        for (Format format : {kFix, kSci, kEng}) {
            for (int n = 0; n <= 15; ++n) {
                SCOPED_TRACE(payload + " format " + std::to_string(format) + " n " +
                             std::to_string(n) + (point ? " point" : " comma") +
                             (grouping ? " grouped" : ""));
                setDisplay(m, format, n);
                const QString display = General::FNum(m, x, false);
                const QString compact = General::FNum(m, x, true);
                SCOPED_TRACE(compact.toStdString());
                const Text expected = model(negative, digits, first, format, n);
                EXPECT_EQ(parse(compact, radix, group), expected);

                // The display shows the same text, laid out.
                QString laidOut = display;
                laidOut.remove(QLatin1Char(' '));
                QString written = compact;
                written.remove(QLatin1Char('E')).remove(QLatin1Char('+'));
                EXPECT_EQ(laidOut, written);

                // RND keeps the value shown.
                m.calc.Stack[X] = Cell::number(x);
                const Decimal shown = Decimal::read(expected.payload());
                if (shown.range() == Decimal::Range::Above) {
                    ASSERT_EQ(press(m, "RND"), ErrorCode::OutOfRange);
                    EXPECT_EQ(Cell::decimal(m.calc.Stack[X]), x);
                } else {
                    ASSERT_EQ(press(m, "RND"), 0);
                    EXPECT_EQ(Cell::decimal(m.calc.Stack[X]), shown);
                }
            }
        }
    }
}

}  // namespace
