#include "engine/Run.h"

#include "core/Bounds.h"
#include "core/Cell.h"
#include "core/Decimal.h"
#include "core/ErrorCode.h"
#include "core/FaceView.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "core/NumberText.h"
#include "core/ProgramEditing.h"
#include "core/ProgramLine.h"
#include "core/PromptStates.h"
#include "core/StackOps.h"
#include "core/ValueInput.h"
#include "engine/Catalog.h"
#include "engine/Dispatch.h"
#include "engine/Display.h"
#include "engine/Errors.h"
#include "engine/ScriptFunction.h"
#include "engine/Speak.h"
#include "engine/TypedLine.h"
#include "functions/Frame.h"
#include "functions/control/ControlOperand.h"
#include "functions/control/ProgramPointer.h"
#include "printer/model/PrintTape.h"

namespace Calculator {

namespace {

constexpr int kTick = 10;
constexpr int kPauseMs = 1000;
// The longest number line a register keeps as written: a number line is
// ASCII, a byte a character, after the cell's tag and separator.
constexpr qsizetype kNumberLine = Bounds::kCellBytes - 3;

bool isStackName(const QString& word) {
    static const QStringList names = {"L", "X", "Y", "Z", "T"};
    return names.contains(word, Qt::CaseInsensitive);
}

int stackIndex(const QString& word) {
    static const QString order = QStringLiteral("LXYZT");
    return int(order.indexOf(word.toUpper()));
}

// The letters that program mode records in the plain local form (XEQ A).
bool isRecordedLetter(const QString& label) {
    static const QStringList letters = {"A", "B", "C", "D", "E", "F", "G", "H",
                                        "I", "J", "a", "b", "c", "d", "e"};
    return letters.contains(label, Qt::CaseSensitive);
}

void clearPerformFlags(Machine& m) {
    m.calc.bLift = true;
    m.sim.bNedit = false;
    m.sim.bAedit = false;
    for (int f : {Flags::Catalog, Flags::ExponentEntry, Flags::Prompt, Flags::Shift})
        m.setFlag(f, false);
}

// The end of a run: the tick after bRun went false, or one that finds no
// line to execute.
void endRun(Machine& m) {
    VarsCalculator& c = m.calc;
    m.sim.bRun = false;
    m.sim.TRun->stop();
    if (c.errCode != 0) {
        const bool reported = General::ErrorMsg(m);
        Display(m);
        if (reported)
            General::PrintTape(m, QStringLiteral("***ERROR***") + QChar(0) + c.DispReg, true);
        return;
    }
    c.Sequence.clear();
    Display(m);
}

// A link into a module, program or line that has gone is dropped.
void dropDanglingLink(Machine& m, ProgramClass& prg) {
    if (!prg.hasReturnLink()) return;
    const auto& modules = m.calc.CModules;
    const int mod = prg.BackModIndex;
    bool valid = mod < int(modules.size());
    if (valid) {
        const ModuleClass& module = *modules[size_t(mod)];
        valid = prg.BackPrgIndex <= module.lastPrg();
        if (valid) {
            const int line = prg.BackLineIndex;
            valid = line >= 0 && line <= module.Prg[size_t(prg.BackPrgIndex)]->lastLine();
        }
    }
    if (!valid) prg.clearReturnLink();
}

void setReturnLink(Machine& m, int mod, int prg, int line) {
    if (ProgramClass* called = PointedProgram(m)) {
        called->BackModIndex = mod;
        called->BackPrgIndex = prg;
        called->BackLineIndex = line;
    }
}

void pressCommon(Machine& m, const QString& spoken) {
    Speak(m, spoken, true);
    m.setFlag(Flags::Shift, false);
}

}  // namespace

ProgramClass* PointedProgram(Machine& m) {
    const VarsCalculator& c = m.calc;
    if (c.currMod < 0 || c.currMod >= int(c.CModules.size()) || c.currPrg < 0) return nullptr;
    ModuleClass& module = *c.CModules[size_t(c.currMod)];
    if (c.currPrg > module.lastPrg()) return nullptr;
    return module.Prg[size_t(c.currPrg)].get();
}

LineKind KindOfLine(const QString& code, bool* holdsMarker) {
    if (holdsMarker) *holdsMarker = false;
    if (code.startsWith(QLatin1Char('"'))) return LineKind::Alpha;
    if (ProgramLine::isNumber(code)) return LineKind::Number;
    const std::optional<QStringView> script = ScriptFunction::Script(code);
    if (holdsMarker) *holdsMarker = script.has_value();
    if (script && !script->isEmpty()) return LineKind::Script;
    return LineKind::Instruction;
}

QString RunIndicator(int counter) {
    QString field(12, QLatin1Char(' '));
    field[qBound(0, counter, 11)] = QChar(127);
    return field;
}

void StartRun(Machine& m) {
    m.sim.bRun = true;
    m.setFlag(Flags::SkipNext, false);
    Timer& run = *m.sim.TRun;
    if (run.isActive() && run.period() == kTick) return;
    run.start(kTick, Timer::Mode::Multiple);
}

void StopRun(Machine& m) {
    m.sim.bRun = false;
    General::PrintTape(m, QStringLiteral("STOP Program"), true);
}

void PauseRun(Machine& m, Timer& timer, int ms) {
    if (m.sim.bRun) m.sim.TRun->stop();
    timer.start(ms, Timer::Mode::Single);
}

void ResumeRun(Machine& m) {
    VarsSimulator& s = m.sim;
    if (!s.bRun || s.TRun->isActive()) return;
    if (s.TPause->isActive() || s.TPacking->isActive()) return;
    s.TRun->start(kTick, Timer::Mode::Multiple);
}

void TPause_Action(Machine& m) {
    m.sim.TPause->stop();
    ResumeRun(m);
}

int EnterNumberLine(Machine& m, const QString& code) {
    VarsCalculator& c = m.calc;
    // A line that only begins as a number, which a file or an import may
    // hold, enters no guess of its first digits: as a line no routine
    // answers, it stops the run.
    if (!IsKeyedNumberLine(m, code)) return ErrorCode::Nonexistent;
    // The value every function reads from the line's text: its ten digits.
    Decimal v = Decimal::read(code);
    const bool inRange = v.isZero() || v.range() == Decimal::Range::Inside;
    // Beyond the range the line is refused before the stack moves, as a
    // result is; with flag 24 it enters as the largest magnitude.
    if (!inRange) {
        if (const int result = Frame::rangeTest(m, v)) return result;
    }
    if (c.bLift) General::StackLift(m);
    // The line as written, as number entry leaves it (".5" as the 0.5 the
    // keys make), unless the range test changed it or a file's cell could
    // not keep it whole: then its value in register form.
    const QString keyed = ProgramLine::withLeadingZero(code);
    c.Stack[VarsCalculator::X] = inRange && keyed.size() <= kNumberLine
                                     ? QStringLiteral("r") + Cell::kSep + keyed
                                     : Cell::number(v);
    c.bLift = true;
    return 0;
}

int LineKeyIndex(const QString& code) {
    if (FunctionWord(code).compare(u"ASN", Qt::CaseInsensitive) != 0) return 0;
    const QString key = ControlOperand::afterQuoted(code).trimmed();
    bool ok = false;
    const int keyCode = key.toInt(&ok);
    return ok ? KeyTable::indexOfCode(std::abs(keyCode)) : -1;
}

void ExqLine(Machine& m, const QString& code) {
    VarsCalculator& c = m.calc;
    switch (KindOfLine(code)) {
        case LineKind::Alpha:
            // As keyed in: ALPHA takes no more than its 24 characters, and
            // only the calculator's (a line read from a file may hold a Tab).
            // A line longer than ALPHA holds or with more after its closing
            // quote, which only a file holds, stops the run rather than run
            // as part of its text.
            if (FaultOf(m, code)) break;
            c.AlphaReg = ValueInput::cellText(ProgramLine::quoted(code), Bounds::kAlpha);
            return;
        case LineKind::Number:
            c.errCode = EnterNumberLine(m, code);
            if (c.errCode != 0) General::ErrorMsg(m);
            return;
        case LineKind::Script:
            ExqScript(m, code);
            return;
        case LineKind::Instruction:
            break;
    }
    // A line no key makes as it is written (a file's GTO "T2", FOO, STO 100)
    // runs as nothing else: no function answers it.
    if (!RunsAsWritten(m, code)) {
        c.errCode = ErrorCode::Nonexistent;
        General::ErrorMsg(m);
        return;
    }
    c.Sequence = code;
    c.errCode = ExqFunction(m, true, LineKeyIndex(code), FunctionWord(code));
    if (c.errCode != 0) General::ErrorMsg(m);
    if (m.flag(Flags::SkipNext)) {
        ++c.currLine;
        m.setFlag(Flags::SkipNext, false);
    }
}

void TRun_Action(Machine& m) {
    VarsCalculator& c = m.calc;
    VarsSimulator& s = m.sim;
    if (!s.bRun || c.currLine < 0 || c.currPrg < 0) {
        endRun(m);
        return;
    }
    // The pointer may name a program or line that has gone since the last
    // tick (a listing edited or packed while the run was paused).
    ProgramClass* prg = PointedProgram(m);
    if (!prg || c.currLine > prg->lastLine()) {
        endRun(m);
        return;
    }
    dropDanglingLink(m, *prg);

    if (!c.DispReg.startsWith(QLatin1Char('t'))) {
        if (FaceView* view = m.view()) view->drawDisplay(RunIndicator(s.Counter));
    } else {
        Display(m);
    }
    s.Counter = s.Counter < 0 || s.Counter >= 11 ? 0 : s.Counter + 1;

    const QString code = ProgramLine::instruction(prg->Listing.at(c.currLine)).toString();
    ExqLine(m, code);

    ++c.currLine;
    // The pointer may now be in another program (XEQ, GTO, RTN).
    const ProgramClass* now = PointedProgram(m);
    if (now && now->lastLine() < c.currLine) {
        c.currLine = 0;
        s.bRun = false;
    }
}

int RUNSTOP(Machine& m, bool execute) {
    VarsCalculator& c = m.calc;
    VarsSimulator& s = m.sim;
    if (!execute) {
        c.Sequence = QStringLiteral("R/S");
        QString spoken;
        if (m.flag(Flags::Catalog)) {
            spoken =
                CatalogRunStop(m) ? QStringLiteral("Continue") : QStringLiteral("Stop Catalog");
            c.DownAction = true;
            c.bLift = true;
            s.bNedit = false;
            s.bAedit = false;
            for (int f : {Flags::ExponentEntry, Flags::Prompt, Flags::Shift})
                m.setFlag(f, false);
        } else if (m.flag(Flags::Program)) {
            c.Sequence = QStringLiteral("STOP");
            ProgramEditing::PrgLineDsp(m, QStringLiteral("STOP"), false);
            c.DownAction = false;
            spoken = QStringLiteral("Stop");
        } else if (s.bRun) {
            s.TRun->stop();
            c.DownAction = true;
            spoken = QStringLiteral("Program Stop");
        } else {
            c.DownAction = false;
            c.DispReg = Cell::text(QStringLiteral("R/S"));
            spoken = QStringLiteral("Program Run");
        }
        Speak(m, spoken, true);
        return 0;
    }

    clearPerformFlags(m);
    int result = 0;
    if (m.flag(Flags::Program)) {
        result = ProgramEditing::InsertLine(m, QStringLiteral("STOP"));
    } else if (s.bRun) {
        s.bRun = false;
    } else if (c.currMod >= 0 && c.currPrg >= 0) {
        // The preview goes, as with XEQ: the run shows its indicator, then
        // X or what the program itself shows.
        c.DispReg.clear();
        StartRun(m);
    } else {
        c.DispReg.clear();
    }
    c.Sequence.clear();
    return result;
}

int PSE(Machine& m, bool execute) {
    VarsCalculator& c = m.calc;
    if (!execute) {
        c.Sequence = QStringLiteral("PSE");
        c.DispReg = Cell::text(c.Sequence);
        if (m.flag(Flags::Program)) ProgramEditing::PrgLineDsp(m, c.DispReg, false);
        c.DownAction = false;
        pressCommon(m, QStringLiteral("Pause"));
        return 0;
    }
    clearPerformFlags(m);
    int result = 0;
    if (m.flag(Flags::Program)) {
        result = ProgramEditing::InsertLine(m, QStringLiteral("PSE"));
    } else {
        Display(m);
        PauseRun(m, *m.sim.TPause, kPauseMs);
    }
    c.Sequence.clear();
    return result;
}

int XEQ(Machine& m, bool execute) {
    VarsCalculator& c = m.calc;
    VarsSimulator& s = m.sim;
    if (!execute) {
        c.Sequence = QStringLiteral("XEQ");
        c.DispReg = Cell::text(QStringLiteral("XEQ __"));
        if (m.flag(Flags::Program)) ProgramEditing::PrgLineDsp(m, QStringLiteral("XEQ __"), false);
        c.DownAction = true;
        s.KeyState = PromptKeys::Register;
        s.state = PromptStep::TwoDigits;
        m.setFlag(Flags::Prompt, true);
        pressCommon(m, QStringLiteral("Execute label"));
        return 0;
    }

    clearPerformFlags(m);
    if (m.flag(Flags::Program)) {
        const QString q = ProgramLine::quoted(c.Sequence).toString();
        if (isRecordedLetter(q)) c.Sequence = QStringLiteral("XEQ ") + q;
        const int result = ProgramEditing::InsertLine(m, c.Sequence);
        c.DownAction = true;
        c.Sequence.clear();
        return result;
    }

    // The label: from a stack register, a data register, or the instruction.
    const QString& seq = c.Sequence;
    const QString last = seq.section(QLatin1Char(' '), -1);
    QString label;
    if (isStackName(last)) {
        label = ControlOperand::labelOfCell(c.Stack[size_t(stackIndex(last))]);
    } else if (seq.section(QLatin1Char(' '), 1, 1) == QLatin1String("IND")) {
        const double n = General::Int(NumberText::read(last));
        if (!(n >= 0) || n > c.MREG.size() - 1) {
            c.DispReg.clear();
            c.Sequence.clear();
            return ErrorCode::Nonexistent;
        }
        label = ControlOperand::labelOfCell(c.MREG.at(qsizetype(n)));
    } else if (seq.contains(QLatin1Char('"'))) {
        label = ProgramLine::quoted(seq).toString();
    } else {
        label = seq.section(QLatin1Char(' '), 1, 1);
    }

    if (label.isEmpty()) {
        General::PrintTape(m, seq, false);
        c.DispReg.clear();
        c.Sequence.clear();
        return 0;
    }

    const int fromMod = c.currMod;
    const int fromPrg = c.currPrg;
    const int fromLine = c.currLine;
    const bool stepping = m.flag(Flags::SingleStep);
    bool local = false;
    const int result = ProgramEditing::FindBranchLabel(m, label, local);
    if (result != 0) {
        if (!local) General::PrintTape(m, seq, false);
        c.Sequence.clear();
        return result;
    }
    if (s.bRun || stepping) {
        // A call: the called program remembers where to return to.
        setReturnLink(m, fromMod, fromPrg, fromLine);
        const QString head =
            local || stepping ? QStringLiteral("Subroutine ") : QStringLiteral("XEQ Program ");
        General::PrintTape(m, head + label, s.bRun || local);
    } else {
        // A new run: the calls made before it are none of its own.
        ProgramPointer::clearReturnLinks(m);
        General::PrintTape(
            m,
            (local ? QStringLiteral("Run Local Label ") : QStringLiteral("Run Global Label ")) +
                label,
            true);
        StartRun(m);
    }
    c.Sequence.clear();
    return 0;
}

}  // namespace Calculator
