// A projection file is identified by name, authority code and parameters:
// real files written by PROJ for the register codes of the systems the
// window offers (tests/data/prj, see its README), ESRI's names, the
// program's own files in every flavour, and files that must name nothing.
#include <gtest/gtest.h>

#include <string>

#include "common/TestUtil.h"
#include "engine/Types.h"
#include "prj/PrjFileInfo.h"
#include "prj/PrjIdentify.h"
#include "prj/WktWriter.h"

namespace {

struct Expected {
  int system, type, zone, width;
};

std::ostream& operator<<(std::ostream& os, const Expected& e) {
  return os << "(" << e.system << ", " << e.type << ", " << e.zone << ", " << e.width << ")";
}

// The ids the companion record takes from a text; system -999 when the text
// is not recognised.
Expected Identify(const std::string& text, int* height = nullptr) {
  PrjFileInfo info;
  PrjFileInfoInit(&info);
  info.parser.ParseText(text);
  info.parser.BuildDescription();
  MapPrjToSystem(&info);
  const Expected got = info.recognised ? Expected{info.system, info.coordType, info.zone, info.zoneWidth}
                                       : Expected{NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE};
  if (height) *height = info.heightSystem;
  PrjFileInfoFree(&info);
  return got;
}

bool operator==(const Expected& a, const Expected& b) {
  return a.system == b.system && a.type == b.type && a.zone == b.zone && a.width == b.width;
}

constexpr Expected kNone{NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE};

// GDAL's "ETRS89 / UTM zone 34N" and ESRI's "ETRS_1989_UTM_Zone_34N" and
// "BGS2005_UTM_zone_34N" named nothing the program knew: a zone-34 file was
// run as the chosen zone 35 without a question.
TEST(PrjIdentify, RegisterCodesInEveryFlavour) {
  // Expected ids from the EPSG register's definitions (projinfo -o PROJ):
  // e.g. 25834 is +proj=utm +zone=34 on ETRS89, 3334 +proj=tmerc +lon_0=21
  // +x_0=4500000 on Pulkovo 1942(58), 7801 the CCS2005 Lambert conic.
  struct {
    int code;
    Expected ids;
  } cases[] = {
      {4258, {CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE}},
      {4936, {CS_ETRS89, CT_XYZ, NO_VALUE, NO_VALUE}},
      {25834, {CS_ETRS89, CT_UTM, 34, ZW_6DEGREE}},
      {25835, {CS_ETRS89, CT_UTM, 35, ZW_6DEGREE}},
      {7798, {CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE}},
      {7796, {CS_BGS2005, CT_XYZ, NO_VALUE, NO_VALUE}},
      {7803, {CS_BGS2005, CT_UTM, 34, ZW_6DEGREE}},
      {9391, {CS_BGS2005, CT_UTM, 35, ZW_6DEGREE}},
      {7801, {CS_BGS2005, CT_CAD, NO_VALUE, NO_VALUE}},
      {3332, {CS_1942, CT_XY, 24, ZW_3DEGREE}},
      {3839, {CS_1942, CT_XY, 27, ZW_3DEGREE}},
      {3334, {CS_1942, CT_XY, 21, ZW_6DEGREE}},
      {3335, {CS_1942, CT_XY, 27, ZW_6DEGREE}},
      {4434, {CS_1942_83, CT_XY, 24, ZW_3DEGREE}},
      {3836, {CS_1942_83, CT_XY, 21, ZW_6DEGREE}},
      // Pulkovo 1942(83) / Gauss-Kruger zone 3: central meridian 15.
      {3835, {CS_1942_83, CT_XY, 15, ZW_6DEGREE}},
      // Geographic Pulkovo 1942(58) reads as 1950, as the name table has it.
      {4179, {CS_1950, CT_BL, NO_VALUE, NO_VALUE}},
      {4178, {CS_1942_83, CT_BL, NO_VALUE, NO_VALUE}},
      {4004, {CS_BESSEL, CT_BL, NO_VALUE, NO_VALUE}},
      {4022, {CS_1930, CT_BL, NO_VALUE, NO_VALUE}},
  };
  for (const auto& c : cases) {
    for (const char* flavour : {"gdal", "esri", "wkt2"}) {
      const std::string file = "prj/epsg" + std::to_string(c.code) + "-" + flavour + ".prj";
      if (!std::filesystem::exists(kxtest::DataPath(file))) continue;  // no ESRI form of a geocentric system
      SCOPED_TRACE(file);
      EXPECT_EQ(Identify(kxtest::ReadBytes(kxtest::DataPath(file))), c.ids);
    }
  }
}

TEST(PrjIdentify, CompoundFilesGiveTheirHeights) {
  for (const char* file : {"prj/epsg7803+5621-gdal.prj", "prj/epsg7803+5621-wkt2.prj"}) {
    SCOPED_TRACE(file);
    int height = 0;
    EXPECT_EQ(Identify(kxtest::ReadBytes(kxtest::DataPath(file)), &height),
              (Expected{CS_BGS2005, CT_UTM, 34, ZW_6DEGREE}));
    EXPECT_EQ(height, HS_EVRF2007);
  }
}

std::string Esri(const char* name, const char* datum, const char* spheroid, const std::string& projection,
                 const char* unit = "UNIT[\"Meter\",1.0]") {
  return std::string("PROJCS[\"") + name + "\",GEOGCS[\"GCS\",DATUM[\"" + datum + "\",SPHEROID[" + spheroid +
         "]],PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]," + projection + "," + unit + "]";
}

std::string Tm(double fe, double fn, double cm, double k) {
  char text[300];
  std::snprintf(text, sizeof text,
                "PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"False_Easting\",%.4f],PARAMETER[\"False_Northing\","
                "%.4f],PARAMETER[\"Central_Meridian\",%.10f],PARAMETER[\"Scale_Factor\",%.10f],"
                "PARAMETER[\"Latitude_Of_Origin\",0.0]",
                fe, fn, cm, k);
  return text;
}

// Names, codes and parameters that disagree, or that describe another
// datum, ellipsoid or unit, name nothing; parameters alone name a system
// only where they tell one.
TEST(PrjIdentify, ParametersAndConflicts) {
  const char* grs80 = "\"GRS_1980\",6378137.0,298.257222101";
  const char* krass = "\"Krasovsky_1940\",6378245.0,298.3";
  struct {
    const char* what;
    std::string text;
    Expected ids;
  } cases[] = {
      {"ESRI name, ETRS89 datum, zone 34",
       Esri("ETRS_1989_UTM_Zone_34N", "D_ETRS_1989", grs80, Tm(500000, 0, 21, 0.9996)),
       {CS_ETRS89, CT_UTM, 34, ZW_6DEGREE}},
      {"ESRI name, BGS2005 datum, zone 35",
       Esri("BGS2005_UTM_zone_35N", "Bulgaria_Geodetic_System_2005", grs80, Tm(500000, 0, 27, 0.9996)),
       {CS_BGS2005, CT_UTM, 35, ZW_6DEGREE}},
      {"a name of the table whose zone the parameters contradict",
       Esri("BGS2005_UTM_35", "Bulgaria_Geodetic_System_2005", grs80, Tm(500000, 0, 21, 0.9996)), kNone},
      {"a name of the table on another ellipsoid",
       Esri("BGS2005_UTM_34", "D_WGS_1984", "\"WGS_1984\",6378137.0,298.257223563", Tm(500000, 0, 21, 0.9996)), kNone},
      {"a UTM zone on GRS 1980 of an unknown datum", Esri("UTM34", "D_unknown", grs80, Tm(500000, 0, 21, 0.9996)),
       kNone},
      {"the same, named by the table",
       Esri("ETRS_1989_UTM_34", "D_unknown", grs80, Tm(500000, 0, 21, 0.9996)),
       {CS_ETRS89, CT_UTM, 34, ZW_6DEGREE}},
      {"a zone in feet",
       Esri("ETRS_1989_UTM_Zone_34N", "D_ETRS_1989", grs80, Tm(1640416.667, 0, 21, 0.9996),
            "UNIT[\"Foot_US\",0.3048006096012192]"),
       kNone},
      {"Gauss-Kruger on Krasovsky of an unknown datum: 1942, 1942/83 or 1950",
       Esri("GK4", "D_unknown", krass, Tm(4500000, 0, 21, 1)), kNone},
      {"the 1958 datum, six-degree zone 5",
       Esri("GK5", "D_Pulkovo_1942_Adj_1958", krass, Tm(5500000, 0, 27, 1)),
       {CS_1942, CT_XY, 27, ZW_6DEGREE}},
      {"the 1958 datum, three-degree zone 9",
       Esri("GK9", "Pulkovo_1942_58", krass, Tm(9500000, 0, 27, 1)),
       {CS_1942, CT_XY, 27, ZW_3DEGREE}},
      {"a false easting of no zone", Esri("GK", "D_Pulkovo_1942_Adj_1958", krass, Tm(7500000, 0, 27, 1)), kNone},
      {"the Sofia system by its parameters",
       Esri("S", "D_Pulkovo_1942_Adj_1958", krass, Tm(100000, -4680000, 24, 1)),
       {CS_SOFIA, CT_XY, NO_VALUE, ZW_3DEGREE}},
      {"Bessel three-degree zone 7",
       Esri("B", "D_Bessel_1841", "\"Bessel_1841\",6377397.155,299.1528128", Tm(7500000, 0, 21, 1)),
       {CS_BESSEL, CT_XY, 21, ZW_3DEGREE}},
      {"1930 with its scale",
       Esri("H", "D_International_1924", "\"International_1924\",6378388.0,297.0", Tm(8500000, 0, 24, 0.9999)),
       {CS_1930, CT_XY, 24, ZW_3DEGREE}},
      {"1930 without its scale",
       Esri("H", "D_International_1924", "\"International_1924\",6378388.0,297.0", Tm(8500000, 0, 24, 1)), kNone},
      {"a projection the program does not have",
       Esri("BGS2005_UTM_34", "D_ETRS_1989", grs80, "PROJECTION[\"Mercator\"],PARAMETER[\"False_Easting\",0]"), kNone},
      {"name and code disagree",
       "GEOGCS[\"ETRS89\",DATUM[\"D\",SPHEROID[" + std::string(grs80) + "]],AUTHORITY[\"EPSG\",\"7798\"]]", kNone},
      {"a projected code on a geographic record", "GEOGCS[\"G\",AUTHORITY[\"EPSG\",\"25834\"]]", kNone},
      {"a code alone", "PROJCS[\"P\",AUTHORITY[\"EPSG\",\"25834\"]]", {CS_ETRS89, CT_UTM, 34, ZW_6DEGREE}},
      {"a WKT2 code alone", "PROJCRS[\"P\",ID[\"EPSG\",7803]]", {CS_BGS2005, CT_UTM, 34, ZW_6DEGREE}},
      // Real files of systems the program does not take.
      // The deprecated 7804 is named zone 35N and defined in zone 34: read
      // by its parameters, as PROJ and GDAL read it.
      {"the deprecated 7804",
       kxtest::ReadBytes(kxtest::DataPath("prj/epsg7804-gdal.prj")),
       {CS_BGS2005, CT_UTM, 34, ZW_6DEGREE}},
      {"WGS 84 / UTM zone 34N", kxtest::ReadBytes(kxtest::DataPath("prj/epsg32634-gdal.prj")), kNone},
      {"Pulkovo 1942 / Gauss-Kruger zone 4", kxtest::ReadBytes(kxtest::DataPath("prj/epsg28404-gdal.prj")), kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Identify(c.text), c.ids) << c.text;
  }
}

// Every system, type and zone the window offers, written by the program in
// each flavour, reads back as itself (flavour 3 carries no codes, so the
// name and the parameters decide).
TEST(PrjIdentify, OwnFilesReadBack) {
  const Expected offered[] = {
      {CS_1930, CT_XY, 24, ZW_3DEGREE},        {CS_1930, CT_XY, 27, ZW_3DEGREE},
      {CS_1950, CT_XY, 24, ZW_3DEGREE},        {CS_1950, CT_XY, 27, ZW_3DEGREE},
      {CS_1950, CT_XY, 21, ZW_6DEGREE},        {CS_1950, CT_XY, 27, ZW_6DEGREE},
      {CS_1970, CT_XY, 3, ZW_3DEGREE},         {CS_1970, CT_XY, 9, ZW_3DEGREE},
      {CS_1942, CT_XY, 24, ZW_3DEGREE},        {CS_1942, CT_XY, 27, ZW_6DEGREE},
      {CS_1942_83, CT_XY, 27, ZW_3DEGREE},     {CS_1942_83, CT_XY, 21, ZW_6DEGREE},
      {CS_BESSEL, CT_XY, 21, ZW_3DEGREE},      {CS_BESSEL, CT_XY, 21, ZW_6DEGREE},
      {CS_SOFIA, CT_XY, NO_VALUE, ZW_3DEGREE}, {CS_ETRS89, CT_UTM, 34, ZW_6DEGREE},
      {CS_ETRS89, CT_UTM, 35, ZW_6DEGREE},     {CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE},
      {CS_ETRS89, CT_XYZ, NO_VALUE, NO_VALUE}, {CS_BGS2005, CT_UTM, 34, ZW_6DEGREE},
      {CS_BGS2005, CT_UTM, 35, ZW_6DEGREE},    {CS_BGS2005, CT_CAD, NO_VALUE, NO_VALUE},
      {CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE}, {CS_BGS2005, CT_XYZ, NO_VALUE, NO_VALUE},
      {CS_1942_83, CT_BL, NO_VALUE, NO_VALUE}, {CS_BESSEL, CT_BL, NO_VALUE, NO_VALUE},
      {CS_1930, CT_BL, NO_VALUE, NO_VALUE},
  };
  for (int flavour = 0; flavour <= 3; ++flavour) {
    for (const Expected& e : offered) {
      PrjFileInfo info;
      PrjFileInfoInit(&info);
      info.wktFlavour = flavour;
      PrjFileInfoSetSystem(&info, e.system, e.type, e.width, HS_UNKNOWN, e.zone, AF_DDD);
      const std::string text(WriteWkt(info.parser.GetDescription()).View());
      PrjFileInfoFree(&info);
      SCOPED_TRACE(text);
      EXPECT_EQ(Identify(text), e) << "flavour " << flavour;
    }
  }
}

}  // namespace
