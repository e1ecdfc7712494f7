#include "session/ComposerRules.h"

#include <algorithm>

#include "platform/Texts.h"

namespace kx {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool HasAfterFirst(std::string_view text, std::string_view set) {
  return text.size() > 1 && text.find_first_of(set, 1) != std::string_view::npos;
}

// Degree sign, apostrophe, grave accent, the typographic single and double
// quotes (code page 1251) and the double quote.
constexpr char kAngleMarkers[] = "\xB0'`\x91\x92\x93\x94\"";
constexpr std::string_view kMarkers(kAngleMarkers, sizeof kAngleMarkers - 1);

bool AllDateChars(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return IsDigit(c) || c == '.' || c == '/' || c == ':' || c == '\\'; });
}

bool AllTimeChars(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c) || c == '/' || c == ':' || c == '\\'; });
}

CPlainString FieldName(int number) {
  CPlainString name;
  name.Format("Field%d", number);
  return name;
}

// "Field<n>" with n a number written as FieldName writes it: n, else 0.
int FieldNameNumber(std::string_view name) {
  constexpr std::string_view prefix = "Field";
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return 0;
  const std::string_view digits = name.substr(prefix.size());
  if (digits.size() > 9 || digits[0] == '0' || !std::all_of(digits.begin(), digits.end(), IsDigit)) return 0;
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

bool SamePattern(const PreviewRow& a, const PreviewRow& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].type != b[i].type) return false;
  return true;
}

}  // namespace

CPlainString ShownFieldName(const CPlainString& name, int engbul) {
  struct Given {
    const char* name;
    TextId title;
  };
  static constexpr Given kGiven[] = {{"Date", TextId::ColumnTitleDate},
                                     {"Time", TextId::ColumnTitleTime},
                                     {"DateTime", TextId::ColumnTitleDateTime},
                                     {"PointNumber", TextId::ColumnTitlePointNumber}};
  const std::string_view text = name.View();
  for (const Given& g : kGiven)
    if (text == g.name) return CPlainString(Text(g.title, engbul));
  if (const int n = FieldNameNumber(text)) {
    CPlainString title;
    title.Format(Text(TextId::ColumnTitleField, engbul), n);
    return title;
  }
  return name;
}

bool IsNumberText(std::string_view text) {
  if (text.empty()) return false;
  if (text.size() == 1 && (text[0] == '+' || text[0] == '-')) return false;
  bool point = false;
  bool exponentOpen = false;  // an E seen and no sign after it yet
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) continue;
    if (c == '.') {
      if (point) return false;
      point = true;
    } else if (c == 'E' || c == 'e') {
      exponentOpen = true;
    } else if (c == '+' || c == '-') {
      if (i != 0 && !exponentOpen) return false;
      exponentOpen = false;
    } else {
      return false;
    }
  }
  return true;
}

FieldType DateTimeKind(std::string_view text) {
  const std::size_t pair = text.size() > 1 ? text.find(" \t", 1) : std::string_view::npos;
  if (pair != std::string_view::npos) {
    const bool date = HasAfterFirst(text.substr(0, pair), "./\\");
    const bool time = HasAfterFirst(text.substr(pair + 1), "/\\:");
    if (date && time) return FT_DATE_TIME;
    if (date) return FT_DATE;
    if (time) return FT_TIME;
    return FT_UNKNOWN;
  }
  if (HasAfterFirst(text, "./\\")) return AllDateChars(text) ? FT_DATE : FT_UNKNOWN;
  if (HasAfterFirst(text, "/\\:") && AllTimeChars(text.substr(0, 6))) return FT_TIME;
  return FT_UNKNOWN;
}

FieldType AngleKind(std::string_view text) {
  if (text.size() < 2) return FT_UNKNOWN;
  const std::size_t marker = text.find_first_of(kMarkers, 1);
  if (marker == std::string_view::npos) return FT_UNKNOWN;
  const std::string_view after = text.substr(marker + 1);
  return HasAfterFirst(after, kMarkers) ? FT_X : FT_PART_OF_PREVIOUS;
}

