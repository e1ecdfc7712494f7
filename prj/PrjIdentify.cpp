#include "prj/PrjIdentify.h"

#include <bit>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/NumberText.h"
#include "prj/WktNames.h"

namespace {

constexpr double kDegree = 0.017453292519943295;  // radians

constexpr unsigned Bit(int system) { return 1u << system; }
constexpr unsigned kGrs80Systems = Bit(CS_ETRS89) | Bit(CS_BGS2005);
constexpr unsigned kKrassowskySystems = Bit(CS_1950) | Bit(CS_1970) | Bit(CS_1942) | Bit(CS_1942_83) | Bit(CS_SOFIA);
constexpr unsigned k1958Systems = Bit(CS_1950) | Bit(CS_1970) | Bit(CS_1942) | Bit(CS_SOFIA);
constexpr unsigned kAllSystems = 0x1FFu;  // 1930 to BGS2005
// WGS 84 is taken as ETRS89: at the program's accuracy the same frame in
// Bulgaria.
constexpr int kWgs84DatumCode = 6326;
constexpr double kWgs84InverseFlattening = 298.257223563;

// Letters and digits of a name in lower case: "D_ETRS_1989" and
// "European Terrestrial Reference System 1989" compare by their words.
std::string Folded(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c >= 'A' && c <= 'Z')
      out.push_back(static_cast<char>(c - 'A' + 'a'));
    else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
      out.push_back(c);
  }
  return out;
}

bool KeywordIn(const CNodeElementPrj* node, std::initializer_list<std::string_view> keywords) {
  if (!node) return false;
  for (std::string_view k : keywords)
    if (kx::EqualsNoCaseAscii(node->Keyword().View(), k)) return true;
  return false;
}

const CNodeElementPrj* ChildOf(const CNodeElementPrj* node, std::initializer_list<std::string_view> keywords) {
  if (!node) return nullptr;
  for (int i = 0; i < node->GetChildCount(); ++i) {
    const CNodeElementPrj* child = node->GetChild(i);
    if (KeywordIn(child, keywords)) return child;
  }
  return nullptr;
}

// A number written whole, quotes aside; false for anything else.
bool WholeNumber(std::string_view text, double* value) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '"')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '"')) text.remove_suffix(1);
  return !text.empty() && kx::ParseDouble(text, value) == text.size() && std::isfinite(*value);
}

bool AttributeNumber(const CNodeElementPrj* node, int index, double* value) {
  const CAttributeElementPrj* a = node ? node->GetAttribute(index) : nullptr;
  return a && WholeNumber(a->Value().View(), value);
}

// The factor of a unit child of the given keywords; 1 when there is none.
bool UnitFactor(const CNodeElementPrj* node, std::initializer_list<std::string_view> keywords, double* factor) {
  *factor = 1.0;
  const CNodeElementPrj* unit = ChildOf(node, keywords);
  return !unit || AttributeNumber(unit, 0, factor);
}

bool Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }

// ---- datum and ellipsoid ----

unsigned SystemsOfDatumCode(int code) {
  switch (code) {
    case 6258:
    case kWgs84DatumCode:
      return Bit(CS_ETRS89);
    case 1167:
      return Bit(CS_BGS2005);
    case 6179:
      return k1958Systems;
    case 6178:
      return Bit(CS_1942_83);
    case 6004:
      return Bit(CS_BESSEL);
    case 6022:
      return Bit(CS_1930);
    default:
      return 0;  // another datum of the register
  }
}

bool IsWgs84DatumName(const std::string& folded) {
  return folded == "worldgeodeticsystem1984" || folded == "worldgeodeticsystem1984ensemble" || folded == "wgs1984" ||
         folded == "dwgs1984" || folded == "wgs84";
}

unsigned SystemsOfDatumName(std::string_view name) {
  struct Entry {
    const char* folded;
    unsigned systems;
  };
  static constexpr Entry kNames[] = {
      {"europeanterrestrialreferencesystem1989", Bit(CS_ETRS89)},
      {"europeanterrestrialreferencesystem1989ensemble", Bit(CS_ETRS89)},
      {"detrs1989", Bit(CS_ETRS89)},
      {"etrs1989", Bit(CS_ETRS89)},
      {"etrs89", Bit(CS_ETRS89)},
      {"bulgariageodeticsystem2005", Bit(CS_BGS2005)},
      {"dbulgariageodeticsystem2005", Bit(CS_BGS2005)},
      {"pulkovo194258", k1958Systems},
      {"pulkovo1942adj1958", k1958Systems},
      {"dpulkovo1942adj1958", k1958Systems},
      {"pulkovo194283", Bit(CS_1942_83)},
      {"pulkovo1942adj1983", Bit(CS_1942_83)},
      {"dpulkovo1942adj1983", Bit(CS_1942_83)},
      {"notspecifiedbasedonbessel1841ellipsoid", Bit(CS_BESSEL)},
      {"dbessel1841", Bit(CS_BESSEL)},
      {"notspecifiedbasedoninternational1924ellipsoid", Bit(CS_1930)},
      {"dinternational1924", Bit(CS_1930)},
  };
  const std::string folded = Folded(name);
  for (const Entry& e : kNames)
    if (folded == e.folded) return e.systems;
  if (IsWgs84DatumName(folded)) return Bit(CS_ETRS89);
  return kAllSystems;  // a name not known says nothing; the ellipsoid decides
}

