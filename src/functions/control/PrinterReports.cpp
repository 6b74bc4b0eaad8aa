// The status and register reports: the machine's modes and flags, the data
// registers (all or a range chosen by X), the statistics block and the key
// assignments of the current overlay.
#include "core/ErrorCode.h"
#include "functions/Frame.h"
#include "functions/control/PrinterFrame.h"
#include "functions/control/PrinterFunctions.h"

#include "core/Cell.h"
#include "core/CurrentOverlay.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "core/NumberFormat.h"
#include "core/NumberText.h"
#include "core/StackOps.h"

#include <algorithm>
#include <cmath>

namespace BuildFns {

using namespace PrinterFrame;

namespace {

void registerRow(Machine& m, int i) {
    // The index goes into MREG unchecked, so callers must keep i between 0 and MREG.size() - 1, as
    // the loops of PPRREG and PPRREGX do.
    print(m, QStringLiteral("  Reg(%1) = ").arg(NumberText::padded(i, 3)),
          General::NumBuild(m, m.calc.MREG[i], false));
}

// A whole number from a double that may lie outside the int range.
int clampedInt(double x) {
    // NaN is tested first because std::clamp would hand it back unchanged, and converting it to
    // int is undefined.
    if (std::isnan(x)) return 0;
    // The limits fit in a 32-bit int, so the conversion is always defined: 1E99 becomes
    // 1000000000.
    return int(std::clamp(x, -1e9, 1e9));
}

// The overlay PRKEYS reports: the current one, whose assignments the keys
// use.
const OverlayClass* reportedOverlay(const Machine& m) {
    return General::CurrentOverlay(m).overlay;
}

}  // namespace

int PPRFLAGS(Machine& m, bool execute) {
    if (!execute)
        return Frame::preview(m, QStringLiteral("PRFLAGS"), QStringLiteral("Print Status"));
    Frame::resetState(m);
    int result = 0;
    // When recordInProgram takes the instruction, its result goes back at once and nothing is
    // printed; the other reports begin the same way.
    if (Frame::recordInProgram(m, result)) return result;
    Frame::tape(m, m.calc.Sequence);
    print(m, QStringLiteral("STATUS :"));
    // SIZE is the highest register number, not the count: 100 registers print 99. The cast comes
    // before the subtraction, so an empty MREG gives -1 in signed arithmetic.
    print(m, QStringLiteral("SIZE = ") + NumberText::padded(qint64(m.calc.MREG.size()) - 1, 3));
    print(m, QStringLiteral("\u2211 = ") + NumberText::padded(m.calc.RegStat, 3));
    const char* trig = m.flag(Flags::Grad) ? "GRAD" : m.flag(Flags::Rad) ? "RAD" : "DEG";
    print(m, QStringLiteral("Trig. Mode = ") + QLatin1String(trig));
    const char* format = m.flag(Flags::Fix) ? "FIX" : m.flag(Flags::Eng) ? "ENG" : "SCI";
    // The four digit flags are the binary digits of one number: Digits4 and Digits1 set, the
    // others clear, give 4 + 1 = 5.
    const int digits = 8 * m.flag(Flags::Digits8) + 4 * m.flag(Flags::Digits4) +
                       2 * m.flag(Flags::Digits2) + m.flag(Flags::Digits1);
    print(m, QStringLiteral("Dsp. Mode = %1 %2").arg(QLatin1String(format)).arg(digits));
    for (int i = 0; i < Flags::kCount; ++i)
        print(m, QStringLiteral("Flag(%1) = %2")
                     .arg(i, 2, 10, QLatin1Char('0'))
                     .arg(m.flag(i) ? QStringLiteral("SET") : QStringLiteral("CLEAR")));
    return Frame::end(m, 0);
}

int PPRREG(Machine& m, bool execute) {
    if (!execute)
        return Frame::preview(m, QStringLiteral("PRREG"),
                              QStringLiteral("Print All Memory Registers"));
    Frame::resetState(m);
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;
    Frame::tape(m, m.calc.Sequence);
    print(m, QStringLiteral("Memory Registers :"));
    for (int i = 0; i < int(m.calc.MREG.size()); ++i)
        registerRow(m, i);
    return Frame::end(m, 0);
}

// Splits X into a first and a last register, forces both into the range that exists, then prints
// the rows between them, both ends included.
int PPRREGX(Machine& m, bool execute) {
    if (!execute)
        return Frame::preview(m, QStringLiteral("PRREGX"),
                              QStringLiteral("Print Registers directed by Stack X"));
    Frame::resetState(m);
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;
    Frame::tape(m, m.calc.Sequence);

    // X = bbb.eee; text in X asks for register 0.
    int first = 0;
    int last = 0;
    const QString& x = m.calc.Stack[VarsCalculator::X];
    if (Cell::isNumber(x)) {
        const double v = Cell::value(x);
        const double b = General::Int(v);
        first = clampedInt(b);
        // The fraction times 1000 is the end register: X = 10.25 gives b = 10 and 0.25 * 1000 =
        // 250, so registers 10 to 250 are asked for.
        last = clampedInt(General::Int((v - b) * 1000));
    }
    // The end is kept within the registers; a range that ends before it
    // starts prints its end register alone (X = 5 prints register 0).
    const int top = int(m.calc.MREG.size()) - 1;
    // The end is limited before the start, because the start is then limited by the end. With top
    // = 99, X = 120.25 gives last = 99 and then first = 99, so register 99 alone is printed.
    last = std::max(std::min(last, top), 0);
    first = std::min(std::max(first, 0), last);

    print(m, QStringLiteral("Memory Registers :"));
    // With no registers top is -1 while last has been raised to 0; the second limit by top keeps
    // the loop from reading register 0.
    for (int i = first; i <= std::min(last, top); ++i)
        registerRow(m, i);
    return Frame::end(m, 0);
}

int PPRSUM(Machine& m, bool execute) {
    if (!execute)
        return Frame::preview(m, QStringLiteral("PR\u2211"),
                              QStringLiteral("Print Statistic Registers"));
    Frame::resetState(m);
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;
    Frame::tape(m, m.calc.Sequence);
    const int base = m.calc.RegStat;
    // The block takes six registers, base to base + 5, and all must exist before the heading is
    // printed. With 99 as the highest register, base 94 passes and base 95 returns Nonexistent.
    if (base < 0 || base + 5 > int(m.calc.MREG.size()) - 1) return ErrorCode::Nonexistent;
    print(m, QStringLiteral("Statistic Registers :"));
    // The labels stand in the order of the registers from base on, so label i names MREG[base +
    // i]. A change in their number must also reach the loop and the range check above.
    static const char16_t* const labels[] = {u"\u2211x",   u"\u2211x^2", u"\u2211y",
                                             u"\u2211y^2", u"\u2211x*y", u"N"};
    for (int i = 0; i < 6; ++i)
        print(m, QStringLiteral("  ") + QString::fromUtf16(labels[i]) + QStringLiteral(" = "),
              General::NumBuild(m, m.calc.MREG[base + i], false));
    return Frame::end(m, 0);
}

int PPRKEYS(Machine& m, bool execute) {
    if (!execute)
        return Frame::preview(m, QStringLiteral("PRKEYS"),
                              QStringLiteral("Print Current USER Keys"));
    Frame::resetState(m);
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;
    Frame::tape(m, m.calc.Sequence);
    print(m, QStringLiteral("Current USER Key Labels :"));
    const OverlayClass* overlay = reportedOverlay(m);
    if (overlay) {
        print(m, overlay->Name);
        // An overlay without an ASN list prints its name only. The smaller of the two sizes keeps
        // i valid for both the list and the key table, which share this index.
        const int keys =
            overlay->ASN ? std::min(int(overlay->ASN->size()), KeyTable::kAssignable) : 0;
        for (int i = 0; i < keys; ++i) {
            // An entry holds up to four fields separated by null characters: 0 and 1 make the
            // plain row, 2 and 3 the row marked with a minus sign. An empty entry prints neither.
            const QStringList f = overlay->ASN->at(i).split(QChar(0));
            // Trailing fields may be absent, and indexing a QStringList past its end is not
            // allowed, so a missing field reads as empty text.
            const auto field = [&f](int n) { return n < f.size() ? f[n] : QString(); };
            const QString code = QString::number(KeyTable::key(i).KeyCode);
            if (!field(0).isEmpty())
                print(m, QLatin1Char(' ') + code + QLatin1Char(' ') + field(0), field(1));
            if (!field(2).isEmpty())
                print(m, QLatin1Char('-') + code + QLatin1Char(' ') + field(2), field(3));
        }
    }
    return Frame::end(m, 0);
}

}  // namespace BuildFns
