#include "controls/ColorListCtrl.h"

#include <algorithm>
#include <cmath>

#include <QAbstractTableModel>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include "controls/ColorListHeaderCtrl.h"
#include "controls/ColorListPainter.h"
#include "controls/ListLook.h"
#include "controls/QtText.h"
#include "platform/Cp1251.h"
#include "platform/NumberText.h"

// ---------------------------------------------------------------------------
// Row records

bool CColorListCtrlRowInfo::GetColumnColor(int column, COLORREF* color) const {
  if (column < 0 || column >= static_cast<int>(slots_.size()) || !slots_[column].hasColor) return false;
  *color = slots_[column].color;
  return true;
}

void CColorListCtrlRowInfo::SetColumnColor(int column, COLORREF color) {
  if (column < 0 || column >= static_cast<int>(slots_.size())) return;
  slots_[column].hasColor = true;
  slots_[column].color = color;
}

const CColorListChoiceList* CColorListCtrlRowInfo::GetChoices(int column) const {
  if (column < 0 || column >= static_cast<int>(slots_.size())) return nullptr;
  return slots_[column].choices.get();
}

CColorListCtrlCellInfo* CColorListCtrlRowInfo::FindCell(int column) const {
  if (column < 0 || column >= static_cast<int>(slots_.size())) return nullptr;
  return slots_[column].cell.get();
}

int CColorListCtrlRowInfo::CellRecordCount() const {
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.cell != nullptr; }));
}

// ---------------------------------------------------------------------------
// The model behind the view: rows and columns with their records.

namespace {

// A cell's text as shown: path columns hold UTF-8, the others the code page.
QString ShownText(const CColorListCtrlColumnInfo* info, const CPlainString& text) {
  if (info && info->paths) return QString::fromUtf8(text.View().data(), static_cast<qsizetype>(text.View().size()));
  return kx::QStringFromCp1251(text);
}

}  // namespace

class CColorListModel : public QAbstractTableModel {
 public:
  struct Column {
    CColorListCtrlColumnInfo info;
    int format = LVCFMT_LEFT;
    int width = 0;
    CPlainString title;
    bool colorColumn = false;
    std::unique_ptr<CColorListChoiceList> choices;
  };

  explicit CColorListModel(QObject* parent) : QAbstractTableModel(parent) {}

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(columns.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const CColorListCtrlRowInfo& row = *rows[index.row()];
    if (role == Qt::DisplayRole) return ShownText(&columns[index.column()].info, row.slots_[index.column()].text);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(AlignmentOf(columns[index.column()].format));
    return {};
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns.size())) return {};
    if (role == Qt::DisplayRole) return kx::QStringFromCp1251(columns[section].title);
    return {};
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return index.isValid() ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : Qt::NoItemFlags;
  }

  static Qt::Alignment AlignmentOf(int format) {
    if (format == LVCFMT_RIGHT || format == (LVCFMT_RIGHT | HDF_STRING)) return Qt::AlignRight | Qt::AlignTop;
    if (format == LVCFMT_CENTER) return Qt::AlignHCenter | Qt::AlignTop;
    return Qt::AlignLeft | Qt::AlignTop;
  }

  void InsertColumnAt(int at, Column column) {
    beginInsertColumns(QModelIndex(), at, at);
    columns.insert(columns.begin() + at, std::move(column));
    for (auto& row : rows) row->slots_.insert(row->slots_.begin() + at, CColorListCtrlRowInfo::Slot());
    endInsertColumns();
  }

  void InsertRowAt(int at, std::unique_ptr<CColorListCtrlRowInfo> row) {
    beginInsertRows(QModelIndex(), at, at);
    rows.insert(rows.begin() + at, std::move(row));
    endInsertRows();
  }

  void RemoveRowAt(int at) {
    beginRemoveRows(QModelIndex(), at, at);
    rows.erase(rows.begin() + at);
    endRemoveRows();
  }

  void RemoveAllRows() {
    if (rows.empty()) return;
    beginRemoveRows(QModelIndex(), 0, static_cast<int>(rows.size()) - 1);
    rows.clear();
    endRemoveRows();
  }

  void CellChanged(int row, int column) {
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i);
  }
  void TitleChanged(int column) { emit headerDataChanged(Qt::Horizontal, column, column); }

  // Reorders the rows by `less` (a strict weak order), keeping equal rows in
  // their order; selections and other persistent indexes follow their rows.
  template <class Less>
  void StableSort(Less less) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i]->sortIndex = static_cast<int>(i);
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return less(*a, *b); });
    std::vector<int> newRowOf(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) newRowOf[rows[i]->sortIndex] = static_cast<int>(i);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from) to.append(index(newRowOf[i.row()], i.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
  }

  std::vector<std::unique_ptr<CColorListCtrlRowInfo>> rows;
  std::vector<Column> columns;
};

