#include "session/ViewCore.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/Angles.h"
#include "engine/Heights.h"
#include "engine/MapSheet.h"
#include "engine/RouteTable.h"
#include "engine/Transform.h"
#include "engine/TransformPoint.h"
#include "engine/Vocabulary.h"
#include "formats/TextFileTransformer.h"
#include "platform/Cp1251.h"
#include "platform/FileOps.h"
#include "platform/FilePath.h"
#include "platform/LocalTime.h"
#include "platform/LogWriter.h"
#include "platform/NumberText.h"
#include "platform/Texts.h"
#include "prj/PrjFileInfo.h"
#include "session/OutputFiles.h"
#include "session/PageRules.h"
#include "session/StatusDisplay.h"

namespace {

constexpr const char* kRunEnd = u8"\nКрай на трансформацията"_cp;  // in both languages
constexpr const char* kAsterisks = "**************************************";

CPlainString DateLine(const char* format, const kx::LocalDateTime& t) {
  CPlainString s;
  s.Format(format, t.day, t.month, t.year, t.hour, t.minute, t.second);
  return s;
}

}  // namespace

COrbiqViewCore::COrbiqViewCore(COrbiqAppState* app) : app_(app), drivers_(DefaultFileDrivers()) {
  if (app_) {
    settings_.decimals = app_->DecimalPlaces;
    naming_.suffix = app_->str_suffix;
    naming_.suffixMode = app_->suffix;
    naming_.folderMode = app_->folder_suffix;
    settings_.source.angleFormat = app_->AngleFormats[0];
    settings_.target.angleFormat = app_->AngleFormats[1];
    settings_.source.offsetX = app_->Offsets[0];
    settings_.source.offsetY = app_->Offsets[1];
    settings_.target.offsetX = app_->Offsets[2];
    settings_.target.offsetY = app_->Offsets[3];
  }
  StartRunSides();
  PrjFileInfoInit(&prj_);
}

COrbiqViewCore::~COrbiqViewCore() { PrjFileInfoFree(&prj_); }

void COrbiqViewCore::SetNameOptions(const FileNameOptions& options) {
  naming_ = options;
  naming_.suffix = SuffixOfMode(options.suffixMode, options.suffix);
}

void COrbiqViewCore::AcceptNameOptions(const FileNameOptions& options) {
  SetNameOptions(options);
  if (rows_.Empty()) {
    FollowFolderMode(folders_, naming_.folderMode, nullptr);
    return;
  }
  const std::filesystem::path first = InputsFolder(rows_[0].InputPath);
  FollowFolderMode(folders_, naming_.folderMode, &first);
}

bool COrbiqViewCore::AsksOutputFolder() const { return ::AsksOutputFolder(folders_, naming_.folderMode); }

void COrbiqViewCore::TakeChosenFolder(const std::filesystem::path& folder) { ::TakeChosenFolder(folders_, folder); }

OutputNaming COrbiqViewCore::RowNaming() const {
  OutputNaming naming;
  naming.folder = folders_.output;
  naming.folderMode = app_ ? app_->folder_suffix : naming_.folderMode;
  naming.suffix = app_ ? app_->str_suffix : naming_.suffix;
  return naming;
}

bool COrbiqViewCore::ChooseInputs(const std::vector<std::filesystem::path>& inputs, int inputFormat, int swap) {
  if (inputs.empty() || !TakeInputsFolder(folders_, naming_.folderMode, InputsFolder(inputs.front()))) return false;
  choice_.count = static_cast<int>(inputs.size());
  choice_.inputFormat = inputFormat;
  choice_.outputFormat = OutputFormatForInput(inputFormat, choice_.outputFormat);
  dxfTextFlag_ = inputFormat == FF_DXF ? 1 : 0;
  const OutputNaming naming = RowNaming();
  // The chosen names become the rows' paths here.
  for (const std::filesystem::path& input : inputs)
    rows_.AddInput(input, choice_.inputFormat, choice_.outputFormat, swap, naming);
  return true;
}

void COrbiqViewCore::ForgetInputs() {
  choice_.inputFormat = -1;
  folders_.output.clear();
}

void COrbiqViewCore::SetDxfText(int flag, double value) {
  dxfTextFlag_ = flag;
  dxfTextValue_ = value;
}

void COrbiqViewCore::FollowEngineLog() {
  if (!app_ || !app_->Engine) return;
  // The engine's name becomes the log's path here.
  programLog_ = {.on = app_->Engine->IsLogging(), .file = kx::PathFromText(app_->Engine->GetLogFile().View())};
}

SideSettings COrbiqViewCore::SourceSide() const { return settings_.source.Side(); }

SideSettings COrbiqViewCore::TargetSide() const { return settings_.target.Side(); }

void COrbiqViewCore::StartRunSides() {
  run_.source = SourceSide();
  run_.target = TargetSide();
}

void COrbiqViewCore::SetFileDriver(std::shared_ptr<const FileDriver> driver) {
  if (!driver) return;
  RemoveFileDriver(driver->InputCode());
  drivers_.push_back(std::move(driver));
}

