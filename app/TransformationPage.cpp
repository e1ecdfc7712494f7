#include "app/TransformationPage.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <system_error>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include "app/AppDialogs.h"
#include "app/DialogText.h"
#include "app/DialogUnits.h"
#include "app/FileChoosers.h"
#include "app/FormatComposer.h"
#include "app/MainFrame.h"
#include "app/OrbiqView.h"
#include "app/OwnerDrawnButton.h"
#include "controls/ExtendedColorListCtrl.h"
#include "controls/QtText.h"
#include "engine/Transform.h"
#include "engine/Types.h"
#include "formats/FieldFormat.h"
#include "formats/RunSummary.h"
#include "platform/FileOps.h"
#include "platform/FilePath.h"
#include "platform/Texts.h"
#include "session/DialogService.h"
#include "session/FileChoosers.h"
#include "session/FileList.h"
#include "session/FormatInfo.h"
#include "session/OutputFiles.h"
#include "session/OutputFolders.h"
#include "session/PageRules.h"
#include "session/ShellHelpers.h"

namespace {

constexpr int kColumnFormat = LVCFMT_CENTER | 0x400000;
constexpr COLORREF kLogCellText = 15461355;  // 0xEBEBEB

// A path as the widgets show it, and back: never through the code page.
QString PathQ(const std::filesystem::path& path) { return kx::QStringFromPath(path); }
std::filesystem::path FilePath(const QString& path) { return kx::PathFromQString(path); }
// A path as the file grid's path columns hold it (UTF-8).
std::string GridPath(const std::filesystem::path& path) { return PathQ(path).toStdString(); }

}  // namespace

// ---- sheet ----

CMainPropSheet::CMainPropSheet(QWidget* parent) : QTabWidget(parent) { setObjectName(QStringLiteral("PropSheet")); }

void CMainPropSheet::AddPage(CTransformationPage* page) {
  page_ = page;
  addTab(page, QString());
  setCurrentIndex(0);
}

// ---- page ----

CTransformationPage::CTransformationPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TransformationPage"));
}

CTransformationPage::~CTransformationPage() {
  if (!rowsCleared_) ClearRows();
}

COrbiqViewCore* CTransformationPage::Core() const { return view_ ? &view_->Core() : nullptr; }
COrbiqAppState* CTransformationPage::App() const { return view_ ? view_->App() : nullptr; }
CAppDialogs* CTransformationPage::Dialogs() const { return view_ ? view_->Dialogs() : nullptr; }
int CTransformationPage::English() const { return view_ ? view_->English() : 1; }

