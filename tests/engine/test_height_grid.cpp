// Local geoid grids: the four layouts, detection, the accepted area, no-data
// cells, broken headers and the log lines. The fixtures (made by
// tools/make-grid-fixtures.py) hold planes at their cell centres, so every
// interpolation and extrapolation must give the plane's value.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "common/TestUtil.h"
#include "engine/HeightGrid.h"

namespace {

std::string Grid(const std::string& name) { return kxtest::DataPath("heightgrid/" + name).string(); }

double UtmPlane(double x, double y) { return 40 + (x - 300000) / 1000 - (y - 4600000) / 2000; }

struct SoundGrid {
  const char* file;
  int format, system, coordType, zoneWidth, zone, geoidCode;
  double noData;
  double west, south, dx, dy;
  int rows, columns;
  std::function<double(double, double)> plane;
};

const SoundGrid kSoundGrids[] = {
    {"fmt0.grd", 0, 6, 3, 1, 35, 1, -9999, 300000, 4600000, 1000, 1000, 3, 4, UtmPlane},
    {"fmt0-mil.grd", 0, 6, 3, 1, 35, 1, -9999, 300000, 4600000, 1000, 1000, 3, 4, UtmPlane},
    {"fmt1.grd", 1, 6, 3, 1, 35, 1, -9999, 300000, 4600000, 1000, 1000, 3, 4, UtmPlane},
    {"vbq-byte12.grd", 1, 6, 3, 1, 35, 1, -9999, 300000, 4600000, 1000, 1000, 3, 4, UtmPlane},
    {"fmt1-4283.grd", 1, 4, 3, 1, 35, 1, -9999, 8300000, 4600000, 1000, 1000, 3, 4,
     [](double x, double y) { return UtmPlane(x - 8000000, y); }},
    {"fmt1-nosys.grd", 1, -999, 3, 1, 35, 1, -9999, 1000000, 4600000, 1000, 1000, 3, 4,
     [](double x, double y) { return UtmPlane(x - 700000, y); }},
    {"fmt2-utm.grd", 2, 6, 3, 1, 35, 2, -32768, 300000, 4600000, 1000, 1000, 3, 4,
     [](double x, double y) { return 100 + 2 * (x - 300000) / 1000 - 4 * (y - 4600000) / 1000; }},
    {"fmt2-geo.grd", 2, 6, 1, -999, -999, -3, -32768, 22, 41, 0.5, 0.25, 4, 5,
     [](double lon, double lat) { return 35 + 2 * (lon - 22) + 4 * (lat - 41); }},
    {"fmt3.grd", 3, 8, 3, 1, 35, 3, -9999, 400000, 4700000, 2000, 1000, 3, 3,
     [](double x, double y) { return 10 + (x - 400000) / 2000 + (y - 4700000) / 4000; }},
};

// Positions in cells: u eastwards from the west edge, v southwards from the
// north edge. Up to 0.501 cell beyond the north and west edges and up to
// 0.001 cell beyond the last centres in the south and east are accepted.
struct CellPoint {
  double u, vFromNorth;  // negative "from the end" values are taken from the south/east edge
  bool fromEnd;
  bool hasValue;
};
const CellPoint kCellPoints[] = {
    {1.3, 1.7, false, true},     {2.5, 0.5, false, true},      {0.5, 0.5, false, true},     {0.2, 0.1, false, true},
    {-0.5, -0.5, false, true},   {-0.5005, 1.2, false, true},  {1.2, -0.5005, false, true}, {-0.502, 1.2, false, false},
    {1.2, -0.502, false, false}, {0.4995, 0.4995, true, true}, {0.498, 1.0, true, false},   {1.0, 0.498, true, false},
    {0.5, 0.5, true, true},      {-5.0, 1.0, false, false},    {1.0, 50.0, false, false},
};

// Non-finite positions or cells gave heights instead of no data.
TEST(HeightGrid, EachFormatReportsItsHeaderAndReproducesItsPlane) {
  for (const SoundGrid& g : kSoundGrids) {
    SCOPED_TRACE(g.file);
    CHeightGrid grid;
    EXPECT_EQ(grid.GetSystem(), -999);
    EXPECT_EQ(grid.GetGeoidHeightCode(), 0);
    ASSERT_TRUE(grid.Open(Grid(g.file).c_str()));
    EXPECT_EQ(grid.GetFormat(), g.format);
    EXPECT_EQ(grid.GetSystem(), g.system);
    EXPECT_EQ(grid.GetCoordType(), g.coordType);
    EXPECT_EQ(grid.GetZoneWidth(), g.zoneWidth);
    EXPECT_EQ(grid.GetZone(), g.zone);
    EXPECT_EQ(grid.GetGeoidHeightCode(), g.geoidCode);
    EXPECT_EQ(grid.GetNoDataValue(), g.noData);
    for (const CellPoint& p : kCellPoints) {
      const double u = p.fromEnd ? g.columns - p.u : p.u;
      const double v = p.fromEnd ? g.rows - p.vFromNorth : p.vFromNorth;
      const double x = g.west + u * g.dx;
      const double y = g.south + (g.rows - v) * g.dy;
      SCOPED_TRACE(testing::Message() << "u=" << u << " v=" << v);
      const double z = grid.Interpolate(x, y);
      if (p.hasValue)
        EXPECT_NEAR(z, g.plane(x, y), 1e-9);
      else
        EXPECT_EQ(z, g.noData);
    }
    // Not-a-number and infinite positions never reach a cell index.
    EXPECT_EQ(grid.Interpolate(NAN, g.south + g.dy), g.noData);
    EXPECT_EQ(grid.Interpolate(g.west + g.dx, NAN), g.noData);
    EXPECT_EQ(grid.Interpolate(INFINITY, -INFINITY), g.noData);
    grid.Close();
    EXPECT_FALSE(grid.IsOpen());
    EXPECT_EQ(grid.GetSystem(), -999);
    EXPECT_EQ(grid.GetZone(), -999);
  }
}

TEST(HeightGrid, WiderWindowsAndSlopes) {
  CHeightGrid grid;
  ASSERT_TRUE(grid.Open(Grid("fmt2-geo.grd").c_str()));
  const auto plane = kSoundGrids[7].plane;
  const double lon = 23.13, lat = 41.61;
  for (int n : {1, 2, 3, 4}) {
    SCOPED_TRACE(n);
    double value, east, north;
    grid.InterpolateWindow(n, -1, lat, lon, &value, &east, &north);
    // A natural spline through values on a line is that line.
    EXPECT_NEAR(value, plane(lon, lat), 1e-9);
    // Per cell: 2 m per degree x 0.5 degree eastwards, 4 m x 0.25 northwards.
    EXPECT_NEAR(east, 1.0, 1e-9);
    EXPECT_NEAR(north, 1.0, 1e-9);
  }
  // A window larger than the grid gives the default for all three outputs.
  double value, east, north;
  grid.InterpolateWindow(50, -1, lat, lon, &value, &east, &north);
  EXPECT_EQ(value, -1);
  EXPECT_EQ(east, -1);
  EXPECT_EQ(north, -1);
}

TEST(HeightGrid, NoDataCellInTheWindowAndTooSmallGrids) {
  CHeightGrid grid;
  ASSERT_TRUE(grid.Open(Grid("nodata.grd").c_str()));
  // Row 1, column 2 holds -9999. On the centre of cell (1, 1) the window
  // holds rows 1-2 and columns 1-2.
  EXPECT_EQ(grid.Interpolate(301500, 4601500), -9999);
  EXPECT_EQ(grid.Interpolate(302500, 4601500), -9999);
  // Away from it, a window of columns 0-1 and rows 1-2 gives a value.
  EXPECT_NEAR(grid.Interpolate(300700, 4600800), UtmPlane(300700, 4600800), 1e-9);

  CHeightGrid narrow;
  ASSERT_TRUE(narrow.Open(Grid("narrow.grd").c_str()));
  EXPECT_EQ(narrow.Interpolate(301500, 4600500), -9999);
  EXPECT_EQ(narrow.Interpolate(300000, 4600000), -9999);

  // No grid ever opened: the stored no-data value, 0.
  CHeightGrid none;
  EXPECT_EQ(none.Interpolate(301500, 4600500), 0);
}

// Grid headers were trusted: bad sizes, spacing or cell types and short files opened.
TEST(HeightGrid, BrokenFilesDoNotOpen) {
  struct Case {
    const char* file;
    int detected;
  };
  const Case cases[] = {
      {"truncated.grd", 3},     // cells missing at the end
      {"bad-celltype.grd", 3},  // cell type 5
      {"zero-rows.grd", 3},     // no rows
      {"zero-spacing.grd", 2},  // column spacing 0
      {"coordtype7.grd", 2},    // positions of no known kind
      {"cellsize-100001.grd", -1}, {"short.grd", -1}, {"text.grd", -1},
  };
  kxtest::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string log = (dir / (std::string(c.file) + ".log")).string();
    CHeightGrid grid;
    grid.SetLogFile(log.c_str(), true);
    EXPECT_FALSE(grid.Open(Grid(c.file).c_str()));
    EXPECT_FALSE(grid.IsOpen());
    EXPECT_EQ(grid.GetFormat(), c.detected);
    EXPECT_EQ(grid.GetSystem(), -999);
    EXPECT_EQ(grid.GetGeoidHeightCode(), 0);
    EXPECT_EQ(grid.Interpolate(400500, 4701500), grid.GetNoDataValue());
    EXPECT_EQ(grid.DetectFormat(Grid(c.file).c_str()), c.detected);
    const std::string path = Grid(c.file);
    EXPECT_EQ(kxtest::ReadBytes(log),
              "Open file " + path + " with format " + std::to_string(c.detected) + "\r\nClose file " + path + "\r\n");
  }
}

