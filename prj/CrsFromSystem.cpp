// Descriptions assembled from the program's ids: fixed tables of datums,
// ellipsoids, projection parameters, axes, units and authority codes.
#include <memory>

#include "engine/CoordinateTypes.h"
#include "engine/Types.h"
#include "prj/CrsDescription.h"

namespace {

constexpr int kOwnAuthorityCode = 900950;
constexpr double kDegree = 0.017453292519943295;  // pi / 180

bool IsNational(int system) { return system >= CS_1930 && system <= CS_BGS2005; }

// Authority kind of the items that name ESRI in flavour 1 and EPSG otherwise.
int EsriOrEpsg(int flavour) { return flavour == 1 ? WKT_AUTH_ESRI : WKT_AUTH_EPSG; }

// Stores kind and code without setting the flag: such an authority is never
// written.
std::unique_ptr<WktAuthority> RecordedAuthority(int flavour, int kind, int code) {
  auto authority = std::make_unique<WktAuthority>(flavour);
  authority->kind = kind;
  authority->code = code;
  return authority;
}

// An ellipsoid or datum as WKT names it: its ESRI name (flavour 1) and its
// name in the other flavours, its code, and for an ellipsoid its axis and
// inverse flattening.
struct NamedRecord {
  const char* esriName;
  const char* name;
  int code;
  double semiMajorAxis = 0;  // metres
  double inverseFlattening = 0;

