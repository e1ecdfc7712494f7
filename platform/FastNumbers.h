// An exact fast path for the numbers of point files, inline for the
// per-point loops: "%.*f" of a double below 2^64, written from the double's
// exact binary value with integer arithmetic.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kx {

namespace detail {

// Bits of 10^0 .. 10^19.
inline constexpr int kPow10Width[] = {1, 4, 7, 10, 14, 17, 20, 24, 27, 30, 34, 37, 40, 44, 47, 50, 54, 57, 60, 64};

inline constexpr std::uint64_t kPow10[] = {1ULL,
                                           10ULL,
                                           100ULL,
                                           1000ULL,
                                           10000ULL,
                                           100000ULL,
                                           1000000ULL,
                                           10000000ULL,
                                           100000000ULL,
                                           1000000000ULL,
                                           10000000000ULL,
                                           100000000000ULL,
                                           1000000000000ULL,
                                           10000000000000ULL,
                                           100000000000000ULL,
                                           1000000000000000ULL,
                                           10000000000000000ULL,
                                           100000000000000000ULL,
                                           1000000000000000000ULL,
                                           10000000000000000000ULL};

constexpr bool WidthsMatch() {
  for (int d = 0; d < 20; ++d)
    if (kPow10Width[d] != static_cast<int>(std::bit_width(kPow10[d]))) return false;
  return true;
}
static_assert(WidthsMatch());

// The eight decimal digits of v < 10^8 as ASCII, the first at the lowest
// address when stored (little-endian), computed in parallel lanes.
inline std::uint64_t EightDigits(std::uint32_t v) {
  const std::uint64_t merged = (v / 10000) | (static_cast<std::uint64_t>(v % 10000) << 32);
  const std::uint64_t hundreds = ((merged * 5243) >> 19) & 0x0000007F0000007FULL;  // lanes below 10^4
  const std::uint64_t pairs = hundreds | ((merged - hundreds * 100) << 16);
  const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000FULL;  // lanes below 100
  return (tens | ((pairs - tens * 10) << 8)) + 0x3030303030303030ULL;
}

inline void Store8(char* at, std::uint64_t bytes) { std::memcpy(at, &bytes, 8); }

// Writes the last `count` (1 to 24) decimal digits of v < 10^count at `at`;
// up to 8 bytes after them may be overwritten.
inline void WriteDigits(char* at, std::uint64_t v, int count) {
  if (count <= 8) {
    Store8(at, EightDigits(static_cast<std::uint32_t>(v)) >> (8 * (8 - count)));
  } else if (count <= 16) {
    Store8(at, EightDigits(static_cast<std::uint32_t>(v / 100000000)) >> (8 * (16 - count)));
    Store8(at + count - 8, EightDigits(static_cast<std::uint32_t>(v % 100000000)));
  } else {
    const std::uint64_t rest = v % 10000000000000000ULL;
    Store8(at, EightDigits(static_cast<std::uint32_t>(v / 10000000000000000ULL)) >> (8 * (24 - count)));
    Store8(at + count - 16, EightDigits(static_cast<std::uint32_t>(rest / 100000000)));
    Store8(at + count - 8, EightDigits(static_cast<std::uint32_t>(rest % 100000000)));
  }
}

// Count of decimal digits of v, at least 1.
inline int DigitCount(std::uint64_t v) {
  const int estimate = (std::bit_width(v) * 1233) >> 12;  // 0..19
  const int count = estimate + 1 - (v < kPow10[estimate] ? 1 : 0);
  return count > 0 ? count : 1;
}

}  // namespace detail

inline constexpr int kFixedShortMaxDecimals = 19;
// The room FormatFixedShort needs in its buffer.
inline constexpr std::size_t kFixedShortBuffer = 64;

// "%.*f" of the value into buf (no NUL), exactly as the C library writes it
// in the "C" locale: the exact binary value rounded half to even, a '-' for
// every negative value (also -0 and values that round to zero). Returns the
// length, or 0 when the decimals are outside 0..19, the value is not finite
// or its magnitude reaches 2^64, or size is below kFixedShortBuffer; the
// caller then formats the general way. The whole buffer is scratch: bytes
// after the text may be overwritten.
inline std::size_t FormatFixedShort(char* buf, std::size_t size, double value, int decimals) {
  if (static_cast<unsigned>(decimals) > static_cast<unsigned>(kFixedShortMaxDecimals) || size < kFixedShortBuffer)
    return 0;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t mantissa = bits & ((1ULL << 52) - 1);
  if (exponent == 0x7FF) return 0;  // infinity, NaN
  // value = mantissa * 2^-shift = whole + fraction * 2^-shift
  int shift = 1074;
  if (exponent != 0) {
    mantissa |= 1ULL << 52;
    shift = 1075 - exponent;
  }
  std::uint64_t whole = 0, fraction = 0;  // fraction: the decimals' digits
  if (shift <= 0) {
    if (shift < -11) return 0;  // 2^64 and beyond
    whole = mantissa << -shift;
  } else {
    std::uint64_t binary = mantissa;  // the fraction's bits, below 2^shift
    if (shift < 64) {
      whole = mantissa >> shift;
      binary = mantissa & ((1ULL << shift) - 1);
    }
    // fraction = binary * 10^decimals / 2^shift, rounded half to even; with
    // decimals the last digit is the fraction's, without them the whole's.
    const std::uint64_t scale = detail::kPow10[decimals];
    bool above = false, halfway = false;
    if (shift + detail::kPow10Width[decimals] <= 64) {  // binary * scale < 2^64
      const std::uint64_t product = binary * scale;
      fraction = product >> shift;
      const std::uint64_t rest = product & ((1ULL << shift) - 1), half = 1ULL << (shift - 1);
      above = rest > half;
      halfway = rest == half;
    } else if (shift < 118) {  // beyond, binary * 10^19 < 2^117 is below one half: 0
      const unsigned __int128 product = static_cast<unsigned __int128>(binary) * scale;
      fraction = static_cast<std::uint64_t>(product >> shift);
      const unsigned __int128 rest = product - (static_cast<unsigned __int128>(fraction) << shift);
      const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
      above = rest > half;
      halfway = rest == half;
    }
    if (above || (halfway && ((decimals > 0 ? fraction : whole) & 1))) {
      if (++fraction == scale) {
        fraction = 0;
        ++whole;  // below 2^53 + 1
      }
    }
  }

  char* p = buf;
  if (bits >> 63) *p++ = '-';
  const int digits = detail::DigitCount(whole);
  detail::WriteDigits(p, whole, digits);
  p += digits;
  if (decimals > 0) {
    *p++ = '.';
    detail::WriteDigits(p, fraction, decimals);
    p += decimals;
  }
  return static_cast<std::size_t>(p - buf);
}

}  // namespace kx
