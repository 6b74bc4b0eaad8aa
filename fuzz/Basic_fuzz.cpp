#include "basic/BasicProgram.h"
#include "core/ColdStart.h"
#include "core/Machine.h"
#include "engine/ScriptFunction.h"

#include <cstddef>
#include <cstdint>

// The script engine on any text: compiled and run alone against the calculator's
// context, and run as a script line on a cold machine, whose state must come
// back sound. Runs get a small step budget so that each input stays quick.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    constexpr long long kSteps = 5000;

    BasicProgram program;
    ScriptFunction::DefineContext(program.context());
    program.context().setArray(u"MM",
                               {BasicValue::number(1), BasicValue::string(QStringLiteral("A"))});
    program.context().setArray(u"SS", std::vector<BasicValue>(5, BasicValue::number(0)));
    program.setStepLimit(kSteps);
    program.setSource(text);
    program.onPrint = [](const QString&) {};
    program.Run();

    Machine m;
    General::Initialize(m);
    Calculator::ExqScript(m, QStringLiteral("ROM RB:") + text, kSteps);
    if (m.calc.MREG.size() > 999 || m.calc.AlphaReg.size() > 24) __builtin_trap();
    return 0;
}
