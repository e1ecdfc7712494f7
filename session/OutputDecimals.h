// The decimals of the numbers a file run writes. One setting, in metres,
// serves every output: degrees take the decimals that keep its precision
// (AngleDecimals).
#pragma once

#include <algorithm>

#include "engine/Angles.h"
#include "engine/Types.h"

// Drawings (DXF, shapefiles) write degrees in decimal degrees to 10 decimals
// at least (1e-10 degree is about 0.01 mm), and never fewer than keep the
// metre precision; metres with the setting's decimals.
inline constexpr int kDrawingDegreeDecimals = 10;
inline int DrawingDecimals(int metreDecimals, int targetType) {
  if (targetType != CT_BL) return metreDecimals;
  return std::max(kDrawingDegreeDecimals, AngleDecimals(metreDecimals, AF_DDD));
}
