// The colour grid: an owner-drawn report list whose rows, columns and cells
// carry records of their own (cell kinds, flags, colours, row marks, owner
// objects, typed columns), with frozen leading columns, sorting by a header
// click and change notices to its owner.
//
// Texts given to and taken from the grid are code page 1251.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QFont>
#include <QMetaType>
#include <QPoint>
#include <QTableView>

#include "controls/CellDialogs.h"
#include "controls/WinDefs.h"
#include "platform/PlainString.h"

class CColorListHeaderCtrl;
class CColorListModel;
class CComboBoxNew;
class CDatePickerWnd;
class CDateTimeCtrlNew;
class CEditNew;
class CListPickerCtrl;
class CSpinButtonCtrlNew;

// What a cell shows and how a double-click or click edits it.
enum ColorListCellKind {
  CLK_TEXT = 0,         // plain text
  CLK_EDIT = 1,         // text editor
  CLK_DROPDOWN = 2,     // drop-down of the cell's choices
  CLK_NUMBER = 3,       // text editor with an up-down control, 0 to 3000
  CLK_COLOR = 4,        // colour dialog
  CLK_CHECKBOX = 5,     // check box, a click toggles it
  CLK_CHECKMARK = 6,    // check mark, a click reports it
  CLK_DATETIME = 7,     // date editor
  CLK_CALLBACK = 8,     // the owner's callback
  CLK_DATEPICKER = 9,   // month-calendar pop-up
  CLK_LISTPICKER = 10,  // list pop-up of the cell's choices
  CLK_BUTTON = 11,      // button (while the flag is set)
  CLK_FOLDER = 12,      // folder chooser
};

// Column types: how a column sorts. CLT_COLOR also paints colour swatches.
enum ColorListColumnType { CLT_TEXT = 1, CLT_REAL = 2, CLT_INTEGER = 3, CLT_DATE = 4, CLT_COLOR = 5 };

enum ColorListHighlightMode { CLH_ROW = 1, CLH_CELL = 2 };
enum ColorListHeaderStyle { CLHS_PLAIN = 1, CLHS_GROUPS = 2 };

// What a change notice reports.
enum ColorListChangeKind {
  CLC_TEXT = 1,       // an edit committed a different text (or a folder was chosen)
  CLC_COLOR = 2,      // a colour cell got another colour
  CLC_CHECKBOX = 3,   // a check box was clicked; flag = new state
  CLC_DATE = 4,       // a date was picked; day, month, year
  CLC_LISTPICK = 5,   // an entry of a list pop-up was clicked
  CLC_BUTTON = 6,     // a live button cell was clicked
  CLC_CHECKMARK = 7,  // a check-mark cell was clicked
};

struct CColorListCtrlCellInfo {
  int kind = CLK_TEXT;
  bool flag = false;
  COLORREF background = 0xFFFFFF;
  COLORREF textColor = 0x000000;
  bool extra = false;  // kept for the owner; the grid never reads it
};

struct CColorListChoice {
  CPlainString text;
  std::int64_t value = 0;
};
using CColorListChoiceList = std::vector<CColorListChoice>;

// One per row, owned by the grid. Column-keyed data lives in one slot per
// column, so it moves with its column when columns are inserted.
class CColorListCtrlRowInfo {
 public:
  int mark = 0;
  COLORREF background = 0xFFFFFF;
  COLORREF textColor = 0x000000;
  int sortIndex = -1;
  void* object = nullptr;  // the owner's; not owned

  // The colour of a colour cell or swatch; false when the row has none.
  bool GetColumnColor(int column, COLORREF* color) const;
  void SetColumnColor(int column, COLORREF color);
  const CColorListChoiceList* GetChoices(int column) const;
  // The cell's record, or null when it has none (or the column does not exist).
  CColorListCtrlCellInfo* FindCell(int column) const;
  // Number of cell records the row holds.
  int CellRecordCount() const;

