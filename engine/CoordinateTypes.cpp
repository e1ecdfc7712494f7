#include "engine/CoordinateTypes.h"

#include <cmath>
#include <numbers>

#include "engine/Angles.h"
#include "engine/Geocentric.h"
#include "engine/LambertConic.h"
#include "engine/TransverseMercator.h"
#include "engine/Utm.h"
#include "platform/PlainString.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;
constexpr double kZoneStep = 1000000.0;   // false easting per zone number, metres
constexpr double kZoneCentre = 500000.0;  // false easting within the zone, metres
constexpr int kMaxZoneNumber = 1000;      // beyond any meaningful zone; guards the integer casts
constexpr int kResolveFromEasting = 0;
constexpr int kResolveFromLongitude = 1;

bool ProjectionOk(int code) { return (code & ~TransverseMercatorProjection::kLongitudeWarning) == 0; }

double FalseEasting(int zoneNumber) { return zoneNumber * kZoneStep + kZoneCentre; }

int ZoneFromMeridian(double meridianRadians) {
  return static_cast<int>(std::trunc(AddRoundingEpsilon(meridianRadians / kDegree)));
}

// Meridian in whole degrees of a zone number.
double MeridianOfNumber(int zoneWidth, int number) {
  return zoneWidth == ZW_3DEGREE ? 3.0 * number : 6.0 * number - 3.0;
}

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

// Gauss-Krüger inverse and forward of a zone, with the projection of the
// ellipsoid and scale built once.
int PlaneInverse(double a, double f, double scale, double meridian, double falseEasting, double northing,
                 double easting, double* lat, double* lon) {
  if (const TransverseMercatorProjection* tm = TransverseMercatorProjection::Shared(a, f, scale))
    return tm->InverseIn(meridian, falseEasting, 0.0, easting, northing, lat, lon);
  TransverseMercatorProjection tm;
  const int r = tm.SetParameters(a, f, 0.0, meridian, falseEasting, 0.0, scale);
  if (r != 0) return r;
  return tm.Inverse(easting, northing, lat, lon);
}

