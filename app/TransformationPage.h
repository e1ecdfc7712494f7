// The form view's property sheet and its one page, the transformation page:
// the settings area (the options button and the settings summary grid), the
// single-point area and the file list with its buttons. Every action goes
// through the view; the page's FileList holds the file grid's rows.
#pragma once

#include <functional>
#include <vector>

#include <QStringList>
#include <QTabWidget>
#include <QWidget>

#include "platform/PlainString.h"
#include "session/FileList.h"
#include "session/FileRowRecord.h"

class CAppDialogs;
class COrbiqView;
class COrbiqViewCore;
class COrbiqAppState;
class CExtendedColorListCtrl;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class CMultiLineTipCtrl;
class CPasteGuard;
struct CColorListCtrlChangeInfo;
struct FieldFormat;

// The multi-selection open dialog of "Browse...": filled by the page, answered
// by the chooser.
struct InputFilesRequest {
  CPlainString filter;  // "description|pattern|...|"
  int filterIndex = 1;  // 1-based, in and out
  int swap = 0;         // swap check, in and out
  int showSwap = 1;
  int dxfTextFlag = 0;      // DXF text check, in and out
  double dxfTextValue = 0;  // in and out
  QStringList paths;        // out, in the dialog's order
  int english = 1;
};

// The save dialog of "Output file...".
struct OutputFileRequest {
  CPlainString filter;  // one entry and "|", or ""
  int filterIndex = 1;
  int showSwap = 0;
  int swap = 0;  // in and out
  QString path;  // in: the row's output; out: the chosen path
  int english = 1;
};

class CTransformationPage : public QWidget {
  Q_OBJECT

 public:
  // Child ids of the controls.
  enum : int {
    IDC_SETTINGS_GRID = 123,
    IDC_FILE_GRID = 125,
    IDC_SETTINGS = 1073,
    IDC_BROWSE = 1412,
    IDC_REMOVE = 1423,
    IDC_FILE_FORMAT = 1413,
    IDC_NOMENCLATURE = 1414,
    IDC_OUTPUT_FILE = 1424,
    IDC_TRANSFORM = 1415,
    IDC_TRANSFORM_POINT = 1410,
  };

  explicit CTransformationPage(QWidget* parent = nullptr);
  ~CTransformationPage() override;

  // Set by the view before the sheet is made; null means no action runs.
  void SetView(COrbiqView* view) { view_ = view; }
  // Builds the controls and applies the start rules.
  void OnInitDialog();

  // Language refreshes (the view calls them).
  void RefreshTexts();
  // The grids' colour and folder cells choose through the view's dialog
  // service, in the view's language.
  void WireGridDialogs();
  void RefreshFileGridTitles();
  // The summary of the chosen settings and the names of the point fields
  // (only while settings are chosen).
  void FillSettingsGrid();

  // Rows of the file grid.
  // Shows the rows of the view's list the grid does not show yet, added by
  // a choice of inputs of these codes.
  void AddRows(int inputFormat, int outputFormat);
  // The same for rows the list took elsewhere (the previous settings): the
  // page's codes are the last row's.
  void ShowRows();
  void ClearRows();
  void RemoveRowsFromView();
  // Row `row` of the list the grid shows; null past its end.
  const FileRowRecord* RowRecord(int row) const;
  // The view core's rows, which the grid shows in their order; none without
  // a view.
  const FileList& Rows() const;
  int RowCount() const;

  // Enable rules.
  void UpdateFileFormatButton();
  void UpdateTransformButton();
  void UpdateRowButtons();
  void UpdateNomenclatureButton();

  // The buttons' actions.
  void OnSettings();
  void OnBrowse();
  void OnRemove();
  void OnFileFormat();
  void OnOutputFile();
  void OnTransform();
  void OnCellChanged(const CColorListCtrlChangeInfo& info);

  // ---- single point and clipboard ----
  enum : int {
    IDC_CLIPBOARD = 1463,
    IDC_PASTE_POINT = 1464,
    IDC_COPY_POINT = 1466,
  };
  // "Transform single point": the typed point with its map sheets.
  void OnTransformPoint();
  // Pastes one point from the clipboard into the input fields.
  void OnPastePoint();
  // Puts the output point on the clipboard, tab-separated.
  void OnCopyPoint();
  // Transforms the point list on the clipboard and puts the result back.
  void OnClipboardTransform();
  // The clipboard changed: its buttons wait.
  void OnClipboardChanged();
  // A paste too long for an input field: the message says so.
  void OnPasteTooLong(QLineEdit* field, qsizetype length);
  CPasteGuard* PasteGuard() const { return pasteGuard_; }
  // An input field lost the focus (0 X, 1 Y, 2 H).
  void OnInputFieldLeft(int field);
  // Enables "Transform single point" when `flag`, settings are chosen and
  // X and Y hold text.
  void ApplySinglePointRule(bool flag);
  // An input field changed: the old results go, the button follows the rule.
  void OnInputEdited();
  bool SinglePointInputsComplete() const;
  // Empties the output fields and both map sheets.
  void ClearPointOutputs();
  // The tip text of a page control.
  CPlainString TipText(int controlId) const;
  CMultiLineTipCtrl* Tips() const { return tips_; }

