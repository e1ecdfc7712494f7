#include <gtest/gtest.h>

#include <string>

#include "common/TestUtil.h"
#include "engine/Vocabulary.h"
#include "platform/UserLocale.h"

namespace {

std::string S(const CPlainString& s) { return std::string(s.View()); }

TEST(Vocabulary, CoordinateSystemNamesBothWays) {
  struct Case {
    int id;
    const char* keyword;
    const char* english;
    const char* bulgarian;
  };
  const Case cases[] = {
      {0, "1930", "Coordinate system 1930", u8"Координатна система 1930"_cp},
      {1, "1950", "Coordinate system 1950", u8"Координатна система 1950"_cp},
      {2, "1970", "Coordinate system 1970", u8"Координатна система 1970"_cp},
      {3, "1942", "Coordinate system 1942", u8"Координатна система 1942"_cp},
      {4, "1942/83", "Coordinate system 1942/83", u8"Координатна система 1942/83"_cp},
      {5, "BESSEL", "Coordinate system Bessel", u8"Координатна система Bessel"_cp},
      {6, "ETRS89", "Coordinate system ETRS89, epoch 1989.0", u8"Координатна система ETRS89, епоха 1989.0"_cp},
      {7, "SOFIA", "Sofia system", u8"Софийска система"_cp},
      {8, "BGS2005", "Coordinate system BGS2005", u8"Координатна система БГС2005"_cp},
      {9, "OTHER", "Other system...", u8"Друга система..."_cp},
      {10, "BGSLAMBERT", "Cadastral coordinate system BGS2005", u8"Кадастрална координатна система БГС2005"_cp},
      {11, "NHRAO", "Local coordinate system for NHRAO", u8"Локална координатна система на НХРАО"_cp},
      {12, "AEC", "Local coordinate system for AEC Kozloduj", u8"Локална координатна система на АЕЦ Козлодуй"_cp},
      {-999, "UNKNOWN", "Coordinate system unknown", u8"Координатна система неопределена"_cp},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(S(CoordSystemKeyword(c.id)), c.keyword);
    EXPECT_EQ(CoordSystemFromKeyword(c.keyword), c.id);
    EXPECT_EQ(S(CoordSystemLongName(c.id, 1)), c.english);
    EXPECT_EQ(S(CoordSystemLongName(c.id, 0)), c.bulgarian);
    EXPECT_EQ(S(CoordSystemLongName(c.id, 2)), c.bulgarian) << "any flag but 1 is Bulgarian";
    EXPECT_EQ(CoordSystemFromLongName(c.english), c.id);
    EXPECT_EQ(CoordSystemFromLongName(c.bulgarian), c.id);
  }
  // The spelling "epoh" of earlier versions still reads, but is never shown.
  EXPECT_EQ(CoordSystemFromLongName("Coordinate system ETRS89, epoh 1989.0"), CS_ETRS89);
  EXPECT_EQ(S(EllipsoidOfCoordSystem("Coordinate system ETRS89, epoh 1989.0")), "GRS80");
  EXPECT_EQ(CoordSystemFromKeyword("bessel"), -1);
  EXPECT_EQ(CoordSystemFromKeyword(""), -1);
  EXPECT_EQ(CoordSystemFromKeyword(CPlainString()), -1);
  EXPECT_EQ(CoordSystemFromKeyword(" 1930"), -1);
  EXPECT_EQ(CoordSystemFromLongName("coordinate system 1930"), 9);
  EXPECT_EQ(CoordSystemFromLongName(""), 9);
  EXPECT_EQ(S(CoordSystemKeyword(13)), "");
  EXPECT_EQ(S(CoordSystemLongName(-1, 1)), "");
}

TEST(Vocabulary, EllipsoidsAndTheEllipsoidOfASystem) {
  struct Case {
    int code;
    const char* english;
    const char* bulgarian;
  };
  const Case cases[] = {
      {1, "Heyford 1919", u8"Хейфорд 1919"_cp},
      {2, "Krasovsky 1942", u8"Красовски 1942"_cp},
      {3, "Bessel", u8"Бесел"_cp},
      {4, "GRS80", "GRS80"},
      {9, "Other", "Other"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(S(EllipsoidName(c.code, 1)), c.english);
    EXPECT_EQ(S(EllipsoidName(c.code, 0)), c.bulgarian);
    EXPECT_EQ(EllipsoidCodeFromName(c.english), c.code);
    EXPECT_EQ(EllipsoidCodeFromName(c.bulgarian), c.code);
    EXPECT_EQ(S(TranslateEllipsoidName(c.english, 0)), c.bulgarian);
    EXPECT_EQ(S(TranslateEllipsoidName(c.bulgarian, 1)), c.english);
  }
  EXPECT_EQ(EllipsoidCodeFromName("WGS84"), 9);
  EXPECT_EQ(S(EllipsoidName(5, 1)), "");
  EXPECT_EQ(S(TranslateEllipsoidName("WGS84", 0)), "WGS84");

  struct SystemCase {
    int id;
    const char* english;
    const char* bulgarian;
  };
  const SystemCase systems[] = {
      {0, "Heyford 1919", u8"Хейфорд 1919"_cp},
      {1, "Krasovsky 1942", u8"Красовски 1942"_cp},
      {2, "Krasovsky 1942", u8"Красовски 1942"_cp},
      {3, "Krasovsky 1942", u8"Красовски 1942"_cp},
      {4, "Krasovsky 1942", u8"Красовски 1942"_cp},
      {5, "Bessel", u8"Бесел"_cp},
      {6, "GRS80", "GRS80"},
      {7, "Krasovsky 1942", u8"Красовски 1942"_cp},
      {8, "GRS80", "GRS80"},
      {9, "Other", "Other"},
      {10, "GRS80", "GRS80"},
      {11, "Krasovsky 1942", u8"Красовски 1942"_cp},
      {12, "Krasovsky 1942", u8"Красовски 1942"_cp},
      {-999, "Other", "Other"},
  };
  for (const auto& c : systems) {
    EXPECT_EQ(S(EllipsoidOfCoordSystem(CoordSystemLongName(c.id, 1))), c.english) << c.id;
    EXPECT_EQ(S(EllipsoidOfCoordSystem(CoordSystemLongName(c.id, 0))), c.bulgarian) << c.id;
  }
  EXPECT_EQ(S(EllipsoidOfCoordSystem("1930")), "Other");
}

TEST(Vocabulary, TypeWidthAndHeightNames) {
  struct Case {
    int code;
    const char* english;
    const char* bulgarian;
  };
  const Case types[] = {
      {0, "xy (plane)", u8"xy (правоъгълни)"_cp},
      {1, "BL (geographic)", u8"BL (географски)"_cp},
      {2, "XYZ (geocentric)", u8"XYZ (геоцентрични)"_cp},
      {3, "UTM", "UTM"},
      {4, "Cadastral", u8"Кадастрални"_cp},
      {5, "Undefined", u8"Неопределен"_cp},
      {-999, "Undefined", u8"Неопределен"_cp},
  };
  for (const auto& c : types) {
    EXPECT_EQ(S(CoordTypeName(c.code, 1)), c.english);
    EXPECT_EQ(S(CoordTypeName(c.code, 0)), c.bulgarian);
  }
  const Case widths[] = {
      {0, "3 degrees", u8"3 градуса"_cp},
      {1, "6 degrees", u8"6 градуса"_cp},
      {-999, "unknown", u8"неопределена"_cp},
      {2, "unknown", u8"неопределена"_cp},
  };
  for (const auto& c : widths) {
    EXPECT_EQ(S(ZoneWidthName(c.code, 1)), c.english);
    EXPECT_EQ(S(ZoneWidthName(c.code, 0)), c.bulgarian);
  }
  const Case heights[] = {
      {0, "normal - Baltic", u8"нормална - Балтийска"_cp},
      {1, "geodetic", u8"геодезични"_cp},
      {2, "normal - EVRS2000", u8"нормална - EVRS2000"_cp},
      {3, "normal - EVRS2007", u8"нормална - EVRS2007"_cp},
      {-999, "Unknown", u8"Неизвестна"_cp},
  };
  for (const auto& c : heights) {
    EXPECT_EQ(S(HeightSystemName(c.code, 1)), c.english);
    EXPECT_EQ(S(HeightSystemName(c.code, 0)), c.bulgarian);
    EXPECT_EQ(HeightSystemFromName(c.english), c.code);
    EXPECT_EQ(HeightSystemFromName(c.bulgarian), c.code);
  }
  EXPECT_EQ(HeightSystemFromName("normal - baltic"), -1);
  EXPECT_EQ(S(HeightSystemName(-998, 1)), "");
}

TEST(Vocabulary, AngleFormatNames) {
  InitAngleFormatNames();
  struct Case {
    int code;
    const char* english;
    const char* bulgarian;
  };
  const Case cases[] = {
      {0, "Undefined", u8"Недефиниран"_cp},
      {1, "DDDMMSS.*", u8"ГГГММСС.*"_cp},
      {2, "DDD.MMSS*", u8"ГГГ.ММСС*"_cp},
      {3, "DDD.*", u8"ГГГ.*"_cp},
      {4, "DDDMM.*", u8"ГГГММ.*"_cp},
      {5, "DDD\xB0 ?M' ?S''.*", "\xC3\xC3\xC3\xB0 ?\xCC' ?\xD1''.*"},  // degree sign 176; Cyrillic М and С
      {6, "seconds", u8"секунди"_cp},
      {7, "meters", u8"метри"_cp},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(S(AngleFormatName(c.code, 1)), c.english);
    EXPECT_EQ(S(AngleFormatName(c.code, 0)), c.bulgarian);
    EXPECT_EQ(AngleFormatFromName(c.english), c.code);
    EXPECT_EQ(AngleFormatFromName(c.bulgarian), c.code);
  }
  EXPECT_EQ(S(AngleFormatName(8, 1)), "");
  EXPECT_EQ(S(AngleFormatName(-1, 0)), "");
  EXPECT_EQ(AngleFormatFromName("DDD"), 0);
}

TEST(Vocabulary, ScalesFormatsLetteringHemisphereAndZoneLabel) {
  const char* scales[] = {"500",   "1000",   "2000",   "2000_OLD", "5000",   "10000",  "25000",
                          "50000", "100000", "200000", "250000",   "500000", "1000000"};
  for (int code = 20; code <= 32; ++code) {
    EXPECT_EQ(S(MapScaleName(code)), scales[code - 20]);
    EXPECT_EQ(MapScaleFromName(scales[code - 20]), code);
  }
  EXPECT_EQ(S(MapScaleName(19)), "");
  EXPECT_EQ(S(MapScaleName(33)), "");
  EXPECT_EQ(MapScaleFromName("1:5000"), -1);

  const char* formats[] = {"UNKNOWN", "ASCII", "DXF", "MIF", "ASHTECK", "CAD", "ZEM", "ASSET", "DBF", "SHP"};
  for (int code = 0; code <= 9; ++code) EXPECT_EQ(S(FileFormatName(code)), formats[code]);
  EXPECT_EQ(S(FileFormatName(10)), "");
  EXPECT_EQ(S(FileFormatName(-1)), "");

  struct Lettering {
    int code;
    const char* name;
  };
  const Lettering letterings[] = {
      {-999, u8"Неизвестен"_cp}, {1, u8"По редове"_cp}, {2, u8"Кирилица"_cp}, {3, u8"Кирилица с тирета"_cp}};
  for (const auto& c : letterings) {
    EXPECT_EQ(S(SheetLetteringName(c.code)), c.name);
    EXPECT_EQ(SheetLetteringFromName(c.name), c.code);
  }
  EXPECT_EQ(S(SheetLetteringName(4)), "");
  EXPECT_EQ(SheetLetteringFromName("By rows"), -999);

  EXPECT_EQ(HemisphereFromName(u8"Северно"_cp), 0);
  EXPECT_EQ(HemisphereFromName("Northern"), 0);
  EXPECT_EQ(HemisphereFromName("northern"), 1);
  EXPECT_EQ(HemisphereFromName(u8"Южно"_cp), 1);
  EXPECT_EQ(HemisphereFromName(""), 1);

  for (int id = -1; id <= 12; ++id) {
    const bool zone = id == 2 || id == 6 || id == 8 || id == 9;
    EXPECT_EQ(S(ZoneFieldLabel(id, 1)), zone ? "Zone number" : "Base meridian") << id;
    EXPECT_EQ(S(ZoneFieldLabel(id, 0)), zone ? u8"Номер на зона"_cp : u8"Основен меридиан"_cp) << id;
  }
}

TEST(Vocabulary, AutomaticValues) {
  EXPECT_EQ(S(FormatAutoInt(-999, 1)), "Auto");
  EXPECT_EQ(S(FormatAutoInt(-999, 0)), u8"Автоматично"_cp);
  EXPECT_EQ(S(FormatAutoInt(35, 0)), "35");
  EXPECT_EQ(S(FormatAutoInt(-21, 1)), "-21");
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {
      {"35", 35},     {"1234", -999}, {"", -999}, {"Auto", -999}, {u8"Автоматично"_cp, -999},
      {"-999", -999}, {"-99", -99},   {"7x", 7},  {"x", 0},       {" 9", 9},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseAutoInt(c.text), c.value) << c.text;
  EXPECT_EQ(ParseAutoInt(CPlainString()), -999);
}

TEST(Vocabulary, LatinCapitalsBecomeTheirCyrillicLookalikes) {
  CPlainString s("ABCEHKMOPTX abcehkmoptx DFZ 12");
  LatinToCyrillicLookalikes(s);
  // А В С Е Н К М О Р Т Х in code page 1251.
  EXPECT_EQ(S(s), "\xC0\xC2\xD1\xC5\xCD\xCA\xCC\xCE\xD0\xD2\xD5 abcehkmoptx DFZ 12");
  CPlainString none;
  LatinToCyrillicLookalikes(none);
  EXPECT_FALSE(none.HasBuffer());
}

// ParseDecimal followed the process locale ("12.5" gave 12) and read nan, inf and overflow.
TEST(Vocabulary, ParseDecimalIgnoresTheProcessLocale) {
  struct Case {
    const char* text;
    double value;
  };
  const std::string longText = std::string(300, ' ') + "1,5";
  const Case cases[] = {
      {"12,5", 12.5},
      {"12.5", 12.5},
      {"  -3,25e2x", -325.0},
      {"abc", 0.0},
      {"", 0.0},
      {"nan", 0.0},
      {"inf", 0.0},
      {"-infinity", 0.0},
      {"1,2,3", 1.2},
      {"4737300,123", 4737300.123},
      {"1e400", 0.0},
      {longText.c_str(), 1.5},
  };
  kxtest::CommaDecimalLocale comma;  // whether or not one is installed
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(ParseDecimal(c.text, true), c.value) << c.text;
    EXPECT_DOUBLE_EQ(ParseDecimal(c.text, false), c.value) << c.text;
  }
  EXPECT_EQ(ParseDecimal(CPlainString(), true), 0.0);
}

TEST(Vocabulary, DecimalSeparators) {
  EXPECT_EQ(S(DecimalCommaToPoint("1,5,7")), "1.5.7");
  EXPECT_FALSE(DecimalCommaToPoint(CPlainString()).HasBuffer());
  EXPECT_EQ(S(PointToLocaleDecimal("1.5")), "1.5");  // the default separator
  kx::SetUserDecimalSeparator(",");
  EXPECT_EQ(S(PointToLocaleDecimal("1.5 2.25")), "1,5 2,25");
  kx::SetUserDecimalSeparator("<sep>");
  EXPECT_EQ(S(PointToLocaleDecimal("1.5")), "1<sep>5");
  kx::SetUserDecimalSeparator("0123456789abc");  // at most 9 characters
  EXPECT_STREQ(kx::UserDecimalSeparator(), "012345678");
  kx::SetUserDecimalSeparator("");
  EXPECT_STREQ(kx::UserDecimalSeparator(), ".");
}

// CountDecimals could be negative.
TEST(Vocabulary, CountDecimalsAndStartsWithNumber) {
  struct Count {
    const char* text;
    int decimals;
  };
  const Count counts[] = {
      {"1.25e3", 2}, {"12", 0}, {"1.5E-3", 1}, {"3.14159", 5}, {".5", 1},
      {"5.", 0},     {"", 0},   {"1e5.25", 2}, {"2.5e1E", 1},
  };
  for (const auto& c : counts) EXPECT_EQ(CountDecimals(c.text), c.decimals) << c.text;

  struct Start {
    const char* text;
    bool number;
  };
  const Start starts[] = {
      {"7", true},   {"+1", true}, {"-5x", true}, {"-x", false}, {"+", false},
      {".5", false}, {"", false},  {" 1", false}, {"x1", false},
  };
  for (const auto& c : starts) EXPECT_EQ(StartsWithNumber(c.text), c.number) << c.text;
  EXPECT_FALSE(StartsWithNumber(CPlainString()));
}

// The last dot was looked for in the whole path, so "/data/v1.2/points" lost its folder.
TEST(Vocabulary, PathExtensionsLookOnlyInTheFileName) {
  struct Change {
    const char* path;
    const char* extension;
    const char* result;
  };
  const Change changes[] = {
      {"a.b.txt", "fmt", "a.b.fmt"},
      {".x", "fmt", ".x.fmt"},
      {"points", "log", "points.log"},
      {"/data/v1.2/points", "fmt", "/data/v1.2/points.fmt"},
      {"/data/v1.2/points.txt", "log", "/data/v1.2/points.log"},
      {"C:\\data\\v1.2\\points", "prj", "C:\\data\\v1.2\\points.prj"},
      {"/data/.hidden", "fmt", "/data/.hidden.fmt"},
      {"dir.d\\sub/file", "prj", "dir.d\\sub/file.prj"},
  };
  for (const auto& c : changes) EXPECT_EQ(S(ChangeFileExtension(c.path, c.extension)), c.result) << c.path;

  struct Part {
    const char* path;
    int code;
    const char* result;
  };
  const Part parts[] = {
      {"/home/u/file.txt", 5, "/home/u/file"},
      {"/data/v1.2/points", 5, "/data/v1.2/points"},
      {"C:\\a.b\\c", 5, "C:\\a.b\\c"},
      {"file.txt", 5, "file"},
      {".profile", 5, ".profile"},
      {"file.txt", 4, "txt"},
      {"/a/file.tar.gz", 4, "gz"},
      {"/a.b/file", 4, "file"},  // no extension: the whole file name
      {"file", 4, ""},
      {"/a/b/file.txt", 1, "/a/b"},
      {"C:\\x\\y.txt", 1, "C:\\x"},
      {"C:file.txt", 1, "C"},
      {"file.txt", 1, "file.txt"},
      {"/a/b/file.txt", 2, "file.txt"},
      {"a\\b/c.txt", 2, "c.txt"},
      {"a/b\\c.txt", 2, "c.txt"},
      {"/file.txt", 2, "/file.txt"},  // a separator at the start is no folder
      {"/a/b/file.txt", 3, "file"},
      {"/a/b.c/file", 3, "/a/b.c/file"},
      {"x.tar.gz", 3, "x.tar"},
      {"/a/b/file.txt", 0, ""},
      {"/a/b/file.txt", 6, ""},
  };
  for (const auto& c : parts) EXPECT_EQ(S(ExtractPathPart(c.path, c.code)), c.result) << c.path << " " << c.code;
}

}  // namespace
