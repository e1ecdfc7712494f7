#include "engine/TransverseMercator.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <numbers>
#include <utility>

#include "engine/Ellipsoids.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = kPi / 2.0;
constexpr double kMaxDeltaLongitude = kPi / 2.0;  // 90 degrees
constexpr double kWarnDeltaLongitude = 9.0 * kPi / 180.0;
constexpr double kDefaultOffset = 40000000.0;  // metres
constexpr int kFootpointSteps = 25;
constexpr double kZeroEastingOffset = 1e-4;  // metres

// Bit patterns of doubles, so that a cache hit means exactly the same inputs
// (also -0.0 against 0.0).
std::uint64_t Bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

}  // namespace

// Objects are made for every conversion: they copy the defaults, computed once.
TransverseMercatorProjection::TransverseMercatorProjection() {
  static const TransverseMercatorProjection defaults{DefaultsTag{}};
  *this = defaults;
}

TransverseMercatorProjection::TransverseMercatorProjection(DefaultsTag)
    : a_(kGrs80A),
      f_(kWgs84F),
      originLatitude_(0.0),
      centralMeridian_(0.0),
      falseEasting_(0.0),
      falseNorthing_(0.0),
      scale_(1.0),
      maxEastingOffset_(kDefaultOffset),
      maxNorthingOffset_(kDefaultOffset) {
  Precompute();
}

void TransverseMercatorProjection::Precompute() {
  e2_ = 2.0 * f_ - f_ * f_;
  ep2_ = 1.0 / (1.0 - e2_) - 1.0;
  // Meridian-arc coefficients in n = (a - b) / (a + b) to its fifth power.
  const double b = a_ * (1.0 - f_);
  const double n = (a_ - b) / (a_ + b);
  const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
  arc0_ = a_ * (1.0 - n + 5.0 * (n2 - n3) / 4.0 + 81.0 * (n4 - n5) / 64.0);
  arc2_ = 3.0 * a_ * (n - n2 + 7.0 * (n3 - n4) / 8.0 + 55.0 * n5 / 64.0) / 2.0;
  arc4_ = 15.0 * a_ * (n2 - n3 + 3.0 * (n4 - n5) / 4.0) / 16.0;
  arc6_ = 35.0 * a_ * (n3 - n4 + 11.0 * n5 / 16.0) / 48.0;
  arc8_ = 315.0 * a_ * (n4 - n5) / 512.0;
  arcOrigin_ = ArcLength(originLatitude_);
}

double TransverseMercatorProjection::ArcLength(double lat) const {
  return arc0_ * lat - arc2_ * std::sin(2.0 * lat) + arc4_ * std::sin(4.0 * lat) - arc6_ * std::sin(6.0 * lat) +
         arc8_ * std::sin(8.0 * lat);
}

// ArcLength's value to the last bit, mostly from one sine and cosine of 2 lat
// instead of four sines: the sines of 4, 6 and 8 lat follow from them by the
// double-angle and addition formulas within a few units in the last place
// (the library's sines are within one). The sum is monotonic in each sine
// (the coefficients are positive), so when it rounds to the same double at
// both ends of those bounds, that double is ArcLength's; otherwise (a few in
// a hundred) the four sines decide. cos2 gets cos(2 lat), or NaN when it was
// not computed.
double TransverseMercatorProjection::ArcLengthFast(double lat, double* cos2) const {
  *cos2 = std::numeric_limits<double>::quiet_NaN();
  if (!(std::fabs(lat) <= 4.0)) return ArcLength(lat);
  const double s2 = std::sin(2.0 * lat), c2 = std::cos(2.0 * lat);
  *cos2 = c2;
  return ArcLengthFrom(lat, s2, c2, 1.0);
}

// The same from sin and cos of 2 lat that are within widen times the
// library's error (widen 1: the library's own; |lat| <= 4).
double TransverseMercatorProjection::ArcLengthFrom(double lat, double s2, double c2, double widen) const {
  const double s4 = 2.0 * s2 * c2, c4 = 1.0 - 2.0 * s2 * s2;
  const double s6 = s4 * c2 + c4 * s2, s8 = 2.0 * s4 * c4;
  // Bounds: s2 may differ from the lone sine by an ulp or two; s6 also
  // carries the rounding of 6 lat (below 2e-15 for |lat| <= 4).
  const double d2 = 0x1p-50 * widen, d4 = 0x1p-48 * widen, d6 = 0x1p-46 * widen, d8 = 0x1p-46 * widen;
  const double p0 = arc0_ * lat;
  const double low = p0 - arc2_ * (s2 + d2) + arc4_ * (s4 - d4) - arc6_ * (s6 + d6) + arc8_ * (s8 - d8);
  const double high = p0 - arc2_ * (s2 - d2) + arc4_ * (s4 + d4) - arc6_ * (s6 - d6) + arc8_ * (s8 + d8);
  if (Bits(low) == Bits(high)) return low;
  return ArcLength(lat);
}

