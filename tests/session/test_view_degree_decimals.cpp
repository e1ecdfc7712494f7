// Degrees keep the precision chosen in metres in every driver that writes
// them, and a projection file is written only where its unit is how the
// values are written. Two points 71 m apart, BGS2005 UTM 35 E 450000
// N 4720000 and N 4720071 (the same 0.001 degree), go to BGS2005
// geographic with the real engine and the view's default 3 decimals. The
// positions are PROJ's:
//   printf "450000 4720000\n450000 4720071\n450100 4720100\n" |
//     cs2cs +proj=utm +zone=35 +ellps=GRS80 +to +proj=longlat +ellps=GRS80 -f %.12f
// and what is written must lie within 1 mm of them on the ground (1e-8
// degree).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/MifObjects.h"
#include "common/RealEngine.h"
#include "common/TestUtil.h"
#include "common/ViewSettings.h"
#include "engine/Angles.h"
#include "platform/NumberText.h"
#include "session/AppState.h"
#include "session/ViewCore.h"

namespace fs = std::filesystem;

namespace {

COrbiqAppState& App() {
  static COrbiqAppState* app = kxtest::NewAppWithEngine();
  return *app;
}

// Latitude and longitude of the two points and of the window's far corner
// (E 450100 N 4720100).
constexpr double kA[2] = {42.630824330360, 26.390204945443};
constexpr double kB[2] = {42.631463696852, 26.390198703840};
constexpr double kCorner[2] = {42.631731331548, 26.391415695022};
constexpr double kMillimetre = 1e-8;  // degree

constexpr double kPi = 3.14159265358979323846;

// A written angle of the format, in degrees; NaN when the text is not
// wholly one.
double Degrees(const std::string& text, int format) {
  if (format == AF_DMS_SYMBOLS) return ParseAngleText(CPlainString(text)) * 180.0 / kPi;
  double v = 0;
  if (kx::ParseDouble(text, &v) != text.size()) return std::nan("");
  return AngleToRadians(v, format) * 180.0 / kPi;
}

// The numbers of a line after its first word.
std::vector<double> Numbers(const std::string& line) {
  std::vector<double> values;
  std::size_t at = line.find(' ');
  while (at != std::string::npos && at < line.size()) {
    at = line.find_first_not_of(" \t", at);
    if (at == std::string::npos) break;
    double v = 0;
    const std::size_t used = kx::ParseDouble(line.substr(at), &v);
    if (used == 0) break;
    values.push_back(v);
    at += used;
  }
  return values;
}

// The decimals of a number's text.
std::size_t DecimalsOf(const std::string& text) {
  const std::size_t dot = text.find('.');
  return dot == std::string::npos ? 0 : text.size() - dot - 1;
}

const int kFormats[] = {AF_DDD, AF_DDDMM, AF_DDD_MMSS, AF_DDDMMSS, AF_DMS_SYMBOLS, AF_SECONDS};

class DegreeOutputs : public ::testing::Test {
 protected:
  void SetUp() override {
    kxtest::ResetForFileRuns(App());
    App().ProgramDir = std::string(KX_BIN_DIR) + "/";
    Target(AF_DDD);
  }

  // BGS2005 UTM 35 to BGS2005 geographic in the angle format, 3 decimals.
  void Target(int angleFormat) {
    WorkingSettings ws = view.Settings();
    kxtest::SetSide(ws.source, {CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_WGS}, AF_METRES);
    kxtest::SetSide(ws.target, {CS_BGS2005, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS}, angleFormat);
    ws.decimals = 3;
    view.SetSettings(ws);
  }

  int Run(int code, const std::string& in, const std::string& out) {
    FileRowRecord row = kxtest::FileRow(code, dir / in, dir / out);
    return view.TransformFileRow(&row);
  }
  std::string Read(const std::string& name) const { return kxtest::ReadBytes(dir / name); }

  kxtest::TempDir dir;
  COrbiqViewCore view{&App()};
};

// The row log says why no projection file stands beside the output.
void ExpectNoPrjBecausePacked(const std::string& log, const std::string& output) {
  EXPECT_NE(log.find("No projection file written for " + output + ": its angles are not written in decimal degrees"),
            std::string::npos)
      << log;
}

}  // namespace

