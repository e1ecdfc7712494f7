#include "formats/PointCallback.h"

#include <cmath>

#include "engine/Angles.h"
#include "engine/MapSheet.h"
#include "engine/Transform.h"
#include "engine/TransformPoint.h"
#include "engine/Types.h"

void SwapAxes(double* x, double* y) {
  const double t = *x;
  *x = *y;
  *y = t;
}

bool TransformPointParams::ToInternal(double* x, double* y) const {
  if (swapInput) SwapAxes(x, y);
  if (source.type == CT_BL) {
    if (!IsWholeAngleValue(*x, inputAngleFormat) || !IsWholeAngleValue(*y, inputAngleFormat)) return false;
    *x = AngleToRadians(*x, inputAngleFormat);
    *y = AngleToRadians(*y, inputAngleFormat);
  } else if (source.type != CT_XYZ) {
    *x = inputScaleX * *x + inputOffsetX;
    *y = inputScaleY * *y + inputOffsetY;
  }
  return true;
}

void TransformPointParams::ToOutput(double* x, double* y) const {
  if (target.type == CT_BL) {
    *x = RadiansToAngle(*x, outputAngleFormat);
    *y = RadiansToAngle(*y, outputAngleFormat);
  }
  if (target.type != CT_XYZ) {
    *x = (*x - outputOffsetX) * outputScaleX;
    *y = (*y - outputOffsetY) * outputScaleY;
    if (swapOutput) SwapAxes(x, y);
  }
}

namespace {

// A plane side of systems 0 to 5: the only sides the view's offsets act on.
bool OffsetPlane(int system, int type) { return type == CT_XY && system >= CS_1930 && system <= CS_BESSEL; }

}  // namespace

int TransformPointWith(TransformPointParams& p, const PointRules& rules, double* x, double* y, double* h) {
  // A point without a height (kNoHeight, or no finite number) goes to the
  // engine with its "no height", 0, and leaves with the mark it came with,
  // whatever the result; a geocentric source's third value is Z.
  const double heightIn = *h;
  const bool noHeight = p.source.type != CT_XYZ && (heightIn == kNoHeight || !std::isfinite(heightIn));
  if (noHeight) *h = 0;
  // A point that never reached the engine.
  auto refuse = [&](int result) {
    InvalidatePoint(x, y, h);
    p.pointX = *x, p.pointY = *y, p.pointH = *h;
    p.pointZone = NO_VALUE;
    if (noHeight) *h = heightIn;
    return result;
  };
  if (rules.viewSides) {
    if (p.swapInput) SwapAxes(x, y);
    if (OffsetPlane(p.source.system, p.source.type)) {
      *x += p.inputOffsetX;
      *y += p.inputOffsetY;
    }
  } else if (!p.ToInternal(x, y)) {
    return refuse(PR_NOT_AN_ANGLE);
  }
  // Every point is checked, also in a run within one system.
  OwnGeographic own;
  if (!IsInsideBulgaria(p.source.system, p.source.type, p.source.zoneWidth, p.source.zone, *x, *y, *h, &own))
    return refuse(PR_OUTSIDE);
  // Without a height a point has no geocentric position.
  if (noHeight && p.target.type == CT_XYZ) return refuse(PR_NO_HEIGHT);
  Location target = p.target;  // its zone becomes the zone the point used
  if (p.oneZone && target.zone == NO_VALUE && !p.zonesUsed.None()) target.zone = p.zonesUsed.first;
  const int result = EngineTransformPoint(p.engine, p.source, &target, x, y, h, p.sourceAdditional, p.targetAdditional,
                                          p.heightModel, &own);
  const bool moved = result == PR_DONE || result == PR_NO_UNDULATION;
  const int zone = target.zone;
  if (rules.zoneOfEveryPoint || p.target.zone == NO_VALUE) p.foundZone = zone;
  if (moved) p.zonesUsed.Note(zone);
  p.pointX = *x, p.pointY = *y, p.pointH = *h;
  p.pointZone = zone;
  if (noHeight) *h = heightIn;
  // After a route failure the point is -1 throughout. Without an undulation
  // the position did move: it leaves in the output form like any other.
  if (rules.failedAsLeft && !moved) return result;
  if (rules.viewSides) {
    if (p.target.type == CT_BL) {
      *x = RadiansToAngle(*x, p.outputAngleFormat);
      *y = RadiansToAngle(*y, p.outputAngleFormat);
    } else if (OffsetPlane(p.target.system, p.target.type)) {
      *x -= p.outputOffsetX;
      *y -= p.outputOffsetY;
    }
    if (p.swapOutput) SwapAxes(x, y);
  } else {
    p.ToOutput(x, y);
  }
  return result;
}

int PointRoutine::Run(double* x, double* y, double* h) { return TransformPointWith(params, kViewPointRules, x, y, h); }

int TransformPointCallback(double* x, double* y, double* h, void* data) {
  return TransformPointWith(*static_cast<TransformPointParams*>(data), kFileRunRules, x, y, h);
}

bool PointInSourceArea(double x, double y, double h, void* data) {
  const auto& p = *static_cast<const TransformPointParams*>(data);
  if (p.sourceAdditional) return true;
  if (!p.ToInternal(&x, &y)) return false;
  return IsInsideBulgaria(p.source.system, p.source.type, p.source.zoneWidth, p.source.zone, x, y, h);
}

int CountingPointCallback(double* x, double* y, double* h, void* data) {
  auto* c = static_cast<PointCounter*>(data);
  const double heightIn = *h;
  const int result = c->inner ? c->inner(x, y, h, c->data) : 0;
  if (c->summary) c->summary->CountPoint(result, heightIn, *h, c->tenKeepsPosition);
  return result;
}

int PointRoutineCallback(double* x, double* y, double* h, void* routine) {
  return static_cast<PointRoutine*>(routine)->Run(x, y, h);
}

CPlainString MapSheetTextCallback(double* x, double* y, double* h, MapSheetParams* params) {
  if (!params || !params->engine) return CPlainString();
  try {
    int zone = params->zone == NO_VALUE ? params->fallbackZone : params->zone;
    double px = *x, py = *y, ph = *h;
    if (const TransformPointParams* point = params->point) {
      px = point->pointX, py = point->pointY, ph = point->pointH;
      if (point->pointZone != NO_VALUE) zone = point->pointZone;
    }
    return params->engine->GetMapSheet(params->system, params->coordType, params->zoneWidth, zone, params->sheetScale,
                                       px, py, ph, params->lettering);
  } catch (...) {
    return CPlainString();
  }
}
