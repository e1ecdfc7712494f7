// File rows before and after their runs with the program's own drivers: a run
// that transformed no point fails whatever its format; a file that is not of
// its row's format is refused before anything is written; rows are checked
// together so that none writes over another row's files.
#include <gtest/gtest.h>

#include <shapefil.h>
#include <sys/mount.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/RealEngine.h"
#include "common/TestUtil.h"
#include "common/ViewSettings.h"
#include "engine/RouteTable.h"
#include "engine/Transform.h"
#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "platform/NumberText.h"
#include "session/AppState.h"
#include "session/FileList.h"
#include "session/FormatInfo.h"
#include "session/ViewCommands.h"
#include "session/ViewCore.h"

namespace fs = std::filesystem;

namespace {

COrbiqAppState& App() {
  static COrbiqAppState* app = kxtest::NewAppWithEngine();
  return *app;
}

std::set<std::string> Listing(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// Messages as the user would see them, answers always No.
class ScriptedPrompts : public DialogService {
 public:
  bool AskYesNo(const CPlainString&, const CPlainString&) override { return false; }
  void ShowMessage(const CPlainString& text, const CPlainString&) override { shown.emplace_back(text.View()); }
  std::vector<std::string> shown;
};

class RowCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kxtest::ResetForFileRuns(App());
    App().ProgramDir = std::string(KX_BIN_DIR) + "/";
    App().Engine->SetLogFile(CPlainString(""));
    view.SetProgramLog({.on = true, .file = programLog});
    {
      WorkingSettings ws = view.Settings();
      ws.source.system = CS_BGS2005, ws.source.type = CT_UTM, ws.source.zoneWidth = ZW_6DEGREE;
      ws.source.zone = 35, ws.source.heightSystem = HS_WGS;
      ws.target.system = CS_1970, ws.target.type = CT_XY, ws.target.zoneWidth = ZW_UNKNOWN;
      ws.target.zone = NO_VALUE, ws.target.heightSystem = HS_BALTIC;
      view.SetSettings(ws);
    }
    view.SetDialogs(&prompts);
  }

  // A fixture copied into the run's folder under the given name.
  void Copy(const std::string& fixture, const std::string& name) const {
    fs::copy_file(kxtest::DataPath(fixture), dir / name, fs::copy_options::overwrite_existing);
  }
  FileRowRecord Row(int code, const std::string& in, const std::string& out) const {
    return kxtest::FileRow(code, dir / in, dir / out);
  }
  std::string Text(const std::string& name) const { return kx::TextFromPath(dir / name); }

  kxtest::TempDir dir;
  kxtest::TempDir work;
  fs::path programLog = work / "LogFile.txt";
  ScriptedPrompts prompts;
  COrbiqViewCore view{&App()};
};

