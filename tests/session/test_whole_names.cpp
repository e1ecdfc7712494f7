// Files named with letters outside code page 1251 through every driver, run
// as the window runs its rows: each input is read, its output, projection
// file and row log are written beside it under the whole name, the log
// names both files whole, and messages quote them whole.
#include <gtest/gtest.h>

#include <shapefil.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/RealEngine.h"
#include "common/ScriptedPrompts.h"
#include "common/TestUtil.h"
#include "common/ViewSettings.h"
#include "engine/CsvRows.h"
#include "formats/FieldFormat.h"
#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "platform/NumberText.h"
#include "prj/PrjFileInfo.h"
#include "session/AppState.h"
#include "session/FileList.h"
#include "session/ViewCore.h"

namespace fs = std::filesystem;

namespace {

COrbiqAppState& App() {
  static COrbiqAppState* app = kxtest::NewAppWithEngine();
  return *app;
}

// Neither 'ü' nor 'Ψ' is in code page 1251.
const std::string kStem = "Müller-Ψ";

using Questions = kxtest::ScriptedPrompts;

// ETRS89 UTM 35 points (case 1 of the PROJ table): northing, easting, height.
struct Plane {
  double north, east, height;
};

std::vector<Plane> Points() {
  std::vector<Plane> points;
  for (const auto& r : kxtest::ProjCase(1)) points.push_back({r[3], r[4], r[2]});
  return points;
}

std::string Fixed(double v, int decimals) { return kx::FixedText(v, decimals); }

std::string PointText() {
  std::string text;
  int i = 0;
  for (const Plane& p : Points())
    text += "P" + std::to_string(i++) + " " + Fixed(p.north, 3) + " " + Fixed(p.east, 3) + " " + Fixed(p.height, 3) +
            "\r\n";
  return text;
}

std::string AssetText() {
  std::string text = "ASSET export\r\n";
  for (const Plane& p : Points()) text += Fixed(p.east, 3) + " " + Fixed(p.north, 3) + "\r\n";
  return text;
}

std::string CadText() {
  std::string text =
      "HEADER\r\nVERSION 1.02\r\nREFERENCE 4700000.000 300000.000\r\nCOORDTYPE UTM\r\nEND_HEADER\r\n"
      "LAYER POINTS\r\n";
  int i = 0;
  for (const Plane& p : Points())
    text += "P " + std::to_string(i++) + " 0 " + Fixed(p.north - 4700000, 3) + " " + Fixed(p.east - 300000, 3) + " " +
            Fixed(p.height, 3) + "\r\n";
  return text + "END_LAYER\r\n";
}

std::string DxfText() {
  std::string text = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  for (const Plane& p : Points())
    text += "  0\r\nPOINT\r\n  8\r\n0\r\n 10\r\n" + Fixed(p.east, 3) + "\r\n 20\r\n" + Fixed(p.north, 3) +
            "\r\n 30\r\n" + Fixed(p.height, 3) + "\r\n";
  return text + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

void WriteMif(const fs::path& mif) {
  std::string head =
      "Version 300\r\nCharset \"WindowsCyrillic\"\r\nDelimiter \",\"\r\n"
      "CoordSys Earth Projection 8, 104, \"m\", 27, 0, 0.9996, 500000, 0\r\nColumns 1\r\n"
      "  id Integer\r\nData\r\n\r\n";
  std::string mid;
  int i = 0;
  for (const Plane& p : Points()) {
    head += "Point " + Fixed(p.east, 3) + " " + Fixed(p.north, 3) + "\r\n    Symbol (35,0,12)\r\n";
    mid += std::to_string(i++) + "\r\n";
  }
  kxtest::WriteBytes(mif, head);
  fs::path table = mif;
  kxtest::WriteBytes(table.replace_extension(".mid"), mid);
}

void WriteShapes(const fs::path& shp) {
  SHPHandle set = SHPCreate(shp.c_str(), SHPT_POINTZ);
  ASSERT_NE(set, nullptr);
  for (const Plane& p : Points()) {
    double x = p.east, y = p.north, z = p.height;
    SHPObject* o = SHPCreateSimpleObject(SHPT_POINTZ, 1, &x, &y, &z);
    SHPWriteObject(set, -1, o);
    SHPDestroyObject(o);
  }
  SHPClose(set);
  fs::path dbf = shp;
  DBFHandle table = DBFCreate(dbf.replace_extension(".dbf").c_str());
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(DBFAddField(table, "NAME", FTString, 10, 0), 0);
  for (int i = 0; i < static_cast<int>(Points().size()); ++i)
    DBFWriteStringAttribute(table, i, 0, ("P" + std::to_string(i)).c_str());
  DBFClose(table);
  fs::path cpg = shp;
  kxtest::WriteBytes(cpg.replace_extension(".cpg"), "1251\n");
}

class WholeNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kxtest::ResetForFileRuns(App());
    App().ProgramDir = std::string(KX_BIN_DIR) + "/";
    ClearFieldDefs(App().DefinedFieldFormat);
    view.SetProgramLog({.file = work / "LogFile.txt"});
    view.SetDialogs(&questions);
    WorkingSettings ws = view.Settings();
    ws.decimals = 3;
    ws.source.system = ws.target.system = CS_ETRS89;
    ws.source.heightSystem = ws.target.heightSystem = HS_WGS;
    ws.source.type = CT_UTM, ws.source.zoneWidth = ZW_6DEGREE, ws.source.zone = 35;
    ws.target.type = CT_BL, ws.target.zoneWidth = ZW_UNKNOWN, ws.target.zone = NO_VALUE;
    ws.source.angleFormat = ws.target.angleFormat = AF_DDD;
    view.SetSettings(ws);
  }

