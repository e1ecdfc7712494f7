#include "engine/MapSheet.h"

#include <cmath>
#include <cstring>

#include "engine/Angles.h"
#include "engine/CoordinateTypes.h"
#include "engine/TransformPoint.h"
#include "engine/Types.h"
#include "engine/Zones1970.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Letters of the 30-minute latitude bands of the 1930 sheets, from 1.
const char* const kRows1930 = u8"АБВГДЕЖЗИКЛМНОПРСТУФХ"_cp;
// Quarters (0-3), quarters of a 1:50,000 sheet (4-7), ninths of a 1:5,000 sheet (4-12).
constexpr char kSubdivisionLetters[] = "ABWGabwgdejzi";
constexpr int kSubdivisionCount = sizeof kSubdivisionLetters - 1;

const char* const kLatinToCyrillic[][2] = {
    {"A", u8"А"_cp}, {"B", u8"Б"_cp}, {"W", u8"В"_cp}, {"G", u8"Г"_cp}, {"a", u8"а"_cp},
    {"b", u8"б"_cp}, {"w", u8"в"_cp}, {"g", u8"г"_cp}, {"d", u8"д"_cp}, {"e", u8"е"_cp},
    {"j", u8"ж"_cp}, {"z", u8"з"_cp}, {"i", u8"и"_cp},
};

// Parts of a 1970 sheet: 0-3 the capitals, 10-13 the small letters.
const char* Quarter1970(int index) {
  static const char* const kCapitals[] = {u8"А"_cp, u8"Б"_cp, u8"В"_cp, u8"Г"_cp};
  static const char* const kSmall[] = {u8"а"_cp, u8"б"_cp, u8"в"_cp, u8"г"_cp};
  if (index >= 0 && index <= 3) return kCapitals[index];
  if (index >= 10 && index <= 13) return kSmall[index - 10];
  return "";
}

struct Origin1970 {
  int zone;
  double north, east;
};
constexpr Origin1970 kOrigins1970[] = {
    {3, 4880000, 8380000}, {5, 4740000, 9380000}, {7, 4860000, 9400000}, {9, 4720000, 8360000}};

// Whole part of a value that is known to be small.
int T(double v) { return static_cast<int>(std::trunc(v)); }

// Geographic values whose indexes all stay far inside the int range.
bool Usable(double degrees) { return std::isfinite(degrees) && std::fabs(degrees) < 1000; }

CPlainString Fmt(const char* format, int value) {
  CPlainString s;
  s.Format(format, value);
  return s;
}

CPlainString Letter(int index, bool dashed) {
  if (index < 0 || index >= kSubdivisionCount) return CPlainString();
  CPlainString s;
  s.Format(dashed ? "-%c" : "%c", kSubdivisionLetters[index]);
  return s;
}

}  // namespace

CPlainString RomanNumeral(int n) {
  CPlainString s;
  if (n <= 0) return s;
  for (int i = 0; i < n / 10; ++i) s.AppendChar('X');
  const int rest = n % 10;
  if (rest == 9) {
    s.Append("IX");
  } else if (rest == 4) {
    s.Append("IV");
  } else {
    if (rest >= 5) s.AppendChar('V');
    for (int i = 0; i < rest % 5; ++i) s.AppendChar('I');
  }
  return s;
}

CPlainString CyrillicSheetLetters(CPlainString name) {
  for (int i = 0; i < name.GetLength(); ++i) {
    const char c = name.GetAt(i);
    for (const auto& pair : kLatinToCyrillic)
      if (pair[0][0] == c) {
        name.SetAt(i, pair[1][0]);
        break;
      }
  }
  return name;
}

CPlainString MapSheet1930(double latitude, double longitude, int scale, int lettering) {
  const double b = latitude * 180 / kPi;
  const double l = longitude * 180 / kPi;
  if (!Usable(b) || !Usable(l)) return CPlainString();
  const double m = (l - 19) * -60;    // minutes west of 19E
  const double f = (49.25 - b) * 60;  // minutes south of 49 15'N
  const double g = f / 30 + 0.5;
  const int h = T(g);
  const int rowCount = static_cast<int>(std::strlen(kRows1930));
  if (h < 1 || h > rowCount) return CPlainString();
  const bool dashed = lettering == SL_CYRILLIC_DASHES;

  CPlainString name;
  name.Format(dashed ? "%c-%.2d" : "%c%.2d", kRows1930[h - 1], 21 - T(m / 30));
  if (scale == MS_100000) return name;
  const int k = g - h < 0.5 ? 1 - T(m / 15) : 51 - T(m / 15);
  CPlainString part;
  part.Format(dashed ? "-%.2d%.2d" : "%.2d%.2d", h - 3, k);
  name.Append(part);
  if (scale == MS_50000) return name;
  part.Format(dashed ? "-%.2d%.2d" : "%.2d%.2d", T(f / 7.5), T((l - 17.75) * 60 / 7.5));
  name.Append(part);
  return name;
}

