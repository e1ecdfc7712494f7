// The MIF wrapper over the run-time library, the header rewrite, the error
// log and whole MIF runs with the fake point callback.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/FakePointCallback.h"
#include "common/TestUtil.h"
#include "engine/MapProjection.h"
#include "engine/Transform.h"
#include "engine/Types.h"
#include "formats/MifLibrary.h"
#include "formats/MifTransformer.h"
#include "formats/mifextract/MifBody.h"
#include "platform/Cp1251.h"

namespace fs = std::filesystem;

namespace {

fs::path LibraryPath() { return fs::path(KX_BIN_DIR) / kMifLibraryFileName; }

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
    return [this](const std::string& t, const CPlainString& c) {
      texts.push_back(t);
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
  EXPECT_FALSE(mif.OpenInput(kxtest::DataPath("mif/hand.mif")));
  EXPECT_FALSE(mif.CreateOutput("/tmp/x.mif"));
  EXPECT_TRUE(mif.WriteObject(1, "", 1, 2, 0, 0));  // nothing to write to
  EXPECT_TRUE(mif.Close(CS_1970, CT_XY, ZW_UNKNOWN, 3, 0, 0, 0, 0, 3));
}

TEST(MifLibraryWrapper, TurnsEastingNorthingIntoTheProgramsOrderAndBack) {
  kxtest::TempDir dir;
  MifLibrary mif;
  mif.Init(LibraryPath());
  ASSERT_TRUE(mif.IsLoaded());
  ASSERT_TRUE(mif.OpenInput(kxtest::DataPath("mif/hand.mif")));
  EXPECT_FALSE(mif.OpenInput(kxtest::DataPath("mif/hand.mif")));  // already open
  ASSERT_TRUE(mif.CreateOutput(dir / "out.mif"));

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
  // A rectangle is one record; the polyline after it a start record that
  // tells its pairs, which follow as points.
  ASSERT_TRUE(mif.ReadObject(&x1, &y1, &x2, &y2, &name, &type));
  EXPECT_EQ(type, 3);
  EXPECT_FALSE(mif.WriteObject(5, "", x1, y1, x2, y2));  // a start goes through BeginObject
  EXPECT_FALSE(mif.WriteObject(1, "", x1, y1, 0, 0));    // not what was read
  EXPECT_TRUE(mif.WriteObject(type, name, x1 + 1, y1, x2, y2 + 1));
  ASSERT_TRUE(mif.ReadObject(&x1, &y1, &x2, &y2, &name, &type));
  EXPECT_EQ(type, 4);
  EXPECT_EQ(mif.ObjectPairs(), 5);
  EXPECT_EQ(mif.ObjectAngles(), 0);
  EXPECT_STREQ(name.c_str(), "\n    Pen (1,2,0)\n    Smooth");
  EXPECT_FALSE(mif.BeginObject(3, name.c_str(), 0));
  EXPECT_TRUE(mif.BeginObject(4, name.c_str(), 0));
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(mif.ReadObject(&x1, &y1, &x2, &y2, &name, &type));
    EXPECT_EQ(type, 1);
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_EQ(y1, 4500000 + 100 * i);  // easting
    EXPECT_TRUE(mif.WriteObject(type, name, x1, -y1, 0, 0));
  }
  EXPECT_TRUE(mif.Close(-1, CT_XY, ZW_UNKNOWN, 0, 0, 0, 0, 0, 3));
  EXPECT_FALSE(mif.ReadError());
  mif.Free();

  auto objects = ReadObjects(dir / "out.mif");
  ASSERT_EQ(objects.size(), 4u);
  EXPECT_EQ(objects[0].x1, 4512345.5);
  EXPECT_EQ(objects[0].y1, 8512345.25);
  EXPECT_EQ(objects[1].x2, 4501000.125);
  EXPECT_EQ(objects[2].type, mifx::MOT_RECT);
  EXPECT_EQ(objects[2].x1, 4502000);
  EXPECT_EQ(objects[2].y1, 8502001);
  EXPECT_EQ(objects[2].x2, 4503001);
  EXPECT_EQ(objects[3].type, mifx::MOT_PLINE);
  EXPECT_EQ(objects[3].coords[8], -4500400);
  EXPECT_EQ(objects[3].text.substr(0, 21), "Pline Multiple 2\n  2\n");
}

TEST(MifLibraryWrapper, LibraryStaysLoadedWhileAnyWrapperHoldsIt) {
  MifLibrary a, b;
  a.Init(LibraryPath());
  b.Init(LibraryPath());
  ASSERT_TRUE(a.IsLoaded() && b.IsLoaded());
  a.Free();
  EXPECT_FALSE(a.IsLoaded());
  EXPECT_TRUE(b.OpenInput(kxtest::DataPath("mif/ogr-geo.mif")));
  double x1 = 0, y1 = 0;
  int type = 0;
  CPlainString name;
  EXPECT_TRUE(b.ReadObject(&x1, &y1, nullptr, nullptr, &name, &type));
  EXPECT_EQ(x1, 42.6977);
}

