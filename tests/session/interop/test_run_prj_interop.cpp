// A point text run with an automatic UTM zone, read by other software: GDAL
// names the output's projection file by the EPSG code of the zone the points
// went to, and PROJ's cs2cs, taking the same points through that file, lands
// where the program wrote them (within 1 mm, the output's 4 decimals). Every
// WKT flavour.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/RealEngine.h"
#include "common/RunCommand.h"
#include "common/TestUtil.h"
#include "common/ViewSettings.h"
#include "engine/RouteTable.h"
#include "engine/Types.h"
#include "platform/FilePath.h"
#include "platform/NumberText.h"
#include "session/AppState.h"
#include "session/ViewCore.h"

namespace fs = std::filesystem;

namespace {

using kxtest::RunCommand;

std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  while (!s.empty() && (s.front() == '\n' || s.front() == ' ')) s.erase(0, 1);
  return s;
}

COrbiqAppState& App() {
  static COrbiqAppState* app = kxtest::NewAppWithEngine();
  return *app;
}

// The numbers of each line of a text.
std::vector<std::vector<double>> NumberRows(const std::string& text) {
  std::vector<std::vector<double>> rows;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + at, end - at);
    std::vector<double> row;
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      double value = 0;
      const std::size_t used = i < line.size() ? kx::ParseDouble(line.substr(i), &value) : 0;
      if (used == 0) break;
      row.push_back(value);
      i += used;
    }
    if (!row.empty()) rows.push_back(row);
    at = end + 1;
  }
  return rows;
}

struct Point {
  double lat, lon, h;
};

class RunPrjInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string out;
    for (const char* tool : {"gdalsrsinfo", "cs2cs"})
      ASSERT_EQ(RunCommand(std::string("command -v ") + tool, &out), 0) << tool << " is missing (gdal-bin, proj-bin)";
    ResetRouteTables();
    App().engbul = 1;
    App().UseDefinedFormat = 0;
    // ETRS89 degrees to ETRS89 UTM, the zone left to the engine.
    {
      WorkingSettings ws = view.Settings();
      kxtest::SetSide(ws.source, {CS_ETRS89, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS}, AF_DDD);
      kxtest::SetSide(ws.target, {CS_ETRS89, CT_UTM, ZW_6DEGREE, NO_VALUE, HS_WGS}, AF_DDD);
      ws.decimals = 4;
      view.SetSettings(ws);
    }
    view.SetProgramLog({.on = false, .file = {}});
  }

  // Runs the points through the view; true when the output was made.
  bool Run(const std::vector<Point>& points) {
    std::string text;
    for (std::size_t i = 0; i < points.size(); ++i)
      text += "P" + std::to_string(i) + " " + kx::FixedText(points[i].lat, 6) + " " + kx::FixedText(points[i].lon, 6) +
              " " + kx::FixedText(points[i].h, 3) + "\r\n";
    kxtest::WriteBytes(dir / "pts.txt", text);
    FileRowRecord row = kxtest::FileRow(FF_ASCII, dir / "pts.txt", dir / "pts_tr.txt");
    return view.TransformFileRow(&row) != 0;
  }

  kxtest::TempDir dir;
  COrbiqViewCore view{&App()};
};

// With the automatic zone the .prj did not describe the zone the points went to.
TEST_F(RunPrjInterop, OneZoneFileIsDescribedByThatZone) {
  // West of 24 E: UTM zone 34, EPSG 25834.
  const std::vector<Point> points = {{42.20, 22.80, 500.0}, {42.70, 23.30, 600.0}, {41.90, 23.60, 700.0}};
  for (int flavour = 0; flavour <= 3; ++flavour) {
    SCOPED_TRACE("flavour " + std::to_string(flavour));
    App().WKTFormat = flavour;
    ASSERT_TRUE(Run(points));
    const fs::path prj = dir / "pts_tr.prj";
    ASSERT_TRUE(fs::exists(prj));
    std::string out;
    ASSERT_EQ(RunCommand("gdalsrsinfo -o epsg " + prj.string(), &out), 0) << out;
    EXPECT_EQ(Trimmed(out), "EPSG:25834");

    std::string input;
    for (const Point& p : points) input += kx::StrFormat("%.10f %.10f %.3f\n", p.lat, p.lon, p.h);
    kxtest::WriteBytes(dir / "geo.txt", input);
    ASSERT_EQ(RunCommand("cs2cs -d 6 EPSG:4258 '" + kxtest::ReadBytes(prj) + "' < " + (dir / "geo.txt").string(), &out),
              0)
        << out;
    const auto proj = NumberRows(out);
    const auto ours = kxtest::TabRows(kxtest::ReadBytes(dir / "pts_tr.txt"));
    ASSERT_EQ(proj.size(), points.size()) << out;
    ASSERT_EQ(ours.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      SCOPED_TRACE("point " + std::to_string(i));
      // cs2cs: easting, northing (the file's axis order); ours: name,
      // northing, easting, height.
      ASSERT_GE(proj[i].size(), 2u);
      ASSERT_EQ(ours[i].size(), 4u);
      EXPECT_NEAR(kxtest::Number(ours[i][1]), proj[i][1], 0.001);
      EXPECT_NEAR(kxtest::Number(ours[i][2]), proj[i][0], 0.001);
    }
  }
}

// Points that went to several zones still got a .prj for one zone.
TEST_F(RunPrjInterop, FileInTwoZonesHasNoProjectionFile) {
  App().WKTFormat = 1;
  kxtest::WriteBytes(dir / "pts_tr.prj", "an earlier run's");
  // 23.3 E in zone 34, 26.3 E in zone 35.
  ASSERT_TRUE(Run({{42.5, 23.3, 100.0}, {42.5, 26.3, 100.0}}));
  EXPECT_FALSE(fs::exists(dir / "pts_tr.prj"));
}

}  // namespace
