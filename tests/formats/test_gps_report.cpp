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

// The parser over report text, as ReadFile runs it over a file.
CAshteckParser ParseReport(const std::string& rtf) {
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
  p.CollectPoints();
  return p;
}

// A "Site Positions" table (its rows from the 13th line after the title) or
// a "Control Points" table (from the 3rd) of the given report lines, the
// degree sign written as the report writes it; a stop word ends it.
std::string SiteTable(const std::vector<std::string>& lines) {
  std::string rtf = "{\\rtf1\\ansi\n\\par Site Positions\n";
  for (int i = 0; i < 12; ++i) rtf += "\\par \n";
  for (const std::string& l : lines) rtf += "\\par " + l + "\n";
  return rtf + "\\par Files\n\\par }";
}
std::string ControlTable(const std::vector<std::string>& lines) {
  std::string rtf = "{\\rtf1\\ansi\n\\par Control Points\n\\par Point\n\\par -----\n";
  for (const std::string& l : lines) rtf += "\\par " + l + "\n";
  return rtf + "\\par Processed vectors\n\\par }";
}

// Signed decimal degrees of a point's latitude and longitude as read.
double LatitudeOf(const CAshteckPoint& p) {
  return (p.LatSouth ? -1 : 1) * (p.LatDegrees + p.LatMinutes / 60.0 + p.LatSeconds / 3600.0);
}
double LongitudeOf(const CAshteckPoint& p) {
  return (p.LonWest ? -1 : 1) * (p.LonDegrees + p.LonMinutes / 60.0 + p.LonSeconds / 3600.0);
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

// A report that ends inside a row: the rows before it are kept, the cut
// row fails whole (never a point from part of it) and the report is cut off.
// A cut-off GPS report lost the points before the cut, and its last row vanished.
TEST(GpsReportParser, CutOffReportFailsTheCutRowAndKeepsTheRowsBeforeIt) {
  CAshteckParser p;
  ASSERT_EQ(p.ReadFile(kxtest::DataPath("gps/cut-off.rtf")), 1);
  EXPECT_TRUE(p.CutOff);
  ASSERT_EQ(p.Points.size(), 2u);
  EXPECT_STREQ(p.Points[0].Name.c_str(), "BASE");
  EXPECT_TRUE(p.Points[0].LatRead && p.Points[0].LonRead && p.Points[0].HeightRead && p.Points[0].HasHeight);
  EXPECT_STREQ(p.Points[1].Name.c_str(), "P02");
  EXPECT_EQ(p.Points[1].Line, 20);
  EXPECT_FALSE(p.Points[1].LatRead || p.Points[1].LonRead || p.Points[1].HeightRead);
}

// Each row is read whole from its own lines: a row that lacks a line, or
// whose value cannot be read, never takes a value of the next row's and
// never gives one to it. The values are what the report lines say.
// A "Site Positions" row without its height line vanished; seconds touching
// the hemisphere letter (2.0"N) made the row vanish and gave its height to
// the next row; S and W were read as N and E; 60 minutes or seconds were taken.
TEST(GpsReportParser, RowsAreReadWhole) {
  struct Want {
    const char* name;
    bool lat, lon, height;       // read whole
    double latitude, longitude;  // signed decimal degrees, when read
    bool hasHeight;
    double h;
    double latValue;
  };
  const struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<Want> points;
  } cases[] = {
      {"a row without its height line, then a full row",
       {"1   P01   L1                       Lat. 42 \\'b0 42' 0\"        N Fixed   0.001   R1",
        "                                   Lon. 23 \\'b0 18' 0\"        E Fixed   0.002",
        "2   P02   L2                       Lat. 41 \\'b0 54' 0\"        N Fixed   0.004   R2",
        "                                   Lon. 25 \\'b0 24' 0\"        E Fixed   0.005",
        "                                   Elv. 350                          0.006"},
       {{"P01", true, true, true, 42.7, 23.3, false, 0, 0.001},
        {"P02", true, true, true, 41.9, 25.4, true, 350, 0.004}}},
      {"seconds touching the hemisphere letter",
       {"1   P01   L1                       Lat. 42 \\'b0 42' 2.0\"N      Fixed   0.001   R1",
        "                                   Lon. 23 \\'b0 18' 3.6\"E      Fixed   0.002",
        "                                   Elv. 600                          0.003",
        "2   P02   L2                       Lat. 41 \\'b0 54' 0\"        N Fixed   0.004   R2",
        "                                   Lon. 25 \\'b0 24' 0\"        E Fixed   0.005",
        "                                   Elv. 350                          0.006"},
       {{"P01", true, true, true, 42.7005555556, 23.301, true, 600, 0.001},
        {"P02", true, true, true, 41.9, 25.4, true, 350, 0.004}}},
      {"S and W, the letters in any case",
       {"1   P01   L1                       Lat. 42 \\'b0 42' 0\"        S Fixed   0.001   R1",
        "                                   Lon. 23 \\'b0 18' 0\"        w Fixed   0.002",
        "                                   Elv. 600                          0.003"},
       {{"P01", true, true, true, -42.7, -23.3, true, 600, 0.001}}},
      {"60 minutes, then 60 seconds, then 59.99 seconds",
       {"1   P01   L1                       Lat. 42 \\'b0 60' 0\"        N Fixed   0.001   R1",
        "                                   Lon. 23 \\'b0 18' 0\"        E Fixed   0.002",
        "                                   Elv. 600                          0.003",
        "2   P02   L2                       Lat. 42 \\'b0 42' 0\"        N Fixed   0.001   R2",
        "                                   Lon. 23 \\'b0 18' 60\"       E Fixed   0.002",
        "                                   Elv. 600                          0.003",
        "3   P03   L3                       Lat. 42 \\'b0 30' 59.99\"    N Fixed   0.001   R3",
        "                                   Lon. 23 \\'b0 18' 0\"        E Fixed   0.002",
        "                                   Elv. 600                          0.003"},
       {{"P01", false, true, true, 0, 23.3, true, 600, NAN},
        {"P02", true, false, true, 42.7, 0, true, 600, 0.001},
        {"P03", true, true, true, 42.5166638889, 23.3, true, 600, 0.001}}},
      {"a latitude with a longitude's letter, and one that is no number",
       {"1   P01   L1                       Lat. 42 \\'b0 42' 0\"        E Fixed   0.001   R1",
        "                                   Lon. 23 \\'b0 18' 0\"        E Fixed   0.002",
        "                                   Elv. 600                          0.003",
        "2   P02   L2                       Lat. 42 \\'b0 4x' 0\"        N Fixed   0.001   R2",
        "                                   Lon. 23 \\'b0 18' 0\"        E Fixed   0.002",
        "                                   Elv. 600                          0.003"},
       {{"P01", false, true, true, 0, 23.3, true, 600, NAN}, {"P02", false, true, true, 0, 23.3, true, 600, NAN}}},
      {"a row without its longitude line, then a full row",
       {"1   P01   L1                       Lat. 42 \\'b0 42' 0\"        N Fixed   0.001   R1",
        "                                   Elv. 600                          0.003",
        "2   P02   L2                       Lat. 41 \\'b0 54' 0\"        N Fixed   0.004   R2",
        "                                   Lon. 25 \\'b0 24' 0\"        E Fixed   0.005",
        "                                   Elv. 350                          0.006"},
       {{"P01", true, false, true, 42.7, 0, true, 600, 0.001},
        {"P02", true, true, true, 41.9, 25.4, true, 350, 0.004}}},
      {"marks attached or apart, a height keyword with nothing after it",
       {"1   P01   L1                       Lat. 42\\'b042'0\"N          Fixed   0.001   R1",
        "                                   Lon. 23 \\'b0 18 ' 0 \" E    Fixed   0.002",
        "                                   Elv.",
        "2   P02   L2                       Lat. 41 \\'b0 54' 0\"        N Fixed   0.004   R2",
        "                                   Lon. 25 \\'b0 24' 0\"        E Fixed   0.005",
        "                                   Elv. 350                          0.006"},
       {{"P01", true, true, true, 42.7, 23.3, false, 0, 0.001},
        {"P02", true, true, true, 41.9, 25.4, true, 350, 0.004}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CAshteckParser p = ParseReport(SiteTable(c.lines));
    EXPECT_FALSE(p.CutOff);
    ASSERT_EQ(p.Points.size(), c.points.size());
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      SCOPED_TRACE(i);
      const CAshteckPoint& a = p.Points[i];
      const Want& e = c.points[i];
      EXPECT_STREQ(a.Name.c_str(), e.name);
      EXPECT_EQ(a.LatRead, e.lat);
      EXPECT_EQ(a.LonRead, e.lon);
      EXPECT_EQ(a.HeightRead, e.height);
      if (e.lat) {
        EXPECT_NEAR(LatitudeOf(a), e.latitude, 1e-9);
      }
      if (e.lon) {
        EXPECT_NEAR(LongitudeOf(a), e.longitude, 1e-9);
      }
      EXPECT_EQ(a.HasHeight, e.hasHeight);
      if (e.hasHeight) {
        EXPECT_DOUBLE_EQ(a.Height, e.h);
      }
      if (std::isnan(e.latValue)) {
        EXPECT_FALSE(AshteckHasValue(a.LatValue));
      } else {
        EXPECT_DOUBLE_EQ(a.LatValue, e.latValue);
      }
    }
  }
}

// The values after the keywords belong to their row: a row that gives none
// has none, whatever the row before it gave.
TEST(GpsReportParser, ValuesAfterTheKeywordsAreNotCarriedToTheNextPoint) {
  const CAshteckParser p = ParseReport(ControlTable({
      "  Lat  42\\'b0  30' 1\"N   0.5",
      "1  A     Long 23 \\'b0 20' 2\"E    0.25   R",
      "           height 600              0.125",
      "  Lat  42\\'b0  30' 1\"N",
      "2  B     Long 23 \\'b0 20' 2\"E",
      "           height 700",
  }));
  ASSERT_EQ(p.Points.size(), 2u);
  EXPECT_DOUBLE_EQ(p.Points[0].LatValue, 0.5);
  EXPECT_DOUBLE_EQ(p.Points[0].HeightValue, 0.125);
  EXPECT_FALSE(AshteckHasValue(p.Points[1].LatValue));
  EXPECT_FALSE(AshteckHasValue(p.Points[1].LonValue));
  EXPECT_FALSE(AshteckHasValue(p.Points[1].HeightValue));
  EXPECT_STREQ(p.Points[1].Remark.c_str(), "");
  EXPECT_DOUBLE_EQ(p.Points[1].Height, 700);
  EXPECT_FALSE(p.CutOff);
}

// A report with two tables: each is read with its own keywords, and a row
// never runs on into the next table.
// The last table's layout was used for every table: the rows of the first vanished.
TEST(GpsReportParser, EveryTableIsReadWithItsOwnKeywords) {
  std::string rtf = SiteTable({"1   BASE  Pillar-1                 Lat. 42 \\'b0 42' 0\"        N Fixed   0.001   R1",
                               "                                   Lon. 23 \\'b0 18' 0\"        E Fixed   0.002"});
  rtf +=
      "\\par Logged Points\n\\par Point\n\\par -----\n"
      "\\par   Lat  41\\'b0  54' 0\"N   0.5\n"
      "\\par 7  P07     Long 25 \\'b0 24' 0\"E    0.25   R7\n"
      "\\par            height 350              0.125\n\\par Stops\n}";
  const CAshteckParser p = ParseReport(rtf);
  ASSERT_EQ(p.Points.size(), 2u);
  EXPECT_STREQ(p.Points[0].Name.c_str(), "BASE");
  EXPECT_NEAR(LatitudeOf(p.Points[0]), 42.7, 1e-9);
  EXPECT_FALSE(p.Points[0].HasHeight);
  EXPECT_STREQ(p.Points[1].Label.c_str(), "P07");
  EXPECT_NEAR(LatitudeOf(p.Points[1]), 41.9, 1e-9);
  EXPECT_NEAR(LongitudeOf(p.Points[1]), 25.4, 1e-9);
  EXPECT_DOUBLE_EQ(p.Points[1].Height, 350);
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
// degree sign, ', "), the seconds the hemisphere letter too. Seconds apart
// from their letter (12.3" N) were cut to 12.
TEST(GpsReportParser, NumbersAreReadWholeOrRefused) {
  enum Field { LatD, LatM, LatS, LonD, LonM, LonS, Height };
  const struct {
    Field field;
    const char* text;
    bool lat, lon, height, finite;
    double latitude, longitude;  // decimal degrees, when read
    bool sixty = false;          // not read only for minutes or seconds of 60 or more
  } cases[] = {
      {LatD, "42\xB0", true, true, true, true, 42.5002777778, 23.3338888889},
      {LatM, "30'", true, true, true, true, 42.5002777778, 23.3338888889},
      {LatS, "1\" N", true, true, true, true, 42.5002777778, 23.3338888889},
      {LatS, "+1.5e1 N", true, true, true, true, 42.5041666667, 23.3338888889},
      {LatS, "2.0\"N", true, true, true, true, 42.5005555556, 23.3338888889},
      {LatS, "1\" s", true, true, true, true, -42.5002777778, 23.3338888889},
      {LatS, "59.99", true, true, true, true, 42.5166638889, 23.3338888889},
      {LatS, "1 \"N", true, true, true, true, 42.5002777778, 23.3338888889},
      {LatM, "30 '", true, true, true, true, 42.5002777778, 23.3338888889},
      {LatD, "42 \xB0", true, true, true, true, 42.5002777778, 23.3338888889},
      {LatD, "0", true, true, true, true, 0.5002777778, 23.3338888889},
      {LonS, "2,25 E", true, true, true, true, 42.5002777778, 23.3339583333},
      {LonS, "2\"W", true, true, true, true, 42.5002777778, -23.3338888889},
      {Height, "-6.005E2", true, true, true, true, 42.5002777778, 23.3338888889},
      {Height, "nan", true, true, true, false, 42.5002777778, 23.3338888889},
      {Height, "-Inf", true, true, true, false, 42.5002777778, 23.3338888889},
      {LatD, "42.5", false, true, true, true, 0, 23.3338888889},
      {LatD, "42x", false, true, true, true, 0, 23.3338888889},
      {LatD, "-42", false, true, true, true, 0, 23.3338888889},
      {LatM, "30.5'", false, true, true, true, 0, 23.3338888889},
      {LatM, "", false, true, true, true, 0, 23.3338888889},
      {LatM, "60'", false, true, true, true, 0, 23.3338888889, true},
      {LatS, "12.34.567 N", false, true, true, true, 0, 23.3338888889},
      {LatS, "12,34,5 N", false, true, true, true, 0, 23.3338888889},
      {LatS, "nan N", false, true, true, true, 0, 23.3338888889},
      {LatS, "60 N", false, true, true, true, 0, 23.3338888889, true},
      {LonS, "60.00000\" E", true, false, true, true, 42.5002777778, 0, true},
      {LatS, "60x N", false, true, true, true, 0, 23.3338888889},
      {LatS, "1 E", false, true, true, true, 0, 23.3338888889},
      {LatS, "1\"NN", false, true, true, true, 0, 23.3338888889},
      {LonD, "99999999999", true, false, true, true, 42.5002777778, 0},
      {LonM, "20''", true, false, true, true, 42.5002777778, 0},
      {LonS, "2x", true, false, true, true, 42.5002777778, 0},
      {LonS, "-2 E", true, false, true, true, 42.5002777778, 0},
      {Height, "600.5m", true, true, false, false, 42.5002777778, 23.3338888889},
      {Height, "6e", true, true, false, false, 42.5002777778, 23.3338888889},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string words[] = {"42", "30", "1 N", "23", "20", "2 E", "600"};
    words[c.field] = c.text;
    const CAshteckParser p = ParseReport(ControlTable({
        "  Lat  " + words[LatD] + " " + words[LatM] + " " + words[LatS] + "   0.5",
        "1  A     Long " + words[LonD] + " " + words[LonM] + " " + words[LonS] + "    0.25   R",
        "           height " + words[Height] + "   0.125",
    }));
    ASSERT_EQ(p.Points.size(), 1u);
    const CAshteckPoint& a = p.Points[0];
    EXPECT_EQ(a.LatRead, c.lat);
    EXPECT_EQ(a.LonRead, c.lon);
    EXPECT_EQ(a.HeightRead, c.height);
    EXPECT_EQ(a.LatSixty || a.LonSixty, c.sixty);
    if (c.height) {
      EXPECT_EQ(a.HeightFinite, c.finite);
    }
    if (c.lat) {
      EXPECT_NEAR(LatitudeOf(a), c.latitude, 1e-9);
    }
    if (c.lon) {
      EXPECT_NEAR(LongitudeOf(a), c.longitude, 1e-9);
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
            "P07\t-\t-\t-\t-\t0.004\t0.010\tRemark7\r\n"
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

// Each row of the rows fixture reaches the point routine with its own values
// or fails: the row without a height line goes as no height (kNoHeight) and
// is written without one, counted among the heights not converted when
// heights are asked for; the next row keeps its own height; S and W come
// negative; 60 minutes fail the row, listed at its line, without a call.
// A row without its height vanished, gave nothing to the routine, and took
// none of the next row's height only by luck.
TEST(GpsReportRun, EveryRowIsWrittenOrFailsWithItsOwnValues) {
  kxtest::TempDir dir;
  struct Calls {
    std::vector<double> lat, lon, h;  // degrees as received
    static int Point(double* x, double* y, double* h, void* data) {
      auto* c = static_cast<Calls*>(data);
      c->lat.push_back(*x * 180 / M_PI);
      c->lon.push_back(*y * 180 / M_PI);
      c->h.push_back(*h);
      *x = 4700000;
      *y = 500000;
      *h += 0.5;
      return PR_DONE;
    }
  } calls;
  RunSummary summary;
  summary.heightsAsked = true;
  PointCounter counter{Calls::Point, &calls, &summary, true};
  GpsReportRun run;
  run.point = CountingPointCallback;
  run.pointData = &counter;
  run.summary = &summary;
  run.targetType = CT_XY;
  ASSERT_EQ(RunGpsReportFile(run, kxtest::DataPath("gps/rows.rtf"), dir / "out.txt"), 1);
  // SOF 42 42 0 N 23 18 0 E, no height; KAZ 41 54 0.0"N 25 24 0.0"E 350;
  // SUD 42 42 0 S; WES 23 18 0 W; VAR 43 12 0 N 27 54 0 E 40.
  const std::vector<double> lat = {42.7, 41.9, -42.7, 42.7, 43.2}, lon = {23.3, 25.4, 23.3, -23.3, 27.9};
  const std::vector<double> h = {kNoHeight, 350, 600, 600, 40};
  ASSERT_EQ(calls.lat.size(), lat.size());
  for (std::size_t i = 0; i < lat.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(calls.lat[i], lat[i], 1e-12);
    EXPECT_NEAR(calls.lon[i], lon[i], 1e-12);
    EXPECT_EQ(calls.h[i], h[i]);
  }
  EXPECT_EQ(kxtest::ReadBytes(dir / "out.txt"),
            "SOF\t4700000.000\t500000.000\t-\t0.001\t0.002\t-\tR1\r\n"
            "KAZ\t4700000.000\t500000.000\t350.500\t0.001\t0.002\t0.003\tR2\r\n"
            "SUD\t4700000.000\t500000.000\t600.500\t0.001\t0.002\t0.003\tR3\r\n"
            "WES\t4700000.000\t500000.000\t600.500\t0.001\t0.002\t0.003\tR4\r\n"
            "M60\t-\t-\t-\t-\t0.002\t0.003\t\r\n"
            "VAR\t4700000.000\t500000.000\t40.500\t0.001\t0.002\t0.003\tR6\r\n");
  EXPECT_EQ(summary.pointsTransformed, 5);
  EXPECT_EQ(summary.pointsFailed, 1);
  EXPECT_EQ(summary.heightsNotConverted, 1);
  // The row without a height is one of the five heights asked for, not
  // apart (the heights' mark, as a row shows it when no point failed).
  RunSummary heights = summary;
  heights.pointsFailed = 0;
  EXPECT_EQ(std::string(PartialMarkText(heights, 1).View()), "H 4 of 5");
  EXPECT_FALSE(summary.cutShort);
  ASSERT_EQ(summary.listedCount, 2);
  EXPECT_EQ(summary.listed[0].place.number, 17);  // SOF's line
  EXPECT_EQ(summary.listed[0].why, PointWhy::HeightNotConverted);
  EXPECT_EQ(summary.listed[1].place.number, 28);  // M60's line
  // Its log line said "not a number".
  EXPECT_EQ(summary.listed[1].why, PointWhy::MinutesSeconds60);

  // Without heights asked, the row without one is no height not converted.
  RunSummary plain;
  counter.summary = run.summary = &plain;
  ASSERT_EQ(RunGpsReportFile(run, kxtest::DataPath("gps/rows.rtf"), dir / "out.txt"), 1);
  EXPECT_EQ(plain.heightsNotConverted, 0);
  EXPECT_EQ(plain.pointsTransformed, 5);
}
