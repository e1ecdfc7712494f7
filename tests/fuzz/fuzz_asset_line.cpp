// The ASSET line reader on any bytes: no crash, finite values, and a line is
// a point only when it is two pieces that are both wholly numbers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/AssetFormat.h"
#include "formats/NumberView.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static std::string scratch;
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(from, end - from);
    double a = 0, b = 0;
    if (ReadAssetPoint(line, &a, &b, &scratch)) {
      if (!std::isfinite(a) || !std::isfinite(b)) std::abort();
      const std::string_view t = TrimView(line, kRowWhiteSpace);
      const std::size_t gap = t.find_first_of(" \t");
      if (gap == std::string_view::npos || !StartsWithNumberText(t)) std::abort();
      const std::string_view second = TrimView(t.substr(gap), " \t");
      if (!StartsWithNumberText(second)) std::abort();
      double va = 0, vb = 0;
      if (!kx::WholeFinite(t.substr(0, gap), &va) || !kx::WholeFinite(second, &vb)) std::abort();
      if (va != a || vb != b) std::abort();
    }
    from = end + 1;
  }
  return 0;
}
