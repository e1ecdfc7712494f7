// Same-datum conversions of arbitrary points and states never crash, never
// hang and never overflow an integer. Input: system, types, zone widths and
// zones as bytes, then x, y, h as doubles.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/CoordinateTypes.h"
#include "engine/Types.h"

namespace {

int Width(std::uint8_t b) { return b % 3 == 2 ? NO_VALUE : b % 3; }
int Zone(std::uint8_t b) { return b == 255 ? NO_VALUE : static_cast<int>(b) - 64; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 7 + 3 * sizeof(double)) return 0;
  const int system = data[0] % 14;
  int type = data[1] % 6;
  const int targetType = data[2] % 6;
  int width = Width(data[3]);
  const int targetWidth = Width(data[4]);
  int zone = Zone(data[5]);
  const int targetZone = Zone(data[6]);
  double x, y, h;
  std::memcpy(&x, data + 7, sizeof x);
  std::memcpy(&y, data + 7 + sizeof x, sizeof y);
  std::memcpy(&h, data + 7 + 2 * sizeof x, sizeof h);
  ConvertCoordinateType(system, &type, &width, targetType, targetWidth, &zone, targetZone, &x, &y, &h);
  int number = 0;
  double meridian = zone;
  ResolveZone(data[1] % 3, width, x, &number, &meridian);
  int t = CT_BL, w = NO_VALUE;
  ConvertCadastral(1 + data[2] % 2, &t, &w, &x, &y);
  return 0;
}
