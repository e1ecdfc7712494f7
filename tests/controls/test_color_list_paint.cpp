// The colour grid's painting, cell tips and header.
#include <gtest/gtest.h>

#include <string>

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include "controls/ColorListHeaderCtrl.h"
#include "controls/ColorListPainter.h"
#include "controls/ExtendedColorListCtrl.h"

namespace {

// --- pure rules --------------------------------------------------------------

TEST(ColorListPaintRules, TextFittingWithAnEllipsis) {
  // Every character is 10 pixels wide.
  const auto extent = [](const QString& s) { return static_cast<int>(s.size()) * 10; };
  struct Case {
    const char* text;
    int width;
    const char* fitted;
  };
  const Case cases[] = {
      {"", 0, ""},           {"abc", 30, "abc"},           {"abcdef", 59, "ab..."}, {"abcdef", 40, "a..."},
      {"abcdef", 30, "..."}, {"abcdef", 20, "..."},        {"abcdef", 10, "..."},   {"a", 9, ""},
      {"ab", 9, ""},         {"abcdefgh", 80, "abcdefgh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
    EXPECT_EQ(CColorListPainter::FitText(QString::fromLatin1(c.text), c.width, extent).toStdString(), c.fitted);
  }
}

// A path column shortens the folder and keeps the file name whole (the
// output column once cut "_tr.txt" off its names).
TEST(ColorListPaintRules, PathFittingKeepsTheFileName) {
  const auto extent = [](const QString& s) { return static_cast<int>(s.size()) * 10; };
  const struct {
    const char* text;
    int width;
    const char* fitted;
  } cases[] = {
      {"/home/u/data/a_tr.txt", 210, "/home/u/data/a_tr.txt"},  // fits
      {"/home/u/data/a_tr.txt", 200, "/home/u/.../a_tr.txt"},
      {"/home/u/data/a_tr.txt", 140, "/h.../a_tr.txt"},
      {"/home/u/data/a_tr.txt", 120, ".../a_tr.txt"},
      {"/home/u/data/a_tr.txt", 50, "a_tr.txt"},  // the name whole, however narrow
      {"C:\\out\\long_name_tr.dxf", 200, "...\\long_name_tr.dxf"},
      {"long_name_tr.txt", 50, "long_name_tr.txt"},  // no folder to shorten
      {"", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
    EXPECT_EQ(CColorListPainter::FitPathText(QString::fromLatin1(c.text), c.width, extent).toStdString(), c.fitted);
  }
}

TEST(ColorListPaintRules, AlignmentByColumnFormat) {
  const std::pair<int, Qt::Alignment> cases[] = {
      {0, Qt::AlignLeft},        {1, Qt::AlignRight},     {0x4001, Qt::AlignRight}, {2, Qt::AlignHCenter},
      {0x400002, Qt::AlignLeft}, {0x4002, Qt::AlignLeft}, {3, Qt::AlignLeft},       {0x400001, Qt::AlignLeft},
  };
  for (const auto& [format, alignment] : cases) {
    SCOPED_TRACE(format);
    EXPECT_EQ(CColorListPainter::AlignmentOfFormat(format), alignment);
  }
}

TEST(ColorListPaintRules, RowHeightIsTheTextHeightPlusOnePointTwoMillimetres) {
  EXPECT_EQ(CColorListCtrl::RowHeightFor(16, 96), 20);  // 16 + 4.535
  EXPECT_EQ(CColorListCtrl::RowHeightFor(13, 96), 17);
  EXPECT_EQ(CColorListCtrl::RowHeightFor(16, 144), 22);  // 16 + 6.803
}

// Of coinciding dividers the left one was taken, so a column dragged to width 0 could not be widened.
TEST(ColorListPaintRules, HeaderHitTests) {
  using Span = CColorListHeaderCtrl::Span;
  // Column 1 was dragged to width 0: its divider coincides with column 0's.
  const std::vector<Span> spans = {{0, 0, 20}, {1, 20, 0}, {2, 20, 30}, {4, 50, 40}};
  const int h = 24;
  struct Case {
    int x;
    int y;
    int divider;
    int title;
  };
  const Case cases[] = {
      {20, 12, 1, 0},  // coinciding edges: the rightmost, so column 1 can be widened again
      {18, 12, 1, 0}, {22, 12, 1, 2},  {23, 12, -1, 2},
      {49, 12, 2, 2}, {51, 12, 2, 4},  {20, 5, 1, 0},  // in the top third: no divider
      {90, 12, 4, 4}, {91, 12, 4, -1}, {120, 12, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    const int expectedDivider = c.y <= h / 3 - 2 ? -1 : c.divider;
    EXPECT_EQ(CColorListHeaderCtrl::DividerHit(spans, c.x, c.y, h), expectedDivider);
    EXPECT_EQ(CColorListHeaderCtrl::TitleHit(spans, c.x, c.y, 0), c.title);
  }
  EXPECT_EQ(CColorListHeaderCtrl::TitleHit(spans, 30, 10, 14), -1);  // style 2: above the titles
}

// --- pixels ------------------------------------------------------------------

struct PaintedGrid {
  QWidget parent;
  CExtendedColorListCtrl grid;
  PaintedGrid(int frozen, int rows) {
    parent.resize(420, 260);
    grid.SetFrozenColumns(frozen);
    grid.Create(&parent, QRect(0, 0, 420, 260));
    for (int c = 0; c < 4; ++c) grid.AddColumn(c, 80, LVCFMT_LEFT, CLT_TEXT, "t");
    grid.UpdateScrollRange(0);
    for (int r = 0; r < rows; ++r) grid.InsertItem(r, "x");
    parent.show();
  }
  CColorListCtrl* list() const { return grid.GetList(); }
  QImage Image() const { return list()->viewport()->grab().toImage(); }
  // A point inside cell (row, column), `dx` pixels left of the cell's right edge.
  QPoint Inside(int row, int column, int dx = 12) const {
    const int h = list()->RowHeight();
    return QPoint(list()->ColumnLeft(column) + list()->GetColumnWidth(column) - dx, row * h + h / 2);
  }
  void Select(int row) {
    list()->selectionModel()->select(list()->model()->index(row, 0),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(list()->GetSelectedCount(), 1);
  }
};

QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b); }

TEST(ColorListPixels, PlainPainterSelectsInBlueAndIgnoresCellColours) {
  PaintedGrid g(0, 3);
  g.list()->SetHighlightMode(CLH_CELL);  // the plain painter ignores it
  g.grid.SetCellBkColor(0, 1, RGB(0, 200, 0));
  g.grid.SetCellBkColor(2, 1, RGB(0, 200, 0));
  g.Select(2);
  const QImage img = g.Image();
  EXPECT_EQ(img.pixel(g.Inside(0, 1)), Rgb(255, 255, 255));  // row colour, not the cell's
  EXPECT_EQ(img.pixel(g.Inside(2, 1)), Rgb(0, 0, 255));
  EXPECT_EQ(img.pixel(g.Inside(2, 3)), Rgb(0, 0, 255));
}

TEST(ColorListPixels, FrozenPainterUsesCellColoursAndTheRedSelectionFill) {
  PaintedGrid g(1, 3);
  g.grid.SetCellBkColor(0, 2, RGB(0, 200, 0));
  g.grid.SetCellBkColor(1, 0, RGB(0, 0, 200));
  g.Select(1);
  const QImage img = g.Image();
  EXPECT_EQ(img.pixel(g.Inside(0, 2)), Rgb(0, 200, 0));
  EXPECT_EQ(img.pixel(g.Inside(1, 0)), Rgb(255, 0, 0));
  EXPECT_EQ(img.pixel(g.Inside(1, 3)), Rgb(255, 0, 0));

  g.list()->SetHighlightMode(CLH_CELL);
  const QImage cellMode = g.Image();
  EXPECT_EQ(cellMode.pixel(g.Inside(1, 0)), Rgb(0, 0, 200));  // own colours in cell mode
}

TEST(ColorListPixels, FrozenGridLinesAreGreyAlsoBelowTheLastRow) {
  PaintedGrid g(1, 2);
  const QImage img = g.Image();
  const int h = g.list()->RowHeight();
  const int x = g.list()->ColumnLeft(1) + g.list()->GetColumnWidth(1);  // right edge of column 1
  const QRgb grey = Rgb(0xB6, 0xB6, 0xB6);
  EXPECT_EQ(img.pixel(x, h / 2), grey);
  EXPECT_EQ(img.pixel(x, 5 * h + h / 2), grey);  // far below the two rows
  EXPECT_EQ(img.pixel(300, 4 * h), grey);        // a row line where no row is
  EXPECT_EQ(img.pixel(x - 10, 4 * h + h / 2), Rgb(255, 255, 255));

  // Horizontal scrolling moves the lines with the columns.
  g.grid.UpdateScrollRange(1);
  const QImage scrolled = g.Image();
  const int x2 = g.list()->ColumnLeft(2) + g.list()->GetColumnWidth(2);
  EXPECT_EQ(x2, 160);
  EXPECT_EQ(scrolled.pixel(x2, h / 2), grey);
}

TEST(ColorListPixels, CheckMarkPaintsLikeCheckBoxAndColumnZeroSkipsThem) {
  for (int frozen : {0, 1}) {
    SCOPED_TRACE(frozen);
    PaintedGrid g(frozen, 2);
    for (int r = 0; r < 2; ++r) {
      g.grid.SetCellKind(r, 1, CLK_CHECKBOX);
      g.grid.SetCellKind(r, 2, CLK_CHECKMARK);
      g.grid.SetCellFlag(r, 1, r);
      g.grid.SetCellFlag(r, 2, r);
    }
    const QImage img = g.Image();
    const int h = g.list()->RowHeight();
    for (int r = 0; r < 2; ++r) {
      const QRect box1(g.list()->ColumnLeft(1) + 3, r * h + 2, 74, h - 4);
      const QRect box2 = box1.translated(80, 0);
      EXPECT_EQ(img.copy(box1), img.copy(box2)) << "row " << r;
    }
    EXPECT_NE(img.copy(QRect(83, 2, 74, h - 4)), img.copy(QRect(83, h + 2, 74, h - 4)));  // checked differs
  }
  // A check box in column 0 of the plain painter is not painted.
  PaintedGrid plain(0, 1);
  plain.grid.SetCellKind(0, 0, CLK_CHECKBOX);
  plain.grid.SetCellKind(0, 1, CLK_CHECKBOX);
  const QImage img = plain.Image();
  const int h = plain.list()->RowHeight();
  const QImage col0 = img.copy(QRect(3, 2, 74, h - 4));
  QImage white(col0.size(), col0.format());
  white.fill(Qt::white);
  EXPECT_EQ(col0, white);
  EXPECT_NE(img.copy(QRect(83, 2, 74, h - 4)), white);
}

TEST(ColorListPixels, ButtonCellsShowOnlyWhileTheirFlagIsSet) {
  PaintedGrid g(0, 2);
  for (int r = 0; r < 2; ++r) {
    g.grid.SetCellKind(r, 3, CLK_BUTTON);
    g.grid.SetItemText(r, 3, "...");
  }
  g.grid.SetCellFlag(1, 3, 1);
  const QImage img = g.Image();
  const int h = g.list()->RowHeight();
  QImage white(QSize(70, h - 4), img.format());
  white.fill(Qt::white);
  EXPECT_EQ(img.copy(QRect(245, 2, 70, h - 4)), white);
  EXPECT_NE(img.copy(QRect(245, h + 2, 70, h - 4)), white);
}

TEST(ColorListPixels, ColourColumnsShowTheRowsColour) {
  PaintedGrid g(0, 2);
  g.list()->InsertColumn(4, 60, LVCFMT_LEFT, CLT_COLOR, "c");
  g.list()->GetRowInfo(0)->SetColumnColor(4, RGB(10, 20, 30));
  g.Select(1);
  const QImage img = g.Image();
  EXPECT_EQ(img.pixel(g.Inside(0, 4, 20)), Rgb(10, 20, 30));
  EXPECT_EQ(img.pixel(g.Inside(1, 4, 20)), Rgb(255, 255, 255));  // no colour: white swatch, also selected
}

// --- tips ----------------------------------------------------------------------

QString TipAt(CColorListCtrl* list, QPoint pos) {
  QHelpEvent help(QEvent::ToolTip, pos, list->viewport()->mapToGlobal(pos));
  QApplication::sendEvent(list->viewport(), &help);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// Tips used another layout than painting and clicks, and their row scan ran past the last row.
TEST(ColorListTips, TheTipShowsAtMost79CharactersOfTheCellUnderThePointer) {
  PaintedGrid g(1, 2);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.parent));
  std::string longText;
  for (int i = 0; i < 100; ++i) longText += static_cast<char>('a' + i % 26);
  g.grid.SetItemText(1, 1, longText.c_str());
  g.grid.SetItemText(0, 2, "second");
  g.grid.SetItemText(0, 3, "third");
  EXPECT_EQ(TipAt(g.list(), g.Inside(1, 1)).toStdString(), longText.substr(0, 79));
  EXPECT_EQ(g.grid.GetHoverText().GetLength(), 100);

  // After scrolling one column the pointer right of the frozen column is over column 2.
  g.grid.UpdateScrollRange(1);
  EXPECT_EQ(TipAt(g.list(), QPoint(100, g.list()->RowHeight() / 2)).toStdString(), "second");
  EXPECT_EQ(g.list()->GetHoverColumn(), 2);

  // Below the last row there is no cell and no tip.
  TipAt(g.list(), QPoint(100, g.list()->RowHeight() * 6));
  EXPECT_EQ(g.list()->GetHoverRow(), -1);
  QToolTip::hideText();
}

// --- header --------------------------------------------------------------------

struct HeaderGrid : PaintedGrid {
  HeaderGrid() : PaintedGrid(0, 3) {
    list()->SetColumnWidth(0, 20);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&parent));
  }
  QWidget* header() const { return list()->horizontalHeader()->viewport(); }
  int y() const { return header()->height() - 3; }
};

