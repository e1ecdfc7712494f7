#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "engine/Types.h"
#include "formats/TextFileTransformer.h"
#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "platform/NumberText.h"

namespace {

// The fake point callback of the golden files (tests/data/pointtext/README).
struct FakeShift {
  double dx = 1000, dy = 2000, dh = 10;
};

int FakeCallback(double* x, double* y, double* h, void* data) {
  const FakeShift& s = *static_cast<FakeShift*>(data);
  if (*x == 13 || *x < 0) {
    *x = *y = -1;
    if (*h != 0) *h = -1;
    return 14;
  }
  if (*h == 17) return 17;
  *x += s.dx;
  *y += s.dy;
  if (*h == 999) {
    *h = -9999;
    return 0;
  }
  *h += s.dh;
  return 0;
}

CPlainString Text(const std::filesystem::path& p) { return CPlainString(kx::TextFromPath(p)); }

// Delimiter flags and field types of a format.
struct FormatSpec {
  int tab, semicolon, comma, space;
  std::vector<FieldType> types;
};

void MakeFormat(FieldFormat& format, const FormatSpec& spec) {
  format.tab = spec.tab;
  format.semicolon = spec.semicolon;
  format.comma = spec.comma;
  format.space = spec.space;
  for (FieldType t : spec.types) AddFieldDef(format, FieldDef{t, "", 0, 0, 0});
  SetFieldFormatDefined(format, 1);
}

class TextFileRun : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPointCallback(t, FakeCallback, &shift);
    t.settings.targetCoordType = CT_XY;
    t.settings.decimals = 3;
  }
  std::filesystem::path In(const std::string& bytes) {
    kxtest::WriteBytes(dir / "in.txt", bytes);
    return dir / "in.txt";
  }
  // Runs a fixture and compares the output with its hand-written golden file.
  void Golden(const std::string& name, bool formatted) {
    SCOPED_TRACE(name);
    const auto out = dir / (name + ".result");
    const auto in = kxtest::DataPath("pointtext/" + name + ".txt");
    const bool ok =
        formatted ? TransformFormattedFile(t, Text(in), Text(out)) : TransformColumnFile(t, Text(in), Text(out));
    ASSERT_TRUE(ok);
    EXPECT_EQ(kxtest::ReadBytes(out), kxtest::ReadBytes(kxtest::DataPath("pointtext/" + name + ".out")));
  }
  std::string Run(const std::string& input, bool formatted = false) {
    const auto in = In(input);
    const auto out = dir / "out.txt";
    EXPECT_TRUE(formatted ? TransformFormattedFile(t, Text(in), Text(out))
                          : TransformColumnFile(t, Text(in), Text(out)));
    return kxtest::ReadBytes(out);
  }

  kxtest::TempDir dir;
  FakeShift shift;
  TextFileTransformer t;
};

TEST_F(TextFileRun, FreeColumnFile) {
  Golden("column", false);
  EXPECT_EQ(t.result.rowCount, 15);
  EXPECT_EQ(t.result.pointsTransformed, 7);
  EXPECT_EQ(t.result.pointsFailed, 3);
  EXPECT_EQ(t.result.heightsNotConverted, 1);
}

TEST_F(TextFileRun, DegreesMinutesSeconds) {
  t.settings.sourceCoordType = CT_BL;
  t.settings.inputAngleFormat = AF_DMS_SYMBOLS;
  Golden("dms", false);
  // Without the degree reading the same file reads plain numbers.
  t.settings.inputAngleFormat = AF_DDD;
  EXPECT_EQ(Run("T1 42 30 15.5 N\r\n"), "T1\t1042.000\t2030.000\t25.500\tN\r\n");
}

TEST_F(TextFileRun, TargetTypesDecideTheWriting) {
  shift = {0.5, 0.25, 0};
  t.settings.targetCoordType = CT_BL;
  t.settings.outputAngleFormat = AF_DDD;
  t.settings.decimals = 0;  // of metres: 6 of degrees
  EXPECT_EQ(Run("G1 42.25 25.5 100\r\nG2 13 25 3\r\n"), "G1\t42.750000\t25.750000\t100.000\r\nG2\t-\t-\t-\r\n");
  shift = {1000, 2000, 10};
  t.settings.targetCoordType = CT_XYZ;
  t.settings.decimals = 2;
  EXPECT_EQ(Run("C1 4200000 2000000 4500000\r\n"), "C1\t4201000.00\t2002000.00\t4500010.00\r\n");
}

TEST_F(TextFileRun, FieldFormats) {
  const struct {
    const char* name;
    FormatSpec spec;
  } cases[] = {
      {"fmt-tab", {1, 0, 0, 0, {FT_TEXT, FT_X, FT_Y, FT_H, FT_TEXT}}},
      {"fmt-comma", {0, 0, 1, 0, {FT_TEXT, FT_X, FT_Y, FT_H}}},
      {"fmt-semicolon", {0, 1, 0, 0, {FT_TEXT, FT_X, FT_Y, FT_H}}},
      {"fmt-part", {1, 0, 0, 1, {FT_TEXT, FT_PART_OF_PREVIOUS, FT_X, FT_Y, FT_H}}},
  };
  for (const auto& c : cases) {
    ClearFieldDefs(t.settings.fieldFormat);
    MakeFormat(t.settings.fieldFormat, c.spec);
    Golden(c.name, true);
  }
}

TEST_F(TextFileRun, FormattedHeightRules) {
  MakeFormat(t.settings.fieldFormat, {1, 0, 0, 0, {FT_X, FT_Y, FT_H}});
  // An empty or "-" height has no height.
  EXPECT_EQ(Run("4200000\t2000000\t-\r\n", true), "4201000.000\t2002000.000\t\r\n");
  // Fault: a geocentric target wrote a point without a height at an assumed
  // height. The callback gets no height (kNoHeight) and fails such a point as
  // the program's does; its values and its Z are the failure mark.
  struct NeedsHeight {
    static int Call(double* x, double* y, double* h, void* data) {
      if (*h != -9999.0) return FakeCallback(x, y, h, data);
      *x = *y = -1;
      return PR_NO_HEIGHT;
    }
  };
  SetPointCallback(t, NeedsHeight::Call, &shift);
  t.settings.targetCoordType = CT_XYZ;
  t.settings.decimals = 2;
  EXPECT_EQ(Run("4200000\t2000000\t-\r\n4200000\t2000000\t\r\n4200000\t2000000\t0\r\n", true),
            "-\t-\t-\r\n-\t-\t-\r\n4201000.00\t2002000.00\t10.00\r\n");
  EXPECT_EQ(t.result.pointsFailed, 2);
  SetPointCallback(t, FakeCallback, &shift);
  // A format without fields copies every line.
  ClearFieldDefs(t.settings.fieldFormat);
  EXPECT_EQ(Run("4200000\t2000000\t5\r\n", true), "4200000\t2000000\t5\r\n");
}

