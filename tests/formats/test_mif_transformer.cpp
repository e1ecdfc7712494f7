// The MIF wrapper over the run-time library, the header rewrite, the error
// log and whole MIF runs with the fake point callback.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/FakePointCallback.h"
#include "common/TestUtil.h"
#include "engine/Types.h"
#include "formats/MifLibrary.h"
#include "formats/MifTransformer.h"
#include "formats/mifextract/MifBody.h"

namespace fs = std::filesystem;

namespace {

CPlainString LibraryPath() { return CPlainString((std::string(KX_BIN_DIR) + "/" + kMifLibraryFileName).c_str()); }
CPlainString Text(const fs::path& p) { return CPlainString(p.string().c_str()); }

std::vector<mifx::MifObject> ReadObjects(const fs::path& path, std::vector<std::string>* header = nullptr,
                                         int* end = nullptr) {
  std::vector<mifx::MifObject> objects;
  mifx::MifReader r;
  if (!r.Open(std::fopen(path.c_str(), "rb"))) return objects;
  if (header) *header = r.Header();
  mifx::MifObject o;
  int status;
  while ((status = r.Next(o)) == 0) objects.push_back(o);
  if (end) *end = status;
  return objects;
}

struct Messages {
  std::vector<std::string> texts, captions;
  RunMessageFunc Func() {
    return [this](const CPlainString& t, const CPlainString& c) {
      texts.emplace_back(t.c_str());
      captions.emplace_back(c.c_str());
    };
  }
};

}  // namespace

TEST(MifLibraryWrapper, MissingLibraryLeavesEveryEntryPointNull) {
  MifLibrary mif;
  mif.Init("/nonexistent/libmifextract.so");
  EXPECT_FALSE(mif.IsLoaded());
  EXPECT_EQ(mif.MIFOpen, nullptr);
  EXPECT_FALSE(mif.OpenInput(Text(kxtest::DataPath("mif/hand.mif"))));
  EXPECT_FALSE(mif.CreateOutput("/tmp/x.mif"));
  EXPECT_TRUE(mif.WriteObject(1, "", 1, 2, 0, 0));  // nothing to write to
  EXPECT_TRUE(mif.Close(CS_1970, CT_XY, ZW_UNKNOWN, 3, 0, 0, 0, 0, 3));
}

TEST(MifLibraryWrapper, TurnsEastingNorthingIntoTheProgramsOrderAndBack) {
  kxtest::TempDir dir;
  MifLibrary mif;
  mif.Init(LibraryPath());
  ASSERT_TRUE(mif.IsLoaded());
  ASSERT_TRUE(mif.OpenInput(Text(kxtest::DataPath("mif/hand.mif"))));
  EXPECT_FALSE(mif.OpenInput(Text(kxtest::DataPath("mif/hand.mif"))));  // already open
  ASSERT_TRUE(mif.CreateOutput(Text(dir / "out.mif")));

  double x1 = 7, y1 = 7, x2 = 7, y2 = 7;
  int type = -5;
  CPlainString name;
  ASSERT_TRUE(mif.ReadObject(&x1, &y1, &x2, &y2, &name, &type));
  EXPECT_EQ(type, 1);
  EXPECT_EQ(x1, 8512345.25);  // northing: the file's second value
  EXPECT_EQ(y1, 4512345.5);
  EXPECT_EQ(x2, 7);  // a point leaves the second pair alone
  EXPECT_STREQ(name.c_str(), "\n    Symbol (35,0,12)");
  EXPECT_TRUE(mif.WriteObject(type, name, x1, y1, x2, y2));
  ASSERT_TRUE(mif.ReadObject(&x1, &y1, &x2, &y2, &name, &type));
  EXPECT_EQ(type, 2);
  EXPECT_EQ(x2, 8501000.5);
  EXPECT_EQ(y2, 4501000.125);
  EXPECT_TRUE(mif.WriteObject(type, name, x1, y1, x2, y2));
  // An object of another kind goes out as "None": the .mid rows stay in step.
  EXPECT_FALSE(mif.WriteObject(5, "\n    Pen (1,2,0)", 1, 2, 3, 4));
  EXPECT_TRUE(mif.WriteObject(0, "", 0, 0, 0, 0));
  EXPECT_TRUE(mif.Close(-1, CT_XY, ZW_UNKNOWN, 0, 0, 0, 0, 0, 3));
  EXPECT_FALSE(mif.ReadError());
  mif.Free();

  auto objects = ReadObjects(dir / "out.mif");
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(objects[0].x1, 4512345.5);
  EXPECT_EQ(objects[0].y1, 8512345.25);
  EXPECT_EQ(objects[1].x2, 4501000.125);
  EXPECT_EQ(objects[2].type, mifx::MOT_NONE);
  EXPECT_EQ(objects[3].type, mifx::MOT_NONE);
}

