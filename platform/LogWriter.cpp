#include "platform/LogWriter.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <system_error>

#include "platform/Cp1251.h"
#include "platform/FastNumbers.h"

namespace kx {

namespace {

// The writers that have a file open, the latest first. Per thread: the logs'
// writers share the user-interface thread, and a text from another thread
// goes to the file on its own rather than into a buffer it does not own.
thread_local LogWriter* g_openWriters = nullptr;

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  return a == b || a.lexically_normal() == b.lexically_normal();
}

// The bounded log (BoundLog); writers of any thread read it when they open.
std::mutex g_boundMutex;
std::filesystem::path g_boundPath;
std::uintmax_t g_boundLimit = 0;

// Widest form of one input byte: three UTF-8 bytes, or CR LF.
constexpr std::size_t kWidest = 3;
constexpr std::size_t kNumberRoom = 400;  // "%.60f" of the largest double

// The fast path of FormatFixedExact: false when the value is outside it.
bool FixedByIntegers(char*& out, double value, int decimals) {
  using U128 = unsigned __int128;
  if (decimals > 20) return false;
  // value = mantissa * 2^-k; between 2^-9 and 2^53, 0 <= k <= 61.
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const int k = 1075 - biased;
  if (biased == 0 || k < 0 || k > 61) return false;  // zero, subnormal, or outside the range (inf, NaN too)
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  std::uint64_t integer = k == 0 ? mantissa : mantissa >> k;
  std::uint64_t low = 0, high = 0;  // the decimals: high * 10^10 + low
  if (k > 0) {
    static constexpr std::uint64_t kPow10[] = {1ULL,         10ULL,         100ULL,        1000ULL,
                                               10000ULL,     100000ULL,     1000000ULL,    10000000ULL,
                                               100000000ULL, 1000000000ULL, 10000000000ULL};
    const std::uint64_t fraction = mantissa & ((std::uint64_t{1} << k) - 1);
    const U128 scale = decimals > 10 ? U128{kPow10[decimals - 10]} * kPow10[10] : U128{kPow10[decimals]};
    const U128 product = U128{fraction} * scale;  // below 2^61 * 10^20 < 2^128
    U128 digits = product >> k;
    const U128 rest = product & ((U128{1} << k) - 1);
    const U128 half = U128{1} << (k - 1);
    // Ties go to the even last digit (of the whole part without decimals).
    const bool odd = decimals > 0 ? (digits & 1) != 0 : (integer & 1) != 0;
    if (rest > half || (rest == half && odd)) ++digits;
    if (digits == scale) {  // rounded up into the whole part
      digits = 0;
      ++integer;
    }
    // digits < 10^20 < 2^67: split by 10^10 = 2^10 * 9765625 without a 128-bit division.
    high = static_cast<std::uint64_t>(digits >> 10) / 9765625ULL;
    low = static_cast<std::uint64_t>(digits - U128{high} * kPow10[10]);
  }
  if (bits >> 63) *out++ = '-';
  const int width = detail::DigitCount(integer);
  detail::WriteDigits(out, integer, width);
  out += width;
  if (decimals == 0) return true;
  *out++ = '.';
  if (decimals > 10) {
    detail::WriteDigits(out, high, decimals - 10);
    detail::WriteDigits(out + decimals - 10, low, 10);
  } else {
    detail::WriteDigits(out, low, decimals);
  }
  out += decimals;
  return true;
}

}  // namespace

std::size_t FormatFixedExact(char* buf, std::size_t size, double value, int decimals) {
  decimals = std::clamp(decimals, 0, 60);
  // The fast path writes at most 1 + 16 + 1 + 20 bytes, and may overwrite
  // 8 after them.
  constexpr std::size_t kFastRoom = 48;
  if (size >= kFastRoom) {
    char* out = buf;
    if (FixedByIntegers(out, value, decimals)) return static_cast<std::size_t>(out - buf);
  } else {
    char quick[kFastRoom];
    char* out = quick;
    if (FixedByIntegers(out, value, decimals)) {
      const std::size_t n = static_cast<std::size_t>(out - quick);
      if (n > size) return 0;
      std::memcpy(buf, quick, n);
      return n;
    }
  }
  const auto res = std::to_chars(buf, buf + size, value, std::chars_format::fixed, decimals);
  return res.ec == std::errc() ? static_cast<std::size_t>(res.ptr - buf) : 0;
}

