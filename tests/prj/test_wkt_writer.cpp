// Descriptions built from the program's ids and written as WKT: whole lines
// in every flavour, the item writers on hand-made records, and a sweep over
// every combination of ids.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "engine/Types.h"
#include "prj/ParsePrj.h"
#include "prj/WktNames.h"
#include "prj/WktWriter.h"

namespace {

std::string S(const CPlainString& s) { return std::string(s.View()); }

std::string Written(int flavour, int system, int type, int width, int zone) {
  CrsDescription d;
  EXPECT_EQ(d.BuildFromSystem(flavour, system, type, width, zone, AF_DDDMMSS), 0);
  return S(WriteWkt(d));
}

// Pieces of the expected lines, as the tables of datums, ellipsoids and
// formats give them.
const std::string kGrs80Esri = "SPHEROID[\"GRS_1980\",6378137.000,298.2572221010]";
const std::string kGrs80 = "SPHEROID[\"GRS 1980\",6378137.000,298.2572221010]";
const std::string kKrassEsri = "SPHEROID[\"Krasovsky_1940\",6378245.000,298.3000000000]";
const std::string kKrass = "SPHEROID[\"Krassowsky 1940\",6378245.000,298.3000000000]";
const std::string kGreenwich = "PRIMEM[\"Greenwich\",0.0]";
const std::string kDegreeEsri = "UNIT[\"Degree\",0.017453292519943295]";
const std::string kDegree = "UNIT[\"degree\",0.017453292519943295]";
const std::string kMeterEsri = "UNIT[\"Meter\",1.0]";
const std::string kMetre = "UNIT[\"metre\",1.0]";
const std::string kYX = "AXIS[\"Y\",EAST],AXIS[\"X\",NORTH]";
const std::string kEN = "AXIS[\"E\",EAST],AXIS[\"N\",NORTH]";
// North first where the register (EPSG) has it so: the 1942 and 1942/83
// zones and CCS2005.
const std::string kXY = "AXIS[\"X\",NORTH],AXIS[\"Y\",EAST]";
const std::string kEtrsDatum = "DATUM[\"European Terrestrial Reference System 1989\"," + kGrs80 + "]";
// BGS2005 has its own datum (EPSG 1167) and geographic name (EPSG 7798).
const std::string kBgsGeog = "GEOGCS[\"BGS2005\",DATUM[\"Bulgaria Geodetic System 2005\"," + kGrs80 + "]";
const std::string kBgsGeogEsri = "GEOGCS[\"GCS_BGS2005\",DATUM[\"Bulgaria_Geodetic_System_2005\"," + kGrs80Esri + "]";
const std::string kPulkovo58Datum = "DATUM[\"Pulkovo 1942(58)\"," + kKrass + "]";

std::string Tm(const char* falseEasting, const char* falseNorthing, const char* meridian, const char* scale) {
  return std::string("PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"False_Easting\",") + falseEasting +
         "],PARAMETER[\"False_Northing\"," + falseNorthing + "],PARAMETER[\"Central_Meridian\"," + meridian +
         "],PARAMETER[\"Scale_Factor\"," + scale + "],PARAMETER[\"Latitude_Of_Origin\",0.0]";
}

struct Golden {
  const char* what;
  int flavour, system, type, width, zone;
  std::string expected;
};

std::vector<Golden> GoldenLines() {
  const std::string bgsUtm34Esri = "PROJCS[\"BGS2005_UTM_34\"," + kBgsGeogEsri + "," + kGreenwich + "," + kDegreeEsri +
                                   ",AUTHORITY[\"EPSG\",\"7798\"]]," + Tm("500000.0", "0.0000", "21.0", "0.9996") +
                                   "," + kMeterEsri + "," + kEN + ",AUTHORITY[\"EPSG\",\"7803\"]]";
  const std::string bgsUtm34 = "PROJCS[\"BGS2005 / UTM zone 34N\"," + kBgsGeog + "," + kGreenwich + "," + kDegree +
                               ",AUTHORITY[\"EPSG\",\"7798\"]]," + Tm("500000.0", "0.0000", "21.0", "0.9996") + "," +
                               kMetre + "," + kEN + ",AUTHORITY[\"EPSG\",\"7803\"]]";
  const std::string lambert =
      "PROJECTION[\"Lambert_Conformal_Conic\"],PARAMETER[\"False_Easting\",500000.0],PARAMETER[\"False_Northing\","
      "4725824.3591],PARAMETER[\"Central_Meridian\",25.5],PARAMETER[\"Standard_Parallel_1\",42.000000000],"
      "PARAMETER[\"Standard_Parallel_2\",43.333333333],PARAMETER[\"Scale_Factor\",1.0000],"
      "PARAMETER[\"Latitude_Of_Origin\",42.66787568333333]";
  const std::string geog1942Esri = "GEOGCS[\"GCS_Pulkovo_1942_Adj_1958\",DATUM[\"D_Pulkovo_1942_Adj_1958\"," +
                                   kKrassEsri + "]," + kGreenwich + "," + kDegreeEsri +
                                   ",AUTHORITY[\"EPSG\",\"4179\"]]";
  const std::string geog1942 = "GEOGCS[\"Pulkovo 1942(58)\"," + kPulkovo58Datum + "," + kGreenwich + "," + kDegree +
                               ",AUTHORITY[\"EPSG\",\"4179\"]]";
  return {
      {"BGS2005 UTM 34, ESRI", 1, CS_BGS2005, CT_UTM, ZW_6DEGREE, 34, bgsUtm34Esri},
      {"BGS2005 UTM 34, OGC_rev1", 0, CS_BGS2005, CT_UTM, ZW_6DEGREE, 34, bgsUtm34},
      {"BGS2005 UTM 34, OGC_rev2 like rev1", 2, CS_BGS2005, CT_UTM, ZW_6DEGREE, 34, bgsUtm34},
      {"BGS2005 UTM 34, OGC_19162: register codes as ID items", 3, CS_BGS2005, CT_UTM, ZW_6DEGREE, 34,
       "PROJCS[\"BGS2005 / UTM zone 34N\"," + kBgsGeog + "," + kGreenwich + "," + kDegree + ",ID[\"EPSG\",\"7798\"]]," +
           Tm("500000.0", "0.0000", "21.0", "0.9996") + "," + kMetre + "," + kEN + ",ID[\"EPSG\",\"7803\"]]"},
      {"BGS2005 UTM 35 carries 9391", 0, CS_BGS2005, CT_UTM, ZW_6DEGREE, 35,
       "PROJCS[\"BGS2005 / UTM zone 35N\"," + kBgsGeog + "," + kGreenwich + "," + kDegree +
           ",AUTHORITY[\"EPSG\",\"7798\"]]," + Tm("500000.0", "0.0000", "27.0", "0.9996") + "," + kMetre + "," + kEN +
           ",AUTHORITY[\"EPSG\",\"9391\"]]"},
      {"BGS2005 CCS2005, OGC_rev1", 0, CS_BGS2005, CT_CAD, NO_VALUE, NO_VALUE,
       "PROJCS[\"BGS2005 / CCS2005\"," + kBgsGeog + "," + kGreenwich + "," + kDegree +
           ",AUTHORITY[\"EPSG\",\"7798\"]]," + lambert + "," + kMetre + "," + kXY + ",AUTHORITY[\"EPSG\",\"7801\"]]"},
      {"BGS2005 CCS2005, ESRI", 1, CS_BGS2005, CT_CAD, NO_VALUE, NO_VALUE,
       "PROJCS[\"BGS2005_Cadastral\"," + kBgsGeogEsri + "," + kGreenwich + "," + kDegreeEsri +
           ",AUTHORITY[\"EPSG\",\"7798\"]]," + lambert + "," + kMeterEsri + "," + kXY +
           ",AUTHORITY[\"EPSG\",\"7801\"]]"},
      {"1942 GK 3-degree zone 8, ESRI", 1, CS_1942, CT_XY, ZW_3DEGREE, 24,
       "PROJCS[\"Pulkovo_1942_Adj_1958_3_Degree_GK_Zone_8\"," + geog1942Esri + "," +
           Tm("8500000.0", "0.0000", "24.0", "1.0000") + "," + kMeterEsri + "," + kXY +
           ",AUTHORITY[\"EPSG\",\"3332\"]]"},
      {"1942 GK 3-degree zone 9, OGC_rev1", 0, CS_1942, CT_XY, ZW_3DEGREE, 27,
       "PROJCS[\"Pulkovo_1942_GK_3_Zone_9\"," + geog1942 + "," + Tm("9500000.0", "0.0000", "27.0", "1.0000") + "," +
           kMetre + "," + kXY + ",AUTHORITY[\"EPSG\",\"3839\"]]"},
      {"1942 GK 6-degree zone 4, OGC_rev1", 0, CS_1942, CT_XY, ZW_6DEGREE, 21,
       "PROJCS[\"Pulkovo_1942_GK_Zone_4\"," + geog1942 + "," + Tm("4500000.0", "0.0000", "21.0", "1.0000") + "," +
           kMetre + "," + kXY + ",AUTHORITY[\"EPSG\",\"3334\"]]"},
      {"1942 GK 6-degree zone 5, ESRI", 1, CS_1942, CT_XY, ZW_6DEGREE, 27,
       "PROJCS[\"Pulkovo_1942_Adj_1958_GK_Zone_5\"," + geog1942Esri + "," +
           Tm("5500000.0", "0.0000", "27.0", "1.0000") + "," + kMeterEsri + "," + kXY +
           ",AUTHORITY[\"EPSG\",\"3335\"]]"},
      {"1950 3-degree zone 24, own code not written", 0, CS_1950, CT_XY, ZW_3DEGREE, 24,
       "PROJCS[\"Pulkovo_1950_GK_3_Zone_8\"," + geog1942 + "," + Tm("8500000.0", "0.0000", "24.0", "1.0000") + "," +
           kMetre + "," + kYX + "]"},
      {"1930 zone 9: Gauss_Kruger, scale 0.9999", 0, CS_1930, CT_XY, ZW_3DEGREE, 27,
       "PROJCS[\"Heyford_1930_GK_3_Zone_9\",GEOGCS[\"Unknown datum based upon the International 1924 ellipsoid\","
       "DATUM[\"Not specified (based on International 1924 ellipsoid)\",SPHEROID[\"International 1924\",6378388.000,"
       "297.0000000000]]," +
           kGreenwich + "," + kDegree +
           ",AUTHORITY[\"EPSG\",\"4022\"]],PROJECTION[\"Gauss_Kruger\"],PARAMETER[\"False_Easting\",9500000.0],"
           "PARAMETER[\"False_Northing\",0.0000],PARAMETER[\"Central_Meridian\",27.0],PARAMETER[\"Scale_Factor\","
           "0.9999],PARAMETER[\"Latitude_Of_Origin\",0.0]," +
           kMetre + "," + kYX + "]"},
      // The Bessel plane has scale 1.0, as the engine projects it.
      {"Bessel 3-degree zone 8, ESRI", 1, CS_BESSEL, CT_XY, ZW_3DEGREE, 24,
       "PROJCS[\"Bessel_1841_GK_3_Zone_8\",GEOGCS[\"GCS_Bessel_1841\",DATUM[\"D_Bessel_1841\",SPHEROID["
       "\"Bessel_1841\",6377397.155,299.1528128000]]," +
           kGreenwich + "," + kDegreeEsri + ",AUTHORITY[\"EPSG\",\"4004\"]]," +
           Tm("8500000.0", "0.0000", "24.0", "1.0000") + "," + kMeterEsri + "," + kYX + "]"},
      {"Bessel geographic, OGC_rev1", 0, CS_BESSEL, CT_BL, NO_VALUE, NO_VALUE,
       "GEOGCS[\"Unknown datum based upon the Bessel 1841 ellipsoid\",DATUM[\"Not specified (based on Bessel 1841 "
       "ellipsoid)\",SPHEROID[\"Bessel 1841\",6377397.155,299.1528128000]]," +
           kGreenwich + "," + kDegree + ",AUTHORITY[\"EPSG\",\"4004\"]]"},
      {"Sofia carries its shift", 0, CS_SOFIA, CT_XY, ZW_3DEGREE, NO_VALUE,
       "PROJCS[\"Pulkovo_Sofijska\"," + geog1942 + "," + Tm("100000.0", "-4680000.0000", "24.0", "1.0000") + "," +
           kMetre + "," + kYX + "]"},
      {"ETRS89 UTM 35, ESRI: 25835, not the Finnish 3067", 1, CS_ETRS89, CT_UTM, ZW_6DEGREE, 35,
       "PROJCS[\"ETRS_1989_UTM_35\",GEOGCS[\"GCS_ETRS_1989\",DATUM[\"D_ETRS_1989\"," + kGrs80Esri + "]," + kGreenwich +
           "," + kDegreeEsri + ",AUTHORITY[\"EPSG\",\"4258\"]]," + Tm("500000.0", "0.0000", "27.0", "0.9996") + "," +
           kMeterEsri + "," + kEN + ",AUTHORITY[\"EPSG\",\"25835\"]]"},
      {"ETRS89 geographic, OGC_19162", 3, CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE,
       "GEOGCS[\"GCS_ETRS89\"," + kEtrsDatum + "," + kGreenwich + "," + kDegree + ",ID[\"EPSG\",\"4258\"]]"},
      {"ETRS89 geocentric carries 4936", 0, CS_ETRS89, CT_XYZ, NO_VALUE, NO_VALUE,
       "GEOCCS[\"GCS_ETRS89\"," + kEtrsDatum + "," + kGreenwich + "," + kMetre +
           ",AXIS[\"Geocentric X\",OTHER],AXIS[\"Geocentric Y\",EAST],AXIS[\"Geocentric Z\",NORTH],"
           "AUTHORITY[\"EPSG\",\"4936\"]]"},
      {"BGS2005 geocentric, ESRI", 1, CS_BGS2005, CT_XYZ, NO_VALUE, NO_VALUE,
       "GEOCCS[\"GCS_BGS2005\",DATUM[\"Bulgaria_Geodetic_System_2005\"," + kGrs80Esri + "]," + kGreenwich + "," +
           kMeterEsri +
           ",AXIS[\"Geocentric X\",OTHER],AXIS[\"Geocentric Y\",EAST],AXIS[\"Geocentric Z\",NORTH],"
           "AUTHORITY[\"EPSG\",\"7796\"]]"},
      {"1970: Lambert without parameters", 1, CS_1970, CT_XY, ZW_3DEGREE, 3,
       "PROJCS[\"Pulkovo_1970_Zone_3\"," + geog1942Esri + ",PROJECTION[\"Lambert_Conformal_Conic\"]," + kMeterEsri +
           "," + kYX + "]"},
      {"1942 geocentric writes nothing", 0, CS_1942, CT_XYZ, NO_VALUE, NO_VALUE, ""},
      {"NHRAO geographic writes nothing", 1, CS_NHRAO, CT_BL, NO_VALUE, NO_VALUE, ""},
      {"BGSLAMBERT plane writes nothing", 0, CS_BGSLAMBERT, CT_XY, ZW_3DEGREE, 24, ""},
      {"OTHER writes nothing", 2, CS_OTHER, CT_UTM, ZW_6DEGREE, 35, ""},
  };
}

// The Bessel plane's .prj carried scale 0.9999, placing data about 475 m off.
TEST(WktWriter, GoldenLinesInEveryFlavour) {
  for (const Golden& g : GoldenLines()) {
    SCOPED_TRACE(g.what);
    EXPECT_EQ(Written(g.flavour, g.system, g.type, g.width, g.zone), g.expected);
  }
}

TEST(WktWriter, NumbersIgnoreACommaDecimalLocale) {
  kxtest::CommaDecimalLocale locale;
  if (!locale.Active()) GTEST_SKIP() << "no comma-decimal locale installed";
  for (const Golden& g : GoldenLines()) {
    SCOPED_TRACE(g.what);
    EXPECT_EQ(Written(g.flavour, g.system, g.type, g.width, g.zone), g.expected);
  }
}

TEST(WktWriter, UnbuiltDescriptionWritesNothing) {
  CrsDescription d;
  EXPECT_EQ(S(WriteWkt(d)), "");
  // Built records of a kind the writer knows, but the description not built.
  d.BuildFromSystem(1, CS_BGS2005, CT_UTM, ZW_6DEGREE, 34, AF_DDDMMSS);
  d.built = false;
  EXPECT_EQ(S(WriteWkt(d)), "");
}

TEST(WktWriter, BuiltRecordsCarryTheIdsAndFlags) {
  CrsDescription d;
  d.BuildFromSystem(0, CS_1942, CT_XY, ZW_6DEGREE, 24, AF_DDD);
  ASSERT_NE(d.ProjCs(), nullptr);
  const WktProjCs& p = *d.ProjCs();
  EXPECT_EQ(p.system, CS_1942);
  EXPECT_EQ(p.coordType, CT_XY);
  EXPECT_EQ(p.zoneWidth, ZW_6DEGREE);
  EXPECT_EQ(p.zone, 24);
  EXPECT_EQ(p.angleFormat, AF_DDD);
  // 1942, zone width 1, zone 24: no code and no name, the parameters stand.
  EXPECT_FALSE(p.authority->isSet);
  EXPECT_EQ(S(p.name), "");
  ASSERT_TRUE(p.parameters && p.parameters->isSet);
  EXPECT_EQ(p.parameters->parameters[0].value, 4500000.0);  // (24 + 3) / 6 = 4
  // Recorded authorities: kind and code kept, never set, never written.
  EXPECT_EQ(p.geogCs->datum->authority->code, 6179);
  EXPECT_FALSE(p.geogCs->datum->authority->isSet);
  EXPECT_EQ(p.geogCs->datum->spheroid->authority->code, 7024);
  EXPECT_EQ(p.geogCs->primem->authority->code, 8901);
  // The description's own authority is set but never written.
  ASSERT_NE(d.authority, nullptr);
  EXPECT_TRUE(d.authority->isSet);
  EXPECT_EQ(d.authority->kind, WKT_AUTH_OWN);
  EXPECT_EQ(S(WriteAuthority(d.authority.get())), "");
  // The geographic pair has names but is not written.
  EXPECT_EQ(S(p.geogCs->axes->first->name), "Lat");
  EXPECT_FALSE(p.geogCs->axes->isSet);

  // A zone width of -999 counts as 6-degree in the false easting.
  d.BuildFromSystem(0, CS_1950, CT_XY, NO_VALUE, 27, AF_DDDMMSS);
  EXPECT_EQ(d.ProjCs()->parameters->parameters[0].value, 5500000.0);
  // Flavour 3 carries the register's codes as ID items, never the
  // program's own.
  d.BuildFromSystem(3, CS_BGS2005, CT_CAD, NO_VALUE, NO_VALUE, AF_DDDMMSS);
  EXPECT_EQ(S(WriteAuthority(d.ProjCs()->authority.get())), "ID[\"EPSG\",\"7801\"]");
  EXPECT_EQ(S(WriteAuthority(d.ProjCs()->geogCs->authority.get())), "ID[\"EPSG\",\"7798\"]");
  EXPECT_FALSE(d.authority->isSet);
  d.BuildFromSystem(3, CS_1950, CT_XY, ZW_3DEGREE, 24, AF_DDDMMSS);
  EXPECT_FALSE(d.ProjCs()->authority->isSet);
  // Systems above 8: unset records.
  d.BuildFromSystem(1, CS_NHRAO, CT_BL, NO_VALUE, NO_VALUE, AF_DDDMMSS);
  ASSERT_NE(d.GeogCs(), nullptr);
  EXPECT_FALSE(d.GeogCs()->isSet);
  EXPECT_EQ(S(d.GeogCs()->name), "");
  EXPECT_FALSE(d.GeogCs()->datum->isSet);
}

TEST(WktWriter, UnitsByAngleFormatAndFlavour) {
  struct {
    int flavour, type, angleFormat;
    const char* expected;
  } cases[] = {
      {1, CT_BL, AF_DDDMMSS, "UNIT[\"Degree\",0.017453292519943295]"},
      {0, CT_BL, AF_DDDMMSS, "UNIT[\"degree\",0.017453292519943295]"},
      {0, CT_BL, AF_DDD_MMSS, "UNIT[\"sexagesimal DMS\",0.017453292519943295]"},
      {1, CT_BL, AF_DDD, "UNIT[\"degree\",0.017453292519943295]"},
      {0, CT_BL, AF_DDDMM, "UNIT[\"sexagesimal DM\",0.017453292519943295]"},
      // "%.22f" of 4.84813681109536e-06 (Python's formatting of the same double).
      {0, CT_BL, AF_SECONDS, "UNIT[\"arc-second\",0.0000048481368110953598]"},
      {1, CT_UTM, AF_DDDMMSS, "UNIT[\"Meter\",1.0]"},
      {3, CT_XY, AF_METRES, "UNIT[\"metre\",1.0]"},
      {-1, CT_XY, AF_METRES, ""},  // no flavour: no unit item
      {4, CT_BL, AF_DDDMMSS, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    WktUnit unit;
    unit.BuildFromSystem(c.flavour, c.type, c.angleFormat);
    EXPECT_EQ(S(WriteUnit(&unit)), c.expected);
  }
}

TEST(WktWriter, ItemsOfHandMadeRecords) {
  // Authorities: EPSG and ESRI forms, the program's own codes, the ID form.
  WktAuthority epsg(0);
  epsg.Set(WKT_AUTH_EPSG, 4258);
  EXPECT_EQ(S(WriteAuthority(&epsg)), "AUTHORITY[\"EPSG\",\"4258\"]");
  WktAuthority esri(1);
  esri.Set(WKT_AUTH_ESRI, 102100);
  EXPECT_EQ(S(WriteAuthority(&esri)), "AUTHORITY[\"ESRI\",\"102100\"]");
  WktAuthority own(2);
  own.Set(WKT_AUTH_OWN, 900950);
  EXPECT_EQ(S(WriteAuthority(&own)), "");
  WktAuthority id(3);
  id.isSet = true;
  id.authorityName = "EPSG";
  id.codeText = "4258";
  EXPECT_EQ(S(WriteAuthority(&id)), "ID[\"EPSG\",\"4258\"]");
  id.quotedVersion = "9.1";
  id.citation = "IOGP";
  id.uri = "urn:ogc:def:crs:EPSG::4258";
  EXPECT_EQ(S(WriteAuthority(&id)),
            "ID[\"EPSG\",\"4258\",\"9.1\",CITATION[\"IOGP\"],URI[\"urn:ogc:def:crs:EPSG::4258\"]]");
  id.version = "2";
  EXPECT_EQ(S(WriteAuthority(&id)), "ID[\"EPSG\",\"4258\",2,CITATION[\"IOGP\"],URI[\"urn:ogc:def:crs:EPSG::4258\"]]");
  EXPECT_EQ(S(WriteAuthority(nullptr)), "");

  // TOWGS84 with three and ten decimals; a spheroid and a primem with an
  // authority.
  WktToWgs84 shift;
  const double values[7] = {-2.5, 127.57, 104.61, -0.007181, 1.393107, -4.594656, -5.6156};
  for (int i = 0; i < 7; ++i) shift.values[i] = values[i];
  shift.isSet = true;
  EXPECT_EQ(S(WriteToWgs84(&shift)),
            "TOWGS84[-2.500,127.570,104.610,-0.0071810000,1.3931070000,-4.5946560000,-5.6156000000]");
  WktSpheroid spheroid;
  spheroid.BuildFromSystem(0, CS_BESSEL);
  spheroid.authority->isSet = true;
  EXPECT_EQ(S(WriteSpheroid(&spheroid)),
            "SPHEROID[\"Bessel 1841\",6377397.155,299.1528128000,AUTHORITY[\"EPSG\",\"7004\"]]");
  WktPrimem primem;
  primem.BuildGreenwich(2);
  primem.authority->isSet = true;
  EXPECT_EQ(S(WritePrimem(&primem)), "PRIMEM[\"Greenwich\",0.0,AUTHORITY[\"EPSG\",\"8901\"]]");

  // Parameter decimals from a file are bounded when they are written.
  WktParameterList list;
  list.Add("a", 1.25, 99);
  list.Add("b", -3.0, -4);
  EXPECT_EQ(S(WriteParameter(&list)), "");  // the list is not set
  list.isSet = true;
  EXPECT_EQ(S(WriteParameter(&list)), "PARAMETER[\"a\",1.2500000000000000000000],PARAMETER[\"b\",-3]");
}

TEST(WktWriter, VerticalAndCompoundDescriptions) {
  CParsePrj parser;
  parser.ParseText(
      "COMPD_CS[\"C\",PROJCS[\"P\",GEOGCS[\"G\",DATUM[\"D\",SPHEROID[\"S\",6378137,298.257222101]],"
      "PRIMEM[\"Greenwich\",0]],PROJECTION[\"Transverse_Mercator\"]],VERT_CS[\"V\",VERT_DATUM[\"H\",2005,"
      "AUTHORITY[\"EPSG\",\"5215\"]],UNIT[\"metre\",1],AXIS[\"Up\",UP]],AUTHORITY[\"EPSG\",\"1\"]]");
  parser.BuildDescription();
  CrsDescription& d = parser.Description();
  ASSERT_NE(d.CompdCs(), nullptr);
  // A unit read from a file has no flavour and writes nothing; give the
  // vertical one a flavour to see it.
  d.CompdCs()->vertCs->unit->flavour = 0;
  d.CompdCs()->vertCs->unit->decimals = 1;
  EXPECT_EQ(S(WriteVertCs(d.CompdCs()->vertCs.get())),
            "VERT_CS[\"V\",VERT_DATUM[\"H\",2005,AUTHORITY[\"EPSG\",\"5215\"]],UNIT[\"metre\",1.0],AXIS[\"Up\",UP]]");
  const std::string text = S(WriteWkt(d));
  EXPECT_EQ(text.rfind("COMPD_CS[\"C\",PROJCS[\"P\",", 0), 0u) << text;
  // The compound's authority is read but the top-level one (unset) is
  // what the writer adds, so no AUTHORITY follows the vertical part.
  EXPECT_NE(text.find("AXIS[\"Up\",UP]]]"), std::string::npos) << text;

  parser.Clear();
  parser.ParseText("VERT_CS[\"EVRF2007 height\",VERT_DATUM[\"EVRF2007\",2005]]");
  parser.BuildDescription();
  parser.Description().VertCs()->unit = nullptr;
  EXPECT_EQ(S(WriteWkt(parser.GetDescription())), "VERT_CS[\"EVRF2007 height\",VERT_DATUM[\"EVRF2007\",2005],]");
}

// Brackets and quotes pair up.
bool Balanced(const std::string& text) {
  int depth = 0;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '[') ++depth;
    if (c == ']' && --depth < 0) return false;
  }
  return depth == 0 && !quoted;
}

