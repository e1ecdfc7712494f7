#include "engine/CoordinateTypes.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "engine/Angles.h"
#include "engine/Geocentric.h"
#include "engine/LambertConic.h"
#include "engine/PlainString.h"
#include "engine/TransverseMercator.h"
#include "engine/Utm.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;
constexpr double kZoneStep = 1000000.0;      // false easting per zone number, metres
constexpr double kZoneCentre = 500000.0;     // false easting within the zone, metres
constexpr int kMaxZoneNumber = 1000;         // beyond any meaningful zone; guards the integer casts
constexpr int kResolveFromEasting = 0;
constexpr int kResolveFromLongitude = 1;

bool ProjectionOk(int code) { return (code & ~TransverseMercatorProjection::kLongitudeWarning) == 0; }

double FalseEasting(int zoneNumber) { return zoneNumber * kZoneStep + kZoneCentre; }

int ZoneFromMeridian(double meridianRadians) {
  return static_cast<int>(std::trunc(AddRoundingEpsilon(meridianRadians / kDegree)));
}

// Meridian in whole degrees of a zone number.
double MeridianOfNumber(int zoneWidth, int number) { return zoneWidth == ZW_3DEGREE ? 3.0 * number : 6.0 * number - 3.0; }

// Zone of a plane point (its given meridian or its easting): the meridian in
// radians and the false easting.
int SourceZone(int zoneWidth, int zone, double easting, double* meridian, double* falseEasting) {
  int number = 0;
  double m = zone;
  const int r = ResolveZone(kResolveFromEasting, zoneWidth, easting, &number, &m);
  if (r != 0) return r;
  *meridian = m;
  *falseEasting = FalseEasting(number);
  return 0;
}

// Some systems use only a few of the zone numbers.
void RestrictZone(int system, int zoneWidth, int* number, double* meridian) {
  if (*number == 4 || *number == 5 || *number == 8 || *number == 9) return;
  switch (system) {
    case CS_1942:
    case CS_1942_83:
      *meridian = MeridianOfNumber(zoneWidth, *number) * kDegree;
      break;
    case CS_1950:
    case CS_SOFIA:
      *number = *number <= 7 ? 8 : 9;
      *meridian = MeridianOfNumber(zoneWidth, *number) * kDegree;
      break;
    default:
      break;
  }
}

// Gauss-Krüger inverse and forward of a zone.
int PlaneInverse(double a, double f, double scale, double meridian, double falseEasting, double northing,
                 double easting, double* lat, double* lon) {
  TransverseMercatorProjection tm;
  const int r = tm.SetParameters(a, f, 0.0, meridian, falseEasting, 0.0, scale);
  if (r != 0) return r;
  return tm.Inverse(easting, northing, lat, lon);
}

int PlaneForward(double a, double f, double scale, double meridian, double falseEasting, double lat, double lon,
                 double* northing, double* easting) {
  TransverseMercatorProjection tm;
  const int r = tm.SetParameters(a, f, 0.0, meridian, falseEasting, 0.0, scale);
  if (r != 0) return r;
  return tm.Forward(lat, lon, easting, northing);
}

// The UTM zone of a longitude, 31 - trunc(-L / 6) with L in degrees; 0 when
// none can be had.
int UtmZoneOfLongitude(double lon) {
  const double z = 31.0 - std::trunc(-(lon / kDegree) / 6.0);
  return z >= 1.0 && z <= 60.0 ? static_cast<int>(z) : 0;
}

bool ValidUtmZone(int zone) { return zone >= 1 && zone <= 60; }

// Geographic to UTM in the given zone (NO_VALUE derives it from the
// longitude); tolerated are the bits that still leave a usable result.
int GeographicToUtm(double a, double f, double lat, double lon, int targetZone, int tolerated, int failure,
                    int* zone, double* northing, double* easting) {
  const int z = targetZone == NO_VALUE ? UtmZoneOfLongitude(lon) : targetZone;
  if (!ValidUtmZone(z)) return STEP_UTM_ZONE;
  UtmProjection utm;
  utm.SetParameters(a, f, z);
  char hemisphere = 'N';
  int outZone = z;
  const int r = utm.Forward(lat, lon, &outZone, &hemisphere, easting, northing);
  if ((r & ~tolerated) != 0) return failure;
  *zone = outZone;
  return 0;
}

