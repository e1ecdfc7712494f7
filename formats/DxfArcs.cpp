// Arcs and light-weight polylines (their vertices and bulges): read whole,
// their points planned, then (once DxfTransformer.cpp has transformed them)
// rebuilt through their transformed points.
#include <algorithm>
#include <cmath>

#include "engine/Transform.h"
#include "formats/DxfRules.h"
#include "formats/DxfTransformer.h"
#include "platform/NumberText.h"

using dxfrules::Degrees;
using dxfrules::IntValue;
using dxfrules::kNotANumber;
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
    if (g->code == 5 && !handleSeen_) PlaceHandle(g->Value());
    ++keptCount_;
  }
  return false;
}

bool DxfTransformer::ReadKeptEntity(OcsFacts* facts, std::size_t* from) {
  int marker = -1;
  if (!ReadEntityGroups(&marker)) result_.truncated = true;
  if (paper_) {  // paper space is copied
    for (std::size_t i = 0; i < keptCount_; ++i) WriteKept(kept_[i]);
    return false;
  }
  CollectOcsFacts(kept_, keptCount_, facts);
  // Without subclass markers (older files) the groups are the entity's own.
  *from = marker < 0 ? 0 : static_cast<std::size_t>(marker) + 1;
  return true;
}

DxfTransformer::PlannedPoint& DxfTransformer::PlanPoint(PlannedStep step, double x, double y, double h) {
  if (plannedCount_ == planned_.size()) planned_.emplace_back();
  PlannedPoint& p = planned_[plannedCount_++];
  p.x = p.ix = x;
  p.y = p.iy = y;
  p.h = p.ih = h;
  p.result = 0;
  p.at = 0;
  p.step = step;
  p.heightGroup = p.heightNotNumber = false;
  return p;
}

void DxfTransformer::PlanArcPoints(double x, double y, double h, double radius, double start, double end) {
  const bool degenerate =
      !(radius > 0) || !std::isfinite(radius) || !std::isfinite(start) || !std::isfinite(end) || start == end;
  if (!degenerate) {
    // The arc runs counter-clockwise from its start to its end, across 0
    // degrees when the end is the smaller angle: its points are taken along
    // that sweep.
    double sweep = std::fmod(end - start, 360.0);
    if (!(sweep > 0)) sweep += 360.0;
    const double checks[2] = {start + sweep / 4.0, start + sweep * 3.0 / 4.0};
    for (const double angle : checks) {
      const double a = angle * kPi / 180.0;
      PlanPoint(PS_CHECK, x + radius * std::cos(a), y + radius * std::sin(a), h);
    }
    const double angles[3] = {start, start + sweep / 2.0, start + sweep};
    for (const double angle : angles) {
      const double a = angle * kPi / 180.0;
      PlanPoint(PS_PART, x + radius * std::cos(a), y + radius * std::sin(a), h);
    }
  }
  PlanPoint(PS_POINT, x, y, h);
}

int DxfTransformer::FinishArcGeometry(double x, double y, double h, double radius, double start, double end,
                                      DxfArcGeometry* out) const {
  out->x = x;
  out->y = y;
  out->h = h;
  out->radius = radius;
  out->start = start;
  out->end = end;
  out->centreOnly = true;
  out->notCircle = false;
  // The centre is planned last, after its three points on the circle
  // unless the arc is degenerate.
  const std::size_t centre = plannedCount_ - 1;
  const PlannedPoint& c = planned_[centre];
  if (c.result != 0) return c.result;
  out->x = c.x;
  out->y = c.y;
  out->h = c.h;
  if (centre < 3) return 0;
  double px[3], py[3];
  for (int i = 0; i < 3; ++i) {
    px[i] = planned_[centre - 3 + static_cast<std::size_t>(i)].x;
    py[i] = planned_[centre - 3 + static_cast<std::size_t>(i)].y;
  }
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
  // The quarter points that transformed lie on the circle within the
  // tolerance, on the ground: a degree is taken as 111320 m.
  if (centre >= 5) {
    double tolerance = std::max(kArcCircleTolerance, 0.5 * std::pow(10.0, -settings.decimals));
    if (settings.targetCoordType == CT_BL) tolerance = kArcCircleTolerance / 111320.0;
    for (std::size_t i = centre - 5; i < centre - 3; ++i) {
      const PlannedPoint& q = planned_[i];
      if (q.result == 0 && std::fabs(std::hypot(q.x - ncx, q.y - ncy) - nr) > tolerance) out->notCircle = true;
    }
  }
  return 0;
}