// Of coinciding dividers the left one was taken, so a column dragged to width 0 could not be widened.
TEST(ColorListHeader, DividerDragAppliesOnReleaseAndNeverGoesBelowZero) {
  HeaderGrid g;
  QTest::mousePress(g.header(), Qt::LeftButton, {}, QPoint(20, g.y()));
  QTest::mouseMove(g.header(), QPoint(0, g.y()));
  EXPECT_EQ(g.list()->GetColumnWidth(0), 20);
  QTest::mouseRelease(g.header(), Qt::LeftButton, {}, QPoint(-10, g.y()));
  EXPECT_EQ(g.list()->GetColumnWidth(0), 0);
  EXPECT_EQ(g.list()->horizontalHeader()->sectionSize(0), 0);
  // The zero-width column's divider is found again and widens it.
  QTest::mousePress(g.header(), Qt::LeftButton, {}, QPoint(0, g.y()));
  QTest::mouseRelease(g.header(), Qt::LeftButton, {}, QPoint(25, g.y()));
  EXPECT_EQ(g.list()->GetColumnWidth(0), 25);
  EXPECT_EQ(g.list()->GetColumnWidth(1), 80);
}

TEST(ColorListHeader, NoDragFromTheTopThird) {
  HeaderGrid g;
  QTest::mousePress(g.header(), Qt::LeftButton, {}, QPoint(20, 1));
  QTest::mouseRelease(g.header(), Qt::LeftButton, {}, QPoint(60, 1));
  EXPECT_EQ(g.list()->GetColumnWidth(0), 20);
}

