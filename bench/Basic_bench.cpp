#include "basic/BasicContext.h"
#include "basic/BasicProgram.h"
#include "core/Cell.h"
#include "core/ColdStart.h"
#include "core/Machine.h"
#include "core/ManualTimers.h"
#include "engine/ScriptFunction.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// A typical script line: a loop over the registers with arithmetic and an If.
const QString kScript = QStringLiteral(
    "Dim i As Integer\r"
    "Dim sum As Double\r"
    "For i = 0 To UBound(MR)\r"
    "  If MR(i) > 0 Then\r"
    "    sum = sum + MR(i) * 2\r"
    "  Else\r"
    "    MR(i) = i / 4\r"
    "  End If\r"
    "Next\r"
    "SR(1) = sum");

}  // namespace

// The whole script-line step as a run tick meets it: state in, compile, run,
// state out, with 256 registers. It must stay far inside the 10 ms tick
// (target: median below 0.5 ms).
static void BM_ScriptLineStep(benchmark::State& state) {
    Machine m;
    General::Initialize(m);
    for (int i = 0; i < m.calc.MREG.size(); i += 2)
        m.calc.MREG[i] = Cell::number(i * 1.5);
    const QString code = QStringLiteral("ROM RB:") + kScript;
    for (auto _ : state)
        benchmark::DoNotOptimize(Calculator::ExqScript(m, code));
}
BENCHMARK(BM_ScriptLineStep)->Unit(benchmark::kMicrosecond);

// Compiling alone, as the editor's syntax check does.
static void BM_ScriptCompile(benchmark::State& state) {
    const QString unit = ScriptFunction::CheckUnit(kScript);
    BasicContext context;
    ScriptFunction::DefineContext(context);
    for (auto _ : state)
        benchmark::DoNotOptimize(BasicProgram::check(unit, context));
}
BENCHMARK(BM_ScriptCompile)->Unit(benchmark::kMicrosecond);

// How long an endless script runs before the step budget stops it: this is the
// longest a script can hold the application (target: about a second).
static void BM_StepBudgetSpent(benchmark::State& state) {
    BasicProgram program;
    program.setSource(QStringLiteral("Dim n\rDo\rn = n + 1\rLoop"));
    for (auto _ : state)
        benchmark::DoNotOptimize(program.Run());
}
BENCHMARK(BM_StepBudgetSpent)->Unit(benchmark::kMillisecond)->Iterations(3);

namespace {

// The machine's clock as the application has it: real milliseconds.
class SteadyClock : public TimerFactory {
  public:
    std::unique_ptr<Timer> createTimer() override { return timers_.createTimer(); }
    qint64 nowMs() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

  private:
    ManualTimers timers_;
};

// A script line that reads a 64K text in an endless loop (it once held the
// application for minutes): how long until it is stopped, by the step budget
// alone (arg 0) and with the second of the machine's clock as well (arg 1).
// Target: about a second at most.
void BM_LongTextLoopStopped(benchmark::State& state) {
    Services services;
    if (state.range(0)) services.timers = std::make_unique<SteadyClock>();
    Machine m(std::move(services));
    General::Initialize(m);
    const QString code = QStringLiteral(
        "ROM RB:Dim i\rDim s As String = \"0\"\rFor i = 1 To 16\rs = s & s\rNext\rDo\ri = s * "
        "1\rLoop");
    for (auto _ : state)
        benchmark::DoNotOptimize(Calculator::ExqScript(m, code));
}

}  // namespace

BENCHMARK(BM_LongTextLoopStopped)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
