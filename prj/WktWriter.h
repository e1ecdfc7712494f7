// Writes a coordinate-system description as one line of WKT: one small
// writer per record kind, each giving the record's item or "" when the
// record is missing or not set. Numbers use '.' whatever the process locale.
#pragma once

#include "platform/PlainString.h"
#include "prj/CrsDescription.h"

// The whole description; "" when it is not built.
CPlainString WriteWkt(const CrsDescription& description);

CPlainString WriteGeogCs(const WktGeogCs* record);
CPlainString WriteProjCs(const WktProjCs* record);
CPlainString WriteGeocCs(const WktGeocCs* record);
CPlainString WriteVertCs(const WktVertCs* record);
CPlainString WriteDatum(const WktDatum* record);
CPlainString WriteSpheroid(const WktSpheroid* record);
CPlainString WriteToWgs84(const WktToWgs84* record);
CPlainString WritePrimem(const WktPrimem* record);
// Written in flavours 0 to 3 only.
CPlainString WriteUnit(const WktUnit* record);
CPlainString WriteProjection(const WktProjection* record);
// The whole list, the items joined with commas.
CPlainString WriteParameter(const WktParameterList* record);
CPlainString WriteAxis(const WktAxis* record);
CPlainString WriteAxisPair(const WktAxes* record);
CPlainString WriteVertDatum(const WktVertDatum* record);
// AUTHORITY["EPSG","code"] or AUTHORITY["ESRI","code"]; the ID form in
// flavour 3; "" for the program's own codes.
CPlainString WriteAuthority(const WktAuthority* record);
