#include "engine/Vocabulary.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/Cp1251.h"
#include "platform/NumberText.h"
#include "platform/UserLocale.h"

namespace {

bool IsEnglish(int language) { return language == LANG_ENGLISH; }

struct Named {
  int code;
  const char* english;
  const char* bulgarian;
};

const Named* FindCode(const Named* table, std::size_t n, int code) {
  for (std::size_t i = 0; i < n; ++i)
    if (table[i].code == code) return &table[i];
  return nullptr;
}

CPlainString NameOf(const Named* table, std::size_t n, int code, int language) {
  const Named* e = FindCode(table, n, code);
  if (!e) return CPlainString("");
  return CPlainString(IsEnglish(language) ? e->english : e->bulgarian);
}

// Code of the first entry whose English or Bulgarian name is the text.
const Named* FindName(const Named* table, std::size_t n, std::string_view text) {
  for (std::size_t i = 0; i < n; ++i)
    if (text == table[i].english || text == table[i].bulgarian) return &table[i];
  return nullptr;
}

// ---- coordinate systems ----

struct SystemNames {
  int id;
  const char* keyword;
  const char* english;
  const char* bulgarian;
};

constexpr SystemNames kSystems[] = {
    {CS_1930, "1930", "Coordinate system 1930", u8"Координатна система 1930"_cp},
    {CS_1950, "1950", "Coordinate system 1950", u8"Координатна система 1950"_cp},
    {CS_1970, "1970", "Coordinate system 1970", u8"Координатна система 1970"_cp},
    {CS_1942, "1942", "Coordinate system 1942", u8"Координатна система 1942"_cp},
    {CS_1942_83, "1942/83", "Coordinate system 1942/83", u8"Координатна система 1942/83"_cp},
    {CS_BESSEL, "BESSEL", "Coordinate system Bessel", u8"Координатна система Bessel"_cp},
    {CS_ETRS89, "ETRS89", "Coordinate system ETRS89, epoch 1989.0", u8"Координатна система ETRS89, епоха 1989.0"_cp},
    {CS_SOFIA, "SOFIA", "Sofia system", u8"Софийска система"_cp},
    {CS_BGS2005, "BGS2005", "Coordinate system BGS2005", u8"Координатна система БГС2005"_cp},
    {CS_OTHER, "OTHER", "Other system...", u8"Друга система..."_cp},
    {CS_BGSLAMBERT, "BGSLAMBERT", "Cadastral coordinate system BGS2005",
     u8"Кадастрална координатна система БГС2005"_cp},
    {CS_NHRAO, "NHRAO", "Local coordinate system for NHRAO", u8"Локална координатна система на НХРАО"_cp},
    {CS_AEC, "AEC", "Local coordinate system for AEC Kozloduj", u8"Локална координатна система на АЕЦ Козлодуй"_cp},
    {CS_UNKNOWN, "UNKNOWN", "Coordinate system unknown", u8"Координатна система неопределена"_cp},
};

const SystemNames* FindSystem(int id) {
  for (const auto& s : kSystems)
    if (s.id == id) return &s;
  return nullptr;
}

// ---- ellipsoids ----

constexpr Named kEllipsoids[] = {
    {EL_HAYFORD, "Heyford 1919", u8"Хейфорд 1919"_cp},
    {EL_KRASSOWSKY, "Krasovsky 1942", u8"Красовски 1942"_cp},
    {EL_BESSEL, "Bessel", u8"Бесел"_cp},
    {EL_GRS80, "GRS80", "GRS80"},
    {EL_OTHER, "Other", "Other"},
};

// Ellipsoid of each system with a long name; OTHER and UNKNOWN have none.
int EllipsoidOfSystem(int id) {
  switch (id) {
    case CS_1930:
      return EL_HAYFORD;
    case CS_1950:
    case CS_1970:
    case CS_1942:
    case CS_1942_83:
    case CS_SOFIA:
    case CS_NHRAO:
    case CS_AEC:
      return EL_KRASSOWSKY;
    case CS_BESSEL:
      return EL_BESSEL;
    case CS_ETRS89:
    case CS_BGS2005:
    case CS_BGSLAMBERT:
      return EL_GRS80;
    default:
      return EL_OTHER;
  }
}

// ---- the other tables ----

constexpr Named kCoordTypes[] = {
    {CT_XY, "xy (plane)", u8"xy (правоъгълни)"_cp},
    {CT_BL, "BL (geographic)", u8"BL (географски)"_cp},
    {CT_XYZ, "XYZ (geocentric)", u8"XYZ (геоцентрични)"_cp},
    {CT_UTM, "UTM", "UTM"},
    {CT_CAD, "Cadastral", u8"Кадастрални"_cp},
};

constexpr Named kZoneWidths[] = {
    {ZW_3DEGREE, "3 degrees", u8"3 градуса"_cp},
    {ZW_6DEGREE, "6 degrees", u8"6 градуса"_cp},
};

// In the order the parser tries them.
constexpr Named kHeightSystems[] = {
    {HS_BALTIC, "normal - Baltic", u8"нормална - Балтийска"_cp},    {HS_WGS, "geodetic", u8"геодезични"_cp},
    {HS_EVRF2000, "normal - EVRS2000", u8"нормална - EVRS2000"_cp}, {HS_UNKNOWN, "Unknown", u8"Неизвестна"_cp},
    {HS_EVRF2007, "normal - EVRS2007", u8"нормална - EVRS2007"_cp},
};

constexpr const char* kMapScales[] = {"500",   "1000",   "2000",   "2000_OLD", "5000",   "10000",  "25000",
                                      "50000", "100000", "200000", "250000",   "500000", "1000000"};

constexpr const char* kFileFormats[] = {"UNKNOWN", "ASCII", "DXF",   "MIF", "ASHTECK",
                                        "CAD",     "ZEM",   "ASSET", "DBF", "SHP"};

constexpr Named kSheetLetterings[] = {
    {SL_UNKNOWN, "", u8"Неизвестен"_cp},
    {SL_BY_ROWS, "", u8"По редове"_cp},
    {SL_CYRILLIC, "", u8"Кирилица"_cp},
    {SL_CYRILLIC_DASHES, "", u8"Кирилица с тирета"_cp},
};

// Angle-format names; the degree sign (176) is put in by InitAngleFormatNames.
constexpr const char* kAngleFormatTexts[2][8] = {
    {"Undefined", "DDDMMSS.*", "DDD.MMSS*", "DDD.*", "DDDMM.*", "DDD%c ?M' ?S''.*", "seconds", "meters"},
    {u8"Недефиниран"_cp, u8"ГГГММСС.*"_cp, u8"ГГГ.ММСС*"_cp, u8"ГГГ.*"_cp, u8"ГГГММ.*"_cp, u8"ГГГ%c ?М' ?С''.*"_cp,
     u8"секунди"_cp, u8"метри"_cp},
};
constexpr int kAngleFormatCount = 8;
constexpr int kDegreeSign = 176;

CPlainString g_angleFormatNames[2][kAngleFormatCount];
bool g_angleFormatNamesReady = false;

}  // namespace

