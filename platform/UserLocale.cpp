#include "platform/UserLocale.h"

#include <cstring>

namespace kx {

namespace {

char g_decimalSeparator[10] = ".";

}  // namespace

void SetUserDecimalSeparator(std::string_view separator) {
  if (separator.empty()) separator = ".";
  const std::size_t n = separator.size() < 9 ? separator.size() : 9;
  std::memcpy(g_decimalSeparator, separator.data(), n);
  g_decimalSeparator[n] = 0;
}

const char* UserDecimalSeparator() { return g_decimalSeparator; }

}  // namespace kx
