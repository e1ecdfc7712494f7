// The form view's state and its work without widgets: the working source and
// target settings, the chosen files and output naming, the file driver that
// turns one chosen file into its output with the per-file log, and the view's
// own point routine. The Qt view owns one; tests drive it directly.
#pragma once

#include <array>
#include <filesystem>
#include <vector>

#include "engine/Types.h"
#include "formats/PointCallback.h"
#include "formats/RunSummary.h"
#include "platform/PlainString.h"
#include "prj/PrjFileInfo.h"
#include "session/AppState.h"
#include "session/DialogService.h"
#include "session/FileDriver.h"
#include "session/FileList.h"
#include "session/FileRowRecord.h"
#include "session/OutputFolders.h"
#include "session/WorkingSettings.h"

// What the last choice of inputs set for the batch command.
struct InputChoice {
  int inputFormat = -1;                      // FileFormatCode of the chosen inputs; -1 none
  int outputFormat = 0;                      // FileFormatCode of the outputs
  int count = 0;                             // inputs of the choice
  std::filesystem::path explicitOutputName;  // output file of a single input
};

// The program log as the view keeps it: the engine's logging flag and its
// log file.
struct ProgramLogSetting {
  bool on = true;
  std::filesystem::path file;
};

// The view's point routine as a TransformPointFunc; data is the view.
int ViewPointCallback(double* x, double* y, double* h, void* view);

class COrbiqViewCore {
 public:
  explicit COrbiqViewCore(COrbiqAppState* app);
  ~COrbiqViewCore();
  COrbiqViewCore(const COrbiqViewCore&) = delete;
  COrbiqViewCore& operator=(const COrbiqViewCore&) = delete;

  COrbiqAppState* App() const { return app_; }
  // Questions and messages of the runs; null answers No and drops messages.
  void SetDialogs(DialogService* dialogs) { dialogs_ = dialogs; }
  DialogService* Dialogs() const { return dialogs_; }

  // ---- file runs ----

  // Turns the row's input into its output with the per-file log beside the
  // output. A RowOutcome: kRowFailed (0) without an output, kRowDone when
  // everything moved, kRowPartial when the output is short of it.
  int TransformFileRow(FileRowRecord* row);
  // True when the row's output names its input, or a member of the input's
  // set for a format whose output is a set of files (the same stem): such a
  // row is refused. Letter case aside, after normalising.
  bool OutputIsInput(const FileRowRecord& row) const;
  // Appends the settings block of the sides (the view's working settings when
  // null) to the log; the route's step accuracies go to the program log.
  void WriteLogSettings(const std::filesystem::path& logPath, const SideSettings* source = nullptr,
                        const SideSettings* target = nullptr);
  // Sum of the accuracies (metres) of the route's steps, each step's line
  // going to the engine's log; negative when the systems have no route.
  double WriteRouteAccuracy(int source, int target, int english);

  // What every driver's point record starts from: the engine, the run's
  // sides, the additional-system flags and the log text; the found zone is
  // the target zone. Swaps, angle formats and offsets are the driver's.
  void FillPointParams(TransformPointParams& params) const;
  // The record of point text and clipboard rows: the given swaps, the view's
  // angle formats and offsets.
  void FillTextPointParams(TransformPointParams& params, int inputSwap, int outputSwap) const;
  // The record of drawings and shapes, whose X is the easting: swapped both
  // ways, decimal degrees on a geographic side and metres otherwise, the
  // view's offsets.
  void FillDrawingPointParams(TransformPointParams& params) const;

  // Replaces the driver of its input code.
  void SetFileDriver(std::shared_ptr<const FileDriver> driver);
  // Removes the driver of the code: its rows then fail.
  void RemoveFileDriver(int code);
  // The driver of the code; null when there is none.
  const FileDriver* FindFileDriver(int code) const;
  // A run of the files on the view's run sides, summary and projection
  // record, with its options, prompts, logs and the status display; the
  // paths become the logs' texts here.
  RunContext MakeRunContext(const std::filesystem::path& input, const std::filesystem::path& output, int inputSwap = 0,
                            int outputSwap = 0);
  // The view's working settings of one side.
  SideSettings SourceSide() const;
  SideSettings TargetSide() const;
  // The sides of the row being run: the working settings, or what a driver
  // took instead (the input's projection file). Drivers set them through the
  // run's context.
  const SideSettings& RunSource() const { return run_.source; }
  const SideSettings& RunTarget() const { return run_.target; }
  // What the row's run did: its drivers fill it, TransformFileRow writes it
  // into the file's log.
  const RunSummary& RunResult() const { return run_.result; }
  // The target zone the last point transform used.
  int FoundZone() const { return run_.foundZone; }
  // False, with the reason noted, when the run had points and none of them
  // was transformed: such a run is no success.
  bool RunTransformedPoints();
  // Appends a line to the program log while the view's logging is on.
  void WriteProgramLog(const CPlainString& text) const;

  // Reads the input's companion projection file. When it names a system the
  // program knows and that differs from the run's source, the user is asked
  // whether to use it; Yes makes it the run's source. True when it did.
  bool UseCompanionProjection(const std::filesystem::path& input);

  // ---- single points ----

  // Transforms one point with the working settings: the input swap, the
  // offsets of plane systems 0 to 5, the country's bounds, the engine. A
  // geographic point comes in radians and leaves in the target angle format;
  // the point leaves in the axis order it came in. 0, or the failure codes of
  // TransformPointCallback (14, 1, 2, 4, 5, 10). FoundZone() keeps the zone
  // the engine used.
  // `moved`, when given, receives the point as the engine left it.
  int TransformPointWithSettings(double* x, double* y, double* h, const CPlainString& text,
                                 MovedPoint* moved = nullptr);

