// The point driver's file mode: a free-column file of ETRS89 geographic
// points to BGS2005 UTM 35, compared with PROJ (case 6 of
// tests/data/route/end_to_end_proj.csv), and its printed counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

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

}  // namespace
