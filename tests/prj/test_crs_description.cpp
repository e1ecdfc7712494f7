// Description records read from small trees (missing parts, TOWGS84 value
// counts, compounds, limits on numbers) and from real projection files
// printed by PROJ's projinfo (tools/make-prj-fixtures.sh).
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "prj/ParsePrj.h"

namespace {

// Parses the text and builds its description.
struct Parsed {
  CParsePrj parser;
  explicit Parsed(const std::string& text) {
    parser.ParseText(text);
    parser.BuildDescription();
  }
  // Reads a projection file of tests/data/prj.
  struct File {
    const char* name;
  };
  explicit Parsed(File file) {
    const std::string path = kxtest::DataPath(std::string("prj/") + file.name).string();
    EXPECT_EQ(parser.ParseFile(path.c_str()), 1) << path;
    parser.BuildDescription();
  }
  const CrsDescription& d() const { return parser.GetDescription(); }
};

std::string S(const CPlainString& s) { return std::string(s.View()); }

TEST(CrsDescription, EmptyAndUnrecordedKinds) {
  struct {
    const char* text;
    int kind;
  } cases[] = {
      {"", WKT_CS_NONE},
      {"FITTED_CS[F,PARAM_MT[x]]", WKT_FITTED_CS},
      {"LOCAL_CS[L,LOCAL_DATUM[D,0]]", WKT_LOCAL_CS},
      {"geogcs[lower case]", WKT_CS_NONE},
      {"PROJCRS[\"WKT2\",BASEGEOGCRS[\"G\"]]", WKT_CS_NONE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Parsed p(c.text);
    EXPECT_EQ(p.d().kind, c.kind);
    EXPECT_EQ(p.parser.GetDescriptionKind(), c.kind);
    EXPECT_FALSE(p.d().built);
    EXPECT_EQ(p.d().GeogCs(), nullptr);
    EXPECT_EQ(p.d().ProjCs(), nullptr);
    EXPECT_EQ(S(p.d().GetTopName()), "");
    EXPECT_EQ(S(p.parser.GetCsName()), "");
    EXPECT_EQ(S(p.parser.GetVerticalName()), "");
    // The own top-level authority is created but not set (no flavour).
    ASSERT_NE(p.d().authority, nullptr);
    EXPECT_FALSE(p.d().authority->isSet);
  }
}

TEST(CrsDescription, BuildingAgainReplacesTheDescription) {
  CParsePrj parser;
  parser.ParseText("GEOGCS[\"G\",DATUM[D]]");
  parser.BuildDescription();
  ASSERT_NE(parser.GetDescription().GeogCs(), nullptr);
  parser.Clear();
  parser.ParseText("VERT_CS[\"V\",VERT_DATUM[\"H\",2005]]");
  parser.BuildDescription();
  const CrsDescription& d = parser.GetDescription();
  EXPECT_EQ(d.kind, WKT_VERT_CS);
  EXPECT_EQ(d.geogCs, nullptr);
  ASSERT_NE(d.VertCs(), nullptr);
  EXPECT_EQ(d.VertCs()->vertDatum->datumType, 2005);
  parser.Clear();
  parser.BuildDescription();
  EXPECT_EQ(d.kind, WKT_CS_NONE);
  EXPECT_EQ(d.vertCs, nullptr);
}

// TOWGS84's first number was taken as its name.
TEST(CrsDescription, GeographicRecords) {
  Parsed p(
      "GEOGCS[\"G\",DATUM[\"D\",SPHEROID[\"S\",6378388,297],TOWGS84[1,2,3,4,5,6,7],AUTHORITY[\"EPSG\",\"6022\"]],"
      "PRIMEM[\"Greenwich\",0.5,AUTHORITY[\"EPSG\",\"8901\"]],UNIT[\"degree\",0.0174532925199433],"
      "AXIS[\"Lat\",NORTH],AXIS[\"Long\",EAST],AXIS[\"Third\",UP],datum[\"ignored\"],AUTHORITY[\"ESRI\",4022]]");
  const WktGeogCs* g = p.d().GeogCs();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(p.d().built);
  EXPECT_TRUE(g->isSet);
  EXPECT_EQ(S(g->name), "G");
  ASSERT_NE(g->datum, nullptr);
  EXPECT_EQ(S(g->datum->name), "D");
  ASSERT_NE(g->datum->spheroid, nullptr);
  EXPECT_TRUE(g->datum->spheroid->isSet);  // set although it has no authority
  EXPECT_EQ(g->datum->spheroid->authority, nullptr);
  EXPECT_DOUBLE_EQ(g->datum->spheroid->semiMajorAxis, 6378388);
  EXPECT_DOUBLE_EQ(g->datum->spheroid->inverseFlattening, 297);
  ASSERT_NE(g->datum->toWgs84, nullptr);
  EXPECT_TRUE(g->datum->toWgs84->isSet);
  EXPECT_DOUBLE_EQ(g->datum->toWgs84->values[6], 7);
  ASSERT_NE(g->datum->authority, nullptr);
  EXPECT_EQ(g->datum->authority->kind, WKT_AUTH_EPSG);
  EXPECT_EQ(g->datum->authority->code, 6022);
  EXPECT_TRUE(g->datum->authority->isSet);  // stored directly, flavour -1
  EXPECT_EQ(g->datum->authority->flavour, -1);
  ASSERT_NE(g->primem, nullptr);
  EXPECT_DOUBLE_EQ(g->primem->longitude, 0.5);
  ASSERT_NE(g->primem->authority, nullptr);
  EXPECT_EQ(g->primem->authority->code, 8901);
  ASSERT_NE(g->unit, nullptr);
  EXPECT_DOUBLE_EQ(g->unit->factor, 0.0174532925199433);
  EXPECT_EQ(g->unit->flavour, -1);
  // Two axes in order; the third is ignored.
  ASSERT_NE(g->axes, nullptr);
  EXPECT_TRUE(g->axes->isSet);
  ASSERT_NE(g->axes->first, nullptr);
  ASSERT_NE(g->axes->second, nullptr);
  EXPECT_EQ(S(g->axes->first->name), "Lat");
  EXPECT_EQ(g->axes->first->direction, WKT_AXIS_NORTH);
  EXPECT_EQ(S(g->axes->second->name), "Long");
  EXPECT_EQ(g->axes->second->direction, WKT_AXIS_EAST);
  ASSERT_NE(g->authority, nullptr);
  EXPECT_EQ(g->authority->kind, WKT_AUTH_ESRI);
  EXPECT_EQ(g->authority->code, 4022);
  // Ids are never read from text.
  EXPECT_EQ(g->system, 0);
}

TEST(CrsDescription, ProjectedRecords) {
  Parsed p(
      "PROJCS[\"P\",GEOGCS[\"G\",DATUM[\"D1\"],DATUM[\"D2\"]],PROJECTION[\"Transverse_Mercator\",AUTHORITY[\"EPSG\","
      "\"9807\"]],PARAMETER[\"False_Easting\",500000.0],PARAMETER[\"Scale_Factor\",0.9996],"
      "PARAMETER[\"Central_Meridian\",2.1e1],PARAMETER[\"Latitude_Of_Origin\",0],UNIT[\"metre\",1],"
      "AXIS[\"E\",EAST],AXIS[\"N\",\"NORTH\"],AUTHORITY[\"EPSG\",\"7803\"]]");
  const WktProjCs* r = p.d().ProjCs();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(S(r->name), "P");
  ASSERT_NE(r->geogCs, nullptr);
  ASSERT_NE(r->geogCs->datum, nullptr);
  EXPECT_EQ(S(r->geogCs->datum->name), "D2");  // a later child replaces
  ASSERT_NE(r->projection, nullptr);
  EXPECT_EQ(S(r->projection->name), "Transverse_Mercator");
  ASSERT_NE(r->projection->authority, nullptr);
  EXPECT_EQ(r->projection->authority->code, 9807);
  ASSERT_NE(r->parameters, nullptr);
  EXPECT_TRUE(r->parameters->isSet);
  struct {
    const char* name;
    double value;
    int decimals;
  } expected[] = {{"False_Easting", 500000, 1},
                  {"Scale_Factor", 0.9996, 4},
                  {"Central_Meridian", 21, 1},
                  {"Latitude_Of_Origin", 0, 0}};
  ASSERT_EQ(r->parameters->parameters.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(S(r->parameters->parameters[i].name), expected[i].name);
    EXPECT_DOUBLE_EQ(r->parameters->parameters[i].value, expected[i].value);
    EXPECT_EQ(r->parameters->parameters[i].decimals, expected[i].decimals) << expected[i].name;
  }
  ASSERT_NE(r->axes, nullptr);
  EXPECT_EQ(r->axes->first->direction, WKT_AXIS_EAST);
  EXPECT_EQ(r->axes->second->direction, WKT_AXIS_NONE);  // quoted direction
  EXPECT_EQ(r->authority->code, 7803);
  EXPECT_EQ(r->system, -999);
  EXPECT_EQ(r->zone, -999);
  EXPECT_EQ(r->angleFormat, -1);
}

TEST(CrsDescription, GeocentricTakesThreeAxes) {
  Parsed p("GEOCCS[\"C\",AXIS[X,OTHER],AXIS[Y,EAST],AXIS[Z,NORTH],AXIS[W,UP],UNIT[metre,1]]");
  const WktGeocCs* c = p.d().GeocCs();
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->axis1, nullptr);
  ASSERT_NE(c->axis2, nullptr);
  ASSERT_NE(c->axis3, nullptr);
  EXPECT_EQ(S(c->axis1->name), "X");
  EXPECT_EQ(c->axis1->direction, WKT_AXIS_OTHER);
  EXPECT_EQ(S(c->axis3->name), "Z");
  EXPECT_EQ(c->axis3->direction, WKT_AXIS_NORTH);
  EXPECT_EQ(c->datum, nullptr);
  EXPECT_EQ(c->system, -999);
}

// Missing values read as empty, 0 or -1; nothing is made up.
// Missing parts of a .prj were given values instead of "", 0 or -1.
TEST(CrsDescription, MissingPartsAreMissing) {
  Parsed p(
      "PROJCS[\"P\",GEOGCS[\"G\",DATUM[\"D\",SPHEROID[\"S\"]],PRIMEM[\"Greenwich\"],UNIT[\"u\"],AXIS[\"A\"]],"
      "PARAMETER[\"X\"],PROJECTION[\"M\"],AUTHORITY[\"EPSG\"],AUTHORITY[]]");
  const WktProjCs* r = p.d().ProjCs();
  ASSERT_NE(r, nullptr);
  const WktGeogCs* g = r->geogCs.get();
  ASSERT_NE(g, nullptr);
  EXPECT_DOUBLE_EQ(g->datum->spheroid->semiMajorAxis, 0);
  EXPECT_DOUBLE_EQ(g->datum->spheroid->inverseFlattening, 0);
  EXPECT_EQ(g->datum->toWgs84, nullptr);
  EXPECT_EQ(g->datum->authority, nullptr);
  EXPECT_DOUBLE_EQ(g->primem->longitude, 0);
  EXPECT_DOUBLE_EQ(g->unit->factor, 0);
  EXPECT_EQ(g->axes->first->direction, WKT_AXIS_NONE);
  EXPECT_EQ(g->axes->second, nullptr);
  EXPECT_EQ(g->authority, nullptr);
  EXPECT_EQ(r->parameters->parameters[0].value, 0);
  EXPECT_EQ(r->parameters->parameters[0].decimals, 0);
  EXPECT_EQ(r->projection->authority, nullptr);
  EXPECT_EQ(r->unit, nullptr);
  EXPECT_EQ(r->axes, nullptr);
  // The last authority wins: no name, no code.
  ASSERT_NE(r->authority, nullptr);
  EXPECT_EQ(r->authority->kind, WKT_AUTH_NONE);
  EXPECT_EQ(r->authority->code, 0);
}

// TOWGS84's first number was taken as its name.
TEST(CrsDescription, ToWgs84NeedsExactlySevenValues) {
  struct {
    const char* towgs84;
    bool set;
    double last;  // the seventh number
  } cases[] = {
      {"TOWGS84[1,2,3,4,5,6]", false, 0},
      {"TOWGS84[1,2,3,4,5,6,7]", true, 7},
      {"TOWGS84[1,2,3,4,5,6,7,8]", false, 7},
      {"TOWGS84[]", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.towgs84);
    Parsed p(std::string("GEOGCS[G,DATUM[D,") + c.towgs84 + "]]");
    const WktGeogCs* g = p.d().GeogCs();
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->datum->toWgs84, nullptr);
    EXPECT_EQ(g->datum->toWgs84->isSet, c.set);
    EXPECT_DOUBLE_EQ(g->datum->toWgs84->values[0], c.towgs84[8] == ']' ? 0 : 1);
    EXPECT_DOUBLE_EQ(g->datum->toWgs84->values[6], c.last);
  }
}