// Systems the datum and its ellipsoid fit; false when the record holds no
// ellipsoid to judge by. *wgs84 tells a datum or ellipsoid of WGS 84.
bool SystemsOfDatum(const CNodeElementPrj* geodetic, unsigned* systems, bool* wgs84) {
  const CNodeElementPrj* datum = ChildOf(geodetic, {"DATUM", "GEODETICDATUM", "TRF", "ENSEMBLE"});
  const CNodeElementPrj* ellipsoid = ChildOf(datum, {"SPHEROID", "ELLIPSOID"});
  if (!ellipsoid) return false;

  double a = 0, rf = 0, factor = 1;
  *systems = 0;
  *wgs84 = false;
  if (!AttributeNumber(ellipsoid, 0, &a) || !AttributeNumber(ellipsoid, 1, &rf) ||
      !UnitFactor(ellipsoid, {"LENGTHUNIT", "UNIT"}, &factor))
    return true;
  a *= factor;
  struct Shape {
    double a, rf;
    unsigned systems;
  };
  static constexpr Shape kShapes[] = {
      {6378137.0, 298.257222101, kGrs80Systems},
      {6378245.0, 298.3, kKrassowskySystems},
      {6377397.155, 299.1528128, Bit(CS_BESSEL)},
      {6378388.0, 297.0, Bit(CS_1930)},
      {6378137.0, kWgs84InverseFlattening, Bit(CS_ETRS89)},
  };
  for (const Shape& s : kShapes)
    if (Near(a, s.a, 1e-3) && Near(rf, s.rf, 1e-7)) *systems = s.systems;

  const int code = EpsgCodeOfNode(datum);
  *systems &= code != 0 ? SystemsOfDatumCode(code) : SystemsOfDatumName(datum->Name().View());
  *wgs84 = *systems != 0 && (Near(rf, kWgs84InverseFlattening, 1e-7) || code == kWgs84DatumCode ||
                             (code == 0 && IsWgs84DatumName(Folded(datum->Name().View()))));
  return true;
}

// ---- projection ----

enum Method { METHOD_NONE, METHOD_UNKNOWN, METHOD_TM, METHOD_LCC };

Method MethodOf(std::string_view name, int code) {
  if (code == 9807) return METHOD_TM;
  if (code == 9802) return METHOD_LCC;
  const std::string f = Folded(name);
  if (f == "transversemercator" || f == "gausskruger" || f == "gausskrueger") return METHOD_TM;
  if (f == "lambertconformalconic2sp" || f == "lambertconicconformal2sp" || f == "lambertconformalconic")
    return METHOD_LCC;
  return METHOD_UNKNOWN;
}

enum Param { P_LAT0, P_LON0, P_SCALE, P_FE, P_FN, P_SP1, P_SP2, P_COUNT };

int ParamOf(std::string_view name, int code) {
  switch (code) {
    case 8801:
    case 8821:
      return P_LAT0;
    case 8802:
    case 8822:
      return P_LON0;
    case 8805:
      return P_SCALE;
    case 8806:
    case 8826:
      return P_FE;
    case 8807:
    case 8827:
      return P_FN;
    case 8823:
      return P_SP1;
    case 8824:
      return P_SP2;
    default:
      break;
  }
  struct Entry {
    const char* folded;
    int param;
  };
  static constexpr Entry kNames[] = {
      {"latitudeoforigin", P_LAT0},
      {"latitudeofnaturalorigin", P_LAT0},
      {"latitudeoffalseorigin", P_LAT0},
      {"centralmeridian", P_LON0},
      {"longitudeofnaturalorigin", P_LON0},
      {"longitudeoffalseorigin", P_LON0},
      {"scalefactor", P_SCALE},
      {"scalefactoratnaturalorigin", P_SCALE},
      {"falseeasting", P_FE},
      {"eastingatfalseorigin", P_FE},
      {"falsenorthing", P_FN},
      {"northingatfalseorigin", P_FN},
      {"standardparallel1", P_SP1},
      {"latitudeof1ststandardparallel", P_SP1},
      {"standardparallel2", P_SP2},
      {"latitudeof2ndstandardparallel", P_SP2},
  };
  const std::string f = Folded(name);
  for (const Entry& e : kNames)
    if (f == e.folded) return e.param;
  return -1;
}