TEST(HeightGrid, OpenCloseAndTheirLogLines) {
  kxtest::TempDir dir;
  const std::string log = (dir / "grid.log").string();
  const std::string fmt0 = Grid("fmt0.grd");
  const std::string fmt3 = Grid("fmt3.grd");
  const std::string missing = (dir / "missing.grd").string();
  CHeightGrid grid;

  // Before logging is switched on nothing is written.
  ASSERT_TRUE(grid.Open(fmt0.c_str()));
  grid.SetLogFile(log.c_str(), true);
  // The same path in other letter case keeps the open grid, silently.
  std::string upper = fmt0;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_TRUE(grid.Open(upper.c_str()));
  EXPECT_EQ(grid.GetPath(), fmt0.c_str());
  // An empty path changes nothing.
  EXPECT_TRUE(grid.Open(""));
  EXPECT_FALSE(std::filesystem::exists(log));

  EXPECT_TRUE(grid.Open(fmt3.c_str()));
  EXPECT_EQ(grid.GetSystem(), 8);
  // A failed reopen leaves no grid open.
  EXPECT_FALSE(grid.Open(missing.c_str()));
  EXPECT_EQ(grid.GetSystem(), -999);
  grid.Close();  // nothing open: no line
  EXPECT_TRUE(grid.Open(fmt0.c_str()));
  grid.SetLogFile("", true);  // an empty name turns logging off
  grid.Close();

  EXPECT_EQ(kxtest::ReadBytes(log), "Close file " + fmt0 + "\r\n" + "Open file " + fmt3 + " with format 3\r\n" +
                                        "Close file " + fmt3 + "\r\n" + "Error in open file " + missing +
                                        " with format -1\r\n" + "Open file " + fmt0 + " with format 0\r\n");

  // An unwritable log is passed over.
  CHeightGrid quiet;
  quiet.SetLogFile((dir / "no-such-folder" / "x.log").string().c_str(), true);
  EXPECT_TRUE(quiet.Open(fmt0.c_str()));
}

