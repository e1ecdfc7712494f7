#include "platform/PlainString.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "platform/LogWriter.h"
#include "platform/NumberText.h"
#include "platform/TextWriter.h"

namespace {

char* NewBuffer(std::size_t n) {
  char* p = static_cast<char*>(std::malloc(n + 1));
  if (!p) throw std::bad_alloc();
  return p;
}

bool InSet(const char* set, char c) { return c != 0 && set && std::strchr(set, c) != nullptr; }

}  // namespace

// ---- construction and assignment ----

CPlainString::CPlainString(const CPlainString& other) {
  if (other.buffer_) Assign(other.buffer_, other.length_);
}

CPlainString::CPlainString(CPlainString&& other) noexcept : buffer_(other.buffer_), length_(other.length_) {
  other.buffer_ = nullptr;
  other.length_ = 0;
}

CPlainString::CPlainString(const char* text) {
  if (text) Assign(text, std::strlen(text));
}

CPlainString::CPlainString(const char* text, int n) {
  if (!text) return;
  std::size_t limit = n > 0 ? static_cast<std::size_t>(n) : 0;
  Assign(text, strnlen(text, limit));
}

CPlainString::CPlainString(std::string_view text) {
  if (text.data()) Assign(text.data(), text.size());
}

CPlainString::~CPlainString() { Free(); }

void CPlainString::Free() {
  std::free(buffer_);
  buffer_ = nullptr;
  length_ = 0;
}

void CPlainString::Assign(const char* text, std::size_t n) {
  char* p = NewBuffer(n);
  std::memcpy(p, text, n);
  p[n] = 0;
  std::free(buffer_);
  buffer_ = p;
  length_ = n;
}

CPlainString& CPlainString::operator=(const CPlainString& other) {
  if (this == &other) return *this;
  if (other.buffer_)
    Assign(other.buffer_, other.length_);
  else
    Free();
  return *this;
}

CPlainString& CPlainString::operator=(CPlainString&& other) noexcept {
  if (this == &other) return *this;
  Free();
  buffer_ = other.buffer_;
  length_ = other.length_;
  other.buffer_ = nullptr;
  other.length_ = 0;
  return *this;
}

CPlainString& CPlainString::operator=(const char* text) {
  if (text)
    Assign(text, std::strlen(text));  // safe when text points into our buffer
  else
    Free();
  return *this;
}

// ---- comparison ----

bool CPlainString::operator==(const CPlainString& other) const {
  if (!buffer_) return !other.buffer_ || other.length_ == 0;
  if (!other.buffer_) return false;
  return length_ == other.length_ && std::memcmp(buffer_, other.buffer_, length_) == 0;
}

bool CPlainString::operator==(const char* text) const {
  if (!buffer_) return !text || *text == 0;
  if (!text) return false;
  return std::strcmp(buffer_, text) == 0;
}

int CPlainString::CompareNoCase(const char* text) const {
  if (!buffer_) return text ? -1 : 0;
  if (!text) return 1;
  const unsigned char* a = reinterpret_cast<const unsigned char*>(buffer_);
  const unsigned char* b = reinterpret_cast<const unsigned char*>(text);
  for (;; ++a, ++b) {
    int ca = kx::Cp1251ToLower(*a);
    int cb = kx::Cp1251ToLower(*b);
    if (ca != cb || ca == 0) return ca - cb;
  }
}

// ---- characters ----

char CPlainString::GetAt(int index) const {
  if (!buffer_ || index < 0 || static_cast<std::uint64_t>(index) >= length_) return 0;
  return buffer_[index];
}

char* CPlainString::SetAt(int index, char c) {
  if (buffer_ && index >= 0 && static_cast<std::uint64_t>(index) < length_) buffer_[index] = c;
  return buffer_;
}

// ---- concatenation ----

CPlainString operator+(const CPlainString& a, const CPlainString& b) {
  CPlainString r;
  if (!a.buffer_ && !b.buffer_) return r;
  std::size_t n = a.length_ + b.length_;
  r.buffer_ = NewBuffer(n);
  if (a.length_) std::memcpy(r.buffer_, a.buffer_, a.length_);
  if (b.length_) std::memcpy(r.buffer_ + a.length_, b.buffer_, b.length_);
  r.buffer_[n] = 0;
  r.length_ = n;
  return r;
}

