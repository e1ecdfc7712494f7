// The status callbacks of file runs act on the registered display, and on
// nothing without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/StatusDisplay.h"

namespace {

class RecordingDisplay : public CStatusDisplay {
 public:
  void ShowProgress() override {
    calls.push_back("show");
    progress = true;
  }
  void HideProgress() override {
    calls.push_back("hide");
    progress = false;
  }
  void SetProgressRange(int low, int high) override {
    calls.push_back("range " + std::to_string(low) + " " + std::to_string(high));
  }
  void SetProgressPos(int position) override { calls.push_back("pos " + std::to_string(position)); }
  void SetStatusText(const CPlainString& t) override {
    calls.push_back("text " + std::string(t.View()));
    text = t;
  }
  CPlainString GetStatusText() const override { return text; }

  std::vector<std::string> calls;
  bool progress = false;
  CPlainString text;
};

TEST(StatusCallbacks, DriveTheRegisteredDisplay) {
  RecordingDisplay display;
  SetStatusDisplay(&display);
  StatusProgressRange(0, 1200);
  StatusProgressPos(640);
  StatusSetText(CPlainString("Transform file in.txt"));
  EXPECT_EQ(std::string(StatusGetText().View()), "Transform file in.txt");
  EXPECT_TRUE(display.progress);
  StatusClearText();
  EXPECT_EQ(std::string(StatusGetText().View()), "");
  EXPECT_FALSE(display.progress);
  EXPECT_EQ(display.calls, (std::vector<std::string>{"show", "range 0 1200", "pos 0", "pos 640",
                                                     "text Transform file in.txt", "text ", "hide"}));
  SetStatusDisplay(nullptr);
}

TEST(StatusCallbacks, DoNothingWithoutADisplay) {
  SetStatusDisplay(nullptr);
  StatusProgressRange(0, 10);
  StatusProgressPos(5);
  StatusSetText(CPlainString("x"));
  EXPECT_TRUE(StatusGetText().IsEmpty());
  StatusClearText();
}

}  // namespace
