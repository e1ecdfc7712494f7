#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "formats/FieldFormat.h"

namespace fs = std::filesystem;

namespace {

// "name|type|width|spare1|spare2" per field.
std::vector<std::string> Fields(const FieldFormat& format) {
  std::vector<std::string> out;
  for (std::uint64_t i = 0; i < format.fields.GetCount(); ++i) {
    const FieldDef* d = GetFieldDef(format, i);
    out.push_back(std::string(d->name.View()) + "|" + std::to_string(d->type) + "|" + std::to_string(d->columnWidth) +
                  "|" + std::to_string(d->spare1) + "|" + std::to_string(d->spare2));
  }
  return out;
}

// "tab semicolon comma space other|otherChars|qualifier|firstRow|kind|coordType|english|defined"
std::string Members(const FieldFormat& f) {
  return std::to_string(f.tab) + " " + std::to_string(f.semicolon) + " " + std::to_string(f.comma) + " " +
         std::to_string(f.space) + " " + std::to_string(f.other) + "|" + std::string(f.otherChars.View()) + "|" +
         std::string(f.textQualifier.View()) + "|" + std::to_string(f.firstRowNames) + "|" +
         std::to_string(f.fileKind) + "|" + std::to_string(f.coordType) + "|" + std::to_string(f.english) + "|" +
         std::to_string(f.defined);
}

void Add(FieldFormat& f, FieldType type, const char* name, int width = 0, int s1 = 0, int s2 = 0) {
  AddFieldDef(f, FieldDef{type, name, width, s1, s2});
}

std::string Utf16WithMark(const std::u16string& s) {
  std::string out("\xFF\xFE");
  for (char16_t u : s) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  }
  return out;
}

TEST(FieldFormat, InitialValues) {
  FieldFormat f;
  EXPECT_EQ(Members(f), "1 0 0 1 0||\"|0|0|0|1|0");
  EXPECT_EQ(GetDelimiterSet(f), "\t ");
  Add(f, FT_X, "X");
  f.tab = 0;
  f.english = 0;
  FieldFormatInit(f);
  EXPECT_EQ(Members(f), "1 0 0 1 0||\"|0|0|0|1|0");
  EXPECT_EQ(f.fields.GetCount(), 0u);
}

TEST(FieldFormat, Questions) {
  struct Case {
    std::vector<FieldType> types;
    CoordinateLayout layout;
    int height;
  };
  const std::vector<Case> cases = {
      {{}, CL_NONE, -1},
      {{FT_TEXT, FT_X, FT_Y}, CL_XY, -1},
      {{FT_Y, FT_H, FT_X, FT_H}, CL_XYH, 1},
      {{FT_X, FT_H}, CL_H_ONLY, 1},
      {{FT_H}, CL_H_ONLY, 0},
      {{FT_X, FT_NUMBER}, CL_NONE, -1},
  };
  for (const Case& c : cases) {
    FieldFormat f;
    for (FieldType t : c.types) Add(f, t, "");
    EXPECT_EQ(GetCoordinateLayout(f), c.layout);
    EXPECT_EQ(FindHeightField(f), c.height);
  }

  FieldFormat f;
  f.tab = 1, f.semicolon = 1, f.comma = 1, f.space = 1, f.other = 0, f.otherChars = "|#";
  EXPECT_EQ(GetDelimiterSet(f), "\t;, ");
  f.other = 1, f.tab = 0, f.space = 0;
  EXPECT_EQ(GetDelimiterSet(f), ";,|#");

  const CPlainString x = "Northing", y = "Easting", h = "Height";
  const std::vector<std::pair<int, const char*>> names = {{FT_X, "Northing"},
                                                          {FT_Y, "Easting"},
                                                          {FT_H, "Height"},
                                                          {FT_DATE, "Date"},
                                                          {FT_TIME, "Time"},
                                                          {FT_DATE_TIME, "DateTime"},
                                                          {FT_POINT_NUMBER, "PointNumber"},
                                                          {FT_TEXT, ""},
                                                          {FT_UNKNOWN, ""},
                                                          {FT_PART_OF_PREVIOUS, ""},
                                                          {42, ""}};
  for (const auto& [type, name] : names) EXPECT_EQ(GetFieldTypeName(type, x, y, h), name) << type;
}

