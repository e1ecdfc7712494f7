#include "formats/FieldFormat.h"

#include <algorithm>
#include <cstring>

#include "platform/NumberText.h"
#include "platform/StdioFileEx.h"
#include "platform/TextWriter.h"

namespace {

// More fields than this in a definition file are not read: a count taken
// from the file cannot make the reader build millions of empty fields.
constexpr long long kMaxFieldCount = 10000;

const char* const kFileHeader = "//File automatic generated from Kartovex software";

}  // namespace

// ---- FieldValueArray ----

FieldValue* FieldValueArray::AddNew() {
  if (count_ < items_.size()) {
    FieldValue* v = items_[count_++].get();
    v->type = FT_UNKNOWN;
    v->start = v->end = v->ownEnd = 0;
    v->text.clear();
    v->ownText.clear();
    return v;
  }
  items_.push_back(std::make_unique<FieldValue>());
  ++count_;
  return items_.back().get();
}

void FieldValueArray::Add(std::unique_ptr<FieldValue> value) {
  if (!value) return;
  if (count_ < items_.size()) {
    // A spare record sits in the slot: keep it behind the new one.
    items_.push_back(std::move(items_[count_]));
    items_[count_] = std::move(value);
  } else {
    items_.push_back(std::move(value));
  }
  ++count_;
}

void FieldValueArray::FreeAll() {
  while (!items_.empty()) items_.pop_back();
  count_ = 0;
}

void InitPtrArray(FieldValueArray& values) { values.RemoveAll(); }
void FreeFieldValues(FieldValueArray& values) { values.FreeAll(); }
void AddPtrArrayItem(FieldValueArray& values, std::unique_ptr<FieldValue> value) { values.Add(std::move(value)); }

// ---- the format record ----

FieldFormat::~FieldFormat() { ClearFieldDefs(*this); }

void FieldFormatInit(FieldFormat& format) {
  ClearFieldDefs(format);
  format.english = 1;
  format.firstRowNames = 0;
  format.textQualifier = "\"";
  format.tab = 1;
  format.semicolon = 0;
  format.comma = 0;
  format.space = 1;
  format.other = 0;
  format.otherChars = CPlainString();
  format.defined = 0;
  format.fileKind = 0;
  format.coordType = 0;
}

void FieldFormatFree(FieldFormat& format) {
  ClearFieldDefs(format);
  format.textQualifier = CPlainString();
  format.otherChars = CPlainString();
}

void ClearFieldDefs(FieldFormat& format) {
  for (std::uint64_t i = format.fields.GetCount(); i > 0; --i)
    delete static_cast<FieldDef*>(format.fields.GetAt(i - 1));
  format.fields.RemoveAll();
  format.defined = 0;
}

void SetFieldFormatDefined(FieldFormat& format, int flag) {
  if (flag) {
    format.defined = format.fields.GetCount() > 0 ? 1 : 0;
  } else {
    ClearFieldDefs(format);
    format.defined = 0;
  }
}

FieldDef* GetFieldDef(const FieldFormat& format, std::uint64_t index) {
  return static_cast<FieldDef*>(format.fields.GetAt(index));
}

void AddFieldDef(FieldFormat& format, const FieldDef& def) {
  auto copy = std::make_unique<FieldDef>(def);
  // Grow geometrically: a long list of fields must not cost quadratic copying.
  const std::uint64_t n = format.fields.GetCount();
  if (n == format.fields.GetCapacity()) format.fields.SetGrowBy(n < 8 ? 8 : n);
  if (format.fields.Add(copy.get())) copy.release();
}

void CopyFieldDefs(FieldFormat& format, const CPointerArray& source) {
  if (&source == &format.fields) return;
  ClearFieldDefs(format);
  for (std::uint64_t i = 0; i < source.GetCount(); ++i) {
    const FieldDef* def = static_cast<const FieldDef*>(source.GetAt(i));
    if (def) AddFieldDef(format, *def);
  }
}