// The .mid could be copied onto itself.
TEST(MifLibraryWrapper, CopiesTheMidWhateverItsCase) {
  kxtest::TempDir dir;
  kxtest::WriteBytes(dir / "in.v2.MIF", "x");
  kxtest::WriteBytes(dir / "in.v2.MID", "1,\"a\"\r\n");
  kxtest::WriteBytes(dir / "out.mid", "old");
  MifLibrary mif;
  EXPECT_TRUE(mif.CopyMid(dir / "in.v2.MIF", dir / "out.mif"));
  EXPECT_EQ(kxtest::ReadBytes(dir / "out.mid"), "1,\"a\"\r\n");
  EXPECT_FALSE(mif.CopyMid(dir / "none.mif", dir / "out2.mif"));
  EXPECT_FALSE(fs::exists(dir / "out2.mid"));
  // never a copy onto itself
  kxtest::WriteBytes(dir / "s.mid", "row\n");
  EXPECT_FALSE(mif.CopyMid(dir / "s.mif", dir / "s.mif"));
  EXPECT_EQ(kxtest::ReadBytes(dir / "s.mid"), "row\n");
}

// A target without a clause, or with an automatic zone, did not get NonEarth.
TEST(MifHeader, ClauseOfEachTarget) {
  struct Case {
    int system, type, width, zone;
    const char* clause;
  } cases[] = {
      {CS_1942, CT_XY, ZW_3DEGREE, 24, "CoordSys Earth Projection 8, 1001, \"m\", 24, 0, 1, 8500000, 0"},
      {CS_1950, CT_XY, ZW_6DEGREE, 27, "CoordSys Earth Projection 8, 1001, \"m\", 27, 0, 1, 5500000, 0"},
      {CS_1942_83, CT_XY, ZW_6DEGREE, 21, "CoordSys Earth Projection 8, 1001, \"m\", 21, 0, 1, 4500000, 0"},
      {CS_1942, CT_BL, ZW_UNKNOWN, 0, "CoordSys Earth Projection 1, 1001"},
      // ETRS89 and BGS2005 on the ETRS89 datum (115)
      {CS_ETRS89, CT_UTM, ZW_UNKNOWN, 35, "CoordSys Earth Projection 8, 115, \"m\", 27, 0, 0.9996, 500000, 0"},
      {CS_ETRS89, CT_UTM, ZW_UNKNOWN, 34, "CoordSys Earth Projection 8, 115, \"m\", 21, 0, 0.9996, 500000, 0"},
      {CS_ETRS89, CT_BL, ZW_UNKNOWN, 0, "CoordSys Earth Projection 1, 115"},
      {CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, "CoordSys Earth Projection 8, 115, \"m\", 27, 0, 0.9996, 500000, 0"},
      {CS_BGS2005, CT_UTM, ZW_6DEGREE, 34, "CoordSys Earth Projection 8, 115, \"m\", 21, 0, 0.9996, 500000, 0"},
      {CS_BGS2005, CT_BL, ZW_UNKNOWN, NO_VALUE, "CoordSys Earth Projection 1, 115"},
      {CS_BGS2005, CT_CAD, ZW_UNKNOWN, NO_VALUE,
       "CoordSys Earth Projection 3, 115, \"m\", 25.5, 42.66787568333333, 42, 43.333333333333336, 500000, "
       "4725824.3591"},
      {CS_1970, CT_XY, ZW_UNKNOWN, 3, "CoordSys NonEarth Units \"m\""},
      {CS_SOFIA, CT_BL, ZW_UNKNOWN, 0, "CoordSys NonEarth Units \"m\""},
      // targets without an Earth clause get a valid non-earth one
      {CS_BGS2005, CT_XYZ, ZW_UNKNOWN, 0, "CoordSys NonEarth Units \"m\""},
      {CS_ETRS89, CT_CAD, ZW_UNKNOWN, 0, "CoordSys NonEarth Units \"m\""},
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

// A MIF file's CoordSys named no system, so a file of another zone than the
// chosen source was never asked about. Every Earth clause the program writes
// reads back as its system (or one it stands for alike) and zone.
TEST(MifHeader, ClausesIdentifyTheirSystem) {
  struct Case {
    int system, type, width, zone;
  } written[] = {
      {CS_1942, CT_XY, ZW_3DEGREE, 24},        {CS_1950, CT_XY, ZW_6DEGREE, 27},
      {CS_1942_83, CT_XY, ZW_6DEGREE, 21},     {CS_1942, CT_BL, NO_VALUE, NO_VALUE},
      {CS_ETRS89, CT_UTM, ZW_6DEGREE, 35},     {CS_BGS2005, CT_UTM, ZW_6DEGREE, 34},
      {CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE}, {CS_BGS2005, CT_CAD, NO_VALUE, NO_VALUE},
  };
  for (const Case& c : written) {
    const CPlainString clause = MifCoordSysClause(c.system, c.type, c.width, c.zone);
    SCOPED_TRACE(clause.c_str());
    const MifSystem m = IdentifyMifCoordSys((clause + " Bounds (1, 2) (3, 4)").View());
    EXPECT_EQ(m.kind, MIF_SYSTEM_KNOWN);
    EXPECT_TRUE(m.alike & (1u << c.system));
    EXPECT_EQ(m.type, c.type);
    EXPECT_EQ(m.zone, c.zone);
    if (c.type == CT_XY) {
      EXPECT_EQ(m.zoneWidth, c.width);
    }
    EXPECT_FALSE(m.wgs84);
    EXPECT_EQ(CompareProjections(m.projection, ProjectionOfSystem(c.system, c.type, c.width, c.zone)), PM_SAME);
  }
  // MapInfo's WGS 84 (datum 104, which earlier versions of the program wrote
  // for ETRS89) is taken as ETRS89.
  for (const char* clause :
       {"CoordSys Earth Projection 8, 104, \"m\", 21, 0, 0.9996, 500000, 0", "CoordSys Earth Projection 1, 104"}) {
    SCOPED_TRACE(clause);
    const MifSystem m = IdentifyMifCoordSys(clause);
    EXPECT_EQ(m.kind, MIF_SYSTEM_KNOWN);
    EXPECT_EQ(m.system, CS_ETRS89);
    EXPECT_TRUE(m.alike & (1u << CS_BGS2005));
    EXPECT_TRUE(m.wgs84);
  }
  struct {
    const char* clause;
    int kind;
  } others[] = {
      {"", MIF_SYSTEM_NONE},
      {"CoordSys NonEarth Units \"m\"", MIF_SYSTEM_NONE},
      {"CoordSys Earth Projection 8, 103, \"m\", 21, 0, 0.9996, 500000, 0", MIF_SYSTEM_UNKNOWN},  // WGS 72
      {"CoordSys Earth Projection 8, 115, \"ft\", 21, 0, 0.9996, 500000, 0", MIF_SYSTEM_UNKNOWN},
      {"CoordSys Earth Projection 8, 115, \"m\", 21.5, 0, 0.9996, 500000, 0", MIF_SYSTEM_UNKNOWN},
      {"CoordSys Earth Projection 8, 1001, \"m\", 24, 0, 1, 7500000, 0", MIF_SYSTEM_UNKNOWN},  // no zone's easting
      {"CoordSys Earth Projection 8, 1001, \"m\", 24, 0, 1, 8500000", MIF_SYSTEM_UNKNOWN},
      {"CoordSys Earth Projection 8, 1001, \"m\", 111, 0, 1, 8.5e94, 0", MIF_SYSTEM_UNKNOWN},
      {"CoordSys Earth Projection 3, 1001, \"m\", 25.5, 42.66787568333333, 42, 43.3333333333, 500000, 4725824.3591",
       MIF_SYSTEM_UNKNOWN},
      {"CoordSys Earth Projection 3, 104, \"m\", 25.5, 42.66787568333333, 42, 43.333333333333336, 500000, "
       "4725824.3591",
       MIF_SYSTEM_UNKNOWN},  // the cadastral conic never on WGS 84
      {"CoordSys Earth Projection 8, 1001, \"m\", 25, 0, 1, 8500000, 0", MIF_SYSTEM_UNKNOWN},  // no zone's meridian
      {"CoordSys Earth Projection 8, 115, \"m\", -183, 0, 0.9996, 500000, 0", MIF_SYSTEM_UNKNOWN},  // no UTM zone
  };
  for (const auto& c : others) {
    SCOPED_TRACE(c.clause);
    EXPECT_EQ(IdentifyMifCoordSys(c.clause).kind, c.kind);
  }
}

// A clause the program does not know is compared with the source by the
// projection it states, whatever its datum: MapInfo's projection types 1
// (longitude-latitude), 8 (transverse Mercator) and 3 (Lambert conic) with
// their parameters after the unit, datums 999 and 9999 with their own
// numbers before it.
TEST(MifHeader, ProjectionsOfUnknownClauses) {
  const MapProjection utm35 = ProjectionOfSystem(CS_BGS2005, CT_UTM, ZW_6DEGREE, 35);
  const MapProjection gk = ProjectionOfSystem(CS_1942, CT_XY, ZW_6DEGREE, 21);
  const MapProjection geographic = ProjectionOfSystem(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE);
  struct {
    const char* clause;
    const MapProjection& source;
    int match;
  } cases[] = {
      {"CoordSys Earth Projection 8, 103, \"m\", 27, 0, 0.9996, 500000, 0", utm35, PM_SAME},
      {"CoordSys Earth Projection 8, 103, \"m\", 21, 0, 0.9996, 500000, 0", utm35, PM_DIFFERENT},
      {"CoordSys Earth Projection 8, 999, 28, 1, 2, 3, \"m\", 27, 0, 0.9996, 500000, 0 Bounds (0, 0) (1, 1)", utm35,
       PM_SAME},
      {"CoordSys Earth Projection 8, 9999, 3, 24, -123, -94, 0.02, -0.25, -0.13, 1.1, 0, \"m\", 21, 0, 1, 4500000, 0",
       gk, PM_SAME},
      {"CoordSys Earth Projection 8, 9999, 3, 24, -123, -94, \"m\", 21, 0, 1, 4500000, 0", gk, PM_UNTOLD},
      {"CoordSys Earth Projection 8, 115, \"ft\", 27, 0, 0.9996, 500000, 0", utm35, PM_DIFFERENT},
      {"CoordSys Earth Projection 10, 104, \"m\", 0", utm35, PM_DIFFERENT},
      {"CoordSys Earth Projection 1, 103", geographic, PM_SAME},
      {"CoordSys Earth Projection 1, 103", utm35, PM_DIFFERENT},
      {"CoordSys Earth Projection 8, 103, \"m\", 27, 0, 0.9996, 500000", utm35, PM_UNTOLD},
      {"CoordSys Earth Projection 8, 103, \"m\", 27, 0, 0.9996, 500000, x", utm35, PM_UNTOLD},
      {"CoordSys NonEarth Units \"m\"", utm35, PM_UNTOLD},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clause);
    EXPECT_EQ(CompareProjections(IdentifyMifCoordSys(c.clause).projection, c.source), c.match);
  }
}

// The header rewrite replaced more than the first CoordSys, kept its Bounds and left a .mff.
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

// The MIF error log was not named from the program log's file name.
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
      // letters outside code page 1251 stay
      {"/logs/*.err", "/data/Müller-Ψ.mif", "/data/Müller-Ψ.err"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(MifErrorLog::NameFor(c.log, c.output).c_str(), c.name) << c.log << " " << c.output;
  }
}