// Complexity: one pass over the arc's kept groups; the group indices and
// values found are kept for the writing, and it is the measured hot path.
void DxfTransformer::PlanArc(std::size_t from) {
  ArcPlan& a = arcPlan_;
  a = ArcPlan{};
  // Without subclass markers (older files) the groups are the arc's own.
  bool arcData = from == 0;
  static constexpr int kCodes[ArcPlan::ICOUNT] = {10, 20, 30, 40, 50, 51};
  long* idx = a.idx;
  for (std::size_t i = from; i < keptCount_; ++i) {
    const KeptGroup& k = kept_[i];
    if (k.code == 100 && DxfNameIs(k.value, "ACDBARC")) arcData = true;
    for (int c = 0; c < ArcPlan::ICOUNT; ++c) {
      if (k.code == kCodes[c] && idx[c] < 0) idx[c] = static_cast<long>(i);
    }
  }
  if (!arcData || idx[ArcPlan::I10] < 0 || idx[ArcPlan::I20] < 0) return;
  const bool okX = ParseNumber(kept_[idx[ArcPlan::I10]].value, &a.x);
  const bool okY = ParseNumber(kept_[idx[ArcPlan::I20]].value, &a.y);
  const bool okZ = idx[ArcPlan::I30] < 0 || ParseNumber(kept_[idx[ArcPlan::I30]].value, &a.z);
  if (idx[ArcPlan::I40] >= 0) ParseNumber(kept_[idx[ArcPlan::I40]].value, &a.radius);
  const bool okS = idx[ArcPlan::I50] >= 0 && ParseNumber(kept_[idx[ArcPlan::I50]].value, &a.start);
  const bool okE = idx[ArcPlan::I51] >= 0 && ParseNumber(kept_[idx[ArcPlan::I51]].value, &a.end);
  if (!okS || !okE) a.start = a.end = 0;
  // Without a height group the centre has no height (in its own system, the
  // plane's elevation); one that is no number passes as no height.
  if (idx[ArcPlan::I30] < 0)
    a.z = ocs_.active ? ocs_.elevation : kNoHeight;
  else if (!okZ)
    a.z = ocs_.active ? 0 : std::nan("");
  if (!okX || !okY || (!ocs_.active && (a.x <= 0 || a.y <= 0))) {
    PlanPoint(PS_LEFT, a.x, a.y, a.z).result = okX && okY ? kNotPositive : kNotANumber;
    return;
  }
  PlanArcPoints(a.x, a.y, a.z, a.radius, a.start, a.end);
  planned_[plannedCount_ - 1].heightGroup = idx[ArcPlan::I30] >= 0;
  planned_[plannedCount_ - 1].heightNotNumber = !okZ;
  a.planned = true;
}

void DxfTransformer::FinishArc(std::string_view handle) {
  const ArcPlan& a = arcPlan_;
  const long* idx = a.idx;
  DxfArcGeometry geo;
  const bool transformed = a.planned && FinishArcGeometry(a.x, a.y, a.z, a.radius, a.start, a.end, &geo) == PR_DONE;
  if (transformed && geo.notCircle) {
    RunSummary& s = result_.summary;
    ++s.arcsNotCircles;
    // Listed at the arc; the place the transformer keeps is set again at its next point.
    PointPlace at;
    at.AtEntity("ARC", handle);
    s.List(at, PointWhy::NotACircle);
  }
  // An arc rebuilt from its centre alone (a full turn, say) scales its
  // radius there, as a circle does.
  double radius = geo.radius;
  int radiusDecimals = settings.decimals;
  if (transformed && geo.centreOnly && a.radius > 0 && std::isfinite(a.radius)) {
    radius = a.radius * LocalScale();
    radiusDecimals = dxfrules::kVectorDecimals;
  }
  const bool newRadius = transformed && (!geo.centreOnly || radius != a.radius);
  char buf[512];
  for (std::size_t i = 0; i < keptCount_; ++i) {
    const KeptGroup& k = kept_[i];
    std::size_t n = 0;
    const long li = static_cast<long>(i);
    if (transformed) {
      if (li == idx[ArcPlan::I10])
        n = CoordinateText(buf, sizeof buf, geo.x);
      else if (li == idx[ArcPlan::I20])
        n = CoordinateText(buf, sizeof buf, geo.y);
      else if (li == idx[ArcPlan::I30] && (a.z != 0 || ocs_.active || settings.targetCoordType == CT_XYZ) &&
               std::fabs(geo.h - a.z) >= 0.001)
        n = kx::FormatFixed(buf, sizeof buf, geo.h, settings.decimals);
      else if (newRadius && li == idx[ArcPlan::I40])
        n = kx::FormatFixed(buf, sizeof buf, radius, radiusDecimals);
      else if (!geo.centreOnly && li == idx[ArcPlan::I50])
        n = kx::FormatFixed(buf, sizeof buf, geo.start, 16);
      else if (!geo.centreOnly && li == idx[ArcPlan::I51])
        n = kx::FormatFixed(buf, sizeof buf, geo.end, 16);
    }
    if (n)
      WriteKept(k, std::string_view(buf, n));
    else
      WriteKept(k);
  }
}

