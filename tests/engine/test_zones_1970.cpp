// The 1970 zones: zone projection (origins, round trips, PROJ's Lambert
// conic), the box check, the zone areas, the zones' extents and the
// zone detection from 1950 plane points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "CountryOutline.h"
#include "CsvRows.h"
#include "engine/Angles.h"
#include "engine/CoordinateTypes.h"
#include "engine/RouteTable.h"
#include "engine/TransformPoint.h"
#include "engine/Types.h"
#include "engine/Zone1970Areas.h"
#include "engine/Zones1970.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Ground distance in metres between two nearby geographic points (radians).
double GroundDistance(double lat1, double lon1, double lat2, double lon2) {
  const double m = MeridianRadius(lat1, kKrassowskyA, kKrassowskyF);
  const double n = PrimeVerticalRadius(lat1, kKrassowskyA, kKrassowskyF);
  return std::hypot((lat2 - lat1) * m, (lon2 - lon1) * n * std::cos(lat1));
}

struct ZoneOrigin {
  int zone;
  double latDms, lonDms;
  double falseNorthing, falseEasting;
};
const ZoneOrigin kOrigins[] = {
    {3, 432725, 231415, 4724463.651, 8500000},   {5, 422845, 262535, 4638981.029, 9500000},
    {7, 433348, 261113, 4723911.711, 9500000},   {9, 421735, 232033, 4558613.089, 8500000},
    {15, 440000, 240000, 4873822.3699, 8500000},
};

TEST(Zone1970Projection, OriginsProjectToTheirFalseCoordinates) {
  for (const ZoneOrigin& o : kOrigins) {
    double x = AngleToRadians(o.latDms, AF_DDDMMSS), y = AngleToRadians(o.lonDms, AF_DDDMMSS);
    ASSERT_EQ(Convert1970Zone(kZone1970Forward, o.zone, &x, &y), 0) << o.zone;
    EXPECT_DOUBLE_EQ(x, o.falseNorthing) << o.zone;
    EXPECT_DOUBLE_EQ(y, o.falseEasting) << o.zone;
  }
}

TEST(Zone1970Projection, RoundTripWithinOneMillimetreOutTo150Km) {
  // Points 25 to 150 km from each origin in eight directions, where the box allows.
  int tested = 0;
  for (const ZoneOrigin& o : kOrigins) {
    const double lat0 = AngleToRadians(o.latDms, AF_DDDMMSS), lon0 = AngleToRadians(o.lonDms, AF_DDDMMSS);
    const double R = PrimeVerticalRadius(lat0, kKrassowskyA, kKrassowskyF);
    for (double km : {25.0, 75.0, 150.0})
      for (int dir = 0; dir < 8; ++dir) {
        const double a = dir * std::numbers::pi / 4.0;
        const double lat = lat0 + km * 1000.0 * std::cos(a) / R;
        const double lon = lon0 + km * 1000.0 * std::sin(a) / (R * std::cos(lat0));
        if (lat <= 41.05 * kDeg || lat >= 44.45 * kDeg) continue;
        double x = lat, y = lon;
        ASSERT_EQ(Convert1970Zone(kZone1970Forward, o.zone, &x, &y), 0);
        EXPECT_NEAR(std::hypot(x - o.falseNorthing, y - o.falseEasting), km * 1000.0, km * 10.0);
        ASSERT_EQ(Convert1970Zone(kZone1970Inverse, o.zone, &x, &y), 0);
        EXPECT_LT(GroundDistance(lat, lon, x, y), 0.001) << "zone " << o.zone << " " << km << " km dir " << dir;
        ++tested;
      }
  }
  EXPECT_GT(tested, 80);
}

// Each zone is a one-parallel Lambert conic tangent at the origin latitude,
// turned by the zone's rotation: PROJ's lcc with an affine turn. The series
// meet it within a millimetre for the unrotated zone 15; the rotation, applied
// to the geographic offsets, adds a few centimetres out to 150 km.
TEST(Zone1970Projection, AgreesWithProjLambertConicTurnedByTheRotation) {
  const auto rows = kxtest::ReadCsvRows("route/zones_lcc.csv");
  ASSERT_GE(rows.size(), 30u);
  for (const auto& r : rows) {
    const int zone = static_cast<int>(r[0]);
    const double tolerance = zone == 15 ? 0.001 : 0.1;
    double x = r[1] * kDeg, y = r[2] * kDeg;
    ASSERT_EQ(Convert1970Zone(kZone1970Forward, zone, &x, &y), 0);
    EXPECT_NEAR(x, r[3], tolerance) << zone << " " << r[1] << " " << r[2];
    EXPECT_NEAR(y, r[4], tolerance) << zone << " " << r[1] << " " << r[2];
    double lat = r[3], lon = r[4];
    ASSERT_EQ(Convert1970Zone(kZone1970Inverse, zone, &lat, &lon), 0);
    EXPECT_LT(GroundDistance(r[1] * kDeg, r[2] * kDeg, lat, lon), tolerance) << zone;
  }
}

