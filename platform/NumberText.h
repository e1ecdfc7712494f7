// Number text that never depends on the process locale: reading and writing
// always use '.' as the decimal point, whatever LC_NUMERIC says.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

namespace kx {

// Reads a decimal floating-point number as strtod does in the "C" locale:
// leading white space, an optional sign, digits with at most one '.', an
// optional exponent. Returns the number of characters used (0 when the text
// does not start with a number; *value is then 0). "nan", "inf" and hex forms
// are not numbers; a magnitude beyond the double range is not a number either.
std::size_t ParseDouble(std::string_view text, double* value);

// ParseDouble with a decimal comma read as a point. Allocates only for texts
// longer than 255 characters.
std::size_t ParseDecimalComma(std::string_view text, double* value);

// The value of ParseDouble, or 0 when the text holds no number (like atof).
double TextToDouble(std::string_view text);

// Reads a decimal integer as strtol does (white space, sign, digits). Returns
// the characters used, 0 when there are no digits (*value is then 0). A value
// beyond the range of long long is clamped and *overflow set when given.
std::size_t ParseInteger(std::string_view text, long long* value, bool* overflow = nullptr);

// Like atoi, without undefined behaviour: out-of-range values are clamped to int.
int TextToInt(std::string_view text);

// "%.*f" of the value into buf (no NUL appended); returns the length written,
// 0 when the buffer is too small. Never allocates.
std::size_t FormatFixed(char* buf, std::size_t size, double value, int decimals);

// "%.*f" as a string.
std::string FixedText(double value, int decimals);

// printf-style formatting with the "C" locale's decimal point for every
// floating-point conversion (%f %F %e %E %g %G %a %A), whatever the locale.
std::string StrFormat(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
std::string StrFormatV(const char* format, va_list args);

}  // namespace kx
