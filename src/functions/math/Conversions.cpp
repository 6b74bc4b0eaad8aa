#include "core/Cell.h"
#include "core/ErrorCode.h"
#include "core/Machine.h"
#include "core/NumberText.h"
#include "core/StackOps.h"
#include "functions/Frame.h"
#include "functions/math/AngleMath.h"
#include "functions/math/DecimalRound.h"
#include "functions/math/MathFns.h"
#include "functions/math/MathFunction.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>

// Angle, coordinate, time and base conversions.
namespace BuildFns {

namespace {

using MathFunction::Descriptor;
using MathFunction::Ending;
using MathFunction::run;

constexpr int L = VarsCalculator::L;
constexpr int X = VarsCalculator::X;
constexpr int Y = VarsCalculator::Y;

int degreesToRadians(const Machine&, double x, double, double& v) {
    v = (x * std::numbers::pi) / 180.0;
    return 0;
}

int radiansToDegrees(const Machine&, double x, double, double& v) {
    v = (x * 180.0) / std::numbers::pi;
    return 0;
}

// An H.MMSS value as a register keeps it can read 60 seconds or 60 minutes
// where the exact time lies just below a whole minute or hour (1/3 h is 19 min
// 59.9999988 s, kept as 0.1960000000). Carries such fields on, so the value
// reads as the time it stands for (0.2).
double carrySixties(double hms) {
    const QString form = NumberText::registerForm(std::fabs(hms));  // +d.dddddddddE+xx
    const std::string digits = form.mid(1, 1).toStdString() + form.mid(3, 9).toStdString();
    const int exponent = std::stoi(form.mid(13).toStdString());
    if (hms == 0.0 || exponent >= 9) return hms;

    std::string hours;
    std::string fraction;
    if (exponent < 0) {
        hours = "0";
        fraction = std::string(size_t(-exponent - 1), '0') + digits;
    } else {
        hours = digits.substr(0, size_t(exponent + 1));
        fraction = digits.substr(size_t(exponent + 1));
    }
    fraction.resize(std::max<size_t>(fraction.size(), 4), '0');
    int minutes = std::stoi(fraction.substr(0, 2));
    int seconds = std::stoi(fraction.substr(2, 2));
    if (seconds < 60 && minutes < 60) return hms;
    if (seconds >= 60) {
        seconds -= 60;
        ++minutes;
    }
    long long wholeHours = std::stoll(hours);
    if (minutes >= 60) {
        minutes -= 60;
        ++wholeHours;
    }
    char mmss[24];
    std::snprintf(mmss, sizeof mmss, "%02d%02d", minutes, seconds);
    const std::string text = std::to_string(wholeHours) + "." + mmss + fraction.substr(4);
    return std::copysign(NumberText::read(QString::fromLatin1(text.c_str())), hms);
}

// The H.MMSS form keeps the decimals that X has: X's ten digits fix the time
// only to that place, and a finer result would show the rounding of X instead
// of the time (8 minutes are 0.1333333333 h, 7 min 59.99999988 s, shown 0.08).
int toHms(const Machine&, double x, double, double& v) {
    v = General::HRtoHMS(x);
    if (x != 0.0 && std::isfinite(v)) v = DecimalRound::toPlace(v, DecimalRound::exponent(x) - 9);
    v = carrySixties(v);
    return 0;
}

int toHours(const Machine&, double x, double, double& v) {
    v = General::HMStoHR(x);
    return 0;
}

int hmsAdd(const Machine&, double x, double y, double& v) {
    v = carrySixties(General::HRtoHMS(General::HMStoHR(x) + General::HMStoHR(y)));
    return 0;
}

int hmsDifference(const Machine&, double x, double y, double& v) {
    v = carrySixties(General::HRtoHMS(General::HMStoHR(y) - General::HMStoHR(x)));
    return 0;
}

double signOf(double x) {
    return x < 0.0 ? -1.0 : x > 0.0 ? 1.0 : 0.0;
}

// X's decimal digits read as octal digits; an 8 or a 9 is no octal digit.
int octalToDecimal(const Machine&, double x, double, double& v) {
    const double a = std::fabs(x);
    if (a > 7777777777.0 || General::Frac(a) != 0.0) return ErrorCode::DataError;
    auto n = static_cast<std::int64_t>(a);
    std::int64_t value = 0;
    for (std::int64_t place = 1; n > 0; place *= 8, n /= 10) {
        const std::int64_t digit = n % 10;
        if (digit > 7) return ErrorCode::DataError;
        value += digit * place;
    }
    v = double(value) * signOf(x);
    return 0;
}

// The number whose decimal digits are X's octal digits.
int decimalToOctal(const Machine&, double x, double, double& v) {
    const double a = std::fabs(x);
    if (a > 1073741823.0 || General::Frac(a) != 0.0) return ErrorCode::DataError;
    auto n = static_cast<std::int64_t>(a);
    std::int64_t digits = 0;
    for (std::int64_t place = 1; n > 0; place *= 10, n /= 8)
        digits += (n % 8) * place;
    v = double(digits) * signOf(x);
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
                void (*convert)(const Machine&, double x, double y, double& newX, double& newY)) {
    if (!execute)
        return Frame::preview(m, QString::fromLatin1(mnemonic), QString::fromLatin1(title));
    Frame::resetState(m);
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;
    if (!Frame::isNumber(m, X) || !Frame::isNumber(m, Y))
        return Frame::end(m, ErrorCode::AlphaData);

    double newX = 0.0;
    double newY = 0.0;
    convert(m, Frame::value(m, X), Frame::value(m, Y), newX, newY);
    result = Frame::rangeTest(m, newX);
    if (result == 0) result = Frame::rangeTest(m, newY);
    if (result == ErrorCode::DataError) return Frame::end(m, ErrorCode::DataError);
    if (result == 0) {
        auto& s = m.calc.Stack;
        s[L] = s[X];
        s[X] = Cell::number(newX);
        s[Y] = Cell::number(newY);
    }
    Frame::tape(m, m.calc.Sequence + QLatin1Char(' ') + QString::fromLatin1(title));
    Frame::tape(m, QString::fromUtf8(yLabel), Frame::tapeText(m, Y));
    Frame::tape(m, QString::fromUtf8(xLabel), Frame::tapeText(m, X));
    return Frame::end(m, result);
}

void polarToRectangular(const Machine& m, double radius, double angle, double& newX, double& newY) {
    const AngleMath::SinCos c = AngleMath::sinCos(m, angle);
    newX = radius * c.cos;
    newY = radius * c.sin;
}

// The angle comes from the quadrant of (X, Y); the origin gives 0.
void rectangularToPolar(const Machine& m, double x, double y, double& newX, double& newY) {
    if (y == 0.0) y = 0.0;  // a -0 payload does not turn 180 into -180
    newX = std::hypot(x, y);
    newY = std::atan2(y, x) / m.DegK();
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
