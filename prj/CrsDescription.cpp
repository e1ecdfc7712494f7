#include "prj/CrsDescription.h"

#include <climits>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/Vocabulary.h"
#include "platform/NumberText.h"
#include "prj/ElementPrj.h"

namespace {

constexpr int kOwnAuthorityCode = 900950;

// The text of a node's attribute, "" when it is missing.
CPlainString AttributeText(const CNodeElementPrj* node, int index) {
  const CAttributeElementPrj* attribute = node ? node->GetAttribute(index) : nullptr;
  return attribute ? attribute->GetValue() : CPlainString("");
}

// A number attribute; a missing, non-numeric or non-finite value reads as 0.
double AttributeNumber(const CNodeElementPrj* node, int index) {
  const CAttributeElementPrj* attribute = node ? node->GetAttribute(index) : nullptr;
  if (!attribute) return 0.0;
  double value = ParseDecimal(attribute->Value(), true);
  return std::isfinite(value) ? value : 0.0;
}

// Leading digits of a text as an int; none, or a value outside int, give 0.
int IntegerOfText(std::string_view text) {
  long long value = 0;
  bool overflow = false;
  kx::ParseInteger(text, &value, &overflow);
  if (overflow || value < INT_MIN || value > INT_MAX) return 0;
  return static_cast<int>(value);
}

std::string WithoutQuotes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '"') out.push_back(c);
  }
  return out;
}

bool HasKeyword(const CNodeElementPrj* node, std::string_view keyword) {
  return node && node->Keyword().View() == keyword;
}

// The first child node, whatever its keyword, read as an authority.
std::unique_ptr<WktAuthority> FirstChildAuthority(const CNodeElementPrj* node) {
  const CNodeElementPrj* child = node ? node->GetChild(0) : nullptr;
  if (!child) return nullptr;
  auto authority = std::make_unique<WktAuthority>();
  authority->FromNode(child);
  return authority;
}

template <typename Record>
std::unique_ptr<Record> ReadRecord(const CNodeElementPrj* node) {
  auto record = std::make_unique<Record>();
  record->FromNode(node);
  return record;
}

// DATUM, PRIMEM, UNIT and AUTHORITY: the children a geographic and a
// geocentric record read alike. False for any other child.
bool ReadGeodeticChild(const CNodeElementPrj* child, std::unique_ptr<WktDatum>& datum,
                       std::unique_ptr<WktPrimem>& primem, std::unique_ptr<WktUnit>& unit,
                       std::unique_ptr<WktAuthority>& authority) {
  if (HasKeyword(child, "DATUM")) {
    datum = ReadRecord<WktDatum>(child);
  } else if (HasKeyword(child, "PRIMEM")) {
    primem = ReadRecord<WktPrimem>(child);
  } else if (HasKeyword(child, "UNIT")) {
    unit = ReadRecord<WktUnit>(child);
  } else if (HasKeyword(child, "AUTHORITY")) {
    authority = ReadRecord<WktAuthority>(child);
  } else {
    return false;
  }
  return true;
}

}  // namespace

// ---- authority and axes ----

void WktAuthority::Set(int authorityKind, int authorityCode) {
  // Flavours 0 to 2 write AUTHORITY items; 3 (ISO 19162) writes the
  // register's codes as ID items, and none of the program's own; -1 (none)
  // carries no authority.
  if (static_cast<unsigned>(flavour) <= 2u) {
    kind = authorityKind;
    code = authorityCode;
    isSet = true;
  } else if (flavour == 3 && (authorityKind == WKT_AUTH_EPSG || authorityKind == WKT_AUTH_ESRI)) {
    kind = authorityKind;
    code = authorityCode;
    authorityName = authorityKind == WKT_AUTH_EPSG ? "EPSG" : "ESRI";
    codeText.Format("%d", authorityCode);
    isSet = true;
  }
}

