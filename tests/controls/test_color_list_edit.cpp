// Clicks, in-place editors and pop-up pickers of the colour grid, seen by
// the container's owner.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "controls/CellDialogs.h"
#include "controls/ExtendedColorListCtrl.h"
#include "controls/InPlaceEditors.h"

namespace {

// The grid's cell dialogs, answered by the test.
struct FakeCellDialogs : CellDialogs {
  std::function<bool(QWidget*, COLORREF, COLORREF*)> chooseColor;
  std::function<CPlainString(QWidget*, const CPlainString&)> browseForFolder;
  int language = -1;

  bool ChooseColor(QWidget* owner, COLORREF initial, COLORREF* chosen) override {
    return chooseColor && chooseColor(owner, initial, chosen);
  }
  CPlainString ChooseFolder(QWidget* owner, const CPlainString& start, int lang) override {
    language = lang;
    return browseForFolder ? browseForFolder(owner, start) : start;
  }
};

struct EditGrid {
  QDialog dialog;  // a dialog with a default button, as the page has
  QPushButton* okButton;
  QLineEdit* other;
  CExtendedColorListCtrl grid;
  std::vector<CColorListCtrlChangeInfo> changes;

  explicit EditGrid(int frozen = 0, int rows = 3) {
    dialog.resize(460, 300);
    okButton = new QPushButton("OK", &dialog);
    okButton->setDefault(true);
    okButton->setGeometry(10, 260, 80, 30);
    other = new QLineEdit(&dialog);
    other->setGeometry(100, 260, 80, 30);
    grid.SetFrozenColumns(frozen);
    grid.Create(&dialog, QRect(0, 0, 460, 250));
    for (int c = 0; c < 4; ++c) grid.AddColumn(c, 80, LVCFMT_LEFT, CLT_TEXT, "t");
    grid.UpdateScrollRange(0);
    for (int r = 0; r < rows; ++r) {
      grid.InsertItem(r, ("r" + std::to_string(r)).c_str());
      for (int c = 1; c < 4; ++c) grid.SetItemText(r, c, ("c" + std::to_string(r) + std::to_string(c)).c_str());
    }
    QObject::connect(&grid, &CExtendedColorListCtrl::CellChanged,
                     [this](const CColorListCtrlChangeInfo& info) { changes.push_back(info); });
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
  }
  CColorListCtrl* list() const { return grid.GetList(); }
  QWidget* vp() const { return list()->viewport(); }
  QPoint Cell(int row, int column) const {
    const int h = list()->RowHeight();
    return QPoint(list()->ColumnLeft(column) + list()->GetColumnWidth(column) / 2, row * h + h / 2);
  }
  // Press, release, double-click, release, as the platform delivers a double-click.
  void DoubleClick(int row, int column) {
    QTest::mouseClick(vp(), Qt::LeftButton, {}, Cell(row, column));
    QTest::mouseDClick(vp(), Qt::LeftButton, {}, Cell(row, column));
  }
  // Gives the cell a kind (and a text) and double-clicks it.
  void Open(int row, int column, int kind, const char* text = nullptr) {
    grid.SetCellKind(row, column, kind);
    if (text) grid.SetItemText(row, column, text);
    DoubleClick(row, column);
  }
  // Opens the cell as a text cell: the editor that opened, or null.
  CEditNew* EditText(int row, int column) {
    Open(row, column, CLK_EDIT);
    return list()->GetTextEditor();
  }
  void Click(int row, int column, Qt::KeyboardModifiers mods = {}) {
    QTest::mouseClick(vp(), Qt::LeftButton, mods, Cell(row, column));
  }
  std::string Text(int row, int column) const { return grid.GetItemText(row, column).c_str(); }
};

// --- text editor (kind 1) -------------------------------------------------------

TEST(ColorListEdit, TextEditorOpensWithTheWholeTextSelected) {
  EditGrid g;
  CEditNew* editor = g.EditText(1, 2);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "c12");
  EXPECT_EQ(editor->selectedText(), "c12");
  EXPECT_TRUE(editor->hasFocus());
  EXPECT_EQ(editor->geometry().left(), g.list()->ColumnLeft(2));
  EXPECT_EQ(editor->geometry().width(), 80);
  EXPECT_EQ(g.list()->GetEditRow(), 1);
  EXPECT_EQ(g.list()->GetEditColumn(), 2);
}

