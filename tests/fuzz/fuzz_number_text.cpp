// Number reading never crashes and agrees with itself on what it consumed;
// fixed-point writing of any double equals the C library's "%.*f".
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/FastNumbers.h"
#include "platform/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  double v = 0;
  std::size_t used = kx::ParseDouble(text, &v);
  if (used > size || !std::isfinite(v)) std::abort();
  if (used == 0 && v != 0) std::abort();
  long long i = 0;
  used = kx::ParseInteger(text, &i);
  if (used > size) std::abort();

  // The first nine bytes as a double and a count of decimals (the fuzzer runs
  // in the "C" locale).
  if (size >= 9) {
    double d = 0;
    std::memcpy(&d, data, 8);
    const int decimals = data[8] % 21;
    char expected[512], general[512], fast[kx::kFixedShortBuffer];
    const int n = std::snprintf(expected, sizeof expected, "%.*f", decimals, d);
    const std::size_t g = kx::FormatFixed(general, sizeof general, d, decimals);
    if (n < 0 || g != static_cast<std::size_t>(n) || std::memcmp(general, expected, g) != 0) std::abort();
    const std::size_t f = kx::FormatFixedShort(fast, sizeof fast, d, decimals);
    if (f != 0 && (f != g || std::memcmp(fast, expected, f) != 0)) std::abort();
  }
  return 0;
}
