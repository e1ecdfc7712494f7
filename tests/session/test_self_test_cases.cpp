// The shipped self-test cases (data/testtrans.cfg, computed with PROJ by
// tools/gen-selftest-cases.py) run through TransformPoint directly: every
// target line within the tolerance its block states.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "engine/Angles.h"
#include "engine/RouteTable.h"
#include "engine/TransformPoint.h"
#include "engine/Types.h"
#include "platform/NumberText.h"
#include "session/SelfTest.h"

namespace {

constexpr double kEarthRadius = 6378137.0;  // a sphere is close enough to measure millimetres

// Distance in metres between two results of the target's type; geographic
// values in radians.
double Distance(int type, double x1, double y1, double h1, double x2, double y2, double h2) {
  if (type == CT_BL) return std::hypot((x1 - x2) * kEarthRadius, (y1 - y2) * kEarthRadius * std::cos(x1));
  if (type == CT_XYZ) return std::hypot(x1 - x2, y1 - y2, h1 - h2);
  return std::hypot(x1 - x2, y1 - y2);
}

TEST(SelfTestCases, ShippedCasesAgreeWithProj) {
  ResetRouteTables();
  std::ifstream in(std::filesystem::path(KX_TEST_DATA_DIR) / ".." / ".." / "data" / "testtrans.cfg");
  ASSERT_TRUE(in) << "data/testtrans.cfg";
  TestLineRecord record, source;
  double tolerance = -1;
  bool inBlock = false, haveSource = false;
  int cases = 0, blocks = 0;
  std::string text;
  while (std::getline(in, text)) {
    if (text.rfind("// tolerance ", 0) == 0) {
      ASSERT_GT(kx::ParseDouble(std::string_view(text).substr(13), &tolerance), 0u) << text;
      continue;
    }
    if (text.empty() || text.rfind("//", 0) == 0) continue;
    if (text == "[START]") {
      ASSERT_GT(tolerance, 0) << "a block without a tolerance";
      inBlock = true;
      haveSource = false;
      ++blocks;
      continue;
    }
    if (text == "[END]") {
      inBlock = false;
      tolerance = -1;
      continue;
    }
    ASSERT_TRUE(inBlock) << text;
    ASSERT_EQ(ParseTestLine(CPlainString(text.c_str()), &record), 0) << text;
    if (record.kind == kTestLineSource) {
      source = record;
      haveSource = true;
      continue;
    }
    ASSERT_TRUE(haveSource) << text;
    double x = source.x, y = source.y, h = source.h;
    if (source.coordType == CT_BL) {
      x = AngleToRadians(x, AF_DDDMMSS);
      y = AngleToRadians(y, AF_DDDMMSS);
    }
    int zone = record.zone;
    ASSERT_EQ(TransformPoint(source.system, source.coordType, source.zoneWidth, record.system, record.coordType,
                             record.zoneWidth, source.zone, &zone, 0, &x, &y, &h, false),
              0)
        << text;
    double ex = record.x, ey = record.y;
    if (record.coordType == CT_BL) {
      ex = AngleToRadians(ex, AF_DDDMMSS);
      ey = AngleToRadians(ey, AF_DDDMMSS);
    }
    EXPECT_LT(Distance(record.coordType, x, y, h, ex, ey, record.h), tolerance)
        << source.label.c_str() << " -> " << text;
    EXPECT_NEAR(h, record.h, tolerance) << text;
    ++cases;
  }
  EXPECT_EQ(blocks, 11);
  EXPECT_GE(cases, 50);
  ResetRouteTables();
}

}  // namespace