  // Input X, Y, H (0-2), output X, Y, H (3-5).
  QLineEdit* CoordEdit(int i) const { return coordEdits_[i]; }
  QLabel* CoordLabel(int i) const { return coordLabels_[i]; }
  // Input (0) and output (1) map sheet.
  QLineEdit* SheetEdit(int i) const { return sheetEdits_[i]; }
  QLabel* SheetLabel(int i) const { return sheetLabels_[i]; }
  QPushButton* ClipboardButton() const { return clipboard_; }
  QPushButton* PasteButton() const { return paste_; }
  QPushButton* CopyButton() const { return copy_; }
  QGroupBox* SettingsGroup() const { return settingsGroup_; }
  QGroupBox* FilesGroup() const { return filesGroup_; }
  QGroupBox* InputGroup() const { return inputGroup_; }
  QGroupBox* OutputGroup() const { return outputGroup_; }

  int InputFormat() const { return inputFormat_; }
  int OutputFormat() const { return outputFormat_; }
  // The template's size.
  QSize sizeHint() const override { return minimumSize(); }

  CExtendedColorListCtrl* SettingsGrid() const { return settingsGrid_; }
  CExtendedColorListCtrl* FileGrid() const { return fileGrid_; }
  QPushButton* SettingsButton() const { return settings_; }
  QPushButton* BrowseButton() const { return browse_; }
  QPushButton* RemoveButton() const { return remove_; }
  QPushButton* FileFormatButton() const { return fileFormat_; }
  QCheckBox* NomenclatureCheck() const { return nomenclature_; }
  QPushButton* OutputFileButton() const { return outputFile_; }
  QPushButton* TransformButton() const { return transform_; }
  QPushButton* TransformPointButton() const { return transformPoint_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  COrbiqViewCore* Core() const;
  COrbiqAppState* App() const;
  // The view's dialog service; null without a view.
  CAppDialogs* Dialogs() const;
  int English() const;
  void ResetStatusBar();
  void ShowMessage(const CPlainString& text, const CPlainString& caption);
  void ResetDefinedFormat();
  void MarkTransformed(int row);
  // A row's run outcome (a RowOutcome): its mark, and its log cell when its
  // run left its log (`logged`). A partial row shows its counts instead of
  // the check mark.
  void ShowRowOutcome(int row, int outcome, bool logged);
  void ShowRowMark(int row, int outcome, const CPlainString& partialText);
  // The check marks go when the settings change.
  void UnmarkRows();
  // Shows row `index` of the list as the grid's last row.
  void AppendRow(std::size_t index);
  // Takes the row off the view's list and the grid.
  void RemoveRow(int row);
  // The view core's rows to edit; null without a view.
  FileList* MutableRows();
  // Widths of the settings grid's columns for the texts it shows.
  void FitSettingsColumns();
  // Wires the single point, the clipboard and the tips (initialisation).
  void InitSinglePoint();
  // Pane 0 of the status bar says it, in the language of the moment.
  void Say(std::function<QString(int english)> saying);

  COrbiqView* view_ = nullptr;
  CExtendedColorListCtrl* settingsGrid_ = nullptr;
  CExtendedColorListCtrl* fileGrid_ = nullptr;
  QGroupBox* settingsGroup_ = nullptr;
  QGroupBox* pointGroup_ = nullptr;
  QGroupBox* inputGroup_ = nullptr;
  QGroupBox* outputGroup_ = nullptr;
  QGroupBox* filesGroup_ = nullptr;
  QLabel* coordLabels_[6] = {};
  QLineEdit* coordEdits_[6] = {};
  QLabel* sheetLabels_[2] = {};
  QLineEdit* sheetEdits_[2] = {};
  QPushButton* clipboard_ = nullptr;
  QPushButton* paste_ = nullptr;
  QPushButton* copy_ = nullptr;
  QLabel* pointStatus_ = nullptr;
  QPushButton* settings_ = nullptr;
  QPushButton* browse_ = nullptr;
  QPushButton* remove_ = nullptr;
  QPushButton* fileFormat_ = nullptr;
  QCheckBox* nomenclature_ = nullptr;
  QPushButton* outputFile_ = nullptr;
  QPushButton* transform_ = nullptr;
  QPushButton* transformPoint_ = nullptr;
  int inputFormat_ = -1;
  int outputFormat_ = 0;
  int rowsCleared_ = 0;
  bool pointEdited_ = false;
  // What the status bar says about the shown single-point results.
  std::function<QString(int english)> pointSaying_;
  bool inputEdited_[3] = {false, false, false};
  CMultiLineTipCtrl* tips_ = nullptr;
  CPasteGuard* pasteGuard_ = nullptr;
};

// The view's one-tab sheet.
class CMainPropSheet : public QTabWidget {
  Q_OBJECT

 public:
  explicit CMainPropSheet(QWidget* parent = nullptr);
  CTransformationPage* Page() const { return page_; }
  void AddPage(CTransformationPage* page);

 private:
  CTransformationPage* page_ = nullptr;
};
