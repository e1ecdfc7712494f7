#include "prj/WktNames.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/Types.h"
#include "engine/Vocabulary.h"
#include "platform/Cp1251.h"
#include "platform/NumberText.h"

namespace {

constexpr std::string_view kCsKeywords[] = {"GEOGCS",   "PROJCS",    "GEOCCS",  "VERT_CS",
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

// ---- names of coordinate systems ----

const WktNameEntry WktNameTable[] = {
    {"Heyford_1930_GK_3_Zone_8", 0, 0, 24, 0},
    {"Heyford_1930_GK_3_Zone_9", 0, 0, 27, 0},
    {"Pulkovo_1950_GK_3_Zone_8", 1, 0, 24, 0},
    {"Pulkovo_1950_GK_3_Zone_9", 1, 0, 27, 0},
    {"Pulkovo_1950_GK_Zone_4", 1, 0, 21, 1},
    {"Pulkovo_1950_GK_Zone_5", 1, 0, 27, 1},
    {"Pulkovo_1970_Zone_3", 2, 0, 3, 0},
    {"Pulkovo_1970_Zone_5", 2, 0, 5, 0},
    {"Pulkovo_1970_Zone_7", 2, 0, 7, 0},
    {"Pulkovo_1970_Zone_9", 2, 0, 9, 0},
    {"Pulkovo_1942_GK_3_Zone_8", 3, 0, 24, 0},
    {"Pulkovo_1942_Adj_1958_3_Degree_GK_Zone_8", 3, 0, 24, 0},
    {"Pulkovo_1942_GK_3_Zone_9", 3, 0, 27, 0},
    {"Pulkovo_1942_Adj_1958_3_Degree_GK_Zone_9", 3, 0, 27, 0},
    {"Pulkovo_1942_GK_Zone_4", 3, 0, 21, 1},
    {"Pulkovo_1942_Adj_1958_GK_Zone_4", 3, 0, 21, 1},
    {"Pulkovo_1942_GK_Zone_5", 3, 0, 27, 1},
    {"Pulkovo_1942_Adj_1958_GK_Zone_5", 3, 0, 27, 1},
    {"Pulkovo_1942_83_GK_3_Zone_8", 4, 0, 24, 0},
    {"Pulkovo_1942_83_GK_3_Zone_9", 4, 0, 27, 0},
    {"Pulkovo_1942_83_GK_Zone_4", 4, 0, 21, 1},
    {"Pulkovo_1942_83_GK_Zone_5", 4, 0, 27, 1},
    {"Bessel_1841_GK_3_Zone_7", 5, 0, 21, 0},
    {"Bessel_1841_GK_3_Zone_8", 5, 0, 24, 0},
    // A 6-degree zone (central meridian 21) despite its "GK_3".
    {"Bessel_1841_GK_3_Zone_4", 5, 0, 21, 1},
    {"Pulkovo_Sofijska", 7, 0, -999, 0},
    {"ETRS_1989_UTM_34", 6, 3, 34, 1},
    {"ETRS_1989_UTM_35", 6, 3, 35, 1},
    {"BGS2005_UTM_34", 8, 3, 34, 1},
    {"BGS2005 / UTM zone 34N", 8, 3, 34, 1},
    {"BGS2005_UTM_35", 8, 3, 35, 1},
    {"BGS2005 / UTM zone 35N", 8, 3, 35, 1},
    {"BGS2005_Cadastral", 8, 4, -999, -999},
    {"BGS2005 / CCS2005", 8, 4, -999, -999},
    {"ETRS89", 6, 2, -999, -999},
    {"BGS2005", 8, 2, -999, -999},
    {"GCS_International_1924", 0, 1, -999, -999},
    {"Unknown datum based upon the International 1924 ellipsoid", 0, 1, -999, -999},
    {"GCS_Pulkovo_1942_Adj_1958", 1, 1, -999, -999},
    {"Pulkovo 1942(58)", 1, 1, -999, -999},
    {"GCS_Pulkovo_1942_Adj_1983", 4, 1, -999, -999},
    {"Pulkovo 1942(83)", 4, 1, -999, -999},
    {"GCS_Bessel_1841", 5, 1, -999, -999},
    {"Unknown datum based upon the Bessel 1841 ellipsoid", 5, 1, -999, -999},
    {"GCS_ETRS_1989", 6, 1, -999, -999},
    {"GCS_ETRS89", 6, 1, -999, -999},
    // The geographic BGS2005 in the underscore form; the spelled-out form is
    // "BGS2005" above.
    {"GCS_BGS2005", 8, 1, -999, -999},
};
const int WktNameTableSize = static_cast<int>(std::size(WktNameTable));

namespace {

struct HeightNameEntry {
  const char* name;
  int heightSystem;
};

constexpr HeightNameEntry kHeightNames[] = {
    {"Baltic_1982", HS_BALTIC},       {"Baltic 1982 height", HS_BALTIC}, {"EVRS_2000", HS_EVRF2000},
    {"EVRF2000 height", HS_EVRF2000}, {"EVRF_2007", HS_EVRF2007},        {"EVRF2007 height", HS_EVRF2007},
};

// The short form BG_<system>_<zone>_<width>: exactly four pieces, or nothing.
void ReadShortForm(std::string_view name, int* system, int* zone, int* zoneWidth) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = name.find('_', start);
    pieces.push_back(name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  if (pieces.size() != 4) return;

  std::string keyword(pieces[1]);
  for (char& c : keyword) c = static_cast<char>(kx::Cp1251ToUpper(static_cast<unsigned char>(c)));
  const int id = CoordSystemFromKeyword(CPlainString(keyword));
  *system = id >= 0 ? id : NO_VALUE;

  // A zone or width piece counts only when it is a whole integer.
  auto wholeInteger = [](std::string_view piece, long long* value) {
    if (piece.empty() || !(piece[0] == '-' || piece[0] == '+' || (piece[0] >= '0' && piece[0] <= '9'))) return false;
    return kx::ParseInteger(piece, value) == piece.size() && *value >= -1000000 && *value <= 1000000;
  };
  long long value = 0;
  if (wholeInteger(pieces[2], &value)) *zone = static_cast<int>(value);
  if (wholeInteger(pieces[3], &value)) {
    if (value == 3) *zoneWidth = ZW_3DEGREE;
    if (value == 6) *zoneWidth = ZW_6DEGREE;
  }
}

const char* Pick(int flavour, const char* esri, const char* other) { return flavour == 1 ? esri : other; }

}  // namespace

int LookupCsName(const CPlainString& name, int* system, int* coordType, int* zone, int* zoneWidth) {
  *system = NO_VALUE;
  *coordType = NO_VALUE;
  *zone = NO_VALUE;
  *zoneWidth = NO_VALUE;
  if (name.GetLength() >= 3 && name.Left(3).CompareNoCase("BG_") == 0) {
    ReadShortForm(name.View(), system, zone, zoneWidth);
    return 0;  // no row of the table begins with "BG_"
  }
  for (const WktNameEntry& row : WktNameTable) {
    if (name.CompareNoCase(row.name) == 0) {
      *system = row.system;
      *coordType = row.coordType;
      *zone = row.zone;
      *zoneWidth = row.zoneWidth;
      break;
    }
  }
  return 0;
}

int LookupHeightName(const CPlainString& name, int* heightSystem) {
  *heightSystem = HS_UNKNOWN;
  for (const HeightNameEntry& row : kHeightNames) {
    if (name.CompareNoCase(row.name) == 0) {
      *heightSystem = row.heightSystem;
      break;
    }
  }
  return 0;
}

namespace {

// The 1930, 1950 and 1970 systems.
const char* WktNameOf1930To1970(int flavour, int coordType, int system, int zoneWidth, int zone) {
  const char* name = "";
  switch (system) {
    case CS_1930:
      if (coordType != CT_XY) {
        name = Pick(flavour, "GCS_International_1924", "Unknown datum based upon the International 1924 ellipsoid");
      } else if (zone == 24) {
        name = "Heyford_1930_GK_3_Zone_8";
      } else if (zone == 27) {
        name = "Heyford_1930_GK_3_Zone_9";
      }
      break;
    case CS_1950:
      if (coordType != CT_XY) {
        name = Pick(flavour, "GCS_Pulkovo_1942_Adj_1958", "Pulkovo 1942(58)");
      } else if (zoneWidth == ZW_3DEGREE && zone == 24) {
        name = "Pulkovo_1950_GK_3_Zone_8";
      } else if (zoneWidth == ZW_3DEGREE && zone == 27) {
        name = "Pulkovo_1950_GK_3_Zone_9";
      } else if (zoneWidth == ZW_6DEGREE && zone == 21) {
        name = "Pulkovo_1950_GK_Zone_4";
      } else if (zoneWidth == ZW_6DEGREE && zone == 27) {
        name = "Pulkovo_1950_GK_Zone_5";
      }
      break;
    case CS_1970:
      if (coordType != CT_XY) {
        name = Pick(flavour, "GCS_Pulkovo_1942_Adj_1958", "Pulkovo 1942(58)");
      } else if (zone == 3) {
        name = "Pulkovo_1970_Zone_3";
      } else if (zone == 5) {
        name = "Pulkovo_1970_Zone_5";
      } else if (zone == 7) {
        name = "Pulkovo_1970_Zone_7";
      } else if (zone == 9) {
        name = "Pulkovo_1970_Zone_9";
      }
      break;
    default:
      break;
  }
  return name;
}

// The 1942 and 1942/83 systems and the Bessel one.
const char* WktNameOf1942AndBessel(int flavour, int coordType, int system, int zoneWidth, int zone) {
  const char* name = "";
  switch (system) {
    case CS_1942:
      if (coordType != CT_XY) {
        name = Pick(flavour, "GCS_Pulkovo_1942_Adj_1958", "Pulkovo 1942(58)");
      } else if (zoneWidth == ZW_3DEGREE && zone == 24) {
        name = Pick(flavour, "Pulkovo_1942_Adj_1958_3_Degree_GK_Zone_8", "Pulkovo_1942_GK_3_Zone_8");
      } else if (zoneWidth == ZW_3DEGREE && zone == 27) {
        name = Pick(flavour, "Pulkovo_1942_Adj_1958_3_Degree_GK_Zone_9", "Pulkovo_1942_GK_3_Zone_9");
      } else if (zoneWidth == ZW_6DEGREE && zone == 21) {
        name = Pick(flavour, "Pulkovo_1942_Adj_1958_GK_Zone_4", "Pulkovo_1942_GK_Zone_4");
      } else if (zoneWidth == ZW_6DEGREE && zone == 27) {
        name = Pick(flavour, "Pulkovo_1942_Adj_1958_GK_Zone_5", "Pulkovo_1942_GK_Zone_5");
      }
      break;
    case CS_1942_83:
      if (coordType != CT_XY) {
        name = Pick(flavour, "GCS_Pulkovo_1942_Adj_1983", "Pulkovo 1942(83)");
      } else if (zoneWidth == ZW_3DEGREE && zone == 24) {
        name = "Pulkovo_1942_83_GK_3_Zone_8";
      } else if (zoneWidth == ZW_3DEGREE && zone == 27) {
        name = "Pulkovo_1942_83_GK_3_Zone_9";
      } else if (zoneWidth == ZW_6DEGREE && zone == 21) {
        name = "Pulkovo_1942_83_GK_Zone_4";
      } else if (zoneWidth == ZW_6DEGREE && zone == 27) {
        name = "Pulkovo_1942_83_GK_Zone_5";
      }
      break;
    case CS_BESSEL:
      if (coordType != CT_XY) {
        name = Pick(flavour, "GCS_Bessel_1841", "Unknown datum based upon the Bessel 1841 ellipsoid");
      } else if (zoneWidth == ZW_3DEGREE && zone == 21) {
        name = "Bessel_1841_GK_3_Zone_7";
      } else if (zoneWidth == ZW_3DEGREE && zone == 24) {
        name = "Bessel_1841_GK_3_Zone_8";
      } else if (zoneWidth == ZW_6DEGREE && zone == 21) {
        name = "Bessel_1841_GK_3_Zone_4";
      }
      break;
    default:
      break;
  }
  return name;
}

// ETRS89, the Sofia system and BGS2005.
const char* WktNameOfEtrsSofiaBgs(int flavour, int coordType, int system, int zone) {
  const char* name = "";
  switch (system) {
    case CS_ETRS89:
      if (coordType != CT_UTM) {
        name = Pick(flavour, "GCS_ETRS_1989", "GCS_ETRS89");
      } else if (zone == 34) {
        name = "ETRS_1989_UTM_34";
      } else if (zone == 35) {
        name = "ETRS_1989_UTM_35";
      }
      break;
    case CS_SOFIA:
      name = coordType == CT_XY ? "Pulkovo_Sofijska" : Pick(flavour, "GCS_Pulkovo_1942_Adj_1958", "Pulkovo 1942(58)");
      break;
    case CS_BGS2005:
      if (coordType == CT_UTM) {
        if (zone == 34) name = Pick(flavour, "BGS2005_UTM_34", "BGS2005 / UTM zone 34N");
        if (zone == 35) name = Pick(flavour, "BGS2005_UTM_35", "BGS2005 / UTM zone 35N");
      } else if (coordType == CT_CAD) {
        name = Pick(flavour, "BGS2005_Cadastral", "BGS2005 / CCS2005");
      } else {
        // The names of EPSG 7798 and 7796, by which other programs know it.
        name = Pick(flavour, "GCS_BGS2005", "BGS2005");
      }
      break;
    default:
      break;
  }
  return name;
}

}  // namespace

CPlainString SystemToWktName(int flavour, int coordType, int system, int zoneWidth, int zone) {
  switch (system) {
    case CS_1930:
    case CS_1950:
    case CS_1970:
      return CPlainString(WktNameOf1930To1970(flavour, coordType, system, zoneWidth, zone));
    case CS_1942:
    case CS_1942_83:
    case CS_BESSEL:
      return CPlainString(WktNameOf1942AndBessel(flavour, coordType, system, zoneWidth, zone));
    case CS_ETRS89:
    case CS_SOFIA:
    case CS_BGS2005:
      return CPlainString(WktNameOfEtrsSofiaBgs(flavour, coordType, system, zone));
    default:
      return CPlainString("");
  }
}
