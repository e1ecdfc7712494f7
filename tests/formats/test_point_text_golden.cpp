// Regression guard for the point text file path (reading lines, splitting,
// parsing and formatting numbers, writing): a sample file of numbers of every
// length and magnitude, exact halfway values, decimal commas, long digit
// strings and rows that are not points goes through the transformer with a
// fixed arithmetic callback in several settings, and every output (and the
// program log with its 20-decimal start lines) must be byte for byte the
// stored one. The stored files were written by the code before the file path
// was made faster; the sample itself comes from
//   python3 tests/data/golden/make_point_sample.py > tests/data/golden/point-sample.txt
// To write the outputs anew (only when an output is meant to change):
//   KX_WRITE_GOLDEN=$PWD/tests/data/golden build/bin/tests_formats --gtest_filter='PointTextGolden.*'
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "common/TestUtil.h"
#include "engine/Types.h"
#include "formats/TextFileTransformer.h"
#include "platform/FilePath.h"

namespace {

// A product rounded on its own: the map below must give the same bits in a
// build that would fuse it with the following addition.
double Product(double a, double b) {
  volatile double p = a * b;
  return p;
}

// Points far from the origin move by a fixed affine map, so that every digit
// of the written numbers carries information; small values are written as
// read (exact halfway cases). x of 13 or -5 fails, a height of 999 is lost.
int GoldenCallback(double* x, double* y, double* h, void*) {
  if (*x == 13 || *x == -5) {
    *x = *y = -1;
    if (*h != 0) *h = -1;
    return 14;
  }
  if (*h == 999) {
    *h = -9999;
    return 0;
  }
  if (std::fabs(*x) >= 1000) {
    const double x0 = *x, y0 = *y;
    *x = Product(x0, 1.0000012345678901) + Product(y0, 3.1415926e-6) + 0.123456789;
    *y = Product(y0, 0.9999987654321) - Product(x0, 2.7182818e-6) - 0.987654321;
    *h = Product(*h, 1.0000101) + 0.0123456;
  }
  return 0;
}

struct Setting {
  const char* name;
  bool formatted;
  int sourceType, inputAngles, targetType, outputAngles;
  int decimals;  // the setting, of metres; the names give the decimals written
  bool log;
};

constexpr Setting kSettings[] = {
    {"utm3", false, CT_XY, AF_DDD, CT_UTM, AF_DDD, 3, true},
    {"xy0", false, CT_XY, AF_DDD, CT_XY, AF_DDD, 0, false},
    {"xyz9", false, CT_XY, AF_DDD, CT_XYZ, AF_DDD, 9, false},
    {"xy14", false, CT_XY, AF_DDD, CT_XY, AF_DDD, 14, false},
    {"bl-ddd9", false, CT_XY, AF_DDD, CT_BL, AF_DDD, 3, false},          // 9 of degrees
    {"bl-dms4", false, CT_XY, AF_DDD, CT_BL, AF_DMS_SYMBOLS, 2, false},  // 4 of seconds
    {"dms-in", false, CT_BL, AF_DMS_SYMBOLS, CT_XY, AF_DDD, 3, false},
    {"fmt4", true, CT_XY, AF_DDD, CT_XY, AF_DDD, 4, false},
};

// The log without the run's own paths.
std::string WithoutPaths(std::string log, const std::string& in, const std::string& out) {
  for (const auto& [path, mark] : {std::pair{in, std::string("IN")}, std::pair{out, std::string("OUT")}})
    for (std::size_t at = 0; (at = log.find(path, at)) != std::string::npos; at += mark.size())
      log.replace(at, path.size(), mark);
  return log;
}

// Empty when equal; otherwise the first line that differs, both ways.
std::string FirstDifference(const std::string& now, const std::string& stored) {
  if (now == stored) return {};
  std::size_t at = 0;
  while (at < now.size() && at < stored.size() && now[at] == stored[at]) ++at;
  const std::size_t start = now.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t from = start == std::string::npos ? 0 : start + 1;
  auto line = [from](const std::string& s) { return s.substr(from, s.find('\n', from) - from); };
  return "byte " + std::to_string(at) + "\nnow:    " + line(now) + "\nstored: " + line(stored);
}

TEST(PointTextGolden, SampleOutputsAreTheStoredOnes) {
  const char* write = std::getenv("KX_WRITE_GOLDEN");
  kxtest::TempDir dir;
  const auto in = kxtest::DataPath("golden/point-sample.txt");
  for (const Setting& s : kSettings) {
    SCOPED_TRACE(s.name);
    TextFileTransformer t;
    t.settings.sourceCoordType = s.sourceType;
    t.settings.inputAngleFormat = s.inputAngles;
    t.settings.targetCoordType = s.targetType;
    t.settings.outputAngleFormat = s.outputAngles;
    t.settings.decimals = s.decimals;
    SetPointCallback(t, GoldenCallback, nullptr);
    const auto out = dir / (std::string(s.name) + ".out");
    const auto log = dir / "log.txt";
    t.settings.logging = s.log;
    t.settings.logFile = log;
    if (s.formatted) {
      t.settings.fieldFormat.tab = 1;
      t.settings.fieldFormat.space = 1;
      for (FieldType type : {FT_TEXT, FT_X, FT_Y, FT_H})
        AddFieldDef(t.settings.fieldFormat, FieldDef{type, "", 0, 0, 0});
      SetFieldFormatDefined(t.settings.fieldFormat, 1);
    }
    const CPlainString inText(kx::TextFromPath(in)), outText(kx::TextFromPath(out));
    ASSERT_TRUE(s.formatted ? TransformFormattedFile(t, inText, outText) : TransformColumnFile(t, inText, outText));
    const std::string output = kxtest::ReadBytes(out);
    const std::string logText = s.log ? WithoutPaths(kxtest::ReadBytes(log), in.string(), out.string()) : "";
    const std::string stem = std::string("golden/point-sample.") + s.name;
    if (write) {
      const std::filesystem::path folder(write);
      kxtest::WriteBytes(folder / (std::string("point-sample.") + s.name + ".out"), output);
      if (s.log) kxtest::WriteBytes(folder / (std::string("point-sample.") + s.name + ".log"), logText);
      continue;
    }
    EXPECT_EQ(FirstDifference(output, kxtest::ReadBytes(kxtest::DataPath(stem + ".out"))), "");
    if (s.log) {
      EXPECT_EQ(FirstDifference(logText, kxtest::ReadBytes(kxtest::DataPath(stem + ".log"))), "");
    }
    EXPECT_GT(t.result.pointsTransformed, s.sourceType == CT_BL ? 30 : 800);
  }
  if (write) GTEST_SKIP() << "written into " << write;
}

}  // namespace
