// The file driver around any format's transformer: the per-file log (header,
// footer, settings block), the accuracy lines of the program log, removal of
// failed outputs and of earlier shapefile sets, and the refusals that keep
// inputs safe. The transformers here are stand-ins; the point text driver
// has its own tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "common/ViewSettings.h"
#include "engine/RouteTable.h"
#include "engine/Transform.h"
#include "engine/Vocabulary.h"
#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "prj/PrjFileInfo.h"
#include "session/AppState.h"
#include "session/OutputFiles.h"
#include "session/ViewCore.h"

namespace fs = std::filesystem;

namespace {

// What the stand-in transformers do; the drivers see it through this global.
struct StandIn {
  int result = 1;
  std::vector<std::string> writes;       // extensions written under the output's stem ("" the output)
  std::vector<std::string> seenAtStart;  // files of the output's folder when the run started
  long long transformed = 3;             // points it reports as transformed
  // What the run was handed.
  fs::path input, output;
  std::string inputText;
  fs::path rowLog;
  int inputSwap = 0, outputSwap = 0, english = -1, decimals = -1, writeMapSheet = -1;
  SideSettings source;
} g_standIn;

std::string Text(const CPlainString& s) { return std::string(s.View()); }
std::string Text(const fs::path& p) { return kx::TextFromPath(p); }

int RunStandIn(RunContext& run) {
  run.result.pointsTransformed = g_standIn.transformed;
  g_standIn.input = run.input;
  g_standIn.output = run.output;
  g_standIn.inputText = Text(run.input);
  g_standIn.rowLog = run.logs.row;
  g_standIn.inputSwap = run.inputSwap;
  g_standIn.outputSwap = run.outputSwap;
  g_standIn.writeMapSheet = run.writeMapSheet;
  g_standIn.english = run.english;
  g_standIn.decimals = run.settings.decimals;
  g_standIn.source = run.source;
  const fs::path& out = run.output;
  g_standIn.seenAtStart.clear();
  for (const auto& e : fs::directory_iterator(out.parent_path())) g_standIn.seenAtStart.push_back(e.path().filename());
  std::sort(g_standIn.seenAtStart.begin(), g_standIn.seenAtStart.end());
  for (const std::string& ext : g_standIn.writes) {
    fs::path p = out;
    if (!ext.empty()) p.replace_extension(ext);
    kxtest::WriteBytes(p, "new " + ext);
  }
  return g_standIn.result;
}

// A driver of the code whose run is the stand-in.
class StandInDriver : public FileDriver {
 public:
  StandInDriver(int code, const char* const* companions) : code_(code), companions_(companions) {}
  int InputCode() const override { return code_; }
  const char* const* Companions() const override { return companions_; }
  bool ClearsCompanionsBefore() const override { return companions_ != nullptr; }
  int Run(RunContext& run) const override { return RunStandIn(run); }

 private:
  int code_;
  const char* const* companions_;
};

std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The log as UTF-8 with every date and time replaced by "<date>".
std::string LogText(const fs::path& p) {
  std::string s = kxtest::ReadBytes(p);  // logs are UTF-8
  static const std::regex date(R"(\d\d\. \d\d\. \d{4} (в )?\d\d:\d\d:[ \d]\d)");
  return std::regex_replace(s, date, "<date>");
}

class FileDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRouteTables();
    g_standIn = StandIn{};
    g_standIn.writes = {""};
    app.Engine = std::make_unique<Transform>();
    app.Engine->SetLogFile(CPlainString(kx::TextFromPath(programLog)));
    view.SetProgramLog({.file = programLog});
    view.SetFileDriver(std::make_shared<StandInDriver>(FF_ASCII, nullptr));
    view.SetFileDriver(std::make_shared<StandInDriver>(FF_SHP, kShapefileSet));
  }

  CPlainString PathText(const std::string& name) const { return CPlainString(kx::TextFromPath(dir / name)); }

  FileRowRecord Row(int code, const std::string& in, const std::string& out) const {
    FileRowRecord row;
    row.InputFormat = code;
    row.OutputFormat = code;
    row.InputPath = dir / in;
    row.OutputPath = dir / out;
    return row;
  }

  std::string ProgramLog() const { return fs::exists(programLog) ? LogText(programLog) : std::string(); }

  kxtest::TempDir dir;
  kxtest::TempDir work;
  fs::path programLog = work / "LogFile.txt";
  COrbiqAppState app;
  COrbiqViewCore view{&app};
};

