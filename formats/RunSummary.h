// What one file run did, for the file's own log: how many points were
// transformed, how many failed, how many heights could not be converted,
// and, when the run failed or was cut short, why. Every transformer's driver
// fills one; the file driver writes it into the log.
#pragma once

#include <array>
#include <string_view>
#include <system_error>

#include "formats/TransformCallbacks.h"
#include "platform/PlainString.h"

enum class RunReason : int {
  None = 0,
  CannotOpenInput,
  CannotCreateOutput,
  BinaryInput,
  Truncated,        // the input ends inside a record
  DrawingCutShort,  // a drawing ends inside a section
  DiskFull,
  WriteFailed,
  NoCoordinates,        // text lines without a point: no field format chosen
  NoCoordinatesFormat,  // text lines without a point by the field format
  NoPointNamedLines,    // free columns, every point failed: lines read as name, coordinates, height
  NoPointUnnamedLines,  // the same, lines read without names (N E H)
  OutsideArea,          // every point of a drawing outside the source's area
  NoPointTransformed,   // every point failed
  NoPoints,             // the file holds no point at all
  ReferenceFailed,      // a CAD/ZEM header's reference point failed
  NoTransformer,        // the input's format has no driver
  SomePointsFailed,     // a format that is written whole or not at all
  Reported,             // the driver has written why into the log itself
};

// Why a point was not transformed (or not as asked), for the row log's list.
enum class PointWhy : unsigned char {
  Outside,             // outside the source system's area, or a coordinate not positive
  NoParameterSet,      // the route's parameter set has no block for the point's zone
  NoRoute,             // no route between the systems
  Zone1970,            // no such 1970 zone, or outside it
  StepFailed,          // a step of the route failed
  NoUndulation,        // no geoid undulation at the point
  NotANumber,          // a coordinate is not wholly one number
  MarkedAngle,         // an angle written with degree, minute or second marks, not read in the chosen format
  MinutesSeconds60,    // a latitude or longitude with minutes or seconds of 60 or more
  NulByte,             // the line holds a NUL byte
  CannotBeMoved,       // the entity cannot be moved as a whole
  AcisBody,            // the entity's geometry is an ACIS body, which cannot be transformed
  NotACircle,          // an arc that is no circle after the transformation, rebuilt through three points
  HeightNotConverted,  // the position moved, the height could not be converted
  NoHeight,            // no height towards geocentric coordinates
};

// The why of a point result of the engine or the point callback (not PR_DONE).
PointWhy WhyOfResult(int result);

// Where a point of a file is: the line (and field) of a text, the type and
// handle of a drawing's entity, the record of a table or shapefile, the object
// of a MIF file. Plain characters only: setting it allocates nothing.
struct PointPlace {
  enum class Kind : unsigned char { None, Line, Entity, Record, Object };
  Kind kind = Kind::None;
  long long number = 0;  // line, record or object, from 1
  int field = 0;         // field of the line, from 1; 0 the line as a whole
  char entity[24] = {};  // the entity's type
  char handle[24] = {};  // the entity's handle; empty when it has none

  void AtLine(long long line, int fieldOfLine = 0) {
    kind = Kind::Line;
    number = line;
    field = fieldOfLine;
  }
  void AtRecord(long long record) {
    kind = Kind::Record;
    number = record;
    field = 0;
  }
  void AtObject(long long object) {
    kind = Kind::Object;
    number = object;
    field = 0;
  }
  // An entity of a drawing (its group 0 and its handle, each cut to fit).
  void AtEntity(std::string_view type, std::string_view handleText);
};

// A point the row log names: where it is and why.
struct ListedPoint {
  PointPlace place;
  PointWhy why = PointWhy::Outside;
};

struct RunSummary {
  // The row log names this many of the points that failed (or were not as
  // asked), in the order they came.
  static constexpr int kListed = 20;
  // The first lines copied unchanged the row log names.
  static constexpr int kCopiedListed = 3;