TEST(MifErrorLogFile, EmptyLogIsRemovedAndAppendingKeepsWhatWasThere) {
  kxtest::TempDir dir;
  const fs::path star = dir / "*.err";
  {
    MifErrorLog log;
    ASSERT_TRUE(log.Open(star, dir / "a.mif"));
    EXPECT_TRUE(fs::exists(dir / "a.err"));
  }
  EXPECT_FALSE(fs::exists(dir / "a.err"));
  {
    MifErrorLog log;
    ASSERT_TRUE(log.Open(star, dir / "a.mif"));
    log.Write("one\n");
  }
  EXPECT_EQ(kxtest::ReadBytes(dir / "a.err"), "one\r\n");
  kxtest::WriteBytes(dir / "prog.log", "start\r\n");
  {
    MifErrorLog log;
    ASSERT_TRUE(log.Open(dir / "prog.log", dir / "a.mif"));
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
    run.logFile = dir / "*.err";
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
  CPlainString summary;
  run.summary = &summary;
  ASSERT_EQ(RunMifFile(run, in, dir / "out.mif"), 1);
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_EQ(kxtest::ReadBytes(dir / "out.mid"), kxtest::ReadBytes(in.parent_path() / "hand.mid"));

  std::vector<std::string> header;
  const auto before = ReadObjects(in);
  const auto objects = ReadObjects(dir / "out.mif", &header);
  ASSERT_EQ(objects.size(), 8u);  // one per .mid row
  // file x is the easting: it gets the fake's y shift
  const double ex = fake.dy, ny = fake.dx;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    SCOPED_TRACE(before[i].text);
    EXPECT_EQ(objects[i].type, before[i].type);
    ASSERT_EQ(objects[i].coords.size(), before[i].coords.size());
    for (std::size_t k = 0; k < objects[i].coords.size(); ++k)
      EXPECT_DOUBLE_EQ(objects[i].coords[k], before[i].coords[k] + (k % 2 == 0 ? ex : ny));
    EXPECT_EQ(objects[i].angles, before[i].angles);  // no turn: the fake only shifts
  }
  EXPECT_EQ(objects[5].coords.size(), 4u);   // the text's corners
  EXPECT_EQ(objects[4].coords.size(), 10u);  // the region's vertices and its centre

  // The bounds span every pair written, easting first.
  ASSERT_EQ(header.size(), 8u);  // the old bounds line is gone
  EXPECT_EQ(header[3], "CoordSys NonEarth Units \"m\" Bounds (4500200.250, 8500100.500) (4520200.250, 8520100.500)");
  EXPECT_FALSE(fs::exists(dir / "out.err"));  // nothing failed
  EXPECT_STREQ(summary.c_str(),
               "Arcs and texts with angles turned by the grid convergence: 1 (0.000000 to 0.000000 degrees)\n"
               "Rectangles kept axis-aligned around their transformed corners: 1");
}