// Numbers from a file: out-of-range integers count as 0, decimals are
// clamped, overlong or non-finite numbers are missing, and the process
// locale plays no part.
// Decimals from the file were not clamped, non-finite values were kept, and integers overflowed.
TEST(CrsDescription, NumbersFromTheFileAreBounded) {
  kxtest::CommaDecimalLocale comma;
  Parsed p(
      "PROJCS[P,GEOGCS[G,DATUM[D,SPHEROID[S,6378137.5,1e999],AUTHORITY[EPSG,\"99999999999999999999\"]],"
      "PRIMEM[Greenwich,nan],UNIT[degree,inf]],PARAMETER[a,1.000000000000000000000000000001],"
      "PARAMETER[b,-12.5e3],PARAMETER[c,2147483648],AUTHORITY[EPSG,\"-2147483648\"]]");
  const WktProjCs* r = p.d().ProjCs();
  ASSERT_NE(r, nullptr);
  const WktDatum* datum = r->geogCs->datum.get();
  EXPECT_DOUBLE_EQ(datum->spheroid->semiMajorAxis, 6378137.5);
  EXPECT_DOUBLE_EQ(datum->spheroid->inverseFlattening, 0);
  EXPECT_EQ(datum->authority->code, 0);
  EXPECT_DOUBLE_EQ(r->geogCs->primem->longitude, 0);
  EXPECT_DOUBLE_EQ(r->geogCs->unit->factor, 0);
  const auto& params = r->parameters->parameters;
  ASSERT_EQ(params.size(), 3u);
  EXPECT_DOUBLE_EQ(params[0].value, 1);
  EXPECT_EQ(params[0].decimals, kWktMaxDecimals);
  EXPECT_DOUBLE_EQ(params[1].value, -12500);
  EXPECT_EQ(params[1].decimals, 1);
  EXPECT_DOUBLE_EQ(params[2].value, 2147483648.0);
  EXPECT_EQ(r->authority->code, -2147483647 - 1);

  Parsed v("VERT_CS[V,VERT_DATUM[H,4294967297]]");
  ASSERT_NE(v.d().VertCs(), nullptr);
  EXPECT_EQ(v.d().VertCs()->vertDatum->datumType, 0);
}

