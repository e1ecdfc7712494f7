// ASSET point files: a line of exactly two numbers (easting, then northing)
// is a point; every other line is copied as it stands. After the last line
// one extent line names the output and gives the range of its transformed
// coordinates.
//
//     CASSETFormat asset;
//     asset.SetPointCallback(TransformPointCallback, &params);
//     asset.logging = 1; asset.logFile = programLog;
//     if (!asset.TransformFile(input, output, 0)) ...   // output untouched
//
// The output goes to a temporary file beside it and takes the output's name
// only when the whole input was copied. A point the callback rejects is
// written as it was read and logged ("Error in row N") to the program log.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "formats/ColumnReader.h"
#include "formats/RunSummary.h"
#include "formats/TransformCallbacks.h"
#include "platform/PlainString.h"
#include "platform/TextWriter.h"

// What one line of an ASSET file is.
enum class AssetLine : unsigned char {
  Text,       // copied as it stands
  Point,      // two numbers
  BadNumber,  // two pieces that start with numbers, one not wholly a number: a failed point
};

// Reads one line of an ASSET file: a point, with the two values, when the
// line trimmed of blanks and tabs is two pieces separated by blanks and tabs
// and each piece is wholly one finite number (commas are read as decimal
// points); a bad number when both pieces start with a number but one holds
// more (12abc, 4720000.12.5), unless both are dates, times or versions
// (PointValues); text otherwise (values untouched).
AssetLine ReadAssetLine(std::string_view line, double* first, double* second);

// ReadAssetLine is a point.
bool ReadAssetPoint(std::string_view line, double* first, double* second, std::string* scratch);

// The extent line "<output> <min first> <max first> <min second> <max
// second> <name>" with CR LF, the values with the decimals; the name is the
// output's file name without its extension, empty when the file name holds
// no '.'.
std::string AssetExtentLine(const CPlainString& outputPath, double minFirst, double maxFirst, double minSecond,
                            double maxSecond, int decimals = 3);

// Appends the extent line to the output file. 0, or 5 when the file cannot
// be opened or written.
int AppendAssetExtent(const CPlainString& outputPath, double minFirst, double maxFirst, double minSecond,
                      double maxSecond);

class CASSETFormat {
 public:
  CASSETFormat() = default;
  virtual ~CASSETFormat();
  CASSETFormat(const CASSETFormat&) = delete;
  CASSETFormat& operator=(const CASSETFormat&) = delete;

  // Stored for the driver; a run does not report progress.
  void SetStatusCallbacks(StatusBeginFunc begin, StatusStepFunc step, StatusGetTextFunc getText,
                          StatusSetTextFunc setText, StatusEndFunc end);
  void SetStatusCallbacks(const StatusCallbacks& callbacks) { status_ = callbacks; }
  void SetPointCallback(TransformPointFunc func, void* data) {
    pointCallback_ = func;
    pointData_ = data;
  }

  // Copies the input to the output with its points transformed and the
  // extent line at the end (none when no point was transformed). False when
  // the input cannot be read or the output cannot be written; the output is
  // then as it was before. The flag is stored and not used.
  bool TransformFile(const std::filesystem::path& inputPath, const std::filesystem::path& outputPath, int flag);
  bool TransformFile(const CPlainString& inputPath, const CPlainString& outputPath, int flag);

  // Set by the driver before a run: the decimals of the coordinates written
  // (metres to the millimetre; degrees with the decimals that keep it) and
  // the program log.
  int decimals = 3;
  int logging = 0;
  std::filesystem::path logFile;
  int english = 1;
  // When given: every point counted there, the failed ones listed by line.
  RunSummary* summary = nullptr;

  // The last run.
  int runFlag = 0;
  long long lineCount = 0;
  long long pointCount = 0;   // lines read as points
  long long failedCount = 0;  // points the callback rejected
  bool hasExtent = false;     // at least one point was transformed
  double minFirst = 0, maxFirst = 0, minSecond = 0, maxSecond = 0;

  const StatusCallbacks& Status() const { return status_; }

 private:
  void LogRowError();

  StatusCallbacks status_;
  TransformPointFunc pointCallback_ = nullptr;
  void* pointData_ = nullptr;
  kx::TextModeWriter log_;
  bool logFailed_ = false;
  std::string line_;
  std::string outLine_;
  std::string scratch_;
};
