// The main window's status bar: pane 0 for command prompts and results,
// pane 1 (stretching, at least 100 pixels) for the progress control of a
// run, pane 2 (300 pixels) for the status text. The panes are widgets of
// their own; the bar's temporary message, which would hide them, is never
// used.
#pragma once

#include <functional>

#include <QElapsedTimer>
#include <QStatusBar>

#include "session/StatusDisplay.h"

class QLabel;
namespace kx {
enum class TextId : int;
}
class QProgressBar;

class CCustomStatusBar : public QStatusBar, public CStatusDisplay {
  Q_OBJECT

 public:
  // Child id of the progress control.
  static constexpr int kProgressId = 106;

  explicit CCustomStatusBar(QWidget* parent = nullptr);

  // CStatusDisplay
  void ShowProgress() override;
  void HideProgress() override;
  void SetProgressRange(int low, int high) override;
  void SetProgressPos(int position) override;
  void SetStatusText(const CPlainString& text) override;
  CPlainString GetStatusText() const override;

  // While set, a progress step that repaints also serves the event loop
  // (a file run owns the user-interface thread; the caller keeps input out).
  void SetServeEvents(bool serve) {
    serveEvents_ = serve;
    lastPaint_.invalidate();
  }

  // Pane 0 says what a command or a run came to; the bar keeps the saying
  // so that a language switch says it again in the other language, and a
  // command's prompt shown over it gives way to it again.
  using Saying = std::function<QString(int english)>;
  void Say(Saying saying, int english);
  // A finished text, said the same in either language ("" says nothing).
  void SetPromptText(const CPlainString& text);
  void SetPromptText(const QString& text);
  // What pane 0 says, in the language.
  void SayIn(int english);
  // A command's prompt over what pane 0 says; an empty one gives pane 0 back.
  void ShowCommandPrompt(const QString& prompt);
  CPlainString GetPromptText() const;

  QLabel* PromptPane() const { return pane0_; }
  QWidget* ProgressPane() const { return pane1_; }
  QLabel* StatusPane() const { return pane2_; }
  // The progress control; null while no run shows progress.
  QProgressBar* Progress() const { return progress_; }

 private:
  // Paints the bar now, at most a few times a second: runs are synchronous
  // and the event loop does not paint while they last.
  void RepaintThrottled();

  QLabel* pane0_;
  QWidget* pane1_;
  QLabel* pane2_;
  QProgressBar* progress_ = nullptr;
  CPlainString statusText_;
  Saying saying_;
  int sayingLanguage_ = 1;
  QElapsedTimer lastPaint_;
  bool serveEvents_ = false;
};

// Pane 0's saying of a text of the table.
CCustomStatusBar::Saying SayingOf(kx::TextId id);