// ---------------------------------------------------------------------------
// Typed comparison

namespace {

int CompareNoCase1251(const char* a, const char* b) {
  const auto* x = reinterpret_cast<const unsigned char*>(a);
  const auto* y = reinterpret_cast<const unsigned char*>(b);
  for (;; ++x, ++y) {
    const int cx = kx::Cp1251ToLower(*x);
    const int cy = kx::Cp1251ToLower(*y);
    if (cx != cy) return cx < cy ? -1 : 1;
    if (cx == 0) return 0;
  }
}

// A day.month.year text as a day number; false when it is not a calendar date.
bool DateDayNumber(const char* text, long long* day) {
  const std::string_view s(text);
  const std::size_t first = s.find('.');
  const std::size_t last = s.rfind('.');
  const std::string_view dayText = first == std::string_view::npos ? s : s.substr(0, first);
  const std::size_t monthAt = first == std::string_view::npos ? 0 : first + 1;
  const std::string_view monthText = s.substr(std::min(monthAt, s.size()), 2);
  const std::string_view yearText = last == std::string_view::npos ? s : s.substr(last + 1);
  const int d = kx::TextToInt(dayText);
  const int m = kx::TextToInt(monthText);
  const int y = kx::TextToInt(yearText);
  if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  const int monthDays = kDays[m - 1] + (m == 2 && leap ? 1 : 0);
  if (d > monthDays) return false;
  // Days since a fixed epoch (civil-from-days inverse).
  const int yy = m <= 2 ? y - 1 : y;
  const int era = yy / 400;
  const int yoe = yy - era * 400;
  const int mp = (m + 9) % 12;
  const int doy = (153 * mp + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  *day = static_cast<long long>(era) * 146097 + doe;
  return true;
}

template <class T>
int CompareValues(T a, T b, int direction) {
  const int r = a < b ? -1 : (b < a ? 1 : 0);
  return direction == 1 ? r : -r;
}

// The comparison the sort uses: as CompareCellTexts, but a total preorder for
// dates (empty texts first, then texts that are no date, then dates in order).
int CompareForSort(const char* a, const char* b, int type, int direction) {
  if (type != CLT_DATE) return CompareCellTexts(a, b, type, direction);
  auto rank = [](const char* t, long long* day) {
    if (*t == 0) return 0;
    return DateDayNumber(t, day) ? 2 : 1;
  };
  long long da = 0;
  long long db = 0;
  const int ra = rank(a, &da);
  const int rb = rank(b, &db);
  if (ra != rb) return CompareValues(ra, rb, direction);
  return ra == 2 ? CompareValues(da, db, direction) : 0;
}

}  // namespace

int CompareCellTexts(const char* a, const char* b, int type, int direction) {
  if (!a) a = "";
  if (!b) b = "";
  switch (type) {
    case CLT_TEXT: {
      const int r = CompareNoCase1251(a, b);
      return direction == 2 ? -r : r;
    }
    case CLT_REAL:
      return CompareValues(kx::TextToDouble(a), kx::TextToDouble(b), direction);
    case CLT_INTEGER:
      return CompareValues(kx::TextToInt(a), kx::TextToInt(b), direction);
    case CLT_DATE: {
      const bool ea = *a == 0;
      const bool eb = *b == 0;
      if (ea && eb) return 0;
      if (ea != eb) return CompareValues(ea ? 0 : 1, ea ? 1 : 0, direction);
      long long da = 0;
      long long db = 0;
      if (!DateDayNumber(a, &da) || !DateDayNumber(b, &db)) return 0;
      return CompareValues(da, db, direction);
    }
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------
// The grid

CColorListCtrl::CColorListCtrl(QWidget* parent) : QTableView(parent) {
  model_ = new CColorListModel(this);
  header_ = new CColorListHeaderCtrl(this);
  setHorizontalHeader(header_);
  setModel(model_);
  setItemDelegate(new CColorListPainter(this));
  SetReportListLook(this);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(0);
  UpdateRowHeight();
  ConnectSelection();
  // With frozen columns only the container's bar scrolls sideways.
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (frozenColumns_ > 0 && value != 0) horizontalScrollBar()->setValue(0);
  });
}

CColorListCtrl::~CColorListCtrl() {
  // Editors that lose the focus while the view goes must not reach it.
  edit_ = nullptr;
  combo_ = nullptr;
  spin_ = nullptr;
  dateEdit_ = nullptr;
  datePicker_ = nullptr;
  listPicker_ = nullptr;
  for (QObject* child : viewport()->children()) child->disconnect(this);
}

void CColorListCtrl::ConnectSelection() {
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected, const QItemSelection& deselected) {
            auto report = [this](const QItemSelection& sel, unsigned from, unsigned to) {
              std::vector<int> rowsSeen;
              for (const QItemSelectionRange& r : sel)
                for (int row = r.top(); row <= r.bottom(); ++row) rowsSeen.push_back(row);
              std::sort(rowsSeen.begin(), rowsSeen.end());
              rowsSeen.erase(std::unique(rowsSeen.begin(), rowsSeen.end()), rowsSeen.end());
              for (int row : rowsSeen) emit ItemChanged(row, from, to);
            };
            report(deselected, LVIS_SELECTED, 0);
            report(selected, 0, LVIS_SELECTED);
          });
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current, const QModelIndex& previous) {
            if (previous.isValid()) emit ItemChanged(previous.row(), LVIS_FOCUSED, 0);
            if (current.isValid()) emit ItemChanged(current.row(), 0, LVIS_FOCUSED);
          });
}

