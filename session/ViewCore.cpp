#include "session/ViewCore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/Angles.h"
#include "engine/Heights.h"
#include "engine/MapSheet.h"
#include "engine/RouteTable.h"
#include "engine/Transform.h"
#include "engine/TransformPoint.h"
#include "engine/Vocabulary.h"
#include "session/OutputFiles.h"
#include "session/StatusDisplay.h"
#include "formats/TextFileTransformer.h"
#include "platform/Cp1251.h"
#include "platform/FileOps.h"
#include "platform/FilePath.h"
#include "platform/LocalTime.h"
#include "platform/Texts.h"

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
    Decimals = app_->DecimalPlaces;
    SuffixText = app_->str_suffix;
    SuffixMode = app_->suffix;
    FolderMode = app_->folder_suffix;
    SourceAngleFormat = app_->AngleFormats[0];
    TargetAngleFormat = app_->AngleFormats[1];
    SourceOffsetX = app_->Offsets[0];
    SourceOffsetY = app_->Offsets[1];
    TargetOffsetX = app_->Offsets[2];
    TargetOffsetY = app_->Offsets[3];
  }
  RunSource = SourceSide();
  RunTarget = TargetSide();
  PrjFileInfoInit(&Prj);
}

COrbiqViewCore::~COrbiqViewCore() { PrjFileInfoFree(&Prj); }

SideSettings COrbiqViewCore::SourceSide() const {
  return {SourceSystem, SourceType, SourceZoneWidth, SourceZone, SourceHeightSystem, SourceAdditional};
}

SideSettings COrbiqViewCore::TargetSide() const {
  return {TargetSystem, TargetType, TargetZoneWidth, TargetZone, TargetHeightSystem, TargetAdditional};
}

void COrbiqViewCore::SetFileDriver(const FileDriverEntry& entry) {
  for (auto it = drivers_.begin(); it != drivers_.end(); ++it) {
    if (it->code == entry.code) {
      drivers_.erase(it);
      break;
    }
  }
  if (entry.run) drivers_.push_back(entry);
}

const FileDriverEntry* COrbiqViewCore::FindFileDriver(int code) const {
  for (const FileDriverEntry& e : drivers_)
    if (e.code == code && e.run) return &e;
  return nullptr;
}

void COrbiqViewCore::WriteProgramLog(const CPlainString& text) const {
  if (LogOn && !LogFile.IsEmpty()) WriteTextToFile(LogFile, text, true);
}

namespace {

// Reports a file that stays after its removal was asked for; a file that is
// not there is no error.
bool RemoveReported(const COrbiqViewCore& view, const CPlainString& path) {
  std::error_code ec;
  if (kx::RemoveFile(kx::PathFromText(path.View()), &ec)) return true;
  CPlainString line;
  line.Format("Error deleting file %s: %s", path.c_str(), kx::Utf8ToCp1251(ec.message()).c_str());
  std::fprintf(stderr, "%s\n", kx::Cp1251ToUtf8(line.View()).c_str());
  view.WriteProgramLog(line);
  return false;
}

// Removes the output and, for a file set, its members, but never the log of
// the run nor a file of the input's own set.
void RemoveOutputSet(const COrbiqViewCore& view, const FileDriverEntry* driver, const FileRowRecord& row,
                     const CPlainString& logPath) {
  auto isInput = [&](const CPlainString& name) {
    if (IsSameFileName(name, row.InputPath)) return true;
    return driver && driver->companions && IsSameFileStem(name, row.InputPath);
  };
  auto remove = [&](const CPlainString& name) {
    if (isInput(name) || IsSameFileName(name, logPath)) return;
    RemoveReported(view, name);
  };
  remove(row.OutputPath);
  if (driver && driver->companions)
    for (const CPlainString& member : FindSetMembers(row.OutputPath, driver->companions)) remove(member);
  // The output's own projection file, by its exact name: not when no
  // projection files are written (nothing is then removed either), nor when
  // the output has the input's stem (the file is the input's).
  const int flavour = view.App() ? view.App()->WKTFormat : 1;
  if (driver && driver->writesPrj && flavour != -1 && !IsSameFileStem(row.OutputPath, row.InputPath)) {
    const CPlainString prj = ChangeFileExtension(row.OutputPath, CPlainString("prj"));
    if (!IsSameFileName(prj, logPath)) RemoveReported(view, prj);
  }
}

}  // namespace

