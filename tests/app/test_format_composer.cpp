// The field-format composer and the field dialog offscreen: the preview of a
// text file and of a shapefile's table, column changes through the field
// dialog, Save (its file then drives a point text run, compared with PROJ),
// Delete, failures shown by message, Enter and the close box, and the
// screenshots in both languages.
#include <gtest/gtest.h>

#include <shapefil.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <string>
#include <vector>

#include "ScriptedDialogs.h"
#include "app/FormatComposer.h"
#include "common/RealEngine.h"
#include "common/TestUtil.h"
#include "common/ViewSettings.h"
#include "common/WidgetShots.h"
#include "controls/DialogResult.h"
#include "controls/EditListCtrl.h"
#include "controls/QtText.h"
#include "engine/RouteTable.h"
#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "session/ViewCore.h"

namespace fs = std::filesystem;

namespace {

std::string Utf8(const QString& s) { return s.toStdString(); }

std::vector<std::string> Titles(CEditListCtrl* list) {
  std::vector<std::string> titles;
  for (int c = 0; c < list->GetColumnCount(); ++c) titles.push_back(kx::Cp1251ToUtf8(list->GetColumnText(c).View()));
  return titles;
}

std::vector<std::string> Row(CEditListCtrl* list, int row) {
  std::vector<std::string> cells;
  for (int c = 0; c < list->GetColumnCount(); ++c) cells.push_back(kx::Cp1251ToUtf8(list->GetItemText(row, c).View()));
  return cells;
}

class ComposerTest : public ::testing::Test {
 protected:
  void Open(const fs::path& file, int fileKind = 1, int english = 1, int coordType = 1) {
    FieldFormat format;
    FieldFormatInit(format);
    format.fileKind = fileKind;
    format.english = english;
    format.coordType = coordType;
    prompts.runFieldParam = [this](CFieldParam& dialog) { return answer(dialog); };
    composer.SetDialogs(&prompts);
    composer.Start(format, {file}, 0);
    composer.show();
  }

  // The answer the field dialog gives: a new kind (and name) for the column.
  void AnswerKind(FieldType kind, const char* name = nullptr) {
    answer = [kind, name](CFieldParam& dialog) {
      dialog.KindList()->setCurrentIndex(dialog.KindList()->findData(static_cast<int>(kind)));
      emit dialog.KindList()->activated(dialog.KindList()->currentIndex());
      if (name) {
        dialog.NameCheck()->click();
        dialog.NameEdit()->setText(QString::fromUtf8(name));
      }
      dialog.OnOK();
      return IDOK;
    };
  }

