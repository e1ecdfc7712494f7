// Output that matches what a Windows program writes in text mode: every LF
// that is not already preceded by CR is written as CR LF.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/FileOps.h"

namespace kx {

// The text with its bare LFs turned into CR LF.
std::string ToTextMode(std::string_view text);

class TextModeWriter {
 public:
  TextModeWriter() = default;
  ~TextModeWriter();
  TextModeWriter(const TextModeWriter&) = delete;
  TextModeWriter& operator=(const TextModeWriter&) = delete;

  // Opens for writing (truncating) or appending; false when it cannot.
  bool Open(const std::filesystem::path& path, bool append);
  bool IsOpen() const { return file_ != nullptr; }
  // Writes the text in text mode; false on a write error.
  bool Write(std::string_view text);
  // Writes bytes unchanged.
  bool WriteRaw(std::string_view bytes);
  // Hands what is buffered to the system; false on a write error.
  bool Flush();
  // Closes; false when a write or the close failed.
  bool Close();
  // The system's error of the first write that failed; none while all went.
  const std::error_code& WriteError() const { return error_; }

 private:
  void Fail();
  std::FILE* file_ = nullptr;
  bool lastWasCr_ = false;
  bool failed_ = false;
  std::error_code error_;
};

// A file written as a whole or not at all: the text goes to a temporary file
// beside the target, and Commit() renames it over the target. Without
// Commit() (a failed run, an early return) the temporary file is removed and
// the target, old or absent, is untouched.
//
//     kx::AtomicFileWriter out;
//     if (!out.Open(path)) return -1;
//     out.Write("line\n");          // CR LF on disk
//     if (!out.Commit()) return -1;  // a write error shows here too
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter() { Discard(); }
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool Open(const std::filesystem::path& target, std::error_code* error = nullptr);
  bool IsOpen() const { return writer_.IsOpen(); }
  // Text mode (LF -> CR LF) and raw bytes, as TextModeWriter.
  bool Write(std::string_view text) { return writer_.Write(text); }
  bool WriteRaw(std::string_view bytes) { return writer_.WriteRaw(bytes); }
  // Closes and renames over the target; false when a write, the close or the
  // rename failed (the target is then untouched).
  bool Commit(std::error_code* error = nullptr);
  void Discard();
  const std::filesystem::path& TempPath() const { return file_.TempPath(); }
  const std::filesystem::path& TargetPath() const { return file_.TargetPath(); }

 private:
  AtomicFile file_;
  TextModeWriter writer_;
};

}  // namespace kx
