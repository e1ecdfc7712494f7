// The transformation page's settings summary, its single point with the
// clipboard actions and its tips.
#include <algorithm>

#include <QClipboard>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "app/AppDialogs.h"
#include "app/DialogText.h"
#include "app/MainFrame.h"
#include "app/OrbiqView.h"
#include "app/PasteGuard.h"
#include "app/TransformationPage.h"
#include "controls/ExtendedColorListCtrl.h"
#include "controls/MultiLineTipCtrl.h"
#include "controls/QtText.h"
#include "engine/Transform.h"
#include "platform/Texts.h"
#include "session/DialogService.h"
#include "session/PagePresentation.h"

namespace {

constexpr COLORREF kValueText = 0;
constexpr COLORREF kValueBackground = 0xFFFFFF;

// The clipboard's text in the program's code page; false without text.
bool ClipboardText(CPlainString* text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  const QString t = clipboard->text();
  // A no-break or thin space copied with a number is a blank.
  *text = kx::Cp1251FromQString(kx::WithPlainBlanks(t));
  return !t.isNull();
}

void SetClipboardText(const CPlainString& text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(kx::QStringFromCp1251(text));
}

}  // namespace

void CTransformationPage::FillSettingsGrid() {
  COrbiqAppState* app = App();
  COrbiqViewCore* core = Core();
  if (!app || !core || !app->SettingsChosen || !settingsGrid_) return;
  const int english = English();
  settingsGrid_->DeleteAllItems();
  const std::vector<SettingsGridRow> rows = SettingsGridRows(*core, app->UseDefinedFormat, english);
  for (const SettingsGridRow& r : rows) {
    const int row = settingsGrid_->InsertItem(settingsGrid_->GetItemCount(), r.label.c_str());
    settingsGrid_->SetCellExtra(row, 0, true);
    settingsGrid_->SetItemTextColored(row, 1, r.source.c_str(), kValueText, kValueBackground);
    settingsGrid_->SetItemTextColored(row, 2, r.target.c_str(), kValueText, kValueBackground);
  }
  FitSettingsColumns();
  const char* labels[3];
  // The single point swaps X and Y both ways while the file dialog's swap is on.
  const bool swapped = core->Settings().source.swap != 0;
  if (PointFieldLabels(core->Settings().source.type, labels, english, swapped))
    for (int i = 0; i < 3; ++i) coordLabels_[i]->setText(kx::QStringFromCp1251(labels[i]));
  if (PointFieldLabels(core->Settings().target.type, labels, english, swapped))
    for (int i = 0; i < 3; ++i) coordLabels_[3 + i]->setText(kx::QStringFromCp1251(labels[i]));
}

void CTransformationPage::FitSettingsColumns() {
  // The columns start at 155, 235 and 235 and grow to show the whole of
  // every label and value (the frozen labels are bold) as far as the grid
  // is wide. An empty grid keeps the starting widths.
  CColorListCtrl* list = settingsGrid_->GetList();
  int label = 155, source = 235, target = 235;
  if (list->GetItemCount() == 0) {
    settingsGrid_->SetFirstColumnWidths(label, source, target);
    return;
  }
  QFont bold = list->font();
  bold.setWeight(QFont::Bold);
  const QFontMetrics labelMetrics(bold), valueMetrics(list->font());
  const int padding = 16;
  auto need = [&](const QFontMetrics& metrics, int row, int column) {
    return metrics.horizontalAdvance(kx::QStringFromCp1251(list->GetItemText(row, column))) + padding;
  };
  for (int row = 0; row < list->GetItemCount(); ++row) {
    label = std::max(label, need(labelMetrics, row, 0));
    source = std::max(source, need(valueMetrics, row, 1));
    target = std::max(target, need(valueMetrics, row, 2));
  }
  // What is left beside the labels: each side gets what it needs when both
  // fit, the shorter side its need otherwise, halves when neither fits.
  const int room = list->viewport()->width() - label;
  if (source + target <= room) {
    const int extra = (room - source - target) / 2;
    source += extra;
    target += extra;
  } else if (target <= room / 2) {
    source = room - target;
  } else if (source <= room / 2) {
    target = room - source;
  } else {
    source = target = room / 2;
  }
  settingsGrid_->SetFirstColumnWidths(label, source, target);
}

CPlainString CTransformationPage::TipText(int controlId) const { return PageTipText(controlId, English()); }

