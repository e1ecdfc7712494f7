// The point text transformer: copies a point text file into a new one in
// which every point row carries the transformed coordinates. Two readings of
// a line: free columns (name, first and second coordinate, optional height;
// geographic input may be degree, minute and second tokens with N and E) and
// a user-defined field format. Every point goes through the per-point
// callback; the run's trace goes to the program log and its progress to the
// status callbacks. The same record offers a small tab-separated report
// writer.
//
//     TextFileTransformer t;              // initialised
//     t.settings.targetCoordType = CT_UTM; t.settings.decimals = 3; ...
//     SetPointCallback(t, TransformPointCallback, &params);
//     if (!TransformColumnFile(t, input, output)) ...  // output untouched
//     t.result.pointsTransformed ...
//
// The output is written to a temporary file beside it and takes the output's
// name only when the run succeeds. Reading, transforming and writing a line
// allocate nothing once the longest line has been seen, open no file and
// never consult the process locale.
#pragma once

#include <filesystem>

#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>

#include "formats/ColumnReader.h"
#include "formats/FieldFormat.h"
#include "formats/RunLog.h"
#include "formats/RunSummary.h"
#include "formats/TransformCallbacks.h"
#include "platform/FileOps.h"
#include "platform/PlainString.h"
#include "platform/StdioFileEx.h"

// What the driver sets before a run.
struct TextFileSettings {
  int sourceCoordType = 0;  // CT_BL with input angle format 5: degree tokens
  int targetCoordType = 0;  // how coordinates and heights are written
  int inputAngleFormat = 0;
  int outputAngleFormat = 0;      // geographic output
  int targetZone = 0;             // fallback zone of the map-sheet parameters
  int decimals = 3;               // decimals of written metres; degrees keep their precision
  bool logging = false;           // the program log is written only when set
  std::filesystem::path logFile;  // the program log
  bool english = true;            // log and status texts in English, else Bulgarian
  bool mapSheetColumn = false;    // append each point's map-sheet name
  FieldFormat fieldFormat;        // used by TransformFormattedFile
};

// What the last run did.
// The run's counts (points transformed, failed, heights not converted, the
// first failed points named by their line) and, besides them:
struct TextFileResult : RunSummary {
  long long rowCount = 0;               // lines read (1 for the first)
  RunReason failure = RunReason::None;  // why a run returned false
  // The encoding the output was written in, the input's: a
  // CStdioFileEx::TextEncoding (TE_NONE code page 1251, TE_UTF8, TE_UTF16).
  int outputEncoding = 0;
  // The free-column run took the first token of each line as the point's
  // name; false when the file's lines begin with a coordinate (N E H lines).
  bool linesNamed = true;
};

struct TextFileTransformer {
  TextFileTransformer() = default;
  ~TextFileTransformer();
  TextFileTransformer(const TextFileTransformer&) = delete;
  TextFileTransformer& operator=(const TextFileTransformer&) = delete;

  // ---- set by the driver before a run ----
  TextFileSettings settings;
  StatusCallbacks status;
  TransformPointFunc pointCallback = nullptr;
  void* pointData = nullptr;
  MapSheetTextFunc mapSheetCallback = nullptr;
  MapSheetParams* mapSheetParams = nullptr;
  // The source system's area, when given: the free-column run tells from it
  // whether the lines begin with a point name (see TextFileResult::linesNamed).
  SourceAreaFunc sourceArea = nullptr;
  void* sourceAreaData = nullptr;
  // Least time between two progress steps; 0 steps after every line.
  std::chrono::milliseconds progressInterval{200};
  // The clock of the progress steps; null for the steady clock.
  std::chrono::steady_clock::time_point (*clock)() = nullptr;

  // ---- the last run ----
  TextFileResult result;

  // ---- report writer ----
  bool reportOpen = false;
  CStdioFileEx reportFile;
  kx::AtomicFile reportTarget;

  // ---- working state of a run ----
  kx::RunLog runLog;       // the program log, open while a run lasts
  bool utf8Input = false;  // the input is UTF-8 (its mark, or its first bytes)
  bool linesNamed = true;  // free columns: the first token of a line is the point's name
  int angleDecimals = 3;   // of written degrees: the metre decimals in the output angle format
  ColumnScratch scratch;
  FieldValueArray values;
  std::string_view line;  // the line read, in the input's buffer
  std::string outLine;
  std::string logLine;
  std::string xText, yText, hText;
};

// Every member to its initial value (the report is discarded).
void TextFileTransformerInit(TextFileTransformer& t);
// Releases the field format, the strings and an open report; a report that
// was not closed is discarded.
void TextFileTransformerFree(TextFileTransformer& t);

void SetStatusCallbacks(TextFileTransformer& t, StatusBeginFunc begin, StatusStepFunc step, StatusGetTextFunc getText,
                        StatusSetTextFunc setText, StatusEndFunc end);
inline void SetStatusCallbacks(TextFileTransformer& t, const StatusCallbacks& callbacks) { t.status = callbacks; }
void SetPointCallback(TextFileTransformer& t, TransformPointFunc callback, void* data);
void SetMapSheetCallback(TextFileTransformer& t, MapSheetTextFunc callback, MapSheetParams* params);
void SetSourceAreaCallback(TextFileTransformer& t, SourceAreaFunc callback, void* data);

// The free-column run. False when the input cannot be read or the output
// cannot be written; the output is then as it was before.
bool TransformColumnFile(TextFileTransformer& t, const std::filesystem::path& input,
                         const std::filesystem::path& output);
// The run by the transformer's field format; the same result rule.
bool TransformFormattedFile(TextFileTransformer& t, const std::filesystem::path& input,
                            const std::filesystem::path& output);
// The same with names in program text.
bool TransformColumnFile(TextFileTransformer& t, const CPlainString& inputPath, const CPlainString& outputPath);
bool TransformFormattedFile(TextFileTransformer& t, const CPlainString& inputPath, const CPlainString& outputPath);

// Appends the text to the program log when the log flag is set ("\n" becomes
// CR LF): 0, or 5 when the log cannot be opened.
int AppendFileLog(TextFileTransformer& t, const CPlainString& text);

// True and the value when the text starts with a number (commas read as
// points); false, and nothing written, otherwise or without an out pointer.
bool ParseNumberToken(TextFileTransformer& t, const CPlainString& text, double* value);

// The report writer: one file per transformer, written under a temporary name
// and given its own name by CloseReportFile. False when a report is already
// open or the file cannot be created.
bool OpenReportFile(TextFileTransformer& t, const std::filesystem::path& path);
// The texts joined by tabs, then CR LF; nothing while no report is open.
void WriteReportLine(TextFileTransformer& t, const TokenArray& columns);
void WriteReportLine(TextFileTransformer& t, std::initializer_list<std::string_view> columns);
// Closes an open report; false when it could not be written completely (the
// target is then untouched).
bool CloseReportFile(TextFileTransformer& t);

// "%.*f" of the value for 0 to 9 decimals and magnitudes whose scaled value
// stays below 2^52, byte for byte as the general formatting writes it, into
// buf; 0 when the value is outside that range (or buf too small).
std::size_t FormatFixedFast(char* buf, std::size_t size, double value, int decimals);

// A byte position of a file of the given length on the progress range of the
// status callbacks, 0 to min(length, INT_MAX).
int ProgressHigh(long long length);
int ScaleProgress(long long position, long long length);
