// The view's ASSET driver, clipboard operations and self-test with the real
// engine. Expected positions come from PROJ: tests/data/route/end_to_end_proj.csv
// (each block with its cct command) and the shipped data/testtrans.cfg
// (tools/gen-selftest-cases.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "common/RealEngine.h"
#include "common/TestUtil.h"
#include "engine/Angles.h"
#include "engine/CsvRows.h"
#include "engine/RouteTable.h"
#include "engine/Transform.h"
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

using kxtest::ProjCase;

std::string Fixed(double v, int decimals) { return kx::FixedText(v, decimals); }

double Number(std::string s) {
  std::replace(s.begin(), s.end(), ',', '.');
  double v = 0;
  EXPECT_EQ(kx::ParseDouble(s, &v), s.size()) << s;
  return v;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (true) {
    const std::size_t end = text.find(separator, at);
    parts.push_back(text.substr(at, end - at));
    if (end == std::string::npos) break;
    at = end + separator.size();
  }
  return parts;
}

CPlainString Text(const fs::path& p) { return CPlainString(kx::TextFromPath(p)); }

class ViewListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRouteTables();
    App().engbul = 1;
    App().WKTFormat = 1;
    App().TempDir = work.path();
    view.SetProgramLog({.file = programLog});
    {
      WorkingSettings ws = view.Settings();
      ws.decimals = 3;
      view.SetSettings(ws);
    }
  }

  void Side(bool source, int system, int type, int width, int zone, int angleFormat) {
    if (source) {
      {
        WorkingSettings ws = view.Settings();
        ws.source.system = system, ws.source.type = type, ws.source.zoneWidth = width, ws.source.zone = zone;
        ws.source.heightSystem = HS_WGS, ws.source.angleFormat = angleFormat;
        view.SetSettings(ws);
      }
    } else {
      {
        WorkingSettings ws = view.Settings();
        ws.target.system = system, ws.target.type = type, ws.target.zoneWidth = width, ws.target.zone = zone;
        ws.target.heightSystem = HS_WGS, ws.target.angleFormat = angleFormat;
        view.SetSettings(ws);
      }
    }
  }

  kxtest::TempDir dir;
  kxtest::TempDir work;
  fs::path programLog = work / "LogFile.txt";
  COrbiqViewCore view{&App()};
};

// ---- ASSET ----