void COrbiqViewCore::RemoveFileDriver(int code) {
  std::erase_if(drivers_, [code](const auto& d) { return d->InputCode() == code; });
}

const FileDriver* COrbiqViewCore::FindFileDriver(int code) const {
  for (const auto& d : drivers_)
    if (d->InputCode() == code) return d.get();
  return nullptr;
}

RunContext COrbiqViewCore::MakeRunContext(const std::filesystem::path& input, const std::filesystem::path& output,
                                          int inputSwap, int outputSwap) {
  RunContext run(settings_, run_.source, run_.target, run_.result, prj_, run_.foundZone);
  run.input = input;
  run.output = output;
  run.inputSwap = inputSwap;
  run.outputSwap = outputSwap;
  run.english = app_ && app_->engbul == 1 ? 1 : 0;
  run.dxfRotation = dxfTextValue_;
  run.logs.programOn = programLog_.on;
  run.logs.program = programLog_.file;
  if (!output.empty()) run.logs.row = RunLogPath(run.input, run.output);
  run.status = StatusBarCallbacks();
  run.dialogs = dialogs_;
  run.app = app_;
  return run;
}

void COrbiqViewCore::WriteProgramLog(const CPlainString& text) const {
  if (programLog_.on && !programLog_.file.empty()) WriteTextToFile(programLog_.file, text, true);
}

namespace {

// Reports a file that stays after its removal was asked for; a file that is
// not there is no error.
bool RemoveReported(const COrbiqViewCore& view, const std::filesystem::path& path) {
  std::error_code ec;
  if (kx::RemoveFile(path, &ec)) return true;
  // The name whole: the line is UTF-8, as the program log is.
  const std::string line = "Error deleting file " + path.string() + ": " + ec.message();
  std::fprintf(stderr, "%s\n", line.c_str());
  if (view.ProgramLog().on) WriteUtf8ToLog(view.ProgramLog().file, line);
  return false;
}

// The files of the row's output set as they stand: the output, the members
// of a file set under its stem, and its own projection file where the driver
// writes one (not when no projection files are written, nor when the output
// has the input's stem: the file is the input's). Never the run's log nor a
// file of the input's own set.
std::vector<std::filesystem::path> OutputSetFiles(const COrbiqViewCore& view, const FileDriver* driver,
                                                  const RunContext& run) {
  const char* const* companions = driver ? driver->Companions() : nullptr;
  std::vector<std::filesystem::path> files;
  auto add = [&](const std::filesystem::path& name) {
    if (IsSameFileName(name, run.input) || IsSameFileName(name, run.logs.row)) return;
    if (companions && IsSameFileStem(name, run.input)) return;
    for (const std::filesystem::path& f : files)
      if (f == name) return;
    files.push_back(name);
  };
  add(run.output);
  if (companions)
    for (const std::filesystem::path& member : FindSetMembers(run.output, companions)) add(member);
  const int flavour = view.App() ? view.App()->WKTFormat : 1;
  if (driver && driver->WritesPrj() && flavour != -1 && !IsSameFileStem(run.output, run.input))
    add(CompanionPrjPath(run.output));
  return files;
}

// The output set before a run: each file with what it was.
using SetSnapshot = std::vector<std::pair<std::filesystem::path, kx::FileIdentity>>;

SetSnapshot TakeSnapshot(const std::vector<std::filesystem::path>& files) {
  SetSnapshot snapshot;
  for (const std::filesystem::path& f : files)
    if (kx::FileIdentity id = kx::IdentityOf(f); id.exists) snapshot.emplace_back(f, id);
  return snapshot;
}

bool Untouched(const SetSnapshot& before, const std::filesystem::path& file) {
  const kx::FileIdentity now = kx::IdentityOf(file);
  for (const auto& [name, id] : before)
    if (name == file) return now == id;
  return false;
}

// After a run: a complete one removes what is left of the earlier set (its
// files the run did not write anew); a failed one removes what it wrote into
// the set's names itself, so that the earlier set stays as it was.
void TidyOutputSet(const COrbiqViewCore& view, const FileDriver* driver, const RunContext& run,
                   const SetSnapshot& before, bool complete) {
  for (const std::filesystem::path& file : OutputSetFiles(view, driver, run))
    if (Untouched(before, file) == complete) RemoveReported(view, file);
}

// A killed run's temporary files of the set's names go before a new run
// writes them (hundreds of megabytes may stay behind otherwise).
void RemoveStaleTemporaries(const FileDriver* driver, const RunContext& run) {
  kx::RemoveStaleTemporaries(run.output);
  kx::RemoveStaleTemporaries(CompanionPrjPath(run.output));
  const char* const* companions = driver ? driver->Companions() : nullptr;
  if (!companions) return;
  for (const char* const* e = companions; *e; ++e) {
    std::filesystem::path member = run.output;
    member.replace_extension(*e);
    kx::RemoveStaleTemporaries(member);
  }
}

// True when the output names the input, or a member of the input's set for a
// driver whose output is a set of files.
bool OutputNamesInput(const FileDriver* driver, const std::filesystem::path& input,
                      const std::filesystem::path& output) {
  const bool bySet = driver && driver->Companions();
  return IsSameFileName(input, output) || (bySet && IsSameFileStem(input, output));
}

}  // namespace

