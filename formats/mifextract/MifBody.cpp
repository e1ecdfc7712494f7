#include "MifBody.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/Cp1251.h"

namespace mifx {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r' || c == '\n'; }

// The first word of a line (up to white space or '(').
std::string_view FirstWord(std::string_view line) {
  std::size_t i = 0;
  if (line.size() >= 3 && static_cast<unsigned char>(line[0]) == 0xEF && static_cast<unsigned char>(line[1]) == 0xBB &&
      static_cast<unsigned char>(line[2]) == 0xBF)
    i = 3;  // a UTF-8 mark before the first header word
  while (i < line.size() && IsSpace(line[i])) ++i;
  std::size_t j = i;
  while (j < line.size() && !IsSpace(line[j]) && line[j] != '(') ++j;
  return line.substr(i, j - i);
}

bool IsBlank(std::string_view line) {
  for (char c : line)
    if (!IsSpace(c)) return false;
  return true;
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

struct Keyword {
  const char* word;
  int type;
};
constexpr Keyword kObjects[] = {
    {"none", MOT_NONE},
    {"point", MOT_POINT},
    {"line", MOT_LINE},
    {"rect", MOT_RECT},
    {"pline", MOT_PLINE},
    {"region", MOT_REGION},
    {"text", MOT_TEXT},
    {"arc", MOT_ARC},
    {"ellipse", MOT_ELLIPSE},
    {"roundrect", MOT_ROUNDRECT},
    {"multipoint", MOT_MULTIPOINT},
    {"collection", MOT_COLLECTION},
};
constexpr const char* kClauses[] = {"pen",  "brush",   "symbol",  "center", "smooth",
                                    "font", "spacing", "justify", "angle",  "label"};

// Counts larger than this cannot be genuine; they end the body.
constexpr long long kMaxCount = 1LL << 40;

}  // namespace

int ObjectTypeOfKeyword(std::string_view word) {
  for (const Keyword& k : kObjects)
    if (kx::EqualsNoCaseAscii(word, k.word)) return k.type;
  return -1;
}

bool IsClauseKeyword(std::string_view word) {
  for (const char* k : kClauses)
    if (kx::EqualsNoCaseAscii(word, k)) return true;
  return false;
}

MifReader::~MifReader() {
  if (file_) std::fclose(file_);
}

bool MifReader::ReadLine() {
  line_.clear();
  pos_ = 0;
  haveLine_ = false;
  if (eof_ || !file_) return false;
  char chunk[4096];
  bool any = false;
  while (std::fgets(chunk, sizeof chunk, file_)) {
    any = true;
    std::size_t n = std::strlen(chunk);  // a NUL in the line cuts it here
    bool end = n > 0 && chunk[n - 1] == '\n';
    if (end) --n;
    if (line_.size() + n > kMaxLineLength) {
      failed_ = true;
      eof_ = true;
      return false;
    }
    line_.append(chunk, n);
    if (end) break;
  }
  if (!any) {
    eof_ = true;
    return false;
  }
  if (!line_.empty() && line_.back() == '\r') line_.pop_back();
  haveLine_ = true;
  if (capture_) {
    capture_->push_back('\n');
    lineBase_ = capture_->size();
    capture_->append(line_);
  }
  return true;
}

bool MifReader::Open(std::FILE* file) {
  if (file_) std::fclose(file_);
  file_ = file;
  header_.clear();
  eof_ = failed_ = haveLine_ = false;
  keptLine_ = false;
  if (!file_) return false;
  bool first = true;
  while (ReadLine()) {
    if (IsBlank(line_) && first) continue;
    std::string_view word = FirstWord(line_);
    if (first && !kx::EqualsNoCaseAscii(word, "version")) break;
    first = false;
    if (header_.size() >= kMaxHeaderLines) break;
    header_.push_back(line_);
    if (kx::EqualsNoCaseAscii(word, "data")) {
      haveLine_ = false;
      return true;
    }
  }
  header_.clear();
  failed_ = true;
  return false;
}

bool MifReader::SkipSpace() {
  for (;;) {
    if (haveLine_) {
      while (pos_ < line_.size() && IsSpace(line_[pos_])) ++pos_;
      if (pos_ < line_.size()) return true;
    }
    if (!ReadLine()) return false;
  }
}

bool MifReader::NextToken(std::string_view& token) {
  if (!SkipSpace()) return false;
  keptLine_ = false;
  std::size_t start = pos_;
  tokenBegin_ = start;
  while (pos_ < line_.size() && !IsSpace(line_[pos_])) ++pos_;
  token = std::string_view(line_).substr(start, pos_ - start);
  return true;
}

bool MifReader::NextNumber(double& value) {
  std::string_view t;
  if (!NextToken(t)) return false;
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  return ec == std::errc() && end == t.data() + t.size() && std::isfinite(value);
}

bool MifReader::NextCount(long long& count) {
  std::string_view t;
  if (!NextToken(t)) return false;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), count);
  return ec == std::errc() && end == t.data() + t.size() && count >= 0 && count <= kMaxCount;
}