TEST_F(FileDriverTest, SuccessfulRunWritesTheLogInEnglish) {
  app.engbul = 1;
  kxtest::WriteBytes(dir / "in.txt", "input");
  FileRowRecord row = Row(FF_ASCII, "in.txt", "in_tr.txt");
  row.WriteMapSheet = 1;
  EXPECT_NE(view.TransformFileRow(&row), 0);
  EXPECT_EQ(g_standIn.writeMapSheet, 1);  // the row's flag travels with its run

  const std::string in = kx::TextFromPath(row.InputPath), out = kx::TextFromPath(row.OutputPath);
  EXPECT_EQ(LogText(dir / "in_tr.log"), "Transform file " + in + "\r\nin file                " + out +
                                            "\r\nBegin on <date>\r\n\r\n"
                                            "Points transformed: 3\r\nPoints failed: 0\r\nHeights not converted: 0\r\n"
                                            "End on <date>\r\n\r\n"
                                            "\r\n"
                                            "Source coordinate system: Coordinate system BGS2005\r\n"
                                            "Source coordinate type:   UTM\r\n"
                                            "Source zone width:        6 degrees\r\n"
                                            "Source zone:               35\r\n"
                                            "Source height system:     geodetic\r\n"
                                            "\r\n"
                                            "Target coordinate system: Coordinate system 1970\r\n"
                                            "Target coordinate type:   xy (plane)\r\n"
                                            "Target zone:               3\r\n"
                                            "Target height system:     normal - Baltic\r\n"
                                            "\r\n"
                                            "Plane transform accuracy - 0.14 meters\r\n"
                                            "Height transform accuracy - 0.15 meters\r\n"
                                            "\r\nКрай на трансформацията\r\n"
                                            "**************************************\r\n");
  // BGS2005 to 1970 runs -11 -4 2: 0.08 + 0.06 + 0.001 metres.
  EXPECT_EQ(ProgramLog(),
            "Accuracy for prehod [TR_4283_BGS2005] - 0.080\r\n"
            "Accuracy for prehod [TR_50_4283] - 0.060\r\n"
            "Accuracy for prehod [TR_50_70] - 0.001\r\n");
  EXPECT_EQ(kxtest::ReadBytes(dir / "in_tr.txt"), "new ");
}

TEST_F(FileDriverTest, SuccessfulRunWritesTheLogInBulgarian) {
  app.engbul = 0;
  {
    WorkingSettings ws = view.Settings();
    kxtest::SetPlace(ws.source, {CS_1950, CT_XY, ZW_3DEGREE, 27, HS_BALTIC});
    ws.target.system = CS_1970;
    ws.target.type = CT_XY;
    ws.target.zone = NO_VALUE;
    ws.target.heightSystem = HS_EVRF2007;
    view.SetSettings(ws);
  }
  kxtest::WriteBytes(dir / "точки.txt", "input");
  FileRowRecord row = Row(FF_ASCII, "точки.txt", "точки_tr.txt");
  EXPECT_NE(view.TransformFileRow(&row), 0);

  const std::string in = kx::Cp1251ToUtf8(kx::TextFromPath(row.InputPath)),
                    out = kx::Cp1251ToUtf8(kx::TextFromPath(row.OutputPath));
  EXPECT_EQ(LogText(dir / "точки_tr.log"),
            "Трансформира файл " + in + "\r\nвъв файл          " + out +
                "\r\nНачало в <date>\r\n\r\n"
                "Трансформирани точки: 3\r\nНетрансформирани точки: 0\r\nНепреобразувани височини: 0\r\n"
                "Край в <date>\r\n\r\n"
                "\r\n"
                "Дадена координатна система:         Координатна система 1950\r\n"
                "Даден тип координати:               xy (правоъгълни)\r\n"
                "Дадена ширина на зоната:            3 градуса\r\n"
                "Даден меридиан:                     27\r\n"
                "Дадена височинна система:           нормална - Балтийска\r\n"
                "\r\n"
                "Трансформирана координатна система: Координатна система 1970\r\n"
                "Трансформиран тип координати:       xy (правоъгълни)\r\n"
                "Трансформирана зона:                Автоматично\r\n"
                "Трансформирана височинна система:   нормална - EVRS2007\r\n"
                "\r\n"
                "Точност на трансформацията по положение - 0.00 метра\r\n"
                "Точност на трансформацията по височина  - 0.01 метра\r\n"
                "\r\nКрай на трансформацията\r\n"
                "**************************************\r\n");
  EXPECT_EQ(ProgramLog(), "Точност за преход TR_50_70 - 0.001\r\n");
}