int CColorListCtrl::RowHeightFor(int textHeight, double dotsPerInchY) {
  return static_cast<int>(textHeight + 1.2 * dotsPerInchY / 25.4);
}

void CColorListCtrl::UpdateRowHeight() {
  const QFontMetrics fm(font());
  const double dpi = logicalDpiY();
  pixelsPerMm_ = dpi / 25.4;
  // The extent of "hg" is the font's cell height.
  verticalHeader()->setDefaultSectionSize(RowHeightFor(fm.height(), dpi));
}

void CColorListCtrl::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  if (event->type() == QEvent::FontChange) UpdateRowHeight();
}

// --- columns ---------------------------------------------------------------

int CColorListCtrl::InsertColumn(int column, int width, int format, int type, const char* title) {
  if (column < 0) return -1;
  const int at = std::min(column, GetColumnCount());
  CColorListModel::Column c;
  c.info.type = type;
  c.format = format;
  c.width = std::max(width, 0);
  c.title = CPlainString(title ? title : "");
  c.colorColumn = type == CLT_COLOR;
  model_->InsertColumnAt(at, std::move(c));
  ApplyColumnLayout();
  return at;
}

int CColorListCtrl::GetColumnCount() const { return static_cast<int>(model_->columns.size()); }

int CColorListCtrl::GetColumnWidth(int column) const {
  if (column < 0 || column >= GetColumnCount()) return 0;
  return model_->columns[column].width;
}

