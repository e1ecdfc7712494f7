// A report list whose columns each carry an editor kind: none, free text, a
// drop-down of fixed choices, or a year with an up-down control. A
// double-click opens the column's editor over the cell; the committed text
// goes into the cell and is reported by CellChanged. Ctrl+A with the left
// Ctrl key selects every row; a click on a column title is reported by ColumnClick.
//
// Texts given to and taken from the list are code page 1251.
#pragma once

#include <vector>

#include <QMetaType>
#include <QTableWidget>

#include "controls/WinDefs.h"
#include "platform/PlainString.h"

class CComboBoxNew;
class CEditNew;
class CSpinButtonCtrlNew;

enum EditListColumnKind { ELK_NONE = 0, ELK_TEXT = 1, ELK_DROPDOWN = 2, ELK_YEAR = 3 };

struct CEditListCtrlChangeInfo {
  int row = 0;
  int column = 0;
  CPlainString oldText;
  CPlainString newText;
};
Q_DECLARE_METATYPE(CEditListCtrlChangeInfo)

class CEditListCtrl : public QTableWidget {
  Q_OBJECT

 public:
  explicit CEditListCtrl(QWidget* parent = nullptr);
  ~CEditListCtrl() override;

  // Adds a column (title, width, list-column format) with its editor kind;
  // returns the index it got.
  int InsertEditColumn(int column, const char* title, int width, int format, int kind);
  // Deletes every row and forgets the editor kinds; the caller then deletes
  // the columns and adds them again.
  void DeleteAllRows();
  bool DeleteColumn(int column);
  int GetColumnCount() const { return columnCount(); }
  int GetColumnWidth(int column) const;
  CPlainString GetColumnText(int column) const;
  void SetColumnText(int column, const char* title);
  int GetEditorKind(int column) const;

  int InsertItem(int row, const char* text);
  bool SetItemText(int row, int column, const char* text);
  CPlainString GetItemText(int row, int column) const;
  int GetItemCount() const { return rowCount(); }
  bool DeleteAllItems();

  // Sorts by the sort settings: type 0 the column's texts byte for byte,
  // type 1 the rows' dates (item data of column 0); true.
  virtual bool SortItems();

  // Commits (VK_RETURN, ENDEDIT_FOCUSLOST) or cancels the open editor.
  void EndOpenEdit(int reason);
  CEditNew* GetTextEditor() const { return edit_; }
  CComboBoxNew* GetDropDown() const { return combo_; }
  CSpinButtonCtrlNew* GetSpin() const { return spin_; }

 signals:
  void CellChanged(const CEditListCtrlChangeInfo& info);
  void ColumnClick(int column);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void OnEndCellEdit(int reason);
  void CloseEditors();

  bool sortAscending_ = false;
  int sortColumn_ = -1;
  int sortType_ = 0;
  CEditNew* edit_ = nullptr;
  CComboBoxNew* combo_ = nullptr;
  CSpinButtonCtrlNew* spin_ = nullptr;
  int editRow_ = 0;
  int editColumn_ = 0;
  int columnCount_ = 0;
  CPlainString oldText_;
  CPlainString newText_;
  std::vector<int> kinds_;
  CEditListCtrlChangeInfo change_;
};