bool MifReader::NextSlot(std::vector<double>& values, std::vector<MifSpan>& spans) {
  double v;
  if (!NextNumber(v)) return false;
  values.push_back(v);
  spans.push_back({lineBase_ + tokenBegin_, lineBase_ + pos_});
  return true;
}

bool MifReader::ReadPairs(MifObject& o, long long count) {
  for (long long i = 0; i < count * 2; ++i)
    if (!NextSlot(o.coords, o.coordSpans)) return false;
  return true;
}

bool MifReader::ReadQuoted() {
  if (!SkipSpace()) return false;
  if (line_[pos_] != '"') return false;
  ++pos_;
  while (pos_ < line_.size()) {
    char c = line_[pos_++];
    if (c == '\\' && pos_ < line_.size()) {
      ++pos_;
    } else if (c == '"') {
      return true;
    }
  }
  return true;  // an unclosed text runs to the line end
}

// Complexity: a table of the object types in the order of the format's
// description; the body reader is on the measured hot path.
bool MifReader::ReadBody(int type, MifObject& o, bool inCollection) {
  long long n = 0, parts = 0;
  switch (type) {
    case MOT_NONE:
      return !inCollection;
    case MOT_POINT:
      return ReadPairs(o, 1);
    case MOT_LINE:
      return ReadPairs(o, 2);
    case MOT_RECT:
      return !inCollection && ReadPairs(o, 2);
    case MOT_PLINE: {
      std::string_view t;
      if (!NextToken(t)) return false;
      if (kx::EqualsNoCaseAscii(t, "multiple")) {
        if (!NextCount(parts)) return false;
        for (long long i = 0; i < parts; ++i)
          if (!NextCount(n) || !ReadPairs(o, n)) return false;
        return true;
      }
      auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
      if (ec != std::errc() || end != t.data() + t.size() || n < 0 || n > kMaxCount) return false;
      return ReadPairs(o, n);
    }
    case MOT_REGION:
      if (!NextCount(parts)) return false;
      for (long long i = 0; i < parts; ++i)
        if (!NextCount(n) || !ReadPairs(o, n)) return false;
      return true;
    case MOT_MULTIPOINT:
      return NextCount(n) && ReadPairs(o, n);
    case MOT_TEXT:
      return !inCollection && ReadQuoted() && ReadPairs(o, 2);
    case MOT_ARC:
      return !inCollection && ReadPairs(o, 2) && NextSlot(o.angles, o.angleSpans) && NextSlot(o.angles, o.angleSpans);
    case MOT_ELLIPSE:
      return !inCollection && ReadPairs(o, 2);
    case MOT_ROUNDRECT:
      if (inCollection || !ReadPairs(o, 2) || !NextNumber(o.rounding)) return false;
      o.hasRounding = true;
      o.roundingSpan = {lineBase_ + tokenBegin_, lineBase_ + pos_};
      return true;
    case MOT_COLLECTION: {
      if (inCollection || !NextCount(parts)) return false;
      for (long long i = 0; i < parts; ++i) {
        std::string_view word;
        if (!NextToken(word)) return false;
        int part = ObjectTypeOfKeyword(word);
        if (part != MOT_REGION && part != MOT_PLINE && part != MOT_MULTIPOINT && part != MOT_LINE) return false;
        if (!ReadBody(part, o, true) || !ReadClauses(o, nullptr)) return false;
      }
      return true;
    }
    default:
      return false;
  }
}

