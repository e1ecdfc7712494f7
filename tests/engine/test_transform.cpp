// The engine object: its log, initialisation, heights through EGM96 and a
// local grid against independently computed values
// (tests/data/heights/heights_oracle.csv, tools/make-height-oracle.py), and
// the map sheets of points in the national systems.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CsvRows.h"
#include "common/TestUtil.h"
#include "engine/HeightGrid.h"
#include "engine/HeightOracle.h"
#include "engine/MapSheet.h"
#include "engine/RouteTable.h"
#include "engine/Transform.h"
#include "engine/TransformPoint.h"
#include "engine/Types.h"
#include "platform/NumberText.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kMm = 0.001;
double Rad(double degrees) { return degrees * kPi / 180; }

using OracleRow = kxtest::HeightOracleRow;

// A parameter folder holding egm96.grd and, when given, a local grid as
// "geoidbul.grd".
class ParamFolder {
 public:
  explicit ParamFolder(const char* localGrid = nullptr) {
    std::filesystem::copy_file(std::filesystem::path(KX_BIN_DIR) / "egm96.grd", dir_ / "egm96.grd");
    if (localGrid)
      std::filesystem::copy_file(kxtest::DataPath(std::string("heightgrid/") + localGrid), dir_ / "geoidbul.grd");
  }
  std::string Folder() const { return dir_.path().string() + "/"; }
  std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

 private:
  kxtest::TempDir dir_;
};

class TransformTest : public testing::Test {
 protected:
  void SetUp() override { ResetRouteTables(); }
};

TEST_F(TransformTest, WriteLog) {
  kxtest::TempDir dir;
  Transform t;
  EXPECT_FALSE(t.IsLogging());
  EXPECT_EQ(t.WriteLog("nothing"), 0);
  t.SetLogFile((dir / "engine.log").string().c_str());
  EXPECT_TRUE(t.IsLogging());
  EXPECT_EQ(t.WriteLog("first"), 0);
  EXPECT_EQ(t.WriteLog("second line"), 0);
  EXPECT_EQ(kxtest::ReadBytes(dir / "engine.log"), "first\r\nsecond line\r\n");
  t.SetLogFile((dir / "no-such-folder" / "engine.log").string().c_str());
  EXPECT_EQ(t.WriteLog("lost"), 5);
  t.SetLogFile("");
  EXPECT_FALSE(t.IsLogging());
  EXPECT_EQ(t.WriteLog("lost"), 0);
}

TEST_F(TransformTest, NothingToDoAndNotInitialised) {
  Transform t;
  double x = Rad(42.5), y = Rad(24.5), h = 100;
  EXPECT_EQ(t.TransformHeight(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, HS_BALTIC, HS_WGS, &x, &y, &h, -1), -999);
  ParamFolder params;
  t.SetParamFolder(params.Folder().c_str());
  EXPECT_EQ(t.Initialize(), 0);
  ASSERT_TRUE(t.IsInitialized());
  EXPECT_EQ(t.GetDefaultGridFile(), (params.Folder() + "geoidbul.grd").c_str());
  EXPECT_FALSE(t.GetLocalGrid()->IsOpen());
  struct Case {
    int source, target;
    double h;
  };
  const Case cases[] = {{HS_BALTIC, HS_BALTIC, 100},     {HS_WGS, HS_WGS, 100},        {HS_BALTIC, HS_WGS, 0},
                        {HS_NO_CONVERSION, HS_WGS, 100}, {HS_BALTIC, HS_UNKNOWN, 100}, {HS_UNKNOWN, HS_WGS, 100}};
  for (const Case& c : cases) {
    double cx = x, cy = y, ch = c.h;
    int used = 77;
    EXPECT_EQ(t.TransformHeight(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, c.source, c.target, &cx, &cy, &ch, -1, &used), 0);
    EXPECT_EQ(ch, c.h);
    EXPECT_EQ(cx, x);
    EXPECT_EQ(used, -1);
  }
}

