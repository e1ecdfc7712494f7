// The colour grid's clicks, in-place editors and pop-up pickers.
#include <algorithm>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>

#include "controls/ColorListCtrl.h"
#include "controls/InPlaceEditors.h"
#include "controls/QtText.h"
#include "platform/NumberText.h"

namespace {

CPlainString DateText(int day, int month, int year) {
  CPlainString text;
  text.Format("%02d.%02d.%04d", day, month, year);
  return text;
}

}  // namespace

bool CColorListCtrl::IsEditOpen() const { return edit_ || combo_ || spin_ || dateEdit_ || datePicker_ || listPicker_; }

void CColorListCtrl::SendChange(int kind, int row, int column) {
  change_.window = this;
  change_.kind = kind;
  change_.row = row;
  change_.column = column;
  emit CellChanged(change_);
}

void CColorListCtrl::DestroyEditor(QWidget* editor) {
  if (!editor) return;
  // Closed before destroyed: the focus loss that hiding causes finds nothing open.
  if (editor->isAncestorOf(QApplication::focusWidget()) || editor->hasFocus()) setFocus(Qt::OtherFocusReason);
  editor->hide();
  editor->deleteLater();
}

void CColorListCtrl::CloseSpin() {
  QWidget* s = spin_;
  spin_ = nullptr;
  DestroyEditor(s);
}

void CColorListCtrl::CloseDatePicker() {
  QWidget* p = datePicker_;
  datePicker_ = nullptr;
  DestroyEditor(p);
}

void CColorListCtrl::CloseListPicker() {
  QWidget* p = listPicker_;
  listPicker_ = nullptr;
  DestroyEditor(p);
}

void CColorListCtrl::EndOpenEdit(int reason) {
  while (edit_ || combo_ || dateEdit_) OnEndCellEdit(reason);
  if (spin_) CloseSpin();
  if (datePicker_) CloseDatePicker();
  if (listPicker_) CloseListPicker();
}

void CColorListCtrl::OnEndCellEdit(int reason) {
  const bool commit = reason == VK_RETURN || reason == ENDEDIT_FOCUSLOST;
  change_.window = this;
  if (edit_) {
    CEditNew* e = edit_;
    edit_ = nullptr;
    const CPlainString text = CellText(editColumn_, e->text());
    DestroyEditor(e);
    if (spin_) CloseSpin();
    if (commit) CommitEditText(text, nullptr);
  } else if (combo_) {
    CComboBoxNew* c = combo_;
    combo_ = nullptr;
    const int selected = c->currentIndex();
    const CPlainString text = selected >= 0 ? kx::Cp1251FromQString(c->itemText(selected)) : CPlainString("");
    const std::int64_t value = selected >= 0 ? c->itemData(selected).toLongLong() : -1;
    DestroyEditor(c);
    if (commit) CommitEditText(text, &value);
  } else if (dateEdit_) {
    CDateTimeCtrlNew* d = dateEdit_;
    dateEdit_ = nullptr;
    const QDate date = d->date();
    DestroyEditor(d);
    // An editor without a valid date cancels instead of writing "-1.-1.-001".
    if (commit && date.isValid()) CommitEditText(DateText(date.day(), date.month(), date.year()), nullptr);
  }
}

void CColorListCtrl::CommitEditText(const CPlainString& text, const std::int64_t* itemValue) {
  if (editRow_ >= GetItemCount()) return;
  editNewText_ = text;
  SetItemText(editRow_, editColumn_, editNewText_.c_str());
  if (std::string_view(editNewText_.c_str()) == std::string_view(editOldText_.c_str())) return;
  change_.oldText = editOldText_;
  change_.newText = editNewText_;
  if (itemValue) change_.itemValue = *itemValue;
  SendChange(CLC_TEXT, editRow_, editColumn_);
}

void CColorListCtrl::RowsMoved(int from, int delta) {
  if (!IsEditOpen() || editRow_ < from) return;
  editRow_ += delta;
  for (QWidget* w : std::initializer_list<QWidget*>{edit_, combo_, spin_, dateEdit_, datePicker_, listPicker_})
    if (w) w->move(w->x(), w->y() + delta * RowHeight());
}

void CColorListCtrl::OnDatePicked(int day, int month, int year) {
  if (!datePicker_) return;
  change_.day = day;
  change_.month = month;
  change_.year = year;
  // Reported before the cell's text changes.
  SendChange(CLC_DATE, editRow_, editColumn_);
  if (editRow_ < GetItemCount()) SetItemText(editRow_, editColumn_, DateText(day, month, year).c_str());
  if (datePicker_) CloseDatePicker();
}

void CColorListCtrl::OnListPicked() {
  if (!listPicker_) return;
  const QList<QListWidgetItem*> picked = listPicker_->selectedItems();
  if (!picked.isEmpty() && editRow_ < GetItemCount()) {
    editOldText_ = GetItemText(editRow_, editColumn_);
    editNewText_ = kx::Cp1251FromQString(picked.first()->text());
    SetItemText(editRow_, editColumn_, editNewText_.c_str());
    change_.oldText = editOldText_;
    change_.newText = editNewText_;
    CloseListPicker();
    SendChange(CLC_LISTPICK, editRow_, editColumn_);
    return;
  }
  CloseListPicker();
}

void CColorListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const int row = editingEnabled_ && GetItemCount() > 0 ? rowAt(pos.y()) : -2;
  if (row == -1) EndOpenEdit(ENDEDIT_FOCUSLOST);
  if (row >= 0) {
    // Frozen cells are never edited: the first visible unfrozen column whose
    // right edge lies right of the point is the cell's column.
    for (int c = std::max(frozenColumns_, 0); c < GetColumnCount(); ++c) {
      const int left = ColumnLeft(c);
      if (left < 0) continue;
      const int right = left + GetColumnWidth(c);
      if (pos.x() < right) {
        OpenEditor(row, c, left, right);
        break;
      }
    }
  }
  inDoubleClick_ = true;
  QTableView::mouseDoubleClickEvent(event);
  inDoubleClick_ = false;
}

// Complexity: a table of the cell kinds, each opening its editor on the same
// band, text and edit row; splitting would pass them all around.
void CColorListCtrl::OpenEditor(int row, int column, int x1, int x2) {
  CColorListCtrlRowInfo* info = GetRowInfo(row);
  const CColorListCtrlCellInfo* cell = info ? info->FindCell(column) : nullptr;
  if (!cell) return;
  const int kind = cell->kind;
  const CColorListChoiceList* choices = FindChoices(row, column);
  const bool opens = kind == CLK_EDIT || kind == CLK_NUMBER || kind == CLK_COLOR || kind == CLK_DATETIME ||
                     kind == CLK_DATEPICKER || kind == CLK_FOLDER || (kind == CLK_CALLBACK && cellCallback_) ||
                     ((kind == CLK_DROPDOWN || kind == CLK_LISTPICKER) && choices && !choices->empty());
  if (!opens) return;
  // Only one editor at a time: the open one ends first.
  EndOpenEdit(ENDEDIT_FOCUSLOST);
  if (row >= GetItemCount() || GetRowInfo(row) != info) return;  // the owner removed the row meanwhile

  const int top = rowViewportPosition(row);
  const int bottom = top + RowHeight();
  const QRect band(QPoint(x1, top), QPoint(x2 - 1, bottom - 1));
  const CPlainString text = GetItemText(row, column);
  const QString qtext = DisplayText(column, text);
  editRow_ = row;
  editColumn_ = column;

  switch (kind) {
    case CLK_EDIT:
    case CLK_NUMBER: {
      edit_ = new CEditNew(viewport());
      CEditNew* e = edit_;
      connect(e, &CEditNew::EndCellEdit, this, [this, e](int reason) {
        if (e == edit_) OnEndCellEdit(reason);
      });
      e->setText(qtext);
      editOldText_ = text;
      if (kind == CLK_NUMBER) {
        e->setGeometry(QRect(QPoint(x1, top), QPoint(x2 - 12 - 1, bottom - 1)));
        spin_ = new CSpinButtonCtrlNew(viewport(), e);
        spin_->setGeometry(QRect(QPoint(x2 - 12, top), QPoint(x2 - 1, bottom - 1)));
        spin_->SetRange(0, 3000);
        spin_->SetPos(kx::TextToInt(text.View()));
        spin_->show();
      } else {
        e->setGeometry(band);
      }
      e->show();
      e->setFocus(Qt::OtherFocusReason);
      e->selectAll();
      break;
    }
    case CLK_DROPDOWN: {
      combo_ = new CComboBoxNew(viewport());
      CComboBoxNew* c = combo_;
      connect(c, &CComboBoxNew::EndCellEdit, this, [this, c](int reason) {
        if (c == combo_) OnEndCellEdit(reason);
      });
      int selected = -1;
      for (const CColorListChoice& choice : *choices) {
        const QString entry = kx::QStringFromCp1251(choice.text);
        c->addItem(entry, QVariant::fromValue<qlonglong>(choice.value));
        if (selected < 0 && entry.startsWith(qtext, Qt::CaseInsensitive)) selected = c->count() - 1;
      }
      c->setCurrentIndex(selected);
      c->setGeometry(band);
      editOldText_ = text;
      c->show();
      c->setFocus(Qt::OtherFocusReason);
      break;
    }
    case CLK_COLOR: {
      // The dialog starts from the colour the cell shows.
      COLORREF old = 0xFFFFFF;
      const bool had = info->GetColumnColor(column, &old);
      COLORREF chosen = old;
      if (dialogs_ && dialogs_->ChooseColor(this, old, &chosen)) {
        if (GetRowInfo(row) != info) break;
        info->SetColumnColor(column, chosen);
        viewport()->repaint();
        if (!had || chosen != old) {
          change_.oldColor = old;
          change_.newColor = chosen;
          SendChange(CLC_COLOR, editRow_, editColumn_);
        }
      }
      break;
    }
    case CLK_DATETIME: {
      editOldText_ = text;
      dateEdit_ = new CDateTimeCtrlNew(viewport());
      CDateTimeCtrlNew* d = dateEdit_;
      connect(d, &CDateTimeCtrlNew::EndCellEdit, this, [this, d](int reason) {
        if (d == dateEdit_) OnEndCellEdit(reason);
      });
      // The editor starts from the cell's date, today when the text is no date.
      QDate date = QDate::fromString(qtext, QStringLiteral("d.M.yyyy"));
      if (!date.isValid()) date = QDate::currentDate();
      d->setDate(date);
      d->setGeometry(band);
      d->show();
      d->setFocus(Qt::OtherFocusReason);
      break;
    }
    case CLK_CALLBACK:
      cellCallback_(row, column, cellCallbackUser_, info);
      break;
    case CLK_DATEPICKER: {
      datePicker_ = new CDatePickerWnd(viewport());
      CDatePickerWnd* p = datePicker_;
      connect(p, &CDatePickerWnd::DatePicked, this, [this, p](int d, int m, int y) {
        if (p == datePicker_) OnDatePicked(d, m, y);
      });
      connect(p, &CDatePickerWnd::FocusLeft, this, [this, p] {
        if (p == datePicker_) CloseDatePicker();
      });
      p->setGeometry(CDatePickerWnd::Place(viewport()->size(), x1, x2, top, bottom, p->size()));
      p->show();
      p->raise();
      p->Calendar()->setFocus(Qt::OtherFocusReason);
      break;
    }
    case CLK_LISTPICKER: {
      listPicker_ = new CListPickerCtrl(viewport());
      CListPickerCtrl* l = listPicker_;
      connect(l, &CListPickerCtrl::EntryPicked, this, [this, l] {
        if (l == listPicker_) OnListPicked();
      });
      connect(l, &CListPickerCtrl::FocusLeft, this, [this, l] {
        if (l == listPicker_) CloseListPicker();
      });
      int widest = 0;
      for (const CColorListChoice& choice : *choices) {
        auto* item = new QListWidgetItem(kx::QStringFromCp1251(choice.text), l);
        item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(choice.value));
        widest = std::max(widest, l->fontMetrics().horizontalAdvance(item->text()) + 8);
      }
      const int rowHeight = std::max(l->sizeHintForRow(0), 1);
      const int width = std::max(widest, x2 - x1) + 1 + 2 * l->frameWidth();
      const int height = static_cast<int>(choices->size()) * rowHeight + 2 + 2 * l->frameWidth();
      l->setGeometry(x1, bottom, width, height);
      l->show();
      l->raise();
      l->setFocus(Qt::OtherFocusReason);
      break;
    }
    case CLK_FOLDER: {
      editOldText_ = text;
      const CPlainString folder = dialogs_ ? dialogs_->ChooseFolder(this, text, dialogLanguage_) : text;
      if (!folder.IsEmpty() && GetRowInfo(row) == info) {
        editNewText_ = folder;
        SetItemText(row, column, folder.c_str());
        change_.oldText = editOldText_;
        change_.newText = editNewText_;
        SendChange(CLC_TEXT, editRow_, editColumn_);
      }
      break;
    }
    default:
      break;
  }
}

