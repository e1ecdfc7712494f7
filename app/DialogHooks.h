// Every dialog the page and the view open runs through these hooks, so that
// their tests replace the modal loops with scripted answers. The default
// hooks run the real dialogs.
#pragma once

#include "engine/PlainString.h"

class QWidget;
class CMyFileDialog;
class CNewFileDialog;
class CGetFolderDlg;
class CAboutZarinDlg;
class CNomenklature;
class CFilenameOptions;
class CKbdInput;

class CDialogHooks {
 public:
  virtual ~CDialogHooks() = default;

  // Modal runs: IDOK or IDCANCEL, the dialog's members holding the answers.
  virtual int RunFileDialog(CMyFileDialog& dlg);
  virtual int RunNewFileDialog(CNewFileDialog& dlg);
  virtual int RunAbout(CAboutZarinDlg& dlg);
  virtual int RunNomenklature(CNomenklature& dlg);
  virtual int RunFilenameOptions(CFilenameOptions& dlg);
  // The folder browser: true when `folder` was replaced by the choice.
  virtual bool BrowseForFolder(CGetFolderDlg& dlg, CPlainString& folder, QWidget* owner);
  // The modeless keyboard entry: creates (shows) its window.
  virtual void ShowKbdInput(CKbdInput& dlg);
};

// The hooks in force.
CDialogHooks& DialogHooks();
// Puts `hooks` in force (not owned); nullptr puts the real dialogs back.
void SetDialogHooks(CDialogHooks* hooks);

// Puts hooks in force for a scope (tests).
class CScopedDialogHooks {
 public:
  explicit CScopedDialogHooks(CDialogHooks* hooks) { SetDialogHooks(hooks); }
  ~CScopedDialogHooks() { SetDialogHooks(nullptr); }
  CScopedDialogHooks(const CScopedDialogHooks&) = delete;
  CScopedDialogHooks& operator=(const CScopedDialogHooks&) = delete;
};

// The folder chooser of the grid's folder cells: the chosen folder, or
// `start` when the user cancels. Runs through the hooks.
CPlainString ChooseFolder(QWidget* owner, const CPlainString& start, int language);