  kxtest::TempDir dir;
  kxtest::ScriptedDialogs prompts;
  CFormatComposer composer;
  std::function<int(CFieldParam&)> answer = [](CFieldParam&) { return IDCANCEL; };
};

TEST_F(ComposerTest, OpensOnATextFileWithTheGuess) {
  kxtest::WriteBytes(dir / "pts.txt", "P1 42.5 23.5 550.0\r\nP2 42.6 23.6 560.0\r\n");
  Open(dir / "pts.txt");
  EXPECT_EQ(Utf8(composer.windowTitle()), "File format - Default");
  EXPECT_EQ(Titles(composer.Preview()), (std::vector<std::string>{"Field1", "Field2", "Field3", "Field4"}));
  ASSERT_EQ(composer.Preview()->GetItemCount(), 2);
  EXPECT_EQ(Row(composer.Preview(), 1), (std::vector<std::string>{"P2", "42.6", "23.6", "560.0"}));
  EXPECT_EQ(composer.Preview()->GetColumnWidth(0), 150);
  // No definition file: Save on, Delete off, options off outside edit mode.
  EXPECT_TRUE(composer.SaveButton()->isEnabled());
  EXPECT_FALSE(composer.DeleteButton()->isEnabled());
  EXPECT_FALSE(composer.DelimiterCheck(0)->isEnabled());
  EXPECT_TRUE(composer.DelimiterCheck(0)->isChecked());
  EXPECT_TRUE(composer.DelimiterCheck(3)->isChecked());
  EXPECT_TRUE(composer.EditModeCheck()->isEnabled());

  // Outside edit mode the field dialog shows the column but changes nothing.
  AnswerKind(FT_X);
  composer.Preview()->horizontalHeader()->sectionClicked(1);
  EXPECT_EQ(Titles(composer.Preview())[1], "Field2");

  // In edit mode a column becomes X; the title follows the kind's name.
  composer.EditModeCheck()->click();
  EXPECT_TRUE(composer.DelimiterCheck(0)->isEnabled());
  composer.Preview()->horizontalHeader()->sectionClicked(1);
  EXPECT_EQ(Titles(composer.Preview())[1], "B");
  EXPECT_EQ(composer.Model().format.fields.GetCount(), 4u);
  EXPECT_EQ(GetFieldDef(composer.Model().format, 1)->type, FT_X);

  // Changing the second column to a part of the first joins the texts.
  AnswerKind(FT_PART_OF_PREVIOUS);
  composer.Preview()->horizontalHeader()->sectionClicked(1);
  EXPECT_EQ(Row(composer.Preview(), 0), (std::vector<std::string>{"P1 42.5", "42.5", "23.5", "550.0"}));
}

// The given column names are shown in the window's language; the format
// file keeps them as older files have them.
TEST_F(ComposerTest, GivenColumnTitlesInBulgarianSaveAsBefore) {
  kxtest::WriteBytes(dir / "pts.txt", "P1 42.5 23.5 550.0\r\nP2 42.6 23.6 560.0\r\n");
  Open(dir / "pts.txt", 1, 0);
  EXPECT_EQ(Titles(composer.Preview()), (std::vector<std::string>{"Поле1", "Поле2", "Поле3", "Поле4"}));
  composer.EditModeCheck()->click();
  AnswerKind(FT_POINT_NUMBER);
  composer.Preview()->horizontalHeader()->sectionClicked(0);
  EXPECT_EQ(Titles(composer.Preview())[0], "НомерТочка");
  EXPECT_EQ(std::string(GetFieldDef(composer.Model().format, 0)->name.View()), "PointNumber");
  ASSERT_TRUE(composer.SaveButton()->isEnabled());
  composer.SaveButton()->click();
  ASSERT_TRUE(prompts.messages.empty());
  const std::string saved = kxtest::ReadBytes(dir / "pts.fmt");
  EXPECT_NE(saved.find("PointNumber"), std::string::npos);
  EXPECT_NE(saved.find("Field2"), std::string::npos);
  EXPECT_EQ(saved.find(kx::Utf8ToCp1251("Поле")), std::string::npos);
  composer.close();
}

TEST_F(ComposerTest, OptionsRegroupThePreview) {
  kxtest::WriteBytes(dir / "pts.txt", "Name;Lon;Lat\r\nA;23.5;42.5\r\n\"B;C\";23.6;42.6\r\n");
  Open(dir / "pts.txt");
  EXPECT_EQ(composer.Preview()->GetColumnCount(), 1);
  composer.EditModeCheck()->click();
  composer.DelimiterCheck(1)->click();  // semicolon
  composer.FirstRowCheck()->click();
  EXPECT_EQ(Titles(composer.Preview()), (std::vector<std::string>{"Name", "Lon", "Lat"}));
  ASSERT_EQ(composer.Preview()->GetItemCount(), 2);
  EXPECT_EQ(Row(composer.Preview(), 1), (std::vector<std::string>{"B;C", "23.6", "42.6"}));
  EXPECT_TRUE(composer.SaveButton()->isEnabled());
  EXPECT_TRUE(composer.Model().changed);
}

TEST_F(ComposerTest, SavedFormatDrivesATransformation) {
  // ETRS89 degrees, longitude first, semicolons, a names row (case 6 of the
  // PROJ table: BGS2005 UTM zone 35).
  const auto rows = kxtest::ProjCase(6);
  std::string input = "Name;Lon;Lat;H\r\n";
  for (const auto& r : rows)
    input += "B;" + kx::FixedText(r[1], 2) + ";" + kx::FixedText(r[0], 2) + ";" + kx::FixedText(r[2], 1) + "\r\n";
  kxtest::WriteBytes(dir / "pts.txt", input);
  Open(dir / "pts.txt");
  composer.EditModeCheck()->click();
  composer.DelimiterCheck(0)->click();  // tab off
  composer.DelimiterCheck(3)->click();  // space off
  composer.DelimiterCheck(1)->click();  // semicolon on
  composer.FirstRowCheck()->click();
  AnswerKind(FT_Y);
  composer.Preview()->horizontalHeader()->sectionClicked(1);
  AnswerKind(FT_X);
  composer.Preview()->horizontalHeader()->sectionClicked(2);
  AnswerKind(FT_H, "Height");
  composer.Preview()->horizontalHeader()->sectionClicked(3);
  EXPECT_EQ(Titles(composer.Preview()), (std::vector<std::string>{"Name", "L", "B", "Height"}));
  ASSERT_TRUE(composer.SaveButton()->isEnabled());
  composer.SaveButton()->click();
  ASSERT_TRUE(prompts.messages.empty());
  ASSERT_TRUE(fs::exists(dir / "pts.fmt"));
  EXPECT_EQ(Utf8(composer.windowTitle()), "File format - Defined");
  EXPECT_FALSE(composer.SaveButton()->isEnabled());
  EXPECT_TRUE(composer.DeleteButton()->isEnabled());
  EXPECT_FALSE(composer.EditModeCheck()->isChecked());

  // The point text run reads the file and places the coordinates by it.
  ResetRouteTables();
  static COrbiqAppState* app = kxtest::NewAppWithEngine();
  app->engbul = 1;
  app->WKTFormat = -1;
  app->UseDefinedFormat = 0;
  COrbiqViewCore view{app};
  {
    WorkingSettings ws = view.Settings();
    ws.decimals = 3;
    kxtest::SetSide(ws.source, {CS_ETRS89, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS}, AF_DDD);
    kxtest::SetSide(ws.target, {CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_WGS}, AF_DDD);
    view.SetSettings(ws);
  }
  FileRowRecord row = kxtest::FileRow(FF_ASCII, dir / "pts.txt", dir / "pts_tr.txt");
  ASSERT_EQ(view.TransformFileRow(&row), 1);
  const auto out = kxtest::TabRows(kxtest::ReadBytes(dir / "pts_tr.txt"));
  ASSERT_EQ(out.size(), rows.size() + 1);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(out[i + 1].size(), 4u);
    EXPECT_NEAR(kxtest::Number(out[i + 1][2]), rows[i][3], 0.001);  // northing in the latitude's field
    EXPECT_NEAR(kxtest::Number(out[i + 1][1]), rows[i][4], 0.001);
  }

