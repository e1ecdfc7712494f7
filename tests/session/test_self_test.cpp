// The self-test's case lines and its run over a case file with a fake
// transformation: the result file byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "engine/Types.h"
#include "session/SelfTest.h"

namespace {

TEST(ParseTestLine, Lines) {
  struct Case {
    const char* line;
    int result;
    const char* label;
    int kind, system, type, width, zone, heightSystem;
    double x, y, h;
  };
  // Every case starts from the record below; a rejected or short line keeps
  // what it did not reach.
  const TestLineRecord start{"P", 9, CS_1970, CT_XY, ZW_3DEGREE, 5, HS_EVRF2007, 11, 22, 33};
  const Case cases[] = {
      {"S1 ETRS89 CT_BL ZW_UNKNOWN NO_VALUE HS_WGS 424130.5 231800,25 600", 0, "S1", 1, CS_ETRS89, CT_BL, ZW_UNKNOWN,
       NO_VALUE, HS_WGS, 424130.5, 231800.25, 600},
      {"s2\tBGS2005   ct_utm\t\tzw_6degree 35 hs_baltic 4700000 500000 -1.5 more tokens", 0, "s2", 1, CS_BGS2005,
       CT_UTM, ZW_6DEGREE, 35, HS_BALTIC, 4700000, 500000, -1.5},
      {"TS3 1942/83 CT_XY ZW_6DEGREE 27 HS_EVRF2000 4700000 5500000 0", 0, "TS3", 5, CS_1942_83, CT_XY, ZW_6DEGREE, 27,
       HS_EVRF2000, 4700000, 5500000, 0},
      {"Tx BGSLAMBERT CT_CAD", 0, "Tx", 6, CS_BGSLAMBERT, CT_CAD, ZW_3DEGREE, 5, HS_EVRF2007, 11, 22, 33},
      {"tS AEC CT_XYZ ZW_UNKNOWN abc HS_UNKNOWN 1 2", 0, "tS", 5, CS_AEC, CT_XYZ, ZW_UNKNOWN, 0, HS_UNKNOWN, 1, 2, 33},
      {"T ", -1, "T", 6, CS_1970, CT_XY, ZW_3DEGREE, 5, HS_EVRF2007, 11, 22, 33},  // an empty second token
      {"X1 ETRS89 CT_BL", -1, "P", 9, CS_1970, CT_XY, ZW_3DEGREE, 5, HS_EVRF2007, 11, 22, 33},
      {" S1 ETRS89", -1, "P", 9, CS_1970, CT_XY, ZW_3DEGREE, 5, HS_EVRF2007, 11, 22, 33},
      {"S1 etrs89 CT_BL", -1, "S1", 1, CS_1970, CT_XY, ZW_3DEGREE, 5, HS_EVRF2007, 11, 22, 33},
      {"S1 UNKNOWN CT_BL", -1, "S1", 1, CS_1970, CT_XY, ZW_3DEGREE, 5, HS_EVRF2007, 11, 22, 33},
      {"S1 OTHER CT_GEO", -1, "S1", 1, CS_OTHER, CT_XY, ZW_3DEGREE, 5, HS_EVRF2007, 11, 22, 33},
      {"S1 SOFIA CT_XY ZW_9", -1, "S1", 1, CS_SOFIA, CT_XY, ZW_3DEGREE, 5, HS_EVRF2007, 11, 22, 33},
      {"S1 SOFIA CT_XY ZW_3DEGREE 9 HS_NONE", -1, "S1", 1, CS_SOFIA, CT_XY, ZW_3DEGREE, 9, HS_EVRF2007, 11, 22, 33},
      {"S1 1930 CT_XY ZW_3DEGREE 24 HS_BALTIC 0 500000 1", -1, "S1", 1, CS_1930, CT_XY, ZW_3DEGREE, 24, HS_BALTIC, 11,
       22, 33},
      {"S1 1930 CT_XY ZW_3DEGREE 24 HS_BALTIC 4700000 x 1", -1, "S1", 1, CS_1930, CT_XY, ZW_3DEGREE, 24, HS_BALTIC,
       4700000, 22, 33},
  };
  for (const Case& c : cases) {
    TestLineRecord r = start;
    EXPECT_EQ(ParseTestLine(c.line, &r), c.result) << c.line;
    EXPECT_STREQ(r.label.c_str(), c.label) << c.line;
    EXPECT_EQ(r.kind, c.kind) << c.line;
    EXPECT_EQ(r.system, c.system) << c.line;
    EXPECT_EQ(r.coordType, c.type) << c.line;
    EXPECT_EQ(r.zoneWidth, c.width) << c.line;
    EXPECT_EQ(r.zone, c.zone) << c.line;
    EXPECT_EQ(r.heightSystem, c.heightSystem) << c.line;
    EXPECT_EQ(r.x, c.x) << c.line;
    EXPECT_EQ(r.y, c.y) << c.line;
    EXPECT_EQ(r.h, c.h) << c.line;
  }
  EXPECT_EQ(ParseTestLine("S1 ETRS89", nullptr), -1);
}

struct Call {
  std::string source, target;
  int targetZone, targetHeight;
};

void FakeTransform(const TestLineRecord& source, const TestLineRecord& target, double* x, double* y, double* h,
                   void* data) {
  static_cast<std::vector<Call>*>(data)->push_back(
      {source.label.c_str(), target.label.c_str(), target.zone, target.heightSystem});
  *x += 10;
  *y += 20;
  *h += 0.5;
}

// Self-test lines were read in pieces, so a 300-character line was cut.
TEST(SelfTestRun, ResultFile) {
  kxtest::TempDir dir;
  const auto result = dir / "testresult.txt";
  kxtest::WriteBytes(result, "an earlier run\r\n");
  std::vector<Call> calls;
  ASSERT_TRUE(RunSelfTestFile(kxtest::DataPath("selftest/cases.cfg"), result, FakeTransform, &calls));
  EXPECT_EQ(kxtest::ReadBytes(result), kxtest::ReadBytes(kxtest::DataPath("selftest/cases-result.txt")));
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].target, "T1");
  EXPECT_EQ(calls[0].targetZone, 35);
  EXPECT_EQ(calls[2].target, "T3");
  EXPECT_EQ(calls[2].targetZone, NO_VALUE);  // kept from the rejected line before it
  EXPECT_EQ(calls[3].source, "S" + std::string(299, 'x'));
  EXPECT_EQ(calls[3].targetHeight, HS_WGS);
}

TEST(SelfTestRun, FilesThatCannotBeOpened) {
  kxtest::TempDir dir;
  const auto result = dir / "testresult.txt";
  std::vector<Call> calls;
  EXPECT_FALSE(RunSelfTestFile(dir / "missing.cfg", result, FakeTransform, &calls));
  EXPECT_EQ(kxtest::ReadBytes(result), "Test coordinate transformation\r\n");
  EXPECT_FALSE(
      RunSelfTestFile(kxtest::DataPath("selftest/cases.cfg"), dir / "no" / "testresult.txt", FakeTransform, &calls));
  EXPECT_TRUE(calls.empty());
}

}  // namespace
