// A whole DXF run: 3D lines in the ENTITIES section and one long
// light-weight polyline, through a point callback that shifts each point;
// and one of circles, whose radii scale at their centres (four more calls
// of the callback each).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "formats/DxfTransformer.h"

namespace {

int Shift(double* x, double* y, double* h, void*) {
  *x += 100.5;
  *y += 200.25;
  *h += 1.5;
  return 0;
}

std::string WriteDrawing(int lines, int vertices) {
  const std::string path = (std::filesystem::temp_directory_path() / "kx-bench-drawing.dxf").string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fputs("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n", f);
  for (int i = 0; i < lines; ++i) {
    std::fprintf(f,
                 "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n%d.125\r\n 20\r\n%d.375\r\n 30\r\n12.5\r\n"
                 " 11\r\n%d.625\r\n 21\r\n%d.875\r\n 31\r\n13.5\r\n",
                 4500000 + i, 500000 + i, 4500001 + i, 500001 + i);
  }
  std::fputs("  0\r\nLWPOLYLINE\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n100\r\nAcDbPolyline\r\n 38\r\n10.0\r\n", f);
  for (int i = 0; i < vertices; ++i) std::fprintf(f, " 10\r\n%d.5\r\n 20\r\n%d.25\r\n", 4600000 + i, 510000 + i);
  std::fputs("  0\r\nENDSEC\r\n  0\r\nEOF\r\n", f);
  std::fclose(f);
  return path;
}

// Runs the drawing once per iteration, then removes it and its output.
void RunDrawing(benchmark::State& state, const std::string& in) {
  const std::string out = in + ".out.dxf";
  for (auto _ : state) {
    DxfTransformer t;
    t.SetPointCallback(Shift, nullptr);
    if (t.TransformDxfFile(CPlainString(in.c_str()), CPlainString(out.c_str()), 0) != 1) {
      state.SkipWithError("run failed");
      break;
    }
  }
  std::filesystem::remove(in);
  std::filesystem::remove(out);
}

void BM_DxfFile(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  RunDrawing(state, WriteDrawing(lines, lines));
  // Two points per line and one per vertex.
  state.counters["points/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 3.0 * lines, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DxfFile)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_DxfCircles(benchmark::State& state) {
  const int circles = static_cast<int>(state.range(0));
  const std::string in = (std::filesystem::temp_directory_path() / "kx-bench-circles.dxf").string();
  std::FILE* f = std::fopen(in.c_str(), "wb");
  std::fputs("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n", f);
  for (int i = 0; i < circles; ++i) {
    std::fprintf(f, "  0\r\nCIRCLE\r\n  8\r\n0\r\n 10\r\n%d.125\r\n 20\r\n%d.375\r\n 40\r\n0.5\r\n", 4500000 + i,
                 500000 + i);
  }
  std::fputs("  0\r\nENDSEC\r\n  0\r\nEOF\r\n", f);
  std::fclose(f);
  RunDrawing(state, in);
  state.counters["circles/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * circles, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DxfCircles)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
