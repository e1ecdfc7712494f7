// The view's MIF and GPS report drivers through the file driver with the
// real engine, checked against PROJ (tests/data/route/end_to_end_proj.csv,
// case 1: ETRS89 geographic to ETRS89 UTM 35, "cct -d 10 +proj=utm +zone=35
// +a=6378137 +f=0.003352810681182319").
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/MifObjects.h"
#include "common/RealEngine.h"
#include "common/TestUtil.h"
#include "engine/CsvRows.h"
#include "engine/RouteTable.h"
#include "engine/Transform.h"
#include "formats/MifLibrary.h"
#include "formats/mifextract/MifBody.h"
#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "platform/NumberText.h"
#include "session/AppState.h"
#include "session/ViewCore.h"

namespace fs = std::filesystem;

namespace {

COrbiqAppState& App() {
  static COrbiqAppState* app = kxtest::NewAppWithEngine();
  return *app;
}

// Case 1 of the PROJ table: latitude, longitude (degrees), h, then northing,
// easting in UTM 35, h.
std::vector<std::vector<double>> Case1() { return kxtest::ProjCase(1); }

class Prompts : public DialogService {
 public:
  bool AskYesNo(const CPlainString&, const CPlainString&) override { return false; }
  void ShowMessage(const CPlainString& text, const CPlainString& caption) override {
    messages.push_back(kx::Cp1251ToUtf8(text.View()) + " | " + kx::Cp1251ToUtf8(caption.View()));
  }
  std::vector<std::string> messages;
};

class ViewMifGpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRouteTables();
    App().engbul = 1;
    App().ProgramDir = std::string(KX_BIN_DIR) + "/";
    App().Engine->SetLogFile(CPlainString(kx::TextFromPath(programLog)));
    view.SetProgramLog({.file = work / "*.err"});
    view.SetDialogs(&prompts);
    {
      WorkingSettings ws = view.Settings();
      ws.decimals = 3;
      view.SetSettings(ws);
    }
  }
  void TearDown() override { App().Engine->SetLogFile(CPlainString("")); }

  void Side(bool sourceGeographic) {
    WorkingSettings ws = view.Settings();
    WorkingSide* side[2] = {&ws.source, &ws.target};
    const int geo = sourceGeographic ? 0 : 1;
    ws.source.system = ws.target.system = CS_ETRS89;
    ws.source.heightSystem = ws.target.heightSystem = HS_WGS;
    side[geo]->type = CT_BL, side[geo]->zone = NO_VALUE, side[geo]->zoneWidth = ZW_UNKNOWN;
    side[1 - geo]->type = CT_UTM, side[1 - geo]->zone = 35, side[1 - geo]->zoneWidth = ZW_6DEGREE;
    ws.source.angleFormat = ws.target.angleFormat = AF_DDDMMSS;  // MIF ignores them
    view.SetSettings(ws);
  }

  FileRowRecord Row(int code, const std::string& in, const std::string& out) const {
    FileRowRecord row;
    row.InputFormat = code;
    row.OutputFormat = code == FF_MIF ? FF_MIF : FF_ASCII;
    row.InputPath = in.front() == '/' ? fs::path(in) : dir / in;
    row.OutputPath = dir / out;
    return row;
  }

  kxtest::TempDir dir;
  kxtest::TempDir work;
  fs::path programLog = work / "LogFile.txt";
  Prompts prompts;
  COrbiqViewCore view{&App()};
};

}  // namespace

