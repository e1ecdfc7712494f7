// The point tables of a GPS processing report: a rich-text (".rtf") document
// whose "Site Positions", "Control Points" or "Logged Points" tables list the
// surveyed points with latitude, longitude (degrees, minutes, seconds) and
// height. The reader cuts the report's text into words, keeping the words of
// the point tables (each with its report line and its table) with a few
// empty placeholders where a column is empty. The walk then reads each row
// whole: a row is the latitude, longitude and height lines of one point
// ("Lat.", "Lon.", "Elv." or "Lat", "Long", "height" and the words after
// them on their line), and nothing of one row ever reaches another.
//
//     CAshteckParser p;
//     if (!p.ReadFile(path)) ... p.ErrorText     // the file cannot be read
//     for (const CAshteckPoint& pt : p.Points) ...
#pragma once

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PlainString.h"

// A value after latitude, longitude or height that the row does not give.
inline const double kAshteckNoValue = std::numeric_limits<double>::quiet_NaN();
inline bool AshteckHasValue(double v) { return !std::isnan(v); }

struct CAshteckPoint {
  int Number = -1;
  CPlainString Name;
  CPlainString Label;
  int LatDegrees = -1;
  int LatMinutes = -1;
  double LatSeconds = -1;
  int LonDegrees = -1;
  int LonMinutes = -1;
  double LonSeconds = -1;
  double Height = -1;
  CPlainString Remark;
  double LatValue = kAshteckNoValue;     // the value after the latitude
  double LonValue = kAshteckNoValue;     // the value after the longitude
  double HeightValue = kAshteckNoValue;  // the value after the height
  long long Line = 0;                    // the report line of the row that names the point, from 1
  // Each of latitude, longitude and height was read whole: its line is in
  // the row, degrees and minutes are whole numbers, minutes and seconds
  // below 60, each with at most its own mark, the hemisphere letter the
  // latitude's or the longitude's; a height is wholly a number. A point
  // where one is not fails.
  bool LatRead = true;
  bool LonRead = true;
  bool HeightRead = true;
  // The latitude (longitude) was not read only for its minutes or seconds of
  // 60 or more.
  bool LatSixty = false;
  bool LonSixty = false;
  // The height is "nan" or "inf": the position moves, the height is not converted.
  bool HeightFinite = true;
  // The row has no height (no height line, or nothing after its keyword):
  // the position moves, the point is written without a height.
  bool HasHeight = true;
  // The hemisphere letters S and W: the angle is negative.
  bool LatSouth = false;
  bool LonWest = false;
};

class CAshteckParser {
 public:
  CAshteckParser() = default;
  virtual ~CAshteckParser() = default;

  // Reads the report and collects its points. 1 when it was read (there may
  // be no points), 0 when it cannot be opened (ErrorText says why).
  int ReadFile(const std::filesystem::path& path);
  // The rich-text scan that fills Tokens and Layout. 1, or 0 when the file
  // cannot be opened.
  int ReadTokens(const std::filesystem::path& path);
  // The walk over Tokens that fills Points.
  void CollectPoints();

  std::vector<CPlainString> Tokens;
  std::vector<long long> TokenLines;  // the report line of each token, from 1
  std::vector<int> TokenTables;       // the table of each token: an index into TableLayouts
  std::vector<int> TableLayouts;      // the layout of each table met, in order
  std::vector<CAshteckPoint> Points;
  int Layout = 0;  // of the last table: 0 "Site Positions", 1 "Control Points" / "Logged Points"
  CPlainString ErrorText;
  // The report ends inside a table, in a row that lacks one of its lines:
  // the report is cut off. That row fails; the points before it are kept.
  bool CutOff = false;
  // The words end while a table is being read (no title or stop word ended it).
  bool EndsInTable = false;
};

// The word reader of the report, fed bytes; ReadTokens runs it over a file.
// Kept apart so that tests and the fuzzer feed it directly.
class AshteckTokenReader {
 public:
  explicit AshteckTokenReader(CAshteckParser& parser) : p_(parser) {}
  // Bytes of one line of the file (without its line end).
  void Feed(std::string_view bytes);
  // The end of a line of the file.
  void FileLineEnd();
  // The end of the file.
  void Finish();

 private:
  void Text(char c);
  void EndControlWord();
  void EndWord();
  void EndReportLine();
  void CheckLineText();
  void AddWord(const CPlainString& word, int column, int index);
  void Push(const CPlainString& token);
  void InsertBeforeLast();

  CAshteckParser& p_;
  enum Mode { M_TEXT, M_CONTROL, M_HEX1, M_HEX2 } mode_ = M_TEXT;
  std::string control_;
  int hex_ = 0;

  std::string lineText_;  // the report line so far, blanks included
  std::string word_;
  int column_ = 0;     // 1-based column where word_ starts
  int wordIndex_ = 0;  // words of the line so far
  long long lineCount_ = 0;

  bool collecting_ = false;
  long long dataLine_ = 0;  // the first line whose words are kept
  int keywords_ = 0;        // keywords of the row so far
  int rowTokens_ = 0;       // tokens the line added so far
  bool rowLat_ = false;
  bool rowLong_ = false;
};
