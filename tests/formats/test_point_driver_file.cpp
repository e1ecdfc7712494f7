// The point driver's file mode: a free-column file of ETRS89 geographic
// points to BGS2005 UTM 35, compared with PROJ (case 6 of
// tests/data/route/end_to_end_proj.csv), and its printed counts; its DXF
// and MIF modes on a two-vertex polyline, BGS2005 UTM 35 to the cadastral
// Lambert system, compared with PROJ's cs2cs.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "engine/CsvRows.h"
#include "platform/NumberText.h"

namespace {

// Runs the driver with the arguments; its standard output and exit code.
std::string RunDriver(const std::string& args, int* status) {
  const std::string cmd = "'" + (std::filesystem::path(KX_BIN_DIR) / "point-driver").string() + "' " + args + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  std::string out;
  if (!pipe) return out;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  *status = pclose(pipe);
  return out;
}

TEST(PointDriverFile, TransformsAFileAndCountsItsPoints) {
  kxtest::TempDir dir;
  std::string input;
  std::vector<std::vector<double>> rows;
  for (const auto& r : kxtest::ReadCsvRows("route/end_to_end_proj.csv"))
    if (r[0] == 6) {
      rows.push_back(r);
      input += "P " + kx::FixedText(r[1], 2) + " " + kx::FixedText(r[2], 2) + " " + kx::FixedText(r[3], 1) + "\n";
    }
  input += "not a point\nQ 13\n";
  kxtest::WriteBytes(dir / "in.txt", input);
  const std::string sides = " ETRS89 CT_BL ZW_UNKNOWN NO_VALUE HS_WGS BGS2005 CT_UTM ZW_6DEGREE 35 HS_WGS";
  int status = -1;
  const std::string printed = RunDriver(
      "--text-file '" + (dir / "in.txt").string() + "' '" + (dir / "out.txt").string() + "'" + sides, &status);
  EXPECT_EQ(status, 0) << printed;
  EXPECT_NE(printed.find("points transformed: " + std::to_string(rows.size()) + "\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("points failed: 0\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("elapsed: "), std::string::npos) << printed;

  const std::string out = kxtest::ReadBytes(dir / "out.txt");
  std::size_t at = 0;
  for (const auto& r : rows) {
    const std::size_t end = out.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    const std::string line = out.substr(at, end - at);
    at = end + 2;
    double x = 0, y = 0;
    const std::size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
    ASSERT_GT(kx::ParseDouble(line.substr(tab1 + 1), &x), 0u) << line;
    ASSERT_GT(kx::ParseDouble(line.substr(tab2 + 1), &y), 0u) << line;
    EXPECT_NEAR(x, r[4], 0.0015) << line;
    EXPECT_NEAR(y, r[5], 0.0015) << line;
  }
  EXPECT_EQ(out.substr(at), "not a point\r\nQ 13\r\n");

  RunDriver("--text-file '" + (dir / "missing.txt").string() + "' '" + (dir / "o.txt").string() + "'" + sides, &status);
  EXPECT_NE(status, 0);
  RunDriver("--text-file a b ETRS89 CT_BL", &status);
  EXPECT_NE(status, 0);
}

// The numbers of a text that follow the marker, in order (blank or line
// separated, DXF group codes included).
std::vector<double> NumbersAfter(const std::string& text, const std::string& marker) {
  std::vector<double> numbers;
  std::size_t at = text.find(marker);
  if (at == std::string::npos) return numbers;
  at += marker.size();
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(" \t\r\n", at);
    if (start == std::string::npos) break;
    const std::size_t end = text.find_first_of(" \t\r\n", start);
    double v = 0;
    if (kx::ParseDouble(text.substr(start, end - start), &v) == 0) break;
    numbers.push_back(v);
    at = end;
  }
  return numbers;
}

TEST(PointDriverFile, DxfAndMifPolylinesMatchProj) {
  // cs2cs from "+proj=utm +zone=35 +ellps=GRS80" to "+proj=lcc +lat_1=42
  // +lat_2=43.3333333333333 +lat_0=42.6678756833333 +lon_0=25.5 +x_0=500000
  // +y_0=4725824.3591 +ellps=GRS80": easting, northing.
  const double in[2][2] = {{320000, 4600000}, {420000, 4750000}};
  const double proj[2][2] = {{445110.4576, 4599805.9278}, {542478.2402, 4751563.9091}};
  const std::string sides = " BGS2005 CT_UTM ZW_6DEGREE 35 NONE BGSLAMBERT CT_CAD ZW_UNKNOWN NO_VALUE NONE";
  kxtest::TempDir dir;
  kxtest::WriteBytes(dir / "in.dxf",
                     "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\n0\n90\n2\n70\n0\n10\n320000\n20\n4600000\n"
                     "10\n420000\n20\n4750000\n0\nENDSEC\n0\nEOF\n");
  kxtest::WriteBytes(dir / "in.mif",
                     "Version 300\nDelimiter \",\"\nCoordSys NonEarth Units \"m\"\nColumns 1\n  id Integer\nData\n\n"
                     "Pline 2\n320000 4600000\n420000 4750000\n");
  kxtest::WriteBytes(dir / "in.mid", "1\n");
  struct Case {
    const char* mode;
    const char* ext;
    const char* marker;
    bool codes;  // DXF: every value follows its group code
  };
  for (const Case& c : {Case{"--dxf", ".dxf", "LWPOLYLINE", true}, Case{"--mif", ".mif", "Pline 2", false}}) {
    SCOPED_TRACE(c.mode);
    int status = -1;
    const std::string printed = RunDriver(std::string(c.mode) + " '" + (dir / ("in" + std::string(c.ext))).string() +
                                              "' '" + (dir / ("out" + std::string(c.ext))).string() + "'" + sides,
                                          &status);
    EXPECT_EQ(status, 0) << printed;
    EXPECT_NE(printed.find("elapsed: "), std::string::npos) << printed;
    std::vector<double> v = NumbersAfter(kxtest::ReadBytes(dir / ("out" + std::string(c.ext))), c.marker);
    if (c.codes) {  // 8 0 90 2 70 0, then code and value pairs: keep the values of 10 and 20
      std::vector<double> xy;
      for (std::size_t i = 6; i + 1 < v.size(); i += 2)
        if (v[i] == 10 || v[i] == 20) xy.push_back(v[i + 1]);
      v = xy;
    }
    ASSERT_EQ(v.size(), 4u);
    for (int k = 0; k < 2; ++k) {
      EXPECT_NE(v[2 * k], in[k][0]);
      EXPECT_NEAR(v[2 * k], proj[k][0], 0.0015);
      EXPECT_NEAR(v[2 * k + 1], proj[k][1], 0.0015);
    }
    RunDriver(std::string(c.mode) + " '" + (dir / "missing").string() + "' '" + (dir / "o").string() + "'" + sides,
              &status);
    EXPECT_NE(status, 0);
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "out.mid"));

  // A MIF run whose points fail leaves no output, its .mid neither.
  kxtest::WriteBytes(dir / "far.mif",
                     "Version 300\nDelimiter \",\"\nCoordSys NonEarth Units \"m\"\nColumns 1\n  id Integer\nData\n\n"
                     "Pline 2\n1 1\n2 2\n");
  kxtest::WriteBytes(dir / "far.mid", "1\n");
  int status = -1;
  RunDriver("--mif '" + (dir / "far.mif").string() + "' '" + (dir / "far_out.mif").string() + "'" + sides, &status);
  EXPECT_NE(status, 0);
  for (const char* name : {"far_out.mif", "far_out.mid", ".part-far_out.mif", ".part-far_out.mid"})
    EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
}

}  // namespace