// Enter did not work on its release alone.
TEST(ColorListEdit, EnterCommitsOneChangeAndNoDefaultButtonFires) {
  EditGrid g;
  QSignalSpy accepted(&g.dialog, &QDialog::accepted);
  ASSERT_NE(g.EditText(1, 2), nullptr);
  QTest::keyClicks(g.list()->GetTextEditor(), "new");
  QTest::keyClick(g.list()->GetTextEditor(), Qt::Key_Return);
  EXPECT_EQ(g.list()->GetTextEditor(), nullptr);
  EXPECT_EQ(g.Text(1, 2), "new");
  ASSERT_EQ(g.changes.size(), 1u);
  EXPECT_EQ(g.changes[0].kind, CLC_TEXT);
  EXPECT_EQ(g.changes[0].window, &g.grid);
  EXPECT_EQ(g.changes[0].row, 1);
  EXPECT_EQ(g.changes[0].column, 2);
  EXPECT_STREQ(g.changes[0].oldText.c_str(), "c12");
  EXPECT_STREQ(g.changes[0].newText.c_str(), "new");
  EXPECT_EQ(accepted.count(), 0);
  EXPECT_TRUE(g.dialog.isVisible());
}

TEST(ColorListEdit, UnchangedEnterSendsNothingAndEscapeLeavesTheCell) {
  EditGrid g;
  ASSERT_NE(g.EditText(0, 1), nullptr);
  QTest::keyClick(g.list()->GetTextEditor(), Qt::Key_Enter);
  EXPECT_EQ(g.list()->GetTextEditor(), nullptr);
  EXPECT_TRUE(g.changes.empty());

  QSignalSpy rejected(&g.dialog, &QDialog::rejected);
  g.DoubleClick(0, 1);
  ASSERT_NE(g.list()->GetTextEditor(), nullptr);
  QTest::keyClicks(g.list()->GetTextEditor(), "zzz");
  QTest::keyClick(g.list()->GetTextEditor(), Qt::Key_Escape);
  EXPECT_EQ(g.list()->GetTextEditor(), nullptr);
  EXPECT_EQ(g.Text(0, 1), "c01");
  EXPECT_TRUE(g.changes.empty());
  EXPECT_EQ(rejected.count(), 0);
  EXPECT_TRUE(g.dialog.isVisible());
}

// Enter did not end the edit when only its release arrived.
TEST(ColorListEdit, AReleaseAloneEndsTheEditWhenThePressWasSwallowed) {
  EditGrid g;
  ASSERT_NE(g.EditText(0, 1), nullptr);
  QTest::keyClicks(g.list()->GetTextEditor(), "x");
  QTest::keyRelease(g.list()->GetTextEditor(), Qt::Key_Return);
  EXPECT_EQ(g.Text(0, 1), "x");
  EXPECT_EQ(g.changes.size(), 1u);
}

TEST(ColorListEdit, FocusMovingAwayCommits) {
  EditGrid g;
  ASSERT_NE(g.EditText(2, 3), nullptr);
  QTest::keyClicks(g.list()->GetTextEditor(), "typed");
  g.other->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(g.list()->GetTextEditor(), nullptr);
  EXPECT_EQ(g.Text(2, 3), "typed");
  ASSERT_EQ(g.changes.size(), 1u);
  EXPECT_TRUE(g.other->hasFocus());  // the commit does not take the focus back
}

