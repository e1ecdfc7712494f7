// A file's own description of its system (a point text file's, drawing's or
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
#include "session/FileList.h"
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
    } else if (f.code == FF_DXF) {
      kxtest::WriteBytes(in, "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nPOINT\r\n  8\r\n0\r\n 10\r\n" +
                                 kx::FixedText(kEast, 4) + "\r\n 20\r\n" + kx::FixedText(kNorth, 4) +
                                 "\r\n 30\r\n500\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
      kxtest::WriteBytes(dir / "d.prj", description);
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
    if (f.code == FF_DXF) {
      // The point's X (longitude) and Y (latitude).
      const std::vector<std::string> lines = kxtest::SplitLines(kxtest::ReadBytes(out));
      double x = 0, y = 0;
      for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] == " 10") x = kxtest::Number(lines[i + 1]);
        if (lines[i] == " 20") y = kxtest::Number(lines[i + 1]);
      }
      return {done, y, x};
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
    {"DXF", FF_DXF, "d.dxf", "d_tr.dxf"},
};

// The question as it reads for a file of zone 34 with the chosen zone 35.
std::string Zone34Question(const Format& f, const fs::path& input, const char* system) {
  return std::string(f.code == FF_MIF ? "The CoordSys clause of\n" : "The projection file of\n") +
         kx::TextFromPath(input) + "\ndescribes: " + system +
         ".\nThe chosen source: Coordinate system BGS2005, UTM, zone 35.\n\n"
         "Do you want to use file projection parameters?";
}

// A zone-34 file whose .prj GDAL or ESRI wrote (or whose CoordSys names zone
// 34) was run as the chosen zone 35 without a question, 493 km away; a WGS 84
// one was never asked about. The question had the caption "Ploteria", no
// question mark, no file and no system; the row's log had no trace of it.
TEST_F(FileSystemQuestionTest, AFileOfAnotherZoneIsAskedAbout) {
  // WGS 84, taken as ETRS89, becomes an ETRS89 source in a projection file:
  // E 690183.6564 N 4729859.7609 in ETRS89 UTM 34 is 42.6976993467 N
  // 23.3218994277 E in BGS2005 (cct -d 10 +proj=pipeline +step +inv +proj=utm
  // +zone=34 +ellps=GRS80 +step +proj=cart +ellps=GRS80 +step
  // +proj=molobadekas +convention=coordinate_frame +x=0.0658 +y=-0.0246
  // +z=-0.0527 +rx=0.00023 +ry=-0.00243 +rz=0.001506 +s=-0.0116
  // +px=4232496.704 +py=1993413.221 +pz=4316918.266 +step +inv +proj=cart
  // +ellps=GRS80, the national set). A MIF datum serves ETRS89 and BGS2005
  // alike, so the BGS2005 source keeps its system there.
  constexpr double kEtrsLat = 42.6976993467, kEtrsLon = 23.3218994277;
  const char* const bgs34 = "Coordinate system BGS2005, UTM, zone 34";
  const char* const etrs34 = "Coordinate system ETRS89, epoch 1989.0, UTM, zone 34";
  const char* const wgs34 = "Coordinate system ETRS89, epoch 1989.0, UTM, zone 34 (WGS 84, taken as ETRS89)";
  struct Description {
    int code;
    std::string text;
    const char* system;  // as the question names it
    double lat, lon;     // the point as the file's system reads it
    bool wgs84;
  };
  auto prj = [](const char* name) { return kxtest::ReadBytes(kxtest::DataPath(std::string("prj/") + name)); };
  const Description descriptions[] = {
      {FF_ASCII, prj("epsg7803-esri.prj"), bgs34, kLat, kLon, false},
      {FF_ASCII, prj("epsg7803-gdal.prj"), bgs34, kLat, kLon, false},
      {FF_ASCII, prj("epsg7803-wkt2.prj"), bgs34, kLat, kLon, false},
      {FF_SHP, prj("epsg7803-esri.prj"), bgs34, kLat, kLon, false},
      {FF_SHP, prj("epsg7803-wkt2.prj"), bgs34, kLat, kLon, false},
      {FF_DXF, prj("epsg7803-esri.prj"), bgs34, kLat, kLon, false},
      // ETRS89's datum (115) serves BGS2005 as well: only the zone differs.
      {FF_MIF, "CoordSys Earth Projection 8, 115, \"m\", 21, 0, 0.9996, 500000, 0", etrs34, kLat, kLon, false},
      // WGS 84 / UTM zone 34N as GDAL writes it (gdalsrsinfo), and MapInfo's
      // WGS 84 datum (104).
      {FF_ASCII, prj("epsg32634-wkt1.prj"), wgs34, kEtrsLat, kEtrsLon, true},
      {FF_ASCII, prj("epsg32634-esri.prj"), wgs34, kEtrsLat, kEtrsLon, true},
      {FF_ASCII, prj("epsg32634-wkt2.prj"), wgs34, kEtrsLat, kEtrsLon, true},
      {FF_SHP, prj("epsg32634-esri.prj"), wgs34, kEtrsLat, kEtrsLon, true},
      {FF_DXF, prj("epsg32634-wkt1.prj"), wgs34, kEtrsLat, kEtrsLon, true},
      {FF_MIF, "CoordSys Earth Projection 8, 104, \"m\", 21, 0, 0.9996, 500000, 0", wgs34, kLat, kLon, true},
  };
  for (const Description& d : descriptions) {
    for (const Format& f : kFormats) {
      if (f.code != d.code) continue;
      SCOPED_TRACE(std::string(f.name) + ": " + d.text.substr(0, 40));
      prompts.asked.clear();
      prompts.captions.clear();
      prompts.answerYes = true;
      const Result yes = Run(f, d.text);
      const std::string question = Zone34Question(f, dir / f.input, d.system);
      EXPECT_EQ(prompts.asked, std::vector<std::string>{question});
      EXPECT_EQ(prompts.captions, std::vector<std::string>{"Kartovex"});
      EXPECT_EQ(yes.done, 1);
      EXPECT_NEAR(yes.lat, d.lat, 1e-8);  // about 1 mm
      EXPECT_NEAR(yes.lon, d.lon, 1e-8);
      const std::string log = RowLog(f);
      EXPECT_NE(log.find("Source zone:               34"), std::string::npos) << log;
      EXPECT_NE(
          log.find(kxtest::WithCrLf(question) + "\r\nAnswered Yes: the file's system is the source of this run\r\n"),
          std::string::npos)
          << log;
      EXPECT_EQ(log.find("describes WGS 84") != std::string::npos, d.wgs84) << log;
      if (d.wgs84) {
        EXPECT_NE(log.find(" describes WGS 84" + std::string(f.code == FF_MIF ? " (MapInfo datum 104)" : "") +
                           ", taken as ETRS89: at this program's accuracy the two are the same frame in Bulgaria"),
                  std::string::npos)
            << log;
      }
      // Answered No: the chosen zone 35 puts the point in the Black Sea,
      // outside the country, and the row fails.
      prompts.answerYes = false;
      prompts.asked.clear();
      EXPECT_EQ(Run(f, d.text).done, 0);
      EXPECT_EQ(prompts.asked.size(), 1u);
      EXPECT_NE(RowLog(f).find("\r\nAnswered No: the chosen source was used\r\n"), std::string::npos) << RowLog(f);
    }
  }
  // The view's own settings stay.
  EXPECT_EQ(view.Settings().source.zone, 35);
}

