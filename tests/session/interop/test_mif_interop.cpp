// Real MIF files (regions and polylines moved into Bulgaria, ETRS89
// geographic) through the view's MIF driver with the real engine to BGS2005
// UTM 35: every vertex against PROJ's cct (the pipeline of case 6 of
// tests/data/route/end_to_end_proj.csv), the output read back by GDAL's
// ogrinfo, and a text's angle against the meridian convergence of proj -V.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/MifObjects.h"
#include "common/RealEngine.h"
#include "common/TestUtil.h"
#include "common/ViewSettings.h"
#include "engine/RouteTable.h"
#include "engine/Transform.h"
#include "formats/mifextract/MifBody.h"
#include "platform/FilePath.h"
#include "platform/NumberText.h"
#include "session/AppState.h"
#include "session/ViewCore.h"

namespace fs = std::filesystem;

namespace {

COrbiqAppState& App() {
  static COrbiqAppState* app = kxtest::NewAppWithEngine();
  return *app;
}

// ETRS89 geographic (lon lat) to BGS2005 UTM 35 (easting northing).
const char* const kPipeline =
    "+proj=pipeline +step +proj=cart +a=6378137 +f=0.003352810681182319 +step +proj=molobadekas "
    "+convention=coordinate_frame +x=0.0658 +y=-0.0246 +z=-0.0527 +rx=0.00023 +ry=-0.00243 +rz=0.001506 "
    "+s=-0.0116 +px=4232496.704 +py=1993413.221 +pz=4316918.266 +step +inv +proj=cart +a=6378137 "
    "+f=0.003352810681182319 +step +proj=utm +zone=35 +a=6378137 +f=0.003352810681182319";

std::string Output(const std::string& command) {
  std::string all;
  FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
  if (!p) return all;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) all.append(buf, n);
  pclose(p);
  return all;
}

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

class MifRealFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Output("command -v cct ogrinfo proj").empty()) GTEST_SKIP() << "PROJ or GDAL tools missing";
    ResetRouteTables();
    App().engbul = 1;
    App().ProgramDir = std::string(KX_BIN_DIR) + "/";
    {
      WorkingSettings ws = view.Settings();
      ws.decimals = 3;
      kxtest::SetPlace(ws.source, {CS_ETRS89, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS});
      kxtest::SetPlace(ws.target, {CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_WGS});
      view.SetSettings(ws);
    }
    fs::create_directories(dir / "out");
  }

  // The fixture through the file driver into out/<same name>.
  fs::path Run(const std::string& stem) {
    for (const char* ext : {".mif", ".mid"}) fs::copy_file(kxtest::DataPath("mif/" + stem + ext), dir / (stem + ext));
    FileRowRecord row = kxtest::FileRow(FF_MIF, dir / (stem + ".mif"), dir / "out" / (stem + ".mif"));
    EXPECT_EQ(view.TransformFileRow(&row), 1);
    return dir / "out" / (stem + ".mif");
  }

  kxtest::TempDir dir;
  COrbiqViewCore view{&App()};
};

}  // namespace

// Real MIF files came back with objects or points other than ogrinfo and cct give.
TEST_F(MifRealFiles, RegionsAndPolylinesToBgs2005Utm35) {
  for (const char* stem : {"states_geo_cut", "roads_geo_cut"}) {
    SCOPED_TRACE(stem);
    const fs::path out = Run(stem);
    const auto before = kxtest::ReadMifObjects(dir / (std::string(stem) + ".mif"));
    const auto after = kxtest::ReadMifObjects(out);
    ASSERT_EQ(after.size(), before.size());

    // Every vertex against cct, to a millimetre.
    std::string lonLat;
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
      ASSERT_EQ(after[i].type, before[i].type);
      ASSERT_EQ(after[i].coords.size(), before[i].coords.size());
      for (std::size_t k = 0; k < before[i].coords.size(); k += 2) {
        lonLat += kx::FixedText(before[i].coords[k], 12) + " " + kx::FixedText(before[i].coords[k + 1], 12) + " 0 0\n";
        ++pairs;
      }
    }
    kxtest::WriteBytes(dir / "in.txt", lonLat);
    std::istringstream proj(Output(std::string("cct -d 6 ") + kPipeline + " " + Quote(dir / "in.txt")));
    std::size_t checked = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
      for (std::size_t k = 0; k < after[i].coords.size(); k += 2) {
        double e = 0, n = 0, h = 0, t = 0;
        ASSERT_TRUE(proj >> e >> n >> h >> t) << "cct gave " << checked << " of " << pairs << " points";
        EXPECT_NEAR(after[i].coords[k], e, 0.001) << "object " << i + 1;
        EXPECT_NEAR(after[i].coords[k + 1], n, 0.001) << "object " << i + 1;
        ++checked;
      }
    }
    EXPECT_EQ(checked, pairs);
    EXPECT_GT(pairs, 500u);

    // GDAL reads the same features: geometry types, point counts and
    // attributes (the layers have the same name).
    const std::string in = Output("ogrinfo -ro -al -q -geom=SUMMARY " + Quote(dir / (std::string(stem) + ".mif")));
    const std::string got = Output("ogrinfo -ro -al -q -geom=SUMMARY " + Quote(out));
    EXPECT_NE(in.find("OGRFeature("), std::string::npos) << in;
    EXPECT_EQ(got, in);
    // and the system meant: BGS2005 UTM 35 on the ETRS89 datum
    const std::string srs = Output("ogrinfo -ro -so " + Quote(out) + " " + stem);
    EXPECT_NE(srs.find("European Terrestrial Reference System 1989"), std::string::npos) << srs;
    EXPECT_NE(srs.find("PARAMETER[\"Longitude of natural origin\",27"), std::string::npos) << srs;
    EXPECT_NE(srs.find("PARAMETER[\"False easting\",500000"), std::string::npos) << srs;
  }
}

