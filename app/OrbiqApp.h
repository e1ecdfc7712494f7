// The application object: owns the engine and every persisted setting for
// the whole run (through COrbiqAppState), finds the work folder, reads and
// writes the settings file, keeps the program log and shows the main frame.
//
// main() owns the QApplication and calls InitInstance(), then the event
// loop, then ExitInstance(). TheApp() is the running application object.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStringList>
#include <QTranslator>

#include "app/AppDialogs.h"
#include "platform/Texts.h"
#include "session/AppState.h"

class CMainFrame;
class COrbiqView;
namespace kx {
class Platform;
}

class COrbiqApp : public COrbiqAppState {
 public:
  // The application's product word in program logs.
  static constexpr const char* kProductWord = "Kartovex";
  // The caption of the framework's own message boxes.

  explicit COrbiqApp(kx::Platform& platform);
  virtual ~COrbiqApp();
  COrbiqApp(const COrbiqApp&) = delete;
  COrbiqApp& operator=(const COrbiqApp&) = delete;

  // Start-up. `arguments` are the command line's arguments after the
  // program name, without the ones Qt took. False ends the process (the
  // caller still runs ExitInstance).
  virtual bool InitInstance(const QStringList& arguments = {});
  // Shutdown: writes the settings file, ends the program log, releases the
  // engine and the menus. The exit code.
  virtual int ExitInstance();

  // A message box with an OK button, captioned in the current language.
  void ShowMessage(const CPlainString& text);
  // Builds the run-time menus of the current language; always 1.
  virtual int RebuildMenus();
  // Writes the settings file; 1 written, 0 not.
  int WriteSettingsFile();

  // The application's commands (menus and the main window's dispatcher):
  // true when the command was taken.
  virtual bool OnCommand(int id);
  // The language choice: 1 English, 0 Bulgarian. Menus, title and view
  // follow; choosing the active language keeps it.
  void ChooseLanguage(int english);
  // "Previous transformation": inverts the check and rebuilds the menus.
  void OnPreviousTransformation();
  // The manual of the language: its .chm through the desktop, else its
  // HTML page, nothing waiting for the opener; when neither opens, a
  // message names the file to open.
  void OnHelp();
  // The About box, modal (through the dialog service).
  void OnAppAbout();
  // Closes the main window; the event loop ends and ExitInstance follows.
  void OnAppExit();
  // A termination signal or the desktop's logout: ends the program as
  // File / Exit does, also while a file run keeps the window open or a
  // dialog is up (the event loops end; a run first finishes the row that
  // is running, and runs no more rows).
  void OnTerminationRequest();
  // A termination was asked for; main() then runs no event loop.
  bool TerminationRequested() const { return terminationRequested_; }
  // The message of start-up when the work folder cannot be had or written;
  // "" when it can.
  CPlainString WorkFolderProblem() const;

  // The run-time menu bar and its pop-ups; null while there are none.
  QMenuBar* MenuBar() const { return menuBar_; }
  QMenu* FileMenu() const { return fileMenu_; }
  QMenu* LanguageMenu() const { return languageMenu_; }
  QMenu* HelpMenu() const { return helpMenu_; }

  // The last help request showed nothing but a message.
  bool HelpFailed() const { return helpFailed_; }

  kx::Platform& Platform() const { return platform_; }
  CMainFrame* MainFrame() const { return mainFrame_.get(); }
  // The frame's form view; null without a frame.
  COrbiqView* View() const;
  // The dialog service of the application and its window (not owned); null
  // restores the real dialogs.
  void SetDialogs(CAppDialogs* dialogs);
  CAppDialogs* Dialogs() const { return dialogs_; }
  // "<program folder>Kartovex.hlp", set at start-up.
  const CPlainString& HelpFilePath() const { return helpFilePath_; }
  // Qt's own texts (standard buttons, file dialogs, edit menus) follow the
  // language: Qt's Bulgarian translation and locale are in force while the
  // language is Bulgarian; LC_NUMERIC stays "C". False when that translation
  // is not installed.
  bool UpdateQtTranslation();

 protected:
  // Initialises the engine; throws when that fails.
  virtual void InitializeEngine();
  // Makes the main window (the frame; the document and view go with it).
  virtual void CreateMainWindow();
  // Builds the menu bar of the current language and puts it on the frame.
  virtual void BuildMenus();
  // Takes the menu bar off the frame and releases it with its pop-ups.
  virtual void DestroyMenus();
  // The command line: false when a file named on it cannot be opened.
  virtual bool ProcessCommandLine(const QStringList& arguments);

 private:
  // Opens tries[next] of the manual's files, the next one when that fails;
  // when none is left, says that `named` did not open (or is not
  // `installed`).
  void OpenHelpFile(std::vector<std::filesystem::path> tries, std::size_t next, const std::filesystem::path& named,
                    bool installed);
  void WriteProgramLogLine(kx::TextId format);
  // Names the geoid the heights go through in the program log.
  void WriteGeoidLogLine();
  void DeleteProgramLog();

  kx::Platform& platform_;
  CAppDialogs realDialogs_;
  CAppDialogs* dialogs_ = &realDialogs_;
  std::unique_ptr<CMainFrame> mainFrame_;
  CPlainString helpFilePath_;
  QPointer<QMenuBar> menuBar_;
  QPointer<QMenu> fileMenu_, languageMenu_, helpMenu_;
  bool helpFailed_ = false;
  QTranslator qtTranslator_;
  bool qtTranslatorInstalled_ = false;
  bool terminationRequested_ = false;
};

// The running application object; null when there is none.
COrbiqApp* TheApp();
