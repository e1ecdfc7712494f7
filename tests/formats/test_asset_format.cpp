// ASSET point files: which lines are points, golden outputs with a fake point
// callback, failed points, the extent line and files that cannot be opened.
#include <gtest/gtest.h>

#include <string>

#include "common/FakePointCallback.h"
#include "common/TestUtil.h"
#include "formats/AssetFormat.h"

namespace {

CPlainString Text(const std::filesystem::path& p) { return CPlainString(p.string().c_str()); }

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

// ASSET lines with other than two trimmed numeric pieces were taken as points,
// and a piece that only started with a number gave a point from that number.
TEST(AssetFormat, WhichLinesArePoints) {
  struct Case {
    const char* line;
    AssetLine kind;
    double first, second;
  };
  const Case cases[] = {
      {"500000 4700000", AssetLine::Point, 500000, 4700000},
      {"  500000.5\t4700000.25   ", AssetLine::Point, 500000.5, 4700000.25},  // indented, tab, trailing blanks
      {"500000,5 4700000,75", AssetLine::Point, 500000.5, 4700000.75},        // decimal commas
      {"-12.5 +3", AssetLine::Point, -12.5, 3},
      {"5.0e5 4.7E+6", AssetLine::Point, 500000, 4700000},
      {"12abc 34", AssetLine::BadNumber, 0, 0},
      {"4720000.12.5 1", AssetLine::BadNumber, 0, 0},
      {"1 4720000,123,5", AssetLine::BadNumber, 0, 0},
      {"450000.5x 4700000", AssetLine::BadNumber, 0, 0},
      {"1 2e", AssetLine::BadNumber, 0, 0},
      {"1 1e999", AssetLine::BadNumber, 0, 0},
      // A date and a time are no point, as in point text; beside a number the
      // line is a malformed point, and so is a pair of packed angles written
      // with points, which no calendar holds.
      {"12.05.2024 08:15", AssetLine::Text, 0, 0},
      {"2024-05-12 08:15:33", AssetLine::Text, 0, 0},
      {"42.30.15 25.10.20", AssetLine::BadNumber, 0, 0},
      {"12.05.2024 4700000", AssetLine::BadNumber, 0, 0},
      {"1 +-2", AssetLine::Text, 0, 0},
      {"A1 4700000", AssetLine::Text, 0, 0},
      {"500000 x", AssetLine::Text, 0, 0},
      {"500000 nan", AssetLine::Text, 0, 0},
      {".5 1", AssetLine::Text, 0, 0},
      {"1 2 3", AssetLine::Text, 0, 0},
      {"1", AssetLine::Text, 0, 0},
      {"", AssetLine::Text, 0, 0},
      {" \t ", AssetLine::Text, 0, 0},
      {"1;2", AssetLine::Text, 0, 0},
  };
  std::string scratch;
  for (const Case& c : cases) {
    double a = -7, b = -7;
    EXPECT_EQ(ReadAssetLine(c.line, &a, &b), c.kind) << c.line;
    if (c.kind == AssetLine::Point) {
      EXPECT_EQ(a, c.first) << c.line;
      EXPECT_EQ(b, c.second) << c.line;
    } else {
      EXPECT_EQ(a, -7) << c.line;
    }
    EXPECT_EQ(ReadAssetPoint(c.line, &a, &b, &scratch), c.kind == AssetLine::Point) << c.line;
  }
}

// A line of two pieces that only start with numbers was transformed from the
// numbers at their start: it is a failed point, kept as read, counted, listed
// and logged; the points around it move.
TEST(AssetFormat, PieceNotWhollyANumberFailsItsPoint) {
  kxtest::TempDir dir;
  const auto input = dir / "in.txt";
  const auto output = dir / "out.txt";
  const auto log = dir / "log.txt";
  kxtest::WriteBytes(input, "1 2\n12abc 34\n4720000.12.5 450000\n3 4\n450000.5x 1\n");
  CASSETFormat asset;  // no callback: points are rewritten as read
  RunSummary summary;
  asset.summary = &summary;
  asset.logging = 1;
  asset.logFile = log;
  ASSERT_TRUE(asset.TransformFile(Text(input), Text(output), 0));
  EXPECT_EQ(kxtest::ReadBytes(output),
            "1.000 2.000\r\n12abc 34\r\n4720000.12.5 450000\r\n3.000 4.000\r\n"
            "450000.5x 1\r\n" +
                output.string() + " 1.000 3.000 2.000 4.000 out\r\n");
  EXPECT_EQ(summary.pointsTransformed, 2);
  EXPECT_EQ(summary.pointsFailed, 3);
  EXPECT_EQ(asset.failedCount, 3);
  ASSERT_EQ(summary.listedCount, 3);
  const long long lines[] = {2, 3, 5};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(summary.listed[i].place.kind, PointPlace::Kind::Line);
    EXPECT_EQ(summary.listed[i].place.number, lines[i]);
    EXPECT_EQ(summary.listed[i].why, PointWhy::NotANumber);
  }
  EXPECT_EQ(kxtest::ReadBytes(log), "Error in row 2\r\nError in row 3\r\nError in row 5\r\n");
}