// A MIF run changed more of an object than its coordinates.
TEST_F(MifRunFixture, EveryObjectTypeComesBackWithOnlyItsCoordinatesChanged) {
  // GDAL's file of every object type, shifted by the fake: the body must be
  // the hand-shifted one, byte for byte (line ends CR LF).
  fs::path in = Copy("all_geoms.mif");
  fake.low = -1e9;
  CPlainString summary;
  run.summary = &summary;
  ASSERT_EQ(RunMifFile(run, in, dir / "out.mif"), 1);
  std::string expected;
  for (char c : kxtest::ReadBytes(kxtest::DataPath("mif/all_geoms_shifted.txt"))) {
    if (c == '\n') expected += '\r';
    expected += c;
  }
  const std::string out = kxtest::ReadBytes(dir / "out.mif");
  const std::size_t data = out.find("Data\r\n\r\n");
  ASSERT_NE(data, std::string::npos) << out;
  EXPECT_EQ(out.substr(data + 8), expected);
  EXPECT_EQ(out.substr(0, data),
            "Version 300\r\nCharset \"Neutral\"\r\nDelimiter \",\"\r\nCoordSys NonEarth Units \"m\" "
            "Bounds (199.250, 99.500) (210.250, 120.500)\r\nColumns 0\r\n");
  ASSERT_EQ(messages.texts.size(), 1u);  // the file has no .mid
  EXPECT_STREQ(summary.c_str(),
               "Arcs and texts with angles turned by the grid convergence: 3 (0.000000 to 0.000000 degrees)\n"
               "Rectangles kept axis-aligned around their transformed corners: 2\n"
               "Ellipses, arcs and rounded rectangles with radii taken from their transformed corners: 4");
  run.english = 0;
  RunMifFile(run, in, dir / "out2.mif");
  EXPECT_EQ(kx::Cp1251ToUtf8(summary.View()).rfind("Дъги и текстове с ъгли, завъртени", 0), 0u);
}

