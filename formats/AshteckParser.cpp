#include "formats/AshteckParser.h"

#include <climits>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/Vocabulary.h"
#include "formats/NumberView.h"
#include "platform/NumberText.h"
#include "platform/StdioFileEx.h"

namespace {

// Where the data rows begin, counted from the table's title line.
constexpr long long kSiteRowsAfterTitle = 13;
constexpr long long kPointRowsAfterTitle = 3;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsStopWord(std::string_view w) { return w == "Files" || w == "Observations" || w == "Stops" || w == "Processes"; }

}  // namespace

// ---- the word reader ----

void AshteckTokenReader::Feed(std::string_view bytes) {
  for (char c : bytes) {
    switch (mode_) {
      case M_CONTROL:
        if (c == '\'' && control_.empty()) {
          mode_ = M_HEX1;  // \'hh: the character with that code
          continue;
        }
        if (c == ' ') {
          EndControlWord();  // the blank belongs to the control word
          continue;
        }
        if (c != '\\') {
          control_ += c;
          continue;
        }
        EndControlWord();
        [[fallthrough]];
      case M_TEXT:
        if (c == '\\') {
          mode_ = M_CONTROL;
          control_.clear();
        } else if (c != ';' && c != '{' && c != '}') {
          Text(c);
        }
        break;
      case M_HEX1: {
        int d = HexDigit(c);
        if (d < 0) {
          mode_ = M_TEXT;  // not an escape after all: nothing of it is text
          break;
        }
        hex_ = d;
        mode_ = M_HEX2;
        break;
      }
      case M_HEX2: {
        int d = HexDigit(c);
        mode_ = M_TEXT;
        if (d >= 0) Text(static_cast<char>(hex_ * 16 + d));
        break;
      }
    }
  }
}

void AshteckTokenReader::EndControlWord() {
  mode_ = M_TEXT;
  if (control_ == "par") EndReportLine();
  control_.clear();
}

void AshteckTokenReader::FileLineEnd() {
  if (mode_ == M_CONTROL) EndControlWord();
  if (mode_ == M_HEX1 || mode_ == M_HEX2) mode_ = M_TEXT;
}

void AshteckTokenReader::Finish() {
  FileLineEnd();
  EndWord();
}

void AshteckTokenReader::Text(char c) {
  if (c == ' ') {
    EndWord();
  } else {
    if (word_.empty()) column_ = static_cast<int>(lineText_.size()) + 1;
    word_ += c;
  }
  lineText_ += c;
  CheckLineText();
}

void AshteckTokenReader::CheckLineText() {
  if (lineText_ == "Site Positions") {
    collecting_ = true;
    p_.Layout = 0;
    dataLine_ = lineCount_ + kSiteRowsAfterTitle;
    keywords_ = 0;
  } else if (lineText_ == "Control Points" || lineText_ == "Logged Points") {
    collecting_ = true;
    p_.Layout = 1;
    dataLine_ = lineCount_ + kPointRowsAfterTitle;
    keywords_ = 0;
  } else if (lineText_ == "Processed vectors" || lineText_ == "Adjusted vectors") {
    collecting_ = false;
  }
}

void AshteckTokenReader::EndWord() {
  if (word_.empty()) return;
  ++wordIndex_;
  if (IsStopWord(word_)) {
    collecting_ = false;
  } else if (collecting_ && lineCount_ >= dataLine_) {
    AddWord(CPlainString(std::string_view(word_)), column_, wordIndex_);
  }
  word_.clear();
}

void AshteckTokenReader::EndReportLine() {
  EndWord();
  if (keywords_ >= 2) keywords_ = 0;  // the row's second keyword ends it
  ++lineCount_;
  lineText_.clear();
  wordIndex_ = 0;
  rowTokens_ = 0;
  rowLat_ = rowLong_ = false;
}

void AshteckTokenReader::Push(const CPlainString& token) {
  p_.Tokens.push_back(token);
  p_.TokenLines.push_back(lineCount_ + 1);
  ++rowTokens_;
}