// ---- coordinate systems ----

CPlainString CoordSystemKeyword(int id) {
  const SystemNames* s = FindSystem(id);
  return CPlainString(s ? s->keyword : "");
}

int CoordSystemFromKeyword(const CPlainString& keyword) {
  for (const auto& s : kSystems)
    if (keyword.View() == s.keyword) return s.id;
  return -1;
}

CPlainString CoordSystemLongName(int id, int language) {
  const SystemNames* s = FindSystem(id);
  if (!s) return CPlainString("");
  return CPlainString(IsEnglish(language) ? s->english : s->bulgarian);
}

namespace {

// The English name of ETRS89 as earlier versions spelt it: still read, never shown.
constexpr std::string_view kOldEtrs89Name = "Coordinate system ETRS89, epoh 1989.0";

bool IsEnglishName(const SystemNames& s, std::string_view name) {
  return name == s.english || (s.id == CS_ETRS89 && name == kOldEtrs89Name);
}

}  // namespace

int CoordSystemFromLongName(const CPlainString& name) {
  for (const auto& s : kSystems)
    if (IsEnglishName(s, name.View()) || name.View() == s.bulgarian) return s.id;
  return CS_OTHER;
}

CPlainString EllipsoidOfCoordSystem(const CPlainString& longName) {
  for (const auto& s : kSystems) {
    const bool english = IsEnglishName(s, longName.View());
    if (english || longName.View() == s.bulgarian)
      return EllipsoidName(EllipsoidOfSystem(s.id), english ? LANG_ENGLISH : LANG_BULGARIAN);
  }
  return CPlainString("Other");
}

// ---- ellipsoids ----

