// The per-point path of a file run allocates nothing: a run of many points
// makes as many allocations as a run of a few. Every operator new of this
// test program is counted.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "common/TestUtil.h"
#include "engine/Types.h"
#include "formats/CADFormat.h"
#include "formats/MifLibrary.h"
#include "formats/MifTransformer.h"
#include "formats/TextFileTransformer.h"
#include "platform/FilePath.h"

namespace {
std::atomic<long long> gNewCalls{0};

void* Allocate(std::size_t n) {
  ++gNewCalls;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

int Shift(double* x, double* y, double* h, void*) {
  *x += 1000;
  *y += 2000;
  *h += 10;
  return *h > 600 ? 14 : 0;  // every other point fails
}

// A file of n points whose lines all have the same length.
std::string Points(int n, const char* pattern) {
  std::string s;
  char buf[200];
  for (int i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, pattern, 10000 + i, i % 2 ? 550.5 : 650.5);
    s += buf;
  }
  return s;
}

long long CountRun(TextFileTransformer& t, const kxtest::TempDir& dir, const std::string& input, bool formatted) {
  kxtest::WriteBytes(dir / "in.txt", input);
  const CPlainString in(kx::TextFromPath(dir / "in.txt"));
  const CPlainString out(kx::TextFromPath(dir / "out.txt"));
  const long long before = gNewCalls;
  const bool ok = formatted ? TransformFormattedFile(t, in, out) : TransformColumnFile(t, in, out);
  const long long count = gNewCalls - before;
  EXPECT_TRUE(ok);
  return count;
}

TEST(TextFileRunAllocations, DoNotGrowWithThePoints) {
  kxtest::TempDir dir;
  const struct {
    const char* name;
    const char* pattern;
    bool formatted;
    bool dms;
  } cases[] = {
      {"free columns", "P%05d 4700000,125 8500000.5 %.1f code\r\n", false, false},
      {"degrees", "P%05d 42 30 15.5 N 25 10 5 E %.1f\r\n", false, true},
      {"field format",
       "P%05d\t42\xB0"
       "30'15\"\t8500000,5\t%.1f\tK\r\n",
       true, false},
  };
  for (const auto& c : cases) {
    for (bool log : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (log ? ", logged" : ""));
      TextFileTransformer t;
      SetPointCallback(t, Shift, nullptr);
      SetStatusCallbacks(
          t, [](int, int) {}, [](int) {}, nullptr, [](CPlainString) {}, [] {});
      t.progressInterval = std::chrono::milliseconds(0);
      t.settings.logging = log;
      t.settings.logFile = dir / "LogFile.txt";
      if (c.dms) {
        t.settings.sourceCoordType = CT_BL;
        t.settings.inputAngleFormat = AF_DMS_SYMBOLS;
      }
      if (c.formatted) {
        t.settings.fieldFormat.tab = 1;
        t.settings.fieldFormat.space = 0;
        for (FieldType type : {FT_TEXT, FT_X, FT_Y, FT_H, FT_TEXT})
          AddFieldDef(t.settings.fieldFormat, FieldDef{type, "", 0, 0, 0});
        SetFieldFormatDefined(t.settings.fieldFormat, 1);
      }
      CountRun(t, dir, Points(10, c.pattern), c.formatted);  // buffers reach their size
      const long long few = CountRun(t, dir, Points(10, c.pattern), c.formatted);
      const long long many = CountRun(t, dir, Points(2000, c.pattern), c.formatted);
      EXPECT_EQ(many, few);
      EXPECT_EQ(t.result.pointsTransformed, 1000);
      EXPECT_EQ(t.result.pointsFailed, 1000);
    }
  }
}

// A MIF run, the MIF library included (its operator new is this program's).
long long CountMifRun(const kxtest::TempDir& dir, const std::string& body) {
  kxtest::WriteBytes(dir / "in.mif",
                     "Version 300\nCoordSys NonEarth Units \"m\"\nColumns 1\n  id Integer\nData\n" + body);
  MifLibrary mif;
  mif.Init(std::filesystem::path(KX_BIN_DIR) / kMifLibraryFileName);
  EXPECT_TRUE(mif.OpenInput(dir / "in.mif"));
  EXPECT_TRUE(mif.CreateOutput(dir / "out.mif"));
  MifBounds bounds;
  const long long before = gNewCalls;
  EXPECT_EQ(TransformMifObjects(mif, Shift, nullptr, nullptr, &bounds), 1);
  const long long count = gNewCalls - before;
  mif.Close(-1, 0, 0, 0, 0, 0, 0, 0, 3);
  return count;
}

// A MIF run allocated memory for every point or object.
TEST(MifRunAllocations, DoNotGrowWithThePointsOrObjects) {
  kxtest::TempDir dir;
  // points with their clauses; a region's vertices
  auto points = [](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "Point " + std::to_string(8500000 + i) + " 4500000\n    Symbol (35,0,12)\n";
    return s;
  };
  auto region = [](int n) {
    std::string s = "Region 1\n  " + std::to_string(n) + "\n";
    for (int i = 0; i < n; ++i) s += std::to_string(8500000 + i) + " 4500000\n";
    return s + "    Pen (1,2,0)\n    Brush (2,16777215,16777215)\n";
  };
  const long long twenty = CountMifRun(dir, points(20));
  EXPECT_EQ(CountMifRun(dir, points(2000)), twenty) << twenty;
  const long long few = CountMifRun(dir, region(20) + region(20));
  EXPECT_EQ(CountMifRun(dir, region(20) + region(20) + region(20) + region(20)), few);
  // a longer region needs longer buffers once, not a buffer per vertex
  EXPECT_LE(CountMifRun(dir, region(20000)), few + 60);
}

// A cadastral file of n point records, each named again in a point list.
std::string CadPoints(int n) {
  std::string records, list;
  char buf[200];
  for (int i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "P 1 %d %d.125 %d.5 %.1f 1 0.010 0.015 0\n", 10000 + i, 100 + i, 200 + i,
                  i % 2 ? 550.5 : 650.5);
    records += buf;
    std::snprintf(buf, sizeof buf, "%d %d.125 %d.5;", 10000 + i, 100 + i, 200 + i);
    list += buf;
  }
  return "HEADER\nREFERENCE 4700000 8500000\nEND_HEADER\nLAYER A\n" + records + "L 1\n" + list + "\nEND_LAYER\n";
}

long long CountCadRun(CCADFormat& cad, const kxtest::TempDir& dir, const std::string& input) {
  kxtest::WriteBytes(dir / "in.cad", input);
  const long long before = gNewCalls;
  EXPECT_TRUE(cad.TransformFile(dir / "in.cad", dir / "out.cad"));
  return gNewCalls - before;
}

// The table of a file's point records grows with the file, once; the points
// of the records and the lists allocate nothing.
TEST(CadRunAllocations, DoNotGrowWithThePoints) {
  kxtest::TempDir dir;
  for (bool log : {false, true}) {
    SCOPED_TRACE(log ? "logged" : "not logged");
    CCADFormat cad;
    cad.SetPointCallback(Shift, nullptr);
    cad.settings.logging = log;
    cad.settings.logFile = dir / "LogFile.txt";
    CountCadRun(cad, dir, CadPoints(2000));  // the table and the buffers reach their size
    const long long few = CountCadRun(cad, dir, CadPoints(10));
    const long long many = CountCadRun(cad, dir, CadPoints(2000));
    EXPECT_EQ(many, few);
    EXPECT_EQ(cad.Result().pointsTransformed, 1000 + 2000);
    EXPECT_EQ(cad.Result().pointsFailed, 1000);
  }
}

}  // namespace
