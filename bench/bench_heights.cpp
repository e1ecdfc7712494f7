// Undulations: a local grid read cell by cell from its open file, and EGM96
// from memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Egm96.h"
#include "engine/HeightGrid.h"

namespace {

// A 200 x 300 format-3 grid of float cells in ETRS89 UTM 35.
std::string WriteGrid() {
  const std::string path = (std::filesystem::temp_directory_path() / "kx-bench-grid.grd").string();
  std::vector<unsigned char> h(134, 0);
  auto put = [&](int at, const void* v, int n) { std::memcpy(&h[at], v, n); };
  const short magic = 1030;
  const double west = 300000, south = 4600000, dx = 1000, dy = 1000, noData = -9999;
  const int rows = 200, cols = 300, system = 6, type = 3, zw = 1, zone = 35, cellType = 1, code = 1;
  put(0, &magic, 2), put(56, &west, 8), put(64, &south, 8), put(72, &rows, 4), put(76, &cols, 4);
  put(80, &dx, 8), put(88, &dy, 8), put(96, &system, 4), put(100, &type, 4), put(104, &zw, 4);
  put(108, &zone, 4), put(116, &cellType, 4), put(120, &noData, 8), put(128, &code, 4);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(h.data(), 1, h.size(), f);
  for (int i = 0; i < rows * cols; ++i) {
    const float v = 30.0f + 0.001f * static_cast<float>(i % 977);
    std::fwrite(&v, 4, 1, f);
  }
  std::fclose(f);
  return path;
}

void BM_LocalGridInterpolate(benchmark::State& state) {
  const std::string path = WriteGrid();
  CHeightGrid grid;
  grid.Open(path.c_str());
  double x = 300500, y = 4600500;
  for (auto _ : state) {
    benchmark::DoNotOptimize(grid.Interpolate(x, y));
    x += 997.3;
    y += 613.1;
    if (x > 599000) x -= 298000;
    if (y > 4799000) y -= 198000;
  }
  grid.Close();
  std::filesystem::remove(path);
}
BENCHMARK(BM_LocalGridInterpolate);

void BM_Egm96Undulation(benchmark::State& state) {
  auto grid = std::make_unique<Egm96Grid>();
  const std::string folder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
  if (LoadEgm96Grid(grid.get(), folder.c_str()) != 0) {
    state.SkipWithError("egm96.grd not found beside the executable");
    return;
  }
  double lat = 0.72, lon = 0.40, n = 0;
  for (auto _ : state) {
    Egm96Undulation(grid.get(), lat, lon, &n);
    benchmark::DoNotOptimize(n);
    lat += 1e-4;
    lon += 2e-4;
    if (lat > 0.77) lat -= 0.05;
    if (lon > 0.49) lon -= 0.1;
  }
}
BENCHMARK(BM_Egm96Undulation);

}  // namespace