TEST(HeightGrid, NaturalSplineAgainstTheTextbookForm) {
  // Through (0,0), (1,1), (2,0): M1 = -3, and on [0,1] S(x) = 1.5 x - 0.5 x^3.
  const double y[3] = {0, 1, 0};
  double m[3], w[3], value, slope;
  SplineSecondDerivatives(y, 3, m, w);
  EXPECT_DOUBLE_EQ(m[0], 0);
  EXPECT_DOUBLE_EQ(m[1], -3);
  EXPECT_DOUBLE_EQ(m[2], 0);
  SplineEvaluate(0.5, y, 3, m, &value, &slope);
  EXPECT_DOUBLE_EQ(value, 0.6875);
  EXPECT_DOUBLE_EQ(slope, 1.125);
  SplineEvaluate(1.0, y, 3, m, &value, &slope);
  EXPECT_DOUBLE_EQ(value, 1);
  EXPECT_DOUBLE_EQ(slope, 0);
  // Beyond the ends the end slopes continue linearly.
  SplineEvaluate(-1, y, 3, m, &value, &slope);
  EXPECT_DOUBLE_EQ(slope, 1.5);
  EXPECT_DOUBLE_EQ(value, -1.5);
  SplineEvaluate(3, y, 3, m, &value, &slope);
  EXPECT_DOUBLE_EQ(slope, -1.5);
  EXPECT_DOUBLE_EQ(value, -1.5);
  // Two points: a straight line.
  SplineSecondDerivatives(y, 2, m, w);
  EXPECT_EQ(m[0], 0);
  EXPECT_EQ(m[1], 0);
}

}  // namespace
