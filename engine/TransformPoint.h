// Moving a point between coordinate systems along the route of transition
// steps between them, then into the target's coordinate type and zone.
//
// A point is three doubles handled in place: for plane, UTM and cadastral
// coordinates x is the northing and y the easting (metres, false easting and
// zone number included), for geographic ones latitude and longitude in
// radians, for geocentric ones x, y, h are X, Y, Z. h is the height.
#pragma once

#include "engine/Types.h"

// TransformPoint returns a PointResult: PR_OUTSIDE for x or y not positive or
// a value not finite; PR_NO_PARAMETER_BLOCK when a polynomial set of the
// route has no block for the point's zone (the Bessel sets exist for the
// 6-degree zone of meridian 21 only).

// Transforms a point in place from (system, type, zone width, zone) to
// (system, type, zone width, *targetZone). A target zone of NO_VALUE asks for
// a derived zone; with autoZone set, a 1970 target takes the zone whose area
// holds the point. On success the zone the point ends in is written back to
// *targetZone (NO_VALUE for types without a zone). Returns PR_DONE,
// PR_STEP_FAILED, PR_NO_ROUTE, PR_OUTSIDE, PR_NO_PARAMETER_BLOCK, and for a
// 1970 target the zone projection's PR_1970_NO_ZONE, PR_1970_OUTSIDE_BOX or
// PR_OUTSIDE. A 1970 point, source or result, outside its zone's extents
// (In1970ZoneExtents) gives PR_1970_OUTSIDE_BOX. On every failure
// the point is invalidated; a failed point is known by its result, never by
// its height. The reserved value is not read.
//
// The 1970 system, the Sofia system and the two sites have plane coordinates
// only: another type on either side gives PR_NO_ROUTE. The site coordinates may be
// negative; every other system's x and y must be positive. The cadastral
// system's plane coordinates are its Lambert coordinates (CT_XY and CT_CAD
// alike). A geocentric source keeps its full position: its ellipsoidal
// height goes through the seven-parameter steps with it.
int TransformPoint(int sourceSystem, int sourceType, int sourceZoneWidth, int targetSystem, int targetType,
                   int targetZoneWidth, int sourceZone, int* targetZone, int reserved, double* x, double* y, double* h,
                   bool autoZone);
// The same between locations (their height systems are not read); the zone
// the point ends in goes to target->zone. own, when given and valid, holds
// the point's geographic coordinates in its own system: the route's first
// conversion of the unchanged point takes them; when not valid, that
// conversion fills it for the next route of the same point.
int TransformPoint(const Location& source, Location* target, double* x, double* y, double* h, bool autoZone,
                   OwnGeographic* own = nullptr);

// TransformPoint without the check of 1970 points against their zones'
// areas, and without the automatic zone: for the trials that ask which zone
// holds a point.
int TransformPointAnyZone(const Location& source, Location* target, double* x, double* y, double* h);

// Runs one transition step (negative ids in reverse, 99 the empty step) on a
// point whose current form is described by type, zone width and zone; the
// form is updated. targetZone is the 1970 zone for TR_50_70. finalConversion
// says whether the point still needs the conversion into the target's type.
// Returns 0 or a STEP_* code, or the code of the formula that failed.
// With ellipsoidalHeight set, h is the point's ellipsoidal height and the
// datum steps carry it onto the new ellipsoid.
int ApplyTransitionStep(int step, int* currentType, int* currentZoneWidth, int* currentZone, int targetType,
                        int targetZoneWidth, int targetZone, double* x, double* y, double* h, bool* finalConversion,
                        bool ellipsoidalHeight = false);
// The same on locations: current is the point's form, target's type and
// zone are asked for.
int ApplyTransitionStep(int step, Location* current, const Location& target, double* x, double* y, double* h,
                        bool* finalConversion, bool ellipsoidalHeight = false);

// Finds the first polynomial parameter set that the selected route from
// source to target runs without a block for the 6-degree zone of meridian 27
// (points there fail with PR_NO_PARAMETER_BLOCK): its step id as the
// route runs it and its set number. False when every set has both blocks.
bool FindMissingParameterBlock(int source, int target, int* step, int* set);

// False when x, y or h is exactly -1 (the invalid mark).
bool IsValidPoint(double x, double y, double h);

// x = y = -1, and h = -1 unless it is exactly 0.
void InvalidatePoint(double* x, double* y, double* h);
