#include "engine/Step.h"

#include "core/Catalogs.h"
#include "core/Cell.h"
#include "core/ErrorCode.h"
#include "core/Machine.h"
#include "core/ProgramEditing.h"
#include "core/ProgramLine.h"
#include "engine/Catalog.h"
#include "engine/Dispatch.h"
#include "engine/Run.h"
#include "engine/Speak.h"
#include "engine/TypedLine.h"
#include "printer/model/PrintTape.h"

// Program mode moves the pointer through the user memory and shows the line;
// outside it SST shows the line while the key is held and executes it at the
// release, one line per key stroke, in whatever module the pointer is.
namespace Calculator {

namespace {

// ".END. REG " and the free program lines: the pointer stands at the top.
QString topText(const Machine& m) {
    return Cell::text(QStringLiteral(".END. REG ") +
                      ProgramLine::number(General::AvailablePrgMem(m)));
}

// The line as single step shows it: its index with two digits (the first line
// is 00), a blank and its instruction.
QString stepText(const Machine& m, const ProgramClass& prg, int line) {
    const QString instruction = ProgramLine::instruction(prg.Listing.at(line)).toString();
    return Cell::text(QString::number(line).rightJustified(2, QLatin1Char('0')) + QLatin1Char(' ') +
                      ProgramEditing::ShownInstruction(m, instruction));
}

// The user-memory program that program mode steps through, or null.
ProgramClass* userProgram(Machine& m) {
    auto& programs = m.calc.userMemory().Prg;
    const int prg = m.calc.currPrg;
    if (prg < 0 || prg >= int(programs.size())) return nullptr;
    return programs[size_t(prg)].get();
}

// The program at the pointer with the line on it, or null when the pointer
// stands at the top or names nothing.
ProgramClass* pointedLine(Machine& m) {
    ProgramClass* prg = PointedProgram(m);
    const int line = m.calc.currLine;
    if (!prg || line < 0 || line > prg->lastLine()) return nullptr;
    return prg;
}

void finishPress(Machine& m, const QString& spoken) {
    Speak(m, spoken, true);
    m.setFlag(Flags::Shift, false);
}

void closeEntry(Machine& m) {
    m.calc.bLift = true;
    m.sim.bNedit = false;
    m.sim.bAedit = false;
    for (int f : {Flags::Catalog, Flags::ExponentEntry, Flags::Prompt, Flags::Shift})
        m.setFlag(f, false);
}

// Executes the line at the pointer as single step does; returns its error.
int stepLine(Machine& m, const QString& code) {
    VarsCalculator& c = m.calc;
    switch (KindOfLine(code)) {
        case LineKind::Alpha:
            if (FaultOf(m, code)) return ErrorCode::Nonexistent;
            ExqLine(m, code);
            return 0;
        case LineKind::Number: {
            // An error is the release's to show, as for an instruction.
            const int result = EnterNumberLine(m, code);
            if (result == 0) c.DispReg.clear();
            return result;
        }
        case LineKind::Script:
            ExqLine(m, code);
            General::PrintTape(m, QStringLiteral("ROM RB Executed"), false);
            return c.errCode;
        case LineKind::Instruction:
            break;
    }
    // A line no key makes as it is written stops SST as it stops a run.
    if (!RunsAsWritten(m, code)) return ErrorCode::Nonexistent;
    if (code.compare(QLatin1String("PSE"), Qt::CaseInsensitive) == 0) {
        // Printed, not paused.
        closeEntry(m);
        General::PrintTape(m, code, false);
        return 0;
    }
    c.Sequence = code;
    m.setFlag(Flags::SingleStep, true);
    const int result = ExqFunction(m, true, LineKeyIndex(code), FunctionWord(code));
    if (m.flag(Flags::SkipNext)) {
        ++c.currLine;
        m.setFlag(Flags::SkipNext, false);
    }
    m.setFlag(Flags::SingleStep, false);
    return result;
}

}  // namespace

int SST(Machine& m, bool execute) {
    VarsCalculator& c = m.calc;
    VarsSimulator& s = m.sim;
    if (!execute) {
        c.Sequence = QStringLiteral("SST");
        if (m.flag(Flags::Catalog)) {
            c.DownAction = true;
            CatalogStep(m, 1);
            finishPress(m, QStringLiteral("Next item"));
        } else if (m.flag(Flags::Program)) {
            c.DownAction = true;
            const ProgramClass* prg = userProgram(m);
            if (c.currLine < 0 || !prg || prg->lastLine() < 0) {
                c.DispReg = topText(m);
            } else {
                ++c.currLine;
                if (c.currLine > prg->lastLine()) c.currLine = 0;
                ProgramEditing::PrgLineDsp(m, QString(), true);
            }
            finishPress(m, QStringLiteral("Next line"));
        } else {
            s.SSTDsp = c.DispReg;
            const ProgramClass* prg = pointedLine(m);
            c.DispReg = prg ? stepText(m, *prg, c.currLine) : topText(m);
            finishPress(m, QStringLiteral("Execute line"));
        }
        return 0;
    }

    // An SST met as a program line, by the run or by single step, would step
    // onto itself without end: it does nothing.
    if ((s.bRun && s.TRun->isActive()) || m.flag(Flags::SingleStep)) {
        c.Sequence.clear();
        return 0;
    }

    if (s.bNedit) c.bLift = true;
    c.DispReg = s.SSTDsp;
    // A step begins with no skip pending: flag 31 left by a test keyed before
    // it answered the keyboard, not a line of the program.
    m.setFlag(Flags::SkipNext, false);
    int result = 0;
    if (const ProgramClass* prg = pointedLine(m))
        result = stepLine(m, ProgramLine::instruction(prg->Listing.at(c.currLine)).toString());
    ++c.currLine;
    const ProgramClass* now = PointedProgram(m);
    if (now && c.currLine > now->lastLine()) c.currLine = 0;
    if (c.currLine < 0) c.currLine = 0;
    return result;
}

int BST(Machine& m, bool execute) {
    VarsCalculator& c = m.calc;
    if (!execute) {
        c.Sequence = QStringLiteral("BST");
        if (m.flag(Flags::Catalog)) {
            c.DownAction = true;
            CatalogStep(m, -1);
            finishPress(m, QStringLiteral("Previous item"));
            return 0;
        }
        const bool program = m.flag(Flags::Program);
        ProgramClass* prg = program ? userProgram(m) : PointedProgram(m);
        if (program) c.DownAction = true;
        if (c.currLine < 0 || !prg || prg->lastLine() < 0) {
            c.DispReg = topText(m);
        } else {
            c.currLine = std::clamp(c.currLine - 1, 0, prg->lastLine());
            if (program)
                ProgramEditing::PrgLineDsp(m, QString(), true);
            else
                c.DispReg = stepText(m, *prg, c.currLine);
        }
        finishPress(m, QStringLiteral("Previous line"));
        return 0;
    }
    closeEntry(m);
    c.DispReg = c.Stack[VarsCalculator::X];
    c.Sequence.clear();
    return 0;
}

}  // namespace Calculator
