#include "controls/EditListCtrl.h"

#include <algorithm>

#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include "controls/ColorListPainter.h"
#include "controls/InPlaceEditors.h"
#include "controls/ListLook.h"
#include "controls/QtText.h"
#include "controls/WinDefs.h"
#include "platform/NumberText.h"

namespace {

// Whether the left Ctrl key is down. Qt's modifiers do not tell the two Ctrl
// keys apart; the native key of each Ctrl press and release does (the keysym
// on X11, the scan code on Windows), so the application's key events are
// watched from the first list on.
class LeftCtrlWatch : public QObject {
 public:
  using QObject::QObject;
  static void Install() {
    static QPointer<LeftCtrlWatch> watch;
    if (!watch && qApp) {
      watch = new LeftCtrlWatch(qApp);
      qApp->installEventFilter(watch);
    }
  }
  static bool Down() { return down_; }

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
      const auto* key = static_cast<const QKeyEvent*>(event);
      if (key->key() == Qt::Key_Control && IsLeft(*key)) down_ = type == QEvent::KeyPress;
    } else if (type == QEvent::ApplicationDeactivate) {
      down_ = false;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static bool IsLeft(const QKeyEvent& key) {
    constexpr quint32 kXControlL = 0xffe3;  // X11 keysym Control_L
    constexpr quint32 kWinControl = 0x11;   // VK_CONTROL
    constexpr quint32 kWinLeftCtrlScan = 0x1d;
    if (key.nativeVirtualKey() == kXControlL) return true;
    return key.nativeVirtualKey() == kWinControl && key.nativeScanCode() == kWinLeftCtrlScan;
  }
  static inline bool down_ = false;
};

}  // namespace

CEditListCtrl::CEditListCtrl(QWidget* parent) : QTableWidget(parent) {
  LeftCtrlWatch::Install();
  SetReportListLook(this);
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &CEditListCtrl::ColumnClick);
}

CEditListCtrl::~CEditListCtrl() {
  // Editors that lose the focus while the list goes must not reach it.
  edit_ = nullptr;
  combo_ = nullptr;
  spin_ = nullptr;
  for (QObject* child : viewport()->children()) child->disconnect(this);
}

int CEditListCtrl::InsertEditColumn(int column, const char* title, int width, int format, int kind) {
  if (column < 0) return -1;
  const int at = std::min(column, columnCount());
  ++columnCount_;
  kinds_.push_back(kind);
  insertColumn(at);
  auto* header = new QTableWidgetItem(kx::QStringFromCp1251(title ? title : ""));
  header->setData(Qt::UserRole, format);
  setHorizontalHeaderItem(at, header);
  setColumnWidth(at, std::max(width, 0));
  return at;
}

void CEditListCtrl::DeleteAllRows() {
  EndOpenEdit(VK_ESCAPE);
  setRowCount(0);
  kinds_.clear();
  columnCount_ = 0;
}

bool CEditListCtrl::DeleteColumn(int column) {
  if (column < 0 || column >= columnCount()) return false;
  EndOpenEdit(VK_ESCAPE);
  removeColumn(column);
  return true;
}

int CEditListCtrl::GetColumnWidth(int column) const {
  return column >= 0 && column < columnCount() ? columnWidth(column) : 0;
}

CPlainString CEditListCtrl::GetColumnText(int column) const {
  const QTableWidgetItem* header = column >= 0 && column < columnCount() ? horizontalHeaderItem(column) : nullptr;
  return header ? kx::Cp1251FromQString(header->text()) : CPlainString("");
}

void CEditListCtrl::SetColumnText(int column, const char* title) {
  if (QTableWidgetItem* header = column >= 0 && column < columnCount() ? horizontalHeaderItem(column) : nullptr)
    header->setText(kx::QStringFromCp1251(title ? title : ""));
}

int CEditListCtrl::GetEditorKind(int column) const {
  return column >= 0 && column < static_cast<int>(kinds_.size()) ? kinds_[column] : ELK_NONE;
}

int CEditListCtrl::InsertItem(int row, const char* text) {
  if (row < 0) return -1;
  const int at = std::min(row, rowCount());
  if (edit_ || combo_) {
    if (editRow_ >= at) EndOpenEdit(ENDEDIT_FOCUSLOST);
  }
  insertRow(at);
  if (columnCount() > 0) SetItemText(at, 0, text);
  return at;
}

