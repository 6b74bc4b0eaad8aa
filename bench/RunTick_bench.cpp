#include "core/Cell.h"
#include "core/Machine.h"
#include "engine/Engine.h"
#include "engine/Run.h"

#include <benchmark/benchmark.h>

// One tick of the run timer executes one program line every 10 ms. A tick
// must stay well below 1% of that (100 µs), so that a running program leaves
// the application idle. The memory is full: 999 lines of user programs, each
// line of which the global label search walks for every instruction line.
namespace {

constexpr int kPrograms = 20;
constexpr int kLinesPerProgram = 50;

// A program of kLinesPerProgram lines, from its global label to END.
ProgramPtr makeProgram(int index, int size) {
    static const char* const body[] = {"STO 01", "RCL 02",     "+",      "X<>Y",   "1.5",
                                       "\"HI",   "SIN",        "ISG 00", "GTO 01", "RTN",
                                       "CLX",    "XEQ\"U03\"", "LBL 01"};
    auto program = std::make_shared<ProgramClass>();
    program->Listing.append(QStringLiteral("LBL\"U%1\"").arg(index, 2, 10, QLatin1Char('0')));
    for (int i = 1; i < size - 1; ++i)
        program->Listing.append(QString::fromLatin1(body[i % 13]));
    program->Listing.append(QStringLiteral("END"));
    return program;
}

// The user memory of 999 lines; the program under test is the first one.
void fillMemory(Machine& m, const QString& line) {
    auto& programs = m.calc.userMemory().Prg;
    auto first = std::make_shared<ProgramClass>();
    first->Listing = {QStringLiteral("LBL\"RUN\""), line, QStringLiteral("END")};
    programs.push_back(first);
    int lines = 3;
    for (int p = 1; p <= kPrograms; ++p) {
        const int size = std::min(kLinesPerProgram, 999 - lines);
        programs.push_back(makeProgram(p, size));
        lines += size;
    }
}

// One tick on `line`, the pointer put back on it before every tick.
void tickOn(benchmark::State& state, const char* line) {
    Machine m;
    Calculator::Attach(m);
    fillMemory(m, QString::fromUtf8(line));
    m.calc.MREG[0] = Cell::number(1.5);
    m.calc.MREG[1] = Cell::number(2);
    m.calc.MREG[2] = Cell::number(3);
    m.sim.TRun->start(10, Timer::Mode::Multiple);
    for (auto _ : state) {
        m.calc.currMod = 0;
        m.calc.currPrg = 0;
        m.calc.currLine = 1;
        m.sim.bRun = true;
        if (!m.sim.TRun->isActive()) m.sim.TRun->start(10, Timer::Mode::Multiple);
        Calculator::TRun_Action(m);
        benchmark::DoNotOptimize(m.calc.Stack);
    }
}

void BM_TickNumberLine(benchmark::State& state) {
    tickOn(state, "1.5");
}
BENCHMARK(BM_TickNumberLine)->Repetitions(5)->ReportAggregatesOnly(true);

// A number line as the keys write it but not as the value is written
// (trailing zeros, a leading zero, EEX): the run reads it with the keys.
void BM_TickKeyedNumberLine(benchmark::State& state) {
    tickOn(state, "-012.50E-07");
}
BENCHMARK(BM_TickKeyedNumberLine)->Repetitions(5)->ReportAggregatesOnly(true);

// The run reads an ALPHA text line once and keeps that with its program:
// instructions per tick counted by callgrind (the inclusive count of
// TRun_Action over its calls), interleaved with the build before it did,
// 1,218 and 1,218 before, 1,037 and 1,037 now (0.85).
void BM_TickAlphaLine(benchmark::State& state) {
    tickOn(state, "\"HELLO");
}
BENCHMARK(BM_TickAlphaLine)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TickStore(benchmark::State& state) {
    tickOn(state, "STO 01");
}
BENCHMARK(BM_TickStore)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TickRecall(benchmark::State& state) {
    tickOn(state, "RCL 02");
}
BENCHMARK(BM_TickRecall)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TickAdd(benchmark::State& state) {
    tickOn(state, "+");
}
BENCHMARK(BM_TickAdd)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TickIsg(benchmark::State& state) {
    tickOn(state, "ISG 00");
}
BENCHMARK(BM_TickIsg)->Repetitions(5)->ReportAggregatesOnly(true);

// A jump to the global label of the last program of the full memory.
void BM_TickGlobalGoto(benchmark::State& state) {
    tickOn(state, "GTO\"U20\"");
}
BENCHMARK(BM_TickGlobalGoto)->Repetitions(5)->ReportAggregatesOnly(true);

// A call of a global label: the search, the return link and the tape line.
void BM_TickGlobalCall(benchmark::State& state) {
    tickOn(state, "XEQ\"U20\"");
}
BENCHMARK(BM_TickGlobalCall)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
