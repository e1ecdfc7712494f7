// The document (empty) and the form view: the frame's central widget, owner
// of the working settings and the chosen files (its UI-free core), of the
// property sheet with the transformation page, the options command, the
// developer test and the guard that keeps the window alive but closed to
// input while a file run is painting it.
#pragma once

#include <functional>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "app/KbdInput.h"
#include "session/TransformSettings.h"
#include "session/ViewCore.h"

class CMainFrame;
class CMainPropSheet;
class CTransformationPage;
class CAppDialogs;

// The single document: no data and no behaviour of its own.
class COrbiqDoc {};

// The view's commands and private messages that nothing in the window sends;
// the frame's dispatcher hands them to COrbiqView::OnCommand.
enum ViewCommand : int {
  ID_VIEW_TRANSFORM = 32771,
  ID_VIEW_OPTIONS = 32772,
  ID_VIEW_NOTHING_1 = 32775,
  ID_FILENAME_OPTIONS = 32790,
  ID_VIEW_NOTHING_2 = 32791,
  ID_VIEW_NOTHING_3 = 32792,
  ID_LANGUAGE_TOGGLE = 32794,
  ID_VIEW_NOTHING_4 = 32816,
  ID_VIEW_DEVELOPER_TEST = 32817,
  ID_NOMENCLATURE = 112,
  IDC_WRITE_TILE = 1404,
  IDC_DEFINE_FORMAT = 1072,
  ID_FILE_PRINT = 57607,
  ID_FILE_PRINT_DIRECT = 57608,
  ID_FILE_PRINT_PREVIEW = 57609,
  WM_VIEW_CLOSE = 0x0010,         // WM_CLOSE
  WM_KBD_TRANSFORM = 0x0400 + 5,  // WM_USER+5
  WM_KBD_CLOSED = 0x0400 + 6,
  WM_SET_INPUT_MODE = 0x0400 + 7,  // the mode in the argument
  WM_TRANSFORM_APP_POINT = 0x0400 + 8,
  WM_ENGINE_APP_POINT = 0x0400 + 9,  // the result in the answer
  WM_DETECT_1970_ZONE = 0x0400 + 10,
};

class COrbiqView : public QWidget, public CKbdInputView {
  Q_OBJECT

 public:
  COrbiqView(COrbiqAppState* app, CMainFrame* frame, QWidget* parent = nullptr);
  ~COrbiqView() override;

  COrbiqViewCore& Core() { return core_; }
  COrbiqAppState* App() const { return app_; }
  CMainFrame* Frame() const { return frame_; }
  CMainPropSheet* Sheet() const { return sheet_; }
  CTransformationPage* Page() const { return page_; }
  COrbiqDoc& Document() { return doc_; }
  int English() const;

  // The dialog service of the view, the page and the runs (not owned).
  void SetDialogs(CAppDialogs* dialogs);
  CAppDialogs* Dialogs() const { return dialogs_; }

  // Once, from start-up, before the window shows.
  void OnInitialUpdate();
  // The tab text and the page's texts in the language of the moment; during
  // a run it waits until the run ends.
  void RefreshLanguage();
  // The frame takes the size of the form.
  void FitFrame();
  // The options command: the options dialog on the working settings.
  // The options dialog; true when the user accepted it.
  bool OnOptions();
  // The developer test (Ctrl+Shift+Q on the page).
  void OnDeveloperTest();

  // A file run: input to the main window is dropped, the close box refused,
  // and the status bar serves the event loop while the run reports progress.
  // The run shows: a busy pointer, the page's controls and the menus
  // disabled until it ends. A new run runs every row (StopAfterRow cleared).
  void BeginRun();
  void EndRun();
  bool IsRunning() const { return running_; }
  // Runs `action` now, or when the running file run has ended.
  void WhenIdle(std::function<void()> action);

  // Writes the previous-settings file and clears the rows (when the window goes).
  void OnDestroy();

  // ---- commands and messages without a trigger ----

  // Runs one of the view's commands or messages (ViewCommand); `argument` is
  // the message's value (WM_SET_INPUT_MODE). True when the view took it.
  // Language choice (108, 109) and "Previous transformation" (115) belong to
  // the application.
  bool OnCommand(int id, long long argument = 0);
  // The answer of the last WM_ENGINE_APP_POINT: 0 done, 1 failed.
  int LastMessageResult() const { return lastResult_; }
  // The check state of a command's button: the language toggle is checked
  // while the language is Bulgarian.
  bool IsCommandChecked(int id) const;
  // The update of a command: 32771 and 32772 set the frame's title again.
  void OnUpdateCommand(int id);

  // The batch "Transform" over the chosen files (32771).
  void OnTransformCommand();
  // File-name options (32790), the map-sheet dialog (112).
  void OnFilenameOptions();
  void OnNomenclature();
  // The language toggle (32794); by default the language changes here and the
  // window follows (the application's menus with it when it sets the seam).
  void OnLanguageToggle();
  std::function<void(int english)> ChooseLanguage;
  // The keyboard entry (member, window made on demand).
  CKbdInput& KbdDialog() { return kbd_; }
  void OnKbdTransform(CKbdInput& dlg) override;
  void OnKbdClosed(CKbdInput& dlg) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  COrbiqAppState* app_;
  CMainFrame* frame_;
  COrbiqDoc doc_;
  COrbiqViewCore core_;
  CAppDialogs* dialogs_ = nullptr;
  CMainPropSheet* sheet_ = nullptr;
  CTransformationPage* page_ = nullptr;
  bool running_ = false;
  QPointer<QWidget> focusBeforeRun_;  // the focus the run took, given back after it
  bool destroyed_ = false;
  CKbdInput kbd_{this};
  int lastResult_ = 0;
  std::vector<std::function<void()>> deferred_;
};
