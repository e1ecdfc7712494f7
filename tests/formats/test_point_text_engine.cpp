// Point text files end to end through the real engine: the transformer with
// TransformPointCallback and MapSheetTextCallback, checked against PROJ
// (tests/data/route/end_to_end_proj.csv, each block with its cct command) and
// the EGM96 height oracle (tests/data/heights/heights_oracle.csv).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/RealEngine.h"
#include "common/TestUtil.h"
#include "engine/CsvRows.h"
#include "engine/RouteTable.h"
#include "engine/Transform.h"
#include "engine/Types.h"
#include "formats/PointCallback.h"
#include "formats/TextFileTransformer.h"
#include "platform/FilePath.h"
#include "platform/NumberText.h"

namespace {

Transform& Engine() {
  static Transform* engine = kxtest::NewInitialisedEngine().release();
  return *engine;
}

using kxtest::Number;
using kxtest::ProjCase;

std::string Fixed(double v, int decimals) { return kx::FixedText(v, decimals); }

// "D M S" of a value whose seconds are whole to 1e-6.
std::string Dms(double degrees) {
  const long long s = std::llround(degrees * 3600);
  return std::to_string(s / 3600) + " " + std::to_string(s / 60 % 60) + " " + std::to_string(s % 60);
}

class EngineFileRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRouteTables();
    params.engine = &Engine();
    params.source.heightSystem = params.target.heightSystem = HS_WGS;
    SetPointCallback(t, TransformPointCallback, &params);
  }
  // Sets both sides of the record and the transformer.
  void Sides(int from, int fromType, int fromWidth, int fromZone, int to, int toType, int toWidth, int toZone) {
    params.source.system = from, params.source.type = fromType, params.source.zoneWidth = fromWidth;
    params.source.zone = fromZone;
    params.target.system = to, params.target.type = toType, params.target.zoneWidth = toWidth;
    params.target.zone = params.foundZone = toZone;
    t.settings.sourceCoordType = fromType;
    t.settings.targetCoordType = toType;
    t.settings.targetZone = toZone;
  }
  void Formats(int input, int output) {
    params.inputAngleFormat = t.settings.inputAngleFormat = input;
    params.outputAngleFormat = t.settings.outputAngleFormat = output;
  }
  std::string Run(const std::string& input, bool formatted = false) {
    kxtest::WriteBytes(dir / "in.txt", input);
    const CPlainString in(kx::TextFromPath(dir / "in.txt")), out(kx::TextFromPath(dir / "out.txt"));
    EXPECT_TRUE(formatted ? TransformFormattedFile(t, in, out) : TransformColumnFile(t, in, out));
    return kxtest::ReadBytes(dir / "out.txt");
  }

  kxtest::TempDir dir;
  TransformPointParams params;
  TextFileTransformer t;
};

TEST_F(EngineFileRun, GeographicDegreesToBgs2005Utm) {
  Sides(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_BGS2005, CT_UTM, ZW_6DEGREE, 35);
  Formats(AF_DDD, AF_DDD);
  t.settings.decimals = 3;
  const auto rows = ProjCase(6);
  std::string input;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::string line = "P" + std::to_string(i) + " " + Fixed(rows[i][0], 2) + "\t" + Fixed(rows[i][1], 2) + " " +
                       Fixed(rows[i][2], 1) + " code\r\n";
    if (i % 2) line.replace(line.find('.'), 1, ",");  // decimal commas as well
    input += line;
  }
  const std::string output = Run(input);
  const auto out = kxtest::TabRows(output);
  ASSERT_EQ(out.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(out[i].size(), 5u) << output;
    EXPECT_EQ(out[i][0], "P" + std::to_string(i));
    EXPECT_NEAR(Number(out[i][1]), rows[i][3], 0.0015);  // 3 decimals
    EXPECT_NEAR(Number(out[i][2]), rows[i][4], 0.0015);
    EXPECT_EQ(out[i][3], Fixed(rows[i][2], 3));
    EXPECT_EQ(out[i][4], "code");
  }
  EXPECT_EQ(t.result.pointsTransformed, static_cast<long long>(rows.size()));

  // The same run under a comma-decimal locale writes the same bytes.
  kxtest::CommaDecimalLocale locale;
  if (locale.Active()) {
    EXPECT_EQ(Run(input), output);
  }
}

