// Number reading and writing of the point files: fixed-point texts of
// coordinates (3 decimals, a few million metres) and of small values, and
// the reading of coordinate tokens, over a thousand different values each.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "formats/ColumnReader.h"
#include "formats/TextFileTransformer.h"
#include "platform/FastNumbers.h"
#include "platform/NumberText.h"

namespace {

std::vector<double> Coordinates() {
  std::vector<double> v;
  for (int i = 0; i < 1024; ++i) v.push_back(4650000.0 + i * 173.3719 + (i % 7) * 0.000123);
  return v;
}

void BM_FormatFixedShortCoordinate(benchmark::State& state) {
  const std::vector<double> values = Coordinates();
  char buf[64];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kx::FormatFixedShort(buf, sizeof buf, values[i++ & 1023], 3));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatFixedShortCoordinate);

void BM_FormatFixedFastCoordinate(benchmark::State& state) {
  const std::vector<double> values = Coordinates();
  char buf[64];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatFixedFast(buf, sizeof buf, values[i++ & 1023], 3));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatFixedFastCoordinate);

void BM_FormatFixedSmall9(benchmark::State& state) {
  std::vector<double> values;
  for (int i = 0; i < 1024; ++i) values.push_back(0.001 * i + 1e-7 * (i % 13));
  char buf[64];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kx::FormatFixed(buf, sizeof buf, values[i++ & 1023], 9));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatFixedSmall9);

void BM_ParseNumberTextCoordinate(benchmark::State& state) {
  std::vector<std::string> texts;
  char buf[64];
  for (double v : Coordinates()) texts.emplace_back(buf, kx::FormatFixed(buf, sizeof buf, v, 3));
  std::string scratch;
  std::size_t i = 0;
  double value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ParseNumberText(texts[i++ & 1023], &value, &scratch));
    benchmark::DoNotOptimize(value);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseNumberTextCoordinate);

}  // namespace