// Complexity: a table of the format's clause keywords over one line; all share
// the position and the word and number readers, which would otherwise be passed around.
bool MifReader::ParseClauses(MifObject& o, std::string_view line, std::size_t i, std::size_t base) {
  const std::size_t n = line.size();
  auto skipSpace = [&] {
    while (i < n && IsSpace(line[i])) ++i;
  };
  auto word = [&]() -> std::string_view {
    skipSpace();
    std::size_t start = i;
    while (i < n && !IsSpace(line[i]) && line[i] != '(' && line[i] != ')' && line[i] != '"' && line[i] != ',') ++i;
    return line.substr(start, i - start);
  };
  auto number = [&](std::vector<double>& values, std::vector<MifSpan>& spans) {
    std::string_view t = word();
    std::size_t begin = i - t.size();
    if (!t.empty() && t[0] == '+') t.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return false;
    values.push_back(v);
    spans.push_back({base + begin, base + i});
    return true;
  };
  while (i < n) {
    const char c = line[i];
    if (IsSpace(c) || c == ',' || c == ')') {
      ++i;
    } else if (c == '"') {
      for (++i; i < n && line[i] != '"'; ++i)
        if (line[i] == '\\') ++i;
      ++i;
    } else if (c == '(') {
      // a clause's arguments, with texts that may hold brackets
      int depth = 0;
      bool quoted = false;
      for (; i < n; ++i) {
        if (quoted) {
          if (line[i] == '\\')
            ++i;
          else if (line[i] == '"')
            quoted = false;
        } else if (line[i] == '"') {
          quoted = true;
        } else if (line[i] == '(') {
          ++depth;
        } else if (line[i] == ')' && --depth == 0) {
          ++i;
          break;
        }
      }
    } else {
      std::string_view w = word();
      if (kx::EqualsNoCaseAscii(w, "justify")) {
        word();  // "Justify Center" names no centre
      } else if (kx::EqualsNoCaseAscii(w, "center")) {
        if (!number(o.coords, o.coordSpans) || !number(o.coords, o.coordSpans)) return false;
      } else if (kx::EqualsNoCaseAscii(w, "label")) {
        // Label Line {Simple | Arrow} x y
        if (!kx::EqualsNoCaseAscii(word(), "line") || word().empty()) return false;
        if (!number(o.coords, o.coordSpans) || !number(o.coords, o.coordSpans)) return false;
      } else if (kx::EqualsNoCaseAscii(w, "angle") && o.type == MOT_TEXT) {
        if (!number(o.angles, o.angleSpans)) return false;
      }
    }
  }
  return true;
}

bool MifReader::ReadClauses(MifObject& o, std::string* name) {
  bool full = false;
  auto add = [&](std::string_view text, bool newLine) {
    if (!name || full) return;
    std::size_t need = text.size() + (newLine ? 1 : 0);
    if (name->size() + need > kMaxNameLength) {
      full = true;  // later clauses are left out, never half of one
      return;
    }
    if (newLine) name->push_back('\n');
    name->append(text);
  };
  if (keptLine_) return true;  // a collection part's clauses ended at the next object
  // What stands after the coordinates on their own line.
  if (haveLine_ && pos_ < line_.size()) {
    if (!ParseClauses(o, line_, pos_, lineBase_)) return false;
    std::string_view rest = TrimRight(std::string_view(line_).substr(pos_));
    if (!IsBlank(rest)) add(rest, false);
  }
  haveLine_ = false;
  while (ReadLine()) {
    if (IsBlank(line_)) continue;
    if (!IsClauseKeyword(FirstWord(line_))) {
      keptLine_ = true;  // the next object's line
      return true;
    }
    if (!ParseClauses(o, line_, 0, lineBase_)) return false;
    add(TrimRight(line_), true);
  }
  return true;
}

void MifObject::Clear() {
  type = MOT_NONE;
  x1 = y1 = x2 = y2 = 0;
  name.clear();
  text.clear();
  coords.clear();
  coordSpans.clear();
  angles.clear();
  angleSpans.clear();
  hasRounding = false;
  rounding = 0;
  roundingSpan = MifSpan();
}

int MifReader::Next(MifObject& o) {
  if (failed_) return -1;
  o.Clear();
  std::string_view word;
  if (!NextToken(word)) return failed_ ? -1 : 1;
  const int type = ObjectTypeOfKeyword(word);
  if (type < 0) {
    failed_ = true;
    return -1;
  }
  o.type = type;
  // The object's text starts with its keyword's line; later lines join it
  // as they are read.
  o.text.assign(line_);
  lineBase_ = 0;
  capture_ = &o.text;
  const bool ok = ReadBody(type, o, false) && ReadClauses(o, &o.name);
  capture_ = nullptr;
  if (!ok || failed_) {
    failed_ = true;
    o.Clear();
    return -1;
  }
  if (keptLine_) o.text.resize(lineBase_ > 0 ? lineBase_ - 1 : 0);  // the next object's line
  if (type >= MOT_POINT && type <= MOT_RECT) {
    o.x1 = o.coords[0];
    o.y1 = o.coords[1];
    if (type != MOT_POINT) {
      o.x2 = o.coords[2];
      o.y2 = o.coords[3];
    }
  }
  return 0;
}

void AppendNumber(std::string& out, double value) {
  char buf[400];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (ec != std::errc()) {
    out += "0";
    return;
  }
  out.append(buf, end);
}

