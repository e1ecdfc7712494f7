// The point text transformer: a whole free-column file and a formatted file
// of 100,000 points through a fixed-shift callback (reading, parsing, writing
// and the run frame without the engine), the row reader alone, and the
// program's point callback on a typical route (1970 zone plane coordinates to
// BGS2005 UTM 35, Baltic to EVRS2007 heights) alone and in a whole file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/RouteTable.h"
#include "engine/Transform.h"
#include "engine/TransformPoint.h"
#include "engine/Types.h"
#include "formats/ColumnReader.h"
#include "formats/PointCallback.h"
#include "formats/TextFileTransformer.h"
#include "platform/FilePath.h"

namespace {

constexpr int kPoints = 100000;

int Shift(double* x, double* y, double* h, void*) {
  *x += 1000.25;
  *y -= 2000.5;
  *h += 0.125;
  return 0;
}

// "name x y h" lines of a 1970-system area.
std::filesystem::path WritePoints(const char* name, const char* pattern) {
  const auto path = std::filesystem::temp_directory_path() / name;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  for (int i = 0; i < kPoints; ++i)
    std::fprintf(f, pattern, i, 4650000.0 + (i % 997) * 13.37, 8450000.0 + (i % 991) * 17.19, 500.0 + (i % 101));
  std::fclose(f);
  return path;
}

void RunFile(benchmark::State& state, bool formatted) {
  const auto in = WritePoints(formatted ? "kx-bench-points-fmt.txt" : "kx-bench-points.txt",
                              formatted ? "P%d\t%.3f\t%.3f\t%.3f\tcode\r\n" : "P%d %.3f %.3f %.3f\r\n");
  const auto out = std::filesystem::temp_directory_path() / "kx-bench-points-out.txt";
  TextFileTransformer t;
  SetPointCallback(t, Shift, nullptr);
  t.settings.targetCoordType = CT_UTM;
  t.settings.decimals = 3;
  if (formatted) {
    t.settings.fieldFormat.space = 0;
    for (FieldType type : {FT_TEXT, FT_X, FT_Y, FT_H, FT_TEXT})
      AddFieldDef(t.settings.fieldFormat, FieldDef{type, "", 0, 0, 0});
    SetFieldFormatDefined(t.settings.fieldFormat, 1);
  }
  const CPlainString inText(kx::TextFromPath(in));
  const CPlainString outText(kx::TextFromPath(out));
  for (auto _ : state) {
    const bool ok = formatted ? TransformFormattedFile(t, inText, outText) : TransformColumnFile(t, inText, outText);
    if (!ok) state.SkipWithError("run failed");
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
  std::filesystem::remove(in);
  std::filesystem::remove(out);
}

void BM_ColumnFile100k(benchmark::State& state) { RunFile(state, false); }
BENCHMARK(BM_ColumnFile100k)->Unit(benchmark::kMillisecond);

void BM_FormattedFile100k(benchmark::State& state) { RunFile(state, true); }
BENCHMARK(BM_FormattedFile100k)->Unit(benchmark::kMillisecond);

void BM_ReadColumnRow(benchmark::State& state) {
  ColumnScratch scratch;
  ColumnRowOptions options;
  ColumnRow row;
  for (auto _ : state)
    benchmark::DoNotOptimize(ReadColumnRow("P123 4650123,456 8450987.654 512.25", options, &row, &scratch));
}
BENCHMARK(BM_ReadColumnRow);

void BM_ReadDmsRow(benchmark::State& state) {
  ColumnScratch scratch;
  ColumnRowOptions options;
  options.dmsReading = true;
  ColumnRow row;
  for (auto _ : state)
    benchmark::DoNotOptimize(ReadColumnRow("T1 42 30 15.5 N 25 10 5.25 E 550.25", options, &row, &scratch));
}
BENCHMARK(BM_ReadDmsRow);

// ---- the program's callback on the typical route ----

Transform& Engine() {
  static Transform* engine = [] {
    auto* t = new Transform;
    const std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
    t->SetParamFolder(folder.c_str());
    t->Initialize();
    return t;
  }();
  return *engine;
}

// Points of 1970 zone 5 (around 42.43N 25.64E), made from ETRS89 UTM 35.
struct Zone5Points {
  double x[997], y[997];
  Zone5Points() {
    for (int i = 0; i < 997; ++i) {
      double px = 4698416.3 + (i % 31) * 97.3, py = 388128.5 + (i / 31) * 113.1, h = 0;
      int zone = 5;
      TransformPoint(CS_ETRS89, CT_UTM, ZW_6DEGREE, CS_1970, CT_XY, ZW_3DEGREE, 35, &zone, 0, &px, &py, &h, false);
      x[i] = px, y[i] = py;
    }
  }
};

TransformPointParams TypicalRoute() {
  TransformPointParams p;
  p.engine = &Engine();
  p.source.system = CS_1970, p.source.type = CT_XY, p.source.zoneWidth = ZW_3DEGREE, p.source.zone = 5;
  p.target.system = CS_BGS2005, p.target.type = CT_UTM, p.target.zoneWidth = ZW_6DEGREE, p.target.zone = 35;
  p.source.heightSystem = HS_BALTIC, p.target.heightSystem = HS_EVRF2007;
  return p;
}

void BM_CallbackTypicalRoute(benchmark::State& state) {
  ResetRouteTables();
  static const Zone5Points points;
  TransformPointParams p = TypicalRoute();
  int i = 0;
  for (auto _ : state) {
    double x = points.x[i], y = points.y[i], h = 500.0 + i;
    if (TransformPointCallback(&x, &y, &h, &p) != 0) state.SkipWithError("point failed");
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(h);
    if (++i == 997) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CallbackTypicalRoute);

// The route of bench/compare-cct.sh: 1942/83 plane coordinates of the zone of
// meridian 27 to BGS2005 UTM 35, heights left alone.
void BM_CallbackCctRoute(benchmark::State& state) {
  ResetRouteTables();
  TransformPointParams p;
  p.engine = &Engine();
  p.source.system = CS_1942_83, p.source.type = CT_XY, p.source.zoneWidth = ZW_6DEGREE, p.source.zone = 27;
  p.target.system = CS_BGS2005, p.target.type = CT_UTM, p.target.zoneWidth = ZW_6DEGREE, p.target.zone = 35;
  p.source.heightSystem = p.target.heightSystem = HS_NO_CONVERSION;
  int i = 0;
  for (auto _ : state) {
    double x = 4650000.0 + (i % 31) * 5413.37, y = 5380000.0 + (i / 31) * 6571.19, h = 100.0 + i;
    if (TransformPointCallback(&x, &y, &h, &p) != 0) state.SkipWithError("point failed");
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
    if (++i == 997) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CallbackCctRoute);

void BM_ColumnFile100kTypicalRoute(benchmark::State& state) {
  ResetRouteTables();
  static const Zone5Points points;
  const auto in = std::filesystem::temp_directory_path() / "kx-bench-points-1970.txt";
  const auto out = std::filesystem::temp_directory_path() / "kx-bench-points-1970-out.txt";
  std::FILE* f = std::fopen(in.c_str(), "wb");
  for (int i = 0; i < kPoints; ++i)
    std::fprintf(f, "P%d %.3f %.3f %.3f\r\n", i, points.x[i % 997], points.y[i % 997], 500.0 + (i % 101));
  std::fclose(f);
  TransformPointParams p = TypicalRoute();
  TextFileTransformer t;
  SetPointCallback(t, TransformPointCallback, &p);
  t.settings.sourceCoordType = CT_XY;
  t.settings.targetCoordType = CT_UTM;
  t.settings.decimals = 3;
  const CPlainString inText(kx::TextFromPath(in)), outText(kx::TextFromPath(out));
  for (auto _ : state) {
    if (!TransformColumnFile(t, inText, outText) || t.result.pointsFailed != 0) state.SkipWithError("run failed");
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
  std::filesystem::remove(in);
  std::filesystem::remove(out);
}
BENCHMARK(BM_ColumnFile100kTypicalRoute)->Unit(benchmark::kMillisecond);

}  // namespace
