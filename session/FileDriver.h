// The file drivers: one small object per input format, each turning one
// chosen file into its output. A driver sees a run through its RunContext:
// the row's paths, the two sides, the point record, the prompts, the logs and
// the status display, with the options of the view that a run reads.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/MapProjection.h"
#include "engine/Types.h"
#include "formats/PointCallback.h"
#include "formats/RunSummary.h"
#include "formats/TransformCallbacks.h"
#include "platform/PlainString.h"
#include "prj/PrjFileInfo.h"
#include "session/AppState.h"
#include "session/DialogService.h"
#include "session/FormatInfo.h"
#include "session/WorkingSettings.h"

namespace kx {
enum class TextId : int;
}

// What a run takes of the view's options, copied when the run starts.

// The logs of a run.
struct RunLogs {
  bool programOn = false;         // the program log is kept
  std::filesystem::path program;  // its file
  std::filesystem::path row;      // the row's own log beside the output
};

struct RunContext {
  RunContext(const WorkingSettings& settings, SideSettings& source, SideSettings& target, RunSummary& result,
             PrjFileInfo& prj, int& foundZone)
      : settings(settings), source(source), target(target), result(result), prj(prj), foundZone(foundZone) {}

  // The row's files; a log line or message makes its text of them.
  std::filesystem::path input;
  std::filesystem::path output;
  int inputSwap = 0;      // the input's easting and northing come swapped
  int outputSwap = 0;     // the output is written swapped
  int writeMapSheet = 0;  // each point's map sheet is written beside it ("Save nomenclature")
  int english = 1;        // 1 English, otherwise Bulgarian

  // The working settings as the window holds them: decimals, angle formats,
  // offsets, the swap check.
  const WorkingSettings& settings;
  // The run's sides: the working settings', or what the input's projection
  // file put in place of the source.
  SideSettings& source;
  SideSettings& target;
  // What the run did, for the row's log.
  RunSummary& result;
  // The companion projection record: the input's, then the output's.
  PrjFileInfo& prj;
  // The target zone the run's points went to.
  int& foundZone;

  double dxfRotation = 0;  // turn of a drawing's angles; 0 from the drawing
  RunLogs logs;
  StatusCallbacks status;
  DialogService* dialogs = nullptr;  // null answers No and drops messages
  // The engine, the field format, the projection-file flavour, the program
  // folder; may be null.
  COrbiqAppState* app = nullptr;
};

// The routine of the run's sides and options, found zone the target zone.
PointRoutine PointRoutineOf(const RunContext& run);
// The routine's record of an engine, two sides, and the swap check, the
// offsets and the target angle format of the working settings.
void FillRoutineParams(TransformPointParams& p, Transform* engine, const SideSettings& source,
                       const SideSettings& target, const WorkingSettings& settings, int foundZone);

// The point records of the drivers. Every record starts from the engine, the
// run's sides and the additional-system flags, the found zone being the
// target zone.
void FillPointParams(const RunContext& run, TransformPointParams& params);
// Point text and clipboard: the given swaps, the view's angle formats and
// offsets.
void FillTextPointParams(const RunContext& run, TransformPointParams& params, int inputSwap, int outputSwap);
// Drawings and shapes, whose X is the easting: swapped both ways, decimal
// degrees on a geographic side and metres otherwise, the view's offsets.
void FillDrawingPointParams(const RunContext& run, TransformPointParams& params);
// Notes in the row's log a geographic side of a drawing or shapefile run
// whose chosen angle format is not decimal degrees: such files hold decimal
// degrees whatever the choice.
void NoteDrawingDegrees(const RunContext& run);

// False, with the reason noted, when the run had points and none of them was
// transformed: such a run is no success.
bool RunTransformedPoints(RunSummary& result);

// A file's own description of its system: its projection file or its MIF
// CoordSys clause.
struct FileDescription {
  enum Kind : int { PROJECTION_FILE, MIF_COORDSYS };
  int kind = PROJECTION_FILE;
  std::filesystem::path where;  // the projection file, or the MIF file
  std::string name;             // UTF-8: the description's own name, or the clause as written
  bool known = false;           // it names a system the program can take as the source
  SideSettings system;          // that system
  unsigned alike = 0;           // systems (a bit per CoordSystem) it fits as well
  bool wgs84 = false;           // what it names is WGS 84, taken as ETRS89
  MapProjection projection;     // its projection as it states it
};

// What a file's own description came to.
enum DescriptionUse : int {
  kDescriptionRefused = -1,  // not the source, and the run must not go on: the row's log says why
  kDescriptionPassed = 0,    // the run's source stays
  kDescriptionTaken = 1,     // it became the run's source
};