bool COrbiqViewCore::OutputIsInput(const FileRowRecord& row) const {
  return OutputNamesInput(FindFileDriver(row.InputFormat), row.InputPath, row.OutputPath);
}

int COrbiqViewCore::TransformFileRow(FileRowRecord* row) {
  rowLog_ = {};
  if (!row) return 0;
  const bool english = app_ && app_->engbul == 1;
  StartRunSides();
  const FileDriver* driver = FindFileDriver(row->InputFormat);
  // The row names the output its run writes, whatever name it was given.
  row->OutputPath = WrittenOutputPath(row->InputFormat, row->OutputPath);
  RunContext run = MakeRunContext(row->InputPath, row->OutputPath, row->InputSwap, row->OutputSwap);
  run.writeMapSheet = row->WriteMapSheet;

  // A refusal goes to the standard error and the program log, the input
  // named whole.
  auto refuse = [&](kx::TextId id) {
    const std::string line = TextNamingFiles(id, english, run.input.c_str());
    std::fprintf(stderr, "%s\n", line.c_str());
    if (programLog_.on) WriteUtf8ToLog(programLog_.file, line);
    return 0;
  };
  // An output that would overwrite the input (or a member of its set) is
  // refused before anything is created or removed.
  if (run.input.empty() || run.output.empty() || OutputNamesInput(driver, run.input, run.output))
    return refuse(run.output.empty() ? kx::TextId::RowNoOutputName : kx::TextId::RowOutputIsInput);
  // A file that is not of the row's format is refused the same way: the
  // format comes from the dialog's filter, not from the file.
  if (driver && !IsOfKind(driver->Format(), run.input)) return refuse(driver->Format().notOfThisKind);

  // The log is the run's own: a run that fails says why in it.
  const std::filesystem::path& logPath = run.logs.row;
  RemoveReported(*this, logPath);
  // Begun anew also when the earlier log could not be removed (a folder that
  // may not be changed): nothing of an earlier run stays in it.
  kx::LogWriter log;  // every line of the run goes through it, so that a line that cannot be written is known
  if (!log.Open(logPath, false)) rowLog_.error = std::error_code(errno ? errno : EIO, std::generic_category());

  kx::LocalDateTime now = kx::LocalNow();
  // The log is UTF-8: its header names both files whole, as the system
  // names them.
  WriteUtf8ToLog(logPath, TextNamingFiles(kx::TextId::RowLogHeader, english, run.input.c_str(), run.output.c_str(),
                                          now.day, now.month, now.year, now.hour, now.minute, now.second));

  RemoveStaleTemporaries(driver, run);
  const SetSnapshot before = TakeSnapshot(OutputSetFiles(*this, driver, run));
  const int result = RunDriver(driver, run);
  TidyOutputSet(*this, driver, run, before, result != 0);
  WriteTextToFile(logPath, RunSummaryText(run_.result, result == 0, english ? 1 : 0), true);
  // The earlier output of a failed run is no output of this one.
  if (!result && Untouched(before, run.output))
    WriteUtf8ToLog(logPath, TextNamingFiles(kx::TextId::RunEarlierOutputKept, english, run.output.c_str()));

  now = kx::LocalNow();
  WriteTextToFile(logPath, DateLine(kx::Text(kx::TextId::RowLogEnd, english), now), true);
  if (result) {
    WriteLogSettings(logPath, &run_.source, &run_.target);
    WriteTextToFile(logPath, CPlainString(kRunEnd), true);
    WriteTextToFile(logPath, CPlainString(kAsterisks), true);
  }
  // A log cut short (a full disk) is no log: the run's caller names why.
  if (log.IsOpen() && !log.Close()) rowLog_.error = log.WriteError();
  if (rowLog_.error)
    kx::RemoveFile(logPath);
  else
    rowLog_.written = true;
  return result;
}

int COrbiqViewCore::RunDriver(const FileDriver* driver, RunContext& run) {
  run_.result.Reset();
  // What the run writes replaces the earlier files only when the run is
  // complete; a failed run leaves them as they were.
  kx::ReplacementSet replacing;
  int result = 0;
  if (driver)
    result = driver->Run(run);
  else
    run_.result.Fail(RunReason::NoTransformer);
  // A run that had points and transformed none of them is no success.
  if (result && !RunTransformedPoints()) result = 0;
  // Nor is one that transformed no point at all, whatever its format: an
  // empty file, or one whose lines hold nothing its reader takes.
  if (result && run_.result.pointsTransformed == 0) {
    run_.result.Fail(RunReason::NoPoints);
    result = 0;
  }
  std::error_code committed;
  if (result && !replacing.Commit(run.output, &committed)) {
    run_.result.SetWriteError(committed);
    result = 0;
  }
  replacing.Discard();
  // A write that failed for a full disk is the reason, whatever the driver
  // made of it.
  const RunReason said = run_.result.reason;
  if (!result && IsDiskFullError(replacing.WriteError()) &&
      (said == RunReason::None || said == RunReason::WriteFailed || said == RunReason::CannotCreateOutput ||
       said == RunReason::Reported))
    run_.result.reason = RunReason::DiskFull;
  // An output short of what was asked is no plain success: its row says so.
  if (result) result = run_.result.Partial() ? kRowPartial : kRowDone;
  return result;
}