TEST_F(ViewMifGpsTest, MifFromUtmToGeographicDegrees) {
  Side(false);
  const auto rows = Case1();
  std::string mif =
      "Version 300\r\nCharset \"WindowsCyrillic\"\r\nDelimiter \",\"\r\n"
      "CoordSys Earth Projection 8, 104, \"m\", 27, 0, 0.9996, 500000, 0\r\nColumns 1\r\n"
      "  id Integer\r\nData\r\n\r\n";
  std::string mid;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    mif +=
        "Point " + kx::FixedText(rows[i][4], 6) + " " + kx::FixedText(rows[i][3], 6) + "\r\n    Symbol (35,0,12)\r\n";
    mid += std::to_string(i) + "\r\n";
  }
  kxtest::WriteBytes(dir / "p.mif", mif);
  kxtest::WriteBytes(dir / "p.mid", mid);
  FileRowRecord row = Row(FF_MIF, "p.mif", "p_tr.mif");
  ASSERT_EQ(view.TransformFileRow(&row), 1);

  std::vector<std::string> header;
  const auto objects = kxtest::ReadMifObjects(dir / "p_tr.mif", &header);
  ASSERT_EQ(objects.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // decimal degrees whatever the view's output angle format; 1e-8 degree
    // is about a millimetre
    EXPECT_NEAR(objects[i].x1, rows[i][1], 1e-8);
    EXPECT_NEAR(objects[i].y1, rows[i][0], 1e-8);
  }
  // The bounds in degrees with 9 decimals for the view's 3 of metres,
  // rounded outward (the greatest latitude comes back a little above 44.1).
  EXPECT_EQ(header[3].rfind(
                "CoordSys Earth Projection 1, 115 Bounds (22.600000000, 41.400000000) (27.900000000, 44.100000001)", 0),
            0u)
      << header[3];
  EXPECT_EQ(kxtest::ReadBytes(dir / "p_tr.mid"), mid);
  EXPECT_EQ(view.Settings().target.angleFormat, AF_DDDMMSS);  // the view's own settings are untouched
  const std::string log = kx::Cp1251ToUtf8(kxtest::ReadBytes(dir / "p_tr.log"));
  EXPECT_NE(log.find("Source coordinate system: Coordinate system ETRS89"), std::string::npos) << log;
  EXPECT_FALSE(fs::exists(dir / "p_tr.err"));
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ViewMifGpsTest, MifFromGeographicDegreesToUtm) {
  Side(true);
  const auto rows = Case1();
  std::string mif = "Version 300\nCoordSys Earth Projection 1, 104\nColumns 1\n  id Integer\nData\n";
  for (const auto& r : rows) mif += "Line " + kx::FixedText(r[1], 2) + " " + kx::FixedText(r[0], 2) + " 23.3 42.7\n";
  kxtest::WriteBytes(dir / "g.mif", mif);
  kxtest::WriteBytes(dir / "g.mid", std::string(rows.size(), '\n'));
  FileRowRecord row = Row(FF_MIF, "g.mif", "g_tr.mif");
  ASSERT_EQ(view.TransformFileRow(&row), 1);
  std::vector<std::string> header;
  const auto objects = kxtest::ReadMifObjects(dir / "g_tr.mif", &header);
  ASSERT_EQ(objects.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_NEAR(objects[i].x1, rows[i][4], 1e-3);
    EXPECT_NEAR(objects[i].y1, rows[i][3], 1e-3);
    EXPECT_NEAR(objects[i].x2, 196938.8617821871, 1e-3);  // 42.7 23.3 of the table
    EXPECT_NEAR(objects[i].y2, 4734142.0903411377, 1e-3);
  }
  EXPECT_EQ(header[1].rfind("CoordSys Earth Projection 8, 115, \"m\", 27, 0, 0.9996, 500000, 0 Bounds (", 0), 0u)
      << header[1];
  EXPECT_EQ(view.FoundZone(), 35);
}

