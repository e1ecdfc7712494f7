// A file's own description of its system (a point text file's or
// shapefile's .prj, a MIF file's CoordSys clause) is asked about when it
// differs from the chosen source, or named in the row's log when the program
// does not know it; never passed over in silence. Real engine, scripted
// answers.
#include <gtest/gtest.h>
#include <shapefil.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/MifObjects.h"
#include "common/RealEngine.h"
#include "common/ScriptedPrompts.h"
#include "common/TestUtil.h"
#include "common/ViewSettings.h"
#include "engine/Transform.h"
#include "platform/Cp1251.h"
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

using kxtest::ScriptedPrompts;

// One point near Sofia: E 690183.6564 N 4729859.7609 in BGS2005 UTM zone 34
// is 42.6977 N 23.3219 E (cs2cs EPSG:7803 EPSG:7798).
constexpr double kEast = 690183.6564, kNorth = 4729859.7609;
constexpr double kLat = 42.6977, kLon = 23.3219;

struct Format {
  const char* name;
  int code;
  const char* input;
  const char* output;
};

class FileSystemQuestionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kxtest::ResetForFileRuns(App());
    ClearFieldDefs(App().DefinedFieldFormat);
    App().ProgramDir = std::string(KX_BIN_DIR) + "/";
    App().Engine->SetLogFile(CPlainString(kx::TextFromPath(work / "LogFile.txt")));
    view.SetProgramLog({.file = work / "LogFile.txt"});
    view.SetDialogs(&prompts);
    // The chosen source is zone 35; the files are in zone 34.
    WorkingSettings ws = view.Settings();
    kxtest::SetSide(ws.source, {CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_WGS}, AF_DDD);
    kxtest::SetSide(ws.target, {CS_BGS2005, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS}, AF_DDD);
    ws.decimals = 9;
    view.SetSettings(ws);
  }
  void TearDown() override { App().Engine->SetLogFile(CPlainString("")); }

  struct Result {
    int done;
    double lat, lon;
  };
  // Writes the input of a format with its own description, runs it, and
  // gives the row's result and the transformed point.
  Result Run(const Format& f, const std::string& description) {
    const fs::path in = dir / f.input;
    if (f.code == FF_ASCII) {
      kxtest::WriteBytes(in, "A " + kx::FixedText(kNorth, 4) + " " + kx::FixedText(kEast, 4) + " 500\r\n");
      kxtest::WriteBytes(dir / "pts.prj", description);
    } else if (f.code == FF_SHP) {
      SHPHandle set = SHPCreate(in.c_str(), SHPT_POINT);
      double x = kEast, y = kNorth;
      SHPObject* o = SHPCreateSimpleObject(SHPT_POINT, 1, &x, &y, nullptr);
      SHPWriteObject(set, -1, o);
      SHPDestroyObject(o);
      SHPClose(set);
      DBFHandle table = DBFCreate((dir / "set.dbf").c_str());
      DBFAddField(table, "NAME", FTString, 10, 0);
      DBFWriteStringAttribute(table, 0, 0, "A");
      DBFClose(table);
      kxtest::WriteBytes(dir / "set.prj", description);
    } else {
      kxtest::WriteBytes(in, "Version 300\r\nCharset \"WindowsCyrillic\"\r\nDelimiter \",\"\r\n" + description +
                                 "\r\nColumns 1\r\n  id Integer\r\nData\r\n\r\nPoint " + kx::FixedText(kEast, 4) + " " +
                                 kx::FixedText(kNorth, 4) + "\r\n");
      kxtest::WriteBytes(dir / "p.mid", "1\r\n");
    }
    FileRowRecord row = kxtest::FileRow(f.code, in, dir / f.output);
    const int done = view.TransformFileRow(&row);
    const fs::path out = dir / f.output;
    if (!done) return {done, 0, 0};
    if (f.code == FF_ASCII) {
      const auto rows = kxtest::TabRows(kxtest::ReadBytes(out));
      if (rows.size() != 1 || rows[0].size() < 3) return {done, 0, 0};
      return {done, kxtest::Number(rows[0][1]), kxtest::Number(rows[0][2])};
    }
    if (f.code == FF_SHP) {
      SHPHandle set = SHPOpen(out.c_str(), "rb");
      if (!set) return {done, 0, 0};
      SHPObject* o = SHPReadObject(set, 0);
      const Result point{done, o ? o->padfY[0] : 0, o ? o->padfX[0] : 0};
      if (o) SHPDestroyObject(o);
      SHPClose(set);
      return point;
    }
    const auto objects = kxtest::ReadMifObjects(out, nullptr);
    if (objects.size() != 1) return {done, 0, 0};
    return {done, objects[0].y1, objects[0].x1};
  }

  std::string RowLog(const Format& f) const {
    fs::path log = dir / f.output;
    return kx::Cp1251ToUtf8(kxtest::ReadBytes(log.replace_extension("log")));
  }

  kxtest::TempDir dir;
  kxtest::TempDir work;
  ScriptedPrompts prompts;
  COrbiqViewCore view{&App()};
};

