// Every routed pair of systems over a 0.02-degree grid of the country (the
// outline of tests/data/country): each point of each system's plane and
// geographic forms goes to every other system's forms with the default
// route and the automatic zones, must succeed, and must come back within the
// accuracies of the steps of both routes. The one documented exception is a
// route through the Bessel polynomial sets east of 24 degrees (result 15).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "CountryOutline.h"
#include "engine/CoordinateTypes.h"
#include "engine/Heights.h"
#include "engine/RouteTable.h"
#include "engine/TransformPoint.h"
#include "engine/Types.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;

// One form of a system's coordinates; zone width and zone of the source side.
struct Form {
  int system, type, width;
};

// The plane and geographic forms of each system. The 1970 system, the Sofia
// system and the sites have plane coordinates only; the cadastral system's
// plane is its Lambert plane; ETRS89 and BGS2005 are used as UTM.
std::vector<Form> FormsOf(int system) {
  switch (system) {
    case CS_1970:
    case CS_SOFIA:
      return {{system, CT_XY, ZW_3DEGREE}};
    case CS_NHRAO:
    case CS_AEC:
      return {{system, CT_XY, NO_VALUE}};
    case CS_1942:
    case CS_1942_83:
      return {{system, CT_XY, ZW_6DEGREE}, {system, CT_BL, NO_VALUE}};
    case CS_ETRS89:
    case CS_BGS2005:
      return {{system, CT_UTM, ZW_6DEGREE}, {system, CT_BL, NO_VALUE}};
    case CS_BGSLAMBERT:
      return {{system, CT_CAD, NO_VALUE}, {system, CT_BL, NO_VALUE}};
    default:
      return {{system, CT_XY, ZW_3DEGREE}, {system, CT_BL, NO_VALUE}};
  }
}

struct Located {
  double x = 0, y = 0, h = 0;
  int zone = NO_VALUE;
  bool ok = false;
};

// The grid points inside the country, as ETRS89 geographic coordinates.
struct GridPoint {
  double lat, lon;
};
const std::vector<GridPoint>& CountryGrid() {
  static const std::vector<GridPoint> grid = [] {
    std::vector<GridPoint> out;
    const kxtest::CountryOutline country;
    const int step = 2 * kxtest::kGridCoarsening;
    for (int i = 4120; i <= 4424; i += step)
      for (int j = 2234; j <= 2864; j += step)
        if (country.SignedDistanceKm(i / 100.0, j / 100.0) < 0.0) out.push_back({i / 100.0, j / 100.0});
    return out;
  }();
  return grid;
}

// A grid point in a form; the sites come from BGS2005, every other system
// from ETRS89. The Sofia system exists where its coordinates are positive.
Located MakePoint(const Form& f, const GridPoint& g) {
  Located p;
  p.x = g.lat * kDeg, p.y = g.lon * kDeg, p.h = 300.0;
  const int base = f.system == CS_NHRAO || f.system == CS_AEC ? CS_BGS2005 : CS_ETRS89;
  int zone = NO_VALUE;
  p.ok = TransformPoint(base, CT_BL, NO_VALUE, f.system, f.type, f.width, NO_VALUE, &zone, 0, &p.x, &p.y, &p.h, true) ==
             0 &&
         (f.system != CS_SOFIA || (p.x > 0 && p.y > 0));
  p.zone = zone;
  return p;
}

// Ground distance in metres between two points of the same form.
double Distance(const Form& f, const Located& a, const Located& b) {
  if (f.type == CT_BL) {
    const double m = MeridianRadius(a.x, kGrs80A, kGrs80F), n = PrimeVerticalRadius(a.x, kGrs80A, kGrs80F);
    return std::hypot((a.x - b.x) * m, (a.y - b.y) * n * std::cos(a.x));
  }
  return std::hypot(a.x - b.x, a.y - b.y);
}

double RouteAccuracy(int source, int target) {
  const int idx = FindRoute(source, target);
  if (idx < 0) return 0.0;
  const RouteVariant& v = RouteTable[idx].variants[RouteTable[idx].selected];
  double sum = 0.0;
  for (std::uint64_t i = 0; i < v.stepCount; ++i) sum += GetTransitionAccuracy(v.steps[i]);
  return sum;
}