bool LogWriter::Open(const std::filesystem::path& path, bool append) {
  Close();
  // A writer that has the file open already: what it holds goes first.
  for (LogWriter* w = g_openWriters; w; w = w->next_)
    if (SameFile(w->path_, path)) w->Flush();
  file_ = std::fopen(path.c_str(), append ? "ab" : "wb");
  if (!file_) return false;
  std::setvbuf(file_, nullptr, _IONBF, 0);             // the writer buffers
  if (!buffer_) buffer_.reset(new char[kBufferSize]);  // not cleared: only what is written is read
  path_ = path;
  used_ = 0;
  lastWasCr_ = false;
  failed_ = false;
  error_.clear();
  next_ = g_openWriters;
  g_openWriters = this;
  limit_ = LogBound(path);
  size_ = 0;
  if (limit_ > 0) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    size_ = error ? 0 : size;
    if (size_ >= limit_) StartAnew();
  }
  return file_ != nullptr;
}

void BoundLog(const std::filesystem::path& path, std::uintmax_t limit) {
  const std::lock_guard lock(g_boundMutex);
  g_boundPath = limit > 0 ? path : std::filesystem::path();
  g_boundLimit = path.empty() ? 0 : limit;
}

std::uintmax_t LogBound(const std::filesystem::path& path) {
  const std::lock_guard lock(g_boundMutex);
  return g_boundLimit > 0 && !path.empty() && SameFile(g_boundPath, path) ? g_boundLimit : 0;
}

std::filesystem::path OldLogPath(const std::filesystem::path& path) {
  std::filesystem::path old = path;
  old.replace_filename(path.stem().string() + ".old" + path.extension().string());
  return old;
}

void LogWriter::StartAnew() {
  // Other writers of the file hand over what they hold first, and follow
  // onto the new file.
  for (LogWriter* w = g_openWriters; w; w = w->next_)
    if (w != this && w->file_ && SameFile(w->path_, path_)) {
      w->WriteOut(w->buffer_.get(), w->used_);
      w->used_ = 0;
    }
  std::error_code error;
  std::filesystem::rename(path_, OldLogPath(path_), error);
  // A log that cannot move aside is emptied: the bound holds either way.
  const char* mode = error ? "wb" : "ab";
  const std::filesystem::path path = path_;
  for (LogWriter* w = g_openWriters; w; w = w->next_) {
    if (!w->file_ || !SameFile(w->path_, path)) continue;
    w->file_ = std::freopen(path.c_str(), mode, w->file_);
    mode = "ab";
    if (w->file_)
      std::setvbuf(w->file_, nullptr, _IONBF, 0);
    else
      w->Fail();
    w->size_ = 0;
  }
}

void LogWriter::Fail() {
  if (!failed_) error_ = std::error_code(errno ? errno : EIO, std::generic_category());
  failed_ = true;
}

void LogWriter::WriteOut(const char* data, std::size_t size) {
  if (size == 0 || !file_) return;
  if (std::fwrite(data, 1, size, file_) != size) Fail();
  size_ += size;
}

void LogWriter::Write(std::string_view text) {
  if (!file_) return;
  // The usual piece: ASCII without line ends (a name, a number), copied whole.
  if (text.size() <= 64) {
    bool plain = true;
    for (char c : text) plain &= static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80;
    if (plain) {
      WriteVerbatim(text);
      return;
    }
  }
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const std::size_t chunk = std::min<std::size_t>(static_cast<std::size_t>(end - p), kBufferSize / kWidest);
    char* const start = Room(chunk * kWidest);
    char* o = start;
    bool cr = lastWasCr_;
    for (const char* const stop = p + chunk; p < stop; ++p) {
      const unsigned char c = static_cast<unsigned char>(*p);
      if (c < 0x80) {
        if (c == '\n' && !cr) *o++ = '\r';
        *o++ = static_cast<char>(c);
        cr = c == '\r';
        continue;
      }
      char32_t u = Cp1251ToUnicode(c);
      if (u == 0) u = 0xFFFD;  // the one unassigned byte
      if (u < 0x800) {
        *o++ = static_cast<char>(0xC0 | (u >> 6));
        *o++ = static_cast<char>(0x80 | (u & 0x3F));
      } else {
        *o++ = static_cast<char>(0xE0 | (u >> 12));
        *o++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (u & 0x3F));
      }
      cr = false;
    }
    used_ += static_cast<std::size_t>(o - start);
    lastWasCr_ = cr;
  }
}

