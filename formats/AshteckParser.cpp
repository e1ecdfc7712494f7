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
  p_.EndsInTable = collecting_;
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
    p_.TableLayouts.push_back(0);
    dataLine_ = lineCount_ + kSiteRowsAfterTitle;
    keywords_ = 0;
  } else if (lineText_ == "Control Points" || lineText_ == "Logged Points") {
    collecting_ = true;
    p_.Layout = 1;
    p_.TableLayouts.push_back(1);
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
  p_.TokenTables.push_back(static_cast<int>(p_.TableLayouts.size()) - 1);
  ++rowTokens_;
}

void AshteckTokenReader::InsertBeforeLast() {
  auto before = [](auto& v) { return v.empty() ? v.end() : v.end() - 1; };
  p_.Tokens.insert(before(p_.Tokens), CPlainString(""));
  p_.TokenLines.insert(before(p_.TokenLines), lineCount_ + 1);
  p_.TokenTables.insert(before(p_.TokenTables), static_cast<int>(p_.TableLayouts.size()) - 1);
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
  // Any other word there (12.3" with the letter apart) is kept whole.
  const int n = w.GetLength();
  if (((rowLat_ && !isLat && rowTokens_ == 4) || (rowLong_ && !isLong && rowTokens_ == 7)) && n >= 2 &&
      w.View()[static_cast<std::size_t>(n - 2)] == '"') {
    Push(w.Left(n - 2));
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

constexpr char kDegreeSign = '\xB0';

// The parts of a row, in the order of their lines.
enum RowPart { RP_LATITUDE = 0, RP_LONGITUDE = 1, RP_HEIGHT = 2, RP_NONE = -1 };

// The part of a row whose line a keyword of the layout begins (in any
// letter case); RP_NONE for any other word.
RowPart PartOf(const CPlainString& w, int layout) {
  const bool site = layout == 0;
  if (w.CompareNoCase(site ? "Lat." : "Lat") == 0) return RP_LATITUDE;
  if (w.CompareNoCase(site ? "Lon." : "Long") == 0) return RP_LONGITUDE;
  if (w.CompareNoCase(site ? "Elv." : "height") == 0) return RP_HEIGHT;
  return RP_NONE;
}

// The part whose line names the point (number, name and label before its keyword).
RowPart NamingPart(int layout) { return layout == 0 ? RP_LATITUDE : RP_LONGITUDE; }

// A value column: missing when the token is empty or not wholly a number.
double ValueOf(std::string_view s) {
  double v = 0;
  return kx::WholeFinite(s, &v) ? v : kAshteckNoValue;
}

// The words of one line after its keyword, placeholders skipped, read from
// the front; a word may be read in pieces.
class LineWords {
 public:
  LineWords(const std::vector<CPlainString>& tokens, std::size_t from, std::size_t to)
      : tokens_(tokens), i_(from), to_(to) {}
  // What is left of the current word (empty when it is used up).
  std::string_view Here() const { return i_ < to_ ? tokens_[i_].View().substr(at_) : std::string_view(); }
  // Moves to the next word that is not empty when the current one is used
  // up; false when the line has none.
  bool Word() {
    while (i_ < to_ && at_ >= tokens_[i_].View().size()) ++i_, at_ = 0;
    return i_ < to_;
  }
  // The next word not empty after the current one, without moving to it.
  std::string_view Peek() const {
    for (std::size_t k = i_ + 1; k < to_; ++k)
      if (!tokens_[k].IsEmpty()) return tokens_[k].View();
    return {};
  }
  void Take(std::size_t n) { at_ += n; }
  // The next word not empty (or what is left of the current one), taken;
  // empty at the line's end.
  std::string_view Next() {
    if (!Word()) return {};
    const std::string_view w = Here();
    at_ += w.size();
    return w;
  }

 private:
  const std::vector<CPlainString>& tokens_;
  std::size_t i_, to_;
  std::size_t at_ = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The mark of a part after its number: right after it, or at the start of
// the next word (a word of its own, or before the next part).
void TakeMark(LineWords& w, char mark) {
  if (w.Here().empty() && !w.Peek().empty() && w.Peek().front() == mark) w.Word();
  if (!w.Here().empty() && w.Here().front() == mark) w.Take(1);
}

// Degrees or minutes: a whole number without a sign at the start of the
// word, then the end of the word or the part's mark. Kept to 9 digits: no
// overflow.
bool WholePart(LineWords& w, char mark, int* value) {
  if (!w.Word()) return false;
  const std::string_view t = w.Here();
  std::size_t n = 0;
  long v = 0;
  while (n < t.size() && IsDigit(t[n]) && n < 9) v = v * 10 + (t[n++] - '0');
  if (n == 0 || (n < t.size() && IsDigit(t[n]))) return false;
  w.Take(n);
  *value = static_cast<int>(v);
  if (!w.Here().empty() && w.Here().front() != mark) return false;
  TakeMark(w, mark);
  return true;
}

// The hemisphere letter l (any case) for the pair: +1 the positive one, -1
// the negative one, 0 another letter.
int Hemisphere(char l, const char pair[2]) {
  const char u = l >= 'a' && l <= 'z' ? static_cast<char>(l - 'a' + 'A') : l;
  return u == pair[0] ? 1 : u == pair[1] ? -1 : 0;
}

bool IsHemisphereLetter(std::string_view t) {
  static const char kAll[2][2] = {{'N', 'S'}, {'E', 'W'}};
  return t.size() == 1 && (Hemisphere(t[0], kAll[0]) != 0 || Hemisphere(t[0], kAll[1]) != 0);
}

// Seconds: a number at the start of the word (a decimal comma read as a
// point), then at most the mark " and the hemisphere letter, attached or
// words of their own. *negative for the pair's second letter.
bool SecondsPart(LineWords& w, const char pair[2], double* value, bool* negative) {
  if (!w.Word()) return false;
  const std::string_view t = w.Here();
  if (t.empty() || !(IsDigit(t.front()) || t.front() == '.' || t.front() == '+')) return false;
  const std::size_t n = kx::ParseDecimalComma(t, value);
  if (n == 0) return false;
  w.Take(n);
  TakeMark(w, '"');
  std::string_view letter = w.Here();
  if (letter.empty() && IsHemisphereLetter(w.Peek())) {
    w.Word();
    letter = w.Here();
  }
  if (letter.empty()) return true;  // no letter: north or east
  if (letter.size() != 1) return false;
  const int side = Hemisphere(letter[0], pair);
  w.Take(1);
  *negative = side < 0;
  return side != 0;
}

enum class AngleRead { Read, Sixty, NotRead };

// A latitude or longitude from the words after its keyword: degrees,
// minutes and seconds below 60, the hemisphere letter of `pair` or none.
// Sixty when it is one but for minutes or seconds of 60 or more; NotRead
// (the angle not read) for anything else.
AngleRead ReadAngle(LineWords& w, const char pair[2], int* degrees, int* minutes, double* seconds, bool* negative) {
  *negative = false;
  if (!WholePart(w, kDegreeSign, degrees) || !WholePart(w, '\'', minutes) || !SecondsPart(w, pair, seconds, negative))
    return AngleRead::NotRead;
  if (!std::isfinite(*seconds) || *seconds < 0) return AngleRead::NotRead;
  return *minutes < 60 && *seconds < 60 ? AngleRead::Read : AngleRead::Sixty;
}

// The height: *finite false for "nan" or "inf"; false when it is not a number at all.
bool HeightOf(std::string_view s, double* value, bool* finite) {
  const kx::WholeNumber read = kx::ReadWholeNumber(s, value);
  *finite = read == kx::WholeNumber::Finite;
  return read != kx::WholeNumber::NotANumber;
}

// One row of a table: the point and which of its lines it has.
struct Row {
  CAshteckPoint point;
  int table = -1;
  int layout = 0;
  int last = RP_NONE;  // the last part read
  bool has[3] = {false, false, false};
};

// The part's line (words [lineFrom, lineTo), its keyword at `keyword`) into the row.
void ReadPart(const CAshteckParser& parser, Row& row, RowPart part, std::size_t lineFrom, std::size_t keyword,
              std::size_t lineTo) {
  const std::vector<CPlainString>& tokens = parser.Tokens;
  CAshteckPoint& p = row.point;
  const bool site = row.layout == 0;
  row.has[part] = true;
  row.last = part;
  const bool naming = part == NamingPart(row.layout);
  if (naming || p.Line == 0) p.Line = parser.TokenLines[keyword];
  if (naming) {
    // Number, name and label: the three words before the keyword on its line.
    const std::size_t before = keyword - lineFrom;
    auto at = [&](std::size_t back) { return before >= back ? tokens[keyword - back] : CPlainString(); };
    p.Number = before >= 3 ? kx::TextToInt(at(3).View()) : -1;
    p.Name = at(2);
    p.Label = at(1);
  }
  LineWords w(tokens, keyword + 1, lineTo);
  if (part == RP_HEIGHT) {
    const std::string_view height = w.Next();
    p.HasHeight = !height.empty();
    if (p.HasHeight) p.HeightRead = HeightOf(height, &p.Height, &p.HeightFinite);
    p.HeightValue = ValueOf(w.Next());
    return;
  }
  static const char kLatitude[2] = {'N', 'S'}, kLongitude[2] = {'E', 'W'};
  const bool latitude = part == RP_LATITUDE;
  bool negative = false;
  const AngleRead angle = latitude ? ReadAngle(w, kLatitude, &p.LatDegrees, &p.LatMinutes, &p.LatSeconds, &negative)
                                   : ReadAngle(w, kLongitude, &p.LonDegrees, &p.LonMinutes, &p.LonSeconds, &negative);
  // The angle ends with its word; the columns follow. Where it cannot be
  // read, they are not known.
  const bool read = angle == AngleRead::Read && w.Here().empty();
  const bool sixty = angle == AngleRead::Sixty && w.Here().empty();
  if (read && site) w.Next();  // "Site Positions": a solution word ("Fixed") before the value
  const double value = read ? ValueOf(w.Next()) : kAshteckNoValue;
  if (latitude) {
    p.LatRead = read;
    p.LatSixty = sixty;
    p.LatSouth = negative;
    p.LatValue = value;
  } else {
    p.LonRead = read;
    p.LonSixty = sixty;
    p.LonWest = negative;
    p.LonValue = value;
  }
  if (naming && read) p.Remark = CPlainString(w.Next());
}

// The row as a point of the parser's; `cut`: the report ends in it.
void CloseRow(CAshteckParser& parser, Row& row, bool cut) {
  CAshteckPoint& p = row.point;
  // A line the row lacks: no latitude or longitude fails the point; no
  // height line leaves it without a height, unless the report ends there.
  if (!row.has[RP_LATITUDE]) p.LatRead = false;
  if (!row.has[RP_LONGITUDE]) p.LonRead = false;
  if (!row.has[RP_HEIGHT]) {
    p.HasHeight = false;
    if (cut) p.HeightRead = false;
  }
  if (cut && (!row.has[RP_LATITUDE] || !row.has[RP_LONGITUDE] || !row.has[RP_HEIGHT])) {
    // The report ends in the row: nothing of it is sure.
    p.LatRead = p.LonRead = p.HeightRead = false;
    parser.CutOff = true;
  }
  parser.Points.push_back(p);
  row = Row();
}

}  // namespace

void CAshteckParser::CollectPoints() {
  Points.clear();
  CutOff = false;
  const std::size_t n = Tokens.size();
  if (TokenLines.size() != n || TokenTables.size() != n) return;  // words without their lines
  Row row;
  bool open = false;
  std::size_t from = 0;
  while (from < n) {
    // The words of one report line of one table: [from, to).
    std::size_t to = from + 1;
    while (to < n && TokenLines[to] == TokenLines[from] && TokenTables[to] == TokenTables[from]) ++to;
    const int table = TokenTables[from];
    const int layout = table >= 0 && static_cast<std::size_t>(table) < TableLayouts.size()
                           ? TableLayouts[static_cast<std::size_t>(table)]
                           : Layout;
    std::size_t keyword = from;
    RowPart part = RP_NONE;
    while (keyword < to && (part = PartOf(Tokens[keyword], layout)) == RP_NONE) ++keyword;
    if (part != RP_NONE) {
      // A part the row has read, or one before it, or another table: a new row.
      if (open && (part <= row.last || table != row.table)) {
        CloseRow(*this, row, false);
        open = false;
      }
      if (!open) {
        row.table = table;
        row.layout = layout;
        open = true;
      }
      ReadPart(*this, row, part, from, keyword, to);
    }
    from = to;
  }
  if (open) CloseRow(*this, row, EndsInTable);
}

int CAshteckParser::ReadFile(const std::filesystem::path& path) {
  Tokens.clear();
  TokenLines.clear();
  TokenTables.clear();
  TableLayouts.clear();
  EndsInTable = false;
  int r = ReadTokens(path);
  CollectPoints();
  return r;
}
