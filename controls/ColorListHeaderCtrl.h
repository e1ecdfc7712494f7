// The colour grid's header: titles painted over the grid's frozen layout,
// its own divider drag, a title click that sorts the grid, and right-clicks
// reported to the owner.
#pragma once

#include <QHeaderView>

class CColorListCtrl;

class CColorListHeaderCtrl : public QHeaderView {
  Q_OBJECT

 public:
  explicit CColorListHeaderCtrl(CColorListCtrl* grid);

  void SetFrozenColumns(int count) { frozenColumns_ = count; }
  void SetFirstScrollColumn(int count) { firstScrollColumn_ = count; }
  void SetStyle(int style) { style_ = style; }
  int GetStyle() const { return style_; }

 private:
  CColorListCtrl* grid_;
  int frozenColumns_ = 0;
  int firstScrollColumn_ = 0;
  int style_ = 1;
};
