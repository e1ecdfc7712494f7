// Moving a point between coordinate systems along the route of transition
// steps between them, then into the target's coordinate type and zone.
//
// A point is three doubles handled in place: for plane, UTM and cadastral
// coordinates x is the northing and y the easting (metres, false easting and
// zone number included), for geographic ones latitude and longitude in
// radians, for geocentric ones x, y, h are X, Y, Z. h is the height.
#pragma once

// Results of TransformPoint.
constexpr int kTransformDone = 0;
constexpr int kTransformStepFailed = 1;   // a step or the final conversion failed
constexpr int kTransformNoRoute = 2;      // no route, no ellipsoid, or no zone for plane coordinates
constexpr int kTransformBadInput = 14;    // x or y not positive, a value not finite

// Transforms a point in place from (system, type, zone width, zone) to
// (system, type, zone width, *targetZone). A target zone of NO_VALUE asks for
// a derived zone; with autoZone set, a 1970 target takes the zone whose area
// holds the point. On success the zone the point ends in is written back to
// *targetZone (NO_VALUE for types without a zone). Returns 0, 1, 2, 14, and
// for a 1970 target the zone projection's 4, 5 or 14. On every failure the
// point is invalidated. The reserved value is not read.
int TransformPoint(int sourceSystem, int sourceType, int sourceZoneWidth, int targetSystem, int targetType,
                   int targetZoneWidth, int sourceZone, int* targetZone, int reserved, double* x, double* y, double* h,
                   bool autoZone);

// Runs one transition step (negative ids in reverse, 99 the empty step) on a
// point whose current form is described by type, zone width and zone; the
// form is updated. targetZone is the 1970 zone for TR_50_70. finalConversion
// says whether the point still needs the conversion into the target's type.
// Returns 0 or a STEP_* code, or the code of the formula that failed.
int ApplyTransitionStep(int step, int* currentType, int* currentZoneWidth, int* currentZone, int targetType,
                        int targetZoneWidth, int targetZone, double* x, double* y, double* h, bool* finalConversion);

// False when x, y or h is exactly -1 (the invalid mark).
bool IsValidPoint(double x, double y, double h);

// x = y = -1, and h = -1 unless it is exactly 0.
void InvalidatePoint(double* x, double* y, double* h);
