#include "formats/PointCallback.h"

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

void TransformPointParams::ToInternal(double* x, double* y) const {
  if (swapInput) SwapAxes(x, y);
  if (sourceCoordType == CT_BL) {
    *x = AngleToRadians(*x, inputAngleFormat);
    *y = AngleToRadians(*y, inputAngleFormat);
  } else if (sourceCoordType != CT_XYZ) {
    *x = inputScaleX * *x + inputOffsetX;
    *y = inputScaleY * *y + inputOffsetY;
  }
}

void TransformPointParams::ToOutput(double* x, double* y) const {
  if (targetCoordType == CT_BL) {
    *x = RadiansToAngle(*x, outputAngleFormat);
    *y = RadiansToAngle(*y, outputAngleFormat);
  }
  if (targetCoordType != CT_XYZ) {
    *x = (*x - outputOffsetX) * outputScaleX;
    *y = (*y - outputOffsetY) * outputScaleY;
    if (swapOutput) SwapAxes(x, y);
  }
}

int EngineTransformPoint(Transform* engine, int sourceSystem, int sourceCoordType, int sourceZoneWidth,
                         int sourceHeightSystem, int targetSystem, int targetCoordType, int targetZoneWidth,
                         int targetHeightSystem, int sourceZone, int* targetZone, double* x, double* y, double* h,
                         const CPlainString& /*logText*/, int sourceAdditional, int targetAdditional, int heightModel,
                         OwnGeographic* own) {
  if (sourceAdditional || targetAdditional) return PR_DONE;
  if (engine) engine->Activate();  // the route runs on this engine's tables
  const bool autoZone = targetSystem == CS_1970 && *targetZone == NO_VALUE;
  auto height = [&](int system, int type, int width, int zone, double* px, double* py, double* ph) {
    return engine ? engine->TransformHeight(system, type, width, zone, sourceHeightSystem, targetHeightSystem, px, py,
                                            ph, heightModel)
                  : static_cast<int>(HR_NOT_INITIALISED);
  };

  // A geocentric target carries its height in its position: convert the
  // height first, in the source system.
  if (sourceHeightSystem != targetHeightSystem && targetCoordType == CT_XYZ) {
    double cx = *x, cy = *y, ch = *h;
    if (height(sourceSystem, sourceCoordType, sourceZoneWidth, sourceZone, &cx, &cy, &ch) == HR_DONE) {
      *h = ch;
      sourceHeightSystem = targetHeightSystem;
    } else {
      *x = *y = *h = -1;
    }
  }

  Location target{.system = targetSystem, .type = targetCoordType, .zoneWidth = targetZoneWidth, .zone = *targetZone};
  const int moved = TransformPoint(
      {.system = sourceSystem, .type = sourceCoordType, .zoneWidth = sourceZoneWidth, .zone = sourceZone}, &target, x,
      y, h, autoZone, own);
  if (moved == PR_DONE) *targetZone = target.zone;
  if (moved != PR_DONE) {
    *x = *y = *h = -1;
    return moved;
  }

  const int heightResult = height(targetSystem, targetCoordType, targetZoneWidth, *targetZone, x, y, h);
  if (heightResult == HR_DONE || heightResult == HR_NO_UNDULATION) return heightResult;
  // The point moved; its height could not be had. A separate height is marked
  // as missing rather than left as if it had been converted.
  if (targetCoordType != CT_XYZ) *h = kNoHeight;
  return PR_DONE;
}

namespace {

// A plane side of systems 0 to 5: the only sides the view's offsets act on.
bool OffsetPlane(int system, int type) { return type == CT_XY && system >= CS_1930 && system <= CS_BESSEL; }

}  // namespace

int TransformPointWith(TransformPointParams& p, const PointRules& rules, double* x, double* y, double* h) {
  if (rules.viewSides) {
    if (p.swapInput) SwapAxes(x, y);
    if (OffsetPlane(p.sourceSystem, p.sourceCoordType)) {
      *x += p.inputOffsetX;
      *y += p.inputOffsetY;
    }
  } else {
    p.ToInternal(x, y);
  }
  OwnGeographic own;
  const bool changesSide = p.sourceSystem != p.targetSystem || p.sourceCoordType != p.targetCoordType ||
                           p.sourceZoneWidth != p.targetZoneWidth || p.sourceZone != p.targetZone;
  if ((rules.boundsAlways || changesSide) &&
      !IsInsideBulgaria(p.sourceSystem, p.sourceCoordType, p.sourceZoneWidth, p.sourceZone, *x, *y, *h, &own)) {
    InvalidatePoint(x, y, h);
    p.pointX = *x, p.pointY = *y, p.pointH = *h;
    p.pointZone = NO_VALUE;
    return PR_OUTSIDE;
  }
  int zone = p.targetZone;
  const int result =
      EngineTransformPoint(p.engine, p.sourceSystem, p.sourceCoordType, p.sourceZoneWidth, p.sourceHeightSystem,
                           p.targetSystem, p.targetCoordType, p.targetZoneWidth, p.targetHeightSystem, p.sourceZone,
                           &zone, x, y, h, p.logText, p.sourceAdditional, p.targetAdditional, p.heightModel, &own);
  if (rules.zoneOfEveryPoint || p.targetZone == NO_VALUE) p.foundZone = zone;
  if (result == PR_DONE) p.zonesUsed.Note(zone);
  p.pointX = *x, p.pointY = *y, p.pointH = *h;
  p.pointZone = zone;
  // After a route failure the point is -1 throughout. Without an undulation
  // the position did move: it leaves in the output form like any other.
  if (rules.failedAsLeft && result != PR_DONE && result != PR_NO_UNDULATION) return result;
  if (rules.viewSides) {
    if (p.targetCoordType == CT_BL) {
      *x = RadiansToAngle(*x, p.outputAngleFormat);
      *y = RadiansToAngle(*y, p.outputAngleFormat);
    } else if (OffsetPlane(p.targetSystem, p.targetCoordType)) {
      *x -= p.outputOffsetX;
      *y -= p.outputOffsetY;
    }
    if (p.swapOutput) SwapAxes(x, y);
  } else {
    p.ToOutput(x, y);
  }
  return result;
}

int TransformPointCallback(double* x, double* y, double* h, void* data) {
  return TransformPointWith(*static_cast<TransformPointParams*>(data), kFileRunRules, x, y, h);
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