int TransverseMercatorProjection::SetParameters(double a, double f, double originLatitude, double centralMeridian,
                                                double falseEasting, double falseNorthing, double scale) {
  int error = 0;
  const double invF = 1.0 / f;
  if (!(originLatitude >= -kHalfPi && originLatitude <= kHalfPi)) error |= kOriginLatitudeError;
  if (!(centralMeridian >= -kPi && centralMeridian <= 2.0 * kPi)) error |= kCentralMeridianError;
  if (!(a > 0.0)) error |= kSemiMajorAxisError;
  if (!(invF >= 250.0 && invF <= 350.0)) error |= kFlatteningError;
  if (!(scale >= 0.3 && scale <= 3.0)) error |= kScaleFactorError;
  if (error) return error;

  a_ = a;
  f_ = f;
  originLatitude_ = originLatitude;
  centralMeridian_ = centralMeridian > kPi ? centralMeridian - 2.0 * kPi : centralMeridian;
  scale_ = scale;
  wholeDegreeOffsets_ = nullptr;
  Precompute();
  Offsets(centralMeridian_, &maxEastingOffset_, &maxNorthingOffset_);
  falseEasting_ = falseEasting;
  falseNorthing_ = falseNorthing;
  return 0;
}

// The inverse accepts what the forward projection reaches 90 degrees from
// the meridian (the default where the forward projection refuses).
void TransverseMercatorProjection::Offsets(double centralMeridian, double* eastingOffset,
                                           double* northingOffset) const {
  const Zone z{centralMeridian, 0.0, 0.0, kDefaultOffset, kDefaultOffset};
  double dummy;
  double northing = kDefaultOffset, easting = kDefaultOffset;
  ForwardZone(z, kHalfPi, centralMeridian + kMaxDeltaLongitude, &dummy, &northing);
  ForwardZone(z, 0.0, centralMeridian + kMaxDeltaLongitude, &easting, &dummy);
  *eastingOffset = easting;
  *northingOffset = northing;
}

namespace {

constexpr double kDegree = kPi / 180.0;
constexpr int kFirstWholeDegree = -180, kWholeDegrees = 541;  // -180..360

}  // namespace

bool TransverseMercatorProjection::ZoneOf(double centralMeridian, double falseEasting, double falseNorthing,
                                          Zone* zone) const {
  if (!(centralMeridian >= -kPi && centralMeridian <= 2.0 * kPi)) return false;
  const double meridian = centralMeridian > kPi ? centralMeridian - 2.0 * kPi : centralMeridian;
  *zone = {meridian, falseEasting, falseNorthing, 0.0, 0.0};
  // The program's zones have meridians of whole degrees.
  const double degree = std::round(centralMeridian / kDegree);
  if (wholeDegreeOffsets_ && degree * kDegree == centralMeridian) {
    const double* o = wholeDegreeOffsets_[static_cast<int>(degree) - kFirstWholeDegree];
    zone->maxEastingOffset = o[0];
    zone->maxNorthingOffset = o[1];
  } else {
    Offsets(meridian, &zone->maxEastingOffset, &zone->maxNorthingOffset);
  }
  return true;
}

// The program's ellipsoids and scales, each with the offsets of every
// meridian of whole degrees.
struct TransverseMercatorProjection::SharedSet {
  TransverseMercatorProjection projection;
  double offsets[kWholeDegrees][2];
  bool valid = false;

  void Build(double a, double f, double scale) {
    if (projection.SetParameters(a, f, 0.0, 0.0, 0.0, 0.0, scale) != 0) return;
    for (int i = 0; i < kWholeDegrees; ++i) {
      const double meridian = (kFirstWholeDegree + i) * kDegree;
      projection.Offsets(meridian > kPi ? meridian - 2.0 * kPi : meridian, &offsets[i][0], &offsets[i][1]);
    }
    projection.wholeDegreeOffsets_ = offsets;
    valid = true;
  }
};