  // ---- the clipboard and the self-test ----

  // Transforms a list of points (one per line) with the working settings into
  // a tab-separated result text with the user's decimal separator. 1 done;
  // 0, text unchanged, when more than 10 rejected rows stopped the run.
  int TransformClipboardText(CPlainString& text, int inputSwap, int outputSwap);

  // What a pasted text is: 5 a point that transforms (the first line of
  // several), 2 several lines whose first is no such point, 1 one line that
  // is none.
  int ProbePastedPoint(const CPlainString& text, int inputSwap, int outputSwap);

  // Runs the cases of "testtrans.cfg" in the engine's parameter folder
  // through the point callback and writes "testresult.txt" in the work
  // folder. False when the result file cannot be started or the case file
  // cannot be read.
  bool RunSelfTest();

  // ---- working state ----

  // The working settings, handed out and taken back whole.
  const WorkingSettings& Settings() const { return settings_; }
  void SetSettings(const WorkingSettings& settings) { settings_ = settings; }

  // ---- the chosen inputs and where their outputs go ----

  // The file-name options; the suffix is that of the suffix mode
  // (SuffixOfMode).
  const FileNameOptions& NameOptions() const { return naming_; }
  void SetNameOptions(const FileNameOptions& options);
  // The file-name dialog was accepted: its options, and the folders follow
  // the folder mode with the first chosen input (FollowFolderMode).
  void AcceptNameOptions(const FileNameOptions& options);
  const OutputFolders& Folders() const { return folders_; }
  // A choice of inputs first asks for the output folder (AsksOutputFolder).
  bool AsksOutputFolder() const;
  // The folder the user chose for the outputs.
  void TakeChosenFolder(const std::filesystem::path& folder);
  // The chosen inputs, each with its output: the page's rows, which the
  // page shows and edits, and the batch command's inputs.
  FileList& Rows() { return rows_; }
  const FileList& Rows() const { return rows_; }
  // How the outputs of added rows are named: the application's file-name
  // options (the view's without an application) and the output folder.
  OutputNaming RowNaming() const;
  // A run of rows (FileList::Run) ends after the row that is running: the
  // rows after it do not run. Asked while rows run; cleared for the next.
  void StopAfterRow(bool stop = true) { stopAfterRow_ = stop; }
  bool StopsAfterRow() const { return stopAfterRow_; }
  // Inputs chosen in the file dialog, its filter's format code and swap
  // check. Refused, false and nothing taken, when they lie in the chosen
  // folder of folder modes 1 and 2 (TakeInputsFolder). Otherwise they join
  // the rows, named by RowNaming, and are the choice's count; the input
  // code, the outputs' code for it and the DXF flag follow.
  bool ChooseInputs(const std::vector<std::filesystem::path>& inputs, int inputFormat, int swap);
  const InputChoice& Choice() const { return choice_; }
  void SetChoice(const InputChoice& choice) { choice_ = choice; }
  // The page's rows are gone: no input code, and the next choice asks for
  // the output folder again.
  void ForgetInputs();
  // What the file dialog left: whether its filter is the DXF one and the
  // DXF text value.
  void SetDxfText(int flag, double value);
  int DxfTextFlag() const { return dxfTextFlag_; }
  double DxfTextValue() const { return dxfTextValue_; }
  // The program log follows the engine's logging.
  void FollowEngineLog();
  // The program log the runs write to.
  const ProgramLogSetting& ProgramLog() const { return programLog_; }
  // A program log other than the engine's, for tools and tests.
  void SetProgramLog(const ProgramLogSetting& log) { programLog_ = log; }

  // The options dialog was accepted in this view.
  bool SettingsChosen() const { return settingsChosen_; }
  void MarkSettingsChosen() { settingsChosen_ = true; }
  // 0 files, 1 keyboard.
  int InputMode() const { return inputMode_; }
  void SetInputMode(int mode) { inputMode_ = mode; }
  // The last texts of the keyboard-input dialog: the input X, Y and H, the
  // output X, Y and H and the map sheet.
  using KeyboardTexts = std::array<CPlainString, 7>;
  const KeyboardTexts& LastKeyboardTexts() const { return keyboardTexts_; }
  void KeepKeyboardTexts(const KeyboardTexts& texts) { keyboardTexts_ = texts; }

  // Writes the projection file of the working target (WKT flavour 1) into
  // `folder`, named by its system, and reads it back into the projection
  // record: the developer's check of both directions. Nothing without a
  // folder or a name.
  void WriteTargetProjection(const std::filesystem::path& folder);

 private:
  // What a run's context refers to: its sides, its summary and the zone its
  // points went to. Only the view and the run it is given write it.
  struct RunState {
    SideSettings source;
    SideSettings target;
    RunSummary result;
    int foundZone = NO_VALUE;
  };
  // The run's sides start from the working settings.
  void StartRunSides();

  RunState run_;
  PrjFileInfo prj_;               // the companion projection record
  ProgramLogSetting programLog_;  // follows the engine's (FollowEngineLog)
  WorkingSettings settings_;
  FileNameOptions naming_;
  FileList rows_;
  InputChoice choice_;
  int dxfTextFlag_ = 0;  // the input filter is the DXF one
  double dxfTextValue_ = 0;
  OutputFolders folders_;
  bool settingsChosen_ = false;
  bool stopAfterRow_ = false;
  int inputMode_ = 0;
  KeyboardTexts keyboardTexts_;
  COrbiqAppState* app_;
  DialogService* dialogs_ = nullptr;
  std::vector<std::shared_ptr<const FileDriver>> drivers_;
};
