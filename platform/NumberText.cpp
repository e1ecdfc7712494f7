#include "platform/NumberText.h"

#include "platform/FastNumbers.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace kx {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The position after the leading white space and an optional sign; *negative
// tells whether the sign was '-'.
std::size_t SkipBlanksAndSign(std::string_view text, bool* negative) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  *negative = i < n && text[i] == '-';
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  return i;
}

}  // namespace

// Complexity: the number parser on every value read; its speed was measured,
// and the sign, extent and conversion steps share one position.
std::size_t ParseDouble(std::string_view text, double* value) {
  *value = 0.0;
  bool negative = false;
  std::size_t i = SkipBlanksAndSign(text, &negative);
  const std::size_t n = text.size();
  // A number needs a digit, either before or right after the point.
  if (i >= n) return 0;
  if (!IsDigit(text[i]) && !(text[i] == '.' && i + 1 < n && IsDigit(text[i + 1]))) return 0;

  // Find the extent by hand so that from_chars never sees "inf", "nan" or "0x".
  std::size_t j = i;
  while (j < n && IsDigit(text[j])) ++j;
  if (j < n && text[j] == '.') {
    ++j;
    while (j < n && IsDigit(text[j])) ++j;
  }
  if (j < n && (text[j] == 'e' || text[j] == 'E')) {
    std::size_t k = j + 1;
    if (k < n && (text[k] == '+' || text[k] == '-')) ++k;
    if (k < n && IsDigit(text[k])) {
      while (k < n && IsDigit(text[k])) ++k;
      j = k;
    }
  }

  double v = 0.0;
  const char* first = text.data() + i;
  const char* last = text.data() + j;
  auto res = std::from_chars(first, last, v, std::chars_format::general);
  if (res.ec == std::errc::result_out_of_range) {
    // Underflow reads as zero; overflow is not a usable number.
    std::size_t e = 0;
    while (first + e < last && *(first + e) != 'e' && *(first + e) != 'E') ++e;
    bool negExp = first + e + 1 < last && *(first + e + 1) == '-';
    bool allZeroMantissa = true;
    for (std::size_t k = 0; k < e; ++k) {
      if (IsDigit(first[k]) && first[k] != '0') {
        allZeroMantissa = false;
        break;
      }
    }
    if (!negExp && !allZeroMantissa) return 0;
    v = 0.0;
  } else if (res.ec != std::errc()) {
    return 0;
  }
  if (!std::isfinite(v)) return 0;
  *value = negative ? -v : v;
  return j;
}

std::size_t ParseDecimalComma(std::string_view text, double* value) {
  char local[256];
  std::string big;
  char* buf = local;
  if (text.size() > sizeof local) {
    big.assign(text);
    buf = big.data();
  }
  for (std::size_t i = 0; i < text.size(); ++i) buf[i] = text[i] == ',' ? '.' : text[i];
  return ParseDouble(std::string_view(buf, text.size()), value);
}

double TextToDouble(std::string_view text) {
  double v = 0.0;
  ParseDouble(text, &v);
  return v;
}

std::size_t ParseInteger(std::string_view text, long long* value, bool* overflow) {
  *value = 0;
  if (overflow) *overflow = false;
  bool negative = false;
  std::size_t i = SkipBlanksAndSign(text, &negative);
  const std::size_t n = text.size();
  if (i >= n || !IsDigit(text[i])) return 0;
  unsigned long long acc = 0;
  const unsigned long long limit =
      negative ? static_cast<unsigned long long>(LLONG_MAX) + 1ULL : static_cast<unsigned long long>(LLONG_MAX);
  bool over = false;
  while (i < n && IsDigit(text[i])) {
    unsigned d = static_cast<unsigned>(text[i] - '0');
    if (!over) {
      if (acc > (limit - d) / 10) {
        over = true;
        acc = limit;
      } else {
        acc = acc * 10 + d;
      }
    }
    ++i;
  }
  if (negative) {
    *value = acc == static_cast<unsigned long long>(LLONG_MAX) + 1ULL ? LLONG_MIN : -static_cast<long long>(acc);
  } else {
    *value = static_cast<long long>(acc);
  }
  if (overflow) *overflow = over;
  return i;
}