CPlainString operator+(const CPlainString& a, const char* b) { return a + CPlainString(b); }

CPlainString operator+(const char* a, const CPlainString& b) { return CPlainString(a) + b; }

void CPlainString::Append(const CPlainString& other) {
  if (!other.buffer_) return;
  if (this == &other) {
    CPlainString copy(other);
    Append(copy);
    return;
  }
  std::size_t n = length_ + other.length_;
  char* p = static_cast<char*>(std::realloc(buffer_, n + 1));
  if (!p) throw std::bad_alloc();
  std::memcpy(p + length_, other.buffer_, other.length_);
  p[n] = 0;
  buffer_ = p;
  length_ = n;
}

void CPlainString::Append(const char* text) {
  if (!text) return;
  Append(CPlainString(text));
}

void CPlainString::AppendChar(char c) {
  char* p = static_cast<char*>(std::realloc(buffer_, length_ + 2));
  if (!p) throw std::bad_alloc();
  p[length_] = c;
  p[length_ + 1] = 0;
  buffer_ = p;
  ++length_;
}

// ---- search ----

int CPlainString::Find(char c, int start) const {
  if (!buffer_ || start < 0 || static_cast<std::uint64_t>(start) >= length_) return -1;
  const void* hit = std::memchr(buffer_ + start, c, length_ - static_cast<std::uint64_t>(start));
  return hit ? static_cast<int>(static_cast<const char*>(hit) - buffer_) : -1;
}

int CPlainString::Find(const char* text, int start) const {
  if (!buffer_ || length_ == 0 || !text || *text == 0) return -1;
  if (start < 0 || static_cast<std::uint64_t>(start) >= length_) return -1;
  const char* hit = std::strstr(buffer_ + start, text);
  return hit ? static_cast<int>(hit - buffer_) : -1;
}

int CPlainString::FindOneOf(const char* set) const {
  if (!buffer_ || !set) return -1;
  const char* hit = std::strpbrk(buffer_, set);
  return hit ? static_cast<int>(hit - buffer_) : -1;
}

int CPlainString::ReverseFind(char c) const {
  if (!buffer_) return -1;
  const char* hit = std::strrchr(buffer_, c);
  return hit ? static_cast<int>(hit - buffer_) : -1;
}

// ---- formatting ----

void CPlainString::Format(const char* format, ...) {
  if (!format) return;
  va_list ap;
  va_start(ap, format);
  std::string s = kx::StrFormatV(format, ap);
  va_end(ap);
  Assign(s.data(), s.size());
}

// ---- pieces ----

CPlainString CPlainString::Left(int n) const {
  if (!buffer_) return CPlainString();
  return CPlainString(buffer_, n);
}

CPlainString CPlainString::Mid(int start, int n) const {
  if (!buffer_) return CPlainString();
  if (start < 0) start = 0;
  if (static_cast<std::uint64_t>(start) >= length_) return CPlainString("");
  std::size_t rest = length_ - static_cast<std::uint64_t>(start);
  std::size_t count = n == -1 ? rest : (n < 0 ? 0 : std::min<std::size_t>(rest, static_cast<std::size_t>(n)));
  return CPlainString(std::string_view(buffer_ + start, count));
}

CPlainString CPlainString::Right(int n) const {
  if (!buffer_) return CPlainString();
  if (n <= 0) return CPlainString("");
  std::size_t count = std::min<std::size_t>(length_, static_cast<std::size_t>(n));
  return CPlainString(std::string_view(buffer_ + length_ - count, count));
}

CPlainString CPlainString::SpanExcluding(const char* set) const {
  if (!buffer_ || length_ == 0) return CPlainString();
  std::size_t n = set ? std::strcspn(buffer_, set) : length_;
  return CPlainString(std::string_view(buffer_, n));
}

void CPlainString::Trim(const char* set) {
  TrimRight(set);
  if (!buffer_) return;
  TrimLeft(set);
  if (length_ == 0) Free();
}

