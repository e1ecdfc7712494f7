#include "engine/RouteTable.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/Vocabulary.h"
#include "platform/FilePath.h"
#include "platform/NumberText.h"

// ---- the catalogue ----

namespace {

constexpr TransitionInfo kTransitions[kTransitionCount] = {
    {TR_30_50, "TR_30_50", "[TR_30_50]", CS_1930, CS_1950, 4},
    {TR_50_70, "TR_50_70", "[TR_50_70]", CS_1950, CS_1970, 2},
    {TR_50_42, "TR_50_42", "[TR_50_42]", CS_1950, CS_1942, 1},
    {TR_50_4283, "TR_50_4283", "[TR_50_4283]", CS_1950, CS_1942_83, 1},
    {TR_42_Bessel, "TR_42_Bessel", "[TR_42_Bessel]", CS_1942, CS_BESSEL, 1},
    {TR_4283_Bessel, "TR_4283_Bessel", "[TR_4283_Bessel]", CS_1942_83, CS_BESSEL, 2},
    {TR_4283_WGS84, "TR_4283_WGS84", "[TR_4283_WGS84]", CS_1942_83, CS_ETRS89, 1},
    {TR_50_Sofijska, "TR_50_Sofijska", "[TR_50_Sofijska]", CS_1950, CS_SOFIA, 1},
    {TR_42_4283, "TR_42_4283", "[TR_42_4283]", CS_1942, CS_1942_83, 1},
    {TR_Bessel_WGS84, "TR_Bessel_WGS84", "[TR_Bessel_WGS84]", CS_BESSEL, CS_ETRS89, 1},
    {TR_4283_BGS2005, "TR_4283_BGS2005", "[TR_4283_BGS2005]", CS_1942_83, CS_BGS2005, 1},
    {TR_50_BGS2005, "TR_50_BGS2005", "[TR_50_BGS2005]", CS_1950, CS_BGS2005, 1},
    {TR_BULREF_BGS2005, "TR_BULREF_BGS2005", "[TR_BULREF_BGS2005]", CS_ETRS89, CS_BGS2005, 1},
    {TR_BGS2005_LAMBERT, "TR_BGS2005_LAMBERT", "[TR_BGS2005_LAMBERT]", CS_BGS2005, CS_BGSLAMBERT, 1},
    // The parameter file spells these two sections with "70".
    {TR_NHRAO_1970, "TR_NHRAO_1970", "[TR_NHRAO_70]", CS_NHRAO, CS_1970, 1},
    {TR_AEC_1970, "TR_AEC_1970", "[TR_AEC_70]", CS_AEC, CS_1970, 1},
};

}  // namespace

const TransitionInfo* FindTransition(int stepId) {
  if (stepId < -kTransitionCount || stepId > kTransitionCount || stepId == 0) return nullptr;
  return &kTransitions[(stepId < 0 ? -stepId : stepId) - 1];
}

bool IsKnownTransitionMethod(int stepId, int method) {
  const TransitionInfo* t = FindTransition(stepId);
  return t && method >= 0 && method < t->methodCount;
}

CPlainString GetTransitionName(int stepId) {
  const TransitionInfo* t = FindTransition(stepId);
  return CPlainString(t ? t->name : "");
}

CPlainString GetTransitionDisplayName(int stepId, int kind) {
  const char* name = stepId > 0 && stepId <= kTransitionCount ? kTransitions[stepId - 1].name : "";
  CPlainString s;
  switch (kind) {
    case 0:
      s.Format("[%s]", name);
      break;
    case 1:
      s.Format("'%s'", name);
      break;
    case 2:
      s.Format("\"%s\"", name);
      break;
    default:
      s = "";
      break;
  }
  return s;
}

// ---- the routes ----