// UTF-8 Cyrillic lost letters read as separators, and text added to a UTF-8 file was not UTF-8.
TEST_F(TextFileRun, EncodedInputs) {
  // UTF-16: see Utf16InputKeepsItsEncoding.

  // UTF-8 with its mark: the mark is written again and the bytes of the name stay.
  const std::string name = reinterpret_cast<const char*>(u8"Точка");
  EXPECT_EQ(Run("\xEF\xBB\xBF" + name + " 4700000 8500000\r\n"),
            "\xEF\xBB\xBF" + name + "\t4701000.000\t8502000.000\r\n");
  // Without the mark a UTF-8 line is told by its bytes; code page 1251 text
  // with the degree sign stays what it was.
  EXPECT_EQ(Run(name + " 4700000 8500000\r\n"), name + "\t4701000.000\t8502000.000\r\n");
  t.settings.sourceCoordType = CT_BL;
  t.settings.inputAngleFormat = AF_DMS_SYMBOLS;
  const std::string utf8Dms = name + reinterpret_cast<const char*>(u8" 42°30’15” 25°10’5” 1\r\n");
  EXPECT_EQ(Run(utf8Dms), name + "\t424015.000\t253005.000\t11.000\r\n");
  EXPECT_EQ(Run(std::string(u8"Т1 42°30'15\" 25°10'5\" 1\r\n"_cp)),
            std::string(u8"Т1"_cp) + "\t424015.000\t253005.000\t11.000\r\n");
  t.settings.sourceCoordType = CT_XY;
  EXPECT_EQ(Run("\xEF\xBB\xBF"), "\xEF\xBB\xBF");
  EXPECT_EQ(Run(""), "");

  // Degrees, minutes and seconds written into a UTF-8 file: the signs in
  // UTF-8 as well, and the map sheet's letters.
  t.settings.targetCoordType = CT_BL;
  t.settings.outputAngleFormat = AF_DMS_SYMBOLS;
  t.settings.decimals = 1;  // of metres: 3 of seconds
  t.settings.mapSheetColumn = true;
  SetMapSheetCallback(
      t, [](double*, double*, double*, MapSheetParams*) { return CPlainString(u8"К-35-1-А"_cp); }, nullptr);
  const std::string written = Run(name + " 42.5 23.5\r\n");
  EXPECT_EQ(written, name + reinterpret_cast<const char*>(u8"\t0° 10' 42.500\"\t0° 20' 23.500\"\tК-35-1-А\r\n"))
      << written;
  // A code page 1251 file keeps code page 1251.
  EXPECT_EQ(Run("P1 42.5 23.5\r\n"),
            std::string("P1\t0\xB0 10' 42.500\"\t0\xB0 20' 23.500\"\t") + u8"К-35-1-А"_cp + "\r\n");
}

// The row log's list of the named points, in English.
std::string Listed(const RunSummary& r) {
  std::string text(RunSummaryText(r, false, 1).View());
  const std::size_t at = text.find("Points not transformed as asked");
  return at == std::string::npos ? std::string() : text.substr(at);
}

// "4720000.12.5", "4720000,123,5" and "450000.5x" were transformed from the
// number at their start and counted as transformed.
TEST_F(TextFileRun, ValueNotWhollyANumberFailsItsLine) {
  const std::string input =
      "P1 4720000.12.5 8450000 100 CODE\r\n"
      "P2 4720000,123,5 8450000\r\n"
      "P3 4500000 450000.5x\r\n"
      "P4 4700000,125 8500000 12,5\r\n"  // decimal commas are whole numbers
      "P5 4700000 8500000 12.5m\r\n";
  EXPECT_EQ(Run(input),
            "P1\t-\t-\t-\tCODE\r\n"
            "P2\t-\t-\r\n"
            "P3\t-\t-\r\n"
            "P4\t4701000.125\t8502000.000\t22.500\r\n"
            "P5\t-\t-\t-\r\n");
  EXPECT_EQ(t.result.pointsTransformed, 1);
  EXPECT_EQ(t.result.pointsFailed, 4);
  EXPECT_TRUE(t.result.Partial());
  EXPECT_EQ(Listed(t.result),
            "Points not transformed as asked (the first 4):\n"
            "  line 1, field 2: not a number\n"
            "  line 2, field 2: not a number\n"
            "  line 3, field 3: not a number\n"
            "  line 5, field 4: not a number\n"
            "The run finished with failures: 1 of 5 points transformed");

  // By a field format: the field of the format, the other fields kept.
  MakeFormat(t.settings.fieldFormat, {1, 0, 0, 0, {FT_TEXT, FT_X, FT_Y, FT_H, FT_TEXT}});
  EXPECT_EQ(Run("P1\t4720000.12.5\t8450000\t100\tK1\r\n"
                "P2\t4700000\t8500000\t1x\tK2\r\n"
                "P3\t42 30x 15\t8500000\t1\tK3\r\n"
                "P4\t4700000\t8500000\t\tK4\r\n",
                true),
            "P1\t-\t-\t-\tK1\r\n"
            "P2\t-\t-\t-\tK2\r\n"
            "P3\t-\t-\t-\tK3\r\n"
            "P4\t4701000.000\t8502000.000\t\tK4\r\n");
  EXPECT_EQ(Listed(t.result),
            "Points not transformed as asked (the first 3):\n"
            "  line 1, field 2: not a number\n"
            "  line 2, field 4: not a number\n"
            "  line 3, field 2: not a number\n"
            "The run finished with failures: 1 of 4 points transformed");
}

// The lines of a text without their line ends.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    from = end + 1;
  }
  return lines;
}

