// A projection file is identified by name, authority code and parameters:
// real files written by PROJ for the register codes of the systems the
// window offers (tests/data/prj, see its README), ESRI's names, the
// program's own files in every flavour, and files that must name nothing.
#include <gtest/gtest.h>

#include <string>

#include "common/TestUtil.h"
#include "engine/MapProjection.h"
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
      {"a name of the table whose zone the parameters contradict, without an ellipsoid",
       "PROJCS[\"BGS2005_UTM_35\"," + Tm(500000, 0, 21, 0.9996) + ",UNIT[\"Meter\",1.0]]", kNone},
      {"a name of the table and its parameters, without an ellipsoid",
       "PROJCS[\"BGS2005_UTM_35\"," + Tm(500000, 0, 27, 0.9996) + ",UNIT[\"Meter\",1.0]]",
       {CS_BGS2005, CT_UTM, 35, ZW_6DEGREE}},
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
      {"Pulkovo 1942 / Gauss-Kruger zone 4", kxtest::ReadBytes(kxtest::DataPath("prj/epsg28404-gdal.prj")), kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Identify(c.text), c.ids) << c.text;
  }
}

// WGS 84 files named nothing: a zone-34 file beside a zone-35 source was
// run 490 km off with a note. At the program's accuracy WGS 84 is ETRS89 in
// Bulgaria: GDAL's and ESRI's files (tests/data/prj/README) are read as
// ETRS89, and the record says they were WGS 84.
TEST(PrjIdentify, Wgs84IsTakenAsEtrs89) {
  constexpr Expected kGeographic{CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE};
  constexpr Expected kZone34{CS_ETRS89, CT_UTM, 34, ZW_6DEGREE};
  constexpr Expected kZone35{CS_ETRS89, CT_UTM, 35, ZW_6DEGREE};
  struct {
    const char* file;
    Expected ids;
    bool wgs84;
  } cases[] = {
      {"epsg4326-wkt1.prj", kGeographic, true}, {"epsg4326-esri.prj", kGeographic, true},
      {"epsg4326-wkt2.prj", kGeographic, true}, {"epsg32634-gdal.prj", kZone34, true},
      {"epsg32634-wkt1.prj", kZone34, true},    {"epsg32634-esri.prj", kZone34, true},
      {"epsg32634-wkt2.prj", kZone34, true},    {"epsg32635-wkt1.prj", kZone35, true},
      {"epsg32635-esri.prj", kZone35, true},    {"epsg32635-wkt2.prj", kZone35, true},
      {"epsg25834-gdal.prj", kZone34, false},   {"epsg4258-esri.prj", kGeographic, false},
      {"epsg32234-wkt1.prj", kNone, false},  // WGS 72: another ellipsoid
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    PrjFileInfo info;
    PrjFileInfoInit(&info);
    info.parser.ParseText(kxtest::ReadBytes(kxtest::DataPath(std::string("prj/") + c.file)));
    info.parser.BuildDescription();
    MapPrjToSystem(&info);
    const Expected got = info.recognised ? Expected{info.system, info.coordType, info.zone, info.zoneWidth} : kNone;
    EXPECT_EQ(got, c.ids);
    EXPECT_EQ(info.wgs84, c.wgs84);
    PrjFileInfoFree(&info);
  }
  // By the code alone, and a name of the table on the WGS 84 ellipsoid,
  // which is ETRS89's only.
  EXPECT_EQ(Identify("PROJCS[\"P\",AUTHORITY[\"EPSG\",\"32634\"]]"), kZone34);
  EXPECT_EQ(Identify("GEOGCRS[\"G\",CS[ellipsoidal,2],ID[\"EPSG\",4326]]"), kGeographic);
  EXPECT_EQ(Identify(Esri("ETRS_1989_UTM_34", "D_WGS_1984", "\"WGS_1984\",6378137.0,298.257223563",
                          Tm(500000, 0, 21, 0.9996))),
            kZone34);
}