void CTransformationPage::OnInitDialog() {
  const CDialogUnits du(font());
  setFixedSize(du.X(459), du.Y(362));
  auto group = [&](const char* name, QRect r) {
    auto* g = new QGroupBox(this);
    g->setObjectName(QLatin1String(name));
    g->setGeometry(r);
    return g;
  };
  auto place = [](QPushButton* b, const char* name, int id, QRect r) {
    b->setObjectName(QLatin1String(name));
    b->setProperty("controlId", id);
    b->setGeometry(r);
    b->setAutoDefault(false);
    return b;
  };
  auto button = [&](const char* name, int id, QRect r) { return place(new QPushButton(this), name, id, r); };
  // The two "Transform" buttons draw themselves.
  auto drawnButton = [&](const char* name, int id, QRect r) { return place(new COwnerDrawnButton(this), name, id, r); };
  auto label = [&](const char* name, QRect r) {
    auto* l = new QLabel(this);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(r);
    return l;
  };
  auto edit = [&](const char* name, QRect r, bool readOnly) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(r);
    e->setReadOnly(readOnly);
    return e;
  };

  // Settings area.
  settingsGroup_ = group("settingsGroup", du.Rect(6, 11, 443, 126));
  settings_ = button("settingsButton", IDC_SETTINGS, du.Rect(5, 5, 115, 14));
  // Single-point area.
  pointGroup_ = group("pointGroup", du.Rect(5, 144, 443, 90));
  inputGroup_ = group("inputGroup", du.Rect(7, 155, 217, 61));
  outputGroup_ = group("outputGroup", du.Rect(228, 155, 219, 61));
  static const char* const kCoordNames[3] = {"X", "Y", "H"};
  const int rowsY[3] = {173, 187, 202};
  const int editY[3] = {169, 184, 199};
  for (int i = 0; i < 3; ++i) {
    coordLabels_[i] = label("inputLabel", du.Rect(19, rowsY[i], 51, 8));
    coordLabels_[3 + i] = label("outputLabel", du.Rect(238, rowsY[i], 51, 8));
    coordLabels_[i]->setText(QLatin1String(kCoordNames[i]));
    coordLabels_[3 + i]->setText(QLatin1String(kCoordNames[i]));
    coordEdits_[i] = edit("inputEdit", du.Rect(71, editY[i], 138, 13), false);
    coordEdits_[3 + i] = edit("outputEdit", du.Rect(290, editY[i], 138, 13), true);
  }
  sheetLabels_[0] = label("inputSheetLabel", du.Rect(12, 220, 59, 8));
  sheetLabels_[1] = label("outputSheetLabel", du.Rect(231, 219, 57, 8));
  sheetEdits_[0] = edit("inputSheet", du.Rect(71, 218, 138, 13), true);
  sheetEdits_[1] = edit("outputSheet", du.Rect(289, 217, 138, 13), true);
  transformPoint_ = drawnButton("transformPointButton", IDC_TRANSFORM_POINT, du.Rect(5, 138, 115, 14));
  clipboard_ = button("clipboardButton", 1463, du.Rect(122, 138, 115, 15));
  paste_ = button("pasteButton", 1464, du.Rect(205, 152, 15, 15));
  copy_ = button("copyButton", 1466, du.Rect(427, 152, 15, 15));
  pointStatus_ = label("pointStatus", du.Rect(351, 138, 96, 9));
  // File area.
  filesGroup_ = group("filesGroup", du.Rect(6, 235, 443, 119));
  browse_ = button("browseButton", IDC_BROWSE, du.Rect(10, 245, 50, 14));
  remove_ = button("removeButton", IDC_REMOVE, du.Rect(61, 245, 50, 14));
  fileFormat_ = button("fileFormatButton", IDC_FILE_FORMAT, du.Rect(115, 245, 75, 14));
  nomenclature_ = new QCheckBox(this);
  nomenclature_->setObjectName(QStringLiteral("nomenclatureCheck"));
  nomenclature_->setProperty("controlId", IDC_NOMENCLATURE);
  nomenclature_->setGeometry(du.Rect(192, 247, 112, 11));  // room for the longer Bulgarian label
  outputFile_ = button("outputFileButton", IDC_OUTPUT_FILE, du.Rect(306, 245, 67, 14));
  transform_ = drawnButton("transformButton", IDC_TRANSFORM, du.Rect(377, 245, 67, 14));

  // The two grids over their placeholders.
  auto makeGrid = [&](const char* name, int id, int frozen, QRect r) {
    auto* grid = new CExtendedColorListCtrl(this);
    grid->setObjectName(QLatin1String(name));
    grid->setProperty("controlId", id);
    grid->SetFrozenColumns(frozen);
    grid->Create(this, r);
    grid->SetHighlightMode(CLH_ROW);
    grid->EnableHeaderSort(false);
    grid->EnableEditing(1);
    grid->SetHeaderFont(-11, 700, nullptr);
    return grid;
  };
  // The summary takes the free room under the settings button: its eight
  // rows and the ninth of the swap show whole.
  settingsGrid_ = makeGrid("settingsGrid", IDC_SETTINGS_GRID, 1, du.Rect(10, 21, 436, 114));
  fileGrid_ = makeGrid("fileGrid", IDC_FILE_GRID, 0, du.Rect(11, 262, 433, 88));
  settingsGrid_->AddColumn(0, 155, LVCFMT_CENTER, CLT_TEXT, "");
  settingsGrid_->AddColumn(1, 235, kColumnFormat, CLT_TEXT, "");
  settingsGrid_->AddColumn(2, 235, kColumnFormat, CLT_TEXT, "");
  settingsGrid_->UpdateScrollRange(0);
  settingsGrid_->GetList()->SubclassHeader(CLHS_PLAIN);
  RefreshTexts();
  // Each column is wide enough for its title in either language.
  const QFontMetrics headerMetrics(fileGrid_->GetList()->horizontalHeader()->font());
  const struct {
    int width;
    kx::TextId title;
  } fileColumns[] = {{235, kx::TextId::PageInputFilesColumn},
                     {235, kx::TextId::PageOutputFilesColumn},
                     {100, kx::TextId::PageTransformedColumn},
                     {60, kx::TextId::PageAccuracyColumn}};
  // The mark column holds a partial row's widest mark too: every point of a
  // large drawing moved, its arcs rebuilt.
  RunSummary widest;
  widest.pointsTransformed = 99999;
  widest.arcsNotCircles = 999;
  const QFontMetrics cellMetrics(fileGrid_->GetList()->font());
  for (int c = 0; c < 4; ++c) {
    int width = fileColumns[c].width;
    for (int e : {0, 1}) {
      width =
          std::max(width, headerMetrics.horizontalAdvance(kx::QStringFromCp1251(kx::Text(fileColumns[c].title, e))) +
                              headerMetrics.averageCharWidth() * 3);
      if (c == 2)
        width = std::max(width, cellMetrics.horizontalAdvance(kx::QStringFromCp1251(PartialMarkText(widest, e))) +
                                    cellMetrics.averageCharWidth() * 2);
    }
    fileGrid_->AddColumn(c, width, kColumnFormat, CLT_TEXT, "");
  }
  // The input and output columns shorten a long folder, never the file name.
  for (int c : {0, 1})
    if (CColorListCtrlColumnInfo* info = fileGrid_->GetList()->GetColumnInfo(c)) info->paths = true;
  fileGrid_->UpdateScrollRange(0);
  fileGrid_->GetList()->SubclassHeader(CLHS_PLAIN);

  connect(settings_, &QPushButton::clicked, this, &CTransformationPage::OnSettings);
  connect(browse_, &QPushButton::clicked, this, &CTransformationPage::OnBrowse);
  connect(remove_, &QPushButton::clicked, this, &CTransformationPage::OnRemove);
  connect(fileFormat_, &QPushButton::clicked, this, &CTransformationPage::OnFileFormat);
  connect(outputFile_, &QPushButton::clicked, this, &CTransformationPage::OnOutputFile);
  connect(transform_, &QPushButton::clicked, this, &CTransformationPage::OnTransform);
  connect(fileGrid_, &CExtendedColorListCtrl::CellChanged, this, &CTransformationPage::OnCellChanged);
  connect(settingsGrid_, &CExtendedColorListCtrl::CellChanged, this, &CTransformationPage::OnCellChanged);
  connect(fileGrid_, &CExtendedColorListCtrl::LButtonDown, this, &CTransformationPage::UpdateRowButtons);
  connect(fileGrid_, &CExtendedColorListCtrl::ItemChangedDone, this, &CTransformationPage::UpdateRowButtons);
  // A right-click on a title of either grid puts the summary's columns back
  // to the widths that show its texts whole.
  connect(settingsGrid_, &CExtendedColorListCtrl::HeaderRClick, this, [this] { FitSettingsColumns(); });
  connect(fileGrid_, &CExtendedColorListCtrl::HeaderRClick, this, [this] { FitSettingsColumns(); });

  // Tab walks the page top to bottom: the inputs one after another, then
  // the read-only results, then the file area.
  QWidget* const tabOrder[] = {settings_,       settingsGrid_->GetList(),
                               transformPoint_, coordEdits_[0],
                               coordEdits_[1],  coordEdits_[2],
                               sheetEdits_[0],  coordEdits_[3],
                               coordEdits_[4],  coordEdits_[5],
                               sheetEdits_[1],  browse_,
                               remove_,         fileFormat_,
                               nomenclature_,   outputFile_,
                               transform_,      fileGrid_->GetList()};
  for (size_t i = 0; i + 1 < std::size(tabOrder); ++i) QWidget::setTabOrder(tabOrder[i], tabOrder[i + 1]);

  auto* developerTest = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Q), this);
  developerTest->setContext(Qt::WidgetWithChildrenShortcut);
  connect(developerTest, &QShortcut::activated, this, [this] {
    if (view_) view_->OnDeveloperTest();
  });

  UpdateRowButtons();
  UpdateFileFormatButton();
  UpdateNomenclatureButton();

  // The single point and its clipboard buttons wait for their settings.
  pointEdited_ = false;
  copy_->setEnabled(false);
  copy_->hide();
  clipboard_->setEnabled(false);
  clipboard_->hide();
  paste_->setEnabled(false);
  paste_->hide();
  transformPoint_->setEnabled(false);
  UpdateTransformButton();
  pointStatus_->setText(QString());
  InitSinglePoint();
}

