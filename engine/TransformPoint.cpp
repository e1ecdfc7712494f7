#include "engine/TransformPoint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/CoordinateTypes.h"
#include "engine/RouteTable.h"
#include "engine/Transitions.h"
#include "engine/Types.h"
#include "engine/Zones1970.h"

namespace {

// Forms a formula needs: 3- or 6-degree plane coordinates, or geographic.
enum class Form { P3, P6, G };

// The point's current form, updated by the conversions, and the point's
// geographic coordinates in its own system when the caller has them at hand
// (until the first conversion).
struct State : Location {
  OwnGeographic* own = nullptr;
};

void Place(State& s, int type, int width, int zone) {
  s.type = type;
  s.zoneWidth = width;
  s.zone = zone;
}

struct Point {
  double* x;
  double* y;
  double* h;
};

// Converts the point within the system's datum into the form; the zone is
// derived, or forced when zone is not NO_VALUE.
// The geographic coordinates of the unchanged point: taken from the
// caller's record of them, or computed and recorded there.
int OwnGeographicOf(State& s, const Point& p) {
  OwnGeographic* own = s.own;
  s.own = nullptr;
  const Location from = s;
  const bool sameForm = own->from.system == from.system && own->from.type == from.type &&
                        own->from.zoneWidth == from.zoneWidth && own->from.zone == from.zone;
  if (own->valid && sameForm && own->x == *p.x && own->y == *p.y && own->h == *p.h) {
    *p.x = own->lat, *p.y = own->lon, *p.h = own->height;
    Place(s, CT_BL, NO_VALUE, NO_VALUE);
    return STEP_DONE;
  }
  const double x = *p.x, y = *p.y, h = *p.h;
  const int r = ConvertCoordinateType(&s, {.type = CT_BL}, p.x, p.y, p.h);
  if (r == STEP_DONE && !own->valid)
    *own = {.valid = true, .from = from, .x = x, .y = y, .h = h, .lat = *p.x, .lon = *p.y, .height = *p.h};
  return r;
}

int ToForm(int system, Form form, State& s, const Point& p, int zone = NO_VALUE) {
  s.system = system;
  if (form == Form::G && s.own) return OwnGeographicOf(s, p);
  s.own = nullptr;
  switch (form) {
    case Form::P3:
      return ConvertCoordinateType(&s, {.type = CT_XY, .zoneWidth = ZW_3DEGREE, .zone = zone}, p.x, p.y, p.h);
    case Form::P6:
      return ConvertCoordinateType(&s, {.type = CT_XY, .zoneWidth = ZW_6DEGREE, .zone = zone}, p.x, p.y, p.h);
    case Form::G:
      return ConvertCoordinateType(&s, {.type = CT_BL}, p.x, p.y, p.h);
  }
  return STEP_NO_INVERSE;
}

// 3-degree plane coordinates in the zone of meridian 24 or 27, the two zones
// that the 1930 to 1950 formulas know.
int To1930ShiftZone(int system, State& s, const Point& p) {
  int r = ToForm(system, Form::P3, s, p);
  if (r != STEP_DONE) return r;
  if (s.zone < 24)
    r = ToForm(system, Form::P3, s, p, 24);
  else if (s.zone > 27)
    r = ToForm(system, Form::P3, s, p, 27);
  return r;
}

// Brings a 1970 plane point from its zone into another.
int Rezone1970(State& s, const Point& p, int zone) {
  if (s.zone == zone) return STEP_DONE;
  if (Convert1970Zone(kZone1970Inverse, s.zone, p.x, p.y) != PR_DONE) return STEP_1970_ZONE_FAILED;
  if (Convert1970Zone(kZone1970Forward, zone, p.x, p.y) != PR_DONE) return STEP_1970_ZONE_FAILED;
  Place(s, CT_XY, ZW_3DEGREE, zone);
  return STEP_DONE;
}

int Step30To50(bool forward, int method, int system, State& s, const Point& p, bool* flag) {
  const int direction = forward ? kTransitionForward : kTransitionReverse;
  int r;
  switch (method) {
    case 0:
      if ((r = To1930ShiftZone(system, s, p)) != STEP_DONE) return r;
      if ((r = ShiftPlane1930To1950(direction, s.zone, p.x, p.y)) != STEP_DONE) return r;
      break;
    case 1:
    case 2:
      // Forward-only fits.
      if (!forward) {
        *flag = false;
        return STEP_NO_INVERSE;
      }
      if ((r = To1930ShiftZone(system, s, p)) != STEP_DONE) return r;
      r = method == 1 ? ShiftPlane1930To1950Linear(s.zone, p.x, p.y) : ShiftPlane1930To1950Quadratic(s.zone, p.x, p.y);
      if (r != STEP_DONE) return r;
      break;
    case 3:
      if ((r = ToForm(system, Form::G, s, p)) != STEP_DONE) return r;
      if ((r = ShiftGeographic1930To1950(direction, p.x, p.y)) != STEP_DONE) return r;
      break;
    default:
      return STEP_NO_INVERSE;
  }
  *flag = true;
  return STEP_DONE;
}

int Step50To70(bool forward, int method, int system, State& s, const Point& p, int targetZone, bool* flag) {
  if (method != 0) return STEP_NO_INVERSE;
  if (forward) {
    const int r = ToForm(system, Form::G, s, p);
    if (r != STEP_DONE) return r;
    if (Convert1970Zone(kZone1970Forward, targetZone, p.x, p.y) != PR_DONE) return STEP_1970_ZONE_FAILED;
    Place(s, CT_XY, ZW_3DEGREE, targetZone);
    *flag = false;
    return STEP_DONE;
  }
  if (Convert1970Zone(kZone1970Inverse, s.zone, p.x, p.y) != PR_DONE) return STEP_1970_ZONE_FAILED;
  Place(s, CT_BL, NO_VALUE, NO_VALUE);
  *flag = true;
  return STEP_DONE;
}

// The polynomial sets of the plane transitions, forward and reverse.
struct PolynomialSets {
  int step, forwardSet, reverseSet;
};
constexpr PolynomialSets kPolynomialSteps[] = {
    {TR_50_42, 4, 3}, {TR_50_4283, 5, 6}, {TR_42_Bessel, 10, 8}, {TR_42_4283, 1, 2}, {TR_4283_Bessel, 9, 7},
};

const PolynomialSets* FindPolynomialSets(int step) {
  for (const PolynomialSets& p : kPolynomialSteps)
    if (p.step == std::abs(step)) return &p;
  return nullptr;
}

// The change of an ellipsoidal height between Krassowsky and Bessel that the
// seven-parameter record of the pair gives at a plane point: the polynomial
// sets move the plane position only.
int BesselHeightChange(bool toBessel, int system, State& s, const Point& p, double* dh) {
  State copy = s;
  double x = *p.x, y = *p.y, h = *p.h;
  int r = ToForm(system, Form::G, copy, {&x, &y, &h});
  if (r != STEP_DONE) return r;
  const double before = h;
  if ((r = ApplySevenParameterSetWithHeight(toBessel ? kTransitionReverse : kTransitionForward, kPairBessel1942_83, 0,
                                            &x, &y, &h)) != STEP_DONE)
    return r;
  *dh = h - before;
  return STEP_DONE;
}

int PolynomialStep(int step, bool forward, int method, int system, State& s, const Point& p, bool* flag,
                   bool ellipsoidalHeight) {
  if (method != 0) return STEP_NO_INVERSE;
  const PolynomialSets* sets = FindPolynomialSets(step);
  if (sets == nullptr) return STEP_NO_INVERSE;
  int r = ToForm(system, Form::P6, s, p);
  if (r != STEP_DONE) return r;
  double dh = 0.0;
  const int absStep = std::abs(step);
  if (ellipsoidalHeight && (absStep == TR_42_Bessel || absStep == TR_4283_Bessel) &&
      (r = BesselHeightChange(forward, system, s, p, &dh)) != STEP_DONE)
    return r;
  r = ApplyPolynomialSet(forward ? sets->forwardSet : sets->reverseSet, s.zone, p.x, p.y);
  if (r == kTransitionNoSuchSet) return STEP_NO_PARAMETER_BLOCK;
  if (r != STEP_DONE) return r;
  *p.h += dh;
  *flag = true;
  return STEP_DONE;
}

// A seven-parameter record applied to geographic coordinates; an
// ellipsoidal height moves onto the new ellipsoid with the point.
int DatumStep(int system, int direction, int pair, int set, State& s, const Point& p, bool ellipsoidalHeight) {
  int r = ToForm(system, Form::G, s, p);
  if (r != STEP_DONE) return r;
  if (ellipsoidalHeight) return ApplySevenParameterSetWithHeight(direction, pair, set, p.x, p.y, p.h);
  return ApplySevenParameterSet(direction, pair, set, p.x, p.y, *p.h);
}

// The rotation of a local site into 1970 zone 3 (forward) or back.
int SiteStep(int step, bool forward, int method, State& s, const Point& p, int targetZone, bool* flag) {
  if (method != 0) return STEP_NO_INVERSE;
  const bool nhrao = std::abs(step) == TR_NHRAO_1970;
  if (forward) {
    const int r = nhrao ? RotateNhrao(0, p.x, p.y) : RotateAec(0, p.x, p.y);
    if (r != STEP_DONE) return r;
    Place(s, CT_XY, NO_VALUE, 3);
    // A requested 1970 zone other than 3 still needs the final projection.
    *flag = targetZone != NO_VALUE && targetZone != 3;
    return STEP_DONE;
  }
  int r = Rezone1970(s, p, 3);
  if (r != STEP_DONE) return r;
  if ((r = nhrao ? RotateNhrao(1, p.x, p.y) : RotateAec(1, p.x, p.y)) != PR_DONE) return r;
  Place(s, CT_XY, NO_VALUE, NO_VALUE);
  *flag = false;
  return STEP_DONE;
}

}  // namespace

