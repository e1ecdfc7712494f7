// Angle texts and values: reading a free degree-minute-second text, and every
// numeric angle format and printing of arbitrary values, never crash, never
// hang and stay within bounds. Input: 8 bytes of a double, one byte of a
// format, one of decimals, then the text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/Angles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  double value = 0;
  int format = 0, decimals = 0;
  if (size >= 10) {
    std::memcpy(&value, data, sizeof value);
    format = static_cast<std::int8_t>(data[8]) % 12;
    decimals = static_cast<std::int8_t>(data[9]);
    data += 10;
    size -= 10;
  }
  const double r = ParseAngleText(CPlainString(std::string_view(reinterpret_cast<const char*>(data), size)));
  if (r < 0) std::abort();  // '-' is a separator: never negative

  const double radians = AngleToRadians(value, format);
  const double back = RadiansToAngle(radians, format);
  (void)back;
  char buf[64];
  if (FormatAngleTo(buf, sizeof buf, value, format, decimals) > sizeof buf) std::abort();
  const CPlainString text = FormatAngle(value, format, decimals);
  if (text.GetLength() > 512) std::abort();  // FormatAngle prints into 512 bytes
  double az = 0, dist = 0;
  PlaneDirectionDistance(0, 0, value, radians, &az, &dist);
  return 0;
}