 private:
  friend class CColorListModel;
  friend class CColorListCtrl;
  struct Slot {
    CPlainString text;
    std::unique_ptr<CColorListCtrlCellInfo> cell;
    bool hasColor = false;
    COLORREF color = 0;
    std::unique_ptr<CColorListChoiceList> choices;
  };
  std::vector<Slot> slots_;
};

struct CColorListCtrlColumnInfo {
  int type = CLT_TEXT;
  bool collapsed = false;
  int groupRole = -1;  // 1 or 5 group member, 4 toggle column, 3 inert box, -1 none
  CPlainString groupTitle;
  int groupSpan = 0;
  int groupDirection = 2;
  int groupTitleShown = -1;
  // The cells are file paths: a path too long for its cell loses part of its
  // folder, never of its file name, and the tip shows it whole. Their texts
  // are UTF-8, not the code page, so that every file name stays whole; the
  // editor and the change notices use the same form.
  bool paths = false;
};

// The record every change notice carries. Fields other than window, kind,
// row and column are set only by the kinds that report them.
struct CColorListCtrlChangeInfo {
  QWidget* window = nullptr;  // the grid, or its container once forwarded
  int kind = 0;
  int row = 0;
  int column = 0;
  CPlainString oldText;
  CPlainString newText;
  COLORREF oldColor = 0;
  COLORREF newColor = 0;
  int flag = 0;
  int day = 0;
  int month = 0;
  int year = 0;
  std::int64_t itemValue = -1;
};
Q_DECLARE_METATYPE(CColorListCtrlChangeInfo)

// One sort key: column and direction (1 ascending, 2 descending).
struct CColorListCtrlSortColInfo {
  int column = 0;
  int direction = 1;
};

// Typed comparison of two cell texts (code page 1251) for a column type and
// a direction (1 ascending, anything else descending): -1, 0 or 1.
int CompareCellTexts(const char* a, const char* b, int type, int direction);

// Kind-8 callback: row, column, the user value and the row record.
using ColorListCellCallback = std::function<void(int row, int column, std::int64_t user, CColorListCtrlRowInfo* info)>;

class CColorListCtrl : public QTableView {
  Q_OBJECT

 public:
  explicit CColorListCtrl(QWidget* parent = nullptr);
  ~CColorListCtrl() override;

  // Columns. InsertColumn returns the index the column got (-1 on failure).
  int InsertColumn(int column, int width, int format, int type, const char* title);
  int GetColumnCount() const;
  int GetColumnWidth(int column) const;
  void SetColumnWidth(int column, int width);
  int GetColumnFormat(int column) const;
  CPlainString GetColumnText(int column) const;
  void SetColumnText(int column, const char* title);
  int GetColumnType(int column) const;
  bool IsColumnCollapsed(int column) const;
  // Collapses or expands a column (a member of a column group).
  void SetColumnCollapsed(int column, bool collapsed);
  // The column's record (null out of range).
  CColorListCtrlColumnInfo* GetColumnInfo(int column) const;

  // Rows. InsertItem returns the new row's index (-1 on failure).
  int InsertItem(int row, const char* text);
  int DeleteItem(int row);
  int DeleteAllItems();
  int DeleteSelectedItem(int row);
  int GetItemCount() const;
  CPlainString GetItemText(int row, int column) const;
  bool SetItemText(int row, int column, const char* text);
  // A cell's text as the grid shows it, and a shown text as the column
  // holds it (UTF-8 in path columns, else the code page).
  QString GetItemDisplayText(int row, int column) const;
  QString DisplayText(int column, const CPlainString& text) const;
  CPlainString CellText(int column, const QString& text) const;

  // Selection, read live in row order.
  void RebuildSelection();
  int GetSelectedItem(int n) const;
  int GetSelectedCount() const;

  void* GetRowObject(int row) const;
  int SetRowObject(int row, void* object);
  CColorListCtrlRowInfo* GetRowInfo(int row) const;
  int GetRowMark(int row) const;

