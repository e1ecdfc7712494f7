// The view's point text driver and point routine with the real engine,
// checked against PROJ (tests/data/route/end_to_end_proj.csv, each block
// with its cct command): a point text file end to end through the file
// driver, the companion projection question, field format files, and the
// single-point routine's swaps, offsets, bounds and angle formats.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/RealEngine.h"
#include "common/ScriptedPrompts.h"
#include "common/TestUtil.h"
#include "common/ViewSettings.h"
#include "engine/Angles.h"
#include "engine/CsvRows.h"
#include "engine/RouteTable.h"
#include "engine/Transform.h"
#include "formats/ColumnReader.h"
#include "formats/FieldFormat.h"
#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "platform/NumberText.h"
#include "prj/PrjFileInfo.h"
#include "session/AppState.h"
#include "session/ViewCore.h"

namespace fs = std::filesystem;

namespace {

// One engine for the suite: initialising it loads EGM96.
COrbiqAppState& App() {
  static COrbiqAppState* app = kxtest::NewAppWithEngine();
  return *app;
}

using kxtest::Number;
using kxtest::ProjCase;

std::string Fixed(double v, int decimals) { return kx::FixedText(v, decimals); }

using kxtest::ScriptedPrompts;

class ViewDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kxtest::ResetForFileRuns(App());
    ClearFieldDefs(App().DefinedFieldFormat);
    App().Engine->SetLogFile(CPlainString(kx::TextFromPath(programLog)));
    view.SetProgramLog({.file = programLog});
    view.SetDialogs(&prompts);
    {
      WorkingSettings ws = view.Settings();
      ws.decimals = 3;
      view.SetSettings(ws);
    }
  }
  void TearDown() override { App().Engine->SetLogFile(CPlainString("")); }

  // ETRS89 geographic degrees to BGS2005 UTM zone 35, geodetic heights.
  void EtrsToUtm() {
    {
      WorkingSettings ws = view.Settings();
      kxtest::SetSide(ws.source, {CS_ETRS89, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS}, AF_DDD);
      kxtest::SetSide(ws.target, {CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_WGS}, AF_DDD);
      view.SetSettings(ws);
    }
  }

  FileRowRecord Row(const std::string& in, const std::string& out) const {
    return kxtest::FileRow(FF_ASCII, dir / in, dir / out);
  }

  std::string Log(const std::string& name) const { return kxtest::ReadBytes(dir / name); }  // UTF-8

  kxtest::TempDir dir;
  kxtest::TempDir work;
  fs::path programLog = work / "LogFile.txt";
  ScriptedPrompts prompts;
  COrbiqViewCore view{&App()};
};

TEST_F(ViewDriverTest, PointTextFileEndToEnd) {
  EtrsToUtm();
  const auto rows = ProjCase(6);
  std::string input;
  for (std::size_t i = 0; i < rows.size(); ++i)
    input += "P" + std::to_string(i) + " " + Fixed(rows[i][0], 2) + " " + Fixed(rows[i][1], 2) + " " +
             Fixed(rows[i][2], 1) + "\r\n";
  kxtest::WriteBytes(dir / "pts.txt", input);
  FileRowRecord row = Row("pts.txt", "pts_tr.txt");
  ASSERT_EQ(view.TransformFileRow(&row), 1);

  const auto out = kxtest::TabRows(kxtest::ReadBytes(dir / "pts_tr.txt"));
  ASSERT_EQ(out.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(out[i].size(), 4u);
    EXPECT_NEAR(Number(out[i][1]), rows[i][3], 0.0015);  // 3 decimals
    EXPECT_NEAR(Number(out[i][2]), rows[i][4], 0.0015);
    EXPECT_EQ(out[i][3], Fixed(rows[i][2], 3));
  }
  const std::string log = Log("pts_tr.log");
  EXPECT_NE(log.find("Source coordinate system: Coordinate system ETRS89, epoch 1989.0\r\n"), std::string::npos);
  EXPECT_NE(log.find("Target zone:               35\r\n"), std::string::npos);
  EXPECT_TRUE(
      log.ends_with("Height transform accuracy - no transform\r\n\r\nКрай на трансформацията\r\n"
                    "**************************************\r\n"));
  // The program log holds the transformer's trace, then the step accuracy.
  const std::string trace = kxtest::ReadBytes(programLog);
  EXPECT_NE(trace.find("Start Transform point(P0,"), std::string::npos);
  EXPECT_TRUE(trace.ends_with("\r\nAccuracy for prehod [TR_BULREF_BGS2005] - 0.050\r\n"));
  // The output's projection file: the target in the configured flavour.
  const std::string prj = kxtest::ReadBytes(dir / "pts_tr.prj");
  EXPECT_EQ(prj.rfind("PROJCS[\"BGS2005_UTM_35\"", 0), 0u) << prj;
  EXPECT_TRUE(prompts.asked.empty());
}

// Fault: a point with no height was counted among the heights converted:
// of three points (one height converted, one point without a height, one
// height that is no number) the row's mark said "H 2 of 3". The point
// without a height counts among neither.
TEST_F(ViewDriverTest, APointWithoutAHeightIsNoHeightConverted) {
  EtrsToUtm();
  {
    WorkingSettings ws = view.Settings();
    ws.source.heightSystem = HS_BALTIC;
    view.SetSettings(ws);
  }
  kxtest::WriteBytes(dir / "h.txt", "A 42.7 23.3 600\r\nB 42.7 23.31\r\nC 42.7 23.32 nan\r\n");
  FileRowRecord row = Row("h.txt", "h_tr.txt");
  ASSERT_EQ(view.TransformFileRow(&row), kRowPartial);
  EXPECT_EQ(view.RunResult().pointsTransformed, 3);
  EXPECT_EQ(std::string(PartialMarkText(view.RunResult(), 1).View()), "H 1 of 2");
  EXPECT_EQ(kx::Cp1251ToUtf8(PartialMarkText(view.RunResult(), 0).View()), reinterpret_cast<const char*>(u8"H 1 от 2"));
}