// A failed ASSET point was not written as read, logged and counted.
TEST(AssetFormat, GoldenOutputAndLog) {
  kxtest::TempDir dir;
  const auto output = dir / "points_tr.txt";
  const auto log = dir / "LogFile.txt";
  kxtest::FakePointParams fake;
  CASSETFormat asset;
  asset.SetPointCallback(kxtest::FakePointCallback, &fake);
  asset.logging = 1;
  asset.logFile = log;
  ASSERT_TRUE(asset.TransformFile(Text(kxtest::DataPath("asset/points.txt")), Text(output), 0));

  const std::string expected =
      Replace(kxtest::ReadBytes(kxtest::DataPath("asset/points.out")), "@OUTPUT@", output.string());
  EXPECT_EQ(kxtest::ReadBytes(output), expected);
  EXPECT_EQ(kxtest::ReadBytes(log), "Error in row 4\r\nError in row 11\r\n");
  EXPECT_EQ(asset.lineCount, 13);
  EXPECT_EQ(asset.pointCount, 5);
  EXPECT_EQ(asset.failedCount, 2);
  EXPECT_EQ(fake.calls, 5);

  // Bulgarian log lines; logging off writes nothing.
  kxtest::WriteBytes(log, "");
  asset.english = 0;
  ASSERT_TRUE(asset.TransformFile(Text(kxtest::DataPath("asset/points.txt")), Text(output), 0));
  EXPECT_EQ(kxtest::ReadBytes(log), std::string(u8"Грешка в ред 4\r\nГрешка в ред 11\r\n"_cp));
  kxtest::WriteBytes(log, "");
  asset.logging = 0;
  ASSERT_TRUE(asset.TransformFile(Text(kxtest::DataPath("asset/points.txt")), Text(output), 0));
  EXPECT_EQ(kxtest::ReadBytes(log), "");
}

// Every point counted in the run's summary, the failed ones listed at their
// line with why: line 4 lies outside the area, line 11 fails in a step.
// ASSET runs listed no failed point.
TEST(AssetFormat, FailedPointsAreListedByLine) {
  kxtest::TempDir dir;
  kxtest::FakePointParams fake;
  RunSummary summary;
  CASSETFormat asset;
  asset.SetPointCallback(kxtest::FakePointCallback, &fake);
  asset.summary = &summary;
  ASSERT_TRUE(asset.TransformFile(Text(kxtest::DataPath("asset/points.txt")), Text(dir / "out.txt"), 0));
  EXPECT_EQ(summary.pointsTransformed, 3);
  EXPECT_EQ(summary.pointsFailed, 2);
  EXPECT_EQ(summary.heightsNotConverted, 0);
  const std::pair<long long, PointWhy> expected[] = {{4, PointWhy::Outside}, {11, PointWhy::StepFailed}};
  ASSERT_EQ(summary.listedCount, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(summary.listed[i].place.kind, PointPlace::Kind::Line);
    EXPECT_EQ(summary.listed[i].place.number, expected[i].first);
    EXPECT_EQ(summary.listed[i].why, expected[i].second);
  }
}

