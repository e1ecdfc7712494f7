// The grid container: its own scroll bar over frozen columns, the visible
// columns at each position, and the notices it passes to its owner.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "controls/ExtendedColorListCtrl.h"

namespace {

// A container with `frozen` frozen columns and `columns` columns of 40 pixels.
struct Container {
  QWidget parent;
  CExtendedColorListCtrl grid;
  Container(int frozen, int columns, int rows = 3) {
    parent.resize(400, 200);
    grid.SetFrozenColumns(frozen);
    grid.Create(&parent, QRect(0, 0, 400, 200));
    grid.SetHighlightMode(CLH_ROW);
    grid.EnableHeaderSort(false);
    grid.EnableEditing(1);
    for (int c = 0; c < columns; ++c) grid.AddColumn(c, 40, LVCFMT_LEFT, CLT_TEXT, "c");
    grid.UpdateScrollRange(0);
    grid.GetList()->SubclassHeader(CLHS_PLAIN);
    for (int r = 0; r < rows; ++r) grid.InsertItem(r, "x");
  }
  // The columns the grid shows, as a string of indexes.
  std::string Visible() const {
    std::string s;
    for (int c = 0; c < grid.GetList()->GetColumnCount(); ++c) {
      const bool shown = !grid.GetList()->horizontalHeader()->isSectionHidden(c);
      EXPECT_EQ(shown, grid.GetList()->IsColumnVisible(c)) << c;
      if (shown) s += std::to_string(c);
    }
    return s;
  }
};

TEST(ExtendedColorList, NoFrozenColumnsMeansNoOwnScrollBar) {
  Container g(0, 4);
  EXPECT_EQ(g.grid.GetScrollBar(), nullptr);
  EXPECT_NE(g.grid.GetList()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  g.grid.UpdateScrollRange(2);  // only counts
  EXPECT_EQ(g.grid.GetList()->GetFirstScrollColumn(), 0);
  EXPECT_EQ(g.Visible(), "0123");
  EXPECT_EQ(g.grid.GetList()->geometry(), g.grid.rect());
}

TEST(ExtendedColorList, ScrollBarRangeCountsUnfrozenColumnsAndSitsBelowTheGrid) {
  Container g(1, 4);
  QScrollBar* bar = g.grid.GetScrollBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->minimum(), 0);
  EXPECT_EQ(bar->maximum(), 3);
  EXPECT_EQ(g.grid.GetList()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_GT(bar->geometry().top(), g.grid.GetList()->geometry().bottom());
  EXPECT_LE(bar->geometry().bottom(), g.grid.rect().bottom());
  EXPECT_LT(bar->geometry().right(), g.grid.rect().right());

  g.grid.GetList()->SetColumnCollapsed(2, true);
  g.grid.UpdateScrollRange();
  EXPECT_EQ(bar->maximum(), 2);
}

TEST(ExtendedColorList, BarActionsMoveTheFirstScrolledColumn) {
  struct Step {
    QAbstractSlider::SliderAction action;
    int from;
    int to;
  };
  // Limit 3 (one frozen of four columns).
  const Step steps[] = {
      {QAbstractSlider::SliderSingleStepSub, 0, 0}, {QAbstractSlider::SliderSingleStepAdd, 3, 3},
      {QAbstractSlider::SliderSingleStepAdd, 1, 2}, {QAbstractSlider::SliderSingleStepSub, 2, 1},
      {QAbstractSlider::SliderPageStepSub, 1, 0},   {QAbstractSlider::SliderPageStepSub, 3, 1},
      {QAbstractSlider::SliderPageStepAdd, 2, 3},   {QAbstractSlider::SliderPageStepAdd, 0, 2},
      {QAbstractSlider::SliderToMinimum, 2, 0},     {QAbstractSlider::SliderToMaximum, 1, 3},
  };
  Container g(1, 4);
  QScrollBar* bar = g.grid.GetScrollBar();
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.action) + " from " + std::to_string(s.from));
    bar->setValue(s.from);
    ASSERT_EQ(g.grid.GetList()->GetFirstScrollColumn(), s.from);
    bar->triggerAction(s.action);
    EXPECT_EQ(bar->value(), s.to);
    EXPECT_EQ(g.grid.GetList()->GetFirstScrollColumn(), s.to);
  }
  // Dragging the thumb.
  bar->setSliderPosition(2);
  EXPECT_EQ(g.grid.GetList()->GetFirstScrollColumn(), 2);
}