bool FormatObject(int type, std::string_view name, double x1, double y1, double x2, double y2, std::string& out) {
  int numbers = 0;
  const char* keyword = nullptr;
  switch (type) {
    case MOT_NONE:
      keyword = "None";
      break;
    case MOT_POINT:
      keyword = "Point";
      numbers = 2;
      break;
    case MOT_LINE:
      keyword = "Line";
      numbers = 4;
      break;
    case MOT_RECT:
      keyword = "Rect";
      numbers = 4;
      break;
    default:
      return false;
  }
  const double v[4] = {x1, y1, x2, y2};
  for (int i = 0; i < numbers; ++i)
    if (!std::isfinite(v[i])) return false;
  out += keyword;
  for (int i = 0; i < numbers; ++i) {
    out += ' ';
    AppendNumber(out, v[i]);
  }
  if (type != MOT_NONE && !name.empty()) {
    if (!IsSpace(name[0])) out += ' ';
    for (char c : name) {
      if (c == '\r') continue;
      if (c == '\n') out += '\r';
      out += c;
    }
  }
  out += "\r\n";
  return true;
}

}  // namespace mifx

namespace mifx {

namespace {

// Text with its line ends written as CR LF.
void AppendLines(std::string& out, std::string_view text) {
  for (;;) {
    std::size_t nl = text.find('\n');
    if (nl == std::string_view::npos) {
      out.append(text);
      return;
    }
    out.append(text.substr(0, nl));
    out += "\r\n";
    text.remove_prefix(nl + 1);
  }
}

double RoundAngle(double a) { return std::round(a * 1e10) / 1e10; }

}  // namespace

double TurnAngle(double angle, double rotation) {
  double v = std::fmod(angle + rotation, 360.0);
  if (v < 0) v += 360.0;
  v = RoundAngle(v);
  if (v >= 360.0) v -= 360.0;
  return v == 0 ? 0.0 : v;  // never "-0"
}

void TurnArc(double& start, double& end, double rotation) {
  const double sweep = end - start;
  if (sweep != 0 && std::fmod(sweep, 360.0) == 0) return;  // a whole ellipse has no start to turn
  start = TurnAngle(start, rotation);
  end = TurnAngle(end, rotation);
}

// Complexity: one pass rewriting an object's text; coordinates, angles and the
// rounding are replaced in text order and share the positions in both texts.
bool FormatTemplate(const MifObject& o, const double* pairs, double rotation, std::string& out) {
  const std::size_t values = o.coords.size();
  for (std::size_t i = 0; i < values; ++i)
    if (!std::isfinite(pairs[i])) return false;
  if (!std::isfinite(rotation)) return false;
  // The arc's angles turn together so that its sweep stays.
  double arcStart = 0, arcEnd = 0;
  const bool arc = o.type == MOT_ARC && o.angles.size() == 2;
  if (arc) {
    arcStart = o.angles[0];
    arcEnd = o.angles[1];
    if (rotation != 0) TurnArc(arcStart, arcEnd, rotation);
  }
  // The rounding follows the size of the box of the transformed corners.
  double rounding = o.rounding;
  if (o.hasRounding && values >= 4) {
    const double before = std::hypot(o.coords[2] - o.coords[0], o.coords[3] - o.coords[1]);
    const double after = std::hypot(pairs[2] - pairs[0], pairs[3] - pairs[1]);
    if (before > 0 && after > 0 && std::isfinite(after / before)) rounding = o.rounding * (after / before);
  }
  const std::string_view text = o.text;
  const std::size_t outStart = out.size();
  std::size_t at = 0, ic = 0, ia = 0;
  bool roundingDone = !o.hasRounding;
  for (;;) {
    // The next number in the text: a coordinate, an angle or the rounding.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::size_t bc = ic < values ? o.coordSpans[ic].begin : kNone;
    std::size_t ba = ia < o.angles.size() ? o.angleSpans[ia].begin : kNone;
    std::size_t br = roundingDone ? kNone : o.roundingSpan.begin;
    MifSpan span;
    double oldValue = 0, newValue = 0;
    if (bc != kNone && bc <= ba && bc <= br) {
      span = o.coordSpans[ic];
      oldValue = o.coords[ic];
      newValue = pairs[ic];
      ++ic;
    } else if (ba != kNone && ba <= br) {
      span = o.angleSpans[ia];
      oldValue = o.angles[ia];
      newValue = rotation == 0 ? oldValue : arc ? (ia == 0 ? arcStart : arcEnd) : TurnAngle(oldValue, rotation);
      ++ia;
    } else if (br != kNone) {
      span = o.roundingSpan;
      oldValue = o.rounding;
      newValue = rounding;
      roundingDone = true;
    } else {
      break;
    }
    if (span.begin < at || span.end > text.size()) {  // never: spans are in reading order
      out.resize(outStart);
      return false;
    }
    AppendLines(out, text.substr(at, span.begin - at));
    if (newValue == oldValue)
      out.append(text.substr(span.begin, span.end - span.begin));
    else
      AppendNumber(out, newValue);
    at = span.end;
  }
  AppendLines(out, text.substr(at));
  out += "\r\n";
  return true;
}

}  // namespace mifx
