// GPS survey reports: the rich-text word reader, the point walk over the
// fixture reports (made by tools/make-gps-reports.py) and whole runs with a
// stand-in point routine.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "engine/Angles.h"
#include "engine/Types.h"
#include "formats/AshteckParser.h"
#include "formats/GpsReport.h"
#include "formats/PointCallback.h"
#include "platform/NumberText.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> TokensOf(const std::string& rtf) {
  CAshteckParser p;
  AshteckTokenReader r(p);
  std::size_t start = 0;
  for (;;) {
    std::size_t nl = rtf.find('\n', start);
    r.Feed(std::string_view(rtf).substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    r.FileLineEnd();
    start = nl + 1;
  }
  r.Finish();
  std::vector<std::string> out;
  for (const CPlainString& t : p.Tokens) out.emplace_back(t.c_str());
  return out;
}

struct ExpectedPoint {
  int number;
  const char* name;
  const char* label;
  int latD, latM;
  double latS;
  int lonD, lonM;
  double lonS;
  double height;
  const char* remark;
  double latValue, lonValue, heightValue;
};

void ExpectPoints(const CAshteckParser& p, const std::vector<ExpectedPoint>& expected) {
  ASSERT_EQ(p.Points.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const CAshteckPoint& a = p.Points[i];
    const ExpectedPoint& e = expected[i];
    EXPECT_EQ(a.Number, e.number);
    EXPECT_STREQ(a.Name.c_str(), e.name);
    EXPECT_STREQ(a.Label.c_str(), e.label);
    EXPECT_EQ(a.LatDegrees, e.latD);
    EXPECT_EQ(a.LatMinutes, e.latM);
    EXPECT_DOUBLE_EQ(a.LatSeconds, e.latS);
    EXPECT_EQ(a.LonDegrees, e.lonD);
    EXPECT_EQ(a.LonMinutes, e.lonM);
    EXPECT_DOUBLE_EQ(a.LonSeconds, e.lonS);
    EXPECT_DOUBLE_EQ(a.Height, e.height);
    EXPECT_STREQ(a.Remark.c_str(), e.remark);
    EXPECT_DOUBLE_EQ(a.LatValue, e.latValue);
    EXPECT_DOUBLE_EQ(a.LonValue, e.lonValue);
    EXPECT_DOUBLE_EQ(a.HeightValue, e.heightValue);
  }
}

}  // namespace

TEST(GpsReportReader, RichTextStructure) {
  // Control words are not text and do not cut words, \'hh is a character,
  // ; { } and the file's own line ends are not text, and only \par ends a
  // report line. In a point row the seconds word is cut in two.
  auto t = TokensOf(
      "{\\rtf1\\ansi{\\fonttbl;}\n\\par Logged Points\n\\par a\n\\par b\n"
      "\\par \\b x\\b0 y\\'b0z\\pard\n\\par Lat 4\n2\\'b0 30' 12.34567\"N 0,5 {R;}");
  EXPECT_EQ(t, (std::vector<std::string>{"xy\xb0z", "Lat", "42\xb0", "", "30'", "12.34567", "N", "0,5", "R"}));
}

TEST(GpsReportReader, DataBeginsAfterTheTitlesOwnCountOfLines) {
  std::string control = "\\par Control Points";
  for (int i = 1; i <= 4; ++i) control += "\\par w" + std::to_string(i);
  EXPECT_EQ(TokensOf(control), (std::vector<std::string>{"w3", "w4"}));
  std::string site = "\\par Site Positions";
  for (int i = 1; i <= 14; ++i) site += "\\par w" + std::to_string(i);
  EXPECT_EQ(TokensOf(site), (std::vector<std::string>{"w13", "w14"}));
  // Titles need their exact letters; stop words end the table.
  EXPECT_TRUE(TokensOf("\\par control points\\par\\par\\par w").empty());
  EXPECT_EQ(TokensOf("\\par Control Points\\par\\par\\par a Stops b\\par c"), (std::vector<std::string>{"a"}));
  // A stop title ends the table once its line reads so, after its first word.
  EXPECT_EQ(TokensOf("\\par Logged Points\\par\\par\\par a\\par Adjusted vectors\\par c"),
            (std::vector<std::string>{"a", "Adjusted"}));
}

