#include "engine/TransverseMercator.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "engine/Ellipsoids.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = kPi / 2.0;
constexpr double kMaxDeltaLongitude = kPi / 2.0;       // 90 degrees
constexpr double kWarnDeltaLongitude = 9.0 * kPi / 180.0;
constexpr double kDefaultOffset = 40000000.0;          // metres
constexpr int kFootpointSteps = 25;
constexpr double kZeroEastingOffset = 1e-4;            // metres

// Bit patterns of doubles, so that a cache hit means exactly the same inputs
// (also -0.0 against 0.0).
std::uint64_t Bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

}  // namespace

// The projections are built afresh for every conversion, mostly with the same
// few parameter sets; their precomputed constants are kept per thread and
// copied, and the last inverse is remembered (the country-bounds check and the
// route ask for the same one). Both give exactly what a recomputation would.
struct TransverseMercatorProjection::Cache {
  static constexpr int kSets = 8;
  struct Set {
    std::uint64_t key[5];
    TransverseMercatorProjection value;
  };
  Set sets[kSets];
  int setCount = 0;
  int nextSet = 0;

  bool inverseValid = false;
  TransverseMercatorProjection inverseOf;
  double easting = 0, northing = 0, latitude = 0, longitude = 0;
  int inverseError = 0;
};

TransverseMercatorProjection::Cache& TransverseMercatorProjection::ThreadCache() {
  thread_local Cache cache;
  return cache;
}

TransverseMercatorProjection::TransverseMercatorProjection()
    : a_(kGrs80A),
      f_(kWgs84F),
      originLatitude_(0.0),
      centralMeridian_(0.0),
      falseEasting_(0.0),
      falseNorthing_(0.0),
      scale_(1.0),
      maxEastingOffset_(kDefaultOffset),
      maxNorthingOffset_(kDefaultOffset) {
  PrecomputeCoefficients();
  arcOrigin_ = 0.0;  // the arc up to origin latitude 0, without its sines
}

void TransverseMercatorProjection::Precompute() {
  PrecomputeCoefficients();
  arcOrigin_ = ArcLength(originLatitude_);
}

void TransverseMercatorProjection::PrecomputeCoefficients() {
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
}

double TransverseMercatorProjection::ArcLength(double lat) const {
  return arc0_ * lat - arc2_ * std::sin(2.0 * lat) + arc4_ * std::sin(4.0 * lat) - arc6_ * std::sin(6.0 * lat) +
         arc8_ * std::sin(8.0 * lat);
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

  Cache& cache = ThreadCache();
  const std::uint64_t key[5] = {Bits(a), Bits(f), Bits(originLatitude), Bits(centralMeridian), Bits(scale)};
  for (int i = 0; i < cache.setCount; ++i) {
    if (std::memcmp(cache.sets[i].key, key, sizeof key) == 0) {
      *this = cache.sets[i].value;
      falseEasting_ = falseEasting;
      falseNorthing_ = falseNorthing;
      return 0;
    }
  }

  a_ = a;
  f_ = f;
  originLatitude_ = originLatitude;
  centralMeridian_ = centralMeridian > kPi ? centralMeridian - 2.0 * kPi : centralMeridian;
  falseEasting_ = 0.0;
  falseNorthing_ = 0.0;
  scale_ = scale;
  maxEastingOffset_ = kDefaultOffset;
  maxNorthingOffset_ = kDefaultOffset;
  Precompute();

  // The inverse accepts what the forward projection reaches 90 degrees from
  // the meridian.
  double dummy;
  double northingOffset = kDefaultOffset, eastingOffset = kDefaultOffset;
  Forward(kHalfPi, centralMeridian_ + kMaxDeltaLongitude, &dummy, &northingOffset);
  Forward(0.0, centralMeridian_ + kMaxDeltaLongitude, &eastingOffset, &dummy);
  maxNorthingOffset_ = northingOffset;
  maxEastingOffset_ = eastingOffset;

  Cache::Set& slot = cache.sets[cache.nextSet];
  std::memcpy(slot.key, key, sizeof key);
  slot.value = *this;
  cache.nextSet = (cache.nextSet + 1) % Cache::kSets;
  if (cache.setCount < Cache::kSets) ++cache.setCount;

  falseEasting_ = falseEasting;
  falseNorthing_ = falseNorthing;
  return 0;
}

