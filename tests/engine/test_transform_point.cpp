// Point transformation along a route: result codes, the zone written back,
// the automatic 1970 zone, the site systems, agreement of route variants,
// round trips, and whole transformations against PROJ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "CsvRows.h"
#include "engine/CoordinateTypes.h"
#include "engine/Heights.h"
#include "engine/RouteTable.h"
#include "engine/TransformPoint.h"
#include "engine/Transitions.h"
#include "engine/Types.h"
#include "engine/Zones1970.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

class TransformPointTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetRouteTables(); }
  void TearDown() override { ResetRouteTables(); }
};

struct Pt {
  double x, y, h;
};

// The usual form of a system's points in these tests.
struct Form {
  int type, width;
};
Form NaturalForm(int system) {
  switch (system) {
    case CS_1930:
    case CS_1950:
    case CS_1970:
    case CS_SOFIA:
      return {CT_XY, ZW_3DEGREE};
    case CS_1942:
    case CS_1942_83:
      return {CT_XY, ZW_6DEGREE};
    case CS_BGS2005:
      return {CT_UTM, ZW_6DEGREE};
    case CS_BGSLAMBERT:
    case CS_NHRAO:
    case CS_AEC:
      return {CT_XY, NO_VALUE};
    default:
      return {CT_BL, NO_VALUE};
  }
}

// Distance in metres between two results of the same form.
double Distance(int type, const Pt& a, const Pt& b) {
  if (type == CT_BL) {
    const double m = MeridianRadius(a.x, kGrs80A, kGrs80F), n = PrimeVerticalRadius(a.x, kGrs80A, kGrs80F);
    return std::hypot((a.x - b.x) * m, (a.y - b.y) * n * std::cos(a.x));
  }
  if (type == CT_XYZ) return std::hypot(a.x - b.x, a.y - b.y, a.h - b.h);
  return std::hypot(a.x - b.x, a.y - b.y);
}

struct Located {
  Pt p;
  int zone;
};

int Move(int from, int fromZone, int to, Located* point, int toZone = NO_VALUE) {
  const Form f = NaturalForm(from), t = NaturalForm(to);
  int zone = toZone;
  const int r = TransformPoint(from, f.type, f.width, to, t.type, t.width, fromZone, &zone, 0, &point->p.x, &point->p.y,
                               &point->p.h, true);
  point->zone = zone;
  return r;
}

// The same without the check of 1970 points against their zones' areas: the
// way a point goes between zones, wherever it lies.
int MoveAnyZone(int from, int fromZone, int to, Located* point, int toZone) {
  const Form f = NaturalForm(from), t = NaturalForm(to);
  Location target{.system = to, .type = t.type, .zoneWidth = t.width, .zone = toZone};
  const int r = TransformPointAnyZone({.system = from, .type = f.type, .zoneWidth = f.width, .zone = fromZone}, &target,
                                      &point->p.x, &point->p.y, &point->p.h);
  point->zone = target.zone;
  return r;
}

// Points across Bulgaria (ETRS89), and points near the sites (Sofia; the
// NHRAO and AEC sites by Kozloduy).
const Pt kCountry[] = {{41.50, 23.30, 0},   {41.90, 25.40, 350}, {42.15, 23.55, 900}, {42.70, 23.30, 600},
                       {43.20, 27.90, 40},  {43.80, 22.90, 120}, {43.95, 26.95, 60},  {42.45, 27.40, 20},
                       {42.30, 22.75, 700}, {43.55, 23.60, 150}};
const Pt kSofia[] = {{42.69, 23.32, 550}, {42.66, 23.38, 600}};
const Pt kSites[] = {{43.78, 23.83, 30}, {43.80, 23.86, 35}, {43.76, 23.87, 40}};

// A point of the system made from a geographic ETRS89 (or, for the sites,
// BGS2005) point; false when it cannot be had.
bool MakePoint(int system, const Pt& g, Located* out) {
  out->p = {g.x * kDeg, g.y * kDeg, g.h};
  const bool site = system == CS_NHRAO || system == CS_AEC;
  const int base = site ? CS_BGS2005 : CS_ETRS89;
  if (system == base) {
    out->zone = NO_VALUE;
    return true;
  }
  const Form t = NaturalForm(system);
  int zone = NO_VALUE;
  if (TransformPoint(base, CT_BL, NO_VALUE, system, t.type, t.width, NO_VALUE, &zone, 0, &out->p.x, &out->p.y,
                     &out->p.h, true) != 0)
    return false;
  out->zone = zone;
  return out->p.x > 0 && out->p.y > 0;
}

// True when a route of the pair runs the Bessel polynomial sets, which exist
// for the 6-degree zone of meridian 21 only.
bool UsesBesselPolynomials(int source, int target) {
  for (int idx : {FindRoute(source, target), FindRoute(target, source)}) {
    if (idx < 0) continue;
    const RouteEntry& e = RouteTable[idx];
    for (std::uint64_t v = 0; v < e.variantCount; ++v)
      for (std::uint64_t i = 0; i < e.variants[v].stepCount; ++i) {
        const int step = std::abs(e.variants[v].steps[i]);
        if (step == TR_42_Bessel || step == TR_4283_Bessel) return true;
      }
  }
  return false;
}

std::vector<Located> PointsFor(int source, int target) {
  std::vector<Located> out;
  const bool westOnly = UsesBesselPolynomials(source, target);
  auto add = [&](const auto& list) {
    for (const Pt& g : list) {
      Located l{};
      if (westOnly && g.y > 23.9) continue;
      if (MakePoint(source, g, &l)) out.push_back(l);
    }
  };
  if (source == CS_NHRAO || source == CS_AEC || target == CS_NHRAO || target == CS_AEC)
    add(kSites);
  else if (source == CS_SOFIA || target == CS_SOFIA)
    add(kSofia);
  else
    add(kCountry);
  return out;
}

