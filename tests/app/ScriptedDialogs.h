// The scripted dialog service of the application's tests: nothing opens and
// no modal loop runs. Questions and messages are recorded; questions are
// answered from `answers` first, then with `yes`. Every other dialog is
// answered by its function when the test sets one; without, the choosers
// fill the program's dialogs as the window does and their modal runs cancel,
// the keyboard entry shows, and the desktop opener opens every file.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QString>

#include "app/AppDialogs.h"
#include "app/KbdInput.h"
#include "controls/DialogResult.h"
#include "controls/QtText.h"
#include "platform/Cp1251.h"

namespace kxtest {

class ScriptedDialogs : public CAppDialogs {
 public:
  bool AskYesNo(const CPlainString& q, const CPlainString& caption) override {
    return Answer(kx::Cp1251ToUtf8(q.View()), caption);
  }
  bool AskYesNoUtf8(const std::string& q, const CPlainString& caption) override { return Answer(q, caption); }
  bool Answer(const std::string& q, const CPlainString& caption) {
    questions.push_back(q);
    questionCaptions.push_back(kx::Cp1251ToUtf8(caption.View()));
    if (!answers.empty()) {
      const bool answer = answers.front();
      answers.pop_front();
      return answer;
    }
    return yes;
  }
  void ShowMessage(const CPlainString& text, const CPlainString& caption) override {
    messages.push_back(kx::Cp1251ToUtf8(text.View()));
    captions.push_back(kx::Cp1251ToUtf8(caption.View()));
  }

  int RunFileDialog(CMyFileDialog& dlg) override { return runFileDialog ? runFileDialog(dlg) : IDCANCEL; }
  int RunNewFileDialog(CNewFileDialog& dlg) override { return runNewFileDialog ? runNewFileDialog(dlg) : IDCANCEL; }
  int RunAbout(CAboutZarinDlg& dlg) override { return runAbout ? runAbout(dlg) : IDCANCEL; }
  int RunNomenklature(CNomenklature& dlg) override { return runNomenklature ? runNomenklature(dlg) : IDCANCEL; }
  int RunFilenameOptions(CFilenameOptions& dlg) override {
    return runFilenameOptions ? runFilenameOptions(dlg) : IDCANCEL;
  }
  int RunFieldParam(CFieldParam& dlg) override { return runFieldParam ? runFieldParam(dlg) : IDCANCEL; }
  int RunOptions(COptions& dlg) override { return runOptions ? runOptions(dlg) : 0; }  // QDialog::Rejected
  bool BrowseForFolder(CGetFolderDlg& dlg, CPlainString& folder, QWidget* owner) override {
    return browseForFolder && browseForFolder(dlg, folder, owner);
  }
  void ShowKbdInput(CKbdInput& dlg) override {
    if (showKbdInput)
      showKbdInput(dlg);
    else
      dlg.Create();
  }

  bool ChooseSettings(TransformSettings& settings) override {
    return chooseSettings ? chooseSettings(settings) : CAppDialogs::ChooseSettings(settings);
  }
  bool ChooseInputFiles(QWidget* owner, InputFilesRequest& request) override {
    return chooseInputFiles ? chooseInputFiles(owner, request) : CAppDialogs::ChooseInputFiles(owner, request);
  }
  bool ChooseOutputFolder(QWidget* owner, QString& folder, int english) override {
    return chooseOutputFolder ? chooseOutputFolder(owner, folder, english)
                              : CAppDialogs::ChooseOutputFolder(owner, folder, english);
  }
  bool ChooseOutputFile(QWidget* owner, OutputFileRequest& request) override {
    return chooseOutputFile ? chooseOutputFile(owner, request) : CAppDialogs::ChooseOutputFile(owner, request);
  }
  QString ChooseGeoidFile(QWidget* owner, const QString& current, int english) override {
    return chooseGeoidFile ? chooseGeoidFile(owner, current, english)
                           : CAppDialogs::ChooseGeoidFile(owner, current, english);
  }
  bool ChooseColor(QWidget* owner, COLORREF initial, COLORREF* chosen) override {
    return chooseColor && chooseColor(owner, initial, chosen);
  }
  bool AskAttention(QWidget* owner, const CPlainString& question, int english) override {
    return askAttention && askAttention(owner, question, english);
  }
  // Whole texts are recorded whole; the scripts hear them in the code page.
  bool AskAttentionText(QWidget* owner, const QString& question, int english) override {
    attentionTexts.push_back(question.toStdString());
    return AskAttention(owner, kx::Cp1251FromQString(question), english);
  }
  void ShowMessageText(const QString& text, const QString& caption) override {
    messages.push_back(text.toStdString());
    captions.push_back(caption.toStdString());
  }
  void RunComposer(QWidget* owner, FieldFormat& format, int* useDefined, const std::filesystem::path& file) override {
    if (runComposer) runComposer(owner, format, useDefined, file);
  }
  // The opener opens every file unless `openFile` says it failed; with
  // `realOpener` the desktop's opener runs.
  void OpenFile(QObject* context, const QString& path, const std::function<void()>& failed) override {
    opened.push_back(path.toStdString());
    if (realOpener)
      CAppDialogs::OpenFile(context, path, failed);
    else if (openFile && !openFile(path) && failed)
      failed();
  }

  // What was asked and shown, in UTF-8.
  std::vector<std::string> questions, questionCaptions, messages, captions, attentionTexts, opened;
  std::deque<bool> answers;
  bool yes = false;

  std::function<int(CMyFileDialog&)> runFileDialog;
  std::function<int(CNewFileDialog&)> runNewFileDialog;
  std::function<int(CAboutZarinDlg&)> runAbout;
  std::function<int(CNomenklature&)> runNomenklature;
  std::function<int(CFilenameOptions&)> runFilenameOptions;
  std::function<int(CFieldParam&)> runFieldParam;
  std::function<int(COptions&)> runOptions;
  std::function<bool(CGetFolderDlg&, CPlainString& folder, QWidget* owner)> browseForFolder;
  std::function<void(CKbdInput&)> showKbdInput;
  std::function<bool(TransformSettings&)> chooseSettings;
  std::function<bool(QWidget*, InputFilesRequest&)> chooseInputFiles;
  std::function<bool(QWidget*, QString& folder, int english)> chooseOutputFolder;
  std::function<bool(QWidget*, OutputFileRequest&)> chooseOutputFile;
  std::function<QString(QWidget*, const QString& current, int english)> chooseGeoidFile;
  std::function<bool(QWidget*, COLORREF initial, COLORREF* chosen)> chooseColor;
  std::function<bool(QWidget*, const CPlainString& question, int english)> askAttention;
  std::function<void(QWidget*, FieldFormat&, int* useDefined, const std::filesystem::path& file)> runComposer;
  std::function<bool(const QString& path)> openFile;
  bool realOpener = false;
};

}  // namespace kxtest
