// The model of one coordinate reference system as WKT describes it: a top
// record (geographic, projected, geocentric, vertical or compound) with its
// nested records. Every record owns its sub-records; a sub-record that is
// absent (null) counts as missing. Each record's set flag tells a writer
// whether to write it.
#pragma once

#include <memory>
#include <vector>

#include "platform/PlainString.h"
#include "prj/WktNames.h"

class CNodeElementPrj;

// Decimals taken from a file are clamped to this range before they format.
constexpr int kWktMaxDecimals = 22;
inline int ClampWktDecimals(int decimals) {
  return decimals < 0 ? 0 : (decimals > kWktMaxDecimals ? kWktMaxDecimals : decimals);
}

struct WktAuthority {
  int kind = WKT_AUTH_NONE;  // WktAuthorityKind
  int code = 0;
  CPlainString authorityName;
  CPlainString codeText;
  bool isSet = false;
  int flavour = -1;            // WKT flavour, -1 none
  CPlainString version;        // written bare
  CPlainString quotedVersion;  // written in quotes
  CPlainString citation;
  CPlainString uri;

  WktAuthority() = default;
  explicit WktAuthority(int wktFlavour) : flavour(wktFlavour) {}
  // Stores kind and code and sets the flag in flavours 0, 1 and 2; in
  // flavour 3 only EPSG and ESRI codes, with their name and code texts (an
  // ID item).
  void Set(int authorityKind, int authorityCode);
  void Clear();
  // AUTHORITY["EPSG","4258"]: kind by the name, the code with its quotes
  // removed; stored directly, with flavour -1, and set.
  void FromNode(const CNodeElementPrj* node);
};

struct WktAxis {
  CPlainString name;
  int direction = WKT_AXIS_NONE;  // WktAxisDirection
  bool isSet = false;

  void Set(const CPlainString& axisName, int axisDirection);
  void Clear();
  void FromNode(const CNodeElementPrj* node);
};

struct WktAxes {
  std::unique_ptr<WktAxis> first;
  std::unique_ptr<WktAxis> second;
  bool isSet = false;

  void Clear();
  // Fills the first empty slot of the pair; a third axis is ignored.
  void AddFromNode(const CNodeElementPrj* node);
  // Geographic: "Lat" and "Long", not set (never written). Systems 0 to 8
  // otherwise: "E"/"N" (ETRS89, BGS2005 UTM) or "Y"/"X", EAST then NORTH.
  void BuildFromSystem(int system, int coordType);
};

struct WktToWgs84 {
  double values[7] = {0, 0, 0, 0, 0, 0, 0};  // dx dy dz rx ry rz scale
  bool isSet = false;

  void Clear();
  // The node's name is the first number, its attributes the others; set
  // only when there are exactly seven.
  void FromNode(const CNodeElementPrj* node);
};

struct WktSpheroid {
  CPlainString name;
  double semiMajorAxis = 0;  // metres
  double inverseFlattening = 0;
  std::unique_ptr<WktAuthority> authority;
  bool isSet = false;

  void Clear();
  void FromNode(const CNodeElementPrj* node);
  // The ellipsoid of a system 0 to 8; unset for any other.
  void BuildFromSystem(int flavour, int system);
};

struct WktDatum {
  CPlainString name;
  std::unique_ptr<WktSpheroid> spheroid;
  std::unique_ptr<WktToWgs84> toWgs84;
  std::unique_ptr<WktAuthority> authority;
  bool isSet = false;

  void Clear();
  void FromNode(const CNodeElementPrj* node);
  // The datum of a system 0 to 8 (TOWGS84 present, never set); unset for
  // any other.
  void BuildFromSystem(int flavour, int system);
};

struct WktPrimem {
  CPlainString name;
  double longitude = 0;  // degrees
  std::unique_ptr<WktAuthority> authority;
  bool isSet = false;

  void Clear();
  void FromNode(const CNodeElementPrj* node);
  void BuildGreenwich(int flavour);
};

struct WktUnit {
  CPlainString name;
  double factor = 0;  // metres or radians per unit
  int decimals = 0;   // digits after the point when the factor is written
  std::unique_ptr<WktAuthority> authority;
  bool isSet = false;
  int flavour = -1;  // WKT flavour the unit was built for

  void Clear();
  void FromNode(const CNodeElementPrj* node);
  // Angular for coordinate type 1 (by the angle format), metres otherwise.
  void BuildFromSystem(int flavour, int coordType, int angleFormat);
};

struct WktProjection {
  CPlainString name;
  std::unique_ptr<WktAuthority> authority;
  bool isSet = false;

  void Clear();
  void FromNode(const CNodeElementPrj* node);
  void BuildFromSystem(int system, int coordType);
};

struct WktParameter {
  CPlainString name;
  double value = 0;
  int decimals = 0;  // digits after the point when the value is written

  // The value and its decimal count as written (clamped to 0..22).
  void FromNode(const CNodeElementPrj* node);
};

struct WktParameterList {
  std::vector<WktParameter> parameters;
  bool isSet = false;

  void Clear();
  void BuildFromSystem(int system, int coordType, int zoneWidth, int zone);
  // Transverse Mercator: False_Easting, False_Northing, Central_Meridian,
  // Scale_Factor, Latitude_Of_Origin.
  void AddTransverseMercator(int system, int zoneWidth, int zone);
  // Lambert with two standard parallels: the cadastral BGS2005 values for
  // system 8, the 1970 zone's values for any other system.
  void AddLambert(int system, int zone);
  void Add(const char* name, double value, int decimals);
};

