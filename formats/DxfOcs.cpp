// Entities in their own coordinate system (an extrusion other than 0, 0,
// 1): the arbitrary axis algorithm, the rule that moves them, and the
// read-ahead that learns an entity's extrusion before its points.
#include <cmath>
#include <cstdio>
#include <string>
#include <type_traits>

#include "formats/DxfRules.h"
#include "formats/DxfTransformer.h"
#include "platform/NumberText.h"

using dxfrules::IntValue;
using dxfrules::kHatchKind;
using dxfrules::kNotPositive;
using dxfrules::kPi;
using dxfrules::kPolylineKind;
using dxfrules::OcsAxes;
using dxfrules::OcsPlaneShowsArea;
using dxfrules::OcsPointToWorld;
using dxfrules::ParseNumber;
using dxfrules::WorldExtrusion;

// The rule of an entity in its own coordinate system (OCS): its point goes
// to the world, the world X and Y are transformed with the world height, and
// the result goes back to the same OCS. The whole entity moves along its
// extrusion by one amount, the one that puts its first point's transformed
// height on its plane; every other point keeps its transformed world X and Y
// exactly and takes its height from the plane. A plane that stands on its
// edge (extrusion without Z) cannot be moved.
int DxfTransformer::OcsToWorld(double x, double y, double z, double w[3]) const {
  if (ocs_.blocked) return ocs_.blockCode;
  OcsPointToWorld(ocs_.n, ocs_.ax, ocs_.ay, x, y, z, w);
  if (!(w[0] > 0) || !(w[1] > 0)) return kNotPositive;
  return 0;
}

int DxfTransformer::OcsFromWorld(const double w[3], double* x, double* y, double* h) const {
  const double zo = *h + ocs_.shift;
  const double rx = w[0] - zo * ocs_.n[0];
  const double ry = w[1] - zo * ocs_.n[1];
  const double det = ocs_.ax[0] * ocs_.ay[1] - ocs_.ay[0] * ocs_.ax[1];
  const double nx = (ocs_.ay[1] * rx - ocs_.ay[0] * ry) / det;
  const double ny = (ocs_.ax[0] * ry - ocs_.ax[1] * rx) / det;
  if (!std::isfinite(nx) || !std::isfinite(ny) || !std::isfinite(zo)) return 1;
  *x = nx;
  *y = ny;
  *h = zo;
  return 0;
}

bool dxfrules::OcsAxes(const double ext[3], double n[3], double ax[3], double ay[3]) {
  const double len = std::sqrt(ext[0] * ext[0] + ext[1] * ext[1] + ext[2] * ext[2]);
  if (!(len > 0) || !std::isfinite(len)) return false;
  for (int i = 0; i < 3; ++i) n[i] = ext[i] / len;
  constexpr double kLimit = 1.0 / 64.0;
  if (std::fabs(n[0]) < kLimit && std::fabs(n[1]) < kLimit) {  // world Y x N
    ax[0] = n[2];
    ax[1] = 0;
    ax[2] = -n[0];
  } else {  // world Z x N
    ax[0] = -n[1];
    ax[1] = n[0];
    ax[2] = 0;
  }
  const double la = std::sqrt(ax[0] * ax[0] + ax[1] * ax[1] + ax[2] * ax[2]);
  for (int i = 0; i < 3; ++i) ax[i] /= la;
  ay[0] = n[1] * ax[2] - n[2] * ax[1];
  ay[1] = n[2] * ax[0] - n[0] * ax[2];
  ay[2] = n[0] * ax[1] - n[1] * ax[0];
  const double lb = std::sqrt(ay[0] * ay[0] + ay[1] * ay[1] + ay[2] * ay[2]);
  for (int i = 0; i < 3; ++i) ay[i] /= lb;
  return true;
}

