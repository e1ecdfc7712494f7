// Number and path helpers take any text without crashing and stay inside it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Vocabulary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const CPlainString text(std::string_view(reinterpret_cast<const char*>(data), size));
  const double v = ParseDecimal(text, true);
  if (!std::isfinite(v)) std::abort();
  const int decimals = CountDecimals(text);
  if (decimals < 0 || decimals > text.GetLength()) std::abort();
  StartsWithNumber(text);
  ParseAutoInt(text);
  for (int code = 0; code <= 6; ++code)
    if (ExtractPathPart(text, code).GetLength() > text.GetLength()) std::abort();
  const CPlainString changed = ChangeFileExtension(text, "prj");
  if (changed.GetLength() > text.GetLength() + 4) std::abort();
  CPlainString copy(text);
  LatinToCyrillicLookalikes(copy);
  if (copy.GetLength() != text.GetLength()) std::abort();
  CoordSystemFromKeyword(text);
  CoordSystemFromLongName(text);
  EllipsoidOfCoordSystem(text);
  AngleFormatFromName(text);
  PointToLocaleDecimal(text);
  return 0;
}
