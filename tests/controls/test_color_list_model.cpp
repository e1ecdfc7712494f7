// The colour grid's records: cell defaults, kinds, colour fallbacks, row and
// column bookkeeping, range checks and the live selection.
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QTest>

#include "controls/ColorListCtrl.h"

namespace {

// A grid with `columns` text columns and `rows` rows named "r0", "r1", ...
struct Grid {
  CColorListCtrl grid;
  Grid(int columns, int rows) {
    for (int c = 0; c < columns; ++c) grid.InsertColumn(c, 50, LVCFMT_LEFT, CLT_TEXT, "col");
    for (int r = 0; r < rows; ++r) grid.InsertItem(r, ("r" + std::to_string(r)).c_str());
  }
  void Select(std::initializer_list<int> rows) {
    grid.clearSelection();
    for (int r : rows)
      grid.selectionModel()->select(grid.model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
};

TEST(ColorListModel, SetterOnMissingCellCreatesDefaultsFirst) {
  Grid g(3, 2);
  CColorListCtrlRowInfo* row = g.grid.GetRowInfo(1);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->FindCell(2), nullptr);
  g.grid.SetCellFlag(1, 2, 7);
  const CColorListCtrlCellInfo* cell = row->FindCell(2);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->kind, CLK_TEXT);
  EXPECT_EQ(cell->background, 0xFFFFFFu);
  EXPECT_EQ(cell->textColor, 0x000000u);
  EXPECT_TRUE(cell->flag);
  EXPECT_FALSE(cell->extra);
  EXPECT_EQ(row->CellRecordCount(), 1);