bool DxfTransformer::SetUpOcs(const OcsFacts& f, std::string_view kind, int row) {
  ocs_ = Ocs{};
  if (f.world || !OcsAxes(f.ext, ocs_.n, ocs_.ax, ocs_.ay) || WorldExtrusion(ocs_.n)) {
    ocs_ = Ocs{};
    return false;
  }
  ocs_.active = true;
  ocs_.elevation = f.haveElevation ? f.elevation : 0;
  // Its X and Y in the world are its OCS X and Y through a matrix; with no
  // Z in the extrusion the plane shows no area to transform.
  if (!OcsPlaneShowsArea(ocs_.ax, ocs_.ay)) {
    OcsNotMoved(PR_STEP_FAILED, f, kind, row);
    return false;
  }
  SetOcsPlaneMap();
  return f.haveRef;
}

void DxfTransformer::SetOcsPlaneMap() {
  // To the world, the run's turn and scale, back.
  const double* ax = ocs_.ax;
  const double* ay = ocs_.ay;
  const double det = ax[0] * ay[1] - ay[0] * ax[1];
  const double a = result_.rotation * kPi / 180.0;
  const double r00 = result_.scale * std::cos(a), r01 = -result_.scale * std::sin(a);
  const double r10 = result_.scale * std::sin(a), r11 = result_.scale * std::cos(a);
  const double b[4] = {ax[0], ay[0], ax[1], ay[1]};
  const double rb[4] = {r00 * b[0] + r01 * b[2], r00 * b[1] + r01 * b[3], r10 * b[0] + r11 * b[2],
                        r10 * b[1] + r11 * b[3]};
  ocs_.m[0] = (b[3] * rb[0] - b[1] * rb[2]) / det;
  ocs_.m[1] = (b[3] * rb[1] - b[1] * rb[3]) / det;
  ocs_.m[2] = (b[0] * rb[2] - b[2] * rb[0]) / det;
  ocs_.m[3] = (b[0] * rb[3] - b[2] * rb[1]) / det;
}

int DxfTransformer::SetOcsShift(const double w[3], double elevation) {
  const double* n = ocs_.n;
  ocs_.shift = w[0] * n[0] + w[1] * n[1] + w[2] * n[2] - elevation;
  return std::isfinite(ocs_.shift) ? 0 : PR_STEP_FAILED;
}

void DxfTransformer::OcsNotMoved(int code, const OcsFacts& f, std::string_view kind, int row) {
  ocs_.blocked = true;
  ocs_.blockCode = code;
  if (code == kNotPositive) return;
  ++result_.entitiesNotMoved;
  if (settings.logging) {
    char text[512];
    const std::string k(kind), handle(f.handle.empty() ? "-" : f.handle);
    std::snprintf(text, sizeof text, kx::Text(kx::TextId::DxfOcsNotMoved, settings.english), k.c_str(), handle.c_str());
    LogRow(kx::TextId::FmtRow, text, row);
  }
}

double DxfTransformer::TurnAngle(double degrees, bool clockwise) const {
  if (!ocs_.active) return degrees + (clockwise ? -result_.rotation : result_.rotation);
  // A clockwise hatch edge holds the angle less than 360, its negative.
  const double a = (clockwise ? -degrees : degrees) * kPi / 180.0;
  const double vx = ocs_.m[0] * std::cos(a) + ocs_.m[1] * std::sin(a);
  const double vy = ocs_.m[2] * std::cos(a) + ocs_.m[3] * std::sin(a);
  double turn = std::atan2(vy, vx) * 180.0 / kPi - (clockwise ? -degrees : degrees);
  turn = std::remainder(turn, 360.0);
  if (std::fabs(turn) < 1e-12) turn = 0;
  return clockwise ? degrees - turn : degrees + turn;
}