struct Projection {
  Method method = METHOD_NONE;
  double value[P_COUNT] = {};
  bool has[P_COUNT] = {};
  bool unitsRead = true;  // every number and unit could be read
};

// Reads the PARAMETER children of a node into the projection. WKT2 gives
// each its unit; WKT1 gives angles in degrees and lengths in metres.
void ReadParameters(const CNodeElementPrj* node, Projection* p) {
  for (int i = 0; i < node->GetChildCount(); ++i) {
    const CNodeElementPrj* child = node->GetChild(i);
    if (!KeywordIn(child, {"PARAMETER"})) continue;
    const int param = ParamOf(child->Name().View(), EpsgCodeOfNode(child));
    if (param < 0) continue;
    double value = 0, factor = 1;
    if (!AttributeNumber(child, 0, &value)) {
      p->unitsRead = false;
      continue;
    }
    if (const CNodeElementPrj* angle = ChildOf(child, {"ANGLEUNIT"})) {
      if (!AttributeNumber(angle, 0, &factor)) p->unitsRead = false;
      value *= factor / kDegree;
    } else if (UnitFactor(child, {"LENGTHUNIT", "SCALEUNIT", "UNIT"}, &factor)) {
      value *= factor;
    } else {
      p->unitsRead = false;
    }
    p->value[param] = value;
    p->has[param] = true;
  }
}

Projection ProjectionOf(const CNodeElementPrj* node) {
  Projection p;
  if (const CNodeElementPrj* method = ChildOf(node, {"PROJECTION"})) {
    p.method = MethodOf(method->Name().View(), EpsgCodeOfNode(method));
    ReadParameters(node, &p);
  } else if (const CNodeElementPrj* conversion = ChildOf(node, {"CONVERSION"})) {
    const CNodeElementPrj* m = ChildOf(conversion, {"METHOD", "PROJECTION"});
    p.method = m ? MethodOf(m->Name().View(), EpsgCodeOfNode(m)) : METHOD_UNKNOWN;
    ReadParameters(conversion, &p);
  }
  return p;
}

// False when the coordinates are in a unit other than the metre.
bool LinearUnitIsMetre(const CNodeElementPrj* node) {
  double factor = 1;
  if (!UnitFactor(node, {"UNIT", "LENGTHUNIT"}, &factor) || !Near(factor, 1.0, 1e-9)) return false;
  const CNodeElementPrj* cs = node;
  for (int i = 0; i < cs->GetChildCount(); ++i) {
    const CNodeElementPrj* axis = cs->GetChild(i);
    if (!KeywordIn(axis, {"AXIS"})) continue;
    if (!UnitFactor(axis, {"LENGTHUNIT", "UNIT"}, &factor) || !Near(factor, 1.0, 1e-9)) return false;
  }
  return true;
}

// Whether the projection holds what it needs to be judged: a method not
// known, or a known one with all its numbers. The program's own 1970 files
// name a method without parameters; they say nothing.
bool ProjectionJudgeable(const Projection& p) {
  if (p.method == METHOD_NONE || !p.unitsRead) return false;
  if (p.method == METHOD_UNKNOWN) return true;
  for (int k : {P_LAT0, P_LON0, P_FE, P_FN})
    if (!p.has[k]) return false;
  if (p.method == METHOD_TM) return p.has[P_SCALE];
  return p.has[P_SP1] && p.has[P_SP2];
}

// The projection a judgeable record states.
MapProjection Stated(const Projection& p, bool metre) {
  MapProjection m;
  m.metre = metre;
  switch (p.method) {
    case METHOD_TM:
      m.kind = MapProjection::TRANSVERSE_MERCATOR;
      break;
    case METHOD_LCC:
      m.kind = MapProjection::LAMBERT_CONIC;
      m.parallel1 = p.value[P_SP1];
      m.parallel2 = p.value[P_SP2];
      break;
    default:
      m.kind = MapProjection::OTHER;
      return m;
  }
  m.originLatitude = p.value[P_LAT0];
  m.centralMeridian = p.value[P_LON0];
  m.scale = p.has[P_SCALE] ? p.value[P_SCALE] : 1.0;
  m.falseEasting = p.value[P_FE];
  m.falseNorthing = p.value[P_FN];
  return m;
}

}  // namespace