namespace {

constexpr int kMaxSteps = 4;
constexpr int kMaxVariants = 3;

struct VariantDef {
  int count;
  int steps[kMaxSteps];
};

struct RouteDef {
  int source;
  int target;
  int selected;
  VariantDef variants[kMaxVariants];
};

template <typename... Steps>
constexpr VariantDef V(Steps... steps) {
  static_assert(sizeof...(steps) >= 1 && sizeof...(steps) <= kMaxSteps);
  return VariantDef{static_cast<int>(sizeof...(steps)), {steps...}};
}

// Every pair with a route: its variants in order and the variant used by
// default. Pairs that are not listed have no route. Each system also goes to
// itself by the empty step 99.
constexpr RouteDef kRoutes[] = {
    {CS_1930, CS_1930, 0, {V(99)}},
    {CS_1930, CS_1950, 0, {V(1)}},
    {CS_1930, CS_1970, 0, {V(1, 2)}},
    {CS_1930, CS_1942, 0, {V(1, 3)}},
    {CS_1930, CS_1942_83, 1, {V(1, 3, 9), V(1, 4)}},
    {CS_1930, CS_BESSEL, 1, {V(1, 3, 5), V(1, 4, 6), V(1, 4, 7, -10)}},
    {CS_1930, CS_ETRS89, 0, {V(1, 4, 7)}},
    {CS_1930, CS_SOFIA, 0, {V(1, 8)}},
    {CS_1930, CS_BGS2005, 1, {V(1, 12), V(1, 4, 11)}},
    {CS_1930, CS_BGSLAMBERT, 1, {V(1, 12, 14), V(1, 4, 11, 14)}},
    {CS_1950, CS_1930, 0, {V(-1)}},
    {CS_1950, CS_1950, 0, {V(99)}},
    {CS_1950, CS_1970, 0, {V(2)}},
    {CS_1950, CS_1942, 0, {V(3)}},
    {CS_1950, CS_1942_83, 0, {V(4)}},
    {CS_1950, CS_BESSEL, 0, {V(4, 6), V(4, 7, -10)}},
    {CS_1950, CS_ETRS89, 0, {V(4, 7)}},
    {CS_1950, CS_SOFIA, 0, {V(8)}},
    {CS_1950, CS_BGS2005, 1, {V(12), V(4, 11)}},
    {CS_1950, CS_BGSLAMBERT, 1, {V(12, 14), V(4, 11, 14)}},
    {CS_1970, CS_1930, 0, {V(-2, -1)}},
    {CS_1970, CS_1950, 0, {V(-2)}},
    {CS_1970, CS_1970, 0, {V(99)}},
    {CS_1970, CS_1942, 0, {V(-2, 3)}},
    {CS_1970, CS_1942_83, 0, {V(-2, 4)}},
    {CS_1970, CS_BESSEL, 0, {V(-2, 4, 6), V(-2, 4, 7, -10)}},
    {CS_1970, CS_ETRS89, 0, {V(-2, 4, 7)}},
    {CS_1970, CS_SOFIA, 0, {V(-2, 8)}},
    {CS_1970, CS_BGS2005, 1, {V(-2, 12), V(-2, 4, 11)}},
    {CS_1970, CS_BGSLAMBERT, 1, {V(-2, 12, 14), V(-2, 4, 11, 14)}},
    {CS_1970, CS_NHRAO, 0, {V(-15)}},
    {CS_1970, CS_AEC, 0, {V(-16)}},
    {CS_1942, CS_1930, 0, {V(-3, -1)}},
    {CS_1942, CS_1950, 0, {V(-3)}},
    {CS_1942, CS_1970, 0, {V(-3, 2)}},
    {CS_1942, CS_1942, 0, {V(99)}},
    {CS_1942, CS_1942_83, 0, {V(9)}},
    {CS_1942, CS_BESSEL, 1, {V(5), V(9, 7, -10), V(9, 6)}},
    {CS_1942, CS_ETRS89, 0, {V(9, 7)}},
    {CS_1942, CS_SOFIA, 0, {V(-3, 8)}},
    {CS_1942, CS_BGS2005, 1, {V(-3, 12), V(9, 11)}},
    {CS_1942, CS_BGSLAMBERT, 1, {V(-3, 12, 14), V(9, 11, 14)}},
    {CS_1942_83, CS_1930, 0, {V(-4, -1)}},
    {CS_1942_83, CS_1950, 0, {V(-4)}},
    {CS_1942_83, CS_1970, 0, {V(-4, 2)}},
    {CS_1942_83, CS_1942, 0, {V(-9)}},
    {CS_1942_83, CS_1942_83, 0, {V(99)}},
    {CS_1942_83, CS_BESSEL, 0, {V(6), V(7, -10)}},
    {CS_1942_83, CS_ETRS89, 0, {V(7)}},
    {CS_1942_83, CS_SOFIA, 0, {V(-4, 8)}},
    {CS_1942_83, CS_BGS2005, 0, {V(11)}},
    {CS_1942_83, CS_BGSLAMBERT, 0, {V(11, 14)}},
    {CS_BESSEL, CS_1930, 0, {V(-6, -4, -1), V(10, -7, -4, -1)}},
    {CS_BESSEL, CS_1950, 0, {V(-6, -4), V(10, -7, -4)}},
    {CS_BESSEL, CS_1970, 0, {V(-6, -4, 2), V(10, -7, -4, 2)}},
    {CS_BESSEL, CS_1942, 0, {V(-5), V(10, -7, -9)}},
    {CS_BESSEL, CS_1942_83, 1, {V(-6), V(10, -7)}},
    {CS_BESSEL, CS_BESSEL, 0, {V(99)}},
    {CS_BESSEL, CS_ETRS89, 0, {V(10)}},
    {CS_BESSEL, CS_SOFIA, 0, {V(-6, -4, 8), V(10, -7, -4, 8)}},
    {CS_BESSEL, CS_BGS2005, 1, {V(-6, 11), V(10, -7, 11)}},
    {CS_BESSEL, CS_BGSLAMBERT, 0, {V(-6, 11, 14), V(10, -7, 11, 14)}},
    {CS_ETRS89, CS_1930, 0, {V(-7, -4, -1)}},
    {CS_ETRS89, CS_1950, 0, {V(-7, -4)}},
    {CS_ETRS89, CS_1970, 0, {V(-7, -4, 2)}},
    {CS_ETRS89, CS_1942, 0, {V(-7, -9)}},
    {CS_ETRS89, CS_1942_83, 0, {V(-7)}},
    {CS_ETRS89, CS_BESSEL, 0, {V(-10)}},
    {CS_ETRS89, CS_ETRS89, 0, {V(99)}},
    {CS_ETRS89, CS_SOFIA, 0, {V(-7, -4, 8)}},
    {CS_ETRS89, CS_BGS2005, 0, {V(13)}},
    {CS_ETRS89, CS_BGSLAMBERT, 0, {V(13, 14)}},
    {CS_SOFIA, CS_1930, 0, {V(-8, -1)}},
    {CS_SOFIA, CS_1950, 0, {V(-8)}},
    {CS_SOFIA, CS_1970, 0, {V(-8, 2)}},
    {CS_SOFIA, CS_1942, 0, {V(-8, 3)}},
    {CS_SOFIA, CS_1942_83, 0, {V(-8, 4)}},
    {CS_SOFIA, CS_ETRS89, 0, {V(-8, 4, 7)}},
    {CS_SOFIA, CS_SOFIA, 0, {V(99)}},
    {CS_SOFIA, CS_BGS2005, 1, {V(-8, 12), V(-8, 4, 11)}},
    {CS_SOFIA, CS_BGSLAMBERT, 1, {V(-8, 12, 14), V(-8, 4, 11, 14)}},
    {CS_BGS2005, CS_1930, 1, {V(-12, -1), V(-11, -4, -1)}},
    {CS_BGS2005, CS_1950, 1, {V(-12), V(-11, -4)}},
    {CS_BGS2005, CS_1970, 1, {V(-12, 2), V(-11, -4, 2)}},
    {CS_BGS2005, CS_1942, 1, {V(-12, 3), V(-11, -9)}},
    {CS_BGS2005, CS_1942_83, 1, {V(-12, 4), V(-11)}},
    {CS_BGS2005, CS_BESSEL, 2, {V(-11, 6), V(-12, 4, 6), V(-11, 7, -10)}},
    {CS_BGS2005, CS_ETRS89, 0, {V(-13)}},
    {CS_BGS2005, CS_SOFIA, 1, {V(-12, 8), V(-11, -4, 8)}},
    {CS_BGS2005, CS_BGS2005, 0, {V(99)}},
    {CS_BGS2005, CS_BGSLAMBERT, 0, {V(14)}},
    {CS_BGS2005, CS_NHRAO, 1, {V(-12, 2, -15), V(-11, -4, 2, -15)}},
    {CS_BGS2005, CS_AEC, 1, {V(-12, 2, -16), V(-11, -4, 2, -16)}},
    {CS_BGSLAMBERT, CS_1930, 1, {V(-14, -12, -1), V(-14, -11, -4, -1)}},
    {CS_BGSLAMBERT, CS_1950, 1, {V(-14, -12), V(-14, -11, -4)}},
    {CS_BGSLAMBERT, CS_1970, 1, {V(-14, -12, 2), V(-14, -11, -4, 2)}},
    {CS_BGSLAMBERT, CS_1942, 1, {V(-14, -12, 3), V(-14, -11, -9)}},
    {CS_BGSLAMBERT, CS_1942_83, 1, {V(-14, -12, 4), V(-14, -11)}},
    {CS_BGSLAMBERT, CS_BESSEL, 0, {V(-14, -11, 6), V(-14, -12, 4, 6)}},
    {CS_BGSLAMBERT, CS_ETRS89, 0, {V(-14, -13)}},
    {CS_BGSLAMBERT, CS_SOFIA, 1, {V(-14, -12, 8), V(-14, -11, -4, 8)}},
    {CS_BGSLAMBERT, CS_BGS2005, 0, {V(-14)}},
    {CS_BGSLAMBERT, CS_BGSLAMBERT, 0, {V(99)}},
    {CS_NHRAO, CS_1970, 0, {V(15)}},
    {CS_NHRAO, CS_BGS2005, 1, {V(15, -2, 12), V(15, -2, 4, 11)}},
    {CS_NHRAO, CS_AEC, 0, {V(15, -16)}},
    {CS_NHRAO, CS_NHRAO, 0, {V(99)}},
    {CS_AEC, CS_1970, 0, {V(16)}},
    {CS_AEC, CS_BGS2005, 1, {V(16, -2, 12), V(16, -2, 4, 11)}},
    {CS_AEC, CS_NHRAO, 0, {V(16, -15)}},
    {CS_AEC, CS_AEC, 0, {V(99)}},
};

RouteVariant g_variants[kRouteTableSize][kMaxVariants];

int EntryIndex(int source, int target) { return source * kCoordSystemCount + target; }

bool IsSystemId(int id) { return id >= 0 && id < kCoordSystemCount; }

}  // namespace

