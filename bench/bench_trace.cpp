// Cost of a trace call when no trace viewer runs: one test, nothing built.
#include <benchmark/benchmark.h>

#include "core/mTrace.h"

static void BM_Trace_without_viewer(benchmark::State& state) {
    for (auto _ : state) mTrace::Trace("*Frame step", 1234, true);
}
BENCHMARK(BM_Trace_without_viewer);