// A run whose input was deleted deleted the earlier output and its .prj.
TEST_F(ViewDriverTest, FailedTextRunKeepsTheEarlierOutput) {
  EtrsToUtm();
  kxtest::WriteBytes(dir / "pts_tr.txt", "earlier output");
  kxtest::WriteBytes(dir / "pts_tr.prj", "earlier projection");
  FileRowRecord row = Row("missing.txt", "pts_tr.txt");
  EXPECT_EQ(view.TransformFileRow(&row), 0);
  EXPECT_EQ(kxtest::ReadBytes(dir / "pts_tr.txt"), "earlier output");
  EXPECT_EQ(kxtest::ReadBytes(dir / "pts_tr.prj"), "earlier projection");
  const std::string log = Log("pts_tr.log");
  EXPECT_EQ(log.find("Source coordinate system"), std::string::npos);
  EXPECT_NE(log.find("End on "), std::string::npos);
}

// Point text files that other programs write: lines ended by a lone CR,
// UTF-16 without a byte-order mark, names with quotes in them. Every point is
// transformed and the row's log counts them.
// Files with lone CR line ends or UTF-16 without a mark gave no points.
TEST_F(ViewDriverTest, LineEndsEncodingsAndQuotedNames) {
  EtrsToUtm();
  const auto rows = ProjCase(6);
  auto text = [&](const std::string& name, const char* end) {
    std::string s;
    for (std::size_t i = 0; i < rows.size(); ++i)
      s += kx::StrFormat(name.c_str(), static_cast<int>(i)) + " " + Fixed(rows[i][0], 2) + " " + Fixed(rows[i][1], 2) +
           " " + Fixed(rows[i][2], 1) + end;
    return s;
  };
  auto utf16 = [](const std::string& ascii) {
    std::string s;
    for (char c : ascii) s += std::string{c, '\0'};
    return s;
  };
  struct Case {
    const char* name;
    std::string bytes;
    std::string firstName;
  };
  const Case cases[] = {
      {"CR-only line ends", text("P%d", "\r"), "P0"},
      {"UTF-16 without a mark", utf16(text("P%d", "\r\n")), "P0"},
      {"names with quotes inside", text("P\"%d\"", "\r\n"), "P\"0\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kxtest::WriteBytes(dir / "pts.txt", c.bytes);
    FileRowRecord row = Row("pts.txt", "pts_tr.txt");
    ASSERT_EQ(view.TransformFileRow(&row), 1);
    std::string written = kxtest::ReadBytes(dir / "pts_tr.txt");
    const bool wide = c.bytes.size() > 1 && c.bytes[1] == '\0';
    if (wide) {
      // UTF-16 in, UTF-16 (with its mark) out, and the row's log says so.
      ASSERT_EQ(written.substr(0, 2), "\xFF\xFE");
      std::string narrow;
      for (std::size_t i = 2; i + 1 < written.size(); i += 2) {
        EXPECT_EQ(written[i + 1], '\0');
        narrow.push_back(written[i]);
      }
      written = narrow;
      EXPECT_NE(Log("pts_tr.log").find("The output is written in UTF-16 (little-endian), as the input is\r\n"),
                std::string::npos);
    } else {
      EXPECT_EQ(Log("pts_tr.log").find("The output is written in"), std::string::npos);
    }
    const auto out = kxtest::TabRows(written);
    ASSERT_EQ(out.size(), rows.size());
    EXPECT_EQ(out[0][0], c.firstName);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      ASSERT_EQ(out[i].size(), 4u);
      EXPECT_NEAR(Number(out[i][1]), rows[i][3], 0.0015);
      EXPECT_NEAR(Number(out[i][2]), rows[i][4], 0.0015);
    }
    EXPECT_NE(Log("pts_tr.log").find(kx::StrFormat("Points transformed: %zu\r\nPoints failed: 0\r\n", rows.size())),
              std::string::npos);
  }
}

// A UTF-8 file (with or without its mark) transformed to degrees, minutes
// and seconds gets its degree signs in UTF-8, so the whole output is UTF-8.
// Degree signs added to a UTF-8 file were written in code page 1251, mixing the encodings.
TEST_F(ViewDriverTest, Utf8InputKeepsUtf8WithDegreeSigns) {
  EtrsToUtm();
  {
    WorkingSettings ws = view.Settings();
    ws.target.system = CS_BGS2005, ws.target.type = CT_BL, ws.target.zoneWidth = ZW_UNKNOWN;
    ws.target.zone = NO_VALUE, ws.target.angleFormat = AF_DMS_SYMBOLS;
    view.SetSettings(ws);
  }
  const std::string body = "Точка1 42.5 23.5 600\r\nP2 42.6 24.5 700\r\n";
  for (const std::string& mark : {std::string(), std::string("\xEF\xBB\xBF")}) {
    SCOPED_TRACE(mark.empty() ? "without a mark" : "with a mark");
    kxtest::WriteBytes(dir / "pts.txt", mark + body);
    FileRowRecord row = Row("pts.txt", "pts_tr.txt");
    ASSERT_EQ(view.TransformFileRow(&row), 1);
    const std::string out = kxtest::ReadBytes(dir / "pts_tr.txt");
    EXPECT_EQ(out.rfind(mark, 0), 0u);
    EXPECT_TRUE(IsMultibyteUtf8(std::string_view(out).substr(mark.size())));
    // Four degree signs, each the two bytes C2 B0 (a lone B0 would make the
    // output invalid above).
    std::size_t signs = 0;
    for (std::size_t at = out.find("\xC2\xB0"); at != std::string::npos; at = out.find("\xC2\xB0", at + 2)) ++signs;
    EXPECT_EQ(signs, 4u);
    EXPECT_NE(out.find("Точка1\t42°"), std::string::npos) << out;
  }
}

