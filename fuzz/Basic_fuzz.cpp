#include "core/Cell.h"
#include "core/ColdStart.h"
#include "core/Machine.h"
#include "engine/ScriptFunction.h"

#include <cstddef>
#include <cstdint>

// The script engine on any text, run as a script line on a cold machine (with
// a text register among the numbers), whose state must come back sound. The
// run has the real step budget and no time limit (the machine's manual clock
// never moves): a script that does work the budget does not see runs on past
// the fuzzer's short per-input timeout and is reported as a slow input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    Machine m;
    General::Initialize(m);
    m.calc.MREG[1] = Cell::text(QStringLiteral("A"));
    Calculator::ExqScript(m, QStringLiteral("ROM RB:") + text);
    if (m.calc.MREG.size() > 999 || m.calc.AlphaReg.size() > 24) __builtin_trap();
    return 0;
}