TEST(FieldFormat, DefinedFlagAndCopies) {
  FieldFormat source;
  source.english = 0, source.firstRowNames = 1, source.textQualifier = "'", source.tab = 0, source.semicolon = 1;
  source.comma = 1, source.space = 0, source.other = 1, source.otherChars = "|", source.fileKind = 9;
  source.coordType = 1;
  Add(source, FT_X, "N", 80, 3, -4);
  Add(source, FT_H, "H", 60);
  EXPECT_EQ(source.defined, 0);  // fields alone do not define it
  SetFieldFormatDefined(source, 1);
  EXPECT_EQ(source.defined, 1);

  FieldFormat target;
  EXPECT_EQ(CopyFieldFormat(target, source), 0);
  EXPECT_EQ(Members(target), "0 1 1 0 1|||'|1|9|1|0|1");
  EXPECT_EQ(Fields(target), (std::vector<std::string>{"N|3|80|3|-4", "H|5|60|0|0"}));
  EXPECT_NE(GetFieldDef(target, 0), GetFieldDef(source, 0));  // copies, not shared records

  // An undefined source: CopyFieldFormat leaves the target without fields,
  // CopyFieldFormatTo defines the target with the source's fields.
  source.defined = 0;
  CopyFieldFormat(target, source);
  EXPECT_EQ(target.fields.GetCount(), 0u);
  EXPECT_EQ(target.defined, 0);
  EXPECT_EQ(CopyFieldFormatTo(source, target), 0);
  EXPECT_EQ(target.fields.GetCount(), 2u);
  EXPECT_EQ(target.defined, 1);
  EXPECT_EQ(CopyFieldFormatTo(target, target), 0);  // onto itself: unchanged
  EXPECT_EQ(target.fields.GetCount(), 2u);

  SetFieldFormatDefined(target, 0);
  EXPECT_EQ(target.fields.GetCount(), 0u);
  EXPECT_EQ(target.defined, 0);
  SetFieldFormatDefined(target, 1);  // no fields: stays undefined
  EXPECT_EQ(target.defined, 0);

  CopyFieldDefs(target, source.fields);
  EXPECT_EQ(Fields(target), Fields(source));
  ClearFieldDefs(target);
  EXPECT_EQ(target.fields.GetCount(), 0u);
  FieldFormatFree(source);
  EXPECT_EQ(source.fields.GetCount(), 0u);
}

// ---- the definition file ----

const std::string kWritten =
    "//File automatic generated from Kartovex software\r\n"
    "[Number of fields]\r\n"
    "5\r\n"
    "1\r\n"
    "1\r\n"
    "[Fields]\r\n"
    "\"Point name\"\t2\t100\t5\t-2\r\n"
    "\"\xD1\xE5\xE2\xE5\xF0 X\"\t3\t80\t0\t0\r\n"
    " lead\t4\t0\t0\t0\r\n"
    "\"\"quoted\"\"\t5\t0\t0\t0\r\n"
    "PN\t11\t0\t0\t0\r\n"
    "[Delimiters]\r\n"
    "1 0 1 0 1\r\n"
    "|#\r\n"
    "[First row for field names]\r\n"
    "1\r\n"
    "[Text Qualifier]\r\n"
    "'\r\n"
    "[End]\r\n";

void MakeWrittenFormat(FieldFormat& f) {
  f.english = 0, f.firstRowNames = 1, f.textQualifier = "'";
  f.tab = 1, f.semicolon = 0, f.comma = 1, f.space = 0, f.other = 1, f.otherChars = "|#";
  f.fileKind = 1, f.coordType = 1;
  Add(f, FT_TEXT, "Point name", 100, 5, -2);  // a blank inside: quoted
  Add(f, FT_X, u8"Север X"_cp, 80);           // likewise
  Add(f, FT_Y, " lead");                      // a blank first only: not quoted
  Add(f, FT_H, "\"quoted\"");                 // quotes of its own survive reading
  Add(f, FT_POINT_NUMBER, "PN");
  SetFieldFormatDefined(f, 1);
}

// Quotes around .fmt names grew by one pair at every write and read.
TEST(FieldFormatFile, WriteThenRead) {
  kxtest::TempDir dir;
  FieldFormat f;
  MakeWrittenFormat(f);
  ASSERT_EQ(WriteFieldFormatFile(f, dir / "pts.fmt"), 0);
  EXPECT_EQ(kxtest::ReadBytes(dir / "pts.fmt"), kWritten);

  FieldFormat back;
  ASSERT_EQ(ReadFieldFormatFile(back, dir / "pts.fmt"), 0);
  back.english = 0;  // not kept in the file
  EXPECT_EQ(Members(back), Members(f));
  EXPECT_EQ(Fields(back), Fields(f));

  // Saved again, the file is the same: quotes do not grow.
  ASSERT_EQ(WriteFieldFormatFile(back, dir / "pts.fmt"), 0);
  EXPECT_EQ(kxtest::ReadBytes(dir / "pts.fmt"), kWritten);
}

