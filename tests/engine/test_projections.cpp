// The projection objects against PROJ (tests/data/proj, written by
// tools/make-proj-oracle.sh), their round trips and their error bits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "ProjOracle.h"
#include "engine/Angles.h"
#include "engine/CoordinateTypes.h"
#include "engine/Geocentric.h"
#include "engine/LambertConic.h"
#include "engine/TransverseMercator.h"
#include "engine/Utm.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Tolerances: plane coordinates within 4 degrees of the central meridian
// 1 mm (5 mm at 9 degrees, where the series is at its end); latitude and
// longitude 1e-9 degrees (about 0.1 mm; 2e-7 degrees, about 2 cm, for the
// inverse series at 9 degrees); geocentric coordinates 0.1 mm.
constexpr double kPlaneTol = 0.001;
constexpr double kFarPlaneTol = 0.005;
constexpr double kAngleTolDeg = 1e-9;
constexpr double kFarAngleTolDeg = 2e-7;
constexpr double kGeocentricTol = 0.0001;

double LonDiffDeg(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180.0) d -= 360.0;
  if (d < -180.0) d += 360.0;
  return std::fabs(d);
}

// A geographic point in radians against the row's degrees.
void ExpectRowLatLon(double lat, double lon, const kxtest::OracleRow& r, double toleranceDeg) {
  EXPECT_NEAR(lat / kDeg, r["lat_deg"], toleranceDeg);
  EXPECT_NEAR(lon / kDeg, r["lon_deg"], toleranceDeg);
}

TEST(TransverseMercatorOracle, ForwardAndInverseMatchProj) {
  const auto rows = kxtest::ReadOracle("tmerc.csv");
  ASSERT_GT(rows.size(), 1500u);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text.at("ellipsoid") + " lon0 " + r.text.at("lon0_deg") + " k " + r.text.at("k0") + " at " +
                 r.text.at("lat_deg") + " " + r.text.at("lon_deg"));
    TransverseMercatorProjection tm;
    ASSERT_EQ(tm.SetParameters(r["a"], 1.0 / r["rf"], 0.0, r["lon0_deg"] * kDeg, r["x0"], 0.0, r["k0"]), 0);
    double e = 0, n = 0, lat = 0, lon = 0;
    const int forward = tm.Forward(r["lat_deg"] * kDeg, r["lon_deg"] * kDeg, &e, &n);
    const int inverse = tm.Inverse(r["easting"], r["northing"], &lat, &lon);
    const bool near = std::fabs(r["lon_deg"] - r["lon0_deg"]) <= 4.0 + 1e-9;
    const double tol = near ? kPlaneTol : kFarPlaneTol;
    EXPECT_NEAR(e, r["easting"], tol);
    EXPECT_NEAR(n, r["northing"], tol);
    if (near) {
      EXPECT_EQ(forward, 0);
      EXPECT_EQ(inverse, 0);
      ExpectRowLatLon(lat, lon, r, kAngleTolDeg);
    } else {
      // Exactly 9 degrees is not beyond the warning limit; rounding may put it there.
      EXPECT_EQ(forward & ~TransverseMercatorProjection::kLongitudeWarning, 0);
      EXPECT_EQ(inverse & ~TransverseMercatorProjection::kLongitudeWarning, 0);
      ExpectRowLatLon(lat, lon, r, kFarAngleTolDeg);
    }
  }
}

