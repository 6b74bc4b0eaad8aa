/*
 * Compares the calculator's arithmetic, conversion and coordinate functions with reference results
 * computed in quadruple precision. The function lists pair a built-in name and angle mode with a
 * reference formula and with edge and random operands; check stores each pair in the stack, reads
 * it back as exact decimals, presses the function and compares X. The coordinate test does the
 * same for results in both X and Y, and the last test uses fixed texts for operands whose digits
 * cancel. Random operands come from generators with fixed seeds, so the order of the draws decides
 * which values are tested.
 */
#include "functions/math/MathFixture.h"

#include <quadmath.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

// Every arithmetic and conversion function against an independent reference:
// the exact result, computed in quadruple precision (113 bits, libquadmath)
// from the decimal operands as the registers hold them, and rounded to ten
// significant digits, half away from zero. The function's ten-digit result
// must be exactly that value.
using namespace MathFixture;

namespace {

using Quad = __float128;
// atan(1) is a quarter of pi. Taking it in quad precision matters, because a double constant would
// limit every angle reference to 53 bits.
const Quad kPi = 4 * atanq(1);

// v rounded to ten significant digits, half away from zero, as the
// registers round: "d.ddddddddde+XX".
std::string tenDigits(Quad v) {
    char buf[80];
    quadmath_snprintf(buf, sizeof buf, "%.39Qe", fabsq(v));  // beyond Quad's 34 digits
    // buf[1] is the decimal point, so the ten kept digits are buf[0] and buf[2] to buf[10], and
    // buf[11] is the eleventh digit, which decides the rounding.
    std::string digits = std::string(1, buf[0]) + std::string(buf + 2, 9);
    int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    // The text holds the magnitude, so rounding up here is rounding away from zero for both signs.
    if (buf[11] >= '5') {
        int i = 9;
        // A carry runs left through nines: 1.2999999996 has the digits 1299999999 and becomes
        // 1300000000.
        while (i >= 0 && digits[size_t(i)] == '9')
            digits[size_t(i--)] = '0';
        // All ten digits were nines, as in 9.9999999996: the digits become 1000000000 and the
        // exponent goes up by one.
        if (i < 0) {
            // Appended, not "1" + a string: GCC 12 warns falsely of an
            // overlapping copy in that operator at -O2.
            digits = std::string("1").append(digits, 0, 9);
            ++exponent;
        } else {
            ++digits[size_t(i)];
        }
    }
    // The digits and exponent were already taken out of buf, so it can be reused for the result.
    // The exponent gets a sign and at least two digits.
    std::snprintf(buf, sizeof buf, "%s%c.%se%+03d", v < 0 ? "-" : "", digits[0],
                  digits.substr(1).c_str(), exponent);
    return buf;
}

// The exact value of a register's decimal payload (to 113 bits).
Quad exactValue(const Machine& m, int index) {
    // The payload text is parsed directly instead of going through a double, which cannot hold
    // most decimals: 0.1 would bring its binary error into the reference.
    return strtoflt128(payload(m, index).toLatin1().constData(), nullptr);
}

// A random number with ten significant digits, magnitude 10^lo .. 10^hi.
double randomTen(std::mt19937_64& rng, int lo, int hi, bool negative = false) {
    // The lower bound keeps the first digit from being zero, so a drawn number has ten significant
    // digits and is never 0.
    std::uniform_int_distribution<long long> mantissa(1000000000LL, 9999999999LL);
    // The upper bound is inclusive, hence hi - 1: a mantissa below 10 times 10^(hi-1) stays below
    // 10^hi.
    std::uniform_int_distribution<int> exponent(lo, hi - 1);
    const std::string d = std::to_string(mantissa(rng));
    std::string text(negative ? "-" : "");
    // The mantissa 1234567890 with exponent 2 becomes "1.234567890E2".
    text.append(d, 0, 1).append(".").append(d, 1).append("E").append(std::to_string(exponent(rng)));
    return NumberText::read(QString::fromStdString(text));
}

double randomSigned(std::mt19937_64& rng, int lo, int hi) {
    return randomTen(rng, lo, hi, rng() & 1);
}

// The exact decimal of a register value as fixed-point text ("123.4500000").
std::string fixedDecimal(double x) {
    // The register form has its sign at 0, the first digit at 1, the point at 2, nine digits from
    // 3 and the exponent from 13. The sign is dropped, so callers that need it must put it back.
    const std::string form = NumberText::registerForm(fabsq(x)).toStdString();
    const std::string digits = form.substr(1, 1) + form.substr(3, 9);
    const int e = std::stoi(form.substr(13));
    // 0.009 has exponent -3, so two zeros go between the point and the digits: "0.009000000000".
    if (e < 0) return "0." + std::string(size_t(-e - 1), '0') + digits;
    // From exponent 9 on, the ten digits are all in the integer part. The added ".0" keeps a point
    // in the text, which hmsFields searches for.
    if (e >= 9) return digits + std::string(size_t(e - 9), '0') + ".0";
    return digits.substr(0, size_t(e + 1)) + "." + digits.substr(size_t(e + 1));
}

// The parts of an H.MMSS value as magnitudes without a sign. Minutes and seconds may be 60 or
// more, since they are plain digit groups.
struct Fields {
    Quad hours, minutes, seconds;  // seconds with their fraction
};

Fields hmsFields(double x) {
    std::string f = fixedDecimal(x);
    const size_t dot = f.find('.');
    std::string frac = f.substr(dot + 1);
    // A large value can have a single decimal left; padding to four digits keeps the substr calls
    // below in range.
    frac.resize(std::max<size_t>(frac.size(), 4), '0');
    return {strtoflt128(f.substr(0, dot).c_str(), nullptr),
            strtoflt128(frac.substr(0, 2).c_str(), nullptr),
            strtoflt128((frac.substr(2, 2) + "." + frac.substr(4)).c_str(), nullptr)};
}

Quad hoursOf(double hms) {
    const Fields f = hmsFields(hms);
    const Quad h = f.hours + f.minutes / 60 + f.seconds / 3600;
    return hms < 0 ? -h : h;
}

// Decimal hours in the H.MMSS form, ten digits or to the given decimal place,
// a rounded-up 60 seconds or 60 minutes carried on.
Quad hmsOf(Quad hours, int place = 1000) {
    // The work is done on the magnitude and the sign put back at the end, so floorq cuts toward
    // zero for negative times too.
    const Quad a = fabsq(hours);
    Quad h = floorq(a);
    const Quad f = (a - h) * 60;
    Quad m = floorq(f);
    const Quad s = (f - m) * 60;
    Quad v = h + m / 100 + s / 10000;
    // 1000 stands for no extra rounding. Otherwise v goes to the nearest multiple of 10^place, a
    // half going up in magnitude.
    if (place != 1000) {
        const Quad unit = powq(10, Quad(place));
        v = floorq(v / unit + Quad(0.5)) * unit;
    }
    // The carry is decided on the ten digits that would be shown, not on the exact fields.
    // 1.999999999 hours is 59 minutes and 59.9999964 seconds, which rounds to 1.596000000; the 60
    // seconds carry into the minutes, these into the hours, and the result is 2.
    const Fields shown = hmsFields(std::strtod(tenDigits(v).c_str(), nullptr));
    if (shown.seconds >= 60 || shown.minutes >= 60) {
        m += 1;
        if (m >= 60) {
            m = 0;
            h += 1;
        }
        // The seconds were rounded up to a full minute, so none are left to add.
        v = h + m / 100;
    }
    return hours < 0 ? -v : v;
}

// sin and cos of an angle given in units with the quarter turn q: the angle is
// split exactly into a multiple of q and a remainder of at most q / 2.
std::pair<Quad, Quad> sinCosRef(Quad angle, Quad q) {
    // fmodq has no rounding error, so an angle as large as 1E20 loses nothing when whole turns are
    // removed.
    const Quad r = fmodq(angle, 4 * q);
    // The nearest quarter turn, from -4 to 4. For 150 degrees n is 2 and the rest is -30, so case
    // 2 gives a sine of 0.5 and a negative cosine.
    const long long n = llroundq(r / q);
    const Quad a = (r - Quad(n) * q) * (kPi / 2 / q);
    const Quad s = sinq(a), c = cosq(a);
    // The remainder of a negative n is negative or zero in C++; adding 4 and reducing again maps
    // it to 0 to 3.
    switch (((n % 4) + 4) % 4) {
        case 0:
            return {s, c};
        case 1:
            return {c, -s};
        case 2:
            return {-s, -c};
        default:
            return {-c, s};
    }
}

// Radians also get 90 here, so callers have to handle kRad before using the result.
Quad quarterOf(int mode) {
    return mode & kGrad ? 100 : 90;
}

struct Pair {
    double x, y;
};

// ref receives X first and Y second. Two-operand functions work on Y with X, so the references for
// "-" and "/" read y - x and y / x.
struct Function {
    const char* name;
    int mode;
    std::function<Quad(Quad x, Quad y)> ref;
    std::vector<Pair> args;
};

// Whether the ten-digit result r is the exact value rounded (a magnitude
// below 1E-99 is stored as 0).
bool matches(double r, Quad exact) {
    double expected = std::strtod(tenDigits(exact).c_str(), nullptr);
    if (std::fabs(expected) < 1e-99) expected = 0;
    // No tolerance is needed: a double separates neighbouring ten-digit decimals, so an error of
    // one in the last digit already makes the comparison fail.
    return r == expected;
}

std::vector<Pair> ones(std::initializer_list<double> xs) {
    std::vector<Pair> v;
    for (double x : xs)
        v.push_back({x, 0});
    return v;
}

void addRandom(std::vector<Pair>& v, int count, const std::function<Pair()>& gen) {
    for (int i = 0; i < count; ++i)
        v.push_back(gen());
}

std::vector<Function> functions() {
    // All entries below share this generator. Adding, removing or moving one changes the random
    // operands of those after it.
    std::mt19937_64 rng(777);
    // R and P refer to the local rng, which is fine for the gen callbacks because they run before
    // this function returns. The ref functions outlive it and must capture by value only, as those
    // with q and unit do.
    auto R = [&](int lo, int hi) { return randomSigned(rng, lo, hi); };
    auto P = [&](int lo, int hi) { return randomTen(rng, lo, hi); };
    std::vector<Function> f;

    // edge is taken by value, so the 24 random pairs are added to a copy that then moves into the
    // list. The mode is fixed to kDeg since these functions involve no angles.
    auto two = [&](const char* name, std::function<Quad(Quad, Quad)> ref, std::vector<Pair> edge,
                   std::function<Pair()> gen) {
        addRandom(edge, 24, gen);
        f.push_back({name, kDeg, std::move(ref), std::move(edge)});
    };
    // The reference takes X alone and is wrapped to fit the two-argument form; Y is stored as 0.
    auto one = [&](const char* name, int mode, std::function<Quad(Quad)> ref,
                   std::initializer_list<double> edge, std::function<double()> gen) {
        std::vector<Pair> args = ones(edge);
        addRandom(args, 24, [&] { return Pair{gen(), 0}; });
        f.push_back({name, mode, [ref](Quad x, Quad) { return ref(x); }, std::move(args)});
    };

    two(
        "+", [](Quad x, Quad y) { return y + x; },
        {{-1, 1.000000001}, {123456.789, -123456.7891}, {1e-99, 9.999999999e99}, {5e-60, 3e-60}},
        [&] {
            return Pair{R(-30, 30), R(-30, 30)};
        });
    two(
        "-", [](Quad x, Quad y) { return y - x; },
        {{1, 1.000000001}, {2.718281828, 2.718281829}, {-1e50, 1e50}},
        [&] {
            return Pair{R(-30, 30), R(-30, 30)};
        });
    two(
        "*", [](Quad x, Quad y) { return y * x; }, {{3.333333333, 3}, {-1e-49, 1e-49}},
        [&] {
            // Exponents from -49 to 49 keep products and quotients between 1E-98 and 1E98, inside
            // the register range.
            return Pair{R(-49, 49), R(-49, 49)};
        });
    two(
        "/", [](Quad x, Quad y) { return y / x; }, {{3, 1}, {7, -22}, {9.999999999e49, 1e-49}},
        [&] {
            return Pair{R(-49, 49), R(-49, 49)};
        });
    two(
        "Y^X", [](Quad x, Quad y) { return powq(y, x); },
        {{3, -8},
         {1e9, 1.000000001},
         {-1e9, 1.000000001},
         {0.5, 2},
         {99, 10},
         {-3, -2.5},
         {33, -7}},
        [&] {
            // The exponent X lies between 3 and 30 in magnitude and the base between 0.001 and
            // 1000, so the power stays within 1E-90 and 1E90. The drawn base is positive, because
            // a negative one has no real power for a fractional exponent.
            return Pair{R(-1, 0) * 30, P(-3, 3)};
        });
    // Both operands lose their fraction first, so 7.9 MOD 3 is 7 MOD 3 = 1. The result takes the
    // sign of Y.
    two(
        "MOD", [](Quad x, Quad y) { return fmodq(truncq(y), truncq(x)); },
        {{3, 7.9}, {-3, 7}, {2147483647, -2147483648.0}, {7, 1e15}, {3e9, 1e10}},
        [&] {
            return Pair{std::trunc(R(0, 6)) + 1, R(0, 12)};
        });
    two(
        "%", [](Quad x, Quad y) { return x * y / 100; }, {{15, 200}, {-0.5, 3e-40}},
        [&] {
            return Pair{R(-40, 40), R(-40, 40)};
        });
    // Y is the old value and X the new one: 200 and 250 give 50 * 100 / 200 = 25.
    two(
        "%CH", [](Quad x, Quad y) { return (x - y) * 100 / y; },
        {{250, 200}, {1.000000001, 1}, {-3, 7e-30}},
        [&] {
            return Pair{R(-30, 30), R(-30, 30)};
        });

    one(
        "1/X", kDeg, [](Quad x) { return 1 / x; }, {3, -7, 1e-99, 9.999999999e99, 0.3333333333},
        [&] { return R(-99, 99); });
    one(
        "ABS", kDeg, [](Quad x) { return fabsq(x); }, {-0.000001, 5}, [&] { return R(-99, 99); });
    one(
        "CHS", kDeg, [](Quad x) { return -x; }, {-0.000001, 5}, [&] { return R(-99, 99); });
    one(
        "SIGN", kDeg, [](Quad x) { return Quad((x > 0) - (x < 0)); }, {0, -1e-99, 1e99},
        [&] { return R(-99, 99); });
    one(
        "SQRT", kDeg, [](Quad x) { return sqrtq(x); }, {2, 1e-99, 9.999999999e99, 0.25},
        [&] { return P(-99, 99); });
    one(
        "X^2", kDeg, [](Quad x) { return x * x; }, {1.414213562, -3e49, 1e-49},
        [&] { return R(-49, 49); });
    one(
        "INT", kDeg, [](Quad x) { return truncq(x); }, {-7.9, 2.999999999, 1e15 + 1},
        [&] { return R(-3, 9); });
    // The fraction keeps the sign of X: -7.25 gives -0.25.
    one(
        "FRC", kDeg, [](Quad x) { return x - truncq(x); }, {-7.25, 2.999999999, 1234567.891},
        [&] { return R(-3, 9); });
    {
        std::vector<Pair> args;
        // 69! is about 1.7E98 and the last factorial the registers can hold; 70! already exceeds
        // 1E100.
        for (int n = 0; n <= 69; ++n)
            args.push_back({double(n), 0});
        f.push_back({"FACT", kDeg, [](Quad x, Quad) { return tgammaq(x + 1); }, args});
    }
    // The factor 2.2 keeps X below 220 in magnitude, where e^X is at most about 1E95.
    one(
        "E^X", kDeg, [](Quad x) { return expq(x); }, {1, -1, 230, -227, 1e-12, 0.6931471806},
        [&] { return R(-2, 2) * 2.2; });
    one(
        "E^X-1", kDeg, [](Quad x) { return expm1q(x); }, {1e-10, -1e-12, 1e-50, 0.5, -40, 200},
        [&] { return R(-30, 2); });
    one(
        "10^X", kDeg, [](Quad x) { return powq(10, x); }, {0.5, -99, 99.99, 1e-10, 2.5},
        [&] { return R(-2, 2) * 0.99; });
    one(
        "LN", kDeg, [](Quad x) { return logq(x); },
        {1.000000001, 0.999999999, 1e-99, 9.999999999e99, 2.718281828}, [&] { return P(-99, 99); });
    // Negative operands are drawn with a magnitude below 1, because the logarithm needs 1 + X
    // above zero.
    one(
        "LN1+X", kDeg, [](Quad x) { return log1pq(x); },
        {1e-10, -0.999999999, 1e-50, -1e-15, 9.999999999e99, 1},
        [&] { return rng() & 1 ? P(-30, 5) : -P(-30, 0); });
    one(
        "LOG", kDeg, [](Quad x) { return log10q(x); },
        {1000, 1.000000001, 0.999999999, 1e-99, 3.16227766}, [&] { return P(-99, 99); });

    // Only degrees and grads go through sinCosRef, as their quarter turn is a whole number and the
    // reduction exact. Radians follow after the loop with the library functions applied directly.
    for (int mode : {kDeg, kGrad}) {
        const Quad q = quarterOf(mode);
        std::initializer_list<double> edge = {0,           30,          45,           60,
                                              179.9999999, 90.00000001, -0.000001,    1e20,
                                              123456789.5, -987654321,  1e-50,        359.9999999,
                                              100,         199.9999999, 399.99999999, 50};
        one(
            "SIN", mode, [q](Quad x) { return sinCosRef(x, q).first; }, edge,
            [&] { return R(-3, 3) * 7.2; });
        one(
            "COS", mode, [q](Quad x) { return sinCosRef(x, q).second; }, edge,
            [&] { return R(-3, 3) * 7.2; });
        // TAN has its own edge list without 100, a quarter turn in grads: the cosine there is zero
        // and the quotient not finite.
        one(
            "TAN", mode,
            [q](Quad x) {
                const auto [s, c] = sinCosRef(x, q);
                return s / c;
            },
            {30, 45, 89.9999, 89.99999999, 90.0000001, 99.9999999, -45, 1e20, 1e-50},
            [&] { return R(-3, 3) * 7.2; });
    }
    one(
        "SIN", kRad, [](Quad x) { return sinq(x); }, {3.141592654, 1e-50, 1e20, 1.570796327},
        [&] { return R(-3, 3); });
    one(
        "COS", kRad, [](Quad x) { return cosq(x); }, {1.570796327, 3.141592654, 1e20},
        [&] { return R(-3, 3); });
    one(
        "TAN", kRad, [](Quad x) { return tanq(x); }, {1.570796327, 0.7853981634, 1e20},
        [&] { return R(-3, 3); });

    for (int mode : {kDeg, kRad, kGrad}) {
        // The size of one angle unit in radians. The inverse functions return radians, so dividing
        // by it converts: asin(0.5) = pi/6 becomes 30 in degrees.
        const Quad unit = mode & kRad ? 1 : kPi / 2 / quarterOf(mode);
        const std::initializer_list<double> edge = {
            1, -1, 0.5, 0.9999999999, -0.9999999999, 1e-50, 0.7071067812};
        one(
            "ASIN", mode, [unit](Quad x) { return asinq(x) / unit; }, edge,
            [&] { return R(-8, 0); });
        one(
            "ACOS", mode, [unit](Quad x) { return acosq(x) / unit; }, edge,
            [&] { return R(-8, 0); });
        one(
            "ATAN", mode, [unit](Quad x) { return atanq(x) / unit; },
            {1, -1, 2, 1e-50, 9.999999999e99, -1e20}, [&] { return R(-20, 20); });
    }

    one(
        "D-R", kDeg, [](Quad x) { return x * kPi / 180; }, {180, 1, 1e-97, 9.999999999e99},
        [&] { return R(-90, 90); });
    one(
        "R-D", kDeg, [](Quad x) { return x * 180 / kPi; }, {3.141592654, 1, 1e-99, 1.7e98},
        [&] { return R(-90, 90); });

    one(
        "DEC", kDeg,
        [](Quad x) {
            // The decimal digits of X are read again in base 8: 17 becomes 15. The sign is set
            // aside and put back.
            const long long n = llroundq(fabsq(x));
            const Quad v = Quad(std::strtoll(std::to_string(n).c_str(), nullptr, 8));
            return x < 0 ? -v : v;
        },
        {7777777777, 1, 10, -17, 1234567},
        [&] {
            // Only the digits 0 to 7 are drawn, since strtoll would stop at an 8 or 9.
            std::uniform_int_distribution<int> d(0, 7);
            long long n = 0;
            for (int i = 0; i < 10; ++i)
                n = n * 10 + d(rng);
            return double(rng() & 1 ? -n : n);
        });
    one(
        "OCT", kDeg,
        [](Quad x) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%llo", (unsigned long long)llroundq(fabsq(x)));
            const Quad v = strtoflt128(buf, nullptr);
            return x < 0 ? -v : v;
        },
        {1073741823, 8, 64, -63, 1},
        [&] {
            // 1073741823 is 7777777777 in octal, the largest value whose octal form still fits
            // into ten digits.
            std::uniform_int_distribution<long long> d(-1073741823, 1073741823);
            return double(d(rng));
        });
    return f;
}

