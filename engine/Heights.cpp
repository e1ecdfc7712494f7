#include "engine/Heights.h"

#include <cmath>
#include <cstdlib>

#include "engine/Transitions.h"
#include "engine/Types.h"

namespace {

bool IsNormal(int system) { return system == HS_BALTIC || system == HS_EVRF2000 || system == HS_EVRF2007; }

// Normal height of the system minus the Baltic normal height at the point.
double Level(int system, double latitude, double longitude) {
  double offset = 0;
  if (system == HS_EVRF2000) HeightOffsetEvrs2000(latitude, longitude, &offset);
  if (system == HS_EVRF2007) HeightOffsetEvrs2007(latitude, longitude, &offset);
  return offset;
}

int GeoidLevel(int code) {
  switch (code) {
    case 2:
    case -2:
      return HS_EVRF2000;
    case 3:
    case -3:
      return HS_EVRF2007;
    default:
      return HS_BALTIC;
  }
}

}  // namespace

void ConvertHeightValue(int s, int t, double latitude, double longitude, double* height, double undulation,
                        int geoidHeightCode) {
  const double n = std::fabs(undulation);
  if (geoidHeightCode == 0) {
    *height += n;
    return;
  }
  const int l = GeoidLevel(geoidHeightCode);
  if (IsNormal(s) && IsNormal(t)) {
    *height += Level(t, latitude, longitude) - Level(s, latitude, longitude);
  } else if (s == HS_WGS && IsNormal(t)) {
    *height -= n;
    if (l != t) *height += Level(t, latitude, longitude) - Level(l, latitude, longitude);
  } else if (IsNormal(s) && t == HS_WGS) {
    if (l != s) *height += Level(l, latitude, longitude) - Level(s, latitude, longitude);
    *height += n;
  }
}

double GetHeightTransformAccuracy(int s, int t) {
  if (s == HS_NO_CONVERSION) return -9998;
  if (s == HS_UNKNOWN) return t >= HS_BALTIC && t <= HS_EVRF2007 ? -9999 : -9998;
  if (s < HS_BALTIC || s > HS_EVRF2007 || t < HS_BALTIC || t > HS_EVRF2007) return -9999;
  // Rows by source, columns by target: Baltic, geodetic, EVRS2000, EVRS2007.
  static const double kTable[4][4] = {
      {-9998, 0.15, 0.005, 0.005},
      {0.15, -9998, 0.155, 0.155},
      {0.005, 0.305, -9998, 0.005},
      {0.005, 0.305, 0.005, -9998},
  };
  return kTable[s][t];
}

double GetTransitionAccuracy(int step) {
  switch (std::llabs(static_cast<long long>(step))) {
    case TR_30_50:
    case TR_NHRAO_1970:
    case TR_AEC_1970:
      return 0.1;
    case TR_50_70:
      return 0.001;
    case TR_50_42:
      return 0.07;
    case TR_50_4283:
      return 0.06;
    case TR_42_Bessel:
    case TR_4283_Bessel:
    case TR_Bessel_WGS84:
    case TR_50_BGS2005:
      return 0.4;
    case TR_4283_WGS84:
    case TR_42_4283:
    case TR_4283_BGS2005:
      return 0.08;
    case TR_BULREF_BGS2005:
      return 0.05;
    default:
      return 0;
  }
}
