// The window's working settings: the source and target sides and the run
// options. The view core owns one value; the options dialog, the previous
// settings file, the settings summary and the runs read it and hand it back
// whole.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/Types.h"
#include "platform/PlainString.h"

// One side of a transformation: what a run reads and the log describes. The
// system is a CoordSystem, 1000 and above an additional system.
struct SideSettings : Location {
  int additional = 0;  // the system is one of the options dialog's additional systems
};

// One side as the window keeps it: the run's side and what the dialogs add.
struct WorkingSide : SideSettings {
  int hemisphere = HEMI_NORTH;
  int angleFormat = AF_METRES;
  double offsetX = 0, offsetY = 0;       // offsets of the plane systems
  int swap = 0;                          // swap check of the file dialog (source) or save dialog (target)
  CPlainString ellipsoid;                // the ellipsoid's name in the summary
  std::vector<CPlainString> extraNames;  // additional systems of the options dialog

  // The run's side, without the dialogs' extras.
  SideSettings Side() const { return {{system, type, zoneWidth, zone, heightSystem}, additional}; }
};

struct WorkingSettings {
  WorkingSide source;
  WorkingSide target;
  int decimals = 3;                      // decimals of output coordinates
  std::filesystem::path geoidModelFile;  // empty: the engine's default grid

  WorkingSettings() {
    static_cast<Location&>(source) = {CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_WGS};
    source.ellipsoid = "GRS80";
    static_cast<Location&>(target) = {CS_1970, CT_XY, ZW_UNKNOWN, 3, HS_BALTIC};
    target.ellipsoid = "Krasovsky 1942";
  }
};

struct TransformSettings;

// The options dialog's block from the working settings, and the accepted
// block back into them (ellipsoid names in the language; a system of 1000 or
// above marks its side additional). The dialog's own fields are the caller's.
void WorkingToDialog(const WorkingSettings& working, TransformSettings& dialog);
void WorkingFromDialog(const TransformSettings& dialog, int language, WorkingSettings& working);