// Fault: the CAD, ZEM, GPS report, ASSET, DXF and MIF drivers reported
// success for a file without a point, with an output and a .prj beside it;
// and such a run left the earlier output of the row removed or replaced.
TEST_F(RowCheckTest, ARunThatTransformedNoPointFailsForEveryFormat) {
  struct Case {
    int code;
    const char* fixture;
    const char* input;
    const char* output;
  };
  const Case cases[] = {
      {FF_CAD, "rows/nopoints.cad", "a.cad", "a_tr.cad"},     {FF_ZEM, "rows/nopoints.zem", "b.zem", "b_tr.zem"},
      {FF_ASHTECK, "rows/nopoints.rtf", "c.rtf", "c_tr.txt"}, {FF_ASSET, "asset/nopoints.txt", "d.txt", "d_tr.txt"},
      {FF_DXF, "rows/nopoints.dxf", "e.dxf", "e_tr.dxf"},     {FF_MIF, "rows/nopoints.mif", "f.mif", "f_tr.mif"},
      {FF_ASCII, "rows/nopoints.zem", "g.txt", "g_tr.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Copy(c.fixture, c.input);
    if (c.code == FF_MIF) Copy("rows/nopoints.mid", "f.mid");
    // What an earlier run left stays as it was.
    const std::string stem = fs::path(c.output).stem().string();
    kxtest::WriteBytes(dir / c.output, "earlier output");
    kxtest::WriteBytes(dir / (stem + ".prj"), "earlier projection");
    FileRowRecord row = Row(c.code, c.input, c.output);
    EXPECT_EQ(view.TransformFileRow(&row), 0);
    EXPECT_EQ(kxtest::ReadBytes(dir / c.output), "earlier output");
    EXPECT_EQ(kxtest::ReadBytes(dir / (stem + ".prj")), "earlier projection");
    const std::string log = kxtest::ReadBytes(dir / (stem + ".log"));
    EXPECT_NE(log.find("Points transformed: 0\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("The run failed: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Source coordinate system"), std::string::npos) << log;
  }
  // The reason in the user's language.
  App().engbul = 0;
  FileRowRecord row = Row(FF_CAD, "a.cad", "a_tr.cad");
  EXPECT_EQ(view.TransformFileRow(&row), 0);
  const std::string log = kxtest::ReadBytes(dir / "a_tr.log");  // logs are UTF-8
  EXPECT_NE(log.find("файлът не съдържа точки"), std::string::npos) << log;
}

// Fault: a run that failed deleted the output set of an earlier run (input
// deleted: "the input file cannot be opened", the output and its .prj gone);
// a run whose output was written and then judged a failure replaced it. The
// earlier set is replaced only by a complete new one, for every format.
TEST_F(RowCheckTest, AFailedRunLeavesTheEarlierOutputSetAsItWas) {
  struct Case {
    int code;
    const char* fixture;  // a file of the format whose run fails: no point it transforms
    const char* input;
    const char* output;
    std::vector<const char*> set;  // the earlier output set, the output first
  };
  const Case cases[] = {
      {FF_ASCII, "rows/nopoints.zem", "a.txt", "a_tr.txt", {"a_tr.txt", "a_tr.prj"}},
      {FF_DXF, "rows/nopoints.dxf", "b.dxf", "b_tr.dxf", {"b_tr.dxf", "b_tr.prj"}},
      {FF_SHP,
       "shp/points",
       "c.shp",
       "c_tr.shp",
       {"c_tr.shp", "c_tr.shx", "c_tr.dbf", "c_tr.prj", "c_tr.cpg", "c_tr.qix"}},
      {FF_CAD, "rows/nopoints.cad", "d.cad", "d_tr.cad", {"d_tr.cad", "d_tr.prj"}},
      {FF_ZEM, "rows/nopoints.zem", "e.zem", "e_tr.zem", {"e_tr.zem", "e_tr.prj"}},
      {FF_MIF, "rows/nopoints", "f.mif", "f_tr.mif", {"f_tr.mif", "f_tr.mid"}},
      {FF_ASHTECK, "rows/nopoints.rtf", "g.rtf", "g_tr.txt", {"g_tr.txt"}},
      {FF_ASSET, "asset/nopoints.txt", "h.txt", "h_tr.txt", {"h_tr.txt"}},
  };
  enum Failure { InputDeleted, NotOfItsKind, NoPointTransformed };
  for (const Case& c : cases) {
    for (Failure failure : {InputDeleted, NotOfItsKind, NoPointTransformed}) {
      SCOPED_TRACE(std::string(c.input) + " failure " + std::to_string(failure));
      const std::string stem = fs::path(c.input).stem().string();
      if (failure == NoPointTransformed) {
        // The shapefile's points lie outside the source's area; the MIF
        // file has its table.
        if (c.code == FF_SHP)
          for (const char* ext : {".shp", ".shx", ".dbf"}) Copy(c.fixture + std::string(ext), stem + ext);
        else if (c.code == FF_MIF)
          for (const char* ext : {".mif", ".mid"}) Copy(c.fixture + std::string(ext), stem + ext);
        else
          Copy(c.fixture, c.input);
      } else if (failure == NotOfItsKind) {
        kxtest::WriteBytes(dir / c.input, std::string(64, '\0') + "not of any kind");
      } else {
        fs::remove(dir / c.input);
      }
      for (const char* member : c.set) kxtest::WriteBytes(dir / member, std::string("earlier ") + member);
      FileRowRecord row = Row(c.code, c.input, c.output);
      EXPECT_EQ(view.TransformFileRow(&row), 0);
      for (const char* member : c.set)
        EXPECT_EQ(kxtest::ReadBytes(dir / member), std::string("earlier ") + member) << member;
      for (const std::string& name : Listing(dir.path())) EXPECT_FALSE(name.starts_with(".~")) << name;
      if (failure == NotOfItsKind) continue;  // refused before its log
      const std::string log = kxtest::ReadBytes(dir / (fs::path(c.output).stem().string() + ".log"));
      EXPECT_NE(log.find("The earlier output " + Text(c.output) + " is kept as it was\r\n"), std::string::npos) << log;
    }
  }
}

// Fault: a temporary output left by a killed run (".~name.<hex>.tmp", 182 MB
// seen) stayed for ever. The next run of that output removes its own
// temporary names, nothing else.
TEST_F(RowCheckTest, ARunRemovesTheTemporaryFilesAKilledRunLeft) {
  Copy("rows/points.txt", "p.txt");
  Copy("shp/points.shp", "s.shp");
  Copy("shp/points.shx", "s.shx");
  Copy("shp/points.dbf", "s.dbf");
  const std::vector<std::string> stale = {".~p_tr.txt.0123456789abcdef.tmp",     ".~p_tr.prj.fedcba9876543210.tmp",
                                          ".~s_tr.shp.0123456789abcdef.tmp",     ".~s_tr.shp.0123456789abcdef.tmp.shx",
                                          ".~s_tr.shp.0123456789abcdef.tmp.dbf", ".~s_tr.prj.0123456789abcdef.tmp"};
  const std::vector<std::string> others = {".~p_tr.txt.tmp",
                                           ".~p_tr.txt.0123456789abcdeg.tmp",
                                           ".~p.txt.0123456789abcdef.tmp",
                                           "~p_tr.txt.0123456789abcdef.tmp",
                                           ".~p_tr.txt.0123456789abcdef.tmp.bak",
                                           ".~s_tr.shp.0123456789abcdef.tmp.txt",
                                           "p_tr.txt.0123456789abcdef.tmp"};
  for (const std::string& name : stale) kxtest::WriteBytes(dir / name, "left by a killed run");
  for (const std::string& name : others) kxtest::WriteBytes(dir / name, "not ours");
  for (auto [code, in, out] : {std::tuple{FF_ASCII, "p.txt", "p_tr.txt"}, std::tuple{FF_SHP, "s.shp", "s_tr.shp"}}) {
    FileRowRecord row = Row(code, in, out);
    view.TransformFileRow(&row);
  }
  for (const std::string& name : stale) EXPECT_FALSE(fs::exists(dir / name)) << name;
  for (const std::string& name : others) EXPECT_EQ(kxtest::ReadBytes(dir / name), "not ours") << name;
}

// Fault: an output named "<stem>.prj" was replaced by its own projection
// file (or removed with it when none could be written): the run ended done,
// its points lost. The output keeps its points; the log says why no
// projection file was written.
TEST_F(RowCheckTest, AnOutputNamedLikeItsProjectionFileKeepsItsPoints) {
  kxtest::WriteBytes(dir / "p.txt", "P1 4720000.123 450000.456 512.300\r\n");
  Copy("rows/plan.cad", "c.cad");
  for (auto [code, input, points] : {std::tuple{FF_ASCII, "p.txt", "P1\t"}, std::tuple{FF_CAD, "c.cad", "END_LAYER"}}) {
    SCOPED_TRACE(input);
    FileRowRecord row = Row(code, input, "out.prj");
    EXPECT_NE(view.TransformFileRow(&row), 0) << kxtest::ReadBytes(dir / "out.log");
    const std::string out = kxtest::ReadBytes(dir / "out.prj");
    EXPECT_NE(out.find(points), std::string::npos) << out;
    EXPECT_NE(kxtest::ReadBytes(dir / "out.log")
                  .find("No projection file written for " + Text("out.prj") +
                        ": the output itself has the projection file's name\r\n"),
              std::string::npos)
        << kxtest::ReadBytes(dir / "out.log");
  }
}

// Fault: the format came from the file dialog's filter: a point text file
// chosen under the DXF filter came back unchanged with a .prj and success.
TEST_F(RowCheckTest, AFileNotOfItsRowsFormatIsRefusedAndNothingIsWritten) {
  struct Case {
    int code;
    const char* expected;
  };
  const Case cases[] = {
      {FF_DXF, "The file is not a DXF drawing: "},
      {FF_MIF, "The file is not a MIF file: "},
      {FF_ASHTECK, "The file is not a GPS survey report (RTF): "},
      {FF_CAD, "The file is not a CAD file: "},
      {FF_ZEM, "The file is not a ZEM file: "},
      {FF_SHP, "The file is not a shapefile (ESRI Shape): "},
  };
  Copy("rows/points.txt", "points.txt");
  const std::set<std::string> before = Listing(dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    FileRowRecord row = Row(c.code, "points.txt", "points_tr.out");
    const RowCheck check = FileList({row}).Check(view, 1);
    ASSERT_EQ(check.refused, std::vector<char>{1});
    EXPECT_EQ(check.messages, std::vector<std::string>{c.expected + Text("points.txt")});
    // The run refuses it as well, before its log or output exists.
    EXPECT_EQ(view.TransformFileRow(&row), 0);
    EXPECT_EQ(Listing(dir.path()), before);
  }
  // In Bulgarian.
  const RowCheck bg = FileList({Row(FF_DXF, "points.txt", "x.dxf")}).Check(view, 0);
  ASSERT_EQ(bg.messages.size(), 1u);
  EXPECT_EQ(bg.messages[0], "Файлът не е DXF чертеж: " + Text("points.txt"));
  // A binary file is no point text.
  kxtest::WriteBytes(dir / "image.txt", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20));
  EXPECT_EQ(FileList({Row(FF_ASCII, "image.txt", "image_tr.txt")}).Check(view, 1).refused, std::vector<char>{1});
}

// Every format's own files pass its check, whatever their extension says; a
// file of another format does not.
TEST(FormatFacts, EachFormatKnowsItsOwnFiles) {
  struct Case {
    int code;
    const char* file;
    bool ofKind;
  };
  const Case cases[] = {
      {FF_ASCII, "pointtext/column.txt", true}, {FF_ASCII, "pointtext/dms.txt", true},
      {FF_ASCII, "shp/points.shp", false},      {FF_DXF, "dxf/r12.dxf", true},
      {FF_DXF, "dxf/many_R2000.dxf", true},     {FF_DXF, "dxf/padded.dxf", true},
      {FF_DXF, "dxf/binary.dxf", true},  // taken as a drawing; its run says it is binary
      {FF_DXF, "rows/points.txt", false},       {FF_DXF, "cad/basic.cad", false},
      {FF_MIF, "mif/hand.mif", true},           {FF_MIF, "mif/ogr-utm.mif", true},
      {FF_MIF, "rows/points.txt", false},       {FF_ASHTECK, "gps/control-points.rtf", true},
      {FF_ASHTECK, "rows/points.txt", false},   {FF_CAD, "cad/basic.cad", true},
      {FF_CAD, "cad/fails.cad", true},          {FF_ZEM, "cad/before-reference.zem", true},
      {FF_CAD, "rows/points.txt", false},       {FF_CAD, "dxf/r12.dxf", false},
      {FF_ASSET, "asset/points.txt", true},     {FF_SHP, "shp/points.shp", true},
      {FF_SHP, "shp/UPPER.SHP", true},          {FF_SHP, "shp/points.dbf", false},
      {FF_SHP, "rows/points.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(IsOfKind(FormatOfCode(c.code), kxtest::DataPath(c.file)), c.ofKind);
  }
  // The table agrees with itself: a format's dialog pattern is its
  // extension, and the code of each row is its place.
  for (int code = 0; code < kFormatCodeCount; ++code) {
    const FormatInfo& f = FormatOfCode(code);
    EXPECT_EQ(f.code, code);
    if (f.extensions) {
      EXPECT_TRUE(std::string_view(f.filterEntry).ends_with(std::string("|*.") + f.extensions[0])) << code;
    }
  }
  EXPECT_EQ(FormatOfCode(42).code, FF_UNKNOWN);
  // Heads of files that no fixture has.
  EXPECT_TRUE(LooksLikeDxf("999\nmade by hand\n  0\nSECTION\n  2\nHEADER\n"));
  EXPECT_TRUE(LooksLikeDxf("\xEF\xBB\xBF  0\r\nSECTION\r\n"));
  EXPECT_FALSE(LooksLikeDxf("  0\r\nLINE\r\n"));
  EXPECT_FALSE(LooksLikeDxf(""));
  EXPECT_TRUE(LooksLikeText(std::string("1\0 2\0 3\0\r\0\n\0", 10)));  // UTF-16 without its mark
  EXPECT_FALSE(LooksLikeMif("Versions 300\n"));
  EXPECT_TRUE(LooksLikeRtf("\r\n{\\rtf1\\ansi}"));
  // UTF-16 files are read as text: their keywords count.
  auto utf16 = [](std::string_view text, bool mark) {
    std::string out = mark ? "\xFF\xFE" : "";
    for (char c : text) out += std::string{c, '\0'};
    return out;
  };
  EXPECT_TRUE(LooksLikeCad(utf16("HEADER\r\nREFERENCE 1 2\r\nEND_HEADER\r\n", true)));
  EXPECT_TRUE(LooksLikeMif(utf16("Version 300\r\n", false)));
  EXPECT_FALSE(LooksLikeCad(utf16("1 2 3\r\n", true)));
}

// Fault: a row could write over another row's input or share its output, log
// or .prj; the other row's file was lost.
TEST_F(RowCheckTest, RowsThatWouldWriteOverEachOthersFilesAreRefused) {
  struct Case {
    const char* name;
    std::vector<FileRowRecord> rows;
    std::vector<char> refused;
    const char* message;  // "" for none
  };
  const Case cases[] = {
      {"an output cell typed as the next row's input",
       {Row(FF_ASCII, "a.txt", "b.txt"), Row(FF_ASCII, "b.txt", "b_tr.txt")},
       {1, 0},
       "\nrow 1: b.txt is a file of row 2"},
      {"a CAD and a ZEM file of one stem share their log and .prj",
       {Row(FF_CAD, "in/survey.cad", "out/survey_tr.cad"), Row(FF_ZEM, "in/survey.zem", "out/survey_tr.zem")},
       {1, 1},
       "\nrow 1: survey_tr.log is a file of row 2\nrow 2: survey_tr.log is a file of row 1"},
      {"two inputs of one name put into one folder",
       {Row(FF_ASCII, "x/p.txt", "out/p.txt"), Row(FF_ASCII, "y/p.txt", "out/p.txt"),
        Row(FF_ASCII, "z/q.txt", "out/q.txt")},
       {1, 1, 0},
       "\nrow 1: p.txt is a file of row 2\nrow 2: p.txt is a file of row 1"},
      {"an output that is a member of another row's shapefile set",
       {Row(FF_ASCII, "p.txt", "s.dbf"), Row(FF_SHP, "s.shp", "s_tr.shp")},
       {1, 0},
       "\nrow 1: s.dbf is a file of row 2"},
      {"letter case aside",
       {Row(FF_ASCII, "a.txt", "B.TXT"), Row(FF_ASCII, "b.txt", "b_tr.txt")},
       {1, 0},
       "\nrow 1: B.TXT is a file of row 2"},
      {"rows of their own",
       {Row(FF_ASCII, "a.txt", "a_tr.txt"), Row(FF_ASCII, "b.txt", "b_tr.txt"), Row(FF_SHP, "s.shp", "s_tr.shp")},
       {0, 0, 0},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RowCheck check = FileList(c.rows).Check(view, 1);
    EXPECT_EQ(check.refused, c.refused);
    if (*c.message) {
      ASSERT_EQ(check.messages.size(), 1u);
      EXPECT_EQ(check.messages[0],
                std::string("These rows would write over files of other rows and are not transformed:") + c.message);
    } else {
      EXPECT_TRUE(check.messages.empty());
    }
  }
}

// The batch command checks its files together: two inputs of one name put
// into one folder are both refused with one message, the third file runs, and
// the inputs stay as they were.
TEST_F(RowCheckTest, TheBatchCommandRunsOnlyTheRowsThatClashWithNone) {
  fs::create_directories(dir / "x");
  fs::create_directories(dir / "y");
  fs::create_directories(dir / "out");
  Copy("rows/plan.cad", "x/survey.cad");
  Copy("rows/plan.cad", "y/survey.cad");
  Copy("rows/plan.cad", "other.cad");
  view.SetChoice({.inputFormat = FF_CAD, .outputFormat = FF_CAD, .count = 3, .explicitOutputName = ""});
  {
    WorkingSettings ws = view.Settings();
    ws.source.system = CS_ETRS89, ws.source.heightSystem = HS_WGS;
    ws.target.system = CS_BGS2005, ws.target.type = CT_CAD, ws.target.heightSystem = HS_WGS;
    view.SetSettings(ws);
  }
  view.Rows() = FileList({{FF_CAD, FF_CAD, dir / "x/survey.cad", {}, 0, 0, 0},
                          {FF_CAD, FF_CAD, dir / "y/survey.cad", {}, 0, 0, 0},
                          {FF_CAD, FF_CAD, dir / "other.cad", {}, 0, 0, 0}});
  view.SetNameOptions({2, 0, "_tr"});
  view.TakeChosenFolder(dir / "out");
  int failed = -1;
  TransformChosenFiles(view, &failed);
  EXPECT_EQ(failed, 2);
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0],
            "These rows would write over files of other rows and are not transformed:\n"
            "row 1: survey.cad is a file of row 2\nrow 2: survey.cad is a file of row 1");
  EXPECT_EQ(Listing(dir / "out"), (std::set<std::string>{"other.cad", "other.log", "other.prj"}));
  EXPECT_EQ(kxtest::ReadBytes(dir / "x/survey.cad"), kxtest::ReadBytes(kxtest::DataPath("rows/plan.cad")));
}

// Fault: with outputs where no log can be written only the first row's
// failure was said; every other row stayed unmarked without a word.
TEST_F(RowCheckTest, EveryRowThatLeftNoLogIsNamedInRowOrder) {
  for (const char* name : {"x.cad", "y.cad", "z.cad", "ok.cad", "same.cad"}) Copy("rows/plan.cad", name);
  {
    WorkingSettings ws = view.Settings();
    ws.source.system = CS_ETRS89, ws.source.heightSystem = HS_WGS;
    ws.target.system = CS_BGS2005, ws.target.type = CT_CAD, ws.target.heightSystem = HS_WGS;
    view.SetSettings(ws);
  }
  FileList rows({Row(FF_CAD, "x.cad", "missing/x_tr.cad"), Row(FF_CAD, "y.cad", "missing/y_tr.cad"),
                 kxtest::FileRow(FF_CAD, dir / "z.cad", {}), Row(FF_CAD, "ok.cad", "ok_tr.cad"),
                 Row(FF_CAD, "same.cad", "same.cad")});
  std::vector<std::string> shown;
  const RowsRun run = rows.Run(view, 1, [&](const std::string& m) { shown.push_back(m); });
  EXPECT_EQ(run.failed, 4);
  // The refused row is said by the check; the run's rows without a log here.
  EXPECT_EQ(shown, std::vector<std::string>{"Specify a different output filename!"});
  EXPECT_EQ(
      run.rowMessages,
      (std::vector<std::string>{"The log " + Text("missing/x_tr.log") + " cannot be written: its folder does not exist",
                                "The log " + Text("missing/y_tr.log") + " cannot be written: its folder does not exist",
                                "No output file name, nothing transformed: " + Text("z.cad")}));
  EXPECT_TRUE(fs::exists(dir / "ok_tr.log"));
}

// A folder on a full disk: a small tmpfs mounted there, filled. Mounting
// needs the right to; Mounted() tells.
class FullDisk {
 public:
  explicit FullDisk(const fs::path& at) : at_(at) {
    fs::create_directory(at_);
    mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~FullDisk() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
  bool Mounted() const { return mounted_; }
  // Fills the disk but for about `room` bytes.
  void Fill(std::uintmax_t room) {
    fs::remove(at_ / "filler");
    const std::uintmax_t free = fs::space(at_).available;
    std::FILE* f = std::fopen((at_ / "filler").c_str(), "wb");
    const std::string block(1024, 'x');
    for (std::uintmax_t n = 0; n + room < free && std::fwrite(block.data(), 1, block.size(), f) == block.size();)
      n += block.size();
    std::fclose(f);
  }

 private:
  fs::path at_;
  bool mounted_ = false;
};

// Fault: a row whose output folder was full left an empty log and no word.
// With room for the log only, the log says the disk is full; with no room
// at all no empty log stays; either way a message names the row.
TEST_F(RowCheckTest, AFullDiskIsSaidInTheLogAndInAMessage) {
  FullDisk disk(dir / "full");
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a small tmpfs needs the right to mount";
  {
    WorkingSettings ws = view.Settings();
    ws.target.system = CS_BGS2005, ws.target.type = CT_UTM, ws.target.zoneWidth = ZW_6DEGREE, ws.target.zone = 35;
    ws.target.heightSystem = HS_WGS;
    view.SetSettings(ws);
  }
  // Some 150 KB of output from each: more than the disk holds.
  std::string text, dxf = "0\nSECTION\n2\nENTITIES\n";
  for (int i = 0; i < 3000; ++i) {
    const std::string n = kx::FixedText(4720000.0 + i, 3), e = kx::FixedText(450000.0 + i, 3);
    text += "P" + std::to_string(i) + " " + n + " " + e + " 512.300\n";
    dxf += "0\nPOINT\n8\n0\n10\n" + e + "\n20\n" + n + "\n30\n512.3\n";
  }
  dxf += "0\nENDSEC\n0\nEOF\n";
  kxtest::WriteBytes(dir / "p.txt", text);
  kxtest::WriteBytes(dir / "d.dxf", dxf);
  for (auto [code, input, output, log] : {std::tuple{FF_ASCII, "p.txt", "full/p_tr.txt", "full/p_tr.log"},
                                          std::tuple{FF_DXF, "d.dxf", "full/d_tr.dxf", "full/d_tr.log"}}) {
    SCOPED_TRACE(input);
    FileList rows({Row(code, input, output)});
    // Room for the log (a page of the disk) only.
    disk.Fill(6000);
    RowsRun run = rows.Run(view, 1, {});
    EXPECT_EQ(run.failed, 1);
    EXPECT_EQ(run.rowMessages, std::vector<std::string>{"The disk is full: " + Text(output) + " was not written"});
    EXPECT_NE(kxtest::ReadBytes(dir / log).find("The run failed: the disk is full\r\n"), std::string::npos)
        << kxtest::ReadBytes(dir / log);
    EXPECT_EQ(Listing(dir / "full"), (std::set<std::string>{"filler", fs::path(log).filename().string()}));

    // No room at all.
    fs::remove(dir / log);
    disk.Fill(0);
    run = rows.Run(view, 0, {});
    EXPECT_EQ(run.failed, 1);
    EXPECT_EQ(run.rowMessages,
              std::vector<std::string>{"Протоколът " + Text(log) + " не може да бъде записан: дискът е пълен"});
    EXPECT_EQ(Listing(dir / "full"), std::set<std::string>{"filler"});
  }
}

// Fault: an earlier log that could not be removed (a folder the user may
// not change, the log itself writable) had the new run's lines appended: the
// row's log began with the earlier run's counts and "done". A file mounted
// over the log stands for it here: it cannot be removed, only written.
TEST_F(RowCheckTest, ALogThatCannotBeRemovedIsWrittenAnew) {
  kxtest::WriteBytes(dir / "p.txt", "P1 4720000.123 450000.456 512.300\r\n");
  kxtest::WriteBytes(dir / "p_tr.log", "");
  kxtest::WriteBytes(work / "held.log", "earlier run: Points transformed: 99\r\n");
  if (::mount((work / "held.log").c_str(), (dir / "p_tr.log").c_str(), nullptr, MS_BIND, nullptr) != 0)
    GTEST_SKIP() << "mounting a file over the log needs the right to mount";
  FileRowRecord row = Row(FF_ASCII, "p.txt", "p_tr.txt");
  EXPECT_NE(view.TransformFileRow(&row), 0);
  const std::string log = kxtest::ReadBytes(dir / "p_tr.log");
  ::umount2((dir / "p_tr.log").c_str(), MNT_DETACH);
  EXPECT_TRUE(log.starts_with("Transform file ")) << log;
  EXPECT_EQ(log.find("earlier run"), std::string::npos) << log;
}

// Fault: a shapefile row given "csah out.txt" wrote "csah out.shp" (with its
// .shx and .dbf) while its row and log named "csah out.txt". A row names the
// file its run writes: a file set's main file carries the set's extension;
// single files are written under the name as given.
TEST_F(RowCheckTest, ARowNamesTheOutputItsRunWrites) {
  struct Case {
    int code;
    const char* given;
    const char* written;
  };
  const Case cases[] = {
      {FF_SHP, "d/csah out.txt", "d/csah out.shp"},
      {FF_SHP, "d/out", "d/out.shp"},
      {FF_SHP, "d/out.SHP", "d/out.SHP"},
      {FF_SHP, "d/out.Shp", "d/out.shp"},
      {FF_SHP, "d/v1.2/out", "d/v1.2/out.shp"},
      {FF_MIF, "d/out.txt", "d/out.mif"},
      {FF_MIF, "d/out.MIF", "d/out.MIF"},
      {FF_ASCII, "d/out.csv", "d/out.csv"},
      {FF_ASCII, "d/out", "d/out"},
      {FF_DXF, "d/out.txt", "d/out.txt"},
      {FF_CAD, "d/out.txt", "d/out.txt"},
      {FF_ZEM, "d/out.cad", "d/out.cad"},
      {FF_ASHTECK, "d/out.dat", "d/out.dat"},
      {FF_ASSET, "d/out.dat", "d/out.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.given) + " of " + std::to_string(c.code));
    EXPECT_EQ(WrittenOutputPath(c.code, c.given), fs::path(c.written));
    FileList rows({Row(c.code, "in", "in_tr")});
    EXPECT_EQ(rows[0].OutputPath, dir / (c.code == FF_SHP ? "in_tr.shp" : c.code == FF_MIF ? "in_tr.mif" : "in_tr"));
    EXPECT_TRUE(rows.SetOutput(0, c.given));
    EXPECT_EQ(rows[0].OutputPath, fs::path(c.written));
    EXPECT_FALSE(rows.SetOutput(0, c.written));
  }

  // The run writes the set under that name, and its log names it.
  {
    SHPHandle h = SHPCreate((dir / "in.shp").c_str(), SHPT_POINT);
    double x = 450000, y = 4720000;
    SHPObject* o = SHPCreateSimpleObject(SHPT_POINT, 1, &x, &y, nullptr);
    SHPWriteObject(h, -1, o);
    SHPDestroyObject(o);
    SHPClose(h);
  }
  FileRowRecord row = Row(FF_SHP, "in.shp", "csah out.txt");
  EXPECT_NE(view.TransformFileRow(&row), 0) << kxtest::ReadBytes(dir / "csah out.log");
  EXPECT_EQ(row.OutputPath, dir / "csah out.shp");
  EXPECT_TRUE(fs::exists(dir / "csah out.shp"));
  EXPECT_TRUE(fs::exists(dir / "csah out.shx"));
  EXPECT_FALSE(fs::exists(dir / "csah out.txt"));
  const std::string log = kxtest::ReadBytes(dir / "csah out.log");
  EXPECT_NE(log.find("in file                " + Text("csah out.shp") + "\r\n"), std::string::npos) << log;
}

// Fault: a shapefile whose table is missing was transformed without a word;
// the row's log now says so and names what was written.
TEST_F(RowCheckTest, AShapefileWithoutItsTableSaysSoInTheLog) {
  // Sofia in BGS2005 UTM 34 (see CompanionProjectionWithAnotherHeightSystemIsAskedAbout).
  {
    SHPHandle h = SHPCreate((dir / "survey.shp").c_str(), SHPT_POINT);
    double x = 690183.6564, y = 4729859.7609;
    SHPObject* o = SHPCreateSimpleObject(SHPT_POINT, 1, &x, &y, nullptr);
    SHPWriteObject(h, -1, o);
    SHPDestroyObject(o);
    SHPClose(h);
  }
  {
    WorkingSettings ws = view.Settings();
    ws.source.type = CT_UTM, ws.source.zone = 34;
    ws.target.system = CS_BGS2005, ws.target.type = CT_UTM, ws.target.zoneWidth = ZW_6DEGREE;
    ws.target.zone = 35, ws.target.heightSystem = HS_WGS;
    view.SetSettings(ws);
  }
  FileRowRecord row = Row(FF_SHP, "survey.shp", "survey_tr.shp");
  ASSERT_EQ(view.TransformFileRow(&row), 1);
  EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{"survey.shp", "survey.shx", "survey_tr.shp", "survey_tr.shx",
                                                        "survey_tr.prj", "survey_tr.log"}));
  const std::string log = kxtest::ReadBytes(dir / "survey_tr.log");
  EXPECT_NE(log.find("The table " + Text("survey.dbf") +
                     " is missing: the output holds the shapes alone (survey_tr.shp, survey_tr.shx), without "
                     "attributes\r\n"),
            std::string::npos)
      << log;
}

}  // namespace
