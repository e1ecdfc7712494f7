// The one seam for dialogs. The window implements it with real dialogs and
// tests replace it with a scripted fake that answers without a modal loop.
//
// The layers split it: this part holds what the session itself asks (a
// question, a message) in plain types; the application's CAppDialogs
// (app/AppDialogs.h) extends it with the choosers, the program's dialogs and
// the desktop opener, which need Qt, and with the grids' two cell dialogs
// (controls/CellDialogs.h), which the page hands its grids. Without a service
// every question is answered No and messages are dropped.
#pragma once

#include <string>

#include "platform/Cp1251.h"
#include "platform/PlainString.h"

class DialogService {
 public:
  virtual ~DialogService() = default;

  // A Yes/No question with the question icon; true for Yes.
  virtual bool AskYesNo(const CPlainString& question, const CPlainString& caption) = 0;
  // The same for a UTF-8 question that names files, to be shown whole; a
  // service without it asks it in the code page.
  virtual bool AskYesNoUtf8(const std::string& question, const CPlainString& caption) {
    return AskYesNo(CPlainString(kx::Utf8ToCp1251(question)), caption);
  }
  // A message with an OK button.
  virtual void ShowMessage(const CPlainString& text, const CPlainString& caption) = 0;
  // The same for a UTF-8 text that names files or quotes what the user
  // typed, to be shown whole; a service without it shows it in the code page.
  virtual void ShowMessageUtf8(const std::string& text, const CPlainString& caption) {
    ShowMessage(CPlainString(kx::Utf8ToCp1251(text)), caption);
  }
};
