// Writes engine/Zone1970Areas.cpp: provisional areas of the 1970 zones in
// ETRS89 UTM zone 35 that tile the country and a band of 15 km around it:
// every point there lies in exactly one zone's polygon, neighbouring polygons
// share their borders vertex for vertex.
//
// usage: build/bin/zone1970-areas tests/data/country/bulgaria.txt > engine/Zone1970Areas.cpp
//
// The outline file holds "longitude latitude" lines in degrees (ETRS89); '#'
// lines are comments. A grid of 500 m cells over a box around the country
// keeps the cells whose centre lies within 15 km of the outline or inside
// it. They are classified: each cell centre is
// carried from ETRS89 UTM 35 into 1950 3-degree plane coordinates by the
// engine's own transformation and given the zone of Detect1970Zone, when the
// centre lies within that zone's known extents. Cells left without a zone
// take the zone of the nearest classified cell. Each zone keeps one
// connected region: smaller pieces and enclosed islands join the zone around
// them. The borders between zones are traced along the cell edges, cut at
// the points where three zones (or a zone and the box edge) meet, and every
// such border piece is simplified once (Douglas-Peucker, 600 m) and used by
// both zones that share it. The text goes through clang-format with the
// repository's .clang-format (CLANG_FORMAT names another one), so a
// regenerated file is the committed one.
#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <string>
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
// The known extents of the zone areas (easting, northing in ETRS89 UTM 35).
constexpr Extent kExtents[] = {
    {3, 117106, 384510, 4734616, 4906235},
    {5, 342988, 592399, 4564464, 4750237},
    {7, 353753, 634386, 4748390, 4889535},
    {9, 116391, 350419, 4573948, 4781841},
};

constexpr double kCell = 500.0;
constexpr double kTolerance = 600.0;
constexpr double kBand = 15000.0;
// The box: the country's extent in UTM 35 (about 117 to 630 km east, 4,566
// to 4,906 km north) and more than the band around it.
constexpr double kE0 = 95000.0, kE1 = 660000.0, kN0 = 4545000.0, kN1 = 4930000.0;
constexpr int kCols = static_cast<int>((kE1 - kE0) / kCell);
constexpr int kRows = static_cast<int>((kN1 - kN0) / kCell);
constexpr int kOutside = -1;

using Corner = std::pair<int, int>;  // cell corner (column, row)

struct P {
  double e, n;
};

// The outline in UTM 35; empty when the file cannot be read.
std::vector<P> ReadOutline(const char* path) {
  std::vector<P> out;
  FILE* f = std::fopen(path, "r");
  if (!f) return out;
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    double lon = 0, lat = 0;
    if (line[0] == '#' || std::sscanf(line, "%lf %lf", &lon, &lat) != 2) continue;
    double x = lat * 3.14159265358979323846 / 180.0, y = lon * 3.14159265358979323846 / 180.0, h = 0.0;
    int zone = 35;
    if (TransformPoint(CS_ETRS89, CT_BL, NO_VALUE, CS_ETRS89, CT_UTM, ZW_6DEGREE, NO_VALUE, &zone, 0, &x, &y, &h,
                       false) != 0)
      continue;
    out.push_back({y, x});
  }
  std::fclose(f);
  return out;
}

// Inside the outline, or within the band of it.
bool NearTheCountry(const std::vector<P>& ring, double e, double n) {
  bool inside = false;
  double best = 1e300;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const P& a = ring[j];
    const P& b = ring[i];
    if ((a.n > n) != (b.n > n) && e < a.e + (n - a.n) / (b.n - a.n) * (b.e - a.e)) inside = !inside;
    const double de = b.e - a.e, dn = b.n - a.n, len2 = de * de + dn * dn;
    double t = len2 > 0 ? ((e - a.e) * de + (n - a.n) * dn) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, std::hypot(a.e + t * de - e, a.n + t * dn - n));
  }
  return inside || best <= kBand;
}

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

