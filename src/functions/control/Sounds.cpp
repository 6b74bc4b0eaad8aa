// BEEP, TONE and OFF.
#include "core/Cell.h"
#include "core/Decimal.h"
#include "core/EngineHooks.h"
#include "core/ErrorCode.h"
#include "core/Machine.h"
#include "core/NumberText.h"
#include "core/PromptStates.h"
#include "functions/Frame.h"
#include "functions/RegisterOperand.h"
#include "functions/control/ControlFunctions.h"
#include "functions/control/ControlOperand.h"

namespace BuildFns {

using namespace ControlOperand;
using RegisterOperand::word;

namespace {

constexpr int kTonePauseMs = 100;

// The end of a tone's pause: its trace line, and the running program, held
// while the tone sounded, goes on.
void toneDone(Machine& m, const QString& traceLine, bool resumeRun) {
    Frame::tape(m, traceLine);
    if (resumeRun && m.sim.bRun) m.sim.TRun->start(m.sim.TRun->period(), Timer::Mode::Multiple);
}

// The pause after a tone, on its own single-shot timer: keys and the face's
// timers go on meanwhile, and a running program waits for it.
void startTonePause(Machine& m, const QString& traceLine) {
    Timer& timer = *m.sim.TTone;
    // A tone still pausing ends first, so its line is printed in order.
    if (timer.isActive()) {
        timer.stop();
        if (timer.action) timer.action();
    }
    const bool holdRun = m.sim.bRun && m.sim.TRun->isActive();
    if (holdRun) m.sim.TRun->stop();
    timer.action = [&m, traceLine, holdRun] {
        m.sim.TTone->stop();
        toneDone(m, traceLine, holdRun);
    };
    timer.start(kTonePauseMs, Timer::Mode::Single);
}

}  // namespace

int BEEPSOUND(Machine& m, bool execute) {
    if (!execute) return Frame::preview(m, QStringLiteral("BEEP"), QString());
    Frame::resetState(m);
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;
    if (m.flag(Flags::Audio)) m.sound().play(QStringLiteral("Sbeep"));
    Frame::tape(m, QStringLiteral("BEEP"), Frame::tapeText(m, VarsCalculator::X));
    return Frame::end(m, 0);
}

int TONESOUND(Machine& m, bool execute) {
    VarsCalculator& c = m.calc;
    if (!execute) {
        return Frame::preview(m, {.mnemonic = QStringLiteral("TONE"),
                                  .speech = QStringLiteral("Tone"),
                                  .operandDigits = 1,
                                  .keyState = PromptKeys::DigitsOrInd,
                                  .promptState = PromptStep::OneDigit});
    }
    // A tone leaves a catalog listing alone.
    c.bLift = true;
    m.sim.bNedit = false;
    m.sim.bAedit = false;
    for (int f : {Flags::ExponentEntry, Flags::Prompt, Flags::Shift})
        m.setFlag(f, false);
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;

    const qsizetype words = c.Sequence.count(QLatin1Char(' ')) + 1;
    // The text the tone's number is read from.
    QString number;
    if (words == 2) {
        number = word(c.Sequence, 2).toString();
    } else if (words == 3) {
        // TONE IND X reads the stack register, as the flag operations do.
        const QStringView operand = word(c.Sequence, 3);
        RegisterOperand::Register reg{RegisterOperand::Bank::Stack, stackIndex(operand)};
        if (reg.index < 0) {
            const double r = whole(operand);
            reg = {RegisterOperand::Bank::Data, r <= 999 ? RegisterOperand::dataIndex(m, r) : -1};
        }
        if (reg.index < 0) return Frame::end(m, ErrorCode::Nonexistent);
        number = Cell::payload(RegisterOperand::cellOf(m, reg));
    } else {
        return Frame::end(m, ErrorCode::Nonexistent);
    }
    const double n = whole(number);
    if (m.flag(Flags::Audio)) {
        if (n >= 0 && n <= 9) m.sound().play(QStringLiteral("Tone%1").arg(int(n)));
        // The number as the register holds it, not the double nearest it.
        startTonePause(m,
                       QStringLiteral("TONE ") + NumberText::wholeDigits(Decimal::read(number), 1));
    }
    return Frame::end(m, 0);
}

int COFF(Machine& m, bool execute) {
    if (!execute) return Frame::preview(m, QStringLiteral("OFF"), QStringLiteral("OFF"));
    Frame::resetState(m);
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;
    // A running program runs on, with the face dark.
    m.engine().powerOff(m);
    return 0;
}

}  // namespace BuildFns
