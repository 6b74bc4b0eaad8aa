#include "core/Bounds.h"
#include "core/Machine.h"
#include "engine/TypedLine.h"

#include <QFile>
#include <QTemporaryDir>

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

// A program of the longest a file keeps (65,535 lines): a few kinds of line
// repeated (Arg 0), or every other line calling or labelling a name of its
// own, written with a blank before the name as a text editor writes it
// (Arg 1), XEQ "S2", which the keys write XEQ"S2".
ProgramPtr longProgram(bool ownNames) {
    static const char* const lines[] = {
        "STO 01", "RCL IND 02", "+",           "X<>Y",      "1.5",    "\"HELLO", "SIN",
        "ISG 03", "GTO 01",     "XEQ \"SUB\"", "-12.5E-07", "VIEW X", "RTN"};
    auto program = std::make_shared<ProgramClass>();
    program->Name = QStringLiteral("LONG");
    for (int i = 0; i < Bounds::kLines; ++i) {
        if (ownNames && i % 2 == 0)
            program->Listing << (i % 4 == 0 ? QStringLiteral("XEQ \"S%1\"")
                                            : QStringLiteral("LBL \"L%1\""))
                                    .arg(i);
        else
            program->Listing << QString::fromLatin1(lines[i % 13]);
    }
    return program;
}

// The load names the faulty lines of what it read: each kind of line read
// once, each line of a name of its own once. Every run reads the lines as
// the file wrote them (a copy), not as the run before left them.
void BM_NameFaultyLinesOf65535(benchmark::State& state) {
    const ProgramPtr written = longProgram(state.range(0) == 1);
    Machine m;
    for (auto _ : state) {
        state.PauseTiming();
        const auto program = std::make_shared<ProgramClass>(*written);
        state.ResumeTiming();
        benchmark::DoNotOptimize(Calculator::FaultyLinesMessage(m, {program}));
    }
}
BENCHMARK(BM_NameFaultyLinesOf65535)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// File > Load Program of that program's file, up to its faulty lines named
// (BM_LoadProgramFile), beside the file's reading alone, its floor
// (BM_ReadProgramFile).
class ProgramFile {
  public:
    explicit ProgramFile(bool ownNames) {
        ProgramPtr program = longProgram(ownNames);
        program->FilePath = dir_.filePath(QStringLiteral("LONG.prg"));
        // Saved over a file there, as a save asks for no name then.
        QFile(program->FilePath).open(QIODevice::WriteOnly);
        ok_ = dir_.isValid() && program->ProgramFile(m_, true, false) == FileResult::Done;
        path_ = program->FilePath;
    }
    bool ok() const { return ok_; }
    Machine& machine() { return m_; }
    ProgramPtr read() {
        auto program = std::make_shared<ProgramClass>();
        program->FilePath = path_;
        if (program->ProgramFile(m_, false, false) != FileResult::Done) return nullptr;
        return program;
    }

  private:
    QTemporaryDir dir_;
    Machine m_;
    QString path_;
    bool ok_ = false;
};

[[gnu::noinline]] ProgramPtr loadProgram(ProgramFile& file) {
    ProgramPtr program = file.read();
    if (program) Calculator::NameFaultyLines(file.machine(), {program});
    return program;
}

void BM_LoadProgramFile(benchmark::State& state) {
    ProgramFile file(state.range(0) == 1);
    if (!file.ok()) {
        state.SkipWithError("no file");
        return;
    }
    for (auto _ : state)
        if (!loadProgram(file)) state.SkipWithError("not loaded");
}

void BM_ReadProgramFile(benchmark::State& state) {
    ProgramFile file(state.range(0) == 1);
    if (!file.ok()) {
        state.SkipWithError("no file");
        return;
    }
    for (auto _ : state)
        if (!file.read()) state.SkipWithError("not read");
}

// Each kind of program beside its floor.
[[maybe_unused]] const bool kLoadsRegistered = [] {
    for (const int ownNames : {0, 1}) {
        benchmark::RegisterBenchmark("BM_LoadProgramFile", BM_LoadProgramFile)
            ->Arg(ownNames)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ReadProgramFile", BM_ReadProgramFile)
            ->Arg(ownNames)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
