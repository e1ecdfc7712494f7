// The questions and messages of the runs as the application's message boxes.
#pragma once

#include "session/UserPrompts.h"

class QWidget;

class CMessageBoxPrompts : public CUserPrompts {
 public:
  explicit CMessageBoxPrompts(QWidget* owner = nullptr) : owner_(owner) {}

  // Yes and No buttons with the question icon.
  bool AskYesNo(const CPlainString& question, const CPlainString& caption) override;
  // An OK button with the information icon.
  void ShowMessage(const CPlainString& text, const CPlainString& caption) override;

 private:
  QWidget* owner_;
};