void CColorListCtrl::SetColumnWidth(int column, int width) {
  if (column < 0 || column >= GetColumnCount()) return;
  EndOpenEdit(ENDEDIT_FOCUSLOST);
  model_->columns[column].width = std::max(width, 0);
  header_->resizeSection(column, model_->columns[column].width);
  viewport()->update();
}

int CColorListCtrl::GetColumnFormat(int column) const {
  if (column < 0 || column >= GetColumnCount()) return LVCFMT_LEFT;
  return model_->columns[column].format;
}

CPlainString CColorListCtrl::GetColumnText(int column) const {
  if (column < 0 || column >= GetColumnCount()) return CPlainString("");
  return model_->columns[column].title;
}

void CColorListCtrl::SetColumnText(int column, const char* title) {
  if (column < 0 || column >= GetColumnCount()) return;
  model_->columns[column].title = CPlainString(title ? title : "");
  model_->TitleChanged(column);
}

int CColorListCtrl::GetColumnType(int column) const {
  if (column < 0 || column >= GetColumnCount()) return 0;
  return model_->columns[column].info.type;
}

bool CColorListCtrl::IsColumnCollapsed(int column) const {
  if (column < 0 || column >= GetColumnCount()) return false;
  return model_->columns[column].info.collapsed;
}

void CColorListCtrl::SetColumnCollapsed(int column, bool collapsed) {
  if (column < 0 || column >= GetColumnCount()) return;
  model_->columns[column].info.collapsed = collapsed;
  ApplyColumnLayout();
}

CColorListCtrlColumnInfo* CColorListCtrl::GetColumnInfo(int column) const {
  if (column < 0 || column >= GetColumnCount()) return nullptr;
  return &model_->columns[column].info;
}

// --- rows ------------------------------------------------------------------

int CColorListCtrl::InsertItem(int row, const char* text) {
  if (row < 0) return -1;
  const int at = std::min(row, GetItemCount());
  auto info = std::make_unique<CColorListCtrlRowInfo>();
  info->background = defaultBackground_;
  info->textColor = defaultText_;
  info->slots_.resize(model_->columns.size());
  if (!info->slots_.empty()) info->slots_[0].text = CPlainString(text ? text : "");
  model_->InsertRowAt(at, std::move(info));
  if (focusRow_ >= at) ++focusRow_;
  RowsMoved(at, 1);
  return at;
}

int CColorListCtrl::DeleteItem(int row) {
  if (row < 0 || row >= GetItemCount()) return 0;
  if (IsEditOpen() && editRow_ == row) EndOpenEdit(VK_ESCAPE);  // the edited row goes: cancel
  model_->RemoveRowAt(row);
  RowsMoved(row + 1, -1);
  if (focusRow_ == row)
    focusRow_ = focusColumn_ = -1;
  else if (focusRow_ > row)
    --focusRow_;
  return 1;
}

int CColorListCtrl::DeleteAllItems() {
  EndOpenEdit(VK_ESCAPE);
  model_->RemoveAllRows();
  focusRow_ = focusColumn_ = -1;
  return 1;
}

int CColorListCtrl::DeleteSelectedItem(int row) {
  if (row < 0 || row >= GetItemCount() || !selectionModel()->isRowSelected(row, QModelIndex())) return 0;
  return DeleteItem(row);
}

int CColorListCtrl::GetItemCount() const { return static_cast<int>(model_->rows.size()); }

CPlainString CColorListCtrl::GetItemText(int row, int column) const {
  if (row < 0 || row >= GetItemCount() || column < 0 || column >= GetColumnCount()) return CPlainString("");
  return model_->rows[row]->slots_[column].text;
}

QString CColorListCtrl::GetItemDisplayText(int row, int column) const {
  return DisplayText(column, GetItemText(row, column));
}

QString CColorListCtrl::DisplayText(int column, const CPlainString& text) const {
  return ShownText(GetColumnInfo(column), text);
}

CPlainString CColorListCtrl::CellText(int column, const QString& text) const {
  const CColorListCtrlColumnInfo* info = GetColumnInfo(column);
  if (info && info->paths) return CPlainString(std::string_view(text.toStdString()));
  return kx::Cp1251FromQString(text);
}

