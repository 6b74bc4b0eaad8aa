/*
 * Times single calculator built-ins with Google Benchmark. Each MATH_BENCH line defines and
 * registers one benchmark, whose body hands a mnemonic, two operand texts and an angle mode to
 * runFunction. That sets up a fresh Machine and looks the built-in up once, before the timed loop,
 * so only loading the stack and the call itself are measured.
 */
#include "core/Cell.h"
#include "core/Flags.h"
#include "core/Machine.h"
#include "functions/Builtins.h"

#include <benchmark/benchmark.h>

// One execution of a built-in as a program line runs it: the operand cells
// read, the result computed, rounded and written back as a cell. The four
// operations must stay below 1 µs and every other function below 20 µs, far
// under the 10 ms tick of a running program.
namespace {

enum Angle { kDeg, kRad, kGrad };

void runFunction(benchmark::State& state, const char* name, const char* x, const char* y,
                 Angle angle = kDeg) {
    Machine m;
    m.setFlag(Flags::Printer, false);
    // Degrees have no flag here: kDeg clears both Rad and Grad.
    m.setFlag(Flags::Rad, angle == kRad);
    m.setFlag(Flags::Grad, angle == kGrad);
    const Builtins::Entry* entry = Builtins::find(QString::fromLatin1(name));
    // A misspelt mnemonic shows up as an error of its benchmark, before the null entry could be
    // called.
    if (!entry) {
        state.SkipWithError("no such built-in");
        return;
    }
    const QString mnemonic = QString::fromLatin1(name);
    const QString xCell = QStringLiteral("r") + Cell::kSep + QString::fromLatin1(x);
    const QString yCell = QStringLiteral("r") + Cell::kSep + QString::fromLatin1(y);
    for (auto _ : state) {
        auto& s = m.calc.Stack;
        // Both operands are stored anew on every pass, since the call writes its result to the
        // stack and the next pass would otherwise compute on that.
        s[VarsCalculator::X] = xCell;
        s[VarsCalculator::Y] = yCell;
        m.calc.Sequence = mnemonic;
        benchmark::DoNotOptimize(entry->fn(m, true, -1));
    }
}

#define MATH_BENCH(id, ...)                 \
    void BM_##id(benchmark::State& state) { \
        runFunction(state, __VA_ARGS__);    \
    }                                       \
    BENCHMARK(BM_##id)->Repetitions(5)->ReportAggregatesOnly(true)

// The four operations, on operands whose digits cancel.
MATH_BENCH(Add, "+", "-1.000000000E+00", "+1.000000001E+00");
MATH_BENCH(Subtract, "-", "+3.333333332E+00", "+3.333333333E+00");
MATH_BENCH(Multiply, "*", "+3.333333333E+00", "+1.234567891E+05");
MATH_BENCH(Divide, "/", "+3.000000000E+00", "+1.000000000E+00");

MATH_BENCH(Sqrt, "SQRT", "+1.000000001E+00", "+0");
MATH_BENCH(Square, "X^2", "+1.414213562E+00", "+0");
// 1.000000001 to the power 1E+09 is about e; an error in the base's logarithm is multiplied by a
// billion.
MATH_BENCH(Power, "Y^X", "+1.000000000E+09", "+1.000000001E+00");
MATH_BENCH(Reciprocal, "1/X", "+3.000000000E+00", "+0");
MATH_BENCH(Exp, "E^X", "+1.000000000E-10", "+0");
MATH_BENCH(Expm1, "E^X-1", "+1.000000000E-10", "+0");
MATH_BENCH(TenPower, "10^X", "+2.500000000E+00", "+0");
MATH_BENCH(Ln, "LN", "+1.000000001E+00", "+0");
MATH_BENCH(Ln1p, "LN1+X", "+1.000000000E-10", "+0");
MATH_BENCH(Log, "LOG", "+3.162277660E+00", "+0");
MATH_BENCH(SinDeg, "SIN", "+3.000000000E+01", "+0");
// The ten-digit pi is about 4.1E-10 too large, so the sine is tiny and negative, not zero.
MATH_BENCH(SinRad, "SIN", "+3.141592654E+00", "+0", kRad);
MATH_BENCH(SinRadHuge, "SIN", "+1.000000000E+99", "+0", kRad);
MATH_BENCH(CosGrad, "COS", "+1.234567891E+02", "+0", kGrad);
// Just past a quarter turn, where the tangent is near -4.9E+09.
MATH_BENCH(TanRad, "TAN", "+1.570796327E+00", "+0", kRad);
MATH_BENCH(Asin, "ASIN", "+5.000000000E-01", "+0");
MATH_BENCH(Acos, "ACOS", "+9.999999999E-01", "+0");
MATH_BENCH(Atan, "ATAN", "+2.000000000E+00", "+0");
MATH_BENCH(DegToRad, "D-R", "+1.800000000E+02", "+0");
MATH_BENCH(RadToDeg, "R-D", "+3.141592654E+00", "+0");
MATH_BENCH(PolarToRect, "P-R", "+2.000000000E+00", "+3.000000000E+01");
MATH_BENCH(RectToPolar, "R-P", "+3.000000000E+00", "+4.000000000E+00");
MATH_BENCH(Hms, "HMS", "+2.758333333E+00", "+0");
MATH_BENCH(Hr, "HR", "+2.453000000E+00", "+0");
MATH_BENCH(HmsAdd, "HMS+", "+3.000000000E-01", "+1.450000000E+00");
// 69! is about 1.71E+98, the largest factorial below 1E+100.
MATH_BENCH(Factorial, "FACT", "+6.900000000E+01", "+0");
// 1073741823 is 2^30 - 1, ten sevens in octal; the next benchmark converts it back.
MATH_BENCH(DecimalToOctal, "OCT", "+1.073741823E+09", "+0");
MATH_BENCH(OctalToDecimal, "DEC", "+7.777777777E+09", "+0");

}  // namespace
