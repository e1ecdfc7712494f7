#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "common/TestUtil.h"
#include "platform/NumberText.h"

namespace {

struct ParseCase {
  const char* text;
  std::size_t used;
  double value;
};

TEST(NumberText, ParseDoubleLikeStrtodInTheCLocale) {
  const ParseCase cases[] = {
      {"12.5", 4, 12.5},
      {"  -3.25xyz", 7, -3.25},
      {"+7", 2, 7.0},
      {".5", 2, 0.5},
      {"5.", 2, 5.0},
      {"1e3", 3, 1000.0},
      {"1e", 1, 1.0},
      {"1e+", 1, 1.0},
      {"2.5E-2;", 6, 0.025},
      {"12,5", 2, 12.0},
      {"", 0, 0.0},
      {"abc", 0, 0.0},
      {"-", 0, 0.0},
      {".", 0, 0.0},
      {"-.e1", 0, 0.0},
      {"nan", 0, 0.0},
      {"inf", 0, 0.0},
      {"-Infinity", 0, 0.0},
      {"0x10", 1, 0.0},
      {"1e999", 0, 0.0},
      {"1e-999", 6, 0.0},
      {"\t\n 42", 5, 42.0},
      {"4237300.123456789", 17, 4237300.123456789},
  };
  for (const auto& c : cases) {
    double v = -1;
    EXPECT_EQ(kx::ParseDouble(c.text, &v), c.used) << c.text;
    EXPECT_DOUBLE_EQ(v, c.value) << c.text;
  }
}

TEST(NumberText, ParseIntegerClampsInsteadOfOverflowing) {
  long long v = 0;
  bool over = false;
  EXPECT_EQ(kx::ParseInteger("  -42abc", &v, &over), 5u);
  EXPECT_EQ(v, -42);
  EXPECT_FALSE(over);
  EXPECT_EQ(kx::ParseInteger("99999999999999999999999", &v, &over), 23u);
  EXPECT_TRUE(over);
  EXPECT_EQ(v, LLONG_MAX);
  EXPECT_EQ(kx::ParseInteger("x1", &v), 0u);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(kx::TextToInt("-99999999999"), INT_MIN);
  EXPECT_EQ(kx::TextToInt("17"), 17);
}

// Every format the program uses must print as the C library prints it in the
// "C" locale, also when the process runs under a comma-decimal locale.
TEST(NumberText, StrFormatMatchesPrintfInTheCLocale) {
  struct Case {
    std::string expected, got;
  };
  auto both = [](auto... args) {
    char buf[512];
    std::snprintf(buf, sizeof buf, args...);
    return Case{buf, kx::StrFormat(args...)};
  };
  std::setlocale(LC_ALL, "C");
  const Case cases[] = {
      both("%0.20lf", 4.5),
      both("%0.*lf", 3, -0.0005),
      both("%0.3lf|%f|%F", 1234.5678, 1e10, 2.5),
      both("%10.2f|%-10.2f|%010.2f|%+.1f|% .1f", 3.14159, 3.14159, -3.14159, 2.0, 2.0),
      both("%e|%E|%.3e", 12345.678, 0.000123, 6.02e23),
      both("%g|%G|%.3g|%g|%g", 0.0001, 1e20, 3.14159, 100000.0, 1000000.0),
      both("%.15g|%.17g", 0.1, 0.1),
      both("%02d. %02d. %4d %02d:%02d:%2d", 5, 3, 2026, 7, 8, 9),
      both("%d%c %d%c %0*.*lf%c", 42, 176, 5, '\'', 5, 2, 30.5, '"'),
      both("%0.2lf%0.*ld", 42.05, 4, 3050L),
      both("%ld%0.*lf", 42L, 3, 5.5),
      both("%s|%-8s|%8s|%.2s", "abc", "ab", "ab", "abcdef"),
      both("%x|%X|%#o|%u|%lld|%zu", 255u, 255u, 8u, 7u, -9000000000LL, std::size_t{12}),
      both("100%%"),
      both("%.0f|%#.0f|%5.1f", 2.5, 2.0, -0.04),
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);

  kxtest::CommaDecimalLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "no comma-decimal locale installed";
  char probe[32];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  EXPECT_STREQ(probe, "1,5") << "the locale should use a decimal comma";
  for (const auto& c : cases) EXPECT_EQ(kx::StrFormat("%s", c.expected.c_str()), c.expected);
  EXPECT_EQ(kx::StrFormat("%0.3lf", 1.5), "1.500");
  EXPECT_EQ(kx::StrFormat("%g|%e", 0.25, 0.25), "0.25|2.500000e-01");
  EXPECT_EQ(kx::FixedText(-12.3456, 2), "-12.35");
  double v = 0;
  EXPECT_EQ(kx::ParseDouble("1.5", &v), 3u);
  EXPECT_EQ(v, 1.5);
}

TEST(NumberText, FormatFixedWritesIntoACallerBuffer) {
  char buf[8];
  EXPECT_EQ(std::string(buf, kx::FormatFixed(buf, sizeof buf, 1.25, 1)), "1.2");  // ties to even, as printf
  EXPECT_EQ(kx::FormatFixed(buf, 4, 123456.0, 2), 0u);                            // does not fit
}

}  // namespace
