// The companion projection file of a data file, in a temporary folder:
// found, found by letter case, not found, unrecognised, unreadable; the dump
// of the tree; writing the output's file, what is refused and the removal of
// a stale one.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/TestUtil.h"
#include "engine/Types.h"
#include "prj/PrjFileInfo.h"

namespace fs = std::filesystem;

namespace {

std::string S(const CPlainString& s) { return std::string(s.View()); }
std::string S(const fs::path& p) { return p.string(); }

const char kUtm35Esri[] =
    "PROJCS[\"BGS2005_UTM_35\",GEOGCS[\"GCS_BGS2005\",DATUM[\"Bulgaria_Geodetic_System_2005\",SPHEROID[\"GRS_1980\","
    "6378137.000,298.2572221010]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.017453292519943295],"
    "AUTHORITY[\"EPSG\",\"7798\"]],"
    "PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"False_Easting\",500000.0],PARAMETER[\"False_Northing\",0.0000],"
    "PARAMETER[\"Central_Meridian\",27.0],PARAMETER[\"Scale_Factor\",0.9996],PARAMETER[\"Latitude_Of_Origin\",0.0],"
    "UNIT[\"Meter\",1.0],AXIS[\"E\",EAST],AXIS[\"N\",NORTH],AUTHORITY[\"EPSG\",\"9391\"]]";

class CompanionPrj : public ::testing::Test {
 protected:
  void SetUp() override { PrjFileInfoInit(&info); }
  void TearDown() override { PrjFileInfoFree(&info); }

  void ExpectIds(int system, int type, int width, int zone, int height) {
    EXPECT_EQ(info.system, system);
    EXPECT_EQ(info.coordType, type);
    EXPECT_EQ(info.zoneWidth, width);
    EXPECT_EQ(info.zone, zone);
    EXPECT_EQ(info.heightSystem, height);
  }

  kxtest::TempDir dir;
  PrjFileInfo info;
};

TEST_F(CompanionPrj, InitialRecord) {
  EXPECT_EQ(info.wktFlavour, -1);
  EXPECT_FALSE(info.found);
  EXPECT_FALSE(info.read);
  EXPECT_FALSE(info.recognised);
  EXPECT_EQ(S(info.projectionPath), "");
  EXPECT_EQ(S(GetPrjCsName(&info)), "");
}

// The .prj's stem was not taken from the file name alone, so a dot in a folder cut it.
TEST_F(CompanionPrj, FoundByExactNameOrByLetterCase) {
  struct {
    const char* data;
    const char* prj;
  } cases[] = {
      {"pts.txt", "pts.prj"},
      {"pts.txt", "pts.PRJ"},
      {"pts.txt", "Pts.Prj"},
      {"pts", "pts.prj"},            // no extension: the whole name is the stem
      {"v1.2/pts", "v1.2/pts.prj"},  // a dot in a folder is no extension
      {"v1.2/pts.data.txt", "v1.2/pts.data.prj"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prj);
    kxtest::TempDir here;
    fs::create_directories((here / c.prj).parent_path());
    kxtest::WriteBytes(here / c.prj, kUtm35Esri);
    PrjFileInfoReset(&info);
    EXPECT_TRUE(LoadCompanionPrj(&info, here / c.data));
    EXPECT_TRUE(info.found);
    EXPECT_TRUE(info.read);
    EXPECT_TRUE(info.recognised);
    EXPECT_EQ(S(info.projectionPath), (here / c.prj).string());
    EXPECT_EQ(S(GetPrjCsName(&info)), "BGS2005_UTM_35");
    ExpectIds(CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, NO_VALUE);
    EXPECT_EQ(info.other, 0);
  }
}

TEST_F(CompanionPrj, NotFoundKeepsTheIds) {
  kxtest::WriteBytes(dir / "pts.prj", kUtm35Esri);
  ASSERT_TRUE(LoadCompanionPrj(&info, dir / "pts.txt"));
  // Another stem, a folder of that name, a missing folder.
  fs::create_directories(dir / "other.prj");
  for (const char* data : {"other.txt", "missing/pts.txt"}) {
    SCOPED_TRACE(data);
    EXPECT_FALSE(LoadCompanionPrj(&info, dir / data));
    EXPECT_FALSE(info.found);
    EXPECT_FALSE(info.read);
    EXPECT_FALSE(info.recognised);
    EXPECT_EQ(S(info.projectionPath), (dir / data).replace_extension(".prj").string());
    ExpectIds(CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, NO_VALUE);
  }
  EXPECT_FALSE(LoadCompanionPrj(&info, ""));
}

// A .prj that was found but not understood was taken as recognised.
TEST_F(CompanionPrj, UnrecognisedOrUnreadableIsFoundButNotRecognised) {
  std::string big(CParsePrj::kMaxTextBytes + 10, ' ');
  big.replace(0, sizeof(kUtm35Esri) - 1, kUtm35Esri);
  struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a name no table knows", "PROJCS[\"ETRS89 / UTM zone 35N\",GEOGCS[\"ETRS89\"]]"},
      {"text that is no WKT", "\x01\x02 not [ a , projection"},
      {"an empty file", ""},
      {"a file over the size limit", big},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::WriteBytes(dir / "pts.prj", c.bytes);
    // Earlier ids must not survive as if this file had named them.
    PrjFileInfoSetSystem(&info, CS_1950, CT_XY, ZW_3DEGREE, HS_BALTIC, 24, AF_DDDMMSS);
    EXPECT_TRUE(LoadCompanionPrj(&info, dir / "pts.txt"));
    EXPECT_TRUE(info.found);
    EXPECT_TRUE(info.read);
    EXPECT_FALSE(info.recognised);
    EXPECT_EQ(info.system, NO_VALUE);
    EXPECT_EQ(info.coordType, NO_VALUE);
  }
}

