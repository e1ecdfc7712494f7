// Transition formulas: the 1930 to 1950 methods, the plane polynomial sets,
// the seven-parameter records (against PROJ), the Sofia shift, the site
// rotations and the height offsets (against GRS80 geodesics).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "engine/Angles.h"
#include "engine/CoordinateTypes.h"
#include "engine/CsvRows.h"
#include "engine/Transitions.h"
#include "engine/TransverseMercator.h"
#include "platform/NumberText.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// Rows of a CSV fixture of the transitions, comment lines ('#') skipped.
std::vector<std::vector<double>> ReadCsv(const std::string& name) { return kxtest::ReadCsvRows("transitions/" + name); }

// Distance in metres between two nearby geographic points (radians).
double GroundDistance(double lat1, double lon1, double lat2, double lon2) {
  const double m = MeridianRadius(lat1, kGrs80A, kGrs80F);
  const double n = PrimeVerticalRadius(lat1, kGrs80A, kGrs80F);
  return std::hypot((lat2 - lat1) * m, (lon2 - lon1) * n * std::cos(lat1));
}

struct GeoPoint {
  double latDeg, lonDeg;
};
// Towns across Bulgaria, west to east.
const std::vector<GeoPoint> kTowns = {
    {43.99, 22.88},  // Vidin
    {42.28, 22.69},  // Kyustendil
    {41.39, 23.36},  // Kulata
    {43.41, 23.23},  // Montana
    {42.70, 23.32},  // Sofia
    {42.02, 23.10},  // Blagoevgrad
    {43.42, 24.61},  // Pleven
    {42.14, 24.75},  // Plovdiv
    {41.58, 24.70},  // Smolyan
    {41.65, 25.37},  // Kardzhali
    {43.85, 25.95},  // Ruse
    {42.43, 25.63},  // Stara Zagora
    {43.08, 25.63},  // Veliko Tarnovo
    {41.77, 26.20},  // Svilengrad
    {42.48, 26.50},  // Yambol
    {43.27, 26.92},  // Shumen
    {44.12, 27.26},  // Silistra
    {42.50, 27.47},  // Burgas
    {41.98, 27.53},  // Malko Tarnovo
    {43.21, 27.91},  // Varna
    {43.54, 28.53},  // Shabla
};

// ---------------------------------------------------------------- 1930 to 1950

// 1930 plane coordinates: Hayford, 3-degree zones, scale 0.9999; 1950:
// Krassowsky, scale 1.
struct Zone3 {
  int meridian;
  double falseEasting;
};
constexpr Zone3 kZone24{24, 8500000.0};
constexpr Zone3 kZone27{27, 9500000.0};

TransverseMercatorProjection Projection1930(const Zone3& z) {
  TransverseMercatorProjection tm;
  EXPECT_EQ(tm.SetParameters(kHayfordA, kHayfordF, 0.0, z.meridian * kDeg, z.falseEasting, 0.0, 0.9999), 0);
  return tm;
}
TransverseMercatorProjection Projection1950(const Zone3& z) {
  TransverseMercatorProjection tm;
  EXPECT_EQ(tm.SetParameters(kKrassowskyA, kKrassowskyF, 0.0, z.meridian * kDeg, z.falseEasting, 0.0, 1.0), 0);
  return tm;
}

// The 3-degree zone of a town of the 1930 system.
const Zone3& ZoneOf1930(const GeoPoint& g) { return g.lonDeg <= 25.5 ? kZone24 : kZone27; }

struct PlanePoint {
  double x, y;
};
PlanePoint Plane1930(const Zone3& z, const GeoPoint& g) {
  PlanePoint p{};
  EXPECT_EQ(Projection1930(z).Forward(g.latDeg * kDeg, g.lonDeg * kDeg, &p.y, &p.x), 0);
  return p;
}

// The geographic method carried through the plane coordinates of both systems.
PlanePoint GeographicMethod(const Zone3& z, PlanePoint p) {
  double lat = 0, lon = 0;
  EXPECT_EQ(Projection1930(z).Inverse(p.y, p.x, &lat, &lon), 0);
  EXPECT_EQ(ShiftGeographic1930To1950(kTransitionForward, &lat, &lon), 0);
  PlanePoint q{};
  EXPECT_EQ(Projection1950(z).Forward(lat, lon, &q.y, &q.x), 0);
  return q;
}