// ---- result codes ----

// Non-finite input passed, a height of -1 failed, Bessel sets east of 24 E had no code of their own.
TEST_F(TransformPointTest, ResultCodesAndInvalidatedPoints) {
  struct Case {
    const char* what;
    int from, fromType, fromWidth, fromZone;
    int to, toType, toWidth, toZone;
    bool autoZone;
    double x, y, h;
    int result;
  };
  const double lat = 42.5 * kDeg, lon = 25.0 * kDeg;
  const Case cases[] = {
      {"x zero", CS_1930, CT_XY, ZW_3DEGREE, 24, CS_1950, CT_XY, ZW_3DEGREE, 24, false, 0, 8500000, 5, 14},
      {"y negative", CS_1930, CT_XY, ZW_3DEGREE, 24, CS_1950, CT_XY, ZW_3DEGREE, 24, false, 4700000, -5, 0, 14},
      {"x NaN", CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE, false, kNaN, lon, 5, 14},
      {"y infinite", CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE, false, lat, kInf, 5,
       14},
      {"h NaN", CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE, false, lat, lon, kNaN, 14},
      {"OTHER to 1930", CS_OTHER, CT_XY, ZW_3DEGREE, 24, CS_1930, CT_XY, ZW_3DEGREE, 24, false, 4700000, 8500000, 5, 2},
      {"SOFIA to BESSEL", CS_SOFIA, CT_XY, ZW_3DEGREE, 24, CS_BESSEL, CT_BL, NO_VALUE, NO_VALUE, false, 20000, 100000,
       5, 2},
      {"NHRAO to itself in another type (no ellipsoid)", CS_NHRAO, CT_XY, NO_VALUE, NO_VALUE, CS_NHRAO, CT_BL, NO_VALUE,
       NO_VALUE, false, 100, 100, 5, 2},
      {"1970 target without a zone", CS_1970, CT_XY, ZW_3DEGREE, 3, CS_1970, CT_XY, ZW_3DEGREE, NO_VALUE, false,
       4724463.651, 8500000, 5, kZone1970Unknown},
      {"1970 unknown zone", CS_1970, CT_XY, ZW_3DEGREE, 3, CS_1970, CT_XY, ZW_3DEGREE, 4, false, 4724463.651, 8500000,
       5, kZone1970Unknown},
      {"1970 source outside the box", CS_1970, CT_XY, ZW_3DEGREE, 3, CS_1970, CT_XY, ZW_3DEGREE, 5, false, 4950000,
       8500000, 5, kZone1970OutsideBox},
      {"into 1970 outside the box", CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_1970, CT_XY, ZW_3DEGREE, 3, false,
       40.0 * kDeg, lon, 5, 1},
      {"into 1970 without a zone", CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_1970, CT_XY, ZW_3DEGREE, NO_VALUE, false,
       lat, lon, 5, 1},
      {"no zone for the plane point", CS_1942, CT_XY, ZW_6DEGREE, NO_VALUE, CS_1942, CT_XY, ZW_3DEGREE, NO_VALUE, false,
       4700000, 500000, 5, 2},
      {"Bessel polynomials east of 24 degrees: no parameter block", CS_1942_83, CT_XY, ZW_6DEGREE, 27, CS_BESSEL, CT_BL,
       NO_VALUE, NO_VALUE, false, 4785416.59, 5573149.82, 5, PR_NO_PARAMETER_BLOCK},
      {"Bessel polynomials east of 24 degrees, reverse", CS_BESSEL, CT_XY, ZW_6DEGREE, 27, CS_1942, CT_XY, ZW_6DEGREE,
       27, false, 4785416.59, 5573149.82, 5, PR_NO_PARAMETER_BLOCK},
      {"height -1 is no failure mark, but x = 0 is", CS_1950, CT_XY, ZW_3DEGREE, 24, CS_1942, CT_XY, ZW_3DEGREE, 24,
       false, 0, 8442643.3415, -1, 14},
      {"1970 has plane coordinates only (target)", CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_1970, CT_BL, NO_VALUE,
       NO_VALUE, true, lat, lon, 5, 2},
      {"1970 has plane coordinates only (source)", CS_1970, CT_BL, NO_VALUE, NO_VALUE, CS_ETRS89, CT_BL, NO_VALUE,
       NO_VALUE, false, lat, lon, 5, 2},
      {"Sofia has plane coordinates only", CS_SOFIA, CT_XY, ZW_3DEGREE, 24, CS_SOFIA, CT_BL, NO_VALUE, NO_VALUE, false,
       49714.0696, 42643.3415, 600, 2},
      {"Sofia geographic source", CS_SOFIA, CT_BL, NO_VALUE, NO_VALUE, CS_1950, CT_BL, NO_VALUE, NO_VALUE, false, lat,
       lon, 600, 2},
      {"a site has plane coordinates only", CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE, CS_NHRAO, CT_BL, NO_VALUE, NO_VALUE,
       false, lat, lon, 5, 2},
      {"site coordinates are finite", CS_NHRAO, CT_XY, NO_VALUE, NO_VALUE, CS_1970, CT_XY, ZW_3DEGREE, 3, false, kNaN,
       -5, 5, 14},
      {"plane target without zone width", CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_ETRS89, CT_XY, NO_VALUE, NO_VALUE,
       false, lat, lon, 5, 1},
  };
  for (const Case& c : cases) {
    for (double h : {c.h, 0.0}) {
      if (std::isnan(c.h) && h == 0.0) continue;  // the NaN height is what is tested
      double x = c.x, y = c.y, hh = h;
      int zone = c.toZone;
      EXPECT_EQ(TransformPoint(c.from, c.fromType, c.fromWidth, c.to, c.toType, c.toWidth, c.fromZone, &zone, 0, &x, &y,
                               &hh, c.autoZone),
                c.result)
          << c.what;
      EXPECT_EQ(x, -1.0) << c.what;
      EXPECT_EQ(y, -1.0) << c.what;
      EXPECT_EQ(hh, h == 0.0 ? 0.0 : -1.0) << c.what;
      EXPECT_EQ(zone, c.toZone) << c.what;  // left alone on failure
    }
  }
}

