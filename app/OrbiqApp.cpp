#include "app/OrbiqApp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>

#include "app/AboutDlg.h"
#include "app/DialogText.h"
#include "app/MainFrame.h"
#include "app/OrbiqView.h"
#include "controls/QtText.h"
#include "engine/Egm96.h"
#include "engine/HeightGrid.h"
#include "engine/Transform.h"
#include "engine/Vocabulary.h"
#include "platform/FileOps.h"
#include "platform/FilePath.h"
#include "platform/LocalTime.h"
#include "platform/LogWriter.h"
#include "platform/Platform.h"
#include "session/SettingsFile.h"
#include "session/WorkFolder.h"

namespace {

COrbiqApp* theApp = nullptr;

// True when the argument names a file that can be opened for reading.
bool CanOpenForReading(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool file = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
  ::close(fd);
  return file;
}

}  // namespace

COrbiqApp* TheApp() { return theApp; }

COrbiqApp::COrbiqApp(kx::Platform& platform) : platform_(platform) { theApp = this; }

COrbiqApp::~COrbiqApp() {
  mainFrame_.reset();
  if (theApp == this) theApp = nullptr;
}

bool COrbiqApp::InitInstance(const QStringList& arguments) {
  // Defaults the settings file may override.
  folder_suffix = 0;
  engbul = 0;
  suffix = 0;
  str_suffix = "_tr";
  Database = "";
  WKTFormat = 1;

  // The work folder, fixed once for the run; the settings file stays there.
  TempDir = FindWorkFolder(platform_);
  SettingsDir = TempDir;
  ReadSettingsFile(*this);
  UpdateQtTranslation();

  if (LogFileFileName.IsEmpty() && !TempDir.empty()) {
    // An option the user edits as text.
    LogFileFileName = CPlainString(std::string_view(kx::TextFromPath(TempDir)));
    LogFileFileName.Append("/LogFile.txt");
  }
  DeleteProgramLog();
  // The program log never fills the disk: past its bound it begins anew,
  // keeping the part before as one older file.
  kx::BoundLog(kx::PathFromText(LogFileFileName.View()), kx::kProgramLogLimit);

  Engine = std::make_unique<Transform>();
  const std::string programFolder = kx::TextFromPath(platform_.ProgramFolder());
  CPlainString programDir = FullPathOf(platform_, CPlainString(std::string_view(programFolder)));
  if (!programDir.IsEmpty() && programDir.View().back() != '/') programDir.AppendChar('/');
  Engine->SetParamFolder(programDir);
  Engine->SetLogFile(LogFileFileName);
  ProgramDir = kx::PathFromText(Engine->GetParamFolder().View());

  WriteProgramLogLine(kx::TextId::ProgramStartLine);

  bool failed = false;
  try {
    InitializeEngine();
  } catch (...) {
    failed = true;
  }
  // The engine catches its own failures and stays uninitialised.
  if (failed || !Engine->IsInitialized())
    dialogs_->ShowMessage(CPlainString(kx::Text(kx::TextId::EngineInitError, engbul)),
                          CPlainString(kx::Text(kx::TextId::AppCaption, engbul)));
  WriteGeoidLogLine();

  // "Previous transformation" starts unchecked at every start.
  Previous_trans = 0;
  InitAngleFormatNames();

  if (!ProcessCommandLine(arguments)) return false;
  CreateMainWindow();
  if (mainFrame_) {
    mainFrame_->show();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      QRect frame = mainFrame_->frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      mainFrame_->move(frame.topLeft());
    }
  }

  helpFilePath_ = CPlainString(std::string_view(kx::TextFromPath(ProgramDir / "Kartovex.hlp")));
  DefinedFieldFormat.english = engbul;
  OptionsMask |= 0x80;
  RebuildMenus();
  // The desktop's logout ends the program as File / Exit does.
  if (mainFrame_ && qGuiApp)
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, mainFrame_.get(),
                     [this](QSessionManager&) { OnTerminationRequest(); });
  // Said once: what a work folder that cannot be written costs.
  if (const CPlainString problem = WorkFolderProblem(); !problem.IsEmpty()) ShowMessage(problem);
  return true;
}

CPlainString COrbiqApp::WorkFolderProblem() const {
  CPlainString folder;
  if (!TempDir.empty()) {
    if (::access(TempDir.c_str(), W_OK) == 0) return CPlainString("");
    folder = CPlainString(std::string_view(kx::TextFromPath(TempDir)));
  } else {
    // The folder that was looked for.
    CPlainString base;
    GetKnownFolder(platform_, kx::KF_DOCUMENTS, &base);
    folder = base.IsEmpty() ? GetTempFolder(platform_) : WorkFolderCandidate(base);
  }
  CPlainString text;
  text.Format(kx::Text(kx::TextId::WorkFolderNotWritable, engbul), folder.c_str());
  return text;
}

