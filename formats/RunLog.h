// The program log as the point text and clipboard transformers write it: one
// buffered stream (UTF-8, CR LF line ends) open for the length of a run;
// outside a run each text opens the log, appends and closes it again. The
// per-point trace lines are built in the stream's buffer: no allocation, no
// flush and no printf per point.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/LogWriter.h"
#include "platform/PlainString.h"

namespace kx {

class RunLog {
 public:
  // Opens the log for a run when logging is on; the trace lines are in
  // English or Bulgarian. A log that cannot be opened fails every text of
  // the run without another try.
  void Open(bool logging, const std::filesystem::path& path, bool english = true);
  // Writes out what is buffered and closes.
  void Close();
  // Appends program text ("\n" becomes CR LF) when logging is on: 0, or 5
  // when the log cannot be opened.
  int Write(bool logging, const std::filesystem::path& path, std::string_view text);

  // While a run's log is open: the line before a point goes to the callback
  // (its name, and x, y with 20 decimals and h with 3 as read); the line
  // after a written point (the name, the two coordinate texts as written and
  // h with the given decimals); the line of a rejected row. Names and
  // coordinate texts are UTF-8 where their flag is set, else program text.
  void PointStart(std::string_view name, bool utf8, double x, double y, double h);
  void PointEnd(std::string_view name, bool nameUtf8, std::string_view xText, std::string_view yText, bool textUtf8,
                double h, int decimals);
  void RowError(long long row);

 private:
  LogWriter file_;
  bool failed_ = false;
  std::string start_, end_, error_;  // the trace texts of the run's language, in UTF-8
};

}  // namespace kx