TEST(CrsDescription, CompoundParts) {
  struct {
    const char* what;
    const char* text;
    int horizontalKind;
    const char* csName;
    const char* verticalName;
    bool horizontal, vertical;
    int authority;  // -1: none
  } cases[] = {
      {"projected then vertical",
       "COMPD_CS[\"C\",PROJCS[\"P\",GEOGCS[\"G\"]],VERT_CS[\"H\",VERT_DATUM[\"V\",2005]],AUTHORITY[\"EPSG\",\"1\"]]",
       WKT_PROJCS, "P", "H", true, true, 1},
      {"vertical first is ignored, authority too",
       "COMPD_CS[\"C\",VERT_CS[\"H\"],AUTHORITY[\"EPSG\",\"1\"],GEOGCS[\"G\"]]", WKT_GEOGCS, "G", "", true, false, -1},
      {"a later vertical replaces, a second horizontal is ignored",
       "COMPD_CS[\"C\",GEOCCS[\"X\"],VERT_CS[\"H1\"],PROJCS[\"P\"],VERT_CS[\"H2\"]]", WKT_GEOCCS, "X", "H2", true, true,
       -1},
      {"no parts", "COMPD_CS[\"C\",VERT_CS[\"H\"]]", -1, "", "", false, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Parsed p(c.text);
    const WktCompdCs* r = p.d().CompdCs();
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(p.d().built);
    EXPECT_EQ(S(r->name), "C");
    EXPECT_EQ(S(p.d().GetTopName()), "C");
    EXPECT_EQ(r->horizontalKind, c.horizontalKind);
    EXPECT_EQ(r->horizontal, c.horizontal);
    EXPECT_EQ(r->vertical, c.vertical);
    EXPECT_EQ(r->anyPart, c.horizontal || c.vertical);
    EXPECT_EQ((r->geogCs != nullptr) + (r->projCs != nullptr) + (r->geocCs != nullptr), c.horizontal ? 1 : 0);
    EXPECT_EQ(S(p.parser.GetCsName()), c.csName);
    EXPECT_EQ(S(p.parser.GetVerticalName()), c.verticalName);
    if (c.authority < 0) {
      EXPECT_EQ(r->authority, nullptr);
    } else {
      ASSERT_NE(r->authority, nullptr);
      EXPECT_EQ(r->authority->code, c.authority);
    }
  }
}

TEST(CrsDescription, VerticalTopNamesBoth) {
  Parsed p("VERT_CS[\"EVRF2007 height\",VERT_DATUM[\"EVRF2007\",2005],UNIT[metre,1],AXIS[H,UP],AXIS[D,DOWN]]");
  const WktVertCs* v = p.d().VertCs();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->axis->direction, WKT_AXIS_DOWN);  // a later axis replaces
  EXPECT_EQ(S(p.parser.GetCsName()), "EVRF2007 height");
  EXPECT_EQ(S(p.parser.GetVerticalName()), "EVRF2007 height");
}

