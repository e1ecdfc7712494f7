// Height arithmetic against values computed independently (PROJ's EGM96 and
// the published EVRS offset planes: tests/data/heights/heights_oracle.csv,
// made by tools/make-height-oracle.py), and the accuracy tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "engine/HeightOracle.h"
#include "engine/Heights.h"
#include "engine/Types.h"

namespace {

constexpr double kMm = 0.001;

using OracleRow = kxtest::HeightOracleRow;

double Convert(int s, int t, const OracleRow& r, double h, double n, int code) {
  ConvertHeightValue(s, t, r.lat, r.lon, &h, n, code);
  return h;
}

TEST(Heights, ConversionsAgreeWithTheIndependentTable) {
  const std::vector<OracleRow> rows = kxtest::ReadHeightOracle();
  ASSERT_EQ(rows.size(), 6u);
  for (const OracleRow& r : rows) {
    SCOPED_TRACE(r.baltic);
    // EGM96 undulations lead to EVRS2000 heights (code 2).
    EXPECT_NEAR(Convert(HS_BALTIC, HS_WGS, r, r.baltic, r.n, 2), r.geodetic, kMm);
    EXPECT_NEAR(Convert(HS_WGS, HS_BALTIC, r, r.geodetic, r.n, 2), r.baltic, kMm);
    EXPECT_NEAR(Convert(HS_WGS, HS_EVRF2000, r, r.geodetic, -r.n, -2), r.baltic + r.a, kMm);
    EXPECT_NEAR(Convert(HS_WGS, HS_EVRF2007, r, r.geodetic, r.n, 2), r.evrf2007, kMm);
    EXPECT_NEAR(Convert(HS_EVRF2007, HS_WGS, r, r.evrf2007, r.n, 2), r.geodetic, kMm);
    // Between normal heights the undulation plays no part.
    EXPECT_NEAR(Convert(HS_BALTIC, HS_EVRF2007, r, r.baltic, r.n, 2), r.evrf2007, kMm);
    EXPECT_NEAR(Convert(HS_BALTIC, HS_EVRF2000, r, r.baltic, 99, 3), r.baltic + r.a, kMm);
    EXPECT_NEAR(Convert(HS_EVRF2000, HS_BALTIC, r, r.baltic + r.a, r.n, 1), r.baltic, kMm);
    EXPECT_NEAR(Convert(HS_EVRF2000, HS_EVRF2007, r, r.baltic + r.a, r.n, 1), r.evrf2007, kMm);
    EXPECT_NEAR(Convert(HS_EVRF2007, HS_EVRF2000, r, r.evrf2007, r.n, 1), r.baltic + r.a, kMm);
    // A grid leading to Baltic heights (1, or any unknown non-zero code) and
    // one leading to EVRS2007 heights.
    EXPECT_NEAR(Convert(HS_BALTIC, HS_WGS, r, r.baltic, r.n, 1), r.baltic + r.n, kMm);
    EXPECT_NEAR(Convert(HS_BALTIC, HS_WGS, r, r.baltic, r.n, 7), r.baltic + r.n, kMm);
    EXPECT_NEAR(Convert(HS_WGS, HS_EVRF2007, r, r.baltic + r.n, r.n, -1), r.evrf2007, kMm);
    EXPECT_NEAR(Convert(HS_BALTIC, HS_WGS, r, r.baltic, r.n, 3), r.evrf2007 + r.n, kMm);
    EXPECT_NEAR(Convert(HS_EVRF2007, HS_WGS, r, r.evrf2007, r.n, -3), r.evrf2007 + r.n, kMm);
    // Code 0 adds the undulation whatever the systems; unknown pairs change nothing.
    EXPECT_EQ(Convert(HS_WGS, HS_BALTIC, r, 100, -5, 0), 105);
    EXPECT_EQ(Convert(HS_BALTIC, HS_UNKNOWN, r, 100, 5, 2), 100);
    EXPECT_EQ(Convert(HS_WGS, HS_WGS, r, 100, 5, 2), 100);
    EXPECT_EQ(Convert(HS_NO_CONVERSION, HS_WGS, r, 100, 5, 2), 100);
  }
}

TEST(Heights, HeightAccuracyTable) {
  const int systems[] = {HS_BALTIC, HS_WGS, HS_EVRF2000, HS_EVRF2007, HS_NO_CONVERSION, HS_UNKNOWN, 7};
  // Rows by source, columns by target, in the order above.
  const double expected[7][7] = {
      {-9998, 0.15, 0.005, 0.005, -9999, -9999, -9999},  {0.15, -9998, 0.155, 0.155, -9999, -9999, -9999},
      {0.005, 0.305, -9998, 0.005, -9999, -9999, -9999}, {0.005, 0.305, 0.005, -9998, -9999, -9999, -9999},
      {-9998, -9998, -9998, -9998, -9998, -9998, -9998}, {-9999, -9999, -9999, -9999, -9998, -9998, -9998},
      {-9999, -9999, -9999, -9999, -9999, -9999, -9999},
  };
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 7; ++j)
      EXPECT_EQ(GetHeightTransformAccuracy(systems[i], systems[j]), expected[i][j]) << systems[i] << " " << systems[j];
}

TEST(Heights, TransitionAccuracyTable) {
  const double expected[] = {0, 0.1, 0.001, 0.07, 0.06, 0.4, 0.4, 0.08, 0, 0.08, 0.4, 0.08, 0.4, 0.05, 0, 0.1, 0.1};
  for (int step = 1; step <= 16; ++step) {
    EXPECT_EQ(GetTransitionAccuracy(step), expected[step]) << step;
    EXPECT_EQ(GetTransitionAccuracy(-step), expected[step]) << -step;
  }
  EXPECT_EQ(GetTransitionAccuracy(99), 0);
  EXPECT_EQ(GetTransitionAccuracy(0), 0);
  EXPECT_EQ(GetTransitionAccuracy(-2147483647 - 1), 0);
}

}  // namespace