TEST(UtmOracle, ForwardAndInverseMatchProj) {
  const auto rows = kxtest::ReadOracle("utm.csv");
  ASSERT_GT(rows.size(), 200u);
  for (const auto& r : rows) {
    SCOPED_TRACE("zone " + r.text.at("zone") + " at " + r.text.at("lat_deg") + " " + r.text.at("lon_deg"));
    const int zone = static_cast<int>(r["zone"]);
    const double distance = std::fabs(r["lon_deg"] - (6.0 * zone - 183.0));
    const double tol = distance <= 4.0 + 1e-9 ? kPlaneTol : kFarPlaneTol;
    UtmProjection utm;
    utm.SetParameters(kGrs80A, kGrs80F, zone);
    int outZone = 0;
    char hemisphere = '?';
    double e = 0, n = 0;
    const int forward = utm.Forward(r["lat_deg"] * kDeg, r["lon_deg"] * kDeg, &outZone, &hemisphere, &e, &n);
    EXPECT_EQ(forward & ~UtmProjection::kEastingError, 0);
    EXPECT_EQ((forward & UtmProjection::kEastingError) != 0, e < 100000.0 || e > 900000.0);
    EXPECT_EQ(outZone, zone);
    EXPECT_EQ(hemisphere, 'N');
    EXPECT_NEAR(e, r["easting"], tol);
    EXPECT_NEAR(n, r["northing"], tol);
    if (distance <= 4.0 + 1e-9) {
      double lat = 0, lon = 0;
      EXPECT_EQ(utm.Inverse(zone, 'N', r["easting"], r["northing"], &lat, &lon), 0);
      ExpectRowLatLon(lat, lon, r, kAngleTolDeg);
    }
  }
}

TEST(GeocentricOracle, BothDirectionsMatchProj) {
  const auto rows = kxtest::ReadOracle("cart.csv");
  ASSERT_GT(rows.size(), 80u);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text.at("ellipsoid") + " at " + r.text.at("lat_deg") + " " + r.text.at("lon_deg") + " " +
                 r.text.at("h"));
    GeocentricConversion g;
    ASSERT_EQ(g.SetParameters(r["a"], 1.0 / r["rf"]), 0);
    double X = 0, Y = 0, Z = 0;
    ASSERT_EQ(g.ToGeocentric(r["lat_deg"] * kDeg, r["lon_deg"] * kDeg, r["h"], &X, &Y, &Z), 0);
    EXPECT_NEAR(X, r["X"], kGeocentricTol);
    EXPECT_NEAR(Y, r["Y"], kGeocentricTol);
    EXPECT_NEAR(Z, r["Z"], kGeocentricTol);

    double lat = 0, lon = 0, h = 0;
    g.ToGeodetic(r["X"], r["Y"], r["Z"], &lat, &lon, &h);
    EXPECT_NEAR(lat / kDeg, r["lat_deg"], kAngleTolDeg);
    EXPECT_GE(lon, 0.0);
    EXPECT_LT(lon, 2.0 * std::numbers::pi);
    if (std::fabs(r["lat_deg"]) < 89.9) {
      EXPECT_LE(LonDiffDeg(lon / kDeg, r["lon_deg"]), kAngleTolDeg);
    }
    EXPECT_NEAR(h, r["h"], kGeocentricTol);
  }
}

TEST(LambertOracle, CadastralProjectionMatchesEpsg7801) {
  const auto rows = kxtest::ReadOracle("lcc.csv");
  ASSERT_GT(rows.size(), 50u);
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text.at("lat_deg") + " " + r.text.at("lon_deg"));
    int type = CT_BL, width = ZW_6DEGREE;
    double x = r["lat_deg"] * kDeg, y = r["lon_deg"] * kDeg;
    ASSERT_EQ(ConvertCadastral(1, &type, &width, &x, &y), 0);
    EXPECT_EQ(type, CT_CAD);
    EXPECT_EQ(width, NO_VALUE);
    EXPECT_NEAR(x, r["northing"], kPlaneTol);
    EXPECT_NEAR(y, r["easting"], kPlaneTol);

    x = r["northing"];
    y = r["easting"];
    ASSERT_EQ(ConvertCadastral(2, &type, &width, &x, &y), 0);
    EXPECT_EQ(type, CT_BL);
    EXPECT_NEAR(x / kDeg, r["lat_deg"], kAngleTolDeg);
    EXPECT_NEAR(y / kDeg, r["lon_deg"], kAngleTolDeg);
  }
}