TEST(WktNames, KeywordTables) {
  const char* kinds[] = {"GEOGCS", "PROJCS", "GEOCCS", "VERT_CS", "COMPD_CS", "FITTED_CS", "LOCAL_CS"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(CsKindFromKeyword(kinds[i]), i);
  for (const char* other : {"", "Geogcs", "GEOGCRS", "GEOGCS "}) EXPECT_EQ(CsKindFromKeyword(other), WKT_CS_NONE);

  const char* directions[] = {"NORTH", "SOUTH", "EAST", "WEST", "UP", "DOWN", "OTHER"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(AxisDirectionFromText(directions[i]), i);
    EXPECT_EQ(S(AxisDirectionToText(i)), directions[i]);
  }
  for (const char* other : {"north", "\"NORTH\"", "", "geocentricX"}) {
    EXPECT_EQ(AxisDirectionFromText(other), WKT_AXIS_NONE);
  }
  for (int other : {-1, 7, -999}) EXPECT_EQ(S(AxisDirectionToText(other)), "");
}

// ---- real projection files ----

struct RealFile {
  const char* file;
  const char* rootKeyword;
  const char* rootName;
  int kind;
  const char* topName;    // of the description
  const char* csName;     // GetCsName
  const char* authority;  // code text of the root's AUTHORITY, null when none
  int rootChildren;
};

// WKT1: one root that holds everything, described completely.
const RealFile kWkt1Files[] = {
    {"epsg7801-gdal.prj", "PROJCS", "BGS2005 / CCS2005", WKT_PROJCS, "BGS2005 / CCS2005", "BGS2005 / CCS2005",
     "\"7801\"", 10},
    {"epsg7801-esri.prj", "PROJCS", "BGS2005_CCS2005", WKT_PROJCS, "BGS2005_CCS2005", "BGS2005_CCS2005", nullptr, 9},
    {"epsg7803-gdal.prj", "PROJCS", "BGS2005 / UTM zone 34N", WKT_PROJCS, "BGS2005 / UTM zone 34N",
     "BGS2005 / UTM zone 34N", "\"7803\"", 11},
    {"epsg7803-esri.prj", "PROJCS", "BGS2005_UTM_zone_34N", WKT_PROJCS, "BGS2005_UTM_zone_34N", "BGS2005_UTM_zone_34N",
     nullptr, 8},
    {"epsg9391-gdal.prj", "PROJCS", "BGS2005 / UTM zone 35N", WKT_PROJCS, "BGS2005 / UTM zone 35N",
     "BGS2005 / UTM zone 35N", "\"9391\"", 11},
    {"epsg9391-esri.prj", "PROJCS", "BGS2005_UTM_zone_35N", WKT_PROJCS, "BGS2005_UTM_zone_35N", "BGS2005_UTM_zone_35N",
     nullptr, 8},
    {"epsg4258-gdal.prj", "GEOGCS", "ETRS89", WKT_GEOGCS, "ETRS89", "ETRS89", "\"4258\"", 4},
    {"epsg4258-esri.prj", "GEOGCS", "GCS_ETRS_1989", WKT_GEOGCS, "GCS_ETRS_1989", "GCS_ETRS_1989", nullptr, 3},
    {"epsg4936-gdal.prj", "GEOCCS", "ETRS89", WKT_GEOCCS, "ETRS89", "ETRS89", "\"4936\"", 7},
    {"epsg3835-gdal.prj", "PROJCS", "Pulkovo 1942(83) / Gauss-Kruger zone 3", WKT_PROJCS,
     "Pulkovo 1942(83) / Gauss-Kruger zone 3", "Pulkovo 1942(83) / Gauss-Kruger zone 3", "\"3835\"", 9},
    {"epsg3835-esri.prj", "PROJCS", "Pulkovo_1942_Adj_1983_GK_Zone_3", WKT_PROJCS, "Pulkovo_1942_Adj_1983_GK_Zone_3",
     "Pulkovo_1942_Adj_1983_GK_Zone_3", nullptr, 8},
    {"epsg5621-gdal.prj", "VERT_CS", "EVRF2007 height", WKT_VERT_CS, "EVRF2007 height", "EVRF2007 height", "\"5621\"",
     4},
    {"epsg7803+5621-gdal.prj", "COMPD_CS", "BGS2005 / UTM zone 34N + EVRF2007 height", WKT_COMPD_CS,
     "BGS2005 / UTM zone 34N + EVRF2007 height", "BGS2005 / UTM zone 34N", nullptr, 2},
};

TEST(RealPrjFiles, Wkt1ParsesToItsKindAndName) {
  for (const auto& f : kWkt1Files) {
    SCOPED_TRACE(f.file);
    Parsed p(Parsed::File{f.file});
    const CNodeElementPrj* root = p.parser.GetFirstRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetNext(), nullptr);
    EXPECT_TRUE(root->IsClosed());
    EXPECT_EQ(S(root->Keyword()), f.rootKeyword);
    EXPECT_EQ(S(root->Name()), f.rootName);
    EXPECT_EQ(root->GetChildCount(), f.rootChildren);
    const CNodeElementPrj* last = root->GetChild(root->GetChildCount() - 1);
    ASSERT_NE(last, nullptr);
    if (f.authority) {
      EXPECT_EQ(S(last->Keyword()), "AUTHORITY");
      ASSERT_NE(last->GetAttribute(0), nullptr);
      EXPECT_EQ(S(last->GetAttribute(0)->Value()), f.authority);
    }
    EXPECT_EQ(p.d().kind, f.kind);
    EXPECT_TRUE(p.d().built);
    EXPECT_EQ(S(p.d().GetTopName()), f.topName);
    EXPECT_EQ(S(p.parser.GetCsName()), f.csName);
  }
}