// Scrolling left the edit open instead of committing it.
TEST(ColorListEdit, ScrollingCommitsAndCloses) {
  struct Case {
    const char* name;
    std::function<void(EditGrid&)> scroll;
  };
  const Case cases[] = {
      {"vertical bar", [](EditGrid& g) { g.list()->verticalScrollBar()->setValue(3); }},
      {"container bar",
       [](EditGrid& g) { g.grid.GetScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); }},
      {"wheel",
       [](EditGrid& g) {
         QWheelEvent wheel(QPointF(50, 50), g.vp()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
         QApplication::sendEvent(g.vp(), &wheel);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditGrid g(1, 30);
    ASSERT_NE(g.EditText(0, 2), nullptr);
    QTest::keyClicks(g.list()->GetTextEditor(), "s");
    c.scroll(g);
    EXPECT_EQ(g.list()->GetTextEditor(), nullptr);
    EXPECT_EQ(g.Text(0, 2), "s");
    EXPECT_EQ(g.changes.size(), 1u);
  }
}

// Opening an editor left the one opened before it open.
TEST(ColorListEdit, OpeningAnEditorEndsTheOneOpenFirst) {
  EditGrid g;
  g.grid.SetCellKind(0, 1, CLK_EDIT);
  g.grid.SetCellKind(1, 1, CLK_NUMBER);
  g.DoubleClick(0, 1);
  ASSERT_NE(g.list()->GetTextEditor(), nullptr);
  QTest::keyClicks(g.list()->GetTextEditor(), "first");
  // The owner ends the edit and opens another through the grid.
  g.DoubleClick(1, 1);
  EXPECT_EQ(g.Text(0, 1), "first");
  ASSERT_EQ(g.changes.size(), 1u);
  EXPECT_EQ(g.changes[0].row, 0);
  ASSERT_NE(g.list()->GetTextEditor(), nullptr);
  EXPECT_EQ(g.list()->GetEditRow(), 1);
  g.list()->EndOpenEdit(VK_RETURN);
  EXPECT_FALSE(g.list()->IsEditOpen());
}

// Deleting the edited row or a row above it left the edit on the wrong row.
TEST(ColorListEdit, EndOpenEditAndDeletedRows) {
  EditGrid g(0, 4);
  for (int r = 0; r < 4; ++r) g.grid.SetCellKind(r, 1, CLK_EDIT);
  // The public end commits a typed value before the owner reads the cells.
  g.DoubleClick(2, 1);
  QTest::keyClicks(g.list()->GetTextEditor(), "v");
  g.list()->EndOpenEdit(ENDEDIT_FOCUSLOST);
  EXPECT_EQ(g.Text(2, 1), "v");
  // A row above the edited one goes: the edit follows its row.
  g.DoubleClick(2, 1);
  QTest::keyClicks(g.list()->GetTextEditor(), "w");
  g.grid.DeleteItem(0);
  EXPECT_EQ(g.list()->GetEditRow(), 1);
  g.list()->EndOpenEdit(VK_RETURN);
  EXPECT_EQ(g.Text(1, 1), "w");
  // The edited row goes: the edit is cancelled.
  g.changes.clear();
  g.DoubleClick(1, 1);
  QTest::keyClicks(g.list()->GetTextEditor(), "lost");
  g.grid.DeleteItem(1);
  EXPECT_FALSE(g.list()->IsEditOpen());
  EXPECT_TRUE(g.changes.empty());
  for (int r = 0; r < g.grid.GetItemCount(); ++r) EXPECT_NE(g.Text(r, 1), "lost");
}

TEST(ColorListEdit, DoubleClickOnAFrozenCellEditsTheFirstScrolledColumn) {
  EditGrid g(1);
  g.grid.SetCellKind(1, 0, CLK_EDIT);
  g.grid.SetCellKind(1, 2, CLK_EDIT);
  g.grid.UpdateScrollRange(1);  // column 1 scrolled out: column 2 follows the frozen one
  g.DoubleClick(1, 0);
  ASSERT_NE(g.list()->GetTextEditor(), nullptr);
  EXPECT_EQ(g.list()->GetEditColumn(), 2);
  EXPECT_EQ(g.list()->GetTextEditor()->text(), "c12");
  EXPECT_EQ(g.list()->GetTextEditor()->geometry().left(), 80);
}

TEST(ColorListEdit, NothingOpensWithoutARecordOrWithEditingOff) {
  EditGrid g;
  g.DoubleClick(0, 1);
  EXPECT_FALSE(g.list()->IsEditOpen());
  g.grid.SetCellKind(0, 1, CLK_EDIT);
  g.grid.EnableEditing(0x100);  // only the low 8 bits count
  g.DoubleClick(0, 1);
  EXPECT_FALSE(g.list()->IsEditOpen());
  g.grid.SetCellKind(0, 2, CLK_DROPDOWN);  // no choices
  g.grid.SetCellKind(0, 3, CLK_LISTPICKER);
  g.grid.EnableEditing(1);
  g.DoubleClick(0, 2);
  g.DoubleClick(0, 3);
  EXPECT_FALSE(g.list()->IsEditOpen());
}

// --- number, drop-down, date, pickers -------------------------------------------

TEST(ColorListEdit, NumberEditorWithItsUpDownControl) {
  EditGrid g;
  g.Open(0, 1, CLK_NUMBER, "12");
  CSpinButtonCtrlNew* spin = g.list()->GetSpin();
  ASSERT_NE(spin, nullptr);
  ASSERT_NE(g.list()->GetTextEditor(), nullptr);
  EXPECT_EQ(g.list()->GetTextEditor()->text(), "12");
  EXPECT_EQ(spin->GetPos(), 12);
  EXPECT_EQ(g.list()->GetTextEditor()->width(), 80 - 12);
  spin->StepBy(-20);
  EXPECT_EQ(g.list()->GetTextEditor()->text(), "0");
  spin->StepBy(5000);
  EXPECT_EQ(g.list()->GetTextEditor()->text(), "3000");
  QTest::keyClick(g.list()->GetTextEditor(), Qt::Key_Return);
  EXPECT_EQ(g.list()->GetSpin(), nullptr);
  EXPECT_EQ(g.Text(0, 1), "3000");
}

TEST(ColorListEdit, DropDownCommitsTheChosenEntryWithItsValue) {
  EditGrid g;
  g.grid.SetCellKind(0, 1, CLK_DROPDOWN);
  g.grid.SetItemText(0, 1, "be");
  g.list()->SetColumnChoices(1, {{"alpha", 10}, {"Beta", 20}, {"gamma", 30}});
  g.DoubleClick(0, 1);
  ASSERT_NE(g.list()->GetDropDown(), nullptr);
  EXPECT_EQ(g.list()->GetDropDown()->currentIndex(), 1);  // begins with the cell's text, any case
  g.list()->GetDropDown()->setCurrentIndex(2);
  QTest::keyClick(g.list()->GetDropDown(), Qt::Key_Return);
  EXPECT_EQ(g.Text(0, 1), "gamma");
  ASSERT_EQ(g.changes.size(), 1u);
  EXPECT_EQ(g.changes[0].itemValue, 30);
  // A row's own list comes before the grid's.
  g.list()->SetRowChoices(1, 1, {{"own", 7}});
  g.grid.SetCellKind(1, 1, CLK_DROPDOWN);
  g.DoubleClick(1, 1);
  ASSERT_NE(g.list()->GetDropDown(), nullptr);
  EXPECT_EQ(g.list()->GetDropDown()->count(), 1);
  g.list()->EndOpenEdit(VK_ESCAPE);
}

// An invalid date wrote "-1.-1.-001", and the date editor did not start from the cell's date.
TEST(ColorListEdit, DateEditorStartsFromTheCellAndWritesDayMonthYear) {
  EditGrid g;
  g.Open(0, 1, CLK_DATETIME, "5.3.2021");
  CDateTimeCtrlNew* editor = g.list()->GetDateEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->date(), QDate(2021, 3, 5));
  EXPECT_TRUE(editor->hasFocus());
  editor->setDate(QDate(2022, 12, 31));
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(g.Text(0, 1), "31.12.2022");
  ASSERT_EQ(g.changes.size(), 1u);
  EXPECT_STREQ(g.changes[0].oldText.c_str(), "5.3.2021");

  g.grid.SetCellKind(1, 1, CLK_DATETIME);
  g.DoubleClick(1, 1);  // "c11" is no date: today
  ASSERT_NE(g.list()->GetDateEditor(), nullptr);
  EXPECT_EQ(g.list()->GetDateEditor()->date(), QDate::currentDate());
  g.list()->EndOpenEdit(VK_ESCAPE);
}

TEST(ColorListEdit, DatePickerReportsBeforeTheTextChanges) {
  EditGrid g;
  g.grid.SetCellKind(0, 1, CLK_DATEPICKER);
  g.DoubleClick(0, 1);
  CDatePickerWnd* picker = g.list()->GetDatePicker();
  ASSERT_NE(picker, nullptr);
  const int h = g.list()->RowHeight();
  EXPECT_EQ(picker->geometry(), CDatePickerWnd::Place(g.vp()->size(), 80, 160, 0, h, picker->size()));
  std::string textAtNotice;
  QObject::connect(&g.grid, &CExtendedColorListCtrl::CellChanged,
                   [&](const CColorListCtrlChangeInfo&) { textAtNotice = g.Text(0, 1); });
  emit picker->Calendar()->clicked(QDate(2020, 2, 29));
  ASSERT_EQ(g.changes.size(), 1u);
  EXPECT_EQ(g.changes[0].kind, CLC_DATE);
  EXPECT_EQ(g.changes[0].day, 29);
  EXPECT_EQ(g.changes[0].month, 2);
  EXPECT_EQ(g.changes[0].year, 2020);
  EXPECT_EQ(textAtNotice, "c01");
  EXPECT_EQ(g.Text(0, 1), "29.02.2020");
  EXPECT_EQ(g.list()->GetDatePicker(), nullptr);
}

TEST(ColorListEdit, DatePickerPlacement) {
  const QSize client(400, 300);
  const QSize size(150, 120);
  struct Case {
    int x1, x2, top, bottom;
    QPoint at;
  };
  const Case cases[] = {
      {10, 90, 20, 40, {10, 40}},       // below, left-aligned
      {300, 380, 20, 40, {230, 40}},    // below, right-aligned
      {10, 90, 200, 220, {10, 81}},     // above, left-aligned (top - h + 1)
      {300, 380, 200, 220, {230, 81}},  // near the bottom right corner: above, right-aligned
      {0, 399, 20, 200, {0, 200}},      // nothing fits: the first
      {250, 399, 179, 180, {249, 60}},  // right and bottom edges themselves are outside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x1) + "," + std::to_string(c.top));
    EXPECT_EQ(CDatePickerWnd::Place(client, c.x1, c.x2, c.top, c.bottom, size), QRect(c.at, size));
  }
}

TEST(ColorListEdit, ListPickerReportsEveryPick) {
  EditGrid g;
  g.grid.SetCellKind(0, 3, CLK_LISTPICKER);
  g.list()->SetColumnChoices(3, {{"one", 1}, {"c03", 2}});
  g.DoubleClick(0, 3);
  CListPickerCtrl* picker = g.list()->GetListPicker();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->count(), 2);
  EXPECT_GE(picker->width(), 81);
  picker->setCurrentRow(1);
  emit picker->EntryPicked();
  ASSERT_EQ(g.changes.size(), 1u);  // also when the text stays
  EXPECT_EQ(g.changes[0].kind, CLC_LISTPICK);
  EXPECT_STREQ(g.changes[0].newText.c_str(), "c03");
  EXPECT_EQ(g.list()->GetListPicker(), nullptr);
}

