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
// (Arg 1), XEQ "S2", which the keys write XEQ"S2", or every other line one
// that cannot run, a name or an operand of its own (Arg 2: FOO100, STO 102).
//
// Figures from the Release build, instructions per call counted by callgrind
// (the inclusive count of FaultyLinesMessage, or of loadProgram), this file
// built against the build before each line was read once on its way in and
// against now, in two interleaved rounds (before, now, before, now):
//
//                                   before              now          now/before
//   naming, Arg 0                44.5 M, 43.9 M     36.5 M, 36.5 M      0.83
//   naming, Arg 1               6,302 M, 6,264 M   4,849 M, 4,845 M     0.77
//   naming, Arg 2               1,442 M, 1,445 M   1,831 M, 1,832 M     1.27
//   File > Load Program, Arg 0    200 M,   200 M     194 M,   194 M     0.97
//   File > Load Program, Arg 1  6,426 M, 6,431 M   4,998 M, 4,998 M     0.78
//   File > Load Program, Arg 2  1,598 M, 1,600 M   1,990 M, 1,989 M     1.24
//
// Each distinct text is read once (32,781 readings for Arg 2's 32,781
// texts). Arg 2 cost 7,917 M and 8,109 M to name and load while a line that
// cannot run was typed twice and the face's legends were read afresh for
// every one of them; what is left above the build before is the naming
// itself: every such line is named with its number and, for an operand, the
// forms its function takes, where the build before named ten. Timed in two
// interleaved rounds on a quiet machine, Arg 2 named in 182 and 177 ms
// before, 340 and 331 ms now, and loaded in 492 and 485 ms before, 578 and
// 552 ms now.
ProgramPtr longProgram(int kind) {
    static const char* const lines[] = {
        "STO 01", "RCL IND 02", "+",           "X<>Y",      "1.5",    "\"HELLO", "SIN",
        "ISG 03", "GTO 01",     "XEQ \"SUB\"", "-12.5E-07", "VIEW X", "RTN"};
    auto program = std::make_shared<ProgramClass>();
    program->Name = QStringLiteral("LONG");
    for (int i = 0; i < Bounds::kLines; ++i) {
        if (kind == 1 && i % 2 == 0)
            program->Listing << (i % 4 == 0 ? QStringLiteral("XEQ \"S%1\"")
                                            : QStringLiteral("LBL \"L%1\""))
                                    .arg(i);
        else if (kind == 2 && i % 2 == 0)
            program->Listing
                << (i % 4 == 0 ? QStringLiteral("FOO%1") : QStringLiteral("STO %1")).arg(100 + i);
        else
            program->Listing << QString::fromLatin1(lines[i % 13]);
    }
    return program;
}

// The load names the faulty lines of what it read: each kind of line read
// once, each line of a name of its own once. Every run reads the lines as
// the file wrote them (a copy), not as the run before left them.
void BM_NameFaultyLinesOf65535(benchmark::State& state) {
    const ProgramPtr written = longProgram(int(state.range(0)));
    Machine m;
    for (auto _ : state) {
        state.PauseTiming();
        const auto program = std::make_shared<ProgramClass>(*written);
        state.ResumeTiming();
        benchmark::DoNotOptimize(Calculator::FaultyLinesMessage(m, {program}));
    }
}
BENCHMARK(BM_NameFaultyLinesOf65535)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// File > Load Program of that program's file, up to its faulty lines named
// (BM_LoadProgramFile), beside the file's reading alone, its floor
// (BM_ReadProgramFile).
class ProgramFile {
  public:
    explicit ProgramFile(int kind) {
        ProgramPtr program = longProgram(kind);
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
    ProgramFile file(int(state.range(0)));
    if (!file.ok()) {
        state.SkipWithError("no file");
        return;
    }
    for (auto _ : state)
        if (!loadProgram(file)) state.SkipWithError("not loaded");
}

void BM_ReadProgramFile(benchmark::State& state) {
    ProgramFile file(int(state.range(0)));
    if (!file.ok()) {
        state.SkipWithError("no file");
        return;
    }
    for (auto _ : state)
        if (!file.read()) state.SkipWithError("not read");
}

// Each kind of program beside its floor.
[[maybe_unused]] const bool kLoadsRegistered = [] {
    for (const int kind : {0, 1, 2}) {
        benchmark::RegisterBenchmark("BM_LoadProgramFile", BM_LoadProgramFile)
            ->Arg(kind)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ReadProgramFile", BM_ReadProgramFile)
            ->Arg(kind)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
