// The view's shapefile driver.
#include "engine/Types.h"
#include "formats/FieldFormat.h"
#include "session/OutputFiles.h"
#include "formats/SHPFormat.h"
#include "session/StatusDisplay.h"
#include "session/ViewCore.h"

int COrbiqViewCore::TransformShapeFile(const CPlainString& input, const CPlainString& output) {
  TransformPointParams params;
  FillDrawingPointParams(params);

  CSHPFormat shp;
  shp.SetLogFile(LogOn != 0, LogFile);
  shp.english = App() && App()->engbul == 1 ? 1 : 0;
  shp.decimals = RunTarget.coordType == CT_BL ? 10 : Decimals;
  shp.sourceType = RunSource.coordType;
  shp.targetType = RunTarget.coordType;
  shp.inputAngleFormat = params.inputAngleFormat;
  shp.SetStatusCallbacks(StatusBarCallbacks());
  PointCounter counter{TransformPointCallback, &params, &RunResult};
  shp.SetPointCallback(CountingPointCallback, &counter);

  // The height attribute: the height field's place in the application's
  // field format, when one is defined.
  CPlainString heightField("");
  if (App() && App()->DefinedFieldFormat.defined) heightField.Format("%d", FindHeightField(App()->DefinedFieldFormat));

  bool done = shp.TransformFile(input, output, heightField);
  // Why a run failed and what it rejected go to the row's log, before its
  // footer.
  WriteTextToFile(RunLogPath(input, output), shp.GetRunSummary(), true);
  if (!done) RunResult.Fail(RunReason::Reported);
  done = done && RunTransformedPoints();
  if (done) WriteOutputProjection(input, output, params);
  params.Release();
  return done ? 1 : 0;
}

int ShapeFileDriver(COrbiqViewCore& view, const FileRowRecord& row) {
  return view.TransformShapeFile(row.InputPath, row.OutputPath);
}