std::string TextNamingFiles(kx::TextId id, int english, ...) {
  const std::string format = kx::Cp1251ToUtf8(kx::Text(id, english));
  va_list args;
  va_start(args, english);
  std::string text = kx::StrFormatV(format.c_str(), args);
  va_end(args);
  return text;
}

void WriteUtf8ToLog(const std::filesystem::path& log, std::string_view text) {
  if (log.empty()) return;
  // Through the writer that has the log open, so that its lines keep their order and its failures are its.
  if (kx::LogWriter* open = kx::LogWriter::OpenWriterOf(log)) {
    open->WriteUtf8(text);
    open->WriteUtf8("\n");
    return;
  }
  if (kx::LogWriter writer; writer.Open(log, true)) {
    writer.WriteUtf8(text);
    writer.WriteUtf8("\n");
    writer.Close();
  }
}

bool RunTransformedPoints(RunSummary& result) {
  if (result.pointsTransformed > 0 || result.pointsFailed == 0) return true;
  result.Fail(RunReason::NoPointTransformed);
  return false;
}

bool COrbiqViewCore::RunTransformedPoints() { return ::RunTransformedPoints(run_.result); }

// ---- point records ----

namespace {

void FillPointRecord(const COrbiqAppState* app, const SideSettings& source, const SideSettings& target,
                     TransformPointParams& p) {
  p.Init();
  p.engine = app ? app->Engine.get() : nullptr;
  p.source = source;
  p.target = target;
  p.foundZone = target.zone;
  p.sourceAdditional = source.additional;
  p.targetAdditional = target.additional;
  p.heightModel = -1;
}

void SetOffsets(const WorkingSettings& settings, TransformPointParams& p) {
  p.inputOffsetX = settings.source.offsetX;
  p.inputOffsetY = settings.source.offsetY;
  p.outputOffsetX = settings.target.offsetX;
  p.outputOffsetY = settings.target.offsetY;
}

void FillTextRecord(const COrbiqAppState* app, const SideSettings& source, const SideSettings& target,
                    const WorkingSettings& settings, TransformPointParams& p, int inputSwap, int outputSwap) {
  FillPointRecord(app, source, target, p);
  p.swapInput = inputSwap;
  p.swapOutput = outputSwap;
  p.inputAngleFormat = settings.source.angleFormat;
  p.outputAngleFormat = settings.target.angleFormat;
  SetOffsets(settings, p);
}

void FillDrawingRecord(const COrbiqAppState* app, const SideSettings& source, const SideSettings& target,
                       const WorkingSettings& settings, TransformPointParams& p) {
  FillPointRecord(app, source, target, p);
  p.oneZone = true;  // a drawing goes into one zone
  p.swapInput = p.swapOutput = 1;
  p.inputAngleFormat = source.type == CT_BL ? AF_DDD : AF_METRES;
  p.outputAngleFormat = target.type == CT_BL ? AF_DDD : AF_METRES;
  SetOffsets(settings, p);
}

}  // namespace

void FillPointParams(const RunContext& run, TransformPointParams& p) {
  FillPointRecord(run.app, run.source, run.target, p);
  run.result.heightsAsked = HeightsAsked(run.source, run.target);
}

void FillTextPointParams(const RunContext& run, TransformPointParams& p, int inputSwap, int outputSwap) {
  FillTextRecord(run.app, run.source, run.target, run.settings, p, inputSwap, outputSwap);
  run.result.heightsAsked = HeightsAsked(run.source, run.target);
}

void FillDrawingPointParams(const RunContext& run, TransformPointParams& p) {
  FillDrawingRecord(run.app, run.source, run.target, run.settings, p);
  run.result.heightsAsked = HeightsAsked(run.source, run.target);
}

void NoteDrawingDegrees(const RunContext& run) {
  const struct {
    const SideSettings& side;
    int chosen;
    kx::TextId line;
  } sides[] = {{run.source, run.settings.source.angleFormat, kx::TextId::DrawingDegreesRead},
               {run.target, run.settings.target.angleFormat, kx::TextId::DrawingDegreesWritten}};
  for (const auto& s : sides) {
    if (s.side.type != CT_BL || s.chosen == AF_DDD) continue;
    CPlainString line;
    line.Format(kx::Text(s.line, run.english), AngleFormatName(AF_DDD, run.english).c_str(),
                AngleFormatName(s.chosen, run.english).c_str());
    WriteTextToFile(run.logs.row, line, true);
  }
}

void COrbiqViewCore::FillPointParams(TransformPointParams& p) const {
  FillPointRecord(app_, run_.source, run_.target, p);
}