// A comma-separated file without a field format: not one line holds a point
// the free-column reading can take. The run fails, removes its output and
// its .prj (but not the input's), and the row's log says why in the language
// of the run.
// A run that transformed no point counted as a success and said nothing.
TEST_F(ViewDriverTest, NoPointFoundFailsAndSaysWhy) {
  EtrsToUtm();
  kxtest::WriteBytes(dir / "pts.csv", "P1,42.5,23.5,600\r\nP2,42.6,24.5,700\r\nP3,42.7,25.5,800\r\n");
  kxtest::WriteBytes(dir / "pts.prj", "the input's projection");
  // The projection file of other data whose name differs in letter case.
  kxtest::WriteBytes(dir / "PTS_TR.prj", "other data's");
  struct Language {
    int engbul;
    const char* reason;
  };
  for (const Language& language :
       {Language{1,
                 "Points transformed: 0\r\nPoints failed: 0\r\nHeights not converted: 0\r\n"
                 "Lines copied unchanged: 3, first at lines 1, 2, 3\r\n"
                 "The run failed: no coordinates found in 3 lines: choose a field format\r\nThe earlier output "},
        Language{0,
                 "Трансформирани точки: 0\r\nНетрансформирани точки: 0\r\nНепреобразувани височини: 0\r\n"
                 "Редове, копирани без промяна: 3, първите на редове 1, 2, 3\r\n"
                 "Трансформацията е неуспешна: не са намерени координати в 3 реда: изберете формат на "
                 "полетата\r\nПредишният изходен файл "}}) {
    App().engbul = language.engbul;
    kxtest::WriteBytes(dir / "pts_tr.txt", "earlier output");
    kxtest::WriteBytes(dir / "pts_tr.prj", "earlier projection");
    FileRowRecord row = Row("pts.csv", "pts_tr.txt");
    EXPECT_EQ(view.TransformFileRow(&row), 0);
    EXPECT_EQ(kxtest::ReadBytes(dir / "pts_tr.txt"), "earlier output");
    EXPECT_EQ(kxtest::ReadBytes(dir / "pts_tr.prj"), "earlier projection");
    const std::string log = Log("pts_tr.log");
    EXPECT_NE(log.find(language.reason), std::string::npos) << log;
  }
  EXPECT_EQ(kxtest::ReadBytes(dir / "PTS_TR.prj"), "other data's");
  // With no projection files chosen a failed run removes none.
  App().WKTFormat = -1;
  kxtest::WriteBytes(dir / "pts_tr.prj", "earlier projection");
  FileRowRecord again = Row("pts.csv", "pts_tr.txt");
  EXPECT_EQ(view.TransformFileRow(&again), 0);
  EXPECT_EQ(kxtest::ReadBytes(dir / "pts_tr.prj"), "earlier projection");
  App().WKTFormat = 1;
  // The same output name as the input's stem: the input's .prj stays.
  FileRowRecord same = Row("pts.csv", "pts.txt");
  EXPECT_EQ(view.TransformFileRow(&same), 0);
  EXPECT_EQ(kxtest::ReadBytes(dir / "pts.prj"), "the input's projection");

  // With a field format that finds nothing the reason names the format.
  App().engbul = 1;
  App().UseDefinedFormat = 1;
  FieldFormat& format = App().DefinedFieldFormat;
  format.tab = 1, format.comma = 0, format.space = 0, format.semicolon = 0, format.other = 0;
  for (FieldType type : {FT_TEXT, FT_X, FT_Y, FT_H}) AddFieldDef(format, FieldDef{type, "", 0, 0, 0});
  SetFieldFormatDefined(format, 1);
  FileRowRecord formatted = Row("pts.csv", "pts_tr.txt");
  EXPECT_EQ(view.TransformFileRow(&formatted), 0);
  EXPECT_NE(Log("pts_tr.log").find("The run failed: no coordinates found in 3 lines: check the field format"),
            std::string::npos);
}

