// A tooltip of our own: a frameless top-level tip that shows a multi-line text
// when the pointer rests on a registered child window of its owner, hides
// after a while or on any click or key, and switches between the short and the
// long form of its text when clicked. A text holding a carriage return has two
// forms: the part before it (short) and the part after it (long).
//
// Texts are code page 1251; they become QString only when the tip shows them.
#pragma once

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/PlainString.h"

// Asked for a tool's text each time its tip is about to show: the tool's window
// and the user value it was registered with.
using TipTextProvider = std::function<CPlainString(QWidget* window, std::int64_t userValue)>;

class CMultiLineTipInfo {
 public:
  QPointer<QWidget> window;
  std::int64_t userValue = 0;
  // The sensitive area in the owner's coordinates, when one was given;
  // otherwise the window's current geometry is used.
  QRect rect;
  bool hasRect = false;
  std::int64_t textId = 0;  // -1: the text comes from the provider
  CPlainString text;
  TipTextProvider provider;
  int textWidth = 0;  // 0: the widest line
  QColor textColour;  // invalid: the system's tooltip colours
  QColor backgroundColour;
};

class CMultiLineTipWindow;

class CMultiLineTipCtrl : public QObject {
  Q_OBJECT

 public:
  CMultiLineTipCtrl();
  ~CMultiLineTipCtrl() override;
  CMultiLineTipCtrl(const CMultiLineTipCtrl&) = delete;
  CMultiLineTipCtrl& operator=(const CMultiLineTipCtrl&) = delete;

  // Creates the tip window for the owner and starts watching the mouse and
  // key events of the owner and its children. False without an owner or when
  // the window already exists.
  bool CreateTipWindow(QWidget* owner);

  // 1 when the tool was added; 0 for a null window or before the tip window
  // exists. `rect` is in the window's coordinates; without one the tool
  // covers the whole window wherever it moves.
  int RegisterTool(QWidget* window, const CPlainString& text, const QRect* rect = nullptr, std::int64_t userValue = 0);
  int RegisterTool(QWidget* window, TipTextProvider provider, const QRect* rect = nullptr, std::int64_t userValue = 0);

  // Takes a font for the tip; 0 for none. Leaves the follows-system-font flag.
  int ApplyFont(const QFont* font, bool repaint);
  // Takes a font like a font change of the window: the tip then follows the
  // system's status-bar font when this font equals it.
  void SetTipFont(const QFont& font);

  // Drives the tip from a mouse or key event of the owner's windows.
  void RelayMouseMessage(const QEvent* event);

  // The tip's screen rectangle for a text rectangle shown at the point.
  virtual QRect PlaceOnScreen(const QPoint& point, const CMultiLineTipInfo& tool, const QRect& textRect);
  // The tip's size (text plus margins) as a rectangle at (0, 0).
  virtual QRect LayoutText(const QString& text, int width);

  // Short form (the part before the first CR and two spaces) or long form
  // (two spaces and the part up to the next CR). A text without CR is
  // returned unchanged and has no long form.
  static CPlainString TipTextForm(const CPlainString& text, bool longForm, bool* hasLongForm);
  // Moves the tip rectangle to the point and keeps it on the screen; a tip
  // that would pass the screen's bottom goes above the tool's window.
  static QRect PlaceTipRect(const QPoint& point, const QRect& toolWindow, const QRect& tipRect, const QRect& screen);

  // Test hooks and settings.
  void SetCursorPosHook(std::function<QPoint()> hook) { cursorPos_ = std::move(hook); }
  void SetDelays(int initialDelay, int pollInterval, int displayTime);
  void EnableTips(bool enable) { enabled_ = enable; }

  QWidget* TipWindow() const;
  const CMultiLineTipInfo* CurrentTool() const { return current_; }
  bool IsDismissed() const { return dismissed_; }
  bool HasLongForm() const { return hasLongForm_; }
  bool IsLongForm() const { return longForm_; }
  bool FollowsSystemFont() const { return followsSystemFont_; }
  int ShownTime() const { return shownTime_; }
  const QString& ShownText() const { return shownText_; }
  const QFont& TipFont() const { return font_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class CMultiLineTipWindow;

  int AddTool(std::unique_ptr<CMultiLineTipInfo> tool, QWidget* window, const QRect* rect);
  QPoint CursorPos() const;
  QWidget* WindowUnder(const QPoint& screen) const;
  QRect ToolRect(const CMultiLineTipInfo& tool) const;
  bool IsOverTool(const CMultiLineTipInfo& tool, const QPoint& screen) const;
  CMultiLineTipInfo* ToolUnder(const QPoint& screen) const;
  bool MouseOverTip() const;
  QString TextOfTool(const CMultiLineTipInfo& tool);
  void Start(CMultiLineTipInfo* tool);
  void ShowTip(const QPoint& point, bool longForm);
  void Hide();
  void OnInitialDelay();
  void OnPoll();
  void OnTipClicked();
  void TakeFont(const QFont& font);
  void Paint(QWidget* window);

  QPointer<QWidget> owner_;
  int marginLeft_ = 2, marginTop_ = 2, marginRight_ = 3, marginBottom_ = 3;
  int defaultTextWidth_ = 0;
  QPoint cursorOffset_{0, 20};
  QFont font_;
  int drawFlags_;
  bool followsSystemFont_ = true;
  CMultiLineTipInfo* current_ = nullptr;
  int pollInterval_ = 500;
  int displayTime_ = 8000;
  int shownTime_ = 0;
  int initialDelay_ = 500;
  bool enabled_ = true;
  bool dismissed_ = false;
  bool hasLongForm_ = false;
  bool longForm_ = false;
  QColor backgroundColour_;
  QColor textColour_;
  std::vector<std::unique_ptr<CMultiLineTipInfo>> tools_;

  QPointer<CMultiLineTipWindow> tip_;
  QTimer delayTimer_;
  QTimer pollTimer_;
  QString shownText_;
  std::function<QPoint()> cursorPos_;
};