// A survey file whose header said "Date 12.05.2024", "Time 08:15" and
// "Version 2.1.0" ended partial, "5 of 8 points transformed", each header
// line "field 2: not a number". What instruments and offices write above and
// between points is copied as it stands and counted nowhere.
TEST_F(TextFileRun, HeaderAndTextLinesAreCopiedUnchanged) {
  const struct {
    const char* file;
    long long points;
  } files[] = {
      {"survey_header_utm.txt", 5}, {"survey_comments_utm.txt", 3}, {"survey_tabs_1970z9.txt", 3},
      {"survey_utf8_utm.txt", 2},   {"survey_station_utm.txt", 4},  {"survey_bg_header_utm.txt", 3},
      {"survey_titles_utm.txt", 3},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    const std::string input = kxtest::ReadBytes(kxtest::DataPath(std::string("ordinary/") + f.file));
    const std::string output = Run(input);
    EXPECT_EQ(t.result.pointsTransformed, f.points);
    EXPECT_EQ(t.result.pointsFailed, 0);
    EXPECT_EQ(t.result.linesCopied, 0);
    EXPECT_FALSE(t.result.Partial());
    // Every line that is no point is in the output as it was.
    const std::vector<std::string> in = Lines(input), out = Lines(output);
    ASSERT_EQ(in.size(), out.size());
    long long same = 0;
    for (std::size_t i = 0; i < in.size(); ++i) same += in[i] == out[i];
    EXPECT_EQ(same, static_cast<long long>(in.size()) - f.points);
  }
  // Malformed coordinates still fail their line; a date beside a coordinate
  // is no coordinate.
  Run("Date 12.05.2024\r\nP1 4720000,5x 450000\r\nP2 12.05.2024 450000 1\r\nP3 4720000 450000 1\r\n");
  EXPECT_EQ(Listed(t.result),
            "Points not transformed as asked (the first 2):\n"
            "  line 2, field 2: not a number\n"
            "  line 3, field 2: not a number\n"
            "The run finished with failures: 1 of 3 points transformed");

  // By a field format: a title row and a time line that take X and Y.
  MakeFormat(t.settings.fieldFormat, {1, 0, 0, 0, {FT_TEXT, FT_X, FT_Y}});
  EXPECT_EQ(Run("Name\tX\tY\r\nTime\t08:15\t09:30\r\nP1\t4700000\t8500000\r\nP2\t47000x\t8500000\r\n", true),
            "Name\tX\tY\r\nTime\t08:15\t09:30\r\nP1\t4701000.000\t8502000.000\r\nP2\t-\t-\r\n");
  EXPECT_EQ(t.result.pointsTransformed, 1);
  EXPECT_EQ(t.result.pointsFailed, 1);
  EXPECT_EQ(t.result.linesCopied, 0);
}

// By a field format a geographic field "42°30'15.5"S" failed as not a
// number; S and W make it negative there as in free columns.
TEST_F(TextFileRun, FormattedFieldsTakeHemisphereLetters) {
  MakeFormat(t.settings.fieldFormat, {1, 0, 0, 0, {FT_TEXT, FT_X, FT_Y, FT_H}});
  t.settings.sourceCoordType = CT_BL;
  t.settings.inputAngleFormat = AF_DMS_SYMBOLS;
  std::vector<double> seen;
  SetPointCallback(
      t,
      [](double* x, double* y, double*, void* data) {
        static_cast<std::vector<double>*>(data)->insert(static_cast<std::vector<double>*>(data)->end(), {*x, *y});
        return 0;
      },
      &seen);
  Run("P1\t42\xB0"
      "30'15.5\"N\t25\xB0"
      "10'20.5\"W\t104\r\n"
      "P2\tS 42 30 15.5\t25 10 20.5 E\t104\r\n"
      "P3\t42 30 15.5 N\t25 10 20.5 E\t104 W\r\n",
      true);
  EXPECT_EQ(seen, (std::vector<double>{423015.5, -251020.5, -423015.5, 251020.5}));
  EXPECT_EQ(Listed(t.result),
            "Points not transformed as asked (the first 1):\n"
            "  line 3, field 4: not a number\n"
            "The run finished with failures: 2 of 3 points transformed");
}

// The source system's area of the tests: plane points with a northing of
// 4.5 to 4.9 million and an easting of 0.1 to 0.9 million.
bool FakeArea(double x, double y, double /*h*/, void* /*data*/) { return x > 4.5e6 && x < 4.9e6 && y > 1e5 && y < 9e5; }

// A file of N E H lines failed every line "outside the source system's area":
// the northing was taken for the point's name.
TEST_F(TextFileRun, LinesThatBeginWithACoordinateHaveNoNames) {
  SetSourceAreaCallback(t, FakeArea, nullptr);
  const std::string neh =
      "# N E H\r\n"
      "4720000.1 450000.4 512.3\r\n"
      "4720100 450100\r\n"
      "4720200.5 450050,25x 517.1\r\n"
      "4720300 449900 518.4 K\r\n";
  EXPECT_EQ(Run(neh),
            "# N E H\r\n"
            "4721000.100\t452000.400\t522.300\r\n"
            "4721100.000\t452100.000\r\n"
            "-\t-\t-\r\n"
            "4721300.000\t451900.000\t528.400\tK\r\n");
  EXPECT_FALSE(t.result.linesNamed);
  EXPECT_EQ(t.result.pointsTransformed, 3);
  EXPECT_EQ(Listed(t.result),
            "Points not transformed as asked (the first 1):\n"
            "  line 4, field 2: not a number\n"
            "The run finished with failures: 3 of 4 points transformed");
  // The same in UTF-16: the file is read again from its start.
  auto utf16 = [](std::string_view text) {
    std::string bytes;
    for (char c : text) bytes += std::string{c, '\0'};
    return bytes;
  };
  EXPECT_EQ(Run(std::string("\xFF\xFE") + utf16("4720000.1 450000.4 512.3\r\n")),
            std::string("\xFF\xFE") + utf16("4721000.100\t452000.400\t522.300\r\n"));
  EXPECT_FALSE(t.result.linesNamed);

  // Numeric names followed by a point in the area keep their names.
  EXPECT_EQ(Run("Station S1 hi 1.552\r\n1001 4719950.0 450010.0 511.2\r\n1002 4719960.5 450020.75\r\n"),
            "Station S1 hi 1.552\r\n1001\t4720950.000\t452010.000\t521.200\r\n1002\t4720960.500\t452020.750\r\n");
  EXPECT_TRUE(t.result.linesNamed);
  // Where the area tells neither way, the lines have names, as they always had.
  EXPECT_EQ(Run("5720000.1 450000.4 512.3\r\n"), "5720000.1\t451000.400\t2512.300\r\n");
  EXPECT_TRUE(t.result.linesNamed);
  // Without the area the layout is not asked.
  SetSourceAreaCallback(t, nullptr, nullptr);
  Run(neh);
  EXPECT_TRUE(t.result.linesNamed);
  // A field format places the values itself.
  SetSourceAreaCallback(t, FakeArea, nullptr);
  MakeFormat(t.settings.fieldFormat, {0, 0, 0, 1, {FT_TEXT, FT_X, FT_Y}});
  EXPECT_EQ(Run("4720000.1 450000.4 512.3\r\n", true), "4720000.1\t451000.400\t2512.300\r\n");
}

