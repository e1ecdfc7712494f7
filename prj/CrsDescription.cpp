#include "prj/CrsDescription.h"

#include <climits>
#include <cmath>
#include <initializer_list>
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

// Reads the child into the slot when it has the keyword; false otherwise.
template <typename Record>
bool ReadInto(const CNodeElementPrj* child, std::string_view keyword, std::unique_ptr<Record>& slot) {
  if (!HasKeyword(child, keyword)) return false;
  slot = ReadRecord<Record>(child);
  return true;
}

// Calls `read` with each child of the node, in order.
template <typename Read>
void ForEachChild(const CNodeElementPrj* node, Read&& read) {
  for (int i = 0; i < node->GetChildCount(); ++i) read(node->GetChild(i));
}

// A record read from its node: cleared, and for a node named after it, its
// other parts read by `read`, and set.
template <typename Record, typename Read>
void ReadNamed(Record& record, const CNodeElementPrj* node, Read&& read) {
  record.Clear();
  if (!node) return;
  record.name = node->GetName();
  read();
  record.isSet = true;
}

// DATUM, PRIMEM, UNIT and AUTHORITY: the children a geographic and a
// geocentric record read alike. False for any other child.
bool ReadGeodeticChild(const CNodeElementPrj* child, std::unique_ptr<WktDatum>& datum,
                       std::unique_ptr<WktPrimem>& primem, std::unique_ptr<WktUnit>& unit,
                       std::unique_ptr<WktAuthority>& authority) {
  return ReadInto(child, "DATUM", datum) || ReadInto(child, "PRIMEM", primem) || ReadInto(child, "UNIT", unit) ||
         ReadInto(child, "AUTHORITY", authority);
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
  ReadNamed(*this, node, [&] { direction = AxisDirectionFromText(AttributeText(node, 0)); });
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
  ReadNamed(*this, node, [&] {
    semiMajorAxis = AttributeNumber(node, 0);
    inverseFlattening = AttributeNumber(node, 1);
    authority = FirstChildAuthority(node);
  });
}

void WktDatum::Clear() { *this = WktDatum(); }

void WktDatum::FromNode(const CNodeElementPrj* node) {
  ReadNamed(*this, node, [&] {
    ForEachChild(node, [&](const CNodeElementPrj* child) {
      ReadInto(child, "SPHEROID", spheroid) || ReadInto(child, "TOWGS84", toWgs84) ||
          ReadInto(child, "AUTHORITY", authority);
    });
  });
}

void WktPrimem::Clear() { *this = WktPrimem(); }

void WktPrimem::FromNode(const CNodeElementPrj* node) {
  ReadNamed(*this, node, [&] {
    longitude = AttributeNumber(node, 0);
    authority = FirstChildAuthority(node);
  });
}

void WktUnit::Clear() { *this = WktUnit(); }

void WktUnit::FromNode(const CNodeElementPrj* node) {
  ReadNamed(*this, node, [&] {
    factor = AttributeNumber(node, 0);
    authority = FirstChildAuthority(node);
  });
}

void WktProjection::Clear() { *this = WktProjection(); }

void WktProjection::FromNode(const CNodeElementPrj* node) {
  ReadNamed(*this, node, [&] { authority = FirstChildAuthority(node); });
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
  ReadNamed(*this, node, [&] {
    ForEachChild(node, [&](const CNodeElementPrj* child) {
      if (ReadGeodeticChild(child, datum, primem, unit, authority)) return;
      if (HasKeyword(child, "AXIS")) {
        if (!axes) axes = std::make_unique<WktAxes>();
        axes->AddFromNode(child);
      }
    });
  });
}

void WktGeocCs::Clear() { *this = WktGeocCs(); }

void WktGeocCs::FromNode(const CNodeElementPrj* node) {
  ReadNamed(*this, node, [&] {
    ForEachChild(node, [&](const CNodeElementPrj* child) {
      if (ReadGeodeticChild(child, datum, primem, unit, authority) || !HasKeyword(child, "AXIS")) return;
      // The first three axes fill the slots in turn.
      for (std::unique_ptr<WktAxis>* axis : {&axis1, &axis2, &axis3}) {
        if (!*axis) {
          *axis = ReadRecord<WktAxis>(child);
          return;
        }
      }
    });
  });
}

void WktProjCs::Clear() { *this = WktProjCs(); }

void WktProjCs::FromNode(const CNodeElementPrj* node) {
  ReadNamed(*this, node, [&] {
    ForEachChild(node, [&](const CNodeElementPrj* child) {
      if (ReadInto(child, "GEOGCS", geogCs) || ReadInto(child, "PROJECTION", projection) ||
          ReadInto(child, "UNIT", unit) || ReadInto(child, "AUTHORITY", authority))
        return;
      if (HasKeyword(child, "PARAMETER")) {
        if (!parameters) {
          parameters = std::make_unique<WktParameterList>();
          parameters->isSet = true;
        }
        WktParameter parameter;
        parameter.FromNode(child);
        parameters->parameters.push_back(std::move(parameter));
      } else if (HasKeyword(child, "AXIS")) {
        if (!axes) axes = std::make_unique<WktAxes>();
        axes->AddFromNode(child);
      }
    });
  });
}

void WktVertDatum::Clear() { *this = WktVertDatum(); }

void WktVertDatum::FromNode(const CNodeElementPrj* node) {
  ReadNamed(*this, node, [&] {
    // A missing datum type reads as 0, like any missing integer.
    datumType = IntegerOfText(AttributeText(node, 0).View());
    authority = FirstChildAuthority(node);
  });
}

void WktVertCs::Clear() { *this = WktVertCs(); }

void WktVertCs::FromNode(const CNodeElementPrj* node) {
  ReadNamed(*this, node, [&] {
    ForEachChild(node, [&](const CNodeElementPrj* child) {
      ReadInto(child, "VERT_DATUM", vertDatum) || ReadInto(child, "UNIT", unit) || ReadInto(child, "AXIS", axis) ||
          ReadInto(child, "AUTHORITY", authority);
    });
  });
}

void WktCompdCs::Clear() { *this = WktCompdCs(); }

void WktCompdCs::FromNode(const CNodeElementPrj* node) {
  Clear();
  if (!node) return;
  name = node->GetName();
  ForEachChild(node, [&](const CNodeElementPrj* child) {
    if (!horizontal) {
      if (ReadInto(child, "GEOGCS", geogCs)) {
        horizontalKind = WKT_GEOGCS;
      } else if (ReadInto(child, "PROJCS", projCs)) {
        horizontalKind = WKT_PROJCS;
      } else if (ReadInto(child, "GEOCCS", geocCs)) {
        horizontalKind = WKT_GEOCCS;
      } else {
        return;  // a vertical part or authority before the horizontal one
      }
      horizontal = true;
    } else if (ReadInto(child, "VERT_CS", vertCs)) {
      vertical = true;
    } else {
      ReadInto(child, "AUTHORITY", authority);
    }
  });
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