// The ASSET driver did not return the run's result.
TEST_F(ViewListsTest, AssetFileThroughTheFileDriver) {
  // BGS2005 UTM zone 35 to the cadastral system: PROJ's values of the same
  // points (cases 6 and 5).
  Side(true, CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, AF_METRES);
  Side(false, CS_BGS2005, CT_CAD, ZW_UNKNOWN, NO_VALUE, AF_METRES);
  const auto utm = ProjCase(6), cad = ProjCase(5);
  ASSERT_EQ(utm.size(), cad.size());
  std::string input = "ASSET points\r\n";
  for (const auto& r : utm) input += Fixed(r[4], 4) + " " + Fixed(r[3], 4) + "\r\n";  // easting, northing
  input += "100 200\r\n";                                                             // outside the country
  kxtest::WriteBytes(dir / "pts.txt", input);

  FileRowRecord row;
  row.InputFormat = row.OutputFormat = FF_ASSET;
  row.InputPath = dir / "pts.txt";
  row.OutputPath = dir / "pts_tr.txt";
  ASSERT_EQ(view.TransformFileRow(&row), kRowPartial);  // the point outside the country failed

  const auto lines = Split(kxtest::ReadBytes(dir / "pts_tr.txt"), "\r\n");
  ASSERT_EQ(lines.size(), utm.size() + 4);  // title, points, failed point, extent line, ""
  EXPECT_EQ(lines[0], "ASSET points");
  double minE = 1e30, maxE = -1e30, minN = 1e30, maxN = -1e30;
  for (std::size_t i = 0; i < cad.size(); ++i) {
    const auto cells = Split(lines[i + 1], " ");
    ASSERT_EQ(cells.size(), 2u) << lines[i + 1];
    const double e = Number(cells[0]), n = Number(cells[1]);
    EXPECT_NEAR(e, cad[i][4], 0.002) << i;  // 3 decimals written
    EXPECT_NEAR(n, cad[i][3], 0.002) << i;
    minE = std::min(minE, e), maxE = std::max(maxE, e), minN = std::min(minN, n), maxN = std::max(maxN, n);
  }
  EXPECT_EQ(lines[cad.size() + 1], "100 200");
  EXPECT_EQ(lines[cad.size() + 2], kx::TextFromPath(dir / "pts_tr.txt") + " " + Fixed(minE, 3) + " " + Fixed(maxE, 3) +
                                       " " + Fixed(minN, 3) + " " + Fixed(maxN, 3) + " pts_tr");
  EXPECT_NE(kxtest::ReadBytes(programLog).find("Error in row " + std::to_string(cad.size() + 2) + "\r\n"),
            std::string::npos);
  const std::string log = kx::Cp1251ToUtf8(kxtest::ReadBytes(dir / "pts_tr.log"));
  EXPECT_NE(log.find("Target coordinate type:   Cadastral\r\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "pts_tr.prj"));

  // An input that cannot be read: the driver reports it and the output of
  // the run before stays as it was.
  const std::string made = kxtest::ReadBytes(dir / "pts_tr.txt");
  row.InputPath = dir / "missing.txt";
  EXPECT_EQ(view.TransformFileRow(&row), 0);
  EXPECT_EQ(kxtest::ReadBytes(dir / "pts_tr.txt"), made);
  EXPECT_EQ(kx::Cp1251ToUtf8(kxtest::ReadBytes(dir / "pts_tr.log")).find("Source coordinate system"),
            std::string::npos);
}

// ---- clipboard ----

TEST_F(ViewListsTest, ClipboardText) {
  kxtest::DecimalSeparator comma(",");
  Side(true, CS_ETRS89, CT_BL, ZW_UNKNOWN, NO_VALUE, AF_DDD);
  Side(false, CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, AF_METRES);
  const auto rows = ProjCase(6);
  std::string text, swapped;
  for (const auto& r : rows) {
    text += Fixed(r[0], 2) + "\t" + Fixed(r[1], 2) + " " + Fixed(r[2], 1) + "\r\n";
    swapped += Fixed(r[1], 2) + " " + Fixed(r[0], 2) + "\n";
  }
  text += "word\r\n";

  CPlainString clip(text.c_str());
  ASSERT_EQ(view.TransformClipboardText(clip, 0, 0), 1);
  auto lines = Split(std::string(clip.View()), "\r\n");
  ASSERT_EQ(lines.size(), rows.size() + 2);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto cells = Split(lines[i], "\t");
    ASSERT_EQ(cells.size(), 3u) << lines[i];
    EXPECT_NE(cells[0].find(','), std::string::npos);  // the user's separator
    EXPECT_NEAR(Number(cells[0]), rows[i][3], 0.0015) << i;
    EXPECT_NEAR(Number(cells[1]), rows[i][4], 0.0015) << i;
    EXPECT_NEAR(Number(cells[2]), rows[i][2], 1e-9) << i;
  }
  EXPECT_EQ(lines[rows.size()], "");  // the word row

  // Longitude first on the way in, easting first on the way out.
  clip = swapped.c_str();
  ASSERT_EQ(view.TransformClipboardText(clip, 1, 1), 1);
  lines = Split(std::string(clip.View()), "\r\n");
  ASSERT_EQ(lines.size(), rows.size() + 1);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto cells = Split(lines[i], "\t");
    ASSERT_EQ(cells.size(), 2u) << lines[i];
    EXPECT_NEAR(Number(cells[0]), rows[i][4], 0.0015) << i;
    EXPECT_NEAR(Number(cells[1]), rows[i][3], 0.0015) << i;
  }

  // Eleven points the callback rejects, then a good one: nothing changes.
  std::string rejected;
  for (int i = 0; i < 11; ++i) rejected += "0 0\n";
  clip = (rejected + "42,7 23,3").c_str();
  const CPlainString before = clip;
  EXPECT_EQ(view.TransformClipboardText(clip, 0, 0), 0);
  EXPECT_EQ(clip, before);
  const std::string trace = kxtest::ReadBytes(programLog);
  EXPECT_NE(trace.find("Error in row 11\r\n"), std::string::npos);
  EXPECT_EQ(trace.find("Error in row 12"), std::string::npos);
}

// Clipboard rows pass the shared check of the source system's area and of
// the angles: Paris (ETRS89) and 42°41'75" went on as successes. Sofia
// agrees with PROJ (cs2cs EPSG:4258 to EPSG:25835: 4733808.2079,
// 198721.7206) within the national step of up to 9 cm.
TEST_F(ViewListsTest, ClipboardRowsAbroadOrWithSixtySecondsFail) {
  Side(false, CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, AF_METRES);
  for (int format : {AF_DDD, AF_DDDMMSS}) {
    SCOPED_TRACE(format);
    Side(true, CS_ETRS89, CT_BL, ZW_UNKNOWN, NO_VALUE, format);
    const bool packed = format == AF_DDDMMSS;
    CPlainString clip(packed ? "424175 231918.84\r\n424151.72 231918.84\r\n" : "48.8566 2.3522\r\n42.6977 23.3219\r\n");
    fs::remove(programLog);
    ASSERT_EQ(view.TransformClipboardText(clip, 0, 0), 1);
    const auto lines = Split(std::string(clip.View()), "\r\n");
    ASSERT_GE(lines.size(), 2u);
    const auto good = Split(lines[1], "\t");
    ASSERT_EQ(good.size(), 2u) << lines[1];
    EXPECT_NEAR(Number(good[0]), 4733808.2079, 0.15);
    EXPECT_NEAR(Number(good[1]), 198721.7206, 0.15);
    EXPECT_EQ(lines[0].find("4"), std::string::npos) << lines[0];
    const std::string trace = kxtest::ReadBytes(programLog);
    EXPECT_NE(trace.find("Error in row 1\r\n"), std::string::npos);
    EXPECT_EQ(trace.find("Error in row 2"), std::string::npos);
  }
}

