// The questions and messages of a run. The application answers them with
// message boxes; tests answer them from a script. Without an implementation
// every question is answered No and messages are dropped.
#pragma once

#include "platform/PlainString.h"

class CUserPrompts {
 public:
  virtual ~CUserPrompts() = default;

  // A Yes/No question with the question icon; true for Yes.
  virtual bool AskYesNo(const CPlainString& question, const CPlainString& caption) = 0;
  // A message with an OK button.
  virtual void ShowMessage(const CPlainString& text, const CPlainString& caption) = 0;
};
