#include "controls/InPlaceEditors.h"

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/WinDefs.h"
#include "platform/NumberText.h"

namespace {

bool IsEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

// An Enter or Escape press stops at the editor: true when it was one.
bool SwallowEndKey(QKeyEvent* e) {
  if (!IsEnter(e) && e->key() != Qt::Key_Escape) return false;
  e->accept();
  return true;
}

// The reason an Enter or Escape release ends an edit with, the release then
// accepted; 0 for other keys.
int TakeEndReason(QKeyEvent* e) {
  if (e->isAutoRepeat()) return 0;
  int reason = 0;
  if (IsEnter(e))
    reason = VK_RETURN;
  else if (e->key() == Qt::Key_Escape)
    reason = VK_ESCAPE;
  if (reason) e->accept();
  return reason;
}

// A pop-up of the widget's own (a drop-down list, a calendar, a context
// menu) takes the focus without ending the edit.
bool EndsEdit(const QFocusEvent* e) { return e->reason() != Qt::PopupFocusReason; }

}  // namespace

// --- text editor --------------------------------------------------------------

CEditNew::CEditNew(QWidget* parent) : QLineEdit(parent) { setFont(parent->font()); }

void CEditNew::keyPressEvent(QKeyEvent* event) {
  if (!SwallowEndKey(event)) QLineEdit::keyPressEvent(event);
}

void CEditNew::keyReleaseEvent(QKeyEvent* event) {
  QLineEdit::keyReleaseEvent(event);
  if (const int reason = TakeEndReason(event)) emit EndCellEdit(reason);
}

void CEditNew::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (EndsEdit(event)) emit EndCellEdit(ENDEDIT_FOCUSLOST);
}

// --- drop-down ----------------------------------------------------------------

CComboBoxNew::CComboBoxNew(QWidget* parent) : QComboBox(parent) {
  setFont(parent->font());
  setEditable(false);
}

void CComboBoxNew::keyPressEvent(QKeyEvent* event) {
  if (!SwallowEndKey(event)) QComboBox::keyPressEvent(event);
}

void CComboBoxNew::keyReleaseEvent(QKeyEvent* event) {
  QComboBox::keyReleaseEvent(event);
  if (const int reason = TakeEndReason(event)) emit EndCellEdit(reason);
}

void CComboBoxNew::focusOutEvent(QFocusEvent* event) {
  QComboBox::focusOutEvent(event);
  if (EndsEdit(event)) emit EndCellEdit(ENDEDIT_FOCUSLOST);
}

// --- up-down ------------------------------------------------------------------

CSpinButtonCtrlNew::CSpinButtonCtrlNew(QWidget* parent, QLineEdit* buddy) : QWidget(parent), buddy_(buddy) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  up_ = new QToolButton(this);
  down_ = new QToolButton(this);
  for (QToolButton* b : {up_, down_}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(b);
  }
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  connect(up_, &QToolButton::clicked, this, [this] { StepBy(1); });
  connect(down_, &QToolButton::clicked, this, [this] { StepBy(-1); });
}

void CSpinButtonCtrlNew::SetRange(int low, int high) {
  low_ = std::min(low, high);
  high_ = std::max(low, high);
}

void CSpinButtonCtrlNew::SetPos(int pos) {
  pos_ = std::clamp(pos, low_, high_);
  if (buddy_) buddy_->setText(QString::number(pos_));
}

void CSpinButtonCtrlNew::StepBy(int steps) {
  // The buddy's number is the position the arrows start from.
  if (buddy_) {
    const QByteArray text = buddy_->text().toLatin1();
    long long value = 0;
    if (kx::ParseInteger(std::string_view(text.constData(), text.size()), &value) > 0)
      pos_ = static_cast<int>(std::clamp<long long>(value, low_, high_));
  }
  SetPos(pos_ + steps);
}

// --- date editor --------------------------------------------------------------

CDateTimeCtrlNew::CDateTimeCtrlNew(QWidget* parent) : QDateEdit(parent) {
  setFont(parent->font());
  setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
  setCalendarPopup(true);
}

void CDateTimeCtrlNew::keyPressEvent(QKeyEvent* event) {
  if (!SwallowEndKey(event)) QDateEdit::keyPressEvent(event);
}

void CDateTimeCtrlNew::keyReleaseEvent(QKeyEvent* event) {
  QDateEdit::keyReleaseEvent(event);
  if (const int reason = TakeEndReason(event)) emit EndCellEdit(reason);
}

void CDateTimeCtrlNew::focusOutEvent(QFocusEvent* event) {
  QDateEdit::focusOutEvent(event);
  if (EndsEdit(event)) emit EndCellEdit(ENDEDIT_FOCUSLOST);
}

// --- pop-up pickers -----------------------------------------------------------

void WatchFocusLeaving(QWidget* popup, const std::function<void()>& left) {
  QObject::connect(qApp, &QApplication::focusChanged, popup, [popup, left](QWidget* old, QWidget* now) {
    if (!old || (old != popup && !popup->isAncestorOf(old))) return;
    if (now && (now == popup || popup->isAncestorOf(now))) return;
    if (QApplication::activePopupWidget()) return;  // the calendar's own menus
    left();
  });
}

CDatePickerMonthCalCtrl::CDatePickerMonthCalCtrl(QWidget* parent) : QCalendarWidget(parent) {
  setGridVisible(false);
  setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
}

CDatePickerWnd::CDatePickerWnd(QWidget* parent) : QWidget(parent) {
  calendar_ = new CDatePickerMonthCalCtrl(this);
  calendar_->move(0, 0);
  calendar_->resize(calendar_->minimumSizeHint().expandedTo(calendar_->sizeHint()));
  resize(calendar_->size());
  connect(calendar_, &QCalendarWidget::clicked, this,
          [this](QDate d) { emit DatePicked(d.day(), d.month(), d.year()); });
  connect(calendar_, &QCalendarWidget::activated, this,
          [this](QDate d) { emit DatePicked(d.day(), d.month(), d.year()); });
  WatchFocusLeaving(this, [this] { emit FocusLeft(); });
}

QRect CDatePickerWnd::Place(const QSize& client, int x1, int x2, int top, int bottom, const QSize& size) {
  const int w = size.width();
  const int h = size.height();
  // Right and bottom edges excluded, as a point-in-rectangle test does.
  auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < client.width() && y < client.height(); };
  auto fits = [&](int l, int t) {
    return inside(l, t) && inside(l + w, t) && inside(l, t + h) && inside(l + w, t + h);
  };
  const QPoint candidates[] = {{x1, bottom}, {x2 - w, bottom}, {x1, top - h + 1}, {x2 - w, top - h + 1}};
  for (const QPoint& c : candidates)
    if (fits(c.x(), c.y())) return QRect(c, size);
  return QRect(candidates[0], size);
}

CListPickerCtrl::CListPickerCtrl(QWidget* parent) : QListWidget(parent) {
  setFont(parent->font());
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setUniformItemSizes(true);
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem*) { emit EntryPicked(); });
  WatchFocusLeaving(this, [this] { emit FocusLeft(); });
}
