// The document (empty) and the form view: the frame's central widget, owner
// of the working settings and the chosen files (its UI-free core), of the
// property sheet with the transformation page, the options command, the
// developer test and the guard that keeps the window alive but closed to
// input while a file run is painting it.
#pragma once

#include <functional>
#include <vector>

#include <QWidget>

#include "session/ViewCore.h"
#include "session/TransformSettings.h"

class CMainFrame;
class CMainPropSheet;
class CTransformationPage;
class CUserPrompts;

// The single document: no data and no behaviour of its own.
class COrbiqDoc {};

class COrbiqView : public QWidget {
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

  // Messages and questions of the view, the page and the runs.
  void SetPrompts(CUserPrompts* prompts);
  CUserPrompts* Prompts() const { return prompts_; }

  // Once, from start-up, before the window shows.
  void OnInitialUpdate();
  // The tab text and the page's texts in the language of the moment; during
  // a run it waits until the run ends.
  void RefreshLanguage();
  // The frame takes the size of the form.
  void FitFrame();
  // The options command: the options dialog on the working settings.
  void OnOptions();
  // The developer test (Ctrl+Shift+Q on the page).
  void OnDeveloperTest();

  // The options dialog; RunOptionsDialog by default. True on OK.
  std::function<bool(TransformSettings& settings)> RunOptions;

  // A file run: input to the main window is dropped, the close box refused,
  // and the status bar serves the event loop while the run reports progress.
  void BeginRun();
  void EndRun();
  bool IsRunning() const { return running_; }
  // Runs `action` now, or when the running file run has ended.
  void WhenIdle(std::function<void()> action);

  // Writes the previous-settings file and clears the rows (when the window goes).
  void OnDestroy();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  COrbiqAppState* app_;
  CMainFrame* frame_;
  COrbiqDoc doc_;
  COrbiqViewCore core_;
  CUserPrompts* prompts_ = nullptr;
  CMainPropSheet* sheet_ = nullptr;
  CTransformationPage* page_ = nullptr;
  bool running_ = false;
  bool destroyed_ = false;
  std::vector<std::function<void()>> deferred_;
};