TEST_F(TransformTest, HeightsThroughEgm96) {
  ParamFolder params;  // no local grid
  Transform t;
  t.SetParamFolder(params.Folder().c_str());
  t.Initialize();
  for (const OracleRow& r : kxtest::ReadHeightOracle()) {
    SCOPED_TRACE(r.baltic);
    struct Case {
      int source, target, model;
      double from, to;
    };
    const Case cases[] = {
        {HS_BALTIC, HS_WGS, HM_AUTOMATIC, r.baltic, r.geodetic},
        {HS_WGS, HS_BALTIC, HM_EGM96, r.geodetic, r.baltic},
        {HS_BALTIC, HS_EVRF2007, HM_AUTOMATIC, r.baltic, r.evrf2007},
        {HS_EVRF2007, HS_WGS, HM_EGM96, r.evrf2007, r.geodetic},
    };
    for (const Case& c : cases) {
      double x = r.lat, y = r.lon, h = c.from;
      int used = 0;
      ASSERT_EQ(t.TransformHeight(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, c.source, c.target, &x, &y, &h, c.model, &used),
                0);
      EXPECT_NEAR(h, c.to, kMm);
      EXPECT_EQ(used, HM_EGM96);
      EXPECT_EQ(x, r.lat);
      EXPECT_EQ(y, r.lon);
    }
    // Geocentric points keep their position and take the new height.
    double x = r.xGeodetic, y = r.yGeodetic, z = r.zGeodetic;
    ASSERT_EQ(t.TransformHeight(CS_ETRS89, CT_XYZ, NO_VALUE, NO_VALUE, HS_WGS, HS_BALTIC, &x, &y, &z, HM_AUTOMATIC), 0);
    EXPECT_NEAR(x, r.xBaltic, kMm);
    EXPECT_NEAR(y, r.yBaltic, kMm);
    EXPECT_NEAR(z, r.zBaltic, kMm);
    // The local grid is closed: model 4 fails to reach its system (2).
    double gx = r.lat, gy = r.lon, gh = r.baltic;
    EXPECT_EQ(t.TransformHeight(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, HS_BALTIC, HS_WGS, &gx, &gy, &gh, HM_LOCAL_GRID),
              2);
  }
}

TEST_F(TransformTest, HeightsThroughALocalGrid) {
  // An ETRS89 geographic grid (22-24.5E, 41-42N) of the undulations
  // 35 + 2 (lon - 22) + 4 (lat - 41), leading to EVRS2007 heights.
  ParamFolder params("fmt2-geo.grd");
  kxtest::TempDir logDir;
  const std::string log = (logDir / "engine.log").string();
  Transform t;
  t.SetParamFolder(params.Folder().c_str());
  t.SetLogFile(log.c_str());
  t.Initialize();
  ASSERT_TRUE(t.GetLocalGrid()->IsOpen());
  const std::vector<OracleRow> rows = kxtest::ReadHeightOracle();
  const OracleRow& r = rows[2];  // 41.5733N 23.2812E, inside the grid
  const double n = 35 + 2 * (23.2812 - 22) + 4 * (41.5733 - 41);
  for (int model : {HM_AUTOMATIC, HM_LOCAL_GRID}) {
    double x = r.lat, y = r.lon, h = r.baltic;
    int used = 0;
    ASSERT_EQ(t.TransformHeight(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, HS_BALTIC, HS_WGS, &x, &y, &h, model, &used), 0);
    EXPECT_NEAR(h, r.evrf2007 + n, kMm);
    EXPECT_EQ(used, HM_LOCAL_GRID);
  }
  // EGM96 only, with the grid open.
  double x = r.lat, y = r.lon, h = r.baltic;
  int used = 0;
  ASSERT_EQ(t.TransformHeight(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, HS_BALTIC, HS_WGS, &x, &y, &h, HM_EGM96, &used), 0);
  EXPECT_NEAR(h, r.geodetic, kMm);
  EXPECT_EQ(used, HM_EGM96);
  // Outside the grid: automatic falls back to EGM96, the local model fails.
  const OracleRow& far = rows[1];
  x = far.lat, y = far.lon, h = far.baltic;
  ASSERT_EQ(t.TransformHeight(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, HS_BALTIC, HS_WGS, &x, &y, &h, HM_AUTOMATIC, &used),
            0);
  EXPECT_NEAR(h, far.geodetic, kMm);
  EXPECT_EQ(used, HM_EGM96);
  x = far.lat, y = far.lon, h = far.baltic;
  EXPECT_EQ(
      t.TransformHeight(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, HS_BALTIC, HS_WGS, &x, &y, &h, HM_LOCAL_GRID, &used), 10);
  EXPECT_EQ(h, far.baltic);
  // A model of no known value converts through EGM96 and still answers 10.
  x = far.lat, y = far.lon, h = far.baltic;
  EXPECT_EQ(t.TransformHeight(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, HS_BALTIC, HS_WGS, &x, &y, &h, 7, &used), 10);
  EXPECT_NEAR(h, far.geodetic, kMm);
  // The first opening is not logged; a reopening is.
  EXPECT_FALSE(std::filesystem::exists(log));
  t.GetLocalGrid()->Open((params / "missing.grd").string().c_str());
  EXPECT_EQ(kxtest::ReadBytes(log), "Close file " + params.Folder() + "geoidbul.grd\r\nError in open file " +
                                        (params / "missing.grd").string() + " with format -1\r\n");
}

