// Coordinate types within one datum: zone rules, the 5 x 5 conversion matrix
// against PROJ values (tests/data/proj, written by tools/make-proj-oracle.sh)
// and the failure codes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "ProjOracle.h"
#include "engine/CoordinateTypes.h"
#include "engine/LambertConic.h"
#include "engine/Types.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;
// Plane coordinates 1 mm, latitude and longitude 1e-9 degrees, geocentric 0.1 mm.
constexpr double kPlaneTol = 0.001;
constexpr double kAngleTol = 1e-9 * kDeg;
constexpr double kGeocentricTol = 0.0001;

std::string Key(double lat, double lon) { return kx::FixedText(lat, 6) + "/" + kx::FixedText(lon, 6); }

// The oracle tables, indexed by block and point.
class Oracle {
 public:
  Oracle() {
    for (const auto& r : kxtest::ReadOracle("tmerc.csv")) {
      tm_[TmBlock(r.text.at("ellipsoid"), r["lon0_deg"], r["k0"], r["x0"]) + Key(r["lat_deg"], r["lon_deg"])] = r;
    }
    for (const auto& r : kxtest::ReadOracle("utm.csv"))
      utm_[r.text.at("zone") + ":" + Key(r["lat_deg"], r["lon_deg"])] = r;
    for (const auto& r : kxtest::ReadOracle("cart.csv"))
      cart_[r.text.at("ellipsoid") + ":" + Key(r["lat_deg"], r["lon_deg"])] = r;
    for (const auto& r : kxtest::ReadOracle("lcc.csv")) lcc_[Key(r["lat_deg"], r["lon_deg"])] = r;
  }
  static std::string TmBlock(const std::string& el, double lon0, double k, double x0) {
    return el + ":" + kx::FixedText(lon0, 0) + ":" + kx::FixedText(k, 4) + ":" + kx::FixedText(x0, 0) + ":";
  }
  const kxtest::OracleRow* Tm(const std::string& el, double lon0, double k, double x0, double lat, double lon) const {
    return Find(tm_, TmBlock(el, lon0, k, x0) + Key(lat, lon));
  }
  const kxtest::OracleRow* Utm(int zone, double lat, double lon) const {
    return Find(utm_, std::to_string(zone) + ":" + Key(lat, lon));
  }
  const kxtest::OracleRow* Cart(const std::string& el, double lat, double lon) const {
    return Find(cart_, el + ":" + Key(lat, lon));
  }
  const kxtest::OracleRow* Lcc(double lat, double lon) const { return Find(lcc_, Key(lat, lon)); }
  const std::map<std::string, kxtest::OracleRow>& Carts() const { return cart_; }
  const std::map<std::string, kxtest::OracleRow>& Tms() const { return tm_; }

 private:
  static const kxtest::OracleRow* Find(const std::map<std::string, kxtest::OracleRow>& m, const std::string& k) {
    auto it = m.find(k);
    return it == m.end() ? nullptr : &it->second;
  }
  std::map<std::string, kxtest::OracleRow> tm_, utm_, cart_, lcc_;
};

const Oracle& TheOracle() {
  static const Oracle oracle;
  return oracle;
}

// A point in one coordinate type with its state.
struct Form {
  std::string name;
  int type, width, zone;
  double x, y, h;
};

int Convert(int system, const Form& from, const Form& to, Form* out) {
  *out = from;
  return ConvertCoordinateType(system, &out->type, &out->width, to.type, to.width, &out->zone,
                               to.type == CT_UTM || to.type == CT_XY ? to.zone : NO_VALUE, &out->x, &out->y, &out->h);
}

void ExpectSameForm(const Form& got, const Form& want) {
  EXPECT_EQ(got.type, want.type);
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.zone, want.zone);
  double tol = kPlaneTol;
  if (want.type == CT_BL) tol = kAngleTol;
  if (want.type == CT_XYZ) tol = kGeocentricTol;
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.h, want.h, want.type == CT_XYZ ? kGeocentricTol : 1e-4);
}