// A MIF text's angle was not turned by the grid convergence at the text.
TEST_F(MifRealFiles, TextAngleTurnsByTheMeridianConvergence) {
  // proj -V gives the convergence at 25 E 42.5 N in UTM 35: -1.35148206
  // degrees; the BGS2005 datum step turns by less than 1e-6 degree.
  const std::string v = Output("echo 25 42.5 | proj -V +proj=utm +zone=35 +ellps=GRS80");
  const std::size_t at = v.find("Convergence");
  ASSERT_NE(at, std::string::npos) << v;
  const std::size_t open = v.find('[', at);
  const double convergence = kx::TextToDouble(v.substr(open + 1, v.find(']', open) - open - 1));
  ASSERT_NEAR(convergence, -1.35, 0.01);

  kxtest::WriteBytes(dir / "t.mif",
                     "Version 300\nCharset \"Neutral\"\nDelimiter \",\"\nCoordSys Earth Projection 1, 115\n"
                     "Columns 1\n  id Integer\nData\n\n"
                     "Text \"Sofia\"\n  25 42.5 25.01 42.51\n  Font (\"Arial\",0,0,0)\n  Angle 10\n"
                     "Arc 25 42.5 25.01 42.51\n  30 60\n");
  kxtest::WriteBytes(dir / "t.mid", "1\n2\n");
  FileRowRecord row = kxtest::FileRow(FF_MIF, dir / "t.mif", dir / "out" / "t.mif");
  ASSERT_EQ(view.TransformFileRow(&row), 1);
  const auto objects = kxtest::ReadMifObjects(dir / "out" / "t.mif");
  ASSERT_EQ(objects.size(), 2u);
  ASSERT_EQ(objects[0].angles.size(), 1u);
  EXPECT_NEAR(objects[0].angles[0], 10 + convergence, 1e-5);
  ASSERT_EQ(objects[1].angles.size(), 2u);
  EXPECT_NEAR(objects[1].angles[0], 30 + convergence, 1e-4);  // at the arc's own corner
  EXPECT_NEAR(objects[1].angles[1], 60 + convergence, 1e-4);
  // The run's log says what was turned and approximated, before its footer.
  const std::string log = kxtest::ReadBytes(dir / "out" / "t.log");
  const std::size_t turned = log.find("Arcs and texts with angles turned by the grid convergence: 2 (-1.3514");
  const std::size_t radii =
      log.find("Ellipses, arcs and rounded rectangles with radii taken from their transformed corners: 1");
  EXPECT_NE(turned, std::string::npos) << log;
  EXPECT_NE(radii, std::string::npos) << log;
  EXPECT_LT(radii, log.find("End on"));
}

namespace {

// The four numbers of the header's "Bounds (minE, minN) (maxE, maxN)".
std::vector<double> HeaderBounds(const std::vector<std::string>& header) {
  std::vector<double> b;
  for (const std::string& line : header) {
    const std::size_t at = line.find("Bounds");
    if (at == std::string::npos) continue;
    const std::string text = line.substr(at);
    for (std::size_t i = text.find_first_of("-0123456789"); i != std::string::npos;
         i = text.find_first_of("-0123456789", i)) {
      double v = 0;
      const std::size_t used = kx::ParseDouble(text.substr(i), &v);
      if (used == 0) break;
      b.push_back(v);
      i += used;
    }
  }
  return b;
}

}  // namespace

