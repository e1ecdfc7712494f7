// The choosers' logic: filter texts as name filters and the filter position
// <-> file format code rule, the folder of a directory dialog's path and the
// DXF TEXT value's text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "platform/FilePath.h"
#include "session/FileChoosers.h"

namespace {

// The page's input filter: point text first, DXF fifth.
constexpr const char* kPageFilter =
    "ASCII (*.txt)|*.txt|CAD (*.cad)|*.cad|ZEM (*.zem)|*.zem|ESRI Shape (*.shp)|*.shp|DXF Files (*.dxf)|*.dxf||";

std::vector<std::string> Names(std::string_view filter) {
  std::vector<std::string> out;
  for (const CPlainString& name : NameFiltersOfFilter(filter)) out.emplace_back(name.View());
  return out;
}

TEST(FilterPairs, NameFiltersOfFilterTexts) {
  struct Case {
    const char* filter;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {kPageFilter, {"ASCII (*.txt)", "CAD (*.cad)", "ZEM (*.zem)", "ESRI Shape (*.shp)", "DXF Files (*.dxf)"}},
      {"All Files (*.*)|*.*||", {"All Files (*.*)"}},
      // A description without its patterns gets them; ';' separates patterns.
      {"Points|*.txt;*.csv||", {"Points (*.txt *.csv)"}},
      {"Points |*.txt; *.xyz|DXF Files (*.dxf)|*.dxf||", {"Points (*.txt *.xyz)", "DXF Files (*.dxf)"}},
      // Without the closing bars the last pair still counts.
      {"ASCII (*.txt)|*.txt", {"ASCII (*.txt)"}},
      // "||" ends the text; a description without a pattern is dropped.
      {"ASCII (*.txt)|*.txt||CAD (*.cad)|*.cad||", {"ASCII (*.txt)"}},
      {"ASCII (*.txt)||", {}},
      {"", {}},
      {"|", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    EXPECT_EQ(Names(c.filter), c.names);
  }
}

TEST(FilterPairs, NameFilterBackToItsPosition) {
  for (int i = 1; i <= 5; ++i) {
    const std::string name(NameFiltersOfFilter(kPageFilter)[i - 1].View());
    EXPECT_EQ(FilterIndexOfNameFilter(kPageFilter, name), i) << name;
  }
  EXPECT_EQ(FilterIndexOfNameFilter("Points|*.txt;*.csv||", "Points (*.txt *.csv)"), 1);
  EXPECT_EQ(FilterIndexOfNameFilter(kPageFilter, "MIF Files (*.mif)"), 0);
  EXPECT_EQ(FilterIndexOfNameFilter("", "ASCII (*.txt)"), 0);
}

TEST(FilterPairs, CodeAndIndexBothWays) {
  struct Case {
    const char* filter;
    int code;
    int index;  // index of the code
  };
  const Case cases[] = {
      {kPageFilter, 1, 1},
      {kPageFilter, 5, 2},
      {kPageFilter, 6, 3},
      {kPageFilter, 9, 4},
      {kPageFilter, 2, 5},
      // Codes without an entry in the filter take the last pair.
      {kPageFilter, 3, 5},
      {kPageFilter, 8, 5},
      {kPageFilter, -1, 5},
      {kPageFilter, 0, 5},
      {kPageFilter, 10, 5},
      // The save dialog's one-entry filters.
      {"Asset files (*.*)|*.*||", 7, 1},
      {"THALES (*.rtf)|*.rtf||", 4, 1},
      {"MIF Files (*.mif)|*.mif||", 3, 1},
      {"", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.filter << " code " << c.code);
    EXPECT_EQ(FilterIndexOfCode(c.filter, c.code), c.index);
  }
  const int codes[] = {1, 5, 6, 9, 2};
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(FilterCodeOfIndex(kPageFilter, i), codes[i - 1]) << i;
  // Outside the filter, and a pair no code owns.
  EXPECT_EQ(FilterCodeOfIndex(kPageFilter, 0), 0);
  EXPECT_EQ(FilterCodeOfIndex(kPageFilter, 6), 0);
  EXPECT_EQ(FilterCodeOfIndex("All Files (*.*)|*.*||", 1), 0);
  // The entries themselves: each code's entry is found at its own position.
  for (int code = 1; code <= 9; ++code) {
    const std::string filter = std::string(FilterEntryOfCode(code)) + "||";
    EXPECT_EQ(FilterCodeOfIndex(filter, FilterIndexOfCode(filter, code)), code);
  }
  EXPECT_STREQ(FilterEntryOfCode(0), "");
  EXPECT_STREQ(FilterEntryOfCode(10), "");
}

// A chosen path without a folder part was taken instead of counting as Cancel.
TEST(ChosenFolder, FolderFilePathOrCancel) {
  kxtest::TempDir dir;
  std::filesystem::create_directories(dir / "out");
  kxtest::WriteBytes(dir / "out" / "a.txt", "1 2 3\n");
  const std::string base = kx::TextFromPath(dir.path());
  // A folder with a Cyrillic name, in code page 1251.
  const std::string cyrillic = base + "/" + std::string(u8"изход"_cp);
  std::filesystem::create_directories(kx::PathFromText(cyrillic));

  struct Case {
    std::string path;
    bool ok;
    std::string folder;
  };
  const Case cases[] = {
      {base + "/out", true, base + "/out"},
      {base + "/out/", true, base + "/out/"},
      {cyrillic, true, cyrillic},
      {base + "/out/a.txt", true, base + "/out"},           // an existing file: its folder
      {base + "/out/new.txt", true, base + "/out"},         // a typed name: the folder part
      {base + "/missing/deeper", true, base + "/missing"},  // nothing exists: still the text before the last separator
      {"C:\\data\\x.txt", true, "C:\\data"},
      {"/x.txt", true, "/"},
      {base + "/Müller-Ψ/new.txt", true, base + "/Müller-Ψ"},  // a typed folder the code page cannot hold
      {"", false, ""},
      {"name.txt", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The case texts are the code page's, except the one it cannot hold.
    const bool whole = c.path.find("Ψ") != std::string::npos;
    auto pathOf = [&](const std::string& text) { return whole ? std::filesystem::path(text) : kx::PathFromText(text); };
    const std::optional<std::filesystem::path> folder = ResolveChosenFolder(pathOf(c.path));
    ASSERT_EQ(folder.has_value(), c.ok);
    if (c.ok) {
      // Both texts become paths the same way, separators and all.
      EXPECT_EQ(*folder, pathOf(c.folder));
    }
  }
}

// A DXF value that was not a number replaced the previous value.
TEST(DxfTextValue, WrittenWithFourteenDecimalsReadWithComma) {
  kxtest::CommaDecimalLocale locale;  // the text never follows the locale
  EXPECT_EQ(std::string(FormatDxfTextValue(0.5).View()), "0.50000000000000");
  EXPECT_EQ(std::string(FormatDxfTextValue(0).View()), "0.00000000000000");
  EXPECT_EQ(std::string(FormatDxfTextValue(-1234.125).View()), "-1234.12500000000000");

  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"2,5", 2.5},  {"2.5", 2.5},  {" 3", 3.0}, {"-0,125", -0.125}, {"1e3", 1000.0},
      {",5", 0.5},   {"7abc", 7.0}, {"0", 0.0},  {"abc", 42.0},      {"", 42.0},
      {"inf", 42.0}, {"nan", 42.0}, {"-", 42.0}, {" , ", 42.0},      {"1e999", 42.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(ReadDxfTextValue(CPlainString(c.text), 42.0), c.value);
  }
  // What is written reads back.
  for (double v : {0.5, -3.25, 123456.789, 1e-9})
    EXPECT_NEAR(ReadDxfTextValue(FormatDxfTextValue(v), 0), v, 1e-14 * (1 + std::abs(v)));
}

}  // namespace