void COrbiqViewCore::FillTextPointParams(TransformPointParams& p, int inputSwap, int outputSwap) const {
  FillTextRecord(app_, run_.source, run_.target, settings_, p, inputSwap, outputSwap);
}

void COrbiqViewCore::FillDrawingPointParams(TransformPointParams& p) const {
  FillDrawingRecord(app_, run_.source, run_.target, settings_, p);
}

// ---- point text files ----

template <>
int TextDriver::Run(RunContext& run) const {
  // The projection file may change the run's source, or refuse the run;
  // everything below reads the run's sides.
  if (UseCompanionProjection(run) == kDescriptionRefused) return 0;

  TextFileTransformer t;
  TextFileTransformerInit(t);
  if (run.logs.programOn) {
    t.settings.logging = true;
    t.settings.logFile = run.logs.program;
  }
  t.settings.english = run.english == 1;
  t.settings.mapSheetColumn = run.writeMapSheet != 0;
  t.settings.sourceCoordType = run.source.type;
  t.settings.targetCoordType = run.target.type;
  t.settings.inputAngleFormat = run.settings.source.angleFormat;
  t.settings.outputAngleFormat = run.settings.target.angleFormat;
  t.settings.targetZone = run.target.zone;
  t.settings.decimals = run.settings.decimals;

  TransformPointParams params;
  FillTextPointParams(run, params, run.inputSwap, run.outputSwap);

  MapSheetParams sheet;
  sheet.Init();
  sheet.engine = params.engine;
  sheet.system = run.target.system;
  sheet.coordType = run.target.type;
  sheet.zoneWidth = run.target.zoneWidth;
  sheet.zone = run.target.zone;
  sheet.sheetScale = MS_5000;
  sheet.fallbackZone = run.target.zone;
  sheet.lettering = SL_CYRILLIC;
  sheet.point = &params;  // the sheet of the point as the engine left it, not of the written values
  SetMapSheetCallback(t, MapSheetTextCallback, &sheet);
  SetStatusCallbacks(t, run.status);
  SetPointCallback(t, TransformPointCallback, &params);
  SetSourceAreaCallback(t, PointInSourceArea, &params);

  // The field format file beside the input ("<stem>.fmt", any letter case),
  // else the application's own format when one is defined.
  const std::filesystem::path fmt = kx::FindCompanion(run.input, "fmt");
  const bool fmtRead = !fmt.empty() && ReadFieldFormatFile(t.settings.fieldFormat, fmt) == 0;
  bool formatted = false;
  if (!fmtRead) {
    if (run.app && run.app->UseDefinedFormat) {
      CopyFieldFormat(t.settings.fieldFormat, run.app->DefinedFieldFormat);
      formatted = true;
    }
  } else {
    formatted = t.settings.fieldFormat.defined != 0;
  }
  // A field format places X and Y itself.
  if (formatted) params.swapInput = 0;
  // The swap stays on from one choice to the next: the log says it is on.
  if (params.swapInput)
    WriteTextToFile(run.logs.row, CPlainString(kx::Text(kx::TextId::RunInputSwapped, run.english)), true);
  if (params.swapOutput)
    WriteTextToFile(run.logs.row, CPlainString(kx::Text(kx::TextId::RunOutputSwapped, run.english)), true);
  t.result.heightsAsked = run.result.heightsAsked;
  bool done =
      formatted ? TransformFormattedFile(t, run.input, run.output) : TransformColumnFile(t, run.input, run.output);
  // A Unicode input keeps its encoding in the output: the row's log says which.
  if (done && t.result.outputEncoding != CStdioFileEx::TE_NONE) {
    CPlainString line;
    line.Format(kx::Text(kx::TextId::RunOutputEncoding, run.english == 1 ? 1 : 0),
                t.result.outputEncoding == CStdioFileEx::TE_UTF16 ? "UTF-16 (little-endian)" : "UTF-8");
    WriteTextToFile(run.logs.row, line, true);
  }
  if (done && !t.result.linesNamed)
    WriteTextToFile(run.logs.row, CPlainString(kx::Text(kx::TextId::RunLinesWithoutNames, run.english == 1 ? 1 : 0)),
                    true);
  RunSummary& result = run.result;
  const RunReason before = result.reason;
  result = t.result;  // the counts and the named points
  result.reason = before;
  result.linesRead = t.result.rowCount;
  if (!done) result.Fail(t.result.failure);
  // Lines were read and not one of them held a point: the file's columns are
  // not what the reading expects.
  if (done && t.result.pointsTransformed == 0 && t.result.pointsFailed == 0) {
    result.Fail(t.result.rowCount == 0 ? RunReason::NoPoints
                : formatted            ? RunReason::NoCoordinatesFormat
                                       : RunReason::NoCoordinates);
    done = false;
  }
  // Not one point transformed from free columns: the log says how the lines were read.
  if (done && !formatted && t.result.pointsTransformed == 0 && t.result.pointsFailed > 0)
    result.Fail(t.result.linesNamed ? RunReason::NoPointNamedLines : RunReason::NoPointUnnamedLines);
  done = done && RunTransformedPoints(result);

  if (done) {
    NoteZonesUsed(run, params.zonesUsed);
    WriteOutputProjection(run, params);
  }
  TextFileTransformerFree(t);
  return done ? 1 : 0;
}

