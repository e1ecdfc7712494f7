#include "app/MessageBoxPrompts.h"

#include <QMessageBox>

#include "controls/QtText.h"

bool CMessageBoxPrompts::AskYesNo(const CPlainString& question, const CPlainString& caption) {
  QMessageBox box(QMessageBox::Question, kx::QStringFromCp1251(caption), kx::QStringFromCp1251(question),
                  QMessageBox::Yes | QMessageBox::No, owner_);
  return box.exec() == QMessageBox::Yes;
}

void CMessageBoxPrompts::ShowMessage(const CPlainString& text, const CPlainString& caption) {
  QMessageBox box(QMessageBox::Information, kx::QStringFromCp1251(caption), kx::QStringFromCp1251(text),
                  QMessageBox::Ok, owner_);
  box.exec();
}
