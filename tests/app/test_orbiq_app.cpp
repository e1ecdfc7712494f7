// The application's start-up and shutdown with a fake platform in a
// temporary folder, and the real program started and stopped.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include "ScriptedDialogs.h"
#include "app/LinuxPlatform.h"
#include "app/MainFrame.h"
#include "app/OrbiqApp.h"
#include "app/TerminationSignals.h"
#include "common/FakePlatform.h"
#include "common/TestUtil.h"
#include "common/WidgetShots.h"
#include "controls/QtText.h"
#include "engine/Transform.h"
#include "platform/LogWriter.h"

namespace {

namespace fs = std::filesystem;

std::string S(const CPlainString& s) { return std::string(s.View()); }
std::string Utf8(const std::string& cp1251) { return kx::Cp1251ToUtf8(cp1251); }

struct Message {
  std::string text;
  std::string caption;
};

// The scripted service keeping each message with its caption.
class RecordingPrompts : public kxtest::ScriptedDialogs {
 public:
  void ShowMessage(const CPlainString& text, const CPlainString& caption) override {
    messages.push_back({Utf8(S(text)), Utf8(S(caption))});
  }
  std::vector<Message> messages;
};

// An application whose engine fails to initialise.
class FailingEngineApp : public COrbiqApp {
 public:
  using COrbiqApp::COrbiqApp;

 protected:
  void InitializeEngine() override { throw std::runtime_error("no parameters"); }
};

// An application whose engine catches its own failure and stays
// uninitialised.
class UninitialisedEngineApp : public COrbiqApp {
 public:
  using COrbiqApp::COrbiqApp;

 protected:
  void InitializeEngine() override {}
};

// The start line, then the geoid the heights go through: the program folder
// of the tests holds egm96.grd and no local grid.
const char* kStartBg =
    "Старт на програмата Kartovex на \\d\\d\\. \\d\\d\\. \\d{4} в [ \\d]\\d:\\d\\d:[ \\d]\\d\r\n"
    "Височините се преобразуват чрез геоида EGM96 \\(/[^)]*/egm96\\.grd\\)";
const char* kStartEn =
    "Start program Kartovex on \\d\\d\\. \\d\\d\\. \\d{4} [ \\d]\\d:\\d\\d:[ \\d]\\d\r\n"
    "Heights through the EGM96 geoid \\(/[^)]*/egm96\\.grd\\)";
const char* kExitBg = "Изход от програмата Kartovex на \\d\\d\\. \\d\\d\\. \\d{4} в [ \\d]\\d:\\d\\d:[ \\d]\\d";
const char* kExitEn = "Exit program Kartovex on \\d\\d\\. \\d\\d\\. \\d{4} [ \\d]\\d:\\d\\d:[ \\d]\\d";

class OrbiqAppTest : public ::testing::Test {
 protected:
  void SetUp() override { platform.PlaceFolders(root / "home/Documents", root / "tmp", KX_BIN_DIR); }

  fs::path WorkFolder() const { return root / "home/Documents/Ostrel/Kartovex"; }
  std::string Log(const fs::path& p) const { return kxtest::ReadBytes(p); }  // logs are UTF-8

