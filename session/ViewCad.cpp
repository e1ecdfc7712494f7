// The view's driver of cadastral CAD and ZEM files.
#include "engine/Angles.h"
#include "engine/Types.h"
#include "formats/CADFormat.h"
#include "session/StatusDisplay.h"
#include "session/ViewCore.h"

template <>
int CadDriver::Run(RunContext& run) const {
  TransformPointParams params;
  FillPointParams(run, params);
  params.oneZone = true;  // a plan goes into one zone
  // The file's first number goes to the engine as x; no offsets.
  params.swapInput = params.swapOutput = 0;
  params.inputAngleFormat = run.settings.source.angleFormat;
  params.outputAngleFormat = run.settings.target.angleFormat;

  CCADFormat cad;
  // Degrees keep the metre precision; the reference and the window, whole
  // metres, keep a metre.
  const bool degrees = run.target.type == CT_BL;
  const int format = params.outputAngleFormat;
  cad.settings.decimals = degrees ? AngleValueDecimals(run.settings.decimals, format) : run.settings.decimals;
  cad.settings.heightDecimals = run.settings.decimals;
  cad.settings.wholePlaces = degrees ? AngleValueDecimals(0, format) : 0;
  cad.settings.english = run.english;
  cad.settings.logging = run.logs.programOn;
  cad.settings.logFile = run.logs.program;
  cad.settings.heightsAsked = run.result.heightsAsked;
  cad.SetStatusCallbacks(run.status);
  cad.SetPointCallback(TransformPointCallback, &params);

  bool done = cad.TransformFile(run.input, run.output);
  run.result = cad.Result();
  done = done && RunTransformedPoints(run.result);
  if (done) {
    NoteZonesUsed(run, params.zonesUsed);
    WriteOutputProjection(run, params);
  }
  return done ? 1 : 0;
}