// "STZ1 42°25'32.8800"N 25°38'04.2000"E 200.000" (Stara Zagora; Pleven and
// Montana follow) run in decimal degrees was read as the latitude 42, the
// longitude 25 and the height 32.88 and ended done, 70 km off. In every
// format but degrees, minutes and seconds with marks each line fails at its
// latitude and the row's log names the format that reads them; in that
// format the towns are where PROJ puts them (ETRS89 to BGS2005 by the
// national seven parameters, then UTM 35):
//   printf "25.6345 42.4258 200\n24.6067 43.417 120\n23.2257 43.4085 150\n" | cct -d 4 +proj=pipeline
//   +step +proj=cart +a=6378137 +f=0.003352810681182319 +step +proj=molobadekas +convention=coordinate_frame
//   +x=0.0658 +y=-0.0246 +z=-0.0527 +rx=0.00023 +ry=-0.00243 +rz=0.001506 +s=-0.0116 +px=4232496.704
//   +py=1993413.221 +pz=4316918.266 +step +inv +proj=cart +a=6378137 +f=0.003352810681182319
//   +step +proj=utm +zone=35 +a=6378137 +f=0.003352810681182319
TEST_F(ViewDriverTest, AnglesWithMarksAreReadOnlyInTheirOwnFormat) {
  fs::copy_file(kxtest::DataPath("pointtext/towns_dms_marks.txt"), dir / "towns.txt");
  auto inputFormat = [this](int format) {
    EtrsToUtm();
    WorkingSettings ws = view.Settings();
    ws.source.angleFormat = format;
    view.SetSettings(ws);
  };
  const std::string refused =
      "an angle written with degree, minute or second marks, which the input coordinate "
      "format does not read\r\n";
  for (int format : {AF_DDD, AF_DDDMMSS, AF_DDD_MMSS, AF_DDDMM, AF_SECONDS}) {
    SCOPED_TRACE(format);
    inputFormat(format);
    FileRowRecord row = Row("towns.txt", "towns_tr.txt");
    EXPECT_EQ(view.TransformFileRow(&row), 0);
    EXPECT_FALSE(fs::exists(dir / "towns_tr.txt"));
    const std::string log = Log("towns_tr.log");
    EXPECT_NE(log.find("Points transformed: 0\r\nPoints failed: 3\r\n"), std::string::npos) << log;
    EXPECT_NE(
        log.find("  line 1, field 2: " + refused + "  line 2, field 2: " + refused + "  line 3, field 2: " + refused +
                 "The run failed: no point could be transformed: each line was read as a point "
                 "name, the first and the second coordinate and a height where one follows; if the "
                 "file's columns are other, choose a field format with \"File format...\"; the lines "
                 "hold angles written with degree marks (°): if they are latitudes and longitudes in "
                 "degrees, minutes and seconds, choose geographic input coordinates in the format "
                 "DDD° ?M' ?S''.* (\"Transformation settings\")\r\n"),
        std::string::npos)
        << log;
  }
  App().engbul = 0;
  FileRowRecord bulgarian = Row("towns.txt", "towns_tr.txt");
  EXPECT_EQ(view.TransformFileRow(&bulgarian), 0);
  EXPECT_NE(Log("towns_tr.log")
                .find("  ред 1, поле 2: ъгъл, записан със знаци за градуси, минути или секунди, който форматът на "
                      "входните координати не чете\r\n"),
            std::string::npos)
      << Log("towns_tr.log");
  EXPECT_NE(Log("towns_tr.log")
                .find("; редовете съдържат ъгли, записани със знак за градуси (°): ако това са географски ширини и "
                      "дължини в градуси, минути и секунди, изберете географски входни координати във формат "
                      "ГГГ° ?М' ?С''.* (\"Трансформационни настройки\")\r\n"),
            std::string::npos)
      << Log("towns_tr.log");
  App().engbul = 1;

  inputFormat(AF_DMS_SYMBOLS);
  FileRowRecord row = Row("towns.txt", "towns_tr.txt");
  ASSERT_EQ(view.TransformFileRow(&row), 1) << Log("towns_tr.log");
  const auto out = kxtest::TabRows(kxtest::ReadBytes(dir / "towns_tr.txt"));
  const struct {
    const char* name;
    double north, east, h;
  } towns[] = {{"STZ1", 4697957.1351, 387668.5572, 200},
               {"PLE1", 4809905.6501, 306247.1784, 120},
               {"MON1", 4813101.8348, 194396.2649, 150}};
  ASSERT_EQ(out.size(), 3u);
  for (std::size_t i = 0; i < out.size(); ++i) {
    SCOPED_TRACE(towns[i].name);
    ASSERT_EQ(out[i].size(), 4u);
    EXPECT_EQ(out[i][0], towns[i].name);
    EXPECT_NEAR(Number(out[i][1]), towns[i].north, 0.001);
    EXPECT_NEAR(Number(out[i][2]), towns[i].east, 0.001);
    EXPECT_NEAR(Number(out[i][3]), towns[i].h, 0.001);
  }
}

// Latitudes with 60 minutes or seconds failed (right) and the row's log said
// "line 2: not a number", which a surveyor looking at 42°60'10" cannot
// follow.
TEST_F(ViewDriverTest, MinutesOrSecondsOf60AreSaidAsSuch) {
  EtrsToUtm();
  {
    WorkingSettings ws = view.Settings();
    ws.source.angleFormat = AF_DMS_SYMBOLS;
    view.SetSettings(ws);
  }
  kxtest::WriteBytes(dir / "dms.txt",
                     "SOF1 42\xB0"
                     "41'51.7200\"N 23\xB0"
                     "19'18.8400\"E 595.000\r\n"
                     "M60 42\xB0"
                     "60'10.0000\"N 23\xB0"
                     "19'18.8400\"E 100.000\r\n"
                     "S60 42\xB0"
                     "41'60.0000\"N 23\xB0"
                     "19'18.8400\"E 100.000\r\n"
                     "E60 42\xB0"
                     "41'51.7200\"N 23\xB0"
                     "19'60\"E 100.000\r\n");
  for (int engbul : {1, 0}) {
    App().engbul = engbul;
    FileRowRecord row = Row("dms.txt", "dms_tr.txt");
    ASSERT_EQ(view.TransformFileRow(&row), kRowPartial);
    const std::string why = engbul ? ": a latitude or longitude holds minutes or seconds of 60 or more\r\n"
                                   : ": географската ширина или дължина съдържа минути или секунди 60 или повече\r\n";
    const std::string line = engbul ? "  line " : "  ред ";
    EXPECT_NE(Log("dms_tr.log").find(line + "2" + why + line + "3" + why + line + "4" + why), std::string::npos)
        << Log("dms_tr.log");
  }
  App().engbul = 1;
}