TEST_F(CompanionPrj, FileWithoutReadPermission) {
  kxtest::WriteBytes(dir / "pts.prj", kUtm35Esri);
  ::chmod((dir / "pts.prj").c_str(), 0);
  if (::access((dir / "pts.prj").c_str(), R_OK) == 0) GTEST_SKIP() << "running with rights that read any file";
  EXPECT_TRUE(LoadCompanionPrj(&info, dir / "pts.txt"));
  EXPECT_TRUE(info.found);
  EXPECT_FALSE(info.recognised);
  EXPECT_EQ(info.system, NO_VALUE);
}

// The .ttt tree dump was written also when not logging.
TEST_F(CompanionPrj, TreeDumpGoesToTheWorkFolderOnlyWhileLogging) {
  fs::create_directories(dir / "data");
  fs::create_directories(dir / "work");
  kxtest::WriteBytes(dir / "data/pts.prj", "PROJCS[\"BGS2005_UTM_35\",UNIT[\"Meter\",1.0]]");
  kxtest::WriteBytes(dir / "data/pts.ttt", "the user's own file");

  EXPECT_TRUE(LoadCompanionPrj(&info, dir / "data/pts.txt"));
  EXPECT_TRUE(LoadCompanionPrj(&info, dir / "data/pts.txt", false, dir / "work"));
  EXPECT_TRUE(LoadCompanionPrj(&info, dir / "data/pts.txt", true));  // no work folder given
  EXPECT_FALSE(fs::exists(dir / "work/pts.ttt"));

  EXPECT_TRUE(LoadCompanionPrj(&info, dir / "data/pts.txt", true, dir / "work"));
  EXPECT_EQ(kxtest::ReadBytes(dir / "work/pts.ttt"), "PROJCS[BGS2005_UTM_35,UNIT[Meter,1.0]]");
  EXPECT_EQ(kxtest::ReadBytes(dir / "data/pts.ttt"), "the user's own file");
}

