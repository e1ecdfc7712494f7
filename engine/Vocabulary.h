// The names of the engine's enumerations in English and Bulgarian, their
// parse functions, and the small number and path text helpers that the file
// formats and dialogs share.
//
// A language flag of 1 selects English, any other value Bulgarian. Every text
// is code page 1251. Parse functions compare the whole text exactly.
#pragma once

#include "engine/Types.h"
#include "platform/PlainString.h"

constexpr int LANG_ENGLISH = 1;
constexpr int LANG_BULGARIAN = 0;

// ---- coordinate systems ----

// Language-neutral keyword used in files ("1930", "1942/83", "BGSLAMBERT",
// "UNKNOWN" for -999); "" for an id outside the table.
CPlainString CoordSystemKeyword(int id);
// Id of a keyword; "UNKNOWN" gives -999, any other text -1.
int CoordSystemFromKeyword(const CPlainString& keyword);
CPlainString CoordSystemLongName(int id, int language);
// Id of a long name in either language; 9 (OTHER) when nothing matches.
int CoordSystemFromLongName(const CPlainString& name);
// Ellipsoid name of the system with this long name, in the name's language;
// "Other" when the name is not a known system.
CPlainString EllipsoidOfCoordSystem(const CPlainString& longName);

// ---- ellipsoids ----

CPlainString EllipsoidName(int code, int language);
// 9 (other) when nothing matches.
int EllipsoidCodeFromName(const CPlainString& name);
// "Heyford 1919", "Krasovsky 1942" and "Bessel" given in either language, in
// the requested one; any other text unchanged.
CPlainString TranslateEllipsoidName(const CPlainString& name, int language);

// ---- coordinate types, zone widths, height systems ----

// "Undefined" for a code outside the table.
CPlainString CoordTypeName(int code, int language);
// "unknown" for any width but 3 and 6 degrees.
CPlainString ZoneWidthName(int code, int language);
CPlainString HeightSystemName(int code, int language);
// -1 when nothing matches.
int HeightSystemFromName(const CPlainString& name);

// ---- angle formats ----

// Fills the two tables of angle-format names; AngleFormatName does it on
// first use as well.
void InitAngleFormatNames();
// Names of codes 0 to 7; "" for any other code.
CPlainString AngleFormatName(int code, int language);
// Codes 1 to 7 are tried in order and the last match wins; 0 when none does.
int AngleFormatFromName(const CPlainString& name);

// ---- map scales, file formats, sheet lettering, hemisphere ----

CPlainString MapScaleName(int code);
// -1 when nothing matches.
int MapScaleFromName(const CPlainString& name);
CPlainString FileFormatName(int code);
// Bulgarian names only.
CPlainString SheetLetteringName(int code);
// -999 when nothing matches.
int SheetLetteringFromName(const CPlainString& name);
// "Северно" or "Northern" give 0 (northern), anything else 1 (southern).
int HemisphereFromName(const CPlainString& name);

// "Zone number" for the systems whose zone is a number (1970, ETRS89,
// BGS2005, OTHER), "Base meridian" for the others.
CPlainString ZoneFieldLabel(int systemId, int language);

// ---- automatic values ----

// The decimal text of the value; "Auto" / "Автоматично" for -999.
CPlainString FormatAutoInt(int value, int language);
// The decimal integer at the start of the text (0 when there is none); an
// empty text or one longer than 3 characters gives -999.
int ParseAutoInt(const CPlainString& text);

// ---- text helpers ----

// Replaces the Latin capitals that look like Cyrillic ones (A B C E H K M O P
// T X) by those Cyrillic capitals, in place.
void LatinToCyrillicLookalikes(CPlainString& text);

// The number at the start of the text, a decimal comma read as a point; 0
// when the text does not start with a number ("nan" and "inf" are none).
// Never depends on the process locale; the flag is kept for callers that
// asked for the "C" locale and changes nothing. Allocates only for texts of
// more than 256 characters.
double ParseDecimal(const CPlainString& text, bool cLocale);
CPlainString DecimalCommaToPoint(const CPlainString& text);
// Every "." replaced by the user's decimal separator.
CPlainString PointToLocaleDecimal(const CPlainString& text);
// Characters between the first "." and the exponent mark (or the end); 0
// without a ".".
int CountDecimals(const CPlainString& text);
// A digit, or "+" / "-" followed by a digit, at the start.
bool StartsWithNumber(const CPlainString& text);

// ---- paths ('/' and '\' both separate folders) ----

// The path with the extension of its file name (from the file name's last
// ".", unless that "." starts the file name) replaced by "." and `extension`.
CPlainString ChangeFileExtension(const CPlainString& path, const CPlainString& extension);

enum PathPart : int {
  PP_FOLDER = 1,
  PP_FILE_NAME = 2,
  PP_NAME_WITHOUT_EXTENSION = 3,
  PP_EXTENSION = 4,
  PP_PATH_WITHOUT_EXTENSION = 5,
};
// One part of a path; "" for any other code.
CPlainString ExtractPathPart(const CPlainString& path, int code);
