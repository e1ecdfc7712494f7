#include "app/DialogHooks.h"

#include "app/AboutDlg.h"
#include "app/FileChoosers.h"
#include "app/FilenameOptions.h"
#include "app/KbdInput.h"
#include "app/Nomenklature.h"

namespace {
CDialogHooks g_realHooks;
CDialogHooks* g_hooks = &g_realHooks;
}  // namespace

int CDialogHooks::RunFileDialog(CMyFileDialog& dlg) { return dlg.DoModal(); }
int CDialogHooks::RunNewFileDialog(CNewFileDialog& dlg) { return dlg.DoModal(); }
int CDialogHooks::RunAbout(CAboutZarinDlg& dlg) { return dlg.DoModal(); }
int CDialogHooks::RunNomenklature(CNomenklature& dlg) { return dlg.DoModal(); }
int CDialogHooks::RunFilenameOptions(CFilenameOptions& dlg) { return dlg.DoModal(); }
bool CDialogHooks::BrowseForFolder(CGetFolderDlg& dlg, CPlainString& folder, QWidget* owner) {
  return dlg.BrowseForFolder(folder, owner);
}
void CDialogHooks::ShowKbdInput(CKbdInput& dlg) { dlg.Create(); }

CDialogHooks& DialogHooks() { return *g_hooks; }
void SetDialogHooks(CDialogHooks* hooks) { g_hooks = hooks ? hooks : &g_realHooks; }

CPlainString ChooseFolder(QWidget* owner, const CPlainString& start, int language) {
  CGetFolderDlg dlg;
  dlg.m_language = language;
  CPlainString folder = start;
  DialogHooks().BrowseForFolder(dlg, folder, owner);
  return folder;
}
