// Per-point cost of the same-datum conversions (the projection objects are
// built for every point) and of printing an angle. The points change from one
// iteration to the next: the engine remembers its last conversion.
#include <benchmark/benchmark.h>

#include <numbers>

#include "engine/Angles.h"
#include "engine/CoordinateTypes.h"
#include "engine/Types.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// The i-th of 997 offsets, in metres and radians.
double Metres(int i) { return (i % 997) * 97.3; }
double Radians(int i) { return (i % 997) * 1.3e-5; }

void BM_PlaneToPlane(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    int type = CT_XY, width = ZW_3DEGREE, zone = 24;
    double x = 4700000.0 + Metres(i), y = 8600000.0 + Metres(i++ * 7), h = 0;
    benchmark::DoNotOptimize(
        ConvertCoordinateType(CS_1950, &type, &width, CT_XY, ZW_6DEGREE, &zone, NO_VALUE, &x, &y, &h));
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_PlaneToPlane);

void BM_GeographicToUtm(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    int type = CT_BL, width = NO_VALUE, zone = NO_VALUE;
    double x = 42.5 * kDeg + Radians(i), y = 25.1 * kDeg + Radians(i++ * 7), h = 0;
    benchmark::DoNotOptimize(
        ConvertCoordinateType(CS_ETRS89, &type, &width, CT_UTM, ZW_6DEGREE, &zone, NO_VALUE, &x, &y, &h));
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_GeographicToUtm);

void BM_CadastralToGeographic(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    int type = CT_CAD, width = NO_VALUE, zone = NO_VALUE;
    double x = 4700000.0 + Metres(i), y = 450000.0 + Metres(i++ * 7), h = 0;
    benchmark::DoNotOptimize(
        ConvertCoordinateType(CS_BGS2005, &type, &width, CT_BL, NO_VALUE, &zone, NO_VALUE, &x, &y, &h));
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_CadastralToGeographic);

void BM_FormatAngleTo(benchmark::State& state) {
  char buf[64];
  double v = 423015.5;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatAngleTo(buf, sizeof buf, v, AF_DMS_SYMBOLS, 4));
    v += 0.001;
  }
}
BENCHMARK(BM_FormatAngleTo);

}  // namespace
