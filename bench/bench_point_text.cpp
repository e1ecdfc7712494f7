// The point text transformer: a whole free-column file and a formatted file
// of 100,000 points through a fixed-shift callback (reading, parsing, writing
// and the run frame without the engine), and the row reader alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Types.h"
#include "formats/ColumnReader.h"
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
  t.targetCoordType = CT_UTM;
  t.decimals = 3;
  if (formatted) {
    t.fieldFormat.space = 0;
    for (FieldType type : {FT_TEXT, FT_X, FT_Y, FT_H, FT_TEXT}) AddFieldDef(t.fieldFormat, FieldDef{type, "", 0, 0, 0});
    SetFieldFormatDefined(t.fieldFormat, 1);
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
  for (auto _ : state) benchmark::DoNotOptimize(ReadColumnRow("P123 4650123,456 8450987.654 512.25", options, &row, &scratch));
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

}  // namespace