  kxtest::TempDir root;
  kxtest::FakePlatform platform;
  RecordingPrompts prompts;
};

TEST_F(OrbiqAppTest, FirstStartMakesTheWorkFolderLogsAndWritesTheSettingsBack) {
  {
    COrbiqApp app(platform);
    app.SetDialogs(&prompts);
    EXPECT_EQ(TheApp(), &app);
    ASSERT_TRUE(app.InitInstance());

    // The documents folder was missing: every level is made.
    EXPECT_TRUE(fs::is_directory(WorkFolder()));
    EXPECT_EQ(app.TempDir.string(), WorkFolder().string());
    EXPECT_EQ(app.SettingsDir.string(), WorkFolder().string());
    EXPECT_EQ(S(app.LogFileFileName), (WorkFolder() / "LogFile.txt").string());
    EXPECT_EQ(app.engbul, 0);
    EXPECT_EQ(S(app.str_suffix), "_tr");
    EXPECT_EQ(app.WKTFormat, 1);
    EXPECT_EQ(app.OptionsMask & 0x80, 0x80);
    EXPECT_EQ(app.DefinedFieldFormat.english, 0);

    // The engine from the program folder, initialised and logging.
    ASSERT_TRUE(app.Engine);
    EXPECT_TRUE(app.Engine->IsInitialized());
    EXPECT_EQ(app.ProgramDir.string(), std::string(KX_BIN_DIR) + "/");
    EXPECT_EQ(S(app.Engine->GetLogFile()), S(app.LogFileFileName));
    EXPECT_EQ(S(app.HelpFilePath()), std::string(KX_BIN_DIR) + "/Kartovex.hlp");
    EXPECT_TRUE(prompts.messages.empty());

    // The start line alone, in Bulgarian: no empty line after it.
    const std::string log = Log(WorkFolder() / "LogFile.txt");
    EXPECT_TRUE(std::regex_match(log, std::regex(std::string(kStartBg) + "\r\n"))) << log;

    ASSERT_TRUE(app.MainFrame());
    EXPECT_TRUE(app.MainFrame()->isVisible());
    EXPECT_EQ(app.MainFrame()->windowTitle(),
              QStringLiteral(u"Картовекс - Програма за трансформация на координати и височини (версия 1.0)"));

    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(app.MainFrame(), nullptr);
    EXPECT_FALSE(app.Engine);
  }
  EXPECT_EQ(TheApp(), nullptr);

  const std::string log = Log(WorkFolder() / "LogFile.txt");
  EXPECT_TRUE(std::regex_match(log, std::regex(std::string(kStartBg) + "\r\n" + kExitBg + "\r\n\r\n"))) << log;
  EXPECT_EQ(kxtest::ReadBytes(WorkFolder() / "sysvarfile.cfg"),
            "engbul=0\r\nfolder_suffix=0\r\nsuffix=0\r\nstr_suffix=_tr\r\nDatabase=\r\nTempDir=" +
                WorkFolder().string() + "\r\nLogFileFileName=" + (WorkFolder() / "LogFile.txt").string() +
                "\r\nWKTFormat=ESRI\r\nPrevious_trans=0\r\n");
}

TEST_F(OrbiqAppTest, TheSettingsFileChoosesLanguageLogAndWorkFolder) {
  fs::create_directories(WorkFolder());
  const fs::path otherLog = root / "other.log";
  const fs::path moved = root / "moved";
  kxtest::WriteBytes(otherLog, "an earlier run\r\n");
  kxtest::WriteBytes(WorkFolder() / "LogFile.txt", "kept\r\n");
  kxtest::WriteBytes(WorkFolder() / "sysvarfile.cfg",
                     "// written by hand\r\nengbul = 1\r\nfolder_suffix=3\r\nstr_suffix=_new\r\nsuffix=1\r\n"
                     "TempDir=" +
                         moved.string() + "\r\nLogFileFileName=" + otherLog.string() +
                         "\r\nWKTFormat=esri\r\nPrevious_trans=1\r\nDatabase=db\r\n");
  {
    COrbiqApp app(platform);
    app.SetDialogs(&prompts);
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.engbul, 1);
    EXPECT_EQ(app.folder_suffix, 0);
    EXPECT_EQ(S(app.str_suffix), "_tr");
    EXPECT_EQ(app.Previous_trans, 0);  // unchecked at every start
    EXPECT_EQ(app.TempDir.string(), moved.string());
    EXPECT_EQ(app.SettingsDir.string(), WorkFolder().string());
    EXPECT_EQ(app.DefinedFieldFormat.english, 1);
    // The log the file names is emptied and used; the work folder's is left.
    EXPECT_TRUE(std::regex_match(Log(otherLog), std::regex(std::string(kStartEn) + "\r\n"))) << Log(otherLog);
    EXPECT_EQ(kxtest::ReadBytes(WorkFolder() / "LogFile.txt"), "kept\r\n");
    EXPECT_EQ(app.MainFrame()->windowTitle(),
              QStringLiteral("Kartovex - Program for coordinates and height transformations (version 1.0)"));
    app.ExitInstance();
  }
  EXPECT_TRUE(std::regex_match(Log(otherLog), std::regex(std::string(kStartEn) + "\r\n" + kExitEn + "\r\n\r\n")))
      << Log(otherLog);
  // Written back where it was read, with the run's own values.
  EXPECT_EQ(kxtest::ReadBytes(WorkFolder() / "sysvarfile.cfg"),
            "engbul=1\r\nfolder_suffix=0\r\nsuffix=0\r\nstr_suffix=_tr\r\nDatabase=db\r\nTempDir=" + moved.string() +
                "\r\nLogFileFileName=" + otherLog.string() + "\r\nWKTFormat=ESRI\r\nPrevious_trans=0\r\n");
  EXPECT_FALSE(fs::exists(moved));
}