void WktAuthority::Clear() { *this = WktAuthority(); }

void WktAuthority::FromNode(const CNodeElementPrj* node) {
  Clear();
  if (!node) return;
  const CPlainString& name = node->Name();
  if (name.View() == "EPSG") {
    kind = WKT_AUTH_EPSG;
  } else if (name.View() == "ESRI") {
    kind = WKT_AUTH_ESRI;
  } else {
    kind = WKT_AUTH_NONE;
  }
  code = IntegerOfText(WithoutQuotes(AttributeText(node, 0).View()));
  isSet = true;
}

void WktAxis::Set(const CPlainString& axisName, int axisDirection) {
  name = axisName;
  direction = axisDirection;
  isSet = true;
}

void WktAxis::Clear() { *this = WktAxis(); }

void WktAxis::FromNode(const CNodeElementPrj* node) {
  Clear();
  if (!node) return;
  name = node->GetName();
  direction = AxisDirectionFromText(AttributeText(node, 0));
  isSet = true;
}

void WktAxes::Clear() { *this = WktAxes(); }

void WktAxes::AddFromNode(const CNodeElementPrj* node) {
  if (!first) {
    first = ReadRecord<WktAxis>(node);
  } else if (!second) {
    second = ReadRecord<WktAxis>(node);
  } else {
    return;
  }
  isSet = true;
}

// ---- datum parts ----

void WktToWgs84::Clear() { *this = WktToWgs84(); }

void WktToWgs84::FromNode(const CNodeElementPrj* node) {
  Clear();
  if (!node) return;
  // The scanner takes the text before the first comma as a node's name, so
  // the first number of TOWGS84[dx,dy,dz,rx,ry,rz,s] is the name and the
  // other six are the attributes.
  const double first = ParseDecimal(node->Name(), true);
  values[0] = std::isfinite(first) ? first : 0.0;
  for (int i = 1; i < 7; ++i) values[i] = AttributeNumber(node, i - 1);
  isSet = node->GetAttributeCount() == 6;
}

void WktSpheroid::Clear() { *this = WktSpheroid(); }

void WktSpheroid::FromNode(const CNodeElementPrj* node) {
  Clear();
  if (!node) return;
  name = node->GetName();
  semiMajorAxis = AttributeNumber(node, 0);
  inverseFlattening = AttributeNumber(node, 1);
  authority = FirstChildAuthority(node);
  isSet = true;
}

void WktDatum::Clear() { *this = WktDatum(); }

void WktDatum::FromNode(const CNodeElementPrj* node) {
  Clear();
  if (!node) return;
  name = node->GetName();
  for (int i = 0; i < node->GetChildCount(); ++i) {
    const CNodeElementPrj* child = node->GetChild(i);
    if (HasKeyword(child, "SPHEROID")) {
      spheroid = ReadRecord<WktSpheroid>(child);
    } else if (HasKeyword(child, "TOWGS84")) {
      toWgs84 = ReadRecord<WktToWgs84>(child);
    } else if (HasKeyword(child, "AUTHORITY")) {
      authority = ReadRecord<WktAuthority>(child);
    }
  }
  isSet = true;
}

void WktPrimem::Clear() { *this = WktPrimem(); }

void WktPrimem::FromNode(const CNodeElementPrj* node) {
  Clear();
  if (!node) return;
  name = node->GetName();
  longitude = AttributeNumber(node, 0);
  authority = FirstChildAuthority(node);
  isSet = true;
}

void WktUnit::Clear() { *this = WktUnit(); }

void WktUnit::FromNode(const CNodeElementPrj* node) {
  Clear();
  if (!node) return;
  name = node->GetName();
  factor = AttributeNumber(node, 0);
  authority = FirstChildAuthority(node);
  isSet = true;
}

void WktProjection::Clear() { *this = WktProjection(); }

