// The program's per-point callback: the run's parameter record applied
// around the engine (axis swaps, angle formats, offsets and scale factors,
// the country's bounds), the engine call with heights and route in the right
// order, and the map-sheet callback of the point text transformer.
//
//     TransformPointParams params;          // defaults
//     params.engine = &engine; params.source.system = CS_1970; ...
//     SetPointCallback(transformer, TransformPointCallback, &params);
//
// Geographic input comes in the input angle format and leaves in the output
// angle format; inside, angles are radians.
#pragma once

#include <array>
#include <cstddef>

#include "engine/Transform.h"
#include "engine/Types.h"
#include "formats/RunSummary.h"
#include "formats/TransformCallbacks.h"
#include "platform/PlainString.h"

// The zones the transformed points of a run ended in, in the order they
// came: the first one, and the others (a few kept, the rest only noted). A
// file's projection file can describe one zone only. Noting allocates nothing.
struct UsedZones {
  static constexpr int kKept = 8;
  int first = -999;  // NO_VALUE until a point transformed
  int count = 0;     // distinct zones kept
  std::array<int, kKept> zones{};
  bool more = false;  // zones beyond those kept

  void Note(int zone) {
    for (int i = 0; i < count; ++i)
      if (zones[static_cast<std::size_t>(i)] == zone) return;
    if (count == 0) first = zone;
    if (count < kKept)
      zones[static_cast<std::size_t>(count++)] = zone;
    else
      more = true;
  }
  bool None() const { return count == 0; }
  bool Several() const { return count > 1; }
};

struct TransformPointParams {
  Transform* engine = nullptr;
  // The sides; the source zone is the input's zone or base meridian, a
  // target zone of NO_VALUE asks the engine to choose.
  Location source{.system = 2, .type = 0, .zoneWidth = 0, .zone = 3, .heightSystem = 0};
  Location target{.system = 6, .type = 3, .zoneWidth = 1, .zone = 35, .heightSystem = 1};
  int foundZone = 35;   // the zone the last point used (the engine's choice when automatic)
  UsedZones zonesUsed;  // the zones of the points whose position moved, for the log and the projection file
  // A file of geometry goes into one zone: with an automatic target zone,
  // every point after the first that moved takes that point's zone.
  bool oneZone = false;
  int sourceAdditional = 0;  // a side is one of the options dialog's additional systems:
  int targetAdditional = 0;  // the engine leaves the point alone
  int swapInput = 0;         // exchange x and y before anything else
  int swapOutput = 0;        // exchange x and y after everything else
  int inputAngleFormat = 0;
  int outputAngleFormat = 0;
  double inputOffsetX = 0, inputOffsetY = 0;                          // added to plane input
  double outputOffsetX = 0, outputOffsetY = 0;                        // subtracted from plane output
  int heightModel = -1;                                               // HeightModel for Transform::TransformHeight
  double outputScaleX = 1.0, outputScaleY = 1.0, outputScaleH = 1.0;  // the third is not applied
  double inputScaleX = 1.0, inputScaleY = 1.0, inputScaleH = 1.0;     // the third is not applied

  // The last point as the engine left it (before the output side) and the
  // zone it ended in; the map-sheet callback reads them.
  double pointX = 0, pointY = 0, pointH = 0;
  int pointZone = -999;

  // Every field to its initial value.
  void Init() { *this = TransformPointParams(); }
  // Input side: swap, angle format to radians, or scale and offset. False
  // (the values left in the input's form) for a geographic value whose
  // minutes or seconds are 60 or more.
  bool ToInternal(double* x, double* y) const;
  // Output side: radians to the angle format, offset and scale, swap.
  void ToOutput(double* x, double* y) const;
};

void SwapAxes(double* x, double* y);

// Where the per-point paths differ. The file runs take the defaults
// (kFileRunRules); the view's own point routine (single point, keyboard
// point, MIF and GPS report runs) takes kViewPointRules.
struct PointRules {
  // The view's sides instead of the record's ToInternal and ToOutput: a
  // geographic input comes in radians, the offsets act on plane sides of
  // systems 0 to 5 only, no scale factor, and the output swap is made
  // whatever the target type (the point leaves in the axis order it came in).
  bool viewSides = false;
  // A point the engine failed (other than for want of an undulation) is left
  // as the engine left it, without the output side.
  bool failedAsLeft = false;
  // The found zone is the engine's for every point that reached it, not only
  // when the target zone is automatic.
  bool zoneOfEveryPoint = false;
};
inline constexpr PointRules kFileRunRules{};
inline constexpr PointRules kViewPointRules{.viewSides = true, .failedAsLeft = true, .zoneOfEveryPoint = true};

// The point as the engine left it: internal axis order, angles in radians,
// no offsets; the zone it ended in (NO_VALUE when it never reached the engine).
struct MovedPoint {
  double x = 0, y = 0, h = 0;
  int zone = -999;
};

// The one per-point path: the record's input side, the country's bounds
// (every point, also in a run within one system), the height a geocentric
// target needs, the engine, the record's output side, as the rules say.
// A point without a height carries kNoHeight or a value that is no finite
// number as h, and leaves with it. Results as TransformPointCallback. Writes the record's found zone, zones used and
// the last point (pointX, pointY, pointH, pointZone) only; allocates nothing.
int TransformPointWith(TransformPointParams& p, const PointRules& rules, double* x, double* y, double* h);

// The view's point routine over one run's settings: the swap check, the
// offsets of plane systems 0 to 5, the country's bounds, the engine. A
// geographic point comes in radians and leaves in the target angle format;
// the point leaves in the axis order it came in. 0, or the failure codes of
// TransformPointCallback (14, 1, 2, 4, 5, 10). params.foundZone keeps the
// zone the engine used; params.pointX, pointY, pointH the point as the engine
// left it.
struct PointRoutine {
  TransformPointParams params;

  int Run(double* x, double* y, double* h);
};

// A TransformPointFunc; data is a TransformPointParams. A PointResult:
// PR_DONE transformed (the height may be kNoHeight when it could not be
// converted), PR_OUTSIDE outside the country's bounds or a 1970 zone box,
// PR_NO_UNDULATION no geoid undulation at the point, PR_NO_HEIGHT a point
// without a height (h kNoHeight or no finite number) towards geocentric
// coordinates, else a route or zone failure.
int TransformPointCallback(double* x, double* y, double* h, void* data);

// A SourceAreaFunc; data is a TransformPointParams. The point goes through
// the record's input side (a geographic value whose minutes or seconds are
// 60 or more is in no area) and is checked against the country's bounds in
// the source system; a source among the additional systems is always inside.
bool PointInSourceArea(double x, double y, double h, void* data);

// A point callback that counts what another one does: 0 a transformed point
// (with a height of -9999 after a real one read as not converted), anything
// else a failed point. The result is passed on unchanged.
struct PointCounter {
  TransformPointFunc inner = nullptr;
  void* data = nullptr;
  RunSummary* summary = nullptr;
  // The result 10 is a point whose position was transformed and whose height
  // could not be converted (the writer keeps the position).
  bool tenKeepsPosition = false;
};
int CountingPointCallback(double* x, double* y, double* h, void* counter);

// A TransformPointFunc; data is a PointRoutine.
int PointRoutineCallback(double* x, double* y, double* h, void* routine);

// A MapSheetTextFunc: the sheet of the point in the record's system and
// scale; empty without a record or an engine, or when the computation fails.
CPlainString MapSheetTextCallback(double* x, double* y, double* h, MapSheetParams* params);
