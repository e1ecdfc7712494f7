#include "platform/StdioFileEx.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/Cp1251.h"
#include "platform/FileOps.h"

namespace {

const iconv_t kNoIconv = reinterpret_cast<iconv_t>(-1);
constexpr char kReplacement = '#';
constexpr std::size_t kReadChunk = 256 * 1024;  // grows for longer lines
constexpr std::size_t kMinReadChunk = 4096;
constexpr std::size_t kWriteChunk = 256 * 1024;
constexpr std::size_t kFirstWriteChunk = 8 * 1024;
constexpr std::size_t kNoNul = std::string_view::npos;

void SetError(std::error_code* error, int code) {
  if (error) *error = std::error_code(code, std::generic_category());
}

// The first bytes of a file, read on their own; what they say about its text.
CStdioFileEx::TextEncoding SniffEncoding(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return CStdioFileEx::TE_NONE;
  unsigned char head[3] = {0, 0, 0};
  ssize_t n = 0;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) n = ::read(fd, head, sizeof head);
  ::close(fd);
  if (n >= 2 && head[0] == 0xFF && head[1] == 0xFE) return CStdioFileEx::TE_UTF16;
  if (n == 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF) return CStdioFileEx::TE_UTF8;
  return CStdioFileEx::TE_NONE;
}

// UTF-16LE without a mark: among the first code units at least half are
// ASCII text characters (a zero high byte, a low byte that is printable or a
// tab or line end) and no unit is zero.
bool LooksUtf16Le(const unsigned char* head, std::size_t n) {
  const std::size_t units = n / 2;
  if (units < 2) return false;
  std::size_t ascii = 0, other = 0;
  for (std::size_t i = 0; i < units; ++i) {
    const unsigned lo = head[2 * i], hi = head[2 * i + 1];
    if (lo == 0 && hi == 0) return false;
    if (hi == 0) {
      if (lo < 0x09 || (lo > 0x0D && lo < 0x20)) return false;
      if (lo < 0x80) ++ascii;
    }
    if (hi != 0 || lo >= 0x80) {
      if (2 * ++other > units) return false;  // half of the units can no longer be ASCII
    }
  }
  return ascii >= 2 && ascii * 2 >= units;
}

// Valid UTF-8 with at least one character beyond ASCII; a character cut by
// the end of the sample counts as valid.
bool LooksUtf8(const unsigned char* p, std::size_t n) {
  bool multibyte = false;
  std::size_t i = 0;
  while (i < n) {
    const unsigned c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t more = 0;
    unsigned low = 0x80, high = 0xBF;  // the second byte's range
    if (c >= 0xC2 && c <= 0xDF)
      more = 1;
    else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    for (std::size_t k = 1; k <= more; ++k) {
      if (i + k >= n) return multibyte;  // cut by the sample's end
      const unsigned b = p[i + k];
      if (k == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF)) return false;
    }
    multibyte = true;
    i += more + 1;
  }
  return multibyte;
}

constexpr std::size_t kSniffBytes = 64 * 1024;

// A letter followed by a combining accent becomes the one precomposed letter
// of the code page, as Windows' composite check does; the pairs are those
// whose result code page 1251 holds.
struct Composition {
  char16_t base;
  char16_t mark;
  char16_t composed;
};
constexpr Composition kCompositions[] = {
    {u'Г', 0x0301, u'Ѓ'}, {u'г', 0x0301, u'ѓ'}, {u'К', 0x0301, u'Ќ'}, {u'к', 0x0301, u'ќ'},
    {u'У', 0x0306, u'Ў'}, {u'у', 0x0306, u'ў'}, {u'И', 0x0306, u'Й'}, {u'и', 0x0306, u'й'},
    {u'Е', 0x0308, u'Ё'}, {u'е', 0x0308, u'ё'}, {u'І', 0x0308, u'Ї'}, {u'і', 0x0308, u'ї'},
};

char16_t UnitAt(const std::string& raw, std::size_t i) {
  return static_cast<char16_t>(static_cast<unsigned char>(raw[i]) | (static_cast<unsigned char>(raw[i + 1]) << 8));
}

