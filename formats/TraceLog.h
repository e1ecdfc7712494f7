// The lines a file transformer appends to the program log during a run.
#pragma once

#include <charconv>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/LogWriter.h"

namespace kx {

// A log line built on the stack: pieces and integers appended, cut at the
// capacity. Failure lines of a run are made without allocating.
class LineBuffer {
 public:
  LineBuffer& operator<<(std::string_view text) {
    const std::size_t n = text.size() < sizeof buf_ - size_ ? text.size() : sizeof buf_ - size_;
    text.copy(buf_ + size_, n);
    size_ += n;
    return *this;
  }
  LineBuffer& operator<<(long long value) {
    char digits[24];
    const auto res = std::to_chars(digits, digits + sizeof digits, value);
    return *this << std::string_view(digits, static_cast<std::size_t>(res.ptr - digits));
  }
  LineBuffer& operator<<(int value) { return *this << static_cast<long long>(value); }
  std::string_view View() const { return std::string_view(buf_, size_); }

 private:
  char buf_[1024];
  std::size_t size_ = 0;
};

// The log file is opened on the first line and stays open until Close() or
// the end of the object, so a run with many rejected points opens it once.
// Every line is written in UTF-8 with CR LF line ends through one buffered
// stream; other writers of the same log write through it while it is open
// (kx::AppendToLog), so the lines keep their order.
class TraceLog {
 public:
  TraceLog() = default;
  ~TraceLog() { Close(); }
  TraceLog(const TraceLog&) = delete;
  TraceLog& operator=(const TraceLog&) = delete;

  // Logging is on with enable set and a non-empty path; the lines are
  // program text.
  void SetTarget(bool enable, const std::filesystem::path& path);
  bool Enabled() const { return enabled_ && !path_.empty(); }
  bool Requested() const { return enabled_; }
  const std::filesystem::path& Path() const { return path_; }

  // The text followed by a line end. With truncate the log is emptied first
  // (and reopened). True when logging is off; false when it is on and the
  // file cannot be written.
  bool Line(std::string_view text, bool truncate = false);
  void Close();

 private:
  bool enabled_ = false;
  std::filesystem::path path_;
  LogWriter file_;
};

}  // namespace kx