// Fault: with the automatic target zone each point of a map took its own
// zone: a 16 km line across 24 E came out some 500 km long. A MIF file goes
// into the zone of its first point, named in its header and the row's log.
// The ends in UTM 34 by
//   printf "23.9 42.5 0 0\n24.1 42.5 0 0\n" | cct -d 4 +proj=utm +zone=34 +a=6378137 +f=0.003352810681182319
TEST_F(ViewMifGpsTest, AMifFileGoesIntoOneZone) {
  Side(true);
  {
    WorkingSettings ws = view.Settings();
    ws.target.zone = NO_VALUE;
    view.SetSettings(ws);
  }
  kxtest::WriteBytes(dir / "g.mif",
                     "Version 300\nCoordSys Earth Projection 1, 104\nColumns 1\n  id Integer\nData\n"
                     "Line 23.9 42.5 24.1 42.5\n");
  kxtest::WriteBytes(dir / "g.mid", "1\n");
  FileRowRecord row = Row(FF_MIF, "g.mif", "g_tr.mif");
  ASSERT_EQ(view.TransformFileRow(&row), 1);
  std::vector<std::string> header;
  const auto objects = kxtest::ReadMifObjects(dir / "g_tr.mif", &header);
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_NEAR(objects[0].x1, 738290.8164, 1e-3);
  EXPECT_NEAR(objects[0].y1, 4709369.0487, 1e-3);
  EXPECT_NEAR(objects[0].x2, 754726.0372, 1e-3);
  EXPECT_NEAR(objects[0].y2, 4709950.9610, 1e-3);
  EXPECT_EQ(header[1].rfind("CoordSys Earth Projection 8, 115, \"m\", 21, 0, 0.9996, 500000, 0 Bounds (", 0), 0u)
      << header[1];
  const std::string log = kxtest::ReadBytes(dir / "g_tr.log");
  EXPECT_NE(log.find("\r\nThe points went to zone 34\r\n"), std::string::npos) << log;
}

// A failed MIF run left an earlier .mid behind.
TEST_F(ViewMifGpsTest, FailedMifRunsLeaveNoOutputSetOfTheirOwn) {
  Side(true);
  // A point the view refuses (no coordinates) fails the run: output and .mid go.
  kxtest::WriteBytes(dir / "g.mif", "Version 300\nData\nPoint 23.3 42.7\nPoint 0 0\n");
  kxtest::WriteBytes(dir / "g.mid", "1\n2\n");
  FileRowRecord row = Row(FF_MIF, "g.mif", "g_tr.mif");
  EXPECT_EQ(view.TransformFileRow(&row), 0);
  EXPECT_FALSE(fs::exists(dir / "g_tr.mif"));
  EXPECT_FALSE(fs::exists(dir / "g_tr.mid"));
  EXPECT_TRUE(fs::exists(dir / "g.mid"));
  // the first point did not fail: only row 2 would be in the error log, and
  // a point's own failure is not logged
  EXPECT_FALSE(fs::exists(dir / "g_tr.err"));
  // The row's own log counts the points, names the failed one by its
  // object and says why.
  EXPECT_NE(kxtest::ReadBytes(dir / "g_tr.log")
                .find("Points transformed: 1\r\nPoints failed: 1\r\nHeights not converted: 0\r\n"
                      "Points not transformed as asked (the first 1):\r\n"
                      "  object 2: outside the source system's area\r\nThe run failed: "
                      "some points could not be transformed and the output would be incomplete\r\nEnd on "),
            std::string::npos)
      << kxtest::ReadBytes(dir / "g_tr.log");

  // Without the library: the message, a failed row, an earlier set kept.
  App().ProgramDir = work.path() / "";
  kxtest::WriteBytes(dir / "g_tr.mif", "earlier");
  kxtest::WriteBytes(dir / "g_tr.mid", "earlier");
  EXPECT_EQ(view.TransformFileRow(&row), 0);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0],
            "The program is not installed properly and you don't have functionality to transform MIF files | "
            "Kartovex");
  EXPECT_EQ(kxtest::ReadBytes(dir / "g_tr.mif"), "earlier");
  EXPECT_EQ(kxtest::ReadBytes(dir / "g_tr.mid"), "earlier");
  // The message stands in the row's own log too.
  EXPECT_NE(kxtest::ReadBytes(dir / "g_tr.log")
                .find("The program is not installed properly and you don't have functionality to transform MIF files"
                      "\r\nPoints transformed: 0\r\n"),
            std::string::npos);
}