// Complexity: the elevation and the vertices are planned in one pass over the
// kept groups and written in another; its per-vertex loops are the measured hot path.
void DxfTransformer::PlanLwPolyline(std::size_t from) {
  lwPlan_ = LwPlan{};
  auto isVertex = [this](std::size_t i) {
    return kept_[i].code == 10 && i + 1 < keptCount_ && kept_[i + 1].code == 20;
  };

  // The elevation (first group 38) is converted at the first vertex after
  // it, or at the first vertex when none follows; in its own system the
  // plane moves as a whole.
  long& elevationAt = lwPlan_.elevationAt;
  for (std::size_t i = from; i < keptCount_ && elevationAt < 0; ++i) {
    if (kept_[i].code == 38) elevationAt = static_cast<long>(i);
  }
  if (elevationAt >= 0 && !ocs_.active) {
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
      // A failure shows at its vertex.
      PlanPoint(PS_ELEVATION, x, y, elevation);
      lwPlan_.elevationPlanned = true;
    }
  }

  // Vertices carry no height of their own (the elevation is converted apart).
  const double h = ocs_.active ? ocs_.elevation : kNoHeight;
  for (std::size_t i = from; i < keptCount_; ++i) {
    if (!isVertex(i)) continue;
    double x = 0, y = 0;
    const bool ok = ParseNumber(kept_[i].value, &x) && ParseNumber(kept_[i + 1].value, &y);
    const bool left = !ok || (!ocs_.active && (x <= 0 || y <= 0));
    PlannedPoint& p = PlanPoint(left ? PS_LEFT : PS_POINT, x, y, h);
    p.at = i;
    if (left) p.result = ok ? kNotPositive : kNotANumber;
    ++i;
  }
}

void DxfTransformer::FinishLwPolyline() {
  const long elevationAt = lwPlan_.elevationAt;
  char elevationBuf[512];
  std::size_t elevationLen = 0;
  if (elevationAt >= 0 && ocs_.active) {
    if (!ocs_.blocked && std::fabs(ocs_.shift) >= 0.001)
      elevationLen = kx::FormatFixed(elevationBuf, sizeof elevationBuf, ocs_.elevation + ocs_.shift, settings.decimals);
  } else if (lwPlan_.elevationPlanned) {
    const PlannedPoint& e = planned_[0];
    if (e.result == PR_DONE && e.ih != 0 && std::fabs(e.h - e.ih) >= 0.001)
      elevationLen = kx::FormatFixed(elevationBuf, sizeof elevationBuf, e.h, settings.decimals);
  }

  std::size_t next = lwPlan_.elevationPlanned ? 1 : 0;
  char bx[512], by[512];
  for (std::size_t i = 0; i < keptCount_; ++i) {
    const KeptGroup& k = kept_[i];
    if (static_cast<long>(i) == elevationAt && elevationLen) {
      WriteKept(k, std::string_view(elevationBuf, elevationLen));
      continue;
    }
    if (next == plannedCount_ || planned_[next].at != i) {
      WriteKept(k);
      continue;
    }
    const PlannedPoint& p = planned_[next++];
    const KeptGroup& ky = kept_[i + 1];
    std::size_t lx = 0, ly = 0;
    if (p.step == PS_POINT && p.result == PR_DONE) {
      lx = CoordinateText(bx, sizeof bx, p.x);
      ly = CoordinateText(by, sizeof by, p.y);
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
}