// Lines whose separators the free-column reading does not take were copied
// unchanged and the log said "transformed 4, failed 0".
TEST_F(TextFileRun, LinesOfNumbersCopiedUnchangedAreCounted) {
  const std::string input =
      "Name X Y H\r\n"
      "P1 4700000 8500000 100\r\n"
      "P2;4700000;8500000;100\r\n"
      "P3,4700000,8500000\r\n"
      "\"P4\",4700000,8500000\r\n"
      "P5|4700000|8500000\r\n"
      "P6 4700000\r\n"  // one number: not counted
      "P7 4700000 8500000\r\n";
  const std::string output = Run(input);
  EXPECT_EQ(output.substr(0, 12), "Name X Y H\r\n");
  EXPECT_EQ(t.result.pointsTransformed, 2);
  EXPECT_EQ(t.result.pointsFailed, 0);
  EXPECT_EQ(t.result.linesCopied, 4);
  EXPECT_TRUE(t.result.Partial());
  const std::string text(RunSummaryText(t.result, false, 1).View());
  EXPECT_NE(text.find("Lines copied unchanged: 4, first at lines 3, 4, 5"), std::string::npos) << text;
  EXPECT_EQ(std::string(PartialMarkText(t.result, 1).View()), "4 lines copied");

  // By a field format: a line whose X is a word and which holds numbers.
  MakeFormat(t.settings.fieldFormat, {1, 0, 0, 0, {FT_TEXT, FT_X, FT_Y, FT_H}});
  Run("Name\tX\tY\tH\r\nP1\tabc\t8500000\t100.5\r\nP2\t4700000\t8500000\t1\r\n", true);
  EXPECT_EQ(t.result.linesCopied, 1);
  EXPECT_EQ(t.result.copiedAt[0], 2);
  EXPECT_EQ(t.result.pointsTransformed, 1);
}

// Title lines with small numbers ("Station 1 hi 1.552", "Page 1 of 3") were
// counted as lines of coordinates copied unchanged, and a run whose every
// point moved ended partial. Lines whose numbers could be coordinates still
// count: an unread layout, a name missing before a point, a degree point.
TEST_F(TextFileRun, TitleLinesAreNoLinesOfCoordinates) {
  const std::string points = "P1 4733808.137 198721.671 550.7\r\nP2 4667270.023 313662.544 210.0\r\n";
  const char* const titles[] = {"Station 1 hi 1.552",
                                "Page 1 of 3",
                                "Zone 9 system 1970",
                                u8"Точки 1 до 14"_cp,
                                "Obekt Lozenets 12 blok 5",
                                u8"Система 1930 г., зона 24"_cp,
                                u8"Обект: ул. Шипка 12, 2024"_cp,
                                "Temp 18.5 C Press 960.2 hPa",
                                "Station S1 hi 1.552 hr 1.800",
                                "Backsight S2 Hz 0.0000 hr 1.800"};
  for (const std::string title : titles) {
    SCOPED_TRACE(title);
    const std::string output = Run(title + "\r\n" + points + title + "\r\n");
    EXPECT_EQ(output.substr(0, title.size() + 2), title + "\r\n");
    EXPECT_EQ(t.result.pointsTransformed, 2);
    EXPECT_EQ(t.result.linesCopied, 0);
    EXPECT_FALSE(t.result.Partial());
  }
  const struct {
    std::string line;
    int sourceType;
  } counted[] = {
      {"P3;4720000.123;450000.456", CT_UTM},
      {"4720000 450000", CT_UTM},  // under named points: the northing taken for a name
      {"42.5 25.3", CT_BL},
      {"42,5 25,3", CT_BL},
      {"\x93"
       "4720000.123\x94;\x93"
       "450000.456\x94",
       CT_UTM},
      {"P3 N42\xB0"
       "25'32.88\" E25\xB0"
       "38'04.2\"",
       CT_BL},
  };
  for (const auto& c : counted) {
    SCOPED_TRACE(c.line);
    t.settings.sourceCoordType = c.sourceType;
    Run(points + c.line + "\r\n");
    EXPECT_EQ(t.result.linesCopied, 1);
    EXPECT_EQ(t.result.copiedAt[0], 3);
    EXPECT_TRUE(t.result.Partial());
  }
}

// "STZ1 42°25'32.8800"N 25°38'04.2000"E 200.000" in decimal degrees was read
// as the latitude 42, the longitude 25 and the height 32.88, and transformed:
// 70 km off, counted as done. An angle with its marks is no plain number in
// any format but the one that reads them: the line fails at its field.
TEST_F(TextFileRun, AnglesWithMarksFailWhereThePlainNumbersAreRead) {
  const std::string towns =
      "STZ1 42\xB0"
      "25'32.8800\"N 25\xB0"
      "38'04.2000\"E 200.000\r\n"
      "PLE1 43\xB0"
      "25'01.2000\"N 24\xB0"
      "36'24.1200\"E 120.000 K7\r\n"
      "MON1 43\xB0"
      "24'30.6000\" N 23\xB0"
      "13'32.5200\" E\r\n";
  std::vector<double> seen;
  SetPointCallback(
      t,
      [](double* x, double* y, double*, void* data) {
        static_cast<std::vector<double>*>(data)->insert(static_cast<std::vector<double>*>(data)->end(), {*x, *y});
        return 0;
      },
      &seen);
  t.settings.sourceCoordType = CT_BL;
  for (int format : {AF_DDDMMSS, AF_DDD_MMSS, AF_DDD, AF_DDDMM, AF_SECONDS}) {
    SCOPED_TRACE(format);
    t.settings.inputAngleFormat = format;
    EXPECT_EQ(Run(towns), "STZ1\t-\t-\t-\r\nPLE1\t-\t-\t-\tK7\r\nMON1\t-\t-\r\n");
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(t.result.pointsFailed, 3);
    EXPECT_TRUE(t.result.anglesMarked);
    EXPECT_EQ(Listed(t.result),
              "Points not transformed as asked (the first 3):\n"
              "  line 1, field 2: an angle written with degree, minute or second marks, which the input coordinate "
              "format does not read\n"
              "  line 2, field 2: an angle written with degree, minute or second marks, which the input coordinate "
              "format does not read\n"
              "  line 3, field 2: an angle written with degree, minute or second marks, which the input coordinate "
              "format does not read\n"
              "The run finished with failures: 0 of 3 points transformed");
  }
  // Decimal degrees closed by the degree sign are decimal degrees.
  t.settings.inputAngleFormat = AF_DDD;
  seen.clear();
  Run("G1 42.6977\xB0 23.3219\xB0 595\r\n");
  EXPECT_EQ(seen, (std::vector<double>{42.6977, 23.3219}));
  EXPECT_EQ(t.result.pointsFailed, 0);
  // A plane source: such a value is no number of metres either.
  t.settings.sourceCoordType = CT_UTM;
  t.settings.inputAngleFormat = AF_METRES;
  EXPECT_EQ(Run("P1 4720000.5\xB0 450000.25 10\r\nP2 4720000.5 450000.25 10\r\n"),
            "P1\t-\t-\t-\r\nP2\t4720000.500\t450000.250\t10.000\r\n");
  EXPECT_EQ(t.result.pointsFailed, 1);
  EXPECT_EQ(t.result.pointsTransformed, 1);
  // Read in their own format they are the angles they say.
  seen.clear();
  t.settings.sourceCoordType = CT_BL;
  t.settings.inputAngleFormat = AF_DMS_SYMBOLS;
  Run(towns);
  EXPECT_EQ(seen, (std::vector<double>{422532.88, 253804.2, 432501.2, 243624.12, 432430.6, 231332.52}));
  EXPECT_EQ(t.result.pointsFailed, 0);
  EXPECT_FALSE(t.result.anglesMarked);
}

