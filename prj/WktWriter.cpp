#include "prj/WktWriter.h"

#include <string>

#include "platform/NumberText.h"

namespace {

CPlainString Text(const std::string& s) { return CPlainString(std::string_view(s)); }

// ",part" when the part is not empty, else nothing.
std::string Optional(const CPlainString& part) {
  return part.IsEmpty() ? std::string() : "," + std::string(part.View());
}

const char* Str(const CPlainString& s) { return s.c_str(); }

}  // namespace

CPlainString WriteAuthority(const WktAuthority* record) {
  if (!record || !record->isSet) return CPlainString("");
  if (record->flavour == 3) {
    std::string version;
    if (!record->version.IsEmpty()) {
      version = kx::StrFormat(",%s", Str(record->version));
    } else if (!record->quotedVersion.IsEmpty()) {
      version = kx::StrFormat(",\"%s\"", Str(record->quotedVersion));
    }
    std::string citation;
    if (!record->citation.IsEmpty()) citation = kx::StrFormat(",CITATION[\"%s\"]", Str(record->citation));
    std::string uri;
    if (!record->uri.IsEmpty()) uri = kx::StrFormat(",URI[\"%s\"]", Str(record->uri));
    return Text(kx::StrFormat("ID[\"%s\",\"%s\"%s%s%s]", Str(record->authorityName), Str(record->codeText),
                              version.c_str(), citation.c_str(), uri.c_str()));
  }
  if (record->kind == WKT_AUTH_EPSG) return Text(kx::StrFormat("AUTHORITY[\"EPSG\",\"%d\"]", record->code));
  if (record->kind == WKT_AUTH_ESRI) return Text(kx::StrFormat("AUTHORITY[\"ESRI\",\"%d\"]", record->code));
  return CPlainString("");
}

CPlainString WriteAxis(const WktAxis* record) {
  if (!record || !record->isSet) return CPlainString("");
  return Text(kx::StrFormat("AXIS[\"%s\",%s]", Str(record->name), Str(AxisDirectionToText(record->direction))));
}

CPlainString WriteAxisPair(const WktAxes* record) {
  if (!record || !record->isSet) return CPlainString("");
  const CPlainString first = WriteAxis(record->first.get());
  const CPlainString second = WriteAxis(record->second.get());
  if (first.IsEmpty() || second.IsEmpty()) return first.IsEmpty() ? second : first;
  return first + "," + second;
}

CPlainString WriteToWgs84(const WktToWgs84* record) {
  if (!record || !record->isSet) return CPlainString("");
  const double* v = record->values;
  return Text(kx::StrFormat("TOWGS84[%0.3lf,%0.3lf,%0.3lf,%0.10lf,%0.10lf,%0.10lf,%0.10lf]", v[0], v[1], v[2], v[3],
                            v[4], v[5], v[6]));
}

CPlainString WriteSpheroid(const WktSpheroid* record) {
  if (!record || !record->isSet) return CPlainString("");
  return Text(kx::StrFormat("SPHEROID[\"%s\",%0.3lf,%0.10lf%s]", Str(record->name), record->semiMajorAxis,
                            record->inverseFlattening, Optional(WriteAuthority(record->authority.get())).c_str()));
}

CPlainString WriteDatum(const WktDatum* record) {
  if (!record || !record->isSet) return CPlainString("");
  return Text(kx::StrFormat("DATUM[\"%s\",%s%s%s]", Str(record->name), Str(WriteSpheroid(record->spheroid.get())),
                            Optional(WriteToWgs84(record->toWgs84.get())).c_str(),
                            Optional(WriteAuthority(record->authority.get())).c_str()));
}

CPlainString WritePrimem(const WktPrimem* record) {
  if (!record || !record->isSet) return CPlainString("");
  return Text(kx::StrFormat("PRIMEM[\"%s\",%0.1lf%s]", Str(record->name), record->longitude,
                            Optional(WriteAuthority(record->authority.get())).c_str()));
}

CPlainString WriteUnit(const WktUnit* record) {
  if (!record || !record->isSet) return CPlainString("");
  if (record->flavour < 0 || record->flavour > 3) return CPlainString("");
  return Text(kx::StrFormat("UNIT[\"%s\",%0.*lf%s]", Str(record->name), ClampWktDecimals(record->decimals),
                            record->factor, Optional(WriteAuthority(record->authority.get())).c_str()));
}

CPlainString WriteProjection(const WktProjection* record) {
  if (!record || !record->isSet) return CPlainString("");
  return Text(kx::StrFormat("PROJECTION[\"%s\"%s]", Str(record->name),
                            Optional(WriteAuthority(record->authority.get())).c_str()));
}

