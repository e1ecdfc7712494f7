#include "engine/Geocentric.h"

#include <cmath>
#include <numbers>

#include "engine/Ellipsoids.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = kPi / 2.0;
constexpr double kCos67p5 = 0.3826834323650898;  // cos(67.5 degrees)

}  // namespace

GeocentricConversion::GeocentricConversion() : a_(kGrs80A), f_(kWgs84F) {
  e2_ = 2.0 * f_ - f_ * f_;
  ep2_ = 1.0 / (1.0 - e2_) - 1.0;
}

int GeocentricConversion::SetParameters(double a, double f) {
  int error = 0;
  const double invF = 1.0 / f;
  if (!(a > 0.0)) error |= kSemiMajorAxisError;
  if (!(invF >= 250.0 && invF <= 350.0)) error |= kFlatteningError;
  if (error) return error;
  a_ = a;
  f_ = f;
  e2_ = 2.0 * f - f * f;
  ep2_ = 1.0 / (1.0 - e2_) - 1.0;
  return 0;
}

int GeocentricConversion::ToGeocentric(double lat, double lon, double h, double* X, double* Y, double* Z) const {
  int error = 0;
  if (!(lat >= -kHalfPi && lat <= kHalfPi)) error |= kLatitudeError;
  if (!(lon >= -kPi && lon <= 2.0 * kPi)) error |= kLongitudeError;
  if (error) return error;
  if (lon > kPi) lon -= 2.0 * kPi;
  const double s = std::sin(lat), c = std::cos(lat);
  const double nu = a_ / std::sqrt(1.0 - e2_ * s * s);
  *X = (nu + h) * c * std::cos(lon);
  *Y = (nu + h) * c * std::sin(lon);
  *Z = (nu * (1.0 - e2_) + h) * s;
  return 0;
}

void GeocentricConversion::ToGeodetic(double X, double Y, double Z, double* lat, double* lon, double* h) const {
  const double b = a_ * (1.0 - f_);
  const double w = std::sqrt(X * X + Y * Y);

  double longitude;
  if (X != 0.0) {
    longitude = std::atan2(Y, X);
  } else if (Y > 0.0) {
    longitude = kHalfPi;
  } else if (Y < 0.0) {
    longitude = -kHalfPi;
  } else {
    longitude = 0.0;
  }
  if (longitude < 0.0) longitude += 2.0 * kPi;
  *lon = longitude;

  if (w == 0.0) {
    // On the axis; the centre counts as the north pole.
    *lat = Z < 0.0 ? -kHalfPi : kHalfPi;
    if (h) *h = std::fabs(Z) - b;
    return;
  }

  // Bowring: one step from the parametric latitude.
  const double t0 = Z * a_ / b;
  const double s0 = std::sqrt(t0 * t0 + w * w);
  const double sinB0 = t0 / s0, cosB0 = w / s0;
  const double t1 = Z + b * ep2_ * sinB0 * sinB0 * sinB0;
  const double sum = w - a_ * e2_ * cosB0 * cosB0 * cosB0;
  const double latitude = std::atan(t1 / sum);
  if (!h) {
    *lat = latitude;
    return;
  }
  const double sl = std::sin(latitude), cl = std::cos(latitude);
  const double nu = a_ / std::sqrt(1.0 - e2_ * sl * sl);
  if (cl >= kCos67p5) {
    *h = w / cl - nu;
  } else if (cl <= -kCos67p5) {
    *h = -w / cl - nu;
  } else {
    *h = Z / sl + nu * (e2_ - 1.0);
  }
  *lat = latitude;
}