// Bessel polynomial sets east of 24 E failed without the log naming the missing set.
TEST_F(FileDriverTest, SettingsBlockLinesFollowEachSide) {
  struct Case {
    const char* name;
    SideSettings source, target;
    const char* expected;  // the block from the first empty line to the plane accuracy
  };
  const Case cases[] = {
      {"geographic source: no zone line for an automatic zone",
       {{CS_ETRS89, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS}, 0},
       {{CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_WGS}, 0},
       "\r\nSource coordinate system: Coordinate system ETRS89, epoch 1989.0\r\n"
       "Source coordinate type:   BL (geographic)\r\n"
       "Source height system:     geodetic\r\n"
       "\r\nTarget coordinate system: Coordinate system BGS2005\r\n"
       "Target coordinate type:   UTM\r\n"
       "Target zone width:        6 degrees\r\n"
       "Target zone:               35\r\n"
       "Target height system:     geodetic\r\n"
       "\r\nPlane transform accuracy - 0.05 meters\r\n"
       "Height transform accuracy - no transform\r\n"},
      {"additional system: no route, unknown accuracies",
       {{1000, CT_XY, ZW_6DEGREE, 21, HS_UNKNOWN}, 1},
       {{CS_1930, CT_XY, ZW_6DEGREE, NO_VALUE, HS_BALTIC}, 0},
       "\r\nSource coordinate system: \r\n"
       "Source coordinate type:   xy (plane)\r\n"
       "Source zone width:        6 degrees\r\n"
       "Source meridian:           21\r\n"
       "Source height system:     Unknown\r\n"
       "\r\nTarget coordinate system: Coordinate system 1930\r\n"
       "Target coordinate type:   xy (plane)\r\n"
       "Target zone width:        6 degrees\r\n"
       "Target meridian:           Auto\r\n"
       "Target height system:     normal - Baltic\r\n"
       "\r\nPlane transform accuracy - unknown\r\n"
       "Height transform accuracy - unknown\r\n"},
      {"Bessel polynomial route: the missing parameter block is named",
       {{CS_1942_83, CT_XY, ZW_6DEGREE, NO_VALUE, HS_NO_CONVERSION}, 0},
       {{CS_BESSEL, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_NO_CONVERSION}, 0},
       "\r\nSource coordinate system: Coordinate system 1942/83\r\n"
       "Source coordinate type:   xy (plane)\r\n"
       "Source zone width:        6 degrees\r\n"
       "Source meridian:           Auto\r\n"
       "Source height system:     \r\n"
       "\r\nTarget coordinate system: Coordinate system Bessel\r\n"
       "Target coordinate type:   BL (geographic)\r\n"
       "Target height system:     \r\n"
       "\r\nPlane transform accuracy - 0.40 meters\r\n"
       "Parameters of TR_4283_Bessel, set 9, exist only for the 6-degree zone of meridian 21: points east of 24 "
       "degrees are not transformed (result 15)\r\n"
       "Height transform accuracy - no transform\r\n"},
  };
  app.engbul = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path log = dir / "block.log";
    fs::remove(log);
    view.WriteLogSettings(log, &c.source, &c.target);
    EXPECT_EQ(LogText(log), c.expected);
    // The same bytes under a comma-decimal locale.
    kxtest::CommaDecimalLocale locale;
    if (locale.Active()) {
      fs::remove(log);
      view.WriteLogSettings(log, &c.source, &c.target);
      EXPECT_EQ(LogText(log), c.expected);
    }
  }
}

TEST_F(FileDriverTest, RouteAccuracyIsTheSumOfTheSteps) {
  // 1930 to BGS2005 runs 1 4 11 (0.1 + 0.06 + 0.08); a system to itself the
  // empty step; OTHER has no route.
  EXPECT_NEAR(view.WriteRouteAccuracy(CS_1930, CS_BGS2005, LANG_ENGLISH), 0.24, 1e-12);
  EXPECT_EQ(view.WriteRouteAccuracy(CS_BGS2005, CS_BGS2005, LANG_ENGLISH), 0);
  EXPECT_LT(view.WriteRouteAccuracy(CS_OTHER, CS_BGS2005, LANG_ENGLISH), 0);
  EXPECT_EQ(ProgramLog(),
            "Accuracy for prehod [TR_30_50] - 0.100\r\n"
            "Accuracy for prehod [TR_50_4283] - 0.060\r\n"
            "Accuracy for prehod [TR_4283_BGS2005] - 0.080\r\n"
            "Accuracy for prehod [] - 0.000\r\n");
}

