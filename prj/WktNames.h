// Keywords of WKT coordinate-system descriptions: the kinds of coordinate
// system and the axis directions.
#pragma once

#include "platform/PlainString.h"

// Kind of a description or of its top record.
enum WktCsKind : int {
  WKT_CS_NONE = -1,
  WKT_GEOGCS = 0,
  WKT_PROJCS = 1,
  WKT_GEOCCS = 2,
  WKT_VERT_CS = 3,
  WKT_COMPD_CS = 4,
  WKT_FITTED_CS = 5,  // recognised, no record
  WKT_LOCAL_CS = 6,   // recognised, no record
};

enum WktAxisDirection : int {
  WKT_AXIS_NONE = -1,
  WKT_AXIS_NORTH = 0,
  WKT_AXIS_SOUTH = 1,
  WKT_AXIS_EAST = 2,
  WKT_AXIS_WEST = 3,
  WKT_AXIS_UP = 4,
  WKT_AXIS_DOWN = 5,
  WKT_AXIS_OTHER = 6,
};

enum WktAuthorityKind : int {
  WKT_AUTH_NONE = -1,
  WKT_AUTH_EPSG = 1,
  WKT_AUTH_ESRI = 2,
  WKT_AUTH_OWN = 3,  // the program's own codes, never written
};

// Kind of a keyword such as "PROJCS"; exact comparison, WKT_CS_NONE for any
// other text.
WktCsKind CsKindFromKeyword(const CPlainString& keyword);

// Direction of a keyword such as "NORTH"; exact comparison (a quoted or
// lower-case direction gives WKT_AXIS_NONE).
WktAxisDirection AxisDirectionFromText(const CPlainString& text);

// The keyword of a direction; "" for WKT_AXIS_NONE or any other value.
CPlainString AxisDirectionToText(int direction);

// ---- names of coordinate systems and the program's ids ----

// One row of the table of WKT names that LookupCsName knows.
struct WktNameEntry {
  const char* name;
  int system;     // CoordSystem
  int coordType;  // CoordType
  int zone;       // central meridian, 1970 zone or UTM zone; -999 none
  int zoneWidth;  // ZoneWidth
};

// The 46 names, in the order they are compared.
extern const WktNameEntry WktNameTable[];
extern const int WktNameTableSize;

// The ids of a coordinate-system name, letter case ignored; every output
// -999 when the name is unknown. A name "BG_<system>_<zone>_<width>" (four
// pieces split at '_') gives the system keyword's id, the zone as written and
// width 3 or 6 as ZW_3DEGREE or ZW_6DEGREE (any other width -999); the
// coordinate type stays -999. Returns 0.
int LookupCsName(const CPlainString& name, int* system, int* coordType, int* zone, int* zoneWidth);

// The height system of a vertical name, letter case ignored; -999 when the
// name is unknown. Returns 0.
int LookupHeightName(const CPlainString& name, int* heightSystem);

// The name a description built from ids carries: the underscore form in
// flavour 1 (ESRI), the spelled-out form in every other flavour; "" for a
// combination the table does not hold. Geographic and geocentric
// descriptions carry the geographic name of their system.
CPlainString SystemToWktName(int flavour, int coordType, int system, int zoneWidth, int zone);
