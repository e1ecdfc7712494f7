// Arcs and light-weight polylines (their vertices and bulges): read whole,
// rebuilt through their transformed points.
#include <cmath>

#include "formats/DxfRules.h"
#include "formats/DxfTransformer.h"
#include "platform/NumberText.h"

using dxfrules::Degrees;
using dxfrules::IntValue;
using dxfrules::kNotPositive;
using dxfrules::kPi;
using dxfrules::ParseNumber;

bool DxfTransformer::ReadEntityGroups(int* markerAt) {
  keptCount_ = 0;
  paper_ = false;
  *markerAt = -1;
  while (const DxfGroup* g = ReadGroup()) {
    if (g->code == 0 || g->code == 1001) {
      reader_.PushBack();
      return true;
    }
    if (keptCount_ == kept_.size()) kept_.emplace_back();
    KeptGroup& k = kept_[keptCount_];
    k.code = g->code;
    k.codeLine.assign(g->codeLine);
    k.valueLine.assign(g->valueLine);
    k.value.assign(g->Value());
    if (*markerAt < 0 && g->code == 100 && g->ValueIs("ACDBENTITY")) *markerAt = static_cast<int>(keptCount_);
    if (g->code == 67 && IntValue(*g) != 0) paper_ = true;
    ++keptCount_;
  }
  return false;
}

bool DxfTransformer::BeginKeptEntity(const char* kind, int* row, std::size_t* from) {
  *row = reader_.LineCount();
  int marker = -1;
  if (!ReadEntityGroups(&marker)) result_.truncated = true;
  if (paper_) {  // paper space is copied
    for (std::size_t i = 0; i < keptCount_; ++i) WriteKept(kept_[i]);
    objectKind_ = -1;
    return false;
  }
  OcsFacts facts;
  CollectOcsFacts(kept_, keptCount_, &facts);
  BeginOcs(facts, kind, *row);
  // Without subclass markers (older files) the groups are the entity's own.
  *from = marker < 0 ? 0 : static_cast<std::size_t>(marker) + 1;
  return true;
}

int DxfTransformer::TransformArcGeometry(double x, double y, double h, double radius, double start, double end,
                                         DxfArcGeometry* out) {
  out->x = x;
  out->y = y;
  out->h = h;
  out->radius = radius;
  out->start = start;
  out->end = end;
  out->centreOnly = true;
  const bool degenerate =
      !(radius > 0) || !std::isfinite(radius) || !std::isfinite(start) || !std::isfinite(end) || start == end;
  double cx = x, cy = y, ch = h;
  if (degenerate) {
    const int r = EntityPoint(&cx, &cy, &ch);
    if (r != 0) return r;
    out->x = cx;
    out->y = cy;
    out->h = ch;
    return 0;
  }
  const double angles[3] = {start, (start + end) / 2.0, end};
  double px[3], py[3];
  int results[3];
  for (int i = 0; i < 3; ++i) {
    const double a = angles[i] * kPi / 180.0;
    px[i] = x + radius * std::cos(a);
    py[i] = y + radius * std::sin(a);
    double ph = h;
    results[i] = EntityPoint(&px[i], &py[i], &ph);
  }
  const int rc = EntityPoint(&cx, &cy, &ch);
  if (rc != 0) return rc;
  for (int i = 2; i >= 0; --i) {
    if (results[i] != 0) return results[i];
  }
  out->x = cx;
  out->y = cy;
  out->h = ch;
  // The circle through the three points, with the start point as origin so
  // that large national coordinates do not cancel.
  const double ax = px[1] - px[0], ay = py[1] - py[0];
  const double bx = px[2] - px[0], by = py[2] - py[0];
  const double la = ax * ax + ay * ay;
  const double lb = bx * bx + by * by;
  const double d = 2.0 * (ax * by - ay * bx);
  if (!(la > 0) || !(lb > 0) || !(std::fabs(d) > 1e-12 * std::sqrt(la * lb))) return 0;
  const double ncx = px[0] + (by * la - ay * lb) / d;
  const double ncy = py[0] + (ax * lb - bx * la) / d;
  double a1 = 0, a3 = 0, d1 = 0, d3 = 0;
  // East first: directions counter-clockwise from the X axis, as DXF angles.
  PlaneDirectionDistance(ncx, ncy, px[0], py[0], &a1, &d1);
  PlaneDirectionDistance(ncx, ncy, px[2], py[2], &a3, &d3);
  const double nr = (d1 + d3) / 2.0;
  // Rounding noise of the circle's construction (far below any drawing's
  // precision) is cut, so that a shifted arc keeps angles such as 0 and 90.
  auto tidy = [](double degrees) {
    double r = std::round(degrees * 1e10) / 1e10;
    return r >= 360.0 ? r - 360.0 : r;
  };
  const double ns = tidy(Degrees(a1)), ne = tidy(Degrees(a3));
  if (!std::isfinite(ncx) || !std::isfinite(ncy) || !std::isfinite(nr) || !(nr > 0) || !std::isfinite(ns) ||
      !std::isfinite(ne)) {
    return 0;
  }
  out->x = ncx;
  out->y = ncy;
  out->radius = nr;
  out->start = ns;
  out->end = ne;
  out->centreOnly = false;
  return 0;
}