int PlaneForward(double a, double f, double scale, double meridian, double falseEasting, double lat, double lon,
                 double* northing, double* easting) {
  if (const TransverseMercatorProjection* tm = TransverseMercatorProjection::Shared(a, f, scale))
    return tm->ForwardIn(meridian, falseEasting, 0.0, lat, lon, easting, northing);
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
int GeographicToUtm(double a, double f, double lat, double lon, int targetZone, int tolerated, int failure, int* zone,
                    double* northing, double* easting) {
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
  return projection->SetParameters(kGrs80A, kGrs80F, origin, meridian, sp1, sp2, kCadastralFalseEasting, falseNorthing);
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
  const double A =
      1.0 + 3.0 / 4.0 * e2 + 45.0 / 64.0 * e4 + 175.0 / 256.0 * e6 + 11025.0 / 16384.0 * e8 + 43659.0 / 65536.0 * e10;
  const double B =
      3.0 / 4.0 * e2 + 15.0 / 16.0 * e4 + 525.0 / 512.0 * e6 + 2205.0 / 2048.0 * e8 + 72765.0 / 65536.0 * e10;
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

int Convert(Location* point, const Location& target, double* x, double* y, double* h);

}  // namespace

int ConvertCoordinateType(Location* point, const Location& target, double* x, double* y, double* h) {
  return Convert(point, target, x, y, h);
}

int ConvertCoordinateType(int system, int* currentType, int* currentZoneWidth, int targetType, int targetZoneWidth,
                          int* currentZone, int targetZone, double* x, double* y, double* h) {
  Location point{.system = system, .type = *currentType, .zoneWidth = *currentZoneWidth, .zone = *currentZone};
  const int r =
      ConvertCoordinateType(&point, {.type = targetType, .zoneWidth = targetZoneWidth, .zone = targetZone}, x, y, h);
  *currentType = point.type, *currentZoneWidth = point.zoneWidth, *currentZone = point.zone;
  return r;
}

namespace {

// The hub of the conversions: geographic coordinates of the system's datum
// with the height (ellipsoidal for a geocentric source, else as given).
struct Geographic {
  double lat = 0.0, lon = 0.0, height = 0.0;
};

struct Datum {
  double a = 0.0, f = 0.0;
  double planeScale = 1.0;  // of the system's Gauss-Krüger coordinates
  GeocentricConversion Geocentric() const {
    GeocentricConversion g;
    g.SetParameters(a, f);
    return g;
  }
};

// What differs by the source type on the way out of the hub: the codes of
// the failures and the tolerance of UTM.
struct ExitRules {
  bool ownZoneResult;  // a plane target's zone failure gives ResolveZone's result, not STEP_NO_ZONE
  int planeFailure;    // a failed Gauss-Krüger forward projection
  int utmTolerated;    // UTM error bits that still leave a usable result
  int utmFailure;
};

ExitRules ExitRulesOf(int from) {
  switch (from) {
    case CT_BL:
    case CT_CAD:
      return {true, STEP_TM_FAILED, UtmProjection::kEastingError, STEP_UTM_FAILED};
    case CT_XYZ:
      // From geocentric coordinates the northing may also lie outside the band.
      return {false, STEP_TM_FAILED, UtmProjection::kEastingError | UtmProjection::kNorthingError, STEP_UTM_FAILED};
    case CT_UTM:
      // A neighbouring UTM zone lies beyond the easting of 900,000.
      return {false, STEP_NO_INVERSE, UtmProjection::kEastingError, STEP_NO_INVERSE};
    default:  // CT_XY
      return {false, STEP_TM_FAILED, UtmProjection::kEastingError, STEP_UTM_FAILED};
  }
}

bool KnownType(int type) { return type >= CT_XY && type <= CT_CAD; }

// ---- each type into the hub ----

// A plane point's zone, then the inverse projection; failure gives the code.
int PlaneToGeographic(const Datum& d, int zoneWidth, int zone, double x, double y, int failure, Geographic* g) {
  double meridian = 0.0, falseEasting = 0.0;
  if (SourceZone(zoneWidth, zone, y, &meridian, &falseEasting) != ZR_DONE) return STEP_NO_ZONE;
  if (!ProjectionOk(PlaneInverse(d.a, d.f, d.planeScale, meridian, falseEasting, x, y, &g->lat, &g->lon)))
    return failure;
  return STEP_DONE;
}

// The point in the hub; failure is the code of a failed plane inverse.
int ToGeographic(const Datum& d, int from, int zoneWidth, int zone, double x, double y, double h, int planeFailure,
                 Geographic* g) {
  g->height = h;
  switch (from) {
    case CT_XY:
      return PlaneToGeographic(d, zoneWidth, zone, x, y, planeFailure, g);
    case CT_BL:
      g->lat = x;
      g->lon = y;
      return STEP_DONE;
    case CT_XYZ:
      d.Geocentric().ToGeodetic(x, y, h, &g->lat, &g->lon, &g->height);
      return STEP_DONE;
    case CT_UTM:
      return UtmToGeographic(d.a, d.f, zone, x, y, &g->lat, &g->lon);
    case CT_CAD:
      return CadastralInverse(x, y, &g->lat, &g->lon);
  }
  return STEP_DONE;
}

// ---- the hub into each type ----

struct Output {
  double x = 0.0, y = 0.0, h = 0.0;
  int type = 0, width = NO_VALUE, zone = NO_VALUE;
};

// Gauss-Krüger coordinates in the target zone (NO_VALUE derives it from the
// longitude); a plane source keeps to the zone numbers its system uses.
int GeographicToPlane(const Datum& d, int system, const Geographic& g, int zoneWidth, int zone, bool restrict,
                      const ExitRules& rules, Output* out) {
  int number = 0;
  double meridian = zone;
  const int zr = ResolveZone(kResolveFromLongitude, zoneWidth, g.lon, &number, &meridian);
  if (zr != ZR_DONE) return rules.ownZoneResult ? zr : STEP_NO_ZONE;
  if (restrict) RestrictZone(system, zoneWidth, &number, &meridian);
  if (!ProjectionOk(
          PlaneForward(d.a, d.f, d.planeScale, meridian, FalseEasting(number), g.lat, g.lon, &out->x, &out->y)))
    return rules.planeFailure;
  out->type = CT_XY, out->width = zoneWidth, out->zone = ZoneFromMeridian(meridian);
  return STEP_DONE;
}

int GeographicToGeocentric(const Datum& d, const Geographic& g, Output* out) {
  if (d.Geocentric().ToGeocentric(g.lat, g.lon, g.height, &out->x, &out->y, &out->h) != 0)
    return STEP_GEOCENTRIC_FAILED;
  out->type = CT_XYZ;
  return STEP_DONE;
}

int GeographicToUtmOutput(const Datum& d, const Geographic& g, int zone, const ExitRules& rules, Output* out) {
  const int r =
      GeographicToUtm(d.a, d.f, g.lat, g.lon, zone, rules.utmTolerated, rules.utmFailure, &out->zone, &out->x, &out->y);
  if (r != STEP_DONE) return r;
  out->type = CT_UTM, out->width = ZW_6DEGREE;
  return STEP_DONE;
}

int GeographicToCadastral(const Geographic& g, Output* out) {
  const int r = CadastralForward(g.lat, g.lon, &out->x, &out->y);
  if (r != 0) return r;
  out->type = CT_CAD;
  return STEP_DONE;
}

int FromGeographic(const Datum& d, int system, int from, const Geographic& g, int targetType, int targetZoneWidth,
                   int targetZone, Output* out) {
  const ExitRules rules = ExitRulesOf(from);
  out->h = g.height;
  switch (targetType) {
    case CT_XY:
      return GeographicToPlane(d, system, g, targetZoneWidth, targetZone, from == CT_XY, rules, out);
    case CT_BL:
      out->x = g.lat, out->y = g.lon, out->type = CT_BL;
      return STEP_DONE;
    case CT_XYZ:
      return GeographicToGeocentric(d, g, out);
    case CT_UTM:
      return GeographicToUtmOutput(d, g, targetZone, rules, out);
    case CT_CAD:
      return GeographicToCadastral(g, out);
  }
  return STEP_DONE;
}

// Conversions that leave the point as it is: the same type (a plane point
// still changes zone; a UTM point only when another zone is asked for), and
// a target type that is none.
bool NothingToDo(int from, int currentZone, int targetType, int targetZone) {
  if (!KnownType(targetType) || !KnownType(from)) return true;
  if (from != targetType) return false;
  if (from == CT_UTM) return targetZone == NO_VALUE || targetZone == currentZone;
  return from != CT_XY;
}

int Convert(Location* point, const Location& target, double* x, double* y, double* h) {
  Datum d;
  const int system = point->system;
  if (!EllipsoidOfSystem(system, &d.a, &d.f)) return STEP_NO_ELLIPSOID;
  const int from = point->type;
  d.planeScale = PlaneScaleFactor(system, CT_XY);
  if (NothingToDo(from, point->zone, target.type, target.zone)) {
    // A plane point's zone is still checked.
    double meridian = 0.0, falseEasting = 0.0;
    if (from == CT_XY && SourceZone(point->zoneWidth, point->zone, *y, &meridian, &falseEasting) != ZR_DONE)
      return STEP_NO_ZONE;
    return STEP_DONE;
  }
  if (from == CT_UTM && target.type == CT_UTM && (!ValidUtmZone(point->zone) || !ValidUtmZone(target.zone)))
    return STEP_UTM_ZONE;

  // A plane point that fails its inverse projection: a change of zone cannot
  // be undone, any other target fails in the projection.
  const int planeFailure = target.type == CT_XY ? STEP_NO_INVERSE : STEP_TM_FAILED;
  Geographic g;
  int r = ToGeographic(d, from, point->zoneWidth, point->zone, *x, *y, *h, planeFailure, &g);
  if (r != STEP_DONE) return r;
  Output out;
  r = FromGeographic(d, system, from, g, target.type, target.zoneWidth, target.zone, &out);
  if (r != STEP_DONE) return r;
  *x = out.x, *y = out.y, *h = out.h;
  point->type = out.type, point->zoneWidth = out.width, point->zone = out.zone;
  return STEP_DONE;
}

}  // namespace
