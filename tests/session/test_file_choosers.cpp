// The choosers' logic: filter texts as name filters and the filter position
// <-> file format code rule, the files of typed names, the folder of a
// directory dialog's path and the DXF TEXT value's text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/ScriptedPrompts.h"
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

// A chosen path without a folder part was taken instead of counting as
// Cancel; a name that does not exist gave the folder above it, so a
// mistyped or new name sent the outputs to another folder unasked.
TEST(ChosenFolder, AFolderIsItselfAFileGivesItsFolderANewNameIsAFolderToMake) {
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
    bool exists;
  };
  const Case cases[] = {
      {base + "/out", true, base + "/out", true},
      {base + "/out/", true, base + "/out/", true},
      {cyrillic, true, cyrillic, true},
      {base + "/out/a.txt", true, base + "/out", true},             // an existing file: its folder
      {base + "/otu", true, base + "/otu", false},                  // mistyped: never the folder above
      {base + "/out/new.txt", true, base + "/out/new.txt", false},  // a new name is a new folder
      {base + "/new/", true, base + "/new", false},
      {base + "/missing/deeper", true, base + "/missing/deeper", false},
      {"C:\\data\\x", true, "C:\\data\\x", false},
      {base + "/Müller-Ψ/new", true, base + "/Müller-Ψ/new", false},  // a name the code page cannot hold
      {"", false, "", false},
      {"name.txt", false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // The case texts are the code page's, except the one it cannot hold.
    const bool whole = c.path.find("Ψ") != std::string::npos;
    auto pathOf = [&](const std::string& text) { return whole ? std::filesystem::path(text) : kx::PathFromText(text); };
    const std::optional<ResolvedFolder> folder = ResolveChosenFolder(pathOf(c.path));
    ASSERT_EQ(folder.has_value(), c.ok);
    if (c.ok) {
      // Both texts become paths the same way, separators and all.
      EXPECT_EQ(folder->folder, pathOf(c.folder));
      EXPECT_EQ(folder->exists, c.exists);
    }
  }
}

// A folder chooser's OK on a name that does not exist: made after asking,
// or refused naming it and saying why.
TEST(ChosenFolder, ANewFolderIsMadeAfterAskingOrRefusedSayingWhy) {
  kxtest::TempDir dir;
  std::filesystem::create_directories(dir / "out");
  kxtest::WriteBytes(dir / "file.txt", "x\n");
  const std::filesystem::path fresh = dir / "Müller-Ψ" / "outputs";
  kxtest::ScriptedPrompts prompts;

  // An existing folder: nothing is asked.
  FolderChoice choice = ChooseFolderOfPath(dir / "out", &prompts, 1);
  EXPECT_EQ(choice.folder, dir / "out");
  EXPECT_TRUE(prompts.asked.empty());

  // No: nothing is made and the refusal names the folder whole.
  choice = ChooseFolderOfPath(fresh, &prompts, 1);
  EXPECT_TRUE(choice.folder.empty());
  ASSERT_EQ(prompts.asked.size(), 1u);
  EXPECT_EQ(prompts.asked[0], "The folder " + fresh.string() + " does not exist. Create it?");
  EXPECT_EQ(choice.refusal, "The folder " + fresh.string() + " does not exist.");
  EXPECT_FALSE(std::filesystem::exists(fresh));
  // Without a service the answer is No.
  EXPECT_TRUE(ChooseFolderOfPath(fresh, nullptr, 0).folder.empty());

  // Yes: made with its missing parents.
  prompts.answerYes = true;
  choice = ChooseFolderOfPath(fresh, &prompts, 0);
  EXPECT_EQ(choice.folder, fresh);
  EXPECT_TRUE(choice.refusal.empty());
  EXPECT_TRUE(std::filesystem::is_directory(fresh));
  EXPECT_EQ(prompts.asked.back(), "Директорията " + fresh.string() + " не съществува. Да бъде ли създадена?");

  // A folder that cannot be made (a file stands in its way): refused with the reason.
  choice = ChooseFolderOfPath(dir / "file.txt" / "sub", &prompts, 1);
  EXPECT_TRUE(choice.folder.empty());
  const std::string named = "The folder " + (dir / "file.txt" / "sub").string() + " could not be created: ";
  EXPECT_EQ(choice.refusal.substr(0, named.size()), named) << choice.refusal;
  EXPECT_GT(choice.refusal.size(), named.size() + 1) << choice.refusal;
}

