// The zones of the 1970 system: the per-zone projection between geographic
// coordinates and the zone's plane, the box check, the zone areas in ETRS89
// UTM zone 35 and the zone detection from 1950 plane coordinates.
#pragma once

#include <cstddef>

#include "engine/Types.h"

// Zone numbers of the 1970 system (15 is a technical zone on GRS80).
constexpr int kZone1970Numbers[] = {3, 5, 7, 9};
constexpr std::size_t kZone1970Count = 4;

// Convert1970Zone modes; any mode other than the forward one is the inverse.
constexpr int kZone1970Forward = 1;
constexpr int kZone1970Inverse = 2;

// Results of Convert1970Zone and Check1970Box, as a point's results.
constexpr int kZone1970Unknown = PR_1970_NO_ZONE;         // no such zone
constexpr int kZone1970OutsideBox = PR_1970_OUTSIDE_BOX;  // the result lies outside the 1970 box
constexpr int kZone1970OutsideCountry = PR_OUTSIDE;       // the input lies outside the 1970 box

// Mode 1: latitude x, longitude y (radians, Krassowsky) to the zone's
// northing x and easting y. Other modes: back. On failure x and y are -1.
// Returns 0, 4 for an unknown zone, 14 (mode 1) when the input fails the box
// check, 5 (other modes) when the result fails it.
int Convert1970Zone(int mode, int zone, double* x, double* y);

// The box of the 1970 system: x below 7 means a geographic pair (latitude
// strictly within 41°00'..44°30', longitude within 20°00'..29°00'), otherwise
// plane (northing within 4,420,000..4,812,000, easting within
// 8,400,000..9,710,000). Returns 0, or 5 with x and y set to -1.
int Check1970Box(double* x, double* y);

// The zones 3, 5, 7, 9 (in that order) whose area holds the point given in
// ETRS89 UTM zone 35 coordinates (metres, without zone prefix). Zone set 1
// stops at the first zone found; any other set collects every zone. The
// zones go into the caller's array of kZone1970Count entries; returns their
// count (0 when no area holds the point).
std::size_t Find1970Zones(double easting, double northing, int zoneSet, int zones[kZone1970Count]);

// The stated extents of the zones 3, 5, 7 and 9 in ETRS89 UTM zone 35
// (metres, without zone prefix). The real zones overlap by tens of
// kilometres; a point anywhere within its zone's extents is a point of the
// zone.
struct Zone1970Extent {
  int zone;
  double eastMin, eastMax;
  double northMin, northMax;
};
inline constexpr Zone1970Extent kZone1970Extents[] = {
    {3, 117106.0, 384510.0, 4734616.0, 4906235.0},
    {5, 342988.0, 592399.0, 4564464.0, 4750237.0},
    {7, 353753.0, 634386.0, 4748390.0, 4889535.0},
    {9, 116391.0, 350419.0, 4573948.0, 4781841.0},
};

// How far beyond its zone's extents a 1970 point may lie, in metres: the
// datum shift the check leaves out (about 120 m in the country) with room
// to spare. A point of a wrong zone lands tens of kilometres outside.
constexpr double kZone1970ExtentMargin = 500.0;

// Whether the zone's stated extents, widened by `margin` metres, hold the
// point given in ETRS89 UTM zone 35 (metres, without zone prefix). False for
// a zone without extents.
bool Zone1970ExtentsHold(int zone, double easting, double northing, double margin);

// Whether a plane point of the zone (northing x, easting y) lies within the
// zone's stated extents or within kZone1970ExtentMargin of them. The point
// is placed in ETRS89 UTM zone 35 from its geographic coordinates on the
// zone's ellipsoid, without the datum shift, which the margin covers. A zone
// without extents (15) and a point that the zone's projection cannot take
// back are not judged here: true. The areas choose the automatic zone; this
// check only refuses a point no zone of its number can hold.
bool In1970ZoneExtents(int zone, double x, double y);

// The 1970 zone of a point given in 1950 plane coordinates of 3-degree zones
// (northing x, easting y with the zone's false easting): 3, 5, 7 or 9, -1 for
// none, or the non-zero result of a failed trial transformation.
int Detect1970Zone(double x, double y);
