// Reading and writing MIF bodies, the work behind the MIF library's entry
// points. Kept apart from the entry points so that tests and the fuzzer use
// it directly.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace mifx {

enum MifObjectType : int {
  MOT_NONE = 0,
  MOT_POINT = 1,
  MOT_LINE = 2,
  MOT_RECT = 3,
  MOT_PLINE = 4,
  MOT_REGION = 5,
  MOT_TEXT = 6,
  MOT_ARC = 7,
  MOT_ELLIPSE = 8,
  MOT_ROUNDRECT = 9,
  MOT_MULTIPOINT = 10,
  MOT_COLLECTION = 11,
};

// Longest name text handed out (the caller's buffer holds one byte more).
constexpr std::size_t kMaxNameLength = 303;
// Longest line the reader accepts; a longer one makes the file unreadable.
constexpr std::size_t kMaxLineLength = 1 << 20;
// Most header lines before "Data".
constexpr std::size_t kMaxHeaderLines = 100000;

struct MifObject {
  int type = MOT_NONE;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // easting, northing as in the file
  std::string name;                       // the clauses after the coordinates
};

// Reads a MIF file: its header up to "Data", then one object at a time.
// Keywords are compared without regard to case. Lines may end in LF or CR LF.
class MifReader {
 public:
  MifReader() = default;
  ~MifReader();
  MifReader(const MifReader&) = delete;
  MifReader& operator=(const MifReader&) = delete;

  // Takes the stream (closed by the reader) and reads the header. False when
  // the stream does not start with a MIF header ("Version" ... "Data").
  bool Open(std::FILE* file);
  // The header lines as read, without line ends, the "Data" line last.
  const std::vector<std::string>& Header() const { return header_; }

  // 0 an object was read, 1 no object is left, -1 the body cannot be read
  // (an unknown keyword, a missing or bad number, an over-long line); after
  // -1 every later call gives -1.
  int Next(MifObject& object);

 private:
  bool ReadLine();
  // Skips white space over lines; false at the end of the file.
  bool SkipSpace();
  bool NextToken(std::string_view& token);
  bool NextNumber(double& value);
  bool NextCount(long long& count);
  bool SkipPairs(long long count);
  bool ReadQuoted();
  // The body of an object after its keyword; false when it cannot be read.
  bool ReadBody(int type, MifObject& object, bool inCollection);
  // The clause lines after an object's coordinates, collected into name
  // (when given) and skipped otherwise.
  void ReadClauses(std::string* name);

  std::FILE* file_ = nullptr;
  std::vector<std::string> header_;
  std::string line_;
  std::size_t pos_ = 0;
  bool haveLine_ = false;  // line_ holds a line not used up
  bool keptLine_ = false;  // line_ was read past an object's clauses, untouched
  bool eof_ = false;
  bool failed_ = false;
};

// The object keyword's type (case-insensitive), -1 for another word.
int ObjectTypeOfKeyword(std::string_view word);
// True for the first word of a style clause line (Pen, Brush, Symbol, ...).
bool IsClauseKeyword(std::string_view word);

// One object as a line of a MIF body, with its name text after the
// coordinates; line ends CR LF. False for a type above 3 or a coordinate that
// is not finite (out is then unchanged).
bool FormatObject(int type, std::string_view name, double x1, double y1, double x2, double y2, std::string& out);
// The shortest text that reads back as the same double, without an exponent.
void AppendNumber(std::string& out, double value);

}  // namespace mifx
