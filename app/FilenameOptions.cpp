#include "app/FilenameOptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/AppDialogs.h"
#include "app/DialogLayout.h"
#include "app/DialogText.h"
#include "app/DialogUnits.h"
#include "app/FileChoosers.h"
#include "controls/DialogResult.h"

CFilenameOptions::CFilenameOptions(QWidget* parent) : QDialog(parent) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  const CDialogUnits du(font());

  folderGroup_ = new QGroupBox(this);
  folderGroup_->setObjectName(QStringLiteral("folderGroup"));
  auto* folderLayout = new QVBoxLayout(folderGroup_);
  auto* folderButtons = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    folder_[i] = new QRadioButton(folderGroup_);
    folder_[i]->setObjectName(QStringLiteral("folderRadio%1").arg(i));
    folderButtons->addButton(folder_[i], i);
    folderLayout->addWidget(folder_[i]);
  }

  suffixGroup_ = new QGroupBox(this);
  suffixGroup_->setObjectName(QStringLiteral("suffixGroup"));
  auto* suffixLayout = new QGridLayout(suffixGroup_);
  auto* suffixButtons = new QButtonGroup(this);
  for (int i = 0; i < 2; ++i) {
    suffixRadio_[i] = new QRadioButton(suffixGroup_);
    suffixRadio_[i]->setObjectName(QStringLiteral("suffixRadio%1").arg(i));
    suffixButtons->addButton(suffixRadio_[i], i);
    connect(suffixRadio_[i], &QRadioButton::clicked, this, &CFilenameOptions::OnSuffixRadio);
  }
  suffixEdit_ = new QLineEdit(suffixGroup_);
  suffixEdit_->setObjectName(QStringLiteral("suffixEdit"));
  suffixEdit_->setMinimumWidth(du.X(80));
  suffixLayout->addWidget(suffixRadio_[0], 0, 0, 1, 2);
  suffixLayout->addWidget(suffixRadio_[1], 1, 0);
  suffixLayout->addWidget(suffixEdit_, 1, 1);
  suffixLayout->setColumnStretch(1, 1);

  logGroup_ = new QGroupBox(this);
  logGroup_->setObjectName(QStringLiteral("logGroup"));
  auto* logLayout = new QGridLayout(logGroup_);
  createLog_ = new QCheckBox(logGroup_);
  createLog_->setObjectName(QStringLiteral("createLogCheck"));
  specifyLog_ = new QCheckBox(logGroup_);
  specifyLog_->setObjectName(QStringLiteral("specifyLogCheck"));
  logName_ = new QLineEdit(logGroup_);
  logName_->setObjectName(QStringLiteral("logNameEdit"));
  browse_ = new QPushButton(QStringLiteral("..."), logGroup_);
  browse_->setObjectName(QStringLiteral("browseButton"));
  browse_->setFixedWidth(du.X(20));
  browse_->setAutoDefault(false);
  logLayout->addWidget(createLog_, 0, 0, 1, 2);
  logLayout->addWidget(specifyLog_, 1, 0, 1, 2);
  logLayout->addWidget(logName_, 2, 0);
  logLayout->addWidget(browse_, 2, 1);
  logLayout->setColumnStretch(0, 1);
  connect(createLog_, &QCheckBox::clicked, this, &CFilenameOptions::OnCreateLogClicked);
  connect(specifyLog_, &QCheckBox::clicked, this, &CFilenameOptions::OnSpecifyLogClicked);
  connect(logName_, &QLineEdit::textEdited, this, &CFilenameOptions::OnLogNameEdited);
  connect(browse_, &QPushButton::clicked, this, &CFilenameOptions::OnBrowseLogName);

  ok_ = new QPushButton(this);
  ok_->setObjectName(QStringLiteral("ok"));
  ok_->setDefault(true);
  cancel_ = new QPushButton(this);
  cancel_->setObjectName(QStringLiteral("cancel"));
  for (QPushButton* b : {ok_, cancel_}) SetButtonSize(b, du);
  connect(ok_, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);

  auto* layout = NewDialogColumn(this, du);
  layout->setSpacing(du.Y(6));
  layout->addWidget(folderGroup_);
  layout->addWidget(suffixGroup_);
  layout->addWidget(logGroup_);
  layout->addStretch(1);
  layout->addLayout(buttons);
  setMinimumSize(du.X(323), du.Y(200));
}

