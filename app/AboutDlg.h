// The About box: the logo of the language, the program's name and version,
// the build, a short description of what the program does and the
// distributor's line (empty).
#pragma once

#include <QDialog>

#include "engine/PlainString.h"

class QLabel;
class QPushButton;

class CAboutZarinDlg : public QDialog {
  Q_OBJECT

 public:
  // `language` 1 English, otherwise Bulgarian.
  explicit CAboutZarinDlg(QWidget* parent = nullptr, int language = 1);

  // Fills the texts and the logo, then waits for OK: IDOK.
  int DoModal();
  void OnInitDialog();

  QLabel* VersionLabel() const { return version_; }
  QLabel* LineLabel() const { return line_; }
  QLabel* DescriptionLabel() const { return description_; }
  QLabel* DistributorLabel() const { return distributor_; }
  QLabel* LogoLabel() const { return logo_; }
  QPushButton* OkButton() const { return ok_; }

  int m_language = 1;

 private:
  QPushButton* ok_;
  QLabel* version_;      // 1432
  QLabel* line_;         // 1434
  QLabel* description_;  // 1436
  QLabel* distributor_;  // 1437
  QLabel* logo_;
};