// The time conversions: H.MMSS values made from their fields.
std::vector<Function> timeFunctions() {
    std::mt19937_64 rng(4242);
    auto hmsValue = [&](int maxHours) {
        std::uniform_int_distribution<int> h(0, maxHours), ms(0, 59), frac(0, 99);
        // Two-digit padding is essential: 5 minutes has to appear as 05, or it would be read as
        // 50.
        const std::string text =
            std::to_string(h(rng)) + "." +
            QString::asprintf("%02d%02d%02d", ms(rng), ms(rng), frac(rng)).toStdString();
        const double v = NumberText::read(QString::fromStdString(text));
        return rng() & 1 ? -v : v;
    };
    std::vector<Function> f;
    std::vector<Pair> hours = ones({0.3333333333, 0.6666666667, 1.999999999, 2.758333333,
                                    0.1333333333, -0.3333333333, 1e-5, 99999.99999, 0.0166666667});
    addRandom(hours, 24, [&] { return Pair{randomSigned(rng, -3, 5), 0}; });
    // HMS keeps as many decimals as X has.
    f.push_back({"HMS", kDeg,
                 [](Quad x, Quad) {
                     // e is the decimal place of the first digit of X and e - 9 that of the tenth.
                     // 99999.99999 has e = 4, so its result is rounded to five decimals.
                     const int e = int(floorq(log10q(fabsq(x))));
                     return hmsOf(x, e - 9);
                 },
                 hours});

    // Fields beyond 59 are accepted: 1.75 is one hour and 75 minutes, so 2.25 hours, and 0.009 is
    // 90 seconds, so 0.025 hours.
    std::vector<Pair> hms = ones({1.3, 2.453, 1.75, 0.009, -1.3, 0.5959599999});
    addRandom(hms, 24, [&] { return Pair{hmsValue(9999), 0}; });
    f.push_back({"HR", kDeg, [](Quad x, Quad) { return hoursOf(double(x)); }, hms});

    // In the first pair 0.3 is half an hour and 1.45 is 1.75 hours. HMS+ gives 2.25 hours, shown
    // as 2.15, and HMS- gives 1.25 hours, shown as 1.15.
    std::vector<Pair> pairs = {{0.3, 1.45}, {0, 0.75}, {0.0001, 0.1959}, {1, 0.3}};
    addRandom(pairs, 24, [&] { return Pair{hmsValue(999), hmsValue(999)}; });
    f.push_back({"HMS+", kDeg,
                 [](Quad x, Quad y) { return hmsOf(hoursOf(double(x)) + hoursOf(double(y))); },
                 pairs});
    f.push_back({"HMS-", kDeg,
                 [](Quad x, Quad y) { return hmsOf(hoursOf(double(y)) - hoursOf(double(x))); },
                 pairs});
    return f;
}

