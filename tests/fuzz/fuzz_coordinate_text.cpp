// The coordinate text parser on any bytes: no crash, a finite value, and the
// old -1 convention agrees with the flag.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/ColumnReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static ColumnScratch scratch;
  for (bool utf8 : {false, true}) {
    double value = 12345;
    const bool number = ParseCoordinateText(text, &value, &scratch, utf8);
    if (!std::isfinite(value)) std::abort();
    if (!number && value != 12345) std::abort();
    if (!utf8) {
      const double old = ParseCoordinateText(CPlainString(text));
      if (number ? old != value : old != -1) std::abort();
    }
  }
  return 0;
}