// A failed run's log: the header, the counts, the reason when one is known,
// the footer; no settings block.
// A failed run's log did not end with the counts and the reason the run failed.
TEST_F(FileDriverTest, FailedOrUnknownRunsKeepOnlyHeaderSummaryAndFooter) {
  struct Case {
    const char* name;
    int code;
    const char* summary;
  };
  const std::string counts = "Points transformed: 3\r\nPoints failed: 0\r\nHeights not converted: 0\r\n";
  const std::string noDriver =
      "Points transformed: 0\r\nPoints failed: 0\r\nHeights not converted: 0\r\n"
      "The run failed: this file format has no transformer\r\n";
  const Case cases[] = {{"the transformer fails", FF_ASCII, counts.c_str()},
                        {"DBF has no driver", FF_DBF, noDriver.c_str()},
                        {"code 0", FF_UNKNOWN, noDriver.c_str()},
                        {"a code beyond the table", 42, noDriver.c_str()}};
  app.engbul = 1;
  g_standIn.result = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kxtest::WriteBytes(dir / "in.txt", "input");
    kxtest::WriteBytes(dir / "in_tr.txt", "an earlier output");
    FileRowRecord row = Row(c.code, "in.txt", "in_tr.txt");
    EXPECT_EQ(view.TransformFileRow(&row), 0);
    const std::string in = kx::TextFromPath(row.InputPath), out = kx::TextFromPath(row.OutputPath);
    EXPECT_EQ(LogText(dir / "in_tr.log"), "Transform file " + in + "\r\nin file                " + out +
                                              "\r\nBegin on <date>\r\n\r\n" + c.summary + "End on <date>\r\n\r\n");
    EXPECT_FALSE(fs::exists(dir / "in_tr.txt"));
    EXPECT_EQ(kxtest::ReadBytes(dir / "in.txt"), "input");
  }
  EXPECT_EQ(ProgramLog(), "");
  FileRowRecord* none = nullptr;
  EXPECT_EQ(view.TransformFileRow(none), 0);
}

TEST_F(FileDriverTest, TheRunIsHandedTheRowsPathsOnceConvertedAndTheWorkingSettings) {
  app.engbul = 0;
  {
    WorkingSettings ws = view.Settings();
    ws.decimals = 4;
    ws.source.system = CS_1950;
    view.SetSettings(ws);
  }
  // A Cyrillic name: code page 1251 in the row, UTF-8 on the disk.
  const std::string in = "точки.txt", out = "точки_tr.txt";
  kxtest::WriteBytes(dir / in, "input");
  FileRowRecord row = Row(FF_ASCII, in, out);
  row.InputSwap = 1;
  row.OutputSwap = 0;
  EXPECT_NE(view.TransformFileRow(&row), 0);
  EXPECT_EQ(g_standIn.input, dir / in);
  EXPECT_EQ(g_standIn.output, dir / out);
  EXPECT_TRUE(fs::exists(dir / out));
  EXPECT_EQ(g_standIn.inputText, kx::TextFromPath(row.InputPath));
  EXPECT_EQ(g_standIn.rowLog, dir / "точки_tr.log");
  EXPECT_EQ(g_standIn.inputSwap, 1);
  EXPECT_EQ(g_standIn.outputSwap, 0);
  EXPECT_EQ(g_standIn.english, 0);
  EXPECT_EQ(g_standIn.decimals, 4);
  EXPECT_EQ(g_standIn.source.system, CS_1950);
}

TEST(FileDrivers, EveryFormatWithATransformerHasOneDriverWithItsOutputSet) {
  struct Case {
    int code;
    const char* const* companions;
    bool clearsBefore;
    bool writesPrj;
  };
  const Case cases[] = {
      {FF_ASCII, nullptr, false, true},    {FF_ASSET, nullptr, false, false},    {FF_MIF, kMifSet, true, false},
      {FF_ASHTECK, nullptr, false, false}, {FF_DXF, nullptr, false, true},       {FF_CAD, nullptr, false, true},
      {FF_ZEM, nullptr, false, true},      {FF_SHP, kShapefileSet, true, false},
  };
  COrbiqAppState app;
  COrbiqViewCore view(&app);
  EXPECT_EQ(DefaultFileDrivers().size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const FileDriver* d = view.FindFileDriver(c.code);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->InputCode(), c.code);
    EXPECT_EQ(d->Companions(), c.companions);
    EXPECT_EQ(d->ClearsCompanionsBefore(), c.clearsBefore);
    EXPECT_EQ(d->WritesPrj(), c.writesPrj);
  }
  EXPECT_EQ(view.FindFileDriver(FF_UNKNOWN), nullptr);
  view.RemoveFileDriver(FF_DXF);
  EXPECT_EQ(view.FindFileDriver(FF_DXF), nullptr);
  EXPECT_NE(view.FindFileDriver(FF_SHP), nullptr);
}

