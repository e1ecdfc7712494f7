#include "controls/AttentionDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <string>

#include "platform/Cp1251.h"
#include "platform/Texts.h"

namespace {

QString FromCp1251(const char* text) {
  const std::string utf8 = kx::Cp1251ToUtf8(text);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QLabel* WarningIcon(QWidget* parent) {
  auto* label = new QLabel(parent);
  const int size = parent->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, parent);
  label->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, parent).pixmap(size, size));
  label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  return label;
}

}  // namespace

CAttentionDlg::CAttentionDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Attention"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  message_ = new QLabel(this);
  message_->setTextFormat(Qt::PlainText);
  message_->setAlignment(Qt::AlignCenter);
  message_->setWordWrap(true);
  message_->setMinimumWidth(250);

  // No comes first: it is the default button and takes the focus.
  no_ = new QPushButton(QStringLiteral("No"), this);
  yes_ = new QPushButton(QStringLiteral("Yes"), this);
  no_->setDefault(true);
  setTabOrder(no_, yes_);
  connect(yes_, &QPushButton::clicked, this, &QDialog::accept);
  connect(no_, &QPushButton::clicked, this, &QDialog::reject);

  auto* top = new QHBoxLayout;
  top->addWidget(WarningIcon(this));
  top->addWidget(message_, 1);
  top->addWidget(WarningIcon(this));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(yes_);
  buttons->addSpacing(24);
  buttons->addWidget(no_);
  buttons->addStretch(1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void CAttentionDlg::OnInitDialog() {
  message_->setText(m_questionText.isEmpty() ? FromCp1251(m_question.c_str()) : m_questionText);
  const int english = m_language != 0 ? 1 : 0;
  setWindowTitle(FromCp1251(kx::Text(kx::TextId::AttentionCaption, english)));
  yes_->setText(FromCp1251(kx::Text(kx::TextId::Yes, english)));
  no_->setText(FromCp1251(kx::Text(kx::TextId::No, english)));
  no_->setFocus(Qt::OtherFocusReason);
}

int CAttentionDlg::DoModal() {
  OnInitDialog();
  return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