TEST_F(EngineFileRun, DegreeMinuteSecondTokensToUtmWithHeights) {
  // ETRS89 degrees, minutes and seconds with N and E to ETRS89 UTM 35;
  // Baltic heights become EVRS2007 heights.
  Sides(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_ETRS89, CT_UTM, ZW_6DEGREE, 35);
  Formats(AF_DMS_SYMBOLS, AF_DDD);
  params.source.heightSystem = HS_BALTIC;
  params.target.heightSystem = HS_EVRF2007;
  t.settings.decimals = 4;
  const auto rows = ProjCase(1);
  std::string input;
  for (std::size_t i = 0; i < rows.size(); ++i)
    input += "T" + std::to_string(i) + " " + Dms(rows[i][0]) + " N " + Dms(rows[i][1]) + " E\r\n";
  auto out = kxtest::TabRows(Run(input));
  ASSERT_EQ(out.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(out[i].size(), 3u);
    EXPECT_NEAR(Number(out[i][1]), rows[i][3], 0.001);
    EXPECT_NEAR(Number(out[i][2]), rows[i][4], 0.001);
  }

  input.clear();
  std::vector<std::vector<double>> heights;
  for (const auto& r : kxtest::ReadCsvRows("heights/heights_oracle.csv"))
    if (r.size() == 14 && r[0] != 0) heights.push_back(r);
  Formats(AF_DDD, AF_DDD);
  for (const auto& r : heights) input += "H " + Fixed(r[0], 4) + " " + Fixed(r[1], 4) + " " + Fixed(r[2], 3) + "\r\n";
  out = kxtest::TabRows(Run(input));
  ASSERT_EQ(out.size(), heights.size());
  for (std::size_t i = 0; i < heights.size(); ++i) EXPECT_NEAR(Number(out[i][3]), heights[i][7], 0.0015);
}

// "42°30'15.12345"N 25°10'20.54321"W 104.000" was written at 25° E with the
// height pushed into the rest of the line; an S ended the reading.
TEST_F(EngineFileRun, HemisphereLettersGiveTheSign) {
  Sides(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_ETRS89, CT_UTM, ZW_6DEGREE, 35);
  Formats(AF_DMS_SYMBOLS, AF_DDD);
  t.settings.decimals = 4;
  const std::string output =
      Run("P1 42\xB0"
          "30'15.12345\"N 25\xB0"
          "10'20.54321\"E 104.000\r\n"
          "P2 42\xB0"
          "30'15.12345\"N 25\xB0"
          "10'20.54321\"W 104.000\r\n"
          "P3 42\xB0"
          "30'15.12345\" S 25\xB0"
          "10'20.54321\" E 104.000\r\n");
  const auto out = kxtest::TabRows(output);
  ASSERT_EQ(out.size(), 3u) << output;
  // echo 25.1723731138889 42.5042009583333 104 | cct -d 4 +proj=utm +zone=35 +a=6378137
  //   +f=0.003352810681182319  ->  349838.7578 4707377.9570 104.0000
  ASSERT_EQ(out[0].size(), 4u) << output;
  EXPECT_NEAR(Number(out[0][1]), 4707377.9570, 0.0002);
  EXPECT_NEAR(Number(out[0][2]), 349838.7578, 0.0002);
  EXPECT_EQ(out[0][3], "104.000");
  // At 25° W and at 42° S: abroad, failed, the height in its place.
  EXPECT_EQ(out[1], (std::vector<std::string>{"P2", "-", "-", "-"}));
  EXPECT_EQ(out[2], (std::vector<std::string>{"P3", "-", "-", "-"}));
  EXPECT_EQ(t.result.pointsTransformed, 1);
  ASSERT_EQ(t.result.pointsFailed, 2);
  EXPECT_EQ(t.result.listed[0].why, PointWhy::Outside);
  EXPECT_EQ(t.result.listed[1].why, PointWhy::Outside);
}

