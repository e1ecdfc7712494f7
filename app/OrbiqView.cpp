#include "app/OrbiqView.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QWindow>

#include "app/AppDialogs.h"
#include "app/MainFrame.h"
#include "app/Options.h"
#include "app/TransformationPage.h"
#include "controls/QtText.h"
#include "engine/HeightGrid.h"
#include "engine/Transform.h"
#include "engine/Types.h"
#include "engine/Vocabulary.h"
#include "platform/FilePath.h"
#include "platform/Texts.h"
#include "session/PreviousSettings.h"

COrbiqView::COrbiqView(COrbiqAppState* app, CMainFrame* frame, QWidget* parent)
    : QWidget(parent), app_(app), frame_(frame), core_(app) {
  setObjectName(QStringLiteral("view"));
  if (frame_) {
    frame_->CanClose = [this] { return !running_; };
    frame_->SetViewCommands([this](int id) { return OnCommand(id); });
    frame_->SetViewLanguageRefresh([this] { RefreshLanguage(); });
  }
}

COrbiqView::~COrbiqView() {
  OnDestroy();
  if (frame_) {
    frame_->CanClose = nullptr;
    frame_->SetViewCommands(nullptr);
    frame_->SetViewLanguageRefresh(nullptr);
  }
}

int COrbiqView::English() const { return app_ ? app_->engbul : 1; }

void COrbiqView::SetDialogs(CAppDialogs* dialogs) {
  dialogs_ = dialogs;
  core_.SetDialogs(dialogs);
  if (page_) page_->WireGridDialogs();
}

void COrbiqView::OnInitialUpdate() {
  // The sheet with its page, as a child filling the view.
  page_ = new CTransformationPage;
  page_->SetView(this);
  page_->OnInitDialog();
  sheet_ = new CMainPropSheet(this);
  sheet_->AddPage(page_);

  if (app_ && app_->Previous_trans) {
    app_->SettingsChosen = ReadPreviousSettings(app_->PreviousSettingsPath, core_) ? 1 : 0;
    page_->ShowRows();
    if (app_->SettingsChosen) {
      page_->UpdateFileFormatButton();
      page_->UpdateTransformButton();
    }
  }
  RefreshLanguage();
  sheet_->move(0, 0);
  sheet_->resize(sheet_->sizeHint());
  setFixedSize(sheet_->size());
  FitFrame();

  sheet_->setFocus();
  if (frame_) frame_->UpdateTitle();

  WorkingSettings working = core_.Settings();
  if (app_) {
    working.source.angleFormat = app_->AngleFormats[0];
    working.target.angleFormat = app_->AngleFormats[1];
  }
  core_.SetSettings(working);
  RefreshLanguage();
  working = core_.Settings();
  working.source.ellipsoid = "GRS80";
  working.target.ellipsoid = EllipsoidName(EL_KRASSOWSKY, English());
  core_.SetSettings(working);
  if (app_) {
    app_->ZoneLists.UtmZones = {CPlainString("34"), CPlainString("35")};
    app_->ZoneLists.Meridians6 = {CPlainString("21"), CPlainString("27")};
    app_->ZoneLists.Meridians3 = {CPlainString("24"), CPlainString("27")};
    core_.FollowEngineLog();
  }
  if (frame_) frame_->UpdateLanguageButton();
}

void COrbiqView::RefreshLanguage() {
  if (running_) {
    WhenIdle([this] { RefreshLanguage(); });
    return;
  }
  if (!sheet_ || !page_) return;
  sheet_->setTabText(0, kx::QStringFromCp1251(kx::Text(kx::TextId::PageTab, English())));
  page_->RefreshTexts();
  if (app_ && app_->SettingsChosen) page_->FillSettingsGrid();
  page_->RefreshFileGridTitles();
}

void COrbiqView::FitFrame() {
  if (!sheet_ || !frame_) return;
  // The frame's layout is of fixed size: it follows its central widget.
  frame_->adjustSize();
}