// Guards a fault: the program log grew without end. It is bounded, and the
// older part of the last run's log goes with that log at start.
TEST_F(OrbiqAppTest, TheProgramLogIsBoundedAndTheOlderPartGoesAtStart) {
  fs::create_directories(WorkFolder());
  kxtest::WriteBytes(WorkFolder() / "LogFile.old.txt", "an earlier run\r\n");
  COrbiqApp app(platform);
  app.SetDialogs(&prompts);
  ASSERT_TRUE(app.InitInstance());
  EXPECT_FALSE(fs::exists(WorkFolder() / "LogFile.old.txt"));
  EXPECT_EQ(kx::LogBound(WorkFolder() / "LogFile.txt"), kx::kProgramLogLimit);
  EXPECT_EQ(kx::kProgramLogLimit, 64u << 20);
  app.ExitInstance();
}

TEST_F(OrbiqAppTest, AnEngineThatCannotBeInitialisedIsReportedAndStartUpGoesOn) {
  FailingEngineApp app(platform);
  app.SetDialogs(&prompts);
  ASSERT_TRUE(app.InitInstance());
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text, "Грешка при инициализация на класа Transform");
  EXPECT_EQ(prompts.messages[0].caption, "Картовекс");
  EXPECT_TRUE(app.Engine);
  EXPECT_TRUE(app.MainFrame());
  app.ExitInstance();
  EXPECT_TRUE(fs::exists(WorkFolder() / "sysvarfile.cfg"));

  // In English once the settings say so.
  kxtest::WriteBytes(WorkFolder() / "sysvarfile.cfg", "engbul=1\n");
  FailingEngineApp english(platform);
  english.SetDialogs(&prompts);
  ASSERT_TRUE(english.InitInstance());
  ASSERT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(prompts.messages[1].text, "Error in initialize class Transform");
  english.ExitInstance();

  UninitialisedEngineApp uninitialised(platform);
  uninitialised.SetDialogs(&prompts);
  ASSERT_TRUE(uninitialised.InitInstance());
  ASSERT_EQ(prompts.messages.size(), 3u);
  EXPECT_EQ(prompts.messages[2].text, "Error in initialize class Transform");
  EXPECT_FALSE(uninitialised.Engine->IsInitialized());
  uninitialised.ExitInstance();
}

TEST_F(OrbiqAppTest, ALogThatCannotBeDeletedIsReportedAndStartUpGoesOn) {
  fs::create_directories(WorkFolder());
  const fs::path folderLog = root / "a folder";
  fs::create_directories(folderLog);
  kxtest::WriteBytes(WorkFolder() / "sysvarfile.cfg", "LogFileFileName=" + folderLog.string() + "\n");
  COrbiqApp app(platform);
  app.SetDialogs(&prompts);
  testing::internal::CaptureStderr();
  const bool started = app.InitInstance();
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(started);
  EXPECT_EQ(errors.rfind("Error deleting file " + folderLog.string() + ": ", 0), 0u) << errors;
  EXPECT_TRUE(fs::is_directory(folderLog));
  app.ExitInstance();

  // A log that is not there yet is no error.
  fs::remove_all(WorkFolder());
  COrbiqApp fresh(platform);
  fresh.SetDialogs(&prompts);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(fresh.InitInstance());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  fresh.ExitInstance();
}