// ---- single points ----

void FillRoutineParams(TransformPointParams& p, Transform* engine, const SideSettings& source,
                       const SideSettings& target, const WorkingSettings& settings, int foundZone) {
  p.engine = engine;
  p.source = source;
  p.sourceAdditional = source.additional;
  p.target = target;
  p.targetAdditional = target.additional;
  p.swapInput = p.swapOutput = settings.source.swap;  // the point leaves in the axis order it came in
  p.inputOffsetX = settings.source.offsetX;
  p.inputOffsetY = settings.source.offsetY;
  p.outputOffsetX = settings.target.offsetX;
  p.outputOffsetY = settings.target.offsetY;
  p.outputAngleFormat = settings.target.angleFormat;
  p.heightModel = -1;
  p.foundZone = foundZone;
}

PointRoutine PointRoutineOf(const RunContext& run) {
  PointRoutine r;
  FillRoutineParams(r.params, run.app ? run.app->Engine.get() : nullptr, run.source, run.target, run.settings,
                    run.target.zone);
  run.result.heightsAsked = HeightsAsked(run.source, run.target);
  return r;
}

int COrbiqViewCore::TransformPointWithSettings(double* x, double* y, double* h, const CPlainString& /*text*/,
                                               MovedPoint* moved) {
  PointRoutine r;
  FillRoutineParams(r.params, app_ ? app_->Engine.get() : nullptr, SourceSide(), TargetSide(), settings_,
                    run_.foundZone);
  const int result = r.Run(x, y, h);
  run_.foundZone = r.params.foundZone;
  if (moved) *moved = {.x = r.params.pointX, .y = r.params.pointY, .h = r.params.pointH, .zone = r.params.pointZone};
  return result;
}

int ViewPointCallback(double* x, double* y, double* h, void* view) {
  static const CPlainString kNoText;  // the per-point path allocates nothing
  return static_cast<COrbiqViewCore*>(view)->TransformPointWithSettings(x, y, h, kNoText);
}

// ---- companion projection files ----

bool UseFileSystem(RunContext& run, const FileDescription& described) {
  // Zone width and zone count where the coordinate type uses them; a file
  // without a height system leaves the run's.
  const SideSettings& file = described.system;
  const unsigned alike = described.alike;
  const SideSettings& s = run.source;
  const bool usesZone = file.type == CT_XY || file.type == CT_UTM;
  const bool heightKnown = file.heightSystem != HS_UNKNOWN;
  // A height system the file names counts as well: a compound file of the
  // source's horizontal system whose heights are normal is no match for
  // geodetic heights (some 40 m apart). It comes with the rest on Yes.
  const bool sameSystem =
      file.system == s.system || (s.system >= 0 && s.system < 32 && (alike & (1u << s.system)) != 0);
  const bool differs = !sameSystem || file.type != s.type || (file.type == CT_XY && file.zoneWidth != s.zoneWidth) ||
                       (usesZone && file.zone != s.zone) || (heightKnown && file.heightSystem != s.heightSystem);
  if (!differs) return false;
  // The question names the file and both systems; the row's log keeps it
  // with the answer.
  const std::string question = FileSystemQuestion(run, described);
  const bool yes =
      run.dialogs && run.dialogs->AskYesNoUtf8(question, CPlainString(kx::Text(kx::TextId::AppCaption, run.english)));
  WriteUtf8ToLog(run.logs.row, question);
  WriteUtf8ToLog(run.logs.row, kx::Cp1251ToUtf8(kx::Text(
                                   yes ? kx::TextId::FileProjectionYes : kx::TextId::FileProjectionNo, run.english)));
  if (!yes) return false;
  // A file that fits the source's own system as well keeps it.
  if (!sameSystem) run.source.system = file.system;
  run.source.type = file.type;
  run.source.zoneWidth = file.zoneWidth;
  run.source.zone = file.zone;
  if (heightKnown) run.source.heightSystem = file.heightSystem;
  run.source.additional = 0;
  return true;
}

void NoteUnknownFileSystem(const RunContext& run, kx::TextId id, const std::filesystem::path& described) {
  if (run.logs.row.empty()) return;
  // The name whole, as the system has it.
  WriteUtf8ToLog(run.logs.row, TextNamingFiles(id, run.english, described.c_str()));
}