CPlainString WriteParameter(const WktParameterList* record) {
  if (!record || !record->isSet) return CPlainString("");
  std::string out;
  for (const WktParameter& p : record->parameters) {
    if (!out.empty()) out += ',';
    out += kx::StrFormat("PARAMETER[\"%s\",%0.*lf]", Str(p.name), ClampWktDecimals(p.decimals), p.value);
  }
  return Text(out);
}

CPlainString WriteVertDatum(const WktVertDatum* record) {
  if (!record || !record->isSet) return CPlainString("");
  return Text(kx::StrFormat("VERT_DATUM[\"%s\",%d%s]", Str(record->name), record->datumType,
                            Optional(WriteAuthority(record->authority.get())).c_str()));
}

CPlainString WriteGeogCs(const WktGeogCs* record) {
  if (!record || !record->isSet) return CPlainString("");
  return Text(kx::StrFormat("GEOGCS[\"%s\",%s,%s,%s%s%s]", Str(record->name), Str(WriteDatum(record->datum.get())),
                            Str(WritePrimem(record->primem.get())), Str(WriteUnit(record->unit.get())),
                            Optional(WriteAxisPair(record->axes.get())).c_str(),
                            Optional(WriteAuthority(record->authority.get())).c_str()));
}

CPlainString WriteProjCs(const WktProjCs* record) {
  if (!record || !record->isSet) return CPlainString("");
  return Text(kx::StrFormat(
      "PROJCS[\"%s\",%s,%s%s%s%s%s]", Str(record->name), Str(WriteGeogCs(record->geogCs.get())),
      Str(WriteProjection(record->projection.get())), Optional(WriteParameter(record->parameters.get())).c_str(),
      Optional(WriteUnit(record->unit.get())).c_str(), Optional(WriteAxisPair(record->axes.get())).c_str(),
      Optional(WriteAuthority(record->authority.get())).c_str()));
}

CPlainString WriteGeocCs(const WktGeocCs* record) {
  if (!record || !record->isSet) return CPlainString("");
  std::string axes;
  const CPlainString first = WriteAxis(record->axis1.get());
  if (!first.IsEmpty()) {
    axes = kx::StrFormat(",%s,%s,%s", Str(first), Str(WriteAxis(record->axis2.get())),
                         Str(WriteAxis(record->axis3.get())));
  }
  return Text(kx::StrFormat("GEOCCS[\"%s\",%s,%s,%s%s%s]", Str(record->name), Str(WriteDatum(record->datum.get())),
                            Str(WritePrimem(record->primem.get())), Str(WriteUnit(record->unit.get())), axes.c_str(),
                            Optional(WriteAuthority(record->authority.get())).c_str()));
}

CPlainString WriteVertCs(const WktVertCs* record) {
  if (!record || !record->isSet) return CPlainString("");
  return Text(kx::StrFormat("VERT_CS[\"%s\",%s,%s%s%s]", Str(record->name),
                            Str(WriteVertDatum(record->vertDatum.get())), Str(WriteUnit(record->unit.get())),
                            Optional(WriteAxis(record->axis.get())).c_str(),
                            Optional(WriteAuthority(record->authority.get())).c_str()));
}

CPlainString WriteWkt(const CrsDescription& description) {
  if (!description.built) return CPlainString("");
  const CPlainString authority = WriteAuthority(description.authority.get());
  switch (description.kind) {
    case WKT_GEOGCS:
      return WriteGeogCs(description.GeogCs());
    case WKT_PROJCS:
      return WriteProjCs(description.ProjCs());
    case WKT_GEOCCS:
      return WriteGeocCs(description.GeocCs());
    case WKT_VERT_CS:
      return WriteVertCs(description.VertCs());
    case WKT_COMPD_CS: {
      const WktCompdCs* compound = description.CompdCs();
      if (!compound) return CPlainString("");
      CPlainString horizontal;
      switch (compound->horizontalKind) {
        case WKT_GEOGCS:
          horizontal = WriteGeogCs(compound->geogCs.get());
          break;
        case WKT_PROJCS:
          horizontal = WriteProjCs(compound->projCs.get());
          break;
        case WKT_GEOCCS:
          horizontal = WriteGeocCs(compound->geocCs.get());
          break;
        default:
          horizontal = "";
          break;
      }
      const CPlainString vertical = WriteVertCs(compound->vertCs.get());
      if (!compound->anyPart) return horizontal;
      return Text(kx::StrFormat("COMPD_CS[\"%s\",%s,%s%s]", Str(compound->name), Str(horizontal), Str(vertical),
                                Optional(authority).c_str()));
    }
    default:
      return CPlainString("");
  }
}
