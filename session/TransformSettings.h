// The block the options dialog edits: what the caller hands in and what the
// dialog gives back when the user accepts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/Types.h"
#include "platform/PlainString.h"

// An additional coordinate system offered beside the built-in ones; its id is
// 1000 or above.
struct AdditionalSystemRecord {
  CPlainString Name;
  std::int32_t Id = 0;
};

// One side as the dialog edits it: its Location and the dialog's extras.
struct DialogSide : Location {
  int ellipsoid = 0;   // EllipsoidCode
  int hemisphere = 0;  // 0 northern, 1 southern
  double offsetX = 0.0, offsetY = 0.0;
  int angleFormat = 0;  // AngleFormat 1..7, 0 undefined
  std::vector<CPlainString> extraNames;
};

struct TransformSettings {
  std::uint32_t SystemsMask = 0;  // offered systems; bit 0x80 also compacts the dialog
  std::int32_t English = 1;       // 0 Bulgarian, otherwise English
  std::vector<CPlainString> UtmZones{CPlainString("34"), CPlainString("35")};
  std::vector<CPlainString> Meridians3{CPlainString("24"), CPlainString("27")};
  std::vector<CPlainString> Meridians6{CPlainString("21"), CPlainString("27")};
  // A side of the given codes, the rest the DialogSide defaults.
  static DialogSide Side(int system, int ellipsoid, int type, int zoneWidth, int heightSystem, int zone) {
    DialogSide side;
    static_cast<Location&>(side) = {system, type, zoneWidth, zone, heightSystem};
    side.ellipsoid = ellipsoid;
    return side;
  }
  // Zone widths: 1 six and 0 three degrees, -999 none; zones: a zone or base meridian, -999 automatic.
  DialogSide source = Side(6, 4, 3, 1, 1, 34);  // ETRS89, GRS80, UTM, 6 degrees, geodetic heights, zone 34
  DialogSide target = Side(2, 2, 0, 0, 0, 3);   // 1970, Krasovsky 1942, plane, 3 degrees, Baltic, zone 3
  std::filesystem::path GeoidModelFile;         // empty: the default grid
  std::int32_t Decimals = 3;                    // 0..100
  CPlainString Title = "Options";
  std::int32_t DeriveHeightSystem = 1;  // height systems follow the coordinate systems
  // Records of the additional systems, items AdditionalSystemRecord*; not owned.
  const CPointerArray* ExtraSystems = nullptr;
};