void check(const std::vector<Function>& list) {
    for (const Function& fn : list) {
        TestMachine t;
        Machine& m = *t;
        prepare(m, fn.mode);
        // prepare switches the printer on, so this has to come after it.
        m.setFlag(Flags::Printer, false);
        m.setFlag(Flags::Speech, false);
        for (const Pair& p : fn.args) {
            setStack(m, 0, p.x, p.y);
            // The operands as the registers hold them.
            const Quad x = exactValue(m, X), y = exactValue(m, Y);
            // The reference uses the operands read back from the registers before the key press,
            // which overwrites X. Some generators multiply by a factor and yield more than ten
            // digits, so p.x itself may differ from what the function sees.
            const Quad exact = fn.ref(x, y);
            const int code = press(m, fn.name);
            const std::string where = std::string(fn.name) + " mode " + std::to_string(fn.mode) +
                                      " x=" + tenDigits(x) + " y=" + tenDigits(y);
            // A non-zero code ends the whole check, including the functions still to come; a wrong
            // value below is only recorded and the loop goes on.
            ASSERT_EQ(code, 0) << where;
            EXPECT_TRUE(matches(value(m, X), exact))
                << where << ": got " << payload(m, X).toStdString() << ", exact "
                << tenDigits(exact);
        }
    }
}