void CTransformationPage::WireGridDialogs() {
  for (CExtendedColorListCtrl* grid : {settingsGrid_, fileGrid_})
    if (grid) grid->GetList()->SetDialogs(Dialogs(), English());
}

void CTransformationPage::RefreshTexts() {
  const int e = English();
  WireGridDialogs();
  auto t = [e](kx::TextId id) { return kx::QStringFromCp1251(kx::Text(id, e)); };
  if (settingsGrid_) {
    settingsGrid_->SetColumnText(0, kx::Text(kx::TextId::PageParameterColumn, e));
    settingsGrid_->SetColumnText(1, kx::Text(kx::TextId::PageInputValuesColumn, e));
    settingsGrid_->SetColumnText(2, kx::Text(kx::TextId::PageOutputValuesColumn, e));
  }
  if (!settings_) return;
  settingsGroup_->setTitle(QString());
  pointGroup_->setTitle(QString());
  settings_->setText(t(kx::TextId::PageSettingsButton));
  inputGroup_->setTitle(t(kx::TextId::PageInputGroup));
  outputGroup_->setTitle(t(kx::TextId::PageOutputGroup));
  filesGroup_->setTitle(t(kx::TextId::PageFilesGroup));
  browse_->setText(t(kx::TextId::PageBrowse));
  fileFormat_->setText(t(kx::TextId::PageFileFormat));
  nomenclature_->setText(t(kx::TextId::PageSaveNomenclature));
  outputFile_->setText(t(kx::TextId::PageOutputFile));
  remove_->setText(t(kx::TextId::PageRemove));
  transform_->setText(t(kx::TextId::PageTransform));
  transformPoint_->setText(t(kx::TextId::PageTransformPoint));
  sheetLabels_[0]->setText(t(kx::TextId::PageNomenclature));
  sheetLabels_[1]->setText(t(kx::TextId::PageNomenclature));
  // A failed point's "Error" follows the language; real values stay as they are.
  const QString otherError = kx::QStringFromCp1251(kx::Text(kx::TextId::Error, e ? 0 : 1));
  for (int i = 3; i < 6; ++i)
    if (coordEdits_[i]->text() == otherError) coordEdits_[i]->setText(t(kx::TextId::Error));
}

