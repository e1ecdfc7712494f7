// Regression guard for the per-point path: a few thousand points over many
// routes go through TransformPointCallback (bounds check, route, heights) and
// must give the stored results: the same code and zone, coordinates and
// heights within 1 micrometre, angles within 1e-11 radians (the stored file
// holds degrees). The tolerances leave room for what a compiler may make of
// the arithmetic (fused multiply-add on another machine), nothing more. The
// stored file (tests/data/golden/engine-routes.txt) records what the engine
// computed before its per-point path was made faster; the geodesy itself is
// checked against PROJ elsewhere. To write it anew (only when a result is
// meant to change):
//   KX_WRITE_GOLDEN=$PWD/tests/data/golden/engine-routes.txt build/bin/tests_formats --gtest_filter='EngineGolden.*'
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "common/RealEngine.h"
#include "common/TestUtil.h"
#include "engine/RouteTable.h"
#include "engine/Transform.h"
#include "engine/TransformPoint.h"
#include "engine/Types.h"
#include "formats/PointCallback.h"
#include "platform/NumberText.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr int kPerRoute = 200;
constexpr double kMetreTolerance = 1e-6;
constexpr double kAngleTolerance = 1e-11 / kDegree;  // degrees

struct Route {
  Location from, to;
};

// Plane zones are central meridians, 1970 zones their numbers, UTM zones 1 to 60.
constexpr Route kRoutes[] = {
    {{CS_1942_83, CT_XY, ZW_6DEGREE, 27, HS_NO_CONVERSION}, {CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_NO_CONVERSION}},
    {{CS_1970, CT_XY, ZW_3DEGREE, 5, HS_BALTIC}, {CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_EVRF2007}},
    {{CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, HS_WGS}, {CS_BGS2005, CT_CAD, NO_VALUE, NO_VALUE, HS_BALTIC}},
    {{CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE, HS_WGS}, {CS_1970, CT_XY, ZW_3DEGREE, NO_VALUE, HS_BALTIC}},
    {{CS_1930, CT_XY, ZW_3DEGREE, 24, HS_NO_CONVERSION}, {CS_1950, CT_XY, ZW_3DEGREE, NO_VALUE, HS_NO_CONVERSION}},
    {{CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_NO_CONVERSION}, {CS_1942, CT_XY, ZW_3DEGREE, NO_VALUE, HS_NO_CONVERSION}},
    {{CS_1950, CT_XY, ZW_3DEGREE, 27, HS_BALTIC}, {CS_1942_83, CT_BL, NO_VALUE, NO_VALUE, HS_EVRF2000}},
    {{CS_BESSEL, CT_XY, ZW_6DEGREE, 27, HS_BALTIC}, {CS_ETRS89, CT_XYZ, NO_VALUE, NO_VALUE, HS_WGS}},
    {{CS_SOFIA, CT_XY, ZW_3DEGREE, 24, HS_NO_CONVERSION}, {CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE, HS_NO_CONVERSION}},
    {{CS_BGS2005, CT_CAD, NO_VALUE, NO_VALUE, HS_WGS}, {CS_BGS2005, CT_UTM, ZW_6DEGREE, 34, HS_EVRF2007}},
    {{CS_ETRS89, CT_XYZ, NO_VALUE, NO_VALUE, HS_NO_CONVERSION},
     {CS_1942_83, CT_XY, ZW_3DEGREE, NO_VALUE, HS_NO_CONVERSION}},
    {{CS_1942, CT_XY, ZW_6DEGREE, 21, HS_NO_CONVERSION}, {CS_1970, CT_XY, ZW_3DEGREE, 9, HS_NO_CONVERSION}},
    {{CS_NHRAO, CT_XY, NO_VALUE, NO_VALUE, HS_NO_CONVERSION}, {CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_NO_CONVERSION}},
    {{CS_1930, CT_BL, NO_VALUE, NO_VALUE, HS_NO_CONVERSION},
     {CS_BGSLAMBERT, CT_CAD, NO_VALUE, NO_VALUE, HS_NO_CONVERSION}},
    {{CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE, HS_WGS}, {CS_1942_83, CT_XY, ZW_6DEGREE, NO_VALUE, HS_BALTIC}},
    {{CS_1970, CT_XY, ZW_3DEGREE, 9, HS_EVRF2000}, {CS_1950, CT_XY, ZW_6DEGREE, NO_VALUE, HS_EVRF2007}},
};
constexpr int kRouteCount = static_cast<int>(std::size(kRoutes));

Transform& Engine() {
  static Transform* engine = kxtest::NewInitialisedEngine().release();
  return *engine;
}

TransformPointParams Params(const Route& r) {
  TransformPointParams p;
  p.engine = &Engine();
  p.source.system = r.from.system, p.source.type = r.from.type, p.source.zoneWidth = r.from.zoneWidth;
  p.source.zone = r.from.zone, p.source.heightSystem = r.from.heightSystem;
  p.target.system = r.to.system, p.target.type = r.to.type, p.target.zoneWidth = r.to.zoneWidth;
  p.target.zone = p.foundZone = r.to.zone, p.target.heightSystem = r.to.heightSystem;
  p.inputAngleFormat = p.outputAngleFormat = AF_DDD;
  return p;
}

std::string G(double v) { return kx::StrFormat("%.17g", v); }

struct Result {
  int code, zone;
  double x, y, h;
};