const TransverseMercatorProjection* TransverseMercatorProjection::Shared(double a, double f, double scale) {
  struct Ellipsoid {
    double a, f;
  };
  static constexpr Ellipsoid kEllipsoids[] = {{kHayfordA, kHayfordF},
                                              {kKrassowskyA, kKrassowskyF},
                                              {kBesselA, kBesselF},
                                              {kGrs80A, kGrs80F},
                                              {kGrs80A, kWgs84F}};
  static constexpr double kScales[] = {1.0, 0.9999, 0.9996};
  static constexpr int kEllipsoidCount = static_cast<int>(std::size(kEllipsoids));
  static constexpr int kScaleCount = static_cast<int>(std::size(kScales));
  static const auto* sets = [] {
    auto* built = new SharedSet[kEllipsoidCount * kScaleCount];
    for (int e = 0; e < kEllipsoidCount; ++e)
      for (int k = 0; k < kScaleCount; ++k)
        built[e * kScaleCount + k].Build(kEllipsoids[e].a, kEllipsoids[e].f, kScales[k]);
    return built;
  }();
  for (int e = 0; e < kEllipsoidCount; ++e) {
    if (kEllipsoids[e].a != a || kEllipsoids[e].f != f) continue;
    for (int k = 0; k < kScaleCount; ++k) {
      const SharedSet& set = sets[e * kScaleCount + k];
      if (kScales[k] == scale && set.valid) return &set.projection;
    }
  }
  return nullptr;
}

int TransverseMercatorProjection::ForwardIn(double centralMeridian, double falseEasting, double falseNorthing,
                                            double latitude, double longitude, double* easting,
                                            double* northing) const {
  Zone z;
  if (!ZoneOf(centralMeridian, falseEasting, falseNorthing, &z)) return kCentralMeridianError;
  return ForwardZone(z, latitude, longitude, easting, northing);
}

int TransverseMercatorProjection::InverseIn(double centralMeridian, double falseEasting, double falseNorthing,
                                            double easting, double northing, double* latitude,
                                            double* longitude) const {
  Zone z;
  if (!ZoneOf(centralMeridian, falseEasting, falseNorthing, &z)) return kCentralMeridianError;
  return InverseZone(z, easting, northing, latitude, longitude);
}

int TransverseMercatorProjection::Forward(double lat, double lon, double* easting, double* northing) const {
  return ForwardZone(OwnZone(), lat, lon, easting, northing);
}

int TransverseMercatorProjection::Inverse(double easting, double northing, double* lat, double* lon) const {
  return InverseZone(OwnZone(), easting, northing, lat, lon);
}

int TransverseMercatorProjection::ForwardZone(const Zone& z, double lat, double lon, double* easting,
                                              double* northing) const {
  int error = 0;
  if (!(lat >= -kHalfPi && lat <= kHalfPi)) error |= kLatitudeError;
  if (lon > kPi) lon -= 2.0 * kPi;
  double dlam = lon - z.centralMeridian;
  if (dlam > kPi) dlam -= 2.0 * kPi;
  if (dlam < -kPi) dlam += 2.0 * kPi;
  if (!(std::fabs(dlam) <= kMaxDeltaLongitude)) error |= kLongitudeError;
  if (error) return error;
  if (std::fabs(dlam) > kWarnDeltaLongitude) error |= kLongitudeWarning;
  if (std::fabs(dlam) < 2e-10) dlam = 0.0;

  const double s = std::sin(lat), c = std::cos(lat);
  const double c2 = c * c, c3 = c2 * c, c5 = c3 * c2, c7 = c5 * c2;
  const double t = std::tan(lat);
  const double t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
  const double eta2 = ep2_ * c2, eta4 = eta2 * eta2, eta6 = eta4 * eta2, eta8 = eta6 * eta2;
  const double nu = a_ / std::sqrt(1.0 - e2_ * s * s);
  const double k = scale_;

  const double l2 = dlam * dlam, l3 = l2 * dlam, l4 = l3 * dlam, l5 = l4 * dlam, l6 = l5 * dlam, l7 = l6 * dlam,
               l8 = l7 * dlam;

  // sin and cos of 2 lat from those of lat, within four times the library's
  // error.
  const double n1 = (ArcLengthFrom(lat, 2.0 * s * c, 1.0 - 2.0 * s * s, 4.0) - arcOrigin_) * k;
  const double n2 = nu * s * c * k / 2.0;
  const double n3 = nu * s * c3 * k * (5.0 - t2 + 9.0 * eta2 + 4.0 * eta4) / 24.0;
  const double n4 = nu * s * c5 * k *
                    (61.0 - 58.0 * t2 + t4 + 270.0 * eta2 - 330.0 * t2 * eta2 + 445.0 * eta4 + 324.0 * eta6 -
                     680.0 * t2 * eta4 + 88.0 * eta8 - 600.0 * t2 * eta6 - 192.0 * t2 * eta8) /
                    720.0;
  const double n5 = nu * s * c7 * k * (1385.0 - 3111.0 * t2 + 543.0 * t4 - t6) / 40320.0;
  *northing = z.falseNorthing + n1 + l2 * n2 + l4 * n3 + l6 * n4 + l8 * n5;

  const double e1 = nu * c * k;
  const double e3 = nu * c3 * k * (1.0 - t2 + eta2) / 6.0;
  const double e5 = nu * c5 * k *
                    (5.0 - 18.0 * t2 + t4 + 14.0 * eta2 - 58.0 * t2 * eta2 + 13.0 * eta4 + 4.0 * eta6 -
                     64.0 * t2 * eta4 - 24.0 * t2 * eta6) /
                    120.0;
  const double e7 = nu * c7 * k * (61.0 - 479.0 * t2 + 179.0 * t4 - t6) / 5040.0;
  *easting = z.falseEasting + dlam * e1 + l3 * e3 + l5 * e5 + l7 * e7;
  return error;
}