TEST(EllipsoidOfSystem, EverySystem) {
  struct Case {
    int system;
    bool has;
    double a, f;
  };
  const Case cases[] = {
      {CS_1930, true, 6378388.0, 1 / 297.0},
      {CS_1950, true, 6378245.0, 1 / 298.3},
      {CS_1970, true, 6378245.0, 1 / 298.3},
      {CS_1942, true, 6378245.0, 1 / 298.3},
      {CS_1942_83, true, 6378245.0, 1 / 298.3},
      {CS_SOFIA, true, 6378245.0, 1 / 298.3},
      {CS_BESSEL, true, 6377397.155, 1 / 299.1528128},
      {CS_ETRS89, true, 6378137.0, 1 / 298.257222101},
      {CS_BGS2005, true, 6378137.0, 1 / 298.257222101},
      {CS_BGSLAMBERT, true, 6378137.0, 1 / 298.257222101},
      {CS_OTHER, false, 0, 0},
      {CS_NHRAO, false, 0, 0},
      {CS_AEC, false, 0, 0},
      {NO_VALUE, false, 0, 0},
      {13, false, 0, 0},
  };
  for (const auto& c : cases) {
    double a = -1, f = -1;
    EXPECT_EQ(EllipsoidOfSystem(c.system, &a, &f), c.has) << c.system;
    if (c.has) {
      EXPECT_EQ(a, c.a) << c.system;
      EXPECT_NEAR(f, c.f, 1e-12) << c.system;  // Bessel is stored as 1/299.15281285
    }
  }
}

// ResolveZone cast a bad value before checking it instead of giving 14.
TEST(ResolveZone, FromMeridianEastingAndLongitude) {
  struct Case {
    int mode, width;
    double coordinate, meridianIn;
    int result, number;
    double meridianDeg;
  };
  const double kL = kDeg;  // longitudes are given in radians
  const Case cases[] = {
      {0, ZW_3DEGREE, 8543210.0, NO_VALUE, ZR_DONE, 8, 24},
      {0, ZW_6DEGREE, 4500000.0, NO_VALUE, ZR_DONE, 4, 21},
      {0, ZW_6DEGREE, 5499999.0, NO_VALUE, ZR_DONE, 5, 27},
      {0, ZW_3DEGREE, 500000.0, NO_VALUE, ZR_EASTING_TOO_SMALL, -1, NO_VALUE},
      {0, ZW_3DEGREE, -8500000.0, NO_VALUE, ZR_EASTING_TOO_SMALL, -1, NO_VALUE},
      {0, ZW_3DEGREE, std::numeric_limits<double>::quiet_NaN(), NO_VALUE, ZR_EASTING_TOO_SMALL, -1, NO_VALUE},
      {0, ZW_3DEGREE, 1e300, NO_VALUE, ZR_EASTING_TOO_SMALL, -1, NO_VALUE},
      {0, ZW_UNKNOWN, 8500000.0, NO_VALUE, ZR_DONE, -1, -999},
      {0, ZW_3DEGREE, 1.0, 24, ZR_DONE, 8, 24},
      {1, ZW_6DEGREE, 0.0, 27, ZR_DONE, 5, 27},
      {1, ZW_UNKNOWN, 0.0, 27, ZR_NO_ZONE_WIDTH, -1, NO_VALUE},
      {1, ZW_UNKNOWN, 25.0 * kL, NO_VALUE, ZR_NO_ZONE_WIDTH, -1, NO_VALUE},
      {1, ZW_3DEGREE, 25.5 * kL, NO_VALUE, ZR_DONE, 8, 24},  // 1.5 from 24 stays with 24
      {1, ZW_3DEGREE, 25.6 * kL, NO_VALUE, ZR_DONE, 9, 27},
      {1, ZW_3DEGREE, 22.4 * kL, NO_VALUE, ZR_DONE, 7, 21},
      {1, ZW_3DEGREE, 0.5 * kL, NO_VALUE, ZR_DONE, 0, 0},
      {1, ZW_6DEGREE, 25.0 * kL, NO_VALUE, ZR_DONE, 5, 27},
      {1, ZW_6DEGREE, 20.0 * kL, NO_VALUE, ZR_DONE, 4, 21},
      {1, ZW_6DEGREE, -5.0 * kL, NO_VALUE, ZR_DONE, 30, -3},
      {1, ZW_6DEGREE, 1e300, NO_VALUE, ZR_EASTING_TOO_SMALL, -1, NO_VALUE},
      {2, ZW_3DEGREE, 25.0 * kL, NO_VALUE, ZR_UNKNOWN_MODE, -1, NO_VALUE},
      {3, ZW_3DEGREE, 25.0 * kL, NO_VALUE, ZR_UNKNOWN_MODE, -1, NO_VALUE},
  };
  for (const auto& c : cases) {
    int number = -1;
    double meridian = c.meridianIn;
    EXPECT_EQ(ResolveZone(c.mode, c.width, c.coordinate, &number, &meridian), c.result)
        << c.mode << " " << c.width << " " << c.coordinate;
    if (c.result == ZR_DONE) {
      EXPECT_EQ(number, c.number) << c.coordinate;
      EXPECT_NEAR(meridian, c.meridianDeg * kDeg, 1e-15) << c.coordinate;
    }
  }
}