Result Transformed(int route, double x, double y, double h) {
  TransformPointParams p = Params(kRoutes[route]);
  const int code = TransformPointCallback(&x, &y, &h, &p);
  return {code, p.pointZone, x, y, h};
}

// One stored line: route, input x y h, then the callback's code, x y h and zone.
std::string ResultLine(int route, double x, double y, double h) {
  const Result r = Transformed(route, x, y, h);
  return std::to_string(route) + "\t" + G(x) + "\t" + G(y) + "\t" + G(h) + "\t" + std::to_string(r.code) + "\t" +
         G(r.x) + "\t" + G(r.y) + "\t" + G(r.h) + "\t" + std::to_string(r.zone);
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  for (std::size_t at = 0;;) {
    const std::size_t tab = line.find('\t', at);
    fields.push_back(line.substr(at, tab - at));
    if (tab == std::string::npos) return fields;
    at = tab + 1;
  }
}

// Within the tolerance, or the same mark (-1) or non-number.
bool Near(double stored, double now, double tolerance) {
  return std::fabs(stored - now) <= tolerance || (std::isnan(stored) && std::isnan(now));
}

double Rounded(double v, int decimals) { return kx::TextToDouble(kx::FixedText(v, decimals)); }

// Inputs of a route: positions spread over a box a little larger than the
// country, moved into the source system as a user's file would hold them,
// and a few that cannot be transformed.
std::vector<std::array<double, 3>> Inputs(const Route& r) {
  std::vector<std::array<double, 3>> points;
  for (int i = 1; static_cast<int>(points.size()) < kPerRoute && i < 20 * kPerRoute; ++i) {
    double x = (41.0 + 3.4 * kxtest::Halton(i, 2)) * kDegree, y = (22.2 + 6.6 * kxtest::Halton(i, 3)) * kDegree;
    double h = 20.0 + 2400.0 * kxtest::Halton(i, 5);
    Location at = r.from;
    if (TransformPoint({.system = CS_BGS2005, .type = CT_BL}, &at, &x, &y, &h, false) != PR_DONE) continue;
    if (r.from.type == CT_BL)
      points.push_back({Rounded(x / kDegree, 9), Rounded(y / kDegree, 9), Rounded(h, 3)});
    else
      points.push_back({Rounded(x, 3), Rounded(y, 3), Rounded(h, 3)});
  }
  if (!points.empty()) {
    const auto first = points.front();
    const double far = r.from.type == CT_BL ? 20.0 : 3000000.0;
    points.push_back({first[0] + far, first[1], first[2]});
    points.push_back({first[0], first[1] + far, first[2]});
    points.push_back({first[0], first[1], 0.0});
  }
  points.push_back({1.0, 1.0, 1.0});
  points.push_back({0.0, 5.0, 7.0});
  return points;
}

const char* const kHeader =
    "# Results of TransformPointCallback (angle format DDD.* both sides) before the per-point path was made\n"
    "# faster, printed to 17 significant digits. Written at commit e7d728d, and again when points abroad\n"
    "# and 1970 points outside their zone came to fail, and when that zone check took the zones' stated\n"
    "# extents instead of their areas (the results of the other points unchanged), by\n"
    "#   KX_WRITE_GOLDEN=$PWD/tests/data/golden/engine-routes.txt build/bin/tests_formats "
    "--gtest_filter='EngineGolden.*'\n"
    "# route\tx\ty\th\tcode\tx\ty\th\tzone\n";

TEST(EngineGolden, EveryRouteGivesTheStoredResults) {
  ResetRouteTables();
  if (const char* path = std::getenv("KX_WRITE_GOLDEN")) {
    std::ofstream out(path, std::ios::binary);
    out << kHeader;
    for (int r = 0; r < kRouteCount; ++r)
      for (const auto& pt : Inputs(kRoutes[r])) out << ResultLine(r, pt[0], pt[1], pt[2]) << "\n";
    ASSERT_TRUE(out.good());
    GTEST_SKIP() << "written " << path;
  }

  std::ifstream in(kxtest::DataPath("golden/engine-routes.txt"), std::ios::binary);
  ASSERT_TRUE(in);
  std::string line;
  int lines = 0, differences = 0;
  std::vector<int> perRoute(kRouteCount, 0);
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    ++lines;
    const std::vector<std::string> f = Fields(line);
    ASSERT_EQ(f.size(), 9u) << line;
    std::vector<double> v;
    for (const std::string& field : f) v.push_back(kx::TextToDouble(field));
    const int route = static_cast<int>(v[0]);
    ASSERT_TRUE(route >= 0 && route < kRouteCount) << line;
    ++perRoute[route];
    const Result now = Transformed(route, v[1], v[2], v[3]);
    const bool angles = kRoutes[route].to.type == CT_BL;
    const double planar = angles ? kAngleTolerance : kMetreTolerance;
    const bool same = now.code == static_cast<int>(v[4]) && now.zone == static_cast<int>(v[8]) &&
                      Near(v[5], now.x, planar) && Near(v[6], now.y, planar) && Near(v[7], now.h, kMetreTolerance);
    if (!same && ++differences <= 10)
      ADD_FAILURE() << "stored: " << line << "\nnow:    " << ResultLine(route, v[1], v[2], v[3]);
  }
  EXPECT_EQ(differences, 0);
  EXPECT_GE(lines, kRouteCount * kPerRoute);
  for (int r = 0; r < kRouteCount; ++r) EXPECT_GE(perRoute[r], 100) << "route " << r;
}

}  // namespace
