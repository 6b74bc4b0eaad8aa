#include "core/Cell.h"
#include "core/Machine.h"
#include "core/StackOps.h"
#include "functions/Frame.h"
#include "functions/stack_regs/StackRegsFns.h"

// The stack functions move whole cells, so a text cell is lifted, rolled and
// swapped like a number. None tests an operand or reports an error. Each
// leaves the stack-lift enable as the next number entry expects it: ENTER^
// and CLX make the next number replace X, the others make it lift.
namespace BuildFns {

namespace {

constexpr int L = VarsCalculator::L, X = VarsCalculator::X, Y = VarsCalculator::Y,
              Z = VarsCalculator::Z, T = VarsCalculator::T;

// The ten-digit pi of the keyboard, not the full-precision one.
constexpr double kPi = 3.141592654;

QString shown(const Machine& m, const char* name, int index) {
    return QString::fromLatin1(name) + Frame::tapeText(m, index);
}

// The four tape lines of a roll, the instruction on the first.
void tapeStack(Machine& m) {
    Frame::tape(m, m.calc.Sequence, shown(m, "T=", T));
    Frame::tape(m, QString(), shown(m, "Z=", Z));
    Frame::tape(m, QString(), shown(m, "Y=", Y));
    Frame::tape(m, QString(), shown(m, "X=", X));
}

// R^, RDN and X<>Y: recorded without any reset in PRGM mode; otherwise the
// work, the X cell in the display register, then the reset.
template <typename Work>
int move(Machine& m, Work work) {
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;
    work();
    m.calc.DispReg = m.calc.Stack[X];
    Frame::resetState(m);
    m.calc.Sequence.clear();
    return 0;
}

}  // namespace

int ENTER(Machine& m, bool execute) {
    if (!execute) return Frame::preview(m, QStringLiteral("ENTER^"), QStringLiteral("Enter"));
    Frame::resetState(m, Frame::Lift::Off);
    int result = 0;
    if (!Frame::recordInProgram(m, result)) {
        General::StackLift(m);
        Frame::tape(m, m.calc.Sequence, shown(m, "Y=", Y));
    }
    return Frame::endShowingX(m, result);
}

int LASTX(Machine& m, bool execute) {
    if (!execute) return Frame::preview(m, QStringLiteral("LASTX"), QStringLiteral("Last X"));
    Frame::resetState(m, Frame::Lift::Keep);
    int result = 0;
    if (!Frame::recordInProgram(m, result)) {
        if (m.calc.bLift) General::StackLift(m);
        m.calc.Stack[X] = m.calc.Stack[L];
        Frame::tapeX(m);
    }
    m.calc.bLift = true;
    return Frame::endShowingX(m, result);
}

int NPI(Machine& m, bool execute) {
    if (!execute) return Frame::preview(m, QStringLiteral("PI"), QStringLiteral("number pi"));
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;
    if (m.calc.bLift) General::StackLift(m);
    m.calc.Stack[X] = Cell::number(kPi);
    Frame::tapeX(m);
    m.calc.bLift = true;
    m.setFlag(Flags::Catalog, false);
    m.setFlag(Flags::Prompt, false);
    return Frame::end(m, 0);
}

int ROLLUP(Machine& m, bool execute) {
    if (!execute) return Frame::preview(m, QStringLiteral("R^"), QStringLiteral("Roll Up"));
    return move(m, [&m] {
        auto& s = m.calc.Stack;
        const QString t = s[T];
        s[T] = s[Z];
        s[Z] = s[Y];
        s[Y] = s[X];
        s[X] = t;
        tapeStack(m);
    });
}

int ROLLDOWN(Machine& m, bool execute) {
    if (!execute) return Frame::preview(m, QStringLiteral("RDN"), QStringLiteral("Roll Down"));
    return move(m, [&m] {
        auto& s = m.calc.Stack;
        const QString x = s[X];
        s[X] = s[Y];
        s[Y] = s[Z];
        s[Z] = s[T];
        s[T] = x;
        tapeStack(m);
    });
}

int SWAPXY(Machine& m, bool execute) {
    if (!execute) return Frame::preview(m, QStringLiteral("X<>Y"), QStringLiteral("SWAP"));
    return move(m, [&m] {
        std::swap(m.calc.Stack[X], m.calc.Stack[Y]);
        Frame::tape(m, m.calc.Sequence, shown(m, "Y=", Y));
        Frame::tape(m, QString(), shown(m, "X=", X));
    });
}

int CLX(Machine& m, bool execute) {
    if (!execute) {
        return Frame::preview(m, {.mnemonic = QStringLiteral("CLX"),
                                  .speech = QStringLiteral("Clear X"),
                                  .clearShift = false});
    }
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;
    m.calc.Stack[X] = Cell::number(0.0);
    Frame::tapeX(m);
    Frame::resetState(m, Frame::Lift::Off);
    return Frame::endShowingX(m, 0);
}

int CLST(Machine& m, bool execute) {
    if (!execute) return Frame::preview(m, QStringLiteral("CLST"), QStringLiteral("Clear Stack"));
    Frame::resetState(m);
    int result = 0;
    if (!Frame::recordInProgram(m, result)) {
        // The short zero, written as it stands.
        const QString zero = QStringLiteral("r") + Cell::kSep + QStringLiteral("+0.0");
        for (int i : {X, Y, Z, T})
            m.calc.Stack[size_t(i)] = zero;
        Frame::tape(m, m.calc.Sequence + QStringLiteral("-> X to T"), shown(m, "X=", X));
    }
    return Frame::endShowingX(m, result);
}

}  // namespace BuildFns
