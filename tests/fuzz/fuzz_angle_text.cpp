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
#include "engine/Types.h"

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
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double r = ParseAngleText(CPlainString(text));
  if (r < 0) std::abort();  // '-' is a separator: never negative
  // The whole reading: a packed value of three groups, never negative, and
  // the free reader makes the same angle of it.
  double packed = -1;
  if (ReadDmsText(text, &packed)) {
    if (!(packed >= 0) || !std::isfinite(packed)) std::abort();
    if (AngleToRadians(packed, AF_DMS_SYMBOLS) != r) std::abort();
    (void)IsWholeAngleValue(packed, AF_DMS_SYMBOLS);
  } else if (packed != -1) {
    std::abort();  // a refused text leaves the value alone
  }
  // A whole value's minutes and seconds print back below 60.
  if (IsWholeAngleValue(value, format) && std::isfinite(value) && std::fabs(value) < 1e9 &&
      (format == AF_DDDMMSS || format == AF_UNDEFINED || format == AF_DMS_SYMBOLS)) {
    const double v = std::fabs(value);
    const double minutes = std::trunc((v - 10000.0 * std::trunc(v / 10000.0 + 5e-11)) / 100.0 + 5e-9);
    if (minutes >= 60) std::abort();
  }

  const double radians = AngleToRadians(value, format);
  const double back = RadiansToAngle(radians, format);
  (void)back;
  char buf[64];
  if (FormatAngleTo(buf, sizeof buf, value, format, decimals) > sizeof buf) std::abort();
  const CPlainString printed = FormatAngle(value, format, decimals);
  if (printed.GetLength() > 512) std::abort();  // FormatAngle prints into 512 bytes
  double az = 0, dist = 0;
  PlaneDirectionDistance(0, 0, value, radians, &az, &dist);
  return 0;
}