void CTransformationPage::RefreshFileGridTitles() {
  // What the status bar said stays, in the new language.
  if (view_ && view_->Frame()) view_->Frame()->SayStatusAgain();
  if (!fileGrid_) return;
  const int e = English();
  fileGrid_->SetColumnText(0, kx::Text(kx::TextId::PageInputFilesColumn, e));
  fileGrid_->SetColumnText(1, kx::Text(kx::TextId::PageOutputFilesColumn, e));
  fileGrid_->SetColumnText(2, kx::Text(kx::TextId::PageTransformedColumn, e));
  fileGrid_->SetColumnText(3, kx::Text(kx::TextId::PageAccuracyColumn, e));
}

// ---- rows ----

int CTransformationPage::RowCount() const { return fileGrid_ ? fileGrid_->GetItemCount() : 0; }

const FileRowRecord* CTransformationPage::RowRecord(int row) const {
  return row < 0 ? nullptr : Rows().Find(static_cast<std::size_t>(row));
}

const FileList& CTransformationPage::Rows() const {
  static const FileList kNone;
  const COrbiqViewCore* core = Core();
  return core ? core->Rows() : kNone;
}

FileList* CTransformationPage::MutableRows() {
  COrbiqViewCore* core = Core();
  return core ? &core->Rows() : nullptr;
}

void CTransformationPage::AppendRow(std::size_t index) {
  const FileRowRecord& record = Rows()[index];
  const int row = fileGrid_->InsertItem(fileGrid_->GetItemCount(), GridPath(record.InputPath).c_str());
  fileGrid_->SetItemText(row, 1, GridPath(record.OutputPath).c_str());
  fileGrid_->SetCellKind(row, 1, CLK_EDIT);
  fileGrid_->SetCellKind(row, 2, CLK_CHECKMARK);
  fileGrid_->SetCellFlag(row, 2, 0);
  fileGrid_->SetCellKind(row, 3, CLK_TEXT);
  fileGrid_->SetCellTextColor(row, 3, kLogCellText);
  fileGrid_->SetCellBkColor(row, 3, 0);
}

