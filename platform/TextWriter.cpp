#include "platform/TextWriter.h"

#include <cerrno>

namespace kx {

std::string ToTextMode(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16 + 2);
  char prev = 0;
  for (char c : text) {
    if (c == '\n' && prev != '\r') out.push_back('\r');
    out.push_back(c);
    prev = c;
  }
  return out;
}

TextModeWriter::~TextModeWriter() { Close(); }

void TextModeWriter::Fail() {
  if (!failed_) {
    error_ = std::error_code(errno ? errno : EIO, std::generic_category());
    NoteWriteError(error_);
  }
  failed_ = true;
}

bool TextModeWriter::Open(const std::filesystem::path& path, bool append) {
  Close();
  file_ = std::fopen(path.c_str(), append ? "ab" : "wb");
  lastWasCr_ = false;
  failed_ = false;
  error_.clear();
  return file_ != nullptr;
}

bool TextModeWriter::Write(std::string_view text) {
  if (!file_) return false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && !(i > 0 ? text[i - 1] == '\r' : lastWasCr_)) {
      if (i > start && std::fwrite(text.data() + start, 1, i - start, file_) != i - start) Fail();
      if (std::fputc('\r', file_) == EOF) Fail();
      start = i;
    }
  }
  if (text.size() > start && std::fwrite(text.data() + start, 1, text.size() - start, file_) != text.size() - start)
    Fail();
  if (!text.empty()) lastWasCr_ = text.back() == '\r';
  return !failed_;
}

bool TextModeWriter::WriteRaw(std::string_view bytes) {
  if (!file_) return false;
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) Fail();
  if (!bytes.empty()) lastWasCr_ = bytes.back() == '\r';
  return !failed_;
}

bool TextModeWriter::Flush() {
  if (!file_) return false;
  if (std::fflush(file_) != 0) Fail();
  return !failed_;
}

bool TextModeWriter::Close() {
  if (!file_) return !failed_;
  if (std::fclose(file_) != 0) Fail();
  file_ = nullptr;
  return !failed_;
}

// ---- AtomicFileWriter ----

bool AtomicFileWriter::Open(const std::filesystem::path& target, std::error_code* error) {
  Discard();
  if (!file_.Create(target, error)) return false;
  if (!writer_.Open(file_.TempPath(), false)) {
    if (error) *error = std::error_code(errno, std::generic_category());
    file_.Discard();
    return false;
  }
  return true;
}

bool AtomicFileWriter::Commit(std::error_code* error) {
  if (!writer_.IsOpen()) {
    if (error) *error = std::make_error_code(std::errc::bad_file_descriptor);
    return false;
  }
  if (!writer_.Close()) {
    if (error) *error = writer_.WriteError() ? writer_.WriteError() : std::make_error_code(std::errc::io_error);
    file_.Discard();
    return false;
  }
  return file_.Commit(error);
}

void AtomicFileWriter::Discard() {
  writer_.Close();
  file_.Discard();
}

}  // namespace kx
