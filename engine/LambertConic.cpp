#include "engine/LambertConic.h"

#include <cmath>
#include <numbers>

#include "engine/Ellipsoids.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = kPi / 2.0;
constexpr double kOneSecond = kPi / (180.0 * 3600.0);
constexpr double kMaxLatitude = kHalfPi - kOneSecond;  // 90 degrees less one arc-second
constexpr double kMaxOffset = 40000000.0;              // metres
constexpr double kLatitudeTolerance = 4.85e-10;        // radians, about 0.003 mm
constexpr int kMaxIterations = 60;
constexpr double kSnapToZero = 2e-7;
constexpr double kSnapTo180 = 3.5e-6;

double ConeM(double lat, double e2) {
  const double s = std::sin(lat);
  return std::cos(lat) / std::sqrt(1.0 - e2 * s * s);
}

double ConeT(double lat, double e) {
  const double es = e * std::sin(lat);
  return std::tan(kPi / 4.0 - lat / 2.0) / std::pow((1.0 - es) / (1.0 + es), e / 2.0);
}

double ConeConstant(double sp1, double sp2, double e, double e2) {
  if (std::fabs(sp1 - sp2) <= 1e-10) return std::sin(sp1);
  return std::log(ConeM(sp1, e2) / ConeM(sp2, e2)) / std::log(ConeT(sp1, e) / ConeT(sp2, e));
}

}  // namespace

double LambertOriginLatitude(double standardParallel1, double standardParallel2, double f) {
  if (standardParallel1 == standardParallel2) return standardParallel1;
  const double e2 = 2.0 * f - f * f;
  return std::asin(ConeConstant(standardParallel1, standardParallel2, std::sqrt(e2), e2));
}

LambertConformalConic2SP::LambertConformalConic2SP()
    : a_(kGrs80A),
      f_(kWgs84F),
      originLatitude_(45.0 * kPi / 180.0),
      centralMeridian_(0.0),
      standardParallel1_(40.0 * kPi / 180.0),
      standardParallel2_(50.0 * kPi / 180.0),
      falseEasting_(0.0),
      falseNorthing_(0.0),
      scale_(1.0) {
  SetParameters(a_, f_, originLatitude_, centralMeridian_, standardParallel1_, standardParallel2_, 0.0, 0.0);
}

int LambertConformalConic2SP::SetParameters(double a, double f, double originLatitude, double centralMeridian,
                                            double sp1, double sp2, double falseEasting, double falseNorthing) {
  int error = 0;
  const double invF = 1.0 / f;
  const bool computeOrigin = originLatitude <= kComputeOrigin;
  if (!(std::fabs(sp1) <= kMaxLatitude)) error |= kFirstParallelError;
  if (!(std::fabs(sp2) <= kMaxLatitude)) error |= kSecondParallelError;
  if (!computeOrigin && !(std::fabs(originLatitude) <= kMaxLatitude)) error |= kOriginLatitudeError;
  if (!(centralMeridian >= -kPi && centralMeridian <= 2.0 * kPi)) error |= kCentralMeridianError;
  if (!(a > 0.0)) error |= kSemiMajorAxisError;
  if (!(invF >= 250.0 && invF <= 350.0)) error |= kFlatteningError;
  if (sp1 == 0.0 && sp2 == 0.0) {
    error |= kParallelsZeroError;
  } else if (sp1 == -sp2) {
    error |= kHemisphereError;
  }
  if (error) return error;

  a_ = a;
  f_ = f;
  e2_ = 2.0 * f - f * f;
  e_ = std::sqrt(e2_);
  halfE_ = e_ / 2.0;
  centralMeridian_ = centralMeridian > kPi ? centralMeridian - 2.0 * kPi : centralMeridian;
  standardParallel1_ = sp1;
  standardParallel2_ = sp2;
  falseEasting_ = falseEasting;
  falseNorthing_ = falseNorthing;
  scale_ = 1.0;

  n_ = ConeConstant(sp1, sp2, e_, e2_);
  originLatitude_ = computeOrigin ? std::asin(n_) : originLatitude;
  const double t1 = ConeT(sp1, e_);
  aF_ = a_ * scale_ * ConeM(sp1, e2_) / (n_ * std::pow(t1, n_));
  rho0_ = aF_ * std::pow(ConeT(originLatitude_, e_), n_);
  return 0;
}

int LambertConformalConic2SP::Forward(double lat, double lon, double* easting, double* northing) const {
  int error = 0;
  if (!(lat >= -kHalfPi && lat <= kHalfPi)) error |= kLatitudeError;
  if (!(lon >= -kPi && lon <= 2.0 * kPi)) error |= kLongitudeError;
  if (error) return error;

  double rho = 0.0;
  if (std::fabs(lat) == kHalfPi) {
    // The pole at the apex of the cone maps to a point; the other has no image.
    if (lat * n_ <= 0.0) return kLatitudeError;
  } else {
    rho = aF_ * std::pow(ConeT(lat, e_), n_);
  }
  if (lon > kPi) lon -= 2.0 * kPi;
  double dlam = lon - centralMeridian_;
  if (dlam > kPi) dlam -= 2.0 * kPi;
  if (dlam < -kPi) dlam += 2.0 * kPi;
  const double theta = n_ * dlam;
  *easting = rho * std::sin(theta) + falseEasting_;
  *northing = rho0_ - rho * std::cos(theta) + falseNorthing_;
  return 0;
}

int LambertConformalConic2SP::Inverse(double easting, double northing, double* lat, double* lon) const {
  int error = 0;
  if (!(std::fabs(easting - falseEasting_) <= kMaxOffset)) error |= kEastingError;
  if (!(std::fabs(northing - falseNorthing_) <= kMaxOffset)) error |= kNorthingError;
  if (error) return error;

  double dx = easting - falseEasting_;
  double dy = rho0_ - (northing - falseNorthing_);
  double rho = std::sqrt(dx * dx + dy * dy);
  if (n_ < 0.0) {
    rho = -rho;
    dx = -dx;
    dy = -dy;
  }
  const double theta = std::atan2(dx, dy);

  double latitude;
  if (rho != 0.0) {
    const double t = std::pow(rho / aF_, 1.0 / n_);
    latitude = kHalfPi - 2.0 * std::atan(t);
    for (int i = 0; i < kMaxIterations; ++i) {
      const double es = e_ * std::sin(latitude);
      const double next = kHalfPi - 2.0 * std::atan(t * std::pow((1.0 - es) / (1.0 + es), halfE_));
      const double step = std::fabs(next - latitude);
      latitude = next;
      if (step <= kLatitudeTolerance) break;
    }
  } else {
    latitude = n_ > 0.0 ? kHalfPi : -kHalfPi;
  }

  double longitude = theta / n_ + centralMeridian_;
  if (std::fabs(latitude) < kSnapToZero) latitude = 0.0;
  if (latitude > kHalfPi) latitude = kHalfPi;
  if (latitude < -kHalfPi) latitude = -kHalfPi;
  if (longitude > kPi) {
    longitude = longitude - kPi < kSnapTo180 ? kPi : longitude - 2.0 * kPi;
  }
  if (longitude < -kPi) {
    longitude = -kPi - longitude < kSnapTo180 ? -kPi : longitude + 2.0 * kPi;
  }
  if (std::fabs(longitude) < kSnapToZero) longitude = 0.0;
  *lat = latitude;
  *lon = longitude;
  return 0;
}
