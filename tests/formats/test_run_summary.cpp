// The run summary of the file's log: its lines in both languages, the reason
// of a failed write, and the counting point callback.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "formats/PointCallback.h"
#include "formats/RunSummary.h"
#include "platform/Cp1251.h"

namespace {

std::string Lines(const RunSummary& s, bool failed, int engbul) {
  return kx::Cp1251ToUtf8(RunSummaryText(s, failed, engbul).View());
}

// The file's own log did not end with the counts and the reason a run failed or stopped.
TEST(RunSummary, LinesOfSuccessesAndFailures) {
  RunSummary s;
  s.pointsTransformed = 812;
  s.pointsFailed = 3;
  s.heightsNotConverted = 2;
  const std::string counts = "Points transformed: 812\nPoints failed: 3\nHeights not converted: 2";
  EXPECT_EQ(Lines(s, false, 1), counts);
  EXPECT_EQ(Lines(s, false, 0), "Трансформирани точки: 812\nНетрансформирани точки: 3\nНепреобразувани височини: 2");
  s.cutShort = true;
  EXPECT_EQ(Lines(s, false, 1), counts + "\nThe run was cut short: the file is truncated");

  struct Case {
    std::error_code error;
    const char* english;
    const char* bulgarian;
  };
  const Case writes[] = {
      {std::error_code(ENOSPC, std::generic_category()), "the disk is full", "дискът е пълен"},
      {std::error_code(EIO, std::generic_category()), "writing the output failed",
       "записът на изходния файл е неуспешен"},
  };
  for (const Case& c : writes) {
    RunSummary w = s;
    w.SetWriteError(c.error);
    EXPECT_EQ(Lines(w, true, 1), counts + "\nThe run failed: " + c.english);
    EXPECT_TRUE(Lines(w, true, 0).ends_with(std::string("\nТрансформацията е неуспешна: ") + c.bulgarian));
  }

  RunSummary lines;
  lines.linesRead = 815;
  lines.Fail(RunReason::NoCoordinates);
  lines.Fail(RunReason::BinaryInput);  // the first reason stays
  EXPECT_TRUE(
      Lines(lines, true, 1).ends_with("\nThe run failed: no coordinates found in 815 lines: choose a field format"));

  // Every point failed and nothing else is known; a driver that wrote its
  // own reason, or none known: the counts alone.
  RunSummary all;
  all.pointsFailed = 4;
  EXPECT_TRUE(Lines(all, true, 1).ends_with("\nThe run failed: no point could be transformed"));
  all.pointsTransformed = 1;
  EXPECT_EQ(Lines(all, true, 1), "Points transformed: 1\nPoints failed: 4\nHeights not converted: 0");
  all.Fail(RunReason::Reported);
  EXPECT_EQ(Lines(all, true, 1), "Points transformed: 1\nPoints failed: 4\nHeights not converted: 0");
}

int Stand(double* x, double* y, double* h, void*) {
  if (*x < 0) return 14;
  *y += 1;
  if (*h == 5) *h = -9999;  // the height could not be converted
  return 0;
}

// The file's own log had no counts of the points transformed, failed and without a height.
TEST(RunSummary, CountingCallbackPassesResultsOn) {
  RunSummary s;
  PointCounter counter{Stand, nullptr, &s};
  struct Point {
    double x, h;
    int result;
  };
  const Point points[] = {{1, 0, 0}, {-1, 0, 14}, {2, 5, 0}, {3, -9999, 0}};
  for (const Point& p : points) {
    double x = p.x, y = 0, h = p.h;
    EXPECT_EQ(CountingPointCallback(&x, &y, &h, &counter), p.result);
  }
  EXPECT_EQ(s.pointsTransformed, 3);
  EXPECT_EQ(s.pointsFailed, 1);
  // A height missing before the call is no height that failed.
  EXPECT_EQ(s.heightsNotConverted, 1);

  // Where 10 keeps the position it is a point without its height.
  RunSummary ten;
  PointCounter keeps{[](double*, double*, double*, void*) { return 10; }, nullptr, &ten, true};
  double x = 1, y = 2, h = 3;
  EXPECT_EQ(CountingPointCallback(&x, &y, &h, &keeps), 10);
  EXPECT_EQ(ten.pointsTransformed, 1);
  EXPECT_EQ(ten.heightsNotConverted, 1);
  keeps.tenKeepsPosition = false;
  EXPECT_EQ(CountingPointCallback(&x, &y, &h, &keeps), 10);
  EXPECT_EQ(ten.pointsFailed, 1);
}

}  // namespace