bool COrbiqViewCore::OutputIsInput(const FileRowRecord& row) const {
  const FileDriverEntry* driver = FindFileDriver(row.InputFormat);
  const bool bySet = driver && driver->companions;
  return IsSameFileName(row.InputPath, row.OutputPath) || (bySet && IsSameFileStem(row.InputPath, row.OutputPath));
}

int COrbiqViewCore::TransformFileRow(FileRowRecord* row) {
  if (!row) return 0;
  const bool english = app_ && app_->engbul == 1;
  if (app_) app_->WriteTile = row->WriteMapSheet;
  RunSource = SourceSide();
  RunTarget = TargetSide();
  const FileDriverEntry* driver = FindFileDriver(row->InputFormat);

  // An output that would overwrite the input (or a member of its set) is
  // refused before anything is created or removed.
  if (row->InputPath.IsEmpty() || row->OutputPath.IsEmpty() || OutputIsInput(*row)) {
    CPlainString line;
    if (row->OutputPath.IsEmpty())
      line.Format(english ? "No output file name, nothing transformed: %s"
                          : u8"Няма име на изходен файл, нищо не е трансформирано: %s"_cp,
                  row->InputPath.c_str());
    else
      line.Format(english ? "Output file is the input file, nothing transformed: %s"
                          : u8"Изходният файл е входният файл, нищо не е трансформирано: %s"_cp,
                  row->InputPath.c_str());
    std::fprintf(stderr, "%s\n", kx::Cp1251ToUtf8(line.View()).c_str());
    WriteProgramLog(line);
    return 0;
  }

  const CPlainString logPath = RunLogPath(row->InputPath, row->OutputPath);
  RemoveReported(*this, logPath);

  kx::LocalDateTime now = kx::LocalNow();
  CPlainString header;
  if (english)
    header.Format("Transform file %s\nin file                %s\nBegin on %02d. %02d. %4d %02d:%02d:%2d\n",
                  row->InputPath.c_str(), row->OutputPath.c_str(), now.day, now.month, now.year, now.hour,
                  now.minute, now.second);
  else
    header.Format(u8"Трансформира файл %s\nвъв файл          %s\nНачало в %02d. %02d. %4d в %02d:%02d:%2d\n"_cp,
                  row->InputPath.c_str(), row->OutputPath.c_str(), now.day, now.month, now.year, now.hour,
                  now.minute, now.second);
  WriteTextToFile(logPath, header, true);

  int result = 0;
  RunResult.Reset();
  if (driver) {
    if (driver->clearCompanionsBefore) RemoveOutputSet(*this, driver, *row, logPath);
    result = driver->run(*this, *row);
  } else {
    RunResult.Fail(RunReason::NoTransformer);
  }
  // A run that had points and transformed none of them is no success.
  if (result && !RunTransformedPoints()) result = 0;
  WriteTextToFile(logPath, RunSummaryText(RunResult, result == 0, english ? 1 : 0), true);

  now = kx::LocalNow();
  WriteTextToFile(logPath,
                  DateLine(english ? "End on %02d. %02d. %4d %02d:%02d:%2d\n"
                                   : u8"Край в %02d. %02d. %4d в %02d:%02d:%2d\n"_cp,
                           now),
                  true);
  if (result) {
    WriteLogSettings(logPath, &RunSource, &RunTarget);
    WriteTextToFile(logPath, CPlainString(kRunEnd), true);
    WriteTextToFile(logPath, CPlainString(kAsterisks), true);
  } else {
    RemoveOutputSet(*this, driver, *row, logPath);
  }
  return result;
}

bool COrbiqViewCore::RunTransformedPoints() {
  if (RunResult.pointsTransformed > 0 || RunResult.pointsFailed == 0) return true;
  RunResult.Fail(RunReason::NoPointTransformed);
  return false;
}

// ---- point text files ----