bool CEditListCtrl::SetItemText(int row, int column, const char* text) {
  if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return false;
  QTableWidgetItem* cell = item(row, column);
  if (!cell) {
    cell = new QTableWidgetItem();
    const QTableWidgetItem* header = horizontalHeaderItem(column);
    const int format = header ? header->data(Qt::UserRole).toInt() : 0;
    cell->setTextAlignment(CColorListPainter::AlignmentOfFormat(format) | Qt::AlignVCenter);
    setItem(row, column, cell);
  }
  cell->setText(kx::QStringFromCp1251(text ? text : ""));
  return true;
}

CPlainString CEditListCtrl::GetItemText(int row, int column) const {
  const QTableWidgetItem* cell = row >= 0 && column >= 0 ? item(row, column) : nullptr;
  return cell ? kx::Cp1251FromQString(cell->text()) : CPlainString("");
}

bool CEditListCtrl::DeleteAllItems() {
  EndOpenEdit(VK_ESCAPE);
  setRowCount(0);
  return true;
}

bool CEditListCtrl::SortItems() {
  if (sortColumn_ < 0 || sortColumn_ >= columnCount() || (sortType_ != 0 && sortType_ != 1)) return true;
  EndOpenEdit(ENDEDIT_FOCUSLOST);
  const int rows = rowCount();
  const int columns = columnCount();
  std::vector<std::vector<QTableWidgetItem*>> taken(rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) taken[r].push_back(takeItem(r, c));
  auto key = [&](const std::vector<QTableWidgetItem*>& row, int column) {
    return row[column] ? row[column]->text().left(255) : QString();
  };
  std::stable_sort(taken.begin(), taken.end(), [&](const auto& a, const auto& b) {
    if (sortType_ == 0) {
      const QByteArray x = kx::Cp1251FromQString(key(a, sortColumn_)).c_str();
      const QByteArray y = kx::Cp1251FromQString(key(b, sortColumn_)).c_str();
      return sortAscending_ ? x < y : y < x;
    }
    const QDateTime x = a[0] ? a[0]->data(Qt::UserRole).toDateTime() : QDateTime();
    const QDateTime y = b[0] ? b[0]->data(Qt::UserRole).toDateTime() : QDateTime();
    const qint64 d = x.msecsTo(y);  // positive: x is earlier
    if (std::llabs(d) < 500) return false;
    return sortAscending_ ? d > 0 : d < 0;
  });
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (taken[r][c]) setItem(r, c, taken[r][c]);
  return true;
}

void CEditListCtrl::CloseEditors() {
  QWidget* open[] = {edit_, combo_, spin_};
  edit_ = nullptr;
  combo_ = nullptr;
  spin_ = nullptr;
  for (QWidget* w : open) {
    if (!w) continue;
    if (w->hasFocus()) setFocus(Qt::OtherFocusReason);
    w->hide();
    w->deleteLater();
  }
}

void CEditListCtrl::EndOpenEdit(int reason) {
  while (edit_ || combo_) OnEndCellEdit(reason);
  CloseEditors();
}

void CEditListCtrl::OnEndCellEdit(int reason) {
  const bool commit = reason == VK_RETURN || reason == ENDEDIT_FOCUSLOST;
  CPlainString text;
  if (edit_) {
    text = kx::Cp1251FromQString(edit_->text());
  } else if (combo_) {
    text = kx::Cp1251FromQString(combo_->currentText());
  } else {
    return;
  }
  // Marked closed before destroyed, so the focus loss this causes finds nothing open.
  CloseEditors();
  if (!commit || editRow_ >= rowCount() || editColumn_ >= columnCount()) return;
  newText_ = text;
  SetItemText(editRow_, editColumn_, text.c_str());
  if (std::string_view(newText_.c_str()) != std::string_view(oldText_.c_str())) {
    change_.row = editRow_;
    change_.column = editColumn_;
    change_.oldText = oldText_;
    change_.newText = newText_;
    emit CellChanged(change_);
  }
}