  // Delete removes the file at once, whatever the dialog's outcome.
  composer.DeleteButton()->click();
  EXPECT_FALSE(fs::exists(dir / "pts.fmt"));
  EXPECT_EQ(Utf8(composer.windowTitle()), "File format - Default");
  EXPECT_FALSE(composer.DeleteButton()->isEnabled());
  composer.close();
  EXPECT_EQ(composer.result(), QDialog::Rejected);
}

// A failed Save or Delete said nothing and closed the dialog.
TEST_F(ComposerTest, FailedSaveAndDeleteAreShownAndTheDialogStays) {
  // A folder named like the definition file: root cannot replace it either.
  kxtest::WriteBytes(dir / "pts.txt", "a 1 2\r\n");
  fs::create_directories(dir / "pts.fmt" / "sub");
  Open(dir / "pts.txt", 1, 0);
  const auto titles = Titles(composer.Preview());
  composer.SaveButton()->click();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0],
            "Файлът с формата на полетата " + kx::TextFromPath(dir / "pts.fmt") + " не може да бъде записан.");
  EXPECT_TRUE(composer.isVisible());
  EXPECT_EQ(Titles(composer.Preview()), titles);
  EXPECT_EQ(Utf8(composer.windowTitle()), "Формат на файла - По подразбиране");
  composer.OnDelete();
  ASSERT_EQ(prompts.messages.size(), 2u);
  EXPECT_NE(prompts.messages[1].find("не може да бъде изтрит"), std::string::npos);
  EXPECT_TRUE(fs::is_directory(dir / "pts.fmt"));
}

