// The fixed-point formatting of numbers pinned to the C library's "%.*f" (in
// the "C" locale) over millions of values: random values of every magnitude,
// exact halfway cases and their neighbours, decimal texts that are nearly
// halfway, the edges of the fast path's range, subnormals, negative zero and
// values that round to a longer or to a zero text, each with 0 to 19
// decimals.
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "platform/FastNumbers.h"
#include "platform/NumberText.h"

namespace {

class FixedAgainstLibc {
 public:
  // Compares both functions with snprintf; false after too many failures.
  void Check(double v, int decimals) {
    char expected[512], general[512], fast[64];
    const int n = std::snprintf(expected, sizeof expected, "%.*f", decimals, v);
    ++checked_;
    const std::string libc(expected, static_cast<std::size_t>(n));
    const std::size_t g = kx::FormatFixed(general, sizeof general, v, decimals);
    if (std::string(general, g) != libc) Fail("FormatFixed", v, decimals, std::string(general, g), libc);
    if (const std::size_t f = kx::FormatFixedShort(fast, sizeof fast, v, decimals)) {
      ++fastPath_;
      if (std::string(fast, f) != libc) Fail("FormatFixedShort", v, decimals, std::string(fast, f), libc);
    }
  }
  long long checked() const { return checked_; }
  long long fastPath() const { return fastPath_; }
  int failures() const { return failures_; }

 private:
  void Fail(const char* what, double v, int d, const std::string& got, const std::string& want) {
    if (++failures_ <= 20) {
      char hex[64];
      std::snprintf(hex, sizeof hex, "%a", v);
      ADD_FAILURE() << what << "(" << hex << ", " << d << ") = " << got << ", libc " << want;
    }
  }
  long long checked_ = 0, fastPath_ = 0;
  int failures_ = 0;
};

TEST(FixedFormat, EqualsTheCLibraryOnEdgeCases) {
  kxtest::CLocaleScope c;
  FixedAgainstLibc check;
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> values = {0.0,
                                -0.0,
                                std::numeric_limits<double>::denorm_min(),
                                -std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::max(),
                                -std::numeric_limits<double>::max(),
                                inf,
                                -inf,
                                std::numeric_limits<double>::quiet_NaN(),
                                0.5,
                                1.5,
                                2.5,
                                -2.5,
                                0.125,
                                1.005,
                                2.675,
                                0.045,
                                999.9995,
                                9.5,
                                99.5,
                                0.95,
                                0.9999999999,
                                9.9999999999999,
                                4701000.1235,
                                4701000.0005,
                                -0.0001,
                                1e-300,
                                123456789.123456789,
                                4503599627370496.0,  // 2^52
                                4503599627370495.5,
                                9007199254740992.0,      // 2^53
                                18446744073709551616.0,  // 2^64
                                1e19,
                                9999999999999999999.0,
                                1e22,
                                1e23};
  // Exact halfway cases for every count of decimals (odd multiples of
  // 2^-(d+1)), their neighbours, and the ends of the fast path's range.
  for (int d = 0; d <= 19; ++d) {
    for (std::uint64_t odd :
         {1ULL, 3ULL, 5ULL, 7ULL, 9ULL, 11ULL, 1023ULL, 12345679ULL, (1ULL << 52) + 1ULL, (1ULL << 53) - 1ULL}) {
      const double tie = std::ldexp(static_cast<double>(odd), -(d + 1));
      for (double v : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, inf)}) {
        values.push_back(v);
        values.push_back(-v);
      }
    }
    const double limit = 1e19 / std::pow(10.0, d);
    for (double v = limit, k = 0; k < 4; ++k, v = std::nextafter(v, 0.0)) values.push_back(v);
    for (double v = limit, k = 0; k < 4; ++k, v = std::nextafter(v, inf)) values.push_back(v);
    values.push_back(0.5 * std::pow(10.0, -d));  // rounds to the last digit or to zero
    values.push_back(-0.4 * std::pow(10.0, -d));
    values.push_back(std::pow(10.0, -d) - std::pow(10.0, -d - 3));  // 0.999.. rounds up
  }
  // Subnormals and the smallest normals.
  for (int e = -1074; e <= -1020; e += 3) values.push_back(std::ldexp(1.0, e) * 1.5);
  // Whole numbers around the powers of two up to 2^70.
  for (int e = 0; e <= 70; ++e) {
    const double p = std::ldexp(1.0, e);
    for (double v : {p, std::nextafter(p, 0.0), std::nextafter(p, inf), p + 1, p - 1}) values.push_back(v);
  }
  for (double v : values)
    for (int d = 0; d <= 19; ++d) check.Check(v, d);
  EXPECT_EQ(check.failures(), 0);
  EXPECT_GT(check.fastPath(), check.checked() / 2);
}

TEST(FixedFormat, EqualsTheCLibraryOnMillionsOfValues) {
  kxtest::CLocaleScope c;
  FixedAgainstLibc check;
  std::mt19937_64 random(20240610);
  auto uniform = [&random] { return static_cast<double>(random() >> 11) * 0x1.0p-53; };
  for (int i = 0; i < 1000000 && check.failures() == 0; ++i) {
    const int d = static_cast<int>(random() % 20);
    // Every bit pattern of a double with a binary exponent of -70 to 70.
    const std::uint64_t bits =
        (random() & 0x800FFFFFFFFFFFFFULL) | (static_cast<std::uint64_t>(1023 - 70 + random() % 141) << 52);
    check.Check(std::bit_cast<double>(bits), d);
    // Values of every decimal magnitude, and coordinates of a few metres to
    // thousands of kilometres with millimetres and less.
    check.Check((2 * uniform() - 1) * std::pow(10.0, static_cast<int>(random() % 34) - 14), d);
    check.Check(4000000.0 + uniform() * 5000000.0, static_cast<int>(random() % 10));
    // Decimal texts one digit past the decimals ending in 5: the nearest
    // double is just above or below halfway.
    char text[64];
    const auto whole = static_cast<unsigned long long>(random() % 10000000);
    const auto part = static_cast<unsigned long long>(random() % kx::detail::kPow10[d]);
    if (d == 0)
      std::snprintf(text, sizeof text, "%llu.5", whole);
    else
      std::snprintf(text, sizeof text, "%llu.%0*llu5", whole, d, part);
    check.Check(kx::TextToDouble(text), d);
    // Exact halfway cases: an odd multiple of 2^-(d+1).
    const double tie = std::ldexp(static_cast<double>((random() >> (11 + random() % 40)) | 1), -(d + 1));
    check.Check(tie, d);
    check.Check(-std::nextafter(tie, 0.0), d);
  }
  EXPECT_EQ(check.failures(), 0);
  EXPECT_GE(check.checked(), 6000000);
  EXPECT_GT(check.fastPath(), check.checked() / 2);
}

}  // namespace
