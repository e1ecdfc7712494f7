// The bilingual Yes/No question: Yes answers IDOK, No, Escape and the close
// box answer IDCANCEL. No is the default button and has the focus first.
#pragma once

#include <QDialog>
#include <QString>

#include "controls/DialogResult.h"
#include "platform/PlainString.h"

class QLabel;
class QPushButton;

class CAttentionDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAttentionDlg(QWidget* parent = nullptr);

  // Shows the question and waits for the answer: IDOK or IDCANCEL.
  int DoModal();

  // Puts the question and the texts of the language into the dialog; DoModal
  // calls it.
  void OnInitDialog();

  QPushButton* YesButton() const { return yes_; }
  QPushButton* NoButton() const { return no_; }
  QLabel* MessageLabel() const { return message_; }

  int m_language = 0;  // 0 Bulgarian, otherwise English
  CPlainString m_question;
  // Shown instead of m_question when set: a question that quotes a file name
  // with letters the code page lacks.
  QString m_questionText;

 private:
  QPushButton* yes_;
  QPushButton* no_;
  QLabel* message_;
};