TEST(ColorListHeader, TitleClickSortsOnlyWhenEnabled) {
  HeaderGrid g;
  const char* texts[] = {"b", "c", "a"};
  for (int r = 0; r < 3; ++r) g.grid.SetItemText(r, 1, texts[r]);
  g.grid.EnableHeaderSort(false);
  QTest::mouseClick(g.header(), Qt::LeftButton, {}, QPoint(60, g.y()));
  EXPECT_STREQ(g.grid.GetItemText(0, 1).c_str(), "b");
  EXPECT_EQ(g.list()->GetSortColumn(), -1);
  g.grid.EnableHeaderSort(true);
  QTest::mouseClick(g.header(), Qt::LeftButton, {}, QPoint(60, g.y()));
  EXPECT_STREQ(g.grid.GetItemText(0, 1).c_str(), "a");
  QTest::mouseClick(g.header(), Qt::LeftButton, {}, QPoint(60, g.y()));
  EXPECT_STREQ(g.grid.GetItemText(0, 1).c_str(), "c");
}

// A double-click on a divider also sorted the column.
TEST(ColorListHeader, DividerDoubleClickFitsTheColumnWithoutSorting) {
  HeaderGrid g;
  g.grid.SetItemText(1, 1, "a rather long text for this column");
  QTest::mouseDClick(g.header(), Qt::LeftButton, {}, QPoint(100, g.y()));
  const int fitted = g.list()->GetColumnWidth(1);
  EXPECT_GT(fitted, 120);
  EXPECT_EQ(g.list()->GetSortColumn(), -1);
}