void COrbiqViewCore::FillPointParams(TransformPointParams& p) const {
  p.Init();
  p.engine = app_ ? app_->Engine.get() : nullptr;
  p.sourceSystem = RunSource.system;
  p.sourceCoordType = RunSource.coordType;
  p.sourceZoneWidth = RunSource.zoneWidth;
  p.sourceHeightSystem = RunSource.heightSystem;
  p.sourceZone = RunSource.zone;
  p.targetSystem = RunTarget.system;
  p.targetCoordType = RunTarget.coordType;
  p.targetZoneWidth = RunTarget.zoneWidth;
  p.targetHeightSystem = RunTarget.heightSystem;
  p.targetZone = RunTarget.zone;
  p.foundZone = RunTarget.zone;
  p.sourceAdditional = RunSource.additional;
  p.targetAdditional = RunTarget.additional;
  p.logText = LogText;
  p.heightModel = -1;
}

void COrbiqViewCore::FillTextPointParams(TransformPointParams& p, int inputSwap, int outputSwap) const {
  FillPointParams(p);
  p.swapInput = inputSwap;
  p.swapOutput = outputSwap;
  p.inputAngleFormat = SourceAngleFormat;
  p.outputAngleFormat = TargetAngleFormat;
  p.inputOffsetX = SourceOffsetX;
  p.inputOffsetY = SourceOffsetY;
  p.outputOffsetX = TargetOffsetX;
  p.outputOffsetY = TargetOffsetY;
}

void COrbiqViewCore::FillDrawingPointParams(TransformPointParams& p) const {
  FillPointParams(p);
  p.swapInput = p.swapOutput = 1;
  p.inputAngleFormat = RunSource.coordType == CT_BL ? AF_DDD : AF_METRES;
  p.outputAngleFormat = RunTarget.coordType == CT_BL ? AF_DDD : AF_METRES;
  p.inputOffsetX = SourceOffsetX;
  p.inputOffsetY = SourceOffsetY;
  p.outputOffsetX = TargetOffsetX;
  p.outputOffsetY = TargetOffsetY;
}

int COrbiqViewCore::TransformTextFile(const CPlainString& input, const CPlainString& output, int inputSwap,
                                      int outputSwap) {
  // The projection file may change the run's source; everything below reads
  // the run's sides.
  UseCompanionProjection(input);

  TextFileTransformer t;
  TextFileTransformerInit(t);
  if (LogOn) {
    t.logFlag = true;
    t.logPath = LogFile;
  }
  t.english = app_ && app_->engbul == 1;
  t.mapSheetColumn = app_ && app_->WriteTile;
  t.sourceCoordType = RunSource.coordType;
  t.targetCoordType = RunTarget.coordType;
  t.inputAngleFormat = SourceAngleFormat;
  t.outputAngleFormat = TargetAngleFormat;
  t.targetZone = RunTarget.zone;
  t.decimals = Decimals;

  TransformPointParams params;
  FillTextPointParams(params, inputSwap, outputSwap);

  MapSheetParams sheet;
  sheet.Init();
  sheet.engine = params.engine;
  sheet.system = RunTarget.system;
  sheet.coordType = RunTarget.coordType;
  sheet.zoneWidth = RunTarget.zoneWidth;
  sheet.zone = RunTarget.zone;
  sheet.sheetScale = MS_5000;
  sheet.fallbackZone = RunTarget.zone;
  sheet.lettering = SL_CYRILLIC;
  sheet.point = &params;  // the sheet of the point as the engine left it, not of the written values
  SetMapSheetCallback(t, MapSheetTextCallback, &sheet);
  SetStatusCallbacks(t, StatusBarCallbacks());
  SetPointCallback(t, TransformPointCallback, &params);

  // The field format file beside the input ("<stem>.fmt", any letter case),
  // else the application's own format when one is defined.
  const std::filesystem::path fmt = kx::FindCompanion(kx::PathFromText(input.View()), "fmt");
  const bool fmtRead = !fmt.empty() && ReadFieldFormatFile(t.fieldFormat, fmt) == 0;
  bool formatted = false;
  if (!fmtRead) {
    if (app_ && app_->UseDefinedFormat) {
      CopyFieldFormat(t.fieldFormat, app_->DefinedFieldFormat);
      formatted = true;
    }
  } else {
    formatted = t.fieldFormat.defined != 0;
  }
  // A field format places X and Y itself.
  if (formatted) params.swapInput = 0;
  bool done = formatted ? TransformFormattedFile(t, input, output) : TransformColumnFile(t, input, output);
  RunResult.pointsTransformed = t.pointsTransformed;
  RunResult.pointsFailed = t.pointsFailed;
  RunResult.heightsNotConverted = t.heightsMissing;
  RunResult.linesRead = t.rowCount;
  if (!done) RunResult.Fail(t.failure);
  // Lines were read and not one of them held a point: the file's columns are
  // not what the reading expects.
  if (done && t.pointsTransformed == 0 && t.pointsFailed == 0) {
    RunResult.Fail(t.rowCount == 0 ? RunReason::NoPoints
                   : formatted     ? RunReason::NoCoordinatesFormat
                                   : RunReason::NoCoordinates);
    done = false;
  }
  done = done && RunTransformedPoints();

  if (done) WriteOutputProjection(input, output, params);
  TextFileTransformerFree(t);
  params.Release();
  return done ? 1 : 0;
}

