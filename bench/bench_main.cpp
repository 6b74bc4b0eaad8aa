#include "BenchFolders.h"

#include <benchmark/benchmark.h>

#include <cstdio>

// The calculator's benchmarks, in folders of their own (see BenchFolders.h).
int main(int argc, char** argv) {
    const BenchFolders folders;
    if (!folders.ok()) {
        std::fprintf(stderr, "no temporary folder for the benchmarks\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
