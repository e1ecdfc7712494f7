// Plane transitions: the polynomial sets, the Sofia shift and the rotations
// of the two local sites.
#include <cmath>

#include "engine/TransitionTables.h"
#include "engine/Transitions.h"

namespace {

// One polynomial block: centre and the ten terms of each coordinate.
struct PolynomialBlock {
  double x0 = 0.0, y0 = 0.0;
  double a[10] = {};
  double b[10] = {};
};

// The block of a set for the zone of central meridian 21 or 27; false when
// the set has no block there.
bool FindPolynomialBlock(int set, int zone, PolynomialBlock* block) {
  if (set < 1 || set > kPolynomialSetCount) return false;
  if (zone == 21) {
    const PolynomialXTermsRow& xr = kPolynomialZone21XTerms[set - 1];
    const PolynomialYTermsRow& yr = kPolynomialZone21YTerms[set - 1];
    block->x0 = xr.x0;
    block->y0 = xr.y0;
    for (int i = 0; i < 6; ++i) {
      block->a[i] = xr.a[i];
      block->b[i] = yr.b[i];
    }
    if (set >= kPolynomialCubicFirstSet) {
      const PolynomialCubicRow& cr = kPolynomialZone21Cubic[set - kPolynomialCubicFirstSet];
      for (int i = 0; i < 4; ++i) {
        block->a[6 + i] = cr.a[i];
        block->b[6 + i] = cr.b[i];
      }
    }
    return true;
  }
  if (zone == 27) {
    if (set > kPolynomialZone27SetCount) return false;
    const PolynomialZoneRow& zr = kPolynomialZone27[set - 1];
    block->x0 = zr.x0;
    block->y0 = zr.y0;
    for (int i = 0; i < 6; ++i) {
      block->a[i] = zr.a[i];
      block->b[i] = zr.b[i];
    }
    return true;
  }
  return false;
}

double Polynomial(const double (&c)[10], double w, double e) {
  return c[0] + c[1] * w + c[2] * e + c[3] * w * w + c[4] * w * e + c[5] * e * e + c[6] * w * w * w + c[7] * w * w * e +
         c[8] * w * e * e + c[9] * e * e * e;
}

// The Sofia system: 1950 plane coordinates of zone 24 less a fixed shift.
constexpr double kSofiaShiftX = 4680000.0;
constexpr double kSofiaShiftY = 8400000.0;

// Site origins in the 1970 plane (zone 3) and the rotation from site to 1970 axes.
constexpr double kNhraoX0 = 4755786.366, kNhraoY0 = 8542424.161;
constexpr double kNhraoAngle = 5.926457461364465;  // 339.561 degrees
constexpr double kAecX0 = 4756017.657, kAecY0 = 8542473.369;
constexpr double kAecAngle = 5.906809940908914;  // 338.43528 degrees
constexpr double kSiteScale = 1.0;

}  // namespace

int ApplyPolynomialSet(int set, int zone, double* x, double* y) {
  if (set < 1 || set > kPolynomialSetCount) return kTransitionNoSuchSet;
  if (zone != 21 && zone != 27) return 0;  // outside the sets' zones: unchanged
  PolynomialBlock block;
  if (!FindPolynomialBlock(set, zone, &block)) return kTransitionNoSuchSet;
  const double w = (*x - block.x0) / 100000.0;
  const double e = (*y - block.y0) / 100000.0;
  *x += Polynomial(block.a, w, e);
  *y += Polynomial(block.b, w, e);
  return 0;
}

int SofiaShift(int mode, double* x, double* y) {
  if (mode == 1) {
    *x -= kSofiaShiftX;
    *y -= kSofiaShiftY;
  } else {
    *x += kSofiaShiftX;
    *y += kSofiaShiftY;
  }
  return 0;
}

int RotateLocalSite(bool inverse, double x0, double y0, double angle, double scale, double* x, double* y) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double x1 = *x, y1 = *y;
  if (inverse) {
    *x = (x1 - x0) * c - (y1 - y0) * s;
    *y = (x1 - x0) * s + (y1 - y0) * c;
  } else {
    *x = x0 + scale * (x1 * c + y1 * s);
    *y = y0 + scale * (-x1 * s + y1 * c);
  }
  return 0;
}

int RotateNhrao(int mode, double* x, double* y) {
  return RotateLocalSite(mode == 1, kNhraoX0, kNhraoY0, kNhraoAngle, kSiteScale, x, y);
}

int RotateAec(int mode, double* x, double* y) {
  return RotateLocalSite(mode == 1, kAecX0, kAecY0, kAecAngle, kSiteScale, x, y);
}
