#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "platform/PlainString.h"

namespace {

TEST(PlainString, NullBufferAndEmptyTextCompareAsymmetrically) {
  CPlainString none;
  CPlainString empty("");
  EXPECT_FALSE(none.HasBuffer());
  EXPECT_TRUE(empty.HasBuffer());
  EXPECT_TRUE(none == empty);   // no buffer on the left equals ""
  EXPECT_FALSE(empty == none);  // "" on the left never equals no buffer
  EXPECT_TRUE(none == "");
  EXPECT_TRUE(none == nullptr);
  EXPECT_FALSE(empty == static_cast<const char*>(nullptr));
  EXPECT_TRUE(empty == "");
  EXPECT_TRUE(CPlainString("ab") != "aB");
  EXPECT_FALSE(CPlainString(static_cast<const char*>(nullptr)).HasBuffer());
  CPlainString copy(none);
  EXPECT_FALSE(copy.HasBuffer());
  copy = empty;
  EXPECT_TRUE(copy.HasBuffer());
  copy = static_cast<const char*>(nullptr);
  EXPECT_FALSE(copy.HasBuffer());
}

TEST(PlainString, PiecesClampToTheText) {
  const CPlainString s("abcdef");
  struct Case {
    CPlainString got;
    const char* expected;  // nullptr: no buffer
  };
  const Case cases[] = {
      {s.Left(2), "ab"},
      {s.Left(10), "abcdef"},
      {s.Left(-3), ""},
      {s.Left(0), ""},
      {s.Mid(2), "cdef"},
      {s.Mid(2, -1), "cdef"},
      {s.Mid(2, 2), "cd"},
      {s.Mid(6), ""},
      {s.Mid(60, 2), ""},
      {s.Mid(-2, 2), "ab"},
      {s.Mid(1, -5), ""},
      {s.Right(2), "ef"},
      {s.Right(6), "abcdef"},
      {s.Right(99), "abcdef"},
      {s.Right(0), ""},
      {s.Right(-1), ""},
      {CPlainString().Left(3), nullptr},
      {CPlainString().Mid(0), nullptr},
      {CPlainString().Right(1), nullptr},
      {s.SpanExcluding("dx"), "abc"},
      {s.SpanExcluding("a"), ""},
      {s.SpanExcluding("xyz"), "abcdef"},
      {CPlainString("").SpanExcluding(","), nullptr},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    if (!c.expected) {
      EXPECT_FALSE(c.got.HasBuffer()) << "case " << i;
    } else {
      EXPECT_TRUE(c.got.HasBuffer()) << "case " << i;
      EXPECT_STREQ(c.got.c_str(), c.expected) << "case " << i;
      EXPECT_EQ(c.got.GetLength(), static_cast<int>(std::string(c.expected).size())) << "case " << i;
    }
  }
}

TEST(PlainString, CharactersOutsideTheTextAreNeverTouched) {
  CPlainString s("abc");
  EXPECT_EQ(s.GetAt(0), 'a');
  EXPECT_EQ(s.GetAt(3), 0);
  EXPECT_EQ(s.GetAt(-1), 0);
  EXPECT_EQ(CPlainString().GetAt(0), 0);
  s.SetAt(1, 'X');
  s.SetAt(3, 'Y');
  s.SetAt(-1, 'Z');
  s.SetAt(100, 'Z');
  EXPECT_STREQ(s.c_str(), "aXc");
  EXPECT_EQ(s.GetLength(), 3);
  CPlainString none;
  EXPECT_EQ(none.SetAt(0, 'a'), nullptr);
}

TEST(PlainString, Trimming) {
  CPlainString a(",,");
  a.Trim(",");
  EXPECT_FALSE(a.HasBuffer());
  CPlainString b(",,");
  b.TrimLeft(",");
  EXPECT_TRUE(b.HasBuffer());
  EXPECT_EQ(b.GetLength(), 0);
  CPlainString c(",,");
  c.TrimRight(",");
  EXPECT_FALSE(c.HasBuffer());
  CPlainString d(" \tx y\t ");
  d.Trim(" \t");
  EXPECT_STREQ(d.c_str(), "x y");
  CPlainString e("x  ");
  e.TrimLeft(" ");
  EXPECT_STREQ(e.c_str(), "x  ");
}

TEST(PlainString, SearchAndCompare) {
  CPlainString s("a.b.c");
  EXPECT_EQ(s.Find('.'), 1);
  EXPECT_EQ(s.Find('.', 2), 3);
  EXPECT_EQ(s.Find('.', 5), -1);
  EXPECT_EQ(s.Find('.', -1), -1);
  EXPECT_EQ(s.Find("b.c"), 2);
  EXPECT_EQ(s.Find("b", 4), -1);
  EXPECT_EQ(s.Find("c", 5), -1);  // start past the last character
  EXPECT_EQ(s.Find(""), -1);
  EXPECT_EQ(CPlainString().Find("a"), -1);
  EXPECT_EQ(s.ReverseFind('.'), 3);
  EXPECT_EQ(s.ReverseFind('x'), -1);
  EXPECT_EQ(CPlainString().ReverseFind('a'), -1);
  EXPECT_EQ(s.FindOneOf("cb"), 2);
  EXPECT_EQ(s.FindOneOf("xyz"), -1);

  EXPECT_EQ(CPlainString().CompareNoCase(nullptr), 0);
  EXPECT_EQ(CPlainString().CompareNoCase(""), -1);
  EXPECT_EQ(CPlainString("").CompareNoCase(nullptr), 1);
  EXPECT_EQ(CPlainString("Bessel").CompareNoCase("BESSEL"), 0);
  EXPECT_LT(CPlainString("abc").CompareNoCase("ABD"), 0);
  EXPECT_EQ(CPlainString(u8"БГС2005"_cp).CompareNoCase(u8"бгс2005"_cp), 0);
}

TEST(PlainString, ConcatenationAndAppend) {
  CPlainString none;
  EXPECT_FALSE((none + none).HasBuffer());
  EXPECT_TRUE((none + CPlainString("")).HasBuffer());
  EXPECT_STREQ((CPlainString("ab") + "cd").c_str(), "abcd");
  EXPECT_STREQ(("x" + CPlainString("y")).c_str(), "xy");
  CPlainString s;
  s.Append(static_cast<const char*>(nullptr));
  EXPECT_FALSE(s.HasBuffer());
  s.Append(none);
  EXPECT_FALSE(s.HasBuffer());
  s.Append("ab");
  s.AppendChar('c');
  s.Append(s);
  EXPECT_STREQ(s.c_str(), "abcabc");
  EXPECT_EQ(s.GetLength(), 6);
}

TEST(PlainString, ReplaceAndFormat) {
  struct Case {
    const char* text;
    const char* from;
    const char* to;
    const char* expected;
  };
  const Case cases[] = {
      {"1,5,25", ",", ".", "1.5.25"},
      {"aabb", "ab", "", ""},              // a new occurrence formed across the cut is replaced too
      {"abab", "ab", "abab", "abababab"},  // the new text holds the old one: no endless loop
      {"abc", "", "x", "abc"},
      {"abc", "b", "b", "abc"},
      {"xyz", "q", "r", "xyz"},
  };
  for (const auto& c : cases) {
    CPlainString s(c.text);
    s.Replace(c.from, c.to);
    EXPECT_STREQ(s.c_str(), c.expected) << c.text << " " << c.from << " -> " << c.to;
  }
  CPlainString f("keep");
  f.Format(nullptr);
  EXPECT_STREQ(f.c_str(), "keep");
  f.Format("%s=%0.3lf", "x", 2.0);
  EXPECT_STREQ(f.c_str(), "x=2.000");
  kxtest::CommaDecimalLocale comma;
  f.Format("%0.2lf", 0.5);
  EXPECT_STREQ(f.c_str(), "0.50");
}

// SplitIntoList copied the rest of the text for every token, so a large paste hung.
TEST(SplitIntoList, TokensFromRunsAndLeadingDelimiters) {
  struct Case {
    const char* text;
    const char* delimiters;
    std::vector<std::string> tokens;
  };
  const Case cases[] = {
      {"a,,b, ", ", ", {"a", "b"}},
      {",a", ",", {"", "a"}},
      {",,", ",", {""}},
      {"", ",", {}},
      {"one", " ", {"one"}},
      {"  1930\t1942/83 0\t0  ", " \t", {"", "1930", "1942/83", "0", "0"}},
      {"x y", "", {"x y"}},
  };
  for (const auto& c : cases) {
    TokenArray list;
    SplitIntoList(CPlainString(c.text), CPlainString(c.delimiters), list);
    std::vector<std::string> got;
    for (std::uint64_t i = 0; i < list.GetCount(); ++i) got.emplace_back(list.GetAt(i)->c_str());
    EXPECT_EQ(got, c.tokens) << "'" << c.text << "'";
  }
  TokenArray list;
  SplitIntoList(CPlainString(), CPlainString(","), list);
  EXPECT_EQ(list.GetCount(), 0u);

  // A long pasted text: every token, in order.
  std::string longText = "\t";
  for (int i = 0; i < 50000; ++i) longText += std::to_string(i) + (i % 3 ? "\t" : " \t ");
  SplitIntoList(CPlainString(longText.c_str()), CPlainString(" \t"), list);
  ASSERT_EQ(list.GetCount(), 50001u);
  EXPECT_FALSE(list.GetAt(0)->HasBuffer());
  EXPECT_STREQ(list.GetAt(1)->c_str(), "0");
  EXPECT_STREQ(list.GetAt(50000)->c_str(), "49999");
}

TEST(PointerArray, GrowsAndNeverReadsPastTheCount) {
  CPointerArray a;
  EXPECT_EQ(a.GetAt(0), nullptr);
  EXPECT_FALSE(a.SetAt(0, &a));
  int x = 1, y = 2;
  std::uint64_t idx = 99;
  EXPECT_TRUE(a.Add(&x, &idx));
  EXPECT_EQ(idx, 0u);
  a.SetGrowBy(4);
  a.Add(&y, &idx);
  EXPECT_EQ(idx, 1u);
  EXPECT_EQ(a.GetCapacity(), 5u);
  EXPECT_TRUE(a.SetAt(3, &x));     // below the capacity ...
  EXPECT_EQ(a.GetAt(3), nullptr);  // ... but past the count
  EXPECT_FALSE(a.SetAt(5, &x));
  EXPECT_EQ(a.GetAt(1), &y);
  a.RemoveAll();
  EXPECT_EQ(a.GetCount(), 0u);
  EXPECT_EQ(a.GetAt(0), nullptr);
}

TEST(WriteTextToFile, WritesLinesInTextMode) {
  kxtest::TempDir dir;
  auto p = dir / "log.txt";
  const CPlainString name(p.string().c_str());
  EXPECT_EQ(WriteTextToFile(CPlainString(""), "x", false), 1);
  EXPECT_EQ(WriteTextToFile(CPlainString(), "x", true), 1);
  EXPECT_EQ(WriteTextToFile(name, "first", true), 0);  // append creates a missing file
  EXPECT_EQ(WriteTextToFile(name, "second\nline", true), 0);
  EXPECT_EQ(kxtest::ReadBytes(p), "first\r\nsecond\r\nline\r\n");
  EXPECT_EQ(WriteTextToFile(name, "new", false), 0);
  EXPECT_EQ(kxtest::ReadBytes(p), "new\r\n");
  EXPECT_EQ(WriteTextToFile(CPlainString((dir.path().string() + "/no/such/dir/x").c_str()), "x", false), 5);
  EXPECT_EQ(AddRoundingEpsilon(1.0), 1.0 + 5e-15);
}

}  // namespace