int TextFileDriver(COrbiqViewCore& view, const FileRowRecord& row) {
  return view.TransformTextFile(row.InputPath, row.OutputPath, row.InputSwap, row.OutputSwap);
}

// ---- single points ----

int COrbiqViewCore::TransformPointWithSettings(double* x, double* y, double* h, const CPlainString& text) {
  if (InputSwap) SwapAxes(x, y);
  const bool planeSource = SourceType == CT_XY && SourceSystem >= CS_1930 && SourceSystem <= CS_BESSEL;
  if (planeSource) {
    *x += SourceOffsetX;
    *y += SourceOffsetY;
  }
  OwnGeographic own;
  if (!IsInsideBulgaria(SourceSystem, SourceType, SourceZoneWidth, SourceZone, *x, *y, *h, &own)) {
    InvalidatePoint(x, y, h);
    return PR_OUTSIDE;
  }
  FoundZone = TargetZone;
  const int result = EngineTransformPoint(app_ ? app_->Engine.get() : nullptr, SourceSystem, SourceType,
                                          SourceZoneWidth, SourceHeightSystem, TargetSystem, TargetType,
                                          TargetZoneWidth, TargetHeightSystem, SourceZone, &FoundZone, x, y, h, text,
                                          SourceAdditional, TargetAdditional, -1, &own);
  // After a route failure the point is -1 throughout. Without an undulation
  // the position did move: it leaves in the output form like any other, so
  // writers never take radians for the output's angle format.
  if (result != PR_DONE && result != PR_NO_UNDULATION) return result;
  if (TargetType == CT_BL) {
    *x = RadiansToAngle(*x, TargetAngleFormat);
    *y = RadiansToAngle(*y, TargetAngleFormat);
  } else if (TargetType == CT_XY && TargetSystem >= CS_1930 && TargetSystem <= CS_BESSEL) {
    *x -= TargetOffsetX;
    *y -= TargetOffsetY;
  }
  if (InputSwap) SwapAxes(x, y);
  return result;
}

int ViewPointCallback(double* x, double* y, double* h, void* view) {
  static const CPlainString kNoText;  // the per-point path allocates nothing
  return static_cast<COrbiqViewCore*>(view)->TransformPointWithSettings(x, y, h, kNoText);
}

// ---- companion projection files ----

bool COrbiqViewCore::UseCompanionProjection(const CPlainString& inputPath) {
  const bool logging = LogOn && !LogFile.IsEmpty();
  if (!LoadCompanionPrj(&Prj, inputPath, logging, app_ ? app_->TempDir : CPlainString(""))) return false;
  // A file that names nothing the program can take is never offered.
  if (!Prj.recognised) return false;
  // Zone width and zone count where the coordinate type uses them; a file
  // without a height system leaves the run's.
  const SideSettings& s = RunSource;
  const bool usesZone = Prj.coordType == CT_XY || Prj.coordType == CT_UTM;
  const bool heightKnown = Prj.heightSystem != HS_UNKNOWN;
  // Only the horizontal system is asked about; a height system the file
  // names comes with it on Yes.
  const bool differs = Prj.system != s.system || Prj.coordType != s.coordType ||
                       (Prj.coordType == CT_XY && Prj.zoneWidth != s.zoneWidth) || (usesZone && Prj.zone != s.zone);
  if (!differs) return false;
  const bool english = app_ && app_->engbul == 1;
  const CPlainString question(english ? "Do you want to use file projection parameters"
                                      : u8"Искате ли да използвате дефинираната проекция на файла"_cp);
  if (!prompts_ || !prompts_->AskYesNo(question, CPlainString("Ploteria"))) return false;
  RunSource.system = Prj.system;
  RunSource.coordType = Prj.coordType;
  RunSource.zoneWidth = Prj.zoneWidth;
  RunSource.zone = Prj.zone;
  if (heightKnown) RunSource.heightSystem = Prj.heightSystem;
  RunSource.additional = 0;
  return true;
}

