// The command-line point driver: a small input run through the program,
// its printed lines compared with PROJ's values for the same points.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CsvRows.h"
#include "common/TestUtil.h"
#include "platform/NumberText.h"

namespace {

std::filesystem::path Driver() { return std::filesystem::path(KX_BIN_DIR) / "point-driver"; }

// Runs the driver on the input text; its standard output lines.
std::vector<std::string> RunDriver(const std::string& input, const std::string& options = "") {
  kxtest::TempDir dir;
  const auto in = dir / "points.txt";
  kxtest::WriteBytes(in, input);
  const std::string cmd = "'" + Driver().string() + "' " + options + " < '" + in.string() + "'";
  FILE* pipe = popen(cmd.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  std::string out;
  if (pipe) {
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    EXPECT_EQ(pclose(pipe), 0);
  }
  std::vector<std::string> lines;
  std::istringstream ss(out);
  for (std::string line; std::getline(ss, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> f;
  std::istringstream ss(line);
  for (std::string t; std::getline(ss, t, '\t');) f.push_back(t);
  return f;
}

std::string Text(double v) { return kx::StrFormat("%.10f", v); }

TEST(PointDriver, PrintsProjValuesForEachLine) {
  ASSERT_TRUE(std::filesystem::exists(Driver()));
  // Source and target sides of the oracle's cases used here.
  const std::map<int, std::string> sides = {
      {1, "ETRS89 CT_BL ZW_UNKNOWN NO_VALUE HS_WGS ETRS89 CT_UTM ZW_6DEGREE 35 HS_WGS"},
      {5, "ETRS89 CT_BL ZW_UNKNOWN NO_VALUE HS_WGS BGS2005 CT_CAD ZW_UNKNOWN NO_VALUE HS_WGS"},
      {9, "1942/83\tCT_XY\tZW_6DEGREE\t27\tHS_BALTIC\tBGS2005\tCT_BL\tZW_UNKNOWN\tNO_VALUE\tNONE"},
  };
  std::string input = "# header line\n\n";
  std::vector<std::vector<double>> expected;
  for (const auto& r : kxtest::ReadCsvRows("route/end_to_end_proj.csv")) {
    const auto side = sides.find(static_cast<int>(r[0]));
    if (side == sides.end()) continue;
    input += side->second + "  " + Text(r[1]) + " " + Text(r[2]) + " " + Text(r[3]) + "\r\n";
    expected.push_back(r);
  }
  input += "SOFIA CT_XY ZW_3DEGREE 24 HS_BALTIC BESSEL CT_BL ZW_UNKNOWN NO_VALUE NONE 25000 10000 0\n";
  input += "ETRS89 CT_BL ZW_UNKNOWN NO_VALUE HS_WGS ETRS89 CT_UTM ZW_6DEGREE NO_VALUE HS_WGS 42.5 25.0\n";
  input += "ETRS89 CT_BL ZW_UNKNOWN NO_VALUE HS_WGS MARS CT_UTM ZW_6DEGREE NO_VALUE HS_WGS 42.5 25.0 1\n";
  input += "ETRS89 CT_BL ZW_UNKNOWN NO_VALUE HS_WGS ETRS89 CT_UTM ZW_6DEGREE 35 HS_WGS 42,5 25.0 1\n";
  ASSERT_GE(expected.size(), 15u);

  const std::vector<std::string> out = RunDriver(input);
  ASSERT_EQ(out.size(), expected.size() + 6);
  EXPECT_EQ(out[0], "# header line");
  EXPECT_EQ(out[1], "");
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& r = expected[i];
    const auto f = Fields(out[i + 2]);
    ASSERT_EQ(f.size(), 5u) << out[i + 2];
    EXPECT_EQ(f[0], "0");
    // Metres printed with 4 decimals, degrees with 10; one millimetre.
    const double tol = r[0] == 9 ? 1e-8 : 0.001;
    EXPECT_NEAR(kx::TextToDouble(f[1]), r[4], tol) << out[i + 2];
    EXPECT_NEAR(kx::TextToDouble(f[2]), r[5], tol) << out[i + 2];
    EXPECT_NEAR(kx::TextToDouble(f[3]), r[6], 0.0001) << out[i + 2];
    EXPECT_EQ(f[4], r[0] == 1 ? "35" : "NO_VALUE");
    EXPECT_EQ(f[1].size() - f[1].find('.') - 1, r[0] == 9 ? 10u : 4u) << out[i + 2];
  }
  const std::size_t tail = expected.size() + 2;
  EXPECT_EQ(out[tail], "2\t-1.0000\t-1.0000\t0.0000\tNO_VALUE");
  EXPECT_EQ(out[tail + 1].rfind("error: ", 0), 0u) << out[tail + 1];
  EXPECT_EQ(out[tail + 2].rfind("error: ", 0), 0u) << out[tail + 2];
  EXPECT_EQ(out[tail + 3].rfind("error: ", 0), 0u) << out[tail + 3];
}

// Every geographic result is printed in degrees, also in the cadastral
// system (whose geographic coordinates are those of BGS2005): PROJ's BGS2005
// geographic values of case 4 from the cadastral values of case 7.
// Geographic results of some systems, the cadastral one among them, came out in radians.
TEST(PointDriver, GeographicResultsAreInDegreesInEverySystem) {
  std::map<std::pair<double, double>, std::vector<double>> bgs, lambert;
  for (const auto& r : kxtest::ReadCsvRows("route/end_to_end_proj.csv")) {
    if (r[0] == 4) bgs[{r[1], r[2]}] = r;
    if (r[0] == 7) lambert[{r[1], r[2]}] = r;
  }
  std::string input;
  std::vector<std::vector<double>> expected;
  for (const auto& [key, l] : lambert) {
    input += "BGSLAMBERT CT_CAD ZW_UNKNOWN NO_VALUE NONE BGSLAMBERT CT_BL ZW_UNKNOWN NO_VALUE NONE " + Text(l[4]) +
             " " + Text(l[5]) + " 600\n";
    expected.push_back(bgs.at(key));
  }
  ASSERT_GE(expected.size(), 5u);
  const auto out = RunDriver(input);
  ASSERT_EQ(out.size(), expected.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto f = Fields(out[i]);
    ASSERT_EQ(f.size(), 5u) << out[i];
    EXPECT_EQ(f[0], "0");
    EXPECT_NEAR(kx::TextToDouble(f[1]), expected[i][4], 1e-8) << out[i];
    EXPECT_NEAR(kx::TextToDouble(f[2]), expected[i][5], 1e-8) << out[i];
  }
}

TEST(PointDriver, ReadsTheParameterFileOfTheGivenFolder) {
  const std::string line =
      "BGS2005 CT_BL ZW_UNKNOWN NO_VALUE HS_WGS 1970 CT_XY ZW_3DEGREE 7 HS_BALTIC 43.21 27.91 40\n";
  auto out = RunDriver(line);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(Fields(out[0])[0], "0");
  // Method 1 of the 1950 to 1970 transition has no formula: the step fails.
  kxtest::TempDir params;
  kxtest::WriteBytes(params / "sysparamfile.cfg",
                     "[Start Params Set]\n[TR_50_70]\n:defaultmethod\t1\n[End Params Set]\n");
  out = RunDriver(line, "--params '" + params.path().string() + "'");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], "1\t-1.0000\t-1.0000\t-1.0000\t7");
}

}  // namespace