RouteEntry RouteTable[kRouteTableSize];

void BuildRouteEntry(int source, int target) {
  if (!IsSystemId(source) || !IsSystemId(target)) return;
  const int index = EntryIndex(source, target);
  RouteEntry& e = RouteTable[index];
  e.variantCount = 0;
  e.source = source;
  e.target = target;
  e.selected = 0;
  e.variants = nullptr;
  for (const RouteDef& def : kRoutes) {
    if (def.source != source || def.target != target) continue;
    std::uint64_t n = 0;
    for (const VariantDef& v : def.variants) {
      if (v.count == 0) break;
      g_variants[index][n].stepCount = static_cast<std::uint64_t>(v.count);
      g_variants[index][n].steps = v.steps;
      ++n;
    }
    e.variants = g_variants[index];
    e.variantCount = n;
    e.selected = def.selected;
    return;
  }
}

int BuildRouteTable() {
  for (int source = 0; source < kCoordSystemCount; ++source)
    for (int target = 0; target < kCoordSystemCount; ++target) BuildRouteEntry(source, target);
  return 0;
}

void FreeRouteTable() {
  for (RouteEntry& e : RouteTable) {
    e.variantCount = 0;
    e.selected = 0;
    e.variants = nullptr;
  }
}

int FindRoute(int source, int target) {
  if (!IsSystemId(source) || !IsSystemId(target)) return -1;
  const int index = EntryIndex(source, target);
  const RouteEntry& e = RouteTable[index];
  return e.variantCount != 0 && e.source == source && e.target == target ? index : -1;
}