bool IsValidPoint(double x, double y, double h) { return x != -1.0 && y != -1.0 && h != -1.0; }

namespace {

// A point after a step: only its plane marks tell a failure, never its height.
bool PlaneMarksValid(double x, double y) { return x != -1.0 && y != -1.0; }

// Systems whose coordinates exist as plane coordinates only.
bool PlaneOnly(int system) { return system == CS_1970 || system == CS_SOFIA || system == CS_NHRAO || system == CS_AEC; }

bool LocalSite(int system) { return system == CS_NHRAO || system == CS_AEC; }

}  // namespace

void InvalidatePoint(double* x, double* y, double* h) {
  *x = -1.0;
  *y = -1.0;
  if (*h != 0.0) *h = -1.0;
}

namespace {

// The 1950 plane in the zone of meridian 24 to the Sofia plane and back.
int SofiaStep(bool forward, int system, State& s, const Point& p, bool* flag) {
  if (forward) {
    const int r = ToForm(system, Form::P3, s, p, 24);
    if (r != STEP_DONE) return r;
    SofiaShift(1, p.x, p.y);
    Place(s, CT_XY, ZW_3DEGREE, 24);
    *flag = false;
  } else {
    SofiaShift(2, p.x, p.y);
    Place(s, CT_XY, ZW_3DEGREE, 24);
    *flag = true;
  }
  return STEP_DONE;
}

// BGS2005 to the cadastral Lambert plane and back.
int LambertStep(bool forward, int system, State& s, const Point& p, int targetType, bool* flag) {
  int type = s.type, width = s.zoneWidth;
  int r;
  if (forward) {
    if ((r = ToForm(system, Form::G, s, p)) != STEP_DONE) return r;
    // The cadastral system's other types are those of its datum.
    if (targetType != CT_XY && targetType != CT_CAD) {
      *flag = true;
      return STEP_DONE;
    }
    if ((r = ConvertCadastral(1, &type, &width, p.x, p.y)) != STEP_DONE) return r;
    Place(s, CT_XY, NO_VALUE, s.zone);
    *flag = false;
    return STEP_DONE;
  }
  if (type == CT_XY || type == CT_CAD) {
    type = CT_CAD;
    if ((r = ConvertCadastral(2, &type, &width, p.x, p.y)) != STEP_DONE) return r;
    Place(s, CT_BL, NO_VALUE, NO_VALUE);
  } else if ((r = ToForm(CS_BGS2005, Form::G, s, p)) != STEP_DONE) {
    return r;
  }
  *flag = true;
  return STEP_DONE;
}

int ApplyStep(int step, State& s, const Location& target, double* x, double* y, double* h, bool* finalConversion,
              bool ellipsoidalHeight) {
  if (step == TR_IDENTITY) {
    *finalConversion = true;
    return STEP_DONE;
  }
  const TransitionInfo* info = FindTransition(step);
  if (info == nullptr) return STEP_NO_INVERSE;
  const bool forward = step > 0;
  const int system = forward ? info->from : info->to;
  const TransitionSetting& setting = TransitionSettings[info->id - 1];
  const int method = setting.method;
  const int set0 = std::max(setting.set, 0);
  const Point p{x, y, h};
  const int targetZone = target.zone;
  bool* flag = finalConversion;
  int r;

  switch (info->id) {
    case TR_30_50:
      return Step30To50(forward, method, system, s, p, flag);
    case TR_50_70:
      return Step50To70(forward, method, system, s, p, targetZone, flag);
    case TR_50_42:
    case TR_50_4283:
    case TR_42_Bessel:
    case TR_42_4283:
      return PolynomialStep(step, forward, method, system, s, p, flag, ellipsoidalHeight);
    case TR_4283_Bessel:
      if (method == 0) return PolynomialStep(step, forward, method, system, s, p, flag, ellipsoidalHeight);
      if (method != 1) return STEP_NO_INVERSE;
      r = DatumStep(system, forward ? kTransitionReverse : kTransitionForward, kPairBessel1942_83, set0, s, p,
                    ellipsoidalHeight);
      break;
    case TR_4283_WGS84:
      if (method != 0) return STEP_NO_INVERSE;
      r = DatumStep(system, forward ? kTransitionReverse : kTransitionForward, kPair1942_83, set0, s, p,
                    ellipsoidalHeight);
      break;
    case TR_Bessel_WGS84:
      if (method != 0) return STEP_NO_INVERSE;
      r = DatumStep(system, forward ? kTransitionReverse : kTransitionForward, kPairBessel, set0, s, p,
                    ellipsoidalHeight);
      break;
    case TR_4283_BGS2005:
      if (method != 0) return STEP_NO_INVERSE;
      r = DatumStep(system, forward ? kTransitionReverse : kTransitionForward, kPair1942_83,
                    setting.set < 0 ? 6 : setting.set, s, p, ellipsoidalHeight);
      break;
    case TR_50_BGS2005:
      // Leaves the final-conversion flag as it is.
      if (method != 0) return STEP_NO_INVERSE;
      return DatumStep(system, forward ? kTransitionReverse : kTransitionForward, kPair1950, set0, s, p,
                       ellipsoidalHeight);
    case TR_BULREF_BGS2005:
      if (method != 0) return STEP_NO_INVERSE;
      r = DatumStep(system, forward ? kTransitionForward : kTransitionReverse, kPairBulref, set0, s, p,
                    ellipsoidalHeight);
      break;
    case TR_50_Sofijska:
      if (method != 0) return STEP_NO_INVERSE;
      return SofiaStep(forward, system, s, p, flag);
    case TR_BGS2005_LAMBERT:
      if (method != 0) return STEP_NO_INVERSE;
      return LambertStep(forward, system, s, p, target.type, flag);
    case TR_NHRAO_1970:
    case TR_AEC_1970:
      return SiteStep(step, forward, method, s, p, targetZone, flag);
    default:
      return STEP_NO_INVERSE;
  }
  // The seven-parameter steps end in geographic coordinates.
  if (r != STEP_DONE) return r;
  Place(s, CT_BL, NO_VALUE, NO_VALUE);
  *flag = true;
  return STEP_DONE;
}

}  // namespace