int UtmToGeographic(double a, double f, int zone, double northing, double easting, double* lat, double* lon) {
  if (!ValidUtmZone(zone)) return STEP_UTM_ZONE;
  UtmProjection utm;
  utm.SetParameters(a, f, 0);
  const int r = utm.Inverse(zone, 'N', easting, northing, lat, lon);
  return ProjectionOk(r) ? 0 : STEP_UTM_FAILED;
}

// The cadastral projection, set up once: its parameters are constants.
struct CadastralSetup {
  LambertConformalConic2SP projection;
  int result;
  CadastralSetup() : result(SetupCadastralProjection(&projection)) {}
};

const CadastralSetup& Cadastral() {
  static const CadastralSetup setup;
  return setup;
}

int CadastralForward(double lat, double lon, double* northing, double* easting) {
  const CadastralSetup& c = Cadastral();
  return c.result != 0 ? c.result : c.projection.Forward(lat, lon, easting, northing);
}

int CadastralInverse(double northing, double easting, double* lat, double* lon) {
  const CadastralSetup& c = Cadastral();
  return c.result != 0 ? c.result : c.projection.Inverse(easting, northing, lat, lon);
}

// The point's new form after a successful conversion.
struct State {
  int* type;
  int* width;
  int* zone;
  void Set(int t, int w, int z) const {
    *type = t;
    *width = w;
    *zone = z;
  }
};

}  // namespace

bool EllipsoidOfSystem(int system, double* a, double* f) {
  switch (system) {
    case CS_1930:
      *a = kHayfordA;
      *f = kHayfordF;
      return true;
    case CS_1950:
    case CS_1970:
    case CS_1942:
    case CS_1942_83:
    case CS_SOFIA:
      *a = kKrassowskyA;
      *f = kKrassowskyF;
      return true;
    case CS_BESSEL:
      *a = kBesselA;
      *f = kBesselF;
      return true;
    case CS_ETRS89:
    case CS_BGS2005:
    case CS_BGSLAMBERT:
      *a = kGrs80A;
      *f = kGrs80F;
      return true;
    default:
      return false;
  }
}

double PlaneScaleFactor(int system, int currentType) {
  switch (system) {
    case CS_1930:
      return 0.9999;
    case CS_ETRS89:
      return 0.9996;
    case CS_BGS2005:
      return currentType == CT_CAD ? 1.0 : 0.9996;
    default:
      return 1.0;
  }
}

int ResolveZone(int mode, int zoneWidth, double coordinate, int* zoneNumber, double* meridian) {
  const double given = *meridian;
  if (given != NO_VALUE) {
    if (!(std::fabs(given) <= kMaxZoneNumber * 6.0)) return ZR_NO_ZONE_WIDTH;
    const int m = static_cast<int>(given);
    if (zoneWidth == ZW_3DEGREE) {
      *zoneNumber = m / 3;
    } else if (zoneWidth == ZW_6DEGREE) {
      *zoneNumber = (m + 3) / 6;
    } else {
      return ZR_NO_ZONE_WIDTH;
    }
    *meridian = given * kDegree;
    return 0;
  }

  if (mode == kResolveFromEasting) {
    const double n = std::trunc(coordinate / kZoneStep);
    if (!(n >= 1.0 && n <= kMaxZoneNumber)) return ZR_EASTING_TOO_SMALL;
    const int number = static_cast<int>(n);
    if (zoneWidth == ZW_3DEGREE || zoneWidth == ZW_6DEGREE) {
      *zoneNumber = number;
      *meridian = MeridianOfNumber(zoneWidth, number) * kDegree;
    } else {
      *meridian = NO_VALUE * kDegree;
    }
    return 0;
  }

  if (mode == kResolveFromLongitude) {
    const double L = coordinate / kDegree;
    if (zoneWidth != ZW_3DEGREE && zoneWidth != ZW_6DEGREE) return ZR_NO_ZONE_WIDTH;
    if (!(std::fabs(L) <= kMaxZoneNumber)) return ZR_EASTING_TOO_SMALL;
    double m;
    if (zoneWidth == ZW_3DEGREE) {
      m = std::trunc(L / 3.0) * 3.0;
      if (L - m > 1.5) m = 3.0 - std::trunc(L / -3.0) * 3.0;  // 1.5 exactly stays with the lower
      *zoneNumber = static_cast<int>(std::fabs(m)) / 3;
    } else if (L >= 0.0) {
      m = std::trunc(L / 6.0) * 6.0 + 3.0;
      *zoneNumber = static_cast<int>(std::trunc(std::fabs(m) + 3.0)) / 6;
    } else {
      m = std::trunc(L / 6.0) * 6.0 - 3.0;
      *zoneNumber = 31 - static_cast<int>(std::trunc(std::fabs(m) + 3.0)) / 6;
    }
    *meridian = m * kDegree;
    return 0;
  }
  return ZR_UNKNOWN_MODE;
}

