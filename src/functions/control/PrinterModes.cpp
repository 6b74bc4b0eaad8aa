// Paper advance, the printer's trace mode, and the short printouts of ALPHA
// and the stack.
#include "functions/Frame.h"
#include "functions/control/PrinterFrame.h"
#include "functions/control/PrinterFunctions.h"

#include "core/Cell.h"
#include "core/Machine.h"

namespace BuildFns {

using namespace PrinterFrame;

namespace {

// NORM and MAN: set trace mode, print the mnemonic whatever the mode was, and
// let the tape show the new mode. Recording one changes no mode.
int setTrace(Machine& m, bool execute, const QString& mnemonic, const QString& spoken, bool trace) {
    if (!execute) return Frame::preview(m, mnemonic, spoken);
    Frame::resetState(m);
    int result = 0;
    // When the line is recorded, the block is skipped: the flag keeps its value and nothing is
    // printed here.
    if (!Frame::recordInProgram(m, result)) {
        m.setFlag(Flags::PrinterEnable, trace);
        print(m, m.calc.Sequence);
        Frame::end(m, 0);
    }
    // Reached on both paths, so a recorded NORM or MAN marks the flags as changed too.
    m.changes().mark(Aspect::Flags);
    return result;
}

}  // namespace

int ADV(Machine& m, bool execute) {
    if (!execute)
        return Frame::preview(m, QStringLiteral("ADV"), QStringLiteral("Paper Advance Line"));
    Frame::resetState(m);
    int result = 0;
    // Two empty columns make a row that holds nothing but the separator between them.
    if (!Frame::recordInProgram(m, result)) print(m, QString(), QString());
    // Recording and printing both finish here, whereas PRA, PRSTK and PRX return as soon as the
    // line is recorded.
    return Frame::endShowingX(m, result);
}

int PNORM(Machine& m, bool execute) {
    return setTrace(m, execute, QStringLiteral("NORM"),
                    QStringLiteral("Set Printer to Normal Mode"), true);
}

int PMAN(Machine& m, bool execute) {
    // With the trace flag off, the rows sent through print still appear, since they are forced.
    return setTrace(m, execute, QStringLiteral("MAN"), QStringLiteral("Set Printer to Manual Mode"),
                    false);
}

int PPRA(Machine& m, bool execute) {
    if (!execute)
        return Frame::preview(m, QStringLiteral("PRA"), QStringLiteral("Print Alpha Register"));
    Frame::resetState(m);
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;
    // The row is the ALPHA text alone; unlike PRSTK and PRX, no tape line with the instruction
    // goes before it.
    print(m, m.calc.AlphaReg);
    return Frame::end(m, 0);
}

int PPRSTK(Machine& m, bool execute) {
    if (!execute)
        return Frame::preview(m, QStringLiteral("PRSTK"), QStringLiteral("Print Stack Registers"));
    Frame::resetState(m);
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;
    // Written ahead of the report so that the instruction stands above its rows.
    Frame::tape(m, m.calc.Sequence);
    print(m, QStringLiteral("Stack Registers :"));
    // Indexed by stack register number, X being 1 and T 4. Slot 0 belongs to L, which the loop
    // never reaches, so its name stays empty.
    static const char* const names[] = {"", "X", "Y", "Z", "T"};
    // Counts down from 4 to 1, so the rows come out as T, Z, Y, X.
    for (int n = VarsCalculator::T; n >= VarsCalculator::X; --n)
        print(m, QStringLiteral("  Stack %1 = ").arg(QLatin1String(names[n])),
              Frame::tapeText(m, n));
    return Frame::end(m, 0);
}

int PPRX(Machine& m, bool execute) {
    if (!execute) return Frame::preview(m, QStringLiteral("PRX"), QStringLiteral("Print Stack X"));
    Frame::resetState(m);
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;
    Frame::tape(m, m.calc.Sequence);
    // Same label and value text as the X row of PRSTK; a change to one layout needs the other
    // changed with it to keep them alike.
    print(m, QStringLiteral("  Stack X = "), Frame::tapeText(m, VarsCalculator::X));
    return Frame::end(m, 0);
}

}  // namespace BuildFns
