// Per-point cost of whole point transformations as a file run calls them:
// ETRS89 geographic to BGS2005 cadastral, 1942/83 plane to BGS2005 UTM, and
// BGS2005 geographic into the 1970 system with the automatic zone. Each
// iteration takes the next of 997 different points: the engine remembers its
// last results, which a run of one repeated point would flatter.
#include <benchmark/benchmark.h>

#include "engine/RouteTable.h"
#include "engine/TransformPoint.h"
#include "engine/Types.h"

namespace {

constexpr int kPoints = 997;

// About 42.1 to 43.3 N, 24.5 to 25.9 E, in radians.
struct Geographic {
  double lat[kPoints], lon[kPoints];
  Geographic() {
    for (int i = 0; i < kPoints; ++i) lat[i] = 0.7350 + (i % 31) * 0.0007, lon[i] = 0.4280 + (i / 31) * 0.0007;
  }
};
const Geographic kGeographic;

void BM_Etrs89ToCadastral(benchmark::State& state) {
  ResetRouteTables();
  int i = 0;
  for (auto _ : state) {
    double x = kGeographic.lat[i], y = kGeographic.lon[i], h = 500.0;
    int zone = NO_VALUE;
    benchmark::DoNotOptimize(TransformPoint(CS_ETRS89, CT_BL, NO_VALUE, CS_BGS2005, CT_CAD, NO_VALUE, NO_VALUE, &zone,
                                            0, &x, &y, &h, false));
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
    if (++i == kPoints) i = 0;
  }
}
BENCHMARK(BM_Etrs89ToCadastral);

void BM_1942_83PlaneToBgs2005Utm(benchmark::State& state) {
  ResetRouteTables();
  int i = 0;
  for (auto _ : state) {
    double x = 4650000.0 + (i % 31) * 5413.7, y = 5380000.0 + (i / 31) * 6571.3, h = 500.0;
    int zone = 35;
    benchmark::DoNotOptimize(
        TransformPoint(CS_1942_83, CT_XY, ZW_6DEGREE, CS_BGS2005, CT_UTM, ZW_6DEGREE, 27, &zone, 0, &x, &y, &h, false));
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
    if (++i == kPoints) i = 0;
  }
}
BENCHMARK(BM_1942_83PlaneToBgs2005Utm);

void BM_Bgs2005To1970AutomaticZone(benchmark::State& state) {
  ResetRouteTables();
  int i = 0;
  for (auto _ : state) {
    double x = kGeographic.lat[i], y = kGeographic.lon[i], h = 500.0;
    int zone = NO_VALUE;
    benchmark::DoNotOptimize(
        TransformPoint(CS_BGS2005, CT_BL, NO_VALUE, CS_1970, CT_XY, ZW_3DEGREE, NO_VALUE, &zone, 0, &x, &y, &h, true));
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
    if (++i == kPoints) i = 0;
  }
}
BENCHMARK(BM_Bgs2005To1970AutomaticZone);

}  // namespace
