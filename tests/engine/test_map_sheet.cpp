// Sheet names of the three sheet systems at every scale, from worked
// examples, and the names that index tables outside their ends.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Angles.h"
#include "engine/MapSheet.h"
#include "engine/RouteTable.h"
#include "engine/TransformPoint.h"
#include "engine/Types.h"

namespace {

constexpr double kPi = 3.141592653589793;
double Rad(double degrees) { return degrees * kPi / 180; }

std::string Text(const CPlainString& s) { return kx::Cp1251ToUtf8(s.View()); }

TEST(MapSheet, InternationalSheetsAtEveryScale) {
  struct Case {
    int scale;
    const char* byRows;
    const char* cyrillic;
  };
  const Case cases[] = {
      {MS_1000000, "K34", "K34"},
      {MS_500000, "K34B", "K34Б"},
      {MS_200000, "K34XVIII", "K34XVIII"},  // Roman numerals stay Latin
      {MS_100000, "K34059", "K34059"},
      {MS_50000, "K34059B", "K34059Б"},
      {MS_25000, "K34059Bw", "K34059Бв"},
      {MS_10000, "K34059Bw2", "K34059Бв2"},
      {MS_2000_OLD, "K34059Bw2XIX", "K34059Бв2XIX"},
      {MS_250000, "K34059Bw2XIX", "K34059Бв2XIX"},
      {MS_5000, "K34059092", "K34059092"},
      {MS_2000, "K34059092g", "K34059092г"},
      {MS_1000, "K34059092XVII", "K34059092XVII"},
      {MS_500, "K34059092XVII1", "K34059092XVII1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    EXPECT_EQ(Text(MapSheetInternational(Rad(42.55), Rad(23.35), c.scale, SL_BY_ROWS, 1)), c.byRows);
    EXPECT_EQ(Text(MapSheetInternational(Rad(42.55), Rad(23.35), c.scale, SL_CYRILLIC, 4)), c.cyrillic);
    // Lettering 3 keeps the Latin letters.
    EXPECT_EQ(Text(MapSheetInternational(Rad(42.55), Rad(23.35), c.scale, SL_CYRILLIC_DASHES, 1)), c.byRows);
  }
}

TEST(MapSheet, InternationalDashedVariantAndBadInput) {
  EXPECT_EQ(Text(MapSheetInternational(Rad(42.55), Rad(23.35), MS_5000, SL_BY_ROWS, 3)), "K-34-059-(092)");
  EXPECT_EQ(Text(MapSheetInternational(Rad(42.55), Rad(23.35), MS_25000, SL_BY_ROWS, 3)), "K-34-059-B-w");
  EXPECT_EQ(Text(MapSheetInternational(Rad(42.55), Rad(23.35), MS_200000, SL_BY_ROWS, 3)), "K-34-XVIII");
  // Sheets far outside any table give no name instead of a wrong one.
  EXPECT_EQ(Text(MapSheetInternational(NAN, Rad(23.35), MS_5000, SL_BY_ROWS, 1)), "");
  EXPECT_EQ(Text(MapSheetInternational(Rad(42.55), INFINITY, MS_5000, SL_BY_ROWS, 1)), "");
  EXPECT_EQ(Text(MapSheetInternational(Rad(42.55), Rad(-23.35), MS_50000, SL_BY_ROWS, 1)), "");
}

// MapSheet1930 outside its 21 letters gave a sheet name instead of none.
TEST(MapSheet, Sheets1930) {
  const double lat = Rad(42.55), lon = Rad(23.35);
  EXPECT_EQ(Text(MapSheet1930(lat, lon, MS_100000, SL_BY_ROWS)), "Н29");
  EXPECT_EQ(Text(MapSheet1930(lat, lon, MS_50000, SL_BY_ROWS)), "Н291068");
  for (int scale : {MS_25000, MS_10000, MS_5000, MS_500, MS_1000000})
    EXPECT_EQ(Text(MapSheet1930(lat, lon, scale, SL_CYRILLIC)), "Н2910685344") << scale;
  EXPECT_EQ(Text(MapSheet1930(lat, lon, MS_100000, SL_CYRILLIC_DASHES)), "Н-29");
  EXPECT_EQ(Text(MapSheet1930(lat, lon, MS_50000, SL_CYRILLIC_DASHES)), "Н-29-1068");
  EXPECT_EQ(Text(MapSheet1930(lat, lon, MS_5000, SL_CYRILLIC_DASHES)), "Н-29-1068-5344");
  // The northern half of a 30' band counts its 1:50,000 sheets from 1, the
  // southern half (42.55N above) from 51.
  EXPECT_EQ(Text(MapSheet1930(Rad(42.8), lon, MS_50000, SL_BY_ROWS)), "Н291018");
  // Latitude bands outside the 21 letters give no name.
  EXPECT_EQ(Text(MapSheet1930(Rad(49.5), lon, MS_100000, SL_BY_ROWS)), "");
  EXPECT_EQ(Text(MapSheet1930(Rad(38.4), lon, MS_100000, SL_BY_ROWS)), "");
  EXPECT_EQ(Text(MapSheet1930(NAN, lon, MS_100000, SL_BY_ROWS)), "");
}

// A 1970 point north or west of the origin gave "K351173" instead of no sheet.
TEST(MapSheet, Sheets1970) {
  struct Case {
    int scale;
    const char* name;
  };
  const Case cases[] = {
      {MS_100000, "K354"},     {MS_50000, "K354Г"},    {MS_25000, "K354Гб"},
      {MS_10000, "K354Гб3"},   {MS_5000, "K354190"},   {MS_1000, "K354190XII"},
      {MS_2000, "K354Гб3XIX"}, {MS_500, "K354Гб3XIX"}, {MS_1000000, "K354Гб3XIX"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(MapSheet1970(3, 4651234, 8533456, c.scale, 2)), c.name) << c.scale;
  // One-digit sheet numbers get a leading zero.
  EXPECT_EQ(Text(MapSheet1970(5, 4739000, 9381000, MS_100000, 2)), "K501");
  // Dashed forms.
  EXPECT_EQ(Text(MapSheet1970(3, 4651234, 8533456, MS_5000, 3)), "K-3-54-190");
  EXPECT_EQ(Text(MapSheet1970(3, 4651234, 8533456, MS_10000, 3)), "K-3-54-Г-б-3");
  EXPECT_EQ(Text(MapSheet1970(3, 4651234, 8533456, MS_50000, 3)), "K-3-54-Г");
  // No such zone, north or west of the origin, beyond the 10 x 10 sheets.
  EXPECT_EQ(Text(MapSheet1970(4, 4651234, 8533456, MS_5000, 2)), "");
  EXPECT_EQ(Text(MapSheet1970(3, 4900000, 8533456, MS_5000, 2)), "");
  EXPECT_EQ(Text(MapSheet1970(3, 4651234, 8370000, MS_5000, 2)), "");
  EXPECT_EQ(Text(MapSheet1970(3, 4651234, 8780001, MS_100000, 2)), "");
  EXPECT_EQ(Text(MapSheet1970(3, 4479999, 8533456, MS_100000, 2)), "");
  EXPECT_EQ(Text(MapSheet1970(3, NAN, 8533456, MS_100000, 2)), "");
}

TEST(MapSheet, RomanNumeralsAndLetters) {
  const std::pair<int, const char*> romans[] = {{0, ""},     {-3, ""},    {1, "I"},     {4, "IV"},
                                                {5, "V"},    {8, "VIII"}, {9, "IX"},    {14, "XIV"},
                                                {19, "XIX"}, {25, "XXV"}, {36, "XXXVI"}};
  for (const auto& [n, text] : romans) EXPECT_EQ(Text(RomanNumeral(n)), text) << n;
  EXPECT_EQ(Text(CyrillicSheetLetters("K34ABWGabwgdejzi-Kx9")), "K34АБВГабвгдежзи-Kx9");
  EXPECT_EQ(Text(DashSheet1970("K354190", MS_1000000, 2)), "K-3");
  EXPECT_EQ(Text(DashSheet1970("K354190", MS_100000, 2)), "K-3-54");
  EXPECT_EQ(Text(DashSheet1970("K12345678", MS_5000, 1)), "K-12-345-678");
}

}  // namespace

namespace {

double Dms(double packed) { return AngleToRadians(packed, AF_DMS_SYMBOLS); }

class CountryTest : public testing::Test {
 protected:
  void SetUp() override { ResetRouteTables(); }
};

// The country check read cadastral coordinates as Gauss-Kruger ones, and NaN counted as inside.
TEST_F(CountryTest, BoundsOfEachSystem) {
  struct Case {
    int system, type, zoneWidth, zone;
    double x, y;
    bool inside;
  };
  const Case cases[] = {
      // 1950 reaches down to 40N, the 1930 box only to 41N.
      {CS_1950, CT_BL, NO_VALUE, NO_VALUE, Dms(403000), Dms(243000), true},
      {CS_1930, CT_BL, NO_VALUE, NO_VALUE, Dms(403000), Dms(243000), false},
      {CS_1930, CT_BL, NO_VALUE, NO_VALUE, Dms(443000), Dms(243000), true},
      {CS_1930, CT_BL, NO_VALUE, NO_VALUE, Dms(443000) + 1e-9, Dms(243000), false},
      {CS_1950, CT_BL, NO_VALUE, NO_VALUE, Dms(423000), Dms(293000), true},
      {CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE, Dms(423000), Dms(293000), false},
      {CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE, Dms(423000), Dms(195959), false},
      {CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, 4700000, 300000, true},
      {CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, 5300000, 300000, false},
      {CS_BGSLAMBERT, CT_CAD, NO_VALUE, NO_VALUE, 4725824.359, 500000, true},
      // The cadastral system's plane coordinates are its Lambert coordinates.
      {CS_BGSLAMBERT, CT_XY, NO_VALUE, NO_VALUE, 4731737.8532, 319772.0224, true},
      {CS_BGSLAMBERT, CT_BL, NO_VALUE, NO_VALUE, Dms(423000), Dms(243000), true},
      {CS_SOFIA, CT_XY, ZW_3DEGREE, 24, 25000, 10000, true},
      // The Sofia system has plane coordinates only.
      {CS_SOFIA, CT_BL, NO_VALUE, NO_VALUE, Dms(423000), Dms(243000), false},
      // 1942, 1942/83, Bessel and ETRS89 need their coordinates, and the box.
      {CS_1942, CT_BL, NO_VALUE, NO_VALUE, Dms(600000), Dms(100000), false},
      {CS_1942, CT_BL, NO_VALUE, NO_VALUE, 0, Dms(243000), false},
      {CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, Dms(423000), -9999, false},
      {CS_BESSEL, CT_BL, NO_VALUE, NO_VALUE, Dms(423000), Dms(243000), true},
      // Systems without a test, and an unknown system.
      {CS_NHRAO, CT_XY, NO_VALUE, NO_VALUE, -5, 7, true},
      {CS_AEC, CT_XY, NO_VALUE, NO_VALUE, 0, 0, true},
      {CS_OTHER, CT_XY, NO_VALUE, NO_VALUE, 0, 0, true},
      {NO_VALUE, CT_XY, NO_VALUE, NO_VALUE, 0, 0, true},
      // 1970: the zone's inverse projection decides; zone -999 is no zone.
      {CS_1970, CT_XY, NO_VALUE, 3, 4651234, 8533456, true},
      {CS_1970, CT_XY, NO_VALUE, NO_VALUE, 4651234, 8533456, false},
      // Not-a-number never counts as inside a box.
      {CS_1950, CT_BL, NO_VALUE, NO_VALUE, NAN, Dms(243000), false},
      {CS_1930, CT_XY, ZW_3DEGREE, 24, 4700000, NAN, false},
      {CS_1942, CT_BL, NO_VALUE, NO_VALUE, Dms(423000), NAN, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.system << " " << c.x << " " << c.y);
    double x = c.x, y = c.y, h = 5;
    EXPECT_EQ(IsInsideBulgaria(c.system, c.type, c.zoneWidth, c.zone, x, y, h), c.inside);
  }
}

// ETRS89, 1942, 1942/83 and Bessel points were not checked at all: Paris
// and Vienna went on through parameters made for the country. The plane and
// geocentric values are PROJ's (cs2cs EPSG:4258 to EPSG:25833 and 25835,
// EPSG:4937 to EPSG:4936).
TEST_F(CountryTest, ForeignPointsAreOutsideInEverySystem) {
  struct Case {
    const char* what;
    int system, type, zoneWidth, zone;
    double x, y, h;
    bool inside;
  };
  const Case cases[] = {
      {"Sofia", CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, Rad(42.6977), Rad(23.3219), 0, true},
      {"Paris", CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, Rad(48.8566), Rad(2.3522), 0, false},
      {"Vienna", CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, Rad(48.2082), Rad(16.3738), 0, false},
      {"Athens", CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, Rad(37.9838), Rad(23.7275), 0, false},
      {"Belgrade", CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, Rad(44.7866), Rad(20.4489), 0, false},
      {"east of 29 degrees, in the Black Sea", CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, Rad(44.0), Rad(29.5), 0, false},
      {"Sofia, UTM 35", CS_ETRS89, CT_UTM, ZW_6DEGREE, 35, 4733808.2079, 198721.7206, 0, true},
      {"Vienna, UTM 33", CS_ETRS89, CT_UTM, ZW_6DEGREE, 33, 5340353.5942, 602065.2074, 0, false},
      {"Paris, UTM 35", CS_ETRS89, CT_UTM, ZW_6DEGREE, 35, 5711547.8714, -1298862.3520, 0, false},
      {"Sofia, geocentric", CS_ETRS89, CT_XYZ, NO_VALUE, NO_VALUE, 4311204.2291, 1858651.6912, 4302880.8088, true},
      {"Paris, geocentric", CS_ETRS89, CT_XYZ, NO_VALUE, NO_VALUE, 4200914.7957, 172559.7763, 4780081.3419, false},
      {"Sofia", CS_1942, CT_BL, NO_VALUE, NO_VALUE, Rad(42.6977), Rad(23.3219), 0, true},
      {"Vienna", CS_1942, CT_BL, NO_VALUE, NO_VALUE, Rad(48.2082), Rad(16.3738), 0, false},
      {"Vienna", CS_1942_83, CT_BL, NO_VALUE, NO_VALUE, Rad(48.2082), Rad(16.3738), 0, false},
      {"Sofia", CS_BESSEL, CT_BL, NO_VALUE, NO_VALUE, Rad(42.6977), Rad(23.3219), 0, true},
      {"Paris", CS_BESSEL, CT_BL, NO_VALUE, NO_VALUE, Rad(48.8566), Rad(2.3522), 0, false},
      {"Paris", CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE, Rad(48.8566), Rad(2.3522), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << " in system " << c.system);
    EXPECT_EQ(IsInsideBulgaria(c.system, c.type, c.zoneWidth, c.zone, c.x, c.y, c.h), c.inside);
  }
}

TEST_F(CountryTest, SheetsOfPointsInTheNationalSystems) {
  const double lat = Rad(42.55), lon = Rad(23.35);
  EXPECT_EQ(Text(GetMapSheet(CS_1930, CT_BL, NO_VALUE, NO_VALUE, MS_50000, lat, lon, 0, SL_BY_ROWS)), "Н291068");
  EXPECT_EQ(Text(GetMapSheet(CS_1930, CT_BL, NO_VALUE, NO_VALUE, MS_5000, lat, lon, 0, SL_CYRILLIC_DASHES)),
            "Н-29-1068-5344");
  EXPECT_EQ(Text(GetMapSheet(CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE, MS_5000, lat, lon, 0, SL_BY_ROWS)), "K34059092");
  EXPECT_EQ(Text(GetMapSheet(CS_1950, CT_BL, NO_VALUE, NO_VALUE, MS_25000, lat, lon, 0, SL_CYRILLIC)), "K34059Бв");
  EXPECT_EQ(Text(GetMapSheet(CS_1942_83, CT_BL, NO_VALUE, NO_VALUE, MS_1000000, lat, lon, 0, SL_BY_ROWS)), "K34");
  EXPECT_EQ(Text(GetMapSheet(CS_1970, CT_XY, NO_VALUE, 3, MS_10000, 4651234, 8533456, 0, SL_BY_ROWS)), "K354Гб3");
  // The 1930 point given in its plane coordinates names the same sheet as
  // its geographic coordinates.
  double x = lat, y = lon, h = 0;
  int zone = 24;
  ASSERT_EQ(TransformPoint(CS_1930, CT_BL, NO_VALUE, CS_1930, CT_XY, ZW_3DEGREE, NO_VALUE, &zone, 0, &x, &y, &h, false),
            0);
  EXPECT_EQ(Text(GetMapSheet(CS_1930, CT_XY, ZW_3DEGREE, zone, MS_5000, x, y, 0, SL_BY_ROWS)), "Н2910685344");
  // No sheets outside the country, for systems without a sheet rule, or
  // for a 1970 point without its zone.
  EXPECT_EQ(Text(GetMapSheet(CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, MS_5000, lat, lon, 0, SL_BY_ROWS)), "-");
  EXPECT_EQ(Text(GetMapSheet(CS_BESSEL, CT_BL, NO_VALUE, NO_VALUE, MS_5000, lat, lon, 0, SL_BY_ROWS)), "-");
  EXPECT_EQ(Text(GetMapSheet(CS_1930, CT_BL, NO_VALUE, NO_VALUE, MS_5000, Rad(40.2), lon, 0, SL_BY_ROWS)), "-");
  EXPECT_EQ(Text(GetMapSheet(CS_1970, CT_XY, NO_VALUE, NO_VALUE, MS_5000, 4651234, 8533456, 0, SL_BY_ROWS)), "-");
}

}  // namespace
