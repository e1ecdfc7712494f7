// Per-point cost of whole point transformations as a file run calls them:
// ETRS89 geographic to BGS2005 cadastral, 1942/83 plane to BGS2005 UTM, and
// BGS2005 geographic into the 1970 system with the automatic zone.
#include <benchmark/benchmark.h>

#include "engine/RouteTable.h"
#include "engine/TransformPoint.h"
#include "engine/Types.h"

namespace {

constexpr double kLat = 0.7452, kLon = 0.4398;  // about 42.70 N, 25.20 E

void BM_Etrs89ToCadastral(benchmark::State& state) {
  ResetRouteTables();
  for (auto _ : state) {
    double x = kLat, y = kLon, h = 500.0;
    int zone = NO_VALUE;
    benchmark::DoNotOptimize(TransformPoint(CS_ETRS89, CT_BL, NO_VALUE, CS_BGS2005, CT_CAD, NO_VALUE, NO_VALUE, &zone,
                                            0, &x, &y, &h, false));
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
  }
}
BENCHMARK(BM_Etrs89ToCadastral);

void BM_1942_83PlaneToBgs2005Utm(benchmark::State& state) {
  ResetRouteTables();
  for (auto _ : state) {
    double x = 4730000.0, y = 5350000.0, h = 500.0;
    int zone = 35;
    benchmark::DoNotOptimize(TransformPoint(CS_1942_83, CT_XY, ZW_6DEGREE, CS_BGS2005, CT_UTM, ZW_6DEGREE, 27, &zone, 0,
                                            &x, &y, &h, false));
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
  }
}
BENCHMARK(BM_1942_83PlaneToBgs2005Utm);

void BM_Bgs2005To1970AutomaticZone(benchmark::State& state) {
  ResetRouteTables();
  for (auto _ : state) {
    double x = kLat, y = kLon, h = 500.0;
    int zone = NO_VALUE;
    benchmark::DoNotOptimize(TransformPoint(CS_BGS2005, CT_BL, NO_VALUE, CS_1970, CT_XY, ZW_3DEGREE, NO_VALUE, &zone, 0,
                                            &x, &y, &h, true));
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
  }
}
BENCHMARK(BM_Bgs2005To1970AutomaticZone);

}  // namespace
