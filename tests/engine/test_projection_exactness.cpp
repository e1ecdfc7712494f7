// The transverse Mercator's faster paths give the plain computation: the
// meridian arc from one sine and cosine against its four sines, and the
// footpoint latitude (which stops early and mostly avoids pow) against 25
// full Newton steps with sin and pow, over many values. Where every operation
// is rounded on its own (the default build) they agree bit for bit, which is
// what the fast paths are made for; a build that fuses multiplies and adds
// bends each side differently, and there they agree within 1 micrometre and
// 1e-11 radians. The shared projections of an ellipsoid and scale give what a
// projection set up for one zone gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>

#include "common/TestUtil.h"
#include "engine/Ellipsoids.h"
#include "engine/TransverseMercator.h"

namespace {

struct Ellipsoid {
  const char* name;
  double a, f;
};
constexpr Ellipsoid kEllipsoids[] = {{"Hayford", kHayfordA, kHayfordF},
                                     {"Krassowsky", kKrassowskyA, kKrassowskyF},
                                     {"Bessel", kBesselA, kBesselF},
                                     {"GRS80", kGrs80A, kGrs80F}};

#ifdef KX_FP_CONTRACT_OFF
std::uint64_t Bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

bool Same(double a, double b, double) { return Bits(a) == Bits(b) || (std::isnan(a) && std::isnan(b)); }
#else
bool Same(double a, double b, double tolerance) {
  return std::fabs(a - b) <= tolerance || a == b || (std::isnan(a) && std::isnan(b));
}
#endif
constexpr double kMetreTolerance = 1e-6;
constexpr double kAngleTolerance = 1e-11;

TransverseMercatorProjection Projection(const Ellipsoid& e) {
  TransverseMercatorProjection tm;
  EXPECT_EQ(tm.SetParameters(e.a, e.f, 0.0, 27.0 * std::numbers::pi / 180.0, 500000.0, 0.0, 1.0), 0);
  return tm;
}

TEST(TransverseMercatorExactness, FastArcLengthIsTheArcLength) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  for (const Ellipsoid& e : kEllipsoids) {
    SCOPED_TRACE(e.name);
    const TransverseMercatorProjection tm = Projection(e);
    int differences = 0;
    auto check = [&](double lat) {
      double cos2 = 0;
      const double fast = tm.ArcLengthFast(lat, &cos2), plain = tm.ArcLength(lat);
      if (!Same(fast, plain, kMetreTolerance) && ++differences <= 5)
        ADD_FAILURE() << "latitude " << lat << ": " << fast << " against " << plain;
    };
    // Up to the paths' edge at 4 radians and beyond it.
    for (int i = 0; i < 60000; ++i) check(-4.5 + 9.0 * kxtest::Halton(i + 1, 2));
    // Near the country and near the equator and the poles, where few bits remain.
    for (int i = 0; i < 20000; ++i) check(0.70 + 0.08 * kxtest::Halton(i + 1, 3));
    for (int i = 0; i < 5000; ++i) check(1e-6 * (kxtest::Halton(i + 1, 5) - 0.5));
    for (double lat : {0.0, -0.0, 1e-300, std::numbers::pi / 2, -std::numbers::pi / 2, 4.0, -4.0,
                       std::nextafter(4.0, 5.0), 1e300, kInf, -kInf, std::numeric_limits<double>::quiet_NaN()})
      check(lat);
    EXPECT_EQ(differences, 0);
  }
}

// The footpoint as 25 full Newton steps compute it.
double FootpointBy25Steps(const TransverseMercatorProjection& tm, const Ellipsoid& e, double arc) {
  const double e2 = 2.0 * e.f - e.f * e.f;
  double phi = arc / (e.a * (1.0 - e2));
  for (int i = 0; i < 25; ++i) {
    const double sp = std::sin(phi);
    const double rho = e.a * (1.0 - e2) / std::pow(1.0 - e2 * sp * sp, 1.5);
    phi += (arc - tm.ArcLength(phi)) / rho;
  }
  return phi;
}

