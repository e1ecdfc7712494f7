// The bilingual text table: every id has both texts, and the two languages
// take the same printf arguments, so a text is safe to format in either.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/Texts.h"

namespace {

// The conversions of a printf format in order ("%-10s" gives "s", "%%" none).
std::vector<std::string> Conversions(const char* format) {
  std::vector<std::string> out;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    std::string spec;
    while (*p && std::string("-+ #0123456789.*").find(*p) != std::string::npos) {
      if (*p == '*') out.push_back("*");
      ++p;
    }
    while (*p && std::string("hlLqjzt").find(*p) != std::string::npos) spec += *p++;
    if (!*p) {
      out.push_back("<cut>");
      break;
    }
    spec += *p;
    out.push_back(spec);
  }
  return out;
}

TEST(TextTable, EveryIdHasBothLanguagesWithTheSameConversions) {
  for (int i = 0; i < static_cast<int>(kx::TextId::Count); ++i) {
    const auto id = static_cast<kx::TextId>(i);
    SCOPED_TRACE(kx::TextName(id));
    const char* en = kx::Text(id, 1);
    const char* bg = kx::Text(id, 0);
    EXPECT_STRNE(en, "");
    EXPECT_STRNE(bg, "");
    EXPECT_EQ(Conversions(en), Conversions(bg));
  }
}

// Bulgarian names the source side "входна" and the output side "изходна": a
// reason that said "извън областта на изходната система" of the source read
// as the output to a Bulgarian reader.
TEST(TextTable, BulgarianSidesAreInputAndOutput) {
  auto has = [](const std::string& text, const char* word) { return text.find(word) != std::string::npos; };
  for (int i = 0; i < static_cast<int>(kx::TextId::Count); ++i) {
    const auto id = static_cast<kx::TextId>(i);
    SCOPED_TRACE(kx::TextName(id));
    std::string en = kx::Text(id, 1);
    for (char& c : en) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string bg = kx::Cp1251ToUtf8(kx::Text(id, 0));
    if (has(en, "source") && !has(en, "target") && !has(en, "output")) {
      EXPECT_FALSE(has(bg, "изходн") || has(bg, "Изходн")) << bg;
    }
    if (has(en, "target") && !has(en, "source") && !has(en, "input")) {
      EXPECT_FALSE(has(bg, "входн") || has(bg, "Входн")) << bg;
    }
  }
}

// A typed text in a message: whole up to 80 characters, else its first 80,
// "…" and its length in characters; a letter of several bytes stays whole.
TEST(TextTable, QuotedInputCutsLongTextsByCharacters) {
  const std::string eighty(80, '7');
  EXPECT_EQ(kx::QuotedInput(eighty, 1), eighty);
  EXPECT_EQ(kx::Cp1251ToUtf8(kx::QuotedInput(eighty + "12", 1)), eighty + "… (82 characters)");
  EXPECT_EQ(kx::Cp1251ToUtf8(kx::QuotedInput(eighty + "12", 0)), eighty + "… (82 знака)");
  std::string letters;
  for (int i = 0; i < 79; ++i) letters += "Ψ";
  EXPECT_EQ(kx::QuotedInputUtf8(letters + "Ж", 1), letters + "Ж");
  EXPECT_EQ(kx::QuotedInputUtf8(letters + "ЖЯ/", 1), letters + "Ж… (82 characters)");
}

TEST(TextTable, LanguageFlagAndIdsOutsideTheTable) {
  EXPECT_STREQ(kx::Text(kx::TextId::Cancel, 1), "Cancel");
  EXPECT_EQ(kx::Cp1251ToUtf8(kx::Text(kx::TextId::Cancel, 0)), "Отказ");
  // Anything but 1 is Bulgarian, as the settings file's flag reads.
  EXPECT_EQ(kx::Cp1251ToUtf8(kx::Text(kx::TextId::Cancel, 7)), "Отказ");
  EXPECT_STREQ(kx::Text(kx::TextId::Count, 1), "");
  EXPECT_STREQ(kx::Text(static_cast<kx::TextId>(-1), 0), "");
}

TEST(TextTable, ConversionReader) {
  EXPECT_EQ(Conversions("%s and %d%% of %-10.3f, %lld %*d"),
            (std::vector<std::string>{"s", "d", "f", "lld", "*", "d"}));
}

}  // namespace