// Gauss-Krüger zones of a system: ellipsoid name in the oracle, meridian,
// scale factor and zone width.
struct PlaneZone {
  int system;
  const char* ellipsoid;
  int meridian;
  double scale;
  int width;
  double FalseEasting() const { return (width == ZW_3DEGREE ? meridian / 3 : (meridian + 3) / 6) * 1e6 + 5e5; }
};

const PlaneZone kZones[] = {
    {CS_1930, "hayford", 24, 0.9999, ZW_3DEGREE},    {CS_1930, "hayford", 27, 0.9999, ZW_3DEGREE},
    {CS_1950, "krassowsky", 21, 1.0, ZW_3DEGREE},    {CS_1950, "krassowsky", 24, 1.0, ZW_3DEGREE},
    {CS_SOFIA, "krassowsky", 27, 1.0, ZW_3DEGREE},   {CS_1942, "krassowsky", 21, 1.0, ZW_6DEGREE},
    {CS_1942_83, "krassowsky", 27, 1.0, ZW_6DEGREE}, {CS_BESSEL, "bessel", 24, 1.0, ZW_3DEGREE},
    {CS_BESSEL, "bessel", 21, 1.0, ZW_6DEGREE},      {CS_BESSEL, "bessel", 27, 1.0, ZW_6DEGREE},
    {CS_ETRS89, "grs80", 27, 0.9996, ZW_6DEGREE},    {CS_BGS2005, "grs80", 24, 0.9996, ZW_3DEGREE},
    {CS_BGS2005, "grs80", 21, 0.9996, ZW_6DEGREE},   {CS_BGSLAMBERT, "grs80", 27, 1.0, ZW_3DEGREE},
};