FieldType PieceKind(std::string_view text, bool quoted) {
  if (text.empty()) return FT_NOT_USED;
  if (IsNumberText(text)) return FT_NUMBER;
  FieldType kind = DateTimeKind(text);
  if (kind != FT_UNKNOWN) return kind;
  kind = AngleKind(text);
  if (kind != FT_UNKNOWN) return kind;
  if (!IsDigit(text[0])) return FT_TEXT;
  return quoted ? FT_TEXT : FT_UNKNOWN;
}

PreviewRow SplitPreviewLine(std::string_view line, std::string_view delimiters, char qualifier) {
  PreviewRow row;
  const bool blankDelimits = delimiters.find(' ') != std::string_view::npos;
  std::size_t pos = 0;
  while (true) {
    const std::string_view rest = line.substr(pos);
    FieldValue piece;
    piece.start = static_cast<long long>(pos);
    bool quoted = false;
    bool last = false;
    std::size_t next = 0;
    if (qualifier != 0 && !rest.empty() && rest[0] == qualifier) {
      const std::size_t close = rest.find(qualifier, 1);
      if (close != std::string_view::npos &&
          (close + 1 == rest.size() || delimiters.find(rest[close + 1]) != std::string_view::npos)) {
        quoted = true;
        piece.text.assign(rest.substr(1, close - 1));
        piece.end = static_cast<long long>(pos + close);
        last = close + 1 == rest.size();
        next = pos + close + 2;
      }
    }
    if (!quoted) {
      // Also an unclosed qualifier, or characters after the closing one: the
      // piece runs to the next delimiter and keeps every character.
      const std::size_t d = rest.find_first_of(delimiters);
      const std::size_t length = d == std::string_view::npos ? rest.size() : d;
      piece.text.assign(rest.substr(0, length));
      piece.end = static_cast<long long>(pos + length) - 1;
      last = d == std::string_view::npos;
      next = pos + length + 1;
    }
    // A quoted empty piece ("") is as empty as an unquoted one.
    const bool empty = piece.text.empty();
    if (!(empty && blankDelimits)) {
      piece.type = empty ? FT_NOT_USED : PieceKind(piece.text, quoted);
      piece.ownText = piece.text;
      piece.ownEnd = piece.end;
      row.push_back(std::move(piece));
    }
    if (last) break;
    pos = next;
  }
  return row;
}

void AdjustRow(PreviewRow& row, int column) {
  int xCount = 0;
  for (FieldValue& piece : row) {
    piece.text = piece.ownText;
    piece.end = piece.ownEnd;
    if (piece.type == FT_X) {
      ++xCount;
      if (xCount == 2) piece.type = FT_Y;
      if (xCount > 2) piece.type = FT_UNKNOWN;
    }
  }
  auto has = [&](FieldType kind) {
    return std::any_of(row.begin(), row.end(), [&](const FieldValue& p) { return p.type == kind; });
  };
  if (column <= 0) {
    std::size_t anchor = row.size();  // none: no run open
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (row[i].type != FT_PART_OF_PREVIOUS) {
        anchor = row.size();
        continue;
      }
      if (anchor == row.size()) {
        if (!has(FT_X))
          row[i].type = FT_X;
        else if (!has(FT_Y))
          row[i].type = FT_Y;
        anchor = i;
      } else {
        row[anchor].end = row[i].end;
      }
    }
    return;
  }
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i].type != FT_PART_OF_PREVIOUS) continue;
    std::size_t owner = i;
    for (std::size_t j = i; j-- > 0;) {
      if (row[j].type != FT_PART_OF_PREVIOUS && row[j].type != FT_NOT_USED) {
        owner = j;
        break;
      }
    }
    if (owner == i) {
      row[i].type = FT_TEXT;  // nothing before it to belong to
      continue;
    }
    row[owner].text += ' ';
    row[owner].text += row[i].ownText;
    row[owner].end = row[i].end;
  }
}