TEST_F(OrbiqAppTest, ShowMessageIsCaptionedInTheLanguage) {
  COrbiqApp app(platform);
  app.SetDialogs(&prompts);
  app.engbul = 1;
  app.ShowMessage("one");
  app.engbul = 0;
  app.ShowMessage("two");
  ASSERT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(prompts.messages[0].caption, "Kartovex");
  EXPECT_EQ(prompts.messages[1].caption, "Картовекс");
}

// Without a documents location the work files went to a folder other accounts share.
TEST_F(OrbiqAppTest, WithoutADocumentsLocationTheUsersPrivateFolder) {
  platform.documents.clear();
  COrbiqApp app(platform);
  app.SetDialogs(&prompts);
  ASSERT_TRUE(app.InitInstance());
  const fs::path privateFolder = platform.temp / "kartovex-surveyor";
  EXPECT_EQ(app.TempDir.string(), (privateFolder / "Ostrel/Kartovex").string());
  struct stat st {};
  ASSERT_EQ(::lstat(privateFolder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_EQ(st.st_uid, ::geteuid());
  app.ExitInstance();
  EXPECT_TRUE(fs::exists(privateFolder / "Ostrel/Kartovex/sysvarfile.cfg"));
  EXPECT_TRUE(fs::exists(privateFolder / "Ostrel/Kartovex/LogFile.txt"));
}

// Another account's folder in place of our private one was used as the work folder.
TEST_F(OrbiqAppTest, AnotherAccountsFolderIsNeverUsed) {
  platform.documents.clear();
  const fs::path privateFolder = platform.temp / "kartovex-surveyor";
  fs::create_directories(privateFolder);
  ::chmod(privateFolder.c_str(), 0777);
  platform.userId = static_cast<unsigned>(::geteuid()) + 1;
  const bool rootFileBefore = fs::exists("/sysvarfile.cfg");

  COrbiqApp app(platform);
  app.SetDialogs(&prompts);
  ASSERT_TRUE(app.InitInstance());
  EXPECT_EQ(app.TempDir.string(), "");
  EXPECT_EQ(app.SettingsDir.string(), "");
  EXPECT_EQ(S(app.LogFileFileName), "");
  EXPECT_FALSE(app.Engine->IsLogging());
  EXPECT_TRUE(app.Engine->IsInitialized());
  app.ExitInstance();
  // Nothing written: not into that folder, not at the root.
  EXPECT_TRUE(fs::is_empty(privateFolder));
  EXPECT_EQ(fs::exists("/sysvarfile.cfg"), rootFileBefore);
}

// Guards a fault: a work folder that could not be had or written lost the
// language choice and the settings without a word.
TEST_F(OrbiqAppTest, AWorkFolderThatCannotBeWrittenIsSaidOnceAtStart) {
  const struct {
    const char* why;
    bool readOnly;  // else the documents folder is a file: nothing can be made under it
  } cases[] = {{"cannot be made", false}, {"read-only", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    fs::remove_all(root / "home");
    fs::create_directories(root / "home");
    if (c.readOnly) {
      if (::geteuid() == 0) {
        std::puts("read-only work folder: skipped, root writes anywhere");
        continue;
      }
      fs::create_directories(WorkFolder());
      fs::permissions(WorkFolder(), fs::perms::owner_read | fs::perms::owner_exec);
    } else {
      kxtest::WriteBytes(root / "home/Documents", "not a folder");
    }
    prompts.messages.clear();
    {
      COrbiqApp app(platform);
      app.SetDialogs(&prompts);
      ASSERT_TRUE(app.InitInstance());
      ASSERT_EQ(prompts.messages.size(), 1u);
      const std::string& text = prompts.messages[0].text;
      EXPECT_NE(text.find(WorkFolder().string()), std::string::npos) << text;
      EXPECT_NE(text.find("sysvarfile.cfg"), std::string::npos) << text;
      EXPECT_NE(text.find("изборът на език"), std::string::npos) << text;
      app.engbul = 1;
      const std::string english = Utf8(S(app.WorkFolderProblem()));
      EXPECT_NE(english.find("The work folder " + WorkFolder().string() + " cannot be written: the language choice"),
                std::string::npos)
          << english;
      // Once: the language switch and the shutdown say nothing more.
      app.ChooseLanguage(0);
      app.ExitInstance();
      EXPECT_EQ(prompts.messages.size(), 1u);
    }
    if (c.readOnly) fs::permissions(WorkFolder(), fs::perms::owner_all);
  }
  // A writable work folder says nothing.
  fs::remove_all(root / "home");
  prompts.messages.clear();
  COrbiqApp app(platform);
  app.SetDialogs(&prompts);
  ASSERT_TRUE(app.InitInstance());
  EXPECT_TRUE(prompts.messages.empty());
  app.ExitInstance();
}

// The program log names the geoid the heights go through.
TEST_F(OrbiqAppTest, TheProgramLogNamesTheGeoidInUse) {
  kxtest::TempDir withGrid;
  fs::copy_file(fs::path(KX_BIN_DIR) / "egm96.grd", withGrid / "egm96.grd");
  fs::copy_file(kxtest::DataPath("heightgrid/fmt2-geo.grd"), withGrid / "geoidbul.grd");
  const struct {
    const char* why;
    fs::path programFolder;
    bool failingEngine;
    std::string line;  // after the start line
  } cases[] = {
      {"EGM96 only", KX_BIN_DIR, false, "Heights through the EGM96 geoid (" + std::string(KX_BIN_DIR) + "/egm96.grd)"},
      {"a local grid", withGrid.path(), false,
       "Heights through the local geoid grid " + (withGrid / "geoidbul.grd").string() +
           "; EGM96 where the grid has no value"},
      {"no engine", KX_BIN_DIR, true, "No geoid is loaded: heights are not converted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    fs::remove_all(root / "home");
    fs::create_directories(WorkFolder());
    kxtest::WriteBytes(WorkFolder() / "sysvarfile.cfg", "engbul=1\n");
    platform.PlaceFolders(root / "home/Documents", root / "tmp", c.programFolder);
    std::unique_ptr<COrbiqApp> app =
        c.failingEngine ? std::make_unique<FailingEngineApp>(platform) : std::make_unique<COrbiqApp>(platform);
    app->SetDialogs(&prompts);
    ASSERT_TRUE(app->InitInstance());
    const std::string log = Log(WorkFolder() / "LogFile.txt");
    const std::size_t eol = log.find("\r\n");
    ASSERT_NE(eol, std::string::npos) << log;
    EXPECT_EQ(log.substr(eol + 2), c.line + "\r\n");
    app->ExitInstance();
  }
}

// A file on the command line that could not be opened did not end start-up with 1 after ExitInstance.
TEST_F(OrbiqAppTest, AFileOnTheCommandLineThatCannotBeOpenedEndsStartUp) {
  kxtest::WriteBytes(root / "points.txt", "1 2 3\n");
  {
    COrbiqApp app(platform);
    app.SetDialogs(&prompts);
    // Readable files and option-like words pass.
    ASSERT_TRUE(app.InitInstance({QString::fromStdString((root / "points.txt").string()), "-reverse"}));
    app.ExitInstance();
  }
  {
    COrbiqApp app(platform);
    app.SetDialogs(&prompts);
    EXPECT_FALSE(app.InitInstance({QString::fromStdString((root / "missing.txt").string())}));
    EXPECT_EQ(app.MainFrame(), nullptr);
    app.ExitInstance();
  }
  {
    COrbiqApp app(platform);
    app.SetDialogs(&prompts);
    EXPECT_FALSE(app.InitInstance({QString::fromStdString(root.path().string())}));  // a folder
    app.ExitInstance();
  }
  EXPECT_TRUE(prompts.messages.empty());
  // Shutdown still ran: the settings and the exit line are written.
  EXPECT_TRUE(fs::exists(WorkFolder() / "sysvarfile.cfg"));
  EXPECT_TRUE(std::regex_match(Log(WorkFolder() / "LogFile.txt"),
                               std::regex(std::string(kStartBg) + "\r\n" + kExitBg + "\r\n\r\n")));
}

TEST_F(OrbiqAppTest, MainWindowInBothLanguages) {
  for (int english : {0, 1}) {
    kxtest::WriteBytes(root / "home/Documents/Ostrel/Kartovex/sysvarfile.cfg", english ? "engbul=1\n" : "engbul=0\n");
    COrbiqApp app(platform);
    app.SetDialogs(&prompts);
    ASSERT_TRUE(app.InitInstance());
    kxtest::SaveScreenshot(app.MainFrame(), english ? "kartovex_start_en" : "kartovex_start_bg");
    const QStringList cut = kxtest::CutLabels(app.MainFrame());
    EXPECT_TRUE(cut.isEmpty()) << cut.join("\n").toStdString();
    app.ExitInstance();
  }
}

TEST(LinuxPlatform, DesktopEntryProgram) {
  struct Case {
    const char* text;
    const char* program;
  };
  const Case cases[] = {
      {"[Desktop Entry]\nName=Editor\nExec=/usr/bin/mousepad %U\n", "/usr/bin/mousepad"},
      {"[Desktop Entry]\nExec = \"/opt/my editor/edit\" --new %f\n", "/opt/my editor/edit"},
      {"[Desktop Action new]\nExec=/usr/bin/other\n[Desktop Entry]\nExec=/usr/bin/right\n", "/usr/bin/right"},
      {"[Desktop Entry]\nExecute=/usr/bin/no\nName=None\n", ""},
      {"[Desktop Entry]\nExec=\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ProgramOfDesktopEntry(QString::fromUtf8(c.text)), QString::fromUtf8(c.program));
  }
  EXPECT_EQ(ProcessorArchitectureCode("x86_64"), 9);
  EXPECT_EQ(ProcessorArchitectureCode("arm64"), 12);
  EXPECT_EQ(ProcessorArchitectureCode("riscv64"), -1);
  // The version queries fail here.
  CLinuxPlatform platform;
  const kx::OsQuery query = platform.QuerySystem();
  EXPECT_FALSE(query.extendedVersion);
  EXPECT_FALSE(query.plainVersion);
  EXPECT_EQ(platform.KnownFolder(kx::KF_PROGRAM_DATA), fs::path());
}

// ---- termination signals ----

TEST(TerminationSignals, EachSignalReachesTheEventLoopAndTheDefaultsComeBack) {
  std::vector<int> caught;
  {
    CTerminationSignals catcher([&](int signal) { caught.push_back(signal); });
    ASSERT_TRUE(catcher.Active());
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) ASSERT_EQ(::raise(signal), 0);
    // The handler only wrote to the pipe: nothing ran yet.
    EXPECT_TRUE(caught.empty());
    for (int i = 0; i < 40 && caught.size() < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  EXPECT_EQ(caught, (std::vector<int>{SIGTERM, SIGINT, SIGHUP}));
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    struct sigaction now {};
    ASSERT_EQ(::sigaction(signal, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << signal;
  }
}

// ---- the program itself ----

struct ProgramRun {
  int status = -1;
  QString errors;
};

// Runs the program in a fresh home; with a signal, sends it once the
// program has written its start line instead of letting it quit by itself.
ProgramRun RunProgram(const fs::path& home, const QStringList& arguments, int signal = 0) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", QString::fromStdString(home.string()));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString((home / ".config").string()));
  env.insert("XDG_DATA_HOME", QString::fromStdString((home / ".local/share").string()));
  env.insert("XDG_CACHE_HOME", QString::fromStdString((home / ".cache").string()));
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString((home / "run").string()));
  env.insert("TMPDIR", QString::fromStdString((home / "tmp").string()));
  env.remove("XDG_DOCUMENTS_DIR");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  if (signal == 0) env.insert("KARTOVEX_QUIT_WHEN_STARTED", "1");
  fs::create_directories(home / "run");
  fs::permissions(home / "run", fs::perms::owner_all);
  fs::create_directories(home / "tmp");

  QProcess program;
  program.setProcessEnvironment(env);
  program.setWorkingDirectory(QString::fromStdString(home.string()));
  program.start(QString::fromStdString((fs::path(KX_BIN_DIR) / "kartovex").string()), arguments);
  ProgramRun run;
  if (signal != 0 && program.waitForStarted()) {
    const fs::path log = home / "Documents/Ostrel/Kartovex/LogFile.txt";
    for (int i = 0; i < 600 && program.state() == QProcess::Running && kxtest::ReadBytes(log).empty(); ++i)
      QThread::msleep(50);
    QThread::msleep(200);  // the window up and the event loop running
    ::kill(static_cast<pid_t>(program.processId()), signal);
  }
  if (!program.waitForFinished(60000)) {
    program.kill();
    program.waitForFinished();
    return run;
  }
  run.status = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
  run.errors = QString::fromUtf8(program.readAllStandardError());
  return run;
}

TEST(KartovexProgram, StartsAndStopsInAFreshHome) {
  kxtest::TempDir home;
  const ProgramRun run = RunProgram(home.path(), {});
  ASSERT_EQ(run.status, 0) << run.errors.toStdString();
  const fs::path work = home / "Documents/Ostrel/Kartovex";
  EXPECT_TRUE(fs::is_directory(work));
  const std::string log = kxtest::ReadBytes(work / "LogFile.txt");
  EXPECT_TRUE(std::regex_match(log, std::regex(std::string(kStartBg) + "\r\n" + kExitBg + "\r\n\r\n"))) << log;
  const std::string settings = kxtest::ReadBytes(work / "sysvarfile.cfg");
  EXPECT_NE(settings.find("TempDir=" + work.string() + "\r\n"), std::string::npos) << settings;

  // A second start reads what the first wrote: English from now on.
  kxtest::WriteBytes(work / "sysvarfile.cfg", "engbul=1\r\n");
  ASSERT_EQ(RunProgram(home.path(), {}).status, 0);
  EXPECT_TRUE(std::regex_match(kxtest::ReadBytes(work / "LogFile.txt"),
                               std::regex(std::string(kStartEn) + "\r\n" + kExitEn + "\r\n\r\n")));
}

// Guards a fault: a termination signal ended the program without writing
// its settings or the exit line.
TEST(KartovexProgram, ATerminationSignalEndsItAsExitDoes) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    kxtest::TempDir home;
    const ProgramRun run = RunProgram(home.path(), {}, signal);
    EXPECT_EQ(run.status, 0) << run.errors.toStdString();
    const fs::path work = home / "Documents/Ostrel/Kartovex";
    EXPECT_TRUE(fs::exists(work / "sysvarfile.cfg"));
    const std::string log = kxtest::ReadBytes(work / "LogFile.txt");
    EXPECT_TRUE(std::regex_match(log, std::regex(std::string(kStartBg) + "\r\n" + kExitBg + "\r\n\r\n"))) << log;
  }
}

// A file on the command line that could not be opened did not make the program exit with 1.
TEST(KartovexProgram, AFileThatCannotBeOpenedExitsWithOne) {
  kxtest::TempDir home;
  const fs::path missing = home / "missing.txt";
  const ProgramRun run = RunProgram(home.path(), {QString::fromStdString(missing.string())});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors.count(QString::fromStdString(missing.string())), 1) << run.errors.toStdString();
  // Shutdown ran all the same.
  const fs::path work = home / "Documents/Ostrel/Kartovex";
  EXPECT_TRUE(fs::exists(work / "sysvarfile.cfg"));
  EXPECT_TRUE(std::regex_match(kxtest::ReadBytes(work / "LogFile.txt"),
                               std::regex(std::string(kStartBg) + "\r\n" + kExitBg + "\r\n\r\n")));
}

}  // namespace