int TransverseMercatorProjection::Forward(double lat, double lon, double* easting, double* northing) const {
  int error = 0;
  if (!(lat >= -kHalfPi && lat <= kHalfPi)) error |= kLatitudeError;
  if (lon > kPi) lon -= 2.0 * kPi;
  double dlam = lon - centralMeridian_;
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

  const double l2 = dlam * dlam, l3 = l2 * dlam, l4 = l3 * dlam, l5 = l4 * dlam, l6 = l5 * dlam,
               l7 = l6 * dlam, l8 = l7 * dlam;

  const double n1 = (ArcLength(lat) - arcOrigin_) * k;
  const double n2 = nu * s * c * k / 2.0;
  const double n3 = nu * s * c3 * k * (5.0 - t2 + 9.0 * eta2 + 4.0 * eta4) / 24.0;
  const double n4 = nu * s * c5 * k *
                    (61.0 - 58.0 * t2 + t4 + 270.0 * eta2 - 330.0 * t2 * eta2 + 445.0 * eta4 + 324.0 * eta6 -
                     680.0 * t2 * eta4 + 88.0 * eta8 - 600.0 * t2 * eta6 - 192.0 * t2 * eta8) /
                    720.0;
  const double n5 = nu * s * c7 * k * (1385.0 - 3111.0 * t2 + 543.0 * t4 - t6) / 40320.0;
  *northing = falseNorthing_ + n1 + l2 * n2 + l4 * n3 + l6 * n4 + l8 * n5;

  const double e1 = nu * c * k;
  const double e3 = nu * c3 * k * (1.0 - t2 + eta2) / 6.0;
  const double e5 = nu * c5 * k *
                    (5.0 - 18.0 * t2 + t4 + 14.0 * eta2 - 58.0 * t2 * eta2 + 13.0 * eta4 + 4.0 * eta6 -
                     64.0 * t2 * eta4 - 24.0 * t2 * eta6) /
                    120.0;
  const double e7 = nu * c7 * k * (61.0 - 479.0 * t2 + 179.0 * t4 - t6) / 5040.0;
  *easting = falseEasting_ + dlam * e1 + l3 * e3 + l5 * e5 + l7 * e7;
  return error;
}

int TransverseMercatorProjection::Inverse(double easting, double northing, double* lat, double* lon) const {
  int error = 0;
  if (!(easting >= falseEasting_ - maxEastingOffset_ && easting <= falseEasting_ + maxEastingOffset_))
    error |= kEastingError;
  if (!(northing >= falseNorthing_ - maxNorthingOffset_ && northing <= falseNorthing_ + maxNorthingOffset_))
    error |= kNorthingError;
  if (error) return error;

  Cache& cache = ThreadCache();
  if (cache.inverseValid && Bits(easting) == Bits(cache.easting) && Bits(northing) == Bits(cache.northing) &&
      std::memcmp(static_cast<const void*>(this), static_cast<const void*>(&cache.inverseOf), sizeof *this) == 0) {
    *lat = cache.latitude;
    *lon = cache.longitude;
    return cache.inverseError;
  }

  const double k = scale_;
  // Footpoint latitude: Newton steps on the meridian arc, at most 25; once a
  // step leaves phi as it is, every further step would too.
  const double arc = arcOrigin_ + (northing - falseNorthing_) / k;
  double phi = arc / (a_ * (1.0 - e2_));
  for (int i = 0; i < kFootpointSteps; ++i) {
    const double sp = std::sin(phi);
    const double rho = a_ * (1.0 - e2_) / std::pow(1.0 - e2_ * sp * sp, 1.5);
    const double next = phi + (arc - ArcLength(phi)) / rho;
    if (Bits(next) == Bits(phi)) break;
    phi = next;
  }

  const double s = std::sin(phi), c = std::cos(phi);
  const double w = 1.0 - e2_ * s * s;
  const double rho = a_ * (1.0 - e2_) / std::pow(w, 1.5);
  const double nu = a_ / std::sqrt(w);
  const double t = std::tan(phi);
  const double t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
  const double eta2 = ep2_ * c * c, eta4 = eta2 * eta2, eta6 = eta4 * eta2, eta8 = eta6 * eta2;

  double de = easting - falseEasting_;
  if (std::fabs(de) < kZeroEastingOffset) de = 0.0;
  const double d2 = de * de, d3 = d2 * de, d4 = d3 * de, d5 = d4 * de, d6 = d5 * de, d7 = d6 * de,
               d8 = d7 * de;
  const double k2 = k * k, k3 = k2 * k, k4 = k3 * k, k5 = k4 * k, k6 = k5 * k, k7 = k6 * k, k8 = k7 * k;
  const double nu3 = nu * nu * nu, nu5 = nu3 * nu * nu, nu7 = nu5 * nu * nu;

  const double p2 = t / (2.0 * rho * nu * k2);
  const double p4 = t * (5.0 + 3.0 * t2 + eta2 - 4.0 * eta4 - 9.0 * t2 * eta2) / (24.0 * rho * nu3 * k4);
  const double p6 = t *
                    (61.0 + 90.0 * t2 + 46.0 * eta2 + 45.0 * t4 - 252.0 * t2 * eta2 - 3.0 * eta4 + 100.0 * eta6 -
                     66.0 * t2 * eta4 - 90.0 * t4 * eta2 + 88.0 * eta8 + 225.0 * t4 * eta4 + 84.0 * t2 * eta6 -
                     192.0 * t2 * eta8) /
                    (720.0 * rho * nu5 * k6);
  const double p8 = t * (1385.0 + 3633.0 * t2 + 4095.0 * t4 + 1575.0 * t6) / (40320.0 * rho * nu7 * k8);
  double latitude = phi - d2 * p2 + d4 * p4 - d6 * p6 + d8 * p8;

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
  double longitude = centralMeridian_ + dlam;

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

  cache.inverseValid = true;
  cache.inverseOf = *this;
  cache.easting = easting;
  cache.northing = northing;
  cache.latitude = latitude;
  cache.longitude = longitude;
  cache.inverseError = error;

  *lat = latitude;
  *lon = longitude;
  return error;
}