TEST(GpsReportParser, SitePositionsReport) {
  CAshteckParser p;
  ASSERT_EQ(p.ReadFile(kxtest::DataPath("gps/site-positions.rtf")), 1);
  EXPECT_EQ(p.Layout, 0);
  EXPECT_FALSE(p.CutOff);
  ExpectPoints(p, {
                      {1, "BASE", "Pillar-1", 42, 30, 0, 23, 20, 11.12345, 600.123, "Remark1", 0.005, 0.004, 0.010},
                      // no label: its placeholder; a decimal comma reads as a point
                      {2, "P02", "", 42, 40, 30.5, 25, 10, 1.25, 712.5, "Remark2", 0.007, 0.006, 0.012},
                      // "LAT." in capitals is still a keyword of the walk
                      {3, "P03", "Label3", 43, 1, 2.5, 24, 2, 3.75, 800, "Remark3", 0.001, 0.002, 0.003},
                  });
}

TEST(GpsReportParser, ControlPointsReport) {
  CAshteckParser p;
  ASSERT_EQ(p.ReadFile(kxtest::DataPath("gps/control-points.rtf")), 1);
  EXPECT_EQ(p.Layout, 1);
  // The seconds word 12.34567"N gives the seconds and the letter.
  ExpectPoints(p, {
                      {7, "", "P07", 42, 30, 12.34567, 23, 20, 11.12345, 600.123, "Remark7", 0.005, 0.004, 0.010},
                      {8, "", "P08", 41, 59, 59.5, 22, 0, 0.25, 1000.5, "Remark8", 0.015, 0.014, 0.020},
                  });
}

// A cut-off GPS report lost the points before the cut.
TEST(GpsReportParser, CutOffReportKeepsThePointsBeforeTheCut) {
  CAshteckParser p;
  ASSERT_EQ(p.ReadFile(kxtest::DataPath("gps/cut-off.rtf")), 1);
  EXPECT_TRUE(p.CutOff);
  ASSERT_EQ(p.Points.size(), 1u);
  EXPECT_STREQ(p.Points[0].Name.c_str(), "BASE");
}

TEST(GpsReportParser, ValuesAfterTheKeywordsAreNotCarriedToTheNextPoint) {
  CAshteckParser p;
  p.Layout = 1;
  for (const char* t :
       {"Lat", "42", "",     "30",   "1",      "N",   "0.5",   "x",   "1",  "", "A",  "Long",   "23",  "",  "20",
        "2",   "E",  "0.25", "R",    "height", "600", "0.125", "Lat", "42", "", "30", "1",      "N",   "-", "x",
        "2",   "",   "B",    "Long", "23",     "",    "20",    "2",   "E",  "", "R",  "height", "700", "z"})
    p.Tokens.emplace_back(t);
  p.CollectPoints();
  ASSERT_EQ(p.Points.size(), 2u);
  EXPECT_DOUBLE_EQ(p.Points[0].LatValue, 0.5);
  EXPECT_DOUBLE_EQ(p.Points[0].HeightValue, 0.125);
  EXPECT_FALSE(AshteckHasValue(p.Points[1].LatValue));
  EXPECT_FALSE(AshteckHasValue(p.Points[1].LonValue));
  EXPECT_FALSE(AshteckHasValue(p.Points[1].HeightValue));
  EXPECT_DOUBLE_EQ(p.Points[1].Height, 700);
  EXPECT_FALSE(p.CutOff);
}

TEST(GpsReportParser, MissingFileIsReported) {
  CAshteckParser p;
  EXPECT_EQ(p.ReadFile("/nonexistent/report.rtf"), 0);
  EXPECT_FALSE(p.ErrorText.IsEmpty());
  EXPECT_TRUE(p.Points.empty());
}

// ---- whole runs ----

namespace {

// Records the radians it gets; gives a plane point; fails the third point.
struct Recorder {
  std::vector<double> xs, ys, hs;
  static int Point(double* x, double* y, double* h, void* data) {
    auto* r = static_cast<Recorder*>(data);
    r->xs.push_back(*x);
    r->ys.push_back(*y);
    r->hs.push_back(*h);
    if (r->xs.size() == 3) {
      *x = *y = -1;
      return 14;
    }
    *x = 4700000.1234 + static_cast<double>(r->xs.size());
    *y = 8500000.5678;
    *h += 0.5;
    return 0;
  }
};

}  // namespace