CPlainString EllipsoidName(int code, int language) {
  return NameOf(kEllipsoids, std::size(kEllipsoids), code, language);
}

int EllipsoidCodeFromName(const CPlainString& name) {
  const Named* e = FindName(kEllipsoids, std::size(kEllipsoids), name.View());
  return e ? e->code : EL_OTHER;
}

CPlainString TranslateEllipsoidName(const CPlainString& name, int language) {
  const Named* e = FindName(kEllipsoids, std::size(kEllipsoids), name.View());
  if (!e || e->code == EL_GRS80 || e->code == EL_OTHER) return name;
  return CPlainString(IsEnglish(language) ? e->english : e->bulgarian);
}

// ---- coordinate types, zone widths, height systems ----

CPlainString CoordTypeName(int code, int language) {
  if (!FindCode(kCoordTypes, std::size(kCoordTypes), code))
    return CPlainString(IsEnglish(language) ? "Undefined" : u8"Неопределен"_cp);
  return NameOf(kCoordTypes, std::size(kCoordTypes), code, language);
}

CPlainString ZoneWidthName(int code, int language) {
  if (!FindCode(kZoneWidths, std::size(kZoneWidths), code))
    return CPlainString(IsEnglish(language) ? "unknown" : u8"неопределена"_cp);
  return NameOf(kZoneWidths, std::size(kZoneWidths), code, language);
}

CPlainString HeightSystemName(int code, int language) {
  return NameOf(kHeightSystems, std::size(kHeightSystems), code, language);
}

int HeightSystemFromName(const CPlainString& name) {
  const Named* e = FindName(kHeightSystems, std::size(kHeightSystems), name.View());
  return e ? e->code : -1;
}

// ---- angle formats ----

void InitAngleFormatNames() {
  for (int lang = 0; lang < 2; ++lang) {
    for (int code = 0; code < kAngleFormatCount; ++code) {
      CPlainString& name = g_angleFormatNames[lang][code];
      if (code == AF_DMS_SYMBOLS)
        name.Format(kAngleFormatTexts[lang][code], kDegreeSign);
      else
        name = kAngleFormatTexts[lang][code];
    }
  }
  g_angleFormatNamesReady = true;
}

CPlainString AngleFormatName(int code, int language) {
  if (code < 0 || code >= kAngleFormatCount) return CPlainString("");
  if (!g_angleFormatNamesReady) InitAngleFormatNames();
  return g_angleFormatNames[IsEnglish(language) ? 0 : 1][code];
}

int AngleFormatFromName(const CPlainString& name) {
  if (!g_angleFormatNamesReady) InitAngleFormatNames();
  int found = AF_UNDEFINED;
  for (int code = 1; code < kAngleFormatCount; ++code)
    if (name.View() == g_angleFormatNames[0][code].View() || name.View() == g_angleFormatNames[1][code].View())
      found = code;
  return found;
}

// ---- map scales, file formats, sheet lettering, hemisphere ----

CPlainString MapScaleName(int code) {
  if (code < MS_500 || code > MS_1000000) return CPlainString("");
  return CPlainString(kMapScales[code - MS_500]);
}

int MapScaleFromName(const CPlainString& name) {
  for (int i = 0; i < static_cast<int>(std::size(kMapScales)); ++i)
    if (name.View() == kMapScales[i]) return MS_500 + i;
  return -1;
}

CPlainString FileFormatName(int code) {
  if (code < FF_UNKNOWN || code > FF_SHP) return CPlainString("");
  return CPlainString(kFileFormats[code]);
}

CPlainString SheetLetteringName(int code) {
  const Named* e = FindCode(kSheetLetterings, std::size(kSheetLetterings), code);
  return CPlainString(e ? e->bulgarian : "");
}

int SheetLetteringFromName(const CPlainString& name) {
  for (const auto& e : kSheetLetterings)
    if (name.View() == e.bulgarian) return e.code;
  return SL_UNKNOWN;
}

int HemisphereFromName(const CPlainString& name) {
  if (name.View() == u8"Северно"_cp || name.View() == "Northern") return HEMI_NORTH;
  return HEMI_SOUTH;
}

CPlainString ZoneFieldLabel(int systemId, int language) {
  const bool zoneNumber =
      systemId == CS_1970 || systemId == CS_ETRS89 || systemId == CS_BGS2005 || systemId == CS_OTHER;
  if (zoneNumber) return CPlainString(IsEnglish(language) ? "Zone number" : u8"Номер на зона"_cp);
  return CPlainString(IsEnglish(language) ? "Base meridian" : u8"Основен меридиан"_cp);
}