TEST(Accuracy, OneAndTwoOperandFunctions) {
    check(functions());
}

TEST(Accuracy, TimeConversions) {
    // The probe converts 1.5 hours and expects 1.3. Without working helpers the test fails at once
    // instead of reporting every pair.
    if (!timeHelpersReady()) FAIL() << "time conversion helpers missing";
    check(timeFunctions());
}

// Both results of the coordinate conversions.
TEST(Accuracy, CoordinateConversions) {
    std::mt19937_64 rng(99);
    int cases = 0;
    for (int mode : {kDeg, kRad, kGrad}) {
        TestMachine t;
        Machine& m = *t;
        prepare(m, mode);
        m.setFlag(Flags::Printer, false);
        const Quad q = mode & kRad ? kPi / 2 : quarterOf(mode);
        for (int i = 0; i < 30; ++i) {
            const double a = i == 0 ? 3 : randomSigned(rng, -30, 30);
            // For the P-R angle the power of ten of b is divided out and the rest multiplied by
            // 70, giving a magnitude from 70 to 700: -2.5E12 becomes -175. Round 0 uses fixed
            // values instead, radius 3 at angle 30 and then the 3-4-5 triangle.
            const double b = i == 0 ? 4 : randomSigned(rng, -30, 30);
            // P-R: X radius, Y angle (kept within a few turns).
            setStack(m, 0, a,
                     i == 0 ? 30 : b / std::pow(10.0, std::floor(std::log10(std::fabs(b)))) * 70);
            // Both operands are read before the press, because P-R replaces X and Y.
            Quad r = exactValue(m, X), angle = exactValue(m, Y);
            ASSERT_EQ(press(m, "P-R"), 0);
            auto [s, c] =
                mode & kRad ? std::pair<Quad, Quad>{sinq(angle), cosq(angle)} : sinCosRef(angle, q);
            EXPECT_TRUE(matches(value(m, X), r * c)) << "P-R x " << i;
            EXPECT_TRUE(matches(value(m, Y), r * s)) << "P-R y " << i;

            // The stack is set anew, so R-P does not depend on the rounded results of P-R.
            setStack(m, 0, a, b);
            const Quad x = exactValue(m, X), y = exactValue(m, Y);
            ASSERT_EQ(press(m, "R-P"), 0);
            const Quad unit = mode & kRad ? 1 : kPi / 2 / q;
            EXPECT_TRUE(matches(value(m, X), hypotq(x, y))) << "R-P r " << i;
            EXPECT_TRUE(matches(value(m, Y), atan2q(y, x) / unit)) << "R-P angle " << i;
            cases += 2;
        }
    }
    // Three modes with 30 rounds of two conversions each make 180; a skipped round would show
    // here.
    EXPECT_EQ(cases, 180);
}