// What a write and a read keep: every name, qualifier and set of other
// delimiters, blanks and quotes included, but a line end in any of them or
// a tab in a name, which the file's lines cannot carry.
TEST(FieldFormatFile, WhatAWriteAndAReadKeep) {
  struct Case {
    const char* name;
    const char* qualifier;
    const char* other;
    bool kept;
  };
  const Case cases[] = {
      {"Point name", "'", "|", true},    {" lead and trail ", "\"", "#;", true}, {"\"quoted\"", "", "", true},
      {"tab\tinside", "'", "|", false},  {"line\nend", "'", "|", false},         {"Point name", "'\r", "|", false},
      {"Point name", "'", "|\n", false},
  };
  for (const Case& c : cases) {
    kxtest::TempDir dir;
    FieldFormat f;
    f.other = 1;
    f.otherChars = c.other;
    f.textQualifier = c.qualifier;
    Add(f, FT_TEXT, c.name, 40);
    Add(f, FT_X, "X");
    SetFieldFormatDefined(f, 1);  // as a read format is
    ASSERT_EQ(WriteFieldFormatFile(f, dir / "a.fmt"), 0);
    FieldFormat back;
    ASSERT_EQ(ReadFieldFormatFile(back, dir / "a.fmt"), 0);
    back.english = f.english;  // not kept in the file
    EXPECT_EQ(Members(back) == Members(f) && Fields(back) == Fields(f), c.kept) << c.name << " " << c.qualifier;
  }
}

TEST(FieldFormatFile, OtherCharactersOnlyWithTheirFlag) {
  kxtest::TempDir dir;
  FieldFormat f;
  f.otherChars = "|";  // kept in memory, not written while the flag is clear
  Add(f, FT_X, "X");
  ASSERT_EQ(WriteFieldFormatFile(f, dir / "a.fmt"), 0);
  const std::string bytes = kxtest::ReadBytes(dir / "a.fmt");
  EXPECT_NE(bytes.find("[Delimiters]\r\n1 0 0 1 0\r\n[First row for field names]\r\n0\r\n"
                       "[Text Qualifier]\r\n\"\r\n[End]\r\n"),
            std::string::npos);
  FieldFormat back;
  back.otherChars = "was";
  ASSERT_EQ(ReadFieldFormatFile(back, dir / "a.fmt"), 0);
  EXPECT_EQ(Members(back), "1 0 0 1 0|was|\"|0|0|0|1|1");
}

// "[Delimiters]" did not split at runs of blanks, and indexes from the file were trusted.
TEST(FieldFormatFile, ReadingRules) {
  struct Case {
    const char* name;
    std::string content;
    std::string members;  // after reading into a format with other = 1, otherChars "o", qualifier "q"
    std::vector<std::string> fields;
  };
  const std::vector<Case> cases = {
      {"sections in any order, unknown lines skipped",
       "; any first line\n"
       "[Text Qualifier]\n'\n"
       "[Delimiters]\n0\t1  0 1   1\n|\n"
       "unknown line\n[End]\n"
       "[First row for field names]\n1\n"
       "[Number of fields]\n3\n1\n0\n"
       "[Fields]\n\"Point name\"\t2\t120\t7\t-3\nNorthing\t3\t80\n\t4\n",
       "0 1 0 1 1|||'|1|1|0|1|1",
       {"Point name|2|120|7|-3", "Northing|3|80|0|0", "|4|0|0|0"}},
      {"CR LF line ends and junk after numbers",
       "x\r\n[Number of fields]\r\n2 fields\r\n9\r\n\r\n[Fields]\r\nA\t3x\t+5\r\nB\t4\t-\t12\t13\t14\r\n",
       "1 0 0 1 1|o|q|0|9|0|1|1",
       {"A|3|5|0|0", "B|4|0|12|13"}},
      {"the first line is always skipped",
       "[Number of fields]\n2\n1\n0\n[Fields]\nA\t3\nB\t4\n",
       "1 0 0 1 1|o|q|0|0|0|1|0",
       {}},
      {"fields before their count are not read",
       "x\n[Fields]\nA\t3\n[Number of fields]\n1\n1\n0\n",
       "1 0 0 1 1|o|q|0|1|0|1|0",
       {}},
      {"missing field lines give empty fields",
       "x\n[Number of fields]\n3\n1\n0\n[Fields]\nA\t3\n",
       "1 0 0 1 1|o|q|0|1|0|1|1",
       {"A|3|0|0|0", "|0|0|0|0", "|0|0|0|0"}},
      {"a short delimiter line and an empty qualifier",
       "x\n[Delimiters]\n1 1\n[Text Qualifier]\n\n",
       "1 1 0 0 0|o||0|0|0|1|0",
       {}},
      {"a negative count reads no fields",
       "x\n[Number of fields]\n-5\n1\n0\n[Fields]\nA\t3\n",
       "1 0 0 1 1|o|q|0|1|0|1|0",
       {}},
  };
  kxtest::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kxtest::WriteBytes(dir / "in.fmt", c.content);
    FieldFormat f;
    f.other = 1, f.otherChars = "o", f.textQualifier = "q";
    Add(f, FT_TEXT, "old");
    ASSERT_EQ(ReadFieldFormatFile(f, dir / "in.fmt"), 0);
    EXPECT_EQ(Members(f), c.members);
    EXPECT_EQ(Fields(f), c.fields);
  }
}

