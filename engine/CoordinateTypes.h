// Coordinate types within one datum: Gauss-Krüger plane coordinates in 3- and
// 6-degree zones, geographic, geocentric, UTM and the cadastral Lambert form;
// the ellipsoid of each system, the zone rules and the small geodetic helpers
// the engine shares. Angles in radians, lengths in metres.
#pragma once

#include "engine/Ellipsoids.h"
#include "engine/Types.h"

// Cadastral Lambert projection of BGS2005 (GRS80): standard parallels
// 42°00' and 43°20', central meridian 25°30' (packed DDDMMSS), false easting
// 500,000 m; the origin latitude is LambertOriginLatitude of the parallels
// and the false northing the meridian arc up to it (about 4,725,824.359 m).
constexpr double kCadastralParallel1Dms = 420000.0;
constexpr double kCadastralParallel2Dms = 432000.0;
constexpr double kCadastralMeridianDms = 253000.0;
constexpr double kCadastralFalseEasting = 500000.0;

class LambertConformalConic2SP;

// The ellipsoid of a coordinate system; false for OTHER, NHRAO, AEC and
// unknown ids.
bool EllipsoidOfSystem(int system, double* a, double* f);

// Scale factor of the system's Gauss-Krüger plane coordinates for a point
// whose current type is the given one (1.0 for systems without a value).
double PlaneScaleFactor(int system, int currentType);

// Moves a point between coordinate types of one system. The current type,
// zone width and zone describe the point and are updated on success; a target
// zone of NO_VALUE asks for a derived zone. Returns STEP_DONE or a STEP_* code
// (or ZR_NO_ZONE_WIDTH for geographic to plane without a zone width, or a
// projection's error bits).
int ConvertCoordinateType(int system, int* currentType, int* currentZoneWidth, int targetType, int targetZoneWidth,
                          int* currentZone, int targetZone, double* x, double* y, double* h);
// The same on a location: point's system, type, zone width and zone describe
// the point; the target's type, zone width and zone are asked for (its system
// and height system are not read).
int ConvertCoordinateType(Location* point, const Location& target, double* x, double* y, double* h);

// Results of ResolveZone.
enum ZoneResult : int {
  ZR_DONE = 0,
  ZR_UNKNOWN_MODE = 2,
  ZR_NO_ZONE_WIDTH = 8,       // zone width NO_VALUE with a given meridian or from a longitude
  ZR_EASTING_TOO_SMALL = 14,  // easting below one million (or a longitude beyond any zone)
};

// Zone of plane coordinates. Mode 0 derives it from an easting, mode 1 from a
// longitude in radians; a meridian given in degrees (not NO_VALUE) decides
// instead. On return the meridian is in radians and zoneNumber is the number
// used in the false easting. Returns a ZoneResult.
int ResolveZone(int mode, int zoneWidth, double coordinate, int* zoneNumber, double* meridian);

// Cadastral Lambert projection of BGS2005. Mode 1: geographic x (latitude),
// y (longitude) to cadastral northing (x) and easting (y), type CT_CAD; mode 2
// back, type CT_BL. The zone width becomes NO_VALUE. Returns the projection's
// bits; -1 for another mode (nothing changes).
int ConvertCadastral(int mode, int* type, int* zoneWidth, double* x, double* y);

// Sets up the cadastral Lambert projection; returns its set-parameters bits.
int SetupCadastralProjection(LambertConformalConic2SP* projection);

// Radius of curvature in the meridian and in the prime vertical.
double MeridianRadius(double latitude, double a, double f);
double PrimeVerticalRadius(double latitude, double a, double f);

// Length of the meridian arc from the equator (series in e2 to the fifth
// power), times the scale.
double MeridianArcLength(double latitude, double f, double a, double scale);

inline double Square(double x) { return x * x; }