// Point text wrote degrees to 0.001 degree: the two points came out alike;
// packed formats and seconds got a projection file that declared decimal
// degrees.
TEST_F(DegreeOutputs, PointTextInEveryAngleFormat) {
  kxtest::WriteBytes(dir / "pts.txt", "A 4720000 450000 100\r\nB 4720071 450000 100\r\n");
  for (int format : kFormats) {
    SCOPED_TRACE(format);
    Target(format);
    kxtest::WriteBytes(dir / "pts_tr.prj", "an earlier run's");
    ASSERT_EQ(Run(FF_ASCII, "pts.txt", "pts_tr.txt"), 1);
    const auto rows = kxtest::TabRows(Read("pts_tr.txt"));
    ASSERT_EQ(rows.size(), 2u);
    const double* expected[2] = {kA, kB};
    for (int p = 0; p < 2; ++p) {
      ASSERT_EQ(rows[p].size(), 4u);
      for (int axis = 0; axis < 2; ++axis)
        EXPECT_NEAR(Degrees(rows[p][1 + axis], format), expected[p][axis], kMillimetre) << rows[p][1 + axis];
    }
    EXPECT_NE(rows[0][1], rows[1][1]);

    // The projection file declares degrees: only decimal degrees get one.
    EXPECT_EQ(fs::exists(dir / "pts_tr.prj"), format == AF_DDD);
    if (format == AF_DDD) {
      const std::string prj = Read("pts_tr.prj");
      EXPECT_EQ(prj.rfind("GEOGCS[", 0), 0u) << prj;
      EXPECT_NE(prj.find("UNIT[\"Degree\""), std::string::npos) << prj;
    } else {
      ExpectNoPrjBecausePacked(Read("pts_tr.log"), (dir / "pts_tr.txt").string());
    }
  }
}

