// EGM96 undulations against PROJ's own interpolation of the same grid
// (tests/data/egm96/egm96_proj.csv, made by tools/make-egm96-oracle.sh), and
// the loader's and the interpolation's failure codes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "common/TestUtil.h"
#include "engine/Egm96.h"
#include "platform/NumberText.h"

namespace {

constexpr double kPi = 3.141592653589793;
double Rad(double degrees) { return degrees * kPi / 180; }

std::unique_ptr<Egm96Grid> NewGrid() { return std::make_unique<Egm96Grid>(); }

// The grid generated beside the executables at build time.
const Egm96Grid& Loaded() {
  static std::unique_ptr<Egm96Grid> grid = [] {
    auto g = NewGrid();
    EXPECT_EQ(LoadEgm96Grid(g.get(), KX_BIN_DIR "/"), 0) << "egm96.grd missing in " KX_BIN_DIR;
    return g;
  }();
  return *grid;
}

std::string BigEndianFloats(std::initializer_list<float> values) {
  std::string out;
  for (float f : values) {
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<char>(v >> s));
  }
  return out;
}

TEST(Egm96, GeneratedFileHasTheExpectedSize) {
  EXPECT_EQ(std::filesystem::file_size(std::filesystem::path(KX_BIN_DIR) / "egm96.grd"), 4155868u);
}

TEST(Egm96, AgreesWithProjWithinOneMillimetre) {
  const Egm96Grid& grid = Loaded();
  ASSERT_EQ(grid.loaded, 1);
  std::ifstream in(kxtest::DataPath("egm96/egm96_proj.csv"));
  ASSERT_TRUE(in) << "oracle table missing";
  std::string line;
  int count = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line[0] == 'l') continue;
    const auto c1 = line.find(','), c2 = line.find(',', c1 + 1);
    const double lat = kx::TextToDouble(line.substr(0, c1));
    const double lon = kx::TextToDouble(line.substr(c1 + 1, c2 - c1 - 1));
    const double expected = kx::TextToDouble(line.substr(c2 + 1));
    double n = -1e9;
    SCOPED_TRACE(line);
    ASSERT_EQ(Egm96Undulation(&grid, Rad(lat), Rad(lon), &n), 0);
    EXPECT_NEAR(n, expected, 0.001);
    ++count;
  }
  EXPECT_GE(count, 80);
}

// Non-finite positions gave heights instead of range codes.
TEST(Egm96, RangeCodesAndLimits) {
  const Egm96Grid& grid = Loaded();
  struct Case {
    double lat, lon;
    int code;
  };
  const Case cases[] = {
      {kPi / 2, 0, 0},        {-kPi / 2, 0, 0},           {0, -kPi, 0},
      {0, 2 * kPi, 0},        {kPi / 2 + 0.001, 7, 0x18}, {-kPi / 2 - 1e-9, 0, 8},
      {0, -kPi - 1e-9, 0x10}, {0, 2 * kPi + 1e-9, 0x10},  {NAN, 0, 8},
      {0, NAN, 0x10},         {NAN, NAN, 0x18},           {INFINITY, -INFINITY, 0x18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lat << " " << c.lon);
    double n = 12345;
    EXPECT_EQ(Egm96Undulation(&grid, c.lat, c.lon, &n), c.code);
    if (c.code != 0)
      EXPECT_EQ(n, 12345);  // not written on failure
    else
      EXPECT_TRUE(std::isfinite(n));
  }
  // 2 pi takes the full fraction towards the repeated first column; -0.5
  // degree is 359.5 degrees.
  double a, b;
  ASSERT_EQ(Egm96Undulation(&grid, Rad(42.3), 2 * kPi, &a), 0);
  ASSERT_EQ(Egm96Undulation(&grid, Rad(42.3), 0, &b), 0);
  EXPECT_NEAR(a, b, 1e-12);
  ASSERT_EQ(Egm96Undulation(&grid, Rad(42.3), Rad(-0.5), &a), 0);
  ASSERT_EQ(Egm96Undulation(&grid, Rad(42.3), Rad(359.5), &b), 0);
  EXPECT_NEAR(a, b, 1e-9);

  auto empty = NewGrid();
  double n = 7;
  EXPECT_EQ(Egm96Undulation(empty.get(), 0.7, 0.4, &n), 4);
  EXPECT_EQ(n, 7);
}

TEST(Egm96, LoaderRefusesWrongFiles) {
  kxtest::TempDir dir;
  const std::string folder = dir.path().string() + "/";
  auto grid = NewGrid();
  EXPECT_EQ(LoadEgm96Grid(grid.get(), folder.c_str()), 1);  // no file
  EXPECT_EQ(grid->loaded, 0);

  const std::string values(std::size_t(kEgm96ValueCount) * 4, '\0');
  // A different longitude spacing.
  kxtest::WriteBytes(dir / "egm96.grd", BigEndianFloats({-90, 90, 0, 360, 0.25f, 0.5f}) + values);
  EXPECT_EQ(LoadEgm96Grid(grid.get(), folder.c_str()), 2);
  EXPECT_EQ(grid->loaded, 0);
  // One value short; then a header only; then a half header.
  const std::string header = BigEndianFloats({-90, 90, 0, 360, 0.25f, 0.25f});
  for (const std::string& body : {header + values.substr(4), header, header.substr(0, 10)}) {
    kxtest::WriteBytes(dir / "egm96.grd", body);
    EXPECT_EQ(LoadEgm96Grid(grid.get(), folder.c_str()), 2);
    EXPECT_EQ(grid->loaded, 0);
  }
  // A sound file (all zeros) loads; the folder is taken up to its last separator.
  kxtest::WriteBytes(dir / "egm96.grd", header + values);
  EXPECT_EQ(LoadEgm96Grid(grid.get(), (folder + "ignored-name").c_str()), 0);
  EXPECT_EQ(grid->loaded, 1);
  // Loaded once: a later call does not look at the file.
  std::filesystem::remove(dir / "egm96.grd");
  EXPECT_EQ(LoadEgm96Grid(grid.get(), folder.c_str()), 0);
  double n;
  EXPECT_EQ(Egm96Undulation(grid.get(), 0.7, 0.4, &n), 0);
  EXPECT_EQ(n, 0);
}

}  // namespace