// A NUL byte cut its line: the second coordinate and the height were dropped
// and the point counted as transformed.
TEST_F(TextFileRun, NulByteFailsItsLine) {
  // (One NUL to a file: many make it a binary file, refused.)
  const char input[] =
      "P1 4700000 8500000 100\r\nP2 4700000 85\0"
      "00000 100\r\nP3 4700000 8500000\r\n";
  const char output[] = "P1\t4701000.000\t8502000.000\t110.000\r\nP2\t-\t-\t-\r\nP3\t4701000.000\t8502000.000\r\n";
  EXPECT_EQ(Run(std::string(input, sizeof input - 1)), std::string(output, sizeof output - 1));
  EXPECT_EQ(t.result.pointsTransformed, 2);
  EXPECT_EQ(t.result.pointsFailed, 1);
  EXPECT_EQ(Listed(t.result),
            "Points not transformed as asked (the first 1):\n"
            "  line 2: the line holds a NUL byte\n"
            "The run finished with failures: 2 of 3 points transformed");
  // A line that is no point keeps its bytes, NUL and all.
  const char short_[] = "P1 4700000 8500000\r\nP3 47\0\r\n";
  EXPECT_EQ(Run(std::string(short_, sizeof short_ - 1)),
            std::string("P1\t4701000.000\t8502000.000\r\nP3 47\0\r\n", 36));
  EXPECT_EQ(t.result.pointsFailed, 1);
  // By a field format as well.
  MakeFormat(t.settings.fieldFormat, {1, 0, 0, 0, {FT_TEXT, FT_X, FT_Y, FT_H}});
  const char formatted[] =
      "P2\t4700000\t8500000\t1\0"
      "00\r\n";
  EXPECT_EQ(Run(std::string(formatted, sizeof formatted - 1), true), "P2\t-\t-\t-\r\n");
  EXPECT_EQ(t.result.pointsFailed, 1);
}

// A height of 0 was counted as converted, and "nan" or "inf" was written back
// and counted as converted, while the height system changed.
TEST_F(TextFileRun, HeightsOfZeroAndNonNumbersAreNotConverted) {
  t.result.heightsAsked = true;
  const std::string input =
      "P1 4700000 8500000 0\r\n"
      "P2 4700000 8500000 nan\r\n"
      "P3 4700000 8500000 -INF K\r\n"
      "P4 4700000 8500000 1.#QNAN0\r\n"
      "P5 4700000 8500000 12.5\r\n";
  EXPECT_EQ(Run(input),
            "P1\t4701000.000\t8502000.000\t10.000\r\n"  // the fake shifts every height
            "P2\t4701000.000\t8502000.000\tnan\r\n"
            "P3\t4701000.000\t8502000.000\t-INF\tK\r\n"
            "P4\t4701000.000\t8502000.000\t1.#QNAN0\r\n"
            "P5\t4701000.000\t8502000.000\t22.500\r\n");
  EXPECT_EQ(t.result.pointsTransformed, 5);
  EXPECT_EQ(t.result.heightsNotConverted, 4);
  EXPECT_EQ(t.result.heightsZero, 1);
  EXPECT_EQ(Listed(t.result),
            "Points not transformed as asked (the first 3):\n"
            "  line 2: the height was not converted\n"
            "  line 3: the height was not converted\n"
            "  line 4: the height was not converted\n"
            "The run finished with failures: 5 of 5 points transformed");
  // By a field format; a geocentric Z that is no number fails its point.
  MakeFormat(t.settings.fieldFormat, {1, 0, 0, 0, {FT_X, FT_Y, FT_H}});
  EXPECT_EQ(Run("4700000\t8500000\tinf\r\n4700000\t8500000\t0\r\n", true),
            "4701000.000\t8502000.000\tinf\r\n4701000.000\t8502000.000\t10.000\r\n");
  EXPECT_EQ(t.result.heightsNotConverted, 2);
  t.settings.sourceCoordType = CT_XYZ;
  EXPECT_EQ(Run("4200000\t2000000\tnan\r\n", true), "-\t-\t-\r\n");
  EXPECT_EQ(t.result.pointsFailed, 1);
  EXPECT_EQ(Run("C1 4200000 2000000 nan\r\n"), "C1\t-\t-\t-\r\n");
  EXPECT_EQ(t.result.pointsFailed, 1);
}