// ---- transition settings and the parameter file ----

TransitionSetting TransitionSettings[kTransitionCount];

void ResetTransitionSettings() {
  for (TransitionSetting& s : TransitionSettings) s = {0, 0};
  TransitionSettings[TR_Bessel_WGS84 - 1].set = 2;
  TransitionSettings[TR_4283_BGS2005 - 1].set = 6;
}

void ResetRouteTables() {
  BuildRouteTable();
  ResetTransitionSettings();
}

void SaveRouteTables(RouteTables* tables) {
  std::copy(std::begin(RouteTable), std::end(RouteTable), std::begin(tables->entries));
  std::copy(std::begin(TransitionSettings), std::end(TransitionSettings), std::begin(tables->settings));
}

void UseRouteTables(const RouteTables& tables) {
  std::copy(std::begin(tables.entries), std::end(tables.entries), std::begin(RouteTable));
  std::copy(std::begin(tables.settings), std::end(tables.settings), std::begin(TransitionSettings));
}

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

std::string_view TrimBlanks(std::string_view s) {
  const std::size_t b = s.find_first_not_of(kBlanks);
  if (b == std::string_view::npos) return {};
  const std::size_t e = s.find_last_not_of(kBlanks);
  return s.substr(b, e - b + 1);
}

// A whole decimal integer at the start of the text (after blanks; what
// follows the digits is not examined). False when there are no digits or
// the value does not fit.
bool ReadInt(std::string_view text, int* value) {
  long long v = 0;
  bool overflow = false;
  if (kx::ParseInteger(text, &v, &overflow) == 0 || overflow) return false;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  *value = static_cast<int>(v);
  return true;
}