TEST(ColorListHeader, RightClickOnATitleSendsColumnAndScreenPoint) {
  HeaderGrid g;
  QSignalSpy spy(&g.grid, &CExtendedColorListCtrl::HeaderRClick);
  QTest::mouseClick(g.header(), Qt::RightButton, {}, QPoint(300, g.y()));  // past the last column
  EXPECT_EQ(spy.count(), 0);
  QTest::mouseClick(g.header(), Qt::RightButton, {}, QPoint(150, g.y()));
  ASSERT_EQ(spy.count(), 1);
  const auto info = spy.at(0).at(0).value<CColorListHeaderRClickInfo>();
  EXPECT_EQ(info.column, 2);
  EXPECT_EQ(info.point, g.header()->mapToGlobal(QPoint(150, g.y())));
}

}  // namespace

namespace {

// Columns 1 and 2 form a group toggled by column 3; one frozen column.
struct GroupGrid : PaintedGrid {
  explicit GroupGrid(int style) : PaintedGrid(1, 2) {
    list()->InsertColumn(4, 80, LVCFMT_LEFT, CLT_TEXT, "t");
    list()->GetColumnInfo(1)->groupRole = 1;
    list()->GetColumnInfo(2)->groupRole = 5;
    list()->GetColumnInfo(3)->groupRole = 4;
    CColorListCtrlColumnInfo* titled = list()->GetColumnInfo(2);
    titled->groupTitleShown = 1;
    titled->groupSpan = 2;
    titled->groupDirection = 1;
    titled->groupTitle = "Group";
    list()->SubclassHeader(style);
    grid.UpdateScrollRange(0);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&parent));
  }
  QWidget* header() const { return list()->horizontalHeader()->viewport(); }
  int f() const { return header()->height() / 6; }
  void ClickAt(int x) { QTest::mouseClick(header(), Qt::LeftButton, {}, QPoint(x, std::max(f() - 3, 0))); }
  std::string Visible() const {
    std::string s;
    for (int c = 0; c < list()->GetColumnCount(); ++c)
      if (list()->IsColumnVisible(c)) s += std::to_string(c);
    return s;
  }
};

