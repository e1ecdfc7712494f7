// A geoid grid file of any content opens or is refused, and interpolation on
// what opened stays inside the file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/HeightGrid.h"
#include "fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const kxfuzz::ScratchFolder scratch("grid");
  static const std::string path = (scratch / "in.grd").string();
  kxfuzz::WriteWholeFile(path, data, size);

  CHeightGrid grid;
  if (grid.Open(path.c_str())) {
    // Probe around the corners and the middle of whatever area the header names.
    double probes[][2] = {{0, 0},          {300500, 4600500}, {22.3, 41.7},  {1e6, 4.7e6},
                          {-1e300, 1e300}, {NAN, 1},          {1, INFINITY}, {0, 0}};
    // The last probe comes from the input's own last 16 bytes.
    if (size >= 16) std::memcpy(probes[7], data + size - 16, 16);
    for (const auto& p : probes) {
      for (int n : {2, 3, 7}) {
        double value, east, north;
        grid.InterpolateWindow(n, -9999, p[1], p[0], &value, &east, &north);
      }
      (void)grid.Interpolate(p[0], p[1]);
    }
  }
  grid.Close();
  return 0;
}