namespace {

void CopyMembers(const FieldFormat& source, FieldFormat& target) {
  target.tab = source.tab;
  target.semicolon = source.semicolon;
  target.comma = source.comma;
  target.space = source.space;
  target.other = source.other;
  target.firstRowNames = source.firstRowNames;
  target.otherChars = source.otherChars;
  target.textQualifier = source.textQualifier;
  CopyFieldDefs(target, source.fields);
}

}  // namespace

int CopyFieldFormatTo(const FieldFormat& source, FieldFormat& target) {
  if (&source == &target) return 0;
  CopyMembers(source, target);
  SetFieldFormatDefined(target, 1);
  target.english = source.english;
  target.coordType = source.coordType;
  target.fileKind = source.fileKind;
  return 0;
}

int CopyFieldFormat(FieldFormat& target, const FieldFormat& source) {
  if (&source == &target) return 0;
  CopyMembers(source, target);
  SetFieldFormatDefined(target, source.defined);
  target.english = source.english;
  target.coordType = source.coordType;
  target.fileKind = source.fileKind;
  return 0;
}

// ---- questions about a format ----

CPlainString GetFieldTypeName(int type, const CPlainString& xName, const CPlainString& yName,
                              const CPlainString& hName) {
  switch (type) {
    case FT_X:
      return xName;
    case FT_Y:
      return yName;
    case FT_H:
      return hName;
    case FT_DATE:
      return "Date";
    case FT_TIME:
      return "Time";
    case FT_DATE_TIME:
      return "DateTime";
    case FT_POINT_NUMBER:
      return "PointNumber";
    default:
      return "";
  }
}

CoordinateLayout GetCoordinateLayout(const FieldFormat& format) {
  bool x = false, y = false, h = false;
  for (std::uint64_t i = 0; i < format.fields.GetCount(); ++i) {
    const FieldDef* def = GetFieldDef(format, i);
    if (!def) continue;
    x |= def->type == FT_X;
    y |= def->type == FT_Y;
    h |= def->type == FT_H;
  }
  if (x && y) return h ? CL_XYH : CL_XY;
  return h ? CL_H_ONLY : CL_NONE;
}

int FindHeightField(const FieldFormat& format) {
  for (std::uint64_t i = 0; i < format.fields.GetCount(); ++i) {
    const FieldDef* def = GetFieldDef(format, i);
    if (def && def->type == FT_H) return static_cast<int>(i);
  }
  return -1;
}

CPlainString GetDelimiterSet(const FieldFormat& format) {
  CPlainString set("");
  if (format.tab) set.AppendChar('\t');
  if (format.semicolon) set.AppendChar(';');
  if (format.comma) set.AppendChar(',');
  if (format.space) set.AppendChar(' ');
  if (format.other) set.Append(format.otherChars);
  return set;
}

// ---- splitting and joining ----

