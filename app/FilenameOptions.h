// The file-name options: where the outputs of several files go, their
// suffix, and the program's log file.
#pragma once

#include <QDialog>

#include "platform/PlainString.h"
#include "session/SmallDialogs.h"

class CAppDialogs;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CFilenameOptions : public QDialog {
  Q_OBJECT

 public:
  explicit CFilenameOptions(QWidget* parent = nullptr);

  // Shows the members (DoModal calls it).
  void OnInitDialog();
  // Runs the dialog: IDOK with the members updated, or IDCANCEL.
  int DoModal();

  void OnCreateLogClicked();
  void OnSpecifyLogClicked();
  void OnLogNameEdited(const QString& text);
  void OnBrowseLogName();
  void OnSuffixRadio();
  // OK: refuses an empty user suffix; true when the dialog closed.
  bool OnOK();

  QRadioButton* FolderRadio(int i) const { return folder_[i]; }
  QRadioButton* SuffixRadio(int i) const { return suffixRadio_[i]; }
  QLineEdit* SuffixEdit() const { return suffixEdit_; }
  QCheckBox* CreateLogCheck() const { return createLog_; }
  QCheckBox* SpecifyLogCheck() const { return specifyLog_; }
  QLineEdit* LogNameEdit() const { return logName_; }
  QPushButton* BrowseButton() const { return browse_; }
  QPushButton* OkButton() const { return ok_; }
  QPushButton* CancelButton() const { return cancel_; }

  int m_language = 1;     // 1 English
  int m_folderMode = -1;  // radio 0 to 2
  int m_suffixMode = 0;   // 0 the default suffix "_tr", 1 the user's
  CPlainString m_userSuffix;
  int m_createLog = 0;
  int m_specifyName = 0;
  CPlainString m_logName;            // in and out; empty means no log
  CPlainString m_editedName;         // the name the log edit shows
  CAppDialogs* m_dialogs = nullptr;  // the log chooser and the refusal's message; its own without

 private:
  void UpdateLogControls();

  QGroupBox* folderGroup_;
  QGroupBox* suffixGroup_;
  QGroupBox* logGroup_;
  QRadioButton* folder_[3];
  QRadioButton* suffixRadio_[2];
  QLineEdit* suffixEdit_;
  QCheckBox* createLog_;
  QCheckBox* specifyLog_;
  QLineEdit* logName_;
  QPushButton* browse_;
  QPushButton* ok_;
  QPushButton* cancel_;
};
