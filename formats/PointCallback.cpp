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

int TransformPointCallback(double* x, double* y, double* h, void* data) {
  auto* p = static_cast<TransformPointParams*>(data);
  p->ToInternal(x, y);
  int zone = p->targetZone;
  int result = PR_DONE;
  OwnGeographic own;
  if ((p->sourceSystem != p->targetSystem || p->sourceCoordType != p->targetCoordType ||
       p->sourceZoneWidth != p->targetZoneWidth || p->sourceZone != p->targetZone) &&
      !IsInsideBulgaria(p->sourceSystem, p->sourceCoordType, p->sourceZoneWidth, p->sourceZone, *x, *y, *h, &own)) {
    InvalidatePoint(x, y, h);
    p->pointX = *x, p->pointY = *y, p->pointH = *h;
    p->pointZone = NO_VALUE;
    return PR_OUTSIDE;
  }
  const Location source{.system = p->sourceSystem,
                        .type = p->sourceCoordType,
                        .zoneWidth = p->sourceZoneWidth,
                        .zone = p->sourceZone,
                        .heightSystem = p->sourceHeightSystem};
  Location target{.system = p->targetSystem,
                  .type = p->targetCoordType,
                  .zoneWidth = p->targetZoneWidth,
                  .zone = zone,
                  .heightSystem = p->targetHeightSystem};
  result = EngineTransformPoint(p->engine, source, &target, x, y, h, p->sourceAdditional, p->targetAdditional,
                                p->heightModel, &own);
  zone = target.zone;
  if (p->targetZone == NO_VALUE) p->foundZone = zone;
  if (result == PR_DONE) p->zonesUsed.Note(zone);
  p->pointX = *x, p->pointY = *y, p->pointH = *h;
  p->pointZone = zone;
  p->ToOutput(x, y);
  return result;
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