TEST(WktWriter, SweepOverEveryCombinationOfIds) {
  const int flavours[] = {-1, 0, 1, 2, 3, 4};
  const int widths[] = {NO_VALUE, ZW_3DEGREE, ZW_6DEGREE, 2};
  const int zones[] = {NO_VALUE, INT_MIN, -1, 0, 3, 5, 7, 9, 21, 24, 27, 34, 35, 61, INT_MAX};
  int written = 0;
  for (int flavour : flavours) {
    for (int system = -1; system <= kCoordSystemCount; ++system) {
      for (int type = -1; type <= CT_CAD + 1; ++type) {
        for (int width : widths) {
          for (int zone : zones) {
            CrsDescription d;
            d.BuildFromSystem(flavour, system, type, width, zone, AF_DDDMMSS);
            const std::string text = S(WriteWkt(d));
            const std::string trace = std::to_string(flavour) + " " + std::to_string(system) + " " +
                                      std::to_string(type) + " " + std::to_string(width) + " " + std::to_string(zone) +
                                      ": " + text;
            if (text.empty()) {
              EXPECT_TRUE(system < CS_1930 || system > CS_BGS2005 || type == CT_XYZ) << trace;
              continue;
            }
            ++written;
            ASSERT_TRUE(Balanced(text)) << trace;
            EXPECT_EQ(text.find('\n'), std::string::npos) << trace;

            // Read back: the same top name.
            CParsePrj parser;
            parser.ParseText(text);
            parser.BuildDescription();
            ASSERT_EQ(S(parser.GetCsName()), S(d.GetTopName())) << trace;

            // A name the table knows leads to ids that write the same name.
            int s = 0, t = 0, z = 0, w = 0;
            LookupCsName(d.GetTopName(), &s, &t, &z, &w);
            if (s != NO_VALUE) {
              EXPECT_EQ(S(SystemToWktName(flavour, t, s, w, z)), S(d.GetTopName())) << trace;
            }
            // A projected name is unique: it gives the ids it was built from.
            if (s != NO_VALUE && type == t && (type == CT_XY || type == CT_UTM) && system != CS_SOFIA) {
              EXPECT_EQ(s, system) << trace;
              EXPECT_EQ(z, zone) << trace;
              if (type == CT_XY && system != CS_1930 && system != CS_1970) {
                EXPECT_EQ(w, width) << trace;
              }
            }
          }
        }
      }
    }
  }
  EXPECT_GT(written, 1000);
}

}  // namespace
