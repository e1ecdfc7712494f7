// Log files: program text written as UTF-8 with CR LF line ends through one
// buffered stream, other writers of the same file keeping their order, and
// the trace lines' numbers with exactly the digits of the C library's
// "%.*f".
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "platform/Cp1251.h"
#include "platform/LogWriter.h"
#include "platform/PlainString.h"

namespace fs = std::filesystem;

namespace {

std::string Libc(double v, int decimals) {
  char buf[512];
  const int n = std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return std::string(buf, static_cast<std::size_t>(n));
}

std::string Exact(double v, int decimals) {
  char buf[512];
  return std::string(buf, kx::FormatFixedExact(buf, sizeof buf, v, decimals));
}

// Failures reported with the value in hexadecimal, at most 20 of them.
int CompareWithLibc(const std::vector<double>& values, const std::vector<int>& decimals) {
  int failures = 0;
  for (double v : values)
    for (int d : decimals) {
      const std::string got = Exact(v, d), want = Libc(v, d);
      if (got == want) continue;
      if (++failures <= 20) ADD_FAILURE() << std::hexfloat << v << " with " << d << ": " << got << ", libc " << want;
    }
  return failures;
}

TEST(FixedExact, EqualsTheCLibraryOnAwkwardValues) {
  kxtest::CLocaleScope c;
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> values = {0.0, -0.0, 0.5, 1.5, 2.5, 3.5, -2.5, 0.125, 0.375, 1.005, 2.675, 0.045,
                                // the ends of the integer path: 2^-9 and 2^53, and beside them
                                0x1p-9, std::nextafter(0x1p-9, 0.0), std::nextafter(0x1p-9, 1.0), 0x1p53,
                                std::nextafter(0x1p53, 0.0), 0x1p52 + 0.5, 0x1p52 - 0.5,
                                // coordinates and heights as read from point files
                                4649559.0, 4793220.46387, 5354406.83451, 8608592.0, 4730046.052204, 475013.998,
                                -4650000.123, 2788.999, 106.621, 0.001,
                                // decimals that carry into the whole part
                                999999.99999999999999, 9.9999999999999, 0.99999999999999999, 1e-300, 1e300,
                                std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(), inf,
                                -inf};
  // Exact ties for each count of decimals (odd multiples of 2^-(d+1)) and
  // their neighbours.
  for (int d = 0; d <= 20; ++d)
    for (double odd : {1.0, 3.0, 5.0, 1023.0, 12345679.0, 0x1p40 + 1}) {
      const double tie = std::ldexp(odd, -(d + 1));
      for (double v : {tie, std::nextafter(tie, 0.0), std::nextafter(tie, inf)}) {
        values.push_back(v);
        values.push_back(-v);
      }
    }
  EXPECT_EQ(CompareWithLibc(values, {0, 1, 2, 3, 9, 10, 11, 17, 19, 20, 21, 40, 60}), 0);
}

TEST(FixedExact, EqualsTheCLibraryOverRandomCoordinates) {
  kxtest::CLocaleScope c;
  std::mt19937_64 random(20261212);
  std::uniform_real_distribution<double> northing(4.4e6, 4.9e6), easting(2e5, 9.7e6), small(0.0, 4000.0);
  std::uniform_int_distribution<long long> millimetres(0, 9'999'999'999LL);
  std::vector<double> values;
  for (int i = 0; i < 20000; ++i) {
    values.push_back(northing(random));
    values.push_back(easting(random));
    values.push_back(small(random));
    values.push_back(static_cast<double>(millimetres(random)) / 1000.0);  // read from text with 3 decimals
  }
  EXPECT_EQ(CompareWithLibc(values, {3, 20}), 0);
}

TEST(FixedExact, ABufferTooSmallGivesNothing) {
  char buf[8];
  EXPECT_EQ(kx::FormatFixedExact(buf, sizeof buf, 4649559.5, 3), 0u);
  EXPECT_EQ(kx::FormatFixedExact(buf, sizeof buf, 1e300, 3), 0u);
  EXPECT_EQ(kx::FormatFixedExact(buf, sizeof buf, 12.5, 3), 6u);
}

TEST(LogWriter, WritesProgramTextAsUtf8WithWindowsLineEnds) {
  kxtest::TempDir dir;
  const auto path = dir / "log.txt";
  struct Case {
    const char* what;
    std::vector<std::string> pieces;  // written one after another; a leading '\x01' marks UTF-8 text
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"Bulgarian program text", {u8"Край на трансформацията\n"_cp}, "Край на трансформацията\r\n"},
      {"a CR LF already there", {"a\r\nb\n"}, "a\r\nb\r\n"},
      {"CR at the end of one piece, LF at the start of the next", {"a\r", "\nb"}, "a\r\nb"},
      {"a lone LF first", {"\n"}, "\r\n"},
      {"UTF-8 names kept as they are", {"\x01Точка 1\n", u8"Точка 2\n"_cp}, "Точка 1\r\nТочка 2\r\n"},
      {"signs outside the letters", {"\xB0\x93\x94\x96\x88"}, "°“”–€"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kx::LogWriter log;
    ASSERT_TRUE(log.Open(path, false));
    for (const std::string& piece : c.pieces) {
      if (!piece.empty() && piece[0] == '\x01')
        log.WriteUtf8(std::string_view(piece).substr(1));
      else
        log.Write(piece);
    }
    ASSERT_TRUE(log.Close());
    EXPECT_EQ(kxtest::ReadBytes(path), c.expected);
  }
}

TEST(LogWriter, OtherWritersOfAnOpenLogKeepTheirOrder) {
  kxtest::TempDir dir;
  const auto path = dir / "LogFile.txt";
  kxtest::WriteBytes(path, "start\r\n");
  {
    kx::LogWriter run;
    ASSERT_TRUE(run.Open(path, true));
    run.Write("point 1\n");
    // The engine and the file driver write the same log during the run.
    EXPECT_EQ(kx::AppendToLog(path, u8"Точност"_cp, "\n"), 0);
    EXPECT_EQ(WriteTextToFile(path, CPlainString("accuracy"), true), 0);
    run.Write("point 2\n");
    // A text longer than the writer's buffer goes whole, in its place.
    run.Write(std::string(200000, 'x') + "\n");
    ASSERT_TRUE(run.Close());
  }
  EXPECT_EQ(kx::AppendToLog(path, "exit", "\n"), 0);
  EXPECT_EQ(kxtest::ReadBytes(path),
            "start\r\npoint 1\r\nТочност\r\naccuracy\r\npoint 2\r\n" + std::string(200000, 'x') + "\r\nexit\r\n");
}

// Guards a fault: the program log grew without end (a few runs of a million
// points left 2.7 GB). Past its bound it begins anew at a line end and keeps
// the part before as one older file; other logs are not bounded.
TEST(LogWriter, TheBoundedLogBeginsAnewAndKeepsOneOlderFile) {
  kxtest::TempDir dir;
  const auto path = dir / "LogFile.txt";
  const auto old = dir / "LogFile.old.txt";
  EXPECT_EQ(kx::OldLogPath(path), old);
  EXPECT_EQ(kx::OldLogPath(dir / "program.log"), dir / "program.old.log");
  struct Case {
    const char* what;
    std::uintmax_t limit;
    bool oneWriter;  // one writer for every line, else a text each time (AppendToLog)
    int lines;
  };
  const Case cases[] = {
      {"lines appended one at a time", 1000, false, 200},
      {"a run's writer past its buffer", 100000, true, 20000},
      {"a writer that rotates more than once", 70000, true, 40000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(path);
    fs::remove(old);
    kx::BoundLog(path, c.limit);
    EXPECT_EQ(kx::LogBound(dir / "." / "LogFile.txt"), c.limit);
    EXPECT_EQ(kx::LogBound(dir / "other.log"), 0u);
    std::string all;
    {
      kx::LogWriter run;
      if (c.oneWriter) {
        ASSERT_TRUE(run.Open(path, true));
      }
      for (int i = 0; i < c.lines; ++i) {
        const std::string line = "point " + std::to_string(i) + " 4700000.000 8500000.000 100.000\n";
        if (c.oneWriter) {
          run.Write(line);
        } else {
          ASSERT_EQ(kx::AppendToLog(path, line), 0);
        }
        all += line.substr(0, line.size() - 1) + "\r\n";
      }
      ASSERT_TRUE(run.Close());
    }
    kx::BoundLog({}, 0);
    const std::string now = kxtest::ReadBytes(path), before = kxtest::ReadBytes(old);
    // Each file at most its bound and a buffer beyond it, the new one holding
    // the last lines; together they end the log, whole lines only.
    EXPECT_LE(now.size(), c.limit + (1u << 16));
    EXPECT_LE(before.size(), c.limit + (c.oneWriter ? 0u : 200u));
    ASSERT_FALSE(before.empty());
    ASSERT_LT(before.size() + now.size(), all.size());
    EXPECT_EQ(all.substr(all.size() - before.size() - now.size()), before + now);
    EXPECT_EQ(before.rfind("point ", 0), 0u);
    EXPECT_EQ(now.rfind("point ", 0), 0u);
  }
  // Without a bound nothing moves aside.
  fs::remove(old);
  const std::string big(5000, 'x');
  for (int i = 0; i < 3; ++i) ASSERT_EQ(kx::AppendToLog(path, big, "\n"), 0);
  EXPECT_FALSE(fs::exists(old));
}

TEST(LogWriter, AFileThatCannotBeOpenedIsReported) {
  kxtest::TempDir dir;
  kx::LogWriter log;
  EXPECT_FALSE(log.Open(dir / "missing" / "log.txt", true));
  log.Write("nothing\n");  // ignored
  EXPECT_EQ(kx::AppendToLog(dir / "missing" / "log.txt", "x"), 5);
  EXPECT_EQ(kx::RewriteLog(dir / "missing" / "log.txt", "x"), 5);
}

}  // namespace