// Result 10 did not count as transformed, and failed report points had no error block.
TEST(GpsReportRun, SitePositionsToPlaneWithTheThirdPointFailing) {
  kxtest::TempDir dir;
  Recorder rec;
  GpsReportRun run;
  run.point = Recorder::Point;
  run.pointData = &rec;
  run.logging = 1;
  run.logFile = dir / "*.err";
  run.targetType = CT_XY;
  run.decimals = 3;
  ASSERT_EQ(RunGpsReportFile(run, kxtest::DataPath("gps/site-positions.rtf"), dir / "out.txt"), 1);
  ASSERT_EQ(rec.xs.size(), 3u);
  EXPECT_NEAR(rec.xs[0], 0.741765, 5e-7);  // 42 degrees 30 minutes
  EXPECT_NEAR(rec.ys[0], (23 + 20 / 60.0 + 11.12345 / 3600.0) * M_PI / 180, 1e-15);
  EXPECT_DOUBLE_EQ(rec.hs[1], 712.5);
  EXPECT_EQ(kxtest::ReadBytes(dir / "out.txt"),
            "BASE\t4700001.123\t8500000.568\t600.623\t0.005\t0.004\t0.010\tRemark1\r\n"
            "P02\t4700002.123\t8500000.568\t713.000\t0.007\t0.006\t0.012\tRemark2\r\n"
            "P03\t-\t-\t-\t0.001\t0.002\t0.003\tRemark3\r\n");
  EXPECT_EQ(kxtest::ReadBytes(dir / "out.err"),
            "***----------------***\r\nError in row 3\r\n----------------------\r\n");
}

TEST(GpsReportRun, GeographicTargetIsWrittenInTheOutputAngleFormat) {
  kxtest::TempDir dir;
  GpsReportRun run;
  run.point = [](double* x, double* y, double*, void*) {
    *x = 42.5;  // numbers of the output angle format (decimal degrees)
    *y = 23.25;
    return 0;
  };
  run.targetType = CT_BL;
  run.angleFormat = AF_DDD;
  run.decimals = 4;
  ASSERT_EQ(RunGpsReportFile(run, kxtest::DataPath("gps/control-points.rtf"), dir / "out.txt"), 1);
  std::string out = kxtest::ReadBytes(dir / "out.txt");
  // 4 decimals of metres: 10 of degrees.
  EXPECT_EQ(out.substr(0, out.find("\r\n")),
            "P07\t42.5000000000\t23.2500000000\t600.123\t0.005\t0.004\t0.010\tRemark7");
}

// A GPS report that could not be read did not fail its row.
TEST(GpsReportRun, ReportThatCannotBeReadFailsAndReportWithoutPointsIsEmpty) {
  kxtest::TempDir dir;
  GpsReportRun run;
  std::vector<std::string> messages;
  run.message = [&](const std::string& t, const CPlainString&) { messages.push_back(t); };
  run.point = [](double*, double*, double*, void*) { return 0; };
  EXPECT_EQ(RunGpsReportFile(run, dir / "missing.rtf", dir / "out.txt"), 0);
  EXPECT_FALSE(fs::exists(dir / "out.txt"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].find("Cannot read "), 0u);

  kxtest::WriteBytes(dir / "empty.rtf", "{\\rtf1 nothing\\par}");
  EXPECT_EQ(RunGpsReportFile(run, dir / "empty.rtf", dir / "out.txt"), 1);
  EXPECT_EQ(kxtest::ReadBytes(dir / "out.txt"), "");
  EXPECT_EQ(RunGpsReportFile(run, dir / "empty.rtf", dir / "no-folder" / "out.txt"), 0);
}

// Report degrees took the metre decimals: with 3, latitudes 71 m apart
// (42.63082433 and 42.63146370) were both written 42.631.
TEST(GpsReportColumns, DegreesKeepTheMetrePrecision) {
  constexpr double kPi = 3.14159265358979323846;
  const double lat[2] = {42.63082433, 42.63146370};
  GpsReportRun run;
  run.targetType = CT_BL;
  run.decimals = 3;
  for (int format : {AF_DDD, AF_DDDMM, AF_DDD_MMSS, AF_DDDMMSS, AF_DMS_SYMBOLS, AF_SECONDS}) {
    run.angleFormat = format;
    std::string text[2];
    for (int i = 0; i < 2; ++i) {
      const double value = RadiansToAngle(lat[i] * kPi / 180.0, format);
      CPlainString columns[kGpsReportColumns];
      GpsReportColumns(CAshteckPoint(), value, value, 0, PR_DONE, run, columns);
      text[i] = columns[1].c_str();
      // Read back within a millimetre (1e-8 degree).
      const double back =
          format == AF_DMS_SYMBOLS ? ParseAngleText(columns[1]) : AngleToRadians(kx::TextToDouble(text[i]), format);
      EXPECT_NEAR(back * 180.0 / kPi, lat[i], 1e-8) << text[i];
    }
    EXPECT_NE(text[0], text[1]) << "format " << format;
  }
}