// The line is taken piece by piece from the front. A plain piece runs up to
// the next delimiter; an empty one vanishes when the blank is a delimiter
// (so runs of blanks collapse), otherwise it uses up a field. A piece that
// starts with the qualifier runs to the closing qualifier when a delimiter
// follows it at once, otherwise up to the character before the next
// delimiter or to the end of the line; the text loses the opening qualifier
// and a closing one. Pieces of FT_PART_OF_PREVIOUS fields are joined, with
// one blank, to the value before the run. Text after the last field is
// ignored.
// Complexity: one pass over a line; the delimiter table, the qualifier and the
// run of joined pieces are the pass's state, and it runs for every row.
int SplitFieldLine(const FieldFormat& format, std::string_view line, FieldValueArray& values) {
  bool isDelim[256] = {};
  if (format.tab) isDelim[static_cast<unsigned char>('\t')] = true;
  if (format.semicolon) isDelim[static_cast<unsigned char>(';')] = true;
  if (format.comma) isDelim[static_cast<unsigned char>(',')] = true;
  if (format.space) isDelim[static_cast<unsigned char>(' ')] = true;
  if (format.other)
    for (char c : format.otherChars.View()) isDelim[static_cast<unsigned char>(c)] = true;
  isDelim[0] = false;
  const bool blankCollapses = isDelim[static_cast<unsigned char>(' ')];
  const char q = format.textQualifier.IsEmpty() ? '\0' : format.textQualifier.GetAt(0);
  auto firstDelim = [&](std::string_view s, std::size_t from) -> std::size_t {
    for (std::size_t i = from; i < s.size(); ++i)
      if (isDelim[static_cast<unsigned char>(s[i])]) return i;
    return std::string_view::npos;
  };

  const std::uint64_t fieldCount = format.fields.GetCount();
  std::uint64_t f = 0;
  long long start = 0;
  long long end = -2;
  FieldValue* lastMade = nullptr;
  FieldValue* anchor = nullptr;
  bool inRun = false;

  while (f < fieldCount) {
    const std::size_t off = static_cast<std::size_t>(std::min<long long>(start, static_cast<long long>(line.size())));
    const std::string_view rem = line.substr(off);
    const FieldDef* def = GetFieldDef(format, f);
    const FieldType fieldType = def ? def->type : FT_UNKNOWN;
    std::string_view text;
    FieldType valueType = fieldType;
    bool makeValue = true;
    long long drop = 0;

    const bool quoted = rem.empty() ? q == '\0' : (q != '\0' && rem[0] == q);
    if (quoted) {
      long long c = -1;
      if (rem.size() >= 2) {
        std::size_t p = rem.find(q, 1);
        if (p != std::string_view::npos) c = static_cast<long long>(p);
      }
      const std::size_t from = static_cast<std::size_t>(c + 1);
      const std::size_t d = firstDelim(rem, from);
      const long long k = d == std::string_view::npos ? -1 : static_cast<long long>(d - from);
      long long e;
      if (k >= 1)
        e = c + k;
      else if (k == 0)
        e = c;
      else
        e = static_cast<long long>(rem.size()) - 1;  // no delimiter: the rest of the line
      if (e >= 1) {
        text = rem.substr(1, static_cast<std::size_t>(e));
        if (!text.empty() && text.back() == q) text.remove_suffix(1);
      }
      end = start + e;
      if (valueType == FT_UNKNOWN) valueType = FT_TEXT;
      drop = e + 2;
    } else {
      const std::size_t d = firstDelim(rem, 0);
      text = rem.substr(0, d);
      end = end + 1 + static_cast<long long>(text.size());
      if (text.empty() && blankCollapses) makeValue = false;
      drop = static_cast<long long>(text.size()) + 1;
    }

    if (makeValue) {
      ++f;
      FieldValue* v = values.AddNew();
      v->type = valueType;
      v->start = start;
      v->end = end;
      if (fieldType == FT_PART_OF_PREVIOUS) {
        if (!inRun) {
          anchor = lastMade;
          inRun = true;
        }
        if (anchor) {
          anchor->text.push_back(' ');
          anchor->text.append(text);
          anchor->end = v->end;
        } else {
          // Nothing before the run to join: the piece is a text of its own
          // and the rest of the run joins it.
          v->type = FT_TEXT;
          v->text.assign(text);
          anchor = v;
        }
      } else {
        v->text.assign(text);
        inRun = false;
      }
      v->ownText = v->text;
      v->ownEnd = v->end;
      lastMade = v;
    }

    if (rem == text) break;  // the piece was the rest of the line
    start += drop;           // the piece and one delimiter
    end = start - 2;
  }
  return 0;
}

void JoinFieldValues(const FieldValueArray& values, std::string& row) {
  row.clear();
  bool first = true;
  for (std::uint64_t i = 0; i < values.GetCount(); ++i) {
    const FieldValue* v = values.GetAt(i);
    if (v->type == FT_PART_OF_PREVIOUS) continue;
    if (!first) row.push_back('\t');
    row.append(v->text);
    first = false;
  }
}