// The colour dialog did not start from the shown colour, and stored changes went unnotified.
TEST(ColorListEdit, ColourCellsThroughTheColourDialog) {
  FakeCellDialogs dialogs;
  EditGrid g;
  g.list()->SetDialogs(&dialogs, 1);
  g.grid.SetCellKind(0, 1, CLK_COLOR);
  COLORREF offered = 1;
  COLORREF answer = RGB(1, 2, 3);
  bool ok = true;
  dialogs.chooseColor = [&](QWidget*, COLORREF initial, COLORREF* chosen) {
    offered = initial;
    *chosen = answer;
    return ok;
  };
  g.DoubleClick(0, 1);
  EXPECT_EQ(offered, 0xFFFFFFu);  // the white the cell shows
  ASSERT_EQ(g.changes.size(), 1u);
  EXPECT_EQ(g.changes[0].kind, CLC_COLOR);
  EXPECT_EQ(g.changes[0].oldColor, 0xFFFFFFu);
  EXPECT_EQ(g.changes[0].newColor, RGB(1, 2, 3));
  // Black on a cell without a colour is a change too.
  g.grid.SetCellKind(1, 1, CLK_COLOR);
  answer = 0;
  g.DoubleClick(1, 1);
  ASSERT_EQ(g.changes.size(), 2u);
  COLORREF stored = 5;
  ASSERT_TRUE(g.list()->GetRowInfo(1)->GetColumnColor(1, &stored));
  EXPECT_EQ(stored, 0u);
  // The same colour again, and a cancel: nothing.
  g.DoubleClick(1, 1);
  EXPECT_EQ(offered, 0u);
  ok = false;
  answer = RGB(9, 9, 9);
  g.DoubleClick(0, 1);
  EXPECT_EQ(g.changes.size(), 2u);
}

