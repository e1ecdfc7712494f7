#include "app/KbdInput.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/DialogLayout.h"
#include "app/DialogText.h"
#include "app/DialogUnits.h"
#include "session/SmallDialogs.h"

namespace {

QGroupBox* AxisGroup(QWidget* parent, QLabel* labels[3], QLineEdit* edits[3], bool readOnly, int editWidth) {
  auto* group = new QGroupBox(parent);
  auto* grid = new QGridLayout(group);
  for (int i = 0; i < 3; ++i) {
    labels[i] = new QLabel(group);
    edits[i] = new QLineEdit(group);
    edits[i]->setReadOnly(readOnly);
    edits[i]->setMinimumWidth(editWidth);
    grid->addWidget(labels[i], i, 0);
    grid->addWidget(edits[i], i, 1);
  }
  grid->setColumnStretch(1, 1);
  return group;
}

}  // namespace

CKbdInput::CKbdInput(CKbdInputView* view) : QDialog(nullptr), m_view(view) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setModal(false);
  const CDialogUnits du(font());

  inGroup_ = AxisGroup(this, inLabel_, in_, false, du.X(110));
  inGroup_->setObjectName(QStringLiteral("inputGroup"));
  outGroup_ = AxisGroup(this, outLabel_, out_, true, du.X(110));
  outGroup_->setObjectName(QStringLiteral("outputGroup"));
  static const char* const kNames[3] = {"X", "Y", "H"};
  for (int i = 0; i < 3; ++i) {
    in_[i]->setObjectName(QStringLiteral("input%1").arg(QLatin1String(kNames[i])));
    out_[i]->setObjectName(QStringLiteral("output%1").arg(QLatin1String(kNames[i])));
  }

  sheetLabel_ = new QLabel(this);
  sheetLabel_->setObjectName(QStringLiteral("sheetLabel"));
  sheet_ = new QLineEdit(this);
  sheet_->setObjectName(QStringLiteral("sheetEdit"));
  sheet_->setReadOnly(true);

  transform_ = new QPushButton(this);
  transform_->setObjectName(QStringLiteral("transformButton"));
  ok_ = new QPushButton(this);
  ok_->setObjectName(QStringLiteral("ok"));
  cancel_ = new QPushButton(this);
  cancel_->setObjectName(QStringLiteral("cancel"));
  for (QPushButton* b : {transform_, ok_, cancel_}) {
    SetButtonSize(b, du);
    b->setAutoDefault(false);
  }
  transform_->setDefault(true);
  connect(transform_, &QPushButton::clicked, this, &CKbdInput::OnTransform);
  connect(ok_, &QPushButton::clicked, this, &CKbdInput::OnOK);
  connect(cancel_, &QPushButton::clicked, this, &CKbdInput::OnCancel);

  auto* groups = new QHBoxLayout;
  groups->setSpacing(du.X(7));
  groups->addWidget(inGroup_, 1);
  groups->addWidget(outGroup_, 1);

  auto* sheetRow = new QHBoxLayout;
  sheetRow->addStretch(1);
  sheetRow->addWidget(sheetLabel_);
  sheetRow->addWidget(sheet_);
  sheet_->setMinimumWidth(du.X(110));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(transform_);
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);

  auto* layout = NewDialogColumn(this, du);
  layout->setSpacing(du.Y(6));
  layout->addLayout(groups);
  layout->addLayout(sheetRow);
  layout->addStretch(1);
  layout->addLayout(buttons);
  setMinimumSize(du.X(335), du.Y(140));
}

void CKbdInput::OnInitDialog() {
  setWindowTitle(DlgText(kx::TextId::DlgKbdCaption, m_language));
  inGroup_->setTitle(DlgText(kx::TextId::DlgKbdInputGroup, m_language));
  outGroup_->setTitle(DlgText(kx::TextId::DlgKbdOutputGroup, m_language));
  transform_->setText(DlgText(kx::TextId::DlgKbdTransform, m_language));
  sheetLabel_->setText(DlgText(kx::TextId::DlgKbdNomenclature, m_language));
  ok_->setText(DlgText(kx::TextId::Ok, m_language));
  cancel_->setText(DlgText(kx::TextId::Cancel, m_language));
  const char* labels[3];
  KbdAxisLabels(m_inputType, labels);
  for (int i = 0; i < 3; ++i) inLabel_[i]->setText(QLatin1String(labels[i]));
  KbdAxisLabels(m_outputType, labels);
  for (int i = 0; i < 3; ++i) outLabel_[i]->setText(QLatin1String(labels[i]));

  const CPlainString* inputs[3] = {&m_inputX, &m_inputY, &m_inputH};
  for (int i = 0; i < 3; ++i) {
    const bool kept = !typed_[i].isEmpty() && kx::Cp1251FromField(typed_[i]) == *inputs[i];
    in_[i]->setText(kept ? typed_[i] : kx::QStringFromCp1251(*inputs[i]));
  }
  out_[0]->setText(kx::QStringFromCp1251(m_outputX));
  out_[1]->setText(kx::QStringFromCp1251(m_outputY));
  out_[2]->setText(kx::QStringFromCp1251(m_outputH));
  sheet_->setText(kx::QStringFromCp1251(m_mapSheet));
  in_[0]->setFocus(Qt::OtherFocusReason);
}

void CKbdInput::Create() {
  OnInitDialog();
  exists_ = true;
  show();
  raise();
  activateWindow();
  in_[0]->setFocus(Qt::OtherFocusReason);
}

void CKbdInput::DestroyWindow() {
  exists_ = false;
  hide();
}

void CKbdInput::StoreInput() {
  for (int i = 0; i < 3; ++i) typed_[i] = in_[i]->text();
  // No-break and other spaces around a number are blanks.
  m_inputX = kx::Cp1251FromField(typed_[0]);
  m_inputY = kx::Cp1251FromField(typed_[1]);
  m_inputH = kx::Cp1251FromField(typed_[2]);
}

QString CKbdInput::TypedInput(int i) const { return i >= 0 && i < 3 ? in_[i]->text().trimmed() : QString(); }

void CKbdInput::ShowResult() {
  out_[0]->setText(kx::QStringFromCp1251(m_outputX));
  out_[1]->setText(kx::QStringFromCp1251(m_outputY));
  out_[2]->setText(kx::QStringFromCp1251(m_outputH));
  sheet_->setText(kx::QStringFromCp1251(m_mapSheet));
  activateWindow();
  setFocus(Qt::OtherFocusReason);
}

void CKbdInput::OnTransform() {
  StoreInput();
  if (m_view) m_view->OnKbdTransform(*this);
}

void CKbdInput::OnOK() {
  StoreInput();
  if (m_view)
    m_view->OnKbdClosed(*this);
  else
    DestroyWindow();
}

void CKbdInput::OnCancel() {
  StoreInput();
  if (m_view)
    m_view->OnKbdClosed(*this);
  else
    DestroyWindow();
}

// Escape and the close box count as Cancel.
void CKbdInput::reject() { OnCancel(); }
