// The view's DXF driver.
#include "engine/PlainString.h"
#include "engine/Types.h"
#include "formats/DxfGroupReader.h"
#include "formats/DxfTransformer.h"
#include "session/OutputFiles.h"
#include "session/StatusDisplay.h"
#include "session/ViewCore.h"
#include "platform/Cp1251.h"
#include "platform/FileOps.h"
#include "platform/FilePath.h"

namespace {

bool IsBinaryDxf(const CPlainString& path) {
  DxfGroupReader reader;
  if (!reader.Open(kx::PathFromText(path.View()))) return false;
  const bool binary = reader.IsBinary();
  reader.Close();
  return binary;
}

}  // namespace

int COrbiqViewCore::TransformDxfFile(const CPlainString& input, const CPlainString& output) {
  TransformPointParams params;
  FillDrawingPointParams(params);

  const bool english = App() && App()->engbul == 1;
  DxfTransformer t;
  // Degrees to 10 decimals at least (1e-10 degrees is about 0.01 mm).
  t.decimals = RunTarget.coordType == CT_BL && Decimals < 10 ? 10 : Decimals;
  t.logging = LogOn;
  t.logFile = LogFile;
  t.english = english ? 1 : 0;
  t.rotation = DxfTextValue;  // the file dialog's value; 0 works the turn out from the drawing
  t.angleFormat = params.outputAngleFormat;
  t.targetCoordType = RunTarget.coordType;
  t.sourceCoordType = RunSource.coordType;
  t.SetStatusCallbacks(StatusBarCallbacks());
  PointCounter counter{TransformPointCallback, &params, &RunResult};
  t.SetPointCallback(CountingPointCallback, &counter);

  bool done = t.TransformDxfFile(input, output, 0) != 0;
  RunResult.cutShort = t.Truncated();
  // The drawing's own counts: working out the turn calls the callback for
  // points it then transforms again, which the counter saw twice.
  RunResult.pointsTransformed = t.pointsMoved;
  RunResult.pointsFailed = t.pointsFailed;
  // Coordinates and not one of them transformed: the drawing lies outside
  // the source system's area (or every point failed).
  if (done && RunResult.pointsTransformed == 0 && RunResult.pointsFailed > 0) {
    RunResult.Fail(RunReason::OutsideArea);
    done = false;
  }
  if (done) {
    // How the drawing's angles were turned, when not from its extents.
    if (!t.turnNote.empty()) WriteTextToFile(RunLogPath(input, output), CPlainString(t.turnNote.c_str()), true);
    WriteOutputProjection(input, output, params);
  } else if (RunResult.reason == RunReason::None && IsBinaryDxf(input)) {
    RunResult.Fail(RunReason::BinaryInput);
    // The row's own log says why, whether the program log is kept or not.
    CPlainString line;
    line.Format(english ? "File %s is a binary DXF and cannot be transformed"
                        : u8"Файлът %s е двоичен DXF и не може да бъде трансформиран"_cp,
                input.c_str());
    WriteTextToFile(RunLogPath(input, output), line, true);
  } else {
    RunResult.Fail(kx::FileExists(kx::PathFromText(input.View())) ? RunReason::WriteFailed
                                                                    : RunReason::CannotOpenInput);
  }
  params.Release();
  return done ? 1 : 0;
}

int DxfFileDriver(COrbiqViewCore& view, const FileRowRecord& row) {
  return view.TransformDxfFile(row.InputPath, row.OutputPath);
}