// CAD and ZEM cut the reference to whole degrees, wrote the window as whole
// degrees and the points to 0.001 degree.
TEST_F(DegreeOutputs, CadReferenceWindowAndPoints) {
  const std::string cad =
      "HEADER\r\nREFERENCE 4720000.000 450000.000\r\nWINDOW 0 0 100 100\r\nEND_HEADER\r\nLAYER POINTS\r\n"
      "P 1 0 0.000 0.000 100.000\r\nP 2 0 71.000 0.000 100.000\r\nEND_LAYER\r\n";
  struct Case {
    int code;
    const char* in;
    const char* out;
    int format;
    std::size_t referenceDecimals;  // the places that hold a metre
  } cases[] = {
      {FF_CAD, "plan.cad", "plan_tr.cad", AF_DDD, 6},
      {FF_ZEM, "plan.zem", "plan_tr.zem", AF_DDD, 6},
      {FF_CAD, "packed.cad", "packed_tr.cad", AF_DDDMMSS, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    Target(c.format);
    kxtest::WriteBytes(dir / c.in, cad);
    ASSERT_EQ(Run(c.code, c.in, c.out), 1);
    double reference[2] = {0, 0};
    std::vector<std::vector<double>> points;
    std::vector<double> window;
    for (const std::string& line : kxtest::SplitLines(Read(c.out))) {
      if (line.rfind("REFERENCE", 0) == 0) {
        const auto v = Numbers(line);
        ASSERT_EQ(v.size(), 2u) << line;
        reference[0] = v[0];
        reference[1] = v[1];
        EXPECT_EQ(DecimalsOf(line.substr(line.rfind(' ') + 1)), c.referenceDecimals) << line;
      } else if (line.rfind("WINDOW", 0) == 0) {
        window = Numbers(line);
      } else if (line.rfind("P ", 0) == 0) {
        points.push_back(Numbers(line));
      }
    }
    // The reference: the transformed one cut to the places of a metre.
    EXPECT_NEAR(Degrees(kx::FixedText(reference[0], 9), c.format), kA[0], 1e-5);
    EXPECT_NEAR(Degrees(kx::FixedText(reference[1], 9), c.format), kA[1], 1e-5);
    // Points: the reference plus the offsets written after number and kind.
    ASSERT_EQ(points.size(), 2u);
    const double* expected[2] = {kA, kB};
    for (int p = 0; p < 2; ++p) {
      ASSERT_GE(points[p].size(), 4u);
      for (int axis = 0; axis < 2; ++axis) {
        const double absolute = reference[axis] + points[p][2 + axis];
        EXPECT_NEAR(Degrees(kx::FixedText(absolute, 12), c.format), expected[p][axis], kMillimetre);
      }
    }
    EXPECT_NE(points[0][2], points[1][2]);
    // The window's corners to a metre.
    ASSERT_EQ(window.size(), 4u);
    const double* corners[2] = {kA, kCorner};
    for (int k = 0; k < 2; ++k)
      for (int axis = 0; axis < 2; ++axis)
        EXPECT_NEAR(Degrees(kx::FixedText(reference[axis] + window[2 * k + axis], 12), c.format), corners[k][axis],
                    1e-5);

    const std::string stem = fs::path(c.out).stem().string();
    if (c.format == AF_DDD) {
      EXPECT_TRUE(fs::exists(dir / (stem + ".prj")));
    } else {
      EXPECT_FALSE(fs::exists(dir / (stem + ".prj")));
      ExpectNoPrjBecausePacked(Read(stem + ".log"), (dir / c.out).string());
    }
  }
}

// Geographic MIF bounds were written to 0.001 degree, rounded to the
// nearest: points lay outside them.
TEST_F(DegreeOutputs, MifPointsAndBounds) {
  kxtest::WriteBytes(dir / "p.mif",
                     "Version 300\r\nCoordSys Earth Projection 8, 115, \"m\", 27, 0, 0.9996, 500000, 0\r\n"
                     "Columns 1\r\n  id Integer\r\nData\r\n\r\nPoint 450000 4720000\r\nPoint 450000 4720071\r\n");
  kxtest::WriteBytes(dir / "p.mid", "1\r\n2\r\n");
  ASSERT_EQ(Run(FF_MIF, "p.mif", "p_tr.mif"), 1);
  std::vector<std::string> header;
  const auto objects = kxtest::ReadMifObjects(dir / "p_tr.mif", &header);
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_NEAR(objects[0].x1, kA[1], kMillimetre);
  EXPECT_NEAR(objects[0].y1, kA[0], kMillimetre);
  EXPECT_NEAR(objects[1].x1, kB[1], kMillimetre);
  EXPECT_NEAR(objects[1].y1, kB[0], kMillimetre);
  // Bounds (min east, min north) (max east, max north) enclose both, to the
  // 9 decimals of the view's 3.
  std::string line;
  for (const std::string& h : header)
    if (h.find("Bounds") != std::string::npos) line = h;
  const std::string numbers = line.substr(line.find("Bounds"));
  std::vector<double> b;
  for (std::size_t at = numbers.find_first_of("0123456789"); at != std::string::npos;
       at = numbers.find_first_of("0123456789", at)) {
    double v = 0;
    const std::size_t used = kx::ParseDouble(numbers.substr(at), &v);
    b.push_back(v);
    EXPECT_EQ(DecimalsOf(numbers.substr(at, used)), 9u) << line;
    at += used;
  }
  ASSERT_EQ(b.size(), 4u) << line;
  for (const auto& o : objects) {
    EXPECT_LE(b[0], o.x1) << line;
    EXPECT_LE(b[1], o.y1) << line;
    EXPECT_GE(b[2], o.x1) << line;
    EXPECT_GE(b[3], o.y1) << line;
  }
  EXPECT_NEAR(b[1], kA[0], 2e-9);
  EXPECT_NEAR(b[3], kB[0], 2e-9);
}

// Drawings and ASSET files keep the two points apart too: DXF writes 10
// decimals of degrees at least; ASSET's packed degrees keep its millimetres.
TEST_F(DegreeOutputs, DxfAndAssetPoints) {
  kxtest::WriteBytes(dir / "d.dxf",
                     "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
                     "  0\r\nPOINT\r\n  8\r\n0\r\n 10\r\n450000.0\r\n 20\r\n4720000.0\r\n 30\r\n0.0\r\n"
                     "  0\r\nPOINT\r\n  8\r\n0\r\n 10\r\n450000.0\r\n 20\r\n4720071.0\r\n 30\r\n0.0\r\n"
                     "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
  ASSERT_EQ(Run(FF_DXF, "d.dxf", "d_tr.dxf"), 1);
  const std::vector<std::string> lines = kxtest::SplitLines(Read("d_tr.dxf"));
  std::vector<std::string> east, north;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const int code = kx::TextToInt(lines[i]);
    if (code == 10) east.push_back(lines[i + 1]);
    if (code == 20) north.push_back(lines[i + 1]);
  }
  ASSERT_EQ(east.size(), 2u);
  ASSERT_EQ(north.size(), 2u);
  EXPECT_NEAR(kxtest::Number(east[0]), kA[1], kMillimetre);
  EXPECT_NEAR(kxtest::Number(north[0]), kA[0], kMillimetre);
  EXPECT_NEAR(kxtest::Number(east[1]), kB[1], kMillimetre);
  EXPECT_NEAR(kxtest::Number(north[1]), kB[0], kMillimetre);
  EXPECT_EQ(DecimalsOf(north[0]), 10u);

  // ASSET: easting first in, longitude first out, packed DDDMMSS.
  kxtest::WriteBytes(dir / "a.txt", "450000 4720000\r\n450000 4720071\r\n");
  ASSERT_EQ(Run(FF_ASSET, "a.txt", "a_tr.txt"), 1);
  const std::vector<std::string> asset = kxtest::SplitLines(Read("a_tr.txt"));
  ASSERT_GE(asset.size(), 2u);
  const double* expected[2] = {kA, kB};
  for (int p = 0; p < 2; ++p) {
    const std::string& l = asset[p];
    const std::size_t gap = l.find(' ');
    ASSERT_NE(gap, std::string::npos) << l;
    EXPECT_NEAR(Degrees(l.substr(0, gap), AF_DDDMMSS), expected[p][1], kMillimetre) << l;
    EXPECT_NEAR(Degrees(l.substr(gap + 1), AF_DDDMMSS), expected[p][0], kMillimetre) << l;
  }
}