// Plane to geographic and back in every system's zones, with the zone given
// and derived from the easting.
// The Bessel plane was projected with scale 0.9999 instead of 1.0, about 475 m off.
TEST(ConvertCoordinateType, PlaneAndGeographicMatchProj) {
  int checked = 0;
  for (const auto& z : kZones) {
    EXPECT_NEAR(PlaneScaleFactor(z.system, CT_XY), z.scale, 1e-15) << z.system;
    const std::string block = Oracle::TmBlock(z.ellipsoid, z.meridian, z.scale, z.FalseEasting());
    for (const auto& [key, r] : TheOracle().Tms()) {
      if (key.rfind(block, 0) != 0 || std::fabs(r["lon_deg"] - z.meridian) > 4.0 + 1e-9) continue;
      SCOPED_TRACE(key);
      const Form plane{"xy", CT_XY, z.width, z.meridian, r["northing"], r["easting"], 12.5};
      const Form geo{"bl", CT_BL, NO_VALUE, NO_VALUE, r["lat_deg"] * kDeg, r["lon_deg"] * kDeg, 12.5};
      Form out;
      ASSERT_EQ(Convert(z.system, plane, geo, &out), 0);
      ExpectSameForm(out, geo);
      Form derived = plane;
      derived.zone = NO_VALUE;
      ASSERT_EQ(Convert(z.system, derived, geo, &out), 0);
      ExpectSameForm(out, geo);
      ASSERT_EQ(Convert(z.system, geo, plane, &out), 0);
      ExpectSameForm(out, plane);
      ++checked;
    }
  }
  EXPECT_GT(checked, 600);
}

// One point of a GRS80 system in every coordinate type; every ordered pair of
// forms converts into the other, the whole matrix (the forms of plane
// coordinates, UTM and cadastral among them).
// Plane to UTM, plane to cadastral and cadastral to plane did not go through geographic.
TEST(ConvertCoordinateType, EveryPairOfTypesMatchesProj) {
  struct SystemForms {
    int system;
    const char* ellipsoid;
    std::vector<PlaneZone> zones;
    bool utm;
  };
  const SystemForms systems[] = {
      {CS_BGS2005,
       "grs80",
       {{CS_BGS2005, "grs80", 24, 0.9996, ZW_3DEGREE}, {CS_BGS2005, "grs80", 27, 0.9996, ZW_6DEGREE}},
       true},
      {CS_ETRS89, "grs80", {{CS_ETRS89, "grs80", 27, 0.9996, ZW_6DEGREE}}, true},
      {CS_1950,
       "krassowsky",
       {{CS_1950, "krassowsky", 24, 1.0, ZW_3DEGREE}, {CS_1950, "krassowsky", 27, 1.0, ZW_6DEGREE}},
       false},
      {CS_1930, "hayford", {{CS_1930, "hayford", 24, 0.9999, ZW_3DEGREE}}, false},
      {CS_BESSEL, "bessel", {{CS_BESSEL, "bessel", 27, 1.0, ZW_6DEGREE}}, false},
  };
  int pairs = 0;
  for (const auto& s : systems) {
    for (const auto& [key, c] : TheOracle().Carts()) {
      if (key.rfind(std::string(s.ellipsoid) + ":", 0) != 0) continue;
      const double lat = c["lat_deg"], lon = c["lon_deg"], h = c["h"];
      if (lat < 41.0 || lat > 44.5 || lon < 23.0 || lon > 28.0) continue;  // Bulgaria, within 4 degrees of both zones
      SCOPED_TRACE(std::to_string(s.system) + " " + key);
      std::vector<Form> forms;
      forms.push_back({"geographic", CT_BL, NO_VALUE, NO_VALUE, lat * kDeg, lon * kDeg, h});
      forms.push_back({"geocentric", CT_XYZ, NO_VALUE, NO_VALUE, c["X"], c["Y"], c["Z"]});
      const auto* cad = TheOracle().Lcc(lat, lon);
      ASSERT_NE(cad, nullptr);
      forms.push_back({"cadastral", CT_CAD, NO_VALUE, NO_VALUE, (*cad)["northing"], (*cad)["easting"], h});
      if (s.utm) {
        const auto* utm = TheOracle().Utm(35, lat, lon);
        ASSERT_NE(utm, nullptr);
        forms.push_back({"utm35", CT_UTM, ZW_6DEGREE, 35, (*utm)["northing"], (*utm)["easting"], h});
      }
      for (const auto& z : s.zones) {
        const auto* tm = TheOracle().Tm(z.ellipsoid, z.meridian, z.scale, z.FalseEasting(), lat, lon);
        ASSERT_NE(tm, nullptr) << z.meridian;
        forms.push_back(
            {"plane" + std::to_string(z.meridian), CT_XY, z.width, z.meridian, (*tm)["northing"], (*tm)["easting"], h});
      }
      for (const auto& from : forms) {
        for (const auto& to : forms) {
          SCOPED_TRACE(from.name + " to " + to.name);
          Form out;
          ASSERT_EQ(Convert(s.system, from, to, &out), 0);
          ExpectSameForm(out, to);
          ++pairs;
        }
      }
    }
  }
  EXPECT_GT(pairs, 300);
}

