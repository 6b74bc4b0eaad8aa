#include "engine/Errors.h"

#include "core/ErrorCode.h"
#include "core/Flags.h"
#include "core/Machine.h"
#include "core/PromptStates.h"
#include "core/Timer.h"
#include "engine/Display.h"
#include "engine/Entry.h"
#include "engine/Keys.h"
#include "printer/model/PrintTape.h"

namespace General {

QString ErrorText(int code) {
    static const char* const texts[] = {
        "ALPHA DATA", "DATA ERROR", "MEMORY LOST", "NONEXISTENT", "NULL", "PRIVATE", "OUT OF RANGE",
        "PACKING",    "TRY AGAIN",  "YES",         "NO",          "RAM",  "ROM"};
    if (code < ErrorCode::kFirst || code > ErrorCode::kLast) return {};
    return QString::fromLatin1(texts[code - 1]);
}

bool ErrorMsg(Machine& m) {
    if (m.flag(Flags::ErrorIgnore)) {
        // Absorbed once: nothing shown, a running program goes on.
        m.setFlag(Flags::ErrorIgnore, false);
        PrintTape(m, QStringLiteral("Error Overrun"), true);
        m.calc.DispReg.clear();
        m.calc.Sequence.clear();
        m.calc.errCode = 0;
        return false;
    }
    // The run timer sees this and stops at its next tick.
    m.sim.bRun = false;
    const int code = m.calc.errCode;
    if (code >= ErrorCode::kFirst && code <= ErrorCode::kLast) m.calc.DispReg = ErrorText(code);
    PrintTape(
        m, QStringLiteral("!Error: ") + QString::number(code) + QLatin1Char(' ') + m.calc.DispReg,
        true);
    m.setFlag(Flags::Message, true);
    m.calc.errCode = 0;
    return true;
}

void ResetCalcState(Machine& m) {
    // A key typed a moment before the command still acts, then the command.
    Calculator::FinishTypedKey(m);
    // A line being keyed in PRGM mode is recorded, not dropped; a number
    // being keyed stays in X as keyed. One beyond the range is refused as at
    // ENTER (X 0, the stack lift off), and the refusal shown once the reset
    // is done.
    const int refused = Calculator::CloseEntry(m, Calculator::EntryEnd::Other);
    m.calc.bLift = refused == 0;
    m.sim.bNedit = false;
    m.sim.bAedit = false;
    for (int f :
         {Flags::Catalog, Flags::SkipNext, Flags::KeyNulled, Flags::SingleStep, Flags::WindowSwitch,
          Flags::ExponentEntry, Flags::Prompt, Flags::Shift, Flags::Scrolling, Flags::Message, 54})
        m.setFlag(f, false);
    // A cancelled prompt must not leave the keys showing its pictures.
    m.sim.KeyState = PromptKeys::Normal;
    m.sim.state = PromptStep::None;
    if (m.sim.TCatalog) m.sim.TCatalog->stop();
    if (m.sim.TScroll) m.sim.TScroll->stop();
    m.calc.errCode = 0;
    m.calc.Sequence.clear();
    // A command ends here; while the machine is on, Display marks what it
    // may have changed.
    if (m.sim.bOFF) m.changes().mark(MachineChanges::kCalculatorState);
    m.calc.DispReg.clear();
    Calculator::DrawState(m);
    if (refused != 0) {
        m.calc.errCode = refused;
        ErrorMsg(m);
    }
    Calculator::Display(m);
}

void ShowError(Machine& m, int code) {
    m.calc.errCode = code;
    ErrorMsg(m);
    Calculator::Display(m);
}

}  // namespace General