TEST(MifLibraryWrapper, LibraryStaysLoadedWhileAnyWrapperHoldsIt) {
  MifLibrary a, b;
  a.Init(LibraryPath());
  b.Init(LibraryPath());
  ASSERT_TRUE(a.IsLoaded() && b.IsLoaded());
  a.Free();
  EXPECT_FALSE(a.IsLoaded());
  EXPECT_TRUE(b.OpenInput(Text(kxtest::DataPath("mif/ogr-geo.mif"))));
  double x1 = 0, y1 = 0;
  int type = 0;
  CPlainString name;
  EXPECT_TRUE(b.ReadObject(&x1, &y1, nullptr, nullptr, &name, &type));
  EXPECT_EQ(x1, 42.6977);
}

TEST(MifLibraryWrapper, CopiesTheMidWhateverItsCase) {
  kxtest::TempDir dir;
  kxtest::WriteBytes(dir / "in.v2.MIF", "x");
  kxtest::WriteBytes(dir / "in.v2.MID", "1,\"a\"\r\n");
  kxtest::WriteBytes(dir / "out.mid", "old");
  MifLibrary mif;
  EXPECT_TRUE(mif.CopyMid(Text(dir / "in.v2.MIF"), Text(dir / "out.mif")));
  EXPECT_EQ(kxtest::ReadBytes(dir / "out.mid"), "1,\"a\"\r\n");
  EXPECT_FALSE(mif.CopyMid(Text(dir / "none.mif"), Text(dir / "out2.mif")));
  EXPECT_FALSE(fs::exists(dir / "out2.mid"));
  // never a copy onto itself
  kxtest::WriteBytes(dir / "s.mid", "row\n");
  EXPECT_FALSE(mif.CopyMid(Text(dir / "s.mif"), Text(dir / "s.mif")));
  EXPECT_EQ(kxtest::ReadBytes(dir / "s.mid"), "row\n");
}

TEST(MifHeader, ClauseOfEachTarget) {
  struct Case {
    int system, type, width, zone;
    const char* clause;
  } cases[] = {
      {CS_1942, CT_XY, ZW_3DEGREE, 24, "CoordSys Earth Projection 8, 1001, \"m\", 24, 0, 1, 8500000, 0"},
      {CS_1950, CT_XY, ZW_6DEGREE, 27, "CoordSys Earth Projection 8, 1001, \"m\", 27, 0, 1, 5500000, 0"},
      {CS_1942_83, CT_XY, ZW_6DEGREE, 21, "CoordSys Earth Projection 8, 1001, \"m\", 21, 0, 1, 4500000, 0"},
      {CS_1942, CT_BL, ZW_UNKNOWN, 0, "CoordSys Earth Projection 1, 1001"},
      {CS_ETRS89, CT_UTM, ZW_UNKNOWN, 35, "CoordSys Earth Projection 8, 104, \"m\", 27, 0, 0.9996, 500000, 0"},
      {CS_ETRS89, CT_UTM, ZW_UNKNOWN, 34, "CoordSys Earth Projection 8, 104, \"m\", 21, 0, 0.9996, 500000, 0"},
      {CS_ETRS89, CT_BL, ZW_UNKNOWN, 0, "CoordSys Earth Projection 1, 104"},
      {CS_1970, CT_XY, ZW_UNKNOWN, 3, "CoordSys NonEarth Units \"m\""},
      {CS_SOFIA, CT_BL, ZW_UNKNOWN, 0, "CoordSys NonEarth Units \"m\""},
      // targets without an Earth clause get a valid non-earth one
      {CS_BGS2005, CT_UTM, ZW_UNKNOWN, 35, "CoordSys NonEarth Units \"m\""},
      {CS_1930, CT_XY, ZW_6DEGREE, 27, "CoordSys NonEarth Units \"m\""},
      {CS_ETRS89, CT_XYZ, ZW_UNKNOWN, 0, "CoordSys NonEarth Units \"m\""},
      {CS_1950, CT_UTM, ZW_UNKNOWN, 35, "CoordSys NonEarth Units \"m\""},
      // an automatic zone that no point settled
      {CS_ETRS89, CT_UTM, ZW_UNKNOWN, NO_VALUE, "CoordSys NonEarth Units \"m\""},
      {CS_1942, CT_XY, ZW_6DEGREE, NO_VALUE, "CoordSys NonEarth Units \"m\""},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(MifCoordSysClause(c.system, c.type, c.width, c.zone).c_str(), c.clause);
  }
  EXPECT_STREQ(MifBoundsText(4700000.25, 500000, 4701000, 501000.125, 3).c_str(),
               "Bounds (500000.000, 4700000.250) (501000.125, 4701000.000)");
  EXPECT_STREQ(MifBoundsText(0, 0, 0, 0, 2).c_str(), "Bounds (0.00, 0.00) (0.00, 0.00)");
}