// A UTF-16 file was written back in code page 1251: letters the code page
// lacks were lost.
TEST_F(TextFileRun, Utf16InputKeepsItsEncoding) {
  auto utf16 = [](std::u16string_view text) {
    std::string bytes;
    for (char16_t c : text) {
      bytes.push_back(static_cast<char>(c & 0xFF));
      bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
  };
  // Cyrillic, Greek and a letter beyond the basic plane in the names and the rest.
  const std::u16string name = u"Т\u03A9\U0001D49C";
  EXPECT_EQ(Run(utf16(u"\uFEFF" + name + u" 4700000 8500000 100 \u0151\r\nTwo 13 5\r\n# \u00E9\r\n")),
            utf16(u"\uFEFF" + name + u"\t4701000.000\t8502000.000\t110.000\t\u0151\r\nTwo\t-\t-\r\n# \u00E9\r\n"));
  EXPECT_EQ(t.result.outputEncoding, CStdioFileEx::TE_UTF16);
  // Without its mark: written with one.
  EXPECT_EQ(Run(utf16(u"P1 4700000 8500000\r\n")), utf16(u"\uFEFFP1\t4701000.000\t8502000.000\r\n"));
  // By a field format, with the degree sign of a geographic output.
  MakeFormat(t.settings.fieldFormat, {1, 0, 0, 0, {FT_TEXT, FT_X, FT_Y}});
  t.settings.targetCoordType = CT_BL;
  t.settings.outputAngleFormat = AF_DMS_SYMBOLS;
  t.settings.decimals = 1;
  EXPECT_EQ(Run(utf16(u"\uFEFF\u03A9\t42.5\t23.5\r\n"), true),
            utf16(u"\uFEFF\u03A9\t0\u00B0 10' 42.500\"\t0\u00B0 20' 23.500\"\r\n"));
  // Code page and UTF-8 inputs say so too.
  Run("P1 1 2\r\n");
  EXPECT_EQ(t.result.outputEncoding, CStdioFileEx::TE_NONE);
  Run("\xEF\xBB\xBFP1 1 2\r\n");
  EXPECT_EQ(t.result.outputEncoding, CStdioFileEx::TE_UTF8);
}

// Files that are refused before anything is written, with the reason the
// driver reports: no text, an input that is not there.
// A refused input left no reason in the file's own log.
TEST_F(TextFileRun, RefusedInputsAndTheirReasons) {
  const auto out = dir / "out.txt";
  kxtest::WriteBytes(out, "earlier");
  const auto binary = In(std::string("PK\x03\x04\x14\0\0\0\x08\0\0\0!\0", 14));
  EXPECT_FALSE(TransformColumnFile(t, Text(binary), Text(out)));
  EXPECT_EQ(t.result.failure, RunReason::BinaryInput);
  EXPECT_FALSE(TransformFormattedFile(t, Text(dir / "missing.txt"), Text(out)));
  EXPECT_EQ(t.result.failure, RunReason::CannotOpenInput);
  EXPECT_EQ(kxtest::ReadBytes(out), "earlier");
  EXPECT_TRUE(TransformColumnFile(t, Text(In("P1 1 2\n")), Text(out)));
  EXPECT_EQ(t.result.failure, RunReason::None);
}

// Codes and remarks after the values are written as they stand, with their
// quotes and marks (they used to lose the quotes and degree signs at their
// ends); the quote that closes a quoted value stays with the value.
TEST_F(TextFileRun, WhatFollowsTheValuesIsWrittenAsRead) {
  const char* const kMoved = "P1\t4701000.000\t8502000.000";
  const struct {
    const char* in;
    const char* after;  // what follows the moved position
  } cases[] = {
      {"P1 4700000 8500000 1 \"Ivanov 5\xB0\"", "\t11.000\t\"Ivanov 5\xB0\""},
      {"P1 4700000 8500000 1 code \"a b\"", "\t11.000\tcode \"a b\""},
      {"P1 4700000 8500000 1\t'x'  y `z`", "\t11.000\t'x'  y `z`"},
      {"P1 \"4700000\" \"8500000\" \"1\" rem", "\t11.000\trem"},
      {"P1 4700000 8500000 \"no height\" 5", "\t\"no height\" 5"},
      {"P1 4700000 8500000 1 \x93"
       "curly\x94",
       "\t11.000\t\x93"
       "curly\x94"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Run(std::string(c.in) + "\r\n"), std::string(kMoved) + c.after + "\r\n");
    EXPECT_EQ(t.result.pointsTransformed, 1);
  }
}

TEST_F(TextFileRun, MapSheetColumnComesBeforeTheRest) {
  MapSheetParams params;
  params.zone = NO_VALUE;
  SetMapSheetCallback(
      t,
      [](double* x, double*, double*, MapSheetParams* p) {
        CPlainString s;
        s.Format("K-%d-%.0f", p->fallbackZone, *x);
        return s;
      },
      &params);
  t.settings.targetZone = 35;
  EXPECT_EQ(Run("P1 4700000 8500000 1 CODE\r\n"), "P1\t4701000.000\t8502000.000\t11.000\tCODE\r\n");
  t.settings.mapSheetColumn = true;
  EXPECT_EQ(Run("P1 4700000 8500000 1 CODE\r\nP8 1 2 17\r\n"),
            "P1\t4701000.000\t8502000.000\t11.000\tK-35-4701000\tCODE\r\nP8\t-\t-\t-\tK-35-1\t---\r\n");
  MakeFormat(t.settings.fieldFormat, {1, 0, 0, 0, {FT_X, FT_Y}});
  EXPECT_EQ(Run("4700000\t8500000\r\n", true), "4701000.000\t8502000.000\tK-35-4701000\r\n");
}

// The program log did not count the points without a transformed height.
TEST_F(TextFileRun, ProgramLogLines) {
  const struct {
    bool english;
    std::string expected;  // IN and OUT stand for the paths
  } cases[] = {
      {true,
       "-----------------------------------------------\r\n"
       "Transform file IN(No unicode) in file OUT\r\n"
       "Start Transform point(P1,4700000.50000000000000000000,8500000.25000000000000000000,550.500)\r\n"
       "End Transform point(P1\t4701000.500\t8502000.250\t560.500\r\n"
       "Start Transform point(P2,13.00000000000000000000,5.00000000000000000000,999.000)\r\n"
       "Error in row 2\r\n"
       "End Transform point(P2\t-\t-\t-1.000\r\n"
       "Start Transform point(P3,4700000.00000000000000000000,5.00000000000000000000,999.000)\r\n"
       "End Transform point(P3\t4701000.000\t2005.000\t-9999.000\r\n"
       "Points without a transformed height: 1\r\n"
       "End of transformation\r\n"
       "-----------------------------------------------\r\n"},
      {false,
       "-----------------------------------------------\r\n"
       "Трансформира файл IN(No unicode) във файл OUT\r\n"
       "Старт трансформация на точка(P1,4700000.50000000000000000000,8500000.25000000000000000000,550.500)\r\n"
       "Край трансформация на точка(P1\t4701000.500\t8502000.250\t560.500\r\n"
       "Старт трансформация на точка(P2,13.00000000000000000000,5.00000000000000000000,999.000)\r\n"
       "Грешка в ред 2\r\n"
       "Край трансформация на точка(P2\t-\t-\t-1.000\r\n"
       "Старт трансформация на точка(P3,4700000.00000000000000000000,5.00000000000000000000,999.000)\r\n"
       "Край трансформация на точка(P3\t4701000.000\t2005.000\t-9999.000\r\n"
       "Точки без трансформирана височина: 1\r\n"
       "Край на трансформацията\r\n"
       "-----------------------------------------------\r\n"},
  };
  for (const auto& c : cases) {
    const auto log = dir / "LogFile.txt";
    std::filesystem::remove(log);
    kxtest::WriteBytes(log, "before\r\n");
    t.settings.english = c.english;
    t.settings.logging = true;
    t.settings.logFile = log;
    const auto in = In("P1 4700000.5 8500000.25 550.5\r\nP2 13 5 999\r\nP3 4700000 5 999\r\n");
    const auto out = dir / "out.txt";
    ASSERT_TRUE(TransformColumnFile(t, Text(in), Text(out)));
    // The log is UTF-8 (the paths too).
    std::string expected = c.expected;
    expected.replace(expected.find("IN"), 2, kx::Cp1251ToUtf8(Text(in).View()));
    expected.replace(expected.find("OUT"), 3, kx::Cp1251ToUtf8(Text(out).View()));
    EXPECT_EQ(kxtest::ReadBytes(log), "before\r\n" + expected) << c.english;
  }
}

// Names reach the UTF-8 log whole from a code page 1251 file and a UTF-8
// file alike (fault: the log was code page 1251, unreadable in a UTF-8 editor).
TEST_F(TextFileRun, ProgramLogNamesAreUtf8WhateverTheInput) {
  const struct {
    const char* what;
    std::string input;
  } cases[] = {
      {"code page 1251", kx::Utf8ToCp1251("Точка-1 4700000.5 8500000.25 550.5\r\n")},
      {"UTF-8 with its mark", "\xEF\xBB\xBFТочка-1 4700000.5 8500000.25 550.5\r\n"},
      {"UTF-8 without a mark", "Точка-1 4700000.5 8500000.25 550.5\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto log = dir / "LogFile.txt";
    std::filesystem::remove(log);
    t.settings.english = false;
    t.settings.logging = true;
    t.settings.logFile = log;
    ASSERT_TRUE(TransformColumnFile(t, Text(In(c.input)), Text(dir / "out.txt")));
    const std::string written = kxtest::ReadBytes(log);
    EXPECT_NE(written.find("Старт трансформация на точка(Точка-1,4700000.50000000000000000000,"
                           "8500000.25000000000000000000,550.500)\r\n"
                           "Край трансформация на точка(Точка-1\t4701000.500\t8502000.250\t560.500\r\n"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("Край на трансформацията\r\n"), std::string::npos);
  }
}

TEST_F(TextFileRun, FormattedLogHasOnlyWarningsAndErrors) {
  MakeFormat(t.settings.fieldFormat, {1, 0, 0, 0, {FT_TEXT, FT_X, FT_Y, FT_H, FT_TEXT}});
  const auto log = dir / "LogFile.txt";
  t.settings.logging = true;
  t.settings.logFile = log;
  const auto in = kxtest::DataPath("pointtext/fmt-tab.txt");
  const auto out = dir / "out.txt";
  ASSERT_TRUE(TransformFormattedFile(t, Text(in), Text(out)));
  EXPECT_EQ(kxtest::ReadBytes(log),
            "-----------------------------------------------\r\n"
            "Transform file " +
                kx::TextFromPath(in) + "(No unicode) in file " + kx::TextFromPath(out) +
                "\r\n"
                "Warning in row 1 nothing to transform\r\n"
                "Error in row 4\r\n"
                "Error in row 8\r\n"
                "Error in row 9\r\n"
                "Warning in row 11 nothing to transform\r\n"
                "Points without a transformed height: 1\r\n"
                "End of transformation\r\n"
                "-----------------------------------------------\r\n");
  // Without the flag nothing is written; an unwritable log does not stop the run.
  t.settings.logFile = dir / "no-such-folder" / "LogFile.txt";
  EXPECT_EQ(AppendFileLog(t, "x\n"), 5);
  EXPECT_TRUE(TransformFormattedFile(t, Text(in), Text(out)));
  t.settings.logging = false;
  EXPECT_EQ(AppendFileLog(t, "x\n"), 0);
}

TEST_F(TextFileRun, CommaDecimalLocaleWritesTheSameBytes) {
  kxtest::CommaDecimalLocale locale;
  if (!locale.Active()) GTEST_SKIP() << "no comma-decimal locale installed";
  Golden("column", false);
  MakeFormat(t.settings.fieldFormat, {0, 1, 0, 0, {FT_TEXT, FT_X, FT_Y, FT_H}});
  Golden("fmt-semicolon", true);
  t.settings.sourceCoordType = CT_BL;
  t.settings.inputAngleFormat = AF_DMS_SYMBOLS;
  Golden("dms", false);
}

// ---- the run frame ----

std::vector<std::pair<char, long long>> gEvents;
std::string gStatusText;

// Progress did not follow the byte position in the file (CRs included) up to its end.
TEST_F(TextFileRun, StatusCallbacksFrameTheRun) {
  gEvents.clear();
  SetStatusCallbacks(
      t,
      [](int low, int high) {
        gEvents.push_back({'B', high - low});
      },
      [](int pos) {
        gEvents.push_back({'S', pos});
      },
      nullptr, [](CPlainString text) { gStatusText = text.c_str(); },
      [] {
        gEvents.push_back({'E', 0});
      });
  t.progressInterval = std::chrono::milliseconds(0);
  std::string input;
  for (int i = 0; i < 50; ++i) input += "P" + std::to_string(i) + " 4700000 8500000\r\n";
  const auto in = In(input);
  ASSERT_TRUE(TransformColumnFile(t, Text(in), Text(dir / "out.txt")));
  EXPECT_EQ(gStatusText, "Transform file " + kx::TextFromPath(in));
  ASSERT_GE(gEvents.size(), 4u);
  EXPECT_EQ(gEvents.front(), (std::pair<char, long long>{'B', static_cast<long long>(input.size())}));
  EXPECT_EQ(gEvents[1], (std::pair<char, long long>{'S', 0}));
  EXPECT_EQ(gEvents.back().first, 'E');
  // Positions are byte positions in the file, CRs included, rising to its end.
  EXPECT_EQ(gEvents[gEvents.size() - 2], (std::pair<char, long long>{'S', static_cast<long long>(input.size())}));
  for (std::size_t i = 2; i + 1 < gEvents.size(); ++i) {
    EXPECT_EQ(gEvents[i].first, 'S');
    EXPECT_GT(gEvents[i].second, gEvents[i - 1].second);
  }

  // With the default interval a short run steps at its start and its end.
  gEvents.clear();
  t.progressInterval = std::chrono::milliseconds(200);
  ASSERT_TRUE(TransformColumnFile(t, Text(in), Text(dir / "out.txt")));
  ASSERT_EQ(gEvents.size(), 4u);
  EXPECT_EQ(gEvents[2], (std::pair<char, long long>{'S', static_cast<long long>(input.size())}));
}

// A fake clock: every reading is a millisecond later.
std::chrono::steady_clock::time_point gFakeNow;
std::chrono::steady_clock::time_point FakeClock() { return gFakeNow += std::chrono::milliseconds(1); }

// A long run keeps the progress bar moving: at least four steps for every
// second the run takes (on the run's own clock), each further on.
TEST_F(TextFileRun, ProgressMovesAtLeastFourTimesASecond) {
  gEvents.clear();
  SetStatusCallbacks(
      t, [](int, int) {},
      [](int pos) {
        gEvents.push_back({'S', pos});
      },
      nullptr, nullptr, nullptr);
  t.clock = FakeClock;
  gFakeNow = std::chrono::steady_clock::time_point();
  std::string input;
  for (int i = 0; i < 64000; ++i) input += "P" + std::to_string(i) + " 4700000.123 8500000.456 100.5\r\n";
  const auto in = In(input);
  ASSERT_TRUE(TransformColumnFile(t, Text(in), Text(dir / "out.txt")));
  const double seconds = std::chrono::duration<double>(gFakeNow.time_since_epoch()).count();
  ASSERT_GT(seconds, 2.0);  // the clock was read as the run went
  ASSERT_GE(gEvents.size(), 3u);
  const auto steps = static_cast<double>(gEvents.size() - 2);  // without the first (0) and the last (the end)
  EXPECT_GE(steps, 4 * seconds) << seconds << " s";
  for (std::size_t i = 1; i < gEvents.size(); ++i) EXPECT_GT(gEvents[i].second, gEvents[i - 1].second);
}

// Progress positions beyond the int range overflowed.
TEST(TextFileProgress, PositionsBeyondTheIntRange) {
  const long long big = 6'000'000'000LL;
  EXPECT_EQ(ProgressHigh(big), INT_MAX);
  EXPECT_EQ(ScaleProgress(0, big), 0);
  EXPECT_EQ(ScaleProgress(big, big), INT_MAX);
  EXPECT_EQ(ScaleProgress(big / 2, big), INT_MAX / 2);
  EXPECT_EQ(ScaleProgress(big * 2, big), INT_MAX);
  EXPECT_EQ(ProgressHigh(1000), 1000);
  EXPECT_EQ(ScaleProgress(250, 1000), 250);
  EXPECT_EQ(ScaleProgress(-5, 1000), 0);
  EXPECT_EQ(ProgressHigh(0), 0);
  EXPECT_EQ(ScaleProgress(10, 0), 0);
}

// Output was written in place, so a run that could not open its files spoiled an earlier output.
TEST_F(TextFileRun, FilesThatCannotBeOpenedLeaveEverythingAsItWas) {
  gEvents.clear();
  SetStatusCallbacks(
      t,
      [](int, int) {
        gEvents.push_back({'B', 0});
      },
      nullptr, nullptr, nullptr,
      [] {
        gEvents.push_back({'E', 0});
      });
  const auto log = dir / "LogFile.txt";
  t.settings.logging = true;
  t.settings.logFile = log;
  const auto out = dir / "out.txt";
  kxtest::WriteBytes(out, "old output");
  EXPECT_FALSE(TransformColumnFile(t, Text(dir / "missing.txt"), Text(out)));
  EXPECT_FALSE(TransformFormattedFile(t, Text(dir.path()), Text(out)));  // a folder is no input
  EXPECT_FALSE(TransformColumnFile(t, Text(In("P1 1 2\r\n")), Text(dir / "no-folder" / "out.txt")));
  EXPECT_EQ(kxtest::ReadBytes(out), "old output");
  EXPECT_FALSE(std::filesystem::exists(log));
  EXPECT_TRUE(gEvents.empty());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);  // in.txt, out.txt
}

// A write error did not fail the run.
TEST_F(TextFileRun, AFailedWriteIsAFailedRun) {
  // The output may not grow beyond 100 bytes; the write fails and the run
  // reports it, leaving the old output and no temporary file behind.
  const auto out = dir / "out.txt";
  kxtest::WriteBytes(out, "old output");
  std::string input;
  for (int i = 0; i < 200; ++i) input += "P1 4700000 8500000\r\n";
  const auto in = In(input);
  struct rlimit old {};
  getrlimit(RLIMIT_FSIZE, &old);
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = old;
  limit.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const bool ok = TransformColumnFile(t, Text(in), Text(out));
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  EXPECT_EQ(kxtest::ReadBytes(out), "old output");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

TEST_F(TextFileRun, OutputMayReplaceItsInput) {
  const auto in = In("P1 4700000 8500000\r\n");
  ASSERT_TRUE(TransformColumnFile(t, Text(in), Text(in)));
  EXPECT_EQ(kxtest::ReadBytes(in), "P1\t4701000.000\t8502000.000\r\n");
}

TEST_F(TextFileRun, NoCallbackCopiesTheValues) {
  SetPointCallback(t, nullptr, nullptr);
  EXPECT_EQ(Run("P1 4700000,5 8500000 12\r\n"), "P1\t4700000.500\t8500000.000\t12.000\r\n");
  double v = 0;
  EXPECT_TRUE(ParseNumberToken(t, "12,5x", &v));
  EXPECT_EQ(v, 12.5);
  EXPECT_FALSE(ParseNumberToken(t, "x12", &v));
  EXPECT_FALSE(ParseNumberToken(t, "12", nullptr));
}

// ---- the report writer ----

TEST(TextFileReport, LinesAppearWhenTheReportCloses) {
  kxtest::TempDir dir;
  TextFileTransformer t;
  const auto path = dir / "report.txt";
  const auto other = dir / "other.txt";
  WriteReportLine(t, {"ignored"});
  ASSERT_TRUE(OpenReportFile(t, path));
  EXPECT_FALSE(OpenReportFile(t, other));
  TokenArray columns;
  columns.Add("A1");
  columns.Add("4701000.000");
  columns.Add(u8"Име"_cp);
  WriteReportLine(t, columns);
  WriteReportLine(t, {"B2", "", "x"});
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(CloseReportFile(t));
  EXPECT_EQ(kxtest::ReadBytes(path), std::string("A1\t4701000.000\t") + u8"Име"_cp + "\r\nB2\t\tx\r\n");
  EXPECT_FALSE(std::filesystem::exists(other));

  // A report released without being closed leaves nothing.
  const auto dropped = dir / "dropped.txt";
  ASSERT_TRUE(OpenReportFile(t, dropped));
  WriteReportLine(t, {"x"});
  TextFileTransformerFree(t);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  EXPECT_FALSE(OpenReportFile(t, dir / "no-folder" / "r.txt"));
}

}  // namespace

namespace {

TEST(FormatFixedFast, WritesWhatTheGeneralFormattingWrites) {
  // Against kx::FormatFixed (std::to_chars) on ties, near-ties and random values.
  auto check = [](double v, int d) {
    char fast[64], general[400];
    const std::size_t n = FormatFixedFast(fast, sizeof fast, v, d);
    if (n == 0) return false;
    const std::size_t m = kx::FormatFixed(general, sizeof general, v, d);
    EXPECT_EQ(std::string(fast, n), std::string(general, m)) << v << " with " << d;
    return true;
  };
  for (double v : {0.5, 1.5, 2.5, 0.125, 0.375, 2.675, 1.005, -0.0001, -0.0, 0.0, 4701000.1235, 4701000.0005, 999.9995,
                   9.5, -2.5, 1e-300, 123456789.123456789})
    for (int d = 0; d <= 9; ++d) check(v, d);
  std::mt19937_64 random(42);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  int fast = 0;
  for (int i = 0; i < 300000; ++i) {
    const double scale = std::pow(10.0, static_cast<int>(random() % 17) - 3);
    double v = unit(random) * scale;
    if (i % 3 == 0) v = std::round(v * 1000) / 1000 + 0.0005 * (i % 2 ? 1 : -1);  // near a tie at 3 decimals
    fast += check(v, static_cast<int>(random() % 10));
  }
  EXPECT_GT(fast, 200000);
  // Outside its range it leaves the value to the general formatting.
  char buf[64];
  EXPECT_EQ(FormatFixedFast(buf, sizeof buf, 4.6e15, 0), 0u);
  EXPECT_EQ(FormatFixedFast(buf, sizeof buf, 4701000.5, 10), 0u);
  EXPECT_EQ(FormatFixedFast(buf, sizeof buf, std::nan(""), 3), 0u);
  EXPECT_EQ(FormatFixedFast(buf, 3, 12.5, 1), 0u);
}

}  // namespace
