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

// Where a number stands in an object's text.
struct MifSpan {
  std::size_t begin = 0, end = 0;
};

// One object as read. Besides what the entry points hand out, it keeps its
// text and where each of its numbers stands, so that it can be written back
// with new coordinates and everything else as it was.
struct MifObject {
  int type = MOT_NONE;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // easting, northing as in the file (types 1 to 3)
  std::string name;                       // the clauses after the coordinates

  // The object's lines as read, joined by '\n' (blank lines after it
  // included), without a final line end.
  std::string text;
  // Easting and northing of every coordinate pair in reading order: the
  // vertices, corners, text anchor, the "Center" and label line points.
  std::vector<double> coords;
  std::vector<MifSpan> coordSpans;  // one per value of coords
  // Angles in degrees: an arc's start and end, a text's "Angle".
  std::vector<double> angles;
  std::vector<MifSpan> angleSpans;
  // A rounded rectangle's rounding.
  bool hasRounding = false;
  double rounding = 0;
  MifSpan roundingSpan;

  std::size_t Pairs() const { return coords.size() / 2; }
  void Clear();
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
  // Reads count pairs into the object's coordinates.
  bool ReadPairs(MifObject& object, long long count);
  // A number token of the object: its value and place are kept.
  bool NextSlot(std::vector<double>& values, std::vector<MifSpan>& spans);
  // The clause words of a line from pos on: "Center x y", "Label Line
  // kind x y" and, for a text, "Angle a". False when their numbers are bad.
  bool ParseClauses(MifObject& object, std::string_view line, std::size_t pos, std::size_t base);
  bool ReadQuoted();
  // The body of an object after its keyword; false when it cannot be read.
  bool ReadBody(int type, MifObject& object, bool inCollection);
  // The clause lines after an object's coordinates, parsed, and collected
  // into the name when one is given. False when a clause cannot be read.
  bool ReadClauses(MifObject& object, std::string* name);

  std::FILE* file_ = nullptr;
  std::string* capture_ = nullptr;  // the object text lines are added to
  std::size_t lineBase_ = 0;        // where line_ starts in it
  std::size_t tokenBegin_ = 0;      // the last token's place in line_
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

// The object's text with every coordinate pair replaced by the values of
// pairs (easting, northing for each of object.Pairs() pairs), its angles
// turned by rotation degrees and a rounded rectangle's rounding scaled with
// its corners; line ends CR LF. A value equal to the one read keeps its text.
// False (out unchanged) when a value is not finite.
bool FormatTemplate(const MifObject& object, const double* pairs, double rotation, std::string& out);
// An arc's angles turned by rotation degrees, each in [0, 360); a whole
// ellipse (a sweep of a multiple of 360) keeps them.
void TurnArc(double& start, double& end, double rotation);
// A text angle turned by rotation degrees, in [0, 360).
double TurnAngle(double angle, double rotation);

}  // namespace mifx
