// The editable list: editor kinds per column, their choices, the year clamp,
// Ctrl+A and column clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "controls/EditListCtrl.h"
#include "controls/InPlaceEditors.h"
#include "controls/QtText.h"

namespace {

struct EditList {
  QWidget window;
  CEditListCtrl list{&window};
  std::vector<CEditListCtrlChangeInfo> changes;

  // Columns titled by `titles`, each 70 pixels, with the given kinds; rows of texts.
  EditList(const std::vector<const char*>& titles, const std::vector<int>& kinds,
           const std::vector<std::vector<const char*>>& rows) {
    window.resize(520, 240);
    list.setGeometry(0, 0, 520, 240);
    for (std::size_t c = 0; c < titles.size(); ++c)
      list.InsertEditColumn(static_cast<int>(c), titles[c], 70, LVCFMT_LEFT, kinds[c]);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      list.InsertItem(static_cast<int>(r), rows[r][0]);
      for (std::size_t c = 1; c < rows[r].size(); ++c)
        list.SetItemText(static_cast<int>(r), static_cast<int>(c), rows[r][c]);
    }
    QObject::connect(&list, &CEditListCtrl::CellChanged,
                     [this](const CEditListCtrlChangeInfo& info) { changes.push_back(info); });
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
  }
  QPoint Cell(int row, int column) const {
    return QPoint(list.columnViewportPosition(column) + 35, list.rowViewportPosition(row) + list.rowHeight(row) / 2);
  }
  void DoubleClick(int row, int column) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, Cell(row, column));
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, Cell(row, column));
  }
  std::vector<std::string> Choices() const {
    std::vector<std::string> out;
    for (int i = 0; list.GetDropDown() && i < list.GetDropDown()->count(); ++i)
      out.push_back(kx::Cp1251FromQString(list.GetDropDown()->itemText(i)).c_str());
    return out;
  }
};

// An empty drop-down erased the cell's value.
TEST(EditList, DropDownChoicesFollowTheTitleTheCellAndTheColumn) {
  const std::string yes = u8"ДА"_cp;
  const std::string no = u8"НЕ"_cp;
  EditList e({"EQ", "UGC", "N", "M", "K"}, {ELK_DROPDOWN, ELK_DROPDOWN, ELK_DROPDOWN, ELK_DROPDOWN, ELK_DROPDOWN},
             {{"7", "x", "7", "12", "text"}});
  const std::vector<std::string> digits = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
  struct Case {
    int column;
    std::vector<std::string> choices;
    int selected;
  };
  const Case cases[] = {
      {0, {yes, no}, 0},  // the title decides, whatever the cell holds
      {1, {yes, no}, 0},
      {2, digits, 6},  // a cell holding 7
      {4, digits, 0},  // column 4 offers digits even for text, the first selected
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    e.DoubleClick(0, c.column);
    ASSERT_NE(e.list.GetDropDown(), nullptr);
    EXPECT_EQ(e.Choices(), c.choices);
    EXPECT_EQ(e.list.GetDropDown()->currentIndex(), c.selected);
    e.list.EndOpenEdit(VK_ESCAPE);
  }
  // A cell holding 12 in another column has no choices: nothing opens, the cell keeps its text.
  e.DoubleClick(0, 3);
  EXPECT_EQ(e.list.GetDropDown(), nullptr);
  e.list.EndOpenEdit(ENDEDIT_FOCUSLOST);
  EXPECT_STREQ(e.list.GetItemText(0, 3).c_str(), "12");
  EXPECT_TRUE(e.changes.empty());
}

TEST(EditList, DropDownCommitsTheChosenText) {
  EditList e({"EQ"}, {ELK_DROPDOWN}, {{"whatever"}});
  e.DoubleClick(0, 0);
  ASSERT_NE(e.list.GetDropDown(), nullptr);
  e.list.GetDropDown()->setCurrentIndex(1);
  QTest::keyClick(e.list.GetDropDown(), Qt::Key_Return);
  EXPECT_EQ(e.list.GetDropDown(), nullptr);
  EXPECT_EQ(std::string(e.list.GetItemText(0, 0).c_str()), std::string(u8"НЕ"_cp));
  ASSERT_EQ(e.changes.size(), 1u);
  EXPECT_STREQ(e.changes[0].oldText.c_str(), "whatever");
}

TEST(EditList, YearEditorClampsToItsRange) {
  EditList e({"A", "Year"}, {ELK_NONE, ELK_YEAR}, {{"a", "1850"}, {"b", "2150"}, {"c", "1987"}});
  struct Case {
    int row;
    const char* shown;
    int pos;
  };
  for (const Case& c : {Case{0, "1900", 1900}, Case{1, "2100", 2100}, Case{2, "1987", 1987}}) {
    SCOPED_TRACE(c.row);
    e.DoubleClick(c.row, 1);
    ASSERT_NE(e.list.GetTextEditor(), nullptr);
    ASSERT_NE(e.list.GetSpin(), nullptr);
    EXPECT_EQ(e.list.GetTextEditor()->text().toStdString(), c.shown);
    EXPECT_EQ(e.list.GetSpin()->GetPos(), c.pos);
    e.list.EndOpenEdit(VK_ESCAPE);
  }
  // Committing the clamped year unchanged writes it and reports 1850 -> 1900.
  e.DoubleClick(0, 1);
  QTest::keyClick(e.list.GetTextEditor(), Qt::Key_Return);
  EXPECT_STREQ(e.list.GetItemText(0, 1).c_str(), "1900");
  ASSERT_EQ(e.changes.size(), 1u);
  EXPECT_STREQ(e.changes[0].oldText.c_str(), "1850");
  EXPECT_STREQ(e.changes[0].newText.c_str(), "1900");
  EXPECT_EQ(e.changes[0].row, 0);
  EXPECT_EQ(e.changes[0].column, 1);
}