// Bounds were written rounded to the nearest at the view's decimals, in
// degrees to 0.001 degree: cities lay up to tens of metres outside them.
// Real points (cities_geo, read as BGS2005 geographic) to ETRS89 geographic
// and to BGS2005 UTM 35; every point as our reader and as GDAL's ogrinfo
// read it lies within the bounds.
TEST_F(MifRealFiles, BoundsEncloseEveryWrittenPoint) {
  struct Case {
    const char* name;
    Location target;
    int decimals;
  } cases[] = {
      {"degrees", {CS_ETRS89, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS}, 3},
      {"metres", {CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_WGS}, 3},
      {"whole metres", {CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_WGS}, 0},
  };
  for (const char* ext : {".mif", ".mid"})
    fs::copy_file(kxtest::DataPath(std::string("mif/cities_geo") + ext), dir / (std::string("cities_geo") + ext));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      WorkingSettings ws = view.Settings();
      ws.decimals = c.decimals;
      kxtest::SetPlace(ws.source, {CS_BGS2005, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS});
      kxtest::SetPlace(ws.target, c.target);
      view.SetSettings(ws);
    }
    const fs::path out = dir / "out" / (std::string(c.name) + ".mif");
    FileRowRecord row = kxtest::FileRow(FF_MIF, dir / "cities_geo.mif", out);
    ASSERT_EQ(view.TransformFileRow(&row), 1);
    std::vector<std::string> header;
    const auto objects = kxtest::ReadMifObjects(out, &header);
    ASSERT_EQ(objects.size(), 36u);
    const std::vector<double> b = HeaderBounds(header);
    ASSERT_EQ(b.size(), 4u);
    for (const auto& o : objects) {
      EXPECT_TRUE(b[0] <= o.x1 && o.x1 <= b[2] && b[1] <= o.y1 && o.y1 <= b[3])
          << kx::FixedText(o.x1, 12) << " " << kx::FixedText(o.y1, 12);
    }
    // GDAL reads the same 36 points, inside the same bounds.
    const std::string got = Output("ogrinfo -ro -al -q " + Quote(out));
    std::size_t points = 0;
    for (std::size_t at = got.find("POINT ("); at != std::string::npos; at = got.find("POINT (", at + 1)) {
      double e = 0, n = 0;
      const std::size_t used = kx::ParseDouble(got.substr(at + 7), &e);
      ASSERT_GT(used, 0u);
      kx::ParseDouble(got.substr(at + 7 + used), &n);
      EXPECT_TRUE(b[0] <= e && e <= b[2] && b[1] <= n && n <= b[3]) << got.substr(at, 60);
      ++points;
    }
    EXPECT_EQ(points, 36u) << got;
  }
}

namespace {

// The numbers of every geometry line of ogrinfo's output, in order.
std::vector<double> GeometryNumbers(const std::string& text) {
  std::vector<double> numbers;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t open = line.find('(');
    if (open == std::string::npos ||
        (line.find("POINT") == std::string::npos && line.find("LINESTRING") == std::string::npos))
      continue;
    std::string values = line.substr(open + 1);
    for (char& c : values)
      if (c == ',' || c == '(' || c == ')') c = ' ';
    std::istringstream in(values);
    for (double v = 0; in >> v;) numbers.push_back(v);
  }
  return numbers;
}

}  // namespace

// A header's Transform clause was ignored: every vertex went through the
// engine in the file's units. Read as GDAL reads it (the coordinates are the
// values times the multipliers plus the displacements), each vertex of the
// output, read back by ogrinfo under the clause it keeps, is where PROJ's cct
// puts the input's, to a millimetre.
TEST_F(MifRealFiles, TransformClauseIsReadAndKeptAsGdalReadsIt) {
  kxtest::WriteBytes(dir / "t.mif",
                     "Version 300\nCharset \"Neutral\"\nDelimiter \",\"\nCoordSys Earth Projection 1, 115\n"
                     "Transform 0.001, 0.001, 25, 42\nColumns 1\n  id Integer\nData\n\n"
                     "Point 100 500\n    Symbol (35,0,12)\n"
                     "Pline 3\n-250 420\n310.5 -80.25\n1200 733\n    Pen (1,2,0)\n");
  kxtest::WriteBytes(dir / "t.mid", "1\n2\n");
  FileRowRecord row = kxtest::FileRow(FF_MIF, dir / "t.mif", dir / "out" / "t.mif");
  ASSERT_EQ(view.TransformFileRow(&row), 1);

  const std::vector<double> in = GeometryNumbers(Output("ogrinfo -ro -al -q " + Quote(dir / "t.mif")));
  ASSERT_EQ(in.size(), 8u);
  EXPECT_NEAR(in[0], 25.1, 1e-12);  // GDAL applies the clause
  EXPECT_NEAR(in[1], 42.5, 1e-12);
  std::string lonLat;
  for (std::size_t k = 0; k < in.size(); k += 2)
    lonLat += kx::FixedText(in[k], 12) + " " + kx::FixedText(in[k + 1], 12) + " 0 0\n";
  kxtest::WriteBytes(dir / "in.txt", lonLat);
  std::istringstream proj(Output(std::string("cct -d 6 ") + kPipeline + " " + Quote(dir / "in.txt")));

  const std::string out = Output("ogrinfo -ro -al -q " + Quote(dir / "out" / "t.mif"));
  const std::vector<double> got = GeometryNumbers(out);
  ASSERT_EQ(got.size(), in.size()) << out;
  for (std::size_t k = 0; k < got.size(); k += 2) {
    double e = 0, n = 0, h = 0, t = 0;
    ASSERT_TRUE(proj >> e >> n >> h >> t);
    EXPECT_NEAR(got[k], e, 0.001) << "vertex " << k / 2;
    EXPECT_NEAR(got[k + 1], n, 0.001) << "vertex " << k / 2;
  }
  EXPECT_NE(kxtest::ReadBytes(dir / "out" / "t.mif").find("\r\nTransform 0.001, 0.001, 25, 42\r\n"), std::string::npos);
}
