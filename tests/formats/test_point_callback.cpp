// The per-point callback around the real engine: the record's input and
// output sides, the bounds check, the order of heights and route, the height
// and route failures, the zone found, and the map-sheet callback. Expected
// coordinates come from PROJ (tests/data/route/end_to_end_proj.csv) and
// heights from tests/data/heights/heights_oracle.csv (EGM96 through cct).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "common/RealEngine.h"
#include "common/TestUtil.h"
#include "engine/CsvRows.h"
#include "engine/RouteTable.h"
#include "engine/Transform.h"
#include "engine/Types.h"
#include "formats/PointCallback.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// The engine with the shipped parameter file and EGM96 (no local grid).
Transform& Engine() {
  static Transform* engine = kxtest::NewInitialisedEngine().release();
  return *engine;
}

using kxtest::ProjCase;

struct HeightRow {
  double lat, lon, baltic, geodetic, evrf2007, xGeodetic, yGeodetic, zGeodetic;
};
std::vector<HeightRow> HeightOracle() {
  std::vector<HeightRow> rows;
  for (const auto& r : kxtest::ReadCsvRows("heights/heights_oracle.csv"))
    if (r.size() == 14 && r[0] != 0)  // the column names read as zeros
      rows.push_back({r[0], r[1], r[2], r[6], r[7], r[8], r[9], r[10]});
  return rows;
}

TransformPointParams Params(int from, int fromType, int fromWidth, int fromZone, int to, int toType, int toWidth,
                            int toZone) {
  TransformPointParams p;
  p.engine = &Engine();
  p.source.system = from, p.source.type = fromType, p.source.zoneWidth = fromWidth, p.source.zone = fromZone;
  p.target.system = to, p.target.type = toType, p.target.zoneWidth = toWidth, p.target.zone = toZone;
  p.source.heightSystem = p.target.heightSystem = HS_WGS;
  p.inputAngleFormat = p.outputAngleFormat = AF_DDD;
  return p;
}

class PointCallbackTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetRouteTables(); }
};

TEST(PointParams, InitialValues) {
  TransformPointParams p;
  p.source.system = 8;
  p.Init();
  EXPECT_EQ(p.engine, nullptr);
  EXPECT_EQ(p.source.system, 2);
  EXPECT_EQ(p.target.system, 6);
  EXPECT_EQ(p.target.type, 3);
  EXPECT_EQ(p.target.zoneWidth, 1);
  EXPECT_EQ(p.target.heightSystem, 1);
  EXPECT_EQ(p.source.zone, 3);
  EXPECT_EQ(p.target.zone, 35);
  EXPECT_EQ(p.foundZone, 35);
  EXPECT_EQ(p.heightModel, -1);
  EXPECT_EQ(p.outputScaleH, 1.0);
  MapSheetParams m;
  m.zone = 7;
  m.Init();
  EXPECT_EQ(m.system, -999);
  EXPECT_EQ(m.zone, 0);
  EXPECT_EQ(m.sheetScale, 9);
  EXPECT_EQ(m.lettering, 2);
  EXPECT_EQ(m.point, nullptr);
}

