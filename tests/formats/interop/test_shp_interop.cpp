// Outputs of the shapefile transformer read back by independent readers:
// shapelib's dump tools and GDAL's ogrinfo.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/FakeShift.h"
#include "common/TestUtil.h"
#include "formats/SHPFormat.h"
#include "platform/NumberText.h"

namespace fs = std::filesystem;

namespace {

// Standard output of a command, its lines.
std::vector<std::string> Lines(const std::string& command) {
  std::vector<std::string> lines;
  FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
  if (!p) return lines;
  std::string all;
  char buf[4096];
  std::size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) all.append(buf, n);
  pclose(p);
  std::istringstream in(all);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

struct DumpVertex {
  bool partStart;
  std::string partType;
  double x, y, z;
};

struct DumpShape {
  std::string head;  // "Shape:0 (Polygon)  nVertices=10, nParts=2"
  std::vector<DumpVertex> v;
};

// The shapes of `shpdump`: head lines and vertex lines "(x,y, z) Ring".
std::vector<DumpShape> ShpDump(const fs::path& shp) {
  std::vector<DumpShape> shapes;
  for (const std::string& line : Lines("shpdump " + Quote(shp))) {
    if (line.rfind("Shape:", 0) == 0) {
      shapes.push_back({line, {}});
      continue;
    }
    std::size_t i = line.find_first_not_of(' ');
    if (shapes.empty() || i == std::string::npos || (line[i] != '(' && line[i] != '+')) continue;
    DumpVertex v{line[i] == '+', "", 0, 0, 0};
    const std::size_t open = line.find('('), close = line.find(')');
    std::string inner = line.substr(open + 1, close - open - 1);
    double* out[3] = {&v.x, &v.y, &v.z};
    std::size_t start = 0;
    for (int k = 0; k < 3; ++k) {
      const std::size_t comma = inner.find(',', start);
      *out[k] = kx::TextToDouble(inner.substr(start, comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    v.partType = line.substr(close + 1);
    shapes.back().v.push_back(v);
  }
  return shapes;
}

void CopySet(const std::string& stem, const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(kxtest::DataPath("shp"))) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(stem + ".", 0) == 0) fs::copy_file(entry.path(), folder / name);
  }
}

bool RunShp(const fs::path& in, const fs::path& out, kxtest::FakeShift* fake, const char* height = "") {
  CSHPFormat shp;
  shp.SetPointCallback(kxtest::FakeShiftCallback, fake);
  return shp.TransformFile(CPlainString(in.string()), CPlainString(out.string()), CPlainString(height));
}

}  // namespace

// shpdump shows the same shapes, parts and part types, and every vertex
// shifted by the callback (heights too, for PointZ).
TEST(ShapeInterop, ShpDumpShowsShiftedVertices) {
  for (const char* stem : {"points", "line", "polygon", "pointz"}) {
    SCOPED_TRACE(stem);
    kxtest::TempDir dir;
    CopySet(stem, dir.path());
    kxtest::FakeShift fake;
    const fs::path in = dir / (std::string(stem) + ".shp");
    ASSERT_TRUE(RunShp(in, dir / "out.shp", &fake));
    const std::vector<DumpShape> a = ShpDump(in);
    const std::vector<DumpShape> b = ShpDump(dir / "out.shp");
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(b.size(), a.size());
    const bool hasZ = std::string(stem) == "pointz";
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(b[i].head, a[i].head);
      ASSERT_EQ(b[i].v.size(), a[i].v.size());
      for (std::size_t j = 0; j < a[i].v.size(); ++j) {
        EXPECT_EQ(b[i].v[j].partStart, a[i].v[j].partStart);
        EXPECT_EQ(b[i].v[j].partType, a[i].v[j].partType);
        EXPECT_NEAR(b[i].v[j].x, a[i].v[j].x + fake.dx, 1e-9);
        EXPECT_NEAR(b[i].v[j].y, a[i].v[j].y + fake.dy, 1e-9);
        EXPECT_NEAR(b[i].v[j].z, a[i].v[j].z + (hasZ ? fake.dh : 0), 1e-9);
      }
    }
  }
}

