/*
 * Carries out the mode keys at the press and handles switching the calculator on and off. ExqMode
 * closes a pending entry where the key calls for it, hands over to the action for that key and
 * marks the press as done, so that the release finds nothing left to execute. The actions share
 * the mode flags, the two entry markers bNedit and bAedit, and the program pointer currMod,
 * currPrg and currLine. Switching on ends in AutoRun, which may start a program at that pointer.
 */
#include "engine/ModeKeys.h"

#include "core/Catalogs.h"
#include "core/Cell.h"
#include "core/FaceView.h"
#include "core/Machine.h"
#include "core/ProgramEditing.h"
#include "core/PromptStates.h"
#include "engine/Display.h"
#include "engine/Entry.h"
#include "engine/Errors.h"
#include "engine/Run.h"
#include "engine/Speak.h"
#include "functions/Builtins.h"
#include "functions/Frame.h"

#include <algorithm>

namespace Calculator {

namespace {

QString onOff(bool on) {
    return on ? QStringLiteral("ON") : QStringLiteral("OFF");
}

void toggleShift(Machine& m) {
    const bool on = !m.flag(Flags::Shift);
    m.setFlag(Flags::Shift, on);
    // The flag is set before the view is told, so a view that reads the key texts in this call
    // gets those of the new state.
    if (FaceView* view = m.view()) view->shiftChanged();
    DrawState(m);
    Speak(m, QStringLiteral("Shift ") + onOff(on), true);
}

void toggleUser(Machine& m) {
    const bool on = !m.flag(Flags::User);
    m.setFlag(Flags::User, on);
    Speak(m, QStringLiteral("User mode ") + onOff(on), true);
    DrawState(m);
}

void togglePrgm(Machine& m) {
    VarsCalculator& c = m.calc;
    if (m.flag(Flags::Alpha)) {
        m.setFlag(Flags::Alpha, false);
        DrawState(m);
    }
    const bool on = !m.flag(Flags::Program);
    m.setFlag(Flags::Program, on);

    // PRGM mode works on the user memory only.
    const ModuleClass& memory = c.userMemory();
    // A pointer into another module, or past the last program, goes to -1/-1, which shows the top
    // text below instead of a line.
    if (c.currMod != 0 || c.currPrg > memory.lastPrg()) {
        c.currMod = 0;
        c.currPrg = -1;
        c.currLine = -1;
    } else if (c.currPrg < 0) {
        c.currLine = -1;
    }

    if (on) {
        const ProgramClass* prg = c.currPrg >= 0 ? memory.Prg[size_t(c.currPrg)].get() : nullptr;
        if (prg && c.currLine >= 0) {
            c.currLine = std::min(c.currLine, std::max(0, prg->lastLine()));
            // A program without lines has no line to show.
            if (c.currLine > prg->lastLine()) c.currLine = -1;
        }
        if (c.currLine < 0)
            c.DispReg = Cell::text(ProgramTopText(m));
        else
            ProgramEditing::PrgLineDsp(m, prg->Listing.at(c.currLine), true);
    } else {
        ProgramEditing::CatBuild(m);
        c.DispReg = c.Stack[VarsCalculator::X];
    }
    Speak(m, QStringLiteral("Program Mode ") + onOff(on), true);

    m.sim.bNedit = false;
    m.sim.bAedit = false;
    for (int f : {Flags::ExponentEntry, Flags::Prompt, Flags::Shift})
        m.setFlag(f, false);
}

void power(Machine& m) {
    VarsSimulator& s = m.sim;
    if (s.bOFF) {
        Speak(m, QStringLiteral("Turn Calculator ON"), true);
        m.calc.errCode = CON(m);
        return;
    }
    PowerOff(m);
    if (!s.bOnMode) return;
    // The POWER key also ends the application, after this event: the request
    // goes out with the change notice.
    if (FaceView* view = m.view()) view->setDisplayVisible(false);
    Speak(m, QStringLiteral("Calculator OFF"), true);
    m.changes().mark(Aspect::Quit);
}

}  // namespace

void ExqMode(Machine& m, const QString& name) {
    m.sim.KeyState = PromptKeys::Normal;
    // ALPHA, PRGM and POWER close an entry (in PRGM mode the line being
    // keyed is recorded first); a number beyond the range is refused as at a
    // function key, and the mode and the power stay as they were.
    if (name == QLatin1String("ALPHA") || name == QLatin1String("PRGM") ||
        name == QLatin1String("POWER")) {
        // Nonzero means the entry was refused. ButDown then shows errCode, and DownAction keeps
        // ButUp from executing anything.
        if (const int refused = CloseEntry(m, EntryEnd::Other)) {
            m.calc.errCode = refused;
            m.calc.DownAction = true;
            return;
        }
    }
    if (name == QLatin1String("ALPHA")) {
        m.calc.errCode = m.flag(Flags::Alpha) ? AOFF(m, true) : AON(m, true);
    } else if (name == QLatin1String("SHIFT")) {
        toggleShift(m);
    } else if (name == QLatin1String("USER")) {
        toggleUser(m);
    } else if (name == QLatin1String("PRGM")) {
        togglePrgm(m);
    } else if (name == QLatin1String("POWER")) {
        power(m);
    }
    // Set last, for every name. Left false, ButDown would start the NULL timer and ButUp would
    // execute whatever Sequence holds.
    m.calc.DownAction = true;
}

int AON(Machine& m, bool execute) {
    VarsCalculator& c = m.calc;
    if (!execute) return Frame::preview(m, QStringLiteral("AON"), QString());
    Speak(m, QStringLiteral("Alpha Mode ON"), false);
    m.sim.bNedit = false;
    m.sim.bAedit = false;
    m.setFlag(Flags::ExponentEntry, false);
    m.setFlag(Flags::Shift, false);
    m.setFlag(Flags::Alpha, true);
    c.bLift = true;
    if (m.flag(Flags::Program)) {
        // In PRGM mode AON switches the keyboard; it is never a program line.
        c.Sequence.clear();
    } else {
        DrawState(m);
        c.DispReg = Cell::text(c.AlphaReg);
    }
    return 0;
}

int AOFF(Machine& m, bool execute) {
    VarsCalculator& c = m.calc;
    if (!execute) return Frame::preview(m, QStringLiteral("AOFF"), QString());
    Speak(m, QStringLiteral("Alpha Mode Off"), false);
    int result = 0;
    // The line has to be inserted before bAedit and Sequence are cleared below. Its error code is
    // kept in result, so ALPHA mode ends even when the insertion fails.
    if (m.flag(Flags::Program) && m.sim.bAedit)
        result = ProgramEditing::InsertLine(m, c.Sequence);
    else
        c.DispReg.clear();
    m.sim.bNedit = false;
    m.sim.bAedit = false;
    for (int f : {Flags::ExponentEntry, Flags::Shift, Flags::Alpha})
        m.setFlag(f, false);
    c.bLift = true;
    DrawState(m);
    c.Sequence.clear();
    return result;
}

int CON(Machine& m) {
    // The loop starts at 12 and so leaves flag 11 set for AutoRun, which tests it at the end.
    for (int f = 12; f <= 20; ++f)
        m.setFlag(f, false);
    m.sim.bNedit = false;
    m.sim.bAedit = false;
    m.setFlag(Flags::RangeIgnore, false);
    m.setFlag(Flags::ErrorIgnore, false);
    m.setFlag(Flags::Audio, true);
    m.setFlag(Flags::Program, false);
    m.sim.bOFF = false;
    General::ResetCalcState(m);
    m.changes().mark(Aspect::Power);
    // Comes last, since a program started here needs the calculator already on and its state
    // reset.
    AutoRun(m);
    return 0;
}

void AutoRun(Machine& m) {
    if (!m.flag(Flags::AutoRun)) return;
    if (const Builtins::Entry* beep = Builtins::find(QStringLiteral("BEEP"))) beep->fn(m, true, 0);
    // Cleared whether or not a program follows, so one setting of the flag serves for one start. A
    // pointer with any part at -1, such as the top of memory after PRGM mode, starts nothing.
    m.setFlag(Flags::AutoRun, false);
    const VarsCalculator& c = m.calc;
    if (c.currMod >= 0 && c.currPrg >= 0 && c.currLine >= 0) StartRun(m);
}

// The entry markers and the Program flag are not cleared here; CON clears them at power on.
void PowerOff(Machine& m) {
    m.calc.bLift = true;
    for (int f : {Flags::Catalog, Flags::ExponentEntry, Flags::Prompt, Flags::Shift})
        m.setFlag(f, false);
    m.sim.bOFF = true;
    General::ResetCalcState(m);
    m.changes().mark(Aspect::Power);
    m.calc.Sequence.clear();
}

}  // namespace Calculator