template <class G>
void DxfTransformer::CollectOcsFacts(const std::vector<G>& groups, std::size_t count, OcsFacts* f) {
  *f = OcsFacts{};
  const bool polyline = objectKind_ == kPolylineKind;
  const bool hatch = objectKind_ == kHatchKind;
  bool points = !polyline && !hatch;  // a polyline's vertices, a hatch's paths
  bool haveX = false, have38 = false, have30 = false, vertices = false;
  double x = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const int code = groups[i].code;
    std::string_view value;
    if constexpr (std::is_same_v<G, DxfGroup>)
      value = groups[i].Value();
    else
      value = groups[i].value;
    double v = 0;
    switch (code) {
      case 0:
        vertices = true;
        points = polyline;
        break;
      case 5:
        if (f->handle.empty()) f->handle.assign(value);
        break;
      case 67:
        if (ParseNumber(value, &v) && v != 0) f->world = true;  // paper space is copied
        break;
      case 70:
        // 3D polyline, polygon mesh, polyface mesh: world coordinates. Read
        // as the look ahead reads it.
        if (polyline && !vertices && (IntValue(value) & (8 | 16 | 64))) f->world = true;
        break;
      case 91:
        if (hatch) points = true;
        break;
      case 210:
      case 220:
      case 230:
        if (ParseNumber(value, &v)) f->ext[(code - 210) / 10] = v;
        break;
      case 38:
        if (!have38 && ParseNumber(value, &v)) {
          f->elevation = v;
          f->haveElevation = have38 = true;
        }
        break;
      case 30:
        if (!have38 && !have30 && ParseNumber(value, &v)) {
          f->elevation = v;
          f->haveElevation = have30 = true;
        }
        break;
      case 10:
        haveX = points && !f->haveRef && ParseNumber(value, &x);
        continue;
      case 20:
        if (haveX && ParseNumber(value, &v)) {
          f->ref[0] = x;
          f->ref[1] = v;
          f->haveRef = true;
        }
        break;
      default:
        break;
    }
    haveX = false;
  }
  f->ref[2] = f->elevation;
}

void DxfTransformer::ReadAheadForExtrusion(OcsFacts* facts) {
  const bool polyline = objectKind_ == kPolylineKind;
  double ext[3] = {0, 0, 1};
  bool worldPolyline = false;
  aheadCount_ = 0;
  while (const DxfGroup* g = ReadGroup()) {
    if (g->code == 0) {
      // A 2D polyline in its own system is read with its vertices.
      const bool own = !WorldExtrusion(ext);
      if (!(polyline && own && !worldPolyline && g->ValueIs("VERTEX"))) {
        reader_.PushBack();
        break;
      }
    } else if (polyline && g->code >= 210 && g->code <= 230 && g->code % 10 == 0) {
      ParseNumber(g->Value(), &ext[(g->code - 210) / 10]);
    } else if (polyline && g->code == 70 && (IntValue(*g) & (8 | 16 | 64))) {
      worldPolyline = true;
    }
    KeepAhead(*g);
  }
  CollectOcsFacts(ahead_, aheadCount_, facts);
}

void DxfTransformer::KeepAhead(const DxfGroup& g) {
  if (aheadCount_ == ahead_.size()) {
    ahead_.emplace_back();
    aheadRows_.push_back(0);
  }
  ahead_[aheadCount_] = g;
  aheadRows_[aheadCount_] = reader_.LineCount();
  ++aheadCount_;
}

std::string_view DxfTransformer::OcsTurnedAngle(std::string_view value, bool clockwise, std::string_view asRead) {
  double angle = 0;
  if (ocs_.blocked || !ParseNumber(value, &angle)) return asRead;
  char buf[512];
  const std::size_t n = kx::FormatFixed(buf, sizeof buf, TurnAngle(angle, clockwise), 14);
  if (!n) return asRead;
  angleText_.assign(buf, n);
  return angleText_;
}

template void DxfTransformer::CollectOcsFacts(const std::vector<DxfTransformer::KeptGroup>& groups, std::size_t count,
                                              OcsFacts* facts);