// Complexity: one pass over the arc's kept groups; the group indices, geometry and
// written values are shared by every step, and it is the measured hot path.
void DxfTransformer::TransformArc() {
  int row = 0;
  std::size_t from = 0;
  if (!BeginKeptEntity("ARC", &row, &from)) return;
  // Without subclass markers (older files) the groups are the arc's own.
  bool arcData = from == 0;
  enum { I10, I20, I30, I40, I50, I51, ICOUNT };
  static constexpr int kCodes[ICOUNT] = {10, 20, 30, 40, 50, 51};
  long idx[ICOUNT] = {-1, -1, -1, -1, -1, -1};
  for (std::size_t i = from; i < keptCount_; ++i) {
    const KeptGroup& k = kept_[i];
    if (k.code == 100 && DxfNameIs(k.value, "ACDBARC")) arcData = true;
    for (int c = 0; c < ICOUNT; ++c) {
      if (k.code == kCodes[c] && idx[c] < 0) idx[c] = static_cast<long>(i);
    }
  }

  bool transformed = false;
  DxfArcGeometry geo;
  double cz = 0;
  if (arcData && idx[I10] >= 0 && idx[I20] >= 0) {
    double cx = 0, cy = 0, radius = 0, start = 0, end = 0;
    const bool okX = ParseNumber(kept_[idx[I10]].value, &cx);
    const bool okY = ParseNumber(kept_[idx[I20]].value, &cy);
    if (idx[I30] >= 0) ParseNumber(kept_[idx[I30]].value, &cz);
    if (idx[I40] >= 0) ParseNumber(kept_[idx[I40]].value, &radius);
    const bool okS = idx[I50] >= 0 && ParseNumber(kept_[idx[I50]].value, &start);
    const bool okE = idx[I51] >= 0 && ParseNumber(kept_[idx[I51]].value, &end);
    if (!okS || !okE) start = end = 0;
    if (idx[I30] < 0 && ocs_.active) cz = ocs_.elevation;
    if (!okX || !okY || (!ocs_.active && (cx <= 0 || cy <= 0))) {
      CountPoint(kNotPositive, row, PF_ARC, false);
    } else {
      const int r = TransformArcGeometry(cx, cy, cz, radius, start, end, &geo);
      const bool heightMissing = lastHeightMissing_;
      if (r == PR_DONE) {
        transformed = true;
        if (!ocs_.active) ProbeAt(cx, cy, geo.x, geo.y, row);
      }
      CountPoint(r, row, PF_ARC, idx[I30] >= 0 && heightMissing);
    }
  }

  char buf[512];
  for (std::size_t i = 0; i < keptCount_; ++i) {
    const KeptGroup& k = kept_[i];
    std::size_t n = 0;
    const long li = static_cast<long>(i);
    if (transformed) {
      if (li == idx[I10])
        n = CoordinateText(buf, sizeof buf, geo.x);
      else if (li == idx[I20])
        n = CoordinateText(buf, sizeof buf, geo.y);
      else if (li == idx[I30] && std::fabs(geo.h - cz) >= 0.001)
        n = kx::FormatFixed(buf, sizeof buf, geo.h, settings.decimals);
      else if (!geo.centreOnly && li == idx[I40])
        n = kx::FormatFixed(buf, sizeof buf, geo.radius, settings.decimals);
      else if (!geo.centreOnly && li == idx[I50])
        n = kx::FormatFixed(buf, sizeof buf, geo.start, 16);
      else if (!geo.centreOnly && li == idx[I51])
        n = kx::FormatFixed(buf, sizeof buf, geo.end, 16);
    }
    if (n)
      WriteKept(k, std::string_view(buf, n));
    else
      WriteKept(k);
  }
  // The group that ended the arc goes through the main loop; after an
  // application's 1001 group the arc's own groups are over.
  objectKind_ = -1;
}

