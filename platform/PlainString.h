// The program's own byte string (code page 1251), a non-owning pointer array,
// token lists and two small helpers shared from the engine up to the dialogs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/Cp1251.h"  // u8"..."_cp literals

class CPlainString {
 public:
  CPlainString() = default;
  CPlainString(const CPlainString& other);
  CPlainString(CPlainString&& other) noexcept;
  CPlainString(const char* text);  // NOLINT: implicit, like the framework's string
  // At most n characters of the text; a null text gives a null buffer.
  CPlainString(const char* text, int n);
  explicit CPlainString(std::string_view text);
  ~CPlainString();

  CPlainString& operator=(const CPlainString& other);
  CPlainString& operator=(CPlainString&& other) noexcept;
  CPlainString& operator=(const char* text);

  // Equality: a left operand without a buffer equals a right operand without
  // a buffer or holding ""; a left operand with a buffer never equals one
  // without, and otherwise compares exactly.
  bool operator==(const CPlainString& other) const;
  bool operator==(const char* text) const;
  bool operator!=(const CPlainString& other) const { return !(*this == other); }
  bool operator!=(const char* text) const { return !(*this == text); }

  char GetAt(int index) const;
  // Overwrites one character; an index outside the text changes nothing.
  char* SetAt(int index, char c);

  friend CPlainString operator+(const CPlainString& a, const CPlainString& b);
  friend CPlainString operator+(const CPlainString& a, const char* b);
  friend CPlainString operator+(const char* a, const CPlainString& b);

  void Append(const CPlainString& other);
  void Append(const char* text);
  void AppendChar(char c);

  int CompareNoCase(const char* text) const;

  int Find(char c, int start = 0) const;
  int Find(const char* text, int start = 0) const;
  int FindOneOf(const char* set) const;
  int ReverseFind(char c) const;

  // printf-style; floating-point conversions always use '.'.
  void Format(const char* format, ...)
#if defined(__GNUC__)
      __attribute__((format(printf, 2, 3)))
#endif
      ;

  CPlainString Left(int n) const;
  // n = -1: up to the end. A start past the end gives "".
  CPlainString Mid(int start, int n = -1) const;
  CPlainString Right(int n) const;
  CPlainString SpanExcluding(const char* set) const;

  void Trim(const char* set);
  void TrimLeft(const char* set);
  void TrimRight(const char* set);
  void Replace(const char* oldText, const char* newText);

  int GetLength() const { return static_cast<int>(length_); }
  std::uint64_t Length64() const { return length_; }
  bool IsEmpty() const { return length_ == 0; }
  bool HasBuffer() const { return buffer_ != nullptr; }
  // The buffer itself: null when the string has none.
  const char* GetBuffer() const { return buffer_; }
  // The text, "" when there is no buffer.
  const char* c_str() const { return buffer_ ? buffer_ : ""; }
  std::string_view View() const { return buffer_ ? std::string_view(buffer_, length_) : std::string_view(); }

 private:
  void Assign(const char* text, std::size_t n);
  void Free();

  char* buffer_ = nullptr;
  std::uint64_t length_ = 0;
};

// Growable array of pointers; it never frees what they point to.
class CPointerArray {
 public:
  CPointerArray() = default;
  virtual ~CPointerArray();
  CPointerArray(const CPointerArray&) = delete;
  CPointerArray& operator=(const CPointerArray&) = delete;

  void* GetAt(std::uint64_t index) const;
  bool Add(void* item, std::uint64_t* index = nullptr);
  bool SetAt(std::uint64_t index, void* item);
  void RemoveAll();
  std::uint64_t GetCount() const { return count_; }
  std::uint64_t GetCapacity() const { return capacity_; }
  void SetGrowBy(std::uint64_t growBy) { growBy_ = growBy ? growBy : 1; }

 private:
  void** items_ = nullptr;
  std::uint64_t count_ = 0;
  std::uint64_t capacity_ = 0;
  std::uint64_t growBy_ = 1;
};

class TokenArray {
 public:
  TokenArray() = default;
  ~TokenArray() { RemoveAll(); }

  void RemoveAll() { items_.clear(); }
  // No bounds check: callers loop below GetCount().
  CPlainString* GetAt(std::uint64_t index) { return &items_[index]; }
  const CPlainString* GetAt(std::uint64_t index) const { return &items_[index]; }
  std::uint64_t GetCount() const { return items_.size(); }
  void Add(const CPlainString& s) { items_.push_back(s); }

 private:
  std::vector<CPlainString> items_;
};

// The tokens of a text split at any character of a delimiter set, one at a
// time and without copying: a text that starts with a delimiter gives an
// empty first token, then every run of other characters is a token. An empty
// text has no tokens. The text and the set must outlive the splitter.
class TokenSplitter {
 public:
  TokenSplitter(std::string_view text, const char* delimiters) : text_(text), delimiters_(delimiters) {}
  bool Next(std::string_view* token);

 private:
  std::string_view text_;
  const char* delimiters_;
  std::size_t at_ = 0;
  bool first_ = true;
};

// Splits the text at any character of the delimiter set; each token is trimmed
// of the delimiters. Runs of delimiters give no empty tokens; a leading
// delimiter gives an empty first token.
void SplitIntoList(const CPlainString& text, const CPlainString& delimiters, TokenArray& target);

// Writes (or appends) the text and a line break as a log line: UTF-8 (the
// text is program text), CR LF line ends; through the run's open log stream
// when one has the file open (kx::AppendToLog). 0 done, 1 no file name, 5
// the file cannot be opened or written.
int WriteTextToFile(const CPlainString& fileName, const CPlainString& text, bool append);
int WriteTextToFile(const std::filesystem::path& file, const CPlainString& text, bool append);

// Guard added before a value is cut to a whole number.
inline double AddRoundingEpsilon(double x) { return x + 5e-15; }