// The name column: the name, else the label (the "Control Points" and
// "Logged Points" tables leave the name empty), else the number.
// Every "Control Points" row came out with an empty name.
TEST(GpsReportColumns, NameFallsBackToTheLabelThenTheNumber) {
  struct Case {
    const char* name;
    const char* label;
    int number;
    const char* expected;
  } const cases[] = {
      {"BASE", "Pillar-1", 1, "BASE"},
      {"", "P07", 7, "P07"},
      {"", "", 12, "12"},
  };
  GpsReportRun run;
  run.targetType = CT_XY;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    CAshteckPoint p;
    p.Name = CPlainString(c.name);
    p.Label = CPlainString(c.label);
    p.Number = c.number;
    CPlainString columns[kGpsReportColumns];
    GpsReportColumns(p, 1, 2, 3, PR_DONE, run, columns);
    EXPECT_STREQ(columns[0].c_str(), c.expected);
  }
}

// The control-points fixture: every row written with its label, and a
// failed point and a height of 0 counted and listed at the report line of
// the row that names the point.
// GPS report runs listed no failed point and named no line.
TEST(GpsReportRun, ControlPointsKeepTheirNamesAndFailuresAreListedByLine) {
  kxtest::TempDir dir;
  CAshteckParser parser;
  ASSERT_EQ(parser.ReadFile(kxtest::DataPath("gps/control-points.rtf")), 1);
  ASSERT_EQ(parser.Points.size(), 2u);
  EXPECT_EQ(parser.Points[0].Line, 8);
  EXPECT_EQ(parser.Points[1].Line, 11);

  struct Stand {
    int calls = 0;
    static int Point(double* x, double* y, double* h, void* data) {
      auto* s = static_cast<Stand*>(data);
      if (++s->calls == 2) {
        *x = *y = *h = -1;
        return PR_OUTSIDE;
      }
      *x = 4700000;
      *y = 8500000;
      return PR_DONE;
    }
  } stand;
  RunSummary summary;
  summary.heightsAsked = true;
  PointCounter counter{Stand::Point, &stand, &summary, true};
  GpsReportRun run;
  run.point = CountingPointCallback;
  run.pointData = &counter;
  run.summary = &summary;
  run.targetType = CT_XY;
  ASSERT_EQ(RunGpsReportFile(run, kxtest::DataPath("gps/control-points.rtf"), dir / "out.txt"), 1);
  EXPECT_EQ(kxtest::ReadBytes(dir / "out.txt"),
            "P07\t4700000.000\t8500000.000\t600.123\t0.005\t0.004\t0.010\tRemark7\r\n"
            "P08\t-\t-\t-\t0.015\t0.014\t0.020\tRemark8\r\n");
  EXPECT_EQ(summary.pointsTransformed, 1);
  EXPECT_EQ(summary.pointsFailed, 1);
  ASSERT_EQ(summary.listedCount, 1);
  EXPECT_EQ(summary.listed[0].place.kind, PointPlace::Kind::Line);
  EXPECT_EQ(summary.listed[0].place.number, 11);
  EXPECT_EQ(summary.listed[0].why, PointWhy::Outside);
}

