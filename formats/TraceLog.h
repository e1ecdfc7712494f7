// The lines a file transformer appends to the program log during a run.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace kx {

// The log file is opened on the first line and stays open until Close() or
// the end of the object, so a run with many rejected points opens it once.
// Every line is written as Windows text mode writes it (CR LF) and flushed at
// once, so the lines keep their order with other writers of the same log.
class TraceLog {
 public:
  TraceLog() = default;
  ~TraceLog() { Close(); }
  TraceLog(const TraceLog&) = delete;
  TraceLog& operator=(const TraceLog&) = delete;

  // Logging is on with enable set and a non-empty path (code page 1251).
  void SetTarget(bool enable, std::string_view path);
  bool Enabled() const { return enabled_ && !path_.empty(); }
  bool Requested() const { return enabled_; }
  const std::string& Path() const { return path_; }

  // The text followed by a line end. With truncate the log is emptied first
  // (and reopened). True when logging is off; false when it is on and the
  // file cannot be written.
  bool Line(std::string_view text, bool truncate = false);
  void Close();

 private:
  bool enabled_ = false;
  std::string path_;
  std::FILE* file_ = nullptr;
};

}  // namespace kx
