#include "app/FormatComposer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/AppDialogs.h"
#include "app/DialogUnits.h"
#include "controls/DialogResult.h"
#include "controls/EditListCtrl.h"
#include "controls/QtText.h"
#include "platform/FilePath.h"
#include "platform/Texts.h"
#include "session/ComposerRules.h"

using kx::Text;
using kx::TextId;

namespace {

QString T(TextId id, int engbul) { return kx::QStringFromCp1251(Text(id, engbul)); }

template <typename W>
W* Place(W* widget, const CDialogUnits& du, int left, int top, int width, int height) {
  widget->setGeometry(du.Rect(left, top, width, height));
  return widget;
}

}  // namespace

// ---- the field dialog ----

CFieldParam::CFieldParam(QWidget* parent) : QDialog(parent) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  const CDialogUnits du(font());
  setFixedSize(du.X(256), du.Y(98));
  nameLabel_ = Place(new QLabel(this), du, 7, 9, 60, 8);
  nameEdit_ = Place(new QLineEdit(this), du, 70, 7, 179, 12);
  kindLabel_ = Place(new QLabel(this), du, 7, 27, 60, 8);
  kindList_ = Place(new QComboBox(this), du, 70, 25, 179, 12);
  nameCheck_ = Place(new QCheckBox(this), du, 70, 44, 179, 10);
  ok_ = Place(new QPushButton(this), du, 140, 77, 50, 14);
  cancel_ = Place(new QPushButton(this), du, 199, 77, 50, 14);
  nameLabel_->setObjectName("1290");
  nameEdit_->setObjectName("1054");
  kindLabel_->setObjectName("1291");
  kindList_->setObjectName("1052");
  nameCheck_->setObjectName("1292");
  ok_->setDefault(true);
  connect(ok_, &QPushButton::clicked, this, &CFieldParam::OnOK);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(kindList_, &QComboBox::activated, this, &CFieldParam::OnKindOrCheck);
  connect(nameCheck_, &QCheckBox::clicked, this, &CFieldParam::OnKindOrCheck);
}

void CFieldParam::Setup() {
  startKind_ = kind;
  startName_ = name;
  changed = false;
  setWindowTitle(T(editMode ? TextId::FieldParamDefine : TextId::FieldParamView, engbul));
  nameLabel_->setText(T(TextId::FieldParamName, engbul));
  kindLabel_->setText(T(TextId::FieldParamType, engbul));
  nameCheck_->setText(T(TextId::FieldParamChangeName, engbul));
  ok_->setText(T(TextId::Ok, engbul));
  cancel_->setText(T(TextId::Cancel, engbul));

  const kx::CoordNames longNames = kx::LongCoordNames(coordType, engbul);
  struct Entry {
    int kind;
    QString text;
  };
  std::vector<Entry> entries;
  auto add = [&](int k, TextId id) { entries.push_back({k, T(id, engbul)}); };
  auto addName = [&](int k, const CPlainString& text) { entries.push_back({k, kx::QStringFromCp1251(text)}); };
  add(FT_UNKNOWN, TextId::FieldKindUnknown);
  add(FT_NUMBER, TextId::FieldKindNumber);
  add(FT_TEXT, TextId::FieldKindText);
  if (fileKind == 9) {
    addName(FT_H, longNames.h);
    add(FT_DATE, TextId::FieldKindDate);
    add(FT_TIME, TextId::FieldKindTime);
    add(FT_DATE_TIME, TextId::FieldKindDateTime);
  } else {
    addName(FT_X, longNames.x);
    addName(FT_Y, longNames.y);
    addName(FT_H, longNames.h);
    add(FT_PART_OF_PREVIOUS, TextId::FieldKindPart);
    add(FT_NOT_USED, TextId::FieldKindNotUsed);
    add(FT_DATE, TextId::FieldKindDate);
    add(FT_TIME, TextId::FieldKindTime);
    add(FT_DATE_TIME, TextId::FieldKindDateTime);
    add(FT_POINT_NUMBER, TextId::FieldKindPointNumber);
  }
  kindList_->clear();
  for (const Entry& e : entries) kindList_->addItem(e.text, e.kind);
  kindList_->setCurrentIndex(kindList_->findData(static_cast<int>(kind)));

  // The name as the column's title shows it ("Поле2" for "Field2" in Bulgarian).
  nameEdit_->setText(kx::QStringFromCp1251(kx::ShownFieldName(name, engbul)));
  nameCheck_->setChecked(false);
  nameEdit_->setEnabled(false);
  kindList_->setEnabled(editMode);
  nameCheck_->setVisible(editMode);
}

