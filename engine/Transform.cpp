#include "engine/Transform.h"

#include <cmath>
#include <new>
#include <vector>

#include "engine/Egm96.h"
#include "engine/HeightGrid.h"
#include "engine/Heights.h"
#include "engine/MapSheet.h"
#include "engine/RouteTable.h"
#include "engine/TransformPoint.h"
#include "engine/Types.h"
#include "platform/FilePath.h"
#include "platform/LogWriter.h"

namespace {

constexpr double kPi = 3.141592653589793;

// A copy of the point moved into another system; false when that fails.
bool MoveCopy(int system, int coordType, int zoneWidth, int zone, int targetSystem, int targetType, int targetZoneWidth,
              int targetZone, double* x, double* y, double* h) {
  int zoneUsed = targetZone;
  return TransformPoint(system, coordType, zoneWidth, targetSystem, targetType, targetZoneWidth, zone, &zoneUsed, 0, x,
                        y, h, false) == PR_DONE;
}

// A copy of the point at the location moved to ETRS89 geographic
// coordinates, with the point's own geographic coordinates shared.
bool ToEtrs89Geographic(const Location& at, double* x, double* y, double* h, OwnGeographic* own) {
  Location etrs{.system = CS_ETRS89, .type = CT_BL};
  return TransformPoint(at, &etrs, x, y, h, false, own) == PR_DONE;
}

// ConvertHeight with the point's ETRS89 geographic position (cx, cy, ch) at hand.
bool ConvertHeightAt(int system, int coordType, int zoneWidth, int zone, int source, int target, double undulation,
                     int geoidHeightCode, double cx, double cy, double ch, double* x, double* y, double* h);

// The initialised engines, oldest first, and the one whose tables are in use.
// Engines live on one thread.
std::vector<const Transform*> g_engines;
const Transform* g_inUse = nullptr;

}  // namespace

Transform::Transform() = default;

Transform::~Transform() {
  std::erase(g_engines, this);
  if (g_inUse == this) {
    // The tables go with their engine; a live engine's take their place.
    g_inUse = nullptr;
    if (g_engines.empty())
      FreeRouteTable();
    else
      const_cast<Transform*>(g_engines.back())->Activate();
  }
  delete localGrid_;
  delete egm96_;
}

void Transform::Activate() {
  if (!tables_ || g_inUse == this) return;
  UseRouteTables(*tables_);
  g_inUse = this;
}

void Transform::SetParamFolder(CPlainString folder) { paramFolder_ = folder; }

void Transform::SetLogFile(CPlainString file) {
  logFile_ = file;
  logging_ = !logFile_.IsEmpty();
}

int Transform::WriteLog(CPlainString text) {
  if (!logging_) return 0;
  return kx::AppendToLog(kx::PathFromText(logFile_.View()), text.View(), "\n");
}

int Transform::Initialize() {
  if (initialised_) return 0;
  try {
    if (!localGrid_) localGrid_ = new CHeightGrid();
    BuildRouteTable();
    LoadTransitionSettings(paramFolder_, logFile_);
    if (!tables_) tables_ = std::make_unique<RouteTables>();
    SaveRouteTables(tables_.get());
    g_inUse = this;
    std::erase(g_engines, this);
    g_engines.push_back(this);
    if (!egm96_) egm96_ = new Egm96Grid{};
    LoadEgm96Grid(egm96_, paramFolder_);
    if (defaultGridFile_.IsEmpty()) defaultGridFile_ = paramFolder_ + "geoidbul.grd";
    if (localGrid_->Open(defaultGridFile_)) localGrid_->SetLogFile(logFile_, logging_);
    initialised_ = true;
  } catch (...) {
    WriteLog("Cann't initialize class Transform");
  }
  return 0;
}

CPlainString Transform::GetMapSheet(int system, int coordType, int zoneWidth, int zone, int scale, double x, double y,
                                    double h, int lettering) {
  return ::GetMapSheet(system, coordType, zoneWidth, zone, scale, x, y, h, lettering);
}

int Transform::TransformHeight(int system, int coordType, int zoneWidth, int zone, int source, int target, double* x,
                               double* y, double* h, int model, int* modelUsed) {
  return TransformHeight(
      {.system = system, .type = coordType, .zoneWidth = zoneWidth, .zone = zone, .heightSystem = source}, target, x, y,
      h, model, modelUsed);
}