bool CColorListCtrl::SetItemText(int row, int column, const char* text) {
  if (row < 0 || row >= GetItemCount() || column < 0 || column >= GetColumnCount()) return false;
  model_->rows[row]->slots_[column].text = CPlainString(text ? text : "");
  model_->CellChanged(row, column);
  return true;
}

void CColorListCtrl::RebuildSelection() {
  // The selection is read live from the view; nothing is cached.
}

int CColorListCtrl::GetSelectedItem(int n) const {
  if (n < 0) return -1;
  QModelIndexList rows = selectionModel()->selectedRows();
  if (n >= rows.size()) return -1;
  std::vector<int> list;
  list.reserve(rows.size());
  for (const QModelIndex& i : rows) list.push_back(i.row());
  std::sort(list.begin(), list.end());
  return list[n];
}

int CColorListCtrl::GetSelectedCount() const { return static_cast<int>(selectionModel()->selectedRows().size()); }

CColorListCtrlRowInfo* CColorListCtrl::GetRowInfo(int row) const {
  if (row < 0 || row >= GetItemCount()) return nullptr;
  return model_->rows[row].get();
}

void* CColorListCtrl::GetRowObject(int row) const {
  const CColorListCtrlRowInfo* info = GetRowInfo(row);
  return info ? info->object : nullptr;
}

int CColorListCtrl::SetRowObject(int row, void* object) {
  CColorListCtrlRowInfo* info = GetRowInfo(row);
  if (!info) return 0;
  info->object = object;
  return 1;
}

int CColorListCtrl::GetRowMark(int row) const {
  const CColorListCtrlRowInfo* info = GetRowInfo(row);
  return info ? info->mark : 0;
}

// --- cells -----------------------------------------------------------------

CColorListCtrlCellInfo* CColorListCtrl::GetCellInfo(CColorListCtrlRowInfo* info, int column) {
  if (!info || column < 0 || column >= static_cast<int>(info->slots_.size())) return nullptr;
  auto& cell = info->slots_[column].cell;
  if (!cell) cell = std::make_unique<CColorListCtrlCellInfo>();
  return cell.get();
}

CColorListCtrlCellInfo* CColorListCtrl::CellAt(int row, int column, bool create) {
  CColorListCtrlRowInfo* info = GetRowInfo(row);
  if (!info) return nullptr;
  return create ? GetCellInfo(info, column) : info->FindCell(column);
}

void CColorListCtrl::SetCellKind(int row, int column, int kind) {
  CColorListCtrlCellInfo* cell = CellAt(row, column, true);
  if (!cell) return;
  cell->kind = kind;
  cell->background = defaultBackground_;
  cell->textColor = defaultText_;
  if (kind == CLK_CHECKBOX || kind == CLK_CHECKMARK || kind == CLK_BUTTON) cell->flag = false;
  model_->CellChanged(row, column);
}

void CColorListCtrl::SetCellBkColor(int row, int column, COLORREF color) {
  if (CColorListCtrlCellInfo* cell = CellAt(row, column, true)) {
    cell->background = color;
    model_->CellChanged(row, column);
  }
}

void CColorListCtrl::SetCellTextColor(int row, int column, COLORREF color) {
  if (CColorListCtrlCellInfo* cell = CellAt(row, column, true)) {
    cell->textColor = color;
    model_->CellChanged(row, column);
  }
}

void CColorListCtrl::SetCellFlag(int row, int column, int flag) {
  if (CColorListCtrlCellInfo* cell = CellAt(row, column, true)) {
    cell->flag = flag != 0;
    model_->CellChanged(row, column);
  }
}

void CColorListCtrl::SetCellFlagIfPresent(int row, int column, bool flag) {
  if (CColorListCtrlCellInfo* cell = CellAt(row, column, true)) {
    cell->flag = flag;
    model_->CellChanged(row, column);
  }
}

