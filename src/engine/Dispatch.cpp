#include "engine/Dispatch.h"

#include "core/Cell.h"
#include "core/ErrorCode.h"
#include "core/Machine.h"
#include "core/NameMatch.h"
#include "core/NumberFormat.h"
#include "core/ProgramEditing.h"
#include "core/PromptStates.h"
#include "engine/Catalog.h"
#include "engine/Entry.h"
#include "engine/ModeKeys.h"
#include "engine/Pack.h"
#include "engine/Run.h"
#include "engine/Speak.h"
#include "engine/Step.h"
#include "functions/Builtins.h"
#include "functions/control/ProgramPointer.h"
#include "printer/model/PrintTape.h"

namespace Calculator {

namespace {

using EngineFn = int (*)(Machine&, bool);

// The engine's own functions: they need the key engine's timers and states.
EngineFn engineFunction(const QString& name) {
    static const struct {
        const char* name;
        EngineFn fn;
    } rows[] = {
        {"AOFF", AOFF}, {"AON", AON}, {"BST", BST},     {"SST", SST}, {"CAT", CAT},
        {"PACK", PACK}, {"PSE", PSE}, {"R/S", RUNSTOP}, {"XEQ", XEQ},
    };
    for (const auto& row : rows)
        if (name == QLatin1String(row.name)) return row.fn;
    return nullptr;
}

// The built-in of that name as it stands now: printer functions exist only
// while the printer is attached.
const Builtins::Entry* builtin(const Machine& m, const QString& name) {
    const Builtins::Entry* entry = Builtins::find(name);
    if (entry && entry->printerOnly && !m.flag(Flags::Printer)) return nullptr;
    return entry;
}

// The register-arithmetic forms and the prompt each belongs to.
QString arithmeticBase(const QString& name) {
    static const QStringList store = {"ST+", "ST-", "ST*", "ST/"};
    static const QStringList recall = {"RC+", "RC-", "RC*", "RC/"};
    if (store.contains(name)) return QStringLiteral("STO");
    if (recall.contains(name)) return QStringLiteral("RCL");
    return {};
}

void showPrompt(Machine& m, const QString& text) {
    m.calc.DispReg = Cell::text(text);
    if (m.flag(Flags::Program)) ProgramEditing::PrgLineDsp(m, m.calc.DispReg, false);
}

// A key that carries ST+ (an assignment, a name typed after XEQ) opens the STO
// prompt as STO followed by + would: the operation is kept and the register
// is asked for; nothing is stored before the operand is complete.
int previewArithmetic(Machine& m, const QString& name, const Builtins::Entry& base, int keyCode) {
    const int result = base.fn(m, false, keyCode);
    if (result != 0 || !m.flag(Flags::Prompt)) return result;
    m.calc.Sequence = name;
    m.sim.KeyState = PromptKeys::Register;
    m.sim.state = PromptStep::TwoDigits;
    showPrompt(m, name + QStringLiteral(" __"));
    return 0;
}

// A name no routine answers. Its release hands the instruction to XEQ, which
// runs or records the call of a label, or answers 4. The preview only shows
// the call: nothing runs at a key press.
int unknownName(Machine& m, const QString& name, bool execute) {
    m.calc.DownAction = false;
    if (execute) return XEQ(m, true);
    if (name.isEmpty()) {
        m.calc.DownAction = true;
        return ErrorCode::Nonexistent;
    }
    m.calc.Sequence = QStringLiteral("XEQ\"") + name + QLatin1Char('"');
    showPrompt(m, m.calc.Sequence);
    m.setFlag(Flags::Shift, false);
    return 0;
}

// The routine of that name, called; false when no routine answers it.
bool dispatchAs(Machine& m, const QString& n, int keyCodeOrIndex, bool execute, int& result) {
    if (EngineFn fn = engineFunction(n)) {
        result = fn(m, execute);
        return true;
    }
    if (!execute) {
        const QString base = arithmeticBase(n);
        if (!base.isEmpty()) {
            if (const Builtins::Entry* entry = builtin(m, base)) {
                result = previewArithmetic(m, n, *entry, keyCodeOrIndex);
                return true;
            }
        }
    }
    if (const Builtins::Entry* entry = builtin(m, n)) {
        result = entry->fn(m, execute, keyCodeOrIndex);
        return true;
    }
    return false;
}

int dispatch(Machine& m, const QString& name, int keyCodeOrIndex, bool execute) {
    // Names compare without regard to letter case, and a sign typed on the
    // ALPHA keyboard (Σ is code 126 there) is the sign the mnemonic holds.
    // The name as it stands comes first: a program's lines are spelled as the
    // table spells them (the copy would be made at every line of a run).
    int result = 0;
    if (dispatchAs(m, name, keyCodeOrIndex, execute, result)) return result;
    const QString spelled = NameMatch::spelled(name);
    if (spelled != name && dispatchAs(m, spelled, keyCodeOrIndex, execute, result)) return result;
    return unknownName(m, name, execute);
}

}  // namespace

QString FunctionWord(const QString& instruction) {
    const qsizetype quote = instruction.indexOf(QLatin1Char('"'));
    if (quote >= 0) return instruction.left(quote);
    const qsizetype blank = instruction.indexOf(QLatin1Char(' '));
    return blank < 0 ? instruction : instruction.left(blank);
}

int ExqFunction(Machine& m, bool execute, int keyCodeOrIndex, const QString& name) {
    VarsCalculator& c = m.calc;
    VarsSimulator& s = m.sim;
    QString word = name;
    if (s.bRun && s.TRun->isActive()) {
        // A line of the running program: the instruction is in Sequence.
        word = FunctionWord(c.Sequence);
    } else {
        int result = 0;
        if (s.bNedit || s.bAedit) {
            if (m.flag(Flags::Program) || s.bNedit) {
                result = CloseEntry(m, EntryEnd::Function);
            } else if (execute || !m.flag(Flags::Alpha)) {
                // An ALPHA entry in ALPHA mode stays open through the press
                // (the function it previews may yet be cancelled) and ends
                // when the function runs: its line is printed then, once.
                General::PrintTape(m,
                                   QChar(0) + QStringLiteral("X=") +
                                       General::NumBuild(m, c.Stack[VarsCalculator::X], false),
                                   false);
            }
        }
        if (result != 0) {
            // A number beyond the range, keyed or as a line: the key does
            // nothing more.
            c.DownAction = true;
            c.Sequence.clear();
            return result;
        }
        if (m.flag(Flags::Prompt)) word = FunctionWord(c.Sequence);
    }
    if (m.flag(Flags::Program)) return ExqBuildin(m, word, keyCodeOrIndex, execute);
    if (!word.isEmpty() && ProgramEditing::FindLabel(m, word, true) == 0)
        return ExqPrg(m, word, execute);
    return ExqBuildin(m, word, keyCodeOrIndex, execute);
}

int ExqPrg(Machine& m, const QString& name, bool execute) {
    VarsCalculator& c = m.calc;
    VarsSimulator& s = m.sim;
    if (!execute) {
        c.Sequence = name;
        c.DispReg = Cell::text(name);
        Speak(m, QStringLiteral("Run ") + name, true);
        c.DownAction = false;
        m.setFlag(Flags::Shift, false);
        return 0;
    }
    s.bNedit = false;
    s.bAedit = false;
    for (int f : {Flags::Catalog, Flags::ExponentEntry, Flags::Prompt, Flags::Shift})
        m.setFlag(f, false);
    c.bLift = true;
    const int result = ProgramEditing::FindLabel(m, name, true);
    if (result != 0) return result;
    // Keyed, a new run, as XEQ starts one: no call made before it is its
    // own. A program line naming the label goes on as a run's jump there.
    if (ProgramPointer::keyed(m))
        ProgramPointer::clearReturnLinks(m);
    else if (ProgramClass* called = PointedProgram(m))
        called->clearReturnLink();
    General::PrintTape(m, QStringLiteral("Run Label ") + name, true);
    StartRun(m);
    return 0;
}

int ExqBuildin(Machine& m, const QString& name, int keyCodeOrIndex, bool execute) {
    const int result = dispatch(m, name, keyCodeOrIndex, execute);
    m.sim.bNedit = false;
    if (!m.flag(Flags::Alpha)) m.sim.bAedit = false;
    m.setFlag(Flags::ExponentEntry, false);
    m.setFlag(Flags::Shift, false);
    return result;
}

bool IsFunctionName(const Machine& m, const QString& name) {
    const auto known = [&m](const QString& n) {
        return engineFunction(n) || !arithmeticBase(n).isEmpty() || builtin(m, n);
    };
    return known(name) || known(NameMatch::spelled(name));
}

int ExqExtension(Machine&, const QString&, bool) {
    return ErrorCode::Nonexistent;
}

int PreviewBuiltin(Machine& m, const QString& name) {
    if (const Builtins::Entry* entry = builtin(m, name)) return entry->fn(m, false, 0);
    return ExqBuildin(m, name, 0, false);
}

}  // namespace Calculator