// A file of N E H lines failed every line "outside the source system's area"
// (the northing taken for the name), and the log said only "no point could be
// transformed".
TEST_F(ViewDriverTest, LinesWithoutNamesAndHowTheLinesWereRead) {
  {
    WorkingSettings ws = view.Settings();
    kxtest::SetSide(ws.source, {CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_WGS}, AF_DDD);
    kxtest::SetSide(ws.target, {CS_ETRS89, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS}, AF_DDD);
    view.SetSettings(ws);
  }
  kxtest::WriteBytes(dir / "neh.txt", "4720000.123 450000.456 512.300\r\n4720100.000 450100.000 515.000\r\n");
  FileRowRecord row = Row("neh.txt", "neh_tr.txt");
  ASSERT_EQ(view.TransformFileRow(&row), 1);
  EXPECT_EQ(kxtest::TabRows(kxtest::ReadBytes(dir / "neh_tr.txt"))[0].size(), 3u);
  EXPECT_NE(Log("neh_tr.log")
                .find("The lines begin with a coordinate: they were read without point names, as the "
                      "first and the second coordinate and a height where one follows\r\n"
                      "Points transformed: 2\r\nPoints failed: 0\r\n"),
            std::string::npos)
      << Log("neh_tr.log");

  // Lines whose numbers lie in the area neither way: read with names, every
  // point fails, and the log says how the lines were read.
  kxtest::WriteBytes(dir / "far.txt", "5720000.123 450000.456 512.300\r\n5720100.000 450100.000 515.000\r\n");
  for (int engbul : {1, 0}) {
    App().engbul = engbul;
    FileRowRecord far = Row("far.txt", "far_tr.txt");
    EXPECT_EQ(view.TransformFileRow(&far), 0);
    EXPECT_NE(Log("far_tr.log")
                  .find(engbul ? "The run failed: no point could be transformed: each line was read as a point name, "
                                 "the first and the second coordinate and a height where one follows; if the file's "
                                 "columns are other, choose a field format with \"File format...\"\r\n"
                               : "Трансформацията е неуспешна: нито една точка не може да бъде трансформирана: "
                                 "всеки ред е прочетен като име на точка, първа и втора координата и височина, където "
                                 "има такава; ако колоните на файла са други, изберете формат на полетата с "
                                 "\"Формат на файла...\"\r\n"),
              std::string::npos)
        << Log("far_tr.log");
  }
  App().engbul = 1;
}

// After Yes the logs described the view's system instead of the one used.
TEST_F(ViewDriverTest, CompanionProjectionAnsweredYesAndNo) {
  // The view says ETRS89 geographic; the file's projection file says 1942/83
  // in the six-degree zone of meridian 27, which the points are in.
  {
    WorkingSettings ws = view.Settings();
    kxtest::SetSide(ws.source, {CS_ETRS89, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS}, AF_DDD);
    kxtest::SetSide(ws.target, {CS_BGS2005, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS}, AF_DDD);
    ws.decimals = 9;
    view.SetSettings(ws);
  }
  const auto rows = ProjCase(9);
  std::string input;
  for (const auto& r : rows) input += "A " + Fixed(r[0], 4) + " " + Fixed(r[1], 4) + " " + Fixed(r[2], 2) + "\r\n";
  kxtest::WriteBytes(dir / "pts.txt", input);
  {
    PrjFileInfo info;
    PrjFileInfoInit(&info);
    info.wktFlavour = 1;
    PrjFileInfoSetSystem(&info, CS_1942_83, CT_XY, ZW_6DEGREE, HS_WGS, 27, AF_DDD);
    ASSERT_EQ(WriteCompanionPrj(&info, dir / "pts.txt"), PRJ_WRITTEN);
    PrjFileInfoFree(&info);
  }

  // Yes: the file's system is the source; the log describes it.
  prompts.answerYes = true;
  FileRowRecord row = Row("pts.txt", "pts_tr.txt");
  ASSERT_EQ(view.TransformFileRow(&row), 1);
  ASSERT_EQ(prompts.asked.size(), 1u);
  EXPECT_NE(prompts.asked[0].find("describes: Coordinate system 1942/83, xy (plane), 6 degrees, central meridian 27.\n"
                                  "The chosen source: Coordinate system ETRS89, epoch 1989.0, BL (geographic).\n"),
            std::string::npos)
      << prompts.asked[0];
  auto out = kxtest::TabRows(kxtest::ReadBytes(dir / "pts_tr.txt"));
  ASSERT_EQ(out.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_NEAR(Number(out[i][1]), rows[i][3], 2e-8);  // about 2 mm
    EXPECT_NEAR(Number(out[i][2]), rows[i][4], 2e-8);
  }
  std::string log = Log("pts_tr.log");
  EXPECT_NE(log.find("Source coordinate system: Coordinate system 1942/83\r\n"
                     "Source coordinate type:   xy (plane)\r\n"
                     "Source zone width:        6 degrees\r\n"
                     "Source meridian:           27\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Plane transform accuracy - 0.08 meters"), std::string::npos);
  std::string trace = kxtest::ReadBytes(programLog);
  EXPECT_TRUE(trace.ends_with("\r\nAccuracy for prehod [TR_4283_BGS2005] - 0.080\r\n"));
  // The view's own settings are untouched.
  EXPECT_EQ(view.Settings().source.system, CS_ETRS89);

  // No: the view's source; the plane numbers are no latitudes in Bulgaria,
  // so not one point is transformed: the run fails, the output of the Yes
  // run stays as it was, and the row's log says why.
  const std::string made = kxtest::ReadBytes(dir / "pts_tr.txt");
  prompts.answerYes = false;
  ASSERT_EQ(view.TransformFileRow(&row), 0);
  EXPECT_EQ(kxtest::ReadBytes(dir / "pts_tr.txt"), made);
  log = Log("pts_tr.log");
  EXPECT_NE(log.find(kx::StrFormat("Points transformed: 0\r\nPoints failed: %zu\r\nHeights not converted: 0\r\n"
                                   "Points not transformed as asked (the first %zu):\r\n  line 1: ",
                                   rows.size(), rows.size())),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("\r\nThe run failed: no point could be transformed: each line was read as a point name, "),
            std::string::npos)
      << log;
  EXPECT_NE(
      log.find("\r\nThe earlier output " + kx::TextFromPath(dir / "pts_tr.txt") + " is kept as it was\r\nEnd on "),
      std::string::npos)
      << log;
  EXPECT_EQ(log.find("Source coordinate system"), std::string::npos);
}

