// Log files as a user opens them on this desktop: UTF-8 text with Windows
// line ends. Program text (code page 1251) is converted once, as it is
// written; every LF not already after CR is written as CR LF.
//
// A LogWriter keeps its file open and its bytes in its own buffer until the
// buffer is full or the writer is flushed or closed, so a run of many lines
// makes few system calls. While a writer has a file open, every other text
// for that file (AppendToLog) goes through the writer, so the lines keep
// their order. Writers and their other writers share one thread (the
// user-interface thread); a text from another thread is appended on its own.
//
//     kx::LogWriter log;
//     if (log.Open(path, true)) {
//       log.Write(u8"Край\n"_cp);                  // UTF-8 and CR LF on disk
//       log.WriteFixed(x, 20);                      // "%.20f" without printf
//     }
//     kx::AppendToLog(path, "engine line\n");        // after the lines above
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

namespace kx {

class LogWriter {
 public:
  LogWriter() = default;
  ~LogWriter() { Close(); }
  LogWriter(const LogWriter&) = delete;
  LogWriter& operator=(const LogWriter&) = delete;

  // Opens for appending or (append false) emptied; false when it cannot.
  bool Open(const std::filesystem::path& path, bool append);
  bool IsOpen() const { return file_ != nullptr; }
  const std::filesystem::path& Path() const { return path_; }

  // Program text (code page 1251).
  void Write(std::string_view text);
  // Text that is UTF-8 already (the names of a UTF-8 file); line ends as Write.
  void WriteUtf8(std::string_view text);
  // Text in either encoding.
  void Write(std::string_view text, bool utf8) { utf8 ? WriteUtf8(text) : Write(text); }
  // Bytes as they are to go on disk: UTF-8 with CR LF line ends already.
  void WriteVerbatim(std::string_view bytes);
  // One or two such bytes (a separator, a line end).
  void Put(char c) {
    if (!file_) return;
    *Room(1) = c;
    ++used_;
    lastWasCr_ = c == '\r';
  }
  void PutLineEnd() {
    if (!file_) return;
    char* at = Room(2);
    at[0] = '\r';
    at[1] = '\n';
    used_ += 2;
    lastWasCr_ = false;
  }
  // "%.*f" of the value, the digits printf writes (0 to 60 decimals).
  void WriteFixed(double value, int decimals);
  // A decimal integer.
  void WriteInteger(long long value);

  // Hands the buffer to the system; false when a write failed.
  bool Flush();
  // Flushes and closes; false when a write or the close failed.
  bool Close();
  bool Failed() const { return failed_; }
  // The system's error of the first write that failed.
  const std::error_code& WriteError() const { return error_; }

  // The writer that has the file open; null when none has.
  static LogWriter* OpenWriterOf(const std::filesystem::path& path);

 private:
  void WriteOut(const char* data, std::size_t size);
  void Fail();
  // The bounded log moves aside and a new one begins (see BoundLog).
  void StartAnew();
  static constexpr std::size_t kBufferSize = 1 << 16;
  // At least n free bytes in the buffer (n up to kBufferSize).
  char* Room(std::size_t n) {
    if (kBufferSize - used_ < n) [[unlikely]]
      Drain();
    return buffer_.get() + used_;
  }
  void Drain();

  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool lastWasCr_ = false;
  bool failed_ = false;
  std::error_code error_;
  std::uintmax_t limit_ = 0;   // of the bounded log; 0 for any other file
  std::uintmax_t size_ = 0;    // bytes in the bounded log
  LogWriter* next_ = nullptr;  // the other open writers
};

// The program log's bound: past 64 MB it begins anew.
inline constexpr std::uintmax_t kProgramLogLimit = std::uintmax_t{64} << 20;

// Keeps one log file bounded: when a write would take it past `limit` bytes,
// the file becomes OldLogPath (replacing the one before) and a new file
// begins, at a line end where the written text has one. The check is made
// when a writer opens the file and when it hands its buffer to the system,
// never per line. One bounded log at a time; an empty path or a zero limit
// bounds none.
void BoundLog(const std::filesystem::path& path, std::uintmax_t limit);
// The bound of the file; 0 when it has none.
std::uintmax_t LogBound(const std::filesystem::path& path);
// The older part of a bounded log: "LogFile.txt" gives "LogFile.old.txt".
std::filesystem::path OldLogPath(const std::filesystem::path& path);

// "%.*f" of the value into buf, the digits printf writes (the exact binary
// value rounded half to even at the last decimal), for 0 to 60 decimals; no
// NUL is added. The length, or 0 when buf is too small. Values of a
// magnitude between 2^-9 and 2^53 with up to 20 decimals (coordinates) take
// a fast path of integer arithmetic.
std::size_t FormatFixedExact(char* buf, std::size_t size, double value, int decimals);

// Appends program text, then the tail, to the log file: through the writer
// that has the file open, else by opening, appending and closing it. 0, or 5
// when the file cannot be opened or written.
int AppendToLog(const std::filesystem::path& path, std::string_view text, std::string_view tail = {});
// Empties the log file and writes the text and the tail (the writer that has
// it open, if any, is flushed first). 0 or 5.
int RewriteLog(const std::filesystem::path& path, std::string_view text, std::string_view tail = {});

}  // namespace kx
