// Number reading never crashes and agrees with itself on what it consumed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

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
  return 0;
}
