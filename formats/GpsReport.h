// The GPS survey report run: the points of a report (CAshteckParser) from
// degrees, minutes and seconds to radians, through a point routine, and one
// tab-separated line per point: name, the two coordinates, the height, the
// three values after latitude, longitude and height, and the remark. The
// view's report driver runs it with its own point routine; tests run it with
// a stand-in.
#pragma once

#include <filesystem>

#include "formats/MifTransformer.h"
#include "formats/RunSummary.h"
#include "formats/TransformCallbacks.h"
#include "platform/PlainString.h"

struct CAshteckPoint;

struct GpsReportRun {
  // Latitude (x) and longitude (y) in radians and the height in; the
  // target's coordinates out (geographic ones as numbers of angleFormat).
  TransformPointFunc point = nullptr;
  void* pointData = nullptr;
  int logging = 0;
  std::filesystem::path logFile;  // the program log (the error log's rule)
  int targetType = 0;             // CoordType: CT_BL writes angle texts
  int angleFormat = 3;            // AngleFormat of geographic output
  int decimals = 3;               // of metres; degrees get the decimals that keep that precision
  int english = 1;
  RunMessageFunc message;  // the report cannot be read
  // When given: its place is set to each point's report line before the
  // point call, for a counting point callback to list it there.
  RunSummary* summary = nullptr;
};

// Latitude or longitude of a report point in radians.
double GpsAngleRadians(int degrees, int minutes, double seconds);

// The columns of a point's output line: name (the label when the name is
// empty, else the number), x, y, h, the three values
// after latitude, longitude and height ("-" when the row has none) and the
// remark. A failed point gets "-" for x, y and h; a point whose height
// alone could not be converted (10) gets "-" for h.
inline constexpr int kGpsReportColumns = 8;
void GpsReportColumns(const CAshteckPoint& point, double x, double y, double h, int result, const GpsReportRun& run,
                      CPlainString columns[kGpsReportColumns]);

// The report writer of the point text transformer writes the lines.
// 1 when the output was written (a report without points gives an empty
// one), 0 when the report cannot be read or the output cannot be written
// (the output is then untouched).
int RunGpsReportFile(const GpsReportRun& run, const std::filesystem::path& input, const std::filesystem::path& output);