// Complexity: the elevation and the vertices are written in one pass over the
// kept groups and share their positions; its per-vertex loop is the measured hot path.
void DxfTransformer::TransformLwPolyline() {
  int row = 0;
  std::size_t from = 0;
  if (!BeginKeptEntity("LWPOLYLINE", &row, &from)) return;
  auto isVertex = [this](std::size_t i) {
    return kept_[i].code == 10 && i + 1 < keptCount_ && kept_[i + 1].code == 20;
  };

  // The elevation (first group 38) is converted at the first vertex after
  // it, or at the first vertex when none follows.
  long elevationAt = -1;
  for (std::size_t i = from; i < keptCount_ && elevationAt < 0; ++i) {
    if (kept_[i].code == 38) elevationAt = static_cast<long>(i);
  }
  char elevationBuf[512];
  std::size_t elevationLen = 0;
  if (elevationAt >= 0 && ocs_.active) {
    // In its own system the plane moves as a whole.
    if (!ocs_.blocked && std::fabs(ocs_.shift) >= 0.001)
      elevationLen = kx::FormatFixed(elevationBuf, sizeof elevationBuf, ocs_.elevation + ocs_.shift, settings.decimals);
  } else if (elevationAt >= 0) {
    long vertexAt = -1;
    for (std::size_t i = static_cast<std::size_t>(elevationAt) + 1; i < keptCount_ && vertexAt < 0; ++i) {
      if (isVertex(i)) vertexAt = static_cast<long>(i);
    }
    for (std::size_t i = from; i < keptCount_ && vertexAt < 0; ++i) {
      if (isVertex(i)) vertexAt = static_cast<long>(i);
    }
    double elevation = 0, x = 0, y = 0;
    if (vertexAt >= 0 && ParseNumber(kept_[elevationAt].value, &elevation) && ParseNumber(kept_[vertexAt].value, &x) &&
        ParseNumber(kept_[vertexAt + 1].value, &y) && x > 0 && y > 0) {
      double h = elevation;
      const int r = CallPoint(&x, &y, &h);
      if (r == PR_DONE && lastHeightMissing_) ++result_.heightsNotConverted;
      if (r == PR_DONE && std::fabs(h - elevation) >= 0.001) {
        elevationLen = kx::FormatFixed(elevationBuf, sizeof elevationBuf, h, settings.decimals);
      }
      // A failure shows at its vertex below.
    }
  }

  char bx[512], by[512];
  for (std::size_t i = 0; i < keptCount_; ++i) {
    const KeptGroup& k = kept_[i];
    if (i < from) {
      WriteKept(k);
      continue;
    }
    if (static_cast<long>(i) == elevationAt && elevationLen) {
      WriteKept(k, std::string_view(elevationBuf, elevationLen));
      continue;
    }
    if (!isVertex(i)) {
      WriteKept(k);
      continue;
    }
    const KeptGroup& ky = kept_[i + 1];
    double x = 0, y = 0, h = ocs_.active ? ocs_.elevation : 0;
    std::size_t lx = 0, ly = 0;
    const bool ok = ParseNumber(k.value, &x) && ParseNumber(ky.value, &y);
    if (!ok || (!ocs_.active && (x <= 0 || y <= 0))) {
      CountPoint(kNotPositive, row, PF_ARC, false);
    } else {
      const double ix = x, iy = y;
      const int r = EntityPoint(&x, &y, &h);
      if (r == PR_DONE) {
        lx = CoordinateText(bx, sizeof bx, x);
        ly = CoordinateText(by, sizeof by, y);
        if (!ocs_.active) ProbeAt(ix, iy, x, y, row);
      }
      CountPoint(r, row, PF_ARC, false);
    }
    if (lx && ly) {
      WriteKept(k, std::string_view(bx, lx));
      WriteKept(ky, std::string_view(by, ly));
    } else {
      WriteKept(k);
      WriteKept(ky);
    }
    ++i;
  }
  objectKind_ = -1;
}
