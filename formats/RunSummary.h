// What one file run did, for the file's own log: how many points were
// transformed, how many failed, how many heights could not be converted,
// and, when the run failed or was cut short, why. Every transformer's driver
// fills one; the file driver writes it into the log.
#pragma once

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
  OutsideArea,          // every point of a drawing outside the source's area
  NoPointTransformed,   // every point failed
  NoPoints,             // the file holds no point at all
  ReferenceFailed,      // a CAD/ZEM header's reference point failed
  NoTransformer,        // the input's format has no driver
  SomePointsFailed,     // a format that is written whole or not at all
  Reported,             // the driver has written why into the log itself
};

struct RunSummary {
  long long pointsTransformed = 0;
  long long pointsFailed = 0;
  long long heightsNotConverted = 0;  // transformed points whose height was not converted
  long long linesRead = 0;            // lines (or groups) read; the count of NoCoordinates
  RunReason reason = RunReason::None;
  // The run succeeded with this warning (the input was cut short).
  bool cutShort = false;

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
};

// The log lines of the summary (without a final line end), in the language
// of `engbul` (1 English, else Bulgarian): the three counts, then the reason
// of a failed run (`failed`) or the warning of a run cut short.
CPlainString RunSummaryText(const RunSummary& summary, bool failed, int engbul);
