#include "functions/math/MathFixture.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

// Every arithmetic and conversion function against an independent reference:
// the exact result, computed in long double from the operands as the registers
// hold them, and rounded to ten significant digits. The function's ten-digit
// result must be that value; one unit in the tenth digit is allowed only where
// the exact result lies so near the half-way point between two ten-digit
// values that a double computation cannot tell them apart.
using namespace MathFixture;

namespace {

using LD = long double;
constexpr LD kPi = 3.141592653589793238462643383279502884L;

std::string tenDigits(LD v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9Le", v);
    return buf;
}

// A random number with ten significant digits, magnitude 10^lo .. 10^hi.
double randomTen(std::mt19937_64& rng, int lo, int hi, bool negative = false) {
    std::uniform_int_distribution<long long> mantissa(1000000000LL, 9999999999LL);
    std::uniform_int_distribution<int> exponent(lo, hi - 1);
    const std::string d = std::to_string(mantissa(rng));
    const std::string text = (negative ? "-" : "") + d.substr(0, 1) + "." + d.substr(1) + "E" +
                             std::to_string(exponent(rng));
    return NumberText::read(QString::fromStdString(text));
}

double randomSigned(std::mt19937_64& rng, int lo, int hi) {
    return randomTen(rng, lo, hi, rng() & 1);
}

// The exact decimal of a register value as fixed-point text ("123.4500000").
std::string fixedDecimal(double x) {
    const std::string form = NumberText::registerForm(std::fabs(x)).toStdString();
    const std::string digits = form.substr(1, 1) + form.substr(3, 9);
    const int e = std::stoi(form.substr(13));
    if (e < 0) return "0." + std::string(size_t(-e - 1), '0') + digits;
    if (e >= 9) return digits + std::string(size_t(e - 9), '0') + ".0";
    return digits.substr(0, size_t(e + 1)) + "." + digits.substr(size_t(e + 1));
}

struct Fields {
    LD hours, minutes, seconds;  // seconds with their fraction
};

Fields hmsFields(double x) {
    std::string f = fixedDecimal(x);
    const size_t dot = f.find('.');
    std::string frac = f.substr(dot + 1);
    frac.resize(std::max<size_t>(frac.size(), 4), '0');
    return {std::strtold(f.substr(0, dot).c_str(), nullptr),
            std::strtold(frac.substr(0, 2).c_str(), nullptr),
            std::strtold((frac.substr(2, 2) + "." + frac.substr(4)).c_str(), nullptr)};
}

LD hoursOf(double hms) {
    const Fields f = hmsFields(hms);
    const LD h = f.hours + f.minutes / 60 + f.seconds / 3600;
    return hms < 0 ? -h : h;
}

// Decimal hours in the H.MMSS form, ten digits or to the given decimal place,
// a rounded-up 60 seconds or 60 minutes carried on.
LD hmsOf(LD hours, int place = 1000) {
    const LD a = std::fabs(hours);
    LD h = std::floor(a);
    const LD f = (a - h) * 60;
    LD m = std::floor(f);
    const LD s = (f - m) * 60;
    LD v = h + m / 100 + s / 10000;
    if (place != 1000) {
        const LD unit = std::pow(10.0L, LD(place));
        v = std::floor(v / unit + 0.5L) * unit;
    }
    const Fields shown = hmsFields(std::strtod(tenDigits(v).c_str(), nullptr));
    if (shown.seconds >= 60 || shown.minutes >= 60) {
        m += 1;
        if (m >= 60) {
            m = 0;
            h += 1;
        }
        v = h + m / 100;
    }
    return hours < 0 ? -v : v;
}

// sin and cos of an angle given in units with the quarter turn q: the angle is
// split exactly into a multiple of q and a remainder of at most q / 2.
std::pair<LD, LD> sinCosRef(LD angle, LD q) {
    const LD r = std::fmod(angle, 4 * q);
    const long long n = std::llround(r / q);
    const LD a = (r - LD(n) * q) * (kPi / 2 / q);
    const LD s = std::sin(a), c = std::cos(a);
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

LD quarterOf(int mode) {
    return mode & kGrad ? 100 : 90;
}

struct Pair {
    double x, y;
};

struct Function {
    const char* name;
    int mode;
    std::function<LD(LD x, LD y)> ref;
    std::vector<Pair> args;
};

// Ten-digit result r against the exact value: equal, or one unit off at a
// near tie. Returns 0 for a match, 1 for an allowed tie, -1 for a failure.
int compare(double r, LD exact) {
    const std::string expectedText = tenDigits(exact);
    double expected = std::strtod(expectedText.c_str(), nullptr);
    if (std::fabs(expected) < 1e-99) expected = 0;
    if (r == expected) return 0;
    const LD unit = std::pow(10.0L, std::floor(std::log10(std::fabs(exact))) - 9);
    const LD mid = (LD(r) + LD(expected)) / 2;
    const bool neighbours = std::fabs(std::fabs(LD(r) - LD(expected)) - unit) < unit / 1000;
    return neighbours && std::fabs(exact - mid) <= std::fabs(exact) * 1e-15L ? 1 : -1;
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
    std::mt19937_64 rng(777);
    auto R = [&](int lo, int hi) { return randomSigned(rng, lo, hi); };
    auto P = [&](int lo, int hi) { return randomTen(rng, lo, hi); };
    std::vector<Function> f;

    auto two = [&](const char* name, std::function<LD(LD, LD)> ref, std::vector<Pair> edge,
                   std::function<Pair()> gen) {
        addRandom(edge, 24, gen);
        f.push_back({name, kDeg, std::move(ref), std::move(edge)});
    };
    auto one = [&](const char* name, int mode, std::function<LD(LD)> ref,
                   std::initializer_list<double> edge, std::function<double()> gen) {
        std::vector<Pair> args = ones(edge);
        addRandom(args, 24, [&] { return Pair{gen(), 0}; });
        f.push_back({name, mode, [ref](LD x, LD) { return ref(x); }, std::move(args)});
    };

    two(
        "+", [](LD x, LD y) { return y + x; },
        {{-1, 1.000000001}, {123456.789, -123456.7891}, {1e-99, 9.999999999e99}, {5e-60, 3e-60}},
        [&] {
            return Pair{R(-30, 30), R(-30, 30)};
        });
    two(
        "-", [](LD x, LD y) { return y - x; },
        {{1, 1.000000001}, {2.718281828, 2.718281829}, {-1e50, 1e50}},
        [&] {
            return Pair{R(-30, 30), R(-30, 30)};
        });
    two(
        "*", [](LD x, LD y) { return y * x; }, {{3.333333333, 3}, {-1e-49, 1e-49}},
        [&] {
            return Pair{R(-49, 49), R(-49, 49)};
        });
    two(
        "/", [](LD x, LD y) { return y / x; }, {{3, 1}, {7, -22}, {9.999999999e49, 1e-49}},
        [&] {
            return Pair{R(-49, 49), R(-49, 49)};
        });
    two(
        "Y^X", [](LD x, LD y) { return std::pow(y, x); },
        {{3, -8},
         {1e9, 1.000000001},
         {-1e9, 1.000000001},
         {0.5, 2},
         {99, 10},
         {-3, -2.5},
         {33, -7}},
        [&] {
            return Pair{R(-1, 0) * 30, P(-3, 3)};
        });
    two(
        "MOD", [](LD x, LD y) { return std::fmod(std::trunc(y), std::trunc(x)); },
        {{3, 7.9}, {-3, 7}, {2147483647, -2147483648.0}, {7, 1e15}, {3e9, 1e10}},
        [&] {
            return Pair{std::trunc(R(0, 6)) + 1, R(0, 12)};
        });
    two(
        "%", [](LD x, LD y) { return x * y / 100; }, {{15, 200}, {-0.5, 3e-40}},
        [&] {
            return Pair{R(-40, 40), R(-40, 40)};
        });
    two(
        "%CH", [](LD x, LD y) { return (x - y) * 100 / y; },
        {{250, 200}, {1.000000001, 1}, {-3, 7e-30}},
        [&] {
            return Pair{R(-30, 30), R(-30, 30)};
        });

    one(
        "1/X", kDeg, [](LD x) { return 1 / x; }, {3, -7, 1e-99, 9.999999999e99, 0.3333333333},
        [&] { return R(-99, 99); });
    one(
        "ABS", kDeg, [](LD x) { return std::fabs(x); }, {-0.000001, 5}, [&] { return R(-99, 99); });
    one(
        "CHS", kDeg, [](LD x) { return -x; }, {-0.000001, 5}, [&] { return R(-99, 99); });
    one(
        "SIGN", kDeg, [](LD x) { return LD((x > 0) - (x < 0)); }, {0, -1e-99, 1e99},
        [&] { return R(-99, 99); });
    one(
        "SQRT", kDeg, [](LD x) { return std::sqrt(x); }, {2, 1e-99, 9.999999999e99, 0.25},
        [&] { return P(-99, 99); });
    one(
        "X^2", kDeg, [](LD x) { return x * x; }, {1.414213562, -3e49, 1e-49},
        [&] { return R(-49, 49); });
    one(
        "INT", kDeg, [](LD x) { return std::trunc(x); }, {-7.9, 2.999999999, 1e15 + 1},
        [&] { return R(-3, 9); });
    one(
        "FRC", kDeg, [](LD x) { return x - std::trunc(x); }, {-7.25, 2.999999999, 1234567.891},
        [&] { return R(-3, 9); });
    {
        std::vector<Pair> args;
        for (int n = 0; n <= 69; ++n)
            args.push_back({double(n), 0});
        f.push_back({"FACT", kDeg, [](LD x, LD) { return std::tgamma(x + 1); }, args});
    }
    one(
        "E^X", kDeg, [](LD x) { return std::exp(x); }, {1, -1, 230, -227, 1e-12, 0.6931471806},
        [&] { return R(-2, 2) * 2.2; });
    one(
        "E^X-1", kDeg, [](LD x) { return std::expm1(x); }, {1e-10, -1e-12, 1e-50, 0.5, -40, 200},
        [&] { return R(-30, 2); });
    one(
        "10^X", kDeg, [](LD x) { return std::pow(10.0L, x); }, {0.5, -99, 99.99, 1e-10, 2.5},
        [&] { return R(-2, 2) * 0.99; });
    one(
        "LN", kDeg, [](LD x) { return std::log(x); },
        {1.000000001, 0.999999999, 1e-99, 9.999999999e99, 2.718281828}, [&] { return P(-99, 99); });
    one(
        "LN1+X", kDeg, [](LD x) { return std::log1p(x); },
        {1e-10, -0.999999999, 1e-50, -1e-15, 9.999999999e99, 1},
        [&] { return rng() & 1 ? P(-30, 5) : -P(-30, 0); });
    one(
        "LOG", kDeg, [](LD x) { return std::log10(x); },
        {1000, 1.000000001, 0.999999999, 1e-99, 3.16227766}, [&] { return P(-99, 99); });

    for (int mode : {kDeg, kGrad}) {
        const LD q = quarterOf(mode);
        std::initializer_list<double> edge = {0,           30,          45,           60,
                                              179.9999999, 90.00000001, -0.000001,    1e20,
                                              123456789.5, -987654321,  1e-50,        359.9999999,
                                              100,         199.9999999, 399.99999999, 50};
        one(
            "SIN", mode, [q](LD x) { return sinCosRef(x, q).first; }, edge,
            [&] { return R(-3, 3) * 7.2; });
        one(
            "COS", mode, [q](LD x) { return sinCosRef(x, q).second; }, edge,
            [&] { return R(-3, 3) * 7.2; });
        one(
            "TAN", mode,
            [q](LD x) {
                const auto [s, c] = sinCosRef(x, q);
                return s / c;
            },
            {30, 45, 89.9999, 89.99999999, 90.0000001, 99.9999999, -45, 1e20, 1e-50},
            [&] { return R(-3, 3) * 7.2; });
    }
    one(
        "SIN", kRad, [](LD x) { return std::sin(x); }, {3.141592654, 1e-50, 1e20, 1.570796327},
        [&] { return R(-3, 3); });
    one(
        "COS", kRad, [](LD x) { return std::cos(x); }, {1.570796327, 3.141592654, 1e20},
        [&] { return R(-3, 3); });
    one(
        "TAN", kRad, [](LD x) { return std::tan(x); }, {1.570796327, 0.7853981634, 1e20},
        [&] { return R(-3, 3); });

    for (int mode : {kDeg, kRad, kGrad}) {
        const LD unit = mode & kRad ? 1 : kPi / 2 / quarterOf(mode);
        const std::initializer_list<double> edge = {
            1, -1, 0.5, 0.9999999999, -0.9999999999, 1e-50, 0.7071067812};
        one(
            "ASIN", mode, [unit](LD x) { return std::asin(x) / unit; }, edge,
            [&] { return R(-8, 0); });
        one(
            "ACOS", mode, [unit](LD x) { return std::acos(x) / unit; }, edge,
            [&] { return R(-8, 0); });
        one(
            "ATAN", mode, [unit](LD x) { return std::atan(x) / unit; },
            {1, -1, 2, 1e-50, 9.999999999e99, -1e20}, [&] { return R(-20, 20); });
    }

    one(
        "D-R", kDeg, [](LD x) { return x * kPi / 180; }, {180, 1, 1e-97, 9.999999999e99},
        [&] { return R(-90, 90); });
    one(
        "R-D", kDeg, [](LD x) { return x * 180 / kPi; }, {3.141592654, 1, 1e-99, 1.7e98},
        [&] { return R(-90, 90); });

    one(
        "DEC", kDeg,
        [](LD x) {
            const long long n = std::llround(std::fabs(x));
            const LD v = LD(std::strtoll(std::to_string(n).c_str(), nullptr, 8));
            return x < 0 ? -v : v;
        },
        {7777777777, 1, 10, -17, 1234567},
        [&] {
            std::uniform_int_distribution<int> d(0, 7);
            long long n = 0;
            for (int i = 0; i < 10; ++i)
                n = n * 10 + d(rng);
            return double(rng() & 1 ? -n : n);
        });
    one(
        "OCT", kDeg,
        [](LD x) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%llo", (unsigned long long)std::llround(std::fabs(x)));
            const LD v = std::strtold(buf, nullptr);
            return x < 0 ? -v : v;
        },
        {1073741823, 8, 64, -63, 1},
        [&] {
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
                 [](LD x, LD) {
                     const int e = int(std::floor(std::log10(std::fabs(x))));
                     return hmsOf(x, e - 9);
                 },
                 hours});

    std::vector<Pair> hms = ones({1.3, 2.453, 1.75, 0.009, -1.3, 0.5959599999});
    addRandom(hms, 24, [&] { return Pair{hmsValue(9999), 0}; });
    f.push_back({"HR", kDeg, [](LD x, LD) { return hoursOf(double(x)); }, hms});

    std::vector<Pair> pairs = {{0.3, 1.45}, {0, 0.75}, {0.0001, 0.1959}, {1, 0.3}};
    addRandom(pairs, 24, [&] { return Pair{hmsValue(999), hmsValue(999)}; });
    f.push_back({"HMS+", kDeg,
                 [](LD x, LD y) { return hmsOf(hoursOf(double(x)) + hoursOf(double(y))); }, pairs});
    f.push_back({"HMS-", kDeg,
                 [](LD x, LD y) { return hmsOf(hoursOf(double(y)) - hoursOf(double(x))); }, pairs});
    return f;
}

void check(const std::vector<Function>& list) {
    int cases = 0, ties = 0;
    for (const Function& fn : list) {
        TestMachine t;
        Machine& m = *t;
        prepare(m, fn.mode);
        m.setFlag(Flags::Printer, false);
        m.setFlag(Flags::Speech, false);
        for (const Pair& p : fn.args) {
            setStack(m, 0, p.x, p.y);
            // The operands as the registers hold them.
            const LD x = value(m, X), y = value(m, Y);
            const LD exact = fn.ref(x, y);
            const int code = press(m, fn.name);
            const std::string where = std::string(fn.name) + " mode " + std::to_string(fn.mode) +
                                      " x=" + tenDigits(x) + " y=" + tenDigits(y);
            ASSERT_EQ(code, 0) << where;
            const int c = compare(value(m, X), exact);
            EXPECT_NE(c, -1) << where << ": got " << payload(m, X).toStdString() << ", exact "
                             << tenDigits(exact);
            ties += c == 1;
            ++cases;
        }
    }
    std::printf("%d cases, %d one-unit ties\n", cases, ties);
}

TEST(Accuracy, OneAndTwoOperandFunctions) {
    check(functions());
}

TEST(Accuracy, TimeConversions) {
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
        const LD q = mode & kRad ? kPi / 2 : quarterOf(mode);
        for (int i = 0; i < 30; ++i) {
            const double a = i == 0 ? 3 : randomSigned(rng, -30, 30);
            const double b = i == 0 ? 4 : randomSigned(rng, -30, 30);
            // P-R: X radius, Y angle (kept within a few turns).
            setStack(m, 0, a,
                     i == 0 ? 30 : b / std::pow(10.0, std::floor(std::log10(std::fabs(b)))) * 70);
            LD r = value(m, X), angle = value(m, Y);
            ASSERT_EQ(press(m, "P-R"), 0);
            auto [s, c] = mode & kRad ? std::pair<LD, LD>{std::sin(angle), std::cos(angle)}
                                      : sinCosRef(angle, q);
            EXPECT_NE(compare(value(m, X), r * c), -1) << "P-R x " << i;
            EXPECT_NE(compare(value(m, Y), r * s), -1) << "P-R y " << i;

            setStack(m, 0, a, b);
            const LD x = value(m, X), y = value(m, Y);
            ASSERT_EQ(press(m, "R-P"), 0);
            const LD unit = mode & kRad ? 1 : kPi / 2 / q;
            EXPECT_NE(compare(value(m, X), std::hypot(x, y)), -1) << "R-P r " << i;
            EXPECT_NE(compare(value(m, Y), std::atan2(y, x) / unit), -1) << "R-P angle " << i;
            cases += 2;
        }
    }
    EXPECT_EQ(cases, 180);
}

}  // namespace