TEST(FieldFormatFile, Utf16File) {
  kxtest::TempDir dir;
  kxtest::WriteBytes(dir / "wide.fmt", Utf16WithMark(u"//\r\n[Number of fields]\r\n2\r\n1\r\n0\r\n[Fields]\r\n"
                                                     u"\"Име на точка\"\t2\t90\t0\t0\r\nСевер\t3\t80\t0\t0\r\n"
                                                     u"[Delimiters]\r\n0 0 0 0 1\r\n№\r\n[Text Qualifier]\r\n«\r\n"
                                                     u"[End]\r\n"));
  FieldFormat f;
  ASSERT_EQ(ReadFieldFormatFile(f, dir / "wide.fmt"), 0);
  EXPECT_EQ(Fields(f), (std::vector<std::string>{std::string(u8"Име на точка"_cp) + "|2|90|0|0",
                                                 std::string(u8"Север"_cp) + "|3|80|0|0"}));
  EXPECT_EQ(Members(f), std::string("0 0 0 0 1|") + u8"№"_cp + "|" + u8"«"_cp + "|0|1|0|1|1");
}

// The field count from a .fmt was trusted, and repeated [Fields] sections grew the list without end.
TEST(FieldFormatFile, FieldCountFromTheFileIsBounded) {
  kxtest::TempDir dir;
  kxtest::WriteBytes(dir / "big.fmt", "x\n[Number of fields]\n2000000000\n1\n0\n[Fields]\nA\t3\n");
  FieldFormat f;
  ASSERT_EQ(ReadFieldFormatFile(f, dir / "big.fmt"), 0);
  EXPECT_EQ(f.fields.GetCount(), 10000u);
  EXPECT_EQ(Fields(f).front(), "A|3|0|0|0");

  // Repeated field sections never add up past the same bound.
  std::string repeated = "x\n[Number of fields]\n10000\n1\n0\n";
  for (int i = 0; i < 200; ++i) repeated += "[Fields]\nB\t3\n";
  kxtest::WriteBytes(dir / "repeated.fmt", repeated);
  FieldFormat g;
  ASSERT_EQ(ReadFieldFormatFile(g, dir / "repeated.fmt"), 0);
  EXPECT_EQ(g.fields.GetCount(), 10000u);
}

// A failed WriteFieldFormatFile left a file behind.
TEST(FieldFormatFile, Failures) {
  kxtest::TempDir dir;
  FieldFormat f;
  Add(f, FT_X, "kept");
  SetFieldFormatDefined(f, 1);
  f.tab = 0;
  EXPECT_EQ(ReadFieldFormatFile(f, dir / "missing.fmt"), -1);
  EXPECT_EQ(ReadFieldFormatFile(f, dir.path()), -1);  // a folder
  EXPECT_EQ(Members(f), "0 0 0 1 0||\"|0|0|0|1|1");
  EXPECT_EQ(Fields(f), (std::vector<std::string>{"kept|3|0|0|0"}));

  // Nothing is left behind a failed write; an old file stays as it was.
  EXPECT_EQ(WriteFieldFormatFile(f, dir / "no" / "such" / "a.fmt"), -1);
  fs::create_directory(dir / "taken.fmt");
  EXPECT_EQ(WriteFieldFormatFile(f, dir / "taken.fmt"), -1);
  EXPECT_TRUE(fs::is_directory(dir / "taken.fmt"));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{"taken.fmt"}));
}

}  // namespace