  g.grid.SetCellFlagIfPresent(1, 0, true);
  EXPECT_EQ(g.grid.GetCellKind(1, 0), CLK_TEXT);
  EXPECT_TRUE(g.grid.GetCellFlag(1, 0));
}

TEST(ColorListModel, SetCellKindClearsFlagOnlyForCheckAndButtonKinds) {
  for (int kind = 0; kind <= 12; ++kind) {
    SCOPED_TRACE(kind);
    Grid g(2, 1);
    g.grid.SetDefaultColors(RGB(1, 2, 3), RGB(4, 5, 6));
    g.grid.SetCellFlag(0, 1, 1);
    g.grid.SetCellBkColor(0, 1, RGB(200, 0, 0));
    g.grid.SetCellTextColor(0, 1, RGB(0, 200, 0));
    g.grid.SetCellKind(0, 1, kind);
    EXPECT_EQ(g.grid.GetCellKind(0, 1), kind);
    const bool cleared = kind == CLK_CHECKBOX || kind == CLK_CHECKMARK || kind == CLK_BUTTON;
    EXPECT_EQ(g.grid.GetCellFlag(0, 1), !cleared);
    EXPECT_EQ(g.grid.GetCellBkColor(0, 1), RGB(1, 2, 3));
    EXPECT_EQ(g.grid.GetCellTextColor(0, 1), RGB(4, 5, 6));
  }
}

TEST(ColorListModel, CellColoursFallBackToTheRowsColoursOfItsInsertion) {
  Grid g(2, 0);
  g.grid.SetDefaultColors(RGB(10, 20, 30), RGB(40, 50, 60));
  g.grid.InsertItem(0, "a");
  g.grid.SetDefaultColors(0xFFFFFF, 0);
  g.grid.InsertItem(1, "b");
  EXPECT_EQ(g.grid.GetCellBkColor(0, 1), RGB(10, 20, 30));
  EXPECT_EQ(g.grid.GetCellTextColor(0, 1), RGB(40, 50, 60));
  EXPECT_EQ(g.grid.GetCellBkColor(1, 1), 0xFFFFFFu);
  g.grid.SetItemTextColored(1, 1, "x", RGB(1, 1, 1), RGB(2, 2, 2));
  EXPECT_EQ(g.grid.GetCellTextColor(1, 1), RGB(1, 1, 1));
  EXPECT_EQ(g.grid.GetCellBkColor(1, 1), RGB(2, 2, 2));
  EXPECT_STREQ(g.grid.GetItemText(1, 1).c_str(), "x");
  EXPECT_EQ(g.grid.GetCellKind(1, 0), CLK_TEXT);  // no record there
}

// Indexes outside the grid were not checked.
TEST(ColorListModel, OutOfRangeIndexesChangeNothingAndGiveNeutralValues) {
  Grid g(2, 2);
  const int badRows[] = {-1, 2, 1000};
  const int badColumns[] = {-1, 2, 1000};
  for (int r : badRows) {
    for (int c : {0, 1}) {
      g.grid.SetCellKind(r, c, CLK_EDIT);
      g.grid.SetCellBkColor(r, c, 1);
      g.grid.SetCellTextColor(r, c, 1);
      g.grid.SetCellFlag(r, c, 1);
      g.grid.SetCellFlagIfPresent(r, c, true);
      g.grid.SetCellExtra(r, c, true);
      g.grid.SetItemTextColored(r, c, "x", 1, 1);
      EXPECT_FALSE(g.grid.SetItemText(r, c, "x"));
      EXPECT_EQ(g.grid.GetCellKind(r, c), 0);
      EXPECT_EQ(g.grid.GetCellBkColor(r, c), 0xFFFFFFu);
      EXPECT_EQ(g.grid.GetCellTextColor(r, c), 0u);
      EXPECT_STREQ(g.grid.GetItemText(r, c).c_str(), "");
    }
    EXPECT_EQ(g.grid.GetRowObject(r), nullptr);
    EXPECT_EQ(g.grid.SetRowObject(r, &g), 0);
    EXPECT_EQ(g.grid.DeleteItem(r), 0);
    EXPECT_EQ(g.grid.DeleteSelectedItem(r), 0);
  }
  for (int c : badColumns) {
    for (int r : {0, 1}) {
      g.grid.SetCellKind(r, c, CLK_EDIT);
      g.grid.SetCellFlag(r, c, 1);
      g.grid.SetItemTextColored(r, c, "x", 1, 1);
      EXPECT_EQ(g.grid.GetCellKind(r, c), 0);
      EXPECT_EQ(g.grid.GetCellInfo(g.grid.GetRowInfo(r), c), nullptr);
    }
    EXPECT_FALSE(g.grid.IsColumnCollapsed(c));
    EXPECT_EQ(g.grid.GetColumnWidth(c), 0);
    g.grid.SetColumnWidth(c, 10);
    g.grid.SetColumnText(c, "t");
  }
  for (int r : {0, 1}) EXPECT_EQ(g.grid.GetRowInfo(r)->CellRecordCount(), 0);
  EXPECT_EQ(g.grid.GetItemCount(), 2);
  EXPECT_EQ(g.grid.InsertColumn(-1, 10, 0, CLT_TEXT, "x"), -1);
  EXPECT_EQ(g.grid.InsertItem(-1, "x"), -1);
  EXPECT_EQ(g.grid.GetCellInfo(nullptr, 0), nullptr);
  g.grid.SortByColumn(-1);
  g.grid.SortByColumn(5);
  EXPECT_EQ(g.grid.GetSortColumn(), -1);
}

// Insertions past the end or at negative indexes were not clamped.
TEST(ColorListModel, InsertionIndexesAreClampedToTheEnd) {
  Grid g(2, 2);
  EXPECT_EQ(g.grid.InsertColumn(10, 30, LVCFMT_RIGHT, CLT_TEXT, "last"), 2);
  EXPECT_EQ(g.grid.GetColumnCount(), 3);
  EXPECT_EQ(g.grid.GetColumnFormat(2), LVCFMT_RIGHT);
  EXPECT_STREQ(g.grid.GetColumnText(2).c_str(), "last");
  EXPECT_EQ(g.grid.InsertItem(99, "z"), 2);
  EXPECT_STREQ(g.grid.GetItemText(2, 0).c_str(), "z");
}

// Column data stayed at its index when a column was inserted before it.
TEST(ColorListModel, ColumnDataMovesWithAnInsertedColumn) {
  Grid g(2, 1);
  g.grid.SetCellKind(0, 1, CLK_CHECKBOX);
  g.grid.SetItemText(0, 1, "second");
  g.grid.GetRowInfo(0)->SetColumnColor(1, RGB(9, 9, 9));
  g.grid.InsertColumn(1, 40, LVCFMT_LEFT, CLT_COLOR, "colour");
  EXPECT_EQ(g.grid.GetColumnType(1), CLT_COLOR);
  EXPECT_EQ(g.grid.GetColumnType(2), CLT_TEXT);
  EXPECT_EQ(g.grid.GetCellKind(0, 1), CLK_TEXT);
  EXPECT_EQ(g.grid.GetCellKind(0, 2), CLK_CHECKBOX);
  EXPECT_STREQ(g.grid.GetItemText(0, 2).c_str(), "second");
  EXPECT_STREQ(g.grid.GetItemText(0, 0).c_str(), "r0");
  COLORREF colour = 0;
  EXPECT_FALSE(g.grid.GetRowInfo(0)->GetColumnColor(1, &colour));
  EXPECT_TRUE(g.grid.GetRowInfo(0)->GetColumnColor(2, &colour));
  EXPECT_EQ(colour, RGB(9, 9, 9));
}

TEST(ColorListModel, RowObjectsAndDeletion) {
  Grid g(2, 4);
  int objects[4];
  for (int r = 0; r < 4; ++r) EXPECT_EQ(g.grid.SetRowObject(r, &objects[r]), 1);
  for (int c = 0; c < 2; ++c) g.grid.SetCellKind(1, c, CLK_EDIT);
  EXPECT_EQ(g.grid.DeleteItem(1), 1);
  EXPECT_EQ(g.grid.GetItemCount(), 3);
  EXPECT_EQ(g.grid.GetRowObject(1), &objects[2]);
  EXPECT_STREQ(g.grid.GetItemText(1, 0).c_str(), "r2");
  EXPECT_EQ(g.grid.GetCellKind(1, 0), CLK_TEXT);
  EXPECT_EQ(g.grid.DeleteAllItems(), 1);
  EXPECT_EQ(g.grid.GetItemCount(), 0);
  EXPECT_EQ(g.grid.GetRowObject(0), nullptr);
}

// The selection was read from a copy that went stale.
TEST(ColorListModel, SelectionIsReadLiveInRowOrder) {
  Grid g(1, 5);
  EXPECT_EQ(g.grid.GetSelectedCount(), 0);
  EXPECT_EQ(g.grid.GetSelectedItem(0), -1);
  g.Select({3, 1});
  EXPECT_EQ(g.grid.GetSelectedCount(), 2);
  EXPECT_EQ(g.grid.GetSelectedItem(0), 1);
  EXPECT_EQ(g.grid.GetSelectedItem(1), 3);
  EXPECT_EQ(g.grid.GetSelectedItem(-1), -1);
  EXPECT_EQ(g.grid.GetSelectedItem(2), -1);

  // Not selected: nothing deleted.
  EXPECT_EQ(g.grid.DeleteSelectedItem(0), 0);
  EXPECT_EQ(g.grid.GetItemCount(), 5);

  // The owner's "remove the selected rows" loop deletes exactly those rows.
  while (g.grid.GetSelectedCount() > 0) ASSERT_EQ(g.grid.DeleteSelectedItem(g.grid.GetSelectedItem(0)), 1);
  ASSERT_EQ(g.grid.GetItemCount(), 3);
  EXPECT_STREQ(g.grid.GetItemText(0, 0).c_str(), "r0");
  EXPECT_STREQ(g.grid.GetItemText(1, 0).c_str(), "r2");
  EXPECT_STREQ(g.grid.GetItemText(2, 0).c_str(), "r4");
}

// A selection made with the keyboard was not seen until the grid was rebuilt.
TEST(ColorListModel, KeyboardSelectionIsSeenWithoutARebuild) {
  Grid g(1, 4);
  g.grid.resize(200, 200);
  g.grid.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.grid));
  g.grid.setFocus();
  g.grid.setCurrentIndex(g.grid.model()->index(0, 0));
  QTest::keyClick(&g.grid, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(g.grid.GetSelectedCount(), 2);
  EXPECT_EQ(g.grid.GetSelectedItem(1), 1);
}

}  // namespace