TEST(ConvertCoordinateType, DerivedZones) {
  const auto& o = TheOracle();
  // Geographic to plane with the zone derived from the longitude.
  struct Case {
    int width;
    double lon;
    int meridian;
  };
  const Case cases[] = {{ZW_3DEGREE, 22.4, 21}, {ZW_3DEGREE, 23.3, 24}, {ZW_3DEGREE, 24.9, 24}, {ZW_3DEGREE, 25.7, 27},
                        {ZW_3DEGREE, 27.4, 27}, {ZW_6DEGREE, 23.3, 21}, {ZW_6DEGREE, 24.1, 27}, {ZW_6DEGREE, 28.6, 27}};
  for (const auto& c : cases) {
    const PlaneZone z{CS_1950, "krassowsky", c.meridian, 1.0, c.width};
    const auto* r = o.Tm("krassowsky", c.meridian, 1.0, z.FalseEasting(), 42.55, c.lon);
    ASSERT_NE(r, nullptr) << c.lon;
    int type = CT_BL, width = NO_VALUE, zone = NO_VALUE;
    double x = 42.55 * kDeg, y = c.lon * kDeg, h = 0;
    ASSERT_EQ(ConvertCoordinateType(CS_1950, &type, &width, CT_XY, c.width, &zone, NO_VALUE, &x, &y, &h), 0);
    EXPECT_EQ(type, CT_XY);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(zone, c.meridian) << c.lon;
    EXPECT_NEAR(x, (*r)["northing"], kPlaneTol);
    EXPECT_NEAR(y, (*r)["easting"], kPlaneTol);
  }

  // 1950 plane in the zone of meridian 21 to a derived 3-degree zone: number 7
  // is not a zone of the system, so the point lands in the zone of 24. 1942
  // keeps 21; SOFIA follows 1950.
  for (int system : {CS_1950, CS_SOFIA, CS_1942}) {
    const int expected = system == CS_1942 ? 21 : 24;
    const auto* src = o.Tm("krassowsky", 21, 1.0, 7500000.0, 42.55, 21.0);
    const auto* dst = o.Tm("krassowsky", expected, 1.0, expected / 3 * 1e6 + 5e5, 42.55, 21.0);
    ASSERT_TRUE(src && dst);
    int type = CT_XY, width = ZW_3DEGREE, zone = 21;
    double x = (*src)["northing"], y = (*src)["easting"], h = 0;
    ASSERT_EQ(ConvertCoordinateType(system, &type, &width, CT_XY, ZW_3DEGREE, &zone, NO_VALUE, &x, &y, &h), 0);
    EXPECT_EQ(zone, expected) << system;
    EXPECT_NEAR(x, (*dst)["northing"], kPlaneTol) << system;
    EXPECT_NEAR(y, (*dst)["easting"], kPlaneTol) << system;
  }

  // 6-degree zone 27 to a derived 3-degree zone and 3-degree zone 24 to a
  // derived 6-degree zone (the zone of the source read from the easting).
  struct Derived {
    int system;
    int fromMeridian, fromWidth;
    double fromFalseEasting;
    int toMeridian, toWidth;
    double toFalseEasting;
    double lat, lon;
  };
  for (const Derived& c : {Derived{CS_1942_83, 27, ZW_6DEGREE, 5500000.0, 27, ZW_3DEGREE, 9500000.0, 43.2, 26.5},
                           Derived{CS_1950, 24, ZW_3DEGREE, 8500000.0, 21, ZW_6DEGREE, 4500000.0, 41.9, 22.4}}) {
    SCOPED_TRACE(c.system);
    const auto* src = o.Tm("krassowsky", c.fromMeridian, 1.0, c.fromFalseEasting, c.lat, c.lon);
    const auto* dst = o.Tm("krassowsky", c.toMeridian, 1.0, c.toFalseEasting, c.lat, c.lon);
    ASSERT_TRUE(src && dst);
    int type = CT_XY, width = c.fromWidth, zone = NO_VALUE;
    double x = (*src)["northing"], y = (*src)["easting"], h = 0;
    ASSERT_EQ(ConvertCoordinateType(c.system, &type, &width, CT_XY, c.toWidth, &zone, NO_VALUE, &x, &y, &h), 0);
    EXPECT_EQ(zone, c.toMeridian);
    EXPECT_EQ(width, c.toWidth);
    EXPECT_NEAR(x, (*dst)["northing"], kPlaneTol);
    EXPECT_NEAR(y, (*dst)["easting"], kPlaneTol);
  }

  // Longitude 25.5 in derived 3-degree zones: meridian 24; 25.6: 27.
  for (auto [lon, meridian] : {std::pair{25.5, 24}, std::pair{25.6, 27}}) {
    int type = CT_BL, width = NO_VALUE, zone = NO_VALUE;
    double x = 42.0 * kDeg, y = lon * kDeg, h = 0;
    ASSERT_EQ(ConvertCoordinateType(CS_BGS2005, &type, &width, CT_XY, ZW_3DEGREE, &zone, NO_VALUE, &x, &y, &h), 0);
    EXPECT_EQ(zone, meridian) << lon;
  }
}