// A definition file named in capitals was not shown.
TEST_F(ComposerTest, ExistingDefinitionInCapitalsIsShown) {
  kxtest::WriteBytes(dir / "pts.txt", "P1;42.5;23.5\r\n");
  FieldFormat fmt;
  FieldFormatInit(fmt);
  fmt.tab = 0, fmt.space = 0, fmt.semicolon = 1;
  for (FieldType t : {FT_POINT_NUMBER, FT_X, FT_Y}) AddFieldDef(fmt, FieldDef{t, "", 70, 0, 0});
  GetFieldDef(fmt, 0)->name = "Point";
  GetFieldDef(fmt, 1)->name = "Lat";
  GetFieldDef(fmt, 2)->name = "Lon";
  ASSERT_EQ(WriteFieldFormatFile(fmt, dir / "PTS.FMT"), 0);
  Open(dir / "pts.txt");
  EXPECT_EQ(Titles(composer.Preview()), (std::vector<std::string>{"Point", "Lat", "Lon"}));
  EXPECT_EQ(Row(composer.Preview(), 0), (std::vector<std::string>{"P1", "42.5", "23.5"}));
  EXPECT_TRUE(composer.DelimiterCheck(1)->isChecked());  // the file's options in the controls
  EXPECT_FALSE(composer.DelimiterCheck(0)->isChecked());
  EXPECT_TRUE(composer.DeleteButton()->isEnabled());
  EXPECT_FALSE(composer.SaveButton()->isEnabled());
  composer.DeleteButton()->click();
  EXPECT_FALSE(fs::exists(dir / "PTS.FMT"));
}

TEST_F(ComposerTest, AcceptResetEnterAndTheGuessAgain) {
  kxtest::WriteBytes(dir / "pts.txt", "P1 42.5 23.5\r\nP2 42.6 23.6\r\n");
  Open(dir / "pts.txt");
  // Accept without coordinates: not defined.
  composer.AcceptButton()->click();
  EXPECT_EQ(composer.result(), QDialog::Accepted);
  EXPECT_EQ(composer.Model().defined, 0);

  CFormatComposer second;
  kxtest::ScriptedDialogs secondDialogs;
  secondDialogs.runFieldParam = [this](CFieldParam& d) { return answer(d); };
  second.SetDialogs(&secondDialogs);
  FieldFormat format;
  FieldFormatInit(format);
  format.fileKind = 1;
  second.Start(format, {dir / "pts.txt"}, 0);
  second.show();
  const auto guess = Titles(second.Preview());
  second.EditModeCheck()->click();
  AnswerKind(FT_X);
  second.Preview()->horizontalHeader()->sectionClicked(1);
  AnswerKind(FT_Y);
  second.Preview()->horizontalHeader()->sectionClicked(2);
  second.AcceptButton()->click();
  EXPECT_EQ(second.Model().defined, 1);
  EXPECT_EQ(GetCoordinateLayout(second.Model().format), CL_XY);

  // Reset: no fields, not defined; opened again the file shows the guess.
  second.ResetButton()->click();
  EXPECT_EQ(second.Model().defined, 0);
  EXPECT_EQ(second.Model().format.fields.GetCount(), 0u);
  CFormatComposer third;
  third.Start(second.Model().format, {dir / "pts.txt"}, second.Model().defined);
  third.show();
  EXPECT_EQ(Titles(third.Preview()), guess);

  // Enter is OK; the close box cancels.
  QTest::keyClick(&third, Qt::Key_Return);
  EXPECT_EQ(third.result(), QDialog::Accepted);
  CFormatComposer fourth;
  fourth.Start(format, {dir / "pts.txt"}, 0);
  fourth.show();
  fourth.close();
  EXPECT_EQ(fourth.result(), QDialog::Rejected);
}

// A table with a name, a height and a logical field.
void WriteTable(const fs::path& dbf) {
  DBFHandle t = DBFCreate(dbf.string().c_str());
  ASSERT_NE(t, nullptr);
  DBFAddField(t, "NAME", FTString, 12, 0);
  DBFAddField(t, "H", FTDouble, 12, 3);
  DBFAddField(t, "FLAG", FTLogical, 1, 0);
  for (int r = 0; r < 3; ++r) {
    DBFWriteStringAttribute(t, r, 0, ("S" + std::to_string(r)).c_str());
    DBFWriteDoubleAttribute(t, r, 1, 100.25 + r);
    DBFWriteLogicalAttribute(t, r, 2, 'F');
  }
  DBFClose(t);
}

