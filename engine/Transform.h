// The engine object the application owns: parameter folder, route table and
// transition settings, the local geoid grid and EGM96, and the engine's log.
#pragma once

#include <memory>

#include "engine/Types.h"
#include "platform/PlainString.h"

class CHeightGrid;
struct Egm96Grid;
struct RouteTables;

// Results of Transform::TransformHeight.
enum HeightResult : int {
  HR_DONE = 0,  // converted, or nothing to do
  HR_NOT_INITIALISED = -999,
  HR_NO_UNDULATION = PR_NO_UNDULATION,  // no undulation at the point, or no conversion
  HR_EGM96_FAILED = 0x6010,             // the EGM96 conversion failed
};

// Geoid model for Transform::TransformHeight.
enum HeightModel : int {
  HM_AUTOMATIC = -1,  // the local grid first, then EGM96
  HM_LOCAL_GRID = 4,
  HM_EGM96 = 5,
};

class Transform {
 public:
  Transform();
  ~Transform();
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  // The folder of "sysparamfile.cfg", "egm96.grd" and the default geoid grid,
  // ending in a separator.
  void SetParamFolder(CPlainString folder);
  // The engine's log; logging is on exactly when the name is not empty.
  void SetLogFile(CPlainString file);
  // Appends the text and a line break to the log when logging is on. 5 when
  // the log cannot be opened, else 0.
  int WriteLog(CPlainString text);

  // Builds the engine's route table, reads the parameter file, loads EGM96
  // and opens the default local grid; the engine's tables are then the ones
  // in use. Once only; always 0 (a failure is logged).
  int Initialize();
  // Puts this engine's route table and settings in use for the point
  // functions (nothing before Initialize). The engine's own operations do it
  // themselves; another engine's going away never takes them.
  void Activate();

  // The map sheet of a point (see GetMapSheet).
  CPlainString GetMapSheet(int system, int coordType, int zoneWidth, int zone, int scale, double x, double y, double h,
                           int lettering);

  // Converts the point's height between height systems through the local grid
  // (model 4), EGM96 (5) or the local grid with EGM96 as fallback (-1); the
  // model used (4 or 5, else -1) goes to *modelUsed when given. A
  // HeightResult; with models 4 and 5 also the PointResult of a failed move
  // of the point into the model's system.
  int TransformHeight(int system, int coordType, int zoneWidth, int zone, int sourceHeightSystem,
                      int targetHeightSystem, double* x, double* y, double* h, int model, int* modelUsed = nullptr);
  // The same for a point at the location, from its height system. A height
  // of 0 is no height and stays 0, unless zeroIsHeight: a point bound for
  // geocentric coordinates, whose 0 is a height in its system like any other.
  int TransformHeight(const Location& at, int targetHeightSystem, double* x, double* y, double* h, int model,
                      int* modelUsed = nullptr, bool zeroIsHeight = false);

  bool IsInitialized() const { return initialised_; }
  const CPlainString& GetParamFolder() const { return paramFolder_; }
  const CPlainString& GetDefaultGridFile() const { return defaultGridFile_; }
  void SetDefaultGridFile(CPlainString file) { defaultGridFile_ = file; }
  const CPlainString& GetChosenGridFile() const { return chosenGridFile_; }
  void SetChosenGridFile(CPlainString file) { chosenGridFile_ = file; }
  const CPlainString& GetLogFile() const { return logFile_; }
  bool IsLogging() const { return logging_; }
  void SetApplicationFlag(bool flag) { applicationFlag_ = flag; }
  // The local grid (null before Initialize) and the EGM96 grid.
  CHeightGrid* GetLocalGrid() { return localGrid_; }
  const Egm96Grid* GetEgm96Grid() const { return egm96_; }

 private:
  bool initialised_ = false;
  CPlainString paramFolder_;
  CPlainString defaultGridFile_;
  CPlainString chosenGridFile_;
  CPlainString logFile_;
  bool logging_ = false;
  CHeightGrid* localGrid_ = nullptr;
  bool applicationFlag_ = false;
  Egm96Grid* egm96_ = nullptr;
  std::unique_ptr<RouteTables> tables_;  // set by Initialize
};

// Replaces the height of the point by its conversion between height systems
// with the undulation and geoid height code at the point; geocentric points
// are converted through geographic coordinates of their own system. False
// when the point cannot be brought to ETRS89 geographic coordinates or back.
bool ConvertHeight(Transform* transform, int system, int coordType, int zoneWidth, int zone, int sourceHeightSystem,
                   int targetHeightSystem, double undulation, int geoidHeightCode, double* x, double* y, double* h);

// The run converts heights apart from the positions: the height systems of
// the sides differ, neither is "no conversion" or unknown, and the target is
// not geocentric (its Z carries the height, and a point without one fails).
// A height of 0 is no height then.
inline bool HeightsAsked(const Location& source, const Location& target) {
  auto none = [](int hs) { return hs == HS_NO_CONVERSION || hs == HS_UNKNOWN; };
  return source.heightSystem != target.heightSystem && !none(source.heightSystem) && !none(target.heightSystem) &&
         target.type != CT_XYZ;
}

// The engine call of one point: the height first for a geocentric target
// (a height of 0 included: it is a height in its system there), then the
// route, then the height in the target system. target->zone is the
// target zone (NO_VALUE asks for one; a 1970 target then takes the zone whose
// area holds the point); after the move it holds the zone the point ended in.
// On a route failure x, y, h are -1; a height that cannot be converted (other
// than for want of an undulation, PR_NO_UNDULATION) becomes kNoHeight and the
// point counts as transformed. With either additional-system flag set nothing
// changes and the result is 0. own: the country check's geographic
// coordinates of the point, for the route.
int EngineTransformPoint(Transform* engine, const Location& source, Location* target, double* x, double* y, double* h,
                         int sourceAdditional, int targetAdditional, int heightModel, OwnGeographic* own = nullptr);
