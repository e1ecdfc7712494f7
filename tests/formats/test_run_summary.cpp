// The run summary of the file's log: its lines in both languages, the reason
// of a failed write, and the counting point callback.
#include <gtest/gtest.h>

#include <cerrno>
#include <limits>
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
  // A run that made its output with failed points says it is partial.
  const std::string partial = "\nThe run finished with failures: 812 of 815 points transformed";
  EXPECT_EQ(Lines(s, false, 1), counts + partial);
  EXPECT_EQ(Lines(s, false, 0),
            "Трансформирани точки: 812\nНетрансформирани точки: 3\nНепреобразувани височини: 2\n"
            "Трансформацията завърши с грешки: трансформирани 812 от 815 точки");
  s.cutShort = true;
  EXPECT_EQ(Lines(s, false, 1), counts + partial + "\nThe run was cut short: the file is truncated");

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
  RunSummary one;  // one line: no plural
  one.linesRead = 1;
  one.Fail(RunReason::NoCoordinatesFormat);
  EXPECT_TRUE(
      Lines(one, true, 1).ends_with("\nThe run failed: no coordinates found in 1 line: check the field format"));
  EXPECT_TRUE(Lines(one, true, 0).ends_with("не са намерени координати в 1 ред: проверете формата на полетата"));

  // Every point failed and nothing else is known; a driver that wrote its
  // own reason, or none known: the counts alone.
  RunSummary all;
  all.pointsFailed = 4;
  EXPECT_TRUE(Lines(all, true, 1).ends_with("\nThe run failed: no point could be transformed"));
  all.pointsTransformed = 1;
  EXPECT_EQ(Lines(all, true, 1), "Points transformed: 1\nPoints failed: 4\nHeights not converted: 0");
  all.Fail(RunReason::Reported);
  EXPECT_EQ(Lines(all, true, 1), "Points transformed: 1\nPoints failed: 4\nHeights not converted: 0");
  // A shapefile run that stopped after more than 10 failed vertices said why
  // only above its counts: the driver's words end the log like any reason.
  all.reportedReason = CPlainString("More than 10 vertices failed");
  EXPECT_EQ(Lines(all, true, 1),
            "Points transformed: 1\nPoints failed: 4\nHeights not converted: 0\n"
            "The run failed: more than 10 vertices failed");
  all.reportedReason = CPlainString(u8"Неуспешни са повече от 10 върха"_cp);
  EXPECT_TRUE(Lines(all, true, 0).ends_with("\nТрансформацията е неуспешна: неуспешни са повече от 10 върха"));

  // No line gave a point and the lines hold angles with degree marks: the
  // reason names the format that reads them.
  RunSummary marked;
  marked.pointsFailed = 3;
  marked.Fail(RunReason::NoPointNamedLines);
  EXPECT_EQ(Lines(marked, true, 1).find("degree marks"), std::string::npos);
  marked.anglesMarked = true;
  EXPECT_TRUE(Lines(marked, true, 1)
                  .ends_with("choose a field format with \"File format...\"; the lines hold angles written with "
                             "degree marks (°): if they are latitudes and longitudes in degrees, minutes and seconds, "
                             "choose geographic input coordinates in the format DDD° ?M' ?S''.* (\"Transformation "
                             "settings\")"))
      << Lines(marked, true, 1);
  EXPECT_TRUE(Lines(marked, true, 0)
                  .ends_with("изберете географски входни координати във формат ГГГ° ?М' ?С''.* "
                             "(\"Трансформационни настройки\")"))
      << Lines(marked, true, 0);
  // Not for a reason of another kind.
  RunSummary written = marked;
  written.reason = RunReason::None;
  written.SetWriteError(std::error_code(EIO, std::generic_category()));
  EXPECT_TRUE(Lines(written, true, 1).ends_with("The run failed: writing the output failed"));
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

