// What the files of the DXF transformer share: the results of a point
// besides the callback's, the entity kinds that have operations of their
// own, and how a group's value is read as a number. Inside formats/ only.
#pragma once

#include <cmath>
#include <string_view>

#include "engine/Angles.h"
#include "engine/Types.h"
#include "formats/DxfGroupReader.h"
#include "formats/NumberView.h"
#include "platform/NumberText.h"

namespace dxfrules {

// The point was left alone: X or Y zero or negative.
constexpr int kNotPositive = -1;
// The elevation point of an entity in its own coordinate system: not a
// position, neither counted nor logged.
constexpr int kElevationPoint = -2;
// The point was left alone: X or Y missing or not a number.
constexpr int kNotANumber = -3;

constexpr double kPi = 3.14159265358979323846;

// Decimals of a turned vector's components and of a scaled length.
constexpr int kVectorDecimals = 12;

// Entity kinds (indices into the entity rules) with operations of their own.
extern const int kArcKind;
extern const int kLwPolylineKind;
extern const int kPolylineKind;
extern const int kHatchKind;
extern const int kCircleKind;
extern const int kVertexKind;
extern const int kViewportKind;
// The VPORT and VIEW tables (indices into the table rules): their entries
// are read ahead.
extern const int kVportTable;
extern const int kViewTable;
// The name of an entity kind ("ARC", ...); "" for none.
const char* EntityName(int kind);
// The kind of an entity of that name (any letter case); -1 for none.
int EntityKind(std::string_view name);
// An entity of that kind holds its points in its own coordinate system when
// its extrusion is not (0, 0, 1): arcs, circles, texts, inserts, 2D
// polylines and their like; lines, points, MTEXT and the rest hold world
// coordinates whatever their extrusion.
bool OwnSystemKind(int kind);

// The extrusion is the world's own (0, 0, 1).
inline bool WorldExtrusion(const double n[3]) { return std::fabs(n[0]) < 1e-12 && std::fabs(n[1]) < 1e-12 && n[2] > 0; }
// The unit normal n and the X and Y axes of the coordinate system of an
// extrusion (the format's arbitrary axis algorithm); false when the
// extrusion is no direction. An OCS point (x, y, z) is x ax + y ay + z n
// in the world.
bool OcsAxes(const double ext[3], double n[3], double ax[3], double ay[3]);
// The world position of an OCS point (x, y, z).
inline void OcsPointToWorld(const double n[3], const double ax[3], const double ay[3], double x, double y, double z,
                            double w[3]) {
  for (int i = 0; i < 3; ++i) w[i] = x * ax[i] + y * ay[i] + z * n[i];
}
// The OCS plane shows an area in the world's X and Y: false for a plane
// standing on its edge (an extrusion without Z), which cannot be moved.
inline bool OcsPlaneShowsArea(const double ax[3], const double ay[3]) {
  return std::fabs(ax[0] * ay[1] - ay[0] * ax[1]) > 1e-9;
}

// The integer at the start of a group's value; 0 when there is none or it
// overflows.
inline int IntValue(std::string_view t) {
  long long v = 0;
  bool overflow = false;
  if (kx::ParseInteger(t, &v, &overflow) == 0 || overflow) return 0;
  return static_cast<int>(v);
}
inline int IntValue(const DxfGroup& g) { return IntValue(g.Value()); }

// The text (a group's trimmed value) read whole as one finite number, a
// decimal comma read as a point. False (value 0) when it is not wholly one:
// 4720000.12.5, 450000.5x, nan.
inline bool ParseNumber(std::string_view text, double* value) {
  // Commas only in values short enough to map without allocating.
  return kx::WholeFinite(text, value, text.size() < 256);
}

inline double Degrees(double radians) { return RadiansToAngle(radians, AF_DDD); }

}  // namespace dxfrules
