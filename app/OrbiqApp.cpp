#include "app/OrbiqApp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#include <QGuiApplication>
#include <QScreen>

#include "app/DialogHooks.h"
#include "app/MainFrame.h"
#include "app/OrbiqView.h"
#include "controls/ColorListCtrl.h"
#include "controls/QtText.h"
#include "engine/Transform.h"
#include "engine/Vocabulary.h"
#include "platform/FilePath.h"
#include "platform/FileOps.h"
#include "platform/LocalTime.h"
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

  if (LogFileFileName.IsEmpty() && !TempDir.IsEmpty()) {
    LogFileFileName = TempDir;
    LogFileFileName.Append("/LogFile.txt");
  }
  DeleteProgramLog();

  Engine = std::make_unique<Transform>();
  const std::string programFolder = kx::TextFromPath(platform_.ProgramFolder());
  CPlainString programDir = FullPathOf(platform_, CPlainString(std::string_view(programFolder)));
  if (!programDir.IsEmpty() && programDir.View().back() != '/') programDir.AppendChar('/');
  Engine->SetParamFolder(programDir);
  Engine->SetLogFile(LogFileFileName);
  ProgramDir = Engine->GetParamFolder();

  WriteProgramLogLine(kx::TextId::ProgramStartLine);

  bool failed = false;
  try {
    InitializeEngine();
  } catch (...) {
    failed = true;
  }
  // The engine catches its own failures and stays uninitialised.
  if (failed || !Engine->IsInitialized())
    prompts_->ShowMessage(CPlainString(kx::Text(kx::TextId::EngineInitError, engbul)), CPlainString(kFrameworkCaption));

  // "Previous transformation" starts unchecked at every start.
  Previous_trans = 0;
  InitAngleFormatNames();
  // The grids' folder cells browse with the program's folder chooser.
  GetColorListHooks().browseForFolder = [this](QWidget* owner, const CPlainString& start) {
    return ChooseFolder(owner, start, engbul);
  };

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

  helpFilePath_ = ProgramDir;
  helpFilePath_.Append("Kartovex.hlp");
  DefinedFieldFormat.english = engbul;
  OptionsMask |= 0x80;
  RebuildMenus();
  return true;
}

int COrbiqApp::ExitInstance() {
  // The main window goes first, as it does when the user closes it.
  mainFrame_.reset();
  WriteSettingsFile();
  WriteProgramLogLine(kx::TextId::ProgramExitLine);
  Engine.reset();
  DestroyMenus();
  GetColorListHooks().browseForFolder = nullptr;
  return 0;
}

void COrbiqApp::ShowMessage(const CPlainString& text) {
  prompts_->ShowMessage(text, CPlainString(kx::Text(kx::TextId::AppCaption, engbul)));
}

void COrbiqApp::SetPrompts(CUserPrompts* prompts) {
  prompts_ = prompts ? prompts : &messageBoxes_;
  if (mainFrame_)
    if (auto* view = qobject_cast<COrbiqView*>(mainFrame_->centralWidget())) view->SetPrompts(prompts_);
}

int COrbiqApp::RebuildMenus() { return 1; }

void COrbiqApp::DestroyMenus() {}

int COrbiqApp::WriteSettingsFile() { return ::WriteSettingsFile(*this); }

void COrbiqApp::InitializeEngine() { Engine->Initialize(); }

void COrbiqApp::CreateMainWindow() {
  mainFrame_ = std::make_unique<CMainFrame>(this);
  auto* view = new COrbiqView(this, mainFrame_.get());
  view->SetPrompts(prompts_);
  mainFrame_->setCentralWidget(view);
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
  line.Format(kx::Text(format, engbul), kProductWord, now.day, now.month, now.year, now.hour, now.minute,
              now.second);
  WriteTextToFile(Engine->GetLogFile(), line, true);
}

void COrbiqApp::DeleteProgramLog() {
  if (LogFileFileName.IsEmpty()) return;
  std::error_code error;
  if (!kx::RemoveFile(kx::PathFromText(LogFileFileName.View()), &error))
    std::fprintf(stderr, "Error deleting file %s: %s\n", kx::Cp1251ToUtf8(LogFileFileName.View()).c_str(),
                 error.message().c_str());
}