// A height of exactly -1 is a height like any other; a site's coordinates
// may be negative and read back; UTM to UTM into a neighbouring zone goes as
// geographic to UTM does; the cadastral system's geographic coordinates are
// those of its datum, and the cadastral plane reads back.
// A height of exactly -1 failed, negative site coordinates were refused, UTM to UTM had its own limit.
TEST_F(TransformPointTest, RequestedFormsAreAnsweredOrRefused) {
  // Height -1 through a plane route: the point moves, the height stays.
  double x = 4729714.0696, y = 8442643.3415, h = -1.0;
  int zone = 24;
  ASSERT_EQ(TransformPoint(CS_1950, CT_XY, ZW_3DEGREE, CS_1942, CT_XY, ZW_3DEGREE, 24, &zone, 0, &x, &y, &h, false), 0);
  EXPECT_EQ(h, -1.0);
  double x2 = 4729714.0696, y2 = 8442643.3415, h2 = -1.001;
  zone = 24;
  ASSERT_EQ(TransformPoint(CS_1950, CT_XY, ZW_3DEGREE, CS_1942, CT_XY, ZW_3DEGREE, 24, &zone, 0, &x2, &y2, &h2, false),
            0);
  EXPECT_NEAR(x, x2, 1e-6);
  EXPECT_NEAR(y, y2, 1e-6);

  // Site coordinates south-west of the site origin are negative; they read back.
  for (int site : {CS_NHRAO, CS_AEC}) {
    const Pt start{42.0237 * kDeg, 24.8730 * kDeg, 0.0};
    Located p{start, NO_VALUE};
    int none = NO_VALUE;
    ASSERT_EQ(TransformPoint(CS_BGS2005, CT_BL, NO_VALUE, site, CT_XY, NO_VALUE, NO_VALUE, &none, 0, &p.p.x, &p.p.y,
                             &p.p.h, true),
              0);
    EXPECT_LT(p.p.x, 0.0);
    none = NO_VALUE;
    ASSERT_EQ(TransformPoint(site, CT_XY, NO_VALUE, CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE, &none, 0, &p.p.x, &p.p.y,
                             &p.p.h, true),
              0)
        << site;
    EXPECT_LT(Distance(CT_BL, start, p.p), 0.01) << site;
  }

  // UTM 35 to UTM 34 gives what geographic to UTM 34 gives (PROJ, case 2).
  int rows = 0;
  for (const auto& r : kxtest::ReadCsvRows("route/end_to_end_proj.csv")) {
    if (r[0] != 2) continue;
    double n = r[1] * kDeg, e = r[2] * kDeg, hh = r[3];
    int utm = 35;
    ASSERT_EQ(TransformPoint(CS_ETRS89, CT_BL, NO_VALUE, CS_ETRS89, CT_UTM, ZW_6DEGREE, NO_VALUE, &utm, 0, &n, &e, &hh,
                             false),
              0);
    utm = 34;
    ASSERT_EQ(
        TransformPoint(CS_ETRS89, CT_UTM, ZW_6DEGREE, CS_ETRS89, CT_UTM, ZW_6DEGREE, 35, &utm, 0, &n, &e, &hh, false),
        0)
        << r[1] << " " << r[2];
    EXPECT_EQ(utm, 34);
    EXPECT_LT(std::hypot(n - r[4], e - r[5]), 0.001);
    ++rows;
  }
  EXPECT_GT(rows, 0);
  // A point well east in zone 35, into zone 34 (easting beyond 900,000).
  double n = 4705293.0797, e = 500000.0, hh = 0.0;
  int utm = 34;
  ASSERT_EQ(
      TransformPoint(CS_ETRS89, CT_UTM, ZW_6DEGREE, CS_ETRS89, CT_UTM, ZW_6DEGREE, 35, &utm, 0, &n, &e, &hh, false), 0);
  EXPECT_NEAR(n, 4722768.6087, 0.001);
  EXPECT_NEAR(e, 993075.7228, 0.001);

  // The Sofia plane has one zone: to itself a point stays as it is.
  x = 49714.0696, y = 42643.3415, h = 600.0;
  zone = NO_VALUE;
  ASSERT_EQ(TransformPoint(CS_SOFIA, CT_XY, ZW_3DEGREE, CS_SOFIA, CT_XY, ZW_6DEGREE, 24, &zone, 0, &x, &y, &h, false),
            0);
  EXPECT_EQ(x, 49714.0696);
  EXPECT_EQ(y, 42643.3415);
  EXPECT_EQ(zone, 24);

  // The cadastral system: geographic coordinates of its datum in radians,
  // its plane (CT_XY or CT_CAD) the Lambert coordinates, and both read back.
  const Pt g{42.5 * kDeg, 23.0 * kDeg, 100.0};
  Pt bgs = g;
  zone = NO_VALUE;
  ASSERT_EQ(TransformPoint(CS_ETRS89, CT_BL, NO_VALUE, CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE, &zone, 0, &bgs.x, &bgs.y,
                           &bgs.h, false),
            0);
  for (int type : {CT_BL, CT_XY, CT_CAD, CT_UTM}) {
    Pt p = g;
    zone = NO_VALUE;
    ASSERT_EQ(TransformPoint(CS_ETRS89, CT_BL, NO_VALUE, CS_BGSLAMBERT, type, NO_VALUE, NO_VALUE, &zone, 0, &p.x, &p.y,
                             &p.h, false),
              0)
        << type;
    if (type == CT_BL) {
      EXPECT_LT(Distance(CT_BL, p, bgs), 1e-6);
    } else if (type == CT_XY || type == CT_CAD) {
      EXPECT_NEAR(p.x, 4710215.2157, 0.01) << type;
    } else {
      EXPECT_EQ(zone, 34);
    }
    const int from = zone;
    zone = NO_VALUE;
    ASSERT_EQ(TransformPoint(CS_BGSLAMBERT, type, NO_VALUE, CS_ETRS89, CT_BL, NO_VALUE, from, &zone, 0, &p.x, &p.y,
                             &p.h, false),
              0)
        << type;
    EXPECT_LT(Distance(CT_BL, p, g), 0.001) << type;
  }
}

