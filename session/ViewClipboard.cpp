// The view's clipboard operations: a list of points transformed at once, and
// the probe of a pasted text.
#include <string_view>

#include "engine/Transform.h"
#include "engine/Types.h"
#include "formats/ClipboardTransformer.h"
#include "session/StatusDisplay.h"
#include "session/ViewCore.h"

namespace {

// The transformer and the point record of a clipboard operation, from the
// view's working settings (the run's sides started from them).
void Prepare(const COrbiqViewCore& view, ClipboardTransformer& t, TransformPointParams& params, int inputSwap,
             int outputSwap) {
  ClipboardTransformerInit(t);
  if (view.ProgramLog().on) {
    t.logFlag = 1;
    t.logPath = view.ProgramLog().file;
  }
  t.english = view.App() && view.App()->engbul == 1 ? 1 : 0;
  t.decimals = view.Settings().decimals;
  t.sourceCoordType = view.Settings().source.type;
  t.targetCoordType = view.Settings().target.type;
  t.inputAngleFormat = view.Settings().source.angleFormat;
  t.outputAngleFormat = view.Settings().target.angleFormat;
  t.rowsHaveNames = 0;

  view.FillTextPointParams(params, inputSwap, outputSwap);
  SetClipboardPointCallback(t, TransformPointCallback, &params);
  t.summary.heightsAsked = HeightsAsked(params.source, params.target);
}

}  // namespace

int COrbiqViewCore::TransformClipboardText(CPlainString& text, int inputSwap, int outputSwap) {
  ClipboardTransformer t;
  TransformPointParams params;
  StartRunSides();
  Prepare(*this, t, params, inputSwap, outputSwap);
  SetStatusCallbacks(t, StatusBarCallbacks());
  const int done = TransformClipboardRows(t, text);
  ClipboardTransformerFree(t);
  return done ? 1 : 0;
}

int COrbiqViewCore::ProbePastedPoint(const CPlainString& text, int inputSwap, int outputSwap) {
  ClipboardTransformer t;
  TransformPointParams params;
  StartRunSides();
  Prepare(*this, t, params, inputSwap, outputSwap);
  // Several rows: the first is probed (rows end at CR or LF, and runs of
  // them hold no rows).
  TokenSplitter rows(text.View(), "\r\n");
  std::string_view first, second;
  const bool several = rows.Next(&first) && rows.Next(&second);
  const int fallback = several ? 2 : 1;
  const CPlainString probed = several ? CPlainString(first) : text;
  const int answer = TransformClipboardRow(t, probed) ? 5 : fallback;
  ClipboardTransformerFree(t);
  return answer;
}
