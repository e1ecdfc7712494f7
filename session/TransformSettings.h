// The block the options dialog edits: what the caller hands in and what the
// dialog gives back when the user accepts.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/PlainString.h"

// An additional coordinate system offered beside the built-in ones; its id is
// 1000 or above.
struct AdditionalSystemRecord {
  CPlainString Name;
  std::int32_t Id = 0;
};

struct TransformSettings {
  std::uint32_t SystemsMask = 0;  // offered systems; bit 0x80 also compacts the dialog
  std::int32_t English = 1;       // 0 Bulgarian, otherwise English
  std::vector<CPlainString> SourceExtraNames;
  std::vector<CPlainString> TargetExtraNames;
  std::vector<CPlainString> UtmZones{CPlainString("34"), CPlainString("35")};
  std::vector<CPlainString> Meridians3{CPlainString("24"), CPlainString("27")};
  std::vector<CPlainString> Meridians6{CPlainString("21"), CPlainString("27")};
  std::int32_t SourceSystem = 6, TargetSystem = 2;              // ETRS89, 1970
  std::int32_t SourceEllipsoid = 4, TargetEllipsoid = 2;        // GRS80, Krasovsky 1942
  std::int32_t SourceCoordType = 3, TargetCoordType = 0;        // UTM, plane
  std::int32_t SourceZoneWidth = 1, TargetZoneWidth = 0;        // 6 and 3 degrees; -999 for none
  std::int32_t SourceHeightSystem = 1, TargetHeightSystem = 0;  // geodetic, Baltic
  std::int32_t SourceHemisphere = 0, TargetHemisphere = 0;      // 0 northern, 1 southern
  std::int32_t SourceZone = 34, TargetZone = 3;                 // zone or base meridian; -999 automatic
  double SourceOffsetX = 0.0, SourceOffsetY = 0.0, TargetOffsetX = 0.0, TargetOffsetY = 0.0;
  std::int32_t SourceAngleFormat = 0, TargetAngleFormat = 0;  // AngleFormat 1..7, 0 undefined
  CPlainString GeoidModelFile;                                // empty: the default grid
  std::int32_t Decimals = 3;                                  // 0..100
  CPlainString Title = "Options";
  std::int32_t DeriveHeightSystem = 1;  // height systems follow the coordinate systems
  // Records of the additional systems, items AdditionalSystemRecord*; not owned.
  const CPointerArray* ExtraSystems = nullptr;
};