// Several names typed into the open dialog gave only some of them: the
// dialog's own list selection followed the typing only in part.
TEST(TypedFileNames, QuotedNamesWordsAndBlanks) {
  struct Case {
    const char* typed;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {R"("pts1.txt" "pts2.txt" "pts3.txt")", {"pts1.txt", "pts2.txt", "pts3.txt"}},
      {"pts1.txt", {"pts1.txt"}},
      {"  my points.txt  ", {"my points.txt"}},  // no quote: one name
      {R"("my points.txt" b.txt  c.txt)", {"my points.txt", "b.txt", "c.txt"}},
      {R"("a.txt""b.txt")", {"a.txt", "b.txt"}},
      {R"( "a.txt" " )", {"a.txt", " "}},  // an unclosed quote runs to the end
      {R"("a.txt" "b.t)", {"a.txt", "b.t"}},
      {R"("")", {}},
      {"   ", {}},
      {"", {}},
      {R"("a.txt" "b.txt" "a.txt")", {"a.txt", "b.txt"}},
      {R"("Müller-Ψ.txt" "изход.txt")", {"Müller-Ψ.txt", "изход.txt"}},
      {R"("/data/a.txt" rel/b.txt)", {"/data/a.txt", "rel/b.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(SplitTypedFileNames(c.typed), c.names);
  }
}

TEST(TypedFileNames, ResolvedInTheDialogsFolderEveryMissingOneNamed) {
  kxtest::TempDir dir;
  for (const char* name : {"pts1.txt", "pts2.txt", "pts3.txt", "Müller-Ψ.txt", "geoid.grd", "my points.txt"})
    kxtest::WriteBytes(dir / name, "1\n");
  std::filesystem::create_directories(dir / "sub");
  kxtest::WriteBytes(dir / "sub" / "in.txt", "1\n");
  const std::string abs2 = (dir / "pts2.txt").string();
  using Paths = std::vector<std::filesystem::path>;
  struct Case {
    std::string typed;
    Paths files, missing;
    std::filesystem::path folder;
  };
  const Case cases[] = {
      {R"("pts1.txt" "pts2.txt" "pts3.txt")", {dir / "pts1.txt", dir / "pts2.txt", dir / "pts3.txt"}, {}, {}},
      {R"("pts3.txt" "pts1.txt")", {dir / "pts3.txt", dir / "pts1.txt"}, {}, {}},
      {R"("pts1.txt" "pts4.txt" "pts5.txt")", {dir / "pts1.txt"}, {dir / "pts4.txt", dir / "pts5.txt"}, {}},
      {"\"" + abs2 + "\" \"sub/in.txt\"", {dir / "pts2.txt", dir / "sub/in.txt"}, {}, {}},
      {R"("Müller-Ψ.txt" "my points.txt")", {dir / "Müller-Ψ.txt", dir / "my points.txt"}, {}, {}},
      {"my points.txt", {dir / "my points.txt"}, {}, {}},
      {"sub", {}, {}, dir / "sub"},                                    // one folder: the dialog goes there
      {R"("sub" "pts1.txt")", {dir / "pts1.txt"}, {dir / "sub"}, {}},  // among files a folder is no file
      {"geoid", {dir / "geoid.grd"}, {}, {}},                          // the default suffix
      {"pts9", {}, {dir / "pts9"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const TypedFiles typed = ResolveTypedFiles(c.typed, dir.path(), "grd");
    EXPECT_EQ(typed.files, c.files);
    EXPECT_EQ(typed.missing, c.missing);
    EXPECT_EQ(typed.folder, c.folder);
  }
  const Paths missing = {dir / "pts4.txt", dir / "Ψ.txt"};
  EXPECT_EQ(MissingFilesText(missing, 1),
            "These files were not found: " + missing[0].string() + ", " + missing[1].string());
  EXPECT_EQ(MissingFilesText({dir / "a"}, 0), "Тези файлове не бяха намерени: " + (dir / "a").string());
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