TEST(AssetFormat, FileWithoutPointsHasNoExtentLine) {
  kxtest::TempDir dir;
  const auto output = dir / "out.txt";
  kxtest::FakePointParams fake;
  CASSETFormat asset;
  asset.SetPointCallback(kxtest::FakePointCallback, &fake);
  ASSERT_TRUE(asset.TransformFile(Text(kxtest::DataPath("asset/nopoints.txt")), Text(output), 0));
  EXPECT_EQ(kxtest::ReadBytes(output), kxtest::ReadBytes(kxtest::DataPath("asset/nopoints.out")));
  EXPECT_FALSE(asset.hasExtent);
  EXPECT_EQ(fake.calls, 0);

  // Only failed points: copied, and still no extent line.
  const auto input = dir / "failed.txt";
  kxtest::WriteBytes(input, "1 2\n3 4\n");
  ASSERT_TRUE(asset.TransformFile(Text(input), Text(output), 0));
  EXPECT_EQ(kxtest::ReadBytes(output), "1 2\r\n3 4\r\n");
  EXPECT_EQ(asset.failedCount, 2);
}

TEST(AssetFormat, MarksAndEncodings) {
  kxtest::TempDir dir;
  const auto output = dir / "o.txt";
  CASSETFormat asset;  // no callback: points are rewritten as read
  const auto utf8 = dir / "utf8.txt";
  kxtest::WriteBytes(utf8, "\xEF\xBB\xBF\xD1\x82\xD0\xBE\xD1\x87\xD0\xBA\xD0\xB8\n1 2\n");
  ASSERT_TRUE(asset.TransformFile(Text(utf8), Text(output), 0));
  EXPECT_EQ(kxtest::ReadBytes(output), "\xEF\xBB\xBF\xD1\x82\xD0\xBE\xD1\x87\xD0\xBA\xD0\xB8\r\n1.000 2.000\r\n" +
                                           output.string() + " 1.000 1.000 2.000 2.000 o\r\n");

  const auto utf16 = dir / "utf16.txt";
  kxtest::WriteBytes(utf16, std::string("\xFF\xFE"
                                        "A\0 \0"
                                        "1\0 \0"
                                        "2\0\n\0"
                                        "3\0 \0"
                                        "4\0\r\0\n\0",
                                        24));
  ASSERT_TRUE(asset.TransformFile(Text(utf16), Text(output), 0));
  EXPECT_EQ(kxtest::ReadBytes(output), "A 1 2\r\n3.000 4.000\r\n" + output.string() + " 3.000 3.000 4.000 4.000 o\r\n");
}

// ASSET output was written in place, so a run that could not open its files spoiled an earlier one.
TEST(AssetFormat, FilesThatCannotBeOpenedLeaveTheOutputAlone) {
  kxtest::TempDir dir;
  const auto output = dir / "out.txt";
  kxtest::WriteBytes(output, "old");
  CASSETFormat asset;
  EXPECT_FALSE(asset.TransformFile(Text(dir / "missing.txt"), Text(output), 0));
  EXPECT_EQ(kxtest::ReadBytes(output), "old");
  EXPECT_FALSE(asset.TransformFile(Text(kxtest::DataPath("asset/points.txt")), Text(dir / "no" / "out.txt"), 0));
  EXPECT_FALSE(std::filesystem::exists(dir / "no"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary file left
}

TEST(AssetFormat, ExtentLine) {
  EXPECT_EQ(AssetExtentLine("D:\\x\\pts.txt", 1, 2.5, -3, 4.25), "D:\\x\\pts.txt 1.000 2.500 -3.000 4.250 pts\r\n");
  EXPECT_EQ(AssetExtentLine("/a.b/c/pts.tar.gz", 0, 0, 0, 0), "/a.b/c/pts.tar.gz 0.000 0.000 0.000 0.000 pts.tar\r\n");
  // A file name without '.' gives an empty last field, whatever the folders hold.
  EXPECT_EQ(AssetExtentLine("D:\\x.y\\pts", 0, 0, 0, 0), "D:\\x.y\\pts 0.000 0.000 0.000 0.000 \r\n");

  kxtest::TempDir dir;
  const auto file = dir / "e.txt";
  kxtest::WriteBytes(file, "1 2\r\n");
  EXPECT_EQ(AppendAssetExtent(Text(file), 1, 1, 2, 2), 0);
  EXPECT_EQ(kxtest::ReadBytes(file), "1 2\r\n" + file.string() + " 1.000 1.000 2.000 2.000 e\r\n");
  EXPECT_EQ(AppendAssetExtent(Text(dir / "no" / "e.txt"), 1, 1, 2, 2), 5);
}

}  // namespace