TEST(Zone1970Projection, FailuresInvalidateThePoint) {
  struct Case {
    int mode, zone;
    double x, y;
    int result;
  };
  const Case cases[] = {
      {kZone1970Forward, 4, 43.0 * kDeg, 25.0 * kDeg, kZone1970Unknown},
      {kZone1970Inverse, 4, 4700000, 8500000, kZone1970Unknown},
      {kZone1970Forward, NO_VALUE, 43.0 * kDeg, 25.0 * kDeg, kZone1970Unknown},
      {kZone1970Forward, 3, 40.0 * kDeg, 25.0 * kDeg, kZone1970OutsideCountry},
      {kZone1970Forward, 3, 43.0 * kDeg, 30.0 * kDeg, kZone1970OutsideCountry},
      {kZone1970Forward, 3, kNaN, 25.0 * kDeg, kZone1970OutsideCountry},
      {kZone1970Inverse, 3, 5200000, 8500000, kZone1970OutsideBox},  // about 48 degrees north
      {kZone1970Inverse, 9, 4558613.089, 7000000, kZone1970OutsideBox},
      {kZone1970Inverse, 3, kNaN, 8500000, kZone1970OutsideBox},
  };
  for (const Case& c : cases) {
    double x = c.x, y = c.y;
    EXPECT_EQ(Convert1970Zone(c.mode, c.zone, &x, &y), c.result) << c.zone << " " << c.x;
    EXPECT_EQ(x, -1.0);
    EXPECT_EQ(y, -1.0);
  }
}

TEST(Check1970Box, StrictBoundsForGeographicAndPlanePairs) {
  struct Case {
    double x, y;
    bool inside;
  };
  const Case cases[] = {
      {42.0 * kDeg, 25.0 * kDeg, true},
      {41.0 * kDeg, 25.0 * kDeg, false},  // the bounds themselves are outside
      {44.5 * kDeg, 25.0 * kDeg, false},
      {42.0 * kDeg, 20.0 * kDeg, false},
      {42.0 * kDeg, 29.0 * kDeg, false},
      {44.49 * kDeg, 28.99 * kDeg, true},
      {4600000, 9000000, true},
      {4420000, 9000000, false},
      {4812000, 9000000, false},
      {4600000, 8400000, false},
      {4600000, 9710000, false},
      {4420001, 9709999, true},
      {6.9, 0.4, false},  // below 7: geographic, and far outside
      {kNaN, 25.0 * kDeg, false},
      {4600000, kNaN, false},
  };
  for (const Case& c : cases) {
    double x = c.x, y = c.y;
    const int r = Check1970Box(&x, &y);
    EXPECT_EQ(r, c.inside ? 0 : kZone1970OutsideBox) << c.x << " " << c.y;
    if (c.inside) {
      EXPECT_EQ(x, c.x);
      EXPECT_EQ(y, c.y);
    } else {
      EXPECT_EQ(x, -1.0);
      EXPECT_EQ(y, -1.0);
    }
  }
}

