#include "shell/EditCommands.h"

#include "core/Bounds.h"
#include "core/Cell.h"
#include "core/ColdStart.h"
#include "core/Flags.h"
#include "core/Machine.h"
#include "core/StackOps.h"
#include "core/ValueInput.h"
#include "core/WorkbenchSettings.h"
#include "engine/Display.h"
#include "engine/Entry.h"
#include "engine/Errors.h"
#include "engine/Speak.h"

namespace EditCommands {

namespace {

void say(Machine& m, const char* text) {
    Calculator::Speak(m, QString::fromLatin1(text), true);
}

// X as the number cell of zero.
QString zeroX() {
    return QStringLiteral("r") + Cell::kSep + QStringLiteral("+0.0");
}

// The payload of a cell (up to a further separator), or a plain text whole.
QString cellPayload(const QString& cell) {
    const qsizetype first = cell.indexOf(Cell::kSep);
    if (first < 0) return cell;
    const qsizetype next = cell.indexOf(Cell::kSep, first + 1);
    return cell.mid(first + 1, next < 0 ? -1 : next - first - 1);
}

// Where the text Copy takes comes from: Cut clears that and nothing else.
enum class Source { DisplayRegister, X, Alpha };

struct Shown {
    QString text;
    Source source;
};

// What the display shows, in the form the clipboard gets it, the first that
// applies: the display register when it is shown (the payload of a cell, or
// a plain text whole while flag 51 shows it: an error), the program line in
// PRGM mode, the ALPHA register in ALPHA mode, else the payload of X. The
// plain "0.0000" a cold start leaves there is not shown: after a start the
// display shows X. An open number entry must be closed before.
Shown shown(const Machine& m) {
    const VarsCalculator& c = m.calc;
    const QString& x = c.Stack[VarsCalculator::X];
    // APPEND, or a back-arrow that emptied the register, puts the register
    // with its entry cursor in the display register: the register is what
    // the user keys in, the cursor is not part of it.
    const bool alphaEntry =
        m.flag(Flags::Alpha) && m.sim.bAedit && !m.flag(Flags::Program) && !m.flag(Flags::Prompt);
    if (!alphaEntry && (c.DispReg.contains(Cell::kSep) || m.flag(Flags::Message))) {
        // After many functions the display register holds X's own cell; in
        // ALPHA mode (ALPHA on, CLD) the register's own text.
        Source source = Source::DisplayRegister;
        if (c.DispReg == x) {
            source = Source::X;
        } else if (m.flag(Flags::Alpha) && !m.flag(Flags::Program) &&
                   c.DispReg == Cell::text(c.AlphaReg)) {
            source = Source::Alpha;
        }
        return {cellPayload(c.DispReg), source};
    }
    // The program line PRGM mode shows stays where it is.
    if (m.flag(Flags::Program)) return {Calculator::DisplayText(m), Source::DisplayRegister};
    if (m.flag(Flags::Alpha)) return {c.AlphaReg, Source::Alpha};
    return {cellPayload(x), Source::X};
}

// Copy and Cut: the display's text onto the clipboard; answers where it
// came from. A line being keyed in PRGM mode is recorded first, and copied
// as the display then shows it.
Shown copyDisplay(Machine& m) {
    Calculator::CloseNumberEntry(m);
    Calculator::RecordOpenLine(m);
    Shown s = shown(m);
    m.clipboard().setText(s.text);
    return s;
}

}  // namespace

bool MEditClear(Machine& m) {
    if (m.flag(Flags::Alpha)) {
        m.calc.AlphaReg.clear();
        say(m, "Clear Alpha Register");
    } else {
        m.calc.Stack[VarsCalculator::X] = zeroX();
        say(m, "Clear Stack X");
    }
    General::ResetCalcState(m);
    m.calc.bLift = false;
    return false;
}

bool MEditCopy(Machine& m) {
    say(m, "Copy Display to clipboard");
    copyDisplay(m);
    General::ResetCalcState(m);
    return false;
}

bool MEditCut(Machine& m) {
    say(m, "Cut Display to clipboard");
    const Shown cut = copyDisplay(m);
    // A message or a program line goes with the reset; a value copied is
    // cleared as Clear clears it. Nothing copied, nothing cleared.
    if (!cut.text.isEmpty()) {
        if (cut.source == Source::X) m.calc.Stack[VarsCalculator::X] = zeroX();
        if (cut.source == Source::Alpha) m.calc.AlphaReg.clear();
    }
    General::ResetCalcState(m);
    m.calc.bLift = false;
    return false;
}

bool MEditPaste(Machine& m) {
    // The separators would split a cell, and a line feed or Tab the text
    // export's records; no control character the calculator lacks gets in.
    const QString text = ValueInput::cellText(m.clipboard().text());
    if (text.isEmpty()) return true;
    say(m, "Paste Display to clipboard");
    int refused = 0;
    if (m.flag(Flags::Alpha)) {
        m.calc.AlphaReg = Bounds::cut(text, Bounds::kAlpha);
        say(m, "Paste clipboard to Alpha Register");
    } else {
        say(m, "Paste clipboard to Stack X");
        // A number being keyed is closed first, as a function key closes it.
        Calculator::CloseNumberEntry(m);
        const auto number = ValueInput::number(m, text);
        double x = number.value_or(0.0);
        // A number beyond the range is refused as a result is: nothing moves.
        refused = number ? General::RangeTest(m, x) : 0;
        if (!refused) {
            if (m.calc.bLift) General::StackLift(m);
            m.calc.Stack[VarsCalculator::X] = number ? Cell::number(x) : Cell::storedText(text);
        }
    }
    General::ResetCalcState(m);
    if (refused) {
        m.calc.errCode = refused;
        General::ErrorMsg(m);
        Calculator::Display(m);
    }
    return false;
}

bool MEditReset(Machine& m, WorkbenchSettings& w) {
    say(m, "Reset Calculator");  // before the cold start turns speech on again
    General::Initialize(m);
    w.coldStart();
    // The cold start chose the scale and layout: the face follows, so that
    // the View menu's size mark and the face agree.
    m.changes().mark(Aspect::FaceShape);
    General::ResetCalcState(m);
    m.setFlag(Flags::Message, true);
    m.calc.DispReg = Cell::text(QStringLiteral("MEMORY LOST"));
    Calculator::Display(m);
    return false;
}

}  // namespace EditCommands