// A MIF body that could not be read failed its row "writing the output
// failed": the row's log names the object where reading stopped, or the
// header or Transform clause that cannot be read.
TEST_F(ViewMifGpsTest, WhatCannotBeReadIsNamedInTheRowLog) {
  Side(true);
  struct {
    const char* mif;
    std::string line;
  } cases[] = {
      {"Version 300\nData\nPoint 23.3 42.7\nPline 2\n 23.3 42.7\nBogus 1 2\n",
       "The run failed: the MIF body of " + (dir / "m.mif").string() + " cannot be read at object 2\r\n"},
      {"Version 300\nTransform 1, 1, 0\nData\nPoint 23.3 42.7\n", "The run failed: the Transform clause of " +
                                                                      (dir / "m.mif").string() +
                                                                      " cannot be read: \"Transform 1, 1, 0\"\r\n"},
      {"Version 300\nColumns 1\n  id Integer\n",
       "The run failed: the header of " + (dir / "m.mif").string() +
           " cannot be read (it begins with a Version line and ends with a Data line)\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mif);
    kxtest::WriteBytes(dir / "m.mif", c.mif);
    kxtest::WriteBytes(dir / "m.mid", "1\n2\n");
    FileRowRecord row = Row(FF_MIF, "m.mif", "m_tr.mif");
    EXPECT_EQ(view.TransformFileRow(&row), 0);
    EXPECT_FALSE(fs::exists(dir / "m_tr.mif"));
    const std::string log = kxtest::ReadBytes(dir / "m_tr.log");
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
    EXPECT_EQ(log.find("writing the output failed"), std::string::npos) << log;
  }
}

// A GPS report run changed the view's settings instead of working on a copy.
TEST_F(ViewMifGpsTest, GpsReportToUtm) {
  Side(true);
  // the report's points are geographic whatever the source type says
  {
    WorkingSettings ws = view.Settings();
    ws.source.type = CT_UTM, ws.source.zoneWidth = ZW_6DEGREE;
    view.SetSettings(ws);
  }
  const auto rows = Case1();
  FileRowRecord row = Row(FF_ASHTECK, kxtest::DataPath("gps/proj-points.rtf").string(), "r_tr.txt");
  // One of its four points lies outside the country: the output is partial.
  ASSERT_EQ(view.TransformFileRow(&row), kRowPartial) << kxtest::ReadBytes(dir / "r_tr.log");
  EXPECT_EQ(view.Settings().source.type, CT_UTM);
  EXPECT_EQ(view.Settings().source.zoneWidth, ZW_6DEGREE);

  const std::string out = kxtest::ReadBytes(dir / "r_tr.txt");
  // rows 4 (42.7 23.3), 2 (41.9 25.4), 5 (43.2 27.9) of case 1
  const std::vector<std::size_t> cases = {3, 1, 4};
  const char* names[] = {"SOF", "KAZ", "VAR"};
  std::size_t at = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::size_t end = out.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    const std::string line = out.substr(at, end - at);
    at = end + 2;
    std::vector<std::string> cells;
    for (std::size_t c = 0;;) {
      std::size_t tab = line.find('\t', c);
      cells.push_back(line.substr(c, tab - c));
      if (tab == std::string::npos) break;
      c = tab + 1;
    }
    ASSERT_EQ(cells.size(), 8u) << line;
    const auto& r = rows[cases[i]];
    EXPECT_EQ(cells[0], names[i]);
    EXPECT_NEAR(kx::TextToDouble(cells[1]), r[3], 0.0006);  // 3 decimals
    EXPECT_NEAR(kx::TextToDouble(cells[2]), r[4], 0.0006);
    EXPECT_EQ(cells[3], kx::FixedText(r[2], 3));
    EXPECT_EQ(cells[4] + " " + cells[5] + " " + cells[6] + " " + cells[7],
              "0.001 0.002 0.003 R" + std::to_string(i + 1));
  }
  EXPECT_EQ(out.substr(at), "OUT\t-\t-\t-\t0.001\t0.002\t0.003\tR4\r\n");
  // The row's own log counts the three points and the one outside.
  EXPECT_NE(kxtest::ReadBytes(dir / "r_tr.log").find("Points transformed: 3\r\nPoints failed: 1\r\n"),
            std::string::npos);
  EXPECT_EQ(kxtest::ReadBytes(dir / "r_tr.err"),
            "***----------------***\r\nError in row 4\r\n----------------------\r\n");
}