// A geocentric point through the Bessel polynomial sets: its ellipsoidal
// height moves onto the other ellipsoid with the change of the Bessel to
// Krassowsky record (about -0.2 m), so the polynomial route and the
// seven-parameter route agree in space within the spread of the two Bessel
// fits and in height within 6 cm (measured 0.2-5.4 cm; without the change
// 0.1-0.6 m).
// The route goes through ETRS89 with set 0 of the Bessel records: the
// default set 2, with its scale of 54 ppm, puts the height 46 m higher.
// A geocentric point's height did not follow it through the datum step of the polynomial sets.
TEST_F(TransformPointTest, GeocentricPointsKeepTheirHeightThroughThePolynomialSets) {
  const int idx = FindRoute(CS_BESSEL, CS_1942_83);
  ASSERT_GE(idx, 0);
  TransitionSettings[TR_Bessel_WGS84 - 1].set = 0;
  for (const Pt& g : kCountry) {
    if (g.y > 23.9) continue;  // the Bessel sets exist in the west only
    Located start{};
    ASSERT_TRUE(MakePoint(CS_BESSEL, g, &start));
    double X = start.p.x, Y = start.p.y, Z = start.p.h;
    int type = CT_BL, width = NO_VALUE, zone = NO_VALUE;
    ASSERT_EQ(ConvertCoordinateType(CS_BESSEL, &type, &width, CT_XYZ, NO_VALUE, &zone, NO_VALUE, &X, &Y, &Z), 0);
    Pt results[2];
    for (int v : {0, 1}) {  // -6 (polynomial set 7) and 10 -7 (seven parameters)
      RouteTable[idx].selected = v;
      results[v] = {X, Y, Z};
      int target = NO_VALUE;
      ASSERT_EQ(TransformPoint(CS_BESSEL, CT_XYZ, NO_VALUE, CS_1942_83, CT_XYZ, NO_VALUE, NO_VALUE, &target, 0,
                               &results[v].x, &results[v].y, &results[v].h, false),
                0);
    }
    EXPECT_LT(Distance(CT_XYZ, results[0], results[1]), 15.0) << g.x << " " << g.y;
    double heights[2];
    for (int v : {0, 1}) {
      type = CT_XYZ, width = NO_VALUE, zone = NO_VALUE;
      ASSERT_EQ(ConvertCoordinateType(CS_1942_83, &type, &width, CT_BL, NO_VALUE, &zone, NO_VALUE, &results[v].x,
                                      &results[v].y, &results[v].h),
                0);
      heights[v] = results[v].h;
    }
    EXPECT_NEAR(heights[0], heights[1], 0.06) << g.x << " " << g.y;
  }
}

TEST_F(TransformPointTest, NothingToDo) {
  // No source system: nothing changes, even with x = 0.
  double x = 0, y = 8500000, h = 7;
  int zone = 24;
  EXPECT_EQ(TransformPoint(NO_VALUE, CT_XY, ZW_3DEGREE, CS_1950, CT_XY, ZW_3DEGREE, 24, &zone, 0, &x, &y, &h, true), 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 8500000);
  EXPECT_EQ(h, 7);
  // Same system, type, width and zone: the point is returned as it is.
  x = 4700000.123456789;
  y = 8512345.987654321;
  EXPECT_EQ(TransformPoint(CS_1930, CT_XY, ZW_3DEGREE, CS_1930, CT_XY, ZW_3DEGREE, 24, &zone, 0, &x, &y, &h, false), 0);
  EXPECT_EQ(x, 4700000.123456789);
  EXPECT_EQ(y, 8512345.987654321);
  EXPECT_EQ(zone, 24);
  // A site system to itself.
  zone = NO_VALUE;
  EXPECT_EQ(TransformPoint(CS_NHRAO, CT_XY, NO_VALUE, CS_NHRAO, CT_XY, NO_VALUE, NO_VALUE, &zone, 0, &x, &y, &h, false),
            0);
  EXPECT_EQ(x, 4700000.123456789);
}

TEST_F(TransformPointTest, IsValidAndInvalidate) {
  EXPECT_TRUE(IsValidPoint(1, 2, 3));
  EXPECT_TRUE(IsValidPoint(kNaN, 2, 3));
  EXPECT_FALSE(IsValidPoint(-1, 2, 3));
  EXPECT_FALSE(IsValidPoint(1, -1, 3));
  EXPECT_FALSE(IsValidPoint(1, 2, -1));
  double x = 5, y = 6, h = kNaN;
  InvalidatePoint(&x, &y, &h);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, -1);
  EXPECT_EQ(h, -1);
  h = 0.0;
  InvalidatePoint(&x, &y, &h);
  EXPECT_EQ(h, 0.0);
}

