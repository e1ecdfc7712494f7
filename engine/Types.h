// The engine's enumerations and in-band marks.
#pragma once

// Mark of a missing or automatic id, zone or choice.
constexpr int NO_VALUE = -999;

// Coordinate systems; the ids index the 13 x 13 route table.
enum CoordSystem : int {
  CS_1930 = 0,
  CS_1950 = 1,
  CS_1970 = 2,
  CS_1942 = 3,
  CS_1942_83 = 4,
  CS_BESSEL = 5,
  CS_ETRS89 = 6,
  CS_SOFIA = 7,
  CS_BGS2005 = 8,
  CS_OTHER = 9,
  CS_BGSLAMBERT = 10,
  CS_NHRAO = 11,
  CS_AEC = 12,
  CS_UNKNOWN = -999,
};
constexpr int kCoordSystemCount = 13;

enum CoordType : int {
  CT_XY = 0,   // plane (Gauss-Krüger or 1970 zone)
  CT_BL = 1,   // geographic
  CT_XYZ = 2,  // geocentric
  CT_UTM = 3,
  CT_CAD = 4,  // cadastral Lambert
};

enum ZoneWidth : int {
  ZW_3DEGREE = 0,
  ZW_6DEGREE = 1,
  ZW_UNKNOWN = -999,
};

enum HeightSystem : int {
  HS_BALTIC = 0,
  HS_WGS = 1,  // geodetic (ellipsoidal)
  HS_EVRF2000 = 2,
  HS_EVRF2007 = 3,
  HS_UNKNOWN = -999,
};
// Height system value meaning "no height conversion".
constexpr int HS_NO_CONVERSION = -998;

enum AngleFormat : int {
  AF_UNDEFINED = 0,
  AF_DDDMMSS = 1,      // DDDMMSS.*
  AF_DDD_MMSS = 2,     // DDD.MMSS*
  AF_DDD = 3,          // DDD.*
  AF_DDDMM = 4,        // DDDMM.*
  AF_DMS_SYMBOLS = 5,  // DDD° MM' SS.s"
  AF_SECONDS = 6,
  AF_METRES = 7,
  AF_RADIANS = 8,  // printing only
};

enum MapScale : int {
  MS_500 = 20,
  MS_1000 = 21,
  MS_2000 = 22,
  MS_2000_OLD = 23,
  MS_5000 = 24,
  MS_10000 = 25,
  MS_25000 = 26,
  MS_50000 = 27,
  MS_100000 = 28,
  MS_200000 = 29,
  MS_250000 = 30,
  MS_500000 = 31,
  MS_1000000 = 32,
};

enum FileFormatCode : int {
  FF_UNKNOWN = 0,
  FF_ASCII = 1,
  FF_DXF = 2,
  FF_MIF = 3,
  FF_ASHTECK = 4,
  FF_CAD = 5,
  FF_ZEM = 6,
  FF_ASSET = 7,
  FF_DBF = 8,
  FF_SHP = 9,
};

enum EllipsoidCode : int {
  EL_HAYFORD = 1,
  EL_KRASSOWSKY = 2,
  EL_BESSEL = 3,
  EL_GRS80 = 4,
  EL_OTHER = 9,
};

enum SheetLettering : int {
  SL_UNKNOWN = -999,
  SL_BY_ROWS = 1,
  SL_CYRILLIC = 2,
  SL_CYRILLIC_DASHES = 3,
};

enum Hemisphere : int {
  HEMI_NORTH = 0,
  HEMI_SOUTH = 1,
};

// Transition steps; a negative id runs the step in reverse, 99 is the empty
// step of a route from a system to itself.
enum TransitionStep : int {
  TR_30_50 = 1,
  TR_50_70 = 2,
  TR_50_42 = 3,
  TR_50_4283 = 4,
  TR_42_Bessel = 5,
  TR_4283_Bessel = 6,
  TR_4283_WGS84 = 7,
  TR_50_Sofijska = 8,
  TR_42_4283 = 9,
  TR_Bessel_WGS84 = 10,
  TR_4283_BGS2005 = 11,
  TR_50_BGS2005 = 12,
  TR_BULREF_BGS2005 = 13,
  TR_BGS2005_LAMBERT = 14,
  TR_NHRAO_1970 = 15,
  TR_AEC_1970 = 16,
  TR_IDENTITY = 99,
};
constexpr int kTransitionCount = 16;

// Where a point is: its coordinate system, coordinate type, zone width, zone
// (a central meridian in degrees for Gauss-Krüger zones, a number for the
// 1970 and UTM zones; NO_VALUE for none or automatic) and height system.
struct Location {
  int system = NO_VALUE;
  int type = CT_XY;
  int zoneWidth = NO_VALUE;
  int zone = NO_VALUE;
  int heightSystem = HS_NO_CONVERSION;

  bool operator==(const Location&) const = default;
};

// A point's geographic coordinates in its own system, computed once from the
// point as given (from, x, y, h) by the country check or by a route: a later
// route's first conversion of the same point takes them instead of computing
// them again.
struct OwnGeographic {
  bool valid = false;
  Location from;
  double x = 0, y = 0, h = 0;
  double lat = 0, lon = 0, height = 0;
};

// Results of a point's transformation (TransformPoint, the per-point
// callback and the drivers' runs); 0 is done.
enum PointResult : int {
  PR_DONE = 0,
  PR_STEP_FAILED = 1,          // a step or the final conversion failed
  PR_NO_ROUTE = 2,             // no route, no ellipsoid, or no zone for plane coordinates
  PR_1970_NO_ZONE = 4,         // a 1970 zone that does not exist
  PR_1970_OUTSIDE_BOX = 5,     // a 1970 result outside the system's box, or a 1970 point outside its zone's extents
  PR_NO_UNDULATION = 10,       // no geoid undulation at the point (the point itself moved)
  PR_OUTSIDE = 14,             // outside the country or a 1970 box; x or y not positive, a value not finite
  PR_NO_PARAMETER_BLOCK = 15,  // a polynomial set of the route has no block for the point's zone
  PR_NOT_AN_ANGLE = 16,        // a geographic value whose minutes or seconds are 60 or more
  // 17 is the point text's "mark the row" answer of a callback.
  PR_NO_HEIGHT = 18,  // a point without a height towards geocentric coordinates
};

// Result codes of the same-datum conversions and the transition steps (0 is
// done); they never leave the engine.
enum StepResult : int {
  STEP_DONE = 0,
  STEP_NO_ZONE = 0x5002,       // no zone could be derived for plane coordinates
  STEP_NO_ELLIPSOID = 0x5004,  // OTHER, NHRAO, AEC
  STEP_NO_INVERSE = 0x5008,    // method without an inverse, or a failed projection in a re-zoning
  STEP_UTM_ZONE = 0x5010,      // UTM zone outside 1..60
  STEP_TM_FAILED = 0x5040,     // transverse Mercator projection failed
  STEP_GEOCENTRIC_FAILED = 0x5080,
  STEP_UTM_FAILED = 0x5100,
  STEP_INVALID_POINT = 0x5200,  // the point is invalid after the step
  STEP_1970_ZONE_FAILED = 0x5400,
  STEP_NO_PARAMETER_BLOCK = 0x5800,  // the polynomial set has no block for the point's zone
};

// A point without a height, and the height a point call writes when the
// point moved but its height could not be converted (the writers print it as
// "-"); the value the file formats use for "no height".
inline constexpr double kNoHeight = -9999.0;