void COrbiqViewCore::WriteOutputProjection(const CPlainString& input, const CPlainString& output,
                                           const TransformPointParams& params) {
  PrjFileInfoReset(&Prj);
  const int flavour = app_ ? app_->WKTFormat : 1;
  // No projection files chosen: none is written and none is removed.
  if (flavour == -1) return;
  const int engbul = app_ ? app_->engbul : 0;
  const CPlainString logPath = RunLogPath(input, output);
  const CPlainString prjPath = ChangeFileExtension(output, CPlainString("prj"));
  // Why no projection file stands beside the output goes to the run's log.
  auto note = [&](kx::TextId id) {
    CPlainString line;
    line.Format(kx::Text(id, engbul), id == kx::TextId::PrjCannotWrite ? prjPath.c_str() : output.c_str(),
                prjPath.c_str());
    WriteTextToFile(logPath, line, true);
  };
  // An output of the input's stem would share its projection file, which
  // describes the input.
  if (!input.IsEmpty() && IsSameFileStem(input, output)) {
    note(kx::TextId::PrjIsTheInputs);
    return;
  }
  // A plane or UTM target: the zone the points used; a file whose points
  // went to several zones has no one description.
  int zone = params.foundZone;
  if (RunTarget.coordType == CT_XY || RunTarget.coordType == CT_UTM) {
    if (params.zonesUsed.Several()) {
      RemoveCompanionPrj(output);
      note(kx::TextId::PrjSeveralZones);
      return;
    }
    zone = params.zonesUsed.None() ? params.targetZone : params.zonesUsed.first;
  }
  Prj.wktFlavour = flavour;
  PrjFileInfoSetSystem(&Prj, RunTarget.system, RunTarget.coordType, RunTarget.zoneWidth, RunTarget.heightSystem, zone,
                       params.outputAngleFormat);
  const int written = WriteCompanionPrj(&Prj, output);
  if (written == PRJ_WRITTEN) return;
  note(written == PRJ_CANNOT_CREATE    ? kx::TextId::PrjCannotWrite
       : written == PRJ_WOULD_MISPLACE ? kx::TextId::PrjWouldMisplace
                                       : kx::TextId::PrjNoDescription);
}

// ---- settings block ----