TEST(LambertCadastral, OriginAndFalseNorthing) {
  LambertConformalConic2SP lcc;
  ASSERT_EQ(SetupCadastralProjection(&lcc), 0);
  // EPSG:7801: latitude of false origin 42.6678756833333 degrees (42°40'04.35").
  EXPECT_NEAR(lcc.OriginLatitude() / kDeg, 42.6678756833333, 2e-9);
  double e = 0, n = 0;
  ASSERT_EQ(lcc.Forward(lcc.OriginLatitude(), 25.5 * kDeg, &e, &n), 0);
  EXPECT_NEAR(e, 500000.0, 1e-6);
  EXPECT_NEAR(n, 4725824.359, 0.001);
  EXPECT_NEAR(MeridianArcLength(lcc.OriginLatitude(), kGrs80F, kGrs80A, 1.0), 4725824.359, 0.001);

  // Equal parallels give the parallel itself.
  EXPECT_EQ(LambertOriginLatitude(0.7, 0.7, kGrs80F), 0.7);
  // A computed origin (the -999 request) is the one of the two parallels.
  LambertConformalConic2SP computed;
  ASSERT_EQ(computed.SetParameters(kGrs80A, kGrs80F, LambertConformalConic2SP::kComputeOrigin, 25.5 * kDeg, 42.0 * kDeg,
                                   (43.0 + 1.0 / 3.0) * kDeg, 500000.0, 0.0),
            0);
  EXPECT_NEAR(computed.OriginLatitude(), lcc.OriginLatitude(), 1e-12);
}

// Forward then inverse over a grid returns the point: within 1e-11 radians
// (0.06 mm); the transverse Mercator series (and UTM), 5 degrees from the meridian and
// up to 80 degrees latitude, within 1e-10 radians (0.6 mm).
TEST(ProjectionRoundTrip, EveryProjectionOverAGrid) {
  constexpr double kTmRoundTrip = 1e-10;
  struct Ellipsoid {
    double a, f;
  };
  const Ellipsoid ellipsoids[] = {
      {kHayfordA, kHayfordF}, {kKrassowskyA, kKrassowskyF}, {kBesselA, kBesselF}, {kGrs80A, kGrs80F}};
  LambertConformalConic2SP lcc;
  ASSERT_EQ(SetupCadastralProjection(&lcc), 0);
  for (const auto& el : ellipsoids) {
    TransverseMercatorProjection tm;
    ASSERT_EQ(tm.SetParameters(el.a, el.f, 0.0, 27.0 * kDeg, 9500000.0, 0.0, 0.9999), 0);
    GeocentricConversion geo;
    ASSERT_EQ(geo.SetParameters(el.a, el.f), 0);
    UtmProjection utm;
    utm.SetParameters(el.a, el.f, 0);
    for (double latDeg = -60.0; latDeg <= 80.0; latDeg += 7.0) {
      for (double d = -5.0; d <= 5.0; d += 0.625) {
        const double lat = latDeg * kDeg, lon = (27.0 + d) * kDeg;
        double e, n, la, lo;
        ASSERT_EQ(tm.Forward(lat, lon, &e, &n), 0);
        ASSERT_EQ(tm.Inverse(e, n, &la, &lo), 0);
        EXPECT_NEAR(la, lat, kTmRoundTrip);
        EXPECT_NEAR(lo, lon, kTmRoundTrip);

        double X, Y, Z, h;
        ASSERT_EQ(geo.ToGeocentric(lat, lon, 1234.5, &X, &Y, &Z), 0);
        geo.ToGeodetic(X, Y, Z, &la, &lo, &h);
        EXPECT_NEAR(la, lat, 1e-11);
        EXPECT_NEAR(lo, lon, 1e-11);
        EXPECT_NEAR(h, 1234.5, 1e-4);

        int zone;
        char hemisphere;
        const int fr = utm.Forward(lat, lon, &zone, &hemisphere, &e, &n);
        ASSERT_EQ(fr, 0);
        EXPECT_EQ(hemisphere, latDeg < 0 ? 'S' : 'N');
        ASSERT_EQ(utm.Inverse(zone, hemisphere, e, n, &la, &lo), 0);
        EXPECT_NEAR(la, lat, kTmRoundTrip);
        EXPECT_NEAR(lo, lon, kTmRoundTrip);

        if (latDeg >= 10.0) {
          ASSERT_EQ(lcc.Forward(lat, lon, &e, &n), 0);
          ASSERT_EQ(lcc.Inverse(e, n, &la, &lo), 0);
          EXPECT_NEAR(la, lat, 1e-11);
          EXPECT_NEAR(lo, lon, 1e-11);
        }
      }
    }
  }
}