const CNodeElementPrj* HorizontalNode(const CNodeElementPrj* root) {
  if (KeywordIn(root, {"COMPD_CS", "COMPOUNDCRS"})) {
    for (int i = 0; i < root->GetChildCount(); ++i) {
      const CNodeElementPrj* child = root->GetChild(i);
      if (HorizontalNodeKind(child) != WKT_CS_NONE) return child;
    }
    return nullptr;
  }
  return HorizontalNodeKind(root) != WKT_CS_NONE ? root : nullptr;
}

int HorizontalNodeKind(const CNodeElementPrj* node) {
  if (KeywordIn(node, {"GEOGCS", "GEOGCRS", "GEOGRAPHICCRS", "BASEGEOGCRS"})) return WKT_GEOGCS;
  if (KeywordIn(node, {"PROJCS", "PROJCRS", "PROJECTEDCRS"})) return WKT_PROJCS;
  if (KeywordIn(node, {"GEOCCS"})) return WKT_GEOCCS;
  if (KeywordIn(node, {"GEODCRS", "GEODETICCRS"})) {
    const CNodeElementPrj* cs = ChildOf(node, {"CS"});
    if (!cs) return WKT_CS_NONE;
    const std::string type = Folded(cs->Name().View());
    if (type == "cartesian") return WKT_GEOCCS;
    if (type == "ellipsoidal") return WKT_GEOGCS;
  }
  return WKT_CS_NONE;
}

const CNodeElementPrj* VerticalNode(const CNodeElementPrj* root) {
  if (KeywordIn(root, {"COMPD_CS", "COMPOUNDCRS"})) {
    // Depth first: text spread over lines may nest the vertical part deeper
    // than written.
    std::vector<const CNodeElementPrj*> stack{root};
    while (!stack.empty()) {
      const CNodeElementPrj* node = stack.back();
      stack.pop_back();
      for (int i = node->GetChildCount() - 1; i >= 0; --i) {
        const CNodeElementPrj* child = node->GetChild(i);
        if (KeywordIn(child, {"VERT_CS", "VERTCRS", "VERTICALCRS"})) return child;
        stack.push_back(child);
      }
    }
    return nullptr;
  }
  for (const CNodeElementPrj* node = root ? root->GetNext() : nullptr; node; node = node->GetNext())
    if (KeywordIn(node, {"VERTCS", "VERT_CS", "VERTCRS", "VERTICALCRS"})) return node;
  return nullptr;
}

int EpsgCodeOfNode(const CNodeElementPrj* node) {
  const CNodeElementPrj* id = ChildOf(node, {"AUTHORITY", "ID"});
  if (!id || Folded(id->Name().View()) != "epsg") return 0;
  double code = 0;
  if (!AttributeNumber(id, 0, &code) || code < 1 || code > 2147483647.0 || code != std::floor(code)) return 0;
  return static_cast<int>(code);
}

bool IdsOfEpsgCode(int code, PrjIds* ids, bool* wgs84) {
  if (wgs84) *wgs84 = false;
  // WGS 84, geographic and UTM north, taken as ETRS89.
  if (code == 4326 || (code >= 32601 && code <= 32660)) {
    if (wgs84) *wgs84 = true;
    *ids = code == 4326 ? PrjIds{CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE}
                        : PrjIds{CS_ETRS89, CT_UTM, code - 32600, ZW_6DEGREE};
    return true;
  }
  struct Entry {
    int code;
    PrjIds ids;
  };
  static constexpr Entry kCodes[] = {
      {4258, {CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE}},
      {4937, {CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE}},
      {4936, {CS_ETRS89, CT_XYZ, NO_VALUE, NO_VALUE}},
      {25834, {CS_ETRS89, CT_UTM, 34, ZW_6DEGREE}},
      {25835, {CS_ETRS89, CT_UTM, 35, ZW_6DEGREE}},
      {7798, {CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE}},
      {7797, {CS_BGS2005, CT_BL, NO_VALUE, NO_VALUE}},
      {7796, {CS_BGS2005, CT_XYZ, NO_VALUE, NO_VALUE}},
      {7803, {CS_BGS2005, CT_UTM, 34, ZW_6DEGREE}},
      {9391, {CS_BGS2005, CT_UTM, 35, ZW_6DEGREE}},
      {7801, {CS_BGS2005, CT_CAD, NO_VALUE, NO_VALUE}},
      // Geographic Pulkovo 1942(58) reads as 1950, as its name does.
      {4179, {CS_1950, CT_BL, NO_VALUE, NO_VALUE}},
      {4178, {CS_1942_83, CT_BL, NO_VALUE, NO_VALUE}},
      {4004, {CS_BESSEL, CT_BL, NO_VALUE, NO_VALUE}},
      {4022, {CS_1930, CT_BL, NO_VALUE, NO_VALUE}},
      {3332, {CS_1942, CT_XY, 24, ZW_3DEGREE}},
      {3839, {CS_1942, CT_XY, 27, ZW_3DEGREE}},
      {3334, {CS_1942, CT_XY, 21, ZW_6DEGREE}},
      {3335, {CS_1942, CT_XY, 27, ZW_6DEGREE}},
      {4434, {CS_1942_83, CT_XY, 24, ZW_3DEGREE}},
      {3836, {CS_1942_83, CT_XY, 21, ZW_6DEGREE}},
  };
  for (const Entry& e : kCodes) {
    if (e.code == code) {
      *ids = e.ids;
      return true;
    }
  }
  return false;
}

