// Which of the program's systems a parsed projection file describes, told
// by its authority code and by its datum, ellipsoid and projection
// parameters, in WKT1 (OGC and ESRI) and WKT2 alike. The name table of
// WktNames comes first; these tell the systems it does not name and refuse
// a file whose name and contents disagree.
#pragma once

#include "engine/MapProjection.h"
#include "engine/Types.h"
#include "prj/ElementPrj.h"

// The program's ids of a horizontal system.
struct PrjIds {
  int system = NO_VALUE;     // CoordSystem
  int coordType = NO_VALUE;  // CoordType
  int zone = NO_VALUE;       // central meridian, UTM zone; -999 none
  int zoneWidth = NO_VALUE;  // ZoneWidth

  bool Known() const { return system != NO_VALUE && coordType != NO_VALUE; }
  bool operator==(const PrjIds&) const = default;
};

// What the datum, ellipsoid and projection of a horizontal record say.
struct PrjParameterMatch {
  bool read = false;     // enough was there to judge; otherwise nothing is said
  unsigned systems = 0;  // bit per CoordSystem the contents fit, all with `ids`' type and zone
  PrjIds ids;            // the pick when the contents name one system, else system -999
  bool wgs84 = false;    // the pick is ETRS89 for a WGS 84 datum or ellipsoid
};

// The horizontal record of a tree: the root, or the horizontal part of a
// compound (COMPD_CS, COMPOUNDCRS). Null when there is none.
const CNodeElementPrj* HorizontalNode(const CNodeElementPrj* root);

// WKT_GEOGCS, WKT_PROJCS or WKT_GEOCCS for a horizontal record of WKT1 or
// WKT2 (GEODCRS by its coordinate system); WKT_CS_NONE otherwise.
int HorizontalNodeKind(const CNodeElementPrj* node);

// The vertical record of a compound (VERT_CS, VERTCRS), or of ESRI's VERTCS
// record after the first root. Null when there is none.
const CNodeElementPrj* VerticalNode(const CNodeElementPrj* root);

// The EPSG code a record carries (AUTHORITY or ID); 0 when none.
int EpsgCodeOfNode(const CNodeElementPrj* node);

// The ids of an EPSG code of a system the program offers; false for any
// other code. WGS 84 geographic (4326) and UTM north (32601 to 32660) give
// ETRS89, with *wgs84 set.
bool IdsOfEpsgCode(int code, PrjIds* ids, bool* wgs84 = nullptr);

// Judges datum, ellipsoid, projection method, parameters and linear unit of
// a horizontal record of the given kind. Tolerances: ellipsoid axis 1 mm,
// inverse flattening 1e-7; angles 1e-8 degrees; lengths 1 mm; scale 1e-9.
PrjParameterMatch MatchParameters(const CNodeElementPrj* node, int kind);

// True when the ids fit what the parameters say (always when they say
// nothing).
bool ParametersAgree(const PrjParameterMatch& match, const PrjIds& ids);

// The projection a horizontal record of the given kind states (method,
// parameters, linear unit), whatever its datum; UNTOLD when it says too
// little to compare.
MapProjection ProjectionOfNode(const CNodeElementPrj* node, int kind);
