// The text file's line reader over a file of point lines with each kind of
// line end: LF, CR LF and a lone CR.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/StdioFileEx.h"

namespace {

// About 20 MB of point lines ending in `end`, written once per kind.
std::filesystem::path PointFile(std::string_view end) {
  const std::string name = end == "\n" ? "lf" : end == "\r\n" ? "crlf" : "cr";
  const auto path = std::filesystem::temp_directory_path() / ("kx-bench-lines-" + name + ".txt");
  if (std::filesystem::exists(path)) return path;
  std::string text;
  char line[96];
  for (int i = 0; text.size() < 20u * 1024 * 1024; ++i) {
    const int n = std::snprintf(line, sizeof line, "P%d\t4712345.%03d\t8512345.%03d\t%d.%03d", i, i % 1000,
                                (i * 7) % 1000, 500 + i % 300, i % 997);
    text.append(line, static_cast<std::size_t>(n));
    text.append(end);
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return path;
}

void ReadAll(benchmark::State& state, std::string_view end) {
  const auto path = PointFile(end);
  std::size_t bytes = 0;
  for (auto _ : state) {
    CStdioFileEx f;
    f.Open(path, CStdioFileEx::modeRead | CStdioFileEx::typeText);
    std::string_view line;
    std::size_t lines = 0;
    while (f.ReadLine(&line)) ++lines;
    benchmark::DoNotOptimize(lines);
    bytes += std::filesystem::file_size(path);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_ReadLinesLf(benchmark::State& state) { ReadAll(state, "\n"); }
void BM_ReadLinesCrLf(benchmark::State& state) { ReadAll(state, "\r\n"); }
void BM_ReadLinesCr(benchmark::State& state) { ReadAll(state, "\r"); }

}  // namespace

BENCHMARK(BM_ReadLinesLf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLinesCrLf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLinesCr)->Unit(benchmark::kMillisecond);