void CTransformationPage::RemoveRow(int row) {
  if (FileList* rows = MutableRows(); rows && row >= 0) rows->Remove(static_cast<std::size_t>(row));
  fileGrid_->DeleteItem(row);
}

void CTransformationPage::AddRows(int inputFormat, int outputFormat) {
  inputFormat_ = inputFormat;
  outputFormat_ = outputFormat;
  UpdateFileFormatButton();
  UpdateNomenclatureButton();
  if (!fileGrid_) return;
  for (auto i = static_cast<std::size_t>(RowCount()); i < Rows().Size(); ++i) AppendRow(i);
}

void CTransformationPage::ShowRows() {
  const FileList& rows = Rows();
  if (!fileGrid_ || static_cast<std::size_t>(RowCount()) >= rows.Size()) return;
  inputFormat_ = rows[rows.Size() - 1].InputFormat;
  outputFormat_ = rows[rows.Size() - 1].OutputFormat;
  for (auto i = static_cast<std::size_t>(RowCount()); i < rows.Size(); ++i) AppendRow(i);
  rowsCleared_ = 0;
}

void CTransformationPage::RemoveRowsFromView() {
  if (!fileGrid_) return;
  fileGrid_->GetList()->EndOpenEdit(VK_ESCAPE);
  for (int row = RowCount() - 1; row >= 0; --row) RemoveRow(row);
}

void CTransformationPage::ResetDefinedFormat() {
  COrbiqAppState* app = App();
  if (!app) return;
  const int english = app->DefinedFieldFormat.english;
  FieldFormatFree(app->DefinedFieldFormat);
  FieldFormatInit(app->DefinedFieldFormat);
  app->DefinedFieldFormat.english = english;
}

void CTransformationPage::ClearRows() {
  RemoveRowsFromView();
  if (fileGrid_) fileGrid_->DeleteAllItems();
  if (FileList* rows = MutableRows()) rows->Clear();
  inputFormat_ = -1;
  if (COrbiqViewCore* core = Core()) core->ForgetInputs();
  UpdateFileFormatButton();
  UpdateRowButtons();
  if (nomenclature_) nomenclature_->setChecked(false);
  ResetDefinedFormat();
  rowsCleared_ = 1;
}

// ---- enable rules ----

void CTransformationPage::UpdateFileFormatButton() {
  if (fileFormat_) fileFormat_->setEnabled(FileFormatButtonEnabled(inputFormat_, RowCount()));
}

void CTransformationPage::UpdateTransformButton() {
  if (transform_) transform_->setEnabled(TransformButtonEnabled(RowCount(), App() ? App()->SettingsChosen : 0));
}

void CTransformationPage::UpdateRowButtons() {
  if (!fileGrid_) return;
  const bool selected = RowButtonsEnabled(fileGrid_->GetSelectedCount());
  outputFile_->setEnabled(selected);
  remove_->setEnabled(selected);
}

void CTransformationPage::UpdateNomenclatureButton() {
  if (nomenclature_) nomenclature_->setEnabled(NomenclatureEnabled(inputFormat_));
}

// ---- helpers ----

void CTransformationPage::ResetStatusBar() {
  if (view_ && view_->Frame()) view_->Frame()->ResetStatusBar();
}

void CTransformationPage::ShowMessage(const CPlainString& text, const CPlainString& caption) {
  if (CAppDialogs* dialogs = Dialogs()) dialogs->ShowMessage(text, caption);
}

// ---- actions ----

void CTransformationPage::OnSettings() {
  if (!view_) return;
  const bool accepted = view_->OnOptions();
  ResetStatusBar();
  clipboard_->setEnabled(false);
  paste_->setEnabled(false);
  paste_->hide();
  if (accepted) {
    // Results of other settings are no results of these.
    ClearPointOutputs();
    UnmarkRows();
    pointEdited_ = true;
  }
  ApplySinglePointRule(pointEdited_);
  UpdateTransformButton();
}