TEST_F(MifRunFixture, AnglesTurnByTheGridConvergenceAtTheObject) {
  // The fake turns the plane 2 degrees from north towards east: every angle
  // measured from east counter-clockwise loses 2 degrees.
  fake.rotationDegrees = 2;
  kxtest::WriteBytes(dir / "f.mif",
                     "Version 300\nData\n"
                     "Arc 8500000 4500000 8500010 4500010\n  10 100\n"
                     "Text \"a\"\n  8500000 4500000 8500010 4500010\n  Angle 1\n"
                     "Text \"b\"\n  8500000 4500000 8500010 4500010\n"
                     "Ellipse 8500000 4500000 8500010 4500010\n");
  kxtest::WriteBytes(dir / "f.mid", "\n\n\n\n");
  CPlainString summary;
  run.summary = &summary;
  ASSERT_EQ(RunMifFile(run, dir / "f.mif", dir / "out.mif"), 1);
  const auto objects = ReadObjects(dir / "out.mif");
  ASSERT_EQ(objects.size(), 4u);
  ASSERT_EQ(objects[0].angles.size(), 2u);
  // (a turn measured over a few metres: 1e-7 degree)
  EXPECT_NEAR(objects[0].angles[0], 8, 1e-7);
  EXPECT_NEAR(objects[0].angles[1], 98, 1e-7);
  ASSERT_EQ(objects[1].angles.size(), 1u);
  EXPECT_NEAR(objects[1].angles[0], 359, 1e-7);
  EXPECT_TRUE(objects[2].angles.empty());  // a text without an angle keeps none
  // the corners go through the fake like any point: (northing, easting)
  const double a = 2 * 3.14159265358979323846 / 180;
  const double n = 4500010, e = 8500010;
  ASSERT_EQ(objects[3].coords.size(), 4u);
  EXPECT_NEAR(objects[3].coords[2], n * std::sin(a) + e * std::cos(a) + fake.dy, 1e-6);
  EXPECT_NEAR(objects[3].coords[3], n * std::cos(a) - e * std::sin(a) + fake.dx, 1e-6);
  EXPECT_STREQ(summary.c_str(),
               "Arcs and texts with angles turned by the grid convergence: 2 (-2.000000 to -2.000000 degrees)\n"
               "Ellipses, arcs and rounded rectangles with radii taken from their transformed corners: 2");

  // No convergence where the point north of the object fails: the angle
  // stays as read and the log says so.
  // (the anchor's northing is 7776.99999, the point north of it 7777.0078)
  kxtest::WriteBytes(dir / "g.mid", "\n");
  fake.rotationDegrees = 0;
  kxtest::WriteBytes(dir / "g.mif",
                     "Version 300\nData\nText \"a\"\n  8500000 7776.99999 8500010 7776.99999\n  Angle 1\n");
  ASSERT_EQ(RunMifFile(run, dir / "g.mif", dir / "g_out.mif"), 1);
  EXPECT_STREQ(summary.c_str(), "Arcs and texts with angles kept as read (no grid convergence found): 1");
  EXPECT_EQ(ReadObjects(dir / "g_out.mif").at(0).angles, std::vector<double>{1});
}

TEST_F(MifRunFixture, FailedVertexFailsItsObjectWhoseNumberIsTheRow) {
  // The fake fails a northing whose whole part is 7777.
  kxtest::WriteBytes(dir / "f.mif",
                     "Version 300\nData\n"
                     "Point 8500000 4500000\n"
                     "Region 1\n 3\n 8500000 4500000\n 8500000 7777.5\n 8500000 7777.25\n  Brush (2,0,0)\n"
                     "Pline 2\n 8500000 4500000\n 8500001 4500001\n");
  kxtest::WriteBytes(dir / "f.mid", "\n\n\n");
  ASSERT_EQ(RunMifFile(run, dir / "f.mif", dir / "out.mif"), 0);
  // one block for the object, its number as the row, its clauses as the text
  EXPECT_EQ(kxtest::ReadBytes(dir / "out.err"),
            "***----------------***\r\nError in row 2\r\n  Brush (2,0,0)\r\n----------------------\r\n");
  const auto objects = ReadObjects(dir / "out.mif");
  ASSERT_EQ(objects.size(), 3u);  // every object written, the failed vertices as -1
  EXPECT_EQ(objects[1].coords, (std::vector<double>{8500000 + fake.dy, 4500000 + fake.dx, -1, -1, -1, -1}));
  EXPECT_EQ(objects[2].coords[3], 4500001 + fake.dx);
}

