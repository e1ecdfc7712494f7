// The formulas of the transitions between the national systems: 1930 to
// 1950, the plane polynomials between 1950, 1942, 1942/83 and Bessel, the
// seven-parameter transformations to and from GRS80, the Sofia shift, the
// rotations of the NHRAO and AEC sites and the offsets between Baltic and
// EVRS heights.
//
// Plane points: x northing, y easting with the zone's false easting, metres.
// Geographic points: latitude and longitude in radians. Every function
// returns 0 on success.
#pragma once

// Directions of the two-way formulas.
constexpr int kTransitionForward = 1;
constexpr int kTransitionReverse = 2;

// Failure codes of the formulas.
constexpr int kTransitionNoSuchSet = 4;    // set, pair or zone block not defined
constexpr int kTransitionOutsideArea = 6;  // 1930 plane point that cannot be placed
constexpr int kTransitionGeocentricFailed = 0x5080;

// 1930 to 1950 (Hayford to Krassowsky). Direction 1 is forward, any other
// value reverse; the reverse uses the corrections computed at the 1950 point.
int ShiftGeographic1930To1950(int direction, double* latitude, double* longitude);

// 3-degree plane coordinates; zone is the central meridian (24, or 27 for
// any other non-zero value) or 0 to derive it from the easting. Forward also
// completes a northing without its 4,540,198.355 m and an easting without its
// false easting. Returns kTransitionOutsideArea with x = y = -1 when the
// point cannot be placed.
int ShiftPlane1930To1950(int direction, int zone, double* x, double* y);

// Forward-only fits of the same shift: zone 24, or zone 27 for any other zone.
int ShiftPlane1930To1950Linear(int zone, double* x, double* y);
int ShiftPlane1930To1950Quadratic(int zone, double* x, double* y);

// Plane polynomial set 1 to 10 in 6-degree plane coordinates; zone is the
// central meridian. A zone other than 21 and 27 leaves the point unchanged;
// sets 7 to 10 have no block for meridian 27 and fail there. An unknown set
// or a missing block gives kTransitionNoSuchSet and leaves the point alone.
int ApplyPolynomialSet(int set, int zone, double* x, double* y);

// One seven-parameter record: centroid and translations in metres, rotations
// in arc-seconds, scale 1 + s.
struct SevenParameters {
  double x0, y0, z0;
  double tx, ty, tz;
  double rx, ry, rz;
  double s;
};

// Datum pairs of the seven-parameter records (ellipsoids of direction 1,
// input to output).
constexpr int kPair1942_83 = 2;        // GRS80 to Krassowsky, sets 0 to 7
constexpr int kPairBessel = 4;         // GRS80 to Bessel, sets 0 to 2
constexpr int kPairBessel1942_83 = 5;  // Bessel to Krassowsky, set 0
constexpr int kPair1950 = 6;           // GRS80 to Krassowsky, set 0
constexpr int kPairBulref = 7;         // GRS80 to GRS80, set 0

// The record of a pair and set, negated (all but the centroid) for
// direction 2. kTransitionNoSuchSet when the pair has no such set or the
// direction is neither 1 nor 2.
int FindSevenParameterRecord(int pair, int set, int direction, SevenParameters* record);
// The records of pair 2.
int SevenParameterRecord(int set, int direction, SevenParameters* record);

// Applies a record to a geographic point with the given ellipsoidal height:
// direction 1 from the pair's input ellipsoid to its output ellipsoid,
// direction 2 back with the negated record. The height is not returned; the
// longitude comes back in 0 to 360 degrees. On failure the point is unchanged.
int ApplySevenParameterSet(int direction, int pair, int set, double* latitude, double* longitude, double height);

// The same, for a point whose height is ellipsoidal (a geocentric position):
// the height on the output ellipsoid is returned too.
int ApplySevenParameterSetWithHeight(int direction, int pair, int set, double* latitude, double* longitude,
                                     double* height);

// Sofia local system: mode 1 subtracts the shift (1950 to Sofia), any other
// mode adds it.
int SofiaShift(int mode, double* x, double* y);

// Plane rotation of a local site about the origin (x0, y0) of the 1970
// plane: forward site to 1970 with scale, inverse 1970 to site (no scale).
int RotateLocalSite(bool inverse, double x0, double y0, double angle, double scale, double* x, double* y);
// Mode 0 site to 1970 zone 3, mode 1 back.
int RotateNhrao(int mode, double* x, double* y);
int RotateAec(int mode, double* x, double* y);

// EVRS normal height minus Baltic normal height at a point (metres).
int HeightOffsetEvrs2000(double latitude, double longitude, double* offset);
int HeightOffsetEvrs2007(double latitude, double longitude, double* offset);