int ApplyTransitionStep(int step, Location* current, const Location& target, double* x, double* y, double* h,
                        bool* finalConversion, bool ellipsoidalHeight) {
  State s;
  static_cast<Location&>(s) = *current;
  const int r = ApplyStep(step, s, target, x, y, h, finalConversion, ellipsoidalHeight);
  *current = s;
  return r;
}

int ApplyTransitionStep(int step, int* currentType, int* currentZoneWidth, int* currentZone, int targetType,
                        int targetZoneWidth, int targetZone, double* x, double* y, double* h, bool* finalConversion,
                        bool ellipsoidalHeight) {
  Location current{.type = *currentType, .zoneWidth = *currentZoneWidth, .zone = *currentZone};
  const int r =
      ApplyTransitionStep(step, &current, {.type = targetType, .zoneWidth = targetZoneWidth, .zone = targetZone}, x, y,
                          h, finalConversion, ellipsoidalHeight);
  *currentType = current.type, *currentZoneWidth = current.zoneWidth, *currentZone = current.zone;
  return r;
}

namespace {

int Route(const Location& from, Location* to, double* x, double* y, double* h, bool autoZone, OwnGeographic* own,
          bool zoneAreas);

// The zone a 1970 target takes when it is automatic: the zone whose area
// holds the point; NO_VALUE when none does. A site point, which has no route
// to ETRS89, goes there through the zone its system is tied to. The
// provisional areas reach a few kilometres past the zones' extents near the
// border: there the first zone whose extents hold the point is taken, as the
// area's zone would refuse it. `held`: the zone's extents hold the point, so
// the result needs no second look.
int Automatic1970Zone(const Location& source, double x, double y, double h, OwnGeographic* own, bool* held) {
  *held = false;
  Location from = source;
  if (LocalSite(source.system)) {
    Location zone3{.system = CS_1970, .type = CT_XY, .zoneWidth = ZW_3DEGREE, .zone = 3};
    if (Route(source, &zone3, &x, &y, &h, false, nullptr, false) != PR_DONE) return NO_VALUE;
    from = zone3;
    own = nullptr;
  }
  Location utm{.system = CS_ETRS89, .type = CT_UTM, .zone = 35};
  if (Route(from, &utm, &x, &y, &h, false, own, false) != PR_DONE) return NO_VALUE;
  int zones[kZone1970Count];
  const int area = Find1970Zones(y, x, 1, zones) > 0 ? zones[0] : NO_VALUE;
  if (area == NO_VALUE) return NO_VALUE;
  for (int zone : {area, 3, 5, 7, 9})
    if (Zone1970ExtentsHold(zone, y, x, 0.0)) {
      *held = true;
      return zone;
    }
  return area;
}

// The route's steps; a failed step invalidates the point.
int RunRoute(int route, State& at, const Location& target, double* x, double* y, double* h, bool* finalConversion,
             bool ellipsoidalHeight) {
  const RouteEntry& entry = RouteTable[route];
  const RouteVariant& variant = entry.variants[entry.selected];
  for (std::uint64_t i = 0; i < variant.stepCount; ++i) {
    const int step = variant.steps[i];
    // A site system has no zone: the point goes through 1970 zone 3.
    Location stepTarget = target;
    if (step == TR_50_70 && i + 1 < variant.stepCount &&
        (variant.steps[i + 1] == -TR_NHRAO_1970 || variant.steps[i + 1] == -TR_AEC_1970))
      stepTarget.zone = 3;
    const int r = ApplyStep(step, at, stepTarget, x, y, h, finalConversion, ellipsoidalHeight);
    at.own = nullptr;
    if (r != STEP_DONE || !PlaneMarksValid(*x, *y)) {
      InvalidatePoint(x, y, h);
      return r == STEP_NO_PARAMETER_BLOCK ? PR_NO_PARAMETER_BLOCK : PR_STEP_FAILED;
    }
  }
  return PR_DONE;
}

// Into the target's type and zone after the route.
int FinalConversion(Location* at, const Location& target, double* x, double* y, double* h) {
  if (target.system == CS_1970) {
    int r = Convert1970Zone(kZone1970Inverse, at->zone, x, y);
    if (r == PR_DONE) r = Convert1970Zone(kZone1970Forward, target.zone, x, y);
    if (r != PR_DONE) {
      InvalidatePoint(x, y, h);
      return r;
    }
    at->zone = target.zone;
    return PR_DONE;
  }
  at->system = target.system;
  const int r = ConvertCoordinateType(at, target, x, y, h);
  if (r != STEP_DONE) {
    InvalidatePoint(x, y, h);
    return r == STEP_NO_ELLIPSOID || r == STEP_NO_ZONE ? PR_NO_ROUTE : PR_STEP_FAILED;
  }
  return PR_DONE;
}

}  // namespace