// With the automatic zone the .prj did not describe the zone the points went to.
TEST_F(ViewDriverTest, ProjectionFileDescribesTheZoneThePointsUsed) {
  // ETRS89 degrees to the 1950 three-degree plane with an automatic zone:
  // 23.3 E falls in the zone of meridian 24, 26.3 E in that of 27.
  {
    WorkingSettings ws = view.Settings();
    kxtest::SetSide(ws.source, {CS_ETRS89, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS}, AF_DDD);
    kxtest::SetSide(ws.target, {CS_1950, CT_XY, ZW_3DEGREE, NO_VALUE, HS_WGS}, AF_DDD);
    view.SetSettings(ws);
  }
  App().WKTFormat = 0;
  FileRowRecord row = Row("pts.txt", "pts_tr.txt");

  // Two zones: no projection file, and the run's log says why.
  kxtest::WriteBytes(dir / "pts.txt", "A 42.5 23.3 100\r\nB 42.5 26.3 100\r\n");
  kxtest::WriteBytes(dir / "pts_tr.prj", "an earlier run's");
  ASSERT_EQ(view.TransformFileRow(&row), 1);
  EXPECT_FALSE(fs::exists(dir / "pts_tr.prj"));
  EXPECT_NE(Log("pts_tr.log")
                .find("No projection file written for " + (dir / "pts_tr.txt").string() +
                      ": its points lie in more than one zone"),
            std::string::npos)
      << Log("pts_tr.log");

  // One zone, the last point failing (10 N 10 E lies outside the country;
  // it once moved as a success): that zone's file, and the run is partial.
  kxtest::WriteBytes(dir / "pts.txt", "A 42.5 23.3 100\r\nB 42.6 23.4 100\r\nC 10.0 10.0 100\r\n");
  ASSERT_EQ(view.TransformFileRow(&row), kRowPartial);
  const std::string prj = kxtest::ReadBytes(dir / "pts_tr.prj");
  EXPECT_NE(prj.find("PARAMETER[\"Central_Meridian\",24.0]"), std::string::npos) << prj;
  EXPECT_NE(prj.find("PARAMETER[\"False_Easting\",8500000.0]"), std::string::npos) << prj;
}

// A .prj without a vertical part reset the height system, and the question came for heights alone.
TEST_F(ViewDriverTest, OwnProjectionFileReadBackKeepsTheHeights) {
  // A BGS2005 UTM output with geodetic heights and its projection file...
  EtrsToUtm();
  kxtest::WriteBytes(dir / "pts.txt", "A 42.5 26.3 500.000\r\n");
  FileRowRecord row = Row("pts.txt", "pts_tr.txt");
  ASSERT_EQ(view.TransformFileRow(&row), 1);
  ASSERT_TRUE(fs::exists(dir / "pts_tr.prj"));

  // ...read back as the input of the way back with the same settings: the
  // horizontal system matches, so nothing is asked, and the heights stay.
  {
    WorkingSettings ws = view.Settings();
    kxtest::SetSide(ws.source, {CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_WGS}, AF_DDD);
    kxtest::SetSide(ws.target, {CS_ETRS89, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS}, AF_DDD);
    ws.decimals = 9;
    view.SetSettings(ws);
  }
  prompts.answerYes = true;
  FileRowRecord back = Row("pts_tr.txt", "pts_back.txt");
  ASSERT_EQ(view.TransformFileRow(&back), 1);
  EXPECT_TRUE(prompts.asked.empty());
  const auto out = kxtest::TabRows(kxtest::ReadBytes(dir / "pts_back.txt"));
  ASSERT_EQ(out.size(), 1u);
  ASSERT_EQ(out[0].size(), 4u);
  EXPECT_NEAR(Number(out[0][1]), 42.5, 1e-8);
  EXPECT_NEAR(Number(out[0][2]), 26.3, 1e-8);
  EXPECT_NEAR(Number(out[0][3]), 500.0, 0.001);
  EXPECT_NE(Log("pts_back.log").find("Source height system:     "), std::string::npos);
}