// ---- automatic values ----

CPlainString FormatAutoInt(int value, int language) {
  if (value == NO_VALUE) return CPlainString(IsEnglish(language) ? "Auto" : u8"Автоматично"_cp);
  CPlainString s;
  s.Format("%d", value);
  return s;
}

int ParseAutoInt(const CPlainString& text) {
  // "Auto", "Автоматично" and "-999" are all longer than 3 characters.
  if (text.IsEmpty() || text.GetLength() > 3) return NO_VALUE;
  return kx::TextToInt(text.View());
}

// ---- text helpers ----

void LatinToCyrillicLookalikes(CPlainString& text) {
  static constexpr char kLatin[] = "ABCEHKMOPTX";
  static constexpr const char* kCyrillic = u8"АВСЕНКМОРТХ"_cp;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text.GetAt(i);
    const char* hit = c ? std::strchr(kLatin, c) : nullptr;
    if (hit) text.SetAt(i, kCyrillic[hit - kLatin]);
  }
}

double ParseDecimal(const CPlainString& text, bool /*cLocale*/) {
  double value = 0;
  kx::ParseDecimalComma(text.View(), &value);
  return value;
}

CPlainString DecimalCommaToPoint(const CPlainString& text) {
  CPlainString s(text);
  s.Replace(",", ".");
  return s;
}

CPlainString PointToLocaleDecimal(const CPlainString& text) {
  CPlainString s(text);
  s.Replace(".", kx::UserDecimalSeparator());
  return s;
}

int CountDecimals(const CPlainString& text) {
  const int dot = text.Find('.');
  if (dot < 0) return 0;
  // The exponent mark is looked for after the point only, so that the count
  // is never negative.
  int end = text.Find('e', dot + 1);
  if (end < 0) end = text.Find('E', dot + 1);
  if (end < 0) end = text.GetLength();
  return end - dot - 1;
}

bool StartsWithNumber(const CPlainString& text) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const char c = text.GetAt(0);
  if (digit(c)) return true;
  return (c == '+' || c == '-') && digit(text.GetAt(1));
}

// ---- paths ----

namespace {

// Where a path's file name starts (after its last '/' or '\'), and where the
// file name's extension starts: the position of its last '.', or -1 when it
// has none or the '.' starts the file name.
struct PathSplit {
  int separator = -1;  // position of the last separator, -1 when none
  int fileStart = 0;
  int dot = -1;
};

PathSplit SplitPath(const CPlainString& path) {
  PathSplit p;
  const int slash = path.ReverseFind('/');
  const int backslash = path.ReverseFind('\\');
  p.separator = slash > backslash ? slash : backslash;
  p.fileStart = p.separator + 1;
  const int dot = path.ReverseFind('.');
  if (dot > p.fileStart) p.dot = dot;
  return p;
}

}  // namespace

CPlainString ChangeFileExtension(const CPlainString& path, const CPlainString& extension) {
  const PathSplit p = SplitPath(path);
  CPlainString base = p.dot >= 0 ? path.Left(p.dot) : CPlainString(path.c_str());
  return base + "." + extension;
}

CPlainString ExtractPathPart(const CPlainString& path, int code) {
  const PathSplit p = SplitPath(path);
  // A separator at position 0 does not make a folder.
  const bool hasFolder = p.separator > 0;
  const CPlainString whole(path.c_str());
  switch (code) {
    case PP_FOLDER: {
      if (hasFolder) return path.Left(p.separator);
      const int colon = path.ReverseFind(':');
      return colon > 0 ? path.Left(colon) : whole;
    }
    case PP_FILE_NAME:
      return hasFolder ? path.Mid(p.separator + 1) : whole;
    case PP_NAME_WITHOUT_EXTENSION:
      if (p.dot < 0) return whole;
      return hasFolder ? path.Mid(p.fileStart, p.dot - p.fileStart) : path.Left(p.dot);
    case PP_EXTENSION:
      if (p.dot >= 0) return path.Mid(p.dot + 1);
      return hasFolder ? path.Mid(p.fileStart) : CPlainString("");
    case PP_PATH_WITHOUT_EXTENSION:
      return p.dot >= 0 ? path.Left(p.dot) : whole;
    default:
      return CPlainString("");
  }
}
