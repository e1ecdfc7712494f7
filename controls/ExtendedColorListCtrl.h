// The window dialogs place on their forms to get a colour grid: it holds the
// grid, adds a horizontal scroll bar of its own when leading columns are
// frozen, forwards the grid's interface and passes the grid's notices on as
// its own signals, with itself as the window.
#pragma once

#include <QPoint>
#include <QWidget>

#include "controls/ColorListCtrl.h"

class QScrollBar;

// Carried by HeaderRClick: the column and the release point on the screen.
struct CColorListHeaderRClickInfo {
  int column = -1;
  QPoint point;
};
Q_DECLARE_METATYPE(CColorListHeaderRClickInfo)

// Carried by ItemChanged: a row's selection (LVIS_SELECTED) or focus
// (LVIS_FOCUSED) state changed.
struct CColorListItemChangeInfo {
  QWidget* window = nullptr;
  int row = -1;
  unsigned oldState = 0;
  unsigned newState = 0;
};
Q_DECLARE_METATYPE(CColorListItemChangeInfo)

class CExtendedColorListCtrl : public QWidget {
  Q_OBJECT

 public:
  explicit CExtendedColorListCtrl(QWidget* parent = nullptr);
  ~CExtendedColorListCtrl() override;

  // Set before Create: with frozen columns the container has its own bar.
  void SetFrozenColumns(int count);
  int GetFrozenColumns() const { return frozenColumns_; }
  // Places the container as a visible child and decides on the scroll bar.
  bool Create(QWidget* parent, const QRect& rect);

  CColorListCtrl* GetList() const { return grid_; }
  // The container's own bar; null without frozen columns.
  QScrollBar* GetScrollBar() const { return bar_; }

  int AddColumn(int column, int width, int format, int type, const char* title);
  int GetItemCount() const { return grid_->GetItemCount(); }
  CPlainString GetItemText(int row, int column) const { return grid_->GetItemText(row, column); }
  bool SetItemText(int row, int column, const char* text) { return grid_->SetItemText(row, column, text); }
  void SetColumnText(int column, const char* title) { grid_->SetColumnText(column, title); }
  // Text of the cell under the pointer at the last tooltip request.
  CPlainString GetHoverText() const { return grid_->GetHoverText(); }
  int SetFirstColumnWidths(int width0, int width1, int width2);
  // Sets the bar's range to the unfrozen, uncollapsed columns and its position.
  void UpdateScrollRange(int position);
  // The same, keeping the bar's position.
  void UpdateScrollRange();
  void Redraw();

  int DeleteAllItems() { return grid_->DeleteAllItems(); }
  int DeleteItem(int row) { return grid_->DeleteItem(row); }
  int DeleteSelectedItem(int row) { return grid_->DeleteSelectedItem(row); }
  void* GetRowObject(int row) const { return grid_->GetRowObject(row); }
  int SetRowObject(int row, void* object) { return grid_->SetRowObject(row, object); }
  int GetSelectedItem(int n) const { return grid_->GetSelectedItem(n); }
  int GetSelectedCount() const { return grid_->GetSelectedCount(); }
  int InsertItem(int row, const char* text) { return grid_->InsertItem(row, text); }
  void SetCellKind(int row, int column, int kind) { grid_->SetCellKind(row, column, kind); }
  void SetCellBkColor(int row, int column, COLORREF c) { grid_->SetCellBkColor(row, column, c); }
  void SetCellTextColor(int row, int column, COLORREF c) { grid_->SetCellTextColor(row, column, c); }
  void SetCellFlag(int row, int column, int flag) { grid_->SetCellFlag(row, column, flag); }
  void SetCellFlagIfPresent(int row, int column, bool flag) { grid_->SetCellFlagIfPresent(row, column, flag); }
  void SetCellExtra(int row, int column, bool extra) { grid_->SetCellExtra(row, column, extra); }
  void SetItemTextColored(int row, int column, const char* text, COLORREF textColor, COLORREF background) {
    grid_->SetItemTextColored(row, column, text, textColor, background);
  }
  void SetHighlightMode(int mode) { grid_->SetHighlightMode(mode); }
  void EnableHeaderSort(bool enable) { grid_->EnableHeaderSort(enable); }
  void SetHeaderFont(int height, int weight, const char* face) { grid_->SetHeaderFont(height, weight, face); }
  void EnableEditing(int enable) { grid_->EnableEditing(enable & 0xFF); }

 signals:
  void CellChanged(const CColorListCtrlChangeInfo& info);
  void LButtonDown();
  void ItemChanged(const CColorListItemChangeInfo& info);
  void ItemChangedDone();
  void HeaderRClick(const CColorListHeaderRClickInfo& info);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayoutChildren();

  CColorListCtrl* grid_ = nullptr;
  QScrollBar* bar_ = nullptr;
  int frozenColumns_ = 0;
};