const Format kFormats[] = {
    {"point text", FF_ASCII, "pts.txt", "pts_tr.txt"},
    {"shapefile", FF_SHP, "set.shp", "set_tr.shp"},
    {"MIF", FF_MIF, "p.mif", "p_tr.mif"},
};

// A zone-34 file whose .prj GDAL or ESRI wrote (or whose CoordSys names zone
// 34) was run as the chosen zone 35 without a question, 493 km away.
TEST_F(FileSystemQuestionTest, AFileOfAnotherZoneIsAskedAbout) {
  struct Description {
    int code;
    std::string text;
  };
  const std::string esri = kxtest::ReadBytes(kxtest::DataPath("prj/epsg7803-esri.prj"));
  const std::string gdal = kxtest::ReadBytes(kxtest::DataPath("prj/epsg7803-gdal.prj"));
  const std::string wkt2 = kxtest::ReadBytes(kxtest::DataPath("prj/epsg7803-wkt2.prj"));
  const Description descriptions[] = {
      {FF_ASCII, esri},
      {FF_ASCII, gdal},
      {FF_ASCII, wkt2},
      {FF_SHP, esri},
      {FF_SHP, wkt2},
      // ETRS89's datum (115) serves BGS2005 as well: only the zone differs.
      {FF_MIF, "CoordSys Earth Projection 8, 115, \"m\", 21, 0, 0.9996, 500000, 0"},
  };
  for (const Description& d : descriptions) {
    for (const Format& f : kFormats) {
      if (f.code != d.code) continue;
      SCOPED_TRACE(std::string(f.name) + ": " + d.text.substr(0, 40));
      prompts.asked.clear();
      prompts.answerYes = true;
      const Result yes = Run(f, d.text);
      EXPECT_EQ(prompts.asked, std::vector<std::string>{"Do you want to use file projection parameters"});
      EXPECT_EQ(yes.done, 1);
      EXPECT_NEAR(yes.lat, kLat, 1e-8);  // about 1 mm
      EXPECT_NEAR(yes.lon, kLon, 1e-8);
      EXPECT_NE(RowLog(f).find("Source zone:               34"), std::string::npos) << RowLog(f);
      // Answered No: the chosen zone 35 puts the point in the Black Sea,
      // outside the country, and the row fails.
      prompts.answerYes = false;
      prompts.asked.clear();
      EXPECT_EQ(Run(f, d.text).done, 0);
      EXPECT_EQ(prompts.asked.size(), 1u);
    }
  }
  // The view's own settings stay.
  EXPECT_EQ(view.Settings().source.zone, 35);
}

// A description the program cannot identify is named in the row's log; one
// of the chosen source brings no question.
TEST_F(FileSystemQuestionTest, UnknownOrSameSystems) {
  const std::string wgs84 = kxtest::ReadBytes(kxtest::DataPath("prj/epsg32634-gdal.prj"));
  const std::string own = kxtest::ReadBytes(kxtest::DataPath("prj/epsg9391-esri.prj"));
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.name);
    prompts.asked.clear();
    const bool mif = f.code == FF_MIF;
    // WGS 84 / UTM zone 34N: another datum. The chosen zone 35 is used,
    // and the point falls outside the country.
    EXPECT_EQ(Run(f, mif ? "CoordSys Earth Projection 8, 104, \"m\", 21, 0, 0.9996, 500000, 0" : wgs84).done, 0);
    EXPECT_TRUE(prompts.asked.empty());
    const std::string log = RowLog(f);
    if (mif) {
      EXPECT_NE(log.find("The CoordSys clause of " + kx::TextFromPath(dir / f.input) +
                         " names a system this program does not know; the chosen source was used"),
                std::string::npos)
          << log;
    } else {
      fs::path prj = dir / f.input;
      EXPECT_NE(log.find("The projection file " + kx::TextFromPath(prj.replace_extension("prj")) +
                         " names a system this program does not know; the chosen source was used"),
                std::string::npos)
          << log;
    }
    // The chosen source's own system.
    Run(f, mif ? "CoordSys Earth Projection 8, 115, \"m\", 27, 0, 0.9996, 500000, 0" : own);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(RowLog(f).find("does not know"), std::string::npos);
  }
}

}  // namespace