// A file of N E H lines failed every line outside the source system's area:
// the northing was taken for the point's name. Numeric names stay names.
TEST_F(EngineFileRun, LinesWithoutNamesToldFromTheSourceArea) {
  Sides(CS_1942_83, CT_XY, ZW_6DEGREE, 27, CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE);
  Formats(AF_DDD, AF_DDD);
  t.settings.decimals = 9;
  SetSourceAreaCallback(t, PointInSourceArea, &params);
  const auto rows = ProjCase(9);
  for (bool names : {false, true}) {
    SCOPED_TRACE(names ? "1001 N E H" : "N E H");
    std::string input = "# 1942/83, meridian 27\r\n";
    for (std::size_t i = 0; i < rows.size(); ++i)
      input += (names ? std::to_string(1001 + i) + " " : std::string()) + Fixed(rows[i][0], 4) + " " +
               Fixed(rows[i][1], 4) + " " + Fixed(rows[i][2], 2) + "\r\n";
    const auto out = kxtest::TabRows(Run(input));
    EXPECT_EQ(t.result.linesNamed, names);
    EXPECT_EQ(t.result.pointsTransformed, static_cast<long long>(rows.size()));
    ASSERT_EQ(out.size(), rows.size() + 1);
    const std::size_t at = names ? 1 : 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const auto& o = out[i + 1];
      ASSERT_EQ(o.size(), at + 3);
      if (names) {
        EXPECT_EQ(o[0], std::to_string(1001 + i));
      }
      EXPECT_NEAR(Number(o[at]), rows[i][3], 2e-8);  // about 2 mm
      EXPECT_NEAR(Number(o[at + 1]), rows[i][4], 2e-8);
      EXPECT_EQ(o[at + 2], Fixed(rows[i][2], 3));
    }
  }
}

TEST_F(EngineFileRun, FormattedPlaneToGeographicDegrees) {
  // 1942/83 plane (meridian 27), semicolon-separated with decimal commas, to
  // BGS2005 geographic degrees with 9 decimals.
  Sides(CS_1942_83, CT_XY, ZW_6DEGREE, 27, CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE);
  Formats(AF_DDD, AF_DDD);
  t.settings.decimals = 9;
  t.settings.fieldFormat.tab = 0;
  t.settings.fieldFormat.semicolon = 1;
  t.settings.fieldFormat.space = 0;
  for (FieldType type : {FT_TEXT, FT_X, FT_Y, FT_H}) AddFieldDef(t.settings.fieldFormat, FieldDef{type, "", 0, 0, 0});
  SetFieldFormatDefined(t.settings.fieldFormat, 1);
  const auto rows = ProjCase(9);
  std::string input = "Name;X;Y;H\r\n";
  for (const auto& r : rows) {
    std::string x = Fixed(r[0], 4), y = Fixed(r[1], 4);
    x.replace(x.find('.'), 1, ",");
    y.replace(y.find('.'), 1, ",");
    input += "A;" + x + ";" + y + ";" + Fixed(r[2], 2) + "\r\n";
  }
  const auto out = kxtest::TabRows(Run(input, true));
  ASSERT_EQ(out.size(), rows.size() + 1);
  EXPECT_EQ(out[0], (std::vector<std::string>{"Name;X;Y;H"}));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& o = out[i + 1];
    ASSERT_EQ(o.size(), 4u);
    EXPECT_NEAR(Number(o[1]), rows[i][3], 2e-8);  // about 2 mm
    EXPECT_NEAR(Number(o[2]), rows[i][4], 2e-8);
    EXPECT_EQ(o[3], Fixed(rows[i][2], 3));
  }
}