void CFieldParam::OnKindOrCheck() {
  if (kindList_->currentIndex() >= 0) {
    const auto newKind = static_cast<FieldType>(kindList_->currentData().toInt());
    if (newKind != kind) changed = true;
    kind = newKind;
  }
  // The name follows the kind chosen, back to the start name for the start kind.
  name = kx::FieldNameForKind(kind, startKind_, startName_, coordType);
  nameEdit_->setEnabled(nameCheck_->isChecked());
  nameEdit_->setText(kx::QStringFromCp1251(kx::ShownFieldName(name, engbul)));
}

void CFieldParam::OnOK() {
  if (nameCheck_->isChecked()) {
    // The shown name left as it was keeps the name it stands for.
    const CPlainString typed = kx::Cp1251FromQString(nameEdit_->text());
    if (typed != kx::ShownFieldName(name, engbul)) {
      if (typed != name) changed = true;
      name = typed;
    }
  }
  accept();
}

// ---- the composer ----

CFormatComposer::CFormatComposer(QWidget* parent) : QDialog(parent) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  const CDialogUnits du(font());
  setFixedSize(du.X(439), du.Y(274));

  fileLabel_ = Place(new QLabel(this), du, 7, 9, 60, 8);
  fileList_ = Place(new QComboBox(this), du, 70, 7, 362, 12);
  preview_ = Place(new CEditListCtrl(this), du, 7, 24, 425, 150);
  preview_->setShowGrid(true);
  preview_->setSelectionBehavior(QAbstractItemView::SelectRows);
  preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);

  delimiterGroup_ = Place(new QGroupBox(this), du, 7, 179, 240, 46);
  const int checkPlaces[5][3] = {{14, 192, 55}, {72, 192, 80}, {157, 192, 60}, {14, 208, 55}, {72, 208, 50}};
  for (int i = 0; i < 5; ++i) {
    delimiterChecks_[i] = Place(new QCheckBox(this), du, checkPlaces[i][0], checkPlaces[i][1], checkPlaces[i][2], 10);
    delimiterChecks_[i]->setObjectName(QString::number(1281 + i));
    connect(delimiterChecks_[i], &QCheckBox::clicked, this, &CFormatComposer::OnOptionChanged);
  }
  otherEdit_ = Place(new QLineEdit(this), du, 125, 207, 40, 12);
  qualifierLabel_ = Place(new QLabel(this), du, 252, 184, 88, 8);
  qualifierList_ = Place(new QComboBox(this), du, 252, 195, 40, 12);
  qualifierList_->addItem(QStringLiteral("\""));
  qualifierList_->addItem(QStringLiteral("'"));
  firstRowCheck_ = Place(new QCheckBox(this), du, 7, 232, 250, 10);
  editModeCheck_ = Place(new QCheckBox(this), du, 7, 250, 160, 10);
  save_ = Place(new QPushButton(this), du, 347, 184, 85, 14);
  delete_ = Place(new QPushButton(this), du, 347, 202, 85, 14);
  accept_ = Place(new QPushButton(this), du, 347, 220, 85, 14);
  reset_ = Place(new QPushButton(this), du, 347, 238, 85, 14);

  fileLabel_->setObjectName("1278");
  fileList_->setObjectName("1051");
  preview_->setObjectName("1279");
  delimiterGroup_->setObjectName("1280");
  otherEdit_->setObjectName("1286");
  qualifierLabel_->setObjectName("1287");
  qualifierList_->setObjectName("1288");
  firstRowCheck_->setObjectName("1289");
  editModeCheck_->setObjectName("1293");
  save_->setObjectName("1055");
  delete_->setObjectName("1056");
  accept_->setObjectName("1057");
  reset_->setObjectName("1058");
  // Enter is OK for the whole dialog, never a click on a focused button.
  for (QPushButton* b : {save_, delete_, accept_, reset_}) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }

  connect(otherEdit_, &QLineEdit::textEdited, this, &CFormatComposer::OnOptionChanged);
  connect(qualifierList_, &QComboBox::activated, this, &CFormatComposer::OnOptionChanged);
  connect(firstRowCheck_, &QCheckBox::clicked, this, &CFormatComposer::OnOptionChanged);
  connect(editModeCheck_, &QCheckBox::clicked, this, &CFormatComposer::OnEditMode);
  connect(fileList_, &QComboBox::activated, this, &CFormatComposer::OnFileChanged);
  connect(save_, &QPushButton::clicked, this, &CFormatComposer::OnSave);
  connect(delete_, &QPushButton::clicked, this, &CFormatComposer::OnDelete);
  connect(accept_, &QPushButton::clicked, this, &CFormatComposer::OnAccept);
  connect(reset_, &QPushButton::clicked, this, &CFormatComposer::OnReset);
  connect(preview_, &CEditListCtrl::ColumnClick, this, &CFormatComposer::OnColumnClick);
}

