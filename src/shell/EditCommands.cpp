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

}  // namespace

QString CopyText(const Machine& m) {
    const QString& disp = m.calc.DispReg;
    const qsizetype first = disp.indexOf(Cell::kSep);
    if (first < 0) return disp;
    const qsizetype next = disp.indexOf(Cell::kSep, first + 1);
    return disp.mid(first + 1, next < 0 ? -1 : next - first - 1);
}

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
    m.clipboard().setText(CopyText(m));
    General::ResetCalcState(m);
    return false;
}

bool MEditCut(Machine& m) {
    say(m, "Cut Display to clipboard");
    m.clipboard().setText(CopyText(m));
    m.calc.Stack[VarsCalculator::X] = zeroX();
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
    if (m.flag(Flags::Alpha)) {
        m.calc.AlphaReg = Bounds::cut(text, Bounds::kAlpha);
        say(m, "Paste clipboard to Alpha Register");
    } else {
        say(m, "Paste clipboard to Stack X");
        if (m.calc.bLift) General::StackLift(m);
        const auto number = ValueInput::number(m, text);
        m.calc.Stack[VarsCalculator::X] =
            number ? Cell::number(ValueInput::storable(*number)) : Cell::storedText(text);
    }
    General::ResetCalcState(m);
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
