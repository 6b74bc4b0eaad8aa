#include "core/Cell.h"
#include "core/ErrorCode.h"
#include "core/Machine.h"
#include "core/NumberFormat.h"
#include "core/ProgramEditing.h"
#include "core/ProgramLine.h"
#include "core/PromptStates.h"
#include "functions/Frame.h"
#include "functions/RegisterOperand.h"
#include "functions/stack_regs/StackRegsFns.h"
#include "printer/model/PrintTape.h"

// The ALPHA register and the display message. A message is a text cell in the
// display register, shown before anything else until something replaces it.
// ARCL and APPEND leave the ALPHA entry open in ALPHA mode so that the next
// characters keyed add to the text. The ALPHA register never holds more than
// its 24 characters: the functions that add to it keep the last 24.
namespace BuildFns {

namespace {

using RegisterOperand::ResolveRegisterOperand;

constexpr int X = VarsCalculator::X;
constexpr qsizetype kAlphaSize = 24;

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

bool isText(const QString& cell) {
    return cell.startsWith(QLatin1Char('t'));
}

void appendAlpha(Machine& m, const QString& text) {
    m.calc.AlphaReg = (m.calc.AlphaReg + text).right(kAlphaSize);
}

// The ALPHA register with the entry cursor, the entry left open.
void openAppendEntry(Machine& m) {
    m.sim.bAedit = true;
    m.calc.DispReg = Cell::text(m.calc.AlphaReg + QLatin1Char('_'));
}

Frame::Preview registerPreview(const char* mnemonic, const char* speech) {
    return {.mnemonic = QString::fromLatin1(mnemonic),
            .speech = QString::fromLatin1(speech),
            .operandDigits = 2,
            .keyState = PromptKeys::Register,
            .promptState = PromptStep::TwoDigits};
}

// The opening of every execution here: the reset, then the recording in PRGM
// mode. True when the function has nothing more to do.
bool opening(Machine& m, int& result) {
    Frame::resetState(m);
    return Frame::recordInProgram(m, result);
}

// A message of the ALPHA register, with its forced tape line.
int showAlpha(Machine& m) {
    m.calc.DispReg = Cell::text(m.calc.AlphaReg);
    General::PrintTape(m, m.calc.Sequence + Cell::kLineSep + quoted(m.calc.AlphaReg), true);
    m.calc.Sequence.clear();
    return 0;
}

}  // namespace

int ARCL(Machine& m, bool execute) {
    if (!execute) return Frame::preview(m, registerPreview("ARCL", "Alpha Recall"));
    int result = 0;
    if (opening(m, result)) return result;
    const auto r = ResolveRegisterOperand(m, m.calc.Sequence);
    if (r.code != 0) return Frame::end(m, r.code);

    // A number as the display shows it, a text cell's text.
    QString text = isText(r.cell) ? r.cell : General::NumBuild(m, r.cell, false);
    if (text.contains(Cell::kSep)) text = text.section(Cell::kSep, 1, 1);
    appendAlpha(m, text);
    Frame::tape(m, m.calc.Sequence, quoted(text));
    if (!m.flag(Flags::Alpha)) return Frame::end(m, 0);
    openAppendEntry(m);
    m.calc.Sequence.clear();
    return 0;
}

int ASTO(Machine& m, bool execute) {
    if (!execute) return Frame::preview(m, registerPreview("ASTO", "Alpha Store"));
    int result = 0;
    if (opening(m, result)) return result;
    const auto r = ResolveRegisterOperand(m, m.calc.Sequence);
    if (r.code != 0) return Frame::end(m, r.code);
    RegisterOperand::cellOf(m, r.reg) = Cell::text(m.calc.AlphaReg.left(6));
    Frame::tapeX(m);
    return Frame::end(m, 0);
}

int VIEW(Machine& m, bool execute) {
    if (!execute) return Frame::preview(m, registerPreview("VIEW", "View"));
    int result = 0;
    if (opening(m, result)) return result;
    const auto r = ResolveRegisterOperand(m, m.calc.Sequence);
    if (r.code != 0) return Frame::end(m, r.code);
    const QString message =
        isText(r.cell) ? r.cell : Cell::text(General::NumBuild(m, r.cell, false));
    m.calc.DispReg = message;
    General::PrintTape(m, m.calc.Sequence + Cell::kLineSep + Cell::payload(message), true);
    m.calc.Sequence.clear();
    return 0;
}

int ASHF(Machine& m, bool execute) {
    if (!execute)
        return Frame::preview(m, QStringLiteral("ASHF"), QStringLiteral("Shift Alpha register"));
    int result = 0;
    if (opening(m, result)) return result;
    m.calc.AlphaReg = m.calc.AlphaReg.mid(6);
    Frame::tape(m, m.calc.Sequence, quoted(m.calc.AlphaReg));
    return Frame::end(m, 0);
}

int CLA(Machine& m, bool execute) {
    if (!execute)
        return Frame::preview(m, QStringLiteral("CLA"), QStringLiteral("Clear Alpha Register"));
    int result = 0;
    if (opening(m, result)) return result;
    m.calc.AlphaReg.clear();
    Frame::tape(m, m.calc.Sequence);
    return Frame::end(m, 0);
}

int AVIEW(Machine& m, bool execute) {
    if (!execute)
        return Frame::preview(m, QStringLiteral("AVIEW"), QStringLiteral("View Alpha register"));
    int result = 0;
    if (opening(m, result)) return result;
    return showAlpha(m);
}

// AVIEW that also ends a run: the runner stops before the next line, and R/S
// goes on from there.
int PROMPT(Machine& m, bool execute) {
    if (!execute) return Frame::preview(m, QStringLiteral("PROMPT"), QStringLiteral("Prompt"));
    int result = 0;
    if (opening(m, result)) return result;
    showAlpha(m);
    m.sim.bRun = false;
    return 0;
}

int CLD(Machine& m, bool execute) {
    if (!execute) return Frame::preview(m, QStringLiteral("CLD"), QStringLiteral("Clear Display"));
    int result = 0;
    if (!opening(m, result)) {
        m.setFlag(Flags::Message, false);
        Frame::tape(m, m.calc.Sequence);
    }
    // In ALPHA mode the ALPHA text without cursor; else X, which shows as
    // usual unless it holds text.
    m.calc.DispReg = m.flag(Flags::Alpha) ? Cell::text(m.calc.AlphaReg) : m.calc.Stack[X];
    m.calc.Sequence.clear();
    return result;
}

// APPEND serves the key press, the program line >"text" and its recording.
// At a key press in ALPHA mode it opens the entry on the existing text; in
// PRGM mode it opens the prompt for the text of the line; the line appends
// its text when it runs.
int APPEND(Machine& m, bool execute) {
    const bool program = m.flag(Flags::Program);
    if (!execute) {
        if (m.flag(Flags::Speech)) m.speech().say(QStringLiteral("Append"), true);
        m.sim.KeyState = PromptKeys::Normal;
        m.calc.DownAction = true;
        if (program) {
            m.calc.Sequence = QStringLiteral(">\"");
            m.calc.DispReg = Cell::text(m.calc.Sequence + QLatin1Char('_'));
            ProgramEditing::PrgLineDsp(m, m.calc.Sequence + QLatin1Char('_'), false);
            m.sim.state = PromptStep::AlphaOperand;
            m.setFlag(Flags::Prompt, true);
            m.setFlag(Flags::Shift, false);
            return 0;
        }
    }
    Frame::resetState(m);
    const QString text = ProgramLine::quoted(m.calc.Sequence).toString();
    if (execute && program) {
        m.calc.Sequence = QStringLiteral(">\"") + text + QLatin1Char('"');
        int result = 0;
        Frame::recordInProgram(m, result);
        return result;
    }
    if (execute) {
        // A program line, running or stepped: the display is left as it is.
        appendAlpha(m, text);
        return 0;
    }
    if (!m.flag(Flags::Alpha)) return ErrorCode::Nonexistent;
    openAppendEntry(m);
    return 0;
}

}  // namespace BuildFns
