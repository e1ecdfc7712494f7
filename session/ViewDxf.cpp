// The view's DXF driver.
#include "engine/PlainString.h"
#include "formats/DxfGroupReader.h"
#include "formats/DxfTransformer.h"
#include "session/OutputFiles.h"
#include "session/StatusDisplay.h"
#include "session/ViewCore.h"
#include "platform/Cp1251.h"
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
  t.decimals = Decimals;
  t.logging = LogOn;
  t.logFile = LogFile;
  t.english = english ? 1 : 0;
  t.rotation = DxfTextValue;  // the file dialog's value; 0 takes the turn from the header
  t.angleFormat = params.outputAngleFormat;
  t.targetCoordType = RunTarget.coordType;
  t.SetStatusCallbacks(StatusBarCallbacks());
  t.SetPointCallback(TransformPointCallback, &params);

  const int done = t.TransformDxfFile(input, output, 0);
  if (done) {
    WriteOutputProjection(input, output, params);
  } else if (IsBinaryDxf(input)) {
    // The row's own log says why, whether the program log is kept or not.
    CPlainString line;
    line.Format(english ? "File %s is a binary DXF and cannot be transformed"
                        : u8"Файлът %s е двоичен DXF и не може да бъде трансформиран"_cp,
                input.c_str());
    WriteTextToFile(RunLogPath(input, output), line, true);
  }
  params.Release();
  return done ? 1 : 0;
}

int DxfFileDriver(COrbiqViewCore& view, const FileRowRecord& row) {
  return view.TransformDxfFile(row.InputPath, row.OutputPath);
}