// The value of a ":defaultset" / ":defaultmethod" line: the text after its
// last tab, or after its last blank when it has no tab.
bool ReadKeyValue(std::string_view line, int* value) {
  std::size_t sep = line.rfind('\t');
  if (sep == std::string_view::npos) sep = line.rfind(' ');
  if (sep == std::string_view::npos) return false;
  return ReadInt(line.substr(sep + 1), value);
}

class SysParamReader {
 public:
  explicit SysParamReader(const CPlainString& logFile) : logFile_(logFile) {}

  void Line(std::string_view raw) {
    ++lineNumber_;
    const std::string_view line = TrimBlanks(raw);
    if (line.empty()) return;
    if (line.substr(0, 2) == "/*" || line.substr(0, 2) == "//") return;
    if (line == "[Start Params Set]") {
      paramMode_ = true;
      return;
    }
    if (line == "[End Params Set]") {
      paramMode_ = false;
      return;
    }
    if (line == "[Start Path Set]") {
      pathMode_ = true;
      return;
    }
    if (line == "[End Path Set]") {
      pathMode_ = false;
      return;
    }
    if (paramMode_ && ParamLine(line)) return;
    if (pathMode_) PathLine(line);
  }

 private:
  // True when the line was a section name or a key line.
  bool ParamLine(std::string_view line) {
    for (const TransitionInfo& t : kTransitions) {
      if (line == t.section) {
        current_ = t.id;
        return true;
      }
    }
    if (line.substr(0, 11) == ":defaultset") {
      int value = 0;
      if (current_ != 0 && ReadKeyValue(line, &value)) TransitionSettings[current_ - 1].set = value;
      return true;
    }
    if (line.substr(0, 14) == ":defaultmethod") {
      int value = 0;
      if (current_ != 0 && ReadKeyValue(line, &value)) {
        if (IsKnownTransitionMethod(current_, value)) {
          TransitionSettings[current_ - 1].method = value;
        } else if (!logFile_.IsEmpty()) {
          const TransitionInfo* t = FindTransition(current_);
          CPlainString msg;
          msg.Format("sysparamfile.cfg, line %d: %s has no method %d; method %d kept", lineNumber_, t->section, value,
                     TransitionSettings[current_ - 1].method);
          WriteTextToFile(logFile_, msg, true);
        }
      }
      return true;
    }
    return false;
  }

  static void PathLine(std::string_view line) {
    TokenArray tokens;
    SplitIntoList(CPlainString(line), CPlainString(" \t"), tokens);
    if (tokens.GetCount() != 4) return;
    const int source = CoordSystemFromKeyword(*tokens.GetAt(0));
    const int target = CoordSystemFromKeyword(*tokens.GetAt(1));
    int index = 0;
    if (!ReadInt(tokens.GetAt(2)->View(), &index)) return;
    if (!StartsWithNumber(*tokens.GetAt(3))) return;
    if (!IsSystemId(source) || !IsSystemId(target)) return;
    RouteEntry& e = RouteTable[EntryIndex(source, target)];
    if (index < 0 || static_cast<std::uint64_t>(index) >= e.variantCount) return;
    e.selected = index;
  }

  CPlainString logFile_;
  int lineNumber_ = 0;
  int current_ = 0;  // transition of the current section, 0 before the first
  bool paramMode_ = false;
  bool pathMode_ = false;
};

}  // namespace

void ApplySysParamText(std::string_view text, const CPlainString& logFile) {
  // An editor may have saved the file with a UTF-8 byte-order mark.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  SysParamReader reader(logFile);
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    if (eol == std::string_view::npos) {
      reader.Line(text);
      break;
    }
    reader.Line(text.substr(0, eol));
    text.remove_prefix(eol + 1);
  }
}

bool ReadSysParamFile(const CPlainString& paramFolder, const CPlainString& logFile) {
  CPlainString name(paramFolder.c_str());
  if (!name.IsEmpty()) {
    const char last = name.GetAt(name.GetLength() - 1);
    if (last != '/' && last != '\\') name.AppendChar('/');
  }
  name.Append("sysparamfile.cfg");
  std::ifstream in(kx::PathFromText(name.View()), std::ios::binary);
  if (!in) return false;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ApplySysParamText(text, logFile);
  return true;
}

void LoadTransitionSettings(const CPlainString& paramFolder, const CPlainString& logFile) {
  ResetTransitionSettings();
  ReadSysParamFile(paramFolder, logFile);
}