// The composer did not open on a read-only table.
TEST_F(ComposerTest, OpensOnAReadOnlyTable) {
  WriteTable(dir / "set.dbf");
  fs::permissions(dir / "set.dbf", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  Open(dir / "set.shp", 9);
  EXPECT_FALSE(composer.DelimiterCheck(0)->isVisible());
  EXPECT_FALSE(composer.FirstRowCheck()->isVisible());
  EXPECT_EQ(Titles(composer.Preview()), (std::vector<std::string>{"NAME", "H", "FLAG"}));
  ASSERT_EQ(composer.Preview()->GetItemCount(), 3);
  EXPECT_EQ(Row(composer.Preview(), 2), (std::vector<std::string>{"S2", "102.250000", ""}));

  // The table's kinds in the field dialog: no X or Y.
  composer.EditModeCheck()->click();
  std::vector<int> kinds;
  answer = [&](CFieldParam& d) {
    for (int i = 0; i < d.KindList()->count(); ++i) kinds.push_back(d.KindList()->itemData(i).toInt());
    d.KindList()->setCurrentIndex(d.KindList()->findData(static_cast<int>(FT_H)));
    emit d.KindList()->activated(d.KindList()->currentIndex());
    d.OnOK();
    return IDOK;
  };
  composer.Preview()->horizontalHeader()->sectionClicked(1);
  EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 5, 8, 9, 10}));
  EXPECT_EQ(Titles(composer.Preview())[1], "H");
  composer.SaveButton()->click();
  EXPECT_TRUE(fs::exists(dir / "set.fmt"));
  EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ComposerTest, FieldDialogTexts) {
  CFieldParam dialog;
  dialog.kind = FT_X;
  dialog.name = "x";
  dialog.coordType = 3;
  dialog.engbul = 1;
  dialog.editMode = false;
  dialog.Setup();
  EXPECT_EQ(Utf8(dialog.windowTitle()), "Field param");
  EXPECT_FALSE(dialog.KindList()->isEnabled());
  EXPECT_EQ(Utf8(dialog.KindList()->currentText()), "Coordinate N(North)");
  EXPECT_EQ(Utf8(dialog.KindList()->itemText(6)), "Part of previous field");
  EXPECT_EQ(dialog.KindList()->count(), 12);

  // A new kind gives its name; the typed name wins while the check is set.
  dialog.editMode = true;
  dialog.Setup();
  dialog.show();
  EXPECT_TRUE(dialog.NameCheck()->isVisible());
  EXPECT_FALSE(dialog.NameEdit()->isEnabled());
  dialog.KindList()->setCurrentIndex(dialog.KindList()->findData(static_cast<int>(FT_DATE)));
  emit dialog.KindList()->activated(dialog.KindList()->currentIndex());
  EXPECT_TRUE(dialog.changed);
  EXPECT_EQ(std::string(dialog.name.c_str()), "Date");
  dialog.NameCheck()->click();
  EXPECT_TRUE(dialog.NameEdit()->isEnabled());
  EXPECT_EQ(Utf8(dialog.NameEdit()->text()), "Date");
  dialog.NameEdit()->setText("When");
  dialog.OnOK();
  EXPECT_EQ(std::string(dialog.name.c_str()), "When");
  EXPECT_EQ(dialog.kind, FT_DATE);
}

// X -> Y -> X once left the column named "y": the name follows the kind.
TEST_F(ComposerTest, FieldDialogNameFollowsTheKindChosen) {
  CFieldParam dialog;
  dialog.kind = FT_X;
  dialog.name = "x";
  dialog.coordType = 0;
  dialog.editMode = true;
  dialog.Setup();
  dialog.show();
  auto choose = [&](FieldType kind) {
    dialog.KindList()->setCurrentIndex(dialog.KindList()->findData(static_cast<int>(kind)));
    emit dialog.KindList()->activated(dialog.KindList()->currentIndex());
  };
  choose(FT_Y);
  EXPECT_EQ(std::string(dialog.name.c_str()), "y");
  EXPECT_EQ(Utf8(dialog.NameEdit()->text()), "y");
  choose(FT_X);
  EXPECT_EQ(std::string(dialog.name.c_str()), "x");
  EXPECT_EQ(Utf8(dialog.NameEdit()->text()), "x");
  dialog.OnOK();
  EXPECT_EQ(dialog.kind, FT_X);
  EXPECT_EQ(std::string(dialog.name.c_str()), "x");
}