PrjParameterMatch MatchParameters(const CNodeElementPrj* node, int kind) {
  PrjParameterMatch match;
  if (!node) return match;
  const CNodeElementPrj* geodetic =
      kind == WKT_PROJCS ? ChildOf(node, {"GEOGCS", "BASEGEOGCRS", "BASEGEODCRS", "GEOGCRS", "GEODCRS"}) : node;
  unsigned systems = 0;
  if (!SystemsOfDatum(geodetic, &systems, &match.wgs84)) return match;

  if (kind == WKT_PROJCS) {
    const Projection p = ProjectionOf(node);
    if (!ProjectionJudgeable(p)) return match;
    match.read = true;
    if (!LinearUnitIsMetre(node)) return match;  // numbers in feet or the like
    const MapProjection stated = Stated(p, true);
    for (int s = CS_1930; s <= CS_BGS2005; ++s) {
      PrjIds ids;
      if (!(systems & Bit(s)) || !ProjectedSide(stated, s, &ids.coordType, &ids.zoneWidth, &ids.zone)) continue;
      ids.system = s;
      if (match.systems != 0 &&
          !(ids.coordType == match.ids.coordType && ids.zone == match.ids.zone && ids.zoneWidth == match.ids.zoneWidth))
        continue;
      match.systems |= Bit(s);
      match.ids = ids;
    }
  } else if (kind == WKT_GEOGCS || kind == WKT_GEOCCS) {
    match.read = true;
    match.systems = kind == WKT_GEOCCS ? systems & kGrs80Systems : systems;
    match.ids = {NO_VALUE, kind == WKT_GEOCCS ? CT_XYZ : CT_BL, NO_VALUE, NO_VALUE};
  } else {
    return match;
  }

  // The one system the contents name. Pulkovo 1942(58) is the 1942 system
  // in a Gauss-Krüger zone (as the register names those zones) and 1950 when
  // geographic (as the name table reads it).
  const unsigned s = match.systems;
  match.ids.system = NO_VALUE;
  if (std::popcount(s) == 1) {
    match.ids.system = std::countr_zero(s);
  } else if (s != 0 && (s & ~k1958Systems) == 0) {
    if (match.ids.coordType == CT_XY && (s & Bit(CS_1942))) match.ids.system = CS_1942;
    if (match.ids.coordType == CT_BL && (s & Bit(CS_1950))) match.ids.system = CS_1950;
  }
  if (s == 0) match.ids = PrjIds{};
  if (match.ids.system != CS_ETRS89) match.wgs84 = false;
  return match;
}

bool ParametersAgree(const PrjParameterMatch& match, const PrjIds& ids) {
  if (!match.read) return true;
  if (ids.system < 0 || ids.system > 31 || !(match.systems & Bit(ids.system))) return false;
  return match.ids.coordType == ids.coordType && match.ids.zone == ids.zone && match.ids.zoneWidth == ids.zoneWidth;
}

MapProjection ProjectionOfNode(const CNodeElementPrj* node, int kind) {
  MapProjection m;
  if (!node) return m;
  if (kind == WKT_GEOGCS || kind == WKT_GEOCCS) {
    m.kind = kind == WKT_GEOGCS ? MapProjection::GEOGRAPHIC : MapProjection::GEOCENTRIC;
    return m;
  }
  if (kind != WKT_PROJCS) return m;
  const Projection p = ProjectionOf(node);
  return ProjectionJudgeable(p) ? Stated(p, LinearUnitIsMetre(node)) : m;
}