void CColorListCtrl::SetCellExtra(int row, int column, bool extra) {
  if (CColorListCtrlCellInfo* cell = CellAt(row, column, true)) cell->extra = extra;
}

void CColorListCtrl::SetItemTextColored(int row, int column, const char* text, COLORREF textColor,
                                        COLORREF background) {
  CColorListCtrlCellInfo* cell = CellAt(row, column, true);
  if (!cell) return;
  cell->textColor = textColor;
  cell->background = background;
  SetItemText(row, column, text);
}

int CColorListCtrl::GetCellKind(int row, int column) const {
  const CColorListCtrlRowInfo* info = GetRowInfo(row);
  const CColorListCtrlCellInfo* cell = info ? info->FindCell(column) : nullptr;
  return cell ? cell->kind : CLK_TEXT;
}

bool CColorListCtrl::GetCellFlag(int row, int column) const {
  const CColorListCtrlRowInfo* info = GetRowInfo(row);
  const CColorListCtrlCellInfo* cell = info ? info->FindCell(column) : nullptr;
  return cell ? cell->flag : false;
}

COLORREF CColorListCtrl::GetCellBkColor(int row, int column) const {
  const CColorListCtrlRowInfo* info = GetRowInfo(row);
  if (!info) return defaultBackground_;
  const CColorListCtrlCellInfo* cell = info->FindCell(column);
  return cell ? cell->background : info->background;
}

COLORREF CColorListCtrl::GetCellTextColor(int row, int column) const {
  const CColorListCtrlRowInfo* info = GetRowInfo(row);
  if (!info) return defaultText_;
  const CColorListCtrlCellInfo* cell = info->FindCell(column);
  return cell ? cell->textColor : info->textColor;
}

void CColorListCtrl::SetColumnChoices(int column, const CColorListChoiceList& choices) {
  if (column < 0 || column >= GetColumnCount()) return;
  model_->columns[column].choices = std::make_unique<CColorListChoiceList>(choices);
}

void CColorListCtrl::SetRowChoices(int row, int column, const CColorListChoiceList& choices) {
  CColorListCtrlRowInfo* info = GetRowInfo(row);
  if (!info || column < 0 || column >= static_cast<int>(info->slots_.size())) return;
  info->slots_[column].choices = std::make_unique<CColorListChoiceList>(choices);
}

const CColorListChoiceList* CColorListCtrl::FindChoices(int row, int column) const {
  const CColorListCtrlRowInfo* info = GetRowInfo(row);
  if (!info || column < 0 || column >= GetColumnCount()) return nullptr;
  if (const CColorListChoiceList* own = info->GetChoices(column)) return own;
  return model_->columns[column].choices.get();
}

void CColorListCtrl::SetCellCallback(ColorListCellCallback callback, std::int64_t user) {
  cellCallback_ = std::move(callback);
  cellCallbackUser_ = user;
}

void CColorListCtrl::SetDialogs(CellDialogs* dialogs, int language) {
  dialogs_ = dialogs;
  dialogLanguage_ = language;
}

void CColorListCtrl::RefreshCell(int row, int column) { model_->CellChanged(row, column); }

void CColorListCtrl::ClearAllMarks() {
  for (auto& row : model_->rows) row->mark = 0;
}

// --- settings --------------------------------------------------------------

void CColorListCtrl::EnableEditing(int enable) { editingEnabled_ = enable; }

void CColorListCtrl::SetHighlightMode(int mode) {
  highlightMode_ = mode;
  viewport()->update();
}

void CColorListCtrl::EnableHeaderSort(bool enable) { headerSort_ = enable; }

void CColorListCtrl::SetDefaultColors(COLORREF background, COLORREF text) {
  defaultBackground_ = background;
  defaultText_ = text;
}

