// The projection of a coordinate description: its method, parameters and
// unit as a projection file or a MIF CoordSys clause states them, and as the
// program's own systems have them. A file whose description the program
// cannot name is compared with the chosen source by these alone.
#pragma once

struct MapProjection {
  enum Kind : int {
    UNTOLD = 0,  // too little is said to compare
    GEOGRAPHIC,
    GEOCENTRIC,
    TRANSVERSE_MERCATOR,
    LAMBERT_CONIC,  // Lambert conformal conic with two standard parallels
    OTHER,          // another method; its parameters are not compared
  };
  int kind = UNTOLD;
  bool metre = true;  // projected coordinates in metres
  // Degrees and metres.
  double originLatitude = 0, centralMeridian = 0, scale = 1, falseEasting = 0, falseNorthing = 0;
  double parallel1 = 0, parallel2 = 0;  // Lambert conic
  // A side whose zone is found from each point: the zones that fit.
  enum Zones : int { ZONE_FIXED = 0, GAUSS_KRUGER_3, GAUSS_KRUGER_6, UTM_ZONES };
  int zones = ZONE_FIXED;
};

// The projection of one of the program's sides; UNTOLD for systems whose
// projection no description states (the sites, OTHER, unknown ids). The 1970
// system's zones are of a method of their own: OTHER.
MapProjection ProjectionOfSystem(int system, int coordType, int zoneWidth, int zone);

// The side of `system` whose projection `p` is, its coordinate type, zone
// width and zone (a Gauss-Krüger zone by its whole central meridian and the
// zone number in the millions of its false easting, a UTM zone, the Sofia
// plane, the cadastral conic); false when p is none of them. The inverse of
// ProjectionOfSystem, within CompareProjections' tolerances.
bool ProjectedSide(const MapProjection& p, int system, int* coordType, int* zoneWidth, int* zone);

enum ProjectionMatch : int {
  PM_UNTOLD = 0,  // one of the two says too little
  PM_SAME = 1,
  PM_DIFFERENT = 2,
};

// Compares a file's projection with the chosen source's. Tolerances: angles
// 1e-8 degrees, lengths 1 mm, scale 1e-9.
int CompareProjections(const MapProjection& file, const MapProjection& chosen);