// NaN passed the range checks, and a rejected set of parameters still changed the projection.
TEST(TransverseMercatorBits, SetParametersForwardAndInverse) {
  struct Case {
    double a, f, lat0, lon0, k;
    int bits;
  };
  const Case cases[] = {
      {kGrs80A, kGrs80F, 0.0, 27.0 * kDeg, 1.0, 0},
      {kGrs80A, kGrs80F, 91.0 * kDeg, 27.0 * kDeg, 1.0, TransverseMercatorProjection::kOriginLatitudeError},
      {kGrs80A, kGrs80F, 0.0, 361.0 * kDeg, 1.0, TransverseMercatorProjection::kCentralMeridianError},
      {kGrs80A, kGrs80F, 0.0, -181.0 * kDeg, 1.0, TransverseMercatorProjection::kCentralMeridianError},
      {0.0, kGrs80F, 0.0, 0.0, 1.0, TransverseMercatorProjection::kSemiMajorAxisError},
      {kGrs80A, 1.0 / 249.0, 0.0, 0.0, 1.0, TransverseMercatorProjection::kFlatteningError},
      {kGrs80A, 0.0, 0.0, 0.0, 1.0, TransverseMercatorProjection::kFlatteningError},
      {kGrs80A, kGrs80F, 0.0, 0.0, 0.29, TransverseMercatorProjection::kScaleFactorError},
      {kGrs80A, kGrs80F, 0.0, 0.0, 3.01, TransverseMercatorProjection::kScaleFactorError},
      {kNaN, kGrs80F, kNaN, kNaN, kNaN,
       TransverseMercatorProjection::kSemiMajorAxisError | TransverseMercatorProjection::kOriginLatitudeError |
           TransverseMercatorProjection::kCentralMeridianError | TransverseMercatorProjection::kScaleFactorError},
  };
  for (const auto& c : cases) {
    TransverseMercatorProjection tm;
    EXPECT_EQ(tm.SetParameters(c.a, c.f, c.lat0, c.lon0, 0.0, 0.0, c.k), c.bits);
  }

  TransverseMercatorProjection tm;
  ASSERT_EQ(tm.SetParameters(kKrassowskyA, kKrassowskyF, 0.0, 24.0 * kDeg, 8500000.0, 0.0, 1.0), 0);
  double e0 = 0, n0 = 0;
  ASSERT_EQ(tm.Forward(42.0 * kDeg, 25.0 * kDeg, &e0, &n0), 0);
  // A rejected parameter set leaves the object as it was.
  EXPECT_NE(tm.SetParameters(kKrassowskyA, kKrassowskyF, 0.0, 24.0 * kDeg, 0.0, 0.0, 5.0), 0);
  double e = 0, n = 0;
  ASSERT_EQ(tm.Forward(42.0 * kDeg, 25.0 * kDeg, &e, &n), 0);
  EXPECT_EQ(e, e0);
  EXPECT_EQ(n, n0);

  EXPECT_EQ(tm.Forward(90.5 * kDeg, 24.0 * kDeg, &e, &n), TransverseMercatorProjection::kLatitudeError);
  EXPECT_EQ(tm.Forward(kNaN, 24.0 * kDeg, &e, &n), TransverseMercatorProjection::kLatitudeError);
  EXPECT_EQ(tm.Forward(42.0 * kDeg, 115.0 * kDeg, &e, &n), TransverseMercatorProjection::kLongitudeError);
  EXPECT_EQ(tm.Forward(42.0 * kDeg, kNaN, &e, &n), TransverseMercatorProjection::kLongitudeError);
  // Ten degrees from the meridian: a warning, and the coordinates are computed.
  e = n = -1;
  EXPECT_EQ(tm.Forward(42.0 * kDeg, 34.0 * kDeg, &e, &n), TransverseMercatorProjection::kLongitudeWarning);
  EXPECT_GT(e, 9000000.0);
  EXPECT_GT(n, 4000000.0);
  double lat = 0, lon = 0;
  EXPECT_EQ(tm.Inverse(e, n, &lat, &lon), TransverseMercatorProjection::kLongitudeWarning);
  EXPECT_NEAR(lon / kDeg, 34.0, 1e-6);

  EXPECT_EQ(tm.Inverse(8500000.0 + 4.0e7, 4700000.0, &lat, &lon), TransverseMercatorProjection::kEastingError);
  EXPECT_EQ(tm.Inverse(8600000.0, 2.0e7, &lat, &lon), TransverseMercatorProjection::kNorthingError);
  EXPECT_EQ(tm.Inverse(kNaN, kNaN, &lat, &lon),
            TransverseMercatorProjection::kEastingError | TransverseMercatorProjection::kNorthingError);
}