void CTransformationPage::OnBrowse() {
  COrbiqViewCore* core = Core();
  CAppDialogs* dialogs = Dialogs();
  if (!core || !dialogs) return;
  fileGrid_->GetList()->EndOpenEdit(VK_ESCAPE);
  const int english = English();
  InputFilesRequest request;
  request.english = english;
  request.filter = BrowseFilter();
  const int chosenCode = core->Choice().inputFormat;
  request.filterIndex = chosenCode != -1 ? FilterIndexOfCode(request.filter.View(), chosenCode) : 1;
  request.swap = core->Settings().source.swap;
  request.dxfTextFlag = FilterCodeOfIndex(request.filter.View(), request.filterIndex) == FF_DXF ? 1 : 0;
  request.dxfTextValue = core->DxfTextValue();
  if (!dialogs->ChooseInputFiles(view_, request) || request.paths.isEmpty()) {
    core->SetDxfText(request.dxfTextFlag, core->DxfTextValue());
    return;
  }
  WorkingSettings settings = core->Settings();
  settings.source.swap = request.swap;
  core->SetSettings(settings);
  core->SetDxfText(request.dxfTextFlag, request.dxfTextValue);
  ClearRows();

  // The chosen names become paths here.
  std::vector<std::filesystem::path> chosen;
  for (const QString& path : request.paths) chosen.push_back(FilePath(path));
  if (core->AsksOutputFolder()) {
    QString folder = PathQ(core->Folders().chosen);
    // A cancelled folder choice ends the choice: no outputs in a folder nobody chose.
    if (!dialogs->ChooseOutputFolder(view_, folder, english)) return;
    core->TakeChosenFolder(FilePath(folder));
  }
  const int inputCode = FilterCodeOfIndex(request.filter.View(), request.filterIndex);
  if (!core->ChooseInputs(chosen, inputCode, request.swap)) {
    // The outputs would land beside their inputs: said with the folder.
    // Nothing of this choice is kept: the next Browse starts clean.
    dialogs->ShowMessageText(
        FormatDlgText(kx::TextId::PageOutputFolderIsInputFolder, english, {PathQ(InputsFolder(chosen.front()))}),
        DlgText(kx::TextId::AppCaption, english));
    return;
  }
  AddRows(inputCode, core->Choice().outputFormat);
  rowsCleared_ = 0;
  FillSettingsGrid();
  UpdateFileFormatButton();
  UpdateTransformButton();
  ResetStatusBar();
}

void CTransformationPage::OnRemove() {
  if (!fileGrid_) return;
  fileGrid_->GetList()->EndOpenEdit(VK_ESCAPE);
  COrbiqViewCore* core = Core();
  while (fileGrid_->GetSelectedCount() > 0) {
    const int row = fileGrid_->GetSelectedItem(0);
    if (row < 0) break;
    RemoveRow(row);
  }
  UpdateFileFormatButton();
  UpdateRowButtons();
  if (RowCount() == 0) {
    inputFormat_ = -1;
    if (core) core->ForgetInputs();
    nomenclature_->setChecked(false);
    UpdateNomenclatureButton();
    UpdateFileFormatButton();
    ResetDefinedFormat();
  }
  UpdateTransformButton();
  ResetStatusBar();
}

void CTransformationPage::OnFileFormat() {
  ResetStatusBar();
  COrbiqAppState* app = App();
  COrbiqViewCore* core = Core();
  if (!app || !core || RowCount() == 0) return;
  fileGrid_->GetList()->EndOpenEdit(VK_ESCAPE);
  int row = fileGrid_->GetSelectedCount() > 0 ? fileGrid_->GetSelectedItem(0) : 0;
  const FileRowRecord* record = RowRecord(row);
  if (!record) return;
  app->DefinedFieldFormat.fileKind = record->InputFormat;
  app->DefinedFieldFormat.coordType = core->Settings().source.type;
  CAppDialogs* dialogs = Dialogs();
  if (!dialogs) return;
  FieldFormat copy;
  FieldFormatInit(copy);
  CopyFieldFormat(copy, app->DefinedFieldFormat);
  dialogs->RunComposer(view_, copy, &app->UseDefinedFormat, record->InputPath);
  if (app->UseDefinedFormat)
    CopyFieldFormat(app->DefinedFieldFormat, copy);
  else
    ResetDefinedFormat();
  FieldFormatFree(copy);
}