TEST_F(CompanionPrj, ResetKeepsIdsAndDescription) {
  kxtest::WriteBytes(dir / "pts.prj", kUtm35Esri);
  ASSERT_TRUE(LoadCompanionPrj(&info, dir / "pts.txt"));
  PrjFileInfoReset(&info);
  EXPECT_FALSE(info.found);
  EXPECT_FALSE(info.read);
  EXPECT_FALSE(info.recognised);
  EXPECT_EQ(S(info.projectionPath), "");
  EXPECT_EQ(info.parser.GetFirstRoot(), nullptr);
  EXPECT_EQ(S(GetPrjCsName(&info)), "BGS2005_UTM_35");
  ExpectIds(CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, NO_VALUE);
}

// The .prj's stem was not taken from the file name alone, so a dot in a folder cut it.
TEST_F(CompanionPrj, WritesOneLineAndReplacesAnEarlierFile) {
  fs::create_directories(dir / "v1.2");
  kxtest::WriteBytes(dir / "v1.2/pts_tr.prj", "an earlier, longer description of other data");
  info.wktFlavour = 1;
  EXPECT_EQ(PrjFileInfoSetSystem(&info, CS_BGS2005, CT_UTM, ZW_6DEGREE, HS_EVRF2007, 35, AF_DDDMMSS), 0);
  EXPECT_TRUE(info.found);
  EXPECT_EQ(WriteCompanionPrj(&info, dir / "v1.2/pts_tr.txt"), PRJ_WRITTEN);
  EXPECT_EQ(S(info.projectionPath), (dir / "v1.2/pts_tr.prj").string());
  EXPECT_EQ(kxtest::ReadBytes(dir / "v1.2/pts_tr.prj"), kUtm35Esri);
  // Nothing else is left in the folder (no temporary file).
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir / "v1.2")) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(CompanionPrj, WrittenTextIgnoresACommaDecimalLocale) {
  kxtest::CommaDecimalLocale locale;
  if (!locale.Active()) GTEST_SKIP() << "no comma-decimal locale installed";
  info.wktFlavour = 1;
  PrjFileInfoSetSystem(&info, CS_BGS2005, CT_UTM, ZW_6DEGREE, HS_EVRF2007, 35, AF_DDDMMSS);
  ASSERT_EQ(WriteCompanionPrj(&info, dir / "pts.txt"), PRJ_WRITTEN);
  EXPECT_EQ(kxtest::ReadBytes(dir / "pts.prj"), kUtm35Esri);
}