// A description the program cannot name is compared with the chosen source
// by its projection alone: method, parameters and unit as PROJ writes them
// (tests/data/prj), against the projections of the program's own sides.
TEST(PrjIdentify, ProjectionsOfDescriptionsAgainstTheSource) {
  struct Side {
    int system, type, width, zone;
  };
  constexpr Side kUtm35{CS_BGS2005, CT_UTM, ZW_6DEGREE, 35};
  constexpr Side kUtm34{CS_ETRS89, CT_UTM, ZW_6DEGREE, 34};
  constexpr Side kUtmAuto{CS_BGS2005, CT_UTM, ZW_6DEGREE, NO_VALUE};
  constexpr Side kGk21{CS_1942, CT_XY, ZW_6DEGREE, 21};
  constexpr Side kGk3Auto{CS_1950, CT_XY, ZW_3DEGREE, NO_VALUE};
  constexpr Side kGeographic{CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE};
  constexpr Side kCadastral{CS_BGS2005, CT_CAD, NO_VALUE, NO_VALUE};
  constexpr Side k1970{CS_1970, CT_XY, ZW_3DEGREE, 9};
  const std::string krass = "\"Krasovsky_1940\",6378245.0,298.3";
  struct Case {
    const char* what;
    std::string text;
    Side source;
    int match;
  } cases[] = {
      {"WGS 72 zone 34 and UTM 35", kxtest::ReadBytes(kxtest::DataPath("prj/epsg32234-wkt1.prj")), kUtm35,
       PM_DIFFERENT},
      {"WGS 72 zone 34 and UTM 34", kxtest::ReadBytes(kxtest::DataPath("prj/epsg32234-wkt1.prj")), kUtm34, PM_SAME},
      {"WGS 72 zone 35 and UTM 35", kxtest::ReadBytes(kxtest::DataPath("prj/epsg32235-esri.prj")), kUtm35, PM_SAME},
      {"WGS 72 zone 34 and UTM by the points", kxtest::ReadBytes(kxtest::DataPath("prj/epsg32234-esri.prj")), kUtmAuto,
       PM_SAME},
      {"Pulkovo 1942 zone 4 and 1942 meridian 21", kxtest::ReadBytes(kxtest::DataPath("prj/epsg28404-gdal.prj")), kGk21,
       PM_SAME},
      {"Pulkovo 1942 zone 4 and UTM 35", kxtest::ReadBytes(kxtest::DataPath("prj/epsg28404-gdal.prj")), kUtm35,
       PM_DIFFERENT},
      {"a six-degree zone and three-degree zones", Esri("GK", "D_x", krass.c_str(), Tm(4500000, 0, 21, 1)), kGk3Auto,
       PM_DIFFERENT},
      {"three-degree zone 9 and three-degree zones", Esri("GK", "D_x", krass.c_str(), Tm(9500000, 0, 27, 1)), kGk3Auto,
       PM_SAME},
      {"LAEA and UTM 35", kxtest::ReadBytes(kxtest::DataPath("prj/epsg3035-wkt1.prj")), kUtm35, PM_DIFFERENT},
      {"LAEA and the 1970 system, whose method no file states",
       kxtest::ReadBytes(kxtest::DataPath("prj/epsg3035-wkt1.prj")), k1970, PM_UNTOLD},
      {"UTM and the 1970 system", kxtest::ReadBytes(kxtest::DataPath("prj/epsg32234-wkt1.prj")), k1970, PM_DIFFERENT},
      {"the cadastral conic of another ellipsoid",
       Esri("C", "D_x", krass.c_str(),
            "PROJECTION[\"Lambert_Conformal_Conic\"],PARAMETER[\"False_Easting\",500000.0],"
            "PARAMETER[\"False_Northing\",4725824.3591],PARAMETER[\"Central_Meridian\",25.5],"
            "PARAMETER[\"Standard_Parallel_1\",42.0],PARAMETER[\"Standard_Parallel_2\",43.33333333333334],"
            "PARAMETER[\"Latitude_Of_Origin\",42.66787568333333]"),
       kCadastral, PM_SAME},
      {"UTM 35 in feet",
       Esri("U", "D_x", krass.c_str(), Tm(1640416.667, 0, 27, 0.9996), "UNIT[\"Foot_US\",0.3048006096012192]"), kUtm35,
       PM_DIFFERENT},
      {"geographic of another datum and geographic",
       "GEOGCS[\"G\",DATUM[\"D\",SPHEROID[\"S\",6378135.0,298.26]],UNIT[\"Degree\",0.0174532925199433]]", kGeographic,
       PM_SAME},
      {"geographic and UTM", "GEOGCS[\"G\",DATUM[\"D\",SPHEROID[\"S\",6378135.0,298.26]]]", kUtm35, PM_DIFFERENT},
      {"a projected record without parameters", "PROJCS[\"Somewhere\",GEOGCS[\"Nowhere\"]]", kUtm35, PM_UNTOLD},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrjFileInfo info;
    PrjFileInfoInit(&info);
    info.parser.ParseText(c.text);
    info.parser.BuildDescription();
    MapPrjToSystem(&info);
    EXPECT_EQ(CompareProjections(info.projection,
                                 ProjectionOfSystem(c.source.system, c.source.type, c.source.width, c.source.zone)),
              c.match);
    PrjFileInfoFree(&info);
  }
}