// A row whose output was its input (any case, same set stem) or had no output name was run.
TEST_F(FileDriverTest, OutputThatIsTheInputIsRefused) {
  struct Case {
    const char* name;
    int code;
    const char* input;
    const char* output;
  };
  const Case cases[] = {
      {"same name", FF_ASCII, "pts.txt", "pts.txt"},
      {"same name in other letter case", FF_ASCII, "pts.txt", "PTS.TXT"},
      {"through another folder", FF_ASCII, "pts.txt", "sub/../pts.txt"},
      {"a member of the input's shapefile set", FF_SHP, "parcels.shp", "Parcels.dbf"},
      {"no output name", FF_ASCII, "pts.txt", ""},
  };
  app.engbul = 1;
  fs::create_directory(dir / "sub");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kxtest::WriteBytes(dir / c.input, "input");
    if (c.code == FF_SHP) kxtest::WriteBytes(dir / "parcels.dbf", "table");
    const auto before = Listing(dir.path());
    FileRowRecord row = Row(c.code, c.input, c.output);
    if (!*c.output) row.OutputPath.clear();
    EXPECT_EQ(view.TransformFileRow(&row), 0);
    EXPECT_EQ(Listing(dir.path()), before);
    EXPECT_EQ(kxtest::ReadBytes(dir / c.input), "input");
    EXPECT_TRUE(g_standIn.seenAtStart.empty()) << "the transformer ran";
  }
  EXPECT_NE(ProgramLog().find("Output file is the input file, nothing transformed: " + Text(PathText("pts.txt"))),
            std::string::npos);
  EXPECT_NE(ProgramLog().find("No output file name, nothing transformed: " + Text(PathText("pts.txt"))),
            std::string::npos);
}

// A run to survey.shp deleted another set's Survey.dbf/.shx/.prj: the stem matched in any case.
TEST_F(FileDriverTest, ShapefileRunReplacesOnlyTheOutputSet) {
  app.engbul = 1;
  for (const char* name : {"in.shp", "in.shx", "in.dbf", "in.prj"}) kxtest::WriteBytes(dir / name, "input set");
  for (const char* name : {"out.shp", "out.shx", "out.dbf", "out.prj", "out.cpg", "out.QIX", "out.shp.xml"})
    kxtest::WriteBytes(dir / name, "earlier");
  // Another letter case of the stem is another set on this file system.
  for (const char* name : {"out.txt", "out_old.shp", "out.shp.bak", "Out.dbf", "OUT.QIX"})
    kxtest::WriteBytes(dir / name, "not of the set");
  g_standIn.writes = {"", "shx", "dbf"};
  FileRowRecord row = Row(FF_SHP, "in.shp", "out.shp");
  EXPECT_NE(view.TransformFileRow(&row), 0);

  // Before the run only the inputs, the unrelated files and the new log were there.
  EXPECT_EQ(g_standIn.seenAtStart,
            (std::vector<std::string>{"OUT.QIX", "Out.dbf", "in.dbf", "in.prj", "in.shp", "in.shx", "out.log",
                                      "out.shp.bak", "out.txt", "out_old.shp"}));
  EXPECT_EQ(Listing(dir.path()),
            (std::vector<std::string>{"OUT.QIX", "Out.dbf", "in.dbf", "in.prj", "in.shp", "in.shx", "out.dbf",
                                      "out.log", "out.shp", "out.shp.bak", "out.shx", "out.txt", "out_old.shp"}));
  EXPECT_NE(LogText(dir / "out.log").find("Begin on"), std::string::npos);
}

// A failed shapefile run left part of its output set behind.
TEST_F(FileDriverTest, FailedShapefileRunRemovesEverythingItWrote) {
  for (const char* name : {"in.shp", "in.shx", "in.dbf"}) kxtest::WriteBytes(dir / name, "input set");
  g_standIn.writes = {"", "shx", "dbf", "cpg"};
  g_standIn.result = 0;
  FileRowRecord row = Row(FF_SHP, "in.shp", "out.shp");
  EXPECT_EQ(view.TransformFileRow(&row), 0);
  EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"in.dbf", "in.shp", "in.shx", "out.log"}));
}