// Geocentric to UTM did not derive the zone, and cadastral to UTM with an automatic zone failed.
TEST(ConvertCoordinateType, UtmZones) {
  const auto& o = TheOracle();
  // Geographic to UTM at 25 degrees east with no zone asked: zone 35.
  {
    int type = CT_BL, width = NO_VALUE, zone = NO_VALUE;
    double x = 42.0 * kDeg, y = 25.0 * kDeg, h = 0;
    ASSERT_EQ(ConvertCoordinateType(CS_ETRS89, &type, &width, CT_UTM, NO_VALUE, &zone, NO_VALUE, &x, &y, &h), 0);
    EXPECT_EQ(type, CT_UTM);
    EXPECT_EQ(width, ZW_6DEGREE);
    EXPECT_EQ(zone, 35);
  }
  // A zone asked for explicitly, also where the easting leaves the zone's band.
  for (double lon : {22.4, 26.5, 28.6}) {
    const auto* r = o.Utm(34, 43.2, lon);
    ASSERT_NE(r, nullptr);
    int type = CT_BL, width = NO_VALUE, zone = NO_VALUE;
    double x = 43.2 * kDeg, y = lon * kDeg, h = 0;
    ASSERT_EQ(ConvertCoordinateType(CS_BGS2005, &type, &width, CT_UTM, ZW_6DEGREE, &zone, 34, &x, &y, &h), 0);
    EXPECT_EQ(zone, 34);
    EXPECT_NEAR(x, (*r)["northing"], 0.005);
    EXPECT_NEAR(y, (*r)["easting"], 0.005);
  }
  // UTM 35 to UTM 34 re-projects; an automatic target zone keeps the point.
  {
    const auto* src = o.Utm(35, 42.55, 24.1);
    const auto* dst = o.Utm(34, 42.55, 24.1);
    ASSERT_TRUE(src && dst);
    int type = CT_UTM, width = ZW_6DEGREE, zone = 35;
    double x = (*src)["northing"], y = (*src)["easting"], h = 7;
    ASSERT_EQ(ConvertCoordinateType(CS_BGS2005, &type, &width, CT_UTM, ZW_6DEGREE, &zone, NO_VALUE, &x, &y, &h), 0);
    EXPECT_EQ(zone, 35);
    EXPECT_EQ(x, (*src)["northing"]);
    EXPECT_EQ(y, (*src)["easting"]);
    ASSERT_EQ(ConvertCoordinateType(CS_BGS2005, &type, &width, CT_UTM, ZW_6DEGREE, &zone, 34, &x, &y, &h), 0);
    EXPECT_EQ(zone, 34);
    EXPECT_NEAR(x, (*dst)["northing"], kPlaneTol);
    EXPECT_NEAR(y, (*dst)["easting"], kPlaneTol);
    EXPECT_EQ(h, 7);
  }
  // Geocentric and cadastral points get the zone of their longitude.
  {
    const auto* c = o.Cart("grs80", 41.9, 25.7);
    const auto* lcc = o.Lcc(41.9, 25.7);
    const auto* dst = o.Utm(35, 41.9, 25.7);
    ASSERT_TRUE(c && lcc && dst);
    int type = CT_XYZ, width = NO_VALUE, zone = NO_VALUE;
    double x = (*c)["X"], y = (*c)["Y"], h = (*c)["Z"];
    ASSERT_EQ(ConvertCoordinateType(CS_ETRS89, &type, &width, CT_UTM, ZW_6DEGREE, &zone, NO_VALUE, &x, &y, &h), 0);
    EXPECT_EQ(zone, 35);
    EXPECT_NEAR(x, (*dst)["northing"], kPlaneTol);
    EXPECT_NEAR(y, (*dst)["easting"], kPlaneTol);
    EXPECT_NEAR(h, (*c)["h"], kGeocentricTol);

    type = CT_CAD;
    width = zone = NO_VALUE;
    x = (*lcc)["northing"];
    y = (*lcc)["easting"];
    ASSERT_EQ(ConvertCoordinateType(CS_BGS2005, &type, &width, CT_UTM, ZW_6DEGREE, &zone, NO_VALUE, &x, &y, &h), 0);
    EXPECT_EQ(zone, 35);
    EXPECT_NEAR(x, (*dst)["northing"], kPlaneTol);
    EXPECT_NEAR(y, (*dst)["easting"], kPlaneTol);
  }
}

