// Map-sheet names (nomenclature): the 1930 system's sheets, the international
// sheets of the 1:1,000,000 map with their subdivisions, and the 1970
// system's square sheets. Scales are MapScale codes, letterings
// SheetLettering values; geographic values are radians.
#pragma once

#include "engine/Types.h"
#include "platform/PlainString.h"

// Whether a point lies in the country's geographic box: 40..44°30' N,
// 20..29°30' E for 1950, 41..44°30' N, 20..29° E for every other system with
// an ellipsoid (1942, 1942/83, Bessel and ETRS89 points also need both
// coordinates given, neither 0 nor -9999); the local and other systems are
// always inside. The point is not changed. With own given, the point's
// geographic coordinates go there when the check computed them from the
// point as given (else own->valid is false).
bool IsInsideBulgaria(int system, int coordType, int zoneWidth, int zone, double x, double y, double h,
                      OwnGeographic* own = nullptr);

// Name of the sheet at the scale that holds the point, in the sheet system of
// its coordinate system (1930; international for 1950, 1942, 1942/83 and
// BGS2005; 1970). "-" for a point outside the country, one that cannot be
// transformed, or a system without sheets. The point is not changed.
CPlainString GetMapSheet(int system, int coordType, int zoneWidth, int zone, int scale, double x, double y, double h,
                         int lettering);

// Sheet of the 1930 system; empty outside its row table.
CPlainString MapSheet1930(double latitude, double longitude, int scale, int lettering);

// International sheet; variant 3 inserts dashes. Empty where an index falls
// outside its table.
CPlainString MapSheetInternational(double latitude, double longitude, int scale, int lettering, int variant);

// Sheet of the 1970 system from plane coordinates of zone 3, 5, 7 or 9;
// empty for another zone or a point outside the zone's 10 x 10 sheets.
// Variant 3 inserts dashes.
CPlainString MapSheet1970(int zone, double x, double y, int scale, int variant);

// The Latin subdivision letters of an international name in Cyrillic.
CPlainString CyrillicSheetLetters(CPlainString name);

// A 1970 sheet name with dashes between its parts (kind 2: one-digit zone).
CPlainString DashSheet1970(CPlainString name, int scale, int kind);

// Roman numeral of n; empty for n <= 0.
CPlainString RomanNumeral(int n);