void WktProjection::FromNode(const CNodeElementPrj* node) {
  Clear();
  if (!node) return;
  name = node->GetName();
  authority = FirstChildAuthority(node);
  isSet = true;
}

void WktParameter::FromNode(const CNodeElementPrj* node) {
  *this = WktParameter();
  if (!node) return;
  name = node->GetName();
  value = AttributeNumber(node, 0);
  decimals = ClampWktDecimals(CountDecimals(AttributeText(node, 0)));
}

void WktParameterList::Clear() { *this = WktParameterList(); }

// ---- coordinate systems ----

void WktGeogCs::Clear() { *this = WktGeogCs(); }

void WktGeogCs::FromNode(const CNodeElementPrj* node) {
  Clear();
  if (!node) return;
  name = node->GetName();
  for (int i = 0; i < node->GetChildCount(); ++i) {
    const CNodeElementPrj* child = node->GetChild(i);
    if (ReadGeodeticChild(child, datum, primem, unit, authority)) continue;
    if (HasKeyword(child, "AXIS")) {
      if (!axes) axes = std::make_unique<WktAxes>();
      axes->AddFromNode(child);
    }
  }
  isSet = true;
}

void WktGeocCs::Clear() { *this = WktGeocCs(); }

void WktGeocCs::FromNode(const CNodeElementPrj* node) {
  Clear();
  if (!node) return;
  name = node->GetName();
  for (int i = 0; i < node->GetChildCount(); ++i) {
    const CNodeElementPrj* child = node->GetChild(i);
    if (ReadGeodeticChild(child, datum, primem, unit, authority)) continue;
    if (HasKeyword(child, "AXIS")) {
      if (!axis1) {
        axis1 = ReadRecord<WktAxis>(child);
      } else if (!axis2) {
        axis2 = ReadRecord<WktAxis>(child);
      } else if (!axis3) {
        axis3 = ReadRecord<WktAxis>(child);
      }
    }
  }
  isSet = true;
}

void WktProjCs::Clear() { *this = WktProjCs(); }

void WktProjCs::FromNode(const CNodeElementPrj* node) {
  Clear();
  if (!node) return;
  name = node->GetName();
  for (int i = 0; i < node->GetChildCount(); ++i) {
    const CNodeElementPrj* child = node->GetChild(i);
    if (HasKeyword(child, "GEOGCS")) {
      geogCs = ReadRecord<WktGeogCs>(child);
    } else if (HasKeyword(child, "PROJECTION")) {
      projection = ReadRecord<WktProjection>(child);
    } else if (HasKeyword(child, "PARAMETER")) {
      if (!parameters) {
        parameters = std::make_unique<WktParameterList>();
        parameters->isSet = true;
      }
      WktParameter parameter;
      parameter.FromNode(child);
      parameters->parameters.push_back(std::move(parameter));
    } else if (HasKeyword(child, "UNIT")) {
      unit = ReadRecord<WktUnit>(child);
    } else if (HasKeyword(child, "AXIS")) {
      if (!axes) axes = std::make_unique<WktAxes>();
      axes->AddFromNode(child);
    } else if (HasKeyword(child, "AUTHORITY")) {
      authority = ReadRecord<WktAuthority>(child);
    }
  }
  isSet = true;
}

void WktVertDatum::Clear() { *this = WktVertDatum(); }

void WktVertDatum::FromNode(const CNodeElementPrj* node) {
  Clear();
  if (!node) return;
  name = node->GetName();
  // A missing datum type reads as 0, like any missing integer.
  datumType = IntegerOfText(AttributeText(node, 0).View());
  authority = FirstChildAuthority(node);
  isSet = true;
}

void WktVertCs::Clear() { *this = WktVertCs(); }

