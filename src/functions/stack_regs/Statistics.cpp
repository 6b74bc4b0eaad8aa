#include "core/Cell.h"
#include "core/ErrorCode.h"
#include "core/Machine.h"
#include "core/NumberText.h"
#include "core/PromptStates.h"
#include "core/StackOps.h"
#include "core/WideDecimal.h"
#include "functions/Frame.h"
#include "functions/RegisterOperand.h"
#include "functions/math/Elementary.h"
#include "functions/stack_regs/StackRegsFns.h"

#include <algorithm>
#include <cmath>

// The statistics block: six data registers from RegStat on holding ∑x, ∑x²,
// ∑y, ∑y², ∑xy and n. Every sum is exact before it is stored as a ten-digit
// number cell after each step, so the statistics carry that precision.
namespace BuildFns {

namespace {

constexpr int L = VarsCalculator::L, X = VarsCalculator::X, Y = VarsCalculator::Y;
enum { kSumX, kSumX2, kSumY, kSumY2, kSumXY, kN };

bool blockFits(const Machine& m, double base) {
    return base >= 0.0 && base + 5.0 <= double(m.calc.MREG.size() - 1);
}

bool blockExists(const Machine& m) {
    return blockFits(m, m.calc.RegStat);
}

QString& blockCell(Machine& m, int k) {
    return m.calc.MREG[m.calc.RegStat + k];
}

Decimal blockValue(Machine& m, int k) {
    return Cell::decimal(blockCell(m, k));
}

// n·∑q² − (∑q)², the numerator of a variance, exactly. Constant data can
// leave a difference of rounding noise from the ten-digit sums, of either
// sign: it counts as 0 so that such data has no deviation.
WideDecimal spread(const Decimal& n, const Decimal& sum, const Decimal& sumSquares) {
    const WideDecimal a = WideDecimal(n) * sumSquares;
    const WideDecimal b = WideDecimal(sum) * sum;
    const WideDecimal g = a - b;
    static const WideDecimal kNoise = Decimal::read(u"2E-9");
    if (g.abs() <= kNoise * std::max(a.abs(), b)) return {};
    return g;
}

int accumulate(Machine& m, bool execute, int sign) {
    const QString mnemonic = QString::fromUtf8(sign > 0 ? "∑+" : "∑-");
    if (!execute)
        return Frame::preview(m, mnemonic,
                              QString::fromLatin1(sign > 0 ? "Add sample" : "Delete sample"));
    Frame::resetState(m, Frame::Lift::Keep);
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;
    if (!blockExists(m)) return Frame::end(m, ErrorCode::Nonexistent);
    m.calc.bLift = false;
    if (!Frame::isNumber(m, X) || !Frame::isNumber(m, Y))
        return Frame::end(m, ErrorCode::AlphaData);

    // Each sum is formed exactly and rounded once.
    const WideDecimal x = Frame::value(m, X);
    const WideDecimal y = Frame::value(m, Y);
    const WideDecimal terms[] = {x, x * x, y, y * y, x * y, 1};
    for (int k = kSumX; k <= kN; ++k) {
        const WideDecimal term = sign > 0 ? terms[k] : -terms[k];
        Decimal v = (WideDecimal(blockValue(m, k)) + term).rounded();
        // A sum beyond the range is kept at its limit, whatever flag 24 says.
        if (v.range() == Decimal::Range::Above) v = Decimal::largest(v.isNegative());
        blockCell(m, k) = Cell::number(v);
    }
    m.calc.Stack[L] = m.calc.Stack[X];
    m.calc.Stack[X] = blockCell(m, kN);
    Frame::tape(m, mnemonic, QStringLiteral("n=") + Frame::tapeText(m, X));
    return Frame::end(m, 0);
}

// MEAN and SDEV: X and Y receive the results for x and y, LAST X the old X,
// and three tape lines show them.
void showPair(Machine& m, const Decimal& x, const Decimal& y, const char* label) {
    m.calc.Stack[L] = m.calc.Stack[X];
    m.calc.Stack[X] = Cell::number(x);
    m.calc.Stack[Y] = Cell::number(y);
    const QString name = QString::fromLatin1(label);
    Frame::tape(m, m.calc.Sequence);
    Frame::tape(m, QStringLiteral("  ") + name + QStringLiteral(" Y = ") + Frame::tapeText(m, Y));
    Frame::tape(m, QStringLiteral("  ") + name + QStringLiteral(" X = ") + Frame::tapeText(m, X));
}

// The opening of MEAN and SDEV: 0 when the block exists and its ∑x and n
// registers hold numbers.
int openBlock(Machine& m) {
    if (!blockExists(m)) return ErrorCode::Nonexistent;
    if (!Cell::isNumber(blockCell(m, kSumX)) || !Cell::isNumber(blockCell(m, kN)))
        return ErrorCode::AlphaData;
    return 0;
}

}  // namespace

int STATADD(Machine& m, bool execute) {
    return accumulate(m, execute, 1);
}

int STATDIFF(Machine& m, bool execute) {
    return accumulate(m, execute, -1);
}

int MEAN(Machine& m, bool execute) {
    if (!execute)
        return Frame::preview(m, QStringLiteral("MEAN"), QStringLiteral("Arithmetic Mean"));
    Frame::resetState(m);
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;
    if ((result = openBlock(m)) != 0) return Frame::end(m, result);
    const Decimal n = blockValue(m, kN);
    if (n.isZero()) return Frame::end(m, ErrorCode::DataError);
    Decimal mx = blockValue(m, kSumX) / n;
    Decimal my = blockValue(m, kSumY) / n;
    result = Frame::rangeTest(m, mx);
    if (result == 0) result = Frame::rangeTest(m, my);
    if (result != 0) return Frame::end(m, result);
    showPair(m, mx, my, "Mean");
    return Frame::end(m, 0);
}

int SDEV(Machine& m, bool execute) {
    if (!execute)
        return Frame::preview(m, QStringLiteral("SDEV"), QStringLiteral("Standard Deviation"));
    Frame::resetState(m);
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;
    if ((result = openBlock(m)) != 0) return Frame::end(m, result);
    const Decimal n = blockValue(m, kN);
    const WideDecimal gx = spread(n, blockValue(m, kSumX), blockValue(m, kSumX2));
    const WideDecimal gy = spread(n, blockValue(m, kSumY), blockValue(m, kSumY2));
    const WideDecimal d = WideDecimal(n) * (WideDecimal(n) - 1);
    // Fewer than two samples, or sums no set of samples can give.
    if (d <= 0 || gx < 0 || gy < 0) return Frame::end(m, ErrorCode::OutOfRange);
    auto deviation = [&d](const WideDecimal& g) {
        return g.isZero() ? Decimal() : Elementary::sqrtOfQuotient(g, d);
    };
    showPair(m, deviation(gx), deviation(gy), "Sdev");
    return Frame::end(m, 0);
}

int STATREG(Machine& m, bool execute) {
    if (!execute) {
        return Frame::preview(m, {.mnemonic = QString::fromUtf8("∑REG"),
                                  .speech = QStringLiteral("Statistic register"),
                                  .operandDigits = 2,
                                  .keyState = PromptKeys::DigitsOrInd,
                                  .promptState = PromptStep::TwoDigits});
    }
    Frame::resetState(m);
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;

    // The words are read by position: ∑REG nn, ∑REG IND nn, ∑REG IND x, and
    // ∑REG IND ST x as a program line may carry it.
    using namespace RegisterOperand;
    const QString& s = m.calc.Sequence;
    double base = -1.0;
    if (!s.contains(QLatin1String(" IND"))) {
        base = NumberText::read(word(s, 2));
        if (base != std::trunc(base)) return Frame::end(m, ErrorCode::Nonexistent);
    } else {
        Register pointer;
        if (s.contains(QLatin1String(" ST"))) {
            pointer = {Bank::Stack, stackIndex(word(s, 4))};
            if (pointer.index < 0) return Frame::end(m, ErrorCode::Nonexistent);
        } else if (!directRegister(m, word(s, 3), pointer)) {
            return Frame::end(m, ErrorCode::Nonexistent);
        }
        const QString& cell = cellOf(m, pointer);
        if (!Cell::isNumber(cell)) return Frame::end(m, ErrorCode::Nonexistent);
        base = std::fabs(General::Int(Cell::value(cell)));
    }
    if (!blockFits(m, base)) return Frame::end(m, ErrorCode::Nonexistent);

    m.calc.RegStat = int(base);
    Frame::tape(m, QString::fromUtf8("∑REG-> (") + NumberText::padded(m.calc.RegStat, 2) +
                       QStringLiteral(" - ") + NumberText::padded(m.calc.RegStat + 5, 2) +
                       QLatin1Char(')'));
    return Frame::end(m, 0);
}

int CLSUM(Machine& m, bool execute) {
    if (!execute)
        return Frame::preview(m, QString::fromUtf8("CL∑"), QStringLiteral("Clear Statistics"));
    Frame::resetState(m);
    int result = 0;
    if (Frame::recordInProgram(m, result)) return Frame::endShowingX(m, result);
    const int base = m.calc.RegStat;
    Frame::tape(m, m.calc.Sequence + QStringLiteral("-> (") + NumberText::padded(base, 2) +
                       QStringLiteral(" to ") + NumberText::padded(base + 5, 2) + QLatin1Char(')'));
    if (!blockExists(m)) return Frame::endShowingX(m, ErrorCode::Nonexistent);
    for (int k = kSumX; k <= kN; ++k)
        blockCell(m, k) = Cell::zero();
    return Frame::endShowingX(m, 0);
}

}  // namespace BuildFns
