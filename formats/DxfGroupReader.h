// The group layer of an ASCII DXF file: pairs of lines, a group code and a
// value. It knows nothing of sections or entities; DxfTransformer builds on
// it. Lines come through CStdioFileEx, so a byte-order mark is honoured.
//
//     DxfGroupReader in;
//     if (!in.Open(path) || in.IsBinary()) ...
//     while (const DxfGroup* g = in.Next()) ...   // g->code, g->Value()
#pragma once

#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/StdioFileEx.h"

// The code of a group whose code line is not a whole number; such a group
// matches no rule and is written back as it was read.
constexpr int kDxfBadCode = INT_MIN;

struct DxfGroup {
  std::string codeLine;   // as read, without the line end
  std::string valueLine;  // as read, without the line end
  int code = kDxfBadCode;
  std::size_t valueStart = 0;  // the value without surrounding white space
  std::size_t valueLength = 0;

  std::string_view Value() const { return std::string_view(valueLine).substr(valueStart, valueLength); }
  bool ValueIs(std::string_view upper) const;  // the trimmed value, letter case ignored
};

// The code of a code line: an optional sign and digits between white space,
// in the range of int; anything else is kDxfBadCode.
int ParseDxfGroupCode(std::string_view codeLine);

// The text without leading and trailing blanks, tabs, CR, LF, VT and FF.
std::string_view TrimDxfText(std::string_view text);

// ASCII letter case ignored; `upper` is given in upper case.
bool DxfNameIs(std::string_view text, std::string_view upper);

class DxfGroupReader {
 public:
  bool Open(const std::filesystem::path& path, std::error_code* error = nullptr);
  void Close();

  // The file starts with the binary DXF sentinel "AutoCAD Binary DXF".
  bool IsBinary();
  // The file started with a UTF-8 byte-order mark.
  bool HasUtf8Mark() const { return file_.HasUtf8Mark(); }
  // Bytes of the file as it was opened.
  long long Length() const { return length_; }

  // The next group, valid until the next call; null at the end of the file.
  // A code line without its value line is not a group: it is kept as the
  // dangling line.
  const DxfGroup* Next();
  // The group just returned is returned once more by the next Next(),
  // without being counted again.
  void PushBack() { pushedBack_ = true; }

  // Lines read so far, two per group.
  int LineCount() const { return lines_; }
  // The progress measure: per group the lengths of both lines plus one.
  long long Progress() const { return progress_; }
  // A last code line that had no value line after it.
  bool HasDanglingLine() const { return dangling_; }
  const std::string& DanglingLine() const { return danglingLine_; }

 private:
  bool ReadLine(std::string& line);

  CStdioFileEx file_;
  DxfGroup group_;
  std::string peeked_;
  bool hasPeeked_ = false;
  bool pushedBack_ = false;
  bool dangling_ = false;
  std::string danglingLine_;
  int lines_ = 0;
  long long progress_ = 0;
  long long length_ = 0;
};
