// The view's ASSET driver.
#include "engine/Angles.h"
#include "engine/Types.h"
#include "formats/AssetFormat.h"
#include "platform/FileOps.h"
#include "platform/FilePath.h"
#include "session/StatusDisplay.h"
#include "session/ViewCore.h"

namespace {
constexpr int kAssetMetreDecimals = 3;  // ASSET files hold millimetres
}  // namespace

template <>
int AssetDriver::Run(RunContext& run) const {
  TransformPointParams params;
  FillPointParams(run, params);
  // The file's numbers go to the engine as they stand: no swap, no offsets,
  // packed degrees for a geographic side.
  params.swapInput = params.swapOutput = 0;
  params.inputAngleFormat = params.outputAngleFormat = AF_UNDEFINED;

  CASSETFormat asset;
  asset.SetStatusCallbacks(run.status);
  asset.SetPointCallback(TransformPointCallback, &params);
  // The file's millimetres; packed degrees keep them.
  asset.decimals = AngleDecimals(kAssetMetreDecimals, run.target.type == CT_BL ? AF_UNDEFINED : AF_METRES);
  asset.logging = run.logs.programOn;
  asset.logFile = run.logs.program;
  asset.english = run.english;
  asset.summary = &run.result;
  bool done = asset.TransformFile(run.input, run.output, 0);
  run.result.linesRead = asset.lineCount;
  if (!done) run.result.Fail(kx::FileExists(run.input) ? RunReason::WriteFailed : RunReason::CannotOpenInput);
  done = done && RunTransformedPoints(run.result);
  if (done) NoteZonesUsed(run, params.zonesUsed);
  return done ? 1 : 0;
}
