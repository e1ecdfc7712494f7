// Numbers read from pieces of a line without building strings: the
// transformers' per-point paths allocate nothing.
#pragma once

#include <cstddef>
#include <limits>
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

// How a text read as one whole number came out.
enum class WholeNumber : unsigned char {
  Finite,      // one number and nothing else
  NotFinite,   // "nan", "inf" or "infinity", signed or not, in any case
  NotANumber,  // no number, or text before or after it
};

// The text read whole as one number: white space is the caller's to trim
// (leading white space is skipped), a decimal comma read as a point when
// `comma`. *value is the number, a NaN or an infinity for NotFinite, 0 for
// NotANumber. A magnitude beyond the double range is not a number.
inline WholeNumber ReadWholeNumber(std::string_view text, double* value, bool comma = true) {
  std::size_t used = comma ? ParseDecimalComma(text, value) : ParseDouble(text, value);
  if (used > 0 && used == text.size()) return WholeNumber::Finite;
  *value = 0;
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  auto is = [&](std::string_view word) {
    if (text.size() - i != word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k) {
      const char c = text[i + k];
      if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != word[k]) return false;
    }
    return true;
  };
  if (is("nan")) {
    *value = std::numeric_limits<double>::quiet_NaN();
  } else if (is("inf") || is("infinity")) {
    *value = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  } else {
    return WholeNumber::NotANumber;
  }
  return WholeNumber::NotFinite;
}

// The text read whole as one finite number (ReadWholeNumber); false (value 0)
// otherwise.
inline bool WholeFinite(std::string_view text, double* value, bool comma = true) {
  if (ReadWholeNumber(text, value, comma) == WholeNumber::Finite) return true;
  *value = 0;
  return false;
}

}  // namespace kx