TEST(MifHeader, RewriteReplacesOnlyTheHeadersClause) {
  kxtest::TempDir dir;
  const fs::path path = dir / "a.mif";
  kxtest::WriteBytes(path,
                     "Version 300\r\ncoordsys Earth Projection 1, 104\r\n  Bounds (1, 2) (3, 4)\r\nColumns 1\r\n"
                     "  id Integer\r\nData\r\n\r\nText\r\n    \"CoordSys Earth\"\r\n    1 2 3 4\r\n"
                     "CoordSys is text here\r\n");
  ASSERT_TRUE(RewriteMifHeader(path, "CoordSys NonEarth Units \"m\" Bounds (0, 0) (1, 1)"));
  EXPECT_EQ(kxtest::ReadBytes(path),
            "Version 300\r\nCoordSys NonEarth Units \"m\" Bounds (0, 0) (1, 1)\r\nColumns 1\r\n"
            "  id Integer\r\nData\r\n\r\nText\r\n    \"CoordSys Earth\"\r\n    1 2 3 4\r\n"
            "CoordSys is text here\r\n");

  // A header without a clause gets one before its columns.
  kxtest::WriteBytes(path, "Version 300\nColumns 1\n  id Integer\nData\nPoint 1 2\n");
  ASSERT_TRUE(RewriteMifHeader(path, "CoordSys X"));
  EXPECT_EQ(kxtest::ReadBytes(path), "Version 300\r\nCoordSys X\r\nColumns 1\r\n  id Integer\r\nData\r\nPoint 1 2\r\n");

  EXPECT_FALSE(RewriteMifHeader(dir / "missing.mif", "CoordSys X"));
  EXPECT_FALSE(fs::exists(dir / "missing.mif"));
  // nothing but the rewritten file is left in the folder
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(MifErrorLogName, FollowsTheProgramLogsName) {
  struct Case {
    const char* log;
    const char* output;
    const char* name;
  } cases[] = {
      {"/logs/*.err", "/data/a.mif", "/data/a.err"},
      {"/logs/*.err", "/data/a.b.mif", "/data/a.err"},
      {"/logs/*.err", "/da.ta/a.mif", "/da.ta/a.err"},  // dots of folders do not count
      {"/logs/*.err", "/data/a", "/data/a.err"},
      {"/logs/*", "/data/a.mif", "/data/a"},
      {"*.mif", "/data/a.mif", "/data/a.mif_1"},
      {"/logs/LogFile.txt", "/data/a.mif", "/logs/LogFile.txt"},
      {"/data/a.mif", "/data/a.mif", "/data/a.mif_1"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(MifErrorLog::NameFor(c.log, c.output).c_str(), c.name) << c.log << " " << c.output;
  }
}

TEST(MifErrorLogFile, EmptyLogIsRemovedAndAppendingKeepsWhatWasThere) {
  kxtest::TempDir dir;
  const CPlainString star = Text(dir / "*.err");
  {
    MifErrorLog log;
    ASSERT_TRUE(log.Open(star, Text(dir / "a.mif")));
    EXPECT_TRUE(fs::exists(dir / "a.err"));
  }
  EXPECT_FALSE(fs::exists(dir / "a.err"));
  {
    MifErrorLog log;
    ASSERT_TRUE(log.Open(star, Text(dir / "a.mif")));
    log.Write("one\n");
  }
  EXPECT_EQ(kxtest::ReadBytes(dir / "a.err"), "one\r\n");
  kxtest::WriteBytes(dir / "prog.log", "start\r\n");
  {
    MifErrorLog log;
    ASSERT_TRUE(log.Open(Text(dir / "prog.log"), Text(dir / "a.mif")));
    log.Write("two\n");
  }
  EXPECT_EQ(kxtest::ReadBytes(dir / "prog.log"), "start\r\ntwo\r\n");
}

// ---- whole runs ----

namespace {

struct MifRunFixture : ::testing::Test {
  kxtest::TempDir dir;
  kxtest::FakePointParams fake;
  Messages messages;
  int zone = 3;
  MifFileRun run;

  void SetUp() override {
    run.libraryPath = LibraryPath();
    run.point = kxtest::FakePointCallback;
    run.pointData = &fake;
    run.logging = 1;
    run.logFile = Text(dir / "*.err");
    run.targetSystem = CS_1970;
    run.targetType = CT_XY;
    run.targetZoneWidth = ZW_UNKNOWN;
    run.targetZone = &zone;
    run.decimals = 3;
    run.message = messages.Func();
  }
  fs::path Copy(const char* name) {
    fs::copy_file(kxtest::DataPath(std::string("mif/") + name), dir / name);
    return dir / name;
  }
};

}  // namespace

TEST_F(MifRunFixture, HandWrittenFile) {
  fs::path in = Copy("hand.mif");
  Copy("hand.mid");
  ASSERT_EQ(RunMifFile(run, Text(in), Text(dir / "out.mif")), 0);  // four objects have no coordinates to move
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_EQ(kxtest::ReadBytes(dir / "out.mid"), kxtest::ReadBytes(in.parent_path() / "hand.mid"));

  std::vector<std::string> header;
  auto objects = ReadObjects(dir / "out.mif", &header);
  ASSERT_EQ(objects.size(), 8u);  // one per .mid row
  // file x is the easting: it gets the fake's y shift
  const double ex = fake.dy, ny = fake.dx;
  EXPECT_EQ(objects[0].type, mifx::MOT_POINT);
  EXPECT_DOUBLE_EQ(objects[0].x1, 4512345.5 + ex);
  EXPECT_DOUBLE_EQ(objects[0].y1, 8512345.25 + ny);
  EXPECT_EQ(objects[0].name, "\n    Symbol (35,0,12)");
  EXPECT_DOUBLE_EQ(objects[1].x2, 4501000.125 + ex);
  EXPECT_DOUBLE_EQ(objects[1].y2, 8501000.5 + ny);
  EXPECT_EQ(objects[2].type, mifx::MOT_RECT);
  EXPECT_DOUBLE_EQ(objects[2].y1, 8502000 + ny);
  EXPECT_EQ(objects[2].name, "\n    Pen (1,2,0)\n    Brush (2,16777215,16777215)");
  for (int i : {3, 4, 5, 6}) EXPECT_EQ(objects[static_cast<std::size_t>(i)].type, mifx::MOT_NONE);
  EXPECT_DOUBLE_EQ(objects[7].x1, 4520000 + ex);

  // The bounds span the points written, easting first.
  ASSERT_EQ(header.size(), 8u);  // the old bounds line is gone
  EXPECT_EQ(header[3], "CoordSys NonEarth Units \"m\" Bounds (4500200.250, 8500100.500) (4520200.250, 8520100.500)");

  // Rows 4 to 6 (polyline, region, text) are in the error log.
  std::string log = kxtest::ReadBytes(dir / "out.err");
  EXPECT_NE(log.find("***----------------***\r\nError in row 4\r\n    Pen (1,2,0)\r\n    Smooth\r\n"
                     "----------------------\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Error in row 5\r\n"), std::string::npos);
  EXPECT_NE(log.find("Error in row 6\r\n"), std::string::npos);
  EXPECT_EQ(log.find("Error in row 7"), std::string::npos);  // "None" stays "None"
}

TEST_F(MifRunFixture, PointsOnlyFileWithAnEarthTarget) {
  fs::path in = Copy("ogr-utm.mif");
  Copy("ogr-utm.mid");
  run.targetSystem = CS_ETRS89;
  run.targetType = CT_UTM;
  zone = 35;
  // Only points and two-point lines: every object is transformed.
  kxtest::WriteBytes(in, [&] {
    std::string s = kxtest::ReadBytes(in);
    std::size_t pline = s.find("Pline");
    std::size_t next = s.find("Point", pline);
    return s.substr(0, pline) + s.substr(next);
  }());
  kxtest::WriteBytes(dir / "ogr-utm.mid", "\"1\",\"alpha\"\n\"2\",\"beta\"\n\"5\",\"eps\"\n");
  ASSERT_EQ(RunMifFile(run, Text(in), Text(dir / "out.mif")), 1);
  std::vector<std::string> header;
  auto objects = ReadObjects(dir / "out.mif", &header);
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(header[3], "CoordSys Earth Projection 8, 104, \"m\", 27, 0, 0.9996, 500000, 0 "
                       "Bounds (323657.039, 4567990.623) (501200.250, 4701100.500)");
  EXPECT_FALSE(fs::exists(dir / "out.err"));  // no failure: the empty log is gone
}

TEST_F(MifRunFixture, ReadingStopsAfterTenFailures) {
  std::string text = "Version 300\nCoordSys NonEarth Units \"m\"\nColumns 1\n  id Integer\nData\n";
  text += "Point 8500000 4500000\n";
  for (int i = 0; i < 14; ++i) text += "Point 8500000 7777.5\n";  // the fake fails x 7777.x
  kxtest::WriteBytes(dir / "f.mif", text);
  kxtest::WriteBytes(dir / "f.mid", std::string(15, '\n'));
  ASSERT_EQ(RunMifFile(run, Text(dir / "f.mif"), Text(dir / "out.mif")), 0);
  auto objects = ReadObjects(dir / "out.mif");
  ASSERT_EQ(objects.size(), 12u);  // the good one and eleven failures
  EXPECT_EQ(objects[1].x1, -1);
  EXPECT_EQ(objects[1].y1, -1);
}

TEST_F(MifRunFixture, NoValidPointGivesZeroBoundsAndEachPointStartsFromHeightZero) {
  kxtest::WriteBytes(dir / "f.mif", "Version 300\nCoordSys NonEarth Units \"m\"\nData\nPoint 1 2\nLine 3 4 5 6\n");
  kxtest::WriteBytes(dir / "f.mid", "\n\n");
  fake.dh = 5;  // a height carried from point to point would grow
  struct Heights {
    static int Record(double* x, double* y, double* h, void* data) {
      static_cast<std::vector<double>*>(data)->push_back(*h);
      *x = *y = -1;
      return 14;
    }
  };
  std::vector<double> heights;
  run.point = Heights::Record;
  run.pointData = &heights;
  ASSERT_EQ(RunMifFile(run, Text(dir / "f.mif"), Text(dir / "out.mif")), 0);
  EXPECT_EQ(heights, (std::vector<double>{0, 0, 0}));
  std::vector<std::string> header;
  ReadObjects(dir / "out.mif", &header);
  EXPECT_EQ(header[1], "CoordSys NonEarth Units \"m\" Bounds (0.000, 0.000) (0.000, 0.000)");
  // The second point of the line is logged with the object's name (none).
  EXPECT_EQ(kxtest::ReadBytes(dir / "out.err"),
            "***----------------***\r\nError in row 2\r\n\r\n----------------------\r\n");
}

TEST_F(MifRunFixture, MissingLibraryIsAMessageAndAFailedRun) {
  fs::path in = Copy("hand.mif");
  run.libraryPath = Text(dir / "libmifextract.so");
  run.english = 0;
  EXPECT_EQ(RunMifFile(run, Text(in), Text(dir / "out.mif")), 0);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], std::string(u8"Програмата не е инсталирана правилно и вие нямате функционалност за "
                                           u8"трансформиране на MIF файлове"_cp));
  EXPECT_EQ(messages.captions[0], std::string(u8"Картовекс"_cp));
  EXPECT_FALSE(fs::exists(dir / "out.mif"));
}

