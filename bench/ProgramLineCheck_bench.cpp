#include "core/Bounds.h"
#include "core/Machine.h"
#include "engine/TypedLine.h"

#include <benchmark/benchmark.h>

// A commit of the program editor checks every code row; each number line
// and each instruction is keyed into a calculator of the check's own. The
// commit of a long program (999 lines) must stay below the 100 ms a user
// notices after a click.
namespace {

void BM_CheckProgramOf999Lines(benchmark::State& state) {
    static const char* const lines[] = {
        "STO 01", "RCL IND 02", "+",           "X<>Y",      "1.5",    "\"HELLO", "SIN",
        "ISG 03", "GTO 01",     "XEQ \"SUB\"", "-12.5E-07", "VIEW X", "RTN"};
    QStringList program;
    for (int i = 0; i < 999; ++i)
        program << QString::fromLatin1(lines[i % 13]);
    Machine m;
    for (auto _ : state) {
        int faults = 0;
        for (const QString& line : program)
            faults += Calculator::FaultOf(m, line).has_value();
        benchmark::DoNotOptimize(faults);
    }
}
BENCHMARK(BM_CheckProgramOf999Lines)->Unit(benchmark::kMillisecond);

// A text that opens with a function's name and goes on with words, as long
// as a line may be: checked (and pasted in PRGM mode) as fast as a short one,
// since no operand has more than a few words.
void BM_CheckALineOfManyWords(benchmark::State& state) {
    QString line = QStringLiteral("PI");
    while (line.size() + 5 <= Bounds::kLine)
        line += QStringLiteral(" word");
    Machine m;
    for (auto _ : state)
        benchmark::DoNotOptimize(Calculator::FaultOf(m, line));
}
BENCHMARK(BM_CheckALineOfManyWords)->Unit(benchmark::kMillisecond);

// The load of a full memory names the number lines no key makes: every
// number line of 999 is read with the keys. It must stay below the 100 ms a
// user notices after a chooser closes.
void BM_NameUnreadableLinesOf999(benchmark::State& state) {
    static const char* const lines[] = {"1.50", "-012.5E-07", "1 234,5", "STO 01", "007"};
    auto program = std::make_shared<ProgramClass>();
    program->Name = QStringLiteral("FULL");
    for (int i = 0; i < 999; ++i)
        program->Listing << QString::fromLatin1(lines[i % 5]);
    Machine m;
    for (auto _ : state)
        benchmark::DoNotOptimize(Calculator::UnreadableLinesMessage(m, {program}));
}
BENCHMARK(BM_NameUnreadableLinesOf999)->Unit(benchmark::kMillisecond);

}  // namespace
