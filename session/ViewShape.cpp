// The view's shapefile driver.
#include "engine/Types.h"
#include "formats/FieldFormat.h"
#include "formats/SHPFormat.h"
#include "session/OutputDecimals.h"
#include "session/OutputFiles.h"
#include "session/StatusDisplay.h"
#include "session/ViewCore.h"

template <>
int ShapeDriver::Run(RunContext& run) const {
  // The shapefile's own projection file may change the run's source, or
  // refuse the run.
  if (UseCompanionProjection(run) == kDescriptionRefused) return 0;
  NoteDrawingDegrees(run);
  TransformPointParams params;
  FillDrawingPointParams(run, params);

  CSHPFormat shp;
  shp.settings.logging = run.logs.programOn;
  shp.settings.logFile = run.logs.program;
  shp.settings.english = run.english;
  shp.settings.decimals = DrawingDecimals(run.settings.decimals, run.target.type);
  shp.settings.sourceType = run.source.type;
  shp.settings.targetType = run.target.type;
  shp.settings.inputAngleFormat = params.inputAngleFormat;
  shp.SetStatusCallbacks(run.status);
  // The run counts its vertices and heights by record.
  shp.settings.heightsAsked = run.result.heightsAsked;
  shp.SetPointCallback(TransformPointCallback, &params);

  // The height attribute: the height field's place in the application's
  // field format, when one is defined.
  CPlainString heightField("");
  if (run.app && run.app->DefinedFieldFormat.defined)
    heightField.Format("%d", FindHeightField(run.app->DefinedFieldFormat));

  bool done = shp.TransformFile(run.input, run.output, heightField);
  run.result = shp.Summary();
  // Why a run failed and what it rejected go to the row's log, before its
  // footer.
  WriteTextToFile(run.logs.row, shp.Result().LogLines(run.english), true);
  // The last lines say why it failed too.
  if (!done) {
    run.result.Fail(RunReason::Reported);
    run.result.reportedReason = shp.Result().errorText;
  }
  // A shape that could not be written brings none of its vertices: the run
  // counted it as one failed point, so that a run that wrote no shape is no
  // success.
  done = done && RunTransformedPoints(run.result);
  if (done) {
    NoteZonesUsed(run, params.zonesUsed);
    WriteOutputProjection(run, params);
  }
  return done ? 1 : 0;
}