TEST_F(MifRunFixture, PointsOnlyFileWithAnEarthTarget) {
  fs::path in = Copy("ogr-utm.mif");
  Copy("ogr-utm.mid");
  run.targetSystem = CS_ETRS89;
  run.targetType = CT_UTM;
  zone = 35;
  ASSERT_EQ(RunMifFile(run, in, dir / "out.mif"), 1);
  std::vector<std::string> header;
  auto objects = ReadObjects(dir / "out.mif", &header);
  ASSERT_EQ(objects.size(), 5u);
  EXPECT_EQ(objects[2].type, mifx::MOT_PLINE);
  EXPECT_EQ(objects[3].type, mifx::MOT_REGION);
  EXPECT_EQ(header[3],
            "CoordSys Earth Projection 8, 115, \"m\", 27, 0, 0.9996, 500000, 0 "
            "Bounds (323657.039, 4567990.623) (501200.250, 4701100.500)");
  EXPECT_FALSE(fs::exists(dir / "out.err"));  // no failure: the empty log is gone
}

TEST_F(MifRunFixture, ReadingStopsAfterTenFailures) {
  std::string text = "Version 300\nCoordSys NonEarth Units \"m\"\nColumns 1\n  id Integer\nData\n";
  text += "Point 8500000 4500000\n";
  for (int i = 0; i < 14; ++i) text += "Point 8500000 7777.5\n";  // the fake fails x 7777.x
  kxtest::WriteBytes(dir / "f.mif", text);
  kxtest::WriteBytes(dir / "f.mid", std::string(15, '\n'));
  ASSERT_EQ(RunMifFile(run, dir / "f.mif", dir / "out.mif"), 0);
  auto objects = ReadObjects(dir / "out.mif");
  ASSERT_EQ(objects.size(), 12u);  // the good one and eleven failures
  EXPECT_EQ(objects[1].x1, -1);
  EXPECT_EQ(objects[1].y1, -1);

  // Each failed vertex counts; reading stops after the object, written whole.
  text = "Version 300\nData\nRegion 1\n 12\n";
  for (int i = 0; i < 12; ++i) text += "8500000 7777.5\n";
  text += "Point 8500000 4500000\n";
  kxtest::WriteBytes(dir / "f.mif", text);
  ASSERT_EQ(RunMifFile(run, dir / "f.mif", dir / "out.mif"), 0);
  objects = ReadObjects(dir / "out.mif");
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(objects[0].coords, std::vector<double>(24, -1));
}

// Each MIF point took the height of the point before it instead of none.
TEST_F(MifRunFixture, NoValidPointGivesZeroBoundsAndEachPointStartsWithoutHeight) {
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
  ASSERT_EQ(RunMifFile(run, dir / "f.mif", dir / "out.mif"), 0);
  EXPECT_EQ(heights, (std::vector<double>{kNoHeight, kNoHeight, kNoHeight}));  // MIF files carry none
  std::vector<std::string> header;
  ReadObjects(dir / "out.mif", &header);
  EXPECT_EQ(header[1], "CoordSys NonEarth Units \"m\" Bounds (0.000, 0.000) (0.000, 0.000)");
  // The second point of the line is logged with the object's name (none).
  EXPECT_EQ(kxtest::ReadBytes(dir / "out.err"),
            "***----------------***\r\nError in row 2\r\n\r\n----------------------\r\n");
}

TEST_F(MifRunFixture, MissingLibraryIsAMessageAndAFailedRun) {
  fs::path in = Copy("hand.mif");
  run.libraryPath = dir / "libmifextract.so";
  run.english = 0;
  EXPECT_EQ(RunMifFile(run, in, dir / "out.mif"), 0);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0],
            "Програмата не е инсталирана правилно и вие нямате функционалност за трансформиране на MIF файлове");
  EXPECT_EQ(messages.captions[0], std::string(u8"Картовекс"_cp));
  EXPECT_FALSE(fs::exists(dir / "out.mif"));
}

TEST_F(MifRunFixture, MissingMidIsAMessageOnly) {
  fs::path in = Copy("ogr-geo.mif");
  run.point = [](double*, double*, double*, void*) { return 0; };
  ASSERT_EQ(RunMifFile(run, in, dir / "out.mif"), 1);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], "Failed copying " + (dir / "ogr-geo.mid").string());
  EXPECT_EQ(messages.captions[0], "Kartovex");
}

// A MIF body that could not be read did not fail the run.
TEST_F(MifRunFixture, BodyThatCannotBeReadFailsTheRun) {
  kxtest::WriteBytes(dir / "f.mif", "Version 300\nData\nPoint 8500000 4500000\nPoint 1\n");
  kxtest::WriteBytes(dir / "f.mid", "\n\n");
  ASSERT_EQ(RunMifFile(run, dir / "f.mif", dir / "out.mif"), 0);
  EXPECT_NE(kxtest::ReadBytes(dir / "out.err").find("Error in row 2\r\nThe MIF body cannot be read\r\n"),
            std::string::npos);
}