TEST(ExtendedColorList, VisibleColumnsForFrozenCountsAndPositions) {
  struct Case {
    int frozen;
    std::vector<int> collapsed;
    int position;
    const char* visible;
  };
  const Case cases[] = {
      {1, {}, 0, "0123"}, {1, {}, 1, "023"},   {1, {}, 3, "0"},  // only the frozen column at the end
      {2, {}, 1, "013"},  {2, {}, 2, "01"},    {1, {2}, 0, "013"},
      {1, {2}, 1, "03"},  {1, {1, 2}, 1, "0"}, {1, {3}, 2, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frozen) + " frozen, position " + std::to_string(c.position));
    Container g(c.frozen, 4);
    for (int col : c.collapsed) g.grid.GetList()->SetColumnCollapsed(col, true);
    g.grid.UpdateScrollRange(c.position);
    EXPECT_EQ(g.Visible(), c.visible);
  }
}

TEST(ExtendedColorList, WidthsSurviveHidingAndShowing) {
  Container g(1, 4);
  g.grid.SetFirstColumnWidths(155, 70, 90);
  g.grid.UpdateScrollRange(2);
  g.grid.UpdateScrollRange(0);
  QHeaderView* header = g.grid.GetList()->horizontalHeader();
  EXPECT_EQ(header->sectionSize(0), 155);
  EXPECT_EQ(header->sectionSize(1), 70);
  EXPECT_EQ(header->sectionSize(2), 90);
  EXPECT_EQ(header->sectionViewportPosition(1), 155);
}

TEST(ExtendedColorList, ChangeNoticeCarriesTheContainer) {
  Container g(1, 3);
  QSignalSpy spy(&g.grid, &CExtendedColorListCtrl::CellChanged);
  CColorListCtrlChangeInfo info;
  info.window = g.grid.GetList();
  info.kind = CLC_TEXT;
  info.row = 2;
  info.column = 1;
  info.oldText = "old";
  info.newText = "new";
  emit g.grid.GetList()->CellChanged(info);
  ASSERT_EQ(spy.count(), 1);
  const auto got = spy.at(0).at(0).value<CColorListCtrlChangeInfo>();
  EXPECT_EQ(got.window, &g.grid);
  EXPECT_EQ(got.kind, CLC_TEXT);
  EXPECT_EQ(got.row, 2);
  EXPECT_EQ(got.column, 1);
  EXPECT_STREQ(got.oldText.c_str(), "old");
  EXPECT_STREQ(got.newText.c_str(), "new");
}

TEST(ExtendedColorList, ItemChangeThenDoneForEverySelectionChange) {
  Container g(0, 2, 4);
  std::vector<std::string> order;
  QObject::connect(&g.grid, &CExtendedColorListCtrl::ItemChanged, [&](const CColorListItemChangeInfo& info) {
    EXPECT_EQ(info.window, &g.grid);
    order.push_back("changed " + std::to_string(info.row) + " " + std::to_string(info.oldState) + ">" +
                    std::to_string(info.newState));
  });
  QObject::connect(&g.grid, &CExtendedColorListCtrl::ItemChangedDone, [&] { order.push_back("done"); });
  g.grid.GetList()->selectionModel()->select(g.grid.GetList()->model()->index(2, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
  const std::vector<std::string> expected = {"changed 2 0>2", "done"};
  EXPECT_EQ(order, expected);
}

TEST(ExtendedColorList, ClickAndHeaderRightClickAreForwarded) {
  Container g(1, 3);
  g.parent.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.parent));
  QSignalSpy clicks(&g.grid, &CExtendedColorListCtrl::LButtonDown);
  QSignalSpy rclicks(&g.grid, &CExtendedColorListCtrl::HeaderRClick);
  QTest::mouseClick(g.grid.GetList()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(clicks.count(), 1);
  emit g.grid.GetList()->HeaderRClick(1, QPoint(300, 400));
  ASSERT_EQ(rclicks.count(), 1);
  const auto info = rclicks.at(0).at(0).value<CColorListHeaderRClickInfo>();
  EXPECT_EQ(info.column, 1);
  EXPECT_EQ(info.point, QPoint(300, 400));
}

}  // namespace
