// Writes engine/Zone1970Areas.cpp: provisional areas of the 1970 zones in
// ETRS89 UTM zone 35, built from the zone detection of 1950 plane points and
// the known extents of each zone.
//
// usage: build/bin/zone1970-areas > engine/Zone1970Areas.cpp
//
// A grid of 500 m cells over the extents is classified: each cell centre is
// carried from ETRS89 UTM 35 into 1950 3-degree plane coordinates by the
// engine's own transformation and given the zone of Detect1970Zone, when the
// centre lies within that zone's extents. The outline of each zone's largest
// connected set of cells is traced and simplified (Douglas-Peucker, 600 m).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "engine/RouteTable.h"
#include "engine/TransformPoint.h"
#include "engine/Types.h"
#include "engine/Zones1970.h"

namespace {

struct Extent {
  int zone;
  double e0, e1, n0, n1;
};
// The extents of the zone areas (easting, northing in ETRS89 UTM 35).
constexpr Extent kExtents[] = {
    {3, 117106, 384510, 4734616, 4906235},
    {5, 342988, 592399, 4564464, 4750237},
    {7, 353753, 634386, 4748390, 4889535},
    {9, 116391, 350419, 4573948, 4781841},
};

constexpr double kCell = 500.0;
constexpr double kTolerance = 600.0;
constexpr double kE0 = 116000.0, kE1 = 635000.0, kN0 = 4564000.0, kN1 = 4907000.0;

struct P {
  double e, n;
};

int Classify(double e, double n) {
  double x = n, y = e, h = 0.0;
  int zone = NO_VALUE;
  if (TransformPoint(CS_ETRS89, CT_UTM, ZW_6DEGREE, CS_1950, CT_XY, ZW_3DEGREE, 35, &zone, 0, &x, &y, &h, false) != 0)
    return 0;
  const int z = Detect1970Zone(x, y);
  for (const Extent& ex : kExtents)
    if (ex.zone == z && e >= ex.e0 && e <= ex.e1 && n >= ex.n0 && n <= ex.n1) return z;
  return 0;
}

double PointLineDistance(const P& p, const P& a, const P& b) {
  const double dx = b.e - a.e, dy = b.n - a.n;
  const double len = std::hypot(dx, dy);
  if (len == 0.0) return std::hypot(p.e - a.e, p.n - a.n);
  return std::fabs(dx * (a.n - p.n) - dy * (a.e - p.e)) / len;
}

void Simplify(const std::vector<P>& pts, std::size_t i, std::size_t j, std::vector<bool>& keep) {
  if (j <= i + 1) return;
  double best = -1.0;
  std::size_t k = i;
  for (std::size_t m = i + 1; m < j; ++m) {
    const double d = PointLineDistance(pts[m], pts[i], pts[j]);
    if (d > best) {
      best = d;
      k = m;
    }
  }
  if (best <= kTolerance) return;
  keep[k] = true;
  Simplify(pts, i, k, keep);
  Simplify(pts, k, j, keep);
}

// Outline of the largest 4-connected set of the zone's cells, counter-clockwise.
std::vector<P> Outline(const std::vector<int>& grid, int cols, int rows, int zone) {
  auto at = [&](int i, int j) { return i >= 0 && j >= 0 && i < cols && j < rows && grid[j * cols + i] == zone; };
  // Largest component.
  std::vector<int> label(grid.size(), 0);
  int best = 0, bestSize = 0, next = 0;
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i) {
      if (!at(i, j) || label[j * cols + i] != 0) continue;
      ++next;
      int size = 0;
      std::vector<std::pair<int, int>> stack{{i, j}};
      label[j * cols + i] = next;
      while (!stack.empty()) {
        auto [a, b] = stack.back();
        stack.pop_back();
        ++size;
        const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& dd : d) {
          const int u = a + dd[0], v = b + dd[1];
          if (at(u, v) && label[v * cols + u] == 0) {
            label[v * cols + u] = next;
            stack.push_back({u, v});
          }
        }
      }
      if (size > bestSize) {
        bestSize = size;
        best = next;
      }
    }
  auto in = [&](int i, int j) { return at(i, j) && label[j * cols + i] == best; };
  // Boundary edges with the region on the left, keyed by their start corner.
  std::multimap<std::pair<int, int>, std::pair<int, int>> edges;
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i) {
      if (!in(i, j)) continue;
      if (!in(i, j - 1)) edges.insert({{i, j}, {i + 1, j}});
      if (!in(i + 1, j)) edges.insert({{i + 1, j}, {i + 1, j + 1}});
      if (!in(i, j + 1)) edges.insert({{i + 1, j + 1}, {i, j + 1}});
      if (!in(i - 1, j)) edges.insert({{i, j + 1}, {i, j}});
    }
  std::vector<std::vector<std::pair<int, int>>> loops;
  while (!edges.empty()) {
    auto it = edges.begin();
    const std::pair<int, int> start = it->first;
    std::pair<int, int> from = it->first, to = it->second;
    edges.erase(it);
    std::vector<std::pair<int, int>> loop{start};
    while (to != start) {
      loop.push_back(to);
      // At a corner shared by two diagonal cells take the left turn.
      auto range = edges.equal_range(to);
      auto chosen = range.first;
      if (std::distance(range.first, range.second) > 1) {
        const int dx = to.first - from.first, dy = to.second - from.second;
        for (auto e = range.first; e != range.second; ++e) {
          const int ex = e->second.first - to.first, ey = e->second.second - to.second;
          if (dx * ey - dy * ex > 0) chosen = e;
        }
      }
      from = to;
      to = chosen->second;
      edges.erase(chosen);
    }
    loops.push_back(loop);
  }
  // The outer loop has the largest area.
  const std::vector<std::pair<int, int>>* outer = nullptr;
  double outerArea = 0.0;
  for (const auto& loop : loops) {
    double area = 0.0;
    for (std::size_t k = 0; k < loop.size(); ++k) {
      const auto& a = loop[k];
      const auto& b = loop[(k + 1) % loop.size()];
      area += static_cast<double>(a.first) * b.second - static_cast<double>(b.first) * a.second;
    }
    if (area > outerArea) {
      outerArea = area;
      outer = &loop;
    }
  }
  std::vector<P> pts;
  if (outer == nullptr) return pts;
  for (const auto& c : *outer) pts.push_back({kE0 + c.first * kCell, kN0 + c.second * kCell});
  // Simplify the closed loop in two halves split at the farthest vertex.
  std::size_t far = 0;
  double farD = -1.0;
  for (std::size_t k = 0; k < pts.size(); ++k) {
    const double d = std::hypot(pts[k].e - pts[0].e, pts[k].n - pts[0].n);
    if (d > farD) {
      farD = d;
      far = k;
    }
  }
  std::vector<P> closed = pts;
  closed.push_back(pts[0]);
  std::vector<bool> keep(closed.size(), false);
  keep[0] = keep[far] = keep[closed.size() - 1] = true;
  Simplify(closed, 0, far, keep);
  Simplify(closed, far, closed.size() - 1, keep);
  std::vector<P> out;
  for (std::size_t k = 0; k + 1 < closed.size(); ++k)
    if (keep[k]) out.push_back(closed[k]);
  return out;
}

}  // namespace