void AshteckTokenReader::InsertBeforeLast() {
  auto& t = p_.Tokens;
  t.insert(t.empty() ? t.end() : t.end() - 1, CPlainString(""));
  auto& lines = p_.TokenLines;
  lines.insert(lines.empty() ? lines.end() : lines.end() - 1, lineCount_ + 1);
  ++rowTokens_;
}

// The placeholders keep three tokens between a row's first keyword and the
// row's start, whichever of the number, name and label columns is empty.
void AshteckTokenReader::AddWord(const CPlainString& w, int column, int index) {
  if (p_.Layout == 0) {
    if (w == "Lat." || w == "Lon.") ++keywords_;
    if (keywords_ == 1) {
      if ((column == 36 && (index == 2 || index == 3)) || (column >= 11 && column <= 35 && index == 2))
        Push(CPlainString(""));
    }
    Push(w);
    return;
  }
  const bool isLat = w == "Lat";
  const bool isLong = w == "Long";
  if (isLat || isLong) ++keywords_;
  if (isLong) {
    InsertBeforeLast();
    rowLong_ = true;
  }
  if (isLat) rowLat_ = true;
  if (keywords_ == 1) {
    if (index == 3) Push(CPlainString(""));
    if (column > 31 && rowTokens_ == 3) Push(CPlainString(""));
  }
  // The seconds word carries its mark and the hemisphere letter: 12.3"N.
  if ((rowLat_ && !isLat && rowTokens_ == 4) || (rowLong_ && !isLong && rowTokens_ == 7)) {
    int n = w.GetLength();
    Push(n >= 2 ? w.Left(n - 2) : CPlainString(""));
    Push(w.Right(1));
    return;
  }
  Push(w);
}

// ---- the parser ----

int CAshteckParser::ReadTokens(const std::filesystem::path& path) {
  CStdioFileEx file;
  std::error_code ec;
  ErrorText = CPlainString();
  if (!file.Open(path, CStdioFileEx::modeRead | CStdioFileEx::typeText, &ec)) {
    ErrorText = CPlainString(std::string_view(ec ? ec.message() : std::string("cannot be opened")));
    return 0;
  }
  AshteckTokenReader reader(*this);
  std::string line;
  while (file.ReadString(line)) {
    reader.Feed(line);
    reader.FileLineEnd();
  }
  reader.Finish();
  file.Close();
  return 1;
}

namespace {

int IntOf(const CPlainString& s) { return kx::TextToInt(s.View()); }

// The text less one trailing mark of the report's own (the degree sign, ' or ").
std::string_view WithoutMark(std::string_view t, char mark) {
  if (!t.empty() && t.back() == mark) t.remove_suffix(1);
  return t;
}

// Degrees or minutes: wholly an integer of int's range, its mark allowed after it.
bool WholeInt(const CPlainString& s, char mark) {
  const std::string_view t = WithoutMark(s.View(), mark);
  long long v = 0;
  bool overflow = false;
  return !t.empty() && kx::ParseInteger(t, &v, &overflow) == t.size() && !overflow && v >= INT_MIN && v <= INT_MAX;
}

// Seconds: wholly one finite number (a decimal comma read as a point), " allowed after it.
bool WholeSeconds(const CPlainString& s, double* value) { return kx::WholeFinite(WithoutMark(s.View(), '"'), value); }

// A value column: missing when the token is empty or not wholly a number.
double ValueOf(const CPlainString& s) {
  double v = 0;
  return kx::WholeFinite(s.View(), &v) ? v : kAshteckNoValue;
}

// The height: *finite false for "nan" or "inf"; false when it is not a number at all.
bool HeightOf(const CPlainString& s, double* value, bool* finite) {
  const kx::WholeNumber read = kx::ReadWholeNumber(s.View(), value);
  *finite = read == kx::WholeNumber::Finite;
  return read != kx::WholeNumber::NotANumber;
}

constexpr char kDegreeSign = '\xB0';

}  // namespace

