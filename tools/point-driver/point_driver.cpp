// point-driver: transforms the points of standard input, one per line, and
// prints one result line per input line.
//
// usage: point-driver [--params DIR] < points.txt
//
// Input tokens, separated by blanks or tabs:
//   source: system type width zone heights  target: the same five   X Y H
// system: a keyword of the parameter file (1930, 1970, 1942/83, BGS2005, ...);
// type CT_XY CT_BL CT_XYZ CT_UTM CT_CAD; width ZW_3DEGREE ZW_6DEGREE
// ZW_UNKNOWN; zone an integer or NO_VALUE (the target's NO_VALUE derives it,
// for 1970 from the zone areas); heights HS_BALTIC HS_WGS HS_EVRF2000
// HS_EVRF2007 or NONE. Geographic X, Y are latitude and longitude in decimal
// degrees, everything else metres.
// Output, tab-separated: the result code, X, Y, H and the zone the point
// ended in; metres with 4 decimals, degrees with 10. Lines starting with '#'
// and blank lines are echoed. A line that cannot be read gives "error: ...".
// DIR holds sysparamfile.cfg (default: the folder of this program).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "engine/RouteTable.h"
#include "engine/TransformPoint.h"
#include "engine/Types.h"
#include "engine/Vocabulary.h"
#include "platform/NumberText.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

struct Named {
  const char* name;
  int value;
};
constexpr Named kTypes[] = {{"CT_XY", CT_XY}, {"CT_BL", CT_BL}, {"CT_XYZ", CT_XYZ}, {"CT_UTM", CT_UTM}, {"CT_CAD", CT_CAD}};
constexpr Named kWidths[] = {{"ZW_3DEGREE", ZW_3DEGREE}, {"ZW_6DEGREE", ZW_6DEGREE}, {"ZW_UNKNOWN", ZW_UNKNOWN}};
constexpr Named kHeights[] = {{"HS_BALTIC", HS_BALTIC},     {"HS_WGS", HS_WGS},           {"HS_EVRF2000", HS_EVRF2000},
                              {"HS_EVRF2007", HS_EVRF2007}, {"NONE", HS_NO_CONVERSION}};

template <std::size_t N>
bool Lookup(const Named (&table)[N], std::string_view token, int* value) {
  for (const Named& n : table)
    if (token == n.name) {
      *value = n.value;
      return true;
    }
  return false;
}

bool ParseZone(std::string_view token, int* zone) {
  if (token == "NO_VALUE") {
    *zone = NO_VALUE;
    return true;
  }
  long long v = 0;
  bool overflow = false;
  if (kx::ParseInteger(token, &v, &overflow) != token.size() || overflow || v < -100000 || v > 100000) return false;
  *zone = static_cast<int>(v);
  return true;
}

bool ParseNumber(std::string_view token, double* value) {
  return !token.empty() && kx::ParseDouble(token, value) == token.size();
}

struct Side {
  int system, type, width, zone, heights;
};

// Reads the five tokens of one side; an error text when they do not fit.
const char* ParseSide(const std::vector<std::string_view>& t, std::size_t at, Side* side) {
  side->system = CoordSystemFromKeyword(CPlainString(t[at]));
  if (side->system < 0) return "unknown system";
  if (!Lookup(kTypes, t[at + 1], &side->type)) return "unknown coordinate type";
  if (!Lookup(kWidths, t[at + 2], &side->width)) return "unknown zone width";
  if (!ParseZone(t[at + 3], &side->zone)) return "bad zone";
  if (!Lookup(kHeights, t[at + 4], &side->heights)) return "unknown height system";
  return nullptr;
}

std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

std::string Transform(std::string_view line) {
  const std::vector<std::string_view> t = Tokens(line);
  if (t.size() != 13) return "error: expected 13 tokens";
  Side from{}, to{};
  if (const char* e = ParseSide(t, 0, &from)) return std::string("error: source ") + e;
  if (const char* e = ParseSide(t, 5, &to)) return std::string("error: target ") + e;
  double x = 0, y = 0, h = 0;
  if (!ParseNumber(t[10], &x) || !ParseNumber(t[11], &y) || !ParseNumber(t[12], &h)) return "error: bad number";
  if (from.type == CT_BL) {
    x *= kDegree;
    y *= kDegree;
  }
  int zone = to.zone;
  // Heights are not converted yet: the height systems are read and checked only.
  const int r = TransformPoint(from.system, from.type, from.width, to.system, to.type, to.width, from.zone, &zone, 0,
                               &x, &y, &h, true);
  const bool degrees = r == 0 && to.type == CT_BL && to.system != CS_BGSLAMBERT && to.system != CS_NHRAO && to.system != CS_SOFIA &&
                       to.system != CS_AEC && to.system != CS_1970;
  if (degrees) {
    x /= kDegree;
    y /= kDegree;
  }
  const int d = degrees ? 10 : 4;
  return kx::StrFormat("%d\t%s\t%s\t%s\t%s", r, kx::FixedText(x, d).c_str(), kx::FixedText(y, d).c_str(),
                       kx::FixedText(h, 4).c_str(), zone == NO_VALUE ? "NO_VALUE" : std::to_string(zone).c_str());
}

std::filesystem::path ProgramFolder(const char* argv0) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.parent_path();
  return std::filesystem::absolute(argv0, ec).parent_path();
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path params = ProgramFolder(argv[0]);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--params") == 0 && i + 1 < argc) {
      params = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--params DIR] < points.txt\n", argv[0]);
      return 2;
    }
  }
  BuildRouteTable();
  LoadTransitionSettings(CPlainString(params.string()));

  std::string line;
  while (std::getline(std::cin, line)) {
    std::string_view v = line;
    if (!v.empty() && v.back() == '\r') v.remove_suffix(1);
    const std::size_t first = v.find_first_not_of(" \t");
    if (first == std::string_view::npos || v[first] == '#') {
      std::cout << v << '\n';
      continue;
    }
    std::cout << Transform(v) << '\n';
  }
  return 0;
}
