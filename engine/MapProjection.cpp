#include "engine/MapProjection.h"

#include <cmath>

#include "engine/CoordinateTypes.h"
#include "engine/Types.h"

namespace {

constexpr double kAngle = 1e-8;  // degrees, about 1 mm
constexpr double kLength = 1e-3;
constexpr double kScale = 1e-9;

bool Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

MapProjection TransverseMercator(double meridian, double scale, double falseEasting, double falseNorthing) {
  MapProjection p;
  p.kind = MapProjection::TRANSVERSE_MERCATOR;
  p.centralMeridian = meridian;
  p.scale = scale;
  p.falseEasting = falseEasting;
  p.falseNorthing = falseNorthing;
  return p;
}

// A Gauss-Krüger zone: its central meridian, the zone number in the
// millions of the false easting.
MapProjection GaussKruger(int system, int zoneWidth, int zone) {
  const double scale = PlaneScaleFactor(system, CT_XY);
  if (zoneWidth != ZW_3DEGREE && zoneWidth != ZW_6DEGREE) return {};
  if (zone == NO_VALUE) {
    MapProjection p = TransverseMercator(0, scale, 0, 0);
    p.zones = zoneWidth == ZW_3DEGREE ? MapProjection::GAUSS_KRUGER_3 : MapProjection::GAUSS_KRUGER_6;
    return p;
  }
  const int number = zoneWidth == ZW_3DEGREE ? zone / 3 : (zone + 3) / 6;
  return TransverseMercator(zone, scale, number * 1000000.0 + 500000.0, 0);
}

// Whether a transverse Mercator meridian and false easting are one of the
// zones of the family.
bool FitsZones(int zones, double meridian, double falseEasting) {
  const double m = std::round(meridian);
  if (!Near(meridian, m, kAngle) || std::fabs(m) > 180) return false;
  const int whole = static_cast<int>(m);
  // The zone number of a whole meridian.
  const int number3 = whole / 3, number6 = (whole + 3) / 6;
  switch (zones) {
    case MapProjection::GAUSS_KRUGER_3:
      return whole > 0 && whole % 3 == 0 && Near(falseEasting, number3 * 1000000.0 + 500000.0, kLength);
    case MapProjection::GAUSS_KRUGER_6:
      return whole > 0 && (whole + 3) % 6 == 0 && Near(falseEasting, number6 * 1000000.0 + 500000.0, kLength);
    case MapProjection::UTM_ZONES:
      return (whole + 183) % 6 == 0 && Near(falseEasting, 500000.0, kLength);
    default:
      return false;
  }
}

}  // namespace

MapProjection ProjectionOfSystem(int system, int coordType, int zoneWidth, int zone) {
  const bool known = system >= CS_1930 && system <= CS_BGS2005;
  if (!known) return {};
  MapProjection p;
  switch (coordType) {
    case CT_BL:
      p.kind = MapProjection::GEOGRAPHIC;
      return p;
    case CT_XYZ:
      p.kind = MapProjection::GEOCENTRIC;
      return p;
    case CT_UTM:
      if (system != CS_ETRS89 && system != CS_BGS2005) return {};
      if (zone == NO_VALUE) {
        p = TransverseMercator(0, 0.9996, 500000.0, 0);
        p.zones = MapProjection::UTM_ZONES;
        return p;
      }
      return TransverseMercator(zone * 6.0 - 183.0, 0.9996, 500000.0, 0);
    case CT_CAD:
      if (system != CS_BGS2005) return {};
      p.kind = MapProjection::LAMBERT_CONIC;
      p.originLatitude = 42.66787568333333;
      p.centralMeridian = 25.5;
      p.parallel1 = 42.0;
      p.parallel2 = 43.333333333333336;
      p.falseEasting = kCadastralFalseEasting;
      p.falseNorthing = 4725824.3591;
      p.scale = 1.0;
      return p;
    case CT_XY:
      switch (system) {
        case CS_1970:
          p.kind = MapProjection::OTHER;
          return p;
        case CS_SOFIA:
          // 1950 zone 24 less a fixed shift.
          return TransverseMercator(24.0, 1.0, 100000.0, -4680000.0);
        case CS_ETRS89:
        case CS_BGS2005:
          return {};
        default:
          return GaussKruger(system, zoneWidth, zone);
      }
    default:
      return {};
  }
}

int CompareProjections(const MapProjection& file, const MapProjection& chosen) {
  if (file.kind == MapProjection::UNTOLD || chosen.kind == MapProjection::UNTOLD) return PM_UNTOLD;
  if (file.kind != chosen.kind) return PM_DIFFERENT;
  switch (file.kind) {
    case MapProjection::GEOGRAPHIC:
    case MapProjection::GEOCENTRIC:
      return PM_SAME;
    case MapProjection::TRANSVERSE_MERCATOR:
    case MapProjection::LAMBERT_CONIC:
      break;
    default:
      return PM_UNTOLD;  // two other methods: their parameters are not compared
  }
  if (file.metre != chosen.metre) return PM_DIFFERENT;
  bool same = Near(file.originLatitude, chosen.originLatitude, kAngle) && Near(file.scale, chosen.scale, kScale) &&
              Near(file.falseNorthing, chosen.falseNorthing, kLength);
  if (file.kind == MapProjection::LAMBERT_CONIC)
    same = same && Near(file.parallel1, chosen.parallel1, kAngle) && Near(file.parallel2, chosen.parallel2, kAngle);
  if (chosen.zones != MapProjection::ZONE_FIXED)
    same = same && FitsZones(chosen.zones, file.centralMeridian, file.falseEasting);
  else
    same = same && Near(file.centralMeridian, chosen.centralMeridian, kAngle) &&
           Near(file.falseEasting, chosen.falseEasting, kLength);
  return same ? PM_SAME : PM_DIFFERENT;
}

bool ProjectedSide(const MapProjection& p, int system, int* coordType, int* zoneWidth, int* zone) {
  auto side = [&](int type, int width, int z) {
    if (CompareProjections(p, ProjectionOfSystem(system, type, width, z)) != PM_SAME) return false;
    *coordType = type;
    *zoneWidth = width;
    *zone = z;
    return true;
  };
  if (p.kind == MapProjection::LAMBERT_CONIC) return side(CT_CAD, NO_VALUE, NO_VALUE);
  if (p.kind != MapProjection::TRANSVERSE_MERCATOR) return false;
  const double m = std::round(p.centralMeridian);
  if (std::fabs(m) > 180) return false;
  const int meridian = static_cast<int>(m);
  switch (system) {
    case CS_ETRS89:
    case CS_BGS2005: {
      const int number = (meridian + 183) / 6;
      return number >= 1 && number <= 60 && side(CT_UTM, ZW_6DEGREE, number);
    }
    case CS_SOFIA:
      return side(CT_XY, ZW_3DEGREE, NO_VALUE);
    default:
      // A meridian of both families (27) is a three-degree zone when its
      // false easting says so.
      return (meridian > 0 && meridian % 3 == 0 && side(CT_XY, ZW_3DEGREE, meridian)) ||
             ((meridian + 3) % 6 == 0 && side(CT_XY, ZW_6DEGREE, meridian));
  }
}
