// The window's dialog service: the session's questions and messages as
// message boxes, the choosers and the program's dialogs, and the desktop
// opener. The application holds one and hands it to the view, the page and
// the dialogs they open; tests hand them a scripted fake instead
// (tests/app/FakeDialogs.h) that answers without a modal loop.
//
// The high-level choosers (ChooseInputFiles, ChooseGeoidFile, ...) fill and
// run the program's dialogs through the modal runs below (RunFileDialog, ...),
// so a fake may script either level.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <QMessageBox>
#include <QString>

#include "controls/CellDialogs.h"
#include "controls/WinDefs.h"
#include "platform/PlainString.h"
#include "session/DialogService.h"

class QMessageBox;
class QObject;
class QWidget;
class CAboutZarinDlg;
class CFieldParam;
class CFilenameOptions;
class CGetFolderDlg;
class CKbdInput;
class CMyFileDialog;
class CNewFileDialog;
class CNomenklature;
class COptions;
struct FieldFormat;
struct InputFilesRequest;
struct OutputFileRequest;
struct TransformSettings;

// A message box that fits the screen whatever its text: a text of many
// lines or characters (a long typed or pasted text, a list of many rows)
// shows its beginning with "…" and the whole under the box's details.
std::unique_ptr<QMessageBox> NewMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                                           QMessageBox::StandardButtons buttons, QWidget* parent);

// The message box of a Yes/No question, with the question icon, not yet
// shown: Yes and No in Qt's texts of the language, No answering Escape.
std::unique_ptr<QMessageBox> NewQuestionBox(QWidget* owner, const QString& caption, const QString& question);

class CAppDialogs : public DialogService, public CellDialogs {
 public:
  // Message boxes go to `owner`, or to the open modal dialog without one.
  explicit CAppDialogs(QWidget* owner = nullptr) : owner_(owner) {}

  // Message boxes: Yes and No with the question icon; OK with the information icon.
  bool AskYesNo(const CPlainString& question, const CPlainString& caption) override;
  bool AskYesNoUtf8(const std::string& question, const CPlainString& caption) override;
  void ShowMessage(const CPlainString& text, const CPlainString& caption) override;
  void ShowMessageUtf8(const std::string& text, const CPlainString& caption) override;

  // Modal runs: IDOK or IDCANCEL (QDialog's result for the options), the
  // dialog's members holding the answers.
  virtual int RunFileDialog(CMyFileDialog& dlg);
  virtual int RunNewFileDialog(CNewFileDialog& dlg);
  virtual int RunAbout(CAboutZarinDlg& dlg);
  virtual int RunNomenklature(CNomenklature& dlg);
  virtual int RunFilenameOptions(CFilenameOptions& dlg);
  virtual int RunFieldParam(CFieldParam& dlg);
  virtual int RunOptions(COptions& dlg);
  // The folder browser: true when `folder` was replaced by the choice.
  virtual bool BrowseForFolder(CGetFolderDlg& dlg, CPlainString& folder, QWidget* owner);
  // The modeless keyboard entry: creates (shows) its window.
  virtual void ShowKbdInput(CKbdInput& dlg);

  // The options dialog on the settings: true when they were accepted and written.
  virtual bool ChooseSettings(TransformSettings& settings);
  // The multi-selection open dialog of "Browse...": true with paths chosen.
  virtual bool ChooseInputFiles(QWidget* owner, InputFilesRequest& request);
  // The output folder: true with `folder` set when the user chose one.
  virtual bool ChooseOutputFolder(QWidget* owner, QString& folder, int english);
  // The save dialog of "Output file...".
  virtual bool ChooseOutputFile(QWidget* owner, OutputFileRequest& request);
  // The geoid file of the options: empty when cancelled.
  virtual QString ChooseGeoidFile(QWidget* owner, const QString& current, int english);
  // The grids' folder cells: the chosen folder, or `start` when cancelled.
  CPlainString ChooseFolder(QWidget* owner, const CPlainString& start, int language) override;
  // The grids' colour cells: true on OK with the chosen colour.
  bool ChooseColor(QWidget* owner, COLORREF initial, COLORREF* chosen) override;
  // The Yes/No question of the attention box; true for Yes.
  virtual bool AskAttention(QWidget* owner, const CPlainString& question, int english);
  // The same, and a message, for texts that quote file names or what the
  // user typed: shown whole, with letters the code page lacks.
  virtual bool AskAttentionText(QWidget* owner, const QString& question, int english);
  virtual void ShowMessageText(const QString& text, const QString& caption);
  // The field-format composer on a copy of the defined format with one
  // file; `useDefined` is its result flag.
  virtual void RunComposer(QWidget* owner, FieldFormat& format, int* useDefined, const std::filesystem::path& file);

  // The desktop opener on a file, started detached: nothing waits for it and
  // it may outlive the program. `failed` runs on the user-interface thread,
  // while `context` lives, when no program opened the file: at once without
  // an opener, or when the opener ends with an error.
  virtual void OpenFile(QObject* context, const QString& path, const std::function<void()>& failed);

 private:
  QWidget* owner_;
};