int main() {
  ResetRouteTables();
  const int cols = static_cast<int>((kE1 - kE0) / kCell), rows = static_cast<int>((kN1 - kN0) / kCell);
  std::vector<int> grid(static_cast<std::size_t>(cols) * rows, 0);
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < cols; ++i)
      grid[j * cols + i] = Classify(kE0 + (i + 0.5) * kCell, kN0 + (j + 0.5) * kCell);

  std::printf(
      "// Provisional areas of the 1970 zones in ETRS89 UTM zone 35 (easting,\n"
      "// northing in metres). Generated by tools/zone1970-areas from the zone\n"
      "// detection of 1950 plane points and the extents of each zone:\n"
      "//   build/bin/zone1970-areas > engine/Zone1970Areas.cpp\n"
      "// Official zone boundaries replace this file.\n"
      "#include \"engine/Zone1970Areas.h\"\n\n#include <iterator>\n\nnamespace {\n\n");
  for (int zone : kZone1970Numbers) {
    const std::vector<P> pts = Outline(grid, cols, rows, zone);
    std::printf("constexpr Zone1970Vertex kZone%d[] = {\n", zone);
    for (const P& p : pts) std::printf("    {%.0f, %.0f},\n", p.e, p.n);
    std::printf("};\n\n");
  }
  std::printf("constexpr Zone1970Area kAreas[] = {\n");
  for (int zone : kZone1970Numbers) std::printf("    {%d, kZone%d, std::size(kZone%d)},\n", zone, zone, zone);
  std::printf(
      "};\n\n}  // namespace\n\nconst Zone1970Area* FindZone1970Area(int zone) {\n"
      "  for (const Zone1970Area& area : kAreas)\n    if (area.zone == zone) return &area;\n  return nullptr;\n}\n");
  return 0;
}
