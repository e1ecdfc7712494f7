// The turn (and scale) the transformation gives the drawing, worked out
// once per run outside the run's counters: from the header's extents, or at
// the drawing's own first position, read ahead.
#include <cmath>
#include <cstdio>

#include "formats/DxfRules.h"
#include "formats/DxfTransformer.h"

using dxfrules::Degrees;
using dxfrules::IntValue;
using dxfrules::kPi;
using dxfrules::ParseNumber;

void DxfTransformer::ComputeRotation() {
  if (probeDone_ || !result_.extMinTransformed || !result_.extMaxTransformed) return;
  if (InDegrees()) {
    // In degrees the diagonal's direction is skewed by the shorter degree
    // of longitude: the turn is taken at the centre of the extents.
    double x = (result_.extents[0] + result_.extents[2]) / 2.0, y = (result_.extents[1] + result_.extents[3]) / 2.0,
           h = 0;
    const double cx = x, cy = y;
    if (CallPoint(&x, &y, &h) == 0) ProbeAt(cx, cy, x, y, Row(), true);
    return;
  }
  double before = 0, after = 0, d1 = 0, d2 = 0;
  // Directions from $EXTMIN to $EXTMAX, north first: clockwise from north.
  PlaneDirectionDistance(result_.extents[1], result_.extents[0], result_.extents[3], result_.extents[2], &before, &d1);
  PlaneDirectionDistance(result_.extents[5], result_.extents[4], result_.extents[7], result_.extents[6], &after, &d2);
  if (!(d1 > 0) || !(d2 > 0)) return;
  double r = Degrees(before) - Degrees(after);
  if (r > 180.0)
    r -= 360.0;
  else if (r <= -180.0)
    r += 360.0;
  const double s = d2 / d1;
  if (!std::isfinite(r) || !std::isfinite(s) || !(s > 0)) return;
  probeDone_ = true;
  result_.scale = std::fabs(s - 1.0) < 1e-12 ? 1.0 : s;
  if (!rotationPreset_) {
    result_.rotation = r;
    rotationFixed_ = true;
  }
}

// Only at the drawing's own positions (its extents, its entities), never at
// a view, viewport or UCS origin.
void DxfTransformer::ProbeAt(double x, double y, double nx, double ny, int row, bool atExtents) {
  if (probeDone_) return;
  // Images of short steps north and east of the point: the difference of
  // the images of both sides, or of one side and the point near an edge of
  // the area.
  const double step = settings.sourceCoordType == CT_BL ? 1e-4 : 10.0;
  double vx[2] = {0, 0}, vy[2] = {0, 0};
  for (int axis = 0; axis < 2; ++axis) {
    double ix[2] = {nx, nx}, iy[2] = {ny, ny};
    double span = 0;
    for (int side = 0; side < 2; ++side) {
      const double sign = side == 0 ? 1.0 : -1.0;
      double px = axis == 1 ? x + sign * step : x;
      double py = axis == 0 ? y + sign * step : y;
      double ph = 0;
      if (CallPoint(&px, &py, &ph) != 0) continue;
      ix[side] = px;
      iy[side] = py;
      span += step;
    }
    if (span == 0) return;
    vx[axis] = (ix[0] - ix[1]) * step / span;
    vy[axis] = (iy[0] - iy[1]) * step / span;
  }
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
  const char* format = kx::Text(atExtents     ? kx::TextId::DxfDegreesTurnExtents
                                : InDegrees() ? kx::TextId::DxfDegreesTurn
                                              : kx::TextId::DxfNoExtents,
                                settings.english);
  const std::string t(turn, n);
  std::snprintf(text, sizeof text, format, t.c_str());
  result_.turnNote.assign(text + 1);  // without the row's colon
  if (settings.logging) LogRow(kx::TextId::FmtRow, text, row);
}

void DxfTransformer::ProbeAhead() {
  DxfGroupReader scan;
  if (!scan.Open(inputPath_)) return;
  // Up to the group just read, then on to the ENTITIES section: the first X
  // and Y pair of a model-space entity in world coordinates that transforms.
  const int at = reader_.LineCount();
  while (scan.LineCount() < at) {
    if (!scan.Next()) return;
  }
  bool entities = section_ == DS_ENTITIES, sectionNext = false;
  // The pairs of one entity wait for its end: an entity with an extrusion
  // of its own holds OCS values.
  constexpr int kMaxPairs = 8;
  double px[kMaxPairs], py[kMaxPairs];
  int prow[kMaxPairs];
  int pairs = 0;
  double ext[3] = {0, 0, 1};
  bool paper = false, haveX = false;
  int xCode = 0;
  double x = 0;
  auto tryPairs = [&]() {
    const bool world = std::fabs(ext[0]) < 1e-12 && std::fabs(ext[1]) < 1e-12 && ext[2] > 0;
    for (int i = 0; i < pairs && world && !probeDone_; ++i) {
      double nx = px[i], ny = py[i], nh = 0;
      if (CallPoint(&nx, &ny, &nh) == 0) ProbeAt(px[i], py[i], nx, ny, prow[i]);
    }
    pairs = 0;
    ext[0] = ext[1] = 0;
    ext[2] = 1;
  };
  while (const DxfGroup* g = scan.Next()) {
    if (!entities) {
      if (sectionNext && g->code == 2) entities = g->ValueIs("ENTITIES");
      sectionNext = g->code == 0 && g->ValueIs("SECTION");
      continue;
    }
    if (g->code == 0) {
      tryPairs();
      if (probeDone_ || g->ValueIs("ENDSEC")) break;
      paper = haveX = false;
    } else if (g->code == 67) {
      paper = IntValue(*g) != 0;
    } else if (g->code >= 210 && g->code <= 230 && g->code % 10 == 0) {
      ParseNumber(g->Value(), &ext[(g->code - 210) / 10]);
    } else if (g->code >= 10 && g->code <= 18 && !paper) {
      haveX = ParseNumber(g->Value(), &x);
      xCode = g->code;
      continue;
    } else if (haveX && g->code == xCode + 10) {
      double y = 0;
      if (ParseNumber(g->Value(), &y) && x > 0 && y > 0 && pairs < kMaxPairs) {
        px[pairs] = x;
        py[pairs] = y;
        prow[pairs] = scan.LineCount();
        ++pairs;
      }
    }
    haveX = false;
  }
  if (!probeDone_) tryPairs();
}
