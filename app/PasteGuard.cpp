#include "app/PasteGuard.h"

#include <utility>

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace {

QString ClipboardText(QClipboard::Mode mode) {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? clipboard->text(mode) : QString();
}

// The Paste of a line edit's standard menu: named since Qt 6.5, known by
// Qt's own (translated) text before.
bool IsPasteAction(const QAction* action) {
  if (action->objectName() == QLatin1String("edit-paste")) return true;
  const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
  return action->objectName().isEmpty() && (action->text() == paste || action->text().startsWith(paste + u'\t'));
}

}  // namespace

CPasteGuard::CPasteGuard(TooLong tooLong, QObject* parent) : QObject(parent), tooLong_(std::move(tooLong)) {}

void CPasteGuard::Watch(QLineEdit* field) { field->installEventFilter(this); }

bool CPasteGuard::Refuses(QLineEdit* field, const QString& text) {
  // The pasted text replaces the selection.
  const qsizetype length = field->text().size() - field->selectedText().size() + text.size();
  if (length <= field->maxLength()) return false;
  if (tooLong_) tooLong_(field, text.size());
  return true;
}

void CPasteGuard::GuardMenu(QMenu* menu, QLineEdit* field) {
  for (QAction* action : menu->actions()) {
    if (!IsPasteAction(action)) continue;
    action->disconnect(field);
    connect(action, &QAction::triggered, field, [this, field] {
      if (!Refuses(field, ClipboardText(QClipboard::Clipboard))) field->paste();
    });
  }
}

bool CPasteGuard::eventFilter(QObject* watched, QEvent* event) {
  auto* field = qobject_cast<QLineEdit*>(watched);
  if (!field || field->isReadOnly()) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
      return static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste) &&
             Refuses(field, ClipboardText(QClipboard::Clipboard));
    case QEvent::MouseButtonRelease: {
      const QClipboard* clipboard = QGuiApplication::clipboard();
      return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton && clipboard &&
             clipboard->supportsSelection() && Refuses(field, ClipboardText(QClipboard::Selection));
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      if (!drop->mimeData() || !Refuses(field, drop->mimeData()->text())) return false;
      drop->ignore();
      return true;
    }
    case QEvent::ContextMenu: {
      // The field's own menu, its Paste checked.
      QMenu* menu = field->createStandardContextMenu();
      if (!menu) return false;
      GuardMenu(menu, field);
      menu->setAttribute(Qt::WA_DeleteOnClose);
      menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
      return true;
    }
    default:
      return false;
  }
}