// ---- steps and methods ----

// The 1930 shift's method 2 ran in reverse, and unknown methods relabelled radians instead of failing.
TEST_F(TransformPointTest, MethodsWithoutAnInverseOrUnknownFail) {
  struct Case {
    int step, method;
    int from, to;
  };
  // Reverse 1930 fits (method 1 and 2), and a method the step does not know.
  const Case cases[] = {
      {TR_30_50, 1, CS_1950, CS_1930},
      {TR_30_50, 2, CS_1950, CS_1930},
      {TR_30_50, 7, CS_1930, CS_1950},
      {TR_50_70, 1, CS_1950, CS_1970},
      {TR_50_42, 3, CS_1950, CS_1942},
      {TR_50_4283, 1, CS_1942_83, CS_1950},
      {TR_42_Bessel, 1, CS_1942, CS_BESSEL},
      {TR_42_4283, 2, CS_1942, CS_1942_83},
      {TR_4283_Bessel, 2, CS_1942_83, CS_BESSEL},
      {TR_4283_WGS84, 1, CS_1942_83, CS_ETRS89},
      {TR_50_Sofijska, 1, CS_1950, CS_SOFIA},
      {TR_Bessel_WGS84, 1, CS_BESSEL, CS_ETRS89},
      {TR_4283_BGS2005, 1, CS_1942_83, CS_BGS2005},
      {TR_50_BGS2005, 1, CS_1950, CS_BGS2005},
      {TR_BULREF_BGS2005, 1, CS_ETRS89, CS_BGS2005},
      {TR_BGS2005_LAMBERT, 1, CS_BGS2005, CS_BGSLAMBERT},
  };
  for (const Case& c : cases) {
    ResetRouteTables();
    Located p{};
    ASSERT_TRUE(MakePoint(c.from, c.from == CS_SOFIA ? kSofia[0] : Pt{42.6, 24.5, 100}, &p)) << c.from;
    // The direct step of the pair only.
    RouteEntry& e = RouteTable[FindRoute(c.from, c.to)];
    TransitionSettings[c.step - 1].method = c.method;
    for (std::uint64_t v = 0; v < e.variantCount; ++v) {
      if (e.variants[v].stepCount != 1) continue;
      e.selected = static_cast<int>(v);
      const Form f = NaturalForm(c.from);
      int type = f.type, width = f.width, zone = p.zone;
      bool flag = true;
      double x = p.p.x, y = p.p.y, h = p.p.h;
      const int step = e.variants[v].steps[0];
      EXPECT_EQ(ApplyTransitionStep(step, &type, &width, &zone, CT_BL, NO_VALUE, 5, &x, &y, &h, &flag), STEP_NO_INVERSE)
          << "step " << step << " method " << c.method;
      EXPECT_EQ(Move(c.from, p.zone, c.to, &p, 5), PR_STEP_FAILED) << "step " << step << " method " << c.method;
    }
  }
}

// The four 1930 to 1950 methods take their zone from the point; a 1930 point
// west of 22.5 degrees is shifted in the zone of meridian 24, where the plane
// formulas are defined.
// 1930 points west of meridian 24 or east of 27 were shifted outside the zone their fits hold in.
TEST_F(TransformPointTest, Shift1930To1950MethodsAgreeAlsoAtTheWesternBorder) {
  for (const Pt& g : {Pt{43.95, 22.40, 0}, Pt{42.20, 22.45, 0}, Pt{42.70, 23.30, 0}, Pt{43.20, 27.90, 0}}) {
    std::vector<Located> results;
    for (int method : {0, 1, 2, 3}) {
      ResetRouteTables();
      Located p{};
      ASSERT_TRUE(MakePoint(CS_1930, g, &p));
      TransitionSettings[TR_30_50 - 1].method = method;
      int zone = NO_VALUE;
      ASSERT_EQ(TransformPoint(CS_1930, CT_XY, ZW_3DEGREE, CS_1950, CT_BL, NO_VALUE, p.zone, &zone, 0, &p.p.x, &p.p.y,
                               &p.p.h, false),
                0)
          << method;
      results.push_back(p);
    }
    for (std::size_t m = 1; m < results.size(); ++m)
      EXPECT_LT(Distance(CT_BL, results[0].p, results[m].p), 0.11) << g.x << " " << g.y << " method " << m;
  }
}

// ---- zones ----

// The zone a point went to was not written back on success.
TEST_F(TransformPointTest, TheZoneUsedIsWrittenBack) {
  struct Case {
    int to, type, width, zone;
    double latDeg, lonDeg;
    int expected;
  };
  const Case cases[] = {
      {CS_ETRS89, CT_UTM, ZW_6DEGREE, NO_VALUE, 42.7, 23.3, 34},
      {CS_ETRS89, CT_UTM, ZW_6DEGREE, NO_VALUE, 42.7, 25.3, 35},
      {CS_1950, CT_XY, ZW_3DEGREE, NO_VALUE, 42.7, 23.3, 24},
      {CS_1942, CT_XY, ZW_6DEGREE, NO_VALUE, 42.7, 26.3, 27},
      {CS_1970, CT_XY, ZW_3DEGREE, NO_VALUE, 43.21, 27.91, 7},  // automatic: Varna
      {CS_1970, CT_XY, ZW_3DEGREE, NO_VALUE, 42.02, 23.10, 9},  // automatic: Blagoevgrad
      {CS_1970, CT_XY, ZW_3DEGREE, 5, 42.50, 27.47, 5},
      {CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE, 42.7, 23.3, NO_VALUE},
  };
  for (const Case& c : cases) {
    double x = c.latDeg * kDeg, y = c.lonDeg * kDeg, h = 10;
    int zone = c.zone;
    ASSERT_EQ(TransformPoint(CS_ETRS89, CT_BL, NO_VALUE, c.to, c.type, c.width, NO_VALUE, &zone, 0, &x, &y, &h, true),
              0);
    EXPECT_EQ(zone, c.expected) << c.latDeg << " " << c.lonDeg;
  }
}

