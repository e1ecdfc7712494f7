// The main window: the program's title with its version, the status bar with
// its progress control, and the prompts and tips of the commands. It cannot
// be resized or maximised; its size follows what it hosts.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <QMainWindow>

#include "app/CustomStatusBar.h"
#include "platform/PlainString.h"

class CAppDialogs;
class COrbiqAppState;

// A tool bar of the frame. The frame keeps four of them but gives none a
// window, so their commands and tips have no trigger.
class COrbiqToolbar {
 public:
  bool HasWindow() const { return false; }
  bool IsVisible() const { return false; }
};

// Commands of the menus, the accelerators, the prompts, tips and bar
// commands.
enum FrameCommand : int {
  ID_LANGUAGE_BULGARIAN = 108,
  ID_LANGUAGE_ENGLISH = 109,
  ID_HELP_CONTENTS = 110,
  ID_PREVIOUS_TRANSFORMATION = 115,
  ID_TRANSFORM = 32771,
  ID_OPTIONS = 32772,
  ID_LANGUAGE = 32794,
  ID_EDIT_DATABASE = 32798,
  ID_QUERY_DATABASE = 32799,
  ID_SELECT_ALL = 32803,  // Ctrl+A: nothing handles it
  ID_VIEW_OPTIONS_BAR = 32808,
  ID_VIEW_THIRD_BAR = 32809,
  ID_VIEW_FOURTH_BAR = 32810,
  ID_VIEW_LANGUAGE_BAR = 32811,
  ID_DEVELOPER_TEST = 32815,
  ID_APP_ABOUT = 57664,
  ID_APP_EXIT = 57665,
  ID_CONTEXT_HELP = 57669,  // Shift+F1
  ID_NEXT_PANE = 57680,     // F6
  ID_PREV_PANE = 57681,     // Shift+F6
  ID_TOOL_SHOW_TRANSFORM = 1415,
};

// A handler of commands by id: true when it took the command.
using CommandHandler = std::function<bool(int id)>;

// The program's version from the build: "major.minor" (mode 0) or all four
// parts "a.b.c.d" (any other mode); "Unknown version" without one.
CPlainString ProgramVersion(int mode);
// The same for a given version text ("1.2.3"); missing parts count as 0.
CPlainString FormatProgramVersion(std::string_view version, int mode);

// The prompt of a command in pane 0; "" for any other command.
CPlainString CommandPrompt(int command, int english);
// The tip of a tool-bar tool; "" for any other tool.
CPlainString ToolTipText(int tool, int english);

class CMainFrame : public QMainWindow {
  Q_OBJECT

 public:
  // The frame registers its status bar as the display of the runs' status
  // callbacks for its lifetime. `app` gives the language (English without).
  explicit CMainFrame(COrbiqAppState* app = nullptr, QWidget* parent = nullptr);
  ~CMainFrame() override;

  CCustomStatusBar* StatusBar() const { return statusBar_; }

  // Removes the progress control and empties panes 2 and 0.
  void ResetStatusBar();
  // The same after a language switch, but pane 0 says what it said in the
  // language of the moment.
  void SayStatusAgain();
  // "<product> - <description> (version <v>)" in the language of the moment.
  void UpdateTitle();
  // The language button of the language bar; no effect while it has no window.
  void UpdateLanguageButton();
  // The version the title shows; the build's by default.
  void SetVersionText(std::string version) { version_ = std::move(version); }

  // Runs a command at once: the view first, then the frame, then the
  // application. True when one of them took it.
  bool OnCommand(int id);
  // Runs a command after the current event has been handled (menu actions
  // and accelerators: a command may replace the menu bar that sent it).
  void PostCommand(int id);
  // The view's and the application's handlers; empty ones take nothing.
  void SetViewCommands(CommandHandler handler) { viewCommands_ = std::move(handler); }
  void SetAppCommands(CommandHandler handler) { appCommands_ = std::move(handler); }
  // What the view does when the language changes; the view sets it.
  void SetViewLanguageRefresh(std::function<void()> refresh) { viewLanguageRefresh_ = std::move(refresh); }
  // Refreshes the view's texts in the language of the moment.
  void RefreshViewLanguage();

  // Shows or hides a tool bar (32808, 32811, 32809, 32810).
  void OnBarCheck(int command);
  // The check state of a bar command (32808, 32809, 32811).
  bool UpdateBarCommand(int command);
  // The tip of a tool, asked for by a tooltip.
  CPlainString OnToolTipNeedText(int tool);

  // Where the frame's messages go (not owned); its own message box without.
  void SetDialogs(CAppDialogs* dialogs) { dialogs_ = dialogs; }

  // Asked when the user closes the window; false keeps it open (a file run
  // is in progress). Null: the window closes.
  std::function<bool()> CanClose;

 protected:
  // Status tips go to pane 0 over what it says, never to the bar's
  // temporary message.
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The framework's message box, captioned with the program's name.
  void ShowFrameworkMessage(const CPlainString& text);
  int English() const;
  COrbiqToolbar* BarOf(int command, int** flag);
  // The frame's own commands.
  bool OnFrameCommand(int id);
  void CreateAccelerators();

  COrbiqAppState* app_;
  CAppDialogs* dialogs_ = nullptr;
  CCustomStatusBar* statusBar_;
  std::string version_;
  COrbiqToolbar optionsBar_, languageBar_, thirdBar_, fourthBar_;
  int optionsBarVisible_ = 0, languageBarVisible_ = 0, thirdBarVisible_ = 0, fourthBarVisible_ = 0;
  CommandHandler viewCommands_;
  CommandHandler appCommands_;
  std::function<void()> viewLanguageRefresh_;
};