int COrbiqApp::ExitInstance() {
  // The main window goes first, as it does when the user closes it.
  mainFrame_.reset();
  WriteSettingsFile();
  WriteProgramLogLine(kx::TextId::ProgramExitLine);
  Engine.reset();
  DestroyMenus();
  if (qtTranslatorInstalled_) QCoreApplication::removeTranslator(&qtTranslator_);
  qtTranslatorInstalled_ = false;
  QLocale::setDefault(QLocale::c());
  return 0;
}

void COrbiqApp::ShowMessage(const CPlainString& text) {
  dialogs_->ShowMessage(text, CPlainString(kx::Text(kx::TextId::AppCaption, engbul)));
}

void COrbiqApp::SetDialogs(CAppDialogs* dialogs) {
  dialogs_ = dialogs ? dialogs : &realDialogs_;
  if (mainFrame_) mainFrame_->SetDialogs(dialogs_);
  if (COrbiqView* view = View()) view->SetDialogs(dialogs_);
}

COrbiqView* COrbiqApp::View() const {
  return mainFrame_ ? qobject_cast<COrbiqView*>(mainFrame_->centralWidget()) : nullptr;
}

int COrbiqApp::RebuildMenus() {
  // No menu is replaced under a running file run: the rebuild waits for its end.
  if (COrbiqView* view = View(); view && view->IsRunning()) {
    view->WhenIdle([this] { RebuildMenus(); });
    return 1;
  }
  if (mainFrame_) mainFrame_->setMenuBar(nullptr);
  DestroyMenus();
  BuildMenus();
  return 1;
}

void COrbiqApp::BuildMenus() {
  if (!mainFrame_) return;
  CMainFrame* frame = mainFrame_.get();
  const int english = engbul;
  auto* bar = new QMenuBar;
  // The bar's pale yellow background lives as long as the bar.
  QPalette palette = bar->palette();
  palette.setColor(QPalette::Window, QColor(255, 255, 200));
  palette.setColor(QPalette::Button, QColor(255, 255, 200));
  bar->setPalette(palette);
  bar->setAutoFillBackground(true);

  auto addItem = [&](QMenu* menu, int id, kx::TextId text, int checkable, bool checked) {
    QAction* action = menu->addAction(kx::QStringFromCp1251(kx::Text(text, english)));
    action->setData(id);
    action->setStatusTip(kx::QStringFromCp1251(CommandPrompt(id, english)));
    if (checkable) {
      action->setCheckable(true);
      action->setChecked(checked);
    }
    // The command runs after this slot: it may replace the bar that holds
    // the action. The action's own toggled state is not looked at.
    QObject::connect(action, &QAction::triggered, frame, [frame, id] { frame->PostCommand(id); });
  };

  QMenu* file = new QMenu(kx::QStringFromCp1251(kx::Text(kx::TextId::MenuFile, english)), bar);
  QMenu* language = new QMenu(kx::QStringFromCp1251(kx::Text(kx::TextId::MenuLanguage, english)), bar);
  QMenu* help = new QMenu(kx::QStringFromCp1251(kx::Text(kx::TextId::MenuHelp, english)), bar);
  addItem(file, ID_PREVIOUS_TRANSFORMATION, kx::TextId::MenuPreviousTransformation, true, Previous_trans != 0);
  addItem(file, ID_APP_EXIT, kx::TextId::MenuExit, false, false);
  addItem(language, ID_LANGUAGE_BULGARIAN, kx::TextId::MenuBulgarian, true, engbul == 0);
  addItem(language, ID_LANGUAGE_ENGLISH, kx::TextId::MenuEnglish, true, engbul != 0);
  addItem(help, ID_HELP_CONTENTS, kx::TextId::MenuHelpContents, false, false);
  addItem(help, ID_APP_ABOUT, kx::TextId::MenuAbout, false, false);
  bar->addMenu(file);
  bar->addMenu(language);
  bar->addMenu(help);

  menuBar_ = bar;
  fileMenu_ = file;
  languageMenu_ = language;
  helpMenu_ = help;
  frame->setMenuBar(nullptr);
  frame->setMenuBar(bar);
}