TEST_F(MifRunFixture, MissingMidIsAMessageOnly) {
  fs::path in = Copy("ogr-geo.mif");
  run.point = [](double*, double*, double*, void*) { return 0; };
  ASSERT_EQ(RunMifFile(run, Text(in), Text(dir / "out.mif")), 1);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], "Failed copying " + (dir / "ogr-geo.mid").string());
  EXPECT_EQ(messages.captions[0], "Ploteria");
}

TEST_F(MifRunFixture, BodyThatCannotBeReadFailsTheRun) {
  kxtest::WriteBytes(dir / "f.mif", "Version 300\nData\nPoint 8500000 4500000\nPoint 1\n");
  kxtest::WriteBytes(dir / "f.mid", "\n\n");
  ASSERT_EQ(RunMifFile(run, Text(dir / "f.mif"), Text(dir / "out.mif")), 0);
  EXPECT_NE(kxtest::ReadBytes(dir / "out.err").find("Error in row 2\r\nThe MIF body cannot be read\r\n"),
            std::string::npos);
}

TEST_F(MifRunFixture, InputThatIsNotMifCreatesNothing) {
  kxtest::WriteBytes(dir / "f.mif", "not a mif file\n");
  EXPECT_EQ(RunMifFile(run, Text(dir / "f.mif"), Text(dir / "out.mif")), 0);
  EXPECT_FALSE(fs::exists(dir / "out.mif"));
  EXPECT_TRUE(messages.texts.empty());
}
