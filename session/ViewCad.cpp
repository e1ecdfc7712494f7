// The view's driver of cadastral CAD and ZEM files.
#include "engine/Types.h"
#include "formats/CADFormat.h"
#include "session/StatusDisplay.h"
#include "session/ViewCore.h"

int COrbiqViewCore::TransformCadFile(const CPlainString& input, const CPlainString& output) {
  TransformPointParams params;
  FillPointParams(params);
  // The file's first number goes to the engine as x; no offsets.
  params.swapInput = params.swapOutput = 0;
  params.inputAngleFormat = SourceAngleFormat;
  params.outputAngleFormat = TargetAngleFormat;

  CCADFormat cad;
  cad.decimals = Decimals;
  cad.english = App() && App()->engbul == 1 ? 1 : 0;
  cad.SetLogFile(LogOn != 0, LogFile);
  cad.SetStatusCallbacks(StatusBarCallbacks());
  cad.SetPointCallback(TransformPointCallback, &params);

  bool done = cad.TransformFile(input, output, 0);
  RunResult = cad.Summary();
  done = done && RunTransformedPoints();
  if (done) WriteOutputProjection(input, output, params);
  params.Release();
  return done ? 1 : 0;
}

int CadFileDriver(COrbiqViewCore& view, const FileRowRecord& row) {
  return view.TransformCadFile(row.InputPath, row.OutputPath);
}
