// The seam between the file transformers and the rest of the program: the
// transformers know nothing of coordinate systems; they hand every coordinate
// triple to a per-point callback and report progress through status callbacks.
#pragma once

#include "platform/PlainString.h"

// x is the northing (or latitude), y the easting (or longitude), h the height;
// all rewritten in place. 0 means transformed, anything else is a failure code.
using TransformPointFunc = int (*)(double* x, double* y, double* h, void* data);
// Whether a point, as read from a file (before the point callback's input
// side), lies in the source system's area; nothing is changed.
using SourceAreaFunc = bool (*)(double x, double y, double h, void* data);

using StatusBeginFunc = void (*)(int low, int high);
using StatusStepFunc = void (*)(int position);
using StatusSetTextFunc = void (*)(CPlainString text);
using StatusGetTextFunc = CPlainString (*)();
using StatusEndFunc = void (*)();

// The five status callbacks a transformer holds; any of them may be null and
// only those that are set are called. Fill them by name:
//     StatusCallbacks{.Begin = ..., .Step = ..., .SetText = ..., .GetText = ..., .End = ...}
struct StatusCallbacks {
  StatusBeginFunc Begin = nullptr;
  StatusStepFunc Step = nullptr;
  StatusSetTextFunc SetText = nullptr;
  StatusGetTextFunc GetText = nullptr;
  StatusEndFunc End = nullptr;

  void CallBegin(int low, int high) const {
    if (Begin) Begin(low, high);
  }
  void CallStep(int position) const {
    if (Step) Step(position);
  }
  void CallSetText(const CPlainString& text) const {
    if (SetText) SetText(text);
  }
  CPlainString CallGetText() const { return GetText ? GetText() : CPlainString(); }
  void CallEnd() const {
    if (End) End();
  }
};

// Stores the five callbacks given in the transformers' order of arguments
// (GetText before SetText).
inline void SetStatusCallbacks(StatusCallbacks& callbacks, StatusBeginFunc begin, StatusStepFunc step,
                               StatusGetTextFunc getText, StatusSetTextFunc setText, StatusEndFunc end) {
  callbacks = {.Begin = begin, .Step = step, .SetText = setText, .GetText = getText, .End = end};
}

class Transform;
struct TransformPointParams;

// What the map-sheet callback needs besides the point: the engine and the
// target side of the run.
struct MapSheetParams {
  Transform* engine = nullptr;
  int system = -999;
  int coordType = -999;
  int zoneWidth = -999;
  int zone = 0;        // NO_VALUE selects the fallback zone
  int sheetScale = 9;  // MapScale code
  int fallbackZone = 0;
  int lettering = 2;  // SheetLettering
  // The run's point record, when given: the sheet is taken of the point as
  // the engine left it (radians, no offsets, no swap) in the zone it ended in.
  const TransformPointParams* point = nullptr;

  void Init() { *this = MapSheetParams(); }
};

// The map-sheet name of a transformed point; an empty text when it cannot
// be had.
using MapSheetTextFunc = CPlainString (*)(double* x, double* y, double* h, MapSheetParams* params);