// Multi-line WKT2 nests as written (its keywords describe no record here).
TEST(RealPrjFiles, MultiLineWkt2Nests) {
  struct {
    const char* file;
    const char* rootKeyword;
    const char* rootName;
    std::vector<const char*> firstChildren;
    int secondChildChildren;  // CONVERSION: METHOD and its parameters; ENSEMBLE: members, ellipsoid, accuracy
  } files[] = {
      {"epsg7801-wkt2.prj", "PROJCRS", "BGS2005 / CCS2005", {"BASEGEOGCRS", "CONVERSION", "CS", "AXIS", "AXIS"}, 7},
      {"epsg7803-wkt2.prj",
       "PROJCRS",
       "BGS2005 / UTM zone 34N",
       {"BASEGEOGCRS", "CONVERSION", "CS", "AXIS", "AXIS"},
       6},
      {"epsg9391-wkt2.prj",
       "PROJCRS",
       "BGS2005 / UTM zone 35N",
       {"BASEGEOGCRS", "CONVERSION", "CS", "AXIS", "AXIS"},
       6},
      {"epsg3835-wkt2.prj",
       "PROJCRS",
       "Pulkovo 1942(83) / Gauss-Kruger zone 3",
       {"BASEGEOGCRS", "CONVERSION", "CS", "AXIS", "AXIS"},
       6},
      {"epsg4258-wkt2.prj", "GEOGCRS", "ETRS89", {"ENSEMBLE", "PRIMEM", "CS", "AXIS", "AXIS"}, 0},
      {"epsg4936-wkt2.prj", "GEODCRS", "ETRS89", {"ENSEMBLE", "PRIMEM", "CS", "AXIS", "AXIS", "AXIS"}, 0},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    Parsed p(Parsed::File{f.file});
    const CNodeElementPrj* root = p.parser.GetFirstRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(S(root->Keyword()), f.rootKeyword);
    EXPECT_EQ(S(root->Name()), f.rootName);
    for (std::size_t i = 0; i < f.firstChildren.size(); ++i) {
      const CNodeElementPrj* child = root->GetChild(static_cast<int>(i));
      ASSERT_NE(child, nullptr);
      EXPECT_EQ(S(child->Keyword()), f.firstChildren[i]);
    }
    const CNodeElementPrj* second = root->GetChild(1);
    if (f.secondChildChildren > 0) {
      EXPECT_EQ(second->GetChildCount(), f.secondChildChildren);
    }
    EXPECT_EQ(p.d().kind, WKT_CS_NONE);
    EXPECT_FALSE(p.d().built);
    EXPECT_EQ(S(p.d().GetTopName()), "");
  }
}