namespace {

struct SideLabels {
  const char* system;
  const char* type;
  const char* zoneWidth;
  const char* zone;
  const char* meridian;
  const char* height;
};

constexpr SideLabels kLabels[2][2] = {
    // Bulgarian: source, target
    {{u8"Дадена координатна система:         %s"_cp, u8"Даден тип координати:               %s"_cp,
      u8"Дадена ширина на зоната:            "_cp, u8"Дадена зона:                        "_cp,
      u8"Даден меридиан:                     "_cp, u8"Дадена височинна система:           %s"_cp},
     {u8"Трансформирана координатна система: %s"_cp, u8"Трансформиран тип координати:       %s"_cp,
      u8"Трансформирана ширина на зоната:    "_cp, u8"Трансформирана зона:                "_cp,
      u8"Трансформиран меридиан:             "_cp, u8"Трансформирана височинна система:   %s"_cp}},
    // English: source, target
    {{"Source coordinate system: %s", "Source coordinate type:   %s", "Source zone width:        ",
      "Source zone:               ", "Source meridian:           ", "Source height system:     %s"},
     {"Target coordinate system: %s", "Target coordinate type:   %s", "Target zone width:        ",
      "Target zone:               ", "Target meridian:           ", "Target height system:     %s"}},
};

void WriteSideLines(const CPlainString& logPath, const SideSettings& side, const SideLabels& labels, int language) {
  CPlainString line;
  line.Format(labels.system, CoordSystemLongName(side.system, language).c_str());
  WriteTextToFile(logPath, line, true);
  line.Format(labels.type, CoordTypeName(side.coordType, language).c_str());
  WriteTextToFile(logPath, line, true);
  if (side.zoneWidth != ZW_UNKNOWN)
    WriteTextToFile(logPath, CPlainString(labels.zoneWidth) + ZoneWidthName(side.zoneWidth, language), true);
  // The 1970, ETRS89 and BGS2005 systems number their zones; the others name
  // a base meridian.
  const bool numbered = side.system == CS_1970 || side.system == CS_ETRS89 || side.system == CS_BGS2005;
  const char* label = numbered ? labels.zone : labels.meridian;
  if (side.zone != NO_VALUE) {
    line.Format("%s%d", label, side.zone);
    WriteTextToFile(logPath, line, true);
  } else if (side.coordType == CT_XY) {
    WriteTextToFile(logPath, CPlainString(label) + (language == LANG_ENGLISH ? "Auto" : u8"Автоматично"_cp), true);
  }
  line.Format(labels.height, HeightSystemName(side.heightSystem, language).c_str());
  WriteTextToFile(logPath, line, true);
}

}  // namespace

void COrbiqViewCore::WriteLogSettings(const CPlainString& logPath, const SideSettings* source,
                                      const SideSettings* target) {
  const SideSettings s = source ? *source : SourceSide();
  const SideSettings t = target ? *target : TargetSide();
  const int english = app_ && app_->engbul == 1 ? LANG_ENGLISH : LANG_BULGARIAN;
  const double plane = WriteRouteAccuracy(s.system, t.system, english);

  WriteTextToFile(logPath, CPlainString(""), true);
  WriteSideLines(logPath, s, kLabels[english][0], english);
  WriteTextToFile(logPath, CPlainString(""), true);
  WriteSideLines(logPath, t, kLabels[english][1], english);
  WriteTextToFile(logPath, CPlainString(""), true);

  CPlainString line;
  if (plane < 0)
    line = english ? "Plane transform accuracy - unknown" : u8"Точност на трансформацията по положение - неизвестна"_cp;
  else
    line.Format(english ? "Plane transform accuracy - %0.2lf meters"
                        : u8"Точност на трансформацията по положение - %0.2lf метра"_cp,
                plane);
  WriteTextToFile(logPath, line, true);

  // A route whose polynomial set lacks the block of the eastern zone.
  int step = 0, set = 0;
  if (FindMissingParameterBlock(s.system, t.system, &step, &set)) {
    line.Format(english ? "Parameters of %s, set %d, exist only for the 6-degree zone of meridian 21: points east of "
                          "24 degrees are not transformed (result 15)"
                        : u8"Параметрите на %s, набор %d, са само за 6-градусовата зона с меридиан 21: точките "
                          u8"източно от 24 градуса не се трансформират (код 15)"_cp,
                GetTransitionName(step).c_str(), set);
    WriteTextToFile(logPath, line, true);
  }

  const double height = GetHeightTransformAccuracy(s.heightSystem, t.heightSystem);
  if (height == -9998)
    line = english ? "Height transform accuracy - no transform"
                   : u8"Точност на трансформацията по височина  - без трансформация"_cp;
  else if (height < 0)
    line = english ? "Height transform accuracy - unknown" : u8"Точност на трансформацията по височина  - неизвестна"_cp;
  else
    line.Format(english ? "Height transform accuracy - %0.2lf meters"
                        : u8"Точност на трансформацията по височина  - %0.2lf метра"_cp,
                height);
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
    if (english == LANG_ENGLISH)
      line.Format("Accuracy for prehod %s - %0.3lf", GetTransitionDisplayName(std::abs(step), 0).c_str(), accuracy);
    else
      line.Format(u8"Точност за преход %s - %0.3lf"_cp, GetTransitionName(step).c_str(), accuracy);
    if (engine) engine->WriteLog(line);
  }
  return sum;
}
