// Per-point cost of the transition formulas that a file run calls for every
// point: a plane polynomial set, a seven-parameter record and the 1930 shift.
#include <benchmark/benchmark.h>

#include "engine/Transitions.h"

namespace {

void BM_PolynomialSet(benchmark::State& state) {
  const int set = static_cast<int>(state.range(0));
  for (auto _ : state) {
    double x = 4700000.0, y = 4650000.0;
    benchmark::DoNotOptimize(ApplyPolynomialSet(set, 21, &x, &y));
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
  }
}
BENCHMARK(BM_PolynomialSet)->Arg(1)->Arg(10);

void BM_SevenParameterSet(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    double lat = 0.745 + (i % 997) * 1e-5, lon = 0.442 + (i % 991) * 1e-5;
    ++i;
    benchmark::DoNotOptimize(ApplySevenParameterSet(kTransitionReverse, kPair1942_83, 6, &lat, &lon, 500.0));
    benchmark::DoNotOptimize(lat);
    benchmark::DoNotOptimize(lon);
  }
}
BENCHMARK(BM_SevenParameterSet);

void BM_ShiftPlane1930To1950(benchmark::State& state) {
  for (auto _ : state) {
    double x = 4720000.0, y = 8510000.0;
    benchmark::DoNotOptimize(ShiftPlane1930To1950(kTransitionForward, 24, &x, &y));
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
  }
}
BENCHMARK(BM_ShiftPlane1930To1950);

}  // namespace
