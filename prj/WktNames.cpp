#include "prj/WktNames.h"

#include <string_view>

namespace {

constexpr std::string_view kCsKeywords[] = {"GEOGCS", "PROJCS", "GEOCCS", "VERT_CS",
                                            "COMPD_CS", "FITTED_CS", "LOCAL_CS"};
constexpr std::string_view kAxisKeywords[] = {"NORTH", "SOUTH", "EAST", "WEST", "UP", "DOWN", "OTHER"};

}  // namespace

WktCsKind CsKindFromKeyword(const CPlainString& keyword) {
  for (int i = 0; i < static_cast<int>(std::size(kCsKeywords)); ++i) {
    if (keyword.View() == kCsKeywords[i]) return static_cast<WktCsKind>(i);
  }
  return WKT_CS_NONE;
}

WktAxisDirection AxisDirectionFromText(const CPlainString& text) {
  for (int i = 0; i < static_cast<int>(std::size(kAxisKeywords)); ++i) {
    if (text.View() == kAxisKeywords[i]) return static_cast<WktAxisDirection>(i);
  }
  return WKT_AXIS_NONE;
}

CPlainString AxisDirectionToText(int direction) {
  if (direction < 0 || direction >= static_cast<int>(std::size(kAxisKeywords))) return CPlainString("");
  return CPlainString(kAxisKeywords[direction]);
}