// The row's log could take the name of its input or output.
TEST_F(FileDriverTest, LogNeverTakesTheNameOfTheInputOrOutput) {
  kxtest::WriteBytes(dir / "x.log", "input");
  FileRowRecord row = Row(FF_ASCII, "x.log", "x_tr.log");
  EXPECT_NE(view.TransformFileRow(&row), 0);
  EXPECT_EQ(kxtest::ReadBytes(dir / "x.log"), "input");
  EXPECT_EQ(kxtest::ReadBytes(dir / "x_tr.log"), "new ");
  EXPECT_NE(LogText(dir / "x_tr.log.log").find("Transform file"), std::string::npos);

  EXPECT_EQ(RunLogPath(fs::path("/d/a.txt"), fs::path("/d/a_tr.txt")).string(), "/d/a_tr.log");
  EXPECT_EQ(RunLogPath(fs::path("/d/a.LOG"), fs::path("/d/a.txt")).string(), "/d/a.txt.log");
  EXPECT_EQ(RunLogPath(fs::path("/d/b.log.log"), fs::path("/d/b.log")).string(), "/d/b.log.log.log");
  EXPECT_EQ(RunLogPath(fs::path("/d/v1.2/pts"), fs::path("/d/v1.2/pts_tr")).string(), "/d/v1.2/pts_tr.log");
}

// A missing log was reported as a removal error, and other removal errors went unsaid.
TEST_F(FileDriverTest, RemovalErrorsAreReportedAndMissingLogsAreNot) {
  kxtest::WriteBytes(dir / "in.txt", "input");
  FileRowRecord row = Row(FF_ASCII, "in.txt", "in_tr.txt");
  EXPECT_NE(view.TransformFileRow(&row), 0);
  EXPECT_EQ(ProgramLog().find("Error deleting file"), std::string::npos);

  // A folder in the log's place cannot be removed as a file.
  fs::remove(dir / "in_tr.log");
  fs::create_directory(dir / "in_tr.log");
  EXPECT_NE(view.TransformFileRow(&row), 0);
  EXPECT_NE(ProgramLog().find("Error deleting file " + Text(PathText("in_tr.log")) + ": "), std::string::npos);
  EXPECT_TRUE(fs::is_directory(dir / "in_tr.log"));
}

TEST(FileNames, SameFileAndSameStem) {
  kxtest::TempDir dir;
  kxtest::WriteBytes(dir / "a.txt", "a");
  fs::create_symlink(dir / "a.txt", dir / "link.txt");
  auto t = [&](const char* name) { return dir / name; };
  EXPECT_TRUE(IsSameFileName(t("a.txt"), t("A.TXT")));
  EXPECT_TRUE(IsSameFileName(t("a.txt"), t("link.txt")));
  EXPECT_TRUE(IsSameFileName(t("Ъгъл.txt"), t("ъГЪЛ.TXT")));
  EXPECT_FALSE(IsSameFileName(t("a.txt"), t("a_tr.txt")));
  EXPECT_TRUE(IsSameFileStem(t("a.shp"), t("A.dbf")));
  EXPECT_FALSE(IsSameFileStem(t("a.shp"), t("a_tr.shp")));
  EXPECT_FALSE(IsSameFileStem(t("v1.2/a"), t("v1.3/a")));
}

}  // namespace

namespace {

// Answers the questions from a script and keeps what was asked.
class ScriptedPrompts : public DialogService {
 public:
  bool AskYesNo(const CPlainString& question, const CPlainString& caption) override {
    asked.push_back(kx::Cp1251ToUtf8(question.View()) + " | " + kx::Cp1251ToUtf8(caption.View()));
    return answerYes;
  }
  void ShowMessage(const CPlainString& text, const CPlainString&) override {
    shown.push_back(std::string(text.View()));
  }