TEST(ColorListEdit, FolderCellsThroughTheFolderChooser) {
  FakeCellDialogs dialogs;
  EditGrid g;
  g.list()->SetDialogs(&dialogs, 0);
  g.grid.SetCellKind(0, 1, CLK_FOLDER);
  g.grid.SetCellKind(1, 1, CLK_FOLDER);
  g.grid.SetItemText(1, 1, "");
  std::string start;
  dialogs.browseForFolder = [&](QWidget*, const CPlainString& from) {
    start = from.c_str();
    return from;  // cancelled
  };
  g.DoubleClick(1, 1);  // cancel on an empty cell: nothing
  EXPECT_TRUE(g.changes.empty());
  g.DoubleClick(0, 1);  // cancel on a filled cell: a change with equal texts
  EXPECT_EQ(start, "c01");
  ASSERT_EQ(g.changes.size(), 1u);
  EXPECT_STREQ(g.changes[0].oldText.c_str(), "c01");
  EXPECT_STREQ(g.changes[0].newText.c_str(), "c01");
  dialogs.browseForFolder = [](QWidget*, const CPlainString&) { return CPlainString("/data/out"); };
  g.DoubleClick(1, 1);
  EXPECT_EQ(g.Text(1, 1), "/data/out");
  ASSERT_EQ(g.changes.size(), 2u);
  EXPECT_EQ(dialogs.language, 0);  // the chooser speaks the grid's language
}

