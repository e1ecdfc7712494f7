#include "app/AboutDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/DialogLayout.h"
#include "app/DialogText.h"
#include "app/DialogUnits.h"
#include "app/Logo.h"
#include "app/MainFrame.h"
#include "controls/DialogResult.h"

CAboutZarinDlg::CAboutZarinDlg(QWidget* parent, int language) : QDialog(parent), m_language(language) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  const CDialogUnits du(font());

  logo_ = new QLabel(this);
  logo_->setObjectName(QStringLiteral("logo"));
  version_ = new QLabel(this);
  version_->setObjectName(QStringLiteral("version"));
  line_ = new QLabel(this);
  line_->setObjectName(QStringLiteral("versionLine"));
  description_ = new QLabel(this);
  description_->setObjectName(QStringLiteral("description"));
  distributor_ = new QLabel(this);
  distributor_->setObjectName(QStringLiteral("distributor"));
  for (QLabel* label : {version_, line_, description_, distributor_}) label->setTextFormat(Qt::PlainText);
  version_->setAlignment(Qt::AlignHCenter);
  line_->setAlignment(Qt::AlignHCenter);
  QFont bold = version_->font();
  bold.setBold(true);
  version_->setFont(bold);
  description_->setWordWrap(true);
  description_->setMinimumWidth(du.X(190));
  ok_ = new QPushButton(this);
  ok_->setObjectName(QStringLiteral("ok"));
  ok_->setDefault(true);
  SetButtonSize(ok_, du);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(du.Y(5));
  texts->addWidget(version_);
  texts->addWidget(line_);
  texts->addSpacing(du.Y(8));
  texts->addWidget(description_);
  texts->addWidget(distributor_);
  texts->addStretch(1);

  auto* top = new QHBoxLayout;
  top->setSpacing(du.X(10));
  top->addWidget(logo_, 0, Qt::AlignTop);
  top->addLayout(texts, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);

  auto* layout = NewDialogColumn(this, du);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);
  setMinimumSize(du.X(330), du.Y(160));
}

void CAboutZarinDlg::OnInitDialog() {
  setWindowTitle(DlgText(kx::TextId::DlgAboutCaption, m_language));
  CPlainString version;
  version.Format(kx::Text(kx::TextId::DlgAboutVersion, m_language), kx::Text(kx::TextId::AppCaption, m_language),
                 ProgramVersion(0).c_str());
  version_->setText(kx::QStringFromCp1251(version));
  CPlainString build;
  build.Format(kx::Text(kx::TextId::DlgAboutBuild, m_language), ProgramVersion(1).c_str());
  line_->setText(kx::QStringFromCp1251(build));
  description_->setText(DlgText(kx::TextId::DlgAboutDescription, m_language));
  distributor_->setText(QString());
  const CDialogUnits du(font());
  logo_->setPixmap(DrawProgramLogo(m_language, du.X(100)));
  ok_->setText(DlgText(kx::TextId::Ok, m_language));
}

int CAboutZarinDlg::DoModal() {
  OnInitDialog();
  exec();
  return IDOK;
}