CFormatComposer::~CFormatComposer() = default;

void CFormatComposer::Start(const FieldFormat& format, const std::vector<std::filesystem::path>& files, int defined) {
  model_.Start(format, files, defined);
  SetTexts();
  SetCaption();
  otherEdit_->clear();
  qualifierList_->setCurrentIndex(0);
  OptionsToControls();
  const bool table = model_.IsTable();
  for (QWidget* w : std::initializer_list<QWidget*>{delimiterGroup_, delimiterChecks_[0], delimiterChecks_[1],
                                                    delimiterChecks_[2], delimiterChecks_[3], delimiterChecks_[4],
                                                    otherEdit_, qualifierLabel_, qualifierList_, firstRowCheck_})
    w->setVisible(!table);
  fileList_->clear();
  for (const std::filesystem::path& path : model_.files)
    fileList_->addItem(kx::QStringFromCp1251(CPlainString(kx::TextFromPath(path))));
  if (!model_.files.empty()) {
    fileList_->setCurrentIndex(0);
    LoadSelected();
  } else {
    ApplyEnables();
  }
}

void CFormatComposer::SetTexts() {
  const int e = model_.format.english;
  fileLabel_->setText(T(TextId::ComposerSelectFile, e));
  delimiterGroup_->setTitle(T(TextId::ComposerDelimiters, e));
  const TextId checks[5] = {TextId::ComposerTab, TextId::ComposerSemicolon, TextId::ComposerComma,
                            TextId::ComposerSpace, TextId::ComposerOther};
  for (int i = 0; i < 5; ++i) delimiterChecks_[i]->setText(T(checks[i], e));
  qualifierLabel_->setText(T(TextId::ComposerTextQualifier, e));
  firstRowCheck_->setText(T(TextId::ComposerFirstRowNames, e));
  delete_->setText(T(TextId::ComposerDeleteFormat, e));
  save_->setText(T(TextId::ComposerSaveFormat, e));
  editModeCheck_->setText(T(TextId::ComposerChangeFormat, e));
  accept_->setText(T(TextId::ComposerAcceptFormat, e));
  reset_->setText(T(TextId::ComposerResetFormat, e));
}

void CFormatComposer::SetCaption() {
  setWindowTitle(
      T(model_.defined ? TextId::ComposerCaptionDefined : TextId::ComposerCaptionDefault, model_.format.english));
}

void CFormatComposer::OptionsFromControls() {
  FieldFormat& f = model_.format;
  int* flags[5] = {&f.tab, &f.semicolon, &f.comma, &f.space, &f.other};
  for (int i = 0; i < 5; ++i) *flags[i] = delimiterChecks_[i]->isChecked() ? 1 : 0;
  if (!model_.IsTable()) f.firstRowNames = firstRowCheck_->isChecked() ? 1 : 0;
  if (f.other) f.otherChars = kx::Cp1251FromQString(otherEdit_->text());
  f.textQualifier = kx::Cp1251FromQString(qualifierList_->currentText());
}

void CFormatComposer::OptionsToControls() {
  filling_ = true;
  const FieldFormat& f = model_.format;
  const int flags[5] = {f.tab, f.semicolon, f.comma, f.space, f.other};
  for (int i = 0; i < 5; ++i) delimiterChecks_[i]->setChecked(flags[i] != 0);
  firstRowCheck_->setChecked(f.firstRowNames != 0);
  otherEdit_->setText(kx::QStringFromCp1251(f.otherChars));
  const int q = qualifierList_->findText(kx::QStringFromCp1251(f.textQualifier));
  if (q >= 0) qualifierList_->setCurrentIndex(q);
  filling_ = false;
}

void CFormatComposer::OnOptionChanged() {
  if (filling_) return;
  OptionsFromControls();
  model_.changed = true;
  LoadSelected();
}

void CFormatComposer::OnEditMode() {
  model_.editMode = editModeCheck_->isChecked();
  ApplyEnables();
}

void CFormatComposer::OnFileChanged(int index) {
  model_.selected = index;
  LeaveEditMode();
  ClearFieldDefs(model_.format);
  LoadSelected();
}

void CFormatComposer::LoadSelected() {
  if (!model_.IsTable()) OptionsFromControls();
  model_.Load();
  if (model_.optionsRead) OptionsToControls();
  FillList();
  ApplyEnables();
}