// A stale .prj stayed when none was written, and removing it could hit a file not the output's own.
TEST_F(CompanionPrj, NothingWrittenRemovesOnlyTheOutputsOwnStaleFile) {
  struct {
    const char* what;
    int flavour, system, type, width, zone;
    int expected;
  } cases[] = {
      {"geocentric 1942 writes as nothing", 1, CS_1942, CT_XYZ, NO_VALUE, NO_VALUE, PRJ_EMPTY},
      {"a local system writes as nothing", 0, CS_NHRAO, CT_XY, ZW_3DEGREE, 24, PRJ_EMPTY},
      {"no flavour set", -1, CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, PRJ_EMPTY},
      {"the 1970 system", 1, CS_1970, CT_XY, ZW_3DEGREE, 3, PRJ_WOULD_MISPLACE},
      {"a plane zone still automatic", 0, CS_1950, CT_XY, ZW_3DEGREE, NO_VALUE, PRJ_WOULD_MISPLACE},
      {"a UTM zone still automatic", 1, CS_BGS2005, CT_UTM, ZW_6DEGREE, NO_VALUE, PRJ_WOULD_MISPLACE},
      {"plane BGS2005 (no parameters)", 1, CS_BGS2005, CT_XY, ZW_6DEGREE, 27, PRJ_WOULD_MISPLACE},
      {"plane ETRS89 (UTM parameters for a meridian)", 1, CS_ETRS89, CT_XY, ZW_6DEGREE, 27, PRJ_WOULD_MISPLACE},
      {"cadastral 1942", 0, CS_1942, CT_CAD, NO_VALUE, NO_VALUE, PRJ_WOULD_MISPLACE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kxtest::WriteBytes(dir / "out.prj", "stale");
    kxtest::WriteBytes(dir / "out.PRJ", "stale too");
    info.wktFlavour = c.flavour;
    PrjFileInfoSetSystem(&info, c.system, c.type, c.width, HS_BALTIC, c.zone, AF_DDDMMSS);
    EXPECT_EQ(WriteCompanionPrj(&info, dir / "out.txt"), c.expected);
    // Only the output's own file goes, and only when a flavour is chosen;
    // another letter case names other data.
    EXPECT_EQ(fs::exists(dir / "out.prj"), c.flavour < 0);
    EXPECT_EQ(kxtest::ReadBytes(dir / "out.PRJ"), "stale too");
  }
  // Removal alone: the exact name only.
  kxtest::WriteBytes(dir / "out.prj", "stale");
  kxtest::WriteBytes(dir / "Out.prj", "of Out.shp");
  EXPECT_TRUE(RemoveCompanionPrj(dir / "out.txt"));
  EXPECT_FALSE(fs::exists(dir / "out.prj"));
  EXPECT_EQ(kxtest::ReadBytes(dir / "Out.prj"), "of Out.shp");
  EXPECT_TRUE(RemoveCompanionPrj(dir / "out.txt"));
}

TEST_F(CompanionPrj, SofiaIsWrittenWithoutAZone) {
  info.wktFlavour = 0;
  PrjFileInfoSetSystem(&info, CS_SOFIA, CT_XY, ZW_3DEGREE, HS_BALTIC, NO_VALUE, AF_DDDMMSS);
  EXPECT_EQ(WriteCompanionPrj(&info, dir / "out.txt"), PRJ_WRITTEN);
  EXPECT_NE(kxtest::ReadBytes(dir / "out.prj").find("PARAMETER[\"False_Northing\",-4680000.0000]"), std::string::npos);
}

// A .prj that could not be made was not reported, and a failed write spoiled the earlier file.
TEST_F(CompanionPrj, CannotCreate) {
  info.wktFlavour = 0;
  PrjFileInfoSetSystem(&info, CS_BGS2005, CT_UTM, ZW_6DEGREE, HS_EVRF2007, 34, AF_DDDMMSS);
  // A name with a folder separator, as the spelled-out names have.
  const CPlainString name = GetPrjCsName(&info);
  EXPECT_EQ(S(name), "BGS2005 / UTM zone 34N");
  EXPECT_EQ(WriteCompanionPrj(&info, dir / std::string(name.View())), PRJ_CANNOT_CREATE);
  EXPECT_EQ(WriteCompanionPrj(&info, dir / "missing/out.txt"), PRJ_CANNOT_CREATE);
  EXPECT_EQ(WriteCompanionPrj(&info, ""), PRJ_CANNOT_CREATE);

  fs::create_directories(dir / "locked");
  kxtest::WriteBytes(dir / "locked/out.prj", "kept");
  ::chmod((dir / "locked").c_str(), 0555);
  if (::access((dir / "locked").c_str(), W_OK) != 0) {
    // The old file stays whole when the new one cannot be made.
    EXPECT_EQ(WriteCompanionPrj(&info, dir / "locked/out.txt"), PRJ_CANNOT_CREATE);
    EXPECT_EQ(kxtest::ReadBytes(dir / "locked/out.prj"), "kept");
  }
  ::chmod((dir / "locked").c_str(), 0755);
}

TEST_F(CompanionPrj, WriteAndReadBack) {
  // The developer command: the target's own name, flavour 1.
  struct {
    int system, type, width, zone;
    const char* name;
    int readSystem, readType, readWidth, readZone;
  } cases[] = {
      {CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, "BGS2005_UTM_35", CS_BGS2005, CT_UTM, ZW_6DEGREE, 35},
      {CS_BGS2005, CT_CAD, NO_VALUE, NO_VALUE, "BGS2005_Cadastral", CS_BGS2005, CT_CAD, NO_VALUE, NO_VALUE},
      {CS_1942, CT_XY, ZW_3DEGREE, 27, "Pulkovo_1942_Adj_1958_3_Degree_GK_Zone_9", CS_1942, CT_XY, ZW_3DEGREE, 27},
      {CS_SOFIA, CT_XY, ZW_3DEGREE, 24, "Pulkovo_Sofijska", CS_SOFIA, CT_XY, ZW_3DEGREE, NO_VALUE},
      {CS_ETRS89, CT_XYZ, NO_VALUE, NO_VALUE, "GCS_ETRS_1989", CS_ETRS89, CT_XYZ, NO_VALUE, NO_VALUE},
      // BGS2005 has geographic names of its own; 1942 shares 1950's and
      // reads back as 1950.
      {CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE, "GCS_BGS2005", CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE},
      {CS_BGS2005, CT_XYZ, NO_VALUE, NO_VALUE, "GCS_BGS2005", CS_BGS2005, CT_XYZ, NO_VALUE, NO_VALUE},
      {CS_1942, CT_BL, NO_VALUE, NO_VALUE, "GCS_Pulkovo_1942_Adj_1958", CS_1950, CT_BL, NO_VALUE, NO_VALUE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrjFileInfoReset(&info);
    info.wktFlavour = 1;
    PrjFileInfoSetSystem(&info, c.system, c.type, c.width, HS_BALTIC, c.zone, AF_DDDMMSS);
    const CPlainString name = GetPrjCsName(&info);
    ASSERT_EQ(S(name), c.name);
    const fs::path path = dir / std::string(name.View());
    ASSERT_EQ(WriteCompanionPrj(&info, path), PRJ_WRITTEN);
    ASSERT_TRUE(LoadCompanionPrj(&info, path, true, dir / ""));
    EXPECT_TRUE(info.recognised);
    // The program's files have no vertical part: they leave heights as
    // they are.
    ExpectIds(c.readSystem, c.readType, c.readWidth, c.readZone, NO_VALUE);
    EXPECT_TRUE(fs::exists(dir / (std::string(c.name) + ".ttt")));
  }
}

TEST_F(CompanionPrj, EveryFlavourReadsBackAsTheSystemWritten) {
  // The register's codes (ID items in OGC_19162), its axis order and
  // BGS2005's own datum leave the names by which the file is read.
  struct {
    int system, type, width, zone;
  } cases[] = {
      {CS_BGS2005, CT_UTM, ZW_6DEGREE, 34},    {CS_BGS2005, CT_CAD, NO_VALUE, NO_VALUE},
      {CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE}, {CS_1942, CT_XY, ZW_3DEGREE, 24},
      {CS_1942_83, CT_XY, ZW_6DEGREE, 21},     {CS_ETRS89, CT_UTM, ZW_6DEGREE, 35},
  };
  for (int flavour = 0; flavour <= 3; ++flavour) {
    for (const auto& c : cases) {
      SCOPED_TRACE("flavour " + std::to_string(flavour) + ", system " + std::to_string(c.system) + ", type " +
                   std::to_string(c.type));
      info.wktFlavour = flavour;
      PrjFileInfoSetSystem(&info, c.system, c.type, c.width, HS_WGS, c.zone, AF_DDDMMSS);
      ASSERT_EQ(WriteCompanionPrj(&info, dir / "pts.txt"), PRJ_WRITTEN);
      ASSERT_TRUE(LoadCompanionPrj(&info, dir / "pts.txt"));
      EXPECT_TRUE(info.recognised);
      ExpectIds(c.system, c.type, c.width, c.zone, NO_VALUE);
    }
  }
}

}  // namespace
