// The view's drivers of MIF/MID pairs and GPS survey reports. Both hand each
// point to the view's point routine, run on a copy of the view's working
// settings, so that what a run changes (the output's angle format, the
// report's geographic source) never reaches the view.
#include "engine/Angles.h"
#include "engine/Types.h"
#include "formats/GpsReport.h"
#include "formats/MifLibrary.h"
#include "formats/MifTransformer.h"
#include "session/OutputFiles.h"
#include "session/ViewCore.h"
#include "platform/FileOps.h"
#include "platform/FilePath.h"

namespace {

// A view holding what the point routine reads of another view.
class PointRoutineCopy {
 public:
  explicit PointRoutineCopy(const COrbiqViewCore& from) : view(from.App()) {
    view.InputSwap = from.InputSwap;
    view.SourceSystem = from.SourceSystem;
    view.SourceType = from.SourceType;
    view.SourceZoneWidth = from.SourceZoneWidth;
    view.SourceZone = from.SourceZone;
    view.SourceHeightSystem = from.SourceHeightSystem;
    view.SourceAdditional = from.SourceAdditional;
    view.SourceOffsetX = from.SourceOffsetX;
    view.SourceOffsetY = from.SourceOffsetY;
    view.TargetSystem = from.TargetSystem;
    view.TargetType = from.TargetType;
    view.TargetZoneWidth = from.TargetZoneWidth;
    view.TargetZone = from.TargetZone;
    view.TargetHeightSystem = from.TargetHeightSystem;
    view.TargetAdditional = from.TargetAdditional;
    view.TargetOffsetX = from.TargetOffsetX;
    view.TargetOffsetY = from.TargetOffsetY;
    view.TargetAngleFormat = from.TargetAngleFormat;
    view.FoundZone = from.TargetZone;
  }
  COrbiqViewCore view;
};

struct MifPointContext {
  COrbiqViewCore* view = nullptr;
  bool degreesIn = false;  // geographic input: decimal degrees in the file
  RunSummary* summary = nullptr;  // counts the points
};

// A MIF point through the view's routine. A point whose height alone could
// not be converted (no undulation) keeps its position: MIF files carry no heights.
int MifPoint(double* x, double* y, double* h, void* data) {
  auto* c = static_cast<MifPointContext*>(data);
  if (c->degreesIn) {
    *x = AngleToRadians(*x, AF_DDD);
    *y = AngleToRadians(*y, AF_DDD);
  }
  static const CPlainString kNoText;
  const int result = c->view->TransformPointWithSettings(x, y, h, kNoText);
  if (c->summary)
    ++(result == PR_DONE || result == PR_NO_UNDULATION ? c->summary->pointsTransformed : c->summary->pointsFailed);
  return result == PR_NO_UNDULATION ? PR_DONE : result;
}

// The run's messages go to the user and are kept for the row's own log.
RunMessageFunc PromptMessages(CUserPrompts* prompts, CPlainString* kept) {
  return [prompts, kept](const CPlainString& text, const CPlainString& caption) {
    if (kept) *kept = text;
    if (prompts) prompts->ShowMessage(text, caption);
  };
}

}  // namespace

int COrbiqViewCore::TransformMifFile(const CPlainString& input, const CPlainString& output) {
  PointRoutineCopy copy(*this);
  copy.view.TargetAngleFormat = AF_DDD;  // geographic MIF output is in decimal degrees
  MifPointContext context;
  context.view = &copy.view;
  context.degreesIn = SourceType == CT_BL;
  context.summary = &RunResult;

  MifFileRun run;
  run.libraryPath = (App() ? App()->ProgramDir : CPlainString("")) + kMifLibraryFileName;
  run.point = MifPoint;
  run.pointData = &context;
  run.logging = LogOn;
  run.logFile = LogFile;
  run.targetSystem = TargetSystem;
  run.targetType = TargetType;
  run.targetZoneWidth = TargetZoneWidth;
  run.targetZone = &copy.view.FoundZone;
  run.decimals = Decimals;
  run.english = App() && App()->engbul == 1;
  CPlainString why;
  run.message = PromptMessages(Prompts(), &why);
  CPlainString summary;  // what could not be carried by points, for the row's log
  run.summary = &summary;
  const int result = RunMifFile(run, input, output);
  if (!summary.IsEmpty()) WriteTextToFile(RunLogPath(input, output), summary, true);
  FoundZone = copy.view.FoundZone;  // the zone the points went to stays readable
  if (!result) ExplainFailure(input, output, why, RunResult.pointsFailed > 0);
  return result;
}

int COrbiqViewCore::TransformGpsReportFile(const CPlainString& input, const CPlainString& output) {
  PointRoutineCopy copy(*this);
  copy.view.SourceType = CT_BL;  // reports give latitude and longitude
  copy.view.SourceZoneWidth = ZW_UNKNOWN;

  GpsReportRun run;
  PointCounter counter{ViewPointCallback, &copy.view, &RunResult, true};
  run.point = CountingPointCallback;
  run.pointData = &counter;
  run.logging = LogOn;
  run.logFile = LogFile;
  run.targetType = TargetType;
  run.angleFormat = TargetAngleFormat;
  run.decimals = Decimals;
  run.english = App() && App()->engbul == 1;
  CPlainString why;
  run.message = PromptMessages(Prompts(), &why);
  const int result = RunGpsReportFile(run, input, output);
  if (!result) ExplainFailure(input, output, why, false);
  return result;
}

void COrbiqViewCore::ExplainFailure(const CPlainString& input, const CPlainString& output, const CPlainString& message,
                                    bool pointsFailed) {
  if (pointsFailed) {
    RunResult.Fail(RunReason::SomePointsFailed);
  } else if (!message.IsEmpty()) {
    // The message the user saw says why.
    WriteTextToFile(RunLogPath(input, output), message, true);
    RunResult.Fail(RunReason::Reported);
  } else if (!kx::FileExists(kx::PathFromText(input.View()))) {
    RunResult.Fail(RunReason::CannotOpenInput);
  } else {
    RunResult.Fail(RunReason::WriteFailed);
  }
}

int MifFileDriver(COrbiqViewCore& view, const FileRowRecord& row) {
  return view.TransformMifFile(row.InputPath, row.OutputPath);
}

int GpsReportFileDriver(COrbiqViewCore& view, const FileRowRecord& row) {
  return view.TransformGpsReportFile(row.InputPath, row.OutputPath);
}
