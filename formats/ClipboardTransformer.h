// The clipboard transformer: a list of points as a spreadsheet or a text
// editor puts it on the clipboard (one point per line: coordinates and an
// optional height) transformed at once into a tab-separated result text, one
// line per row. Rows are read with the free-column grammar of point text
// files (see formats/ColumnReader.h) with the clipboard's separators, in
// which the double quote is not one.
//
//     ClipboardTransformer t;          // initialised
//     t.sourceCoordType = CT_XY; t.targetCoordType = CT_UTM; t.decimals = 3;
//     SetClipboardPointCallback(t, TransformPointCallback, &params);
//     if (TransformClipboardRows(t, text)) ...   // text holds the result
//
// Text is code page 1251; rows end at CR or LF. The numbers the transformer
// writes carry the user's decimal separator; names and the rest of a row
// keep their text.
#pragma once

#include <string>

#include "formats/ColumnReader.h"
#include "formats/RunLog.h"
#include "formats/RunSummary.h"
#include "formats/TransformCallbacks.h"
#include "platform/PlainString.h"

// One parsed row.
struct ClipboardRow {
  double x = 0, y = 0, h = 0;  // h is 0 when absent
  int xRead = 0, yRead = 0, hRead = 0;
  int nameTaken = 0;  // the name position is dealt with (from the start without names)
  CPlainString name;  // empty without names
  CPlainString rest;  // the row's text after the values read

  void Reset() { *this = ClipboardRow(); }
};

struct ClipboardTransformer {
  ClipboardTransformer() = default;
  ~ClipboardTransformer();
  ClipboardTransformer(const ClipboardTransformer&) = delete;
  ClipboardTransformer& operator=(const ClipboardTransformer&) = delete;

  // ---- set by the view ----
  StatusCallbacks status;
  int rowsHaveNames = 0;    // the first token of a row is a point name
  int sourceCoordType = 0;  // CT_BL with input angle format 5: degree tokens
  int targetCoordType = 0;  // how results are written
  int inputAngleFormat = 0;
  int outputAngleFormat = 0;  // geographic results
  int decimals = 3;
  int logFlag = 0;  // the program log is written only when set
  std::filesystem::path logPath;
  int english = 1;
  TransformPointFunc pointCallback = nullptr;
  void* pointData = nullptr;

  // ---- the last run ----
  int rowNumber = 0;   // rows taken so far (1 for the first)
  int failedRows = 0;  // rows the callback rejected (code 9 not counted)
  // The run's counts, the failed rows named by row and field (the view sets
  // heightsAsked before the run; the rest starts anew with every run).
  RunSummary summary;

  // ---- working state ----
  kx::RunLog runLog;  // the program log, open while a run lasts
  ColumnScratch scratch;
  std::string result;
  std::string line;
  std::string logLine;
};

void ClipboardTransformerInit(ClipboardTransformer& t);
void ClipboardTransformerFree(ClipboardTransformer& t);

void SetStatusCallbacks(ClipboardTransformer& t, StatusBeginFunc begin, StatusStepFunc step, StatusGetTextFunc getText,
                        StatusSetTextFunc setText, StatusEndFunc end);
inline void SetStatusCallbacks(ClipboardTransformer& t, const StatusCallbacks& callbacks) { t.status = callbacks; }
void SetClipboardPointCallback(ClipboardTransformer& t, TransformPointFunc callback, void* data);

// Reads one row into the record: 1 when both coordinates were read, else 0.
int ParseClipboardRow(ClipboardTransformer& t, const CPlainString& row, ClipboardRow* out);

// Parses the row and, when it is a point and a callback is set, transforms a
// copy of it: 0 when the row is not a point or the callback rejects it.
int TransformClipboardRow(ClipboardTransformer& t, const CPlainString& row);

// Transforms every row of the text. 1, with the text replaced by the result;
// 0, with the text unchanged, when more than 10 rejected rows stopped the
// run. A row that holds a NUL byte, or a coordinate or height that starts
// like a number and is not wholly one, fails: "-" in the places of its
// values. The counts go to `summary` and to the program log.
int TransformClipboardRows(ClipboardTransformer& t, CPlainString& text);

// Appends the text to the program log when the log flag is set ("\n"
// becomes CR LF): 0, or 5 when the log cannot be opened.
int AppendClipboardLog(ClipboardTransformer& t, const CPlainString& text);