// The zone areas tile the country and a band of 10 km around it: on a
// 0.01-degree grid every such point lies in exactly one area, and inside the
// country every route into 1970 with the automatic zone finds a zone whose
// extents hold the point: the area's own where its extents hold it.
// The automatic 1970 zone had holes: points between the zone areas got no zone.
TEST(Zone1970Areas, TileTheCountryAndABandAroundIt) {
  ResetRouteTables();
  const kxtest::CountryOutline country;
  ASSERT_TRUE(country.Loaded());
  for (int zone : kZone1970Numbers) {
    const Zone1970Area* area = FindZone1970Area(zone);
    ASSERT_NE(area, nullptr) << zone;
    double twiceArea = 0.0;
    for (std::size_t i = 0; i < area->count; ++i) {
      const Zone1970Vertex& p = area->vertices[i];
      const Zone1970Vertex& q = area->vertices[(i + 1) % area->count];
      twiceArea += p.easting * q.northing - q.easting * p.northing;
    }
    EXPECT_GT(twiceArea / 2.0, 1e10) << zone;  // more than 10,000 km2, counter-clockwise
  }
  EXPECT_EQ(FindZone1970Area(4), nullptr);
  EXPECT_EQ(FindZone1970Area(15), nullptr);

  const int step = kxtest::kGridCoarsening;
  int checked = 0, wrong = 0, inside = 0, beyondExtents = 0;
  for (int i = 4110; i <= 4435; i += step)
    for (int j = 2220; j <= 2880; j += step) {
      const double lat = i / 100.0, lon = j / 100.0;
      const double d = country.SignedDistanceKm(lat, lon);
      if (d > 10.0) continue;
      ++checked;
      double x = lat * kDeg, y = lon * kDeg, h = 0.0;
      int utm = 35;
      ASSERT_EQ(TransformPoint(CS_ETRS89, CT_BL, NO_VALUE, CS_ETRS89, CT_UTM, ZW_6DEGREE, NO_VALUE, &utm, 0, &x, &y, &h,
                               false),
                0);
      int zones[kZone1970Count];
      const std::size_t n = Find1970Zones(y, x, 0, zones);
      if (n != 1 && ++wrong <= 10) ADD_FAILURE() << lat << " " << lon << ": " << n << " zones";
      if (d > 0.0 || n != 1) continue;
      ++inside;
      const double easting = y, northing = x;
      x = lat * kDeg, y = lon * kDeg, h = 0.0;
      int zone = NO_VALUE;
      EXPECT_EQ(
          TransformPoint(CS_ETRS89, CT_BL, NO_VALUE, CS_1970, CT_XY, ZW_3DEGREE, NO_VALUE, &zone, 0, &x, &y, &h, true),
          0)
          << lat << " " << lon;
      // The area's zone, unless the provisional area reaches past that
      // zone's extents: then a zone whose extents hold the point.
      EXPECT_TRUE(Zone1970ExtentsHold(zone, easting, northing, 0.0)) << lat << " " << lon << " zone " << zone;
      if (Zone1970ExtentsHold(zones[0], easting, northing, 0.0))
        EXPECT_EQ(zone, zones[0]) << lat << " " << lon;
      else
        ++beyondExtents;
    }
  EXPECT_EQ(wrong, 0);
  // Near the southern border the areas of zones 5 and 3 reach a few
  // kilometres past the extents: a small share of the grid.
  EXPECT_LT(beyondExtents, inside / 50);
  EXPECT_GT(inside, 110000 / (step * step));
  EXPECT_GT(checked, inside);
}

TEST(Find1970Zones, TownsWellInsideOneZoneAndOutsideAll) {
  const auto rows = kxtest::ReadCsvRows("route/towns_utm35.csv");
  ASSERT_GE(rows.size(), 12u);
  for (const auto& r : rows) {
    const int expected = static_cast<int>(r[0]);
    for (int zoneSet : {1, 0}) {
      int zones[kZone1970Count] = {NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE};
      const std::size_t n = Find1970Zones(r[3], r[4], zoneSet, zones);
      if (expected == 0) {
        EXPECT_EQ(n, 0u) << r[1] << " " << r[2];
      } else {
        ASSERT_EQ(n, 1u) << r[1] << " " << r[2];
        EXPECT_EQ(zones[0], expected) << r[1] << " " << r[2];
      }
    }
  }
  int zones[kZone1970Count];
  EXPECT_EQ(Find1970Zones(-1.0, -1.0, 1, zones), 0u);
  EXPECT_EQ(Find1970Zones(kNaN, 4700000, 1, zones), 0u);
}

class Detect1970ZoneTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetRouteTables(); }
};

// 1950 plane coordinates (3-degree zones, derived zone) of a geographic point.
void To1950Plane(double latDeg, double lonDeg, double* x, double* y) {
  int type = CT_BL, width = NO_VALUE, zone = NO_VALUE;
  double h = 0.0;
  *x = latDeg * kDeg;
  *y = lonDeg * kDeg;
  ASSERT_EQ(ConvertCoordinateType(CS_1950, &type, &width, CT_XY, ZW_3DEGREE, &zone, NO_VALUE, x, y, &h), 0);
}