// --- single clicks ---------------------------------------------------------------

TEST(ColorListClick, CellKindsReportTheirClicks) {
  struct Case {
    int kind;
    bool flag;
    int change;  // 0: none
    int sentFlag;
    bool flagAfter;
  };
  const Case cases[] = {
      {CLK_CHECKBOX, false, CLC_CHECKBOX, 1, true},
      {CLK_CHECKBOX, true, CLC_CHECKBOX, 0, false},
      {CLK_CHECKMARK, false, CLC_CHECKMARK, 0, false},
      {CLK_CHECKMARK, true, CLC_CHECKMARK, 1, true},
      {CLK_BUTTON, true, CLC_BUTTON, 1, true},
      {CLK_BUTTON, false, 0, 0, false},
      {CLK_TEXT, true, 0, 0, true},
      {CLK_EDIT, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + (c.flag ? " set" : " clear"));
    EditGrid g;
    QSignalSpy clicks(&g.grid, &CExtendedColorListCtrl::LButtonDown);
    g.grid.SetCellKind(1, 2, c.kind);
    g.grid.SetCellFlag(1, 2, c.flag);
    g.Click(1, 2);
    if (c.change) {
      ASSERT_EQ(g.changes.size(), 1u);
      EXPECT_EQ(g.changes[0].kind, c.change);
      EXPECT_EQ(g.changes[0].flag, c.sentFlag);
      EXPECT_EQ(g.changes[0].row, 1);
      EXPECT_EQ(g.changes[0].column, 2);
    } else {
      EXPECT_TRUE(g.changes.empty());
    }
    EXPECT_EQ(g.list()->GetCellFlag(1, 2), c.flagAfter);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(g.grid.GetSelectedItem(0), 1);
  }
}

