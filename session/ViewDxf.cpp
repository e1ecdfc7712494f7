// The view's DXF driver.
#include <algorithm>

#include "engine/Types.h"
#include "formats/DxfGroupReader.h"
#include "formats/DxfTransformer.h"
#include "platform/Cp1251.h"
#include "platform/FileOps.h"
#include "platform/FilePath.h"
#include "platform/PlainString.h"
#include "platform/Texts.h"
#include "session/OutputDecimals.h"
#include "session/OutputFiles.h"
#include "session/StatusDisplay.h"
#include "session/ViewCore.h"

namespace {

bool IsBinaryDxf(const std::filesystem::path& path) {
  DxfGroupReader reader;
  if (!reader.Open(path)) return false;
  const bool binary = reader.IsBinary();
  reader.Close();
  return binary;
}

// The header variables and table entries left as read, which the counts
// leave out: their number and the first of them.
void WriteSettingsLeft(const RunContext& run, const DxfResult& r) {
  if (r.settingsLeft == 0) return;
  CPlainString note;
  note.Format(kx::Text(kx::TextId::DxfSettingsLeft, run.english), r.settingsLeft);
  const long long shown = std::min<long long>(r.settingsLeft, DxfResult::kSettingsListed);
  for (long long i = 0; i < shown; ++i) {
    const DxfSettingLeft& s = r.settingsListed[i];
    note.Append("\n  ");
    note.Append(ListedPointText(s.place, s.why, run.english));
  }
  WriteTextToFile(run.logs.row, note, true);
}

}  // namespace

template <>
int DxfDriver::Run(RunContext& run) const {
  // A drawing's own projection file (ArcGIS writes one, and so does this
  // program) may change the run's source, or refuse the run.
  if (UseCompanionProjection(run) == kDescriptionRefused) return 0;
  NoteDrawingDegrees(run);
  TransformPointParams params;
  FillDrawingPointParams(run, params);

  DxfTransformer t;
  t.settings.decimals = DrawingDecimals(run.settings.decimals, run.target.type);
  t.settings.logging = run.logs.programOn;
  t.settings.logFile = run.logs.program;
  t.settings.english = run.english;
  t.settings.rotation = run.dxfRotation;  // the file dialog's value; 0 works the turn out from the drawing
  t.settings.angleFormat = params.outputAngleFormat;
  t.settings.targetCoordType = run.target.type;
  t.settings.sourceCoordType = run.source.type;
  t.settings.heightsAsked = run.result.heightsAsked;
  t.SetStatusCallbacks(run.status);
  // The transformer counts each point once, its heights too: working out
  // the turn and rebuilding arcs call the callback for more points. Its
  // first call is the drawing's first entity position, so with an automatic
  // zone the zone held for the drawing is that position's, and the header's
  // and the tables' values follow it into that zone.
  t.SetPointCallback(TransformPointCallback, &params);

  bool done = t.TransformDxfFile(run.input, run.output) != 0;
  // The counts and the failed points named, for the row log.
  const RunReason before = run.result.reason;
  run.result = t.Result().summary;
  run.result.reason = before;
  if (done && t.Truncated()) {
    // Ends inside a section (or an entity, a point): the drawing is cut short.
    run.result.Fail(RunReason::DrawingCutShort);
    done = false;
  } else if (done && run.result.pointsTransformed == 0) {
    // Not one point transformed: the drawing lies outside the source
    // system's area, every point failed, or it holds no point at all (an
    // empty file, a file of another kind).
    run.result.Fail(run.result.pointsFailed > t.Result().pointsLeft ? RunReason::OutsideArea
                    : t.Result().pointsLeft > 0                     ? RunReason::NoPointTransformed
                                                                    : RunReason::NoPoints);
    done = false;
  }
  if (done) {
    // How the drawing's angles were turned, when not from its extents.
    if (!t.Result().turnNote.empty()) WriteTextToFile(run.logs.row, CPlainString(t.Result().turnNote.c_str()), true);
    WriteSettingsLeft(run, t.Result());
    NoteZonesUsed(run, params.zonesUsed);
    WriteOutputProjection(run, params);
  } else if (run.result.reason == RunReason::None && IsBinaryDxf(run.input)) {
    run.result.Fail(RunReason::BinaryInput);
    // The row's own log says why, whether the program log is kept or not.
    WriteUtf8ToLog(run.logs.row, TextNamingFiles(kx::TextId::DxfBinary, run.english, run.input.c_str()));
  } else {
    run.result.Fail(kx::FileExists(run.input) ? RunReason::WriteFailed : RunReason::CannotOpenInput);
  }
  return done ? 1 : 0;
}