// dbfdump shows the same field types, widths and values; only the height
// field named for the run changed, by the callback's height shift.
// The attribute table lost field types or values on copying.
TEST(ShapeInterop, DbfDumpShowsTheSameTable) {
  for (const char* stem : {"points", "pointz"}) {
    SCOPED_TRACE(stem);
    kxtest::TempDir dir;
    CopySet(stem, dir.path());
    kxtest::FakeShift fake;
    const bool height = std::string(stem) == "pointz";
    ASSERT_TRUE(RunShp(dir / (std::string(stem) + ".shp"), dir / "out.shp", &fake, height ? "H" : ""));
    const std::vector<std::string> a = Lines("dbfdump -h -m " + Quote(dir / (std::string(stem) + ".dbf")));
    const std::vector<std::string> b = Lines("dbfdump -h -m " + Quote(dir / "out.dbf"));
    ASSERT_GT(a.size(), 6u);
    ASSERT_EQ(b.size(), a.size());
    int heights = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (height && a[i].rfind("H: ", 0) == 0 && a[i].find("NULL") == std::string::npos) {
        ++heights;
        EXPECT_NEAR(kx::TextToDouble(b[i].substr(3)), kx::TextToDouble(a[i].substr(3)) + fake.dh, 1e-9) << a[i];
      } else {
        EXPECT_EQ(b[i], a[i]);
      }
    }
    EXPECT_EQ(heights, height ? 2 : 0);
  }
}

// ogrinfo reads the new set with a projection file beside it and decodes the
// Cyrillic names through the copied .cpg; the layer keeps its fields.
// The .cpg was not copied, so readers could not decode Cyrillic names.
TEST(ShapeInterop, OgrInfoReadsTheSetWithPrjAndCpg) {
  kxtest::TempDir dir;
  CopySet("points", dir.path());
  kxtest::FakeShift fake;
  ASSERT_TRUE(RunShp(dir / "points.shp", dir / "out.shp", &fake));
  fs::copy_file(kxtest::DataPath("prj/epsg7801-esri.prj"), dir / "out.prj");

  auto summary = [](const fs::path& shp) {
    std::vector<std::string> keep;
    bool srs = false;
    for (const std::string& line : Lines("ogrinfo -al -so " + Quote(shp))) {
      if (line.rfind("Layer SRS WKT:", 0) == 0) {
        srs = true;
        continue;
      }
      if (srs) {
        keep.push_back(line.rfind("(unknown)", 0) == 0 ? "srs unknown" : "srs known");
        srs = false;
      }
      if (line.rfind("Geometry:", 0) == 0 || line.rfind("Feature Count:", 0) == 0 ||
          line.find(": String (") != std::string::npos || line.find(": Integer (") != std::string::npos ||
          line.find(": Real (") != std::string::npos || line.find(": Date (") != std::string::npos)
        keep.push_back(line);
    }
    return keep;
  };
  std::vector<std::string> expected = summary(dir / "points.shp");
  ASSERT_EQ(expected.size(), 9u);
  for (std::string& line : expected)
    if (line == "srs unknown") line = "srs known";
  EXPECT_EQ(summary(dir / "out.shp"), expected);

  bool name = false;
  for (const std::string& line : Lines("ogrinfo -al -q " + Quote(dir / "out.shp")))
    if (line.find("NAME (String) = \xD0\xA2\xD0\xBE\xD1\x87\xD0\xBA\xD0\xB0 1") != std::string::npos) name = true;
  EXPECT_TRUE(name) << "the Cyrillic name read as UTF-8 through the .cpg";
}

// GDAL and shpdump read the MultiPatch output whole, without a complaint:
// its record and file lengths agree with the measures kept in it, the M
// range stands in its bounds, and the patches are the input's, shifted.
// MultiPatch records lost their measures on the way through shapelib.
TEST(ShapeInterop, MultiPatchWithMeasuresReadsBack) {
  kxtest::TempDir dir;
  CopySet("multipatch-m", dir.path());
  kxtest::FakeShift fake;
  fake.dx = fake.dy = fake.dh = 0;  // the same patches: GDAL's text compares whole
  ASSERT_TRUE(RunShp(dir / "multipatch-m.shp", dir / "out.shp", &fake));
  auto all = [](const fs::path& shp) {
    std::string text;
    FILE* p = popen(("ogrinfo -al -q " + Quote(shp) + " 2>&1").c_str(), "r");
    if (!p) return text;
    char buf[4096];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    pclose(p);
    return text;
  };
  const std::string in = all(dir / "multipatch-m.shp");
  const std::string out = all(dir / "out.shp");
  ASSERT_NE(in.find("TIN Z"), std::string::npos) << in;
  EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
  EXPECT_EQ(out.substr(out.find("GEOMETRYCOLLECTION")), in.substr(in.find("GEOMETRYCOLLECTION")));
  const std::vector<std::string> dump = Lines("shpdump " + Quote(dir / "out.shp"));
  ASSERT_GT(dump.size(), 7u);
  EXPECT_EQ(dump[2], "File Bounds: (4700000,8500000,500,1.5)");
  EXPECT_EQ(dump[3], "         to  (4700080,8500014,508,13.5)");
  EXPECT_EQ(dump[5], "Shape:0 (MultiPatch)  nVertices=9, nParts=2");
  EXPECT_EQ(dump[6], "  Bounds:(4700000,8500000, 500, 1.5)");  // the record's own M range
  EXPECT_EQ(dump[7], "      to (4700080,8500014, 508, 13.5)");
}
