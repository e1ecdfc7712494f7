// Cadastral exchange files (CAD and ZEM share one layout): the file is copied
// line by line, and the header's reference point and window and the points of
// the P, C, T and S records and of the point lists after an L record go
// through the per-point callback. Record coordinates are relative to the
// reference point: they are made absolute, transformed, and written relative
// to the transformed reference cut to whole numbers (for degrees, to the
// places that hold a metre). A point record keeps everything after its
// height as read. Every occurrence of a point number goes with the height of
// its point record, so that a point's record and the point lists naming it
// come out at the same place (the datum steps move a position slightly with
// its height): the file is read once for its point records before it is
// transformed.
//
//     CCADFormat cad;
//     cad.settings.decimals = 3; cad.settings.logging = true; cad.settings.logFile = programLog;
//     cad.SetStatusCallbacks(begin, step, getText, setText, end);
//     cad.SetPointCallback(TransformPointCallback, &params);
//     bool ok = cad.TransformFile(input, output);
//     cad.Result().pointsTransformed ...
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "formats/NumberView.h"
#include "formats/RunSummary.h"
#include "formats/TraceLog.h"
#include "formats/TransformCallbacks.h"
#include "platform/PlainString.h"

class CStdioFileEx;
namespace kx {
class AtomicFileWriter;
}

// What the driver sets before a run.
struct CadSettings {
  int decimals = 3;         // of the relative coordinates written
  int heightDecimals = -1;  // of the heights written; -1: as the coordinates
  // Places after the point of the reference's cut and of the window: 0
  // (whole numbers) for metres; degrees take the places that hold a metre.
  int wholePlaces = 0;
  int english = 1;  // texts in English (1) or Bulgarian (0)
  // Trace lines go to the program log: logging on with a non-empty path.
  bool logging = false;
  std::filesystem::path logFile;
  unsigned char contourFlag = 0;  // copied into contour records; no effect
  // The run converts heights: a point record's height of 0 (no height) or
  // one that is not a number is then counted as not converted.
  bool heightsAsked = false;
};

class CCADFormat {
 public:
  CCADFormat() = default;
  virtual ~CCADFormat() = default;
  CCADFormat(const CCADFormat&) = delete;
  CCADFormat& operator=(const CCADFormat&) = delete;

  void SetPointCallback(TransformPointFunc func, void* data);
  // The shared setter order of the file transformers.
  void SetStatusCallbacks(StatusBeginFunc begin, StatusStepFunc step, StatusGetTextFunc getText,
                          StatusSetTextFunc setText, StatusEndFunc end);
  void SetStatusCallbacks(const StatusCallbacks& callbacks) { status_ = callbacks; }
  // Writes the transformed copy of `input` to `output` (through a temporary
  // file: a failed run leaves no output). The third argument is kept for its
  // callers and has no effect. False when a file cannot be opened or
  // written, or the reference point cannot be transformed.
  bool TransformFile(const std::filesystem::path& input, const std::filesystem::path& output);
  bool TransformFile(CPlainString input, CPlainString output, int sizeHint = 0);

  // The text and a line end appended to the settings' log (emptying it
  // first without append). True when logging is off; false when it is on and
  // the log cannot be written.
  bool WriteLog(const CPlainString& text, bool append);

  // What the last run did: the points of the records and point lists
  // transformed and failed, heights not converted, and why a run failed or
  // was cut short (an input that ends inside the header or a layer).
  const RunSummary& Result() const { return summary_; }

  // The date a DATE line gets; today's when not set or set to 0.
  void SetRunDate(int year, int month, int day);

  // Set by the driver before the run.
  CadSettings settings;

 private:
  enum RecordKind { RK_NONE = -1, RK_P = 1, RK_L = 2, RK_C = 3, RK_T = 4, RK_S = 5 };
  static constexpr int kMaxTokens = 12;

  // A point record as the first reading notes it: the height its position
  // goes with, for every occurrence of the number at that place.
  struct NotedPoint {
    long long number;
    double first, second;  // offsets as read
    double height;         // as the record passes it (kNoHeight without one)
    double numberHeight;   // of the number's first record in the file
    std::size_t order;     // in the file
  };

