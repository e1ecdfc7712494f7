#include "MifBody.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace mifx {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r' || c == '\n'; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char p = a[i], q = b[i];
    if (p >= 'A' && p <= 'Z') p = static_cast<char>(p - 'A' + 'a');
    if (q >= 'A' && q <= 'Z') q = static_cast<char>(q - 'A' + 'a');
    if (p != q) return false;
  }
  return true;
}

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
    {"none", MOT_NONE},         {"point", MOT_POINT},     {"line", MOT_LINE},
    {"rect", MOT_RECT},         {"pline", MOT_PLINE},     {"region", MOT_REGION},
    {"text", MOT_TEXT},         {"arc", MOT_ARC},         {"ellipse", MOT_ELLIPSE},
    {"roundrect", MOT_ROUNDRECT}, {"multipoint", MOT_MULTIPOINT}, {"collection", MOT_COLLECTION},
};
constexpr const char* kClauses[] = {"pen",   "brush",   "symbol", "center", "smooth",
                                    "font",  "spacing", "justify", "angle", "label"};

// Counts larger than this cannot be genuine; they end the body.
constexpr long long kMaxCount = 1LL << 40;

}  // namespace

int ObjectTypeOfKeyword(std::string_view word) {
  for (const Keyword& k : kObjects)
    if (EqualsNoCase(word, k.word)) return k.type;
  return -1;
}

bool IsClauseKeyword(std::string_view word) {
  for (const char* k : kClauses)
    if (EqualsNoCase(word, k)) return true;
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
    if (first && !EqualsNoCase(word, "version")) break;
    first = false;
    if (header_.size() >= kMaxHeaderLines) break;
    header_.push_back(line_);
    if (EqualsNoCase(word, "data")) {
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

bool MifReader::SkipPairs(long long count) {
  double v;
  for (long long i = 0; i < count * 2; ++i)
    if (!NextNumber(v)) return false;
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

bool MifReader::ReadBody(int type, MifObject& o, bool inCollection) {
  double a[6];
  long long n = 0, parts = 0;
  switch (type) {
    case MOT_NONE:
      return !inCollection;
    case MOT_POINT:
      if (inCollection) return false;
      if (!NextNumber(a[0]) || !NextNumber(a[1])) return false;
      o.x1 = a[0];
      o.y1 = a[1];
      return true;
    case MOT_LINE:
    case MOT_RECT:
      if (inCollection) return false;
      for (int i = 0; i < 4; ++i)
        if (!NextNumber(a[i])) return false;
      o.x1 = a[0];
      o.y1 = a[1];
      o.x2 = a[2];
      o.y2 = a[3];
      return true;
    case MOT_PLINE: {
      std::string_view t;
      if (!NextToken(t)) return false;
      if (EqualsNoCase(t, "multiple")) {
        if (!NextCount(parts)) return false;
        for (long long i = 0; i < parts; ++i)
          if (!NextCount(n) || !SkipPairs(n)) return false;
        return true;
      }
      auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
      if (ec != std::errc() || end != t.data() + t.size() || n < 0 || n > kMaxCount) return false;
      return SkipPairs(n);
    }
    case MOT_REGION:
      if (!NextCount(parts)) return false;
      for (long long i = 0; i < parts; ++i)
        if (!NextCount(n) || !SkipPairs(n)) return false;
      return true;
    case MOT_MULTIPOINT:
      return NextCount(n) && SkipPairs(n);
    case MOT_TEXT:
      if (inCollection || !ReadQuoted()) return false;
      for (int i = 0; i < 4; ++i)
        if (!NextNumber(a[i])) return false;
      return true;
    case MOT_ARC:
      if (inCollection) return false;
      for (int i = 0; i < 6; ++i)
        if (!NextNumber(a[i])) return false;
      return true;
    case MOT_ELLIPSE:
    case MOT_ROUNDRECT: {
      if (inCollection) return false;
      int count = type == MOT_ROUNDRECT ? 5 : 4;
      for (int i = 0; i < count; ++i)
        if (!NextNumber(a[i])) return false;
      return true;
    }
    case MOT_COLLECTION: {
      if (inCollection || !NextCount(parts)) return false;
      for (long long i = 0; i < parts; ++i) {
        std::string_view word;
        if (!NextToken(word)) return false;
        int part = ObjectTypeOfKeyword(word);
        if (part != MOT_REGION && part != MOT_PLINE && part != MOT_MULTIPOINT) return false;
        if (!ReadBody(part, o, true)) return false;
        ReadClauses(nullptr);
      }
      return true;
    }
    default:
      return false;
  }
}

void MifReader::ReadClauses(std::string* name) {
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
  if (keptLine_) return;  // a collection part's clauses ended at the next object
  // What stands after the coordinates on their own line.
  if (haveLine_ && pos_ < line_.size()) {
    std::string_view rest = TrimRight(std::string_view(line_).substr(pos_));
    if (!IsBlank(rest)) add(rest, false);
  }
  haveLine_ = false;
  while (ReadLine()) {
    if (IsBlank(line_)) continue;
    if (!IsClauseKeyword(FirstWord(line_))) {
      keptLine_ = true;  // the next object's line
      return;
    }
    add(TrimRight(line_), true);
  }
}

int MifReader::Next(MifObject& o) {
  if (failed_) return -1;
  o = MifObject();
  std::string_view word;
  if (!NextToken(word)) return failed_ ? -1 : 1;
  int type = ObjectTypeOfKeyword(word);
  if (type < 0 || !ReadBody(type, o, false)) {
    failed_ = true;
    return -1;
  }
  o.type = type;
  if (type > MOT_RECT) o.x1 = o.y1 = o.x2 = o.y2 = 0;
  ReadClauses(&o.name);
  if (failed_) return -1;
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
    case MOT_NONE: keyword = "None"; break;
    case MOT_POINT: keyword = "Point"; numbers = 2; break;
    case MOT_LINE: keyword = "Line"; numbers = 4; break;
    case MOT_RECT: keyword = "Rect"; numbers = 4; break;
    default: return false;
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
