// The table of WKT names, the short "BG_" form, height names and the ids a
// parsed description maps to.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/Types.h"
#include "prj/PrjFileInfo.h"
#include "prj/WktNames.h"

namespace {

std::string S(const CPlainString& s) { return std::string(s.View()); }

struct Ids {
  int system, type, zone, width;
  bool operator==(const Ids& o) const {
    return system == o.system && type == o.type && zone == o.zone && width == o.width;
  }
};

Ids Lookup(const char* name) {
  Ids ids{1, 1, 1, 1};
  EXPECT_EQ(LookupCsName(name, &ids.system, &ids.type, &ids.zone, &ids.width), 0);
  return ids;
}

std::ostream& operator<<(std::ostream& os, const Ids& i) {
  return os << "(" << i.system << ", " << i.type << ", " << i.zone << ", " << i.width << ")";
}

TEST(WktNames, TableHoldsFortySevenDistinctNames) {
  // The 46 names of the program's first tables and "GCS_BGS2005", its own
  // geographic name in the underscore form.
  EXPECT_EQ(WktNameTableSize, 47);
  std::set<std::string> lower;
  for (int i = 0; i < WktNameTableSize; ++i) {
    std::string name = WktNameTable[i].name;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(lower.insert(name).second) << name;
  }
}

TEST(WktNames, LookupCsName) {
  const Ids none{NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE};
  struct {
    const char* name;
    Ids expected;
  } cases[] = {
      {"BGS2005_UTM_34", {8, 3, 34, 1}},
      {"bgs2005_utm_34", {8, 3, 34, 1}},  // letter case ignored
      {"BGS2005 / UTM ZONE 35N", {8, 3, 35, 1}},
      {"BGS2005 / CCS2005", {8, 4, NO_VALUE, NO_VALUE}},
      {"Pulkovo_Sofijska", {7, 0, NO_VALUE, 0}},
      {"Bessel_1841_GK_3_Zone_4", {5, 0, 21, 1}},  // a 6-degree zone despite "GK_3"
      {"Pulkovo_1942_Adj_1958_3_Degree_GK_Zone_9", {3, 0, 27, 0}},
      {"Pulkovo_1970_Zone_7", {2, 0, 7, 0}},
      {"BGS2005", {8, 2, NO_VALUE, NO_VALUE}},
      {"ETRS89", {6, 2, NO_VALUE, NO_VALUE}},
      {"GCS_ETRS89", {6, 1, NO_VALUE, NO_VALUE}},
      {"Pulkovo 1942(83)", {4, 1, NO_VALUE, NO_VALUE}},
      {"Unknown datum based upon the International 1924 ellipsoid", {0, 1, NO_VALUE, NO_VALUE}},
      {"ETRS89 / UTM zone 35N", none},
      {"BGS2005_UTM_34 ", none},  // whole names only
      {"", none},
      // The short form: system keyword, zone as written, width 3 or 6.
      {"BG_1950_24_3", {1, NO_VALUE, 24, 0}},
      {"bg_bessel_21_6", {5, NO_VALUE, 21, 1}},
      {"BG_1942/83_27_6", {4, NO_VALUE, 27, 1}},
      {"BG_BGS2005_35_6", {8, NO_VALUE, 35, 1}},
      {"BG_1950_24_4", {1, NO_VALUE, 24, NO_VALUE}},  // other widths are unknown
      {"BG_1950_x_3", {1, NO_VALUE, NO_VALUE, 0}},    // a zone that is no integer
      {"BG_1950_24x_3", {1, NO_VALUE, NO_VALUE, 0}},
      {"BG_NOWHERE_24_3", {NO_VALUE, NO_VALUE, 24, 0}},
      {"BG_1950_24", none},      // three pieces
      {"BG_1950_24_3_x", none},  // five pieces
      {"BG_", none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Lookup(c.name), c.expected);
  }
}

TEST(WktNames, LookupHeightName) {
  struct {
    const char* name;
    int expected;
  } cases[] = {
      {"Baltic_1982", HS_BALTIC}, {"baltic 1982 height", HS_BALTIC},
      {"EVRS_2000", HS_EVRF2000}, {"EVRF2000 height", HS_EVRF2000},
      {"EVRF_2007", HS_EVRF2007}, {"EVRF2007 HEIGHT", HS_EVRF2007},
      {"EVRF2007", NO_VALUE},     {"", NO_VALUE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int height = 5;
    EXPECT_EQ(LookupHeightName(c.name, &height), 0);
    EXPECT_EQ(height, c.expected);
  }
}

TEST(WktNames, SystemToWktName) {
  struct {
    int flavour, type, system, width, zone;
    const char* expected;
  } cases[] = {
      {1, CT_XY, CS_1950, ZW_6DEGREE, 24, ""},  // no 6-degree zone of meridian 24
      {1, CT_XY, CS_1950, ZW_6DEGREE, 27, "Pulkovo_1950_GK_Zone_5"},
      {0, CT_XY, CS_1930, ZW_6DEGREE, 24, "Heyford_1930_GK_3_Zone_8"},  // width not examined
      {0, CT_XYZ, CS_1930, NO_VALUE, NO_VALUE, "Unknown datum based upon the International 1924 ellipsoid"},
      {3, CT_BL, CS_SOFIA, NO_VALUE, NO_VALUE, "Pulkovo 1942(58)"},
      {1, CT_XY, CS_SOFIA, ZW_3DEGREE, 24, "Pulkovo_Sofijska"},
      {2, CT_UTM, CS_ETRS89, ZW_6DEGREE, 33, ""},
      {1, CT_XY, CS_ETRS89, ZW_6DEGREE, 34, "GCS_ETRS_1989"},
      // BGS2005 by its own names (EPSG 7798 and 7796), not ETRS89's.
      {0, CT_XY, CS_BGS2005, ZW_6DEGREE, 34, "BGS2005"},
      {1, CT_BL, CS_BGS2005, NO_VALUE, NO_VALUE, "GCS_BGS2005"},
      {3, CT_XYZ, CS_BGS2005, NO_VALUE, NO_VALUE, "BGS2005"},
      {2, CT_CAD, CS_BGS2005, NO_VALUE, NO_VALUE, "BGS2005 / CCS2005"},
      {0, CT_XY, CS_1942, ZW_3DEGREE, 24, "Pulkovo_1942_GK_3_Zone_8"},
      {1, CT_XY, CS_1942, ZW_3DEGREE, 24, "Pulkovo_1942_Adj_1958_3_Degree_GK_Zone_8"},
      {1, CT_BL, CS_NHRAO, NO_VALUE, NO_VALUE, ""},
      {1, CT_BL, NO_VALUE, NO_VALUE, NO_VALUE, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(S(SystemToWktName(c.flavour, c.type, c.system, c.width, c.zone)), c.expected);
  }
}

// The ids of a parsed text, as the companion record maps them.
struct Mapped {
  int system, type, zone, width, height, other;
  bool recognised;
};

Mapped Map(const std::string& text) {
  PrjFileInfo info;
  PrjFileInfoInit(&info);
  info.parser.ParseText(text);
  info.parser.BuildDescription();
  EXPECT_EQ(MapPrjToSystem(&info), 0);
  return {info.system, info.coordType, info.zone, info.zoneWidth, info.heightSystem, info.other, info.recognised};
}

// A .prj not understood was taken as recognised, and the record's kind did not decide its type.
TEST(WktNames, MapPrjToSystem) {
  const std::string geog = ",DATUM[\"D\",SPHEROID[\"S\",6378137,298.257222101]],PRIMEM[\"Greenwich\",0]]";
  const std::string vert = "VERT_CS[\"EVRF2007 height\",VERT_DATUM[\"European Vertical Reference Frame 2007\",2005]]";
  struct {
    const char* what;
    std::string text;
    Mapped expected;
  } cases[] = {
      // Without a vertical part a file says nothing of heights, whatever the
      // system.
      {"projected BGS2005", "PROJCS[\"BGS2005_UTM_35\",GEOGCS[\"G\"" + geog + "]", {8, 3, 35, 1, NO_VALUE, 0, true}},
      {"1950 without a vertical part",
       "PROJCS[\"Pulkovo_1950_GK_Zone_4\",GEOGCS[\"G\"" + geog + "]",
       {1, 0, 21, 1, NO_VALUE, 0, true}},
      {"1930 has no height system",
       "PROJCS[\"Heyford_1930_GK_3_Zone_8\",GEOGCS[\"G\"" + geog + "]",
       {0, 0, 24, 0, NO_VALUE, 0, true}},
      // The record's kind decides geographic or geocentric.
      {"GEOGCS named ETRS89", "GEOGCS[\"ETRS89\"" + geog, {6, 1, NO_VALUE, NO_VALUE, NO_VALUE, 0, true}},
      {"GEOGCS named BGS2005", "GEOGCS[\"BGS2005\"" + geog, {8, 1, NO_VALUE, NO_VALUE, NO_VALUE, 0, true}},
      {"GEOCCS named GCS_ETRS89", "GEOCCS[\"GCS_ETRS89\"" + geog, {6, 2, NO_VALUE, NO_VALUE, NO_VALUE, 0, true}},
      {"GEOCCS named BGS2005", "GEOCCS[\"BGS2005\"" + geog, {8, 2, NO_VALUE, NO_VALUE, NO_VALUE, 0, true}},
      {"GEOGCS with a projected name",
       "GEOGCS[\"BGS2005_UTM_34\"" + geog,
       {8, 1, NO_VALUE, NO_VALUE, NO_VALUE, 0, true}},
      // A projected record with a geographic name places nothing.
      {"PROJCS with a geographic name",
       "PROJCS[\"GCS_ETRS89\",GEOGCS[\"G\"" + geog + "]",
       {6, 1, NO_VALUE, NO_VALUE, NO_VALUE, 0, false}},
      {"unknown name",
       "PROJCS[\"ETRS89 / UTM zone 35N\",GEOGCS[\"G\"" + geog + "]",
       {NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, 0, false}},
      {"unknown name, known vertical part",
       "COMPD_CS[\"C\",GEOGCS[\"G\"" + geog + "," + vert + "]",
       {NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, HS_EVRF2007, 0, false}},
      {"Sofia takes the vertical part's heights",
       "COMPD_CS[\"C\",PROJCS[\"Pulkovo_Sofijska\"],VERT_CS[\"Baltic_1982\"]]",
       {7, 0, NO_VALUE, 0, HS_BALTIC, 0, true}},
      {"1950 keeps Baltic heights in a compound",
       "COMPD_CS[\"C\",PROJCS[\"Pulkovo_1950_GK_3_Zone_9\"]," + vert + "]",
       {1, 0, 27, 0, HS_BALTIC, 0, true}},
      {"ETRS89 keeps geodetic heights in a compound",
       "COMPD_CS[\"C\",GEOGCS[\"ETRS89\"" + geog + "," + vert + "]",
       {6, 1, NO_VALUE, NO_VALUE, HS_WGS, 0, true}},
      {"a vertical record alone", vert, {NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, HS_EVRF2007, 0, false}},
      // ESRI's compound form, as GDAL writes a shapefile's file: a VERTCS
      // record after the horizontal one (its heights were not seen before).
      {"a VERTCS record after the horizontal one",
       "PROJCS[\"BGS2005_UTM_34\",GEOGCS[\"G\"" + geog +
           "],VERTCS[\"EVRF_2007\",VDATUM[\"European_Vertical_Reference_Frame_2007\"],UNIT[\"Meter\",1.0]]",
       {8, 3, 34, 1, HS_EVRF2007, 0, true}},
      {"1950 with a VERTCS record after it",
       "PROJCS[\"Pulkovo_1950_GK_Zone_4\",GEOGCS[\"G\"" + geog + "],VERTCS[\"EVRF_2007\"]",
       {1, 0, 21, 1, HS_BALTIC, 0, true}},
      {"short form without a type", "PROJCS[\"BG_1950_24_3\"]", {1, NO_VALUE, 24, 0, NO_VALUE, 0, false}},
      {"short form of OTHER", "PROJCS[\"BG_OTHER_24_3\"]", {9, NO_VALUE, 24, 0, NO_VALUE, 1, false}},
      {"OTHER is never a source", "GEOGCS[\"BG_OTHER_24_3\"]", {9, 1, NO_VALUE, NO_VALUE, NO_VALUE, 1, false}},
      {"short form on a geographic record",
       "GEOGCS[\"BG_BESSEL_21_3\"]",
       {5, 1, NO_VALUE, NO_VALUE, NO_VALUE, 0, true}},
      {"nothing parsed", "", {NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, 0, false}},
      {"LOCAL_CS named like a system",
       "LOCAL_CS[\"BGS2005_UTM_35\"]",
       {NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, 0, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Mapped m = Map(c.text);
    EXPECT_EQ(m.system, c.expected.system);
    EXPECT_EQ(m.type, c.expected.type);
    EXPECT_EQ(m.zone, c.expected.zone);
    EXPECT_EQ(m.width, c.expected.width);
    EXPECT_EQ(m.height, c.expected.height);
    EXPECT_EQ(m.other, c.expected.other);
    EXPECT_EQ(m.recognised, c.expected.recognised);
  }
}

}  // namespace
