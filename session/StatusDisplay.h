// Where file runs report progress and their status text: the main window's
// status bar implements CStatusDisplay and registers itself. The five status
// callbacks that the drivers hand to their transformers act on the registered
// display; without one they do nothing.
#pragma once

#include "formats/TransformCallbacks.h"
#include "platform/PlainString.h"

class CStatusDisplay {
 public:
  virtual ~CStatusDisplay() = default;

  // Creates the progress control unless it is there.
  virtual void ShowProgress() = 0;
  // Removes the progress control when it is there.
  virtual void HideProgress() = 0;
  // Both do nothing while there is no progress control.
  virtual void SetProgressRange(int low, int high) = 0;
  virtual void SetProgressPos(int position) = 0;
  // The status text (the display keeps a copy).
  virtual void SetStatusText(const CPlainString& text) = 0;
  virtual CPlainString GetStatusText() const = 0;
};

// The display the status callbacks act on; null for none.
void SetStatusDisplay(CStatusDisplay* display);
CStatusDisplay* GetStatusDisplay();

// The status callbacks of every file run (Begin, Step, SetText, GetText, End).
// Shows the progress control with the range low..high at position 0.
void StatusProgressRange(int low, int high);
void StatusProgressPos(int position);
void StatusSetText(CPlainString text);
// "" without a display.
CPlainString StatusGetText();
// Empties the status text and removes the progress control.
void StatusClearText();

// The five callbacks above, for a transformer.
StatusCallbacks StatusBarCallbacks();