// The geographic 1930 shift was not in arc-seconds, and the fit outside zone 24 mixed its units.
TEST(Shift1930To1950, FourMethodsAgreeAcrossBothZones) {
  for (const GeoPoint& g : kTowns) {
    const Zone3& zone = ZoneOf1930(g);
    SCOPED_TRACE(testing::Message() << "zone " << zone.meridian << " at " << g.latDeg << ", " << g.lonDeg);
    const PlanePoint start = Plane1930(zone, g);
    PlanePoint plane = start, linear = start, quadratic = start;
    ASSERT_EQ(ShiftPlane1930To1950(kTransitionForward, zone.meridian, &plane.x, &plane.y), 0);
    ASSERT_EQ(ShiftPlane1930To1950Linear(zone.meridian, &linear.x, &linear.y), 0);
    ASSERT_EQ(ShiftPlane1930To1950Quadratic(zone.meridian, &quadratic.x, &quadratic.y), 0);
    const PlanePoint geographic = GeographicMethod(zone, start);
    // The shift itself is some 360 m; the geographic and plane corrections
    // agree to millimetres everywhere.
    EXPECT_GT(std::hypot(plane.x - start.x, plane.y - start.y), 300.0);
    EXPECT_LT(std::hypot(geographic.x - plane.x, geographic.y - plane.y), 0.01);
    // The two fits hold to 5 cm between 42 and 43.6 degrees north; towards
    // the southern and northern borders they drift by up to 6 cm (linear,
    // quadratic of zone 24) and 11 cm (quadratic of zone 27).
    const double fitTolerance = g.latDeg >= 42.0 && g.latDeg <= 43.6 ? 0.05 : 0.11;
    EXPECT_LT(std::hypot(linear.x - plane.x, linear.y - plane.y), fitTolerance);
    EXPECT_LT(std::hypot(quadratic.x - plane.x, quadratic.y - plane.y), fitTolerance);
  }
}

TEST(Shift1930To1950, ReverseUndoesForward) {
  // Both reverses evaluate their corrections at the 1950 point, some 360 m
  // away: the plane reverse is off by a few centimetres, the geographic one
  // by a few millimetres.
  for (const GeoPoint& g : kTowns) {
    const Zone3& zone = ZoneOf1930(g);
    const PlanePoint start = Plane1930(zone, g);
    PlanePoint p = start;
    ASSERT_EQ(ShiftPlane1930To1950(kTransitionForward, zone.meridian, &p.x, &p.y), 0);
    ASSERT_EQ(ShiftPlane1930To1950(kTransitionReverse, zone.meridian, &p.x, &p.y), 0);
    EXPECT_LT(std::hypot(p.x - start.x, p.y - start.y), 0.05);

    double lat = g.latDeg * kDeg, lon = g.lonDeg * kDeg;
    ShiftGeographic1930To1950(kTransitionForward, &lat, &lon);
    EXPECT_GT(GroundDistance(lat, lon, g.latDeg * kDeg, g.lonDeg * kDeg), 50.0);
    ShiftGeographic1930To1950(kTransitionReverse, &lat, &lon);
    EXPECT_LT(GroundDistance(lat, lon, g.latDeg * kDeg, g.lonDeg * kDeg), 0.005);
  }
}