TEST_F(MifRunFixture, InputThatIsNotMifCreatesNothing) {
  kxtest::WriteBytes(dir / "f.mif", "not a mif file\n");
  EXPECT_EQ(RunMifFile(run, dir / "f.mif", dir / "out.mif"), 0);
  EXPECT_FALSE(fs::exists(dir / "out.mif"));
  EXPECT_TRUE(messages.texts.empty());
}

// Every point of every object is counted and the failed ones are listed at
// their object, with why; the point north of an arc that gives the grid
// convergence is no point of the file and is not counted.
// MIF runs listed no failed point, and counted the convergence's helper point as transformed.
TEST_F(MifRunFixture, PointsAreCountedAndFailedOnesListedByObject) {
  kxtest::WriteBytes(dir / "f.mif",
                     "Version 300\nData\n"
                     "Point 8500000 4500000\n"                                          // 1
                     "Region 1\n 3\n 8500000 4500000\n 8500000 7777.5\n 8500000 500\n"  // 2
                     "Line 8500000 4500000 8500000 7777.25\n"                           // 3
                     "Arc 8500000 4500000 8500010 4500010\n  10 100\n");                // 4
  kxtest::WriteBytes(dir / "f.mid", "\n\n\n\n");
  RunSummary points;
  run.points = &points;
  ASSERT_EQ(RunMifFile(run, dir / "f.mif", dir / "out.mif"), 0);
  EXPECT_EQ(points.pointsTransformed, 5);
  EXPECT_EQ(points.pointsFailed, 3);
  const std::pair<long long, PointWhy> expected[] = {
      {2, PointWhy::StepFailed}, {2, PointWhy::Outside}, {3, PointWhy::StepFailed}};
  ASSERT_EQ(points.listedCount, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(points.listed[i].place.kind, PointPlace::Kind::Object);
    EXPECT_EQ(points.listed[i].place.number, expected[i].first);
    EXPECT_EQ(points.listed[i].why, expected[i].second);
  }
}

// ---- the header's Transform clause ----