void LogWriter::WriteUtf8(std::string_view text) {
  if (!file_) return;
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const std::size_t chunk = std::min<std::size_t>(static_cast<std::size_t>(end - p), kBufferSize / 2);
    char* const start = Room(chunk * 2);
    char* o = start;
    bool cr = lastWasCr_;
    for (const char* const stop = p + chunk; p < stop; ++p) {
      if (*p == '\n' && !cr) *o++ = '\r';
      *o++ = *p;
      cr = *p == '\r';
    }
    used_ += static_cast<std::size_t>(o - start);
    lastWasCr_ = cr;
  }
}

void LogWriter::WriteVerbatim(std::string_view bytes) {
  if (!file_ || bytes.empty()) return;
  if (bytes.size() <= kBufferSize) {
    std::memcpy(Room(bytes.size()), bytes.data(), bytes.size());
    used_ += bytes.size();
  } else {
    Drain();
    if (limit_ > 0 && size_ > 0 && size_ + bytes.size() > limit_) StartAnew();
    WriteOut(bytes.data(), bytes.size());
  }
  lastWasCr_ = bytes.back() == '\r';
}

void LogWriter::WriteFixed(double value, int decimals) {
  if (!file_) return;
  char* const at = Room(kNumberRoom);
  used_ += FormatFixedExact(at, kNumberRoom, value, decimals);
  lastWasCr_ = false;
}

void LogWriter::WriteInteger(long long value) {
  if (!file_) return;
  char* const at = Room(24);
  const auto res = std::to_chars(at, at + 24, value);
  used_ += static_cast<std::size_t>(res.ptr - at);
  lastWasCr_ = false;
}

void LogWriter::Drain() {
  const char* data = buffer_.get();
  std::size_t size = used_;
  used_ = 0;
  if (size == 0 || !file_) return;
  if (limit_ > 0 && size_ + size > limit_) {
    // The old file takes the whole lines that fit in it.
    const std::size_t room = size_ < limit_ ? static_cast<std::size_t>(limit_ - size_) : 0;
    const void* end = room > 0 ? memrchr(data, '\n', std::min(room, size)) : nullptr;
    const std::size_t head = end ? static_cast<std::size_t>(static_cast<const char*>(end) - data) + 1 : 0;
    WriteOut(data, head);
    data += head;
    size -= head;
    if (size_ > 0) StartAnew();
  }
  WriteOut(data, size);
}

bool LogWriter::Flush() {
  if (!file_) return !failed_;
  Drain();
  return !failed_;
}

bool LogWriter::Close() {
  if (file_) {
    Drain();
    if (file_ && std::fclose(file_) != 0) Fail();
    file_ = nullptr;
  }
  // Also a writer whose log could not begin anew leaves the list.
  for (LogWriter** w = &g_openWriters; *w; w = &(*w)->next_)
    if (*w == this) {
      *w = next_;
      break;
    }
  next_ = nullptr;
  path_.clear();
  limit_ = 0;
  return !failed_;
}

LogWriter* LogWriter::OpenWriterOf(const std::filesystem::path& path) {
  for (LogWriter* w = g_openWriters; w; w = w->next_)
    if (w->file_ && SameFile(w->path_, path)) return w;
  return nullptr;
}

int AppendToLog(const std::filesystem::path& path, std::string_view text, std::string_view tail) {
  if (LogWriter* w = LogWriter::OpenWriterOf(path)) {
    w->Write(text);
    w->Write(tail);
    return 0;
  }
  LogWriter once;
  if (!once.Open(path, true)) return 5;
  once.Write(text);
  once.Write(tail);
  return once.Close() ? 0 : 5;
}

int RewriteLog(const std::filesystem::path& path, std::string_view text, std::string_view tail) {
  LogWriter once;  // Open flushes a writer that has the file open
  if (!once.Open(path, false)) return 5;
  once.Write(text);
  once.Write(tail);
  return once.Close() ? 0 : 5;
}

}  // namespace kx
