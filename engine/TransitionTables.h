// Coefficient tables of the plane polynomials and the seven-parameter
// transformations. The arrays are defined in TransitionTables.cpp, which
// tools/gen-transition-tables.py generates; edit the generator, not the file.
#pragma once

// Plane polynomial sets. With W = (x - x0) / 100000 and E = (y - y0) / 100000
// (x northing, y easting incl. false easting, metres):
//   x' = x + a0 + a1 W + a2 E + a3 W^2 + a4 W E + a5 E^2 + a6 W^3 + a7 W^2 E + a8 W E^2 + a9 E^3
//   y' = y + b0 + b1 W + b2 E + b3 W^2 + b4 W E + b5 E^2 + b6 W^3 + b7 W^2 E + b8 W E^2 + b9 E^3
constexpr int kPolynomialSetCount = 10;      // sets 1 to 10
constexpr int kPolynomialCubicFirstSet = 7;  // sets 7 to 10 have cubic terms (zone of meridian 21 only)
constexpr int kPolynomialCubicSetCount = 4;
constexpr int kPolynomialZone27SetCount = 6;  // sets 1 to 6 have a block for the zone of meridian 27

// Zone of central meridian 21: centre and x terms a0..a5 of each set.
struct PolynomialXTermsRow {
  int set;
  double x0, y0;
  double a[6];
};
// Zone of central meridian 21: y terms b0..b5 of each set.
struct PolynomialYTermsRow {
  int set;
  double b[6];
};
// Zone of central meridian 21: cubic terms a6..a9 and b6..b9 of sets 7 to 10.
struct PolynomialCubicRow {
  int set;
  double a[4];
  double b[4];
};
// Zone of central meridian 27: the whole block of sets 1 to 6.
struct PolynomialZoneRow {
  int set;
  double x0, y0;
  double a[6];
  double b[6];
};

extern const PolynomialXTermsRow kPolynomialZone21XTerms[];  // kPolynomialSetCount rows, set order
extern const PolynomialYTermsRow kPolynomialZone21YTerms[];  // kPolynomialSetCount rows, set order
extern const PolynomialCubicRow kPolynomialZone21Cubic[];    // kPolynomialCubicSetCount rows, sets 7..10
extern const PolynomialZoneRow kPolynomialZone27[];          // kPolynomialZone27SetCount rows, sets 1..6

// Seven-parameter similarity with a centroid: centroid X0, Y0, Z0 and
// translations in metres, rotations in arc-seconds, scale 1 + s.
struct SevenParameterRow {
  int pair;
  int set;
  double x0, y0, z0;
  double tx, ty, tz;
  double rx, ry, rz;
  double s;
};
constexpr int kSevenParameterRecordCount = 14;
extern const SevenParameterRow kSevenParameterRecords[];  // kSevenParameterRecordCount rows