// The automatic 1970 zone a point went to was not written back.
TEST_F(TransformPointTest, AutomaticZoneOfThe1970System) {
  // A 1970 point of zone 5 (Burgas) into 1970 with the automatic zone stays in 5.
  Located burgas{};
  ASSERT_TRUE(MakePoint(CS_1970, {42.50, 27.47, 0}, &burgas));
  EXPECT_EQ(burgas.zone, 5);
  Located again = burgas;
  int zone = NO_VALUE;
  ASSERT_EQ(TransformPoint(CS_1970, CT_XY, ZW_3DEGREE, CS_1970, CT_XY, ZW_3DEGREE, 5, &zone, 0, &again.p.x, &again.p.y,
                           &again.p.h, true),
            0);
  EXPECT_EQ(zone, 5);
  EXPECT_LT(Distance(CT_XY, burgas.p, again.p), 0.001);

  // The same point into zone 9 and back to 5, the way between the zones
  // (Burgas lies far outside zone 9's area: the checked route refuses it).
  Located other = burgas;
  EXPECT_EQ(Move(CS_1970, 5, CS_1970, &other, 9), PR_1970_OUTSIDE_BOX);
  other = burgas;
  ASSERT_EQ(MoveAnyZone(CS_1970, 5, CS_1970, &other, 9), 0);
  EXPECT_EQ(other.zone, 9);
  EXPECT_GT(Distance(CT_XY, burgas.p, other.p), 1000.0);
  Located refused = other;
  EXPECT_EQ(Move(CS_1970, 9, CS_1970, &refused, 5), PR_1970_OUTSIDE_BOX);
  ASSERT_EQ(MoveAnyZone(CS_1970, 9, CS_1970, &other, 5), 0);
  // Zone 9's series, far from its origin, bring back about a centimetre.
  EXPECT_LT(Distance(CT_XY, burgas.p, other.p), 0.015);

  // A 1970 point in Serbia, west of every zone area, lies outside its own
  // zone 3 before any zone is looked for (once it went on and failed only
  // for want of a target zone).
  double x = 43.5 * kDeg, y = 22.1 * kDeg, h = 1;
  ASSERT_EQ(Convert1970Zone(kZone1970Forward, 3, &x, &y), 0);
  zone = NO_VALUE;
  EXPECT_EQ(TransformPoint(CS_1970, CT_XY, ZW_3DEGREE, CS_1970, CT_XY, ZW_3DEGREE, 3, &zone, 0, &x, &y, &h, true),
            PR_1970_OUTSIDE_BOX);
  EXPECT_EQ(zone, NO_VALUE);
}

// ---- the site systems ----

// NHRAO and AEC points were rotated without first going into zone 3.
TEST_F(TransformPointTest, SiteSystemsGoThroughZone3) {
  for (const Pt& g : kSites) {
    for (int site : {CS_NHRAO, CS_AEC}) {
      // BGS2005 to the site equals BGS2005 to 1970 zone 3 and the site rotation.
      Located viaZone3{{g.x * kDeg, g.y * kDeg, g.h}, 0};
      int zone = 3;
      ASSERT_EQ(TransformPoint(CS_BGS2005, CT_BL, NO_VALUE, CS_1970, CT_XY, ZW_3DEGREE, NO_VALUE, &zone, 0,
                               &viaZone3.p.x, &viaZone3.p.y, &viaZone3.p.h, false),
                0);
      Located zone3 = viaZone3;
      site == CS_NHRAO ? RotateNhrao(1, &viaZone3.p.x, &viaZone3.p.y) : RotateAec(1, &viaZone3.p.x, &viaZone3.p.y);
      Located direct{};
      ASSERT_TRUE(MakePoint(site, g, &direct)) << site;
      EXPECT_LT(Distance(CT_XY, direct.p, viaZone3.p), 1e-6);

      // From another 1970 zone the point is first brought into zone 3 (the
      // sites lie in zone 3's area only: the way between the zones).
      Located zone9 = zone3;
      ASSERT_EQ(MoveAnyZone(CS_1970, 3, CS_1970, &zone9, 9), 0);
      Located refused = zone9;
      EXPECT_EQ(Move(CS_1970, 9, site, &refused), PR_1970_OUTSIDE_BOX);
      ASSERT_EQ(MoveAnyZone(CS_1970, 9, site, &zone9, NO_VALUE), 0);
      EXPECT_LT(Distance(CT_XY, direct.p, zone9.p), 0.002);

      // The site to 1970 ends in the requested zone, or in zone 3 without one.
      Located back = direct;
      EXPECT_EQ(Move(site, NO_VALUE, CS_1970, &back, 9), PR_1970_OUTSIDE_BOX);
      back = direct;
      ASSERT_EQ(MoveAnyZone(site, NO_VALUE, CS_1970, &back, 9), 0);
      EXPECT_EQ(back.zone, 9);
      Located zone9Again = zone3;
      ASSERT_EQ(MoveAnyZone(CS_1970, 3, CS_1970, &zone9Again, 9), 0);
      EXPECT_LT(Distance(CT_XY, back.p, zone9Again.p), 0.002);
      back = direct;
      int none = NO_VALUE;
      ASSERT_EQ(TransformPoint(site, CT_XY, NO_VALUE, CS_1970, CT_XY, ZW_3DEGREE, NO_VALUE, &none, 0, &back.p.x,
                               &back.p.y, &back.p.h, false),
                0);
      EXPECT_EQ(none, 3);
      EXPECT_LT(Distance(CT_XY, back.p, zone3.p), 1e-6);
    }
  }
}

