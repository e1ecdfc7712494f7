// 1930 (Hayford, 3-degree zones, scale 0.9999) to 1950 (Krassowsky, scale 1):
// a geographic correction, a plane correction and two plane fits of it.
#include <numbers>

#include "engine/Angles.h"
#include "engine/Transitions.h"
#include "engine/Types.h"

namespace {

constexpr double kArcSecondsPerRadian = 180.0 * 3600.0 / std::numbers::pi;

// Northing that 1930 plane coordinates written without it lack, and the box
// outside which such a point cannot be placed.
constexpr double kNorthingCompletion = 4540198.355;
constexpr double kBoxNorthMin = 4540000.0, kBoxNorthMax = 4920000.0;
constexpr double kBoxEastMin = 8330000.0, kBoxEastMax = 9700000.0;

// Corrections of the plane shift in metres at (x, y) in the zone of central
// meridian 24 or 27 (by zone24) with the given false easting.
void PlaneCorrections(bool zone24, double falseEasting, double x, double y, double* dx, double* dy) {
  const double u = (y - falseEasting) * 1e-5;
  const double v = (x - 4700000.0) * 1e-5;
  if (zone24) {
    *dx = 363.346 + 10.001 * v - 1.1796 * u - 0.0206 * v * u + 0.00035 * v * u * u + 0.00014 * v * v * u -
          0.00005 * u * u * u;
    *dy = -82.645 + 1.1796 * v + 10.001 * u + 0.0103 * v * v - 0.0103 * u * u + 0.0014 * v * u * u -
          0.0017 * v * v * u + 0.0017 * u * u * u;
  } else {
    *dx = 363.372 + 9.9994 * v - 1.116 * u - 0.0206 * v * u + 0.00035 * v * u * u + 0.00014 * v * v * u -
          0.00005 * u * u * u;
    *dy = -79.2 + 1.1158 * v + 10.001 * u + 0.0108 * v * v - 0.0098 * u * u + 0.0014 * v * u * u - 0.0017 * v * v * u +
          0.0017 * u * u * u;
  }
}

}  // namespace

int ShiftGeographic1930To1950(int direction, double* latitude, double* longitude) {
  // Centre of the correction surface; differences and corrections are in
  // arc-seconds.
  const double lat0 = AngleToRadians(423354.5526, AF_DDDMMSS);
  const double lon0 = AngleToRadians(231651.9603, AF_DDDMMSS);
  const double c = (*latitude - lat0) * kArcSecondsPerRadian / 10000.0;
  const double e = (*longitude - lon0) * kArcSecondsPerRadian / 10000.0;
  const double dLat = 0.132768 * c - 3.424 + 0.010559 * c * c + 0.000499 * e * e - 0.000026 * c * e * e;
  const double dLon = 0.139419 * e - 3.652 - 0.00184 * c * e + 0.000369 * c * c * e + 0.000006 * e * e * e;
  const double sign = direction == kTransitionForward ? 1.0 : -1.0;
  *latitude += sign * dLat / kArcSecondsPerRadian;
  *longitude += sign * dLon / kArcSecondsPerRadian;
  return 0;
}

int ShiftPlane1930To1950(int direction, int zone, double* x, double* y) {
  if (zone == 0) {
    if (*y > 9000000.0)
      zone = 27;
    else if (*y > 8000000.0)
      zone = 24;
  }
  if (zone == 0) {
    *x = -1.0;
    *y = -1.0;
    return kTransitionOutsideArea;
  }
  const bool zone24 = zone == 24;
  const double falseEasting = zone24 ? 8500000.0 : 9500000.0;
  const bool forward = direction == kTransitionForward;
  if (forward) {
    if (*x < 4000000.0) *x += kNorthingCompletion;
    if (*y < 1000000.0) *y += falseEasting;
    const bool northOutside = *x < kBoxNorthMin || *x > kBoxNorthMax;
    const bool eastOutside = *y < kBoxEastMin || *y > kBoxEastMax;
    if (northOutside && eastOutside) {
      *x = -1.0;
      *y = -1.0;
      return kTransitionOutsideArea;
    }
  }
  double dx = 0.0, dy = 0.0;
  PlaneCorrections(zone24, falseEasting, *x, *y, &dx, &dy);
  if (forward) {
    *x += dx;
    *y += dy;
  } else {
    *x -= dx;
    *y -= dy;
  }
  return 0;
}

int ShiftPlane1930To1950Linear(int zone, double* x, double* y) {
  const double x1 = *x, y1 = *y;
  if (zone == 24) {
    const double b = x1 - 4727894.74, c = y1 - 8502631.58;
    *x = 4728260.84 + 1.0001 * b - 1.183e-5 * c;
    *y = 8502549.52 + 1.181e-5 * b + 1.0001 * c;
  } else {
    const double b = x1 - 4713030.3, c = y1 - 9460606.06;
    *x = 4713395.42 + 1.0001 * b - 1.11e-5 * c;
    *y = 9460523.06 + 1.12e-5 * b + 1.0001 * c;
  }
  return 0;
}

int ShiftPlane1930To1950Quadratic(int zone, double* x, double* y) {
  const double x1 = *x, y1 = *y;
  if (zone == 24) {
    const double b = x1 - 4727894.737, c = y1 - 8502631.579;
    *x = 4728260.842 + 1.0001 * b - 1.1857e-5 * c - 2.416596e-12 * b * c - 3.51652e-13 * b * b + 2.307465e-14 * c * c;
    *y = 8502549.519 + 1.183e-5 * b + 1.0001 * c + 8.379404e-13 * b * c + 2.449005e-12 * b * b - 1.117856e-12 * c * c;
  } else {
    // The scale terms take metres, every other term kilometres.
    const double b = x1 - 4713030.303, c = y1 - 9460606.061;
    const double bk = b / 1000.0, ck = c / 1000.0;
    *x = 4713395.417 + 1.0001 * b - 0.0112254 * ck - 3.681e-6 * bk * ck + 2.61e-6 * bk * bk + 6.3e-8 * ck * ck;
    *y = 9460523.056 + 0.0115884 * bk + 1.0001 * c - 4.27e-8 * bk * ck + 9.63e-7 * bk * bk - 1.97e-7 * ck * ck;
  }
  return 0;
}