// One Newton step, phi + miss / rho with rho = meridianScale / pow(w, 1.5)
// and w = 1 - e2 sin^2 phi. sin, pow and the divisions are the slow part.
// With sin^2 phi from cos(2 phi) (NaN when not at hand), w * sqrt(w) for the
// power and products for the divisions, the step is within about fifteen
// units in the last place of the exact one (the library's sin and pow are
// within one); when every step within 2^-47 of it, relatively, rounds
// phi + step to the same double, that double is the exact step's result too.
// Otherwise (mostly the large first step) the exact step decides.
double TransverseMercatorProjection::FootpointStep(double phi, double miss, double meridianScale, double inverseScale,
                                                   double cos2) const {
  const double near = 1.0 - e2_ * ((1.0 - cos2) * 0.5);
  const double step = miss * (near * std::sqrt(near)) * inverseScale;
  const double margin = std::fabs(step) * 0x1p-47;
  const double low = phi + (step - margin), high = phi + (step + margin);
  if (Bits(low) == Bits(high) && std::isfinite(low)) return low;
  const double sp = std::sin(phi);
  const double w = 1.0 - e2_ * sp * sp;
  return phi + miss / (meridianScale / std::pow(w, 1.5));
}

// Once a step leaves phi as it is, every further step would too.
double TransverseMercatorProjection::FootpointLatitude(double arc) const {
  const double meridianScale = a_ * (1.0 - e2_), inverseScale = 1.0 / meridianScale;
  double phi = arc / meridianScale;
  for (int i = 0; i < kFootpointSteps; ++i) {
    double cos2;
    const double miss = arc - ArcLengthFast(phi, &cos2);
    // A zero step: phi + 0 is phi (but for phi = -0).
    if (miss == 0.0 && phi != 0.0) break;
    const double next = FootpointStep(phi, miss, meridianScale, inverseScale, cos2);
    if (Bits(next) == Bits(phi)) break;
    phi = next;
  }
  return phi;
}

