#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "common/TestUtil.h"
#include "platform/Cp1251.h"
#include "platform/TextWriter.h"

namespace {

std::string IconvToUtf8(const std::string& in) {
  iconv_t cd = iconv_open("UTF-8", "CP1251");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "";
  std::string out(in.size() * 4 + 4, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  out.resize(out.size() - dstLeft);
  return out;
}

// The table agrees with the system's iconv for every assigned byte.
TEST(Cp1251, TableAgreesWithIconv) {
  for (int b = 1; b < 256; ++b) {
    if (b == 0x98) continue;  // unassigned in the code page
    std::string one(1, static_cast<char>(b));
    std::string expected = IconvToUtf8(one);
    ASSERT_FALSE(expected.empty()) << b;
    EXPECT_EQ(kx::Cp1251ToUtf8(one), expected) << "byte " << b;
    EXPECT_EQ(kx::Utf8ToCp1251(expected), one) << "byte " << b;
  }
}

TEST(Cp1251, LiteralsAreConvertedAtCompileTime) {
  constexpr const char* text = u8"Координатна система 1930°"_cp;
  const std::string bytes(text);
  EXPECT_EQ(bytes.size(), 25u);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xCA);  // К
  EXPECT_EQ(static_cast<unsigned char>(bytes.back()), 0xB0);
  EXPECT_EQ(kx::Cp1251ToUtf8(bytes), "Координатна система 1930°");
}

TEST(Cp1251, UnmappableAndBrokenUtf8BecomeTheReplacement) {
  EXPECT_EQ(kx::Utf8ToCp1251("a\xe4\xb8\xad"
                             "b"),
            "a?b");                                 // CJK
  EXPECT_EQ(kx::Utf8ToCp1251("a\xd0", '#'), "a#");  // cut sequence
  EXPECT_EQ(kx::Utf8ToCp1251("\xff"
                             "x"),
            "?x");
}

TEST(Cp1251, CaseFolding) {
  EXPECT_EQ(kx::Cp1251ToLower(static_cast<unsigned char>(u8"Б"_cp[0])), static_cast<unsigned char>(u8"б"_cp[0]));
  EXPECT_EQ(kx::Cp1251ToUpper(static_cast<unsigned char>(u8"ё"_cp[0])), static_cast<unsigned char>(u8"Ё"_cp[0]));
  EXPECT_EQ(kx::Cp1251ToLower('Q'), 'q');
  EXPECT_EQ(kx::Cp1251ToLower('1'), '1');
}

TEST(TextWriter, BareLineFeedsBecomeCrLf) {
  EXPECT_EQ(kx::ToTextMode("a\nb\r\nc\n"), "a\r\nb\r\nc\r\n");
  kxtest::TempDir dir;
  auto p = dir / "t.txt";
  {
    kx::TextModeWriter w;
    ASSERT_TRUE(w.Open(p, false));
    w.Write("x\r");    // a CR at the end of one write ...
    w.Write("\ny\n");  // ... pairs with the LF that starts the next
    w.WriteRaw("\n");
    ASSERT_TRUE(w.Close());
  }
  EXPECT_EQ(kxtest::ReadBytes(p), "x\r\ny\r\n\n");
}

}  // namespace