void CColorListCtrl::mousePressEvent(QMouseEvent* event) {
  // A press that the platform turns into a double-click is handled as the double-click.
  if (inDoubleClick_ || event->button() != Qt::LeftButton || (event->flags() & Qt::MouseEventCreatedDoubleClick)) {
    QTableView::mousePressEvent(event);
    return;
  }
  const QPoint pos = event->position().toPoint();
  const int row = rowAt(pos.y());
  if (row < 0) {
    EndOpenEdit(ENDEDIT_FOCUSLOST);
  } else {
    if (!(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) focusRow_ = focusColumn_ = -1;
    // The cell under the pointer in the layout the grid paints.
    const int column = columnAt(pos.x());
    CColorListCtrlRowInfo* info = GetRowInfo(row);
    if (CColorListCtrlCellInfo* cell = info->FindCell(column)) {
      if (cell->kind == CLK_CHECKBOX) {
        cell->flag = !cell->flag;
        RefreshCell(row, column);
        change_.flag = cell->flag ? 1 : 0;
        SendChange(CLC_CHECKBOX, row, column);
      } else if (cell->kind == CLK_CHECKMARK) {
        change_.flag = cell->flag ? 1 : 0;
        SendChange(CLC_CHECKMARK, row, column);
      } else if (cell->kind == CLK_BUTTON && cell->flag) {
        change_.flag = 1;
        SendChange(CLC_BUTTON, row, column);
      }
    }
    // The mark square at the row's left edge toggles the row's mark.
    info = GetRowInfo(row);
    const int left = -horizontalOffset();
    if (info && pos.x() >= left && pos.x() < left + RowHeight()) {
      if (singleMark_) {
        ClearAllMarks();
        info->mark = 1;
      } else {
        info->mark = info->mark ? 0 : 1;
      }
      viewport()->repaint();
    }
    if (highlightMode_ == CLH_CELL && column >= 0 && GetRowInfo(row)) {
      focusRow_ = row;
      focusColumn_ = column;
      viewport()->update();
    }
  }
  QTableView::mousePressEvent(event);
  emit LButtonDown();
}