struct Grid {
  std::vector<int> cell = std::vector<int>(static_cast<std::size_t>(kCols) * kRows, 0);
  int At(int i, int j) const {
    return i >= 0 && j >= 0 && i < kCols && j < kRows ? cell[static_cast<std::size_t>(j) * kCols + i] : kOutside;
  }
  int& Ref(int i, int j) { return cell[static_cast<std::size_t>(j) * kCols + i]; }
};

constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// Unclassified cells take the zone of the nearest classified one (breadth
// first, so in steps of cells).
void FillFromNearest(Grid& g) {
  std::deque<Corner> queue;
  for (int j = 0; j < kRows; ++j)
    for (int i = 0; i < kCols; ++i)
      if (g.At(i, j) > 0) queue.push_back({i, j});
  while (!queue.empty()) {
    const auto [i, j] = queue.front();
    queue.pop_front();
    for (const auto& d : kSteps) {
      const int u = i + d[0], v = j + d[1];
      if (u >= 0 && v >= 0 && u < kCols && v < kRows && g.At(u, v) == 0) {
        g.Ref(u, v) = g.At(i, j);
        queue.push_back({u, v});
      }
    }
  }
}

// Connected pieces of equal zone; returns the piece of each cell and their sizes.
std::vector<int> Pieces(const Grid& g, std::vector<int>* sizes) {
  std::vector<int> piece(g.cell.size(), -1);
  sizes->clear();
  for (int j = 0; j < kRows; ++j)
    for (int i = 0; i < kCols; ++i) {
      if (piece[static_cast<std::size_t>(j) * kCols + i] >= 0) continue;
      const int id = static_cast<int>(sizes->size()), zone = g.At(i, j);
      int size = 0;
      std::vector<Corner> stack{{i, j}};
      piece[static_cast<std::size_t>(j) * kCols + i] = id;
      while (!stack.empty()) {
        const auto [a, b] = stack.back();
        stack.pop_back();
        ++size;
        for (const auto& d : kSteps) {
          const int u = a + d[0], v = b + d[1];
          if (u >= 0 && v >= 0 && u < kCols && v < kRows && g.At(u, v) == zone &&
              piece[static_cast<std::size_t>(v) * kCols + u] < 0) {
            piece[static_cast<std::size_t>(v) * kCols + u] = id;
            stack.push_back({u, v});
          }
        }
      }
      sizes->push_back(size);
    }
  return piece;
}

// Every zone keeps its largest piece; the other pieces take the zone that
// borders them most. Repeated until each zone is one piece.
void KeepOnePiecePerZone(Grid& g) {
  for (int round = 0; round < 100; ++round) {
    std::vector<int> sizes;
    const std::vector<int> piece = Pieces(g, &sizes);
    std::map<int, int> largest;  // zone -> piece
    for (int j = 0; j < kRows; ++j)
      for (int i = 0; i < kCols; ++i) {
        const int z = g.At(i, j), p = piece[static_cast<std::size_t>(j) * kCols + i];
        if (z == kOutside) continue;
        const auto it = largest.find(z);
        if (it == largest.end() || sizes[p] > sizes[it->second]) largest[z] = p;
      }
    std::map<int, std::map<int, int>> borders;  // stray piece -> zone -> shared edges
    for (int j = 0; j < kRows; ++j)
      for (int i = 0; i < kCols; ++i) {
        const int p = piece[static_cast<std::size_t>(j) * kCols + i];
        if (g.At(i, j) == kOutside || largest[g.At(i, j)] == p) continue;
        for (const auto& d : kSteps) {
          const int z = g.At(i + d[0], j + d[1]);
          if (z != kOutside && z != g.At(i, j)) ++borders[p][z];
        }
      }
    if (borders.empty()) return;
    std::map<int, int> to;
    for (const auto& [p, counts] : borders)
      to[p] = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                return a.second < b.second;
              })->first;
    for (int j = 0; j < kRows; ++j)
      for (int i = 0; i < kCols; ++i) {
        const auto it = to.find(piece[static_cast<std::size_t>(j) * kCols + i]);
        if (it != to.end()) g.Ref(i, j) = it->second;
      }
  }
}