namespace {

// Heights through EGM96 (no local grid beside the driver) and the 1:5000
// sheet, against tests/data/heights/heights_oracle.csv
// (tools/make-height-oracle.py) and the worked sheet examples.
TEST(PointDriver, HeightsAndSheets) {
  std::string input;
  std::vector<std::vector<double>> rows;
  for (const auto& r : kxtest::ReadCsvRows("heights/heights_oracle.csv")) {
    if (r.size() < 14 || r[0] == 0) continue;  // the column names
    const std::string point = Text(r[0]) + " " + Text(r[1]) + " " + kx::StrFormat("%.4f", r[2]) + "\n";
    input += "ETRS89 CT_BL ZW_UNKNOWN NO_VALUE HS_BALTIC ETRS89 CT_BL ZW_UNKNOWN NO_VALUE HS_WGS " + point;
    input += "ETRS89 CT_BL ZW_UNKNOWN NO_VALUE HS_BALTIC ETRS89 CT_XYZ ZW_UNKNOWN NO_VALUE HS_WGS " + point;
    input += "ETRS89 CT_BL ZW_UNKNOWN NO_VALUE HS_BALTIC ETRS89 CT_BL ZW_UNKNOWN NO_VALUE HS_EVRF2007 " + point;
    rows.push_back(r);
  }
  ASSERT_EQ(rows.size(), 6u);
  input += "BGS2005 CT_BL ZW_UNKNOWN NO_VALUE NONE BGS2005 CT_BL ZW_UNKNOWN NO_VALUE NONE 42.55 23.35 0\n";
  input += "1930 CT_BL ZW_UNKNOWN NO_VALUE NONE 1930 CT_BL ZW_UNKNOWN NO_VALUE NONE 42.55 23.35 0\n";
  input += "ETRS89 CT_BL ZW_UNKNOWN NO_VALUE NONE ETRS89 CT_BL ZW_UNKNOWN NO_VALUE NONE 42.55 23.35 0\n";

  const std::vector<std::string> out = RunDriver(input, "--sheet");
  ASSERT_EQ(out.size(), 3 * rows.size() + 3);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& r = rows[i];
    const auto bl = Fields(out[3 * i]);
    const auto xyz = Fields(out[3 * i + 1]);
    const auto evrf = Fields(out[3 * i + 2]);
    ASSERT_EQ(bl.size(), 6u) << out[3 * i];
    EXPECT_EQ(bl[0], "0");
    EXPECT_NEAR(kx::TextToDouble(bl[3]), r[6], 0.001) << out[3 * i];  // geodetic height
    EXPECT_EQ(bl[5], "-");                                            // ETRS89 has no sheets
    ASSERT_EQ(xyz.size(), 6u) << out[3 * i + 1];
    EXPECT_EQ(xyz[0], "0");
    EXPECT_NEAR(kx::TextToDouble(xyz[1]), r[8], 0.001) << out[3 * i + 1];
    EXPECT_NEAR(kx::TextToDouble(xyz[2]), r[9], 0.001) << out[3 * i + 1];
    EXPECT_NEAR(kx::TextToDouble(xyz[3]), r[10], 0.001) << out[3 * i + 1];
    ASSERT_EQ(evrf.size(), 6u) << out[3 * i + 2];
    EXPECT_NEAR(kx::TextToDouble(evrf[3]), r[7], 0.001) << out[3 * i + 2];
  }
  const std::size_t tail = 3 * rows.size();
  EXPECT_EQ(Fields(out[tail]).back(), "K34059092");
  EXPECT_EQ(Fields(out[tail + 1]).back(), "Н2910685344");
  EXPECT_EQ(Fields(out[tail + 2]).back(), "-");

  // Without egm96.grd beside the parameters there is no undulation: code 10,
  // the point moved and the height kept.
  kxtest::TempDir params;
  const auto plain =
      RunDriver("ETRS89 CT_BL ZW_UNKNOWN NO_VALUE HS_BALTIC BGS2005 CT_BL ZW_UNKNOWN NO_VALUE HS_WGS 42.5 25.0 100\n",
                "--params '" + params.path().string() + "'");
  ASSERT_EQ(plain.size(), 1u);
  const auto f = Fields(plain[0]);
  EXPECT_EQ(f[0], "10");
  EXPECT_NEAR(kx::TextToDouble(f[1]), 42.5, 1e-5);
  EXPECT_EQ(f[3], "100.0000");
}

}  // namespace