void CPlainString::TrimLeft(const char* set) {
  if (!buffer_) return;
  std::size_t i = 0;
  while (i < length_ && InSet(set, buffer_[i])) ++i;
  if (i == 0) return;
  std::memmove(buffer_, buffer_ + i, length_ - i + 1);
  length_ -= i;
}

void CPlainString::TrimRight(const char* set) {
  if (!buffer_) return;
  std::size_t n = length_;
  while (n > 0 && InSet(set, buffer_[n - 1])) --n;
  if (n == 0) {
    Free();
    return;
  }
  buffer_[n] = 0;
  length_ = n;
}

void CPlainString::Replace(const char* oldText, const char* newText) {
  if (!buffer_ || !oldText || *oldText == 0) return;
  if (!newText) newText = "";
  if (std::strcmp(oldText, newText) == 0) return;
  const std::size_t oldLen = std::strlen(oldText);
  const std::size_t newLen = std::strlen(newText);
  // Searching again from the start after each replacement only ever finds a
  // new occurrence that overlaps the inserted text, so the search resumes just
  // before it. When the new text holds the old one that search would never
  // end; it then resumes after the inserted text.
  const bool resumeAfter = std::strstr(newText, oldText) != nullptr;
  std::string s(buffer_, length_);
  std::size_t from = 0;
  for (;;) {
    std::size_t p = s.find(oldText, from, oldLen);
    if (p == std::string::npos) break;
    s.replace(p, oldLen, newText, newLen);
    if (resumeAfter)
      from = p + newLen;
    else
      from = p + 1 > oldLen ? p + 1 - oldLen : 0;
  }
  Assign(s.data(), s.size());
}

// ---- CPointerArray ----

CPointerArray::~CPointerArray() { delete[] items_; }

void* CPointerArray::GetAt(std::uint64_t index) const { return index < count_ ? items_[index] : nullptr; }

bool CPointerArray::Add(void* item, std::uint64_t* index) {
  if (count_ >= capacity_) {
    void** grown = new void*[capacity_ + growBy_];
    for (std::uint64_t i = 0; i < count_; ++i) grown[i] = items_[i];
    delete[] items_;
    items_ = grown;
    capacity_ += growBy_;
  }
  items_[count_] = item;
  if (index) *index = count_;
  ++count_;
  return true;
}

bool CPointerArray::SetAt(std::uint64_t index, void* item) {
  if (capacity_ == 0 || index >= capacity_) return false;
  items_[index] = item;
  return true;
}

void CPointerArray::RemoveAll() {
  delete[] items_;
  items_ = nullptr;
  count_ = 0;
  capacity_ = 0;
}

// ---- splitting ----

bool TokenSplitter::Next(std::string_view* token) {
  // The first token runs from the start of the text, empty when a delimiter
  // stands there; every later one starts after a run of delimiters.
  if (first_) {
    first_ = false;
    if (text_.empty()) return false;
  } else {
    while (at_ < text_.size() && InSet(delimiters_, text_[at_])) ++at_;
    if (at_ >= text_.size()) return false;
  }
  std::size_t end = at_;
  while (end < text_.size() && !InSet(delimiters_, text_[end])) ++end;
  *token = text_.substr(at_, end - at_);
  at_ = end;
  return true;
}

void SplitIntoList(const CPlainString& text, const CPlainString& delimiters, TokenArray& target) {
  // Same tokens as peeling one token at a time off the front (span before the
  // first delimiter, then trimming the rest), in one pass.
  target.RemoveAll();
  TokenSplitter tokens(text.View(), delimiters.c_str());
  std::string_view token;
  while (tokens.Next(&token)) target.Add(token.empty() ? CPlainString() : CPlainString(token));
}

// ---- WriteTextToFile ----

int WriteTextToFile(const CPlainString& fileName, const CPlainString& text, bool append) {
  if (fileName.IsEmpty()) return 1;
  return WriteTextToFile(kx::PathFromText(fileName.View()), text, append);
}

int WriteTextToFile(const std::filesystem::path& file, const CPlainString& text, bool append) {
  if (file.empty()) return 1;
  return append ? kx::AppendToLog(file, text.View(), "\n") : kx::RewriteLog(file, text.View(), "\n");
}