// A coastal point at 0.000 kept 0.000 while the log said every height was
// converted; "nan" was written back and counted as converted.
TEST_F(EngineFileRun, HeightsOfZeroStayAndAreCounted) {
  Sides(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE);
  Formats(AF_DDD, AF_DDD);
  params.source.heightSystem = HS_BALTIC;
  params.target.heightSystem = HS_WGS;
  t.result.heightsAsked = HeightsAsked(params.source, params.target);
  ASSERT_TRUE(t.result.heightsAsked);
  t.settings.decimals = 3;
  // The first row of the height oracle: 550.123 m Baltic is 594.397489 m
  // geodetic (egm96_15.gtx through cct and the Baltic offsets, see the file).
  std::vector<double> oracle;
  for (const auto& r : kxtest::ReadCsvRows("heights/heights_oracle.csv"))
    if (r.size() == 14 && r[0] != 0) {
      oracle = r;
      break;
    }
  ASSERT_FALSE(oracle.empty());
  const std::string point = Fixed(oracle[0], 4) + " " + Fixed(oracle[1], 4);
  const auto out =
      kxtest::TabRows(Run("V1 43.2 27.95 0\r\nV2 43.2 27.95 nan\r\nS1 " + point + " " + Fixed(oracle[2], 3) + "\r\n"));
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0][3], "0.000");  // no height: it stays 0
  EXPECT_EQ(out[1][3], "nan");
  EXPECT_NEAR(Number(out[2][3]), oracle[6], 0.0015);
  EXPECT_EQ(t.result.pointsTransformed, 3);
  EXPECT_EQ(t.result.heightsNotConverted, 2);
  EXPECT_EQ(t.result.heightsZero, 1);
  EXPECT_TRUE(t.result.Partial());
}

TEST_F(EngineFileRun, MapSheetsAndRejectedPoints) {
  // BGS2005 geographic degrees to BGS2005 geographic degrees with swapped
  // output axes and the map-sheet column: 42.55N 23.35E lies on K34059092.
  // A point outside the country is rejected with "-".
  Sides(CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE, CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE);
  Formats(AF_DDD, AF_DDD);
  params.swapOutput = 1;
  params.source.heightSystem = HS_BALTIC;  // a change of height only: no bounds check
  t.settings.decimals = 6;                 // of metres: 12 of degrees
  MapSheetParams sheet;
  sheet.engine = &Engine();
  sheet.system = CS_BGS2005;
  sheet.coordType = CT_BL;
  sheet.zoneWidth = NO_VALUE;
  sheet.zone = NO_VALUE;
  sheet.sheetScale = MS_5000;
  sheet.point = &params;
  SetMapSheetCallback(t, MapSheetTextCallback, &sheet);
  t.settings.mapSheetColumn = true;
  const std::string out = Run("S1 42.55 23.35\r\n");
  EXPECT_EQ(out, "S1\t23.350000000000\t42.550000000000\tK34059092\r\n");
  params.target.zone = 35;  // the plane side differs now: bounds are checked
  t.settings.mapSheetColumn = false;
  EXPECT_EQ(Run("S2 50 10 100\r\nS3 42.55 23.35\r\n"), "S2\t-\t-\t-\r\nS3\t23.350000000000\t42.550000000000\r\n");
  EXPECT_EQ(t.result.pointsFailed, 1);
}

// A file's points pass the shared check of the source system's area: ETRS89
// and 1942 points abroad went on as successes (Paris to 5711548.520
// -1298861.840). Sofia agrees with PROJ (cs2cs EPSG:4258 to EPSG:25835)
// within the program's national ETRS89 to BGS2005 step, which moves a point
// by up to 9 cm; the 1942 line is only required to move.
TEST_F(EngineFileRun, PointsAbroadFailInEverySourceSystem) {
  Formats(AF_DDD, AF_DDD);
  t.settings.decimals = 3;
  for (int system : {CS_ETRS89, CS_BGS2005, CS_1942, CS_BESSEL}) {
    SCOPED_TRACE(system);
    Sides(system, CT_BL, NO_VALUE, NO_VALUE, CS_BGS2005, CT_UTM, ZW_6DEGREE, 35);
    const auto out =
        kxtest::TabRows(Run("Paris 48.8566 2.3522\r\nVienna 48.2082 16.3738\r\nSofia 42.6977 23.3219\r\n"));
    ASSERT_EQ(out.size(), 3u);
    ASSERT_EQ(out[2].size(), 3u);
    EXPECT_EQ(out[0], (std::vector<std::string>{"Paris", "-", "-"}));
    EXPECT_EQ(out[1], (std::vector<std::string>{"Vienna", "-", "-"}));
    EXPECT_EQ(t.result.pointsFailed, 2);
    EXPECT_EQ(t.result.pointsTransformed, 1);
    if (system == CS_ETRS89 || system == CS_BGS2005) {
      EXPECT_NEAR(Number(out[2][1]), 4733808.2079, 0.15);
      EXPECT_NEAR(Number(out[2][2]), 198721.7206, 0.15);
    } else {
      EXPECT_NE(out[2][1], "-");
    }
  }
}