int TransverseMercatorProjection::InverseZone(const Zone& z, double easting, double northing, double* lat,
                                              double* lon) const {
  int error = 0;
  if (!(easting >= z.falseEasting - z.maxEastingOffset && easting <= z.falseEasting + z.maxEastingOffset))
    error |= kEastingError;
  if (!(northing >= z.falseNorthing - z.maxNorthingOffset && northing <= z.falseNorthing + z.maxNorthingOffset))
    error |= kNorthingError;
  if (error) return error;

  const double k = scale_;
  const double phi = FootpointLatitude(arcOrigin_ + (northing - z.falseNorthing) / k);

  const double s = std::sin(phi), c = std::cos(phi);
  const double w = 1.0 - e2_ * s * s;
  const double sw = std::sqrt(w);
  const double nu = a_ / sw;
  const double t = std::tan(phi);
  const double t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
  const double eta2 = ep2_ * c * c, eta4 = eta2 * eta2, eta6 = eta4 * eta2, eta8 = eta6 * eta2;

  double de = easting - z.falseEasting;
  if (std::fabs(de) < kZeroEastingOffset) de = 0.0;
  const double d2 = de * de, d3 = d2 * de, d4 = d3 * de, d5 = d4 * de, d6 = d5 * de, d7 = d6 * de, d8 = d7 * de;
  const double k2 = k * k, k3 = k2 * k, k4 = k3 * k, k5 = k4 * k, k6 = k5 * k, k7 = k6 * k, k8 = k7 * k;
  const double nu3 = nu * nu * nu, nu5 = nu3 * nu * nu, nu7 = nu5 * nu * nu;

  // The latitude series' four terms for a radius of curvature in the meridian.
  const double poly4 = 5.0 + 3.0 * t2 + eta2 - 4.0 * eta4 - 9.0 * t2 * eta2;
  const double poly6 = 61.0 + 90.0 * t2 + 46.0 * eta2 + 45.0 * t4 - 252.0 * t2 * eta2 - 3.0 * eta4 + 100.0 * eta6 -
                       66.0 * t2 * eta4 - 90.0 * t4 * eta2 + 88.0 * eta8 + 225.0 * t4 * eta4 + 84.0 * t2 * eta6 -
                       192.0 * t2 * eta8;
  const double poly8 = 1385.0 + 3633.0 * t2 + 4095.0 * t4 + 1575.0 * t6;
  const auto terms = [&](double rho, double* term) {
    term[0] = d2 * (t / (2.0 * rho * nu * k2));
    term[1] = d4 * (t * poly4 / (24.0 * rho * nu3 * k4));
    term[2] = d6 * (t * poly6 / (720.0 * rho * nu5 * k6));
    term[3] = d8 * (t * poly8 / (40320.0 * rho * nu7 * k8));
  };
  // rho = a (1 - e2) / pow(w, 1.5), pow being slow: w * sqrt(w) gives rho
  // within a few units in the last place (pow is within one). Each term is
  // monotonic in rho and the sum in each term, so when the sum rounds to the
  // same double for the terms' extremes over rho * (1 +- 2^-48), that is the
  // latitude pow's rho gives. Otherwise (rarely) pow decides.
  const double meridianScale = a_ * (1.0 - e2_);
  const double nearRho = meridianScale / (w * sw);
  double low[4], high[4];
  terms(nearRho * (1.0 - 0x1p-48), low);
  terms(nearRho * (1.0 + 0x1p-48), high);
  for (int i = 0; i < 4; ++i)
    if (low[i] > high[i]) std::swap(low[i], high[i]);
  double latitude = phi - high[0] + low[1] - high[2] + low[3];
  const double latitudeHigh = phi - low[0] + high[1] - low[2] + high[3];
  if (Bits(latitude) != Bits(latitudeHigh) || !std::isfinite(latitude)) {
    double term[4];
    terms(meridianScale / std::pow(w, 1.5), term);
    latitude = phi - term[0] + term[1] - term[2] + term[3];
  }

  double dlam = 0.0;
  if (std::fabs(c) > 1e-12) {
    const double q1 = 1.0 / (nu * c * k);
    const double q3 = (1.0 + 2.0 * t2 + eta2) / (6.0 * nu3 * c * k3);
    const double q5 = (5.0 + 6.0 * eta2 + 28.0 * t2 - 3.0 * eta4 + 8.0 * t2 * eta2 + 24.0 * t4 - 4.0 * eta6 +
                       4.0 * t2 * eta4 + 24.0 * t2 * eta6) /
                      (120.0 * nu5 * c * k5);
    const double q7 = (61.0 + 662.0 * t2 + 1320.0 * t4 + 720.0 * t6) / (5040.0 * nu7 * c * k7);
    dlam = de * q1 - d3 * q3 + d5 * q5 - d7 * q7;
  }
  if (std::fabs(dlam) > kWarnDeltaLongitude) error |= kLongitudeWarning;
  double longitude = z.centralMeridian + dlam;

  // Over the pole: back into -90..90 latitude and -180..360 longitude.
  if (latitude > kHalfPi) {
    latitude = kPi - latitude;
    longitude += kPi;
  } else if (latitude < -kHalfPi) {
    latitude = -kPi - latitude;
    longitude += kPi;
  }
  if (longitude > 2.0 * kPi) longitude -= 2.0 * kPi;
  if (longitude < -kPi) longitude += 2.0 * kPi;

  *lat = latitude;
  *lon = longitude;
  return error;
}