void CTransformationPage::OnOutputFile() {
  ResetStatusBar();
  COrbiqViewCore* core = Core();
  if (!core || !fileGrid_) return;
  fileGrid_->GetList()->EndOpenEdit(VK_RETURN);
  const int english = English();
  if (RowCount() == 0) {
    ShowMessage(CPlainString(kx::Text(kx::TextId::PageSelectFile, english)),
                CPlainString(kx::Text(kx::TextId::AppCaption, english)));
    return;
  }
  const int row = fileGrid_->GetSelectedCount() > 0 ? fileGrid_->GetSelectedItem(0) : 0;
  const FileRowRecord* record = RowRecord(row);
  CAppDialogs* dialogs = Dialogs();
  if (!record || !dialogs) return;
  OutputFileRequest request;
  request.english = english;
  request.filter = OutputFilter(inputFormat_);
  request.filterIndex = FilterIndexOfCode(request.filter.View(), inputFormat_);
  request.showSwap = inputFormat_ == FF_ASCII ? 1 : 0;
  request.path = PathQ(record->OutputPath);
  while (true) {
    request.swap = core->Settings().target.swap;
    if (!dialogs->ChooseOutputFile(view_, request)) return;
    WorkingSettings settings = core->Settings();
    settings.target.swap = request.swap;
    core->SetSettings(settings);
    // The name the run writes (a shapefile's ".Shp" is written ".shp").
    const std::filesystem::path path =
        WrittenOutputPath(record->InputFormat, WithOutputExtension(FilePath(request.path), outputFormat_));
    request.path = PathQ(path);
    FileRowRecord probe = *record;
    probe.OutputPath = path;
    if (core->OutputIsInput(probe)) {
      ShowMessage(CPlainString(kx::Text(kx::TextId::PageDifferentOutputName, english)),
                  CPlainString(kx::Text(kx::TextId::PageAttention, english)));
      continue;
    }
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
      const QString question = FormatDlgText(kx::TextId::PageReplaceFile, english, {PathQ(path.filename())});
      if (!dialogs->AskAttentionText(view_, question, english)) continue;
    }
    fileGrid_->SetItemText(row, 1, GridPath(path).c_str());
    const auto index = static_cast<std::size_t>(row);
    FileList& rows = core->Rows();
    const bool renamed = rows.SetOutput(index, probe.OutputPath);
    rows.SetOutputSwap(index, request.swap);
    if (renamed) ShowRowOutcome(row, kRowFailed, false);
    return;
  }
}

void CTransformationPage::MarkTransformed(int row) { ShowRowOutcome(row, kRowDone, true); }

void CTransformationPage::ShowRowMark(int row, int outcome, const CPlainString& partialText) {
  if (outcome == kRowPartial) {
    // Short of what was asked: the counts instead of the check mark.
    fileGrid_->SetCellKind(row, 2, CLK_TEXT);
    fileGrid_->SetItemText(row, 2, partialText.c_str());
    return;
  }
  fileGrid_->SetCellKind(row, 2, CLK_CHECKMARK);
  fileGrid_->SetItemText(row, 2, "");
  fileGrid_->SetCellFlag(row, 2, outcome == kRowDone ? 1 : 0);
}

void CTransformationPage::ShowRowOutcome(int row, int outcome, bool logged) {
  // The run may have named the row's output as it wrote it.
  if (const FileRowRecord* record = RowRecord(row))
    if (GridPath(record->OutputPath) != std::string(fileGrid_->GetItemText(row, 1).View()))
      fileGrid_->SetItemText(row, 1, GridPath(record->OutputPath).c_str());
  CPlainString partial;
  if (outcome == kRowPartial && Core()) partial = PartialMarkText(Core()->RunResult(), English());
  ShowRowMark(row, outcome, partial);
  const FileRowRecord* record = RowRecord(row);
  // The log cell opens the log of this row's run only: not one an earlier
  // run left under the name of a row refused now or renamed since.
  const bool hasLog = logged && record && kx::FileExists(RunLogPath(record->InputPath, record->OutputPath));
  if (hasLog) {
    fileGrid_->SetCellKind(row, 3, CLK_BUTTON);
    fileGrid_->SetCellFlag(row, 3, 1);
    fileGrid_->SetItemText(row, 3, "...");
  } else {
    fileGrid_->SetCellKind(row, 3, CLK_TEXT);
    fileGrid_->SetCellFlag(row, 3, 0);
    fileGrid_->SetItemText(row, 3, "");
  }
  fileGrid_->Redraw();
}

