// The in-place editors and pop-up pickers the grids open over a cell. An
// editor ends its edit by EndCellEdit: VK_RETURN (13) on the release of Enter,
// VK_ESCAPE (27) on the release of Escape, ENDEDIT_FOCUSLOST (1225) when it
// loses the focus. Enter and Escape presses stop at the editor, so no
// dialog's default or cancel button reacts to them.
#pragma once

#include <functional>

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QRect>
#include <QSize>
#include <QWidget>

class QToolButton;

class CEditNew : public QLineEdit {
  Q_OBJECT

 public:
  explicit CEditNew(QWidget* parent);

 signals:
  void EndCellEdit(int reason);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

class CComboBoxNew : public QComboBox {
  Q_OBJECT

 public:
  explicit CComboBoxNew(QWidget* parent);

 signals:
  void EndCellEdit(int reason);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

// An up-down control beside a buddy text editor: the arrows step the
// integer in the buddy within the range and write it back as "%d".
class CSpinButtonCtrlNew : public QWidget {
  Q_OBJECT

 public:
  CSpinButtonCtrlNew(QWidget* parent, QLineEdit* buddy);

  void SetRange(int low, int high);
  // Sets the position (clamped to the range) and shows it in the buddy.
  void SetPos(int pos);
  int GetPos() const { return pos_; }
  void StepBy(int steps);

 private:
  QLineEdit* buddy_;
  QToolButton* up_;
  QToolButton* down_;
  int low_ = 0;
  int high_ = 100;
  int pos_ = 0;
};

class CDateTimeCtrlNew : public QDateEdit {
  Q_OBJECT

 public:
  explicit CDateTimeCtrlNew(QWidget* parent);

 signals:
  void EndCellEdit(int reason);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

class CDatePickerMonthCalCtrl : public QCalendarWidget {
  Q_OBJECT

 public:
  explicit CDatePickerMonthCalCtrl(QWidget* parent);
};

// A window holding a month calendar, sized to it. It reports a picked date
// and closes itself when the focus leaves it.
class CDatePickerWnd : public QWidget {
  Q_OBJECT

 public:
  explicit CDatePickerWnd(QWidget* parent);
  CDatePickerMonthCalCtrl* Calendar() const { return calendar_; }

  // Where a picker of `size` goes beside cell X1..X2, T..B in a client area
  // of `client` size: below left-aligned, below right-aligned, above
  // left-aligned, above right-aligned, the first that fits; else the first.
  static QRect Place(const QSize& client, int x1, int x2, int top, int bottom, const QSize& size);

 signals:
  void DatePicked(int day, int month, int year);
  void FocusLeft();

 private:
  CDatePickerMonthCalCtrl* calendar_;
};

// A one-column list pop-up of choices; a click picks an entry.
class CListPickerCtrl : public QListWidget {
  Q_OBJECT

 public:
  explicit CListPickerCtrl(QWidget* parent);

 signals:
  void EntryPicked();
  void FocusLeft();
};

// Watches the focus for a pop-up: FocusLeft when it moves to a widget outside it.
void WatchFocusLeaving(QWidget* popup, const std::function<void()>& left);