  const char* Name(int flavour) const { return flavour == 1 ? esriName : name; }
};

// The ellipsoid of a system 0 to 8; null for any other.
const NamedRecord* SpheroidOfSystem(int system) {
  static constexpr NamedRecord kInternational{"International_1924", "International 1924", 7022, 6378388.0, 297.0};
  static constexpr NamedRecord kKrassowsky{"Krasovsky_1940", "Krassowsky 1940", 7024, 6378245.0, 298.3};
  static constexpr NamedRecord kBessel{"Bessel_1841", "Bessel 1841", 7004, 6377397.155, 299.1528128};
  static constexpr NamedRecord kGrs80{"GRS_1980", "GRS 1980", 7019, 6378137.0, 298.257222101};
  switch (system) {
    case CS_1930:
      return &kInternational;
    case CS_1950:
    case CS_1970:
    case CS_1942:
    case CS_1942_83:
    case CS_SOFIA:
      return &kKrassowsky;
    case CS_BESSEL:
      return &kBessel;
    case CS_ETRS89:
    case CS_BGS2005:
      return &kGrs80;
    default:
      return nullptr;
  }
}

// The datum of a system 0 to 8; null for any other.
const NamedRecord* DatumOfSystem(int system) {
  static constexpr NamedRecord k1924{"D_International_1924", "Not specified (based on International 1924 ellipsoid)",
                                     6022};
  static constexpr NamedRecord k1958{"D_Pulkovo_1942_Adj_1958", "Pulkovo 1942(58)", 6179};
  static constexpr NamedRecord k1983{"D_Pulkovo_1942_Adj_1983", "Pulkovo 1942(83)", 6178};
  static constexpr NamedRecord kBessel{"D_Bessel_1841", "Not specified (based on Bessel 1841 ellipsoid)", 6004};
  static constexpr NamedRecord kEtrs89{"D_ETRS_1989", "European Terrestrial Reference System 1989", 6258};
  // Its own datum (EPSG 1167), by which other programs tell BGS2005 from
  // ETRS89.
  static constexpr NamedRecord kBgs2005{"Bulgaria_Geodetic_System_2005", "Bulgaria Geodetic System 2005", 1167};
  switch (system) {
    case CS_1930:
      return &k1924;
    case CS_1950:
    case CS_1970:
    case CS_1942:
    case CS_SOFIA:
      return &k1958;
    case CS_1942_83:
      return &k1983;
    case CS_BESSEL:
      return &kBessel;
    case CS_ETRS89:
      return &kEtrs89;
    case CS_BGS2005:
      return &kBgs2005;
    default:
      return nullptr;
  }
}

int GeographicCode(int system) {
  switch (system) {
    case CS_1930:
      return 4022;
    case CS_1950:
    case CS_1970:
    case CS_1942:
    case CS_SOFIA:
      return 4179;
    case CS_1942_83:
      return 4178;
    case CS_BESSEL:
      return 4004;
    case CS_ETRS89:
      return 4258;
    case CS_BGS2005:
      return 7798;
    default:
      return 0;
  }
}

// Sets the kind and code of a projected description found in a table below.
struct AuthorityPick {
  int* kind;
  int* code;
  bool operator()(int k, int c) const {
    *kind = k;
    *code = c;
    return true;
  }
};

// The 1930, 1950 and 1970 systems: the program's own codes.
bool AuthorityOf1930To1970(int flavour, int system, int coordType, int zoneWidth, int zone, const AuthorityPick& pick) {
  switch (system) {
    case CS_1930:
      if (coordType == CT_XY && zone == 24) return pick(WKT_AUTH_OWN, 900901);
      if (coordType == CT_XY && zone == 27) return pick(WKT_AUTH_OWN, 900902);
      break;
    case CS_1950:
      if (coordType != CT_XY) break;
      if (zoneWidth == ZW_3DEGREE && zone == 24) return pick(WKT_AUTH_OWN, 900916);
      if (zoneWidth == ZW_3DEGREE && zone == 27) return pick(WKT_AUTH_OWN, 900917);
      if (zoneWidth == ZW_6DEGREE && zone == 21) return pick(WKT_AUTH_OWN, 900918);
      if (zoneWidth == ZW_6DEGREE && zone == 27) return pick(WKT_AUTH_OWN, 900919);
      break;
    case CS_1970:
      if (flavour != 1) break;
      if (zone == 3) return pick(WKT_AUTH_OWN, 900903);
      if (zone == 5) return pick(WKT_AUTH_OWN, 900904);
      if (zone == 7) return pick(WKT_AUTH_OWN, 900905);
      if (zone == 9) return pick(WKT_AUTH_OWN, 900906);
      break;
    default:
      break;
  }
  return false;
}

// The 1942 and 1942/83 Gauss-Krüger zones and the Bessel ones.
bool AuthorityOf1942AndBessel(int flavour, int system, int zoneWidth, int zone, const AuthorityPick& pick) {
  switch (system) {
    case CS_1942:
      if (zoneWidth == ZW_3DEGREE && zone == 24) return pick(WKT_AUTH_EPSG, 3332);
      if (zoneWidth == ZW_3DEGREE && zone == 27) return pick(WKT_AUTH_EPSG, 3839);
      if (zoneWidth == ZW_6DEGREE && zone == 21) return pick(WKT_AUTH_EPSG, 3334);
      if (zoneWidth == ZW_6DEGREE && zone == 27) return pick(WKT_AUTH_EPSG, 3335);
      break;
    case CS_1942_83:
      // The zones the EPSG register has for Pulkovo 1942(83) with exactly
      // these parameters; the others keep the program's own codes.
      if (zoneWidth == ZW_3DEGREE && zone == 24) return pick(WKT_AUTH_EPSG, 4434);
      if (zoneWidth == ZW_3DEGREE && zone == 27) return pick(WKT_AUTH_OWN, 900907);
      if (zoneWidth == ZW_6DEGREE && zone == 21) return pick(WKT_AUTH_EPSG, 3836);
      if (zoneWidth == ZW_6DEGREE && zone == 27) return pick(WKT_AUTH_OWN, 900908);
      break;
    case CS_BESSEL:
      if (flavour != 0 && flavour != 1) break;
      if (zoneWidth == ZW_3DEGREE && (zone == 21 || zone == 24)) return pick(WKT_AUTH_OWN, 900910);
      if (zoneWidth == ZW_6DEGREE && zone == 21) return pick(WKT_AUTH_OWN, 900912);
      break;
    default:
      break;
  }
  return false;
}

// ETRS89, the Sofia system and BGS2005.
bool AuthorityOfEtrsSofiaBgs(int system, int coordType, int zone, const AuthorityPick& pick) {
  switch (system) {
    case CS_ETRS89:
      // ETRS89 / UTM zone 34N and 35N; without a code, GDAL takes zone 35
      // for the Finnish EPSG 3067 of the same parameters.
      if (coordType == CT_UTM && zone == 34) return pick(WKT_AUTH_EPSG, 25834);
      if (coordType == CT_UTM && zone == 35) return pick(WKT_AUTH_EPSG, 25835);
      break;
    case CS_SOFIA:
      return pick(WKT_AUTH_OWN, 900909);
    case CS_BGS2005:
      if (coordType == CT_UTM && zone == 34) return pick(WKT_AUTH_EPSG, 7803);
      // 9391, not the deprecated 7804, whose registry entry carries the
      // parameters of zone 34.
      if (coordType == CT_UTM && zone == 35) return pick(WKT_AUTH_EPSG, 9391);
      if (coordType == CT_CAD) return pick(WKT_AUTH_EPSG, 7801);
      break;
    default:
      break;
  }
  return false;
}

// Kind and code of a projected description; false when none is listed.
bool ProjectedAuthority(int flavour, int system, int coordType, int zoneWidth, int zone, int* kind, int* code) {
  const AuthorityPick pick{kind, code};
  switch (system) {
    case CS_1930:
    case CS_1950:
    case CS_1970:
      return AuthorityOf1930To1970(flavour, system, coordType, zoneWidth, zone, pick);
    case CS_1942:
    case CS_1942_83:
    case CS_BESSEL:
      return AuthorityOf1942AndBessel(flavour, system, zoneWidth, zone, pick);
    case CS_ETRS89:
    case CS_SOFIA:
    case CS_BGS2005:
      return AuthorityOfEtrsSofiaBgs(system, coordType, zone, pick);
    default:
      return false;
  }
}

// What a geographic and a geocentric record of a system build alike: the
// system, the datum, the Greenwich meridian, the unit of the coordinate type,
// the name, and an authority of the flavour not yet set.
template <typename Record>
void BuildGeodeticParts(Record& record, int flavour, int system, int coordType, int angleFormat) {
  record.system = system;
  record.datum = std::make_unique<WktDatum>();
  record.datum->BuildFromSystem(flavour, system);
  record.primem = std::make_unique<WktPrimem>();
  record.primem->BuildGreenwich(flavour);
  record.unit = std::make_unique<WktUnit>();
  record.unit->BuildFromSystem(flavour, coordType, angleFormat);
  record.name = SystemToWktName(flavour, coordType, system, NO_VALUE, NO_VALUE);
  record.authority = std::make_unique<WktAuthority>(flavour);
}

}  // namespace