CPlainString FieldNameForKind(FieldType kind, FieldType startKind, const CPlainString& startName, int coordType) {
  if (kind == startKind) return startName;
  const CoordNames names = ShortCoordNames(coordType);
  const CPlainString typeName = GetFieldTypeName(kind, names.x, names.y, names.h);
  return typeName.IsEmpty() ? startName : typeName;
}

CoordNames ShortCoordNames(int coordType) {
  switch (coordType) {
    case 0:
    case 4:
      return {"x", "y", "h"};
    case 1:
      return {"B", "L", "H"};
    case 2:
    case -999:
      return {"X", "Y", "Z"};
    case 3:
      return {"North", "East", "H"};
    default:
      return {"", "", ""};
  }
}

CoordNames LongCoordNames(int coordType, int engbul) {
  const char* x = "X";
  const char* y = "Y";
  const char* h = "Z";
  switch (coordType) {
    case 0:
    case 4:
      x = "x", y = "y", h = "h";
      break;
    case 1:
      x = "B", y = "L", h = "H";
      break;
    case 3:
      x = "N(North)", y = "Y(East)", h = "H";
      break;
    default:
      break;
  }
  const char* format = Text(TextId::ComposerCoordinate, engbul);
  CoordNames names;
  names.x.Format(format, x);
  names.y.Format(format, y);
  names.h.Format(format, h);
  return names;
}

std::vector<FieldDef> GuessLayout(const std::vector<PreviewRow>& rows, bool firstRowNames, const CoordNames& names) {
  std::vector<FieldDef> fields;
  if (rows.empty()) return fields;
  // Patterns by the index of their first row, with their counts.
  std::vector<std::size_t> patternRow;
  std::vector<int> count;
  std::size_t best = 0;
  int bestCount = 0;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::size_t p = 0;
    while (p < patternRow.size() && !SamePattern(rows[patternRow[p]], rows[r])) ++p;
    if (p == patternRow.size()) {
      patternRow.push_back(r);
      count.push_back(0);
    }
    ++count[p];
    if (count[p] > bestCount) {
      bestCount = count[p];
      best = p;
    }
  }
  const PreviewRow& winner = rows[patternRow[best]];
  if (winner.empty()) return fields;
  const int n = static_cast<int>(winner.size());
  const int width = std::max(600 / n, 50);
  for (int i = 0; i < n; ++i) {
    FieldDef def;
    def.type = winner[i].type;
    def.columnWidth = width;
    def.spare1 = static_cast<int>(winner[i].start);
    def.spare2 = static_cast<int>(winner[i].end);
    if (firstRowNames) {
      if (static_cast<std::size_t>(i) < rows[0].size()) def.name = CPlainString(std::string_view(rows[0][i].ownText));
    } else {
      def.name = GetFieldTypeName(def.type, names.x, names.y, names.h);
    }
    if (def.name.IsEmpty()) def.name = FieldName(i + 1);
    fields.push_back(std::move(def));
  }
  GiveEveryPartAnOwner(fields);
  return fields;
}

void GiveEveryPartAnOwner(std::vector<FieldDef>& fields) {
  if (!fields.empty() && fields[0].type == FT_PART_OF_PREVIOUS) fields[0].type = FT_TEXT;
}

CoordinateLayout LayoutOfFields(const std::vector<FieldDef>& fields) {
  bool x = false, y = false, h = false;
  for (const FieldDef& def : fields) {
    x |= def.type == FT_X;
    y |= def.type == FT_Y;
    h |= def.type == FT_H;
  }
  if (x && y) return h ? CL_XYH : CL_XY;
  return h ? CL_H_ONLY : CL_NONE;
}

bool CanAcceptLayout(const std::vector<FieldDef>& fields, int coordType) {
  const CoordinateLayout layout = LayoutOfFields(fields);
  return layout == CL_XYH || layout == CL_H_ONLY || (layout == CL_XY && coordType != 2);
}

}  // namespace kx
