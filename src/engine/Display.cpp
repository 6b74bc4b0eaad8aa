#include "engine/Display.h"

#include "core/Catalogs.h"
#include "core/Cell.h"
#include "core/FaceView.h"
#include "core/Machine.h"
#include "core/NumberFormat.h"
#include "core/ProgramEditing.h"
#include "core/ProgramLine.h"
#include "engine/Catalog.h"
#include "face/model/DisplayLine.h"
#include "face/model/FaceScale.h"

#include <algorithm>

namespace Calculator {

namespace {

// The program whose line PRGM mode shows, or null when the pointer stands
// before any line.
const ProgramClass* shownProgram(const Machine& m) {
    const VarsCalculator& c = m.calc;
    if (c.currLine < 0 || c.currPrg < 0) return nullptr;
    const ModuleClass& memory = c.userMemory();
    if (c.currPrg > memory.lastPrg()) return nullptr;
    return memory.Prg[size_t(c.currPrg)].get();
}

QString programLineView(const Machine& m) {
    const ProgramClass* prg = shownProgram(m);
    if (!prg) return ProgramTopText(m);
    const int line = std::min(m.calc.currLine, prg->lastLine());
    if (line < 0) return ProgramTopText(m);
    return ProgramLine::number(line + 1) + QLatin1Char(' ') +
           ProgramEditing::ShownInstruction(
               m, ProgramLine::instruction(prg->Listing.at(line)).toString());
}

// The display shows a text the user is composing: a number or ALPHA entry, or
// an operand prompt (the name after XEQ, GTO, LBL, ASN, the register after
// STO ...).
bool composing(const Machine& m) {
    return m.sim.bNedit || m.sim.bAedit || m.flag(Flags::Prompt);
}

bool showsProgramLine(const Machine& m) {
    return !m.calc.DispReg.startsWith(QLatin1Char('t')) && !m.flag(Flags::Message) &&
           m.flag(Flags::Program);
}

}  // namespace

QString ProgramTopText(const Machine& m) {
    return QStringLiteral("00 REG ") + ProgramLine::number(General::AvailablePrgMem(m));
}

QString DisplayText(const Machine& m) {
    const VarsCalculator& c = m.calc;
    const QString& d = c.DispReg;
    if (d.startsWith(QLatin1Char('t'))) return d.section(Cell::kSep, 1, 1);
    if (m.flag(Flags::Message)) return d;
    if (m.flag(Flags::Program)) return programLineView(m);
    const QString& x = c.Stack[VarsCalculator::X];
    if (m.sim.bNedit) return General::EditNumPrep(m, x);
    if (m.flag(Flags::Alpha)) return c.AlphaReg + (m.sim.bAedit ? QStringLiteral("_") : QString());
    if (Cell::isNumber(x)) return General::FNum(m, Cell::decimal(x), false);
    return Cell::payload(x);
}

int DisplayOverhang(const Machine& m) {
    return DisplayLine::overhang(DisplayText(m), FaceScale::shown(m));
}

int DisplayOffset(const Machine& m) {
    if (m.flag(Flags::Scrolling) || m.sim.ScrollPending) return m.sim.ScrollView;
    return std::max(0, DisplayOverhang(m));
}

void Display(Machine& m) {
    if (!m.sim.bOFF && showsProgramLine(m)) {
        if (const ProgramClass* prg = shownProgram(m))
            m.calc.currLine = std::min(m.calc.currLine, prg->lastLine());
    }
    // A scroll belongs to its line: when the display shows another (a key
    // typed while it waited to move, a cleared message, the next catalog
    // entry), it is over before the face draws the new one.
    if (!m.sim.bOFF && ScrollUnderWay(m) && DisplayText(m) != m.sim.ScrollLine) StopScroll(m);
    FaceView* view = m.view();
    if (view) view->displayChanged();
    if (m.sim.bOFF) return;
    // A new message wider than the display scrolls once. What the user is
    // typing never does: its right end, where the typing goes on, stays in
    // view, and every key typed into it acts.
    if (m.calc.DispReg != m.calc.PrevDisp && !composing(m) && DisplayOverhang(m) > 0)
        StartScroll(m);
    m.calc.PrevDisp = m.calc.DispReg;
    m.changes().mark(Aspect::Display | MachineChanges::kCalculatorState);
}

void DrawState(Machine& m) {
    if (FaceView* view = m.view()) view->keysChanged();
}

}  // namespace Calculator