void WktAxes::BuildFromSystem(int system, int coordType) {
  Clear();
  first = std::make_unique<WktAxis>();
  second = std::make_unique<WktAxis>();
  if (coordType == CT_BL) {
    // A geographic pair keeps its names only; it is never written.
    first->name = "Lat";
    second->name = "Long";
    return;
  }
  if (!IsNational(system)) return;
  const bool eastNorth = system == CS_ETRS89 || (system == CS_BGS2005 && coordType == CT_UTM);
  // The 1942 and 1942/83 Gauss-Krüger zones and CCS2005 are registered
  // (EPSG) northing first; written otherwise, other programs take them for
  // another system.
  const bool northFirst = system == CS_1942 || system == CS_1942_83 || (system == CS_BGS2005 && coordType == CT_CAD);
  WktAxis& east = northFirst ? *second : *first;
  WktAxis& north = northFirst ? *first : *second;
  east.Set(eastNorth ? "E" : "Y", WKT_AXIS_EAST);
  north.Set(eastNorth ? "N" : "X", WKT_AXIS_NORTH);
  isSet = true;
}

void WktSpheroid::BuildFromSystem(int flavour, int system) {
  Clear();
  const NamedRecord* record = SpheroidOfSystem(system);
  authority = RecordedAuthority(flavour, EsriOrEpsg(flavour), record ? record->code : 0);
  if (!record) return;
  name = record->Name(flavour);
  semiMajorAxis = record->semiMajorAxis;
  inverseFlattening = record->inverseFlattening;
  isSet = true;
}

void WktDatum::BuildFromSystem(int flavour, int system) {
  Clear();
  spheroid = std::make_unique<WktSpheroid>();
  spheroid->BuildFromSystem(flavour, system);
  toWgs84 = std::make_unique<WktToWgs84>();  // all zero, never set
  const NamedRecord* record = DatumOfSystem(system);
  authority = RecordedAuthority(flavour, EsriOrEpsg(flavour), record ? record->code : 0);
  if (!record) return;
  name = record->Name(flavour);
  isSet = true;
}

void WktPrimem::BuildGreenwich(int flavour) {
  Clear();
  name = "Greenwich";
  longitude = 0.0;
  authority = RecordedAuthority(flavour, WKT_AUTH_EPSG, 8901);
  isSet = true;
}

void WktUnit::BuildFromSystem(int wktFlavour, int coordType, int angleFormat) {
  Clear();
  flavour = wktFlavour;
  authority = std::make_unique<WktAuthority>(wktFlavour);  // never set
  if (coordType == CT_BL) {
    factor = kDegree;
    decimals = 18;
    switch (angleFormat) {
      case AF_DDD_MMSS:
        name = "sexagesimal DMS";
        break;
      case AF_DDD:
        name = "degree";
        break;
      case AF_DDDMM:
        name = "sexagesimal DM";
        break;
      case AF_SECONDS:
        name = "arc-second";
        factor = 4.84813681109536e-06;
        decimals = 22;
        break;
      default:
        name = wktFlavour == 1 ? "Degree" : "degree";
        break;
    }
  } else {
    name = wktFlavour == 1 ? "Meter" : "metre";
    factor = 1.0;
    decimals = 1;
  }
  isSet = true;
}