  // Cells. Setters create the cell's record when missing; out-of-range
  // indexes change nothing and getters then give neutral values.
  CColorListCtrlCellInfo* GetCellInfo(CColorListCtrlRowInfo* info, int column);
  void SetCellKind(int row, int column, int kind);
  void SetCellBkColor(int row, int column, COLORREF color);
  void SetCellTextColor(int row, int column, COLORREF color);
  void SetCellFlag(int row, int column, int flag);
  void SetCellFlagIfPresent(int row, int column, bool flag);
  void SetCellExtra(int row, int column, bool extra);
  void SetItemTextColored(int row, int column, const char* text, COLORREF textColor, COLORREF background);
  int GetCellKind(int row, int column) const;
  bool GetCellFlag(int row, int column) const;
  COLORREF GetCellBkColor(int row, int column) const;
  COLORREF GetCellTextColor(int row, int column) const;

  // Choice lists of drop-down and list pop-up cells (the row's before the grid's).
  void SetColumnChoices(int column, const CColorListChoiceList& choices);
  void SetRowChoices(int row, int column, const CColorListChoiceList& choices);
  const CColorListChoiceList* FindChoices(int row, int column) const;
  void SetCellCallback(ColorListCellCallback callback, std::int64_t user);
  // The dialogs of colour and folder cells, and the language of the folder
  // chooser (1 English); none by default, and such cells then open nothing.
  void SetDialogs(CellDialogs* dialogs, int language);

  // Settings.
  void EnableEditing(int enable);
  bool IsEditingEnabled() const { return editingEnabled_ != 0; }
  void SetHighlightMode(int mode);
  int GetHighlightMode() const { return highlightMode_; }
  void EnableHeaderSort(bool enable);
  bool IsHeaderSortEnabled() const { return headerSort_; }
  void SetSingleMark(bool single) { singleMark_ = single ? 1 : 0; }
  void SetDefaultColors(COLORREF background, COLORREF text);
  COLORREF GetSelectionFill() const { return selectionFill_; }

  // Frozen columns: the first `count` columns never scroll; the first
  // scrolled column hides that many visible unfrozen columns.
  void SetFrozenColumns(int count);
  int GetFrozenColumns() const { return frozenColumns_; }
  void SetFirstScrollColumn(int count);
  int GetFirstScrollColumn() const { return firstScrollColumn_; }
  // Number of unfrozen columns that are not collapsed.
  int CountScrollableColumns() const;
  // Whether a column shows in the frozen layout.
  bool IsColumnVisible(int column) const;

  void SetHeaderFont(int height, int weight, const char* face);
  void SubclassHeader(int style);
  int GetHeaderStyle() const { return headerStyle_; }
  CColorListHeaderCtrl* GetHeader() const { return header_; }

  // Sorting by a column: a second sort on the same column reverses it.
  void SortByColumn(int column);
  int GetSortColumn() const { return sortColumn_; }
  int GetSortDirection() const { return sortDirection_; }

  // In-place editing. EndOpenEdit commits the open editor for VK_RETURN and
  // ENDEDIT_FOCUSLOST, cancels it for any other reason, and closes an open
  // picker; the owner calls it before it reads cells, removes rows or opens a dialog.
  void EndOpenEdit(int reason);
  bool IsEditOpen() const;
  int GetEditRow() const { return editRow_; }
  int GetEditColumn() const { return editColumn_; }
  CEditNew* GetTextEditor() const { return edit_; }
  CComboBoxNew* GetDropDown() const { return combo_; }
  CSpinButtonCtrlNew* GetSpin() const { return spin_; }
  CDateTimeCtrlNew* GetDateEditor() const { return dateEdit_; }
  CDatePickerWnd* GetDatePicker() const { return datePicker_; }
  CListPickerCtrl* GetListPicker() const { return listPicker_; }

  // Row height for the current font: the "hg" text height plus 1.2 mm.
  static int RowHeightFor(int textHeight, double dotsPerInchY);
  int RowHeight() const;
  double PixelsPerMm() const { return pixelsPerMm_; }