std::string JoinFieldValues(const FieldValueArray& values) {
  std::string row;
  JoinFieldValues(values, row);
  return row;
}

namespace {

struct CoordinateValues {
  FieldValue* x = nullptr;  // both set only for a complete pair
  FieldValue* y = nullptr;
  FieldValue* h = nullptr;  // the last height of the line
};

CoordinateValues PickCoordinates(const FieldValueArray& values, int pairNumber) {
  CoordinateValues picked;
  FieldValue* x = nullptr;
  FieldValue* y = nullptr;
  int pair = 0;
  bool done = false;
  for (std::uint64_t i = 0; i < values.GetCount(); ++i) {
    FieldValue* v = values.GetAt(i);
    if (v->type == FT_H) {
      picked.h = v;
    } else if (!done && (v->type == FT_X || v->type == FT_Y)) {
      (v->type == FT_X ? x : y) = v;
      if (x && y) {
        if (pair == pairNumber) {
          picked.x = x;
          picked.y = y;
          done = true;
        } else {
          ++pair;
          x = y = nullptr;
        }
      }
    }
  }
  return picked;
}

int PickResult(const CoordinateValues& picked) { return picked.x ? 1 : (picked.h ? 0 : -1); }

}  // namespace

int GetCoordinatePair(const FieldValueArray& values, std::string& x, std::string& y, std::string& h, int pairNumber) {
  CoordinateValues picked = PickCoordinates(values, pairNumber);
  if (picked.x) {
    x = picked.x->text;
    y = picked.y->text;
  }
  if (picked.h) h = picked.h->text;
  return PickResult(picked);
}

CoordinateFieldIndexes FindCoordinateFields(const FieldValueArray& values, int pairNumber) {
  const CoordinateValues picked = PickCoordinates(values, pairNumber);
  CoordinateFieldIndexes at;
  for (std::uint64_t i = 0; i < values.GetCount(); ++i) {
    const FieldValue* v = values.GetAt(i);
    const auto index = static_cast<long long>(i);
    if (v == picked.x) at.x = index;
    if (v == picked.y) at.y = index;
    if (v == picked.h) at.h = index;
  }
  return at;
}

int PutCoordinatePair(FieldValueArray& values, std::string_view x, std::string_view y, std::string_view h,
                      int pairNumber) {
  CoordinateValues picked = PickCoordinates(values, pairNumber);
  if (picked.x) {
    picked.x->text.assign(x);
    picked.y->text.assign(y);
  }
  if (picked.h) picked.h->text.assign(h);
  return PickResult(picked);
}

// ---- the definition file ----

namespace {

// A name is enclosed in double quotes when it holds a blank after its first
// character, and when it is itself enclosed in them (so that reading, which
// removes one enclosing pair, gives it back unchanged).
bool NeedsQuotes(std::string_view name) {
  if (name.size() > 1 && name.find(' ', 1) != std::string_view::npos) return true;
  return name.size() >= 2 && name.front() == '"' && name.back() == '"';
}

}  // namespace

int WriteFieldFormatFile(const FieldFormat& format, const std::filesystem::path& path) {
  std::string text;
  auto line = [&](std::string_view s) {
    text.append(s);
    text.push_back('\n');
  };
  line(kFileHeader);
  line("[Number of fields]");
  line(kx::StrFormat("%d", static_cast<int>(format.fields.GetCount())));
  line(kx::StrFormat("%d", format.fileKind));
  line(kx::StrFormat("%d", format.coordType));
  line("[Fields]");
  for (std::uint64_t i = 0; i < format.fields.GetCount(); ++i) {
    const FieldDef* def = GetFieldDef(format, i);
    if (!def) continue;
    std::string_view name = def->name.View();
    if (NeedsQuotes(name)) {
      text.push_back('"');
      text.append(name);
      text.push_back('"');
    } else {
      text.append(name);
    }
    line(kx::StrFormat("\t%d\t%d\t%d\t%d", static_cast<int>(def->type), def->columnWidth, def->spare1, def->spare2));
  }
  line("[Delimiters]");
  line(kx::StrFormat("%d %d %d %d %d", format.tab, format.semicolon, format.comma, format.space, format.other));
  if (format.other) line(format.otherChars.View());
  line("[First row for field names]");
  line(kx::StrFormat("%d", format.firstRowNames));
  line("[Text Qualifier]");
  line(format.textQualifier.View());
  line("[End]");

  kx::AtomicFileWriter out;
  if (!out.Open(path)) return -1;
  if (!out.Write(text)) return -1;
  return out.Commit() ? 0 : -1;
}

