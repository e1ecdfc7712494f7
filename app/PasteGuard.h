// Keeps out of a line edit a paste it cannot hold whole: Qt cuts a pasted
// text at the field's length without a word. Ctrl+V (Shift+Insert), the
// context menu's Paste, a drop and the middle button's selection paste are
// checked; a text too long is not pasted, and the guard's owner is told.
#pragma once

#include <functional>

#include <QObject>
#include <QString>

class QLineEdit;
class QMenu;

class CPasteGuard : public QObject {
 public:
  // Told of a refused paste: the field and the pasted text's length.
  using TooLong = std::function<void(QLineEdit* field, qsizetype length)>;
  CPasteGuard(TooLong tooLong, QObject* parent);

  void Watch(QLineEdit* field);
  // The Paste of the field's context menu goes through the check.
  void GuardMenu(QMenu* menu, QLineEdit* field);
  // True (and the owner told) when `text` pasted into the field would be cut.
  bool Refuses(QLineEdit* field, const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TooLong tooLong_;
};