CPlainString MapSheetInternational(double latitude, double longitude, int scale, int lettering, int variant) {
  const double b = std::fabs(latitude * 180 / kPi);
  const double l = longitude * 180 / kPi;
  if (!Usable(b) || !Usable(l) || b > 90) return CPlainString();
  const bool dashed = variant == 3;

  // 1:1,000,000: row letter and column.
  CPlainString name;
  name.Format("%c", 'A' + T(b) / 4);
  int column = T((T(l) + 6) / 6.0 + 30);
  if (column > 60) column -= 60;
  if (column < 10) name.Append("0");
  name.Append(Fmt(dashed ? "-%d" : "%d", column));
  if (scale == MS_1000000) return name;

  // Row indexes count southwards from a northern edge, column indexes
  // eastwards from a western edge; the divisors are the doubles of 1/k.
  const double n = 4 * (T(b) / 4) + 4;
  const double w = 6 * T(l / 6);
  bool fine = true;
  auto finish = [&](CPlainString& s) -> CPlainString {
    if (!fine) return CPlainString();
    if (lettering == SL_CYRILLIC && scale != MS_200000) return CyrillicSheetLetters(s);
    return s;
  };

  if (scale == MS_500000) {
    const CPlainString letter = Letter(T((l - w) / 3) + 2 * T((n - b) / 2), dashed);
    fine = !letter.IsEmpty();
    name.Append(letter);
    return finish(name);
  }
  if (scale == MS_200000) {
    CPlainString roman = RomanNumeral(6 * T((n - b) / (2.0 / 3)) + T(l - w) + 1);
    fine = !roman.IsEmpty();
    if (dashed) name.Append("-");
    name.Append(roman);
    return finish(name);
  }

  // 1:100,000.
  const int r = T((n - b) / (1.0 / 3));
  const int q = T((l - w) * 2);
  name.Append(Fmt(dashed ? "-%03d" : "%03d", 12 * r + q + 1));
  if (scale == MS_100000) return finish(name);
  const double n1 = n - r * (1.0 / 3);
  const double w1 = w + q * 0.5;

  if (scale == MS_5000 || scale == MS_500 || scale == MS_1000 || scale == MS_2000) {
    const int r5 = T((n1 - b) / (1.0 / 48));
    const int q5 = T((l - w1) * 32);
    name.Append(Fmt(dashed ? "-(%03d)" : "%03d", 16 * r5 + q5 + 1));
    if (scale == MS_5000) return finish(name);
    const double n5 = n1 - r5 * (1.0 / 48);
    const double w5 = w1 + q5 * 0.03125;
    if (scale == MS_2000) {
      const CPlainString letter = Letter(3 * T((n5 - b) / (1.0 / 144)) + T((l - w5) / (1.0 / 96)) + 4, dashed);
      fine = !letter.IsEmpty();
      name.Append(letter);
      return finish(name);
    }
    const int r6 = T((n5 - b) / (1.0 / 240));
    const int q6 = T((l - w5) / 0.00625);
    const CPlainString roman = RomanNumeral(5 * r6 + q6 + 1);
    fine = !roman.IsEmpty();
    if (dashed) name.Append("-");
    name.Append(roman);
    if (scale == MS_1000) return finish(name);
    const double n6 = n5 - r6 * (1.0 / 240);
    const double w6 = w5 + q6 * 0.00625;
    name.Append(Fmt(dashed ? "-%d" : "%d", 2 * T((n6 - b) / (1.0 / 480)) + T((l - w6) / 0.003125) + 1));
    return finish(name);
  }

  // 1:50,000.
  const int q2 = T((l - w1) * 4);
  const int r2 = T((n1 - b) / (1.0 / 6));
  CPlainString letter = Letter((1 + q2) + 2 * r2 - 1, dashed);
  fine = !letter.IsEmpty();
  name.Append(letter);
  if (scale == MS_50000) return finish(name);
  const double n2 = n1 - r2 * (1.0 / 6);
  const double w2 = w1 + q2 * 0.25;
  // 1:25,000.
  const int q3 = T((l - w2) * 8);
  const int r3 = T((n2 - b) / (1.0 / 12));
  letter = Letter((1 + q3) + 2 * r3 + 3, dashed);
  fine = fine && !letter.IsEmpty();
  name.Append(letter);
  if (scale == MS_25000) return finish(name);
  const double n3 = n2 - r3 * (1.0 / 12);
  const double w3 = w2 + q3 * 0.125;
  // 1:10,000.
  const int q4 = T((l - w3) * 16);
  const int r4 = T((n3 - b) / (1.0 / 24));
  name.Append(Fmt(dashed ? "-%d" : "%d", (1 + q4) + 2 * r4));
  if (scale == MS_10000) return finish(name);
  const double n4 = n3 - r4 * (1.0 / 24);
  const double w4 = w3 + q4 * 0.0625;
  // The 25 parts of a 1:10,000 sheet (old 1:2,000; also given for 1:250,000).
  const CPlainString roman = RomanNumeral(5 * T((n4 - b) / (1.0 / 120)) + T((l - w4) / 0.0125) + 1);
  fine = fine && !roman.IsEmpty();
  if (dashed) name.Append("-");
  name.Append(roman);
  return finish(name);
}