  bool answerYes = false;
  std::vector<std::string> asked;
  std::vector<std::string> shown;
};

// A projection file as the program writes it for the ids.
void WritePrj(const fs::path& dataFile, int system, int type, int width, int hs, int zone) {
  PrjFileInfo info;
  PrjFileInfoInit(&info);
  info.wktFlavour = 1;
  PrjFileInfoSetSystem(&info, system, type, width, hs, zone, AF_DDD);
  ASSERT_EQ(WriteCompanionPrj(&info, dataFile), PRJ_WRITTEN);
  PrjFileInfoFree(&info);
}

class CompanionProjectionTest : public FileDriverTest {
 protected:
  void SetUp() override {
    FileDriverTest::SetUp();
    view.SetDialogs(&prompts);
    kxtest::WriteBytes(dir / "pts.txt", "1 4700000 8500000 100\r\n");
  }
  ScriptedPrompts prompts;
};

// The .prj question was asked also for a file not recognised or for one that matched.
TEST_F(CompanionProjectionTest, AskedOnlyForAKnownSystemThatDiffers) {
  const fs::path input = dir / "pts.txt";
  // No file.
  EXPECT_FALSE(view.UseCompanionProjection(input));
  // A file naming the view's own source (BGS2005 UTM 35), as PROJ writes it.
  kxtest::WriteBytes(dir / "pts.prj", kxtest::ReadBytes(kxtest::DataPath("prj/epsg9391-esri.prj")));
  EXPECT_FALSE(view.UseCompanionProjection(input));
  // A file that names nothing the program knows.
  kxtest::WriteBytes(dir / "pts.prj", "PROJCS[\"Somewhere\",GEOGCS[\"Nowhere\"]]");
  EXPECT_FALSE(view.UseCompanionProjection(input));
  EXPECT_TRUE(prompts.asked.empty());

  // 1942 in six-degree zone 27, answered No, then Yes.
  WritePrj(dir / "pts.txt", CS_1942, CT_XY, ZW_6DEGREE, HS_BALTIC, 27);
  app.engbul = 0;
  EXPECT_FALSE(view.UseCompanionProjection(input));
  EXPECT_EQ(view.RunSource().system, CS_BGS2005);
  app.engbul = 1;
  prompts.answerYes = true;
  EXPECT_TRUE(view.UseCompanionProjection(input));
  // Each question names the file and both systems, with the program's name
  // as its caption, in the language of the window.
  const std::string path = kx::TextFromPath(input);
  EXPECT_EQ(prompts.asked,
            (std::vector<std::string>{
                "Файлът на проекцията на\n" + path +
                    "\nописва: Координатна система 1942, xy (правоъгълни), 6 градуса, основен меридиан 27.\n"
                    "Избрана входна система: Координатна система БГС2005, UTM, зона 35.\n\n"
                    "Искате ли да използвате дефинираната проекция на файла? | Картовекс",
                "The projection file of\n" + path +
                    "\ndescribes: Coordinate system 1942, xy (plane), 6 degrees, central meridian 27.\n"
                    "The chosen source: Coordinate system BGS2005, UTM, zone 35.\n\n"
                    "Do you want to use file projection parameters? | Kartovex"}));
  EXPECT_EQ(view.RunSource().system, CS_1942);
  EXPECT_EQ(view.RunSource().type, CT_XY);
  EXPECT_EQ(view.RunSource().zoneWidth, ZW_6DEGREE);
  EXPECT_EQ(view.RunSource().zone, 27);
  // The view's own settings stay.
  EXPECT_EQ(view.Settings().source.system, CS_BGS2005);
  EXPECT_EQ(view.Settings().source.type, CT_UTM);
}

// Writes the output's projection file in a run of the view whose target is
// `target`, set through the run's context as a driver sets it.
void WriteProjection(COrbiqViewCore& view, const SideSettings& target, const fs::path& input, const fs::path& output,
                     const TransformPointParams& params) {
  RunContext run = view.MakeRunContext(input, output);
  run.target = target;
  WriteOutputProjection(run, params);
}

// A run's point record whose points all went to `zone` (none when NO_VALUE)
// with the given target zone.
TransformPointParams RunRecord(int targetZone, std::initializer_list<int> zones) {
  TransformPointParams params;
  params.target.zone = params.foundZone = targetZone;
  params.outputAngleFormat = AF_DDD;
  for (int zone : zones) params.zonesUsed.Note(zone);
  return params;
}

// A stale .prj stayed beside the output, and one not written went unlogged.
TEST_F(CompanionProjectionTest, OutputProjectionFileFollowsTheFlavour) {
  const fs::path input = dir / "pts.txt";
  const fs::path output = dir / "pts_tr.txt";
  const SideSettings target{{CS_BGS2005, CT_UTM, ZW_6DEGREE, NO_VALUE, HS_EVRF2007}, 0};
  app.WKTFormat = 1;
  WriteProjection(view, target, input, output, RunRecord(NO_VALUE, {35, 35}));
  const std::string written = kxtest::ReadBytes(dir / "pts_tr.prj");
  // The zone the points used, the run's target side, the flavour.
  WritePrj(dir / "expected.txt", CS_BGS2005, CT_UTM, ZW_6DEGREE, HS_EVRF2007, 35);
  EXPECT_EQ(written, kxtest::ReadBytes(dir / "expected.prj"));
  EXPECT_EQ(written.rfind("PROJCS[\"BGS2005_UTM_35\"", 0), 0u) << written;
  EXPECT_FALSE(fs::exists(dir / "pts_tr.log"));

  // An automatic zone no point settled cannot be placed: nothing written,
  // the earlier file removed, and the run's log says so.
  WriteProjection(view, target, input, output, RunRecord(NO_VALUE, {}));
  EXPECT_FALSE(fs::exists(dir / "pts_tr.prj"));
  EXPECT_EQ(LogText(dir / "pts_tr.log"), "No projection file written for " + Text(output) +
                                             ": the target zone is automatic or other programs would place the "
                                             "data wrongly\r\n");
  EXPECT_EQ(ProgramLog(), "");
}

// A run wrote or removed .prj files other than its output's own, also with no flavour chosen.
TEST_F(CompanionProjectionTest, OnlyTheOutputsOwnProjectionFileIsTouched) {
  // Survey.prj describes the user's Survey.shp; survey.prj is an earlier
  // output's.
  const fs::path input = dir / "pts.txt";
  const fs::path output = dir / "survey.txt";
  kxtest::WriteBytes(dir / "Survey.shp", "shapes");
  kxtest::WriteBytes(dir / "Survey.prj", "the shapefile's");
  kxtest::WriteBytes(dir / "survey.prj", "earlier output's");
  const SideSettings target{{CS_BGS2005, CT_UTM, ZW_6DEGREE, NO_VALUE, HS_EVRF2007}, 0};

  // No flavour chosen: nothing written, nothing removed.
  app.WKTFormat = -1;
  WriteProjection(view, target, input, output, RunRecord(35, {35}));
  EXPECT_EQ(kxtest::ReadBytes(dir / "survey.prj"), "earlier output's");
  EXPECT_EQ(kxtest::ReadBytes(dir / "Survey.prj"), "the shapefile's");

  // Nothing to write: only the output's own file goes.
  app.WKTFormat = 1;
  WriteProjection(view, target, input, output, RunRecord(NO_VALUE, {}));
  EXPECT_FALSE(fs::exists(dir / "survey.prj"));
  EXPECT_EQ(kxtest::ReadBytes(dir / "Survey.prj"), "the shapefile's");

  // Written: the output's own file only.
  WriteProjection(view, target, input, output, RunRecord(35, {35}));
  EXPECT_EQ(kxtest::ReadBytes(dir / "survey.prj").rfind("PROJCS[\"BGS2005_UTM_35\"", 0), 0u);
  EXPECT_EQ(kxtest::ReadBytes(dir / "Survey.prj"), "the shapefile's");

  // An output of the input's stem would share the input's projection file:
  // it stays as it is, and the run's log says why.
  kxtest::WriteBytes(dir / "pts.prj", "the input's");
  const fs::path drawing = dir / "pts.dxf";
  WriteProjection(view, target, input, drawing, RunRecord(35, {35}));
  EXPECT_EQ(kxtest::ReadBytes(dir / "pts.prj"), "the input's");
  EXPECT_EQ(LogText(dir / "pts.log"), "No projection file written for " + Text(drawing) + ": " +
                                          Text(PathText("pts.prj")) + " is the input's own projection file\r\n");
}

// Points that went to several zones still got a .prj for one zone.
TEST_F(CompanionProjectionTest, PointsInSeveralZonesGetNoProjectionFile) {
  const fs::path input = dir / "pts.txt";
  const fs::path output = dir / "pts_tr.txt";
  SideSettings target{{CS_1950, CT_XY, ZW_3DEGREE, NO_VALUE, HS_BALTIC}, 0};
  app.WKTFormat = 0;
  app.engbul = 0;
  kxtest::WriteBytes(dir / "pts_tr.prj", "earlier");
  WriteProjection(view, target, input, output, RunRecord(NO_VALUE, {24, 27, 24}));
  EXPECT_FALSE(fs::exists(dir / "pts_tr.prj"));
  EXPECT_EQ(LogText(dir / "pts_tr.log"), "Не е записан файл на проекцията за " + Text(output) +
                                             ": точките му са в повече от една зона, а файлът на проекцията "
                                             "описва една\r\n");
  // One zone: that zone's file, whatever zone the last point reported.
  TransformPointParams one = RunRecord(NO_VALUE, {27, 27});
  one.foundZone = 24;
  WriteProjection(view, target, input, output, one);
  EXPECT_NE(kxtest::ReadBytes(dir / "pts_tr.prj").find("PARAMETER[\"Central_Meridian\",27.0]"), std::string::npos);
  // A geographic target has no zone to differ in.
  target = {{CS_1950, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_BALTIC}, 0};
  WriteProjection(view, target, input, output, RunRecord(NO_VALUE, {24, 27}));
  EXPECT_EQ(kxtest::ReadBytes(dir / "pts_tr.prj").rfind("GEOGCS[", 0), 0u);
}

}  // namespace
