#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "engine/RouteTable.h"
#include "engine/Vocabulary.h"

namespace {

// One row of tests/data/routes/route-table.csv (transcribed from the design
// text by tools/transcribe-routes.py, independently of the engine's table).
struct ExpectedRoute {
  int source = 0;
  std::string sourceName;
  int target = 0;
  std::string targetName;
  std::uint64_t variantCount = 0;
  int selected = 0;
  std::vector<std::vector<int>> variants;
};

std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream ss(line);
  std::string cell;
  while (std::getline(ss, cell, ',')) cells.push_back(cell);
  if (!line.empty() && line.back() == ',') cells.emplace_back();
  return cells;
}

std::vector<ExpectedRoute> LoadExpectedRoutes() {
  std::ifstream in(kxtest::DataPath("routes/route-table.csv"));
  std::vector<ExpectedRoute> rows;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    const auto c = SplitCsv(line);
    if (c.size() != 9) {
      ADD_FAILURE() << "bad row: " << line;
      continue;
    }
    ExpectedRoute r;
    r.source = std::stoi(c[0]);
    r.sourceName = c[1];
    r.target = std::stoi(c[2]);
    r.targetName = c[3];
    r.variantCount = std::stoul(c[4]);
    r.selected = std::stoi(c[5]);
    for (std::size_t v = 0; v < r.variantCount; ++v) {
      std::vector<int> steps;
      std::stringstream ss(c[6 + v]);
      int step = 0;
      while (ss >> step) steps.push_back(step);
      r.variants.push_back(steps);
    }
    rows.push_back(r);
  }
  return rows;
}

class RouteTableTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetRouteTables(); }
  void TearDown() override { ResetRouteTables(); }
};

// NHRAO and AEC had no identity route to themselves.
TEST_F(RouteTableTest, EveryEntryMatchesTheTranscribedTable) {
  const auto expected = LoadExpectedRoutes();
  ASSERT_EQ(expected.size(), 169u);
  int routed = 0;
  for (const auto& r : expected) {
    const std::string pair = r.sourceName + " -> " + r.targetName;
    const int index = r.source * 13 + r.target;
    const RouteEntry& e = RouteTable[index];
    EXPECT_EQ(e.source, r.source) << pair;
    EXPECT_EQ(e.target, r.target) << pair;
    ASSERT_EQ(e.variantCount, r.variantCount) << pair;
    EXPECT_EQ(e.selected, r.selected) << pair << ": default variant";
    EXPECT_EQ(FindRoute(r.source, r.target), r.variantCount ? index : -1) << pair;
    for (std::uint64_t v = 0; v < r.variantCount; ++v) {
      const RouteVariant& got = e.variants[v];
      const std::vector<int> steps(got.steps, got.steps + got.stepCount);
      EXPECT_EQ(steps, r.variants[v]) << pair << ", variant " << v;
    }
    if (r.variantCount) ++routed;
    // The keywords of the transcription name the same ids as the engine's.
    EXPECT_EQ(CoordSystemKeyword(r.source).View(), r.sourceName);
  }
  EXPECT_EQ(routed, 111);  // 109 routed pairs and the identities of NHRAO and AEC
}

// Every variant is a chain of transitions that starts in the source system
// and ends in the target system: checks the catalogue and the steps together.
TEST_F(RouteTableTest, EveryVariantChainsFromSourceToTarget) {
  for (int s = 0; s < kCoordSystemCount; ++s) {
    for (int t = 0; t < kCoordSystemCount; ++t) {
      const RouteEntry& e = RouteTable[s * 13 + t];
      for (std::uint64_t v = 0; v < e.variantCount; ++v) {
        int at = s;
        for (std::uint64_t i = 0; i < e.variants[v].stepCount; ++i) {
          const int step = e.variants[v].steps[i];
          if (step == TR_IDENTITY) continue;
          const TransitionInfo* tr = FindTransition(step);
          ASSERT_NE(tr, nullptr) << s << "->" << t << " step " << step;
          EXPECT_EQ(at, step > 0 ? tr->from : tr->to) << s << "->" << t << " variant " << v << " step " << step;
          at = step > 0 ? tr->to : tr->from;
        }
        EXPECT_EQ(at, t) << s << "->" << t << " variant " << v;
      }
    }
  }
}

