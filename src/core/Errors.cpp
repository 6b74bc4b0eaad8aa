/*
 * Turns error codes into display text and clears the calculator's entry state. ErrorMsg() reads
 * errCode before resetting it to 0, so the order matters: reversed, the display would be blank.
 */
#include "core/Errors.h"

#include "core/Machine.h"

// Placeholder until the error report is built.
namespace General {

QString ErrorText(int code) {
    static const char* const texts[] = {
        "ALPHA DATA", "DATA ERROR", "MEMORY LOST", "NONEXISTENT", "NULL", "PRIVATE", "OUT OF RANGE",
        "PACKING",    "TRY AGAIN",  "YES",         "NO",          "RAM",  "ROM"};
    // Code 1 is texts[0]; 0, meaning no error, yields an empty string.
    if (code < 1 || code > 13) return {};
    return QString::fromLatin1(texts[code - 1]);
}

void ErrorMsg(Machine& m) {
    m.calc.DispReg = ErrorText(m.calc.errCode);
    m.setFlag(Flags::Message, true);
    m.calc.errCode = 0;
}

void ResetCalcState(Machine& m) {
    m.sim.bNedit = false;
    m.sim.bAedit = false;
    m.calc.DispReg.clear();
    m.calc.Sequence.clear();
}

}  // namespace General