TEST(PointParams, InputAndOutputSides) {
  const double dms = (42 + 30 / 60.0 + 15.5 / 3600.0) * kDeg;  // 42°30'15.5"
  struct Case {
    const char* name;
    int type;
    int swap;
    int format;
    double scale, offsetX, offsetY;
    double x, y;                  // given
    double internalX, internalY;  // after the input side
    double outputX, outputY;      // the internal values through the output side
  } cases[] = {
      {"plane: scale, then offset", CT_XY, 0, 0, 2.0, 10, 20, 100, 200, 210, 420, 100, 200},
      {"plane, swapped", CT_UTM, 1, 0, 1.0, 1, 2, 100, 200, 201, 102, 100, 200},
      {"geocentric: nothing", CT_XYZ, 0, 0, 2.0, 10, 20, 100, 200, 100, 200, 100, 200},
      {"geocentric, swapped on input only", CT_XYZ, 1, 0, 1.0, 0, 0, 100, 200, 200, 100, 200, 100},
      {"geographic, packed DMS", CT_BL, 0, AF_DDDMMSS, 1.0, 0, 0, 423015.5, 251005, dms,
       (25 + 10 / 60.0 + 5 / 3600.0) * kDeg, 423015.5, 251005},
      {"geographic, format 0 reads as packed", CT_BL, 0, AF_UNDEFINED, 1.0, 0, 0, 423015.5, 0, dms, 0, 423015.5, 0},
      {"geographic, degrees, offsets after the format", CT_BL, 1, AF_DDD, 1.0, 0.5, 0.25, 25.5, 42.5, 42.5 * kDeg,
       25.5 * kDeg, 25.25, 42.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransformPointParams p;
    p.source.type = p.target.type = c.type;
    p.swapInput = p.swapOutput = c.swap;
    p.inputAngleFormat = p.outputAngleFormat = c.format;
    p.inputScaleX = p.inputScaleY = c.scale;
    p.outputScaleX = p.outputScaleY = 1 / c.scale;
    p.inputOffsetX = p.outputOffsetX = c.offsetX;
    p.inputOffsetY = p.outputOffsetY = c.offsetY;
    if (c.type == CT_BL) p.inputOffsetX = p.inputOffsetY = 0;  // offsets act on the output side only
    double x = c.x, y = c.y;
    p.ToInternal(&x, &y);
    EXPECT_NEAR(x, c.internalX, 1e-12);
    EXPECT_NEAR(y, c.internalY, 1e-12);
    p.ToOutput(&x, &y);
    EXPECT_NEAR(x, c.outputX, 1e-6);
    EXPECT_NEAR(y, c.outputY, 1e-6);
  }
  double a = 1, b = 2;
  SwapAxes(&a, &b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
}

TEST_F(PointCallbackTest, TransformsAgainstProj) {
  // ETRS89 geographic degrees to BGS2005 UTM 35, and 1942/83 plane to BGS2005
  // geographic degrees; one millimetre.
  TransformPointParams p = Params(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_BGS2005, CT_UTM, ZW_6DEGREE, 35);
  for (const auto& r : ProjCase(6)) {
    double x = r[0], y = r[1], h = r[2];
    ASSERT_EQ(TransformPointCallback(&x, &y, &h, &p), 0);
    EXPECT_NEAR(x, r[3], 0.001);
    EXPECT_NEAR(y, r[4], 0.001);
    EXPECT_EQ(h, r[2]);
  }
  p = Params(CS_1942_83, CT_XY, ZW_6DEGREE, 27, CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE);
  for (const auto& r : ProjCase(9)) {
    double x = r[0], y = r[1], h = r[2];
    ASSERT_EQ(TransformPointCallback(&x, &y, &h, &p), 0);
    EXPECT_NEAR(x, r[3], 1e-8);  // about a millimetre in degrees
    EXPECT_NEAR(y, r[4], 1e-8);
  }
}

TEST_F(PointCallbackTest, BoundsAreChecked) {
  // Outside the country's box: 14 before anything else; the output side is
  // not applied.
  TransformPointParams p = Params(CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE, CS_BGS2005, CT_UTM, ZW_6DEGREE, 35);
  p.outputOffsetX = 1000;
  double x = 50, y = 10, h = 300;
  EXPECT_EQ(TransformPointCallback(&x, &y, &h, &p), 14);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
  EXPECT_EQ(h, -1);
  x = 50, y = 10, h = 0;
  EXPECT_EQ(TransformPointCallback(&x, &y, &h, &p), 14);
  EXPECT_EQ(h, 0);

  // The same system, type, width and zone: only the height changes.
  p = Params(CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE, CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE);
  p.source.heightSystem = HS_BALTIC;
  for (const HeightRow& r : HeightOracle()) {
    x = r.lat, y = r.lon, h = r.baltic;
    ASSERT_EQ(TransformPointCallback(&x, &y, &h, &p), 0);
    EXPECT_NEAR(x, r.lat, 1e-12);
    EXPECT_NEAR(y, r.lon, 1e-12);
    EXPECT_NEAR(h, r.geodetic, 0.001);
  }
}

// Fault: a run within one system (same system, type, zone width and zone)
// skipped the country check: a packed DDDMMSS latitude read as decimal
// degrees (462.2) was written with the check mark, and UTM 35 northings of
// 6,700,000 and 99,999,999 passed. Every point is checked against the source
// system's area, as the single point already was.
TEST_F(PointCallbackTest, ARunWithinOneSystemChecksItsPoints) {
  struct Case {
    const char* name;
    int system, type, width, zone;
    double x, y;
  } cases[] = {
      {"packed DDDMMSS read as degrees", CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, 462.2, 252000.0},
      {"UTM 35 north of the country", CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, 6700000.0, 500000.0},
      {"UTM 35 far beyond", CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, 99999999.0, 500000.0},
      {"1950 plane far west", CS_1950, CT_XY, ZW_3DEGREE, 24, 4700000.0, 8100000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int heights : {0, 1}) {  // nothing to change, or the heights alone
      TransformPointParams p = Params(c.system, c.type, c.width, c.zone, c.system, c.type, c.width, c.zone);
      if (heights) p.source.heightSystem = HS_BALTIC;
      double x = c.x, y = c.y, h = 300;
      EXPECT_EQ(TransformPointCallback(&x, &y, &h, &p), PR_OUTSIDE);
      EXPECT_EQ(x, -1);
      // The view's routine (single point, MIF and GPS runs) did already.
      PointRoutine routine{p};
      x = c.x, y = c.y, h = 300;
      if (c.type == CT_BL) x *= kDeg, y *= kDeg;  // the routine takes radians
      EXPECT_EQ(routine.Run(&x, &y, &h), PR_OUTSIDE);
    }
  }
  // A point inside stays as it is.
  TransformPointParams p = Params(CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, CS_BGS2005, CT_UTM, ZW_6DEGREE, 35);
  double x = 4700000.0, y = 500000.0, h = 300;
  EXPECT_EQ(TransformPointCallback(&x, &y, &h, &p), PR_DONE);
  EXPECT_EQ(x, 4700000.0);
  EXPECT_EQ(y, 500000.0);
}

TEST_F(PointCallbackTest, HeightsAroundTheRoute) {
  // Baltic to EVRS2007 heights with the plane side, and a geocentric target,
  // whose height is converted first, in the source system.
  TransformPointParams p = Params(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_ETRS89, CT_UTM, ZW_6DEGREE, 35);
  p.source.heightSystem = HS_BALTIC;
  p.target.heightSystem = HS_EVRF2007;
  TransformPointParams cart = Params(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_ETRS89, CT_XYZ, NO_VALUE, NO_VALUE);
  cart.source.heightSystem = HS_BALTIC;
  for (const HeightRow& r : HeightOracle()) {
    double x = r.lat, y = r.lon, h = r.baltic;
    ASSERT_EQ(TransformPointCallback(&x, &y, &h, &p), 0);
    EXPECT_NEAR(h, r.evrf2007, 0.001);
    x = r.lat, y = r.lon, h = r.baltic;
    ASSERT_EQ(TransformPointCallback(&x, &y, &h, &cart), 0);
    EXPECT_NEAR(x, r.xGeodetic, 0.001);
    EXPECT_NEAR(y, r.yGeodetic, 0.001);
    EXPECT_NEAR(h, r.zGeodetic, 0.001);
  }
}

// A height that could not be converted was written as -1 instead of missing.
TEST_F(PointCallbackTest, AHeightThatCannotBeHadIsMissingNotMinusOne) {
  // An engine that was never initialised converts no height: the plane result
  // stands and the height is marked missing.
  Transform idle;
  for (Transform* engine : {&idle, static_cast<Transform*>(nullptr)}) {
    TransformPointParams p = Params(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_ETRS89, CT_UTM, ZW_6DEGREE, 35);
    p.engine = engine;
    p.source.heightSystem = HS_BALTIC;
    p.target.heightSystem = HS_EVRF2007;
    const auto rows = ProjCase(1);
    double x = rows[1][0], y = rows[1][1], h = rows[1][2];
    ASSERT_EQ(TransformPointCallback(&x, &y, &h, &p), 0);
    EXPECT_NEAR(x, rows[1][3], 0.001);
    EXPECT_NEAR(y, rows[1][4], 0.001);
    EXPECT_EQ(h, kNoHeight);
    // A geocentric target needs its height: the point fails.
    TransformPointParams cart = Params(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_ETRS89, CT_XYZ, NO_VALUE, NO_VALUE);
    cart.engine = engine;
    cart.source.heightSystem = HS_BALTIC;
    x = rows[1][0], y = rows[1][1], h = rows[1][2];
    EXPECT_NE(TransformPointCallback(&x, &y, &h, &cart), 0);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(h, -1);
  }
}

TEST_F(PointCallbackTest, NoUndulationIsTen) {
  // A local grid over 22-24.5E, 41-42N only, and the local model asked for.
  kxtest::TempDir params;
  std::filesystem::copy_file(std::filesystem::path(KX_BIN_DIR) / "egm96.grd", params / "egm96.grd");
  std::filesystem::copy_file(kxtest::DataPath("heightgrid/fmt2-geo.grd"), params / "geoidbul.grd");
  Transform engine;
  engine.SetParamFolder((params.path().string() + "/").c_str());
  engine.Initialize();
  TransformPointParams p = Params(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_ETRS89, CT_UTM, ZW_6DEGREE, 35);
  p.engine = &engine;
  p.source.heightSystem = HS_BALTIC;
  p.heightModel = HM_LOCAL_GRID;
  const auto rows = ProjCase(1);
  double x = rows[4][0], y = rows[4][1], h = 40;  // 43.2N 27.9E, outside the grid
  EXPECT_EQ(TransformPointCallback(&x, &y, &h, &p), 10);
  EXPECT_NEAR(x, rows[4][3], 0.001);
  EXPECT_NEAR(y, rows[4][4], 0.001);
  EXPECT_EQ(h, 40);
}

TEST_F(PointCallbackTest, RouteFailuresAndAdditionalSystems) {
  // No route to the "other" system: 2 and -1 everywhere.
  TransformPointParams p = Params(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_OTHER, CT_BL, NO_VALUE, NO_VALUE);
  double x = 42.5, y = 25.5, h = 100;
  EXPECT_EQ(TransformPointCallback(&x, &y, &h, &p), 2);
  EXPECT_EQ(h, -1);

  // An additional system on either side: after the bounds check only the
  // record's sides act on the point.
  for (int side : {0, 1}) {
    p = Params(CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE, CS_OTHER, CT_BL, NO_VALUE, NO_VALUE);
    (side ? p.targetAdditional : p.sourceAdditional) = 1;
    p.outputAngleFormat = AF_DDDMMSS;
    p.swapOutput = 1;
    x = 42.5, y = 25.25, h = 100;
    EXPECT_EQ(TransformPointCallback(&x, &y, &h, &p), 0);
    EXPECT_NEAR(x, 251500, 1e-6);
    EXPECT_NEAR(y, 423000, 1e-6);
    EXPECT_EQ(h, 100);
    x = 50, y = 10, h = 100;
    EXPECT_EQ(TransformPointCallback(&x, &y, &h, &p), 14);
  }
}

TEST_F(PointCallbackTest, TheZoneFoundIsKept) {
  // Towns inside known 1970 zones, given in ETRS89 UTM 35 (PROJ); a
  // 1970 target with the automatic zone records the zone of each point.
  TransformPointParams p = Params(CS_ETRS89, CT_UTM, ZW_6DEGREE, 35, CS_1970, CT_XY, ZW_3DEGREE, NO_VALUE);
  int checked = 0;
  for (const auto& r : kxtest::ReadCsvRows("route/towns_utm35.csv")) {
    if (r[0] == 0) continue;
    double x = r[4], y = r[3], h = 0;
    p.foundZone = 35;
    ASSERT_EQ(TransformPointCallback(&x, &y, &h, &p), 0);
    EXPECT_EQ(p.foundZone, static_cast<int>(r[0]));
    ++checked;
  }
  EXPECT_GT(checked, 3);
  // A given zone is not replaced.
  p.target.zone = 5;
  p.foundZone = 5;
  double x = 4705400.0897858050, y = 538618.1207401229, h = 0;
  EXPECT_EQ(TransformPointCallback(&x, &y, &h, &p), 0);
  EXPECT_EQ(p.foundZone, 5);
}

// The zones the points went to were not kept, so the .prj could not describe them.
TEST_F(PointCallbackTest, TheZonesOfTransformedPointsAreRemembered) {
  // The run's record keeps the zones its points went to; a failed point
  // does not count. Towns as in TheZoneFoundIsKept.
  TransformPointParams p = Params(CS_ETRS89, CT_UTM, ZW_6DEGREE, 35, CS_1970, CT_XY, ZW_3DEGREE, NO_VALUE);
  EXPECT_TRUE(p.zonesUsed.None());
  std::vector<std::vector<double>> towns;
  for (const auto& r : kxtest::ReadCsvRows("route/towns_utm35.csv"))
    if (r[0] != 0) towns.push_back(r);
  ASSERT_FALSE(towns.empty());
  const int firstZone = static_cast<int>(towns[0][0]);
  double x = towns[0][4], y = towns[0][3], h = 0;
  ASSERT_EQ(TransformPointCallback(&x, &y, &h, &p), 0);
  x = 50, y = 10, h = 0;  // far outside any 1970 zone
  EXPECT_NE(TransformPointCallback(&x, &y, &h, &p), 0);
  EXPECT_FALSE(p.zonesUsed.None());
  EXPECT_FALSE(p.zonesUsed.Several());
  EXPECT_EQ(p.zonesUsed.first, firstZone);
  for (const auto& r : towns) {
    x = r[4], y = r[3], h = 0;
    ASSERT_EQ(TransformPointCallback(&x, &y, &h, &p), 0);
    EXPECT_EQ(p.zonesUsed.Several(), static_cast<int>(r[0]) != firstZone || p.zonesUsed.Several());
  }
  EXPECT_TRUE(p.zonesUsed.Several());
}

// Map sheets came from the output's degrees and swapped axes instead of the engine's point.
TEST_F(PointCallbackTest, MapSheets) {
  // 42.55N 23.35E lies on the international 1:5000 sheet K34059092.
  double x = 42.55, y = 23.35, h = 0;
  MapSheetParams m;
  EXPECT_EQ(MapSheetTextCallback(&x, &y, &h, nullptr), "");
  EXPECT_EQ(MapSheetTextCallback(&x, &y, &h, &m), "");  // no engine
  m.engine = &Engine();
  m.system = CS_BGS2005;
  m.coordType = CT_BL;
  m.zoneWidth = NO_VALUE;
  m.zone = NO_VALUE;
  m.fallbackZone = NO_VALUE;
  m.sheetScale = MS_5000;
  m.lettering = SL_CYRILLIC;
  double rx = x * kDeg, ry = y * kDeg;
  EXPECT_EQ(MapSheetTextCallback(&rx, &ry, &h, &m), "K34059092");

  // The point callback's output side (degrees, swapped axes) does not move
  // the sheet: the record's engine values are used.
  TransformPointParams p = Params(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE);
  p.swapOutput = 1;
  m.point = &p;
  ASSERT_EQ(TransformPointCallback(&x, &y, &h, &p), 0);
  EXPECT_NEAR(x, 23.35, 1e-4);
  EXPECT_EQ(MapSheetTextCallback(&x, &y, &h, &m), "K34059092");

  // A 1970 target with the automatic zone: the sheet is named in the zone
  // the point ended in (K-3-54-190 holds 4651234, 8533456 of zone 3).
  m.system = CS_1970;
  m.coordType = CT_XY;
  m.zoneWidth = ZW_3DEGREE;
  m.point = nullptr;
  m.zone = 3;
  double px = 4651234, py = 8533456;
  EXPECT_EQ(MapSheetTextCallback(&px, &py, &h, &m), "K354190");
  m.zone = NO_VALUE;
  m.fallbackZone = 3;
  EXPECT_EQ(MapSheetTextCallback(&px, &py, &h, &m), "K354190");
  // Without the record the automatic zone gives no sheet ("-"); with it, the sheet
  // is named in the zone the point ended in (1970 names carry the zone as
  // their second character).
  // The zone's origin, inside its area (4651234, 8533456 lies in zone 9's).
  TransformPointParams to1970 = Params(CS_1970, CT_XY, ZW_3DEGREE, 3, CS_1970, CT_XY, ZW_3DEGREE, NO_VALUE);
  m.fallbackZone = NO_VALUE;
  px = 4724463.651, py = 8500000, h = 0;
  ASSERT_EQ(TransformPointCallback(&px, &py, &h, &to1970), 0);
  EXPECT_EQ(MapSheetTextCallback(&px, &py, &h, &m), "-");
  m.point = &to1970;
  const CPlainString sheet = MapSheetTextCallback(&px, &py, &h, &m);
  ASSERT_EQ(sheet.GetLength(), 7);
  EXPECT_EQ(sheet.GetAt(1), '0' + to1970.pointZone);
}

}  // namespace
