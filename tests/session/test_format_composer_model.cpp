// The composer's state without its window: the text and table previews, the
// definition file found in any letter case, saved and deleted, and the
// failures that leave the layout in place.
#include <gtest/gtest.h>

#include <shapefil.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "session/FormatComposerModel.h"

namespace fs = std::filesystem;

namespace {

std::string Names(const std::vector<FieldDef>& fields) {
  std::string s;
  for (const FieldDef& f : fields) s += std::string(f.name.c_str()) + ":" + std::to_string(f.type) + " ";
  return s;
}

std::string Cells(const kx::PreviewRow& row) {
  std::string s;
  for (const FieldValue& v : row) s += v.text + ":" + std::to_string(v.type) + " ";
  return s;
}

void StartOn(CFormatComposerModel& model, const fs::path& file, int fileKind, int coordType = 0) {
  FieldFormat format;
  FieldFormatInit(format);
  format.fileKind = fileKind;
  format.coordType = coordType;
  model.Start(format, {file}, 0);
  model.Load();
}

// A table with a text, an integer, a double and a logical field.
void WriteTable(const fs::path& dbf, int records) {
  DBFHandle t = DBFCreate(dbf.string().c_str());
  ASSERT_NE(t, nullptr);
  DBFAddField(t, "NAME", FTString, 12, 0);
  DBFAddField(t, "NO", FTInteger, 6, 0);
  DBFAddField(t, "HEIGHT", FTDouble, 12, 3);
  DBFAddField(t, "OK", FTLogical, 1, 0);
  DBFAddField(t, "WHEN", FTString, 10, 0);
  for (int r = 0; r < records; ++r) {
    DBFWriteStringAttribute(t, r, 0, ("P" + std::to_string(r)).c_str());
    DBFWriteIntegerAttribute(t, r, 1, 100 + r);
    DBFWriteDoubleAttribute(t, r, 2, 12.5 + r);
    DBFWriteLogicalAttribute(t, r, 3, 'T');
    DBFWriteStringAttribute(t, r, 4, "01.02.2020");
  }
  DBFClose(t);
}

// A .fmt definition whose name differed in letter case was not found.
TEST(FormatComposerModel, TextPreviewGuessesAndReadsTheDefinitionInAnyCase) {
  kxtest::TempDir dir;
  kxtest::WriteBytes(dir / "pts.txt", "P1 4700000.1 8500000.2 12.5\r\nP2 4700001.1 8500001.2 13.5\r\n");
  CFormatComposerModel model;
  StartOn(model, dir / "pts.txt", 1);
  EXPECT_EQ(model.definition, CFormatComposerModel::DS_NOT_FOUND);
  EXPECT_EQ(Names(model.shown), "Field1:2 Field2:1 Field3:1 Field4:1 ");
  EXPECT_FALSE(model.fromFormat);
  EXPECT_EQ(model.format.defined, 1);  // the guess is the format now
  ASSERT_EQ(model.rows.size(), 2u);
  EXPECT_EQ(Cells(model.rows[1]), "P2:2 4700001.1:1 8500001.2:1 13.5:1 ");

  // A definition file in capitals beside it is the one shown, and Save
  // writes over that same file.
  FieldFormat fmt;
  FieldFormatInit(fmt);
  for (FieldType t : {FT_TEXT, FT_X, FT_Y, FT_H}) AddFieldDef(fmt, FieldDef{t, "n", 80, 0, 0});
  ASSERT_EQ(WriteFieldFormatFile(fmt, dir / "PTS.FMT"), 0);
  model.Load();
  EXPECT_EQ(model.definition, CFormatComposerModel::DS_READ);
  EXPECT_TRUE(model.fromFormat);
  EXPECT_EQ(Names(model.shown), "n:2 n:3 n:4 n:5 ");
  EXPECT_EQ(Cells(model.rows[0]), "P1:2 4700000.1:3 8500000.2:4 12.5:5 ");
  EXPECT_EQ(model.DefinitionPath(), dir / "PTS.FMT");
  model.ChangeColumn(0, FT_POINT_NUMBER, "No");
  ASSERT_TRUE(model.Save());
  EXPECT_FALSE(fs::exists(dir / "pts.fmt"));
  FieldFormat back;
  FieldFormatInit(back);
  ASSERT_EQ(ReadFieldFormatFile(back, dir / "PTS.FMT"), 0);
  EXPECT_EQ(GetFieldDef(back, 0)->type, FT_POINT_NUMBER);

  // Delete removes it; the next load guesses again.
  ASSERT_TRUE(model.Delete());
  EXPECT_FALSE(fs::exists(dir / "PTS.FMT"));
  EXPECT_EQ(model.definition, CFormatComposerModel::DS_NOT_FOUND);
  EXPECT_EQ(model.defined, 0);
}

// An empty, blank or missing file was previewed as if it held fields.
TEST(FormatComposerModel, EmptyAndMissingFilesShowNothing) {
  kxtest::TempDir dir;
  kxtest::WriteBytes(dir / "empty.txt", "");
  kxtest::WriteBytes(dir / "blank.txt", "\r\n   \r\n\t\r\n");
  for (const char* name : {"empty.txt", "blank.txt", "missing.txt"}) {
    CFormatComposerModel model;
    StartOn(model, dir / name, 1);
    EXPECT_TRUE(model.shown.empty()) << name;
    EXPECT_EQ(model.format.fields.GetCount(), 0u) << name;
  }
}

TEST(FormatComposerModel, SaveAndDeleteFailuresKeepTheLayout) {
  // A folder in the way of the definition file: neither a rename nor a
  // removal can replace it, whoever runs the test.
  kxtest::TempDir dir;
  kxtest::WriteBytes(dir / "pts.txt", "a 1 2\r\n");
  fs::create_directory(dir / "pts.fmt");
  kxtest::WriteBytes(dir / "pts.fmt" / "inside", "x");
  CFormatComposerModel model;
  StartOn(model, dir / "pts.txt", 1);
  const std::string layout = Names(model.shown);
  EXPECT_FALSE(model.Save());
  EXPECT_EQ(model.definition, CFormatComposerModel::DS_NOT_FOUND);
  EXPECT_FALSE(model.Delete());
  EXPECT_EQ(Names(model.shown), layout);
  EXPECT_TRUE(fs::is_directory(dir / "pts.fmt"));
  // A data file under a regular file: no folder to write into.
  CFormatComposerModel under;
  StartOn(under, dir / "pts.txt" / "x.txt", 1);
  EXPECT_FALSE(under.Save());
}

// A field of a type the preview does not show, the logical one, got an invented value.
TEST(FormatComposerModel, TablePreview) {
  kxtest::TempDir dir;
  WriteTable(dir / "set.dbf", 12);
  CFormatComposerModel model;
  StartOn(model, dir / "set.shp", 9, 0);
  ASSERT_EQ(model.rows.size(), 11u);  // names and ten records
  EXPECT_EQ(Cells(model.rows[0]), "NAME:2 NO:1 HEIGHT:1 OK:0 WHEN:8 ");
  // The logical field shows no invented value.
  EXPECT_EQ(Cells(model.rows[3]), "P2:2 102:1 14.500000:1 :0 01.02.2020:8 ");
  EXPECT_EQ(model.rows[3][0].start, -1);
  EXPECT_EQ(Names(model.shown), "NAME:2 NO:1 HEIGHT:1 OK:0 WHEN:8 ");
  EXPECT_EQ(model.format.firstRowNames, 1);

  // A table without records still names its fields.
  WriteTable(dir / "none.dbf", 0);
  CFormatComposerModel empty;
  StartOn(empty, dir / "none.dbf", 9, 0);
  EXPECT_EQ(Names(empty.shown), "NAME:2 NO:1 HEIGHT:1 OK:0 WHEN:2 ");

  // No table: nothing.
  CFormatComposerModel missing;
  StartOn(missing, dir / "other.shp", 9, 0);
  EXPECT_TRUE(missing.rows.empty());
}

// A read-only table could not be previewed.
TEST(FormatComposerModel, ReadOnlyTablePreviewsUnchanged) {
  kxtest::TempDir dir;
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  WriteTable(dir / "ro.dbf", 3);
  fs::permissions(dir / "ro.dbf", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const std::string before = kxtest::ReadBytes(dir / "ro.dbf");
  const auto previewRows = [&]() {
    CFormatComposerModel model;
    StartOn(model, dir / "ro.shp", 9, 0);
    return static_cast<int>(model.rows.size());
  };
  if (geteuid() != 0) {
    EXPECT_EQ(previewRows(), 4);
  } else {
    // Root may write anything: the preview runs as an ordinary user in a child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
      _exit(previewRows());
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 4);
  }
  EXPECT_EQ(kxtest::ReadBytes(dir / "ro.dbf"), before);
}

TEST(FormatComposerModel, ColumnChangesAndAccept) {
  kxtest::TempDir dir;
  kxtest::WriteBytes(dir / "pts.txt", "Name X Y\r\nPoint A 1 2\r\nPoint B 3 4\r\n");
  CFormatComposerModel model;
  FieldFormat format;
  FieldFormatInit(format);
  format.fileKind = 1;
  format.firstRowNames = 1;
  model.Start(format, {dir / "pts.txt"}, 0);
  model.Load();
  ASSERT_EQ(Names(model.shown), "Name:2 X:2 Y:1 Field4:1 ");
  model.editMode = true;
  model.ChangeColumn(1, FT_PART_OF_PREVIOUS, "rest");
  EXPECT_EQ(model.rows[1][0].text, "Point A");
  EXPECT_EQ(model.rows[0][0].text, "Name");  // the names row is left alone
  EXPECT_TRUE(model.changed);
  model.ChangeColumn(0, FT_PART_OF_PREVIOUS, "first");
  EXPECT_EQ(model.shown[0].type, FT_TEXT);  // nothing before it to belong to

  model.Accept();
  EXPECT_EQ(model.defined, 0);  // no coordinates
  model.ChangeColumn(2, FT_X, "x");
  model.ChangeColumn(3, FT_Y, "y");
  model.Accept();
  EXPECT_EQ(model.defined, 1);
  EXPECT_EQ(model.format.defined, 1);
  EXPECT_EQ(GetCoordinateLayout(model.format), CL_XY);
  model.format.coordType = 2;  // geocentric data needs a height too
  model.Accept();
  EXPECT_EQ(model.defined, 0);

  model.Reset();
  EXPECT_EQ(model.defined, 0);
  EXPECT_EQ(model.format.defined, 0);
  EXPECT_EQ(model.format.fields.GetCount(), 0u);
}

}  // namespace