void WktProjection::BuildFromSystem(int system, int coordType) {
  Clear();
  authority = std::make_unique<WktAuthority>(-1);  // the method code is never set
  switch (system) {
    case CS_1930:
      name = "Gauss_Kruger";
      break;
    case CS_1970:
      name = "Lambert_Conformal_Conic";
      break;
    case CS_BGS2005:
      name = coordType == CT_CAD ? "Lambert_Conformal_Conic" : "Transverse_Mercator";
      break;
    case CS_1950:
    case CS_1942:
    case CS_1942_83:
    case CS_BESSEL:
    case CS_ETRS89:
    case CS_SOFIA:
      name = "Transverse_Mercator";
      break;
    default:
      break;
  }
  isSet = !name.IsEmpty();
}

void WktParameterList::Add(const char* name, double value, int decimals) {
  WktParameter parameter;
  parameter.name = name;
  parameter.value = value;
  parameter.decimals = decimals;
  parameters.push_back(std::move(parameter));
}

void WktParameterList::BuildFromSystem(int system, int coordType, int zoneWidth, int zone) {
  Clear();
  if ((coordType != CT_XY && coordType != CT_UTM && coordType != CT_CAD) || !IsNational(system)) return;
  if (system == CS_1970) return;  // a Lambert projection without parameters
  if (system == CS_BGS2005) {
    if (coordType == CT_UTM) {
      AddTransverseMercator(system, zoneWidth, zone);
    } else if (coordType == CT_CAD) {
      AddLambert(system, zone);
    } else {
      return;
    }
  } else {
    AddTransverseMercator(system, zoneWidth, zone);
  }
  isSet = true;
}

void WktParameterList::AddTransverseMercator(int system, int zoneWidth, int zone) {
  double falseEasting = 0.0;
  double falseNorthing = 0.0;
  double centralMeridian = 0.0;
  double scale = 1.0;
  if (system == CS_ETRS89 || system == CS_BGS2005) {
    // UTM: the zone is the UTM zone number.
    falseEasting = 500000.0;
    centralMeridian = static_cast<double>(zone) * 6.0 - 183.0;
    scale = 0.9996;
  } else if (system == CS_SOFIA) {
    // The 1950 zone of central meridian 24 less the Sofia shift of
    // 4,680,000 m in x and 8,400,000 m in y.
    falseEasting = 100000.0;
    falseNorthing = -4680000.0;
    centralMeridian = 24.0;
    scale = 1.0;
  } else {
    // Gauss-Krüger: the zone is the central meridian; the scale is the one
    // the engine projects with (0.9999 for 1930).
    const long long meridian = zone;
    const long long number = zoneWidth == ZW_3DEGREE ? meridian / 3 : (meridian + 3) / 6;
    falseEasting = static_cast<double>(number) * 1000000.0 + 500000.0;
    centralMeridian = static_cast<double>(zone);
    scale = PlaneScaleFactor(system, CT_XY);
  }
  Add("False_Easting", falseEasting, 1);
  Add("False_Northing", falseNorthing, 4);
  Add("Central_Meridian", centralMeridian, 1);
  Add("Scale_Factor", scale, 4);
  Add("Latitude_Of_Origin", 0.0, 1);
}

void WktParameterList::AddLambert(int system, int zone) {
  double falseEasting = 0.0;
  double falseNorthing = 0.0;
  double centralMeridian = 0.0;
  double parallel1 = 0.0;
  double parallel2 = 0.0;
  double originLatitude = 0.0;
  if (system == CS_BGS2005) {
    falseEasting = 500000.0;
    falseNorthing = 4725824.3591;
    centralMeridian = 25.5;
    parallel1 = 42.0;
    parallel2 = 43.333333333333336;
    originLatitude = 42.66787568333333;
  } else {
    struct ZoneValues {
      int zone;
      double falseEasting, centralMeridian, parallel;
    };
    static constexpr ZoneValues kZones[] = {
        {3, 8500000.0, 23.2375, 43.4569444444444},
        {5, 9500000.0, 26.4263888888889, 42.4791666666667},
        {7, 9500000.0, 26.1869444444444, 43.5633333333333},
        {9, 8500000.0, 23.3425, 42.2930555555556},
    };
    for (const ZoneValues& z : kZones) {
      if (z.zone == zone) {
        falseEasting = z.falseEasting;
        centralMeridian = z.centralMeridian;
        parallel1 = parallel2 = z.parallel;
      }
    }
  }
  Add("False_Easting", falseEasting, 1);
  Add("False_Northing", falseNorthing, 4);
  Add("Central_Meridian", centralMeridian, 1);
  Add("Standard_Parallel_1", parallel1, 9);
  Add("Standard_Parallel_2", parallel2, 9);
  Add("Scale_Factor", 1.0, 4);
  Add("Latitude_Of_Origin", originLatitude, 14);
}