  kxtest::TempDir dir;
  kxtest::TempDir work;
  Questions questions;
  COrbiqViewCore view{&App()};
};

}  // namespace

TEST_F(WholeNamesTest, EveryDriverKeepsTheWholeName) {
  struct Case {
    const char* name;
    int code;
    const char* ext;     // of the input
    const char* outExt;  // of the output
    void (*write)(const fs::path& input);
    bool prj;  // the run writes the output's projection file
  };
  const Case cases[] = {
      {"point text", FF_ASCII, ".txt", ".txt", [](const fs::path& p) { kxtest::WriteBytes(p, PointText()); }, true},
      {"ASSET", FF_ASSET, ".txt", ".txt", [](const fs::path& p) { kxtest::WriteBytes(p, AssetText()); }, false},
      {"CAD", FF_CAD, ".cad", ".cad", [](const fs::path& p) { kxtest::WriteBytes(p, CadText()); }, true},
      {"ZEM", FF_ZEM, ".zem", ".zem", [](const fs::path& p) { kxtest::WriteBytes(p, CadText()); }, true},
      {"DXF", FF_DXF, ".dxf", ".dxf", [](const fs::path& p) { kxtest::WriteBytes(p, DxfText()); }, true},
      {"MIF", FF_MIF, ".mif", ".mif", WriteMif, false},
      {"GPS report", FF_ASHTECK, ".rtf", ".txt",
       [](const fs::path& p) { fs::copy_file(kxtest::DataPath("gps/proj-points.rtf"), p); }, false},
      {"shapefile", FF_SHP, ".shp", ".shp", WriteShapes, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = dir / c.name;
    fs::create_directory(folder);
    const fs::path input = folder / (kStem + c.ext);
    const fs::path output = folder / (kStem + "_tr" + c.outExt);
    c.write(input);
    // Point text reads its input's projection file: one of another system
    // is offered (and declined).
    if (c.code == FF_ASCII) {
      PrjFileInfo info;
      PrjFileInfoInit(&info);
      info.wktFlavour = 1;
      PrjFileInfoSetSystem(&info, CS_BGS2005, CT_UTM, ZW_6DEGREE, HS_WGS, 35, AF_DDD);
      ASSERT_EQ(WriteCompanionPrj(&info, input), PRJ_WRITTEN);
      PrjFileInfoFree(&info);
    }
    questions.asked.clear();
    // The error log of MIF and GPS report runs is named by the output.
    view.SetProgramLog({.file = c.code == FF_MIF || c.code == FF_ASHTECK ? work / "*.err" : work / "LogFile.txt"});
    if (c.code == FF_ASHTECK) {
      // The report is geographic.
      WorkingSettings ws = view.Settings();
      std::swap(ws.source, ws.target);
      ws.target.angleFormat = AF_DDD;
      view.SetSettings(ws);
    }

    FileRowRecord row = kxtest::FileRow(c.code, input, output);
    if (c.code == FF_ASHTECK) row.OutputFormat = FF_ASCII;
    view.Rows().Clear();
    view.Rows().Add(row);
    std::vector<std::string> shown;
    const RowsRun run = view.Rows().Run(view, 1, [&](const std::string& m) { shown.push_back(m); }, {});
    const fs::path log = folder / (kStem + "_tr.log");
    const std::string logText = kxtest::ReadBytes(log);
    EXPECT_EQ(questions.asked.size(), c.code == FF_ASCII ? 1u : 0u);
    // The question names the input whole, and so does the row's log that
    // keeps it.
    if (!questions.asked.empty()) {
      EXPECT_NE(questions.asked[0].find("\n" + input.string() + "\n"), std::string::npos) << questions.asked[0];
      EXPECT_NE(logText.find(kxtest::WithCrLf(questions.asked[0])), std::string::npos) << logText;
    }
    EXPECT_EQ(run.failed, 0) << logText;
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(run.notLogged.empty());
    EXPECT_TRUE(fs::exists(output)) << logText;
    EXPECT_EQ(fs::exists(folder / (kStem + "_tr.prj")), c.prj) << logText;
    // The log is UTF-8: it names both files whole.
    EXPECT_EQ(
        logText.rfind(
            "Transform file " + input.string() + "\r\nin file                " + output.string() + "\r\nBegin on ", 0),
        0u)
        << logText;
    if (c.code == FF_ASHTECK) {
      WorkingSettings ws = view.Settings();
      std::swap(ws.source, ws.target);
      view.SetSettings(ws);
    }
  }
  // The shapefile's set is whole beside it.
  for (const char* ext : {".shx", ".dbf", ".cpg"})
    EXPECT_TRUE(fs::exists(dir / "shapefile" / (kStem + "_tr" + ext))) << ext;
  EXPECT_TRUE(fs::exists(dir / "MIF" / (kStem + "_tr.mid")));
  // One of the report's points lies outside the country.
  EXPECT_TRUE(fs::exists(dir / "GPS report" / (kStem + "_tr.err")));
}

// The row checks and the rows that left no log quote the names whole.
TEST_F(WholeNamesTest, MessagesQuoteTheWholeName) {
  const fs::path input = dir / (kStem + ".txt");
  kxtest::WriteBytes(input, PointText());
  // Not a drawing.
  const RowCheck check = FileList({kxtest::FileRow(FF_DXF, input, dir / (kStem + ".dxf"))}).Check(view, 1);
  EXPECT_EQ(check.messages, std::vector<std::string>{"The file is not a DXF drawing: " + input.string()});
  // Its log's folder is missing; and a row without an output name.
  FileList rows(
      {kxtest::FileRow(FF_ASCII, input, dir / "missing" / (kStem + "_tr.txt")), kxtest::FileRow(FF_ASCII, input, {})});
  const RowsRun run = rows.Run(view, 0, {});
  EXPECT_EQ(run.notLogged,
            (std::vector<std::string>{"Протоколът " + (dir / "missing" / (kStem + "_tr.log")).string() +
                                          " не може да бъде записан: директорията му не съществува",
                                      "Няма име на изходен файл, нищо не е трансформирано: " + input.string()}));
  // A report that cannot be read: the message and the row's log.
  const fs::path report = dir / (kStem + ".rtf");
  FileRowRecord row = kxtest::FileRow(FF_ASHTECK, report, dir / (kStem + "_tr.txt"));
  row.OutputFormat = FF_ASCII;
  EXPECT_EQ(view.TransformFileRow(&row), 0);
  ASSERT_EQ(questions.shown.size(), 1u);
  EXPECT_EQ(questions.shown[0].rfind("Cannot read " + report.string(), 0), 0u) << questions.shown[0];
  EXPECT_NE(kxtest::ReadBytes(dir / (kStem + "_tr.log")).find("Cannot read " + report.string()), std::string::npos);
}

// Names that differ only in letters the code page lacks are different
// files: an earlier output set's clearing leaves the other set alone, and an
// output so named is not taken for its input.
TEST_F(WholeNamesTest, NamesDifferingInSuchLettersAreOtherFiles) {
  WriteShapes(dir / (kStem + ".shp"));
  const std::string other = "Mäller-Ω_tr";  // the same text in the code page
  for (const char* ext : {".shp", ".shx", ".dbf"}) kxtest::WriteBytes(dir / (other + ext), "another set");
  FileRowRecord shapes = kxtest::FileRow(FF_SHP, dir / (kStem + ".shp"), dir / (kStem + "_tr.shp"));
  EXPECT_EQ(view.TransformFileRow(&shapes), 1) << kxtest::ReadBytes(dir / (kStem + "_tr.log"));
  for (const char* ext : {".shp", ".shx", ".dbf"}) EXPECT_EQ(kxtest::ReadBytes(dir / (other + ext)), "another set");

  kxtest::WriteBytes(dir / "Mäller.txt", PointText());
  FileRowRecord text = kxtest::FileRow(FF_ASCII, dir / "Mäller.txt", dir / "Müller.txt");
  EXPECT_FALSE(view.OutputIsInput(text));
  EXPECT_EQ(view.TransformFileRow(&text), 1);
  EXPECT_EQ(kxtest::ReadBytes(dir / "Mäller.txt"), PointText());
  EXPECT_TRUE(fs::exists(dir / "Müller.txt"));
}
