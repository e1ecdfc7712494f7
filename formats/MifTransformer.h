// The MIF run: every object of a ".mif" file read through the MIF library,
// its points through a point routine, written to the output, the ".mid"
// copied beside it and the header given the target's "CoordSys" clause and
// the bounds of the transformed points. The view's MIF driver runs it with
// its own point routine; tests run it with a stand-in.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "formats/RunSummary.h"
#include "formats/TransformCallbacks.h"
#include "platform/PlainString.h"

class MifErrorLog;

// A message of the run: its text in UTF-8 (it names files whole) and its
// caption.
using RunMessageFunc = std::function<void(const std::string& text, const CPlainString& caption)>;

// Most failed points before reading stops.
inline constexpr int kMifMaxFailures = 10;

// Why a MIF run failed, other than by its points, for the run's log.
struct MifOutcome {
  enum Why : int {
    NONE = 0,
    HEADER_UNREADABLE,     // the input's header (up to "Data") cannot be read
    CANNOT_CREATE,         // the output cannot be created
    TRANSFORM_UNREADABLE,  // the header's "Transform" clause cannot be read
    BODY_UNREADABLE,       // an object of the body cannot be read
  };
  int why = NONE;
  long long object = 0;  // BODY_UNREADABLE: the object reading stopped at, from 1
  std::string clause;    // TRANSFORM_UNREADABLE: the clause as written (code page 1251)
};

struct MifFileRun {
  std::filesystem::path libraryPath;   // full path of the MIF library
  TransformPointFunc point = nullptr;  // x northing, y easting, h; 0 transformed
  void* pointData = nullptr;
  int logging = 0;                // the program log's logging flag
  std::filesystem::path logFile;  // the program log (the error log's rule)
  int targetSystem = -1;          // -1: the header is not rewritten
  int targetType = 0;
  int targetZoneWidth = 0;
  const int* targetZone = nullptr;  // read after the points: the zone they went to
  int decimals = 3;                 // of the bounds
  int english = 1;
  RunMessageFunc message;           // null: messages are dropped
  CPlainString* summary = nullptr;  // when given: what the run approximated, for the run's log
  RunSummary* points = nullptr;     // when given: counts every point and lists the failed ones by object
  MifOutcome* outcome = nullptr;    // when given: why the run failed, besides its points
};

// Extent of the points written; zeros while no point was valid.
struct MifBounds {
  bool set = false;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  void Add(double x, double y);
};

// What a run could not carry by transformed points alone, counted per file.
struct MifRunCounts {
  long long objects = 0;
  long long turned = 0;             // arcs and texts whose angles were turned by the grid convergence
  double minTurn = 0, maxTurn = 0;  // the least and the greatest turn, degrees
  long long anglesKept = 0;         // arcs and texts whose convergence could not be found
  long long rectangles = 0;         // rectangles and rounded rectangles kept axis-aligned
  long long radii = 0;              // ellipses, arcs and rounded rectangles sized by their corners
  long long unreadableAt = 0;       // the object at which the body could not be read, from 1; 0 none
};

// The objects of an open input through the point routine into the open
// output: every coordinate pair of every object, the angles of arcs and
// texts turned by the grid convergence at the object's first pair. 1 when
// every point was transformed and every object written, 0 otherwise;
// reading stops after an object once more than kMifMaxFailures points have
// failed. Failed objects are written to the error log when it is open, with
// the object's number as the row. When given, `points` counts every point
// of the objects (transformed or failed, listed at its object).
int TransformMifObjects(class MifLibrary& mif, TransformPointFunc point, void* data, MifErrorLog* log,
                        MifBounds* bounds, MifRunCounts* counts = nullptr, RunSummary* points = nullptr);

// The grid convergence at a point: the turn, in degrees counter-clockwise,
// of the direction north from (x, y) (x northing, y easting) once
// transformed, worked out with a second point a little to its north. (tx, ty)
// is the point transformed. False when the second point fails.
bool MifGridConvergence(TransformPointFunc point, void* data, double x, double y, double tx, double ty,
                        double* degrees);

// The lines of the run's log for the counts (empty when nothing was
// approximated), in English or Bulgarian.
CPlainString MifRunSummary(const MifRunCounts& counts, int english);

// The whole run for one file. The header's "Transform" clause is applied to
// every coordinate read and written (the output keeps the clause); one that
// cannot be read fails the run. 1 when every point was transformed and the
// output completed, 0 otherwise (the output may then be left for the caller
// to remove).
int RunMifFile(const MifFileRun& run, const std::filesystem::path& input, const std::filesystem::path& output);