// A double click toggled a check box twice.
TEST(ColorListClick, ADoubleClickTogglesACheckBoxOnce) {
  EditGrid g;
  g.grid.SetCellKind(0, 1, CLK_CHECKBOX);
  g.DoubleClick(0, 1);
  EXPECT_TRUE(g.list()->GetCellFlag(0, 1));
  EXPECT_EQ(g.changes.size(), 1u);
}

// After scrolling, clicks hit another cell than the one under the pointer.
TEST(ColorListClick, ClicksAfterScrollingHitTheCellUnderThePointer) {
  EditGrid g(1);
  g.grid.SetCellKind(0, 2, CLK_CHECKBOX);
  g.grid.UpdateScrollRange(1);
  QTest::mouseClick(g.vp(), Qt::LeftButton, {}, QPoint(120, g.list()->RowHeight() / 2));
  ASSERT_EQ(g.changes.size(), 1u);
  EXPECT_EQ(g.changes[0].column, 2);
}

TEST(ColorListClick, SelectionWithShiftAndCtrlAndTheFocusCell) {
  EditGrid g(0, 5);
  g.grid.SetHighlightMode(CLH_CELL);
  g.Click(1, 2);
  EXPECT_EQ(g.list()->GetFocusRow(), 1);
  EXPECT_EQ(g.list()->GetFocusColumn(), 2);
  g.Click(3, 1, Qt::ShiftModifier);
  EXPECT_EQ(g.grid.GetSelectedCount(), 3);
  g.Click(0, 3, Qt::ControlModifier);
  EXPECT_EQ(g.grid.GetSelectedCount(), 4);
  EXPECT_EQ(g.list()->GetFocusRow(), 0);
  EXPECT_EQ(g.list()->GetFocusColumn(), 3);
  // Right of the last column there is no column: Ctrl keeps the focus cell, a plain click resets it.
  const QPoint beyond(400, g.list()->RowHeight() / 2);
  QTest::mouseClick(g.vp(), Qt::LeftButton, Qt::ControlModifier, beyond);
  EXPECT_EQ(g.list()->GetFocusRow(), 0);
  QTest::mouseClick(g.vp(), Qt::LeftButton, {}, beyond);
  EXPECT_EQ(g.list()->GetFocusRow(), -1);
  EXPECT_EQ(g.list()->GetFocusColumn(), -1);
}

TEST(ColorListClick, TheMarkSquareTogglesOrSetsTheRowsMark) {
  EditGrid g;
  const QPoint square(3, g.list()->RowHeight() + 3);
  QTest::mouseClick(g.vp(), Qt::LeftButton, {}, square);
  EXPECT_EQ(g.list()->GetRowMark(1), 1);
  QTest::mouseClick(g.vp(), Qt::LeftButton, {}, square);
  EXPECT_EQ(g.list()->GetRowMark(1), 0);
  QTest::mouseClick(g.vp(), Qt::LeftButton, {}, QPoint(40, g.list()->RowHeight() + 3));
  EXPECT_EQ(g.list()->GetRowMark(1), 0);

  g.list()->SetSingleMark(true);
  QTest::mouseClick(g.vp(), Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseClick(g.vp(), Qt::LeftButton, {}, square);
  QTest::mouseClick(g.vp(), Qt::LeftButton, {}, square);
  EXPECT_EQ(g.list()->GetRowMark(0), 0);
  EXPECT_EQ(g.list()->GetRowMark(1), 1);
}

}  // namespace

namespace {

// Destroying a grid with an editor open was unsafe.
TEST(ColorListEdit, AGridGoesWithAnEditorOpen) {
  auto g = std::make_unique<EditGrid>();
  g->grid.SetCellKind(0, 1, CLK_EDIT);
  g->DoubleClick(0, 1);
  ASSERT_NE(g->list()->GetTextEditor(), nullptr);
  QTest::keyClicks(g->list()->GetTextEditor(), "pending");
  g.reset();  // the focused editor goes with the grid; nothing reaches the dead grid
}

}  // namespace