// ---- routes ----

// Routes through the Bessel system: the plane polynomial sets (steps 5 and 6)
// and the seven-parameter way (step 10) are two different fits of the Bessel
// plane (scale 1.0); they disagree by 0.06 to 10.5 m at the test points west
// of 24 degrees (the grid test measures the whole west). These pairs have
// variants of both kinds.
constexpr double kBesselSpread = 15.0;
const std::map<std::pair<int, int>, double> kVariantSpread = {
    {{CS_1930, CS_BESSEL}, kBesselSpread},    {{CS_1950, CS_BESSEL}, kBesselSpread},
    {{CS_1970, CS_BESSEL}, kBesselSpread},    {{CS_1942, CS_BESSEL}, kBesselSpread},
    {{CS_1942_83, CS_BESSEL}, kBesselSpread}, {{CS_BGS2005, CS_BESSEL}, kBesselSpread},
    {{CS_BESSEL, CS_1930}, kBesselSpread},    {{CS_BESSEL, CS_1950}, kBesselSpread},
    {{CS_BESSEL, CS_1970}, kBesselSpread},    {{CS_BESSEL, CS_1942}, kBesselSpread},
    {{CS_BESSEL, CS_1942_83}, kBesselSpread}, {{CS_BESSEL, CS_SOFIA}, kBesselSpread},
    {{CS_BESSEL, CS_BGS2005}, kBesselSpread}, {{CS_BESSEL, CS_BGSLAMBERT}, kBesselSpread},
};

// Round trips that do not come back within 5 mm, with the measured worst case:
// the 1930 plane shift takes its reverse corrections at the 1950 point (4.1 cm);
// the Bessel seven-parameter record runs back as the negated record (3.3 cm);
// between 1942 or 1942/83 and Bessel the default routes differ in the two
// directions, polynomials one way and seven parameters the other (10.5 m).
double RoundTripBound(int s, int t) {
  const auto either = [&](int a, int b) { return (s == a && t == b) || (s == b && t == a); };
  if (either(CS_1942, CS_BESSEL) || either(CS_1942_83, CS_BESSEL)) return kBesselSpread;
  if (s == CS_1930 || t == CS_1930) return 0.05;
  if (s == CS_BESSEL || t == CS_BESSEL) return 0.04;
  return 0.005;
}

// Every variant of a pair agrees with the default within the summed
// accuracies of both routes' steps plus 1 m, but for the Bessel pairs above.
// The Bessel plane had scale 0.9999, so its two routes differed by about 475 m.
TEST_F(TransformPointTest, RouteVariantsAgreeWithTheDefault) {
  for (int s = 0; s < kCoordSystemCount; ++s)
    for (int t = 0; t < kCoordSystemCount; ++t) {
      const int idx = FindRoute(s, t);
      if (idx < 0 || RouteTable[idx].variantCount < 2) continue;
      const int def = RouteTable[idx].selected;
      auto accuracy = [&](int v) {
        double sum = 0.0;
        const RouteVariant& rv = RouteTable[idx].variants[v];
        for (std::uint64_t i = 0; i < rv.stepCount; ++i) sum += GetTransitionAccuracy(rv.steps[i]);
        return sum;
      };
      const auto points = PointsFor(s, t);
      ASSERT_FALSE(points.empty()) << s << " " << t;
      for (const Located& start : points) {
        RouteTable[idx].selected = def;
        Located ref = start;
        ASSERT_EQ(Move(s, start.zone, t, &ref), 0) << s << " -> " << t;
        for (int v = 0; v < static_cast<int>(RouteTable[idx].variantCount); ++v) {
          if (v == def) continue;
          RouteTable[idx].selected = v;
          Located other = start;
          ASSERT_EQ(Move(s, start.zone, t, &other, ref.zone), 0) << s << " -> " << t << " variant " << v;
          const double d = Distance(NaturalForm(t).type, ref.p, other.p);
          const auto known = kVariantSpread.find({s, t});
          const double bound = known != kVariantSpread.end() ? known->second : accuracy(def) + accuracy(v) + 1.0;
          EXPECT_LT(d, bound) << s << " -> " << t << " variant " << v;
        }
        RouteTable[idx].selected = def;
      }
    }
}

// Round trips A to B to A over the default routes, within 5 mm but for the
// pairs of RoundTripBound.
// The Bessel plane had scale 0.9999, so round trips through it came back about 475 m off.
TEST_F(TransformPointTest, RoundTripsThroughEveryRoutedPair) {
  for (int s = 0; s < kCoordSystemCount; ++s)
    for (int t = 0; t < kCoordSystemCount; ++t) {
      if (s == t || FindRoute(s, t) < 0 || FindRoute(t, s) < 0) continue;
      double worst = 0.0;
      for (const Located& start : PointsFor(s, t)) {
        Located p = start;
        ASSERT_EQ(Move(s, start.zone, t, &p), 0) << s << " -> " << t;
        ASSERT_EQ(Move(t, p.zone, s, &p, start.zone), 0) << t << " -> " << s;
        worst = std::max(worst, Distance(NaturalForm(s).type, start.p, p.p));
      }
      EXPECT_LT(worst, RoundTripBound(s, t)) << s << " -> " << t << " -> " << s;
    }
}

// ---- against PROJ ----

