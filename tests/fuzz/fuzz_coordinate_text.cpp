// The coordinate text parser on any bytes: no crash, a finite value, the
// old -1 convention agrees with the flag, and the hemisphere letters change
// only texts that hold an S or a W. The number reader's short path
// gives exactly the general reading's value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <string>

#include "formats/ColumnReader.h"
#include "platform/NumberText.h"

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
    // With the hemisphere letters: a value the letters leave alone, or its
    // negative after an S or a W.
    double signed_ = 12345;
    const bool coordinate = ParseCoordinateText(text, &signed_, &scratch, utf8, true);
    if (!std::isfinite(signed_)) std::abort();
    if (!coordinate && signed_ != 12345) std::abort();
    if (number && (!coordinate || signed_ != value)) std::abort();
  }

  double quick = 0;
  std::string buffer;
  if (ParseNumberText(text, &quick, &buffer)) {
    std::string points(text);
    for (char& c : points)
      if (c == ',') c = '.';
    double general = 0;
    kx::ParseDouble(points, &general);
    if (quick != general || std::signbit(quick) != std::signbit(general)) std::abort();
  } else if (StartsWithNumberText(text)) {
    std::abort();
  }
  return 0;
}
