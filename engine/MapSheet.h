// Map-sheet names (nomenclature): the 1930 system's sheets, the international
// sheets of the 1:1,000,000 map with their subdivisions, and the 1970
// system's square sheets. Scales are MapScale codes, letterings
// SheetLettering values; geographic values are radians.
#pragma once

#include "engine/PlainString.h"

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