// Complexity: the hit cell and its band are worked out once and every editor
// kind opens on them; splitting would pass the whole cell around.
void CEditListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  if (rowCount() == 0) return;
  const QPoint pos = event->position().toPoint();
  const int row = rowAt(pos.y());
  if (row < 0) return;
  // The column: walk the edit columns from the row's left edge.
  const int left = -horizontalOffset();
  int column = -1;
  int x1 = left;
  for (int c = 0, edge = left; c < std::min(columnCount_, columnCount()); ++c) {
    const int w = isColumnHidden(c) ? 0 : columnWidth(c);
    if (edge + w > pos.x()) {
      column = c;
      x1 = edge;
      break;
    }
    edge += w;
  }
  if (column >= 0) {
    const int kind = GetEditorKind(column);
    const int x2 = x1 + columnWidth(column);
    const int top = rowViewportPosition(row);
    const int bottom = top + rowHeight(row);
    const CPlainString cellText = GetItemText(row, column);
    const QString qtext = kx::QStringFromCp1251(cellText);
    QStringList choices;
    int selected = 0;
    if (kind == ELK_DROPDOWN) {
      const QString title = kx::QStringFromCp1251(GetColumnText(column)).left(18);
      const int number = kx::TextToInt(cellText.View());
      if (title == QLatin1String("EQ") || title == QLatin1String("UGC")) {
        choices << kx::QStringFromCp1251(u8"ДА"_cp) << kx::QStringFromCp1251(u8"НЕ"_cp);
      } else if ((number >= 1 && number <= 9) || column == 4) {
        for (int i = 1; i <= 9; ++i) choices << QString::number(i);
        if (number >= 1 && number <= 9) selected = number - 1;
      }
    }
    const bool opens = (kind == ELK_TEXT && !edit_) || (kind == ELK_YEAR && !spin_) ||
                       (kind == ELK_DROPDOWN && !combo_ && !choices.isEmpty());
    if (opens) {
      EndOpenEdit(ENDEDIT_FOCUSLOST);  // one editor at a time
      editRow_ = row;
      editColumn_ = column;
      oldText_ = cellText;
      if (kind == ELK_TEXT || kind == ELK_YEAR) {
        edit_ = new CEditNew(viewport());
        CEditNew* e = edit_;
        connect(e, &CEditNew::EndCellEdit, this, [this, e](int reason) {
          if (e == edit_) OnEndCellEdit(reason);
        });
        e->setText(qtext);
        if (kind == ELK_YEAR) {
          e->setGeometry(QRect(QPoint(x1, top), QPoint(x2 - 12 - 1, bottom - 1)));
          spin_ = new CSpinButtonCtrlNew(viewport(), e);
          spin_->setGeometry(QRect(QPoint(x2 - 12, top), QPoint(x2 - 1, bottom - 1)));
          spin_->SetRange(1900, 2100);
          spin_->SetPos(kx::TextToInt(cellText.View()));
          spin_->show();
        } else {
          e->setGeometry(QRect(QPoint(x1, top), QPoint(x2 - 1, bottom - 1)));
        }
        e->show();
        e->setFocus(Qt::OtherFocusReason);
        e->selectAll();
      } else {
        combo_ = new CComboBoxNew(viewport());
        CComboBoxNew* c = combo_;
        connect(c, &CComboBoxNew::EndCellEdit, this, [this, c](int reason) {
          if (c == combo_) OnEndCellEdit(reason);
        });
        c->addItems(choices);
        c->setCurrentIndex(selected);
        c->setGeometry(QRect(QPoint(x1, top), QPoint(x2 + 10 - 1, bottom - 1)));
        c->show();
        c->setFocus(Qt::OtherFocusReason);
      }
    }
  }
  QTableWidget::mouseDoubleClickEvent(event);
}

void CEditListCtrl::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_A && (event->modifiers() & Qt::ControlModifier)) {
    // Only with the left Ctrl key; the view's own Ctrl+A would select with either.
    if (LeftCtrlWatch::Down() && rowCount() > 0) {
      selectAll();
      scrollToItem(item(rowCount() - 1, 0));
      if (!item(rowCount() - 1, 0)) scrollToBottom();
    }
    event->accept();
    return;
  }
  QTableWidget::keyPressEvent(event);
}

void CEditListCtrl::scrollContentsBy(int dx, int dy) {
  EndOpenEdit(ENDEDIT_FOCUSLOST);
  QTableWidget::scrollContentsBy(dx, dy);
}
