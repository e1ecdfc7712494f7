// The model of one coordinate reference system as WKT describes it: a top
// record (geographic, projected, geocentric, vertical or compound) with its
// nested records. Every record owns its sub-records; a sub-record that is
// absent (null) counts as missing. Each record's set flag tells a writer
// whether to write it.
#pragma once

#include <memory>
#include <vector>

#include "engine/PlainString.h"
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
  int flavour = -1;  // WKT flavour, -1 none
  CPlainString version;        // written bare
  CPlainString quotedVersion;  // written in quotes
  CPlainString citation;
  CPlainString uri;

  WktAuthority() = default;
  explicit WktAuthority(int wktFlavour) : flavour(wktFlavour) {}
  // Stores kind and code and sets the flag in flavours 0, 1 and 2 only.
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
};

struct WktDatum {
  CPlainString name;
  std::unique_ptr<WktSpheroid> spheroid;
  std::unique_ptr<WktToWgs84> toWgs84;
  std::unique_ptr<WktAuthority> authority;
  bool isSet = false;

  void Clear();
  void FromNode(const CNodeElementPrj* node);
};

struct WktPrimem {
  CPlainString name;
  double longitude = 0;  // degrees
  std::unique_ptr<WktAuthority> authority;
  bool isSet = false;

  void Clear();
  void FromNode(const CNodeElementPrj* node);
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
};

struct WktProjection {
  CPlainString name;
  std::unique_ptr<WktAuthority> authority;
  bool isSet = false;

  void Clear();
  void FromNode(const CNodeElementPrj* node);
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
  int kind = WKT_CS_NONE;  // WktCsKind
  std::unique_ptr<WktAuthority> authority;  // top-level authority
  bool built = false;
};
