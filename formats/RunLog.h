// The program log as the point text and clipboard transformers write it: open
// for the length of a run, every text flushed at once; outside a run each
// text opens the log, appends and closes it again.
#pragma once

#include <string>
#include <string_view>

#include "platform/PlainString.h"
#include "platform/TextWriter.h"

namespace kx {

class RunLog {
 public:
  // Opens the log for a run when logging is on. A log that cannot be opened
  // fails every text of the run without another try.
  void Open(bool logging, const CPlainString& path);
  void Close();
  // Appends the text ("\n" becomes CR LF) when logging is on: 0, or 5 when
  // the log cannot be opened.
  int Write(bool logging, const CPlainString& path, std::string_view text);

 private:
  TextModeWriter file_;
  bool failed_ = false;
};

// The line logged before a point goes to the callback: its name and the
// coordinates and height as read.
void PointStartLine(std::string& line, bool english, std::string_view name, double x, double y, double h);

}  // namespace kx