// Packed degrees-minutes-seconds with minutes or seconds of 60 or more were
// carried on (424175 as 42°42'15"); each such line fails on its own, in
// every packed format. The good line agrees with PROJ (cs2cs EPSG:4258 to
// EPSG:25835: 42°41'51.72" 23°19'18.84" is 42.6977 23.3219) within the
// national step.
TEST_F(EngineFileRun, MinutesOrSecondsOfSixtyFailTheirLine) {
  Sides(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_BGS2005, CT_UTM, ZW_6DEGREE, 35);
  t.settings.decimals = 3;
  const struct {
    int format;
    const char *good, *badSeconds, *badMinutes;
  } cases[] = {
      {AF_DDDMMSS, "424151.72 231918.84", "424175 231918.84", "426151.72 231918.84"},
      {AF_DMS_SYMBOLS, "42 41 51.72 N 23 19 18.84 E", "42 41 75 N 23 19 18.84 E", "42 41 51.72 N 23 61 18.84 E"},
      {AF_DDD_MMSS, "42.415172 23.191884", "42.417500 23.191884", "42.615172 23.191884"},
      {AF_DDDMM, "4241.862 2319.314", "4241.862 2375.5", "4260 2319.314"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    Formats(c.format, AF_DDD);
    const auto out =
        kxtest::TabRows(Run(std::string("A ") + c.good + "\r\nB " + c.badSeconds + "\r\nC " + c.badMinutes + "\r\n"));
    ASSERT_EQ(out.size(), 3u);
    ASSERT_EQ(out[0].size(), 3u);
    EXPECT_NEAR(Number(out[0][1]), 4733808.2079, 0.15);
    EXPECT_NEAR(Number(out[0][2]), 198721.7206, 0.15);
    EXPECT_EQ(out[1][1], "-");
    EXPECT_EQ(out[2][1], "-");
    EXPECT_EQ(t.result.pointsFailed, 2);
  }
}

// A file of 1970 points in the wrong zone: Sofia's zone-9 coordinates (PROJ,
// cct with the zone's Lambert conic, see tests/data/route/zones_lcc.csv) as
// zone 3 fail; as zone 9 they move. Into zone 3 Sofia fails as well.
TEST_F(EngineFileRun, PointsOutsideTheir1970ZoneFail) {
  Formats(AF_DDD, AF_DDD);
  t.settings.decimals = 3;
  Sides(CS_1970, CT_XY, ZW_3DEGREE, 3, CS_BGS2005, CT_UTM, ZW_6DEGREE, 35);
  EXPECT_EQ(Run("S 4603565.040 8498352.840\r\n"), "S\t-\t-\r\n");
  Sides(CS_1970, CT_XY, ZW_3DEGREE, 9, CS_BGS2005, CT_UTM, ZW_6DEGREE, 35);
  EXPECT_NE(Run("S 4603565.040 8498352.840\r\n"), "S\t-\t-\r\n");
  EXPECT_EQ(t.result.pointsTransformed, 1);
  Sides(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_1970, CT_XY, ZW_3DEGREE, 3);
  EXPECT_EQ(Run("S 42.6977 23.3219\r\n"), "S\t-\t-\r\n");
  Sides(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, CS_1970, CT_XY, ZW_3DEGREE, 9);
  EXPECT_NE(Run("S 42.6977 23.3219\r\n"), "S\t-\t-\r\n");
}

}  // namespace