// In Bulgarian the question and its caption are Bulgarian, and with several
// rows each question names its own file, whole.
TEST_F(FileSystemQuestionTest, EachRowsQuestionNamesItsFile) {
  App().engbul = 0;
  prompts.answerYes = true;
  const std::string zone34 = kxtest::ReadBytes(kxtest::DataPath("prj/epsg7803-esri.prj"));
  // Neither 'Ψ' nor 'ü' is in code page 1251.
  for (const char* stem : {"пункт-Ψ", "Müller"}) {
    const fs::path input = dir / (std::string(stem) + ".txt");
    kxtest::WriteBytes(input, "A " + kx::FixedText(kNorth, 4) + " " + kx::FixedText(kEast, 4) + " 500\r\n");
    kxtest::WriteBytes(dir / (std::string(stem) + ".prj"), zone34);
    view.Rows().Add(kxtest::FileRow(FF_ASCII, input, dir / (std::string(stem) + "_tr.txt")));
  }
  const RowsRun run = view.Rows().Run(view, 0, [](const std::string&) {}, {});
  App().engbul = 1;
  EXPECT_EQ(run.failed, 0);
  const std::string tail =
      "\nописва: Координатна система БГС2005, UTM, зона 34.\n"
      "Избрана входна система: Координатна система БГС2005, UTM, зона 35.\n\n"
      "Искате ли да използвате дефинираната проекция на файла?";
  EXPECT_EQ(prompts.asked, (std::vector<std::string>{
                               "Файлът на проекцията на\n" + (dir / "пункт-Ψ.txt").string() + tail,
                               "Файлът на проекцията на\n" + (dir / "Müller.txt").string() + tail,
                           }));
  EXPECT_EQ(prompts.captions, (std::vector<std::string>{"Картовекс", "Картовекс"}));
  EXPECT_NE(kxtest::ReadBytes(dir / "Müller_tr.log").find("Отговор „Да“: системата на файла е входната система"),
            std::string::npos);
}