namespace {

// A 1970 point outside its zone's extents fails: a point of one zone entered
// as another lands tens of kilometres away without any other check noticing.
bool OutsideItsZone(const Location& at, double x, double y) {
  return at.system == CS_1970 && !In1970ZoneExtents(at.zone, x, y);
}

int Route(const Location& from, Location* to, double* x, double* y, double* h, bool autoZone, OwnGeographic* own,
          bool zoneAreas) {
  Location source = from, target = *to;
  if (source.system == NO_VALUE) return PR_DONE;
  if (!std::isfinite(*x) || !std::isfinite(*y) || !std::isfinite(*h) ||
      (!LocalSite(source.system) && (*x <= 0.0 || *y <= 0.0))) {
    InvalidatePoint(x, y, h);
    return PR_OUTSIDE;
  }
  if ((PlaneOnly(source.system) && source.type != CT_XY) || (PlaneOnly(target.system) && target.type != CT_XY)) {
    InvalidatePoint(x, y, h);
    return PR_NO_ROUTE;
  }
  if (zoneAreas && OutsideItsZone(source, *x, *y)) {
    InvalidatePoint(x, y, h);
    return PR_1970_OUTSIDE_BOX;
  }
  // The cadastral system's plane coordinates are its Lambert coordinates.
  if (source.system == CS_BGSLAMBERT && source.type == CT_XY) source.type = CT_CAD;
  if (target.system == CS_BGSLAMBERT && target.type == CT_XY) target.type = CT_CAD;
  const bool ellipsoidalHeight = source.type == CT_XYZ;
  const int route = FindRoute(source.system, target.system);

  // An automatic zone whose extents hold the point needs no second look.
  bool zoneHeld = false;
  if (autoZone && target.zone == NO_VALUE && target.system == CS_1970) {
    const int zone = Automatic1970Zone(source, *x, *y, *h, own, &zoneHeld);
    if (zone != NO_VALUE) target.zone = zone;
  }

  if (route < 0) {
    InvalidatePoint(x, y, h);
    return PR_NO_ROUTE;
  }
  if (source.system == target.system && source.type == target.type && source.zoneWidth == target.zoneWidth &&
      source.zone == target.zone) {
    to->zone = target.zone;
    return PR_DONE;
  }
  // The Sofia plane has one zone: to itself the point stays as it is.
  if (source.system == CS_SOFIA && target.system == CS_SOFIA) {
    to->zone = 24;
    return PR_DONE;
  }

  State at;
  static_cast<Location&>(at) = source;
  at.own = own;
  bool finalConversion = true;
  int r = RunRoute(route, at, target, x, y, h, &finalConversion, ellipsoidalHeight);
  if (r == PR_DONE && finalConversion) r = FinalConversion(&at, target, x, y, h);
  if (r != PR_DONE) return r;
  if (zoneAreas && !zoneHeld && target.system == CS_1970 &&
      OutsideItsZone({.system = CS_1970, .zone = at.zone}, *x, *y)) {
    InvalidatePoint(x, y, h);
    return PR_1970_OUTSIDE_BOX;
  }
  to->zone = at.zone;
  return PR_DONE;
}

}  // namespace

