// Keywords of WKT coordinate-system descriptions: the kinds of coordinate
// system and the axis directions.
#pragma once

#include "engine/PlainString.h"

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