void CTransformationPage::InitSinglePoint() {
  connect(transformPoint_, &QPushButton::clicked, this, &CTransformationPage::OnTransformPoint);
  connect(clipboard_, &QPushButton::clicked, this, &CTransformationPage::OnClipboardTransform);
  connect(paste_, &QPushButton::clicked, this, &CTransformationPage::OnPastePoint);
  connect(copy_, &QPushButton::clicked, this, &CTransformationPage::OnCopyPoint);
  // A pasted text the field cannot hold is said, not cut without a word.
  pasteGuard_ = new CPasteGuard([this](QLineEdit* field, qsizetype length) { OnPasteTooLong(field, length); }, this);
  for (int i = 0; i < 3; ++i) {
    connect(coordEdits_[i], &QLineEdit::textChanged, this, [this, i] {
      inputEdited_[i] = true;
      OnInputEdited();
    });
    coordEdits_[i]->installEventFilter(this);
    pasteGuard_->Watch(coordEdits_[i]);
  }
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    connect(clipboard, &QClipboard::dataChanged, this, &CTransformationPage::OnClipboardChanged);

  tips_ = new CMultiLineTipCtrl;
  tips_->setParent(this);
  tips_->CreateTipWindow(this);
  for (QPushButton* b : {transform_, transformPoint_, clipboard_, paste_, copy_}) {
    const int id = b->property("controlId").toInt();
    tips_->RegisterTool(b, [this, id](QWidget*, std::int64_t) { return TipText(id); });
  }
  const QFont tipFont = transform_->font();
  tips_->ApplyFont(&tipFont, false);
}

bool CTransformationPage::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut)
    for (int i = 0; i < 3; ++i)
      if (watched == coordEdits_[i]) OnInputFieldLeft(i);
  return QWidget::eventFilter(watched, event);
}

void CTransformationPage::OnPasteTooLong(QLineEdit* field, qsizetype length) {
  CAppDialogs* dialogs = Dialogs();
  if (!dialogs) return;
  const int english = English();
  QString name;
  for (int i = 0; i < 3; ++i)
    if (coordEdits_[i] == field) name = coordLabels_[i]->text();
  dialogs->ShowMessageText(FormatDlgText(kx::TextId::PagePastedTooLong, english,
                                         {name, QString::number(length), QString::number(field->maxLength())}),
                           DlgText(kx::TextId::AppCaption, english));
}

void CTransformationPage::OnInputFieldLeft(int field) {
  if (inputEdited_[field]) {
    pointEdited_ = true;
    ApplySinglePointRule(true);
  } else {
    ApplySinglePointRule(pointEdited_);
  }
  inputEdited_[field] = false;
}

void CTransformationPage::ApplySinglePointRule(bool flag) {
  const COrbiqAppState* app = App();
  transformPoint_->setEnabled(flag && app && app->SettingsChosen && SinglePointInputsComplete());
}

bool CTransformationPage::SinglePointInputsComplete() const {
  return !kx::Cp1251FromField(coordEdits_[0]->text()).IsEmpty() &&
         !kx::Cp1251FromField(coordEdits_[1]->text()).IsEmpty();
}

void CTransformationPage::ClearPointOutputs() {
  for (int i = 3; i < 6; ++i) coordEdits_[i]->clear();
  for (QLineEdit* sheet : sheetEdits_) sheet->clear();
  copy_->setEnabled(false);
}

void CTransformationPage::OnInputEdited() {
  // Results never stand beside an input they do not belong to, nor does
  // what the status bar said of them.
  ClearPointOutputs();
  if (pointSaying_ && view_ && view_->Frame() &&
      kx::QStringFromCp1251(view_->Frame()->StatusBar()->GetPromptText()) == pointSaying_(English()))
    Say(nullptr);
  pointSaying_ = nullptr;
  pointEdited_ = true;
  ApplySinglePointRule(true);
}

void CTransformationPage::Say(std::function<QString(int english)> saying) {
  if (view_ && view_->Frame()) view_->Frame()->StatusBar()->Say(std::move(saying), English());
}