// Fault: only the horizontal parts of a companion projection file were
// compared: a compound file (BGS2005 UTM 34 + EVRF2007 heights, as GDAL writes
// it) beside an input set to geodetic heights was passed over without the
// question, and the heights came out some 44 m off.
TEST_F(ViewDriverTest, CompanionProjectionWithAnotherHeightSystemIsAskedAbout) {
  // Sofia: E 690183.6564 N 4729859.7609 in BGS2005 UTM 34 (cs2cs EPSG:7798
  // EPSG:7803 of 42.6977 N 23.3219 E); EVRF2007 height 550.353096, geodetic
  // 594.397489 (tests/data/heights/heights_oracle.csv).
  {
    WorkingSettings ws = view.Settings();
    kxtest::SetSide(ws.source, {CS_BGS2005, CT_UTM, ZW_6DEGREE, 34, HS_WGS}, AF_DDD);
    kxtest::SetSide(ws.target, {CS_BGS2005, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS}, AF_DDD);
    ws.decimals = 9;
    view.SetSettings(ws);
  }
  kxtest::WriteBytes(dir / "pts.txt", "A 4729859.7609 690183.6564 550.353096\r\n");
  fs::copy_file(kxtest::DataPath("prj/epsg7803+5621-gdal.prj"), dir / "pts.prj");
  struct Case {
    bool yes;
    double height;
    const char* sourceHeight;
  };
  const Case cases[] = {
      {true, 594.397489, "Source height system:     normal - EVRS2007\r\n"},  // the file's heights
      {false, 550.353096, "Source height system:     geodetic\r\n"},          // the view's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yes);
    prompts.asked.clear();
    prompts.answerYes = c.yes;
    FileRowRecord row = Row("pts.txt", "pts_tr.txt");
    ASSERT_EQ(view.TransformFileRow(&row), 1);
    // Both height systems are named: they are what differs.
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_NE(prompts.asked[0].find("describes: Coordinate system BGS2005, UTM, zone 34, heights: normal - EVRS2007.\n"
                                    "The chosen source: Coordinate system BGS2005, UTM, zone 34, heights: geodetic.\n"),
              std::string::npos)
        << prompts.asked[0];
    const auto out = kxtest::TabRows(kxtest::ReadBytes(dir / "pts_tr.txt"));
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(out[0].size(), 4u);
    EXPECT_NEAR(Number(out[0][1]), 42.6977, 1e-8);
    EXPECT_NEAR(Number(out[0][2]), 23.3219, 1e-8);
    EXPECT_NEAR(Number(out[0][3]), c.height, 0.02);
    EXPECT_NE(Log("pts_tr.log").find(c.sourceHeight), std::string::npos) << Log("pts_tr.log");
  }

  // The same file with the source's own heights: nothing to ask.
  {
    WorkingSettings ws = view.Settings();
    ws.source.heightSystem = HS_EVRF2007;
    view.SetSettings(ws);
  }
  prompts.asked.clear();
  FileRowRecord row = Row("pts.txt", "pts_tr.txt");
  ASSERT_EQ(view.TransformFileRow(&row), 1);
  EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(ViewDriverTest, FieldFormatBesideTheInputOrOfTheApplication) {
  EtrsToUtm();
  App().WKTFormat = -1;
  const auto rows = ProjCase(6);
  // Longitude before latitude, semicolons.
  std::string input = "Name;Lon;Lat;H\r\n";
  for (const auto& r : rows) input += "B;" + Fixed(r[1], 2) + ";" + Fixed(r[0], 2) + ";" + Fixed(r[2], 1) + "\r\n";
  kxtest::WriteBytes(dir / "pts.txt", input);
  FieldFormat format;
  FieldFormatInit(format);
  format.tab = 0, format.space = 0, format.semicolon = 1;
  for (FieldType type : {FT_TEXT, FT_Y, FT_X, FT_H}) AddFieldDef(format, FieldDef{type, "", 0, 0, 0});
  SetFieldFormatDefined(format, 1);

  auto check = [&](const char* name) {
    SCOPED_TRACE(name);
    const auto out = kxtest::TabRows(kxtest::ReadBytes(dir / "pts_tr.txt"));
    ASSERT_EQ(out.size(), rows.size() + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      ASSERT_EQ(out[i + 1].size(), 4u);
      EXPECT_NEAR(Number(out[i + 1][2]), rows[i][3], 0.0015);  // X field: northing
      EXPECT_NEAR(Number(out[i + 1][1]), rows[i][4], 0.0015);  // Y field: easting
    }
  };

  // The definition file beside the input, its extension in capitals; the
  // row's swap does not apply to a format.
  ASSERT_EQ(WriteFieldFormatFile(format, dir / "pts.FMT"), 0);
  FileRowRecord row = Row("pts.txt", "pts_tr.txt");
  row.InputSwap = 1;
  ASSERT_EQ(view.TransformFileRow(&row), 1);
  check("definition file");
  EXPECT_FALSE(fs::exists(dir / "pts_tr.prj"));

  // No definition file: the application's format when it is in use.
  fs::remove(dir / "pts.FMT");
  CopyFieldFormat(App().DefinedFieldFormat, format);
  App().UseDefinedFormat = 1;
  ASSERT_EQ(view.TransformFileRow(&row), 1);
  check("application's format");
}

TEST_F(ViewDriverTest, PointRoutineTable) {
  const auto utm = ProjCase(6);    // ETRS89 degrees -> BGS2005 UTM 35
  const auto plane = ProjCase(9);  // 1942/83 meridian 27 -> BGS2005 degrees
  constexpr double kDeg = 3.14159265358979323846 / 180;
  struct Case {
    const char* name;
    std::function<void(COrbiqViewCore&)> settings;
    double x, y, h;
    int result;
    double ex, ey, eh, tolerance;
  };
  auto etrsToUtm = [](COrbiqViewCore& v) {
    {
      WorkingSettings ws = v.Settings();
      ws.source.system = CS_ETRS89, ws.source.type = CT_BL, ws.source.zoneWidth = ZW_UNKNOWN, ws.source.zone = NO_VALUE;
      ws.target.system = CS_BGS2005, ws.target.type = CT_UTM, ws.target.zoneWidth = ZW_6DEGREE, ws.target.zone = 35;
      ws.source.heightSystem = ws.target.heightSystem = HS_WGS;
      v.SetSettings(ws);
    }
  };
  auto planeToDegrees = [](COrbiqViewCore& v) {
    {
      WorkingSettings ws = v.Settings();
      ws.source.system = CS_1942_83, ws.source.type = CT_XY, ws.source.zoneWidth = ZW_6DEGREE, ws.source.zone = 27;
      ws.target.system = CS_BGS2005, ws.target.type = CT_BL, ws.target.zoneWidth = ZW_UNKNOWN,
      ws.target.zone = NO_VALUE;
      ws.source.heightSystem = ws.target.heightSystem = HS_WGS;
      ws.target.angleFormat = AF_DDD;
      v.SetSettings(ws);
    }
  };
  // PROJ's degrees as DDDMMSS.s.
  auto packed = [](double deg) {
    const double s = deg * 3600;
    const double d = std::floor(s / 3600), m = std::floor((s - d * 3600) / 60);
    return d * 10000 + m * 100 + (s - d * 3600 - m * 60);
  };
  const Case cases[] = {
      {"geographic radians in, UTM out", etrsToUtm, utm[1][0] * kDeg, utm[1][1] * kDeg, utm[1][2], 0, utm[1][3],
       utm[1][4], utm[1][5], 1e-3},
      {"swapped input comes back swapped",
       [&](COrbiqViewCore& v) {
         etrsToUtm(v);
         {
           WorkingSettings ws = v.Settings();
           ws.source.swap = 1;
           v.SetSettings(ws);
         }
       },
       utm[2][1] * kDeg, utm[2][0] * kDeg, utm[2][2], 0, utm[2][4], utm[2][3], utm[2][5], 1e-3},
      {"plane source 0 to 5: offsets added",
       [&](COrbiqViewCore& v) {
         planeToDegrees(v);
         {
           WorkingSettings ws = v.Settings();
           ws.source.offsetX = 4000000, ws.source.offsetY = 5000000;
           v.SetSettings(ws);
         }
       },
       plane[0][0] - 4000000, plane[0][1] - 5000000, plane[0][2], 0, plane[0][3], plane[0][4], plane[0][5], 2e-8},
      {"geographic target in DDDMMSS",
       [&](COrbiqViewCore& v) {
         planeToDegrees(v);
         {
           WorkingSettings ws = v.Settings();
           ws.target.angleFormat = AF_DDDMMSS;
           v.SetSettings(ws);
         }
       },
       plane[1][0], plane[1][1], plane[1][2], 0, packed(plane[1][3]), packed(plane[1][4]), plane[1][5], 1e-4},
      {"plane target 0 to 5: offsets subtracted",
       [&](COrbiqViewCore& v) {
         {
           WorkingSettings ws = v.Settings();
           ws.source.system = CS_BGS2005, ws.source.type = CT_BL, ws.source.zoneWidth = ZW_UNKNOWN,
           ws.source.zone = NO_VALUE;
           ws.target.system = CS_1942_83, ws.target.type = CT_XY, ws.target.zoneWidth = ZW_6DEGREE, ws.target.zone = 27;
           ws.source.heightSystem = ws.target.heightSystem = HS_WGS;
           ws.target.offsetX = 4000000, ws.target.offsetY = 5000000;
           v.SetSettings(ws);
         }
       },
       plane[2][3] * kDeg, plane[2][4] * kDeg, plane[2][2], 0, plane[2][0] - 4000000, plane[2][1] - 5000000,
       plane[2][5], 5e-3},
      {"outside the country, even with equal sides",
       [&](COrbiqViewCore& v) {
         {
           WorkingSettings ws = v.Settings();
           ws.source.system = ws.target.system = CS_BGS2005, ws.source.type = ws.target.type = CT_BL;
           ws.source.zoneWidth = ws.target.zoneWidth = ZW_UNKNOWN, ws.source.zone = ws.target.zone = NO_VALUE;
           ws.source.heightSystem = ws.target.heightSystem = HS_WGS;
           ws.target.angleFormat = AF_DDD;
           v.SetSettings(ws);
         }
       },
       48 * kDeg, 2 * kDeg, 100, 14, -1, -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    COrbiqViewCore v(&App());
    c.settings(v);
    double x = c.x, y = c.y, h = c.h;
    EXPECT_EQ(v.TransformPointWithSettings(&x, &y, &h, CPlainString("")), c.result);
    EXPECT_NEAR(x, c.ex, c.tolerance);
    EXPECT_NEAR(y, c.ey, c.tolerance);
    EXPECT_NEAR(h, c.eh, 1e-3);
  }
}

TEST_F(ViewDriverTest, OffsetsOnlyForPlaneSystemsUpToBessel) {
  // A plane side of a system above 5 (Sofia) takes no offsets: the same
  // point with and without them comes out the same.
  auto run = [](double offset, int targetSystem, double* x, double* y) {
    COrbiqViewCore v(&App());
    {
      WorkingSettings ws = v.Settings();
      ws.source.system = CS_BGS2005, ws.source.type = CT_BL, ws.source.zoneWidth = ZW_UNKNOWN,
      ws.source.zone = NO_VALUE;
      ws.target.system = targetSystem, ws.target.type = CT_XY, ws.target.zoneWidth = ZW_3DEGREE;
      ws.target.zone = 24;
      ws.source.heightSystem = ws.target.heightSystem = HS_WGS;
      ws.target.offsetX = offset, ws.target.offsetY = offset;
      v.SetSettings(ws);
    }
    double h = 600;
    *x = 42.7 * 3.14159265358979323846 / 180, *y = 23.3 * 3.14159265358979323846 / 180;
    return v.TransformPointWithSettings(x, y, &h, CPlainString(""));
  };
  double x0, y0, x1, y1;
  ASSERT_EQ(run(0, CS_SOFIA, &x0, &y0), 0);
  ASSERT_EQ(run(1000, CS_SOFIA, &x1, &y1), 0);
  EXPECT_EQ(x0, x1);
  EXPECT_EQ(y0, y1);
  ASSERT_EQ(run(0, CS_1950, &x0, &y0), 0);
  ASSERT_EQ(run(1000, CS_1950, &x1, &y1), 0);
  EXPECT_NEAR(x0 - x1, 1000, 1e-6);
  EXPECT_NEAR(y0 - y1, 1000, 1e-6);
}

}  // namespace