void WktVertCs::FromNode(const CNodeElementPrj* node) {
  Clear();
  if (!node) return;
  name = node->GetName();
  for (int i = 0; i < node->GetChildCount(); ++i) {
    const CNodeElementPrj* child = node->GetChild(i);
    if (HasKeyword(child, "VERT_DATUM")) {
      vertDatum = ReadRecord<WktVertDatum>(child);
    } else if (HasKeyword(child, "UNIT")) {
      unit = ReadRecord<WktUnit>(child);
    } else if (HasKeyword(child, "AXIS")) {
      axis = ReadRecord<WktAxis>(child);
    } else if (HasKeyword(child, "AUTHORITY")) {
      authority = ReadRecord<WktAuthority>(child);
    }
  }
  isSet = true;
}

void WktCompdCs::Clear() { *this = WktCompdCs(); }

void WktCompdCs::FromNode(const CNodeElementPrj* node) {
  Clear();
  if (!node) return;
  name = node->GetName();
  for (int i = 0; i < node->GetChildCount(); ++i) {
    const CNodeElementPrj* child = node->GetChild(i);
    if (!horizontal) {
      if (HasKeyword(child, "GEOGCS")) {
        geogCs = ReadRecord<WktGeogCs>(child);
        horizontalKind = WKT_GEOGCS;
      } else if (HasKeyword(child, "PROJCS")) {
        projCs = ReadRecord<WktProjCs>(child);
        horizontalKind = WKT_PROJCS;
      } else if (HasKeyword(child, "GEOCCS")) {
        geocCs = ReadRecord<WktGeocCs>(child);
        horizontalKind = WKT_GEOCCS;
      } else {
        continue;  // a vertical part or authority before the horizontal one
      }
      horizontal = true;
    } else if (HasKeyword(child, "VERT_CS")) {
      vertCs = ReadRecord<WktVertCs>(child);
      vertical = true;
    } else if (HasKeyword(child, "AUTHORITY")) {
      authority = ReadRecord<WktAuthority>(child);
    }
  }
  anyPart = horizontal || vertical;
}

CPlainString WktCompdCs::HorizontalName() const {
  switch (horizontalKind) {
    case WKT_GEOGCS:
      if (geogCs) return geogCs->name;
      break;
    case WKT_PROJCS:
      if (projCs) return projCs->name;
      break;
    case WKT_GEOCCS:
      if (geocCs) return geocCs->name;
      break;
    default:
      break;
  }
  return CPlainString("");
}

// ---- the description ----

void CrsDescription::Clear() {
  geogCs.reset();
  projCs.reset();
  geocCs.reset();
  vertCs.reset();
  compdCs.reset();
  kind = WKT_CS_NONE;
  authority.reset();
  built = false;
}

void CrsDescription::BuildFromTree(const CNodeElementPrj* root) {
  Clear();
  authority = std::make_unique<WktAuthority>(-1);
  authority->Set(WKT_AUTH_OWN, kOwnAuthorityCode);  // no effect in flavour -1
  if (!root) return;
  kind = CsKindFromKeyword(root->Keyword());
  switch (kind) {
    case WKT_GEOGCS:
      geogCs = ReadRecord<WktGeogCs>(root);
      break;
    case WKT_PROJCS:
      projCs = ReadRecord<WktProjCs>(root);
      break;
    case WKT_GEOCCS:
      geocCs = ReadRecord<WktGeocCs>(root);
      break;
    case WKT_VERT_CS:
      vertCs = ReadRecord<WktVertCs>(root);
      break;
    case WKT_COMPD_CS:
      compdCs = ReadRecord<WktCompdCs>(root);
      break;
    default:
      return;  // no record; the kind stays as found
  }
  built = true;
}

CPlainString CrsDescription::GetTopName() const {
  if (const WktGeogCs* r = GeogCs()) return r->name;
  if (const WktProjCs* r = ProjCs()) return r->name;
  if (const WktGeocCs* r = GeocCs()) return r->name;
  if (const WktVertCs* r = VertCs()) return r->name;
  if (const WktCompdCs* r = CompdCs()) return r->name;
  return CPlainString("");
}