TEST(GeocentricBits, ErrorsAndTheCentre) {
  GeocentricConversion g;
  EXPECT_EQ(g.SetParameters(-1.0, kGrs80F), GeocentricConversion::kSemiMajorAxisError);
  EXPECT_EQ(g.SetParameters(kGrs80A, 1.0 / 351.0), GeocentricConversion::kFlatteningError);
  ASSERT_EQ(g.SetParameters(kBesselA, kBesselF), 0);
  double X, Y, Z;
  EXPECT_EQ(g.ToGeocentric(-91.0 * kDeg, 0.0, 0.0, &X, &Y, &Z), GeocentricConversion::kLatitudeError);
  EXPECT_EQ(g.ToGeocentric(0.0, 361.0 * kDeg, 0.0, &X, &Y, &Z), GeocentricConversion::kLongitudeError);
  EXPECT_EQ(g.ToGeocentric(0.0, -181.0 * kDeg, 0.0, &X, &Y, &Z), GeocentricConversion::kLongitudeError);

  // The centre: latitude 90 degrees, height -b.
  double lat, lon, h;
  g.ToGeodetic(0.0, 0.0, 0.0, &lat, &lon, &h);
  EXPECT_DOUBLE_EQ(lat, std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(lon, 0.0);
  EXPECT_NEAR(h, -kBesselA * (1.0 - kBesselF), 1e-6);
  // On the axis below the centre: the south pole.
  g.ToGeodetic(0.0, 0.0, -6357000.0, &lat, &lon, &h);
  EXPECT_DOUBLE_EQ(lat, -std::numbers::pi / 2);
  EXPECT_NEAR(h, 6357000.0 - kBesselA * (1.0 - kBesselF), 1e-6);
  // On the Y axis: 90 or 270 degrees.
  g.ToGeodetic(0.0, 6377397.155, 0.0, &lat, &lon, &h);
  EXPECT_NEAR(lon / kDeg, 90.0, 1e-12);
  EXPECT_NEAR(h, 0.0, 1e-6);
  g.ToGeodetic(0.0, -6377397.155, 0.0, &lat, &lon, &h);
  EXPECT_NEAR(lon / kDeg, 270.0, 1e-12);
}

TEST(UtmBits, ForwardInverseAndSetParameters) {
  UtmProjection utm;
  int zone = 0;
  char hemisphere = '?';
  double e = 0, n = 0, lat = 0, lon = 0;
  EXPECT_EQ(utm.Forward(-81.0 * kDeg, 25.0 * kDeg, &zone, &hemisphere, &e, &n), UtmProjection::kLatitudeError);
  EXPECT_EQ(utm.Forward(85.0 * kDeg, 25.0 * kDeg, &zone, &hemisphere, &e, &n), UtmProjection::kLatitudeError);
  EXPECT_EQ(utm.Forward(42.0 * kDeg, 361.0 * kDeg, &zone, &hemisphere, &e, &n), UtmProjection::kLongitudeError);
  EXPECT_EQ(utm.Forward(42.0 * kDeg, 25.0 * kDeg, &zone, &hemisphere, &e, &n), 0);
  EXPECT_EQ(zone, 35);
  EXPECT_EQ(hemisphere, 'N');
  // West of Greenwich, and the exceptions of the grid around Norway and Svalbard.
  struct ZoneCase {
    double lat, lon;
    int zone;
  };
  const ZoneCase zones[] = {{42.0, -8.0, 29}, {42.0, 0.5, 31},  {60.0, 5.0, 32},  {60.0, 2.5, 31},
                            {75.0, 10.0, 33}, {75.0, 25.0, 35}, {75.0, 35.0, 37}, {-33.9, 151.2, 56}};
  for (const auto& z : zones) {
    EXPECT_EQ(utm.Forward(z.lat * kDeg, z.lon * kDeg, &zone, &hemisphere, &e, &n), 0) << z.lat << " " << z.lon;
    EXPECT_EQ(zone, z.zone) << z.lat << " " << z.lon;
  }
  EXPECT_EQ(hemisphere, 'S');
  EXPECT_GT(n, 5000000.0);

  // An override zone far from the point: the easting leaves the band.
  UtmProjection far;
  far.SetParameters(kGrs80A, kGrs80F, 34);
  EXPECT_EQ(far.Forward(42.0 * kDeg, 28.9 * kDeg, &zone, &hemisphere, &e, &n), UtmProjection::kEastingError);
  EXPECT_EQ(zone, 34);
  EXPECT_GT(e, 900000.0);
  // Invalid parameters leave the object unchanged.
  far.SetParameters(kGrs80A, kGrs80F, 61);
  far.SetParameters(-1.0, kGrs80F, 35);
  EXPECT_EQ(far.Forward(42.0 * kDeg, 28.9 * kDeg, &zone, &hemisphere, &e, &n), UtmProjection::kEastingError);
  EXPECT_EQ(zone, 34);

  EXPECT_EQ(utm.Inverse(0, 'N', 500000.0, 4700000.0, &lat, &lon), UtmProjection::kZoneError);
  EXPECT_EQ(utm.Inverse(61, 'N', 500000.0, 4700000.0, &lat, &lon), UtmProjection::kZoneError);
  EXPECT_EQ(utm.Inverse(35, 'X', 500000.0, 4700000.0, &lat, &lon), UtmProjection::kHemisphereError);
  EXPECT_EQ(utm.Inverse(35, 'N', 500000.0, -1.0, &lat, &lon), UtmProjection::kNorthingError);
  EXPECT_EQ(utm.Inverse(35, 'N', 500000.0, 9990000.0, &lat, &lon), UtmProjection::kNorthingError);  // beyond 84.5
  EXPECT_EQ(utm.Inverse(35, 'N', 500000.0, kNaN, &lat, &lon), UtmProjection::kNorthingError);
  // Far to the east of the zone: the warning of the transverse Mercator inverse.
  EXPECT_EQ(utm.Inverse(34, 'N', 1400000.0, 4700000.0, &lat, &lon), UtmProjection::kLongitudeWarning);
}

// NaN passed the range checks, the Lambert loop had no cap, and a rejected set still changed it.
TEST(LambertBits, SetParametersForwardAndInverse) {
  const double p1 = 42.0 * kDeg, p2 = 43.0 * kDeg, lat0 = 42.5 * kDeg, lon0 = 25.5 * kDeg;
  struct Case {
    double a, f, lat0, lon0, p1, p2;
    int bits;
  };
  using L = LambertConformalConic2SP;
  const Case cases[] = {
      {kGrs80A, kGrs80F, lat0, lon0, p1, p2, 0},
      {kGrs80A, kGrs80F, lat0, lon0, 90.0 * kDeg, p2, L::kFirstParallelError},
      {kGrs80A, kGrs80F, lat0, lon0, p1, -90.0 * kDeg, L::kSecondParallelError},
      {kGrs80A, kGrs80F, 90.0 * kDeg, lon0, p1, p2, L::kOriginLatitudeError},
      {kGrs80A, kGrs80F, -1000.0, lon0, p1, p2, 0},  // computed origin
      {kGrs80A, kGrs80F, lat0, 361.0 * kDeg, p1, p2, L::kCentralMeridianError},
      {0.0, kGrs80F, lat0, lon0, p1, p2, L::kSemiMajorAxisError},
      {kGrs80A, 1.0 / 400.0, lat0, lon0, p1, p2, L::kFlatteningError},
      {kGrs80A, kGrs80F, lat0, lon0, p1, -p1, L::kHemisphereError},
      {kGrs80A, kGrs80F, lat0, lon0, 0.0, 0.0, L::kParallelsZeroError},
  };
  for (const auto& c : cases) {
    L lcc;
    EXPECT_EQ(lcc.SetParameters(c.a, c.f, c.lat0, c.lon0, c.p1, c.p2, 500000.0, 0.0), c.bits);
  }

  L lcc;
  ASSERT_EQ(lcc.SetParameters(kGrs80A, kGrs80F, lat0, lon0, p1, p2, 500000.0, 0.0), 0);
  double e, n, lat, lon;
  EXPECT_EQ(lcc.Forward(91.0 * kDeg, lon0, &e, &n), L::kLatitudeError);
  EXPECT_EQ(lcc.Forward(-90.0 * kDeg, lon0, &e, &n), L::kLatitudeError);  // the pole the cone does not reach
  EXPECT_EQ(lcc.Forward(90.0 * kDeg, lon0, &e, &n), 0);
  EXPECT_EQ(lcc.Forward(42.0 * kDeg, -181.0 * kDeg, &e, &n), L::kLongitudeError);
  EXPECT_EQ(lcc.Forward(kNaN, kNaN, &e, &n), L::kLatitudeError | L::kLongitudeError);
  EXPECT_EQ(lcc.Inverse(500000.0 + 4.1e7, 0.0, &lat, &lon), L::kEastingError);
  EXPECT_EQ(lcc.Inverse(500000.0, -4.1e7, &lat, &lon), L::kNorthingError);
  EXPECT_EQ(lcc.Inverse(kNaN, kNaN, &lat, &lon), L::kEastingError | L::kNorthingError);
  // The apex of the cone is the north pole.
  ASSERT_EQ(lcc.Forward(90.0 * kDeg, lon0, &e, &n), 0);
  ASSERT_EQ(lcc.Inverse(e, n, &lat, &lon), 0);
  EXPECT_DOUBLE_EQ(lat, std::numbers::pi / 2);
  // On the central meridian the longitude is exactly the meridian.
  ASSERT_EQ(lcc.Forward(0.1 * kDeg, lon0, &e, &n), 0);
  ASSERT_EQ(lcc.Inverse(e, n, &lat, &lon), 0);
  EXPECT_NEAR(lat / kDeg, 0.1, 1e-9);
  EXPECT_NEAR(lon, lon0, 1e-15);
}

// Radii of curvature and the meridian arc: the arc is the integral of the
// meridian radius, and the prime-vertical radius is what PROJ's geocentric
// coordinates give at height 0 (N cos(latitude) = sqrt(X^2 + Y^2)).
TEST(GeodeticHelpers, RadiiAndMeridianArc) {
  const double ellipsoids[][2] = {
      {kHayfordA, kHayfordF}, {kKrassowskyA, kKrassowskyF}, {kBesselA, kBesselF}, {kGrs80A, kGrs80F}};
  for (const auto& el : ellipsoids) {
    for (double latDeg : {0.0, 12.5, 41.0, 42.6678756833333, 44.5, 67.0, 89.0}) {
      const double lat = latDeg * kDeg;
      // Simpson's rule on 2000 intervals.
      const int steps = 2000;
      double sum = 0;
      for (int i = 0; i <= steps; ++i) {
        const double w = (i == 0 || i == steps) ? 1 : (i % 2 ? 4 : 2);
        sum += w * MeridianRadius(lat * i / steps, el[0], el[1]);
      }
      const double integral = sum * (lat / steps) / 3.0;
      EXPECT_NEAR(MeridianArcLength(lat, el[1], el[0], 1.0), integral, 1e-5) << latDeg;
      EXPECT_NEAR(MeridianArcLength(lat, el[1], el[0], 0.9996), 0.9996 * integral, 1e-5) << latDeg;
    }
  }
  for (const auto& r : kxtest::ReadOracle("cart.csv")) {
    if (r["h"] != 0.0) continue;
    const double lat = r["lat_deg"] * kDeg;
    EXPECT_NEAR(PrimeVerticalRadius(lat, r["a"], 1.0 / r["rf"]) * std::cos(lat), std::hypot(r["X"], r["Y"]), 1e-4);
  }
  EXPECT_EQ(Square(-3.0), 9.0);
}

}  // namespace