CPlainString MapSheet1970(int zone, double x, double y, int scale, int variant) {
  const Origin1970* origin = nullptr;
  for (const Origin1970& o : kOrigins1970)
    if (o.zone == zone) origin = &o;
  if (!origin || !std::isfinite(x) || !std::isfinite(y)) return CPlainString();

  // The 40 km sheets: 10 rows southwards and 10 columns eastwards of the origin.
  const double lRow = (origin->north - x) / 40000;
  const double mColumn = (y - origin->east) / 40000;
  if (!(lRow >= 0 && lRow < 10 && mColumn >= 0 && mColumn < 10)) return CPlainString();
  const int l = static_cast<int>(lRow), m = static_cast<int>(mColumn);
  const int number = 10 * l + m + 1;
  CPlainString name = Fmt("K%d", zone);
  if (number < 10) name.Append("0");
  name.Append(Fmt("%d", number));

  if (scale != MS_100000) {
    const double n = origin->north - 40000.0 * l;
    const double e = origin->east + 40000.0 * m;
    if (scale == MS_5000 || scale == MS_1000) {
      const int w = T((n - x) / 2500);
      const int v = T((y - e) / 2500);
      const int sheet = 16 * w + v + 1;
      if (sheet > 256 || sheet < 1) return CPlainString();
      name.Append(Fmt("%03d", sheet));
      if (scale == MS_1000)
        name.Append(RomanNumeral(5 * T((n - 2500.0 * w - x) / 500) + T((y - e - 2500.0 * v) / 500) + 1));
    } else {
      const int w = T((n - x) / 20000);
      const int v = T((y - e) / 20000);
      name.Append(Quarter1970(v + 2 * w));
      if (scale != MS_50000) {
        const double n1 = n - 20000.0 * w, e1 = e + 20000.0 * v;
        const int r2 = T((n1 - x) / 10000);
        const int c2 = T((y - e1) / 10000);
        name.Append(Quarter1970(c2 + 2 * r2 + 10));
        if (scale != MS_25000) {
          const double n2 = n1 - 10000.0 * r2, e2 = e1 + 10000.0 * c2;
          const int c3 = T((y - e2) / 5000);
          const int r3 = T((n2 - x) / 5000);
          name.Append(Fmt("%d", c3 + 2 * r3 + 1));
          if (scale != MS_10000)
            name.Append(RomanNumeral(5 * T((n2 - 5000.0 * r3 - x) / 1000) + T((y - e2 - 5000.0 * c3) / 1000) + 1));
        }
      }
    }
  }
  if (variant == 3) return DashSheet1970(name, scale, 2);
  return name;
}

CPlainString DashSheet1970(CPlainString name, int scale, int kind) {
  const bool two = kind == 2;
  CPlainString out = name.Left(1);
  out.Append("-");
  out.Append(two ? name.Mid(1, 1) : name.Mid(1, 2));
  if (scale == MS_1000000) return out;
  if (scale == MS_200000 || scale == MS_500000) {
    out.Append("-");
    out.Append(name.Mid(3));
    return out;
  }
  out.Append("-");
  out.Append(two ? name.Mid(2, 2) : name.Mid(3, 3));
  if (scale == MS_100000) return out;
  if (scale == MS_5000) {
    out.Append("-");
    out.Append(two ? name.Mid(4, 3) : name.Mid(6, 3));
    return out;
  }
  const int first = two ? 4 : 6;
  const int count = scale == MS_50000 ? 1 : scale == MS_25000 ? 2 : 3;
  for (int i = 0; i < count; ++i) {
    out.Append("-");
    out.Append(name.Mid(first + i, 1));
  }
  return out;
}