  // The log of the settings.
  void TargetLog();
  // Run state to its start.
  void ResetRunState();
  // Reads the file through for its point records (NotePoint), then back to
  // its start; false when it cannot go back.
  bool NotePoints(CStdioFileEx& in);
  void NotePoint();
  // The height the position of point `number` at the offsets goes with: that
  // of its first record there; with anyPlace, else that of its first record
  // anywhere; else `own`.
  double PlaneHeight(long long number, double first, double second, double own, bool anyPlace) const;
  void ProcessLine(std::string_view line);
  void HeaderLine(std::string_view line);
  void RecordLine(std::string_view line);
  // The two offsets of a record, each after a blank.
  void PutOffsets(double rx, double ry);
  // The height of a split P record as it goes through the callback:
  // kNoHeight without one, a NaN for one that is not finite.
  kx::WholeNumber RecordHeight(double* h) const;
  // Split records transformed and written; `line` the P record's whole text.
  void PointRecord(std::string_view line);
  void ContourRecord();
  void TextRecord();
  void SymbolRecord();
  void TransformLinePoints(std::string_view line);
  bool TransformReference(std::string_view line);
  void TransformWindow(std::string_view line);
  // The record's point through the callback, made relative; false (counted,
  // listed and logged) when the callback rejected it, whose coordinates are
  // then the failure mark -1. *h is the point's height, kNoHeight for a
  // record without one (only a point record has a height); its position
  // goes with planeHeight (PlaneHeight), which is counted as no height of
  // the point's own.
  bool TransformRelative(double first, double second, double* h, double planeHeight, double* outFirst,
                         double* outSecond);
  // The callback on the point at (x0, y0) with its height *h (converted),
  // its position (*x, *y) going with planeHeight; the callback's result.
  int MovePoint(double x0, double y0, double* h, double planeHeight, double* x, double* y);
  // The offsets in tokens i and i + 1 (fallback when missing); false when
  // one is not wholly one finite number.
  bool ReadOffsets(int i, double fallback, double* first, double* second) const;
  // TransformRelative of the offsets in tokens i and i + 1 (fallback when
  // missing); an offset that is not wholly one finite number fails the point
  // (FailNumber) without the callback.
  bool TransformOffsets(int i, double fallback, double* h, double* outFirst, double* outSecond);
  // A point whose number is not wholly a number: counted, listed and logged,
  // its coordinates the failure mark -1.
  void FailNumber(double* outFirst, double* outSecond);
  void NeedReference();
  void LogRowError();
  int Split(std::string_view text);
  std::string_view Token(int i) const { return i < tokenCount_ ? tokens_[i] : std::string_view(); }
  // The number of token i, fallback when missing; *whole false (value 0) when
  // the token is there but not wholly one finite number.
  double TokenDouble(int i, double fallback, bool* whole = nullptr) const;
  long TokenInt(int i, long fallback) const;
  void Put(std::string_view text) { out_.append(text); }
  // Each token of `line` after `token` (a view into it), after a blank.
  void PutTokensAfter(std::string_view line, std::string_view token);
  void PutInt(long value);
  void PutFixed(double value, int decimals);
  void Flush();

  TransformPointFunc pointFunc_ = nullptr;
  void* pointData_ = nullptr;
  StatusCallbacks status_;
  kx::TraceLog log_;
  bool inRun_ = false;
  int fixedYear_ = 0, fixedMonth_ = 0, fixedDay_ = 0;

  // Run state.
  RunSummary summary_;
  bool failed_ = false;
  bool header_ = false;
  bool records_ = false;
  bool afterLayer_ = false;
  int lastKind_ = RK_NONE;
  bool haveReference_ = false;
  bool warnedNoReference_ = false;
  double reference_[2] = {0, 0};     // as read
  double cutReference_[2] = {0, 0};  // transformed, cut to whole numbers
  int lineCounter_ = 0;
  int day_ = 0, month_ = 0, year_ = 0;
  std::string_view tokens_[kMaxTokens];
  int tokenCount_ = 0;
  std::string out_;  // output not yet handed to the writer
  kx::AtomicFileWriter* writer_ = nullptr;
  bool noting_ = false;             // the first reading: point records noted, nothing written
  std::vector<NotedPoint> points_;  // sorted by number and offsets; kept for its room
};
