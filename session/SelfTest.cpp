#include "session/SelfTest.h"

#include <string>
#include <string_view>

#include "engine/Types.h"
#include "engine/Vocabulary.h"
#include "platform/Cp1251.h"
#include "platform/NumberText.h"
#include "platform/StdioFileEx.h"

namespace {

struct Keyword {
  const char* text;
  int value;
};

constexpr Keyword kCoordTypes[] = {
    {"CT_XY", CT_XY}, {"CT_BL", CT_BL}, {"CT_XYZ", CT_XYZ}, {"CT_UTM", CT_UTM}, {"CT_CAD", CT_CAD},
};
constexpr Keyword kZoneWidths[] = {
    {"ZW_UNKNOWN", ZW_UNKNOWN},
    {"ZW_3DEGREE", ZW_3DEGREE},
    {"ZW_6DEGREE", ZW_6DEGREE},
};
constexpr Keyword kHeightSystems[] = {
    {"HS_UNKNOWN", HS_UNKNOWN},   {"HS_BALTIC", HS_BALTIC},     {"HS_WGS", HS_WGS},
    {"HS_EVRF2000", HS_EVRF2000}, {"HS_EVRF2007", HS_EVRF2007},
};

template <std::size_t N>
bool FindKeyword(const Keyword (&table)[N], std::string_view token, int* value) {
  for (const Keyword& k : table) {
    if (kx::EqualsNoCaseAscii(token, k.text)) {
      *value = k.value;
      return true;
    }
  }
  return false;
}

int LineKind(std::string_view label) {
  if (label.empty()) return 0;
  const char c = label[0];
  if (c == 'S' || c == 's') return kTestLineSource;
  if (c == 'T' || c == 't')
    return label.size() > 1 && (label[1] == 'S' || label[1] == 's') ? kTestLineTargetS : kTestLineTarget;
  return 0;
}

// Stores the token of the given position; false rejects the line.
bool StoreToken(int position, std::string_view token, TestLineRecord* r) {
  switch (position) {
    case 1: {
      const int kind = LineKind(token);
      if (!kind) return false;
      r->label = CPlainString(token);
      r->kind = kind;
      return true;
    }
    case 2: {
      const int system = CoordSystemFromKeyword(CPlainString(token));
      if (system < 0) return false;
      r->system = system;
      return true;
    }
    case 3:
      return FindKeyword(kCoordTypes, token, &r->coordType);
    case 4:
      return FindKeyword(kZoneWidths, token, &r->zoneWidth);
    case 5:
      r->zone = kx::EqualsNoCaseAscii(token, "NO_VALUE") ? NO_VALUE : kx::TextToInt(token);
      return true;
    case 6:
      return FindKeyword(kHeightSystems, token, &r->heightSystem);
    case 7:
    case 8: {
      const double v = ParseDecimal(CPlainString(token), true);
      if (v == 0) return false;
      (position == 7 ? r->x : r->y) = v;
      return true;
    }
    case 9:
      r->h = ParseDecimal(CPlainString(token), true);
      return true;
    default:
      return true;  // tokens after the ninth are ignored
  }
}

}  // namespace

int ParseTestLine(const CPlainString& line, TestLineRecord* record) {
  if (!record) return -1;
  std::string_view text = line.View();
  for (int position = 1;; ++position) {
    const std::size_t end = text.find_first_of(" \t");
    const std::string_view token = text.substr(0, end);
    if (!StoreToken(position, token, record)) return -1;
    if (end == std::string_view::npos) return 0;
    text.remove_prefix(end + 1);
    const std::size_t next = text.find_first_not_of(" \t");
    text.remove_prefix(next == std::string_view::npos ? text.size() : next);
  }
}

CPlainString SelfTestResultLine(const TestLineRecord& source, const TestLineRecord& target, double x, double y,
                                double h) {
  const int decimals = target.coordType == CT_BL ? 6 : 4;
  CPlainString line;
  line.Format("%s\t%s\t%s\t%s\t%s\t%s\t%0.*lf\t%0.*lf\t%0.*lf\t%0.*lf\t%0.*lf\t%0.*lf", source.label.c_str(),
              CoordSystemKeyword(source.system).c_str(), CoordTypeName(source.coordType, LANG_ENGLISH).c_str(),
              target.label.c_str(), CoordSystemKeyword(target.system).c_str(),
              CoordTypeName(target.coordType, LANG_ENGLISH).c_str(), decimals, target.x, decimals, target.y, 4,
              target.h, decimals, x, decimals, y, 4, h);
  return line;
}

bool RunSelfTestFile(const std::filesystem::path& casePath, const std::filesystem::path& resultPath,
                     SelfTestPointFunc transform, void* data) {
  if (WriteTextToFile(resultPath, "Test coordinate transformation", false) != 0) return false;
  CStdioFileEx in;
  if (!in.Open(casePath, CStdioFileEx::modeRead | CStdioFileEx::typeText)) return false;

  TestLineRecord record;
  TestLineRecord source;
  bool haveSource = false;
  bool inBlock = false;
  std::string raw;
  while (in.ReadString(raw)) {
    CPlainString line(raw);
    line.Trim(" \t\r\n");
    const std::string_view text = line.View();
    if (text.empty() || text.starts_with("/*") || text.starts_with("//")) continue;
    if (text == "[START]") {
      inBlock = true;
      continue;
    }
    if (text == "[END]") {
      inBlock = false;
      continue;
    }
    if (!inBlock || ParseTestLine(line, &record) != 0) continue;
    if (record.kind == kTestLineSource) {
      source = record;
      haveSource = true;
      continue;
    }
    if (!haveSource) continue;
    double x = source.x, y = source.y, h = source.h;
    if (transform) transform(source, record, &x, &y, &h, data);
    WriteTextToFile(resultPath, SelfTestResultLine(source, record, x, y, h), true);
  }
  return true;
}
