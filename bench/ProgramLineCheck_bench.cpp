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

// The load of a full memory names the lines that cannot run as written:
// each kind of line is read once (a number line with the keys, an
// instruction typed through its prompt). It must stay below the 100 ms a
// user notices after a chooser closes.
void BM_NameFaultyLinesOf999(benchmark::State& state) {
    static const char* const lines[] = {"1.50", "-012.5E-07", "1 234,5", "STO 01", "007"};
    auto program = std::make_shared<ProgramClass>();
    program->Name = QStringLiteral("FULL");
    for (int i = 0; i < 999; ++i)
        program->Listing << QString::fromLatin1(lines[i % 5]);
    Machine m;
    for (auto _ : state)
        benchmark::DoNotOptimize(Calculator::FaultyLinesMessage(m, {program}));
}
BENCHMARK(BM_NameFaultyLinesOf999)->Unit(benchmark::kMillisecond);

// The load of the longest program a file keeps (65,535 lines): a program
// made of a few kinds of line repeated (Arg 0), read once each, costs next
// to nothing beside the file's reading (about 300 ms here); one where every
// other line calls or labels a name of its own (Arg 1) types each of those.
void BM_NameFaultyLinesOf65535(benchmark::State& state) {
    static const char* const lines[] = {
        "STO 01", "RCL IND 02", "+",           "X<>Y",      "1.5",    "\"HELLO", "SIN",
        "ISG 03", "GTO 01",     "XEQ \"SUB\"", "-12.5E-07", "VIEW X", "RTN"};
    auto program = std::make_shared<ProgramClass>();
    program->Name = QStringLiteral("LONG");
    for (int i = 0; i < Bounds::kLines; ++i) {
        if (state.range(0) == 1 && i % 2 == 0)
            program->Listing << (i % 4 == 0 ? QStringLiteral("XEQ \"S%1\"")
                                            : QStringLiteral("LBL \"L%1\""))
                                    .arg(i);
        else
            program->Listing << QString::fromLatin1(lines[i % 13]);
    }
    Machine m;
    for (auto _ : state)
        benchmark::DoNotOptimize(Calculator::FaultyLinesMessage(m, {program}));
}
BENCHMARK(BM_NameFaultyLinesOf65535)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