// Reads the input's companion projection file and hands it to
// UseFileDescription.
int UseCompanionProjection(RunContext& run);
// A description of a system the program knows (WGS 84 noted in the row's
// log as taken for ETRS89) is asked about when it differs from the run's
// source; one the program does not know fails the run when its projection
// differs from the source's (the row's log naming both), and is otherwise
// named in the row's log and passed over. A DescriptionUse.
int UseFileDescription(RunContext& run, const FileDescription& described);
// Asks whether to use the system a file describes when it differs from the
// run's source (systems of `described.alike` count as the same); Yes makes
// it the run's source. The row's log keeps the question and the answer.
// True when it did.
bool UseFileSystem(RunContext& run, const FileDescription& described);
// The question of UseFileSystem, UTF-8: the row's input whole, the system
// described and the chosen source.
std::string FileSystemQuestion(const RunContext& run, const FileDescription& described);
// A side named for a message or a log line (code page 1251): "Coordinate
// system BGS2005, UTM, zone 34", its height system after it with `heights`.
CPlainString SideText(const SideSettings& side, int english, bool heights);
namespace kx {
enum class TextId : int;
}
// Notes in the row's log that the file's own description (`described`)
// names a system the program does not know.
void NoteUnknownFileSystem(const RunContext& run, kx::TextId id, const std::filesystem::path& described);
// With an automatic target zone of a plane or UTM target, names in the
// row's log the zone the run's points went to, or the zones when they went
// to several (a few, then "...").
void NoteZonesUsed(const RunContext& run, const UsedZones& zones);
// Writes the output's projection file of the run's target in the
// application's WKT flavour, with the zone the run's points used (the
// record's zones) and its output angle format. With no flavour nothing is
// written or removed. When no file can be written (the points went to
// several zones, the zone is automatic, the system has no description),
// only the output's own "<stem>.prj" is removed; an output of the input's
// stem leaves the input's projection file alone. The run's log says why;
// the run stands.
void WriteOutputProjection(RunContext& run, const TransformPointParams& params);
// The reason of a failed MIF or GPS report run: its points, or the message
// the user saw (written into the row's log), or its files.
// The message is UTF-8.
void ExplainFailure(RunContext& run, const std::string& message, bool pointsFailed);

// A line of the texts naming files (each argument the path's own string,
// UTF-8 as the system names it): UTF-8 text for the row's log or a message,
// with no letter of a name lost to the code page.
std::string TextNamingFiles(kx::TextId id, int english, ...);
// Appends UTF-8 text and a line end to the log, as WriteTextToFile does
// program text.
void WriteUtf8ToLog(const std::filesystem::path& log, std::string_view text);

// A format's driver.
class FileDriver {
 public:
  virtual ~FileDriver() = default;
  // The FileFormatCode of the inputs it reads.
  virtual int InputCode() const = 0;
  // The facts of its format; a driver without a table entry has those of
  // code 0, whose inputs are not checked before the run.
  virtual const FormatInfo& Format() const { return FormatOfCode(FF_UNKNOWN); }
  // Extensions (without the dot) of the files the run writes under the
  // output's stem besides the output itself, ended by a null: the output's
  // set. A complete run replaces the earlier set whole (a member it did not
  // write goes); a failed one leaves it as it was. Null: the output alone.
  virtual const char* const* Companions() const { return nullptr; }
  // The run writes the output's projection file ("<output stem>.prj"), a
  // member of the output's set.
  virtual bool WritesPrj() const { return false; }
  // Turns the input into the output. Non-zero when the output was made.
  // Its files are written through the platform's atomic files (AtomicFile,
  // ReplaceFile): the view replaces the earlier ones with them only when it
  // judges the run complete.
  virtual int Run(RunContext& run) const = 0;
};

// A driver of the format table: the facts of its code's format. Each
// format's run is its own class's, in its session/View*.cpp, so that the
// view's call reaches the format's run directly.
class FormatDriver : public FileDriver {
 public:
  explicit FormatDriver(int code) : code_(code) {}
  int InputCode() const override { return code_; }
  const FormatInfo& Format() const override { return FormatOfCode(code_); }
  const char* const* Companions() const override { return Format().companions; }
  bool WritesPrj() const override { return Format().writesPrj; }

 private:
  int code_;
};

// The formats' drivers: each one's Run is in its session/View*.cpp (point
// text's in session/ViewCore.cpp).
enum class DriverRun : int { Text, Asset, Mif, GpsReport, Dxf, Shape, Cad };
template <DriverRun R>
class RunDriver final : public FormatDriver {
 public:
  using FormatDriver::FormatDriver;
  int Run(RunContext& run) const override;
};
template <>
int RunDriver<DriverRun::Text>::Run(RunContext& run) const;
template <>
int RunDriver<DriverRun::Asset>::Run(RunContext& run) const;
template <>
int RunDriver<DriverRun::Mif>::Run(RunContext& run) const;
template <>
int RunDriver<DriverRun::GpsReport>::Run(RunContext& run) const;
template <>
int RunDriver<DriverRun::Dxf>::Run(RunContext& run) const;
template <>
int RunDriver<DriverRun::Shape>::Run(RunContext& run) const;
template <>
int RunDriver<DriverRun::Cad>::Run(RunContext& run) const;  // CAD and ZEM files share their reader
using TextDriver = RunDriver<DriverRun::Text>;
using AssetDriver = RunDriver<DriverRun::Asset>;
using MifDriver = RunDriver<DriverRun::Mif>;
using GpsReportDriver = RunDriver<DriverRun::GpsReport>;
using DxfDriver = RunDriver<DriverRun::Dxf>;
using ShapeDriver = RunDriver<DriverRun::Shape>;
using CadDriver = RunDriver<DriverRun::Cad>;

// The program's drivers, one per input code that has one.
const std::vector<std::shared_ptr<const FileDriver>>& DefaultFileDrivers();