void COrbiqApp::DestroyMenus() {
  // Menu actions post their commands, so no slot of this bar is running.
  QMenuBar* bar = menuBar_;
  if (mainFrame_ && bar && mainFrame_->menuWidget() == bar) mainFrame_->setMenuBar(nullptr);
  delete bar;  // the pop-ups are its children
  menuBar_ = nullptr;
  fileMenu_ = languageMenu_ = helpMenu_ = nullptr;
}

bool COrbiqApp::OnCommand(int id) {
  switch (id) {
    case ID_LANGUAGE_BULGARIAN:
      ChooseLanguage(0);
      return true;
    case ID_LANGUAGE_ENGLISH:
      ChooseLanguage(1);
      return true;
    case ID_PREVIOUS_TRANSFORMATION:
      OnPreviousTransformation();
      return true;
    case ID_HELP_CONTENTS:
      OnHelp();
      return true;
    case ID_APP_ABOUT:
      OnAppAbout();
      return true;
    case ID_APP_EXIT:
      OnAppExit();
      return true;
    case 32812:  // handled, does nothing
      return true;
    default:
      return false;
  }
}

bool COrbiqApp::UpdateQtTranslation() {
  // Qt's dates, month names, sizes and file types follow the language. The
  // program's numbers never do: Qt set the process's locale from the
  // environment, and a decimal comma there would reach every printf.
  QLocale::setDefault(engbul != 0 ? QLocale(QLocale::English, QLocale::UnitedStates)
                                  : QLocale(QLocale::Bulgarian, QLocale::Bulgaria));
  std::setlocale(LC_NUMERIC, "C");
  if (engbul != 0) {
    if (qtTranslatorInstalled_) QCoreApplication::removeTranslator(&qtTranslator_);
    qtTranslatorInstalled_ = false;
    return true;
  }
  if (qtTranslatorInstalled_) return true;
  if (qtTranslator_.isEmpty() &&
      !qtTranslator_.load(QStringLiteral("qtbase_bg"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  qtTranslatorInstalled_ = QCoreApplication::installTranslator(&qtTranslator_);
  return qtTranslatorInstalled_;
}

void COrbiqApp::ChooseLanguage(int english) {
  engbul = english ? 1 : 0;
  DefinedFieldFormat.english = engbul;
  UpdateQtTranslation();
  RebuildMenus();
  if (mainFrame_) {
    mainFrame_->UpdateLanguageButton();
    mainFrame_->UpdateTitle();
    mainFrame_->RefreshViewLanguage();
  }
}

void COrbiqApp::OnPreviousTransformation() {
  Previous_trans = Previous_trans ? 0 : 1;
  RebuildMenus();
}

// The manual is Kartovex_en.chm or Kartovex_bg.chm beside the program. It
// opens through the desktop when a program handles .chm files; otherwise, or
// when that opener ends with an error, the same manual's HTML pages
// (help/<language>/index.html) open in the browser. Nothing waits for the
// opener. When neither opens, a message names the file to open, or the
// manual that is missing; the next request tries again.
void COrbiqApp::OnHelp() {
  const bool english = engbul == 1;
  const std::filesystem::path& folder = ProgramDir;
  const std::filesystem::path chm = folder / (english ? "Kartovex_en.chm" : "Kartovex_bg.chm");
  const std::filesystem::path page = folder / "help" / (english ? "en" : "bg") / "index.html";
  std::error_code error;
  const bool haveChm = std::filesystem::is_regular_file(chm, error);
  const bool havePage = std::filesystem::is_regular_file(page, error);
  std::vector<std::filesystem::path> tries;
  if (haveChm && !platform_.AssociatedProgram(".chm").empty()) tries.push_back(chm);
  if (havePage) tries.push_back(page);
  helpFailed_ = false;
  // What is said when nothing opens: the file to open, or the missing manual.
  const std::filesystem::path named = havePage ? page : chm;
  OpenHelpFile(std::move(tries), 0, named, havePage || haveChm);
}

void COrbiqApp::OpenHelpFile(std::vector<std::filesystem::path> tries, std::size_t next,
                             const std::filesystem::path& named, bool installed) {
  if (next < tries.size()) {
    const QString path = kx::QStringFromPath(tries[next]);
    dialogs_->OpenFile(mainFrame_.get(), path,
                       [this, tries, next, named, installed] { OpenHelpFile(tries, next + 1, named, installed); });
    return;
  }
  helpFailed_ = true;
  const int english = engbul;
  const QString text = installed ? FormatDlgText(kx::TextId::DesktopCannotOpen, english, {kx::QStringFromPath(named)})
                                 : FormatDlgText(kx::TextId::ManualMissing, english, {kx::QStringFromPath(named)});
  auto say = [this, text, english] { dialogs_->ShowMessageText(text, DlgText(kx::TextId::AppCaption, english)); };
  // Not in the middle of a file run's painting.
  if (COrbiqView* view = View())
    view->WhenIdle(say);
  else
    say();
}

void COrbiqApp::OnAppAbout() {
  CAboutZarinDlg dlg(mainFrame_.get(), engbul);
  dialogs_->RunAbout(dlg);
}

void COrbiqApp::OnAppExit() {
  if (mainFrame_) mainFrame_->close();
}

void COrbiqApp::OnTerminationRequest() {
  terminationRequested_ = true;
  // A running file run keeps the window: its row that is running ends whole,
  // the rows after it do not run (they stay unmarked), and the request is
  // honoured then, as File / Exit is (a quit now would be refused by the
  // window and lost).
  if (COrbiqView* view = View(); view && view->IsRunning()) {
    view->Core().StopAfterRow();
    CMainFrame* frame = mainFrame_.get();
    view->WhenIdle([this, frame] { QTimer::singleShot(0, frame, [this] { OnTerminationRequest(); }); });
    return;
  }
  OnAppExit();
  // Also when a dialog is up: every event loop ends.
  QCoreApplication::quit();
}

int COrbiqApp::WriteSettingsFile() { return ::WriteSettingsFile(*this); }

void COrbiqApp::InitializeEngine() { Engine->Initialize(); }

void COrbiqApp::CreateMainWindow() {
  mainFrame_ = std::make_unique<CMainFrame>(this);
  mainFrame_->SetDialogs(dialogs_);
  mainFrame_->SetAppCommands([this](int id) { return OnCommand(id); });
  auto* view = new COrbiqView(this, mainFrame_.get());
  view->SetDialogs(dialogs_);
  mainFrame_->setCentralWidget(view);
  // The view's language toggle is the application's language choice.
  view->ChooseLanguage = [this](int english) { ChooseLanguage(english); };
  mainFrame_->UpdateTitle();
  view->OnInitialUpdate();
}

bool COrbiqApp::ProcessCommandLine(const QStringList& arguments) {
  // No options of our own: a file named on the command line must open;
  // anything else is passed over.
  for (const QString& argument : arguments) {
    if (argument.isEmpty() || argument.startsWith(QLatin1Char('-'))) continue;
    const std::filesystem::path path(argument.toStdString());
    if (CanOpenForReading(path)) continue;
    CPlainString message;
    message.Format(kx::Text(kx::TextId::CannotOpenDocument, engbul), kx::TextFromPath(path).c_str());
    std::fprintf(stderr, "%s\n", kx::Cp1251ToUtf8(message.View()).c_str());
    return false;
  }
  return true;
}

void COrbiqApp::WriteProgramLogLine(kx::TextId format) {
  if (!Engine || !Engine->IsLogging()) return;
  const kx::LocalDateTime now = kx::LocalNow();
  CPlainString line;
  line.Format(kx::Text(format, engbul), kProductWord, now.day, now.month, now.year, now.hour, now.minute, now.second);
  WriteTextToFile(Engine->GetLogFile(), line, true);
}

void COrbiqApp::WriteGeoidLogLine() {
  if (!Engine || !Engine->IsLogging()) return;
  CPlainString line;
  CHeightGrid* grid = Engine->GetLocalGrid();
  const Egm96Grid* egm96 = Engine->GetEgm96Grid();
  if (grid && grid->IsOpen())
    line.Format(kx::Text(kx::TextId::ProgramGeoidLocal, engbul), grid->GetPath().c_str());
  else if (egm96 && egm96->loaded)
    line.Format(kx::Text(kx::TextId::ProgramGeoidEgm96, engbul), (Engine->GetParamFolder() + "egm96.grd").c_str());
  else
    line = kx::Text(kx::TextId::ProgramGeoidNone, engbul);
  WriteTextToFile(Engine->GetLogFile(), line, true);
}

void COrbiqApp::DeleteProgramLog() {
  if (LogFileFileName.IsEmpty()) return;
  std::error_code error;
  // The older part of the last run's log goes with it.
  kx::RemoveFile(kx::OldLogPath(kx::PathFromText(LogFileFileName.View())), nullptr);
  if (!kx::RemoveFile(kx::PathFromText(LogFileFileName.View()), &error))
    std::fprintf(stderr, "Error deleting file %s: %s\n", kx::Cp1251ToUtf8(LogFileFileName.View()).c_str(),
                 error.message().c_str());
}