// The side a projection is of a system: the inverse of the projections of
// the program's sides, shared by projection files and MIF clauses.
TEST(PrjIdentify, ProjectedSideOfASystem) {
  auto tm = [](double meridian, double k, double fe, double fn) {
    MapProjection p;
    p.kind = MapProjection::TRANSVERSE_MERCATOR;
    p.centralMeridian = meridian;
    p.scale = k;
    p.falseEasting = fe;
    p.falseNorthing = fn;
    return p;
  };
  const MapProjection cadastral = ProjectionOfSystem(CS_BGS2005, CT_CAD, NO_VALUE, NO_VALUE);
  MapProjection feet = tm(27, 0.9996, 500000, 0);
  feet.metre = false;
  constexpr int kNo = -1;
  struct {
    const char* what;
    MapProjection p;
    int system;
    int type, width, zone;  // kNo: none
  } cases[] = {
      {"UTM 35", tm(27, 0.9996, 500000, 0), CS_BGS2005, CT_UTM, ZW_6DEGREE, 35},
      {"UTM 34 within a millimetre", tm(21 + 5e-9, 0.9996, 500000.0009, 0), CS_ETRS89, CT_UTM, ZW_6DEGREE, 34},
      {"UTM of no zone", tm(-183, 0.9996, 500000, 0), CS_ETRS89, kNo, kNo, kNo},
      {"UTM in feet", feet, CS_ETRS89, kNo, kNo, kNo},
      {"UTM on the 1942 system", tm(27, 0.9996, 500000, 0), CS_1942, kNo, kNo, kNo},
      {"three-degree 27", tm(27, 1, 9500000, 0), CS_1942, CT_XY, ZW_3DEGREE, 27},
      {"six-degree 27", tm(27, 1, 5500000, 0), CS_1950, CT_XY, ZW_6DEGREE, 27},
      {"six-degree 21 of 1930's scale", tm(21, 0.9999, 4500000, 0), CS_1930, CT_XY, ZW_6DEGREE, 21},
      {"1930 at scale 1", tm(21, 1, 4500000, 0), CS_1930, kNo, kNo, kNo},
      {"a meridian of no zone", tm(25, 1, 8500000, 0), CS_1942, kNo, kNo, kNo},
      {"a false easting of no zone", tm(24, 1, 7500000, 0), CS_1942, kNo, kNo, kNo},
      {"a false northing", tm(24, 1, 8500000, 100), CS_1942, kNo, kNo, kNo},
      {"the 1970 system states none", tm(24, 1, 8500000, 0), CS_1970, kNo, kNo, kNo},
      {"Sofia", tm(24, 1, 100000, -4680000), CS_SOFIA, CT_XY, ZW_3DEGREE, NO_VALUE},
      {"Sofia's plane on 1950", tm(24, 1, 100000, -4680000), CS_1950, kNo, kNo, kNo},
      {"the cadastral conic", cadastral, CS_BGS2005, CT_CAD, NO_VALUE, NO_VALUE},
      {"the cadastral conic on ETRS89", cadastral, CS_ETRS89, kNo, kNo, kNo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int type = kNo, width = kNo, zone = kNo;
    EXPECT_EQ(ProjectedSide(c.p, c.system, &type, &width, &zone), c.type != kNo);
    if (c.type == kNo) continue;
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(zone, c.zone);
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
      // Its projection is the side's own (the 1970 system's file states
      // none).
      PrjFileInfoInit(&info);
      info.parser.ParseText(text);
      info.parser.BuildDescription();
      MapPrjToSystem(&info);
      EXPECT_EQ(CompareProjections(info.projection, ProjectionOfSystem(e.system, e.type, e.width, e.zone)),
                e.system == CS_1970 ? PM_UNTOLD : PM_SAME)
          << "flavour " << flavour;
      PrjFileInfoFree(&info);
    }
  }
}

}  // namespace