// The field dialog names a field as its column does: "Поле2" in Bulgarian
// once showed as "Field2". The shown name left as it is keeps the stored
// name; a typed name replaces it. Its buttons speak the language.
TEST_F(ComposerTest, FieldDialogShowsTheNameAsTheColumnDoes) {
  const struct {
    int english;
    const char* name;
    const char* shown;
    const char* typed;  // null: the shown name is left
    const char* result;
    bool changed;
    const char* ok;
  } cases[] = {
      {0, "Field2", "Поле2", nullptr, "Field2", false, "Добре"},
      {1, "Field2", "Field2", nullptr, "Field2", false, "OK"},
      {0, "Field2", "Поле2", "Връх", "Връх", true, "Добре"},
      {0, "Date", "Дата", nullptr, "Date", false, "Добре"},
      {0, "NAME", "NAME", nullptr, "NAME", false, "Добре"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFieldParam dialog;
    dialog.kind = FT_NUMBER;
    dialog.name = kx::Utf8ToCp1251(c.name).c_str();
    dialog.coordType = 0;
    dialog.engbul = c.english;
    dialog.editMode = true;
    dialog.Setup();
    dialog.show();
    EXPECT_EQ(Utf8(dialog.NameEdit()->text()), c.shown);
    EXPECT_EQ(Utf8(dialog.findChild<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)->text()), c.ok);
    dialog.NameCheck()->click();
    EXPECT_EQ(Utf8(dialog.NameEdit()->text()), c.shown);
    if (c.typed) dialog.NameEdit()->setText(QString::fromUtf8(c.typed));
    dialog.OnOK();
    EXPECT_EQ(kx::Cp1251ToUtf8(dialog.name.View()), c.result);
    EXPECT_EQ(dialog.changed, c.changed);
  }
}

TEST_F(ComposerTest, ScreenshotsInBothLanguages) {
  kxtest::WriteBytes(dir / "pts.txt", "P1 42.5 23.5 550.0\r\nP2 42.6 23.6 560.0\r\n");
  for (int english : {1, 0}) {
    CFormatComposer dialog;
    FieldFormat format;
    FieldFormatInit(format);
    format.fileKind = 1;
    format.english = english;
    dialog.Start(format, {dir / "pts.txt"}, 0);
    dialog.EditModeCheck()->click();
    dialog.show();
    const QString lang = english ? "en" : "bg";
    kxtest::SaveScreenshot(&dialog, "format_composer_" + lang);
    EXPECT_TRUE(kxtest::CutLabels(&dialog).isEmpty()) << Utf8(kxtest::CutLabels(&dialog).join("\n"));

    CFieldParam field;
    field.kind = FT_PART_OF_PREVIOUS;
    field.name = "Field2";
    field.engbul = english;
    field.editMode = true;
    field.Setup();
    field.show();
    kxtest::SaveScreenshot(&field, "field_param_" + lang);
    EXPECT_TRUE(kxtest::CutLabels(&field).isEmpty()) << Utf8(kxtest::CutLabels(&field).join("\n"));
  }
}

}  // namespace

namespace {

// The composer among the top-level windows (the runner's modal one).
CFormatComposer* OpenComposer() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* c = qobject_cast<CFormatComposer*>(w); c && c->isVisible()) return c;
  return nullptr;
}

TEST(RunFormatComposer, OkCopiesTheFormatBackAndCancelKeepsIt) {
  kxtest::TempDir dir;
  kxtest::WriteBytes(dir / "pts.txt", "P1 42.5 23.5\r\n");
  FieldFormat format;
  FieldFormatInit(format);
  format.fileKind = 1;
  int defined = 1;
  // The window closes itself from the event loop: Accept without coordinates.
  QTimer::singleShot(0, [] {
    if (CFormatComposer* c = OpenComposer()) c->OnAccept();
  });
  EXPECT_EQ(RunFormatComposer(format, {dir / "pts.txt"}, defined), 0);
  EXPECT_EQ(defined, 0);

  // Cancel changes nothing.
  ClearFieldDefs(format);
  defined = 1;
  QTimer::singleShot(0, [] {
    if (CFormatComposer* c = OpenComposer()) c->reject();
  });
  RunFormatComposer(format, {dir / "pts.txt"}, defined);
  EXPECT_EQ(defined, 1);
  EXPECT_EQ(format.fields.GetCount(), 0u);
}

}  // namespace