int UseCompanionProjection(RunContext& run) {
  PrjFileInfo& prj = run.prj;
  const bool logging = run.logs.programOn && !run.logs.program.empty();
  if (!LoadCompanionPrj(&prj, run.input, logging, run.app ? run.app->TempDir : std::filesystem::path()))
    return kDescriptionPassed;
  FileDescription described;
  described.kind = FileDescription::PROJECTION_FILE;
  described.where = prj.projectionPath;
  described.name = kx::Cp1251ToUtf8(GetPrjCsName(&prj).View());
  described.known = prj.recognised;
  described.system.system = prj.system;
  described.system.type = prj.coordType;
  described.system.zoneWidth = prj.zoneWidth;
  described.system.zone = prj.zone;
  described.system.heightSystem = prj.heightSystem;
  described.wgs84 = prj.wgs84;
  described.projection = prj.projection;
  return UseFileDescription(run, described);
}

void NoteZonesUsed(const RunContext& run, const UsedZones& zones) {
  if (run.logs.row.empty() || run.target.zone != NO_VALUE || zones.None()) return;
  // UTM and 1970 zones by their numbers, Gauss-Krüger zones by theirs and
  // their meridians; the Sofia, cadastral and site planes have no zones to choose.
  const int system = run.target.system;
  const bool numbered = run.target.type == CT_UTM || system == CS_1970;
  const bool gaussKruger =
      run.target.type == CT_XY && system >= CS_1930 && system <= CS_BGS2005 && system != CS_1970 && system != CS_SOFIA;
  if (!numbered && !gaussKruger) return;
  const int engbul = run.english;
  CPlainString list, one;
  for (int i = 0; i < zones.count; ++i) {
    const int zone = zones.zones[static_cast<std::size_t>(i)];
    if (zone == NO_VALUE) continue;
    // A Gauss-Krüger zone is held as its meridian: its number is said too.
    if (numbered)
      one.Format("%d", zone);
    else
      one.Format(kx::Text(kx::TextId::RunZoneOfMeridian, engbul),
                 run.target.zoneWidth == ZW_6DEGREE ? (zone + 3) / 6 : zone / 3, zone);
    if (!list.IsEmpty()) list.Append(", ");
    list.Append(one);
  }
  if (list.IsEmpty()) return;
  if (zones.more) list.Append(", ...");
  CPlainString line;
  line.Format(kx::Text(zones.Several() ? kx::TextId::RunZonesUsed : kx::TextId::RunZoneUsed, engbul), list.c_str());
  WriteTextToFile(run.logs.row, line, true);
}

void WriteOutputProjection(RunContext& run, const TransformPointParams& params) {
  PrjFileInfo& prj = run.prj;
  PrjFileInfoReset(&prj);
  const int flavour = run.app ? run.app->WKTFormat : 1;
  // No projection files chosen: none is written and none is removed.
  if (flavour == -1) return;
  const int engbul = run.english;
  const std::filesystem::path& logPath = run.logs.row;
  const std::filesystem::path prjPath = CompanionPrjPath(run.output);
  // Why no projection file stands beside the output goes to the run's log,
  // the files named whole.
  auto note = [&](kx::TextId id) {
    WriteUtf8ToLog(logPath,
                   TextNamingFiles(id, engbul, id == kx::TextId::PrjCannotWrite ? prjPath.c_str() : run.output.c_str(),
                                   prjPath.c_str()));
  };
  // An output of the input's stem would share its projection file, which
  // describes the input.
  if (!run.input.empty() && IsSameFileStem(run.input, run.output)) {
    note(kx::TextId::PrjIsTheInputs);
    return;
  }
  // Nor is the output's own name ever its projection file's: the points would go.
  if (IsSameFileName(prjPath, run.output)) {
    note(kx::TextId::PrjIsTheOutput);
    return;
  }
  // Angles in packed minutes and seconds, with marks or in seconds: a
  // projection file, whose unit is the degree, would misplace them.
  if (run.target.type == CT_BL && !PrjUnitReadsAngleFormat(params.outputAngleFormat)) {
    RemoveCompanionPrj(run.output);
    note(kx::TextId::PrjAnglesNotDescribed);
    return;
  }
  // A plane or UTM target: the zone the points used; a file whose points
  // went to several zones has no one description.
  int zone = params.foundZone;
  if (run.target.type == CT_XY || run.target.type == CT_UTM) {
    if (params.zonesUsed.Several()) {
      RemoveCompanionPrj(run.output);
      note(kx::TextId::PrjSeveralZones);
      return;
    }
    zone = params.zonesUsed.None() ? params.target.zone : params.zonesUsed.first;
  }
  prj.wktFlavour = flavour;
  PrjFileInfoSetSystem(&prj, run.target.system, run.target.type, run.target.zoneWidth, run.target.heightSystem, zone,
                       params.outputAngleFormat);
  const int written = WriteCompanionPrj(&prj, run.output);
  if (written == PRJ_WRITTEN) return;
  note(written == PRJ_CANNOT_CREATE    ? kx::TextId::PrjCannotWrite
       : written == PRJ_WOULD_MISPLACE ? kx::TextId::PrjWouldMisplace
                                       : kx::TextId::PrjNoDescription);
}

bool COrbiqViewCore::UseCompanionProjection(const std::filesystem::path& input) {
  RunContext run = MakeRunContext(input, std::filesystem::path());
  return ::UseCompanionProjection(run) == kDescriptionTaken;
}

// ---- settings block ----