int TextToInt(std::string_view text) {
  long long v = 0;
  ParseInteger(text, &v);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

std::size_t FormatFixed(char* buf, std::size_t size, double value, int decimals) {
  if (decimals < 0) decimals = 6;
  char quick[kFixedShortBuffer];
  if (const std::size_t n = FormatFixedShort(quick, sizeof quick, value, decimals)) {
    if (n > size) return 0;
    std::memcpy(buf, quick, n);
    return n;
  }
  auto res = std::to_chars(buf, buf + size, value, std::chars_format::fixed, decimals);
  if (res.ec != std::errc()) return 0;
  return static_cast<std::size_t>(res.ptr - buf);
}

std::string FixedText(double value, int decimals) {
  char buf[400];
  std::size_t n = FormatFixed(buf, sizeof buf, value, decimals);
  if (n == 0) return StrFormat("%.*f", decimals, value);
  return std::string(buf, n);
}

namespace {

struct Spec {
  bool left = false, plus = false, space = false, alt = false, zero = false;
  int width = -1;
  int precision = -1;
  char length[3] = {0, 0, 0};
  char conv = 0;
};

void AppendPadded(std::string& out, std::string_view body, const Spec& s, bool numericZeroPad) {
  int pad = s.width > static_cast<int>(body.size()) ? s.width - static_cast<int>(body.size()) : 0;
  if (pad == 0) {
    out.append(body);
  } else if (s.left) {
    out.append(body);
    out.append(static_cast<std::size_t>(pad), ' ');
  } else if (numericZeroPad) {
    // Zeros go after the sign (and after "0x").
    std::size_t prefix = 0;
    if (!body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ')) prefix = 1;
    if (body.size() >= prefix + 2 && body[prefix] == '0' && (body[prefix + 1] == 'x' || body[prefix + 1] == 'X'))
      prefix += 2;
    out.append(body.substr(0, prefix));
    out.append(static_cast<std::size_t>(pad), '0');
    out.append(body.substr(prefix));
  } else {
    out.append(static_cast<std::size_t>(pad), ' ');
    out.append(body);
  }
}

void FormatFloat(std::string& out, double v, const Spec& s) {
  char buf[1200];
  char* p = buf;
  const bool upper = s.conv == 'F' || s.conv == 'E' || s.conv == 'G' || s.conv == 'A';
  const bool finite = std::isfinite(v);
  if (std::signbit(v)) {
    *p++ = '-';
    v = -v;
  } else if (s.plus) {
    *p++ = '+';
  } else if (s.space) {
    *p++ = ' ';
  }
  char* digits = p;
  char* end = buf + sizeof buf;
  if (!finite) {
    const char* t = std::isnan(v) ? "nan" : "inf";
    std::memcpy(p, t, 3);
    p += 3;
  } else {
    std::to_chars_result r{};
    switch (s.conv) {
      case 'f':
      case 'F':
        r = std::to_chars(p, end, v, std::chars_format::fixed, s.precision < 0 ? 6 : s.precision);
        break;
      case 'e':
      case 'E':
        r = std::to_chars(p, end, v, std::chars_format::scientific, s.precision < 0 ? 6 : s.precision);
        break;
      case 'g':
      case 'G':
        r = std::to_chars(p, end, v, std::chars_format::general, s.precision < 0 ? 6 : s.precision);
        break;
      default:  // a, A
        *p++ = '0';
        *p++ = 'x';
        digits = p;
        r = s.precision < 0 ? std::to_chars(p, end, v, std::chars_format::hex)
                            : std::to_chars(p, end, v, std::chars_format::hex, s.precision);
        break;
    }
    if (r.ec != std::errc()) {
      out.append("?");
      return;
    }
    p = r.ptr;
    if (s.alt && (s.conv == 'f' || s.conv == 'F') && s.precision == 0) *p++ = '.';
  }
  if (upper) {
    for (char* q = buf; q < p; ++q) *q = static_cast<char>(std::toupper(static_cast<unsigned char>(*q)));
  }
  (void)digits;
  AppendPadded(out, std::string_view(buf, static_cast<std::size_t>(p - buf)), s, s.zero && finite);
}

// Formats one non-floating conversion with the C library (no locale effect).
template <typename T>
void FormatWithLibc(std::string& out, const Spec& s, T value) {
  char fmt[32];
  char* f = fmt;
  *f++ = '%';
  if (s.left) *f++ = '-';
  if (s.plus) *f++ = '+';
  if (s.space) *f++ = ' ';
  if (s.alt) *f++ = '#';
  if (s.zero) *f++ = '0';
  *f = 0;
  std::string spec(fmt);
  if (s.width >= 0) spec += std::to_string(s.width);
  if (s.precision >= 0) {
    spec += '.';
    spec += std::to_string(s.precision);
  }
  spec += s.length;
  spec += s.conv;
  char small[128];
  int n = std::snprintf(small, sizeof small, spec.c_str(), value);
  if (n < 0) return;
  if (static_cast<std::size_t>(n) < sizeof small) {
    out.append(small, static_cast<std::size_t>(n));
  } else {
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), spec.c_str(), value);
    big.resize(static_cast<std::size_t>(n));
    out += big;
  }
}

// The argument types of the integer conversions, by length modifier: none,
// "l", "ll" (or "q"), "j", and "z" or "t".
struct SignedArguments {
  using Int = int;
  using Long = long;
  using LongLong = long long;
  using Max = intmax_t;
  using Size = ptrdiff_t;
};
struct UnsignedArguments {
  using Int = unsigned int;
  using Long = unsigned long;
  using LongLong = unsigned long long;
  using Max = uintmax_t;
  using Size = size_t;
};

// Formats the next argument of an integer conversion as its length modifier
// says.
template <typename Arguments>
void FormatInteger(std::string& out, const Spec& s, va_list* ap) {
  const std::string_view len(s.length);
  if (len == "l")
    FormatWithLibc(out, s, va_arg(*ap, typename Arguments::Long));
  else if (len == "ll" || len == "q")
    FormatWithLibc(out, s, va_arg(*ap, typename Arguments::LongLong));
  else if (len == "j")
    FormatWithLibc(out, s, va_arg(*ap, typename Arguments::Max));
  else if (len == "z" || len == "t")
    FormatWithLibc(out, s, va_arg(*ap, typename Arguments::Size));
  else
    FormatWithLibc(out, s, va_arg(*ap, typename Arguments::Int));
}

}  // namespace