// A height of 0 (the formats' "no height") and heights that are not numbers
// were counted as converted, and a failed point said nothing of where it was
// or why: the row log counts them, names the first twenty failed points, and
// the run is partial only for what was there and did not move.
TEST(RunSummary, HeightsAndFailuresCountedHonestly) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    bool asked;
    double in, out;
    long long notConverted, zero;
    bool partial;
  };
  const Case cases[] = {
      {true, 0, 0, 1, 1, false},                                             // no height: counted, kept, not partial
      {false, 0, 0, 0, 0, false},                                            // no conversion asked: nothing to count
      {true, nan, nan, 1, 0, true},                                          // not a number
      {true, inf, inf, 1, 0, true},                                          // not finite
      {false, nan, nan, 0, 0, false},                                        // left alone, as asked
      {true, 512.3, -9999, 1, 0, true},                                      // the engine could not convert it
      {true, 512.3, 480.1, 0, 0, false}, {true, -9999, -9999, 0, 0, false},  // the point has no height at all
  };
  for (const Case& c : cases) {
    RunSummary s;
    s.heightsAsked = c.asked;
    s.CountPoint(0, c.in, c.out, false);
    EXPECT_EQ(s.pointsTransformed, 1);
    EXPECT_EQ(s.heightsNotConverted, c.notConverted) << c.in;
    EXPECT_EQ(s.heightsZero, c.zero) << c.in;
    EXPECT_EQ(s.Partial(), c.partial) << c.in;
  }

  // Each failure code gets its reason; twenty are named, all are counted.
  RunSummary s;
  const int results[] = {14, 15, 2, 4, 5, 1};
  const char* reasons[] = {"outside the source system's area",
                           "no parameter set for the point's zone",
                           "no route between the systems",
                           "outside the 1970 zone",
                           "outside the 1970 zone",
                           "a step of the transformation failed"};
  for (int line = 1; line <= 30; ++line) {
    s.place.AtLine(line, line % 2 ? 0 : 2);
    s.CountPoint(results[(line - 1) % 6], 0, 0, false);
  }
  s.place.AtEntity("LWPOLYLINE_WITH_A_VERY_LONG_NAME", "2A3F");
  s.CountFailure(PointWhy::CannotBeMoved);
  EXPECT_EQ(s.pointsFailed, 31);
  EXPECT_EQ(s.listedCount, RunSummary::kListed);
  const std::string text = Lines(s, true, 1);
  EXPECT_NE(text.find("Points not transformed as asked (the first 20):\n  line 1: " + std::string(reasons[0]) +
                      "\n  line 2, field 2: " + reasons[1] + "\n"),
            std::string::npos)
      << text;
  for (const char* why : reasons) EXPECT_NE(text.find(why), std::string::npos) << why;
  EXPECT_NE(text.find("  line 20, field 2: "), std::string::npos);
  EXPECT_EQ(text.find("line 21"), std::string::npos);
  EXPECT_EQ(text.find("LWPOLYLINE"), std::string::npos);  // past the twenty

  RunSummary one;
  one.pointsTransformed = 5;
  one.place.AtEntity("INSERT", "1F");
  one.CountFailure(PointWhy::CannotBeMoved);
  EXPECT_NE(Lines(one, false, 1).find("\n  INSERT, handle 1F: cannot be moved\n"), std::string::npos);
  EXPECT_NE(Lines(one, false, 0).find("\n  INSERT, идентификатор 1F: не може да бъде преместен\n"), std::string::npos);
  EXPECT_EQ(kx::Cp1251ToUtf8(PartialMarkText(one, 1).View()), "5 of 6");
  EXPECT_EQ(kx::Cp1251ToUtf8(PartialMarkText(one, 0).View()), "5 от 6");
}

// Lines of numbers that were not read as points were copied without a word:
// the log counts them and names the first three, and the run is partial.
TEST(RunSummary, LinesCopiedUnchangedAreSaid) {
  RunSummary s;
  s.pointsTransformed = 4;
  for (long long line : {3, 4, 5, 9}) s.CountCopiedLine(line);
  EXPECT_TRUE(s.Partial());
  EXPECT_EQ(Lines(s, false, 1),
            "Points transformed: 4\nPoints failed: 0\nHeights not converted: 0\n"
            "Lines copied unchanged: 4, first at lines 3, 4, 5\n"
            "The run finished with failures: 4 of 4 points transformed");
  EXPECT_EQ(kx::Cp1251ToUtf8(PartialMarkText(s, 1).View()), "4 lines copied");
  // One line: "1 lines copied, first at lines 2" was said.
  RunSummary one;
  one.pointsTransformed = 2;
  one.CountCopiedLine(2);
  EXPECT_NE(Lines(one, false, 1).find("\nLines copied unchanged: 1, at line 2\n"), std::string::npos);
  EXPECT_NE(Lines(one, false, 0).find("\nРедове, копирани без промяна: 1, на ред 2\n"), std::string::npos);

  RunSummary heights;
  heights.heightsAsked = true;
  for (double h : {0.0, 0.0, 100.0, 200.0}) heights.CountPoint(0, h, h == 100 ? -9999 : h + 40, false);
  EXPECT_EQ(kx::Cp1251ToUtf8(PartialMarkText(heights, 1).View()), "H 1 of 2");
  // A point without a height (-9999 as read) counts among neither.
  heights.CountPoint(0, -9999, -9999, false);
  EXPECT_EQ(kx::Cp1251ToUtf8(PartialMarkText(heights, 1).View()), "H 1 of 2");
  EXPECT_NE(
      Lines(heights, false, 1).find("Heights not converted: 3\n  of them with height 0 (no height), kept as 0: 2"),
      std::string::npos);
}

// Fault: a drawing whose 51 points all moved but whose arcs were rebuilt
// through three points showed a bare "51 of 51", which reads like a success
// without its mark. A mark whose counts are full says what fell short.
TEST(RunSummary, APartialMarkSaysWhatFellShort) {
  struct Case {
    long long moved, failed, heightsFailed, copied, arcs;
    const char* english;
    const char* bulgarian;
  };
  const Case cases[] = {
      {51, 0, 0, 0, 3, "51 of 51, arcs: 3", "51 от 51, дъги: 3"},
      {51, 2, 0, 0, 3, "51 of 53", "51 от 53"},
      {51, 0, 0, 4, 3, "4 lines copied", "4 реда копирани"},
      {51, 0, 0, 1, 0, "1 line copied", "1 ред копиран"},
      {51, 0, 2, 0, 3, "H 49 of 51", "H 49 от 51"},
  };
  for (const Case& c : cases) {
    RunSummary s;
    s.pointsTransformed = c.moved;
    s.pointsFailed = c.failed;
    s.heightsNotConverted = c.heightsFailed;
    for (long long i = 0; i < c.copied; ++i) s.CountCopiedLine(i + 1);
    s.arcsNotCircles = c.arcs;
    ASSERT_TRUE(s.Partial());
    EXPECT_EQ(kx::Cp1251ToUtf8(PartialMarkText(s, 1).View()), c.english);
    EXPECT_EQ(kx::Cp1251ToUtf8(PartialMarkText(s, 0).View()), c.bulgarian);
  }
}

}  // namespace
