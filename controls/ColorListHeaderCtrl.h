// The colour grid's header: titles painted over the grid's frozen layout,
// its own divider drag (applied on release), a double-click on a divider that
// fits the column to its contents, a title click that sorts the grid, a
// right-click on a title reported to the owner, and the boxes that collapse
// and expand column groups.
#pragma once

#include <vector>

#include <QHeaderView>

class QPainter;

class CColorListCtrl;

class CColorListHeaderCtrl : public QHeaderView {
  Q_OBJECT

 public:
  explicit CColorListHeaderCtrl(CColorListCtrl* grid);

  void SetFrozenColumns(int count) { frozenColumns_ = count; }
  void SetFirstScrollColumn(int count) { firstScrollColumn_ = count; }
  void SetStyle(int style) { style_ = style; }
  int GetStyle() const { return style_; }
  bool IsDragging() const { return dragging_; }

  // A visible column as the header lays it out.
  struct Span {
    int column;
    int left;
    int width;
  };
  // The divider under (x, y) in a header of height h: the right edge within
  // 2 pixels of x, the nearest one, and of coinciding edges the rightmost; -1 when none.
  static int DividerHit(const std::vector<Span>& spans, int x, int y, int h);
  // The title under (x, y): the first span holding x, edges included, when y
  // lies at or below the top limit; -1 when none.
  static int TitleHit(const std::vector<Span>& spans, int x, int y, int topLimit);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  std::vector<Span> VisibleSpans() const;
  void PaintGroups(QPainter& painter, const std::vector<Span>& spans);
  int TitleTopLimit() const;
  int FrozenWidth() const;
  // Collapses or expands the group before toggle column n; true when it changed.
  bool ToggleGroupBefore(int n, bool expand);
  int GroupBoxHit(const QPoint& point) const;

  CColorListCtrl* grid_;
  int frozenColumns_ = 0;
  int firstScrollColumn_ = 0;
  bool buttonDown_ = false;
  QPoint downPoint_;
  int dragColumn_ = 0;
  bool dragging_ = false;
  bool afterDividerDoubleClick_ = false;  // the release that ends a double-click sorts nothing
  int style_ = 1;
};
