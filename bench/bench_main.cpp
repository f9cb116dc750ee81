// Entry of the benchmarks: the module-wide objects live for the run.
#include <benchmark/benchmark.h>

#include "core/ModuleObjects.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    StartModuleObjects();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StopModuleObjects();
    return 0;
}