struct WktGeogCs {
  CPlainString name;
  std::unique_ptr<WktDatum> datum;
  std::unique_ptr<WktPrimem> primem;
  std::unique_ptr<WktUnit> unit;
  std::unique_ptr<WktAxes> axes;
  std::unique_ptr<WktAuthority> authority;
  bool isSet = false;
  int system = 0;  // CoordSystem; only the builders from system ids set it

  void Clear();
  void FromNode(const CNodeElementPrj* node);
  void BuildFromSystem(int flavour, int system, int angleFormat);
};

struct WktGeocCs {
  CPlainString name;
  std::unique_ptr<WktDatum> datum;
  std::unique_ptr<WktPrimem> primem;
  std::unique_ptr<WktUnit> unit;
  std::unique_ptr<WktAxis> axis1;
  std::unique_ptr<WktAxis> axis2;
  std::unique_ptr<WktAxis> axis3;
  std::unique_ptr<WktAuthority> authority;
  bool isSet = false;
  int system = -999;

  void Clear();
  void FromNode(const CNodeElementPrj* node);
  // Written only for ETRS89 and BGS2005; unset for every other system.
  void BuildFromSystem(int flavour, int system, int angleFormat);
};

struct WktProjCs {
  CPlainString name;
  std::unique_ptr<WktGeogCs> geogCs;
  std::unique_ptr<WktProjection> projection;
  std::unique_ptr<WktParameterList> parameters;
  std::unique_ptr<WktUnit> unit;
  std::unique_ptr<WktAxes> axes;
  std::unique_ptr<WktAuthority> authority;
  bool isSet = false;
  // Program ids; only the builders from system ids set them.
  int system = -999;
  int coordType = -999;
  int zoneWidth = -999;
  int zone = -999;
  int angleFormat = -1;

  void Clear();
  void FromNode(const CNodeElementPrj* node);
  void BuildFromSystem(int flavour, int system, int coordType, int zoneWidth, int zone, int angleFormat);
};

struct WktVertDatum {
  CPlainString name;
  int datumType = -1;
  std::unique_ptr<WktAuthority> authority;
  bool isSet = false;

  void Clear();
  void FromNode(const CNodeElementPrj* node);
};

struct WktVertCs {
  CPlainString name;
  std::unique_ptr<WktVertDatum> vertDatum;
  std::unique_ptr<WktUnit> unit;
  std::unique_ptr<WktAxis> axis;
  std::unique_ptr<WktAuthority> authority;
  bool isSet = false;

  void Clear();
  void FromNode(const CNodeElementPrj* node);
};

struct WktCompdCs {
  CPlainString name;
  // The horizontal record: the one that horizontalKind names.
  std::unique_ptr<WktGeogCs> geogCs;  // horizontalKind 0
  std::unique_ptr<WktProjCs> projCs;  // horizontalKind 1
  std::unique_ptr<WktGeocCs> geocCs;  // horizontalKind 2
  std::unique_ptr<WktVertCs> vertCs;
  int horizontalKind = -1;
  std::unique_ptr<WktAuthority> authority;
  bool anyPart = false;
  bool vertical = false;
  bool horizontal = false;

  void Clear();
  // The first GEOGCS, PROJCS or GEOCCS child is the horizontal record; only
  // after it are VERT_CS and AUTHORITY children read.
  void FromNode(const CNodeElementPrj* node);
  // Name of the horizontal record, "" when there is none.
  CPlainString HorizontalName() const;
};

class CrsDescription {
 public:
  CrsDescription() = default;
  CrsDescription(const CrsDescription&) = delete;
  CrsDescription& operator=(const CrsDescription&) = delete;
  CrsDescription(CrsDescription&&) = default;
  CrsDescription& operator=(CrsDescription&&) = default;

  // Frees every record and returns to the cleared state (no record, kind -1).
  void Clear();
  // Replaces the contents with the description of the root node (null: an
  // empty description). Kinds FITTED_CS and LOCAL_CS, and unknown keywords,
  // give no record and leave built off.
  void BuildFromTree(const CNodeElementPrj* root);
  // Name of the top record, "" when there is none.
  CPlainString GetTopName() const;
  // Replaces the contents with the description of the program's ids in a
  // WKT flavour (0 OGC_rev1, 1 ESRI, 2 OGC_rev2, 3 OGC_19162): geographic
  // for coordinate type 1, geocentric for 2, projected otherwise. Systems
  // above 8 give records that write as nothing. Returns 0.
  int BuildFromSystem(int flavour, int system, int coordType, int zoneWidth, int zone, int angleFormat);

  // The top record of the description's kind, null otherwise.
  WktGeogCs* GeogCs() const { return kind == WKT_GEOGCS ? geogCs.get() : nullptr; }
  WktProjCs* ProjCs() const { return kind == WKT_PROJCS ? projCs.get() : nullptr; }
  WktGeocCs* GeocCs() const { return kind == WKT_GEOCCS ? geocCs.get() : nullptr; }
  WktVertCs* VertCs() const { return kind == WKT_VERT_CS ? vertCs.get() : nullptr; }
  WktCompdCs* CompdCs() const { return kind == WKT_COMPD_CS ? compdCs.get() : nullptr; }

  // The top record: only the member of the kind is held.
  std::unique_ptr<WktGeogCs> geogCs;
  std::unique_ptr<WktProjCs> projCs;
  std::unique_ptr<WktGeocCs> geocCs;
  std::unique_ptr<WktVertCs> vertCs;
  std::unique_ptr<WktCompdCs> compdCs;
  int kind = WKT_CS_NONE;                   // WktCsKind
  std::unique_ptr<WktAuthority> authority;  // top-level authority
  bool built = false;
};