TEST(ColorListHeader, GroupToggleBoxCollapsesAndExpandsItsGroup) {
  GroupGrid g(CLHS_GROUPS);
  EXPECT_GT(g.header()->height(), 2 * g.list()->RowHeight());  // the tall header
  EXPECT_EQ(g.grid.GetScrollBar()->maximum(), 4);
  const int toggle = g.list()->ColumnLeft(3) + 40;
  g.ClickAt(toggle);
  EXPECT_TRUE(g.list()->IsColumnCollapsed(1));
  EXPECT_TRUE(g.list()->IsColumnCollapsed(2));
  EXPECT_EQ(g.Visible(), "034");
  EXPECT_EQ(g.grid.GetScrollBar()->maximum(), 2);
  g.ClickAt(g.list()->ColumnLeft(3) + 40);
  EXPECT_EQ(g.Visible(), "01234");
  EXPECT_EQ(g.grid.GetScrollBar()->maximum(), 4);
}

TEST(ColorListHeader, BoxesOverTheFrozenColumnsActOnEveryGroupInBothStyles) {
  for (int style : {CLHS_PLAIN, CLHS_GROUPS}) {
    SCOPED_TRACE(style);
    GroupGrid g(style);
    g.grid.EnableHeaderSort(true);
    g.ClickAt(50);  // collapse box: 40 + 6 .. 40 + 15
    EXPECT_EQ(g.Visible(), "034");
    g.ClickAt(50);  // already collapsed
    EXPECT_EQ(g.Visible(), "034");
    g.ClickAt(28);  // expand box: 40 - 16 .. 40 - 7
    EXPECT_EQ(g.Visible(), "01234");
    EXPECT_EQ(g.list()->GetSortColumn(), -1);  // the boxes never sort
  }
}

TEST(ColorListHeader, StyleTwoPaintsTheGroupDecorations) {
  GroupGrid g(CLHS_GROUPS);
  const QImage img = g.list()->horizontalHeader()->viewport()->grab().toImage();
  const int f = g.f();
  EXPECT_EQ(img.pixel(46, f - 7), qRgb(0, 0, 0));  // collapse box corner
  EXPECT_EQ(img.pixel(24, f + 1), qRgb(0, 0, 0));  // expand box corner
  const int centre = g.list()->ColumnLeft(3) + 40;
  EXPECT_EQ(img.pixel(centre - 5, f - 7), qRgb(0, 0, 0));                    // toggle box
  EXPECT_EQ(img.pixel(g.list()->ColumnLeft(2) + 40, f - 2), qRgb(0, 0, 0));  // member bracket
}

}  // namespace