// A degree, minute, second or height word that only started with a number
// was read as that number (42.5 degrees as 42, 12.34.567 seconds as 12.34):
// the point's latitude, longitude or height is marked as not read; a height
// "nan" or "inf" is read, not finite. Each word may carry its own mark (the
// degree sign, ', ").
TEST(GpsReportParser, NumbersAreReadWholeOrRefused) {
  enum Field { LatD = 1, LatM = 3, LatS = 4, LonD = 12, LonM = 14, LonS = 15, Height = 20 };
  const struct {
    Field field;
    const char* text;
    bool lat, lon, height, finite;
  } cases[] = {
      {LatD, "42\xB0", true, true, true, true},     {LatM, "30'", true, true, true, true},
      {LatS, "1\"", true, true, true, true},        {LatS, "+1.5e1", true, true, true, true},
      {LonS, "2,25", true, true, true, true},       {Height, "-6.005E2", true, true, true, true},
      {Height, "nan", true, true, true, false},     {Height, "-Inf", true, true, true, false},
      {LatD, "42.5", false, true, true, true},      {LatD, "42x", false, true, true, true},
      {LatM, "30.5'", false, true, true, true},     {LatM, "", false, true, true, true},
      {LatS, "12.34.567", false, true, true, true}, {LatS, "12,34,5", false, true, true, true},
      {LatS, "nan", false, true, true, true},       {LonD, "99999999999", true, false, true, true},
      {LonM, "20''", true, false, true, true},      {LonS, "2x", true, false, true, true},
      {Height, "600.5m", true, true, false, false}, {Height, "6e", true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> tokens = {"Lat",  "42", "", "30", "1", "N", "0.5",  "x", "1",      "",    "A",
                                       "Long", "23", "", "20", "2", "E", "0.25", "R", "height", "600", "0.125"};
    tokens[static_cast<std::size_t>(c.field)] = c.text;
    CAshteckParser p;
    p.Layout = 1;
    for (const std::string& t : tokens) p.Tokens.emplace_back(t.c_str());
    p.CollectPoints();
    ASSERT_EQ(p.Points.size(), 1u);
    EXPECT_EQ(p.Points[0].LatRead, c.lat);
    EXPECT_EQ(p.Points[0].LonRead, c.lon);
    EXPECT_EQ(p.Points[0].HeightRead, c.height);
    if (c.height) {
      EXPECT_EQ(p.Points[0].HeightFinite, c.finite);
    }
  }
}

// A report point whose seconds are not wholly a number fails (no call of the
// point routine, "-" in its columns, counted and listed at its line); one
// whose height is "nan" moves without a height, counted as not converted.
TEST(GpsReportRun, PointsWithBadNumbersFailAndNanHeightsAreNotConverted) {
  kxtest::TempDir dir;
  std::string report = kxtest::ReadBytes(kxtest::DataPath("gps/control-points.rtf"));
  report.replace(report.find("12.34567"), 8, "12.34.567");
  report.replace(report.find("1000.5"), 6, "nan");
  kxtest::WriteBytes(dir / "in.rtf", report);
  struct Stand {
    int calls = 0;
    static int Point(double* x, double* y, double*, void* data) {
      ++static_cast<Stand*>(data)->calls;
      *x = 4700000;
      *y = 8500000;
      return PR_DONE;
    }
  } stand;
  RunSummary summary;
  summary.heightsAsked = true;
  PointCounter counter{Stand::Point, &stand, &summary, true};
  GpsReportRun run;
  run.point = CountingPointCallback;
  run.pointData = &counter;
  run.summary = &summary;
  run.targetType = CT_XY;
  run.logging = 1;
  run.logFile = dir / "*.err";
  ASSERT_EQ(RunGpsReportFile(run, dir / "in.rtf", dir / "out.txt"), 1);
  EXPECT_EQ(kxtest::ReadBytes(dir / "out.txt"),
            "P07\t-\t-\t-\t0.005\t0.004\t0.010\tRemark7\r\n"
            "P08\t4700000.000\t8500000.000\t-\t0.015\t0.014\t0.020\tRemark8\r\n");
  EXPECT_EQ(stand.calls, 1);
  EXPECT_EQ(summary.pointsTransformed, 1);
  EXPECT_EQ(summary.pointsFailed, 1);
  EXPECT_EQ(summary.heightsNotConverted, 1);
  ASSERT_EQ(summary.listedCount, 2);
  EXPECT_EQ(summary.listed[0].place.number, 8);
  EXPECT_EQ(summary.listed[0].why, PointWhy::NotANumber);
  EXPECT_EQ(summary.listed[1].place.number, 11);
  EXPECT_EQ(summary.listed[1].why, PointWhy::HeightNotConverted);
  EXPECT_EQ(kxtest::ReadBytes(dir / "out.err"),
            "***----------------***\r\nError in row 1\r\n----------------------\r\n");
}
