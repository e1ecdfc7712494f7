// The pasted point and the typed coordinate on any bytes: no crash, no empty
// field, fields free of their delimiters, finite readings, and the joined
// output fields split back into what was joined. The first byte picks the
// coordinate type and the angle format, the rest is the text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Types.h"
#include "session/PagePresentation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const CPlainString text(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  const int types[] = {CT_XY, CT_BL, CT_XYZ, CT_UTM};
  const int formats[] = {AF_DDDMMSS, AF_DDD_MMSS, AF_DDD, AF_DDDMM, AF_DMS_SYMBOLS, AF_SECONDS, AF_METRES};
  const int type = types[data[0] % 4];
  const int format = formats[data[0] / 4 % 7];
  const auto split = SplitPastedPoint(text, type, format);
  for (const CPlainString& f : split) {
    if (f.IsEmpty() || f.FindOneOf("\t\r\n;") >= 0) std::abort();
    double v = 0;
    if (!ReadCoordinateText(f, type, format, &v)) std::abort();
    if (!std::isfinite(v)) std::abort();
  }
  double v = 0;
  ReadCoordinateText(text, type, format, &v);
  if (!std::isfinite(v)) std::abort();
  // The whole-field reading: a number is finite, anything else leaves 0.
  const FieldReading reading = ReadCoordinateField(text, type, format, &v);
  if (reading == FR_NUMBER ? !std::isfinite(v) : v != 0.0) std::abort();
  const auto fields = SplitPastedPoint(text, CT_XY, AF_METRES);
  if (fields.size() >= 3) {
    const auto again = SplitPastedPoint(JoinOutputPoint(fields[0], fields[1], fields[2]), CT_XY, AF_METRES);
    if (again.size() != 3) std::abort();
    for (int i = 0; i < 3; ++i)
      if (again[i] != fields[i]) std::abort();
  }
  return 0;
}