// Composes in place the pairs of kCompositions in UTF-16LE bytes.
void ComposeAccents(std::string& raw) {
  std::size_t out = 0;
  for (std::size_t i = 0; i + 1 < raw.size(); i += 2) {
    char16_t u = UnitAt(raw, i);
    if (u >= 0x0301 && u <= 0x0308 && out >= 2) {
      char16_t prev = UnitAt(raw, out - 2);
      bool composed = false;
      for (const Composition& c : kCompositions) {
        if (c.base == prev && c.mark == u) {
          raw[out - 2] = static_cast<char>(c.composed & 0xFF);
          raw[out - 1] = static_cast<char>(c.composed >> 8);
          composed = true;
          break;
        }
      }
      if (composed) continue;
    }
    raw[out++] = raw[i];
    raw[out++] = raw[i + 1];
  }
  if (raw.size() % 2) raw[out++] = raw.back();
  raw.resize(out);
}

void AppendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else if (u < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (u >> 18)));
    out.push_back(static_cast<char>(0x80 | ((u >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

}  // namespace

CStdioFileEx::~CStdioFileEx() {
  Close();
  std::free(readBuffer_);
  std::free(writeBuffer_);
  if (toNarrow_ != kNoIconv) iconv_close(toNarrow_);
  if (toWide_ != kNoIconv) iconv_close(toWide_);
}

const char* CStdioFileEx::EncodingName(int encoding) {
  switch (encoding) {
    case TE_NONE:
      return "No unicode";
    case TE_UTF8:
      return "UTF8";
    case TE_UTF16:
      return "UTF16";
    case TE_UTF32:
      return "UTF32";
    default:
      return "Undefined";
  }
}

bool CStdioFileEx::Open(const std::filesystem::path& path, unsigned flags, std::error_code* error) {
  Close();
  unicode_ = (flags & modeWriteUnicode) != 0;
  utf8Mark_ = wideMark_ = utf8Text_ = binary_ = false;
  pendingUnit_ = -1;
  writeError_.clear();
  openFlags_ = (flags & ~static_cast<unsigned>(typeText)) | typeBinary;
  markPending_ = true;
  markCheckPending_ = true;
  writeFailed_ = false;
  DropReadAhead();
  writePending_ = 0;
  reading_ = writing_ = false;
  encoding_ = SniffEncoding(path);

  const bool write = (flags & (modeWrite | modeReadWrite)) != 0;
  int oflags = O_CLOEXEC;
  const char* mode = "rb";
  if (flags & modeReadWrite) {
    oflags |= O_RDWR;
    mode = "r+b";
  } else if (flags & modeWrite) {
    oflags |= O_WRONLY;
    mode = "wb";  // fdopen never truncates; O_TRUNC decides
  } else {
    oflags |= O_RDONLY;
  }
  if (flags & modeCreate) {
    oflags |= O_CREAT;
    if (write && !(flags & modeNoTruncate)) oflags |= O_TRUNC;
  }
  int fd = ::open(path.c_str(), oflags, 0666);
  if (fd < 0) {
    SetError(error, errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    SetError(error, EISDIR);
    return false;
  }
  file_ = ::fdopen(fd, mode);
  if (!file_) {
    SetError(error, errno);
    ::close(fd);
    return false;
  }
  if (error) error->clear();
  if (flags & (modeWrite | modeCreate)) return true;

  // A small file is read through a buffer of its size (an allocation of the
  // full chunk costs more than reading the file); a larger one, or one that
  // does not know its size, through the full chunk.
  readChunk_ = kReadChunk;
  if (S_ISREG(st.st_mode) && st.st_size > 0 && static_cast<std::uint64_t>(st.st_size) < kReadChunk)
    readChunk_ = std::max(kMinReadChunk, static_cast<std::size_t>(st.st_size) + 1);
  if (readBuffer_ && readSize_ < readChunk_) {
    std::free(readBuffer_);
    readBuffer_ = nullptr;
    readSize_ = 0;
  }

  // Read: the mark, or else the first bytes, decide how lines are read.
  // As much as the sniff needs: a small file gets no 64 KiB buffer filled
  // and freed on every open. A size of 0 may be a file that does not know its
  // size (under /proc): the full sniff then.
  std::size_t sniff = kSniffBytes;
  if (S_ISREG(st.st_mode) && st.st_size > 0) sniff = std::min(sniff, static_cast<std::size_t>(st.st_size));
  std::string head(sniff, '\0');
  const std::size_t n = std::fread(head.data(), 1, head.size(), file_);
  const auto* h = reinterpret_cast<const unsigned char*>(head.data());
  wideMark_ = n >= 2 && h[0] == 0xFF && h[1] == 0xFE;
  utf8Mark_ = n >= 3 && h[0] == 0xEF && h[1] == 0xBB && h[2] == 0xBF;
  unicode_ = wideMark_ || (!utf8Mark_ && LooksUtf16Le(h, n));
  if (unicode_) {
    encoding_ = TE_UTF16;
  } else if (!utf8Mark_) {
    // A stray NUL (which cuts its line) is still text; a file whose first
    // bytes are more than one sixty-fourth NULs is not.
    std::size_t nuls = 0;
    for (const unsigned char* p = h; (p = static_cast<const unsigned char*>(std::memchr(p, 0, n - (p - h)))); ++p)
      ++nuls;
    binary_ = nuls >= 2 && nuls * 64 > n;
    utf8Text_ = !binary_ && LooksUtf8(h, n);
  }
  std::clearerr(file_);
  std::fseek(file_, 0, SEEK_SET);
  return true;
}

bool CStdioFileEx::Close() {
  if (!file_) return true;
  FlushWrites();
  DropReadAhead();
  if ((openFlags_ & (modeWrite | modeReadWrite)) && std::fflush(file_) != 0) NoteWriteError();
  bool ok = !writeFailed_;
  if (std::fclose(file_) != 0) {
    if (!writeFailed_) NoteWriteError();
    ok = false;
  }
  file_ = nullptr;
  return ok;
}

long long CStdioFileEx::Seek(long long offset, int origin) {
  markPending_ = true;
  markCheckPending_ = true;
  if (!file_) return -1;
  if (origin == SEEK_CUR) {  // from the position the caller sees
    const long long at = GetPosition();
    if (at < 0) return -1;
    offset += at;
    origin = SEEK_SET;
  }
  FlushWrites();
  DropReadAhead();
  reading_ = writing_ = false;
  if (fseeko(file_, static_cast<off_t>(offset), origin) != 0) return -1;
  return static_cast<long long>(ftello(file_));
}

long long CStdioFileEx::GetPosition() const {
  if (!file_) return -1;
  const long long at = static_cast<long long>(ftello(file_));
  if (at < 0) return at;
  return at - static_cast<long long>(readEnd_ - readBegin_) + static_cast<long long>(writePending_);
}

// ---- reading ----

bool CStdioFileEx::ReadString(std::string& line) {
  std::string_view view;
  if (!ReadLine(&view)) {
    line.clear();
    return false;
  }
  line.assign(view);
  return true;
}

bool CStdioFileEx::ReadLine(std::string_view* line) {
  *line = {};
  if (!file_) return false;
  if (writing_) {  // reading after writing: the stream is repositioned between them
    writing_ = false;
    if (!FlushWrites()) return false;
    fseeko(file_, 0, SEEK_CUR);
  }
  reading_ = true;
  if (markPending_ && readBegin_ == readEnd_ && ftello(file_) == 0) {
    if (wideMark_)
      fseeko(file_, 2, SEEK_SET);
    else if (utf8Mark_)
      fseeko(file_, 3, SEEK_SET);
  }
  if (unicode_) {
    if (!ReadWideLine(wideLine_)) return false;
    if (!wideLine_.empty() && wideLine_.back() == '\r') wideLine_.pop_back();
    const std::size_t nul = (openFlags_ & modeKeepNul) ? std::string::npos : wideLine_.find('\0');
    if (nul != std::string::npos) wideLine_.resize(nul);
    *line = wideLine_;
  } else if (!ReadNarrowLine(line)) {
    return false;
  }
  markPending_ = false;
  return true;
}

void CStdioFileEx::DropReadAhead() {
  readBegin_ = readEnd_ = readScan_ = 0;
  readNul_ = readLf_ = kNoNul;
  pendingUnit_ = -1;
}

// Keeps the unread bytes at the start of the buffer and reads more after
// them, the buffer growing when a line fills it. False at the end of the file.
bool CStdioFileEx::FillReadBuffer() {
  if (readBegin_ > 0) {
    const std::size_t unread = readEnd_ - readBegin_;
    std::memmove(readBuffer_, readBuffer_ + readBegin_, unread);
    readScan_ -= readBegin_;
    if (readNul_ != kNoNul) readNul_ -= readBegin_;
    if (readLf_ != kNoNul) readLf_ -= readBegin_;
    readBegin_ = 0;
    readEnd_ = unread;
  }
  if (readEnd_ == readSize_) {
    const std::size_t size = readSize_ ? readSize_ * 2 : (readChunk_ ? readChunk_ : kReadChunk);
    char* grown = static_cast<char*>(std::realloc(readBuffer_, size));
    if (!grown) return false;
    readBuffer_ = grown;
    readSize_ = size;
  }
  const std::size_t n = std::fread(readBuffer_ + readEnd_, 1, readSize_ - readEnd_, file_);
  if (n == 0) return false;
  if (readNul_ == kNoNul) {
    const void* nul = std::memchr(readBuffer_ + readEnd_, '\0', n);
    if (nul) readNul_ = static_cast<std::size_t>(static_cast<const char*>(nul) - readBuffer_);
  }
  readEnd_ += n;
  return true;
}

bool CStdioFileEx::ReadNarrowLine(std::string_view* line) {
  std::size_t end = 0, next = 0;  // the line's end and the next line's start
  for (;;) {
    if (readLf_ == kNoNul && readScan_ < readEnd_) {
      const void* lf = std::memchr(readBuffer_ + readScan_, '\n', readEnd_ - readScan_);
      if (lf)
        readLf_ = static_cast<std::size_t>(static_cast<const char*>(lf) - readBuffer_);
      else
        readScan_ = readEnd_;
    }
    // A CR before the next LF ends the line, alone or with the LF after it.
    const std::size_t limit = readLf_ != kNoNul ? readLf_ : readEnd_;
    const void* cr = limit > readBegin_ ? std::memchr(readBuffer_ + readBegin_, '\r', limit - readBegin_) : nullptr;
    if (cr) {
      end = static_cast<std::size_t>(static_cast<const char*>(cr) - readBuffer_);
      if (end + 1 < limit) {
        next = end + 1;
        break;
      }
      if (readLf_ != kNoNul) {
        next = readLf_ + 1;
        break;
      }
      // A CR at the end of what was read: the next byte decides.
    } else if (readLf_ != kNoNul) {
      end = readLf_;
      next = end + 1;
      break;
    }
    if (!FillReadBuffer()) {
      if (readBegin_ == readEnd_) return false;  // the end of the file
      end = next = readEnd_;                     // a last line without line end
      if (readBuffer_[end - 1] == '\r') --end;
      break;
    }
  }
  std::size_t length = end - readBegin_;
  if (readNul_ != kNoNul && readNul_ < readBegin_ + length && !(openFlags_ & modeKeepNul))
    length = readNul_ - readBegin_;
  *line = std::string_view(readBuffer_ + readBegin_, length);
  readBegin_ = next;
  if (readScan_ < next) readScan_ = next;
  if (readLf_ != kNoNul && readLf_ < next) readLf_ = kNoNul;
  if (readNul_ != kNoNul && readNul_ < next) {
    const void* nul = std::memchr(readBuffer_ + next, '\0', readEnd_ - next);
    readNul_ = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - readBuffer_) : kNoNul;
  }
  return true;
}

bool CStdioFileEx::ReadWideLine(std::string& line) {
  raw_.clear();
  bool any = false;
  for (;;) {
    int lo, hi;
    if (pendingUnit_ >= 0) {
      lo = pendingUnit_ & 0xFF;
      hi = pendingUnit_ >> 8;
      pendingUnit_ = -1;
    } else {
      lo = getc_unlocked(file_);
      if (lo == EOF) break;
      hi = getc_unlocked(file_);
      if (hi == EOF) {
        raw_.push_back(static_cast<char>(lo));  // a half code unit at the end
        any = true;
        break;
      }
    }
    any = true;
    if (lo == 0x0A && hi == 0) break;
    if (lo == 0x0D && hi == 0) {
      // CR LF or a lone CR ends the line; another unit after it is kept for
      // the next line.
      const int lo2 = getc_unlocked(file_);
      if (lo2 == EOF) break;
      const int hi2 = getc_unlocked(file_);
      if (hi2 == EOF) {
        std::ungetc(lo2, file_);
        break;
      }
      if (!(lo2 == 0x0A && hi2 == 0)) pendingUnit_ = lo2 | (hi2 << 8);
      break;
    }
    raw_.push_back(static_cast<char>(lo));
    raw_.push_back(static_cast<char>(hi));
  }
  if (!any) return false;
  if (openFlags_ & modeReadUtf8) {
    WideToUtf8(raw_, line);
    return true;
  }
  ComposeAccents(raw_);
  WideToNarrow(raw_, line);
  return true;
}

// UTF-16LE to UTF-8; a lone surrogate or a half code unit becomes U+FFFD.
void CStdioFileEx::WideToUtf8(std::string_view in, std::string& out) {
  out.clear();
  auto unit = [&in](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(in[i]) | (static_cast<unsigned char>(in[i + 1]) << 8));
  };
  std::size_t i = 0;
  for (; i + 1 < in.size(); i += 2) {
    char32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < in.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
      u = 0x10000 + ((u - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
      i += 2;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      u = 0xFFFD;
    }
    AppendUtf8(out, u);
  }
  if (i < in.size()) AppendUtf8(out, 0xFFFD);
}

// UTF-8 to UTF-16LE; a byte that starts no valid character becomes U+FFFD.
void CStdioFileEx::Utf8ToWide(std::string_view in, std::string& out) {
  out.clear();
  auto put = [&out](char32_t u) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>((u >> 8) & 0xFF));
  };
  std::size_t i = 0;
  while (i < in.size()) {
    char32_t u = 0;
    const std::size_t n = kx::DecodeUtf8(in.substr(i), &u);
    if (n == 0) {
      put(0xFFFD);
      ++i;
      continue;
    }
    i += n;
    if (u >= 0x10000) {
      u -= 0x10000;
      put(0xD800 + (u >> 10));
      put(0xDC00 + (u & 0x3FF));
    } else {
      put(u);
    }
  }
}

// UTF-16LE to code page 1251. An unmappable character (a surrogate pair
// counts as one), a lone surrogate or a half code unit becomes '#'.
void CStdioFileEx::WideToNarrow(std::string_view in, std::string& out) {
  out.resize(in.size() / 2 + 1);
  if (toNarrow_ == kNoIconv) toNarrow_ = iconv_open("CP1251", "UTF-16LE");
  std::size_t o = 0;
  if (toNarrow_ == kNoIconv) {
    // No converter in this installation: the table does the same job.
    std::size_t i = 0;
    for (; i + 1 < in.size(); i += 2) {
      char32_t u = static_cast<unsigned char>(in[i]) | (static_cast<unsigned char>(in[i + 1]) << 8);
      if (u >= 0xD800 && u <= 0xDBFF && i + 3 < in.size()) {
        unsigned next = static_cast<unsigned char>(in[i + 2]) | (static_cast<unsigned char>(in[i + 3]) << 8);
        if (next >= 0xDC00 && next <= 0xDFFF) i += 2;
      }
      int b = (u >= 0xD800 && u <= 0xDFFF) ? -1 : kx::UnicodeToCp1251(u);
      out[o++] = b < 0 ? kReplacement : static_cast<char>(b);
    }
    if (i < in.size()) out[o++] = kReplacement;
    out.resize(o);
    return;
  }
  iconv(toNarrow_, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  while (srcLeft > 0) {
    char* dst = out.data() + o;
    std::size_t dstLeft = out.size() - o;
    std::size_t r = iconv(toNarrow_, &src, &srcLeft, &dst, &dstLeft);
    o = static_cast<std::size_t>(dst - out.data());
    if (r != static_cast<std::size_t>(-1)) break;
    if (errno == EILSEQ) {
      // Skip the whole character: a valid surrogate pair is one.
      std::size_t skip = 2;
      if (srcLeft >= 4) {
        unsigned u = static_cast<unsigned char>(src[0]) | (static_cast<unsigned char>(src[1]) << 8);
        unsigned next = static_cast<unsigned char>(src[2]) | (static_cast<unsigned char>(src[3]) << 8);
        if (u >= 0xD800 && u <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) skip = 4;
      }
      if (skip > srcLeft) skip = srcLeft;
      out[o++] = kReplacement;
      src += skip;
      srcLeft -= skip;
    } else if (errno == E2BIG) {
      out.resize(out.size() * 2 + 4);
    } else {
      // EINVAL: an incomplete character at the end.
      out[o++] = kReplacement;
      break;
    }
  }
  out.resize(o);
}

// ---- writing ----

// Code page 1251 to UTF-16LE. The one byte the code page leaves unassigned
// (0x98) keeps its value as a code unit.
void CStdioFileEx::NarrowToWide(std::string_view in, std::string& out) {
  out.resize(in.size() * 2);
  if (toWide_ == kNoIconv) toWide_ = iconv_open("UTF-16LE", "CP1251");
  std::size_t o = 0;
  auto put = [&](char32_t u) {
    out[o++] = static_cast<char>(u & 0xFF);
    out[o++] = static_cast<char>(u >> 8);
  };
  if (toWide_ == kNoIconv) {
    for (char c : in) {
      char32_t u = kx::Cp1251ToUnicode(static_cast<unsigned char>(c));
      put(u == 0 && c != 0 ? static_cast<unsigned char>(c) : u);
    }
    out.resize(o);
    return;
  }
  iconv(toWide_, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  while (srcLeft > 0) {
    char* dst = out.data() + o;
    std::size_t dstLeft = out.size() - o;
    std::size_t r = iconv(toWide_, &src, &srcLeft, &dst, &dstLeft);
    o = static_cast<std::size_t>(dst - out.data());
    if (r != static_cast<std::size_t>(-1)) break;
    put(static_cast<unsigned char>(*src));
    ++src;
    --srcLeft;
  }
  out.resize(o);
}

bool CStdioFileEx::FlushWrites() {
  if (writePending_ > 0) {
    if (std::fwrite(writeBuffer_, 1, writePending_, file_) != writePending_) NoteWriteError();
    writePending_ = 0;
  }
  return !writeFailed_;
}

void CStdioFileEx::NoteWriteError() {
  if (!writeFailed_) {
    writeError_ = std::error_code(errno ? errno : EIO, std::generic_category());
    kx::NoteWriteError(writeError_);
  }
  writeFailed_ = true;
}

bool CStdioFileEx::WriteBytes(std::string_view bytes) {
  if (bytes.empty()) return !writeFailed_;
  if (reading_) {  // writing after reading: from the position the caller sees
    reading_ = false;
    const long long at = GetPosition();
    DropReadAhead();
    fseeko(file_, static_cast<off_t>(at), SEEK_SET);
  }
  writing_ = true;
  if (!writeBuffer_) {
    writeBuffer_ = static_cast<char*>(std::malloc(kFirstWriteChunk));
    if (writeBuffer_) writeSize_ = kFirstWriteChunk;
  }
  // The buffer doubles up to the full chunk before the first flush, so that a
  // small file never allocates the full chunk.
  while (writeSize_ - writePending_ < bytes.size() && writeSize_ < kWriteChunk) {
    char* grown = static_cast<char*>(std::realloc(writeBuffer_, writeSize_ * 2));
    if (!grown) break;
    writeBuffer_ = grown;
    writeSize_ *= 2;
  }
  if (writeSize_ - writePending_ < bytes.size()) {
    FlushWrites();
    if (bytes.size() >= writeSize_) {
      if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) NoteWriteError();
      return !writeFailed_;
    }
  }
  std::memcpy(writeBuffer_ + writePending_, bytes.data(), bytes.size());
  writePending_ += bytes.size();
  return !writeFailed_;
}

bool CStdioFileEx::WriteString(std::string_view text) {
  if (!file_) return false;
  const bool wantsWide = (openFlags_ & modeWriteUnicode) != 0;
  if (markCheckPending_) {
    markCheckPending_ = false;
    if ((wantsWide || (openFlags_ & modeWriteUtf8Mark)) && GetPosition() == 0)
      WriteBytes(wantsWide ? std::string_view("\xFF\xFE", 2) : std::string_view("\xEF\xBB\xBF", 3));
  }
  if (!wantsWide) return WriteBytes(text);
  if (openFlags_ & modeWriteFromUtf8)
    Utf8ToWide(text, converted_);
  else
    NarrowToWide(text, converted_);
  return WriteBytes(converted_);
}