int Transform::TransformHeight(const Location& at, int target, double* x, double* y, double* h, int model,
                               int* modelUsed, bool zeroIsHeight) {
  const int system = at.system, coordType = at.type, zoneWidth = at.zoneWidth, zone = at.zone;
  const int source = at.heightSystem;
  int used = -1;
  if (modelUsed) *modelUsed = used;
  if (!initialised_) return HR_NOT_INITIALISED;
  Activate();
  auto noConversion = [](int hs) { return hs == HS_NO_CONVERSION || hs == HS_UNKNOWN; };
  if (source == target || noConversion(source) || noConversion(target)) return HR_DONE;
  if (*h == 0 && !zeroIsHeight) return HR_DONE;  // no height

  const double x0 = *x, y0 = *y, h0 = *h;
  // The routes below all start from this point.
  OwnGeographic own;
  bool localRan = false;
  if (localGrid_) {
    localRan = true;
    int result;
    double gx = x0, gy = y0, gh = h0;
    Location grid{.system = localGrid_->GetSystem(),
                  .type = localGrid_->GetCoordType(),
                  .zoneWidth = localGrid_->GetZoneWidth(),
                  .zone = localGrid_->GetZone()};
    result = TransformPoint(at, &grid, &gx, &gy, &gh, false, &own);
    if (result == PR_DONE) {
      const double n = localGrid_->GetCoordType() == CT_BL ? localGrid_->Interpolate(gy * 180 / kPi, gx * 180 / kPi)
                                                           : localGrid_->Interpolate(gy, gx);
      result = HR_NO_UNDULATION;
      double cx = x0, cy = y0, ch = h0;
      if (n != localGrid_->GetNoDataValue() && ToEtrs89Geographic(at, &cx, &cy, &ch, &own) &&
          ConvertHeightAt(system, coordType, zoneWidth, zone, source, target, n, localGrid_->GetGeoidHeightCode(), cx,
                          cy, ch, x, y, h) &&
          (model == HM_LOCAL_GRID || model == HM_AUTOMATIC)) {
        if (modelUsed) *modelUsed = HM_LOCAL_GRID;
        return HR_DONE;
      }
    }
    if (model == HM_LOCAL_GRID) return result;
  }

  // EGM96.
  if (localRan) *x = x0, *y = y0, *h = h0;
  int result = HR_NO_UNDULATION;
  double ex = *x, ey = *y, eh = *h;
  double n;
  if (ToEtrs89Geographic(at, &ex, &ey, &eh, &own) && Egm96Undulation(egm96_, ex, ey, &n) == 0) {
    // ConvertHeight would move the point the same way again.
    if (!ConvertHeightAt(system, coordType, zoneWidth, zone, source, target, n, 2, ex, ey, eh, x, y, h)) {
      result = HR_EGM96_FAILED;
    } else if (model == HM_EGM96 || model == HM_AUTOMATIC) {
      if (modelUsed) *modelUsed = HM_EGM96;
      return HR_DONE;
    }
  }
  return model == HM_EGM96 ? result : HR_NO_UNDULATION;
}

bool ConvertHeight(Transform*, int system, int coordType, int zoneWidth, int zone, int source, int target,
                   double undulation, int geoidHeightCode, double* x, double* y, double* h) {
  double cx = *x, cy = *y, ch = *h;
  if (!MoveCopy(system, coordType, zoneWidth, zone, CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, &cx, &cy, &ch)) return false;
  return ConvertHeightAt(system, coordType, zoneWidth, zone, source, target, undulation, geoidHeightCode, cx, cy, ch, x,
                         y, h);
}

namespace {

bool ConvertHeightAt(int system, int coordType, int zoneWidth, int zone, int source, int target, double undulation,
                     int geoidHeightCode, double cx, double cy, double ch, double* x, double* y, double* h) {
  ConvertHeightValue(source, target, cx, cy, &ch, undulation, geoidHeightCode);
  if (coordType != CT_XYZ) {
    *h = ch;
    return true;
  }
  // Geocentric: through geographic coordinates of the point's own system.
  double gx = *x, gy = *y, gh = *h;
  if (!MoveCopy(system, CT_XYZ, zoneWidth, zone, system, CT_BL, NO_VALUE, NO_VALUE, &gx, &gy, &gh)) return false;
  gh = ch;
  if (!MoveCopy(system, CT_BL, NO_VALUE, NO_VALUE, system, CT_XYZ, zoneWidth, zone, &gx, &gy, &gh)) return false;
  *x = gx, *y = gy, *h = gh;
  return true;
}

}  // namespace

int EngineTransformPoint(Transform* engine, const Location& source, Location* target, double* x, double* y, double* h,
                         int sourceAdditional, int targetAdditional, int heightModel, OwnGeographic* own) {
  if (sourceAdditional || targetAdditional) return PR_DONE;
  if (engine) engine->Activate();  // the route runs on this engine's tables
  const bool autoZone = target->system == CS_1970 && target->zone == NO_VALUE;
  int sourceHeightSystem = source.heightSystem;
  const int targetHeightSystem = target->heightSystem;
  auto height = [&](int system, int type, int width, int zone, double* px, double* py, double* ph) {
    return engine ? engine->TransformHeight(system, type, width, zone, sourceHeightSystem, targetHeightSystem, px, py,
                                            ph, heightModel)
                  : static_cast<int>(HR_NOT_INITIALISED);
  };

  // A geocentric target carries its height in its position: convert the
  // height first, in the source system.
  if (sourceHeightSystem != targetHeightSystem && target->type == CT_XYZ) {
    double cx = *x, cy = *y, ch = *h;
    const int converted =
        engine ? engine->TransformHeight(source, targetHeightSystem, &cx, &cy, &ch, heightModel, nullptr, true)
               : static_cast<int>(HR_NOT_INITIALISED);
    if (converted == HR_DONE) {
      *h = ch;
      sourceHeightSystem = targetHeightSystem;
    } else {
      *x = *y = *h = -1;
    }
  }

  Location moved = *target;
  const int result = TransformPoint(source, &moved, x, y, h, autoZone, own);
  if (result != PR_DONE) {
    *x = *y = *h = -1;
    return result;
  }
  target->zone = moved.zone;

  const int heightResult = height(target->system, target->type, target->zoneWidth, target->zone, x, y, h);
  if (heightResult == HR_DONE || heightResult == HR_NO_UNDULATION) return heightResult;
  // The point moved; its height could not be had. A separate height is marked
  // as missing rather than left as if it had been converted.
  if (target->type != CT_XYZ) *h = kNoHeight;
  return PR_DONE;
}
