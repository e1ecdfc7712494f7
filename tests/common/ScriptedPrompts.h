// A dialog service that answers every question alike and records, in UTF-8,
// what it was asked (with the questions' captions) and shown.
#pragma once

#include <string>
#include <vector>

#include "platform/Cp1251.h"
#include "platform/PlainString.h"
#include "session/DialogService.h"

namespace kxtest {

class ScriptedPrompts : public DialogService {
 public:
  bool AskYesNo(const CPlainString& question, const CPlainString& caption) override {
    return AskYesNoUtf8(kx::Cp1251ToUtf8(question.View()), caption);
  }
  bool AskYesNoUtf8(const std::string& question, const CPlainString& caption) override {
    asked.push_back(question);
    captions.push_back(kx::Cp1251ToUtf8(caption.View()));
    return answerYes;
  }
  void ShowMessage(const CPlainString& text, const CPlainString&) override {
    shown.push_back(kx::Cp1251ToUtf8(text.View()));
  }
  void ShowMessageUtf8(const std::string& text, const CPlainString&) override { shown.push_back(text); }

  bool answerYes = false;
  std::vector<std::string> asked, captions, shown;
};

}  // namespace kxtest