int SetupCadastralProjection(LambertConformalConic2SP* projection) {
  const double sp1 = AngleToRadians(kCadastralParallel1Dms, AF_DDDMMSS);
  const double sp2 = AngleToRadians(kCadastralParallel2Dms, AF_DDDMMSS);
  const double meridian = AngleToRadians(kCadastralMeridianDms, AF_DDDMMSS);
  const double origin = LambertOriginLatitude(sp1, sp2, kGrs80F);
  const double falseNorthing = MeridianArcLength(origin, kGrs80F, kGrs80A, 1.0);
  return projection->SetParameters(kGrs80A, kGrs80F, origin, meridian, sp1, sp2, kCadastralFalseEasting,
                                   falseNorthing);
}

int ConvertCadastral(int mode, int* type, int* zoneWidth, double* x, double* y) {
  double u = 0.0, v = 0.0;
  int r;
  if (mode == 1) {
    r = CadastralForward(*x, *y, &u, &v);
    if (r == 0) *type = CT_CAD;
  } else if (mode == 2) {
    r = CadastralInverse(*x, *y, &u, &v);
    if (r == 0) *type = CT_BL;
  } else {
    return -1;
  }
  if (r == 0) {
    *x = u;
    *y = v;
    *zoneWidth = NO_VALUE;
  }
  return r;
}

double MeridianRadius(double latitude, double a, double f) {
  const double e2 = 2.0 * f - f * f;
  const double s = std::sin(latitude);
  return (1.0 - e2) * a / std::pow(1.0 - e2 * s * s, 1.5);
}

double PrimeVerticalRadius(double latitude, double a, double f) {
  const double e2 = 2.0 * f - f * f;
  const double s = std::sin(latitude);
  return a / std::sqrt(1.0 - e2 * s * s);
}

double MeridianArcLength(double latitude, double f, double a, double scale) {
  const double e2 = 2.0 * f - f * f;
  const double e4 = Square(e2), e6 = e4 * e2, e8 = e6 * e2, e10 = e8 * e2;
  const double A = 1.0 + 3.0 / 4.0 * e2 + 45.0 / 64.0 * e4 + 175.0 / 256.0 * e6 + 11025.0 / 16384.0 * e8 +
                   43659.0 / 65536.0 * e10;
  const double B = 3.0 / 4.0 * e2 + 15.0 / 16.0 * e4 + 525.0 / 512.0 * e6 + 2205.0 / 2048.0 * e8 +
                   72765.0 / 65536.0 * e10;
  const double C = 15.0 / 64.0 * e4 + 105.0 / 256.0 * e6 + 2205.0 / 4096.0 * e8 + 10395.0 / 16384.0 * e10;
  const double D = 35.0 / 512.0 * e6 + 315.0 / 2048.0 * e8 + 31185.0 / 131072.0 * e10;
  const double E = 315.0 / 16384.0 * e8 + 3465.0 / 65536.0 * e10;
  const double F = 693.0 / 131072.0 * e10;
  const double series = A * latitude - B / 2.0 * std::sin(2.0 * latitude) + C / 4.0 * std::sin(4.0 * latitude) -
                        D / 6.0 * std::sin(6.0 * latitude) + E / 8.0 * std::sin(8.0 * latitude) -
                        F / 10.0 * std::sin(10.0 * latitude);
  return a * (1.0 - e2) * series * scale;
}

