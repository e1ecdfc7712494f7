#include "app/MainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QLayout>
#include <QStatusTipEvent>
#include <QTimer>

#include "app/AppDialogs.h"
#include "controls/QtText.h"
#include "platform/NumberText.h"
#include "platform/Texts.h"
#include "session/AppState.h"

#ifndef KX_VERSION_TEXT
#define KX_VERSION_TEXT ""
#endif

// ---- version, prompts and tips ----

CPlainString FormatProgramVersion(std::string_view version, int mode) {
  if (version.empty()) return CPlainString("Unknown version");
  int parts[4] = {0, 0, 0, 0};
  std::size_t start = 0;
  for (int i = 0; i < 4 && start <= version.size(); ++i) {
    std::size_t dot = version.find('.', start);
    std::string_view piece =
        version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    long long value = 0;
    if (piece.empty() || kx::ParseInteger(piece, &value) != piece.size() || value < 0 || value > 65535)
      return CPlainString("Unknown version");
    parts[i] = static_cast<int>(value);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  CPlainString text;
  if (mode == 0)
    text.Format("%d.%d", parts[0], parts[1]);
  else
    text.Format("%d.%d.%d.%d", parts[0], parts[1], parts[2], parts[3]);
  return text;
}

CPlainString ProgramVersion(int mode) { return FormatProgramVersion(KX_VERSION_TEXT, mode); }

namespace {

struct CommandText {
  int id;
  kx::TextId text;
};

constexpr CommandText kPrompts[] = {
    {ID_TRANSFORM, kx::TextId::PromptTransform},
    {ID_OPTIONS, kx::TextId::PromptOptions},
    {ID_LANGUAGE, kx::TextId::PromptLanguage},
    {ID_EDIT_DATABASE, kx::TextId::PromptEditDatabase},
    {ID_QUERY_DATABASE, kx::TextId::PromptQueryDatabase},
    {ID_DEVELOPER_TEST, kx::TextId::PromptDeveloperTest},
    {ID_APP_ABOUT, kx::TextId::PromptAbout},
};

constexpr CommandText kTips[] = {
    {ID_TRANSFORM, kx::TextId::TipTransform},
    {ID_OPTIONS, kx::TextId::TipOptions},
    {ID_LANGUAGE, kx::TextId::TipLanguage},
    {ID_EDIT_DATABASE, kx::TextId::TipEditDatabase},
    {ID_QUERY_DATABASE, kx::TextId::TipQueryDatabase},
    {ID_DEVELOPER_TEST, kx::TextId::TipDeveloperTest},
    {ID_APP_ABOUT, kx::TextId::TipAbout},
};

template <std::size_t N>
CPlainString Lookup(const CommandText (&table)[N], int id, int english) {
  for (const CommandText& t : table)
    if (t.id == id) return CPlainString(kx::Text(t.text, english));
  return CPlainString("");
}

}  // namespace

CPlainString CommandPrompt(int command, int english) { return Lookup(kPrompts, command, english); }

CPlainString ToolTipText(int tool, int english) { return Lookup(kTips, tool, english); }

// ---- frame ----

CMainFrame::CMainFrame(COrbiqAppState* app, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      app_(app),
      version_(KX_VERSION_TEXT) {
  statusBar_ = new CCustomStatusBar(this);
  setStatusBar(statusBar_);
  // Not resizable: the window keeps the size of what it hosts.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  SetStatusDisplay(statusBar_);
  CreateAccelerators();
}

void CMainFrame::CreateAccelerators() {
  // Context help and the next and previous pane. Ctrl+A has no handler, so
  // it gets no action and stays with the focused field.
  struct Accelerator {
    int id;
    QKeySequence keys;
  };
  const Accelerator accelerators[] = {
      {ID_CONTEXT_HELP, QKeySequence(Qt::SHIFT | Qt::Key_F1)},
      {ID_NEXT_PANE, QKeySequence(Qt::Key_F6)},
      {ID_PREV_PANE, QKeySequence(Qt::SHIFT | Qt::Key_F6)},
  };
  for (const Accelerator& a : accelerators) {
    auto* action = new QAction(this);
    action->setShortcut(a.keys);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setData(a.id);
    const int id = a.id;
    connect(action, &QAction::triggered, this, [this, id] { PostCommand(id); });
    addAction(action);
  }
}

bool CMainFrame::OnCommand(int id) {
  if (viewCommands_ && viewCommands_(id)) return true;
  if (OnFrameCommand(id)) return true;
  return appCommands_ && appCommands_(id);
}

void CMainFrame::PostCommand(int id) {
  QTimer::singleShot(0, this, [this, id] { OnCommand(id); });
}

bool CMainFrame::OnFrameCommand(int id) {
  switch (id) {
    case ID_VIEW_OPTIONS_BAR:
    case ID_VIEW_LANGUAGE_BAR:
    case ID_VIEW_THIRD_BAR:
    case ID_VIEW_FOURTH_BAR:
      OnBarCheck(id);
      return true;
    case ID_CONTEXT_HELP:
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
      // No context help here, and the frame has a single pane.
      return true;
    default:
      return false;
  }
}

void CMainFrame::RefreshViewLanguage() {
  if (viewLanguageRefresh_) viewLanguageRefresh_();
}

CMainFrame::~CMainFrame() {
  // The view goes first, while the frame it reports to is whole.
  delete takeCentralWidget();
  if (GetStatusDisplay() == statusBar_) SetStatusDisplay(nullptr);
}

int CMainFrame::English() const { return app_ ? app_->engbul : 1; }

void CMainFrame::ResetStatusBar() {
  statusBar_->HideProgress();
  statusBar_->SetStatusText(CPlainString(""));
  statusBar_->SetPromptText(CPlainString(""));
}

void CMainFrame::SayStatusAgain() {
  statusBar_->HideProgress();
  statusBar_->SetStatusText(CPlainString(""));
  statusBar_->SayIn(English());
}

void CMainFrame::UpdateTitle() {
  const CPlainString version = FormatProgramVersion(version_, 0);
  CPlainString title;
  title.Format(kx::Text(kx::TextId::FrameTitle, English()), kx::Text(kx::TextId::AppCaption, English()),
               version.c_str());
  setWindowTitle(kx::QStringFromCp1251(title));
}

void CMainFrame::UpdateLanguageButton() {
  // The button's image would follow the language, but the language bar never
  // gets a window, so there is no button to change.
}

COrbiqToolbar* CMainFrame::BarOf(int command, int** flag) {
  switch (command) {
    case ID_VIEW_OPTIONS_BAR:
      *flag = &optionsBarVisible_;
      return &optionsBar_;
    case ID_VIEW_LANGUAGE_BAR:
      *flag = &languageBarVisible_;
      return &languageBar_;
    case ID_VIEW_THIRD_BAR:
      *flag = &thirdBarVisible_;
      return &thirdBar_;
    case ID_VIEW_FOURTH_BAR:
      *flag = &fourthBarVisible_;
      return &fourthBar_;
    default:
      *flag = nullptr;
      return nullptr;
  }
}

void CMainFrame::OnBarCheck(int command) {
  int* flag = nullptr;
  COrbiqToolbar* bar = BarOf(command, &flag);
  if (!bar) return;
  // A bar would be shown when its flag is 0 and hidden otherwise; without a
  // window there is nothing to show. The third bar's flag follows its update.
  if (command != ID_VIEW_THIRD_BAR) *flag = !*flag;
}

bool CMainFrame::UpdateBarCommand(int command) {
  int* flag = nullptr;
  COrbiqToolbar* bar = BarOf(command, &flag);
  if (!bar || command == ID_VIEW_FOURTH_BAR) return false;
  const bool visible = bar->HasWindow() && bar->IsVisible();
  *flag = visible ? 1 : 0;
  return visible;
}

CPlainString CMainFrame::OnToolTipNeedText(int tool) {
  if (tool == ID_TOOL_SHOW_TRANSFORM) ShowFrameworkMessage(CPlainString("Show transform"));
  return ToolTipText(tool, English());
}

void CMainFrame::ShowFrameworkMessage(const CPlainString& text) {
  CAppDialogs own(this);
  (dialogs_ ? *dialogs_ : own).ShowMessage(text, CPlainString(kx::Text(kx::TextId::AppCaption, English())));
}

bool CMainFrame::event(QEvent* event) {
  if (event->type() == QEvent::StatusTip) {
    statusBar_->ShowCommandPrompt(static_cast<QStatusTipEvent*>(event)->tip());
    return true;
  }
  return QMainWindow::event(event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  if (CanClose && !CanClose()) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
}