int TransformPoint(const Location& from, Location* to, double* x, double* y, double* h, bool autoZone,
                   OwnGeographic* own) {
  return Route(from, to, x, y, h, autoZone, own, true);
}

int TransformPointAnyZone(const Location& from, Location* to, double* x, double* y, double* h) {
  return Route(from, to, x, y, h, false, nullptr, false);
}

int TransformPoint(int sourceSystem, int sourceType, int sourceZoneWidth, int targetSystem, int targetType,
                   int targetZoneWidth, int sourceZone, int* targetZone, int /*reserved*/, double* x, double* y,
                   double* h, bool autoZone) {
  Location target{.system = targetSystem, .type = targetType, .zoneWidth = targetZoneWidth, .zone = *targetZone};
  const int r =
      TransformPoint({.system = sourceSystem, .type = sourceType, .zoneWidth = sourceZoneWidth, .zone = sourceZone},
                     &target, x, y, h, autoZone);
  *targetZone = target.zone;
  return r;
}

bool FindMissingParameterBlock(int source, int target, int* step, int* set) {
  const int route = FindRoute(source, target);
  if (route < 0) return false;
  const RouteEntry& entry = RouteTable[route];
  const RouteVariant& variant = entry.variants[entry.selected];
  for (std::uint64_t i = 0; i < variant.stepCount; ++i) {
    const PolynomialSets* sets = FindPolynomialSets(variant.steps[i]);
    if (sets == nullptr || TransitionSettings[sets->step - 1].method != 0) continue;
    const int used = variant.steps[i] > 0 ? sets->forwardSet : sets->reverseSet;
    double x = 4700000.0, y = 5500000.0;
    if (ApplyPolynomialSet(used, 27, &x, &y) == kTransitionNoSuchSet) {
      *step = variant.steps[i];
      *set = used;
      return true;
    }
  }
  return false;
}
