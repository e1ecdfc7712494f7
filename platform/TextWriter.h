// Output that matches what a Windows program writes in text mode: every LF
// that is not already preceded by CR is written as CR LF.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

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
  // Closes; false when a write or the close failed.
  bool Close();

 private:
  std::FILE* file_ = nullptr;
  bool lastWasCr_ = false;
  bool failed_ = false;
};

}  // namespace kx