namespace {

// The leading decimal integer of the text from the position on (0 when none).
int IntAt(std::string_view s, std::size_t pos) { return pos < s.size() ? kx::TextToInt(s.substr(pos)) : 0; }

FieldDef ParseFieldLine(std::string_view s) {
  FieldDef def;
  std::size_t tab = s.find('\t');
  std::string_view name = s.substr(0, tab);
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  def.name = CPlainString(name.empty() ? std::string_view("") : name);
  int type = 0;
  int* numbers[] = {&type, &def.columnWidth, &def.spare1, &def.spare2};
  for (int* n : numbers) {
    if (tab == std::string_view::npos) break;
    *n = IntAt(s, tab + 1);
    tab = s.find('\t', tab + 1);
  }
  def.type = static_cast<FieldType>(type);
  return def;
}

}  // namespace

int ReadFieldFormatFile(FieldFormat& format, const std::filesystem::path& path) {
  CStdioFileEx file;
  if (!file.Open(path, CStdioFileEx::modeRead | CStdioFileEx::typeText)) return -1;
  std::string line;
  std::string next;
  bool ended = false;  // past the last line nothing more is read
  auto readNext = [&]() -> const std::string& {
    if (ended || !file.ReadString(next)) {
      next.clear();
      ended = true;
    }
    return next;
  };

  file.ReadString(line);  // the first line is a comment, whatever it says
  ClearFieldDefs(format);
  long long count = 0;
  while (file.ReadString(line)) {
    if (line == "[Number of fields]") {
      count = std::clamp<long long>(kx::TextToInt(readNext()), 0, kMaxFieldCount);
      format.fileKind = kx::TextToInt(readNext());
      format.coordType = kx::TextToInt(readNext());
    } else if (line == "[Fields]" && count > 0) {
      // Repeated sections add up, but never past the cap on fields.
      for (long long i = 0; i < count && format.fields.GetCount() < static_cast<std::uint64_t>(kMaxFieldCount); ++i) {
        const std::string& fieldLine = readNext();
        AddFieldDef(format, ended ? FieldDef() : ParseFieldLine(fieldLine));
      }
    } else if (line == "[Delimiters]") {
      int flags[5] = {0, 0, 0, 0, 0};
      std::string_view s = readNext();
      int n = 0;
      for (std::size_t i = 0; i < s.size() && n < 5;) {
        if (s[i] == ' ' || s[i] == '\t') {
          ++i;
          continue;
        }
        std::size_t j = s.find_first_of(" \t", i);
        if (j == std::string_view::npos) j = s.size();
        flags[n++] = kx::TextToInt(s.substr(i, j - i));
        i = j;
      }
      format.tab = flags[0];
      format.semicolon = flags[1];
      format.comma = flags[2];
      format.space = flags[3];
      format.other = flags[4];
      if (format.other) format.otherChars = CPlainString(std::string_view(readNext()));
    } else if (line == "[First row for field names]") {
      format.firstRowNames = kx::TextToInt(readNext());
    } else if (line == "[Text Qualifier]") {
      format.textQualifier = CPlainString(std::string_view(readNext()));
    }
  }
  file.Close();
  SetFieldFormatDefined(format, 1);
  return 0;
}