// A failed inner move went unchecked, and its failure mark was turned into a height.
TEST_F(TransformTest, AFailedMoveNeverBuildsAHeightFromTheFailureMark) {
  ParamFolder params;
  Transform t;
  t.SetParamFolder(params.Folder().c_str());
  t.Initialize();
  // The "other" system has no route to ETRS89: no undulation can be had.
  double x = 4700000, y = 8500000, h = 500;
  EXPECT_EQ(t.TransformHeight(CS_OTHER, CT_XY, ZW_6DEGREE, NO_VALUE, HS_WGS, HS_BALTIC, &x, &y, &h, HM_AUTOMATIC), 10);
  EXPECT_EQ(h, 500);
  EXPECT_EQ(x, 4700000);
  EXPECT_EQ(t.TransformHeight(CS_OTHER, CT_XY, ZW_6DEGREE, NO_VALUE, HS_WGS, HS_BALTIC, &x, &y, &h, HM_EGM96), 10);
  EXPECT_EQ(h, 500);
  // A BGS2005 geodetic height taken to NHRAO Baltic heights: the NHRAO point
  // cannot be brought to ETRS89, so there is no undulation for it.
  x = 1000, y = 2000, h = 600;
  EXPECT_EQ(t.TransformHeight(CS_NHRAO, CT_XY, NO_VALUE, NO_VALUE, HS_WGS, HS_BALTIC, &x, &y, &h, HM_AUTOMATIC), 10);
  EXPECT_EQ(h, 600);
}

// Guards a fault: the route table was one for the process and any engine's
// destructor emptied it, so a second engine (the self-test beside the
// window, a test) going away left the first without routes.
TEST_F(TransformTest, TwoEnginesAliveEachKeepTheirOwnRouteTable) {
  // 1942/83 plane, meridian 27, to BGS2005 geographic: PROJ's values with
  // the shipped set 6 (tests/data/route/end_to_end_proj.csv, case 9).
  std::vector<std::vector<double>> rows;
  for (const auto& r : kxtest::ReadCsvRows("route/end_to_end_proj.csv"))
    if (r[0] == 9) rows.push_back(r);
  ASSERT_FALSE(rows.empty());
  // Metres off PROJ of each row, -1 when the point fails.
  auto offProj = [&](Transform* through) {
    std::vector<double> off;
    for (const auto& r : rows) {
      if (through) through->Activate();
      double x = r[1], y = r[2], h = r[3];
      int zone = NO_VALUE;
      const int result =
          TransformPoint(CS_1942_83, CT_XY, ZW_6DEGREE, CS_BGS2005, CT_BL, NO_VALUE, 27, &zone, 0, &x, &y, &h, false);
      off.push_back(result != PR_DONE ? -1
                                      : std::hypot((x / kPi * 180 - r[4]) * 111000.0,
                                                   (y / kPi * 180 - r[5]) * 111000.0 * std::cos(Rad(r[4]))));
    }
    return off;
  };
  auto allWithin = [](const std::vector<double>& off, double metres) {
    for (double d : off)
      if (d < 0 || d > metres) return false;
    return true;
  };

  ParamFolder shipped;
  // The other engine's parameter file takes set 1 for the same transition.
  ParamFolder other;
  kxtest::WriteBytes(other / "sysparamfile.cfg",
                     "[Start Params Set]\r\n[TR_4283_BGS2005]\r\n:defaultset\t1\r\n[End Params Set]\r\n");
  auto a = std::make_unique<Transform>();
  a->SetParamFolder(shipped.Folder().c_str());
  a->Initialize();
  {
    Transform b;
    b.SetParamFolder(other.Folder().c_str());
    b.Initialize();
    EXPECT_FALSE(allWithin(offProj(&b), 0.01)) << "set 1 should differ from set 6";
    EXPECT_TRUE(allWithin(offProj(a.get()), 0.001));
    // An engine that never initialised owns no tables and takes none away.
    { Transform idle; }
    EXPECT_TRUE(allWithin(offProj(a.get()), 0.001));
    // A height conversion runs on its engine's tables: they stay in use.
    double x = 4641849.8678990575, y = 5367227.3196788915, h = 350;
    a->TransformHeight(CS_1942_83, CT_XY, ZW_6DEGREE, 27, HS_BALTIC, HS_WGS, &x, &y, &h, HM_EGM96);
    EXPECT_TRUE(allWithin(offProj(nullptr), 0.001));
    b.Activate();
  }
  // b is gone while its tables were in use: a's come back.
  EXPECT_TRUE(allWithin(offProj(nullptr), 0.001));
  a.reset();
  // The last engine gone: no routes remain.
  EXPECT_EQ(FindRoute(CS_1942_83, CS_BGS2005), -1);
}

}  // namespace