// Every row of a report is written or fails with its own values: a row
// without its height line at its place (PROJ case 1) without a height, a
// row whose seconds touch the hemisphere letter at its place with its own
// height, rows south or west of the equator and the meridian outside the
// source's area, 60 minutes said as such (it was "not a number"); each failed
// row listed at its line.
// A row without its height vanished, seconds touching the letter moved a
// height to the next row, and S and W were read as N and E.
TEST_F(ViewMifGpsTest, GpsReportRowsAreWrittenOrFailWithTheirOwnValues) {
  Side(true);
  const auto rows = Case1();
  FileRowRecord row = Row(FF_ASHTECK, kxtest::DataPath("gps/rows.rtf").string(), "r_tr.txt");
  ASSERT_EQ(view.TransformFileRow(&row), kRowPartial) << kxtest::ReadBytes(dir / "r_tr.log");
  // Each line's cells; the failed rows' coordinates are "-".
  std::vector<std::vector<std::string>> lines;
  const std::string out = kxtest::ReadBytes(dir / "r_tr.txt");
  for (std::size_t from = 0, end; (end = out.find("\r\n", from)) != std::string::npos; from = end + 2) {
    std::vector<std::string> cells;
    for (std::size_t c = from;;) {
      const std::size_t tab = out.find('\t', c);
      if (tab == std::string::npos || tab > end) {
        cells.push_back(out.substr(c, end - c));
        break;
      }
      cells.push_back(out.substr(c, tab - c));
      c = tab + 1;
    }
    lines.push_back(cells);
  }
  ASSERT_EQ(lines.size(), 6u) << out;
  // rows 4 (42.7 23.3), 2 (41.9 25.4), 5 (43.2 27.9) of case 1
  const struct {
    const char* name;
    int projRow;  // -1: failed
    const char* h;
    const char* values;
  } expected[] = {{"SOF", 3, "-", "0.001 0.002 - R1"},      {"KAZ", 1, "350.000", "0.001 0.002 0.003 R2"},
                  {"SUD", -1, "-", "0.001 0.002 0.003 R3"}, {"WES", -1, "-", "0.001 0.002 0.003 R4"},
                  {"M60", -1, "-", "- 0.002 0.003 "},       {"VAR", 4, "40.000", "0.001 0.002 0.003 R6"}};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    const auto& cells = lines[i];
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_EQ(cells[0], expected[i].name);
    if (expected[i].projRow < 0) {
      EXPECT_EQ(cells[1] + cells[2], "--");
    } else {
      const auto& r = rows[static_cast<std::size_t>(expected[i].projRow)];
      EXPECT_NEAR(kx::TextToDouble(cells[1]), r[3], 0.0006);  // 3 decimals
      EXPECT_NEAR(kx::TextToDouble(cells[2]), r[4], 0.0006);
    }
    EXPECT_EQ(cells[3], expected[i].h);
    EXPECT_EQ(cells[4] + " " + cells[5] + " " + cells[6] + " " + cells[7], expected[i].values);
  }
  const std::string log = kxtest::ReadBytes(dir / "r_tr.log");
  EXPECT_NE(log.find("Points transformed: 3\r\nPoints failed: 3\r\nHeights not converted: 0\r\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("  line 22: outside the source system's area\r\n"
                     "  line 25: outside the source system's area\r\n"
                     "  line 28: a latitude or longitude holds minutes or seconds of 60 or more\r\n"),
            std::string::npos)
      << log;
}

// A GPS report that could not be read did not fail its row.
TEST_F(ViewMifGpsTest, GpsReportThatCannotBeReadFailsTheRow) {
  Side(false);
  kxtest::WriteBytes(dir / "r_tr.txt", "earlier");
  FileRowRecord row = Row(FF_ASHTECK, "missing.rtf", "r_tr.txt");
  EXPECT_EQ(view.TransformFileRow(&row), 0);
  EXPECT_EQ(kxtest::ReadBytes(dir / "r_tr.txt"), "earlier");
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].rfind("Cannot read " + (dir / "missing.rtf").string(), 0), 0u);
  EXPECT_NE(kxtest::ReadBytes(dir / "r_tr.log").find("\r\nCannot read " + (dir / "missing.rtf").string()),
            std::string::npos);
}
