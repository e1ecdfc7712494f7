// Numbers read from pieces of a line without building strings: the
// transformers' per-point paths allocate nothing.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/NumberText.h"

namespace kx {

// The number at the start of the text (after white space), a decimal comma
// read as a point; *used is the count of characters read, 0 when the text
// does not start with a number (the value is then 0). Allocates only for
// texts longer than 255 characters.
inline double DecimalAtStart(std::string_view text, std::size_t* used = nullptr) {
  double value = 0;
  const std::size_t n = ParseDecimalComma(text, &value);
  if (used) *used = n;
  return value;
}

// A digit, or '+' or '-' followed by a digit, at the start.
inline bool StartsWithDigit(std::string_view text) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (text.empty()) return false;
  if (digit(text[0])) return true;
  return (text[0] == '+' || text[0] == '-') && text.size() > 1 && digit(text[1]);
}

}  // namespace kx