// GDAL reads "Transform Xmultiplier, Ymultiplier, Xdisplacement,
// Ydisplacement" as the units of the file's values; a multiplier 0 is 1.
TEST(MifTransformClause, ReadAsMapInfoAndGdalReadIt) {
  struct {
    const char* line;
    bool read;
    MifTransform units;
  } cases[] = {
      {"Transform 2, -1, 8000000, 4600000", true, {2, -1, 8000000, 4600000}},
      {"  TRANSFORM 0.001 0.001 25 42", true, {0.001, 0.001, 25, 42}},
      {"Transform -1,0,0,0", true, {-1, 1, 0, 0}},  // MapInfo's quadrant 2 to 1
      {"Transform 1, 1, 0", false, {}},
      {"Transform 1, 1, 0, 0, 5", false, {}},
      {"Transform 1, 1, 0, x", false, {}},
      {"Transform 1, 1, 0, inf", false, {}},
      {"Transformer 1, 1, 0, 0", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    MifTransform got;
    ASSERT_EQ(ParseMifTransform(c.line, &got), c.read);
    if (!c.read) continue;
    EXPECT_EQ(got.xMultiplier, c.units.xMultiplier);
    EXPECT_EQ(got.yMultiplier, c.units.yMultiplier);
    EXPECT_EQ(got.xDisplacement, c.units.xDisplacement);
    EXPECT_EQ(got.yDisplacement, c.units.yDisplacement);
  }
}

// Fields may be named like a header's clauses: a column "Transform" failed
// the run as a Transform clause that cannot be read, and a column "CoordSys"
// was taken for the file's description. The Columns section is passed over.
TEST_F(MifRunFixture, ColumnsNamedLikeClausesAreFields) {
  const std::string columns = "Columns 3\n  Transform Char(10)\n  CoordSys Char(5)\n  Id Integer\n";
  kxtest::WriteBytes(dir / "c.mif", "Version 300\n" + columns + "Data\nPoint 4000 3000\n");
  kxtest::WriteBytes(dir / "c.mid", "\"a\",\"b\",1\n");
  EXPECT_EQ(ReadMifHeaderLine(dir / "c.mif", "transform").View(), std::string_view(""));
  EXPECT_EQ(ReadMifCoordSys(dir / "c.mif").View(), std::string_view(""));
  MifOutcome outcome;
  run.outcome = &outcome;
  ASSERT_EQ(RunMifFile(run, dir / "c.mif", dir / "c_out.mif"), 1);
  EXPECT_EQ(outcome.why, MifOutcome::NONE);
  EXPECT_EQ(ReadObjects(dir / "c_out.mif").at(0).coords, (std::vector<double>{4200.25, 3100.5}));

  // The clauses before the section are read; a count that is no number
  // passes over nothing.
  kxtest::WriteBytes(dir / "d.mif",
                     "Version 300\nCoordSys NonEarth Units \"m\"\nTransform 2, 1, 0, 0\n" + columns + "Data\n");
  EXPECT_EQ(ReadMifHeaderLine(dir / "d.mif", "transform").View(), std::string_view("Transform 2, 1, 0, 0"));
  EXPECT_EQ(ReadMifCoordSys(dir / "d.mif").View(), std::string_view("CoordSys NonEarth Units \"m\""));
  kxtest::WriteBytes(dir / "e.mif", "Version 300\nColumns x\n  Transform Char(10)\nData\n");
  EXPECT_EQ(ReadMifHeaderLine(dir / "e.mif", "transform").View(), std::string_view("  Transform Char(10)"));
}

// A header's Transform clause was ignored: every vertex went through the
// point routine in the file's units, metres or kilometres off. The routine
// now sees the coordinates, the output is written back in the file's units
// under the same clause, a mirrored axis turns angles the other way, and a
// clause that cannot be read fails the run before anything is written.
TEST_F(MifRunFixture, TransformClauseUnitsAreAppliedAndKept) {
  kxtest::WriteBytes(dir / "t.mif",
                     "Version 300\nTransform 2, -1, 8000000, 4600000\nColumns 1\n  id Integer\nData\n"
                     "Point 100 200\n"
                     "Text \"a\"\n  100 200 110 210\n  Angle 10\n");
  kxtest::WriteBytes(dir / "t.mid", "1\n2\n");
  MifOutcome outcome;
  run.outcome = &outcome;
  ASSERT_EQ(RunMifFile(run, dir / "t.mif", dir / "out.mif"), 1);
  EXPECT_EQ(outcome.why, MifOutcome::NONE);
  std::vector<std::string> header;
  auto objects = ReadObjects(dir / "out.mif", &header);
  ASSERT_EQ(objects.size(), 2u);
  // Easting 100 * 2 + 8000000 and northing 200 * -1 + 4600000 through the
  // fake (+200.25, +100.5), back into the units: (8000400.25 - 8000000) / 2,
  // (4599900.5 - 4600000) / -1.
  EXPECT_EQ(objects[0].coords, (std::vector<double>{200.125, 99.5}));
  EXPECT_EQ(objects[1].coords, (std::vector<double>{200.125, 99.5, 210.125, 109.5}));
  // The target's clause goes before the Transform clause, which stays; its
  // bounds are of the coordinates, easting first.
  EXPECT_EQ(header[1], "CoordSys NonEarth Units \"m\" Bounds (8000400.250, 4599890.500) (8000420.250, 4599900.500)");
  EXPECT_EQ(header[2], "Transform 2, -1, 8000000, 4600000");

  // The fake turns the plane 2 degrees: an angle loses 2 degrees, which in
  // units whose northing is mirrored is a gain of 2.
  fake.rotationDegrees = 2;
  ASSERT_EQ(RunMifFile(run, dir / "t.mif", dir / "turned.mif"), 1);
  objects = ReadObjects(dir / "turned.mif");
  ASSERT_EQ(objects.size(), 2u);
  ASSERT_EQ(objects[1].angles.size(), 1u);
  EXPECT_NEAR(objects[1].angles[0], 12, 1e-7);

  // Multipliers of 0 stand for 1.
  fake.rotationDegrees = 0;
  kxtest::WriteBytes(dir / "z.mif", "Version 300\nTransform 0, 0, 8000000, 4600000\nData\nPoint 100 200\n");
  kxtest::WriteBytes(dir / "z.mid", "1\n");
  ASSERT_EQ(RunMifFile(run, dir / "z.mif", dir / "z_out.mif"), 1);
  EXPECT_EQ(ReadObjects(dir / "z_out.mif").at(0).coords, (std::vector<double>{300.25, 300.5}));

  // A clause that cannot be read: nothing is written, the outcome names it.
  kxtest::WriteBytes(dir / "bad.mif", "Version 300\nTransform 2, -1, 8000000\nData\nPoint 100 200\n");
  kxtest::WriteBytes(dir / "bad.mid", "1\n");
  const int calls = fake.calls;
  EXPECT_EQ(RunMifFile(run, dir / "bad.mif", dir / "bad_out.mif"), 0);
  EXPECT_EQ(outcome.why, MifOutcome::TRANSFORM_UNREADABLE);
  EXPECT_EQ(outcome.clause, "Transform 2, -1, 8000000");
  EXPECT_FALSE(fs::exists(dir / "bad_out.mif"));
  EXPECT_EQ(fake.calls, calls);
}

// A body that cannot be read gave no reason but "writing the output failed":
// the outcome names the object where reading stopped, a header without
// "Data" is named as such.
TEST_F(MifRunFixture, UnreadableBodyAndHeaderAreTheOutcome) {
  kxtest::WriteBytes(dir / "b.mif", "Version 300\nData\nPoint 8500000 4500000\nPline 2\n 8500000 4500000\nBogus 1 2\n");
  kxtest::WriteBytes(dir / "b.mid", "1\n2\n");
  MifOutcome outcome;
  run.outcome = &outcome;
  EXPECT_EQ(RunMifFile(run, dir / "b.mif", dir / "out.mif"), 0);
  EXPECT_EQ(outcome.why, MifOutcome::BODY_UNREADABLE);
  EXPECT_EQ(outcome.object, 2);

  outcome = MifOutcome();
  kxtest::WriteBytes(dir / "h.mif", "Version 300\nColumns 1\n  id Integer\n");
  EXPECT_EQ(RunMifFile(run, dir / "h.mif", dir / "h_out.mif"), 0);
  EXPECT_EQ(outcome.why, MifOutcome::HEADER_UNREADABLE);
}