// A description the program cannot name whose projection (method,
// parameters, unit) is not the chosen source's was passed over with a note,
// every point in the wrong place: the row fails, its log naming both, and
// nothing is asked. One of the source's own projection, or one that states
// too little, is named in the row's log and passed over.
TEST_F(FileSystemQuestionTest, UnknownDescriptionsFailWhenTheirProjectionDiffers) {
  auto prj = [](const char* name) { return kxtest::ReadBytes(kxtest::DataPath(std::string("prj/") + name)); };
  struct Case {
    int code;
    std::string text;
    const char* name;  // as the row's log quotes it; null: passed over with a note
  } cases[] = {
      // Another ellipsoid in zone 34; the same in zone 35.
      {FF_ASCII, prj("epsg32234-wkt1.prj"), "WGS 72 / UTM zone 34N"},
      {FF_ASCII, prj("epsg32234-wkt2.prj"), "WGS 72 / UTM zone 34N"},
      {FF_SHP, prj("epsg32234-esri.prj"), "WGS_1972_UTM_Zone_34N"},
      {FF_ASCII, prj("epsg32235-wkt1.prj"), nullptr},
      {FF_SHP, prj("epsg32235-esri.prj"), nullptr},
      {FF_DXF, prj("epsg32234-esri.prj"), "WGS_1972_UTM_Zone_34N"},
      // ETRS89 in another projection.
      {FF_ASCII, prj("epsg3035-esri.prj"), "ETRS_1989_LAEA"},
      // Geographic coordinates of another datum.
      {FF_ASCII,
       "GEOGCS[\"GCS_WGS_1972\",DATUM[\"D_WGS_1972\",SPHEROID[\"WGS_1972\",6378135.0,298.26]],"
       "PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]",
       "GCS_WGS_1972"},
      // Too little to tell.
      {FF_ASCII, "PROJCS[\"Somewhere\",GEOGCS[\"Nowhere\"]]", nullptr},
      // MapInfo: WGS 72 (datum 103) in zone 34 and 35, a custom datum (999,
      // GRS 80 and three shifts) in zone 34, ETRS89 in feet, Mercator.
      {FF_MIF, "CoordSys Earth Projection 8, 103, \"m\", 21, 0, 0.9996, 500000, 0",
       "CoordSys Earth Projection 8, 103, \"m\", 21, 0, 0.9996, 500000, 0"},
      {FF_MIF, "CoordSys Earth Projection 8, 103, \"m\", 27, 0, 0.9996, 500000, 0", nullptr},
      {FF_MIF, "CoordSys Earth Projection 8, 999, 28, 1, 2, 3, \"m\", 21, 0, 0.9996, 500000, 0",
       "CoordSys Earth Projection 8, 999, 28, 1, 2, 3, \"m\", 21, 0, 0.9996, 500000, 0"},
      {FF_MIF, "CoordSys Earth Projection 8, 115, \"ft\", 27, 0, 0.9996, 500000, 0",
       "CoordSys Earth Projection 8, 115, \"ft\", 27, 0, 0.9996, 500000, 0"},
      {FF_MIF, "CoordSys Earth Projection 10, 104, \"m\", 0", "CoordSys Earth Projection 10, 104, \"m\", 0"},
  };
  for (const Case& c : cases) {
    for (const Format& f : kFormats) {
      if (f.code != c.code) continue;
      SCOPED_TRACE(std::string(f.name) + ": " + c.text.substr(0, 50));
      prompts.asked.clear();
      const Result result = Run(f, c.text);
      EXPECT_TRUE(prompts.asked.empty());
      const std::string log = RowLog(f);
      fs::path described = dir / f.input;
      if (f.code != FF_MIF) described.replace_extension("prj");
      const std::string what = f.code == FF_MIF ? "the CoordSys clause of " : "the projection file ";
      if (c.name) {
        EXPECT_EQ(result.done, 0);
        EXPECT_FALSE(fs::exists(dir / f.output));
        const std::string line =
            f.code == FF_MIF ? "The run failed: the CoordSys clause of " + described.string() + ", \"" + c.name +
                                   "\", describes a system this program does not know, whose projection differs "
                                   "from that of the chosen source, Coordinate system BGS2005, UTM, zone 35\r\n"
                             : "The run failed: the projection file " + described.string() + " describes \"" + c.name +
                                   "\", a system this program does not know, whose projection differs from that of "
                                   "the chosen source, Coordinate system BGS2005, UTM, zone 35\r\n";
        EXPECT_NE(log.find(line), std::string::npos) << log;
        EXPECT_EQ(log.find("does not know; the chosen source was used"), std::string::npos) << log;
      } else {
        // The point, in zone 34, falls outside the country as zone 35.
        EXPECT_EQ(result.done, 0);
        EXPECT_NE(log.find(" names a system this program does not know; the chosen source was used"), std::string::npos)
            << log;
        EXPECT_EQ(log.find("whose projection differs"), std::string::npos) << log;
      }
    }
  }
}

// A description of the chosen source's own system brings no question and no
// note.
TEST_F(FileSystemQuestionTest, TheSourcesOwnSystemIsNotAskedAbout) {
  const std::string own = kxtest::ReadBytes(kxtest::DataPath("prj/epsg9391-esri.prj"));
  for (const Format& f : kFormats) {
    SCOPED_TRACE(f.name);
    prompts.asked.clear();
    Run(f, f.code == FF_MIF ? "CoordSys Earth Projection 8, 115, \"m\", 27, 0, 0.9996, 500000, 0" : own);
    EXPECT_TRUE(prompts.asked.empty());
    EXPECT_EQ(RowLog(f).find("does not know"), std::string::npos);
    EXPECT_EQ(RowLog(f).find("Answered"), std::string::npos);
  }
}

}  // namespace