// A corner where more than two zones (the outside counting as one) meet, or
// where two zones meet diagonally, or a corner of the box: the borders are
// cut there and the corner is kept.
bool Junction(const Grid& g, const Corner& c) {
  const int i = c.first, j = c.second;
  const int a = g.At(i - 1, j - 1), b = g.At(i, j - 1), d = g.At(i - 1, j), e = g.At(i, j);
  const std::set<int> zones{a, b, d, e};
  if (zones.size() > 2) return true;
  if (zones.size() == 2 && a == e && b == d) return true;
  return (i == 0 || i == kCols) && (j == 0 || j == kRows);
}

double Distance(const Corner& p, const Corner& a, const Corner& b) {
  const double dx = b.first - a.first, dy = b.second - a.second;
  const double len = std::hypot(dx, dy);
  if (len == 0.0) return std::hypot(p.first - a.first, p.second - a.second) * kCell;
  return std::fabs(dx * (a.second - p.second) - dy * (a.first - p.first)) / len * kCell;
}

void Simplify(const std::vector<Corner>& pts, std::size_t i, std::size_t j, std::vector<bool>& keep) {
  if (j <= i + 1) return;
  double best = -1.0;
  std::size_t k = i;
  for (std::size_t m = i + 1; m < j; ++m) {
    const double d = Distance(pts[m], pts[i], pts[j]);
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

// A border piece between two junctions, simplified in one orientation so that
// both zones that share it get the same vertices.
std::vector<Corner> SimplifiedPiece(std::vector<Corner> piece) {
  std::vector<Corner> reversed(piece.rbegin(), piece.rend());
  const bool flip = reversed < piece;
  if (flip) piece.swap(reversed);
  std::vector<bool> keep(piece.size(), false);
  keep.front() = keep.back() = true;
  Simplify(piece, 0, piece.size() - 1, keep);
  std::vector<Corner> out;
  for (std::size_t k = 0; k < piece.size(); ++k)
    if (keep[k]) out.push_back(piece[k]);
  if (flip) std::reverse(out.begin(), out.end());
  return out;
}

// The outline of a zone's region, counter-clockwise, along the cell edges.
std::vector<Corner> Outline(const Grid& g, int zone) {
  auto in = [&](int i, int j) { return g.At(i, j) == zone; };
  std::multimap<Corner, Corner> edges;
  for (int j = 0; j < kRows; ++j)
    for (int i = 0; i < kCols; ++i) {
      if (!in(i, j)) continue;
      if (!in(i, j - 1)) edges.insert({{i, j}, {i + 1, j}});
      if (!in(i + 1, j)) edges.insert({{i + 1, j}, {i + 1, j + 1}});
      if (!in(i, j + 1)) edges.insert({{i + 1, j + 1}, {i, j + 1}});
      if (!in(i - 1, j)) edges.insert({{i, j + 1}, {i, j}});
    }
  std::vector<std::vector<Corner>> loops;
  while (!edges.empty()) {
    auto it = edges.begin();
    const Corner start = it->first;
    Corner from = it->first, to = it->second;
    edges.erase(it);
    std::vector<Corner> loop{start};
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
  if (loops.size() != 1) {
    std::fprintf(stderr, "zone %d: %zu outlines (a hole or a second piece)\n", zone, loops.size());
    return {};
  }
  // Cut at the junctions and simplify each piece.
  const std::vector<Corner>& loop = loops.front();
  std::size_t first = loop.size();
  for (std::size_t k = 0; k < loop.size(); ++k)
    if (Junction(g, loop[k])) {
      first = k;
      break;
    }
  if (first == loop.size()) {
    std::fprintf(stderr, "zone %d: no junction on its outline\n", zone);
    return {};
  }
  std::vector<Corner> out;
  std::vector<Corner> piece{loop[first]};
  for (std::size_t n = 1; n <= loop.size(); ++n) {
    const Corner& c = loop[(first + n) % loop.size()];
    piece.push_back(c);
    if (n == loop.size() || Junction(g, c)) {
      const std::vector<Corner> simple = SimplifiedPiece(piece);
      out.insert(out.end(), simple.begin(), simple.end() - 1);
      piece.assign(1, c);
    }
  }
  return out;
}

// A pipe into clang-format, which lays the text out as the format check wants
// engine/Zone1970Areas.cpp and writes it to standard output; null when it
// cannot be started. A formatter that is missing or stops early makes pclose
// report a failure instead of ending the program by SIGPIPE.
FILE* OpenFormatter() {
  std::signal(SIGPIPE, SIG_IGN);
  const char* tool = std::getenv("CLANG_FORMAT");
  const std::string command = std::string(tool != nullptr && *tool != '\0' ? tool : "clang-format") +
                              " '--assume-filename=" KX_SOURCE_DIR "/engine/Zone1970Areas.cpp'";
  return popen(command.c_str(), "w");
}

}  // namespace

int main(int argc, char** argv) {
  ResetRouteTables();
  const std::vector<P> ring = argc == 2 ? ReadOutline(argv[1]) : std::vector<P>();
  if (ring.size() < 3) {
    std::fprintf(stderr, "usage: %s COUNTRY-OUTLINE > engine/Zone1970Areas.cpp\n", argv[0]);
    return 2;
  }
  Grid grid;
  for (int j = 0; j < kRows; ++j)
    for (int i = 0; i < kCols; ++i) {
      const double e = kE0 + (i + 0.5) * kCell, n = kN0 + (j + 0.5) * kCell;
      grid.Ref(i, j) = NearTheCountry(ring, e, n) ? Classify(e, n) : kOutside;
    }
  FillFromNearest(grid);
  KeepOnePiecePerZone(grid);

  FILE* out = OpenFormatter();
  if (out == nullptr) {
    std::fprintf(stderr, "clang-format could not be started\n");
    return 1;
  }
  std::fprintf(out,
               "// Provisional areas of the 1970 zones in ETRS89 UTM zone 35 (easting,\n"
               "// northing in metres). They tile the country and a band of %.0f km around\n"
               "// it: neighbouring areas share their borders vertex for vertex. Generated\n"
               "// by tools/zone1970-areas from the zone detection of 1950 plane points and\n"
               "// the extents of each zone:\n"
               "//   build/bin/zone1970-areas tests/data/country/bulgaria.txt > engine/Zone1970Areas.cpp\n"
               "// Official zone boundaries replace this file.\n"
               "#include \"engine/Zone1970Areas.h\"\n\n#include <iterator>\n\nnamespace {\n\n",
               kBand / 1000.0);
  for (int zone : kZone1970Numbers) {
    const std::vector<Corner> pts = Outline(grid, zone);
    if (pts.empty()) {
      pclose(out);
      return 1;
    }
    std::fprintf(out, "constexpr Zone1970Vertex kZone%d[] = {\n", zone);
    for (const Corner& c : pts) std::fprintf(out, "    {%.0f, %.0f},\n", kE0 + c.first * kCell, kN0 + c.second * kCell);
    std::fprintf(out, "};\n\n");
  }
  std::fprintf(out, "constexpr Zone1970Area kAreas[] = {\n");
  for (int zone : kZone1970Numbers) std::fprintf(out, "    {%d, kZone%d, std::size(kZone%d)},\n", zone, zone, zone);
  std::fprintf(
      out,
      "};\n\n}  // namespace\n\nconst Zone1970Area* FindZone1970Area(int zone) {\n"
      "  for (const Zone1970Area& area : kAreas)\n    if (area.zone == zone) return &area;\n  return nullptr;\n}\n");
  if (pclose(out) != 0) {
    std::fprintf(stderr, "clang-format failed\n");
    return 1;
  }
  return 0;
}