// Scrolling left the edit open instead of committing it.
TEST(EditList, TextEditorAndColumnsWithoutEditor) {
  EditList e({"Name", "Fixed"}, {ELK_TEXT, ELK_NONE}, {{"p1", "x"}, {"p2", "y"}});
  e.DoubleClick(1, 1);
  EXPECT_EQ(e.list.GetTextEditor(), nullptr);
  e.DoubleClick(1, 0);
  ASSERT_NE(e.list.GetTextEditor(), nullptr);
  EXPECT_EQ(e.list.GetTextEditor()->selectedText(), "p2");
  QTest::keyClick(e.list.GetTextEditor(), Qt::Key_Return);  // unchanged: no notice
  EXPECT_TRUE(e.changes.empty());
  e.DoubleClick(1, 0);
  QTest::keyClicks(e.list.GetTextEditor(), "renamed");
  QTest::keyClick(e.list.GetTextEditor(), Qt::Key_Escape);
  EXPECT_STREQ(e.list.GetItemText(1, 0).c_str(), "p2");
  e.DoubleClick(1, 0);
  QTest::keyClicks(e.list.GetTextEditor(), "renamed");
  e.list.verticalScrollBar()->setValue(1);  // scrolling commits
  e.list.EndOpenEdit(ENDEDIT_FOCUSLOST);
  EXPECT_STREQ(e.list.GetItemText(1, 0).c_str(), "renamed");
  EXPECT_EQ(e.changes.size(), 1u);
}

TEST(EditList, DeleteAllRowsForgetsTheKinds) {
  EditList e({"A", "B"}, {ELK_TEXT, ELK_YEAR}, {{"1", "2000"}});
  EXPECT_EQ(e.list.GetEditorKind(1), ELK_YEAR);
  e.list.DeleteAllRows();
  EXPECT_EQ(e.list.GetItemCount(), 0);
  EXPECT_EQ(e.list.GetEditorKind(1), ELK_NONE);
  e.list.DeleteColumn(1);
  e.list.DeleteColumn(0);
  EXPECT_EQ(e.list.InsertEditColumn(0, "X", 60, LVCFMT_LEFT, ELK_TEXT), 0);
  EXPECT_EQ(e.list.GetEditorKind(0), ELK_TEXT);
  EXPECT_EQ(e.list.InsertItem(5, "r"), 0);
  e.DoubleClick(0, 0);
  EXPECT_NE(e.list.GetTextEditor(), nullptr);
  e.list.EndOpenEdit(VK_ESCAPE);
}

// A Ctrl key pressed or released as the platform reports it: Qt's
// modifiers are the same for both keys, the native key differs.
void SendCtrl(QWidget* to, QEvent::Type type, quint32 scanCode, quint32 virtualKey) {
  QKeyEvent event(type, Qt::Key_Control, type == QEvent::KeyPress ? Qt::ControlModifier : Qt::NoModifier, scanCode,
                  virtualKey, 0);
  QApplication::sendEvent(to, &event);
}

// Ctrl+A selects every row with the left Ctrl key only; the number-pad 1
// with the left Ctrl key selects nothing.
TEST(EditList, LeftCtrlASelectsEveryRowAndATitleClickIsReported) {
  const struct {
    const char* what;
    quint32 scanCode, virtualKey;  // the Ctrl key held
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int selected;
  } cases[] = {
      {"left Ctrl (X11)", 37, 0xffe3, Qt::Key_A, Qt::ControlModifier, 30},
      {"right Ctrl (X11)", 105, 0xffe4, Qt::Key_A, Qt::ControlModifier, 0},
      {"left Ctrl (Windows)", 0x1d, 0x11, Qt::Key_A, Qt::ControlModifier, 30},
      {"right Ctrl (Windows)", 0x11d, 0x11, Qt::Key_A, Qt::ControlModifier, 0},
      {"left Ctrl, number-pad 1", 37, 0xffe3, Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::vector<const char*>> rows(30, {"r", "s"});
    EditList e({"A", "B"}, {ELK_NONE, ELK_NONE}, rows);
    e.list.setFocus();
    SendCtrl(&e.list, QEvent::KeyPress, c.scanCode, c.virtualKey);
    QTest::keyPress(&e.list, c.key, c.modifiers);
    QTest::keyRelease(&e.list, c.key, c.modifiers);
    SendCtrl(&e.list, QEvent::KeyRelease, c.scanCode, c.virtualKey);
    EXPECT_EQ(e.list.selectionModel()->selectedRows().size(), c.selected);
    if (c.selected) {
      EXPECT_GT(e.list.verticalScrollBar()->value(), 0);  // the last row scrolled into view
      // Released, the left key selects no more.
      e.list.clearSelection();
      QTest::keyClick(&e.list, Qt::Key_A, Qt::ControlModifier);
      EXPECT_EQ(e.list.selectionModel()->selectedRows().size(), 0);
    }
  }

  std::vector<std::vector<const char*>> rows(30, {"r", "s"});
  EditList e({"A", "B"}, {ELK_NONE, ELK_NONE}, rows);

  QSignalSpy clicks(&e.list, &CEditListCtrl::ColumnClick);
  QWidget* header = e.list.horizontalHeader()->viewport();
  QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(100, header->height() / 2));
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks.at(0).at(0).toInt(), 1);
}

}  // namespace