TEST(Shift1930To1950, PlaneShiftPlacesTheZoneAndAbbreviatedCoordinates) {
  const PlanePoint full = Plane1930(kZone24, {42.7, 24.0});
  PlanePoint expected = full;
  ASSERT_EQ(ShiftPlane1930To1950(kTransitionForward, 24, &expected.x, &expected.y), 0);

  struct Case {
    const char* what;
    int zone;
    double x, y;
  };
  const Case cases[] = {
      {"zone derived from the easting", 0, full.x, full.y},
      {"northing without its leading part", 24, full.x - 4540198.355, full.y},
      {"easting without the false easting", 24, full.x, full.y - 8500000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double x = c.x, y = c.y;
    ASSERT_EQ(ShiftPlane1930To1950(kTransitionForward, c.zone, &x, &y), 0);
    EXPECT_NEAR(x, expected.x, 1e-6);
    EXPECT_NEAR(y, expected.y, 1e-6);
  }
  // An easting above 9,000,000 is zone 27.
  const PlanePoint east = Plane1930(kZone27, {42.5, 27.0});
  PlanePoint a = east, b = east;
  ASSERT_EQ(ShiftPlane1930To1950(kTransitionForward, 0, &a.x, &a.y), 0);
  ASSERT_EQ(ShiftPlane1930To1950(kTransitionForward, 27, &b.x, &b.y), 0);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
}

TEST(Shift1930To1950, PlaneShiftRejectsPointsItCannotPlace) {
  struct Case {
    const char* what;
    int zone;
    double x, y;
  };
  const Case cases[] = {
      {"no zone for easting 7,900,000", 0, 4700000.0, 7900000.0},
      {"no zone for easting 500", 0, 4700000.0, 500.0},
      {"north and east outside the box", 24, 4400000.0, 8200000.0},
      {"north and east outside the box, zone 27", 27, 4950000.0, 9800000.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double x = c.x, y = c.y;
    EXPECT_EQ(ShiftPlane1930To1950(kTransitionForward, c.zone, &x, &y), kTransitionOutsideArea);
    EXPECT_EQ(x, -1.0);
    EXPECT_EQ(y, -1.0);
  }
  // One coordinate inside the box is enough.
  double x = 4400000.0, y = 8500000.0;
  EXPECT_EQ(ShiftPlane1930To1950(kTransitionForward, 24, &x, &y), 0);
}

// ---------------------------------------------------------- polynomial sets

// 6-degree plane coordinates of the zones of meridians 21 and 27.
struct Zone6 {
  int meridian;
  double falseEasting;
};
constexpr Zone6 kZone21{21, 4500000.0};
constexpr Zone6 kZone6_27{27, 5500000.0};

// The towns in 6-degree plane coordinates of the given zone.
std::vector<PlanePoint> TownsIn(const Zone6& z) {
  TransverseMercatorProjection tm;
  EXPECT_EQ(tm.SetParameters(kKrassowskyA, kKrassowskyF, 0.0, z.meridian * kDeg, z.falseEasting, 0.0, 1.0), 0);
  std::vector<PlanePoint> points;
  for (const GeoPoint& g : kTowns) {
    if ((g.lonDeg < 24.0) != (z.meridian == 21)) continue;
    PlanePoint p{};
    EXPECT_EQ(tm.Forward(g.latDeg * kDeg, g.lonDeg * kDeg, &p.y, &p.x), 0);
    points.push_back(p);
  }
  return points;
}

TEST(PolynomialSets, InversePairsRoundTrip) {
  struct Pair {
    int forward, reverse;
    bool zone27;  // sets 7 to 10 have no block for meridian 27
  };
  const Pair pairs[] = {{1, 2, true}, {4, 3, true}, {5, 6, true}, {9, 7, false}, {10, 8, false}};
  for (const Pair& pr : pairs) {
    std::vector<std::pair<Zone6, std::vector<PlanePoint>>> zones = {{kZone21, TownsIn(kZone21)}};
    if (pr.zone27) zones.push_back({kZone6_27, TownsIn(kZone6_27)});
    for (const auto& [zone, points] : zones) {
      for (const PlanePoint& start : points) {
        SCOPED_TRACE(testing::Message() << "sets " << pr.forward << "/" << pr.reverse << " zone " << zone.meridian
                                        << " at " << start.x << ", " << start.y);
        PlanePoint p = start;
        ASSERT_EQ(ApplyPolynomialSet(pr.forward, zone.meridian, &p.x, &p.y), 0);
        EXPECT_GT(std::hypot(p.x - start.x, p.y - start.y), 0.1);  // the set does move the point
        ASSERT_EQ(ApplyPolynomialSet(pr.reverse, zone.meridian, &p.x, &p.y), 0);
        EXPECT_LT(std::hypot(p.x - start.x, p.y - start.y), 1e-4);
      }
    }
  }
}

TEST(PolynomialSets, DirectSetAgreesWithThePathThrough1950) {
  // Set 1 (1942 to 1942/83) against set 3 (1942 to 1950) then set 5 (1950 to 1942/83).
  for (const auto& [zone, points] : {std::pair{kZone21, TownsIn(kZone21)}, std::pair{kZone6_27, TownsIn(kZone6_27)}}) {
    for (const PlanePoint& start : points) {
      SCOPED_TRACE(testing::Message() << "zone " << zone.meridian << " at " << start.x << ", " << start.y);
      PlanePoint direct = start, path = start;
      ASSERT_EQ(ApplyPolynomialSet(1, zone.meridian, &direct.x, &direct.y), 0);
      ASSERT_EQ(ApplyPolynomialSet(3, zone.meridian, &path.x, &path.y), 0);
      ASSERT_EQ(ApplyPolynomialSet(5, zone.meridian, &path.x, &path.y), 0);
      // 3 cm, except in the far south-western corner (Kulata: 3.2 cm).
      const double tolerance = zone.meridian == 21 && start.x < 4600000.0 ? 0.035 : 0.03;
      EXPECT_LT(std::hypot(direct.x - path.x, direct.y - path.y), tolerance);
    }
  }
}

// Sets 7-10 at meridian 27, which have no block, did not fail.
TEST(PolynomialSets, SetsAndZonesWithoutABlock) {
  struct Case {
    const char* what;
    int set, zone, result;
  };
  const Case cases[] = {
      {"set 0", 0, 21, kTransitionNoSuchSet},
      {"set 11", 11, 27, kTransitionNoSuchSet},
      {"set 11 outside the zones", 11, 33, kTransitionNoSuchSet},
      {"set 7 at meridian 27", 7, 27, kTransitionNoSuchSet},
      {"set 10 at meridian 27", 10, 27, kTransitionNoSuchSet},
      {"meridian 33", 1, 33, 0},
      {"meridian 15", 9, 15, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double x = 4700000.0, y = 5400000.0;
    EXPECT_EQ(ApplyPolynomialSet(c.set, c.zone, &x, &y), c.result);
    EXPECT_EQ(x, 4700000.0);
    EXPECT_EQ(y, 5400000.0);
  }
}

// ------------------------------------------------------- seven parameters

TEST(SevenParameterSets, MatchProjMolodenskyBadekas) {
  const auto rows = ReadCsv("seven_parameter_proj.csv");
  ASSERT_EQ(rows.size(), 14u * 2u * 7u);
  for (const auto& r : rows) {
    ASSERT_EQ(r.size(), 8u);
    const int pair = static_cast<int>(r[0]), set = static_cast<int>(r[1]), direction = static_cast<int>(r[2]);
    SCOPED_TRACE(testing::Message() << "pair " << pair << " set " << set << " direction " << direction << " at " << r[3]
                                    << ", " << r[4]);
    double lat = r[3] * kDeg, lon = r[4] * kDeg;
    ASSERT_EQ(ApplySevenParameterSet(direction, pair, set, &lat, &lon, r[5]), 0);
    EXPECT_LT(GroundDistance(lat, lon, r[6] * kDeg, r[7] * kDeg), 1e-6);
  }
}

TEST(SevenParameterSets, NegatedRecordNearlyUndoesTheRecord) {
  // Direction 2 is the record negated, not its exact inverse: second-order
  // terms of rotation and scale times the translation remain.
  const double lat0 = 42.7 * kDeg, lon0 = 25.3 * kDeg;
  struct Case {
    int pair, set;
    double tolerance;
  };
  const Case cases[] = {{2, 0, 0.005}, {2, 2, 0.005}, {2, 7, 0.005}, {4, 0, 0.1},
                        {4, 2, 0.1},   {5, 0, 0.1},   {6, 0, 0.005}, {7, 0, 1e-6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pair " << c.pair << " set " << c.set);
    double lat = lat0, lon = lon0;
    ASSERT_EQ(ApplySevenParameterSet(kTransitionForward, c.pair, c.set, &lat, &lon, 500.0), 0);
    ASSERT_EQ(ApplySevenParameterSet(kTransitionReverse, c.pair, c.set, &lat, &lon, 500.0), 0);
    EXPECT_LT(GroundDistance(lat, lon, lat0, lon0), c.tolerance);
  }
}

TEST(SevenParameterSets, UnknownRecordsFailAndLeaveThePoint) {
  struct Case {
    int direction, pair, set;
  };
  const Case cases[] = {{1, 4, 3}, {1, 2, 8}, {2, 2, -1}, {1, 3, 0}, {1, 5, 1}, {3, 2, 0}, {0, 7, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction << " pair " << c.pair << " set " << c.set);
    double lat = 0.75, lon = 0.44;
    EXPECT_EQ(ApplySevenParameterSet(c.direction, c.pair, c.set, &lat, &lon, 0.0), kTransitionNoSuchSet);
    EXPECT_EQ(lat, 0.75);
    EXPECT_EQ(lon, 0.44);
  }
}

TEST(SevenParameterSets, RecordOfPair2NegatedForDirection2) {
  SevenParameters f{}, r{};
  ASSERT_EQ(SevenParameterRecord(6, kTransitionForward, &f), 0);
  ASSERT_EQ(SevenParameterRecord(6, kTransitionReverse, &r), 0);
  EXPECT_EQ(f.x0, 4223032.26);
  EXPECT_EQ(f.tx, -5.2493);
  EXPECT_EQ(f.rz, -3.409304);
  EXPECT_EQ(f.s, 3.9901e-6);
  const double fv[] = {f.x0, f.y0, f.z0, f.tx, f.ty, f.tz, f.rx, f.ry, f.rz, f.s};
  const double rv[] = {r.x0, r.y0, r.z0, -r.tx, -r.ty, -r.tz, -r.rx, -r.ry, -r.rz, -r.s};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(fv[i], rv[i]) << i;
  EXPECT_EQ(SevenParameterRecord(8, kTransitionForward, &f), kTransitionNoSuchSet);
}

// ------------------------------------------------ Sofia and the local sites

TEST(SofiaShift, ShiftsAndRestoresExactly) {
  double x = 4701234.567, y = 8498765.432;
  ASSERT_EQ(SofiaShift(1, &x, &y), 0);
  EXPECT_NEAR(x, 21234.567, 1e-9);
  EXPECT_NEAR(y, 98765.432, 1e-9);
  ASSERT_EQ(SofiaShift(2, &x, &y), 0);
  EXPECT_EQ(x, 4701234.567);
  EXPECT_EQ(y, 8498765.432);
}

TEST(LocalSites, RotationsKeepDistancesAndTurnBySiteAngle) {
  struct Site {
    const char* name;
    int (*rotate)(int, double*, double*);
    double x0, y0, angleDeg;
  };
  const Site sites[] = {{"NHRAO", RotateNhrao, 4755786.366, 8542424.161, 339.561},
                        {"AEC", RotateAec, 4756017.657, 8542473.369, 338.43528}};
  for (const Site& s : sites) {
    SCOPED_TRACE(s.name);
    // The site origin is the rotation's origin in the 1970 plane.
    double x = 0, y = 0;
    ASSERT_EQ(s.rotate(0, &x, &y), 0);
    EXPECT_NEAR(x, s.x0, 1e-9);
    EXPECT_NEAR(y, s.y0, 1e-9);
    // The site's x axis points to the grid azimuth 360 degrees less the site angle.
    x = 1000.0;
    y = 0.0;
    ASSERT_EQ(s.rotate(0, &x, &y), 0);
    double azimuth = 0, distance = 0;
    PlaneDirectionDistance(s.x0, s.y0, x, y, &azimuth, &distance);
    EXPECT_NEAR(azimuth / kDeg, 360.0 - s.angleDeg, 1e-9);
    EXPECT_NEAR(distance, 1000.0, 1e-9);
    // Inverse undoes forward.
    for (const PlanePoint p : {PlanePoint{123.45, -678.9}, PlanePoint{-2500.0, 4000.0}}) {
      x = p.x;
      y = p.y;
      ASSERT_EQ(s.rotate(0, &x, &y), 0);
      ASSERT_EQ(s.rotate(1, &x, &y), 0);
      EXPECT_NEAR(x, p.x, 1e-8);
      EXPECT_NEAR(y, p.y, 1e-8);
    }
  }
}

// --------------------------------------------------------- height offsets

TEST(HeightOffsets, MatchTiltedPlanesOverGrs80Geodesics) {
  const auto rows = ReadCsv("height_offset_geod.csv");
  ASSERT_EQ(rows.size(), 14u);
  for (const auto& r : rows) {
    ASSERT_EQ(r.size(), 4u);
    SCOPED_TRACE(testing::Message() << "EVRS" << r[0] << " at " << r[1] << ", " << r[2]);
    double offset = 0;
    if (r[0] == 2000)
      ASSERT_EQ(HeightOffsetEvrs2000(r[1] * kDeg, r[2] * kDeg, &offset), 0);
    else
      ASSERT_EQ(HeightOffsetEvrs2007(r[1] * kDeg, r[2] * kDeg, &offset), 0);
    EXPECT_NEAR(offset, r[3], 1e-6);
  }
}

}  // namespace