// Values of the projected files checked against the parameters that
// projinfo prints for EPSG:7803 (UTM 34N on GRS 1980).
TEST(RealPrjFiles, Utm34Values) {
  for (const char* file : {"epsg7803-gdal.prj", "epsg7803-esri.prj"}) {
    SCOPED_TRACE(file);
    Parsed p(Parsed::File{file});
    const WktProjCs* r = p.d().ProjCs();
    ASSERT_NE(r, nullptr);
    const WktSpheroid* s = r->geogCs->datum->spheroid.get();
    ASSERT_NE(s, nullptr);
    EXPECT_DOUBLE_EQ(s->semiMajorAxis, 6378137.0);
    EXPECT_DOUBLE_EQ(s->inverseFlattening, 298.257222101);
    EXPECT_DOUBLE_EQ(r->geogCs->unit->factor, 0.0174532925199433);
    EXPECT_EQ(S(r->projection->name), "Transverse_Mercator");
    ASSERT_NE(r->parameters, nullptr);
    ASSERT_EQ(r->parameters->parameters.size(), 5u);
    double centralMeridian = -1, scale = -1, falseEasting = -1;
    for (const auto& prm : r->parameters->parameters) {
      std::string name = S(prm.name);
      for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (name == "central_meridian") centralMeridian = prm.value;
      if (name == "scale_factor") scale = prm.value;
      if (name == "false_easting") falseEasting = prm.value;
    }
    EXPECT_DOUBLE_EQ(centralMeridian, 21);
    EXPECT_DOUBLE_EQ(scale, 0.9996);
    EXPECT_DOUBLE_EQ(falseEasting, 500000);
    ASSERT_NE(r->unit, nullptr);
    EXPECT_DOUBLE_EQ(r->unit->factor, 1);
  }
  Parsed gdal(Parsed::File{"epsg7803-gdal.prj"});
  const WktProjCs* r = gdal.d().ProjCs();
  ASSERT_NE(r->authority, nullptr);
  EXPECT_EQ(r->authority->kind, WKT_AUTH_EPSG);
  EXPECT_EQ(r->authority->code, 7803);
  EXPECT_EQ(r->geogCs->authority->code, 7798);
  ASSERT_NE(r->axes, nullptr);
  EXPECT_EQ(r->axes->first->direction, WKT_AXIS_EAST);
  EXPECT_EQ(r->axes->second->direction, WKT_AXIS_NORTH);
}

TEST(RealPrjFiles, CompoundAndGeocentric) {
  Parsed compound(Parsed::File{"epsg7803+5621-gdal.prj"});
  EXPECT_EQ(S(compound.parser.GetVerticalName()), "EVRF2007 height");
  const WktCompdCs* c = compound.d().CompdCs();
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->vertCs, nullptr);
  EXPECT_EQ(c->vertCs->vertDatum->datumType, 2005);
  EXPECT_EQ(c->vertCs->axis->direction, WKT_AXIS_UP);
  EXPECT_EQ(c->projCs->authority->code, 7803);

  Parsed geocentric(Parsed::File{"epsg4936-gdal.prj"});
  const WktGeocCs* g = geocentric.d().GeocCs();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(S(g->axis1->name), "Geocentric X");
  EXPECT_EQ(g->axis1->direction, WKT_AXIS_OTHER);
  EXPECT_EQ(g->axis3->direction, WKT_AXIS_NORTH);
  EXPECT_EQ(g->authority->code, 4936);
}

}  // namespace