void CTransformationPage::UnmarkRows() {
  if (!fileGrid_) return;
  for (int row = 0; row < RowCount(); ++row) ShowRowMark(row, kRowFailed, CPlainString());
  fileGrid_->Redraw();
}

void CTransformationPage::OnTransform() {
  ResetStatusBar();
  if (!view_ || !fileGrid_) return;
  COrbiqViewCore& core = view_->Core();
  const int english = English();
  // A typed output name counts: the open editor commits it into its row.
  fileGrid_->GetList()->EndOpenEdit(VK_RETURN);
  const int rows = RowCount();

  // The rows run through the batch command's loop: checked together first, so
  // that one that would overwrite an input or another row's files, or whose
  // file is not of its format, is refused and the others run.
  FileList& list = core.Rows();
  list.SetWriteMapSheet(nomenclature_->isChecked() ? 1 : 0);
  view_->BeginRun();
  const RowsRun run = list.Run(
      core, english,
      [&](const std::string& message) {
        if (CAppDialogs* dialogs = Dialogs())
          dialogs->ShowMessageUtf8(message, CPlainString(kx::Text(kx::TextId::PageAttention, english)));
      },
      [&](std::size_t row, int result, bool logged) { ShowRowOutcome(static_cast<int>(row), result, logged); });
  const bool allDone = rows > 0 && run.failed == 0 && run.partial == 0;
  view_->EndRun();
  // Some transformers leave their progress and "Transforming file ..." up.
  ResetStatusBar();
  if (!run.rowMessages.empty()) {
    // Rows without a log, or failed for a full disk, are said where the user
    // looks, every one of them.
    std::string said = run.rowMessages.front();
    for (std::size_t i = 1; i < run.rowMessages.size(); ++i) said += "\n" + run.rowMessages[i];
    if (view_->Frame()) view_->Frame()->StatusBar()->SetPromptText(QString::fromStdString(run.rowMessages.front()));
    if (CAppDialogs* dialogs = Dialogs())
      dialogs->ShowMessageUtf8(said, CPlainString(kx::Text(kx::TextId::PageAttention, english)));
    return;
  }
  const kx::TextId said = allDone                              ? kx::TextId::PageTransformationComplete
                          : run.failed == 0 && run.partial > 0 ? kx::TextId::PageTransformationPartial
                                                               : kx::TextId::PageTransformationErrors;
  Say(SayingOf(said));
}

void CTransformationPage::OnCellChanged(const CColorListCtrlChangeInfo& info) {
  if (info.window != fileGrid_ && info.window != fileGrid_->GetList()) return;
  const FileRowRecord* record = RowRecord(info.row);
  if (!record) return;
  if (info.kind == CLC_BUTTON) {
    // The row's own log: its counts, its failure reason, its settings and
    // accuracies. The window never waits for its viewer.
    const std::filesystem::path file = RunLogPath(record->InputPath, record->OutputPath);
    if (!kx::FileExists(file) || !Dialogs()) return;
    const QString path = PathQ(file);
    Dialogs()->OpenFile(this, path, [this, path] {
      // Said when no file run is painting the window.
      view_->WhenIdle([this, path] {
        if (CAppDialogs* dialogs = Dialogs())
          dialogs->ShowMessageText(FormatDlgText(kx::TextId::DesktopCannotOpen, English(), {path}),
                                   DlgText(kx::TextId::AppCaption, English()));
      });
    });
  } else if (info.kind == CLC_TEXT && info.column == 1) {
    // Another output is not transformed yet.
    FileList* rows = MutableRows();
    // The path column holds UTF-8; a typed '\' separates folders as in the program's texts.
    QString typed = QString::fromUtf8(info.newText.View().data(), static_cast<qsizetype>(info.newText.View().size()));
    typed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const auto index = static_cast<std::size_t>(info.row);
    if (rows && rows->SetOutput(index, FilePath(typed))) ShowRowOutcome(info.row, kRowFailed, false);
    // The cell names the file the run writes: a shapefile row given
    // "out.txt" writes "out.shp".
    if (rows && index < rows->Size() && FilePath(typed) != (*rows)[index].OutputPath)
      fileGrid_->SetItemText(info.row, 1, GridPath((*rows)[index].OutputPath).c_str());
  }
}

void CTransformationPage::keyPressEvent(QKeyEvent* event) {
  // Reached only when no child took the key: the grid's editors keep theirs.
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      event->accept();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}
