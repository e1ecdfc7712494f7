// The text file every reader and writer of the program goes through. It
// works on bytes (no newline translation below it), recognises a UTF-16LE or
// UTF-8 byte-order mark when it opens a file, reads lines of any length and
// hands them out in code page 1251 (UTF-8 files: the UTF-8 bytes as they
// stand), and can write UTF-16LE text with its byte-order mark. Narrow text
// is read and written through large buffers of its own.
//
//     CStdioFileEx in;
//     if (!in.Open(path, CStdioFileEx::modeRead | CStdioFileEx::typeText)) ...
//     std::string line;
//     while (in.ReadString(line)) ...   // no line end; CP1251 bytes
#pragma once

#include <iconv.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

class CStdioFileEx {
 public:
  // Open flags; the values are those of the Windows file class the program's
  // callers were written against.
  enum OpenFlags : unsigned {
    modeRead = 0x0000,
    modeWrite = 0x0001,
    modeReadWrite = 0x0002,
    shareExclusive = 0x0010,  // accepted; files are not locked here
    modeCreate = 0x1000,
    modeNoTruncate = 0x2000,
    typeText = 0x4000,  // accepted; the file is always handled as bytes
    typeBinary = 0x8000,
    modeWriteUnicode = 0x200000,   // WriteString writes UTF-16LE, FF FE first
    modeWriteUtf8Mark = 0x400000,  // WriteString writes EF BB BF first, text unchanged
    // Reading: the lines of a UTF-16 file come out in UTF-8, so that no
    // character is lost (IsUtf8Text is then true for it).
    modeReadUtf8 = 0x800000,
    // Reading: lines are not cut at a NUL byte; the caller sees it.
    modeKeepNul = 0x1000000,
    // Writing with modeWriteUnicode: the text given is UTF-8, not code page 1251.
    modeWriteFromUtf8 = 0x2000000,
  };

  // What the byte-order mark of a file said when it was opened.
  enum TextEncoding : int {
    TE_NONE = 0,
    TE_UTF8 = 1,
    TE_UTF16 = 2,
    TE_UTF32 = 3,
  };

  CStdioFileEx() = default;
  ~CStdioFileEx();
  CStdioFileEx(const CStdioFileEx&) = delete;
  CStdioFileEx& operator=(const CStdioFileEx&) = delete;

  // Opens the file (any open file is closed first). False, with *error set
  // when given, when it cannot be opened; a folder is not a file.
  bool Open(const std::filesystem::path& path, unsigned flags, std::error_code* error = nullptr);
  bool IsOpen() const { return file_ != nullptr; }
  // Closes; false when a write or the close failed.
  bool Close();

  // Moves to a byte position (origin SEEK_SET, SEEK_CUR or SEEK_END); the new
  // position, -1 on failure. Reading at position 0 skips the mark again.
  long long Seek(long long offset, int origin);
  long long GetPosition() const;

  // Reads one line without its line end, cut at its first NUL (whole with
  // modeKeepNul). A line ends at LF, at CR LF or at a lone CR (older Mac
  // files). False, with an empty line, at the end of the file. A UTF-16 line
  // is converted to code page 1251, characters the code page cannot hold
  // becoming '#' (to UTF-8 with modeReadUtf8).
  bool ReadString(std::string& line);
  // The same line as a view into the file's own buffer, valid until the
  // next read, write, seek or close; no copy for code page and UTF-8 files.
  bool ReadLine(std::string_view* line);

  // Writes the text as it stands (the caller puts in the line ends it wants),
  // or as UTF-16LE with modeWriteUnicode; a byte-order mark goes first when
  // the file position is 0 and the open flags ask for one. False on a write
  // error.
  bool WriteString(std::string_view text);

  TextEncoding GetEncoding() const { return encoding_; }
  // "No unicode", "UTF8", "UTF16", "UTF32", or "Undefined".
  const char* GetEncodingName() const { return EncodingName(encoding_); }
  static const char* EncodingName(int encoding);
  // The file is read or written as UTF-16LE.
  bool IsUnicode() const { return unicode_; }
  // The file being read starts with a UTF-8 byte-order mark.
  bool HasUtf8Mark() const { return utf8Mark_; }
  // The file being read is UTF-8: it has the mark, or its first bytes are
  // valid UTF-8 with at least one character beyond ASCII.
  bool IsUtf8Text() const { return utf8Mark_ || utf8Text_ || (unicode_ && (openFlags_ & modeReadUtf8)); }
  // The file being read is no text: many of its first bytes are NULs and it
  // is not UTF-16.
  bool LooksBinary() const { return binary_; }
  // The error of the first failed write (an empty code while none failed).
  std::error_code WriteError() const { return writeError_; }
  unsigned GetOpenFlags() const { return openFlags_; }

 private:
  bool ReadNarrowLine(std::string_view* line);
  bool FillReadBuffer();
  void DropReadAhead();
  bool FlushWrites();
  void NoteWriteError();
  bool ReadWideLine(std::string& line);
  void WideToNarrow(std::string_view utf16le, std::string& out);
  void NarrowToWide(std::string_view cp1251, std::string& out);
  static void WideToUtf8(std::string_view utf16le, std::string& out);
  static void Utf8ToWide(std::string_view utf8, std::string& out);
  bool WriteBytes(std::string_view bytes);

  std::FILE* file_ = nullptr;
  TextEncoding encoding_ = TE_NONE;
  bool unicode_ = false;
  bool utf8Mark_ = false;
  bool wideMark_ = false;  // a UTF-16 file starts with its mark (else known by its zero bytes)
  bool utf8Text_ = false;
  bool binary_ = false;
  int pendingUnit_ = -1;  // a UTF-16 unit read after a CR and not yet handed out
  std::error_code writeError_;
  unsigned openFlags_ = 0;
  bool markPending_ = true;       // the next read at position 0 skips the mark
  bool markCheckPending_ = true;  // the next write checks for position 0
  bool writeFailed_ = false;

  // Narrow reading: bytes [readBegin_, readEnd_) of readBuffer_ are read
  // from the file but not yet handed out; no '\n' lies before readScan_,
  // readLf_ is the first '\n' at or after readBegin_ once found (npos while
  // not), and readNul_ is the first NUL at or after readBegin_ (npos when
  // none).
  char* readBuffer_ = nullptr;
  std::size_t readSize_ = 0;
  std::size_t readChunk_ = 0;  // the first buffer's size: the file's, up to a limit
  std::size_t readBegin_ = 0, readEnd_ = 0, readScan_ = 0;
  std::size_t readNul_ = std::string_view::npos;
  std::size_t readLf_ = std::string_view::npos;
  // Writing: bytes not yet handed to the file.
  char* writeBuffer_ = nullptr;
  std::size_t writeSize_ = 0;
  std::size_t writePending_ = 0;
  bool reading_ = false, writing_ = false;  // the last transfer's direction
  std::string raw_;                         // bytes of a UTF-16 line
  std::string converted_;                   // text converted for writing
  std::string wideLine_;                    // a UTF-16 line converted for reading
  iconv_t toNarrow_ = reinterpret_cast<iconv_t>(-1);
  iconv_t toWide_ = reinterpret_cast<iconv_t>(-1);
};
