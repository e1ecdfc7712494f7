#include "engine/Utm.h"

#include <cmath>
#include <numbers>

#include "engine/Ellipsoids.h"
#include "engine/TransverseMercator.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;
constexpr double kMinLatitude = -80.5 * kDegree;
constexpr double kMaxLatitude = 84.5 * kDegree;
constexpr double kMinEasting = 100000.0;
constexpr double kMaxEasting = 900000.0;
constexpr double kMinNorthing = 0.0;
constexpr double kMaxNorthing = 10000000.0;
constexpr double kScale = 0.9996;
constexpr double kFalseEasting = 500000.0;
constexpr double kSouthFalseNorthing = 10000000.0;

bool ValidEllipsoid(double a, double f) {
  const double invF = 1.0 / f;
  return a > 0.0 && invF >= 250.0 && invF <= 350.0;
}

// The 6-degree zone of a longitude in 0..360 degrees (zone 31 starts at 0),
// with the exceptions around Norway and Svalbard.
int ZoneOf(double latDegrees, double lonDegrees) {
  const double lat = std::trunc(latDegrees);
  const double lon = std::trunc(lonDegrees);
  int zone = static_cast<int>(std::trunc(lonDegrees / 6.0)) + 31;
  if (zone > 60) zone -= 60;
  if (lat >= 56.0 && lat <= 63.0) {
    if (lon >= 0.0 && lon <= 2.0) zone = 31;
    if (lon >= 3.0 && lon <= 11.0) zone = 32;
  }
  if (lat >= 72.0) {
    if (lon >= 0.0 && lon <= 8.0) zone = 31;
    if (lon >= 9.0 && lon <= 20.0) zone = 33;
    if (lon >= 21.0 && lon <= 32.0) zone = 35;
    if (lon >= 33.0 && lon <= 41.0) zone = 37;
  }
  return zone;
}

// Runs the projection of the zone's meridian: the shared transverse
// Mercator of the ellipsoid at UTM's scale, or one set up for an ellipsoid
// of its own. -1 when the zone's projection cannot be set up.
template <typename Run>
int Projection(double a, double f, double meridian, bool south, Run run) {
  const double falseNorthing = south ? kSouthFalseNorthing : 0.0;
  if (const TransverseMercatorProjection* tm = TransverseMercatorProjection::Shared(a, f, kScale)) {
    // The shared projection refuses the meridian itself as SetParameters would.
    if (!(meridian >= -kPi && meridian <= 2.0 * kPi)) return -1;
    return run(*tm, meridian, falseNorthing);
  }
  TransverseMercatorProjection tm;
  if (tm.SetParameters(a, f, 0.0, meridian, kFalseEasting, falseNorthing, kScale) != 0) return -1;
  return run(tm, meridian, falseNorthing);
}

}  // namespace

UtmProjection::UtmProjection() : a_(kGrs80A), f_(kWgs84F), overrideZone_(0) {}

void UtmProjection::SetParameters(double a, double f, int overrideZone) {
  if (!ValidEllipsoid(a, f) || overrideZone < 0 || overrideZone > 60) return;
  a_ = a;
  f_ = f;
  overrideZone_ = overrideZone;
}

int UtmProjection::Forward(double lat, double lon, int* zone, char* hemisphere, double* easting,
                           double* northing) const {
  int error = 0;
  if (!(lat >= kMinLatitude && lat <= kMaxLatitude)) error |= kLatitudeError;
  if (!(lon >= -kPi && lon <= 2.0 * kPi)) error |= kLongitudeError;
  if (error) return error;
  if (lon < 0.0) lon += 2.0 * kPi;

  const int z = overrideZone_ ? overrideZone_ : ZoneOf(lat / kDegree, lon / kDegree);
  double meridian = 6.0 * z - 183.0;
  if (z <= 30) meridian += 360.0;
  const char hemi = lat < 0.0 ? 'S' : 'N';

  double e = 0.0, n = 0.0;
  const int tmError = Projection(a_, f_, meridian * kDegree, hemi == 'S',
                                 [&](const TransverseMercatorProjection& tm, double m, double fn) {
                                   return tm.ForwardIn(m, kFalseEasting, fn, lat, lon, &e, &n);
                                 });
  if (tmError < 0) return kLongitudeError;
  if (tmError & ~TransverseMercatorProjection::kLongitudeWarning) return kLongitudeError;

  if (!(e >= kMinEasting && e <= kMaxEasting)) error |= kEastingError;
  if (!(n >= kMinNorthing && n <= kMaxNorthing)) error |= kNorthingError;
  *zone = z;
  *hemisphere = hemi;
  *easting = e;
  *northing = n;
  return error;
}

int UtmProjection::Inverse(int zone, char hemisphere, double easting, double northing, double* lat, double* lon) const {
  int error = 0;
  if (zone < 1 || zone > 60) error |= kZoneError;
  if (hemisphere != 'N' && hemisphere != 'S') error |= kHemisphereError;
  if (!(northing >= kMinNorthing && northing <= kMaxNorthing)) error |= kNorthingError;
  if (error) return error;

  const double meridian = zone <= 30 ? 6.0 * zone + 177.0 : 6.0 * zone - 183.0;
  double la = 0.0, lo = 0.0;
  const int tmError = Projection(a_, f_, meridian * kDegree, hemisphere == 'S',
                                 [&](const TransverseMercatorProjection& tm, double m, double fn) {
                                   return tm.InverseIn(m, kFalseEasting, fn, easting, northing, &la, &lo);
                                 });
  if (tmError < 0) return kNorthingError;
  if (tmError & ~TransverseMercatorProjection::kLongitudeWarning) return kNorthingError;
  if (tmError & TransverseMercatorProjection::kLongitudeWarning) error |= kLongitudeWarning;
  if (!(la >= kMinLatitude && la <= kMaxLatitude)) error |= kNorthingError;
  *lat = la;
  *lon = lo;
  return error;
}