void CTransformationPage::OnTransformPoint() {
  ResetStatusBar();
  COrbiqViewCore* core = Core();
  if (!core) return;
  const int english = English();
  // A no-break or thin space around a number (copied from a web page or a
  // spreadsheet) is a blank.
  const SinglePointResult r = TransformSinglePoint(*core, kx::Cp1251FromField(coordEdits_[0]->text()),
                                                   kx::Cp1251FromField(coordEdits_[1]->text()),
                                                   kx::Cp1251FromField(coordEdits_[2]->text()), english);
  if (r.missing >= 0) {
    ShowMessage(CPlainString(kx::Text(kx::TextId::PageEnterInputCoordinates, english)),
                CPlainString(kx::Text(kx::TextId::AppCaption, english)));
    coordEdits_[r.missing]->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (r.refused >= 0) {
    // A field that is not one number is never read in part. The message
    // quotes the field as typed, also letters the code page lacks.
    ClearPointOutputs();
    const WorkingSide& s = core->Settings().source;
    const QString message = FieldRefusalText(s.type, s.angleFormat, r.refused, r.refusal,
                                             coordEdits_[r.refused]->text(), english, s.swap != 0);
    if (CAppDialogs* dialogs = Dialogs())
      dialogs->ShowMessageText(message, kx::QStringFromCp1251(kx::Text(kx::TextId::AppCaption, english)));
    coordEdits_[r.refused]->setFocus(Qt::OtherFocusReason);
    return;
  }
  sheetEdits_[0]->setText(kx::QStringFromCp1251(r.inputSheet));
  sheetEdits_[1]->setText(kx::QStringFromCp1251(r.outputSheet));
  copy_->setEnabled(false);
  copy_->hide();
  for (int i = 0; i < 3; ++i) coordEdits_[3 + i]->setText(kx::QStringFromCp1251(r.output[i]));
  // A failed point says why, a height that was not converted says so, in
  // either language after a switch.
  pointSaying_ = [code = r.code, given = r.heightGiven, zone = r.zone1970](int e) {
    return kx::QStringFromCp1251(SinglePointStatus(code, given, e, zone));
  };
  Say(pointSaying_);
  for (bool& edited : inputEdited_) edited = false;
  pointEdited_ = false;
  transformPoint_->setEnabled(false);
}

void CTransformationPage::OnPastePoint() {
  COrbiqViewCore* core = Core();
  const COrbiqAppState* app = App();
  CPlainString text;
  if (!core || !app || !app->SettingsChosen || !ClipboardText(&text)) return;
  if (core->ProbePastedPoint(text, core->Settings().source.swap, core->Settings().target.swap) != 5) return;
  const std::vector<CPlainString> fields =
      SplitPastedPoint(text, core->Settings().source.type, core->Settings().source.angleFormat);
  if (fields.size() < 2) return;
  coordEdits_[0]->setText(kx::QStringFromCp1251(fields[0]));
  coordEdits_[1]->setText(kx::QStringFromCp1251(fields[1]));
  inputEdited_[0] = inputEdited_[1] = false;
  if (fields.size() > 2) {
    coordEdits_[2]->setText(kx::QStringFromCp1251(fields[2]));
    inputEdited_[2] = false;
  }
  ApplySinglePointRule(true);
}

void CTransformationPage::OnCopyPoint() {
  SetClipboardText(JoinOutputPoint(kx::Cp1251FromQString(coordEdits_[3]->text()),
                                   kx::Cp1251FromQString(coordEdits_[4]->text()),
                                   kx::Cp1251FromQString(coordEdits_[5]->text())));
}

void CTransformationPage::OnClipboardTransform() {
  ResetStatusBar();
  const int english = English();
  CPlainString text;
  const bool offered = ClipboardText(&text);
  const COrbiqAppState* app = App();
  if (app && app->Engine && app->Engine->IsLogging()) {
    const CPlainString log = app->Engine->GetLogFile();
    WriteTextToFile(log, CPlainString("-----------------------------------------------\n"), true);
    CPlainString line;
    line.Format(kx::Text(kx::TextId::PageClipboardLog, english), offered ? "ASCII" : "");
    WriteTextToFile(log, line, true);
  }
  COrbiqViewCore* core = Core();
  if (!core) return;
  if (core->TransformClipboardText(text, core->Settings().source.swap, core->Settings().target.swap)) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->clear();
    if (offered) SetClipboardText(text);
    Say(SayingOf(kx::TextId::PageClipboardComplete));
  } else {
    Say(SayingOf(kx::TextId::PageClipboardError));
  }
}

void CTransformationPage::OnClipboardChanged() {
  clipboard_->setEnabled(false);
  paste_->setEnabled(false);
  paste_->hide();
}