void WktGeogCs::BuildFromSystem(int flavour, int systemId, int angleFormat) {
  Clear();
  BuildGeodeticParts(*this, flavour, systemId, CT_BL, angleFormat);
  axes = std::make_unique<WktAxes>();
  axes->BuildFromSystem(systemId, CT_BL);
  if (!IsNational(systemId)) return;
  // EPSG in every flavour: the register's codes are not ESRI's, and other
  // programs cannot resolve them as such.
  authority->Set(WKT_AUTH_EPSG, GeographicCode(systemId));
  isSet = true;
}

void WktGeocCs::BuildFromSystem(int flavour, int systemId, int /*angleFormat*/) {
  Clear();
  BuildGeodeticParts(*this, flavour, systemId, CT_XYZ, AF_METRES);
  // The axes of the EPSG geocentric systems, in a form that PROJ and GDAL
  // accept (X EAST, Y NORTH, Z UP is refused by both).
  axis1 = std::make_unique<WktAxis>();
  axis1->Set("Geocentric X", WKT_AXIS_OTHER);
  axis2 = std::make_unique<WktAxis>();
  axis2->Set("Geocentric Y", WKT_AXIS_EAST);
  axis3 = std::make_unique<WktAxis>();
  axis3->Set("Geocentric Z", WKT_AXIS_NORTH);
  if (systemId == CS_ETRS89) {
    authority->Set(WKT_AUTH_EPSG, 4936);
  } else if (systemId == CS_BGS2005) {
    authority->Set(WKT_AUTH_EPSG, 7796);
  } else {
    return;
  }
  isSet = true;
}

void WktProjCs::BuildFromSystem(int flavour, int systemId, int type, int width, int zoneId, int format) {
  Clear();
  system = systemId;
  coordType = type;
  zoneWidth = width;
  zone = zoneId;
  angleFormat = format;
  geogCs = std::make_unique<WktGeogCs>();
  geogCs->BuildFromSystem(flavour, systemId, AF_DDDMMSS);
  projection = std::make_unique<WktProjection>();
  projection->BuildFromSystem(systemId, type);
  parameters = std::make_unique<WktParameterList>();
  parameters->BuildFromSystem(systemId, type, width, zoneId);
  axes = std::make_unique<WktAxes>();
  axes->BuildFromSystem(systemId, type);
  unit = std::make_unique<WktUnit>();
  unit->BuildFromSystem(flavour, type, format);
  name = SystemToWktName(flavour, type, systemId, width, zoneId);
  authority = std::make_unique<WktAuthority>(flavour);
  int kind = WKT_AUTH_NONE;
  int code = 0;
  if (ProjectedAuthority(flavour, systemId, type, width, zoneId, &kind, &code)) authority->Set(kind, code);
  isSet = IsNational(systemId);
}

int CrsDescription::BuildFromSystem(int flavour, int system, int coordType, int zoneWidth, int zone, int angleFormat) {
  Clear();
  authority = std::make_unique<WktAuthority>(flavour);
  authority->Set(WKT_AUTH_OWN, kOwnAuthorityCode);  // kind 3 is never written
  if (coordType == CT_BL) {
    kind = WKT_GEOGCS;
    geogCs = std::make_unique<WktGeogCs>();
    geogCs->BuildFromSystem(flavour, system, AF_DDDMMSS);
  } else if (coordType == CT_XYZ) {
    kind = WKT_GEOCCS;
    geocCs = std::make_unique<WktGeocCs>();
    geocCs->BuildFromSystem(flavour, system, angleFormat);
  } else {
    kind = WKT_PROJCS;
    projCs = std::make_unique<WktProjCs>();
    projCs->BuildFromSystem(flavour, system, coordType, zoneWidth, zone, angleFormat);
  }
  built = true;
  return 0;
}
