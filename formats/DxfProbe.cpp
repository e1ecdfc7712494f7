// The turn (and scale) the transformation gives the drawing, worked out
// once per run outside the run's counters at the drawing's own first
// position in the world (an entity in its own coordinate system through
// that system), read ahead before anything is transformed; never from the
// header's extents, which are often stale, or a view.
#include <cmath>
#include <cstdio>

#include "formats/DxfRules.h"
#include "formats/DxfTransformer.h"

using dxfrules::EntityKind;
using dxfrules::IntValue;
using dxfrules::kHatchKind;
using dxfrules::kPi;
using dxfrules::OcsAxes;
using dxfrules::OcsPlaneShowsArea;
using dxfrules::OcsPointToWorld;
using dxfrules::OwnSystemKind;
using dxfrules::ParseNumber;
using dxfrules::WorldExtrusion;

void DxfTransformer::TurnFromImages(const double vx[2], const double vy[2], double step, int row) {
  const double north = std::hypot(vx[0], vy[0]);
  const double area = std::fabs(vx[1] * vy[0] - vx[0] * vy[1]);
  if (!(north > 0) || !(area > 0)) return;
  // The image of north, clockwise from north; the drawing turns against it.
  double r = -std::atan2(vx[0], vy[0]) * 180.0 / kPi;
  if (std::fabs(r) < 1e-12) r = 0;
  if (r <= -180.0) r += 360.0;
  const double s = std::sqrt(area) / step;
  if (!std::isfinite(r) || !std::isfinite(s)) return;
  probeDone_ = true;
  result_.scale = std::fabs(s - 1.0) < 1e-12 ? 1.0 : s;
  if (rotationPreset_) return;
  result_.rotation = r;
  rotationFixed_ = true;
  if (r == 0) return;
  char turn[64];
  const std::size_t n = kx::FormatFixed(turn, sizeof turn, r, 9);
  char text[512];
  const char* format =
      kx::Text(InDegrees() ? kx::TextId::DxfDegreesTurn : kx::TextId::DxfTurnAtFirstPoint, settings.english);
  const std::string t(turn, n);
  std::snprintf(text, sizeof text, format, t.c_str());
  result_.turnNote.assign(text + 1);  // without the row's colon
  if (settings.logging) LogRow(kx::TextId::FmtRow, text, row);
}

bool DxfTransformer::NextProbePairs(ProbeScan* s) {
  if (s->done) return false;
  s->pairs = 0;
  // The pairs of one entity wait for its end: its extrusion, and with it
  // its coordinate system, may come after them.
  while (const DxfGroup* g = s->reader.Next()) {
    if (!s->entities) {
      if (s->sectionNext && g->code == 2) s->entities = g->ValueIs("ENTITIES");
      s->sectionNext = g->code == 0 && g->ValueIs("SECTION");
      continue;
    }
    const int zFor = s->zFor;
    s->zFor = -1;
    const int code = g->code;
    double v = 0;
    if (code == 0) {
      s->done = g->ValueIs("ENDSEC");
      NextProbeEntity(s, g->Value());
      return true;
    }
    if (code == 67) {
      s->paper = IntValue(*g) != 0;
    } else if (code >= 210 && code <= 230 && code % 10 == 0) {
      ParseNumber(g->Value(), &s->ext[(code - 210) / 10]);
    } else if (code >= 10 && code <= 18) {
      s->haveX = ParseNumber(g->Value(), &s->x);
      s->xCode = code;
      continue;
    } else if (s->haveX && code == s->xCode + 10) {
      // A 2D polyline's first point and a hatch's before its paths hold
      // its elevation, no position.
      const bool elevationPoint =
          s->xCode == 10 && (s->kind == dxfrules::kPolylineKind || (s->kind == kHatchKind && !s->hatchPaths));
      if (!elevationPoint && ParseNumber(g->Value(), &v) && s->pairs < ProbeScan::kMaxPairs) {
        s->px[s->pairs] = s->x;
        s->py[s->pairs] = v;
        s->hasZ[s->pairs] = false;
        s->prow[s->pairs] = s->reader.LineCount();
        s->zFor = s->pairs++;
      }
    } else if (zFor >= 0 && code == s->xCode + 20) {
      s->hasZ[zFor] = ParseNumber(g->Value(), &s->pz[zFor]);
    } else if (code == 91 && s->kind == kHatchKind) {
      s->hatchPaths = true;
    } else if (code == 70 && s->kind == dxfrules::kPolylineKind && (IntValue(*g) & (8 | 16 | 64))) {
      s->worldPolyline = true;
    }
    if (code == 38 && !s->have38) s->have38 = ParseNumber(g->Value(), &s->elevation38);
    if (code == 30 && !s->have30) s->have30 = ParseNumber(g->Value(), &s->elevation30);
    s->haveX = false;
  }
  s->done = true;
  NextProbeEntity(s, "");
  return true;
}

void DxfTransformer::NextProbeEntity(ProbeScan* s, std::string_view name) {
  // Its system, as the run takes it: a vertex's is its 2D polyline's.
  const bool vertex = s->kind == dxfrules::kVertexKind;
  const double* ext = vertex ? s->vertexExt : s->ext;
  const double elevation = vertex ? s->vertexElevation : s->have38 ? s->elevation38 : s->elevation30;
  bool own = vertex ? s->vertexOcs : OwnSystemKind(s->kind) && !s->worldPolyline;
  double n[3] = {0, 0, 1}, ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0};
  if (own && (!OcsAxes(ext, n, ax, ay) || WorldExtrusion(n))) own = false;
  // Paper space, a viewport's view and a plane standing on its edge (which
  // cannot be moved) give no position.
  const bool drawn = !s->paper && s->kind != dxfrules::kViewportKind && (!own || OcsPlaneShowsArea(ax, ay));
  int kept = 0;
  for (int i = 0; i < s->pairs && drawn; ++i) {
    double w[3] = {s->px[i], s->py[i], 0};
    if (own) OcsPointToWorld(n, ax, ay, s->px[i], s->py[i], s->hasZ[i] ? s->pz[i] : elevation, w);
    if (!(w[0] > 0) || !(w[1] > 0)) continue;
    s->px[kept] = w[0];
    s->py[kept] = w[1];
    s->prow[kept] = s->prow[i];
    ++kept;
  }
  s->pairs = kept;
  if (s->kind == dxfrules::kPolylineKind) {
    s->vertexOcs = own;
    for (int i = 0; i < 3; ++i) s->vertexExt[i] = ext[i];
    s->vertexElevation = elevation;
  } else if (!vertex) {
    s->vertexOcs = false;
  }
  s->kind = EntityKind(name);
  s->paper = s->haveX = s->hatchPaths = s->worldPolyline = s->have38 = s->have30 = false;
  s->ext[0] = s->ext[1] = 0;
  s->ext[2] = 1;
  s->zFor = -1;
}