void CColorListCtrl::SetFrozenColumns(int count) {
  frozenColumns_ = count;
  header_->SetFrozenColumns(count);
  setHorizontalScrollBarPolicy(count > 0 ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  // Without frozen columns the list draws its own grid lines; with them the
  // frozen painter draws its own.
  setShowGrid(count <= 0);
  if (count > 0) horizontalScrollBar()->setValue(0);
  ApplyColumnLayout();
}

void CColorListCtrl::SetFirstScrollColumn(int count) {
  EndOpenEdit(ENDEDIT_FOCUSLOST);
  firstScrollColumn_ = count;
  header_->SetFirstScrollColumn(count);
  ApplyColumnLayout();
  viewport()->update();
}

int CColorListCtrl::CountScrollableColumns() const {
  int n = 0;
  for (int c = std::max(frozenColumns_, 0); c < GetColumnCount(); ++c)
    if (!model_->columns[c].info.collapsed) ++n;
  return n;
}

bool CColorListCtrl::IsColumnVisible(int column) const {
  if (column < 0 || column >= GetColumnCount()) return false;
  if (frozenColumns_ <= 0 || column < frozenColumns_) return true;
  if (model_->columns[column].info.collapsed) return false;
  int before = 0;
  for (int c = frozenColumns_; c < column; ++c)
    if (!model_->columns[c].info.collapsed) ++before;
  return before >= firstScrollColumn_;
}

void CColorListCtrl::ApplyColumnLayout() {
  for (int c = 0; c < GetColumnCount(); ++c) {
    const bool visible = IsColumnVisible(c);
    if (visible) {
      if (header_->isSectionHidden(c)) header_->showSection(c);
      if (header_->sectionSize(c) != model_->columns[c].width) header_->resizeSection(c, model_->columns[c].width);
    } else if (!header_->isSectionHidden(c)) {
      header_->hideSection(c);
    }
  }
}

void CColorListCtrl::SetHeaderFont(int height, int weight, const char* face) {
  QFont f = font();
  if (height != -9999) f.setPixelSize(std::max(std::abs(height), 1));
  if (weight != -9999) f.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
  if (face && *face) f.setFamily(kx::QStringFromCp1251(face));
  headerFont_ = f;
  hasHeaderFont_ = true;
  header_->setFont(headerFont_);
  header_->update();
}

void CColorListCtrl::SubclassHeader(int style) {
  headerStyle_ = style;
  header_->SetStyle(style);
  if (style == CLHS_GROUPS) {
    QFont f = font();
    f.setPixelSize(static_cast<int>(QFontInfo(font()).pixelSize() * 3.5));
    headerFont_ = f;
    hasHeaderFont_ = true;
    header_->setFont(headerFont_);
  }
}

// --- sorting ---------------------------------------------------------------

void CColorListCtrl::SortByColumn(int column) {
  if (!headerSort_ || column < 0 || column >= GetColumnCount()) return;
  EndOpenEdit(ENDEDIT_FOCUSLOST);
  sortDirection_ = (column == sortColumn_ && sortDirection_ == 1) ? 2 : 1;
  const std::vector<CColorListCtrlSortColInfo> keys{{column, sortDirection_}};
  sortColumn_ = column;
  bool sortable = false;
  for (const auto& k : keys) {
    const int type = GetColumnType(k.column);
    sortable = sortable || (type >= CLT_TEXT && type <= CLT_DATE);
  }
  if (!sortable) return;  // columns of no known type keep the rows as they are
  model_->StableSort([&](const CColorListCtrlRowInfo& a, const CColorListCtrlRowInfo& b) {
    for (const auto& k : keys) {
      const int r = CompareForSort(a.slots_[k.column].text.c_str(), b.slots_[k.column].text.c_str(),
                                   GetColumnType(k.column), k.direction);
      if (r != 0) return r < 0;
    }
    return false;
  });
}

// --- events ----------------------------------------------------------------

void CColorListCtrl::scrollContentsBy(int dx, int dy) {
  // An editor never stays over a row or column that scrolled away.
  EndOpenEdit(ENDEDIT_FOCUSLOST);
  QTableView::scrollContentsBy(dx, dy);
  if (dy != 0) emit VScrolled(this);
}

// --- painting and tips -------------------------------------------------------

int CColorListCtrl::RowHeight() const { return verticalHeader()->defaultSectionSize(); }

void CColorListCtrl::SetCheckBoxes(bool show) {
  checkBoxes_ = show;
  viewport()->update();
}

int CColorListCtrl::ColumnLeft(int column) const {
  if (column < 0 || column >= GetColumnCount() || header_->isSectionHidden(column)) return -1;
  return header_->sectionViewportPosition(column);
}

void CColorListCtrl::AutoSizeColumn(int column) {
  if (column < 0 || column >= GetColumnCount()) return;
  QFont bold = font();
  bold.setWeight(QFont::Bold);
  const QFontMetrics normal(font());
  const QFontMetrics heavy(bold);
  int widest = 0;
  for (int r = 0; r < GetItemCount(); ++r) {
    const bool isBold = frozenColumns_ > 0 && column < frozenColumns_ && model_->rows[r]->FindCell(column);
    const QString text = DisplayText(column, model_->rows[r]->slots_[column].text);
    widest = std::max(widest, (isBold ? heavy : normal).horizontalAdvance(text));
  }
  // Room for the painters' margins on both sides.
  SetColumnWidth(column, widest + 12 + (frozenColumns_ > 0 ? static_cast<int>(pixelsPerMm_) : 0));
}

CPlainString CColorListCtrl::GetHoverText() const { return GetItemText(hoverRow_, hoverColumn_); }

void CColorListCtrl::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  if (frozenColumns_ <= 0 || GetItemCount() == 0) return;
  QPainter painter(viewport());
  const QRect client = viewport()->rect();
  const int h = RowHeight();
  if (h <= 0) return;
  // Grid lines over the whole client area, also below the last row.
  painter.setPen(QPen(QColorFromColorRef(0xB6B6B6), 2));
  const int firstTop = rowViewportPosition(rowAt(0) < 0 ? 0 : rowAt(0));
  for (int y = firstTop % h; y <= client.bottom() + 1; y += h) painter.drawLine(0, y, client.right() + 1, y);
  for (int c = 0; c < GetColumnCount(); ++c) {
    const int left = ColumnLeft(c);
    if (left < 0) continue;
    const int x = left + GetColumnWidth(c);
    painter.drawLine(x, 0, x, client.bottom() + 1);
  }
  // The focus cell's frame in highlight mode 2.
  if (highlightMode_ == CLH_CELL && focusRow_ >= 0 && focusRow_ < GetItemCount()) {
    const int cl = ColumnLeft(focusColumn_);
    if (cl >= 0) {
      const int cr = cl + GetColumnWidth(focusColumn_);
      const int t = rowViewportPosition(focusRow_);
      const int b = t + h;
      painter.setPen(QPen(Qt::black, 2));
      const QPoint frame[] = {{cl + 2, t + 2}, {cr - 1, t + 2}, {cr - 1, b - 1}, {cl + 2, b - 1}, {cl + 2, t + 1}};
      painter.drawPolyline(frame, 5);
    }
  }
}

bool CColorListCtrl::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QTableView::viewportEvent(event);
  auto* help = static_cast<QHelpEvent*>(event);
  const QModelIndex index = indexAt(help->pos());
  if (!index.isValid()) {
    hoverRow_ = -1;
    hoverColumn_ = -1;
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  hoverRow_ = index.row();
  hoverColumn_ = index.column();
  // A tip holds at most 79 characters of the cell's text; a path is whole.
  const CColorListCtrlColumnInfo* info = GetColumnInfo(hoverColumn_);
  QString text = GetItemDisplayText(hoverRow_, hoverColumn_);
  if (!info || !info->paths) text = text.left(79);
  if (text.isEmpty()) {
    QToolTip::hideText();
  } else {
    QRect tool = visualRect(index);
    tool.setRight(std::min(tool.right(), viewport()->rect().right()));
    QToolTip::showText(help->globalPos(), text, viewport(), tool);
  }
  return true;
}