  long long pointsTransformed = 0;
  long long pointsFailed = 0;
  long long heightsNotConverted = 0;  // transformed points whose height was not converted
  // Among those: heights of exactly 0, the formats' "no height", which stay 0.
  long long heightsZero = 0;
  // Transformed points without a height, when heights are asked: they are
  // neither heights converted nor heights to convert.
  long long heightsAbsent = 0;
  long long linesRead = 0;  // lines (or groups) read; the count of NoCoordinates
  // Lines that hold two or more numbers but were not read as points, copied
  // to the output unchanged; the first of them.
  long long linesCopied = 0;
  std::array<long long, kCopiedListed> copiedAt{};
  // Arcs whose transformed shape is no circle within the stated tolerance.
  long long arcsNotCircles = 0;
  RunReason reason = RunReason::None;
  // The run succeeded with this warning (the input was cut short).
  bool cutShort = false;
  // The run converts heights: a height of 0 or one that is not a finite
  // number is then a height not converted.
  bool heightsAsked = false;
  // Lines of a point text file read in a format other than degrees, minutes
  // and seconds with marks hold such marks: when no line gave a point, the
  // reason names that format.
  bool anglesMarked = false;
  // Why the run failed in the driver's own words (RunReason::Reported), for
  // the reason line; empty when the driver has none.
  CPlainString reportedReason;

  // Where the point being read lies; the drivers set it before each point
  // (or entity), and a failure counted is listed there.
  PointPlace place;
  std::array<ListedPoint, kListed> listed{};
  int listedCount = 0;

  void Reset() { *this = RunSummary(); }
  // Sets the reason of a failed write: the disk is full, or the write failed.
  void SetWriteError(const std::error_code& error);
  // The reason only when none is set yet.
  void Fail(RunReason why) {
    if (reason == RunReason::None) reason = why;
  }
  // Counts a point the point callback has answered: 0 transformed (with a
  // height of -9999 after a real one, heightIn, as not converted), anything
  // else failed. The result 10 is a point whose position was transformed and
  // whose height could not be converted when tenKeepsPosition.
  void CountPoint(int result, double heightIn, double heightOut, bool tenKeepsPosition);
  // Counts the height of a transformed point: a height of 0 (no height) or
  // one that is not finite, when heights are asked for, and a real one the
  // engine marked as missing (-9999), are not converted. A point without a
  // height (heightIn -9999) is counted apart.
  void CountHeight(double heightIn, double heightOut);
  // A transformed point counted without a height (CountHeight) that should
  // have had one, such as a survey report's row: among the heights asked for
  // and not converted instead, and listed.
  void CountAbsentAsNotConverted() {
    if (heightsAbsent > 0) --heightsAbsent;
    ++heightsNotConverted;
    List(PointWhy::HeightNotConverted);
  }
  // A failed point: counted, and listed at `place` while the list has room.
  void CountFailure(PointWhy why) {
    ++pointsFailed;
    List(why);
  }
  // Lists `place` with the reason while the list has room; counts nothing.
  void List(PointWhy why) { List(place, why); }
  void List(const PointPlace& where, PointWhy why) {
    if (listedCount < kListed) listed[static_cast<std::size_t>(listedCount++)] = {where, why};
  }
  // A line of two or more numbers copied unchanged (line from 1).
  void CountCopiedLine(long long line) {
    if (linesCopied < kCopiedListed) copiedAt[static_cast<std::size_t>(linesCopied)] = line;
    ++linesCopied;
  }
  // Heights that were there and could not be converted (zeros aside).
  long long HeightsFailed() const { return heightsNotConverted - heightsZero; }
  // The output was made but not everything in it moved as asked: points
  // failed, real heights not converted, lines of numbers copied unchanged,
  // arcs that are no circles any more.
  bool Partial() const { return pointsFailed > 0 || HeightsFailed() > 0 || linesCopied > 0 || arcsNotCircles > 0; }
};

// What a row's run came to: no output, an output with everything moved, or
// an output that is short of it (RunSummary::Partial).
enum RowOutcome : int { kRowFailed = 0, kRowDone = 1, kRowPartial = 2 };

// "LWPOLYLINE, handle 2A3: outside the source system's area": where a
// point is and why it was not transformed, in the language of `engbul`.
CPlainString ListedPointText(const PointPlace& place, PointWhy why, int engbul);

// The short text of a partial row's mark: "18 of 958" (points transformed of
// all), or, when every point moved, what fell short: the heights ("H 5 of
// 9"), lines copied, or arcs rebuilt ("51 of 51, arcs: 3").
CPlainString PartialMarkText(const RunSummary& summary, int engbul);

// True for a write error of a full disk (or of a user's full quota).
bool IsDiskFullError(const std::error_code& error);

// The log lines of the summary (without a final line end), in the language
// of `engbul` (1 English, else Bulgarian): the three counts, then the reason
// of a failed run (`failed`) or the warning of a run cut short.
CPlainString RunSummaryText(const RunSummary& summary, bool failed, int engbul);