void CFilenameOptions::OnInitDialog() {
  setWindowTitle(DlgText(kx::TextId::DlgFnCaption, m_language));
  folderGroup_->setTitle(DlgText(kx::TextId::DlgFnFolderGroup, m_language));
  folder_[0]->setText(DlgText(kx::TextId::DlgFnSourceFolder, m_language));
  folder_[1]->setText(DlgText(kx::TextId::DlgFnOtherFolderSuffix, m_language));
  folder_[2]->setText(DlgText(kx::TextId::DlgFnOtherFolderSame, m_language));
  suffixGroup_->setTitle(DlgText(kx::TextId::DlgFnSuffixGroup, m_language));
  suffixRadio_[0]->setText(DlgText(kx::TextId::DlgFnDefaultSuffix, m_language));
  suffixRadio_[1]->setText(DlgText(kx::TextId::DlgFnUserSuffix, m_language));
  logGroup_->setTitle(DlgText(kx::TextId::DlgFnLogGroup, m_language));
  createLog_->setText(DlgText(kx::TextId::DlgFnCreateLog, m_language));
  specifyLog_->setText(DlgText(kx::TextId::DlgFnSpecifyLog, m_language));
  ok_->setText(DlgText(kx::TextId::Ok, m_language));
  cancel_->setText(DlgText(kx::TextId::Cancel, m_language));

  // The radios from the members, as the exchange of data does it.
  for (int i = 0; i < 3; ++i) folder_[i]->setChecked(i == m_folderMode);
  suffixRadio_[0]->setChecked(m_suffixMode == 0);
  suffixRadio_[1]->setChecked(m_suffixMode == 1);
  suffixEdit_->setText(kx::QStringFromCp1251(m_userSuffix));

  m_editedName = m_logName;
  logName_->setText(kx::QStringFromCp1251(m_editedName));
  createLog_->setChecked(m_createLog != 0);
  specifyLog_->setChecked(m_createLog != 0);
  UpdateLogControls();
  suffixEdit_->setEnabled(!suffixRadio_[0]->isChecked());
}

void CFilenameOptions::UpdateLogControls() {
  FilenameLogState state{m_createLog, m_specifyName, m_logName, m_editedName};
  const FilenameLogControls controls = UpdateFilenameLogControls(state, specifyLog_->isChecked());
  m_specifyName = state.specifyName;
  m_editedName = state.editedName;
  specifyLog_->setEnabled(controls.specifyEnabled);
  specifyLog_->setChecked(controls.specifyChecked);
  logName_->setEnabled(controls.nameEnabled);
  browse_->setEnabled(controls.nameEnabled);
  logName_->setText(kx::QStringFromCp1251(m_editedName));
}

void CFilenameOptions::OnCreateLogClicked() {
  m_createLog = createLog_->isChecked() ? 1 : 0;
  UpdateLogControls();
}

void CFilenameOptions::OnSpecifyLogClicked() { UpdateLogControls(); }

void CFilenameOptions::OnLogNameEdited(const QString& text) {
  m_editedName = TypedLogName(kx::Cp1251FromQString(text));
}

void CFilenameOptions::OnBrowseLogName() {
  CMyFileDialog dlg(false, CPlainString(), m_logName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    CPlainString("All Files (*.*)|*.*||"), this, m_language);
  CAppDialogs boxes(this);
  CAppDialogs& dialogs = m_dialogs ? *m_dialogs : boxes;
  if (dialogs.RunFileDialog(dlg) != IDOK || dlg.m_paths.empty()) return;
  // The log's name is a setting in the program's text.
  m_editedName = TypedLogName(kx::Cp1251FromQString(kx::QStringFromPath(dlg.m_paths.front())));
  logName_->setText(kx::QStringFromCp1251(m_editedName));
}

void CFilenameOptions::OnSuffixRadio() { suffixEdit_->setEnabled(!suffixRadio_[0]->isChecked()); }

bool CFilenameOptions::OnOK() {
  const CPlainString suffix = kx::Cp1251FromQString(suffixEdit_->text());
  if (!SuffixAccepted(suffixRadio_[1]->isChecked(), suffix)) {
    CAppDialogs boxes(this);
    CAppDialogs& dialogs = m_dialogs ? *m_dialogs : boxes;
    dialogs.ShowMessage(CPlainString(kx::Text(kx::TextId::DlgFnEnterSuffix, m_language)), CPlainString("Kartovex"));
    return false;
  }
  m_logName = m_editedName;
  m_folderMode = -1;
  for (int i = 0; i < 3; ++i)
    if (folder_[i]->isChecked()) m_folderMode = i;
  m_suffixMode = suffixRadio_[1]->isChecked() ? 1 : 0;
  m_userSuffix = suffix;
  accept();
  return true;
}

int CFilenameOptions::DoModal() {
  OnInitDialog();
  return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
