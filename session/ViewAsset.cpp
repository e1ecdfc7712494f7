// The view's ASSET driver.
#include "engine/Types.h"
#include "formats/AssetFormat.h"
#include "platform/FileOps.h"
#include "platform/FilePath.h"
#include "session/StatusDisplay.h"
#include "session/ViewCore.h"

int COrbiqViewCore::TransformAssetFile(const CPlainString& input, const CPlainString& output) {
  TransformPointParams params;
  FillPointParams(params);
  // The file's numbers go to the engine as they stand: no swap, no offsets,
  // packed degrees for a geographic side.
  params.swapInput = params.swapOutput = 0;
  params.inputAngleFormat = params.outputAngleFormat = AF_UNDEFINED;

  CASSETFormat asset;
  asset.SetStatusCallbacks(StatusBarCallbacks());
  asset.SetPointCallback(TransformPointCallback, &params);
  asset.logging = LogOn;
  asset.logFile = LogFile;
  asset.english = App() && App()->engbul == 1 ? 1 : 0;
  bool done = asset.TransformFile(input, output, 0);
  RunResult.pointsTransformed = asset.pointCount - asset.failedCount;
  RunResult.pointsFailed = asset.failedCount;
  RunResult.linesRead = asset.lineCount;
  if (!done)
    RunResult.Fail(kx::FileExists(kx::PathFromText(input.View())) ? RunReason::WriteFailed
                                                                   : RunReason::CannotOpenInput);
  done = done && RunTransformedPoints();
  params.Release();
  return done ? 1 : 0;
}

int AssetFileDriver(COrbiqViewCore& view, const FileRowRecord& row) {
  return view.TransformAssetFile(row.InputPath, row.OutputPath);
}
