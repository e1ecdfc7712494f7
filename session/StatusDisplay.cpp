#include "session/StatusDisplay.h"

namespace {

// Runs are synchronous on the user-interface thread; the display belongs to it.
CStatusDisplay* g_display = nullptr;

}  // namespace

void SetStatusDisplay(CStatusDisplay* display) { g_display = display; }

CStatusDisplay* GetStatusDisplay() { return g_display; }

void StatusProgressRange(int low, int high) {
  if (!g_display) return;
  g_display->ShowProgress();
  g_display->SetProgressRange(low, high);
  g_display->SetProgressPos(0);
}

void StatusProgressPos(int position) {
  if (g_display) g_display->SetProgressPos(position);
}

void StatusSetText(CPlainString text) {
  if (g_display) g_display->SetStatusText(text);
}

CPlainString StatusGetText() { return g_display ? g_display->GetStatusText() : CPlainString(""); }

void StatusClearText() {
  if (!g_display) return;
  g_display->SetStatusText(CPlainString(""));
  g_display->HideProgress();
}

StatusCallbacks StatusBarCallbacks() {
  return {.Begin = StatusProgressRange,
          .Step = StatusProgressPos,
          .SetText = StatusSetText,
          .GetText = StatusGetText,
          .End = StatusClearText};
}