// A failed Lambert projection reported success, and UTM to UTM refused eastings geographic to UTM took.
TEST(ConvertCoordinateType, FailureCodes) {
  struct Case {
    const char* what;
    int system, type, width, zone, targetType, targetWidth, targetZone;
    double x, y;
    int result;
  };
  const double lat = 42.5 * kDeg, lon = 25.0 * kDeg;
  const Case cases[] = {
      {"easting without zone number", CS_1942, CT_XY, ZW_3DEGREE, NO_VALUE, CT_BL, NO_VALUE, NO_VALUE, 4700000, 500000,
       STEP_NO_ZONE},
      {"to plane without a zone width", CS_1942, CT_BL, NO_VALUE, NO_VALUE, CT_XY, NO_VALUE, NO_VALUE, lat, lon, 8},
      {"geocentric to plane without a width", CS_1942, CT_XYZ, NO_VALUE, NO_VALUE, CT_XY, NO_VALUE, NO_VALUE, 4.3e6,
       2.0e6, STEP_NO_ZONE},
      {"plane to plane without a width", CS_1950, CT_XY, ZW_3DEGREE, 24, CT_XY, NO_VALUE, NO_VALUE, 4700000, 8500000,
       STEP_NO_ZONE},
      {"plane beyond the projection", CS_1950, CT_XY, ZW_3DEGREE, 24, CT_BL, NO_VALUE, NO_VALUE, 4700000, 8500000 + 5e7,
       STEP_TM_FAILED},
      {"plane to plane beyond the projection", CS_1950, CT_XY, ZW_3DEGREE, 24, CT_XY, ZW_3DEGREE, NO_VALUE, 4700000,
       8500000 + 5e7, STEP_NO_INVERSE},
      {"latitude beyond the pole", CS_1950, CT_BL, NO_VALUE, NO_VALUE, CT_XY, ZW_3DEGREE, 24, 2.0, lon, STEP_TM_FAILED},
      {"latitude beyond the pole to geocentric", CS_1950, CT_BL, NO_VALUE, NO_VALUE, CT_XYZ, NO_VALUE, NO_VALUE, 2.0,
       lon, STEP_GEOCENTRIC_FAILED},
      {"UTM zone 61", CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CT_UTM, ZW_6DEGREE, 61, lat, lon, STEP_UTM_ZONE},
      {"UTM below 80.5 south", CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CT_UTM, ZW_6DEGREE, 35, -1.42, lon,
       STEP_UTM_FAILED},
      {"UTM point in zone 0", CS_ETRS89, CT_UTM, ZW_6DEGREE, 0, CT_BL, NO_VALUE, NO_VALUE, 4700000, 500000,
       STEP_UTM_ZONE},
      {"UTM northing below 0", CS_ETRS89, CT_UTM, ZW_6DEGREE, 35, CT_BL, NO_VALUE, NO_VALUE, -5, 500000,
       STEP_UTM_FAILED},
      {"UTM to UTM zone 0", CS_ETRS89, CT_UTM, ZW_6DEGREE, 35, CT_UTM, ZW_6DEGREE, 0, 4700000, 500000, STEP_UTM_ZONE},
      // A neighbouring zone beyond 900,000 is tolerated as from geographic
      // coordinates; a zone more than 90 degrees away is not.
      {"UTM to a zone on the far side", CS_ETRS89, CT_UTM, ZW_6DEGREE, 35, CT_UTM, ZW_6DEGREE, 60, 4700000, 800000,
       STEP_NO_INVERSE},
      {"geographic to cadastral beyond the pole", CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE, CT_CAD, NO_VALUE, NO_VALUE,
       2.0, lon, LambertConformalConic2SP::kLatitudeError},
  };
  for (const auto& c : cases) {
    int type = c.type, width = c.width, zone = c.zone;
    double x = c.x, y = c.y, h = 0;
    EXPECT_EQ(
        ConvertCoordinateType(c.system, &type, &width, c.targetType, c.targetWidth, &zone, c.targetZone, &x, &y, &h),
        c.result)
        << c.what;
    EXPECT_EQ(type, c.type) << c.what;  // a failed conversion leaves the point's form
  }

  // Systems without an ellipsoid fail for every conversion, also to the same type.
  for (int system : {int(CS_OTHER), int(CS_NHRAO), int(CS_AEC), NO_VALUE}) {
    for (int type : {CT_XY, CT_BL, CT_XYZ, CT_UTM, CT_CAD}) {
      int t = type, w = ZW_3DEGREE, z = 24;
      double x = 4700000, y = 8500000, h = 0;
      EXPECT_EQ(ConvertCoordinateType(system, &t, &w, type, ZW_3DEGREE, &z, 24, &x, &y, &h), STEP_NO_ELLIPSOID);
    }
  }
}

// Same type to itself: nothing changes.
TEST(ConvertCoordinateType, KeepCells) {
  struct Case {
    int type;
    double x, y;
  };
  for (const Case& c : {Case{CT_BL, 0.74, 0.44}, Case{CT_XYZ, 4.3e6, 2.0e6}, Case{CT_CAD, 4.7e6, 5.0e5}}) {
    int t = c.type, w = NO_VALUE, z = NO_VALUE;
    double x = c.x, y = c.y, h = 3;
    EXPECT_EQ(ConvertCoordinateType(CS_BGS2005, &t, &w, c.type, NO_VALUE, &z, NO_VALUE, &x, &y, &h), 0);
    EXPECT_EQ(t, c.type);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(h, 3);
  }
}

}  // namespace
