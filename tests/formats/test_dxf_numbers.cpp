// DXF group values are numbers only when they are wholly numbers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/FakePointCallback.h"
#include "common/TestUtil.h"
#include "formats/DxfRules.h"
#include "formats/DxfTransformer.h"

namespace fs = std::filesystem;

namespace {

// A value that only started with a number was read as that number: a
// coordinate 4720000.12.5 moved as 4720000.12.
TEST(DxfNumbers, ValuesAreReadWholeOrRefused) {
  const struct {
    const char* text;
    bool number;
    double value;
  } cases[] = {
      {"4720000.125", true, 4720000.125},
      {"+5.5E+3", true, 5500},
      {"-1e-2", true, -0.01},
      {"4720000,5", true, 4720000.5},
      {".5", true, 0.5},
      {"5.", true, 5},
      {"4720000.12.5", false, 0},
      {"4720000,123,5", false, 0},
      {"450000.5x", false, 0},
      {"1e", false, 0},
      {"1e999", false, 0},
      {"nan", false, 0},
      {"-inf", false, 0},
      {"0x1p3", false, 0},
      {"1 2", false, 0},
      {"", false, 0},
  };
  for (const auto& c : cases) {
    double v = -7;
    EXPECT_EQ(dxfrules::ParseNumber(c.text, &v), c.number) << c.text;
    EXPECT_DOUBLE_EQ(v, c.value) << c.text;
  }
}

// A point whose X or Y group is not wholly a number is left as read, logged
// at the group that ends it, counted as failed and named as not a number; the
// points around it still move.
TEST(DxfNumbers, PointWithABadNumberIsLeftAsRead) {
  for (const char* bad : {"5050.12.5", "5050,123,5", "5050.5x", "nan", "1e999"}) {
    SCOPED_TRACE(bad);
    kxtest::TempDir dir;
    const std::string in = std::string("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n") + "  0\r\nPOINT\r\n 10\r\n" + bad +
                           "\r\n 20\r\n6050.0\r\n" +                                    // logged at row 12
                           "  0\r\nPOINT\r\n 10\r\n5050.0\r\n 20\r\n" + bad + "\r\n" +  // logged at row 18
                           "  0\r\nPOINT\r\n 10\r\n 5050.0 \r\n 20\r\n6050.0\r\n" +     // moves
                           "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    kxtest::WriteBytes(dir / "in.dxf", in);
    kxtest::FakePointParams fake;
    DxfTransformer t;
    t.SetPointCallback(kxtest::FakePointCallback, &fake);
    t.settings.logging = 1;
    t.settings.logFile = dir / "log.txt";
    ASSERT_EQ(t.TransformDxfFile(CPlainString((dir / "in.dxf").string()), CPlainString((dir / "out.dxf").string()), 0),
              1);
    EXPECT_EQ(t.Result().pointsMoved, 1);
    EXPECT_EQ(t.Result().pointsLeft, 2);
    const RunSummary& summary = t.Result().summary;
    EXPECT_EQ(summary.pointsFailed, 2);
    ASSERT_EQ(summary.listedCount, 2);
    EXPECT_EQ(summary.listed[0].why, PointWhy::NotANumber);
    EXPECT_EQ(summary.listed[1].why, PointWhy::NotANumber);
    const std::string out = kxtest::ReadBytes(dir / "out.dxf");
    const std::size_t good = in.find(" 5050.0 ");
    EXPECT_EQ(out.substr(0, good), in.substr(0, good));
    EXPECT_EQ(out.substr(good), "5150.500\r\n 20\r\n6250.250\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");  // moved
    const std::string log = kxtest::ReadBytes(dir / "log.txt");
    EXPECT_NE(log.find("Row 12:Coordinates are not numbers"), std::string::npos) << log;
    EXPECT_NE(log.find("Row 18:Coordinates are not numbers"), std::string::npos) << log;
  }
}

}  // namespace