// Between 1942 or 1942/83 and Bessel the default routes run the polynomial
// sets one way and the seven-parameter record the other: the two fits of the
// Bessel plane differ in the west of the country by up to 13.0 m on this grid
// (0.06 to 10.5 m at the points of the route tests), which bounds these round
// trips. East of 24 degrees the polynomial sets have no block (result 15).
constexpr double kBesselVariantSpread = 14.0;

bool MixedBesselRoundTrip(int s, int t) {
  const auto either = [&](int a, int b) { return (s == a && t == b) || (s == b && t == a); };
  return either(CS_1942, CS_BESSEL) || either(CS_1942_83, CS_BESSEL);
}

class CountryGridTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { ResetRouteTables(); }
  void TearDown() override { ResetRouteTables(); }
};

// Points between the 1970 zone areas got no automatic zone, so routes into 1970 failed there.
TEST_P(CountryGridTest, EveryRoutedPairSucceedsAndComesBack) {
  const int source = GetParam();
  const std::vector<GridPoint>& grid = CountryGrid();
  ASSERT_GT(grid.size(), 27000u / (kxtest::kGridCoarsening * kxtest::kGridCoarsening));
  int failures = 0;
  for (int target = 0; target < kCoordSystemCount; ++target) {
    if (FindRoute(source, target) < 0) continue;
    int step = 0, set = 0;
    const bool missingBlock = FindMissingParameterBlock(source, target, &step, &set);
    const bool back = FindRoute(target, source) >= 0;
    const double bound = MixedBesselRoundTrip(source, target)
                             ? kBesselVariantSpread
                             : RouteAccuracy(source, target) + RouteAccuracy(target, source) + 0.001;
    for (const Form& from : FormsOf(source))
      for (const Form& to : FormsOf(target)) {
        int moved = 0, noBlock = 0;
        double worst = 0.0;
        for (const GridPoint& g : grid) {
          const Located start = MakePoint(from, g);
          if (!start.ok) continue;
          if (target == CS_SOFIA && !MakePoint(to, g).ok) continue;
          Located p = start;
          int zone = NO_VALUE;
          const int r = TransformPoint(from.system, from.type, from.width, to.system, to.type, to.width, start.zone,
                                       &zone, 0, &p.x, &p.y, &p.h, true);
          if (r == PR_NO_PARAMETER_BLOCK && missingBlock && g.lon > 23.9) {
            ++noBlock;
            continue;
          }
          if (r != 0) {
            if (++failures <= 10)
              ADD_FAILURE() << source << "/" << from.type << " -> " << target << "/" << to.type << " at " << g.lat
                            << " " << g.lon << ": " << r;
            continue;
          }
          ++moved;
          if (!back) continue;
          int again = start.zone;
          const int rb = TransformPoint(to.system, to.type, to.width, from.system, from.type, from.width, zone, &again,
                                        0, &p.x, &p.y, &p.h, true);
          if (rb == PR_NO_PARAMETER_BLOCK && g.lon > 23.9) continue;
          if (rb != 0) {
            if (++failures <= 10)
              ADD_FAILURE() << target << "/" << to.type << " -> " << source << "/" << from.type << " at " << g.lat
                            << " " << g.lon << ": " << rb;
            continue;
          }
          worst = std::max(worst, Distance(from, start, p));
        }
        EXPECT_GT(moved, 0) << source << "/" << from.type << " -> " << target << "/" << to.type;
        if (!missingBlock) {
          EXPECT_EQ(noBlock, 0);
        }
        EXPECT_LT(worst, bound) << source << "/" << from.type << " -> " << target << "/" << to.type << " -> back";
      }
  }
  EXPECT_EQ(failures, 0);
}

std::string SourceName(const ::testing::TestParamInfo<int>& info) {
  static const char* const kNames[] = {"S1930", "S1950",   "S1970", "S1942",      "S1942_83", "Bessel", "ETRS89",
                                       "Sofia", "BGS2005", "Other", "BGSLambert", "NHRAO",    "AEC"};
  return kNames[info.param];
}

INSTANTIATE_TEST_SUITE_P(Sources, CountryGridTest,
                         ::testing::Values(CS_1930, CS_1950, CS_1970, CS_1942, CS_1942_83, CS_BESSEL, CS_ETRS89,
                                           CS_SOFIA, CS_BGS2005, CS_BGSLAMBERT, CS_NHRAO, CS_AEC),
                         SourceName);

}  // namespace