TEST(TransverseMercatorExactness, FootpointIsThatOf25NewtonSteps) {
  for (const Ellipsoid& e : kEllipsoids) {
    SCOPED_TRACE(e.name);
    const TransverseMercatorProjection tm = Projection(e);
    int differences = 0;
    auto check = [&](double arc) {
      const double fast = tm.FootpointLatitude(arc), plain = FootpointBy25Steps(tm, e, arc);
      if (!Same(fast, plain, kAngleTolerance) && ++differences <= 5)
        ADD_FAILURE() << "arc " << arc << ": " << fast << " against " << plain;
    };
    // Pole to pole and a little beyond, the country's band, points a file
    // would hold (whole millimetres) and arcs near the equator.
    for (int i = 0; i < 20000; ++i) check(-1.05e7 + 2.1e7 * kxtest::Halton(i + 1, 2));
    for (int i = 0; i < 20000; ++i) check(std::round((4.5e6 + 4.5e5 * kxtest::Halton(i + 1, 3)) * 1000.0) / 1000.0);
    for (int i = 0; i < 3000; ++i) check(100.0 * (kxtest::Halton(i + 1, 5) - 0.5));
    for (double arc : {0.0, -0.0, 1e-9, 1e7, -1e7, 3e7}) check(arc);
    EXPECT_EQ(differences, 0);
  }
}

}  // namespace

namespace {

// The shared projection of an ellipsoid and scale gives what a projection set
// up for the zone gives, in every zone (whole-degree meridians use offsets
// computed in advance, others compute them), also at the edges of the inverse.
TEST(TransverseMercatorShared, EveryZoneAsItsOwnProjection) {
  for (const Ellipsoid& e : kEllipsoids) {
    for (double scale : {1.0, 0.9999, 0.9996}) {
      SCOPED_TRACE(std::string(e.name) + " " + std::to_string(scale));
      const TransverseMercatorProjection* shared = TransverseMercatorProjection::Shared(e.a, e.f, scale);
      ASSERT_NE(shared, nullptr);
      int differences = 0;
      for (double degrees : {-180.0, -3.0, 0.0, 21.0, 24.0, 25.5, 27.0, 33.0, 180.0, 213.0, 359.0, 360.0, 361.0}) {
        const double meridian = degrees * std::numbers::pi / 180.0;
        TransverseMercatorProjection own;
        const int set = own.SetParameters(e.a, e.f, 0.0, meridian, 8500000.0, 0.0, scale);
        for (int i = 0; i < 400; ++i) {
          const double lat = -1.6 + 3.2 * kxtest::Halton(i + 1, 2),
                       lon = meridian - 1.7 + 3.4 * kxtest::Halton(i + 1, 3);
          double e1 = 0, n1 = 0, e2 = 0, n2 = 0;
          const int r1 = set != 0 ? set : own.Forward(lat, lon, &e1, &n1);
          const int r2 = shared->ForwardIn(meridian, 8500000.0, 0.0, lat, lon, &e2, &n2);
          if ((r1 != r2 || (r1 == 0 && (!Same(e1, e2, kMetreTolerance) || !Same(n1, n2, kMetreTolerance)))) &&
              ++differences <= 5)
            ADD_FAILURE() << "forward " << degrees << " " << lat << " " << lon;
          const double easting = 8500000.0 + 4.1e7 * (kxtest::Halton(i + 1, 5) - 0.5),
                       northing = 4.1e7 * (kxtest::Halton(i + 1, 7) - 0.5);
          double la1 = 0, lo1 = 0, la2 = 0, lo2 = 0;
          const int q1 = set != 0 ? set : own.Inverse(easting, northing, &la1, &lo1);
          const int q2 = shared->InverseIn(meridian, 8500000.0, 0.0, easting, northing, &la2, &lo2);
          if ((q1 != q2 || (q1 == 0 && (!Same(la1, la2, kAngleTolerance) || !Same(lo1, lo2, kAngleTolerance)))) &&
              ++differences <= 5)
            ADD_FAILURE() << "inverse " << degrees << " " << easting << " " << northing;
        }
      }
      EXPECT_EQ(differences, 0);
    }
  }
  EXPECT_EQ(TransverseMercatorProjection::Shared(6378000.0, 1 / 300.0, 1.0), nullptr);
}

}  // namespace