TEST_F(Detect1970ZoneTest, TownsWellInsideEachZone) {
  for (const auto& r : kxtest::ReadCsvRows("route/towns_utm35.csv")) {
    if (r[0] == 0) continue;
    double x = 0, y = 0;
    To1950Plane(r[1], r[2], &x, &y);
    EXPECT_EQ(Detect1970Zone(x, y), static_cast<int>(r[0])) << r[1] << " " << r[2];
  }
}

TEST_F(Detect1970ZoneTest, AFailedTrialTransformationIsReturned) {
  // About 36 degrees north: the projection into every zone fails.
  EXPECT_EQ(Detect1970Zone(4000000, 8500000), 1);
}

// A 1970 point is checked against its zone's stated extents, in both
// directions; a point of one zone entered as another landed 35 km or more
// away as a success, and Varna went into zone 3. The real zones overlap, so
// points near a border go into either zone. Expected plane coordinates come
// from PROJ (cct, the lcc and affine pipeline of each zone in
// tests/data/route/zones_lcc.csv), within 0.1 m; 1950 geographic points
// (Krassowsky) keep their datum, so the route is the zone projection alone.
class Zone1970ExtentsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetRouteTables(); }
};

TEST_F(Zone1970ExtentsTest, PointsOutsideTheirZonesExtentsFailBothWays) {
  struct Geo {
    const char* name;
    double lat, lon;
  };
  const Geo sofia{"Sofia", 42.6977, 23.3219};
  const Geo varna{"Varna", 43.2141, 27.9147};
  const Geo vidin{"Vidin", 43.9900, 22.8825};
  // About 1 km and 10.5 km beyond the provisional area of zone 3, in zone
  // 9's area: both well inside zone 3's extents, so both are zone-3 points.
  const Geo border{"1 km beyond zone 3's area", 43.02, 23.43};
  const Geo beyond{"10 km beyond zone 3's area", 42.94, 23.43};
  struct Case {
    Geo point;
    int zone;
    bool inside;
    double northing, easting;  // cct
  };
  const Case cases[] = {
      {sofia, 9, true, 4603565.0403483585, 8498352.8395654298},
      // 1.7 km south of zone 3's extents.
      {sofia, 3, false, 4640118.9098861208, 8506957.1224641465},
      {sofia, 5, false, 4667801.6297346521, 9245657.7766757403},
      {sofia, 7, false, 4631910.3331968933, 9265205.8378747292},
      {border, 3, true, 4675944.6723535238, 8515715.6632842030},
      {border, 9, true, 4639367.1792116985, 8507206.6285045780},
      {beyond, 3, true, 4667056.8594573690, 8515740.4912343640},
      {beyond, 9, true, 4630478.9988782536, 8507207.6823495850},
      {varna, 7, true, 4686493.9942814801, 9640367.4047880396},
      {varna, 5, false, 4721740.9903294202, 9620906.3473709393},
      {varna, 3, false, 4708333.6964407656, 8879874.4638037458},
      {vidin, 5, false, 4812669.5630476512, 9215614.4148408640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.name << " in zone " << c.zone);
    // Into the zone.
    double x = c.point.lat * kDeg, y = c.point.lon * kDeg, h = 0;
    int zone = c.zone;
    const int into =
        TransformPoint(CS_1950, CT_BL, NO_VALUE, CS_1970, CT_XY, ZW_3DEGREE, NO_VALUE, &zone, 0, &x, &y, &h, false);
    if (c.inside) {
      ASSERT_EQ(into, PR_DONE);
      EXPECT_NEAR(x, c.northing, 0.1);
      EXPECT_NEAR(y, c.easting, 0.1);
    } else {
      EXPECT_EQ(into, PR_1970_OUTSIDE_BOX);
      EXPECT_EQ(x, -1.0);
      EXPECT_EQ(y, -1.0);
    }
    // Out of the zone: the point's own coordinates in the zone (from PROJ).
    x = c.northing, y = c.easting, h = 0;
    zone = NO_VALUE;
    const int from =
        TransformPoint(CS_1970, CT_XY, ZW_3DEGREE, CS_1950, CT_BL, NO_VALUE, c.zone, &zone, 0, &x, &y, &h, false);
    EXPECT_EQ(from, c.inside ? PR_DONE : PR_1970_OUTSIDE_BOX);
    if (c.inside) {
      EXPECT_LT(GroundDistance(c.point.lat * kDeg, c.point.lon * kDeg, x, y), 0.1);
    }
  }
  // From zone to zone: Sofia's zone-9 coordinates entered as zone 3 land
  // some 37 km south of Sofia, far outside zone 3's extents; taken as zone 9
  // they reach zone 3 only to fail there.
  for (const auto& [fromZone, toZone] : {std::pair{3, 9}, std::pair{9, 3}}) {
    double x = 4603565.0403483585, y = 8498352.8395654298, h = 0;
    int zone = toZone;
    EXPECT_EQ(
        TransformPoint(CS_1970, CT_XY, ZW_3DEGREE, CS_1970, CT_XY, ZW_3DEGREE, fromZone, &zone, 0, &x, &y, &h, false),
        PR_1970_OUTSIDE_BOX)
        << fromZone << " to " << toZone;
  }
}