void CFormatComposer::FillList() {
  preview_->DeleteAllRows();
  while (preview_->GetColumnCount() > 0) preview_->DeleteColumn(0);
  for (std::size_t c = 0; c < model_.shown.size(); ++c) {
    const FieldDef& def = model_.shown[c];
    const CPlainString title = kx::ShownFieldName(def.name, model_.format.english);
    preview_->InsertEditColumn(static_cast<int>(c), title.c_str(), def.columnWidth, LVCFMT_LEFT, ELK_NONE);
  }
  const std::size_t first = model_.format.firstRowNames ? 1 : 0;
  for (std::size_t r = first; r < model_.rows.size(); ++r) preview_->InsertItem(static_cast<int>(r - first), "");
  FillCells();
}

void CFormatComposer::FillCells() {
  const std::size_t first = model_.format.firstRowNames ? 1 : 0;
  for (std::size_t c = 0; c < model_.shown.size(); ++c)
    preview_->SetColumnText(static_cast<int>(c),
                            kx::ShownFieldName(model_.shown[c].name, model_.format.english).c_str());
  for (std::size_t r = first; r < model_.rows.size(); ++r) {
    const kx::PreviewRow& row = model_.rows[r];
    for (std::size_t c = 0; c < model_.shown.size(); ++c)
      preview_->SetItemText(static_cast<int>(r - first), static_cast<int>(c),
                            c < row.size() ? row[c].text.c_str() : "");
  }
}

void CFormatComposer::ApplyEnables() {
  const bool edit = model_.editMode;
  for (QCheckBox* c : delimiterChecks_) c->setEnabled(edit);
  otherEdit_->setEnabled(edit);
  qualifierList_->setEnabled(edit);
  firstRowCheck_->setEnabled(edit);
  if (model_.definition == CFormatComposerModel::DS_NOT_FOUND) {
    delete_->setEnabled(false);
    save_->setEnabled(true);
  } else if (model_.definition == CFormatComposerModel::DS_READ) {
    delete_->setEnabled(true);
    save_->setEnabled(false);
  }
  if (edit && model_.changed) save_->setEnabled(true);
  editModeCheck_->setEnabled(true);
}

void CFormatComposer::LeaveEditMode() {
  model_.editMode = false;
  editModeCheck_->setChecked(false);
}

CAppDialogs& CFormatComposer::Dialogs() {
  if (!dialogs_) {
    ownDialogs_ = std::make_unique<CAppDialogs>(this);
    dialogs_ = ownDialogs_.get();
  }
  return *dialogs_;
}

void CFormatComposer::ShowFailure(int textId, const std::filesystem::path& path) {
  CPlainString message;
  message.Format(Text(static_cast<TextId>(textId), model_.format.english), kx::TextFromPath(path).c_str());
  Dialogs().ShowMessage(message, kx::Cp1251FromQString(windowTitle()));
}

void CFormatComposer::OnSave() {
  if (!model_.IsTable()) OptionsFromControls();
  if (!model_.Save()) {
    ShowFailure(static_cast<int>(TextId::ComposerSaveFailed), model_.DefinitionPath());
    return;
  }
  LeaveEditMode();
  SetCaption();
  ApplyEnables();
}

void CFormatComposer::OnDelete() {
  const std::filesystem::path path = model_.DefinitionPath();
  if (!model_.Delete()) {
    ShowFailure(static_cast<int>(TextId::ComposerDeleteFailed), path);
    return;
  }
  LeaveEditMode();
  SetCaption();
  ApplyEnables();
}

void CFormatComposer::OnAccept() {
  model_.Accept();
  accept();
}

void CFormatComposer::OnReset() {
  model_.Reset();
  accept();
}

void CFormatComposer::OnColumnClick(int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= model_.shown.size()) return;
  const FieldDef& def = model_.shown[static_cast<std::size_t>(column)];
  CFieldParam dialog(this);
  dialog.kind = def.type;
  dialog.name = def.name;
  dialog.width = def.columnWidth;
  dialog.coordType = model_.format.coordType;
  dialog.engbul = model_.format.english;
  dialog.editMode = model_.editMode;
  dialog.fileKind = model_.format.fileKind;
  dialog.Setup();
  if (Dialogs().RunFieldParam(dialog) != IDOK || !model_.editMode || !dialog.changed) return;
  model_.ChangeColumn(column, dialog.kind, dialog.name);
  FillCells();
  ApplyEnables();
}

void CFormatComposer::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    accept();  // OK with the current defined flag
    return;
  }
  QDialog::keyPressEvent(event);
}

int RunFormatComposer(FieldFormat& format, const std::vector<std::filesystem::path>& files, int& defined,
                      QWidget* parent) {
  CFormatComposer composer(parent);
  composer.Start(format, files, defined);
  if (composer.exec() == QDialog::Accepted) {
    CopyFieldFormat(format, composer.Model().format);
    defined = composer.Model().defined;
  }
  return 0;
}
