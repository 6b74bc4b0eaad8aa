#include "core/Catalogs.h"
#include "core/Machine.h"
#include "core/ProgramEditing.h"

#include <benchmark/benchmark.h>

// Every name executed outside program mode, and every line of a running
// program, is first searched as a global label, table rebuild included. The
// run timer ticks every 10 ms; one search must stay well below 1% of it.
namespace {

// A program of `size` lines: a global label, local labels, a loop, END.
ProgramPtr makeProgram(const QString& label, int size) {
    static const char* const body[] = {"STO 01", "RCL 02",      "+",      "X<>Y",
                                       "1.5",    "\"HELLO",     "SIN",    "ISG 03",
                                       "GTO 01", "XEQ \"SUB\"", "VIEW X", "RTN"};
    auto program = std::make_shared<ProgramClass>();
    program->Listing.append(QStringLiteral("LBL\"%1\"").arg(label));
    for (int i = 1; i < size - 1; ++i) {
        if (i % 10 == 1)
            program->Listing.append(QStringLiteral("LBL %1").arg(i / 10, 2, 10, QLatin1Char('0')));
        else if (i % 7 == 0)
            program->Listing.append(QString::fromLatin1(body[i % 12]) + QChar(0) +
                                    QStringLiteral("step %1").arg(i));
        else
            program->Listing.append(QString::fromLatin1(body[i % 12]));
    }
    program->Listing.append(QStringLiteral("END"));
    return program;
}

// User memory of 999 lines in 20 programs, and two plugged modules of 500
// lines each in 10 programs.
void fillMemory(Machine& m) {
    auto& user = m.calc.userMemory().Prg;
    for (int p = 0; p < 20; ++p)
        user.push_back(makeProgram(QStringLiteral("U%1").arg(p), p == 19 ? 49 : 50));
    for (int mod = 1; mod <= 2; ++mod) {
        auto module = std::make_shared<ModuleClass>();
        for (int p = 0; p < 10; ++p)
            module->Prg.push_back(makeProgram(QStringLiteral("M%1P%2").arg(mod).arg(p), 50));
        m.calc.CModules.push_back(module);
    }
}

void BM_GlobalLabelSearchFound(benchmark::State& state) {
    Machine m;
    fillMemory(m);
    for (auto _ : state) {
        m.calc.currMod = 0;
        m.calc.currPrg = -1;
        m.calc.currLine = -1;
        benchmark::DoNotOptimize(ProgramEditing::FindLabel(m, QStringLiteral("m2p9"), true));
    }
}
BENCHMARK(BM_GlobalLabelSearchFound);

// The common case: a built-in name that is no label walks the whole table.
void BM_GlobalLabelSearchMissing(benchmark::State& state) {
    Machine m;
    fillMemory(m);
    for (auto _ : state)
        benchmark::DoNotOptimize(ProgramEditing::FindLabel(m, QStringLiteral("SIN"), true));
}
BENCHMARK(BM_GlobalLabelSearchMissing);

void BM_LocalLabelSearch(benchmark::State& state) {
    Machine m;
    fillMemory(m);
    for (auto _ : state) {
        m.calc.currMod = 0;
        m.calc.currPrg = 19;
        m.calc.currLine = 45;
        benchmark::DoNotOptimize(ProgramEditing::FindLabel(m, QStringLiteral("04"), false));
    }
}
BENCHMARK(BM_LocalLabelSearch);

// GTO to a local label 400 lines on, in a program of 500 lines.
void BM_LocalLabelSearchFar(benchmark::State& state) {
    Machine m;
    fillMemory(m);
    auto& user = m.calc.userMemory().Prg;
    user.push_back(makeProgram(QStringLiteral("LONG"), 500));
    for (auto _ : state) {
        m.calc.currMod = 0;
        m.calc.currPrg = int(user.size()) - 1;
        m.calc.currLine = 0;
        benchmark::DoNotOptimize(ProgramEditing::FindLabel(m, QStringLiteral("40"), false));
    }
}
BENCHMARK(BM_LocalLabelSearchFar);

void BM_CatalogOfUserPrograms(benchmark::State& state) {
    Machine m;
    fillMemory(m);
    for (auto _ : state)
        General::CatalogBuild(m, 1);
}
BENCHMARK(BM_CatalogOfUserPrograms);

}  // namespace