// Complexity: one pass over a printf format, each directive's flags, width,
// precision and conversion in printf's order; its speed was measured.
std::string StrFormatV(const char* format, va_list args) {
  std::string out;
  if (!format) return out;
  // A copy of the list, so that the integer conversions can take their
  // argument through a pointer to it.
  va_list ap;
  va_copy(ap, args);
  const char* p = format;
  while (*p) {
    if (*p != '%') {
      const char* q = p;
      while (*q && *q != '%') ++q;
      out.append(p, static_cast<std::size_t>(q - p));
      p = q;
      continue;
    }
    ++p;
    if (*p == '%') {
      out.push_back('%');
      ++p;
      continue;
    }
    Spec s;
    for (;; ++p) {
      if (*p == '-')
        s.left = true;
      else if (*p == '+')
        s.plus = true;
      else if (*p == ' ')
        s.space = true;
      else if (*p == '#')
        s.alt = true;
      else if (*p == '0')
        s.zero = true;
      else
        break;
    }
    if (*p == '*') {
      int w = va_arg(ap, int);
      if (w < 0) {
        s.left = true;
        w = -w;
      }
      s.width = w;
      ++p;
    } else if (*p >= '0' && *p <= '9') {
      s.width = 0;
      while (*p >= '0' && *p <= '9') s.width = s.width * 10 + (*p++ - '0');
    }
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        s.precision = va_arg(ap, int);
        if (s.precision < 0) s.precision = -1;
        ++p;
      } else {
        s.precision = 0;
        while (*p >= '0' && *p <= '9') s.precision = s.precision * 10 + (*p++ - '0');
      }
    }
    int li = 0;
    while (li < 2 && (*p == 'h' || *p == 'l' || *p == 'L' || *p == 'j' || *p == 'z' || *p == 't' || *p == 'q')) {
      s.length[li++] = *p++;
    }
    s.conv = *p;
    if (!s.conv) break;
    ++p;
    const std::string_view len(s.length);
    switch (s.conv) {
      case 'd':
      case 'i':
        FormatInteger<SignedArguments>(out, s, &ap);
        break;
      case 'u':
      case 'o':
      case 'x':
      case 'X':
        FormatInteger<UnsignedArguments>(out, s, &ap);
        break;
      case 'c': {
        Spec c = s;
        c.length[0] = 0;
        FormatWithLibc(out, c, va_arg(ap, int));
        break;
      }
      case 's': {
        const char* str = va_arg(ap, const char*);
        Spec c = s;
        c.length[0] = 0;
        FormatWithLibc(out, c, str ? str : "(null)");
        break;
      }
      case 'p':
        FormatWithLibc(out, s, va_arg(ap, void*));
        break;
      case 'f':
      case 'F':
      case 'e':
      case 'E':
      case 'g':
      case 'G':
      case 'a':
      case 'A':
        if (len == "L")
          FormatFloat(out, static_cast<double>(va_arg(ap, long double)), s);
        else
          FormatFloat(out, va_arg(ap, double), s);
        break;
      case 'n':
        (void)va_arg(ap, void*);  // never written
        break;
      default:
        out.push_back('%');
        out.push_back(s.conv);
        break;
    }
  }
  va_end(ap);
  return out;
}

std::string StrFormat(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string s = StrFormatV(format, ap);
  va_end(ap);
  return s;
}

}  // namespace kx