namespace {

struct SideLabels {
  kx::TextId system;
  kx::TextId type;
  kx::TextId zoneWidth;
  kx::TextId zone;
  kx::TextId meridian;
  kx::TextId height;
};

constexpr SideLabels kLabels[2] = {
    {kx::TextId::LogSourceSystem, kx::TextId::LogSourceType, kx::TextId::LogSourceZoneWidth, kx::TextId::LogSourceZone,
     kx::TextId::LogSourceMeridian, kx::TextId::LogSourceHeight},
    {kx::TextId::LogTargetSystem, kx::TextId::LogTargetType, kx::TextId::LogTargetZoneWidth, kx::TextId::LogTargetZone,
     kx::TextId::LogTargetMeridian, kx::TextId::LogTargetHeight},
};

void WriteSideLines(const std::filesystem::path& logPath, const SideSettings& side, const SideLabels& labels,
                    int language) {
  CPlainString line;
  line.Format(kx::Text(labels.system, language), CoordSystemLongName(side.system, language).c_str());
  WriteTextToFile(logPath, line, true);
  line.Format(kx::Text(labels.type, language), CoordTypeName(side.type, language).c_str());
  WriteTextToFile(logPath, line, true);
  if (side.zoneWidth != ZW_UNKNOWN)
    WriteTextToFile(logPath,
                    CPlainString(kx::Text(labels.zoneWidth, language)) + ZoneWidthName(side.zoneWidth, language), true);
  // The 1970, ETRS89 and BGS2005 systems number their zones; the others name
  // a base meridian.
  const bool numbered = side.system == CS_1970 || side.system == CS_ETRS89 || side.system == CS_BGS2005;
  const char* label = kx::Text(numbered ? labels.zone : labels.meridian, language);
  if (side.zone != NO_VALUE) {
    line.Format("%s%d", label, side.zone);
    WriteTextToFile(logPath, line, true);
  } else if (side.type == CT_XY) {
    WriteTextToFile(logPath, CPlainString(label) + kx::Text(kx::TextId::LogAutoZone, language), true);
  }
  line.Format(kx::Text(labels.height, language), HeightSystemName(side.heightSystem, language).c_str());
  WriteTextToFile(logPath, line, true);
}

}  // namespace

void COrbiqViewCore::WriteLogSettings(const std::filesystem::path& logPath, const SideSettings* source,
                                      const SideSettings* target) {
  const SideSettings s = source ? *source : SourceSide();
  const SideSettings t = target ? *target : TargetSide();
  const int english = app_ && app_->engbul == 1 ? LANG_ENGLISH : LANG_BULGARIAN;
  const double plane = WriteRouteAccuracy(s.system, t.system, english);

  WriteTextToFile(logPath, CPlainString(""), true);
  WriteSideLines(logPath, s, kLabels[0], english);
  WriteTextToFile(logPath, CPlainString(""), true);
  WriteSideLines(logPath, t, kLabels[1], english);
  WriteTextToFile(logPath, CPlainString(""), true);

  CPlainString line;
  if (plane < 0)
    line = kx::Text(kx::TextId::LogPlaneAccuracyUnknown, english);
  else
    line.Format(kx::Text(kx::TextId::LogPlaneAccuracy, english), plane);
  WriteTextToFile(logPath, line, true);

  // A route whose polynomial set lacks the block of the eastern zone.
  int step = 0, set = 0;
  if (FindMissingParameterBlock(s.system, t.system, &step, &set)) {
    line.Format(kx::Text(kx::TextId::LogMissingParameterBlock, english), GetTransitionName(step).c_str(), set);
    WriteTextToFile(logPath, line, true);
  }

  const double height = GetHeightTransformAccuracy(s.heightSystem, t.heightSystem);
  if (height == -9998)
    line = kx::Text(kx::TextId::LogHeightNoTransform, english);
  else if (height < 0)
    line = kx::Text(kx::TextId::LogHeightAccuracyUnknown, english);
  else
    line.Format(kx::Text(kx::TextId::LogHeightAccuracy, english), height);
  WriteTextToFile(logPath, line, true);
}

double COrbiqViewCore::WriteRouteAccuracy(int source, int target, int english) {
  const int index = FindRoute(source, target);
  if (index < 0) return index;
  const RouteEntry& entry = RouteTable[index];
  const RouteVariant& variant = entry.variants[entry.selected];
  Transform* engine = app_ ? app_->Engine.get() : nullptr;
  double sum = 0;
  for (std::uint64_t i = 0; i < variant.stepCount; ++i) {
    const int step = variant.steps[i];
    const double accuracy = GetTransitionAccuracy(step);
    sum += accuracy;
    CPlainString line;
    // English names the step by its display name, Bulgarian by its own.
    const CPlainString name =
        english == LANG_ENGLISH ? GetTransitionDisplayName(std::abs(step), 0) : GetTransitionName(step);
    line.Format(kx::Text(kx::TextId::LogStepAccuracy, english), name.c_str(), accuracy);
    if (engine) engine->WriteLog(line);
  }
  return sum;
}
