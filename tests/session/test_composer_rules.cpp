// The composer's rules as tables: number texts, piece kinds, the preview
// splitting with and without the qualifier, the row adjustment, the layout
// guess with its names and widths, and the Accept rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "session/ComposerRules.h"

using namespace kx;

namespace {

struct Piece {
  std::string text;
  FieldType type;
  long long start, end;
};

std::vector<Piece> Pieces(const PreviewRow& row) {
  std::vector<Piece> out;
  for (const FieldValue& v : row) out.push_back({v.text, v.type, v.start, v.end});
  return out;
}

std::string Show(const std::vector<Piece>& pieces) {
  std::string s;
  for (const Piece& p : pieces)
    s +=
        "[" + p.text + "|" + std::to_string(p.type) + "|" + std::to_string(p.start) + "-" + std::to_string(p.end) + "]";
  return s;
}

std::vector<FieldType> Kinds(const PreviewRow& row) {
  std::vector<FieldType> kinds;
  for (const FieldValue& v : row) kinds.push_back(v.type);
  return kinds;
}

TEST(ComposerRules, IsNumberText) {
  const struct {
    const char* text;
    bool number;
  } cases[] = {
      {"12.5", true}, {"-1E-3", true},  {"+7", true},   {"E", true},    {"1e", true},  {"0", true},
      {"1e+5", true}, {".5", true},     {"", false},    {"+", false},   {"-", false},  {"1.2.3", false},
      {"1-2", false}, {"1e+-5", false}, {"12a", false}, {"1,5", false}, {" 1", false}, {"--1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNumberText(c.text), c.number) << '"' << c.text << '"';
}

TEST(ComposerRules, PieceKinds) {
  const std::string deg = "\xB0";  // the degree sign in code page 1251
  const struct {
    std::string text;
    bool quoted;
    FieldType kind;
  } cases[] = {
      {"01.02.2020", false, FT_DATE},
      {"2020/02/01", false, FT_DATE},
      {"12:30:00", false, FT_TIME},
      {"01.02.2020 \t12:30", false, FT_DATE_TIME},
      {"01.02.2020 \tnoon", false, FT_DATE},
      {"x \t12:30", false, FT_TIME},
      {"12.5", false, FT_NUMBER},
      {"-1E-3", false, FT_NUMBER},
      {"abc", false, FT_TEXT},
      {"12a", false, FT_UNKNOWN},
      {"12a", true, FT_TEXT},
      {"42" + deg + "30'15\"", false, FT_X},
      {"42" + deg, false, FT_PART_OF_PREVIOUS},
      {"30'", false, FT_PART_OF_PREVIOUS},
      {"15\"", false, FT_PART_OF_PREVIOUS},
      {"'abc", false, FT_TEXT},  // a marker only first is none
      {"", false, FT_NOT_USED},
  };
  for (const auto& c : cases) EXPECT_EQ(PieceKind(c.text, c.quoted), c.kind) << c.text;
}

// "1;2;2", "1;2;" and qualifiers at the end or left open were split into the wrong fields.
TEST(ComposerRules, SplitPreviewLine) {
  const struct {
    const char* line;
    const char* delimiters;
    char qualifier;
    std::vector<Piece> pieces;
  } cases[] = {
      // Runs of blanks separate like one.
      {"1  2", " ", '"', {{"1", FT_NUMBER, 0, 0}, {"2", FT_NUMBER, 3, 3}}},
      // Without the blank every empty piece counts.
      {"1;;2", ";", '"', {{"1", FT_NUMBER, 0, 0}, {"", FT_NOT_USED, 2, 1}, {"2", FT_NUMBER, 3, 3}}},
      // A last piece equal to the one before it is still a piece.
      {"1;2;2", ";", '"', {{"1", FT_NUMBER, 0, 0}, {"2", FT_NUMBER, 2, 2}, {"2", FT_NUMBER, 4, 4}}},
      // A trailing delimiter leaves an empty last piece.
      {"1;2;", ";", '"', {{"1", FT_NUMBER, 0, 0}, {"2", FT_NUMBER, 2, 2}, {"", FT_NOT_USED, 4, 3}}},
      {"1 2 ", " \t", '"', {{"1", FT_NUMBER, 0, 0}, {"2", FT_NUMBER, 2, 2}}},
      // Quoted pieces lose their qualifiers and may hold delimiters.
      {"\"x,y\",5", ",", '"', {{"x,y", FT_TEXT, 0, 4}, {"5", FT_NUMBER, 6, 6}}},
      {"\"12\";3", ";", '"', {{"12", FT_NUMBER, 0, 3}, {"3", FT_NUMBER, 5, 5}}},
      {"\"12a\";3", ";", '"', {{"12a", FT_TEXT, 0, 4}, {"3", FT_NUMBER, 6, 6}}},
      {"a;\"b\"", ";", '"', {{"a", FT_TEXT, 0, 0}, {"b", FT_TEXT, 2, 4}}},
      // A quoted empty piece is an empty piece: not used, dropped where a blank delimits.
      {"\"\";1", ";", '"', {{"", FT_NOT_USED, 0, 1}, {"1", FT_NUMBER, 3, 3}}},
      {"1 \"\" 2", " ", '"', {{"1", FT_NUMBER, 0, 0}, {"2", FT_NUMBER, 5, 5}}},
      {"\"a\";", ";", '"', {{"a", FT_TEXT, 0, 2}, {"", FT_NOT_USED, 4, 3}}},
      // An unclosed qualifier, or characters after the closing one: raw text to the delimiter.
      {"\"abc;1", ";", '"', {{"\"abc", FT_TEXT, 0, 3}, {"1", FT_NUMBER, 5, 5}}},
      {"\"a\"b;1", ";", '"', {{"\"a\"b", FT_PART_OF_PREVIOUS, 0, 3}, {"1", FT_NUMBER, 5, 5}}},
      {"1;\"", ";", '"', {{"1", FT_NUMBER, 0, 0}, {"\"", FT_TEXT, 2, 2}}},
      {"\"", ";", '"', {{"\"", FT_TEXT, 0, 0}}},
      // A quote inside a word opens nothing.
      {"ab\"c;\"d;e\"", ";", '"', {{"ab\"c", FT_PART_OF_PREVIOUS, 0, 3}, {"d;e", FT_TEXT, 5, 9}}},
      // The other qualifier, and none.
      {"'a b' 1", " ", '\'', {{"a b", FT_TEXT, 0, 4}, {"1", FT_NUMBER, 6, 6}}},
      {"\"a b\" 1", " ", '\0', {{"\"a", FT_TEXT, 0, 1}, {"b\"", FT_PART_OF_PREVIOUS, 3, 4}, {"1", FT_NUMBER, 6, 6}}},
      // No delimiters: the whole line.
      {"a;b", "", '"', {{"a;b", FT_TEXT, 0, 2}}},
      // Empty lines.
      {"", " ", '"', {}},
      {"", ";", '"', {{"", FT_NOT_USED, 0, -1}}},
      {"   ", " ", '"', {}},
  };
  for (const auto& c : cases) {
    const PreviewRow row = SplitPreviewLine(c.line, c.delimiters, c.qualifier);
    EXPECT_EQ(Show(Pieces(row)), Show(c.pieces)) << c.line;
    for (const FieldValue& v : row) {
      EXPECT_EQ(v.ownText, v.text);
      EXPECT_EQ(v.ownEnd, v.end);
    }
  }
}

TEST(ComposerRules, AutomaticAdjustmentMakesAnglesCoordinates) {
  const std::string deg = "\xB0";
  // A whole angle is X; split by blanks its first piece becomes X and the
  // other two stay parts that extend it.
  PreviewRow whole = SplitPreviewLine("P1 42" + deg + "30'15\" 25" + deg + "10'05\"", " ", '"');
  AdjustRow(whole, 0);
  EXPECT_EQ(Kinds(whole), (std::vector<FieldType>{FT_TEXT, FT_X, FT_Y}));

  PreviewRow split = SplitPreviewLine("P1 42" + deg + " 30' 15\" W 25" + deg + " 10' 05\" N 3" + deg + " 1'", " ", '"');
  AdjustRow(split, 0);
  EXPECT_EQ(Kinds(split), (std::vector<FieldType>{FT_TEXT, FT_X, FT_PART_OF_PREVIOUS, FT_PART_OF_PREVIOUS, FT_TEXT,
                                                  FT_Y, FT_PART_OF_PREVIOUS, FT_PART_OF_PREVIOUS, FT_TEXT,
                                                  FT_PART_OF_PREVIOUS, FT_PART_OF_PREVIOUS}));
  EXPECT_EQ(split[1].end, split[3].end);  // the run's end
  EXPECT_EQ(split[1].text, "42" + deg);   // the texts stay the pieces' own
  EXPECT_EQ(split[5].end, split[7].end);
  EXPECT_EQ(split[9].end, split[10].end);  // a third run with X and Y taken stays parts
  EXPECT_NE(split[9].end, split[9].ownEnd);

  // The second X becomes Y, any further one unknown.
  PreviewRow xs;
  for (int i = 0; i < 3; ++i) {
    FieldValue v;
    v.type = FT_X;
    xs.push_back(v);
  }
  AdjustRow(xs, 0);
  EXPECT_EQ(Kinds(xs), (std::vector<FieldType>{FT_X, FT_Y, FT_UNKNOWN}));
}

TEST(ComposerRules, ColumnAdjustmentJoinsPartsInLineOrder) {
  PreviewRow row = SplitPreviewLine("Point A B C 12.5", " ", '"');
  for (int i = 1; i <= 3; ++i) row[i].type = FT_PART_OF_PREVIOUS;
  AdjustRow(row, 1);
  EXPECT_EQ(row[0].text, "Point A B C");
  EXPECT_EQ(row[0].end, row[3].end);
  EXPECT_EQ(row[1].text, "A");
  EXPECT_EQ(row[4].type, FT_NUMBER);

  // Adjusting again starts from the pieces' own texts.
  row[2].type = FT_TEXT;
  AdjustRow(row, 2);
  EXPECT_EQ(row[0].text, "Point A");
  EXPECT_EQ(row[0].end, row[1].end);
  EXPECT_EQ(row[2].text, "B C");

  // Unused pieces are skipped; a part with nothing before it is text of its own.
  PreviewRow gap = SplitPreviewLine("a;;b", ";", '"');
  gap[2].type = FT_PART_OF_PREVIOUS;
  AdjustRow(gap, 2);
  EXPECT_EQ(gap[0].text, "a b");
  PreviewRow first = SplitPreviewLine(";x;y", ";", '"');
  first[1].type = FT_PART_OF_PREVIOUS;
  first[2].type = FT_PART_OF_PREVIOUS;
  AdjustRow(first, 1);
  EXPECT_EQ(first[1].type, FT_TEXT);
  EXPECT_EQ(first[1].text, "x y");
}

std::vector<PreviewRow> Rows(const std::vector<std::string>& lines, const char* delimiters = " ") {
  std::vector<PreviewRow> rows;
  for (const std::string& line : lines) {
    rows.push_back(SplitPreviewLine(line, delimiters, '"'));
    AdjustRow(rows.back(), 0);
  }
  return rows;
}

std::string Layout(const std::vector<FieldDef>& fields) {
  std::string s;
  for (const FieldDef& f : fields)
    s += std::string(f.name.View()) + ":" + std::to_string(f.type) + ":" + std::to_string(f.columnWidth) + ":" +
         std::to_string(f.spare1) + "-" + std::to_string(f.spare2) + " ";
  return s;
}

// An empty file or blank lines gave a wrong layout guess.
TEST(ComposerRules, LayoutGuess) {
  const struct {
    std::vector<std::string> lines;
    bool firstRowNames;
    int coordType;
    std::string layout;
  } cases[] = {
      // One pattern: a field per piece, named after its kind or numbered.
      {{"P1 4700000.1 8500000.2 12.5", "P2 4700001.1 8500001.2 13.5"},
       false,
       0,
       "Field1:2:150:0-1 Field2:1:150:3-11 Field3:1:150:13-21 Field4:1:150:23-26 "},
      // The most frequent pattern wins over the first row's.
      {{"Name X Y", "1 2 3 4", "a 2 3", "b 5 6"}, false, 0, "Field1:2:200:0-0 Field2:1:200:2-2 Field3:1:200:4-4 "},
      // Equal counts: the pattern that reached its count first.
      {{"a 1", "1 2 3", "1 2 3", "b 2"}, false, 0, "Field1:1:200:0-0 Field2:1:200:2-2 Field3:1:200:4-4 "},
      // No row repeats: the first row's pattern.
      {{"a 1", "1 2 3", "01.01.2020"}, false, 0, "Field1:2:300:0-0 Field2:1:300:2-2 "},
      // Kind names: angles are x and y for plane data, B and L for geographic.
      {{"P 42\xB0"
        "30'15\" 25\xB0"
        "10'05\" 01.02.2020 12:30:00"},
       false,
       1,
       "Field1:2:120:0-0 B:3:120:2-10 L:4:120:12-20 Date:8:120:22-31 Time:9:120:33-40 "},
      // Width at least 50.
      {{"1 2 3 4 5 6 7 8 9 10 11 12 13"}, false, 0, ""},
      // Names from the first row; missing ones numbered.
      {{"Name East", "P1 1 2", "P2 3 4"}, true, 0, "Name:2:200:0-1 East:1:200:3-3 Field3:1:200:5-5 "},
      // Nothing to guess from.
      {{}, false, 0, ""},
      {{"", "   "}, false, 0, ""},
  };
  for (const auto& c : cases) {
    const std::vector<FieldDef> fields = GuessLayout(Rows(c.lines), c.firstRowNames, ShortCoordNames(c.coordType));
    if (c.lines.size() == 1 && c.lines[0].size() > 20 && c.lines[0][0] == '1') {
      ASSERT_EQ(fields.size(), 13u);
      for (const FieldDef& f : fields) EXPECT_EQ(f.columnWidth, 50);
      continue;
    }
    EXPECT_EQ(Layout(fields), c.layout) << (c.lines.empty() ? "" : c.lines[0]);
  }
}

TEST(ComposerRules, CoordinateNames) {
  const struct {
    int type;
    const char *x, *y, *h, *longY;
  } cases[] = {
      {0, "x", "y", "h", "Coordinate y"},    {4, "x", "y", "h", "Coordinate y"},
      {1, "B", "L", "H", "Coordinate L"},    {2, "X", "Y", "Z", "Coordinate Y"},
      {-999, "X", "Y", "Z", "Coordinate Y"}, {3, "North", "East", "H", "Coordinate Y(East)"},
      {7, "", "", "", "Coordinate Y"},
  };
  for (const auto& c : cases) {
    const CoordNames s = ShortCoordNames(c.type);
    EXPECT_EQ(std::string(s.x.c_str()) + s.y.c_str() + s.h.c_str(), std::string(c.x) + c.y + c.h) << c.type;
    EXPECT_EQ(std::string(LongCoordNames(c.type, 1).y.View()), c.longY) << c.type;
  }
  EXPECT_EQ(Cp1251ToUtf8(LongCoordNames(3, 0).x.View()), "Координата N(North)");
}

// The field dialog's name follows the kind chosen; X -> Y -> X once left "y".
TEST(ComposerRules, FieldNameFollowsTheKindChosen) {
  const struct {
    FieldType start;
    const char* startName;
    std::vector<FieldType> chosen;
    int coordType;
    const char* name;
  } cases[] = {
      {FT_X, "x", {FT_Y}, 0, "y"},
      {FT_X, "x", {FT_Y, FT_X}, 0, "x"},
      {FT_X, "Northing", {FT_H, FT_X}, 0, "Northing"},  // the start kind brings its own name back
      {FT_UNKNOWN, "Field3", {FT_H}, 1, "H"},
      {FT_UNKNOWN, "Field3", {FT_H, FT_UNKNOWN}, 1, "Field3"},
      {FT_UNKNOWN, "Field3", {FT_Y, FT_TEXT}, 3, "Field3"},
      {FT_TEXT, "code", {FT_DATE}, 0, "Date"},
      {FT_NUMBER, "n", {FT_POINT_NUMBER, FT_Y, FT_X}, 2, "X"},
  };
  for (const auto& c : cases) {
    CPlainString name(c.startName);
    for (FieldType kind : c.chosen) name = FieldNameForKind(kind, c.start, CPlainString(c.startName), c.coordType);
    EXPECT_EQ(std::string(name.View()), c.name) << c.startName << " " << c.chosen.size();
  }
}

// The names the composer gives are shown in the window's language; a name
// of the user's (or of a file's first row) is shown as it is.
TEST(ComposerRules, GivenColumnNamesFollowTheWindowsLanguage) {
  const struct {
    const char* name;
    const char* english;
    const char* bulgarian;
  } cases[] = {
      {"Date", "Date", "Дата"},
      {"Time", "Time", "Час"},
      {"DateTime", "DateTime", "ДатаЧас"},
      {"PointNumber", "PointNumber", "НомерТочка"},
      {"Field1", "Field1", "Поле1"},
      {"Field12", "Field12", "Поле12"},
      {"Field", "Field", "Field"},        // no number
      {"Field07", "Field07", "Field07"},  // not a number the composer writes
      {"Field2a", "Field2a", "Field2a"},
      {"date", "date", "date"},  // letter case is the user's
      {"Northing", "Northing", "Northing"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CPlainString name(c.name);
    EXPECT_EQ(std::string(ShownFieldName(name, 1).View()), c.english);
    EXPECT_EQ(Cp1251ToUtf8(ShownFieldName(name, 0).View()), c.bulgarian);
    EXPECT_EQ(std::string(name.View()), c.name);  // the format keeps its name
  }
}

TEST(ComposerRules, AcceptRulePerCoordinateType) {
  auto fields = [](std::vector<FieldType> kinds) {
    std::vector<FieldDef> defs;
    for (FieldType k : kinds) {
      FieldDef d;
      d.type = k;
      defs.push_back(d);
    }
    return defs;
  };
  const struct {
    std::vector<FieldType> kinds;
    int coordType;
    bool accepted;
  } cases[] = {
      {{FT_TEXT, FT_X, FT_Y, FT_H}, 0, true},
      {{FT_TEXT, FT_X, FT_Y, FT_H}, 2, true},
      {{FT_X, FT_Y}, 0, true},
      {{FT_X, FT_Y}, 1, true},
      {{FT_X, FT_Y}, 3, true},
      {{FT_X, FT_Y}, 2, false},
      {{FT_H}, 2, true},
      {{FT_TEXT, FT_H}, 0, true},
      {{FT_X, FT_H}, 0, true},  // a height without a pair
      {{FT_X, FT_NUMBER}, 0, false},
      {{}, 0, false},
  };
  for (const auto& c : cases) EXPECT_EQ(CanAcceptLayout(fields(c.kinds), c.coordType), c.accepted) << c.coordType;
}

}  // namespace