// The margin is measured from the extents, in ETRS89 UTM zone 35.
TEST_F(Zone1970ExtentsTest, TheMarginAroundTheExtents) {
  // Zone 15 has no extents: only the box judges it.
  EXPECT_TRUE(In1970ZoneExtents(15, 4873822.3699, 8500000));
  // A point the zone's projection cannot take back is left to the route.
  EXPECT_TRUE(In1970ZoneExtents(3, 5200000, 8500000));
  // 300 m and 1 km south of zone 3's extents at E 250,000 (cct: UTM 35
  // inverse on GRS80, then zone 3's pipeline on the same latitude and
  // longitude, as the check leaves the datum shift out).
  EXPECT_TRUE(In1970ZoneExtents(3, 4642937.5880333045, 8558137.9936287384));
  EXPECT_FALSE(In1970ZoneExtents(3, 4642238.4900287958, 8558169.5906447247));
}

// Every point on a 4 km grid that lies inside the country and inside a
// zone's stated extents goes into that zone and comes back out of it, from
// ETRS89 geographic through the national route (the areas' zone detection
// refused 340 points of zone 3, 293 of zone 9 before). The grid is laid in
// UTM zone 35; its geographic points come from the engine's own UTM
// conversion, which only places them.
TEST_F(Zone1970ExtentsTest, EveryPointInsideTheCountryAndAZonesExtentsGoesIntoThatZone) {
  const kxtest::CountryOutline country;
  ASSERT_TRUE(country.Loaded());
  const double step = 4000.0 * kxtest::kGridCoarsening;
  for (const Zone1970Extent& z : kZone1970Extents) {
    int tested = 0;
    for (double e = z.eastMin; e <= z.eastMax; e += step) {
      for (double n = z.northMin; n <= z.northMax; n += step) {
        int type = CT_UTM, width = ZW_6DEGREE, zone = 35;
        double lat = n, lon = e, h = 0;
        ASSERT_EQ(ConvertCoordinateType(CS_ETRS89, &type, &width, CT_BL, NO_VALUE, &zone, NO_VALUE, &lat, &lon, &h), 0);
        if (country.SignedDistanceKm(lat / kDeg, lon / kDeg) > 0) continue;
        ++tested;
        double x = lat, y = lon;
        h = 0;
        int into = z.zone;
        const int r = TransformPoint(CS_ETRS89, CT_BL, NO_VALUE, CS_1970, CT_XY, ZW_3DEGREE, NO_VALUE, &into, 0, &x, &y,
                                     &h, false);
        ASSERT_EQ(r, PR_DONE) << "zone " << z.zone << " at E " << e << " N " << n;
        int back = NO_VALUE;
        h = 0;
        ASSERT_EQ(
            TransformPoint(CS_1970, CT_XY, ZW_3DEGREE, CS_ETRS89, CT_BL, NO_VALUE, z.zone, &back, 0, &x, &y, &h, false),
            PR_DONE)
            << "zone " << z.zone << " at E " << e << " N " << n;
        // The national route back and forth agrees within its sets' accuracy.
        EXPECT_LT(GroundDistance(lat, lon, x, y), 1.0);
      }
    }
    EXPECT_GT(tested, 100 / (kxtest::kGridCoarsening * kxtest::kGridCoarsening)) << "zone " << z.zone;
  }
}

}  // namespace
