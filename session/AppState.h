// The application's state that outlives every window: the engine, the
// persisted settings, the user-defined field format and the values the
// options dialog remembers. The Qt application object owns one.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/Transform.h"
#include "formats/FieldFormat.h"
#include "platform/PlainString.h"

class COrbiqAppState {
 public:
  COrbiqAppState();
  ~COrbiqAppState();
  COrbiqAppState(const COrbiqAppState&) = delete;
  COrbiqAppState& operator=(const COrbiqAppState&) = delete;

  // Zone lists the options dialog offers and remembers.
  struct ZoneListSet {
    std::vector<CPlainString> UtmZones;    // "34", "35"
    std::vector<CPlainString> Meridians3;  // three-degree base meridians
    std::vector<CPlainString> Meridians6;  // six-degree base meridians
  };

  // A point kept for the view's private point commands.
  struct StoredPointRecord {
    double x = 0;
    double y = 0;
    double h = 0;
    int engineFlag = 0;  // handed to the engine
    int zone1970 = 0;    // the detected 1970 zone
  };

  std::filesystem::path TempDir;      // work folder: program log, settings file, self-test result
  std::filesystem::path SettingsDir;  // folder of "sysvarfile.cfg", fixed before the file is read
  CPlainString LogFileFileName;       // the program log
  std::unique_ptr<Transform> Engine;
  int OptionsMask = 0;  // offered-systems mask of the options dialog
  ZoneListSet ZoneLists;
  CPlainString str_suffix;  // suffix of output file names
  int suffix = 0;           // 0 the default suffix, 1 a user suffix
  int folder_suffix = 0;    // output folder mode
  int engbul = 1;           // 1 English, 0 Bulgarian
  StoredPointRecord StoredPoint;
  int AngleFormats[2] = {7, 7};      // input, output AngleFormat
  double Offsets[4] = {0, 0, 0, 0};  // source x, y; target x, y
  int DecimalPlaces = 3;
  int SettingsChosen = 0;            // the options were accepted once: enables the transform buttons
  CPlainString Database;             // kept and written back only
  std::filesystem::path ProgramDir;  // folder of the program, with a trailing separator
  int DeriveHeightSystem = 1;
  int UseDefinedFormat = 0;  // DefinedFieldFormat holds a user-defined layout
  FieldFormat DefinedFieldFormat;
  int WKTFormat = 1;                  // flavour of written .prj files; -1 none
  CPlainString PreviousSettingsPath;  // nothing assigns it
  unsigned char Previous_trans = 0;   // "Previous transformation" is checked
};