namespace {

int Convert(int system, int* currentType, int* currentZoneWidth, int targetType, int targetZoneWidth,
            int* currentZone, int targetZone, double* x, double* y, double* h);

std::uint64_t Bits(double v) {
  std::uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

// The last conversion and all it left, per thread: the country-bounds check
// and the first step of a route often ask for the same one.
struct LastConversion {
  bool valid = false;
  int system = 0, type = 0, width = 0, zone = 0, targetType = 0, targetWidth = 0, targetZone = 0;
  std::uint64_t x = 0, y = 0, h = 0;
  int outType = 0, outWidth = 0, outZone = 0, result = 0;
  double outX = 0, outY = 0, outH = 0;
};

}  // namespace

int ConvertCoordinateType(int system, int* currentType, int* currentZoneWidth, int targetType, int targetZoneWidth,
                          int* currentZone, int targetZone, double* x, double* y, double* h) {
  thread_local LastConversion last;
  const std::uint64_t bx = Bits(*x), by = Bits(*y), bh = Bits(*h);
  if (last.valid && last.system == system && last.type == *currentType && last.width == *currentZoneWidth &&
      last.zone == *currentZone && last.targetType == targetType && last.targetWidth == targetZoneWidth &&
      last.targetZone == targetZone && last.x == bx && last.y == by && last.h == bh) {
    *currentType = last.outType, *currentZoneWidth = last.outWidth, *currentZone = last.outZone;
    *x = last.outX, *y = last.outY, *h = last.outH;
    return last.result;
  }
  const int type = *currentType, width = *currentZoneWidth, zone = *currentZone;
  const int result =
      Convert(system, currentType, currentZoneWidth, targetType, targetZoneWidth, currentZone, targetZone, x, y, h);
  // Written after the conversion, which may have used it for its own parts.
  last.system = system, last.type = type, last.width = width, last.zone = zone;
  last.targetType = targetType, last.targetWidth = targetZoneWidth, last.targetZone = targetZone;
  last.x = bx, last.y = by, last.h = bh;
  last.outType = *currentType, last.outWidth = *currentZoneWidth, last.outZone = *currentZone;
  last.outX = *x, last.outY = *y, last.outH = *h;
  last.result = result;
  last.valid = true;
  return result;
}

namespace {

int Convert(int system, int* currentType, int* currentZoneWidth, int targetType, int targetZoneWidth,
            int* currentZone, int targetZone, double* x, double* y, double* h) {
  double a = 0.0, f = 0.0;
  if (!EllipsoidOfSystem(system, &a, &f)) return STEP_NO_ELLIPSOID;
  const State out{currentType, currentZoneWidth, currentZone};
  const int from = *currentType;
  const double scale = PlaneScaleFactor(system, from);
  double lat = 0.0, lon = 0.0, height = *h;
  double X = 0.0, Y = 0.0, Z = 0.0;
  // Set up only where a conversion needs it.
  const auto geocentric = [a, f]() {
    GeocentricConversion g;
    g.SetParameters(a, f);
    return g;
  };

  // Plane to UTM, plane to cadastral and cadastral to plane go through
  // geographic coordinates of the same datum.
  if ((from == CT_XY && (targetType == CT_UTM || targetType == CT_CAD)) ||
      (from == CT_CAD && targetType == CT_XY)) {
    int t = *currentType, w = *currentZoneWidth, z = *currentZone;
    double px = *x, py = *y, ph = *h;
    int r = ConvertCoordinateType(system, &t, &w, CT_BL, NO_VALUE, &z, NO_VALUE, &px, &py, &ph);
    if (r == 0) r = ConvertCoordinateType(system, &t, &w, targetType, targetZoneWidth, &z, targetZone, &px, &py, &ph);
    if (r != 0) return r;
    out.Set(t, w, z);
    *x = px;
    *y = py;
    *h = ph;
    return 0;
  }

  switch (from) {
    case CT_XY: {
      double meridian = 0.0, falseEasting = 0.0;
      if (SourceZone(*currentZoneWidth, *currentZone, *y, &meridian, &falseEasting) != 0) return STEP_NO_ZONE;
      const int inv = PlaneInverse(a, f, scale, meridian, falseEasting, *x, *y, &lat, &lon);
      if (targetType == CT_XY) {
        if (!ProjectionOk(inv)) return STEP_NO_INVERSE;
        int number = 0;
        double target = targetZone;
        if (ResolveZone(kResolveFromLongitude, targetZoneWidth, lon, &number, &target) != 0) return STEP_NO_ZONE;
        RestrictZone(system, targetZoneWidth, &number, &target);
        double n = 0.0, e = 0.0;
        if (!ProjectionOk(PlaneForward(a, f, scale, target, FalseEasting(number), lat, lon, &n, &e)))
          return STEP_TM_FAILED;
        *x = n;
        *y = e;
        out.Set(CT_XY, targetZoneWidth, ZoneFromMeridian(target));
        return 0;
      }
      if (targetType == CT_BL) {
        if (!ProjectionOk(inv)) return STEP_TM_FAILED;
        *x = lat;
        *y = lon;
        out.Set(CT_BL, NO_VALUE, NO_VALUE);
        return 0;
      }
      if (targetType == CT_XYZ) {
        if (!ProjectionOk(inv)) return STEP_TM_FAILED;
        if (geocentric().ToGeocentric(lat, lon, height, &X, &Y, &Z) != 0) return STEP_GEOCENTRIC_FAILED;
        *x = X;
        *y = Y;
        *h = Z;
        out.Set(CT_XYZ, NO_VALUE, NO_VALUE);
        return 0;
      }
      return 0;
    }

    case CT_BL:
    case CT_XYZ: {
      if (from == CT_XYZ) {
        if (targetType == CT_XYZ) return 0;
        geocentric().ToGeodetic(*x, *y, *h, &lat, &lon, &height);
      } else {
        if (targetType == CT_BL) return 0;
        lat = *x;
        lon = *y;
      }
      switch (targetType) {
        case CT_XY: {
          int number = 0;
          double target = targetZone;
          const int zr = ResolveZone(kResolveFromLongitude, targetZoneWidth, lon, &number, &target);
          if (zr != 0) return from == CT_BL ? zr : STEP_NO_ZONE;
          double n = 0.0, e = 0.0;
          if (!ProjectionOk(PlaneForward(a, f, scale, target, FalseEasting(number), lat, lon, &n, &e)))
            return STEP_TM_FAILED;
          *x = n;
          *y = e;
          *h = height;
          out.Set(CT_XY, targetZoneWidth, ZoneFromMeridian(target));
          return 0;
        }
        case CT_BL:
          *x = lat;
          *y = lon;
          *h = height;
          out.Set(CT_BL, NO_VALUE, NO_VALUE);
          return 0;
        case CT_XYZ:
          if (geocentric().ToGeocentric(lat, lon, height, &X, &Y, &Z) != 0) return STEP_GEOCENTRIC_FAILED;
          *x = X;
          *y = Y;
          *h = Z;
          out.Set(CT_XYZ, NO_VALUE, NO_VALUE);
          return 0;
        case CT_UTM: {
          // From geocentric coordinates the northing may also lie outside the band.
          const int tolerated = from == CT_BL ? UtmProjection::kEastingError
                                              : UtmProjection::kEastingError | UtmProjection::kNorthingError;
          int zone = 0;
          double n = 0.0, e = 0.0;
          const int r = GeographicToUtm(a, f, lat, lon, targetZone, tolerated, STEP_UTM_FAILED, &zone, &n, &e);
          if (r != 0) return r;
          *x = n;
          *y = e;
          *h = height;
          out.Set(CT_UTM, ZW_6DEGREE, zone);
          return 0;
        }
        case CT_CAD: {
          double n = 0.0, e = 0.0;
          const int r = CadastralForward(lat, lon, &n, &e);
          if (r != 0) return r;
          *x = n;
          *y = e;
          *h = height;
          out.Set(CT_CAD, NO_VALUE, NO_VALUE);
          return 0;
        }
        default:
          return 0;
      }
    }

    case CT_UTM: {
      if (targetType == CT_UTM) {
        // An automatic target zone keeps the point in its zone.
        if (targetZone == NO_VALUE || targetZone == *currentZone) return 0;
        if (!ValidUtmZone(*currentZone) || !ValidUtmZone(targetZone)) return STEP_UTM_ZONE;
      } else if (targetType != CT_XY && targetType != CT_BL && targetType != CT_XYZ && targetType != CT_CAD) {
        return 0;
      }
      const int r = UtmToGeographic(a, f, *currentZone, *x, *y, &lat, &lon);
      if (r != 0) return r;
      switch (targetType) {
        case CT_XY: {
          int number = 0;
          double target = targetZone;
          if (ResolveZone(kResolveFromLongitude, targetZoneWidth, lon, &number, &target) != 0) return STEP_NO_ZONE;
          double n = 0.0, e = 0.0;
          if (!ProjectionOk(PlaneForward(a, f, scale, target, FalseEasting(number), lat, lon, &n, &e)))
            return STEP_NO_INVERSE;
          *x = n;
          *y = e;
          out.Set(CT_XY, targetZoneWidth, ZoneFromMeridian(target));
          return 0;
        }
        case CT_BL:
          *x = lat;
          *y = lon;
          out.Set(CT_BL, NO_VALUE, NO_VALUE);
          return 0;
        case CT_XYZ:
          if (geocentric().ToGeocentric(lat, lon, height, &X, &Y, &Z) != 0) return STEP_GEOCENTRIC_FAILED;
          *x = X;
          *y = Y;
          *h = Z;
          out.Set(CT_XYZ, NO_VALUE, NO_VALUE);
          return 0;
        case CT_UTM: {
          // Through geographic coordinates, with the easting tolerance of
          // geographic to UTM: a neighbouring zone lies beyond 900,000.
          int zone = 0;
          double n = 0.0, e = 0.0;
          const int fr =
              GeographicToUtm(a, f, lat, lon, targetZone, UtmProjection::kEastingError, STEP_NO_INVERSE, &zone, &n, &e);
          if (fr != 0) return fr;
          *x = n;
          *y = e;
          out.Set(CT_UTM, ZW_6DEGREE, zone);
          return 0;
        }
        case CT_CAD: {
          double n = 0.0, e = 0.0;
          const int lr = CadastralForward(lat, lon, &n, &e);
          if (lr != 0) return lr;
          *x = n;
          *y = e;
          out.Set(CT_CAD, NO_VALUE, NO_VALUE);
          return 0;
        }
      }
      return 0;
    }

    case CT_CAD: {
      if (targetType != CT_BL && targetType != CT_XYZ && targetType != CT_UTM) return 0;
      const int lr = CadastralInverse(*x, *y, &lat, &lon);
      if (lr != 0) return lr;
      if (targetType == CT_BL) {
        *x = lat;
        *y = lon;
        out.Set(CT_BL, NO_VALUE, NO_VALUE);
        return 0;
      }
      if (targetType == CT_XYZ) {
        if (geocentric().ToGeocentric(lat, lon, height, &X, &Y, &Z) != 0) return STEP_GEOCENTRIC_FAILED;
        *x = X;
        *y = Y;
        *h = Z;
        out.Set(CT_XYZ, NO_VALUE, NO_VALUE);
        return 0;
      }
      int zone = 0;
      double n = 0.0, e = 0.0;
      const int r =
          GeographicToUtm(a, f, lat, lon, targetZone, UtmProjection::kEastingError, STEP_UTM_FAILED, &zone, &n, &e);
      if (r != 0) return r;
      *x = n;
      *y = e;
      out.Set(CT_UTM, ZW_6DEGREE, zone);
      return 0;
    }

    default:
      return 0;
  }
}

}  // namespace