// NHRAO and AEC had no identity route to themselves.
TEST_F(RouteTableTest, PairsWithoutARouteAndIdsOutsideTheTable) {
  struct Case {
    int source, target, expected;
  };
  const Case cases[] = {
      {CS_1930, CS_1930, 0},
      {CS_OTHER, CS_1930, -1},
      {CS_1930, CS_OTHER, -1},
      {CS_OTHER, CS_OTHER, -1},
      {CS_SOFIA, CS_BESSEL, -1},
      {CS_BESSEL, CS_SOFIA, 5 * 13 + 7},
      {CS_NHRAO, CS_NHRAO, 11 * 13 + 11},
      {CS_AEC, CS_AEC, 12 * 13 + 12},
      {CS_NHRAO, CS_ETRS89, -1},
      {CS_UNKNOWN, CS_1930, -1},
      {CS_1930, 13, -1},
      {13, 0, -1},
      {INT_MIN, INT_MIN, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(FindRoute(c.source, c.target), c.expected) << c.source << "->" << c.target;

  FreeRouteTable();
  for (int s = 0; s < kCoordSystemCount; ++s)
    for (int t = 0; t < kCoordSystemCount; ++t) EXPECT_EQ(FindRoute(s, t), -1);
  EXPECT_EQ(BuildRouteTable(), 0);
  EXPECT_EQ(FindRoute(CS_1930, CS_BESSEL), 5);
  EXPECT_EQ(RouteTable[5].selected, 1);
}

TEST(TransitionCatalogue, NamesAndDisplayNames) {
  struct NameCase {
    int step;
    const char* name;
  };
  const NameCase names[] = {
      {1, "TR_30_50"},
      {-7, "TR_4283_WGS84"},
      {7, "TR_4283_WGS84"},
      {10, "TR_Bessel_WGS84"},
      {13, "TR_BULREF_BGS2005"},
      {14, "TR_BGS2005_LAMBERT"},
      {15, "TR_NHRAO_1970"},
      {-16, "TR_AEC_1970"},
      {0, ""},
      {99, ""},
      {17, ""},
      {-17, ""},
      {INT_MIN, ""},
      {INT_MAX, ""},
  };
  for (const auto& c : names) {
    EXPECT_TRUE(GetTransitionName(c.step).HasBuffer()) << c.step;
    EXPECT_STREQ(GetTransitionName(c.step).c_str(), c.name) << c.step;
  }

  struct DisplayCase {
    int step, kind;
    const char* text;
  };
  const DisplayCase display[] = {
      {7, 0, "[TR_4283_WGS84]"},
      {7, 1, "'TR_4283_WGS84'"},
      {7, 2, "\"TR_4283_WGS84\""},
      {7, 3, ""},
      {-7, 0, "[]"},
      {-7, 1, "''"},
      {99, 2, "\"\""},
      {0, 0, "[]"},
      {16, 0, "[TR_AEC_1970]"},
      {17, 0, "[]"},
      {1, -1, ""},
  };
  for (const auto& c : display)
    EXPECT_STREQ(GetTransitionDisplayName(c.step, c.kind).c_str(), c.text) << c.step << " kind " << c.kind;

  // The parameter file's sections of the two site transitions say "70".
  EXPECT_STREQ(FindTransition(15)->section, "[TR_NHRAO_70]");
  EXPECT_STREQ(FindTransition(-16)->section, "[TR_AEC_70]");
  EXPECT_STREQ(FindTransition(11)->section, "[TR_4283_BGS2005]");
}

TEST(TransitionCatalogue, MethodsEachTransitionKnows) {
  // TR_30_50 has four formulas, TR_50_70 and TR_4283_Bessel two, the rest one.
  for (int id = 1; id <= 16; ++id) {
    const int count = id == 1 ? 4 : (id == 2 || id == 6) ? 2 : 1;
    for (int m = -1; m <= 4; ++m)
      EXPECT_EQ(IsKnownTransitionMethod(id, m), m >= 0 && m < count) << id << " method " << m;
    EXPECT_EQ(IsKnownTransitionMethod(-id, 0), true);
  }
  EXPECT_FALSE(IsKnownTransitionMethod(99, 0));
  EXPECT_FALSE(IsKnownTransitionMethod(0, 0));
}

}  // namespace