bool COrbiqView::OnOptions() {
  if (!app_) return false;
  const int english = English();
  TransformSettings s;
  s.English = english;
  WorkingToDialog(core_.Settings(), s);
  // The dialog opens on the application's decimals and angle formats.
  s.Decimals = app_->DecimalPlaces;
  s.source.angleFormat = app_->AngleFormats[0];
  s.target.angleFormat = app_->AngleFormats[1];
  s.DeriveHeightSystem = app_->DeriveHeightSystem;
  s.UtmZones = app_->ZoneLists.UtmZones;
  s.Meridians6 = app_->ZoneLists.Meridians6;
  s.Meridians3 = app_->ZoneLists.Meridians3;
  s.SystemsMask = static_cast<std::uint32_t>(app_->OptionsMask);
  s.Title = kx::Text(kx::TextId::PageOptionsTitle, english);

  if (!dialogs_ || !dialogs_->ChooseSettings(s)) return false;

  if (frame_) frame_->StatusBar()->SetPromptText(CPlainString(""));
  core_.MarkSettingsChosen();
  app_->SettingsChosen = 1;
  if (Transform* engine = app_->Engine.get()) {
    if (!s.GeoidModelFile.empty()) {
      engine->SetChosenGridFile(CPlainString(kx::TextFromPath(s.GeoidModelFile)));
      if (CHeightGrid* grid = engine->GetLocalGrid()) grid->OpenFile(s.GeoidModelFile);
    } else {
      engine->SetChosenGridFile(CPlainString(""));
      if (CHeightGrid* grid = engine->GetLocalGrid()) grid->Open(engine->GetDefaultGridFile());
    }
  }
  WorkingSettings working = core_.Settings();
  WorkingFromDialog(s, english, working);
  core_.SetSettings(working);
  app_->Offsets[0] = s.source.offsetX;
  app_->Offsets[1] = s.source.offsetY;
  app_->Offsets[2] = s.target.offsetX;
  app_->Offsets[3] = s.target.offsetY;
  app_->DeriveHeightSystem = s.DeriveHeightSystem;
  app_->DecimalPlaces = s.Decimals;
  app_->AngleFormats[0] = s.source.angleFormat;
  app_->AngleFormats[1] = s.target.angleFormat;
  app_->ZoneLists.UtmZones = s.UtmZones;
  app_->ZoneLists.Meridians6 = s.Meridians6;
  app_->ZoneLists.Meridians3 = s.Meridians3;
  RefreshLanguage();
  return true;
}

void COrbiqView::OnDeveloperTest() {
  core_.RunSelfTest();
  // In the work folder: never in the program's folder or wherever the
  // process happens to stand.
  core_.WriteTargetProjection(app_ ? app_->TempDir : std::filesystem::path());
}

void COrbiqView::BeginRun() {
  if (running_) return;
  running_ = true;
  core_.StopAfterRow(false);
  qApp->installEventFilter(this);
  if (frame_) frame_->StatusBar()->SetServeEvents(true);
  // The run shows itself: a busy pointer, and the controls it keeps from
  // input look disabled. The status bar and its progress stay as they are.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  focusBeforeRun_ = QApplication::focusWidget();
  if (sheet_) sheet_->setEnabled(false);
  if (QWidget* menus = frame_ ? frame_->menuWidget() : nullptr) menus->setEnabled(false);
}

void COrbiqView::EndRun() {
  if (!running_) return;
  // Input posted while the run painted is dropped here, not after the run.
  QCoreApplication::processEvents();
  if (frame_) frame_->StatusBar()->SetServeEvents(false);
  qApp->removeEventFilter(this);
  if (sheet_) sheet_->setEnabled(true);
  if (QWidget* menus = frame_ ? frame_->menuWidget() : nullptr) menus->setEnabled(true);
  if (focusBeforeRun_ && focusBeforeRun_->isEnabled()) focusBeforeRun_->setFocus();
  focusBeforeRun_ = nullptr;
  QApplication::restoreOverrideCursor();
  running_ = false;
  std::vector<std::function<void()>> actions;
  actions.swap(deferred_);
  for (auto& action : actions) action();
}

void COrbiqView::WhenIdle(std::function<void()> action) {
  if (!action) return;
  if (running_)
    deferred_.push_back(std::move(action));
  else
    action();
}

bool COrbiqView::eventFilter(QObject* watched, QEvent* event) {
  if (!running_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress: {
      // Only the main window is closed to input: a question a run asks
      // has a window of its own.
      auto* widget = qobject_cast<QWidget*>(watched);
      if (widget && (!frame_ || widget->window() == frame_->window())) return true;
      if (!widget && watched->isWindowType()) return frame_ && static_cast<QObject*>(frame_->windowHandle()) == watched;
      return false;
    }
    default:
      return false;
  }
}

void COrbiqView::OnDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (running_) EndRun();
  if (!page_) return;
  if (app_) WritePreviousSettings(app_->PreviousSettingsPath, core_);
  page_->ClearRows();
}
