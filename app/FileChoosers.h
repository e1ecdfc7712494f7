// The file and folder choosers: the page's open and save dialog with the
// swap check and the DXF TEXT value, the output-folder chooser built on a
// directory dialog, and the folder browser of the grid's folder cells. All
// are Qt's own (not the platform's) file dialogs, so the added controls sit
// in their layout.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QFileDialog>

#include "platform/PlainString.h"

class DialogService;
class QCheckBox;
class QLabel;
class QLineEdit;

// Options of the file dialogs, with the values of the platform's names.
enum FileDialogFlag : unsigned {
  OFN_OVERWRITEPROMPT = 0x2,  // a save dialog asks before replacing a file
  OFN_HIDEREADONLY = 0x4,
  OFN_ALLOWMULTISELECT = 0x200,
  OFN_PATHMUSTEXIST = 0x800,
  OFN_FILEMUSTEXIST = 0x1000,
};

class CMyFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  // `filter` is a text of "description|pattern|" pairs ended by "|";
  // `language` 1 English, otherwise Bulgarian.
  CMyFileDialog(bool open, const CPlainString& defaultExtension, const CPlainString& fileName, unsigned flags,
                const CPlainString& filter, QWidget* parent, int language);

  // Opens the dialog and waits: IDOK or IDCANCEL. On OK m_paths holds the
  // chosen paths and FilterIndex() the selected filter.
  int DoModal();

  // The 1-based position of the selected filter; settable before opening.
  int FilterIndex() const;
  void SetFilterIndex(int index);

  // Starts in the folder of `path` with its name selected (a name with any
  // letters, unlike the code-page file name of the constructor).
  void SetStartFile(const QString& path);

  // Shows the added controls from the members (DoModal calls it).
  void OnInitDialog();
  // A filter was chosen (1-based position).
  void OnFilterChange(int index);

  QCheckBox* SwapCheck() const { return swap_; }
  QLabel* DxfLabel() const { return dxfLabel_; }
  QLineEdit* DxfEdit() const { return dxfEdit_; }
  // Says which typed names were not found.
  QLabel* MessageLabel() const { return message_; }

  int m_swap = 0;                  // in and out: 1 swap easting and northing
  int m_showSwap = 0;              // in: the swap check is shown at opening
  unsigned char m_dxfAllowed = 0;  // in: the DXF TEXT controls may appear
  unsigned char m_dxfActive = 0;   // in and out: they are shown (the DXF filter is selected)
  double m_dxfValue = 0;           // in and out: the DXF TEXT value
  CPlainString m_filter;           // the filter text the dialog was built with
  int m_language = 1;
  std::vector<std::filesystem::path> m_paths;  // out: the chosen paths, whole

 public slots:
  // Stores the swap check; on OK also the DXF TEXT value and the paths.
  void done(int result) override;
  // The name field counts as typed, in a multi-selection open dialog: each
  // name of a typed or pasted list is a chosen file (Qt's own list
  // selection follows the typing only in part); a name that is no file is
  // said and the dialog stays; one folder is entered.
  void accept() override;

 private:
  QCheckBox* swap_;
  QLabel* dxfLabel_;
  QLineEdit* dxfEdit_;
  QLabel* message_;
  QStringList nameFilters_;
  int filterIndex_ = 1;
  std::vector<std::filesystem::path> typedPaths_;  // the files the name field named
};

class CNewFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  CNewFileDialog(bool open, const CPlainString& defaultExtension, const CPlainString& fileName, unsigned flags,
                 const CPlainString& filter, QWidget* parent, int language);

  // Opens the dialog and waits: IDOK with m_chosenFolder set, or IDCANCEL
  // (also when the dialog's path gives no folder).
  int DoModal();
  // As CMyFileDialog::SetStartFile.
  void SetStartFile(const QString& path);
  // OK on the dialog's current path: true with m_chosenFolder set; false
  // with m_refusal saying why (empty for a path that gives no folder).
  bool OnOK(const std::filesystem::path& currentPath);
  // The dialog's own OK: the typed name resolves to a folder: an existing
  // folder is itself, a file gives its folder, a new name is a folder made
  // after m_dialogs says Yes. A refusal is said in the dialog's language,
  // naming the folder, and the dialog stays.
  void accept() override;
  // The path of the name field: a relative name joined to the shown folder,
  // the shown folder when the field is empty.
  QString TypedPath() const;
  QLabel* MessageLabel() const { return message_; }

  std::filesystem::path m_chosenFolder;  // the result
  std::string m_refusal;                 // why the last OK chose nothing (UTF-8)
  std::filesystem::path m_currentPath;
  DialogService* m_dialogs = nullptr;  // asks before a folder is made; null answers No
  bool m_open = true;
  bool m_okPressed = false;

 private:
  QLabel* message_ = nullptr;
  QString typed_;  // the name field's text as the user last typed it
  int language_ = 1;
};

class CGetFolderDlg {
 public:
  CGetFolderDlg() = default;

  // Shows the browser started at `folder`; a chosen folder with a path
  // replaces it (true), a cancel leaves it (false).
  bool BrowseForFolder(CPlainString& folder, QWidget* owner);

  // The browser as BrowseForFolder shows it: title, start folder, folders
  // only, no new-folder button, a status line with the selected path.
  std::unique_ptr<QFileDialog> CreateBrowser(QWidget* owner) const;
  // The choice applied to `folder`: a non-empty path replaces it.
  static bool ApplyChoice(CPlainString& folder, const CPlainString& chosen);

  int m_language = 0;  // 1 English, otherwise Bulgarian

  // The start folder of the browser, shared by every instance.
  static CPlainString& StartFolder();
};