// Geocentric points lost their full 3-D position in a datum step and came out away from PROJ's.
TEST_F(TransformPointTest, WholeTransformationsAgreeWithProj) {
  struct Case {
    int from, fromType, fromWidth, fromZone;
    int to, toType, toWidth, toZone;
  };
  const std::map<int, Case> cases = {
      {1, {CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_ETRS89, CT_UTM, ZW_6DEGREE, 35}},
      {2, {CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_ETRS89, CT_UTM, ZW_6DEGREE, 34}},
      {3, {CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_ETRS89, CT_XYZ, NO_VALUE, NO_VALUE}},
      {4, {CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE}},
      {5, {CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_BGS2005, CT_CAD, NO_VALUE, NO_VALUE}},
      {6, {CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_BGS2005, CT_UTM, ZW_6DEGREE, 35}},
      {7, {CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_BGSLAMBERT, CT_XY, NO_VALUE, NO_VALUE}},
      {8, {CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_BGS2005, CT_XYZ, NO_VALUE, NO_VALUE}},
      {9, {CS_1942_83, CT_XY, ZW_6DEGREE, 27, CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE}},
      {10, {CS_1942_83, CT_XY, ZW_6DEGREE, 21, CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE}},
      // A geocentric point keeps its whole position through the datum step.
      {11, {CS_BESSEL, CT_XYZ, NO_VALUE, NO_VALUE, CS_ETRS89, CT_XYZ, NO_VALUE, NO_VALUE}},
      {12, {CS_1942_83, CT_XYZ, NO_VALUE, NO_VALUE, CS_BGS2005, CT_XYZ, NO_VALUE, NO_VALUE}},
  };
  const auto rows = kxtest::ReadCsvRows("route/end_to_end_proj.csv");
  std::map<int, int> seen;
  for (const auto& r : rows) {
    const Case& c = cases.at(static_cast<int>(r[0]));
    double x = r[1], y = r[2], h = r[3];
    if (c.fromType == CT_BL) {
      x *= kDeg;
      y *= kDeg;
    }
    int zone = c.toZone;
    ASSERT_EQ(TransformPoint(c.from, c.fromType, c.fromWidth, c.to, c.toType, c.toWidth, c.fromZone, &zone, 0, &x, &y,
                             &h, false),
              0)
        << "case " << r[0];
    Pt expected{r[4], r[5], r[6]};
    if (c.toType == CT_BL) {
      expected.x *= kDeg;
      expected.y *= kDeg;
    }
    // One millimetre.
    EXPECT_LT(Distance(c.toType, {x, y, h}, expected), 0.001) << "case " << r[0] << " at " << r[1] << " " << r[2];
    if (c.toType == CT_XYZ) {
      EXPECT_NEAR(h, expected.h, 0.001);
    }
    ++seen[static_cast<int>(r[0])];
  }
  EXPECT_EQ(seen.size(), cases.size());
}

}  // namespace

namespace {

// The country check's geographic coordinates of a point go to the route: with
// them a route gives what it gives without, and a record of another point or
// of another form of the point is never taken for the point.
TEST_F(TransformPointTest, OwnGeographicCoordinatesAreTakenOnlyForTheSamePoint) {
  struct Case {
    Location from, to;
    double x, y, h;
  };
  const Case cases[] = {
      {{.system = CS_BGS2005, .type = CT_UTM, .zoneWidth = ZW_6DEGREE, .zone = 35},
       {.system = CS_BGSLAMBERT, .type = CT_CAD},
       4700000.0,
       400000.0,
       300.0},
      {{.system = CS_1942_83, .type = CT_XY, .zoneWidth = ZW_6DEGREE, .zone = 27},
       {.system = CS_BGS2005, .type = CT_UTM, .zone = 35},
       4700000.0,
       5450000.0,
       300.0},
      {{.system = CS_1950, .type = CT_XY, .zoneWidth = ZW_3DEGREE, .zone = 24},
       {.system = CS_1970, .type = CT_XY},
       4700000.0,
       8500000.0,
       300.0},
      {{.system = CS_ETRS89, .type = CT_XYZ},
       {.system = CS_1942, .type = CT_XY, .zoneWidth = ZW_3DEGREE},
       4250000.0,
       1900000.0,
       4400000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from.system) + " " + std::to_string(c.from.type));
    double x0 = c.x, y0 = c.y, h0 = c.h;
    Location plain = c.to;
    const int r0 = TransformPoint(c.from, &plain, &x0, &y0, &h0, true);
    ASSERT_EQ(r0, PR_DONE);

    // Recorded by a first route, taken by a second one: the same bits.
    OwnGeographic own;
    for (int run = 0; run < 2; ++run) {
      double x = c.x, y = c.y, h = c.h;
      Location to = c.to;
      EXPECT_EQ(TransformPoint(c.from, &to, &x, &y, &h, true, &own), PR_DONE);
      EXPECT_EQ(std::make_tuple(x, y, h, to.zone), std::make_tuple(x0, y0, h0, plain.zone)) << "run " << run;
    }
    ASSERT_TRUE(own.valid);

    // Records whose latitude is 6 m off: taken when they are of this point
    // (the result moves), never when they are of a point 100 m away or of the
    // point in another zone.
    for (int change = 0; change < 3; ++change) {
      OwnGeographic other = own;
      other.lat += 1e-6;
      if (change == 1) other.x += 100.0;
      if (change == 2) other.from.zone = other.from.zone == NO_VALUE ? 21 : NO_VALUE;
      double x = c.x, y = c.y, h = c.h;
      Location to = c.to;
      EXPECT_EQ(TransformPoint(c.from, &to, &x, &y, &h, true, &other), PR_DONE);
      if (change == 0)
        EXPECT_NE(std::make_tuple(x, y), std::make_tuple(x0, y0));
      else
        EXPECT_EQ(std::make_tuple(x, y, h), std::make_tuple(x0, y0, h0)) << "change " << change;
    }
  }
}

}  // namespace