// Complexity: a table of the report layouts' keywords read in one pass over the
// tokens; every keyword fills the same record under construction.
void CAshteckParser::CollectPoints() {
  Points.clear();
  CutOff = false;
  const long long n = static_cast<long long>(Tokens.size());
  auto at = [&](long long i) -> const CPlainString& { return Tokens[static_cast<std::size_t>(i)]; };
  // Tokens set by hand may come without their lines.
  auto lineOf = [&](long long i) {
    return static_cast<std::size_t>(i) < TokenLines.size() ? TokenLines[static_cast<std::size_t>(i)] : 0;
  };
  auto have = [&](long long k, long long before, long long after) { return k - before >= 0 && k + after < n; };
  CAshteckPoint rec;
  bool lat = false, lon = false, height = false;
  long long k = 0;
  while (k < n) {
    const CPlainString& t = at(k);
    long long next = k + 1;
    bool filled = false;
    if (Layout == 0) {
      if (t.CompareNoCase("Lat.") == 0) {
        if (!have(k, 3, 8)) break;
        rec.Number = IntOf(at(k - 3));
        rec.Name = at(k - 2);
        rec.Label = at(k - 1);
        rec.Line = lineOf(k);
        rec.LatDegrees = IntOf(at(k + 1));
        rec.LatMinutes = IntOf(at(k + 3));
        rec.LatRead =
            WholeInt(at(k + 1), kDegreeSign) && WholeInt(at(k + 3), '\'') && WholeSeconds(at(k + 4), &rec.LatSeconds);
        rec.LatValue = ValueOf(at(k + 7));
        rec.Remark = at(k + 8);
        lat = filled = true;
        next = k + 9;
      } else if (t.CompareNoCase("Lon.") == 0) {
        if (!have(k, 0, 7)) break;
        rec.LonDegrees = IntOf(at(k + 1));
        rec.LonMinutes = IntOf(at(k + 3));
        rec.LonRead =
            WholeInt(at(k + 1), kDegreeSign) && WholeInt(at(k + 3), '\'') && WholeSeconds(at(k + 4), &rec.LonSeconds);
        rec.LonValue = ValueOf(at(k + 7));
        lon = filled = true;
        next = k + 8;
      } else if (t.CompareNoCase("Elv.") == 0) {
        if (!have(k, 0, 2)) break;
        rec.HeightRead = HeightOf(at(k + 1), &rec.Height, &rec.HeightFinite);
        rec.HeightValue = ValueOf(at(k + 2));
        height = filled = true;
      }
    } else {
      if (t.CompareNoCase("Lat") == 0) {
        if (!have(k, 0, 6)) break;
        rec.LatDegrees = IntOf(at(k + 1));
        rec.LatMinutes = IntOf(at(k + 3));
        rec.LatRead =
            WholeInt(at(k + 1), kDegreeSign) && WholeInt(at(k + 3), '\'') && WholeSeconds(at(k + 4), &rec.LatSeconds);
        rec.LatValue = ValueOf(at(k + 6));
        lat = filled = true;
        next = k + 8;
      } else if (t.CompareNoCase("Long") == 0) {
        if (!have(k, 3, 7)) break;
        rec.Number = IntOf(at(k - 3));
        rec.Name = at(k - 2);
        rec.Label = at(k - 1);
        rec.Line = lineOf(k);
        rec.LonDegrees = IntOf(at(k + 1));
        rec.LonMinutes = IntOf(at(k + 3));
        rec.LonRead =
            WholeInt(at(k + 1), kDegreeSign) && WholeInt(at(k + 3), '\'') && WholeSeconds(at(k + 4), &rec.LonSeconds);
        rec.LonValue = ValueOf(at(k + 6));
        rec.Remark = at(k + 7);
        lon = filled = true;
        next = k + 8;
      } else if (t.CompareNoCase("height") == 0) {
        if (!have(k, 0, 2)) break;
        rec.HeightRead = HeightOf(at(k + 1), &rec.Height, &rec.HeightFinite);
        rec.HeightValue = ValueOf(at(k + 2));
        height = filled = true;
      }
    }
    if (filled && lat && lon && height) {
      Points.push_back(rec);
      lat = lon = height = false;
      rec.LatValue = rec.LonValue = rec.HeightValue = kAshteckNoValue;
    }
    k = next;
  }
  CutOff = k < n;
}

int CAshteckParser::ReadFile(const std::filesystem::path& path) {
  Tokens.clear();
  TokenLines.clear();
  int r = ReadTokens(path);
  CollectPoints();
  return r;
}