  // Row marks: a mark box leads column 0 when the list shows check boxes;
  // with the single-mark setting marks behave like radio buttons.
  void SetCheckBoxes(bool show);
  bool HasCheckBoxes() const { return checkBoxes_; }
  bool IsSingleMark() const { return singleMark_ != 0; }

  // The focus cell of highlight mode 2 (-1, -1 when none).
  int GetFocusRow() const { return focusRow_; }
  int GetFocusColumn() const { return focusColumn_; }

  // The cell found by the last tooltip hit test, and its text.
  int GetHoverRow() const { return hoverRow_; }
  int GetHoverColumn() const { return hoverColumn_; }
  CPlainString GetHoverText() const;

  // Left edge of a visible column in the frozen layout (viewport coordinates), -1 when hidden.
  int ColumnLeft(int column) const;
  // Fits a column to its contents.
  void AutoSizeColumn(int column);

 signals:
  void CellChanged(const CColorListCtrlChangeInfo& info);
  void VScrolled(CColorListCtrl* grid);
  void LButtonDown();
  void ColumnTrack(int column, int width);
  void HeaderRClick(int column, QPoint screenPoint);
  void ItemChanged(int row, unsigned oldState, unsigned newState);
  // Column groups were collapsed or expanded from the header.
  void ColumnsCollapsed();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  friend class CColorListModel;
  void ApplyColumnLayout();
  void UpdateRowHeight();
  void ConnectSelection();
  CColorListCtrlCellInfo* CellAt(int row, int column, bool create);
  void OpenEditor(int row, int column, int x1, int x2);
  void OnEndCellEdit(int reason);
  void OnDatePicked(int day, int month, int year);
  void OnListPicked();
  void RefreshCell(int row, int column);
  void ClearAllMarks();
  void CloseSpin();
  void CloseDatePicker();
  void CloseListPicker();
  // Writes an editor's text into the edited cell and reports it when it
  // differs from the text before, with the entry's value when given.
  void CommitEditText(const CPlainString& text, const std::int64_t* itemValue);
  void DestroyEditor(QWidget* editor);
  void SendChange(int kind, int row, int column);
  // Rows from `from` on moved by `delta`: an open editor follows its row.
  void RowsMoved(int from, int delta);

  CColorListModel* model_ = nullptr;
  CColorListHeaderCtrl* header_ = nullptr;
  int headerStyle_ = CLHS_PLAIN;
  int singleMark_ = 0;
  bool checkBoxes_ = false;
  COLORREF defaultBackground_ = 0xFFFFFF;
  COLORREF defaultText_ = 0x000000;
  COLORREF selectionFill_ = 255;
  ColorListCellCallback cellCallback_;
  std::int64_t cellCallbackUser_ = 0;
  CellDialogs* dialogs_ = nullptr;
  int dialogLanguage_ = 1;
  int editingEnabled_ = 1;
  int frozenColumns_ = 0;
  int firstScrollColumn_ = 0;
  QFont headerFont_;
  bool hasHeaderFont_ = false;
  bool headerSort_ = true;
  int sortDirection_ = 1;
  int sortColumn_ = -1;
  double pixelsPerMm_ = 0;
  int highlightMode_ = CLH_ROW;
  int focusRow_ = -1;
  int focusColumn_ = -1;
  int hoverRow_ = -1;
  int hoverColumn_ = -1;

  CEditNew* edit_ = nullptr;
  CComboBoxNew* combo_ = nullptr;
  CSpinButtonCtrlNew* spin_ = nullptr;
  CDateTimeCtrlNew* dateEdit_ = nullptr;
  CDatePickerWnd* datePicker_ = nullptr;
  CListPickerCtrl* listPicker_ = nullptr;
  int editRow_ = 0;
  int editColumn_ = 0;
  CPlainString editOldText_;
  CPlainString editNewText_;
  CColorListCtrlChangeInfo change_;
  bool inDoubleClick_ = false;
};