TEST_F(ViewListsTest, ProbeOfAPastedText) {
  Side(true, CS_ETRS89, CT_BL, ZW_UNKNOWN, NO_VALUE, AF_DDD);
  Side(false, CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, AF_METRES);
  const struct {
    const char* text;
    int answer;
  } cases[] = {
      {"42.7 23.3", 5},
      {"42,7\t23,3 600", 5},
      {"42.7", 1},
      {"0 0", 1},
      {"", 1},
      {"\r\n", 1},
      {"word\n42.7 23.3", 2},
      {"42.7 23.3\nword", 5},
      {"\n42.7 23.3\n42 23", 2},
      {"0 0\r\n42 23", 2},
      {"42.7 23.3\r\n\r\n", 5},
  };
  for (const auto& c : cases) EXPECT_EQ(view.ProbePastedPoint(c.text, 0, 0), c.answer) << c.text;
  // The probe transforms with the input swap.
  EXPECT_EQ(view.ProbePastedPoint("23.3 42.7", 1, 0), 5);
}

// ---- self-test ----

TEST_F(ViewListsTest, ShippedSelfTestPassesWithinItsTolerances) {
  // The tolerance of every target line of the shipped case file.
  std::map<std::string, double> tolerance;
  {
    std::ifstream in(std::string(KX_BIN_DIR) + "/testtrans.cfg");
    ASSERT_TRUE(in);
    std::string line;
    double current = -1;
    while (std::getline(in, line)) {
      if (line.rfind("// tolerance ", 0) == 0) kx::ParseDouble(line.substr(13), &current);
      if (!line.empty() && line[0] == 'T') tolerance[line.substr(0, line.find(' '))] = current;
    }
  }
  ASSERT_GE(tolerance.size(), 50u);

  ASSERT_TRUE(view.RunSelfTest());
  const auto lines = Split(kxtest::ReadBytes(work / "testresult.txt"), "\r\n");
  ASSERT_EQ(lines.size(), tolerance.size() + 2);  // title, cases, ""
  EXPECT_EQ(lines[0], "Test coordinate transformation");
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const auto c = Split(lines[i], "\t");
    ASSERT_EQ(c.size(), 12u) << lines[i];
    const double tol = tolerance.at(c[3]);
    ASSERT_GT(tol, 0) << c[3];
    double ex = Number(c[6]), ey = Number(c[7]), eh = Number(c[8]);
    double x = Number(c[9]), y = Number(c[10]), h = Number(c[11]);
    double distance = 0;
    if (c[5] == "BL (geographic)") {
      constexpr double kR = 6378137.0;
      const double dx = AngleToRadians(x, AF_DDDMMSS) - AngleToRadians(ex, AF_DDDMMSS);
      const double dy = AngleToRadians(y, AF_DDDMMSS) - AngleToRadians(ey, AF_DDDMMSS);
      distance = std::hypot(dx * kR, dy * kR * std::cos(AngleToRadians(x, AF_DDDMMSS)));
    } else if (c[5] == "XYZ (geocentric)") {
      distance = std::hypot(x - ex, y - ey, h - eh);
    } else {
      distance = std::hypot(x - ex, y - ey);
    }
    EXPECT_LT(distance, tol) << lines[i];
    EXPECT_NEAR(h, eh, tol) << lines[i];
  }
}

TEST_F(ViewListsTest, SelfTestWithoutItsCaseFile) {
  const CPlainString folder = App().Engine->GetParamFolder();
  App().Engine->SetParamFolder(Text(dir.path()));  // no "testtrans.cfg" there, no trailing separator
  const bool done = view.RunSelfTest();
  App().Engine->SetParamFolder(folder);
  EXPECT_FALSE(done);
  EXPECT_EQ(kxtest::ReadBytes(work / "testresult.txt"), "Test coordinate transformation\r\n");

  // A case file beside it: found with the separator added.
  kxtest::WriteBytes(dir / "testtrans.cfg",
                     "[START]\nS1 ETRS89 CT_BL ZW_UNKNOWN NO_VALUE HS_WGS 424200 231800 600\n"
                     "T1 ETRS89 CT_BL ZW_UNKNOWN NO_VALUE HS_WGS 424200 231800 600\n[END]\n");
  App().Engine->SetParamFolder(Text(dir.path()));
  EXPECT_TRUE(view.RunSelfTest());
  App().Engine->SetParamFolder(folder);
  EXPECT_EQ(kxtest::ReadBytes(work / "testresult.txt"),
            "Test coordinate transformation\r\n"
            "S1\tETRS89\tBL (geographic)\tT1\tETRS89\tBL (geographic)\t424200.000000\t231800.000000\t600.0000\t"
            "424200.000000\t231800.000000\t600.0000\r\n");

  // A work folder that cannot take the result file.
  App().TempDir = dir / "missing";
  EXPECT_FALSE(view.RunSelfTest());
}

}  // namespace
