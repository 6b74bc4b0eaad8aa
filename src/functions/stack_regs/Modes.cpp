#include "core/Cell.h"
#include "core/ErrorCode.h"
#include "core/Machine.h"
#include "core/NumberText.h"
#include "core/PromptStates.h"
#include "functions/Frame.h"
#include "functions/RegisterOperand.h"
#include "functions/stack_regs/StackRegsFns.h"

#include <cmath>

// The display format (FIX, SCI, ENG with 0..9 digits: flags 40 and 41, and
// flags 36..39 as the bits 8, 4, 2, 1 of the count) and the angle mode (DEG,
// RAD, GRAD: flags 42 and 43, from which the angle factor follows).
namespace BuildFns {

namespace {

constexpr int X = VarsCalculator::X;

enum class Format { Fix, Sci, Eng };

// The digit count of the instruction: a stack letter as the last word gives
// that register's value (FIX IND X), IND and a number the value held in that
// data register (FIX IND 05), a number alone itself (FIX 4). Values are read
// plainly from the payload, without a tag test: text reads as the number it
// begins with, usually 0. 4 when the IND register does not exist.
int digitCount(const Machine& m, double& n) {
    using namespace RegisterOperand;
    const QString& s = m.calc.Sequence;
    const QStringView last = lastWord(s);
    if (const int i = stackIndex(last); i >= 0) {
        n = NumberText::read(Cell::payload(m.calc.Stack[size_t(i)]));
    } else if (word(s, 2) != QLatin1String("IND")) {
        n = NumberText::read(last);
    } else {
        const int r = dataRegister(m, last);
        if (r < 0) return ErrorCode::Nonexistent;
        n = NumberText::read(Cell::payload(m.calc.MREG[r]));
    }
    n = std::trunc(n);
    return 0;
}

int setFormat(Machine& m, bool execute, Format format) {
    static const char* const kNames[] = {"FIX", "SCI", "ENG"};
    static const char* const kSpeech[] = {"Fix Format", "Scientific Format", "Engineering Format"};
    const int f = int(format);
    if (!execute) {
        return Frame::preview(m, {.mnemonic = QString::fromLatin1(kNames[f]),
                                  .speech = QString::fromLatin1(kSpeech[f]),
                                  .operandDigits = 1,
                                  .keyState = PromptKeys::DigitsOrInd,
                                  .promptState = PromptStep::OneDigit});
    }
    // The reset keeps a catalog listing (flag 30) going.
    const bool catalog = m.flag(Flags::Catalog);
    Frame::resetState(m);
    m.setFlag(Flags::Catalog, catalog);
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;

    double n = 0.0;
    result = digitCount(m, n);
    // A negative count is refused quietly: no mode, no tape, no error.
    if (result != 0 || n < 0.0) return Frame::end(m, result);
    if (!(n <= 9.0)) {
        result = ErrorCode::DataError;
    } else {
        const int digits = int(n);
        m.setFlag(Flags::Fix, format == Format::Fix);
        m.setFlag(Flags::Eng, format == Format::Eng);
        m.setFlag(Flags::Digits8, digits & 8);
        m.setFlag(Flags::Digits4, digits & 4);
        m.setFlag(Flags::Digits2, digits & 2);
        m.setFlag(Flags::Digits1, digits & 1);
        Frame::tape(m, m.calc.Sequence);
    }
    return format == Format::Fix ? Frame::end(m, result) : Frame::endShowingX(m, result);
}

int setAngle(Machine& m, bool execute, const char* name, const char* speech, bool grad, bool rad,
             const char* tapeText) {
    if (!execute) return Frame::preview(m, QString::fromLatin1(name), QString::fromLatin1(speech));
    Frame::resetState(m);
    int result = 0;
    if (Frame::recordInProgram(m, result)) return result;
    m.setFlag(Flags::Grad, grad);
    m.setFlag(Flags::Rad, rad);
    Frame::tape(m, m.calc.Sequence + QString::fromLatin1(tapeText));
    return Frame::end(m, 0);
}

}  // namespace

int FIX(Machine& m, bool execute) {
    return setFormat(m, execute, Format::Fix);
}

int SCI(Machine& m, bool execute) {
    return setFormat(m, execute, Format::Sci);
}

int ENG(Machine& m, bool execute) {
    return setFormat(m, execute, Format::Eng);
}

int DEG(Machine& m, bool execute) {
    return setAngle(m, execute, "DEG", "Set Degrees", false, false, " ->Degress");
}

int RAD(Machine& m, bool execute) {
    return setAngle(m, execute, "RAD", "Set Radians", false, true, " -> Radians");
}

int GRAD(Machine& m, bool execute) {
    return setAngle(m, execute, "GRAD", "Set Gradians", true, false, " ->Gradians");
}

}  // namespace BuildFns
