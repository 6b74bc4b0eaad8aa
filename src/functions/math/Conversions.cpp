#include "core/Cell.h"
#include "core/ErrorCode.h"
#include "core/Machine.h"
#include "core/WideDecimal.h"
#include "functions/Frame.h"
#include "functions/math/AngleMath.h"
#include "functions/math/MathFns.h"
#include "functions/math/MathFunction.h"

#include <cstdint>

// Angle, coordinate, time and base conversions.
namespace BuildFns {

namespace {

using MathFunction::Descriptor;
using MathFunction::Ending;
using MathFunction::run;

constexpr int L = VarsCalculator::L;
constexpr int X = VarsCalculator::X;
constexpr int Y = VarsCalculator::Y;

int degreesToRadians(const Machine&, const Decimal& x, const Decimal&, Decimal& v) {
    v = AngleMath::degreesToRadians(x);
    return 0;
}

int radiansToDegrees(const Machine&, const Decimal& x, const Decimal&, Decimal& v) {
    v = AngleMath::radiansToDegrees(x);
    return 0;
}

// The fields of an H.MMSS value's magnitude: the whole hours, the two digits
// of the minutes, and the seconds with their fraction (the digits after).
struct HmsFields {
    WideDecimal hours, minutes, seconds;
};

HmsFields fieldsOf(const Decimal& hms) {
    const WideDecimal a = WideDecimal(hms).abs();
    const WideDecimal hours = a.trunc();
    const WideDecimal t = (a - hours) * 100;
    const WideDecimal minutes = t.trunc();
    return {hours, minutes, (t - minutes) * 100};
}

// The seconds an H.MMSS value stands for, exactly. Minutes and seconds of 60
// and more count as they stand (1.75 is 1 h 75 min); the sign carries through.
WideDecimal secondsOf(const Decimal& hms) {
    const HmsFields f = fieldsOf(hms);
    const WideDecimal seconds = f.hours * 3600 + f.minutes * 60 + f.seconds;
    return hms.isNegative() ? -seconds : seconds;
}

// A number of seconds in the H.MMSS form, exactly: whole hours, whole minutes
// below 60, and the seconds left with their fraction.
WideDecimal hmsOf(const WideDecimal& seconds) {
    // v = q × unit + rest, 0 <= rest < unit. The quotient is cut from 27
    // digits, so a whole one can come out one short or one over.
    auto split = [](const WideDecimal& v, int unit, WideDecimal& rest) {
        WideDecimal q = (v / unit).trunc();
        rest = v - q * unit;
        if (rest < 0) {
            q = q - 1;
            rest = rest + unit;
        } else if (rest >= unit) {
            q = q + 1;
            rest = rest - unit;
        }
        return q;
    };
    WideDecimal rest;
    WideDecimal left;
    const WideDecimal hours = split(seconds.abs(), 3600, rest);
    const WideDecimal minutes = split(rest, 60, left);
    const WideDecimal hms = hours + minutes / 100 + left / 10000;
    return seconds.isNegative() ? -hms : hms;
}

// An H.MMSS value as a register keeps it can read 60 seconds or 60 minutes
// where the exact time lies just below a whole minute or hour (1/3 h is 19 min
// 59.9999988 s, kept as 0.1960000000). Carries such fields on, so the value
// reads as the time it stands for (0.2).
Decimal carrySixties(const Decimal& hms) {
    if (hms.isZero() || hms.exponent() >= Decimal::kDigits - 1) return hms;
    HmsFields f = fieldsOf(hms);
    if (f.seconds < 60 && f.minutes < 60) return hms;
    if (f.seconds >= 60) {
        f.seconds = f.seconds - 60;
        f.minutes = f.minutes + 1;
    }
    if (f.minutes >= 60) {
        f.minutes = f.minutes - 60;
        f.hours = f.hours + 1;
    }
    const WideDecimal carried = f.hours + f.minutes / 100 + f.seconds / 10000;
    return (hms.isNegative() ? -carried : carried).rounded();
}

// The H.MMSS form keeps the decimals that X has: X's ten digits fix the time
// only to that place, and a finer result would show the rounding of X instead
// of the time (8 minutes are 0.1333333333 h, 7 min 59.99999988 s, shown 0.08).
int toHms(const Machine&, const Decimal& x, const Decimal&, Decimal& v) {
    const int place = x.exponent() - (Decimal::kDigits - 1);
    v = carrySixties(hmsOf(WideDecimal(x) * 3600).rounded(place));
    return 0;
}

int toHours(const Machine&, const Decimal& x, const Decimal&, Decimal& v) {
    v = (secondsOf(x) / 3600).rounded();
    return 0;
}

int hmsAdd(const Machine&, const Decimal& x, const Decimal& y, Decimal& v) {
    v = carrySixties(hmsOf(secondsOf(y) + secondsOf(x)).rounded());
    return 0;
}

int hmsDifference(const Machine&, const Decimal& x, const Decimal& y, Decimal& v) {
    v = carrySixties(hmsOf(secondsOf(y) - secondsOf(x)).rounded());
    return 0;
}

Decimal withSignOf(const Decimal& x, std::int64_t magnitude) {
    return x.isNegative() ? -Decimal(magnitude) : Decimal(magnitude);
}

// X's decimal digits read as octal digits; an 8 or a 9 is no octal digit.
int octalToDecimal(const Machine&, const Decimal& x, const Decimal&, Decimal& v) {
    const Decimal a = x.abs();
    if (a > std::int64_t(7777777777) || !a.isInteger()) return ErrorCode::DataError;
    std::int64_t n = a.toInt64();
    std::int64_t value = 0;
    for (std::int64_t place = 1; n > 0; place *= 8, n /= 10) {
        const std::int64_t digit = n % 10;
        if (digit > 7) return ErrorCode::DataError;
        value += digit * place;
    }
    v = withSignOf(x, value);
    return 0;
}

// The number whose decimal digits are X's octal digits.
int decimalToOctal(const Machine&, const Decimal& x, const Decimal&, Decimal& v) {
    const Decimal a = x.abs();
    if (a > 1073741823 || !a.isInteger()) return ErrorCode::DataError;
    std::int64_t n = a.toInt64();
    std::int64_t digits = 0;
    for (std::int64_t place = 1; n > 0; place *= 10, n /= 8)
        digits += (n % 8) * place;
    v = withSignOf(x, digits);
    return 0;
}

const Descriptor kDtoR{.mnemonic = "D-R",
                       .speech = "Degrees to Radians",
                       .compute = degreesToRadians,
                       .ending = Ending::ShowXAlways,
                       .tapePrefix = "=",
                       .tapeSuffix = "rad"};
const Descriptor kRtoD{.mnemonic = "R-D",
                       .speech = "Radians to Degrees",
                       .compute = radiansToDegrees,
                       .tapePrefix = "=",
                       .tapeSuffix = "deg"};
const Descriptor kHms{.mnemonic = "HMS", .speech = "Hour minute second", .compute = toHms};
const Descriptor kHr{.mnemonic = "HR", .speech = "Decimal Hours", .compute = toHours};
const Descriptor kHmsAdd{.mnemonic = "HMS+",
                         .speech = "Hour minute second add",
                         .compute = hmsAdd,
                         .operands = 2,
                         .drop = true};
const Descriptor kHmsDif{.mnemonic = "HMS-",
                         .speech = "Hour minute second difference",
                         .compute = hmsDifference,
                         .operands = 2,
                         .drop = true};
const Descriptor kDec{.mnemonic = "DEC",
                      .speech = "Decimal Conversion",
                      .compute = octalToDecimal,
                      .tapeLeft = "DEC",
                      .tapeSuffix = " d"};
const Descriptor kOct{.mnemonic = "OCT",
                      .speech = "Octal Conversion",
                      .compute = decimalToOctal,
                      .tapeLeft = "OCT",
                      .tapeSuffix = "o"};

// The two coordinate conversions share their frame: both operands tested,
// two results range-tested, LAST X := X, X and Y replaced, three tape lines.
int coordinates(Machine& m, bool execute, const char* mnemonic, const char* title,
                const char* yLabel, const char* xLabel,
                AngleMath::Point (*convert)(const Machine&, const Decimal& x, const Decimal& y)) {
    if (!execute)
        return Frame::preview(m, QString::fromLatin1(mnemonic), QString::fromLatin1(title));
    Frame::resetState(m);
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;
    if (!Frame::isNumber(m, X) || !Frame::isNumber(m, Y))
        return Frame::end(m, ErrorCode::AlphaData);

    AngleMath::Point p = convert(m, Frame::value(m, X), Frame::value(m, Y));
    result = Frame::rangeTest(m, p.x);
    if (result == 0) result = Frame::rangeTest(m, p.y);
    if (result == 0) {
        auto& s = m.calc.Stack;
        s[L] = s[X];
        s[X] = Cell::number(p.x);
        s[Y] = Cell::number(p.y);
    }
    Frame::tape(m, m.calc.Sequence + QLatin1Char(' ') + QString::fromLatin1(title));
    Frame::tape(m, QString::fromUtf8(yLabel), Frame::tapeText(m, Y));
    Frame::tape(m, QString::fromUtf8(xLabel), Frame::tapeText(m, X));
    return Frame::end(m, result);
}

AngleMath::Point polarToRectangular(const Machine& m, const Decimal& radius, const Decimal& angle) {
    return AngleMath::polarToRectangular(radius, angle, AngleMath::unitOf(m));
}

// The angle comes from the quadrant of (X, Y); the origin gives 0.
AngleMath::Point rectangularToPolar(const Machine& m, const Decimal& x, const Decimal& y) {
    return AngleMath::rectangularToPolar(x, y, AngleMath::unitOf(m));
}

}  // namespace

int DtoR(Machine& m, bool execute) {
    return run(m, execute, kDtoR);
}
int RtoD(Machine& m, bool execute) {
    return run(m, execute, kRtoD);
}
int PtoR(Machine& m, bool execute) {
    return coordinates(m, execute, "P-R", "Polar to Rectangular",
                       "  Y = ", "  X = ", polarToRectangular);
}
int RtoP(Machine& m, bool execute) {
    return coordinates(m, execute, "R-P", "Rectangular to Polar",
                       "  ø = ", "  r = ", rectangularToPolar);
}
int HMS(Machine& m, bool execute) {
    return run(m, execute, kHms);
}
int HR(Machine& m, bool execute) {
    return run(m, execute, kHr);
}
int HMSADD(Machine& m, bool execute) {
    return run(m, execute, kHmsAdd);
}
int HMSDIF(Machine& m, bool execute) {
    return run(m, execute, kHmsDif);
}
int DEC(Machine& m, bool execute) {
    return run(m, execute, kDec);
}
int OCT(Machine& m, bool execute) {
    return run(m, execute, kOct);
}

}  // namespace BuildFns