namespace {

// The point's geographic coordinates in its own system; false when the
// conversion fails or gives no finite position. With own given, they are
// kept there for the route.
bool ToOwnGeographic(int system, int coordType, int zoneWidth, int zone, double* x, double* y, double* h,
                     OwnGeographic* own = nullptr) {
  Location at{.system = system, .type = coordType, .zoneWidth = zoneWidth, .zone = zone};
  const Location from = at;
  const double x0 = *x, y0 = *y, h0 = *h;
  if (ConvertCoordinateType(&at, {.type = CT_BL}, x, y, h) != STEP_DONE) return false;
  if (!std::isfinite(*x) || !std::isfinite(*y)) return false;
  if (own) *own = {.valid = true, .from = from, .x = x0, .y = y0, .h = h0, .lat = *x, .lon = *y, .height = *h};
  return true;
}

}  // namespace

bool IsInsideBulgaria(int system, int coordType, int zoneWidth, int zone, double x, double y, double h,
                      OwnGeographic* own) {
  if (own) own->valid = false;
  const double givenX = x, givenY = y;
  switch (system) {
    case CS_1950:
    case CS_1930:
    case CS_BGS2005:
    case CS_BGSLAMBERT:
      // The cadastral system's plane is its Lambert plane.
      if (system == CS_BGSLAMBERT && coordType == CT_XY) coordType = CT_CAD;
      if (!ToOwnGeographic(system, coordType, zoneWidth, zone, &x, &y, &h, own)) return false;
      break;
    case CS_1970:
      if (!std::isfinite(x) || !std::isfinite(y)) return false;
      if (Convert1970Zone(kZone1970Inverse, zone, &x, &y) != PR_DONE) return false;
      if (!std::isfinite(x) || !std::isfinite(y)) return false;
      break;
    case CS_SOFIA:
      // Plane coordinates only.
      if (coordType != CT_XY) return false;
      x += 4680000;
      y += 8400000;
      if (!ToOwnGeographic(system, coordType, zoneWidth, zone, &x, &y, &h)) return false;
      break;
    case CS_1942:
    case CS_1942_83:
    case CS_BESSEL:
    case CS_ETRS89:
      // Coordinates given, and inside the country's box like BGS2005: a point
      // abroad would run through parameters made for the country.
      if (givenX == 0 || givenX == -9999 || givenY == 0 || givenY == -9999) return false;
      if (!ToOwnGeographic(system, coordType, zoneWidth, zone, &x, &y, &h, own)) return false;
      break;
    default:
      return true;
  }
  // The limits in radians, converted once.
  static const double kNorth = AngleToRadians(443000, AF_DMS_SYMBOLS);
  static const double kSouth = AngleToRadians(410000, AF_DMS_SYMBOLS);
  static const double kSouth1950 = AngleToRadians(400000, AF_DMS_SYMBOLS);
  static const double kWest = AngleToRadians(200000, AF_DMS_SYMBOLS);
  static const double kEast = AngleToRadians(290000, AF_DMS_SYMBOLS);
  static const double kEast1950 = AngleToRadians(293000, AF_DMS_SYMBOLS);
  const bool system1950 = system == CS_1950;
  if (x > kNorth) return false;
  if (x < (system1950 ? kSouth1950 : kSouth)) return false;
  if (y < kWest) return false;
  if (y > (system1950 ? kEast1950 : kEast)) return false;
  return true;
}

CPlainString GetMapSheet(int system, int coordType, int zoneWidth, int zone, int scale, double x, double y, double h,
                         int lettering) {
  const CPlainString none("-");
  OwnGeographic own;
  if (!IsInsideBulgaria(system, coordType, zoneWidth, zone, x, y, h, &own)) return none;
  auto geographic = [&]() {
    Location target{.system = system, .type = CT_BL};
    return TransformPoint({.system = system, .type = coordType, .zoneWidth = zoneWidth, .zone = zone}, &target, &x, &y,
                          &h, false, &own) == PR_DONE;
  };
  switch (system) {
    case CS_1930:
      return geographic() ? MapSheet1930(x, y, scale, lettering) : none;
    case CS_1950:
    case CS_1942:
    case CS_1942_83:
      return geographic() ? MapSheetInternational(x, y, scale, lettering, 1) : none;
    case CS_BGS2005:
      return geographic() ? MapSheetInternational(x, y, scale, lettering, 4) : none;
    case CS_1970:
      return MapSheet1970(zone, x, y, scale, 2);
    default:
      return none;
  }
}