// Where the digits of the operands cancel, a binary computation shows its own
// error instead of the result; every digit must still be right. The expected
// texts are the exact results rounded half away from zero, computed with
// mpmath at 250 digits (and the arithmetic by hand).
TEST(Accuracy, CancellationCases) {
    const struct {
        const char* name;
        const char* fn;
        int mode;
        // y stands before x, in the order of keying and opposite to Pair: the first row computes
        // 1.000000001 - 1.
        const char16_t* y;
        const char16_t* x;
        // The text that X must show. In mult_tie_away the exact product 1.5000000015 lies halfway
        // between two ten-digit values, so the result is 1.500000002.
        const char* result;
    } cases[] = {
        // Differences of near-equal numbers.
        {"diff_near_one", "-", kDeg, u"1.000000001", u"1", "+1.000000000E-09"},
        {"diff_large", "-", kDeg, u"100000.0001", u"100000", "+1.000000000E-04"},
        {"sum_opposite", "+", kDeg, u"3.333333333", u"-3.333333332", "+1.000000000E-09"},
        {"diff_top_of_range", "-", kDeg, u"9.999999999E99", u"9.999999998E99", "+1.000000000E+90"},
        {"percent_change_tiny", "%CH", kDeg, u"1", u"1.000000001", "+1.000000000E-07"},
        {"mod_beyond_53_bits", "MOD", kDeg, u"1.234567891E50", u"97", "+1.400000000E+01"},
        {"mult_tie_away", "*", kDeg, u"1.000000001", u"1.5", "+1.500000002E+00"},
        {"div_tie_away", "/", kDeg, u"2.000000001", u"2", "+1.000000001E+00"},
        {"div_tie_away_negative", "/", kDeg, u"-2.000000001", u"2", "-1.000000001E+00"},
        // Logarithms and roots near 1.
        {"ln_above_one", "LN", kDeg, u"0", u"1.000000001", "+9.999999995E-10"},
        {"ln_below_one", "LN", kDeg, u"0", u"0.9999999999", "-1.000000000E-10"},
        {"log_above_one", "LOG", kDeg, u"0", u"1.000000001", "+4.342944817E-10"},
        {"log_below_one", "LOG", kDeg, u"0", u"0.999999999", "-4.342944821E-10"},
        {"sqrt_above_one", "SQRT", kDeg, u"0", u"1.000000001", "+1.000000000E+00"},
        {"sqrt_below_one", "SQRT", kDeg, u"0", u"0.9999999999", "+9.999999999E-01"},
        {"ln1p_near_tie", "LN1+X", kDeg, u"0", u"1E-10", "+1.000000000E-10"},
        {"expm1_small", "E^X-1", kDeg, u"0", u"1E-10", "+1.000000000E-10"},
        {"expm1_negative", "E^X-1", kDeg, u"0", u"-3.3E-9", "-3.299999995E-09"},
        // Circular functions near their zeros and poles, in radians.
        {"sin_near_pi", "SIN", kRad, u"0", u"3.141592654", "-4.102067615E-10"},
        {"sin_near_two_pi", "SIN", kRad, u"0", u"6.283185307", "-1.795864769E-10"},
        {"cos_near_half_pi", "COS", kRad, u"0", u"1.570796327", "-2.051033808E-10"},
        {"tan_near_half_pi", "TAN", kRad, u"0", u"1.570796327", "-4.875590038E+09"},
        {"tan_near_three_half_pi", "TAN", kRad, u"0", u"4.712388980", "+2.599496659E+09"},
        {"sin_1e99_rad", "SIN", kRad, u"0", u"1E99", "-2.725116019E-01"},
        {"cos_1e22_rad", "COS", kRad, u"0", u"1E22", "+5.232147854E-01"},
        // The same in degrees and grads, reduced exactly first.
        {"sin_near_180_deg", "SIN", kDeg, u"0", u"179.9999999", "+1.745329252E-09"},
        {"cos_near_90_deg", "COS", kDeg, u"0", u"90.00000001", "-1.745329252E-10"},
        {"tan_near_90_deg", "TAN", kDeg, u"0", u"89.99999999", "+5.729577951E+09"},
        {"sin_near_200_grad", "SIN", kGrad, u"0", u"199.9999999", "+1.570796327E-09"},
        // Inverse functions near 1.
        {"acos_near_one_rad", "ACOS", kRad, u"0", u"0.9999999999", "+1.414213562E-05"},
        {"acos_near_one_deg", "ACOS", kDeg, u"0", u"0.9999999999", "+8.102846845E-04"},
        {"asin_near_one_grad", "ASIN", kGrad, u"0", u"0.9999999999", "+9.999909968E+01"},
        // Powers with results near 1.
        {"pow_near_e", "Y^X", kDeg, u"1.000000001", u"1E9", "+2.718281827E+00"},
        {"pow_near_inverse_e", "Y^X", kDeg, u"0.9999999999", u"1E10", "+3.678794412E-01"},
        {"pow_square_near_one", "Y^X", kDeg, u"1.000000001", u"2", "+1.000000002E+00"},
        {"pow_root_near_tie", "Y^X", kDeg, u"1.000000001", u"0.5", "+1.000000000E+00"},
        {"pow_tiny_exponent", "Y^X", kDeg, u"2", u"1E-10", "+1.000000000E+00"},
        {"pow_exact_tie_away", "Y^X", kDeg, u"0.5", u"15", "+3.051757813E-05"},
        // Exact results stay exact.
        {"sin_30", "SIN", kDeg, u"0", u"30", "+5.000000000E-01"},
        {"cos_90", "COS", kDeg, u"0", u"90", "+0.000000000E+00"},
        {"tan_45", "TAN", kDeg, u"0", u"45", "+1.000000000E+00"},
        {"sqrt_1_21", "SQRT", kDeg, u"0", u"1.21", "+1.100000000E+00"},
        {"acos_half", "ACOS", kDeg, u"0", u"0.5", "+6.000000000E+01"},
        {"log_1e50", "LOG", kDeg, u"0", u"1E50", "+5.000000000E+01"},
        {"hypotenuse", "R-P", kDeg, u"4", u"3", "+5.000000000E+00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine t;
        Machine& m = *t;
        prepare(m, c.mode);
        // The operands are read from text as Decimal, whereas setStack takes doubles, so no binary
        // value comes between the written digits and the register.
        m.calc.Stack[size_t(X)] = Cell::number(Decimal::read(QStringView(c.x)));
        m.calc.Stack[size_t(Y)] = Cell::number(Decimal::read(QStringView(c.y)));
        ASSERT_EQ(press(m, c.fn), 0);
        // Comparing texts also checks the sign and exponent, so a zero has to come out with a plus
        // sign.
        EXPECT_EQ(payload(m, X).toStdString(), c.result);
    }
}

}  // namespace
