// The drivers of MIF/MID pairs and GPS survey reports. Both hand each point
// to the point routine of a copy of the run's settings, so that what a run
// changes (the output's angle format, the report's geographic source) never
// reaches the view.
#include <string>
#include <string_view>

#include "engine/Angles.h"
#include "engine/Types.h"
#include "formats/GpsReport.h"
#include "formats/MifLibrary.h"
#include "formats/MifTransformer.h"
#include "platform/Cp1251.h"
#include "platform/FileOps.h"
#include "platform/Texts.h"
#include "session/OutputFiles.h"
#include "session/ViewCore.h"

namespace {

struct MifPointContext {
  PointRoutine* routine = nullptr;
  bool degreesIn = false;  // geographic input: decimal degrees in the file
};

// A MIF point through the view's routine. A point whose height alone could
// not be converted (no undulation) keeps its position: MIF files carry no heights.
int MifPoint(double* x, double* y, double* h, void* data) {
  auto* c = static_cast<MifPointContext*>(data);
  if (c->degreesIn) {
    *x = AngleToRadians(*x, AF_DDD);
    *y = AngleToRadians(*y, AF_DDD);
  }
  const int result = c->routine->Run(x, y, h);
  return result == PR_NO_UNDULATION ? PR_DONE : result;
}

// The run's messages go to the user and are kept for the row's own log.
RunMessageFunc PromptMessages(DialogService* prompts, std::string* kept) {
  return [prompts, kept](const std::string& text, const CPlainString& caption) {
    if (kept) *kept = text;
    if (prompts) prompts->ShowMessageUtf8(text, caption);
  };
}

// The system of the input's "CoordSys" clause, offered as the source when
// it differs; one the program does not know is named in the row's log, or
// refuses the run when its projection is not the source's.
int UseMifCoordSys(RunContext& run) {
  const CPlainString clause = ReadMifCoordSys(run.input);
  const MifSystem mif = IdentifyMifCoordSys(clause.View());
  if (mif.kind == MIF_SYSTEM_NONE) return kDescriptionPassed;
  FileDescription described;
  described.kind = FileDescription::MIF_COORDSYS;
  described.where = run.input;
  std::string_view text = clause.View();
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  described.name = kx::Cp1251ToUtf8(text);
  described.known = mif.kind == MIF_SYSTEM_KNOWN;
  described.system.system = mif.system;
  described.system.type = mif.type;
  described.system.zoneWidth = mif.zoneWidth;
  described.system.zone = mif.zone;
  described.system.heightSystem = HS_UNKNOWN;  // MIF files carry no heights
  described.alike = mif.alike;
  described.wgs84 = mif.wgs84;
  described.projection = mif.projection;
  return UseFileDescription(run, described);
}

// The row's log names what of the input could not be read, or the output
// that could not be made; false when the run failed otherwise.
bool ExplainMifOutcome(RunContext& run, const MifOutcome& outcome) {
  const char* input = run.input.c_str();
  std::string line;
  switch (outcome.why) {
    case MifOutcome::HEADER_UNREADABLE:
      line = TextNamingFiles(kx::TextId::MifHeaderUnreadable, run.english, input);
      break;
    case MifOutcome::TRANSFORM_UNREADABLE:
      line = TextNamingFiles(kx::TextId::MifTransformUnreadable, run.english, input,
                             kx::Cp1251ToUtf8(outcome.clause).c_str());
      break;
    case MifOutcome::BODY_UNREADABLE:
      line = TextNamingFiles(kx::TextId::MifBodyUnreadable, run.english, input, outcome.object);
      break;
    case MifOutcome::CANNOT_CREATE:
      run.result.Fail(RunReason::CannotCreateOutput);
      return true;
    default:
      return false;
  }
  WriteUtf8ToLog(run.logs.row, line);
  run.result.Fail(RunReason::Reported);
  return true;
}

}  // namespace

template <>
int MifDriver::Run(RunContext& run) const {
  if (UseMifCoordSys(run) == kDescriptionRefused) return 0;
  PointRoutine routine = PointRoutineOf(run);
  routine.params.outputAngleFormat = AF_DDD;  // geographic MIF output is in decimal degrees
  routine.params.oneZone = true;              // a map goes into one zone, the one its header names
  MifPointContext context;
  context.routine = &routine;
  context.degreesIn = run.source.type == CT_BL;

  MifFileRun mif;
  mif.libraryPath = (run.app ? run.app->ProgramDir : std::filesystem::path()) / kMifLibraryFileName;
  mif.point = MifPoint;
  mif.pointData = &context;
  mif.logging = run.logs.programOn;
  mif.logFile = run.logs.program;
  mif.targetSystem = run.target.system;
  mif.targetType = run.target.type;
  mif.targetZoneWidth = run.target.zoneWidth;
  mif.targetZone = &routine.params.foundZone;
  // The bounds keep the metre precision in degrees too.
  mif.decimals = run.target.type == CT_BL ? AngleDecimals(run.settings.decimals, AF_DDD) : run.settings.decimals;
  mif.english = run.english;
  std::string why;  // UTF-8
  mif.message = PromptMessages(run.dialogs, &why);
  CPlainString summary;  // what could not be carried by points, for the row's log
  mif.summary = &summary;
  mif.points = &run.result;  // each point counted, the failed ones listed by object
  MifOutcome outcome;
  mif.outcome = &outcome;
  const int result = RunMifFile(mif, run.input, run.output);
  if (!summary.IsEmpty()) WriteTextToFile(run.logs.row, summary, true);
  run.foundZone = routine.params.foundZone;  // the zone the points went to stays readable
  if (result) NoteZonesUsed(run, routine.params.zonesUsed);
  if (!result && !ExplainMifOutcome(run, outcome)) ExplainFailure(run, why, run.result.pointsFailed > 0);
  return result;
}

template <>
int GpsReportDriver::Run(RunContext& run) const {
  PointRoutine routine = PointRoutineOf(run);
  routine.params.source.type = CT_BL;  // reports give latitude and longitude
  routine.params.source.zoneWidth = ZW_UNKNOWN;

  GpsReportRun report;
  // Each point counted in the row's summary; a point whose height alone
  // could not be converted keeps its position.
  PointCounter counter{PointRoutineCallback, &routine, &run.result, true};
  report.point = CountingPointCallback;
  report.pointData = &counter;
  report.logging = run.logs.programOn;
  report.logFile = run.logs.program;
  report.targetType = run.target.type;
  report.angleFormat = run.settings.target.angleFormat;
  report.decimals = run.settings.decimals;
  report.english = run.english;
  report.summary = &run.result;
  std::string why;  // UTF-8
  report.message = PromptMessages(run.dialogs, &why);
  const int result = RunGpsReportFile(report, run.input, run.output);
  if (result) NoteZonesUsed(run, routine.params.zonesUsed);
  if (!result) ExplainFailure(run, why, false);
  return result;
}

void ExplainFailure(RunContext& run, const std::string& message, bool pointsFailed) {
  if (pointsFailed) {
    run.result.Fail(RunReason::SomePointsFailed);
  } else if (!message.empty()) {
    // The message the user saw says why.
    WriteUtf8ToLog(run.logs.row, message);
    run.result.Fail(RunReason::Reported);
  } else if (!kx::FileExists(run.input)) {
    run.result.Fail(RunReason::CannotOpenInput);
  } else {
    run.result.Fail(RunReason::WriteFailed);
  }
}
