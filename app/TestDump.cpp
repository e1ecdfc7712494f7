#include "app/TestDump.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSocketNotifier>
#include <QTabBar>
#include <QTimer>
#include <QWindow>

#include "controls/ColorListCtrl.h"
#include "controls/QtText.h"

namespace {

int g_pipe[2] = {-1, -1};

void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
}

void PutRect(QJsonObject& o, const QRect& r) {
  o["x"] = r.x();
  o["y"] = r.y();
  o["w"] = r.width();
  o["h"] = r.height();
}

QRect GlobalRect(const QWidget* w, const QRect& local) { return QRect(w->mapToGlobal(local.topLeft()), local.size()); }

QJsonArray DescribeActions(const QWidget* owner, const QList<QAction*>& actions,
                           const std::function<QRect(QAction*)>& geometry) {
  QJsonArray list;
  for (QAction* a : actions) {
    if (a->isSeparator() || !a->isVisible()) continue;
    QJsonObject o;
    o["text"] = a->text();
    o["enabled"] = a->isEnabled();
    o["checkable"] = a->isCheckable();
    o["checked"] = a->isChecked();
    PutRect(o, GlobalRect(owner, geometry(a)));
    list.append(o);
  }
  return list;
}

QJsonArray DescribeCells(const QAbstractItemView* view) {
  QJsonArray cells;
  const QAbstractItemModel* model = view->model();
  if (!model) return cells;
  const auto* grid = qobject_cast<const CColorListCtrl*>(view);
  const int rows = std::min(model->rowCount(view->rootIndex()), 500);
  const int columns = std::min(model->columnCount(view->rootIndex()), 50);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const QModelIndex index = model->index(r, c, view->rootIndex());
      QJsonObject o;
      o["row"] = r;
      o["column"] = c;
      if (grid) {
        o["text"] = grid->GetItemDisplayText(r, c);
        o["kind"] = grid->GetCellKind(r, c);
        o["flag"] = grid->GetCellFlag(r, c);
      } else {
        o["text"] = index.data(Qt::DisplayRole).toString();
      }
      PutRect(o, GlobalRect(view->viewport(), view->visualRect(index)));
      cells.append(o);
    }
  return cells;
}

QJsonObject DescribeWidget(const QWidget* w, const QString& parentPath) {
  QJsonObject o;
  const QString path = parentPath.isEmpty() ? w->objectName() : parentPath + '/' + w->objectName();
  o["class"] = QString::fromLatin1(w->metaObject()->className());
  o["name"] = w->objectName();
  o["path"] = path;
  o["enabled"] = w->isEnabled();
  o["focus"] = w->hasFocus();
  PutRect(o, GlobalRect(w, w->rect()));
  if (w->isWindow()) {
    o["title"] = w->windowTitle();
    o["winId"] = QString::number(w->winId());
    o["modal"] = w->isModal();
    o["active"] = w->isActiveWindow();
  }
  if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
    o["text"] = b->text();
    o["checkable"] = b->isCheckable();
    o["checked"] = b->isChecked();
  } else if (const auto* l = qobject_cast<const QLabel*>(w)) {
    o["text"] = l->text();
  } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
    o["text"] = e->text();
    o["readOnly"] = e->isReadOnly();
  } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
    o["text"] = g->title();
  } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
    o["text"] = c->currentText();
    QJsonArray items;
    for (int i = 0; i < c->count(); ++i) items.append(c->itemText(i));
    o["items"] = items;
  } else if (const auto* t = qobject_cast<const QTabBar*>(w)) {
    QJsonArray tabs;
    for (int i = 0; i < t->count(); ++i) {
      QJsonObject tab;
      tab["text"] = t->tabText(i);
      PutRect(tab, GlobalRect(t, t->tabRect(i)));
      tabs.append(tab);
    }
    o["tabs"] = tabs;
  } else if (const auto* bar = qobject_cast<const QMenuBar*>(w)) {
    o["actions"] = DescribeActions(bar, bar->actions(), [bar](QAction* a) { return bar->actionGeometry(a); });
  } else if (const auto* menu = qobject_cast<const QMenu*>(w)) {
    o["text"] = menu->title();
    o["actions"] = DescribeActions(menu, menu->actions(), [menu](QAction* a) { return menu->actionGeometry(a); });
  } else if (const auto* view = qobject_cast<const QAbstractItemView*>(w)) {
    o["cells"] = DescribeCells(view);
  }
  QJsonArray children;
  for (const QObject* child : w->children()) {
    const auto* cw = qobject_cast<const QWidget*>(child);
    if (!cw || cw->isWindow() || !cw->isVisible()) continue;
    children.append(DescribeWidget(cw, path));
  }
  if (!children.isEmpty()) o["children"] = children;
  return o;
}

void WriteDump(const QString& path) {
  static int sequence = 0;
  const QByteArray text = DescribeWindows(++sequence);
  const QString temporary = path + QStringLiteral(".part");
  QFile file(temporary);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  file.write(text);
  file.close();
  ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData());
}

}  // namespace

QByteArray DescribeWindows(int sequence) {
  QJsonObject root;
  root["sequence"] = sequence;
  root["pid"] = static_cast<qint64>(::getpid());
  QJsonArray windows;
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible()) continue;
    windows.append(DescribeWidget(w, QString()));
  }
  root["windows"] = windows;
  if (const QWidget* a = QApplication::activeWindow()) root["activeWindow"] = a->objectName();
  if (const QWidget* m = QApplication::activeModalWidget()) root["modal"] = m->objectName();
  if (const QWidget* p = QApplication::activePopupWidget()) root["popup"] = p->objectName();
  if (const QWidget* f = QApplication::focusWidget()) root["focusWidget"] = f->objectName();
  // The pointer the whole application shows (a run's busy pointer).
  if (const QCursor* c = QApplication::overrideCursor()) root["overrideCursor"] = static_cast<int>(c->shape());
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

void InstallTestDump(const QString& path) {
  if (g_pipe[0] != -1 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGUSR1, &action, nullptr);
  auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, qApp, [path] {
    char buffer[64];
    while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
    WriteDump(path);
  });
  // The first description, once the event loop runs, tells that signals are heard.
  QTimer::singleShot(0, qApp, [path] { WriteDump(path); });
}
