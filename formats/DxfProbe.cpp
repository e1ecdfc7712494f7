// The turn (and scale) the transformation gives the drawing, worked out
// once per run outside the run's counters at the drawing's own first
// position, read ahead; never from the header's extents, which are often
// stale.
#include <cmath>
#include <cstdio>

#include "formats/DxfRules.h"
#include "formats/DxfTransformer.h"

using dxfrules::IntValue;
using dxfrules::kPi;
using dxfrules::ParseNumber;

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

bool DxfTransformer::BeginProbeScan(ProbeScan* s) {
  if (!s->reader.Open(inputPath_)) return false;
  // Up to the group just read, then on to the ENTITIES section.
  const int at = reader_.LineCount();
  while (s->reader.LineCount() < at) {
    if (!s->reader.Next()) return false;
  }
  s->entities = section_ == DS_ENTITIES;
  return true;
}

bool DxfTransformer::NextProbePairs(ProbeScan* s) {
  if (s->done) return false;
  s->pairs = 0;
  s->ext[0] = s->ext[1] = 0;
  s->ext[2] = 1;
  // The pairs of one entity wait for its end: an entity with an extrusion
  // of its own holds OCS values.
  auto batch = [s](bool last) {
    s->world = std::fabs(s->ext[0]) < 1e-12 && std::fabs(s->ext[1]) < 1e-12 && s->ext[2] > 0;
    s->done = last;
    return true;
  };
  while (const DxfGroup* g = s->reader.Next()) {
    if (!s->entities) {
      if (s->sectionNext && g->code == 2) s->entities = g->ValueIs("ENTITIES");
      s->sectionNext = g->code == 0 && g->ValueIs("SECTION");
      continue;
    }
    if (g->code == 0) {
      s->paper = s->haveX = false;
      return batch(g->ValueIs("ENDSEC"));
    }
    if (g->code == 67) {
      s->paper = IntValue(*g) != 0;
    } else if (g->code >= 210 && g->code <= 230 && g->code % 10 == 0) {
      ParseNumber(g->Value(), &s->ext[(g->code - 210) / 10]);
    } else if (g->code >= 10 && g->code <= 18 && !s->paper) {
      s->haveX = ParseNumber(g->Value(), &s->x);
      s->xCode = g->code;
      continue;
    } else if (s->haveX && g->code == s->xCode + 10) {
      double y = 0;
      if (ParseNumber(g->Value(), &y) && s->x > 0 && y > 0 && s->pairs < ProbeScan::kMaxPairs) {
        s->px[s->pairs] = s->x;
        s->py[s->pairs] = y;
        s->prow[s->pairs] = s->reader.LineCount();
        ++s->pairs;
      }
    }
    s->haveX = false;
  }
  return batch(true);
}
