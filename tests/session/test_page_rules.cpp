// The transformation page's rules without widgets: enable rules, output
// names of chosen files, the filter entries and the previous-settings file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "engine/Types.h"
#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "session/AppState.h"
#include "session/FileChoosers.h"
#include "session/PageRules.h"
#include "session/PreviousSettings.h"
#include "session/ViewCore.h"

namespace {

std::string S(const CPlainString& s) { return std::string(s.View()); }

TEST(PageRules, EnableRules) {
  struct Case {
    int inputFormat, rows, selected, settingsChosen;
    bool fileFormat, transform, rowButtons, nomenclature;
  };
  const Case cases[] = {
      {-1, 0, 0, 0, false, false, false, false},     {FF_ASCII, 0, 0, 1, false, false, false, true},
      {FF_ASCII, 2, 0, 0, true, false, false, true}, {FF_ASCII, 2, 1, 1, true, true, true, true},
      {FF_SHP, 1, 2, 1, true, true, true, false},    {FF_DXF, 3, 0, 1, false, true, false, false},
      {FF_CAD, 1, 1, 0, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.inputFormat << " rows " << c.rows);
    EXPECT_EQ(FileFormatButtonEnabled(c.inputFormat, c.rows), c.fileFormat);
    EXPECT_EQ(TransformButtonEnabled(c.rows, c.settingsChosen), c.transform);
    EXPECT_EQ(RowButtonsEnabled(c.selected), c.rowButtons);
    EXPECT_EQ(NomenclatureEnabled(c.inputFormat), c.nomenclature);
  }
}

// The suffix did not go before the file name's last dot.
TEST(PageRules, BuildRowOutputPath) {
  struct Case {
    const char* input;
    const char* folder;
    int mode;
    const char* output;
  };
  const Case cases[] = {
      {"/data/a.txt", "/out", 0, "/data/a_tr.txt"},  // mode 0 ignores the folder
      {"/data/a.txt", "/out/", 1, "/out/a_tr.txt"},  // one separator
      {"/data/a.txt", "/out", 1, "/out/a_tr.txt"},
      {"/data/a.txt", "/out", 2, "/out/a.txt"},
      {"/data/a.txt", "/out", 7, "/out/a.txt"},
      {"/data/a", "/out", 0, "/data/a_tr"},  // no extension: appended
      {"/data/a", "/out", 1, "/out/a_tr"},
      {"/data/v1.2/points", "/out", 0, "/data/v1.2/points_tr"},  // a dotted folder stays whole
      {"/data/v1.2/points", "/o.d", 1, "/o.d/points_tr"},
      {"/data/v1.2/p.x.dxf", "/out", 0, "/data/v1.2/p.x_tr.dxf"},
      {"a.txt", "", 1, "/a_tr.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(BuildRowOutputPath(c.input, c.folder, c.mode, CPlainString("_tr")).string(), c.output);
  }
  // The suffix is program text; the path's own letters stay as they are.
  const CPlainString suffix(kx::Utf8ToCp1251("_изх"));
  EXPECT_EQ(BuildRowOutputPath("/данни/Ъгъл.txt", "/out", 1, suffix).string(), "/out/Ъгъл_изх.txt");
  EXPECT_EQ(OutputPathOf("/данни/Ъгъл.txt", "", 0, suffix, "dxf").string(), "/данни/Ъгъл_изх.dxf");
}

TEST(PageRules, TheChoosersFiltersAndTheFilterIndexRule) {
  const CPlainString browse = BrowseFilter();
  EXPECT_EQ(S(browse),
            "ASCII (*.txt)|*.txt|CAD (*.cad)|*.cad|ZEM (*.zem)|*.zem|ESRI Shape (*.shp)|*.shp|"
            "DXF Files (*.dxf)|*.dxf||");
  struct Case {
    int code, index;
  };
  for (Case c : {Case{FF_ASCII, 1}, Case{FF_CAD, 2}, Case{FF_ZEM, 3}, Case{FF_SHP, 4}, Case{FF_DXF, 5}}) {
    EXPECT_EQ(FilterIndexOfCode(browse.View(), c.code), c.index) << c.code;
    EXPECT_EQ(FilterCodeOfIndex(browse.View(), c.index), c.code) << c.index;
  }
  // A code without an entry: the last pair.
  EXPECT_EQ(FilterIndexOfCode(browse.View(), FF_MIF), 5);
  // The save dialog's one entry, for the codes 1 to 7 and 9 only.
  EXPECT_EQ(S(OutputFilter(FF_DXF)), "DXF Files (*.dxf)|*.dxf||");
  EXPECT_EQ(S(OutputFilter(FF_ASSET)), "Asset files (*.*)|*.*||");
  EXPECT_EQ(S(OutputFilter(FF_DBF)), "");
  EXPECT_EQ(S(OutputFilter(-1)), "");
  EXPECT_EQ(FilterIndexOfCode(OutputFilter(FF_SHP).View(), FF_SHP), 1);
}

TEST(PageRules, OutputCodesAndExtensions) {
  EXPECT_EQ(OutputFormatForInput(FF_ASCII, 5), FF_ASCII);
  EXPECT_EQ(OutputFormatForInput(FF_ASHTECK, 5), FF_ASCII);
  EXPECT_EQ(OutputFormatForInput(FF_DXF, 1), FF_DXF);
  EXPECT_EQ(OutputFormatForInput(FF_SHP, 1), FF_SHP);
  EXPECT_EQ(OutputFormatForInput(0, 6), 6);
  struct Case {
    const char* path;
    int code;
    const char* result;
  };
  const Case cases[] = {
      {"/o/x.txt", FF_DXF, "/o/x.dxf"},    // replaced
      {"/o/x", FF_DXF, "/o/x.dxf"},        // appended
      {"/o/x.DXF", FF_DXF, "/o/x.DXF"},    // letter case aside
      {"/o.d/x", FF_SHP, "/o.d/x.shp"},    // a dotted folder is no extension
      {"/o/x.abc", FF_ASSET, "/o/x.abc"},  // no extension of its own
  };
  for (const Case& c : cases) EXPECT_EQ(S(WithOutputExtension(CPlainString(c.path), c.code)), c.result) << c.path;
}

TEST(PreviousSettings, WrittenAndReadBack) {
  kxtest::TempDir dir;
  const CPlainString path(kx::TextFromPath(dir / "previous.txt"));
  COrbiqAppState app;
  app.engbul = 1;
  COrbiqViewCore written(&app);
  {
    WorkingSettings ws = written.Settings();
    ws.source.system = CS_1950;
    ws.source.type = CT_XY;
    ws.source.zone = NO_VALUE;
    ws.source.additional = 5;  // any non-zero flag is written as 1
    ws.target.system = 1003;
    ws.target.ellipsoid = "Krasovsky 1942";
    ws.target.angleFormat = 3;
    written.SetSettings(ws);
  }
  FileRowRecord a{FF_ASCII, FF_ASCII, "/d/a.txt", "/d/a_tr.txt", 0, 1, 0};
  FileRowRecord c{FF_ASCII, FF_ASCII, "/d/c.txt", "/o/c.txt", 0, 0, 1};
  // Names in the code page, and one it cannot hold.
  FileRowRecord d{FF_SHP, FF_SHP, "/d/точки.shp", "/d/Müller-Ψ_tr.shp", 0, 0, 0};
  written.Rows() = FileList({a, c, d});
  ASSERT_TRUE(WritePreviousSettings(path, written));
  EXPECT_EQ(kxtest::ReadBytes(dir / "previous.txt"),
            "1;0;1;-999;4;1;0;1;7\n1003;0;-999;3;2;0;0;0;3\n"
            "1;0;1;1;/d/a.txt;/d/a_tr.txt\n0;1;1;1;/d/c.txt;/o/c.txt\n"
            "0;0;9;9;/d/\xF2\xEE\xF7\xEA\xE8.shp;\xEF\xBB\xBF/d/Müller-Ψ_tr.shp\n");

  COrbiqViewCore read(&app);
  read.Rows().Add(FileRowRecord{FF_ASCII, FF_ASCII, "/old.txt", "/old_tr.txt", 0, 0, 0});
  ASSERT_TRUE(ReadPreviousSettings(path, read));
  const FileList& rows = read.Rows();
  EXPECT_EQ(read.Settings().source.system, CS_1950);
  EXPECT_EQ(read.Settings().source.zone, NO_VALUE);
  EXPECT_EQ(read.Settings().source.additional, 1);
  EXPECT_EQ(read.Settings().target.system, 1003);
  EXPECT_EQ(read.Settings().target.additional, 0);
  EXPECT_EQ(S(read.Settings().target.ellipsoid), "Krasovsky 1942");
  EXPECT_EQ(read.Settings().target.angleFormat, 3);
  ASSERT_EQ(rows.Size(), 3u);
  EXPECT_EQ(rows[1].InputPath.string(), "/d/c.txt");
  EXPECT_EQ(rows[2].InputPath.string(), "/d/точки.shp");
  EXPECT_EQ(rows[2].OutputPath.string(), "/d/Müller-Ψ_tr.shp");
  EXPECT_EQ(rows[0].OutputPath.string(), "/d/a_tr.txt");
  EXPECT_EQ(rows[0].InputSwap, 1);
  EXPECT_EQ(rows[1].OutputSwap, 1);
}

TEST(PreviousSettings, ShortLinesMissingFilesAndTheEmptyPath) {
  kxtest::TempDir dir;
  COrbiqAppState app;
  COrbiqViewCore view(&app);
  const FileList& rows = view.Rows();
  // No path: nothing is read or written.
  EXPECT_FALSE(ReadPreviousSettings(CPlainString(""), view));
  EXPECT_FALSE(WritePreviousSettings(CPlainString(""), view));
  EXPECT_FALSE(ReadPreviousSettings(CPlainString(kx::TextFromPath(dir / "none.txt")), view));
  // A short target line: false, the source values stay read, the files untouched.
  kxtest::WriteBytes(dir / "short.txt", "2;0;0;5;2;0;0;0;7\r\n6;3;1\n1;1;1;1;/a;/b\n");
  view.Rows().Add(FileRowRecord{FF_ASCII, FF_ASCII, "/keep.txt", "/keep_tr.txt", 0, 0, 0});
  EXPECT_FALSE(ReadPreviousSettings(CPlainString(kx::TextFromPath(dir / "short.txt")), view));
  EXPECT_EQ(view.Settings().source.system, 2);
  EXPECT_EQ(view.Settings().source.zone, 5);
  ASSERT_EQ(rows.Size(), 1u);
  EXPECT_EQ(rows[0].InputPath.string(), "/keep.txt");
  // Lines of other than six fields are skipped; blanks and tabs are trimmed.
  kxtest::WriteBytes(dir / "skip.txt", "2;0;0;5;2;0;0;0;7\n 6;3;1;35;4;1;0;0;7\t\n1;1;1\n0;0;1;1;/a.txt;/b.txt\n");
  EXPECT_TRUE(ReadPreviousSettings(CPlainString(kx::TextFromPath(dir / "skip.txt")), view));
  EXPECT_EQ(view.Settings().target.zone, 35);
  ASSERT_EQ(rows.Size(), 1u);
  EXPECT_EQ(rows[0].InputPath.string(), "/a.txt");
}

// What survives a write and a read: paths are taken as written, blanks at
// either end included (a name may begin or end with one); a ';' or a line end
// in a path splits the line, and a line over 255 characters is cut.
TEST(PreviousSettings, PathsAcrossAWriteAndARead) {
  // Fault guarded: an output path ending in a blank lost the blank, and one of
  // blanks only lost its whole row at the next start.
  struct Case {
    const char* input;
    const char* output;
    bool survives;
  };
  // Outputs that make the line (without its end) 255 and 256 characters long.
  const std::size_t room =
      255 - ("0;1;" + std::to_string(FF_ASCII) + ";" + std::to_string(FF_DXF) + ";/d/a.txt;").size();
  const std::string fits(room, 'f'), over(room + 1, 'o');
  const Case cases[] = {
      // clang-format off
      {"/d/a.txt", "/d/a_tr.txt", true},
      {" lead.txt", " out.txt", true},
      {"/d/trail.txt ", "/d/out.txt ", true},
      {"/d/a.txt", " ", true},
      {"/d/a.txt", "/d/out\t", true},
      {"/d/a.txt", fits.c_str(), true},
      {"/d/a;b.txt", "/d/out.txt", false},
      {"/d/a.txt", "/d/out\n.txt", false},
      {"/d/a.txt", over.c_str(), false},
      // clang-format on
  };
  for (const Case& c : cases) {
    kxtest::TempDir dir;
    const CPlainString path(kx::TextFromPath(dir / "previous.txt"));
    COrbiqAppState app;
    COrbiqViewCore written(&app);
    const FileRowRecord row{FF_ASCII, FF_DXF, c.input, c.output, 0, 1, 0};
    written.Rows().Add(row);
    ASSERT_TRUE(WritePreviousSettings(path, written));
    COrbiqViewCore read(&app);
    ASSERT_TRUE(ReadPreviousSettings(path, read));
    const FileList& rows = read.Rows();
    const bool same = rows.Size() == 1 && rows[0].InputPath == row.InputPath && rows[0].OutputPath == row.OutputPath &&
                      rows[0].InputFormat == FF_ASCII && rows[0].OutputFormat == FF_DXF && rows[0].InputSwap == 1 &&
                      rows[0].InputPath.string() == c.input;
    EXPECT_EQ(same, c.survives) << '[' << c.input << "] [" << c.output << ']';
  }
}

}  // namespace
