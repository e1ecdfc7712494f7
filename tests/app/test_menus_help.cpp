// The run-time menus, the language switch, the command dispatcher, the
// frame's accelerators, help and the program's manual.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QMimeType>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CallbackDriver.h"
#include "ScriptedDialogs.h"
#include "app/AboutDlg.h"
#include "app/DesktopOpen.h"
#include "app/MainFrame.h"
#include "app/OrbiqApp.h"
#include "app/OrbiqView.h"
#include "app/TransformationPage.h"
#include "common/FakePlatform.h"
#include "common/TestUtil.h"
#include "common/WidgetShots.h"
#include "controls/QtText.h"
#include "platform/Cp1251.h"
#include "session/OptionsState.h"

namespace {

namespace fs = std::filesystem;

// The texts of a menu's items, with their check marks as "[x] ".
QStringList Items(const QMenu* menu) {
  QStringList items;
  for (const QAction* action : menu->actions())
    items << (action->isChecked() ? QStringLiteral("[x] ") : QString()) + action->text();
  return items;
}

QStringList Titles(const QMenuBar* bar) {
  QStringList titles;
  for (const QAction* action : bar->actions()) titles << action->text();
  return titles;
}

QAction* ActionOf(QMenuBar* bar, int id) {
  for (QAction* top : bar->actions())
    if (top->menu())
      for (QAction* action : top->menu()->actions())
        if (action->data().toInt() == id) return action;
  return nullptr;
}

// Runs what the menu actions posted.
void RunPosted() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override { platform.PlaceFolders(root / "Documents", root / "tmp", KX_BIN_DIR); }

  void Start(COrbiqApp& app, int english) {
    fs::create_directories(WorkFolder());
    kxtest::WriteBytes(WorkFolder() / "sysvarfile.cfg", english ? "engbul=1\n" : "engbul=0\n");
    app.SetDialogs(&prompts);
    ASSERT_TRUE(app.InitInstance());
    ASSERT_TRUE(app.MenuBar());
  }

  // Clicks the menu item as a user would and lets its command run.
  void Choose(COrbiqApp& app, int id) {
    QAction* action = ActionOf(app.MenuBar(), id);
    ASSERT_TRUE(action) << id;
    auto* menu = qobject_cast<QMenu*>(action->parent());
    ASSERT_TRUE(menu);
    menu->popup(app.MainFrame()->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    RunPosted();
  }

  fs::path WorkFolder() const { return root / "Documents/Ostrel/Kartovex"; }

  kxtest::TempDir root;
  kxtest::FakePlatform platform;
  kxtest::ScriptedDialogs prompts;
};

TEST_F(MenusTest, MenusOfBothLanguages) {
  for (int english : {0, 1}) {
    COrbiqApp app(platform);
    Start(app, english);
    QMenuBar* bar = app.MenuBar();
    EXPECT_EQ(app.MainFrame()->menuWidget(), bar);
    if (english) {
      EXPECT_EQ(Titles(bar), QStringList({"File", QStringLiteral(u"Език / Language"), "Help"}));
      EXPECT_EQ(Items(app.FileMenu()), QStringList({"Previous transformation", "Exit"}));
      EXPECT_EQ(Items(app.LanguageMenu()), QStringList({"Bulgarian", "[x] English"}));
      EXPECT_EQ(Items(app.HelpMenu()), QStringList({"Help...", "About"}));
      EXPECT_EQ(ActionOf(bar, ID_APP_ABOUT)->statusTip(), "Information about Kartovex");
    } else {
      EXPECT_EQ(Titles(bar),
                QStringList({QStringLiteral(u"Файл"), QStringLiteral(u"Language / Език"), QStringLiteral(u"Помощ")}));
      EXPECT_EQ(Items(app.FileMenu()),
                QStringList({QStringLiteral(u"Предишна трансформация"), QStringLiteral(u"Изход")}));
      EXPECT_EQ(Items(app.LanguageMenu()),
                QStringList({QStringLiteral(u"[x] Български"), QStringLiteral(u"Английски")}));
      EXPECT_EQ(Items(app.HelpMenu()), QStringList({QStringLiteral(u"Помощ..."), QStringLiteral(u"За програмата")}));
      EXPECT_EQ(ActionOf(bar, ID_APP_ABOUT)->statusTip(), QStringLiteral(u"Информация за Картовекс"));
    }
    // Highlighting an item shows its prompt in pane 0; most have none.
    ActionOf(bar, ID_APP_ABOUT)->showStatusText(bar);
    EXPECT_EQ(app.MainFrame()->StatusBar()->PromptPane()->text(), ActionOf(bar, ID_APP_ABOUT)->statusTip());
    ActionOf(bar, ID_APP_EXIT)->showStatusText(bar);
    EXPECT_EQ(app.MainFrame()->StatusBar()->PromptPane()->text(), "");
    // Ids in the menus' order.
    std::vector<int> ids;
    for (QMenu* menu : {app.FileMenu(), app.LanguageMenu(), app.HelpMenu()})
      for (QAction* action : menu->actions()) ids.push_back(action->data().toInt());
    EXPECT_EQ(ids, (std::vector<int>{115, 57665, 108, 109, 110, 57664}));
    // The bar's pale yellow background.
    EXPECT_EQ(bar->palette().color(QPalette::Window), QColor(255, 255, 200));

    const QString lang = english ? "en" : "bg";
    RunPosted();  // the frame's layout takes the bar in
    EXPECT_GT(bar->height(), 0);
    EXPECT_EQ(bar->geometry().top(), 0);
    kxtest::SaveScreenshot(app.MainFrame(), "menus_frame_" + lang);
    const std::pair<QMenu*, QString> menus[] = {
        {app.FileMenu(), "file"}, {app.LanguageMenu(), "language"}, {app.HelpMenu(), "help"}};
    for (const auto& [menu, name] : menus) {
      menu->adjustSize();
      kxtest::SaveScreenshot(menu, "menus_" + name + "_" + lang);
    }
    app.ExitInstance();
    EXPECT_EQ(app.MenuBar(), nullptr);
  }
}

TEST_F(MenusTest, ALanguageSwitchRebuildsMenusAndTitleAndTheNewMenusWork) {
  COrbiqApp app(platform);
  Start(app, 0);
  int viewRefreshes = 0;
  int viewLanguage = -1;
  app.MainFrame()->SetViewLanguageRefresh([&] {
    ++viewRefreshes;
    viewLanguage = app.engbul;
  });
  EXPECT_EQ(app.MainFrame()->windowTitle(),
            QStringLiteral(u"Картовекс - Програма за трансформация на координати и височини (версия 1.0)"));

  // "English" from the Bulgarian bar: the bar that held the action goes.
  QPointer<QMenuBar> first = app.MenuBar();
  Choose(app, ID_LANGUAGE_ENGLISH);
  EXPECT_EQ(app.engbul, 1);
  EXPECT_EQ(app.DefinedFieldFormat.english, 1);
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(app.MainFrame()->menuWidget(), app.MenuBar());
  EXPECT_EQ(Titles(app.MenuBar()), QStringList({"File", QStringLiteral(u"Език / Language"), "Help"}));
  EXPECT_EQ(Items(app.LanguageMenu()), QStringList({"Bulgarian", "[x] English"}));
  EXPECT_EQ(app.MainFrame()->windowTitle(),
            "Kartovex - Program for coordinates and height transformations (version 1.0)");
  EXPECT_EQ(viewRefreshes, 1);
  EXPECT_EQ(viewLanguage, 1);

  // Choosing the active language keeps it (the action's own toggle is not
  // looked at) and rebuilds the menus.
  QPointer<QMenuBar> second = app.MenuBar();
  Choose(app, ID_LANGUAGE_ENGLISH);
  EXPECT_EQ(app.engbul, 1);
  EXPECT_TRUE(second.isNull());
  EXPECT_EQ(Items(app.LanguageMenu()), QStringList({"Bulgarian", "[x] English"}));
  EXPECT_EQ(viewRefreshes, 2);

  // "Previous transformation" toggles its check; a switch keeps it.
  Choose(app, ID_PREVIOUS_TRANSFORMATION);
  EXPECT_EQ(app.Previous_trans, 1);
  EXPECT_EQ(Items(app.FileMenu()), QStringList({"[x] Previous transformation", "Exit"}));
  Choose(app, ID_LANGUAGE_BULGARIAN);
  EXPECT_EQ(app.engbul, 0);
  EXPECT_EQ(app.DefinedFieldFormat.english, 0);
  EXPECT_EQ(Items(app.FileMenu()),
            QStringList({QStringLiteral(u"[x] Предишна трансформация"), QStringLiteral(u"Изход")}));
  EXPECT_EQ(Items(app.LanguageMenu()), QStringList({QStringLiteral(u"[x] Български"), QStringLiteral(u"Английски")}));
  EXPECT_EQ(app.MainFrame()->windowTitle(),
            QStringLiteral(u"Картовекс - Програма за трансформация на координати и височини (версия 1.0)"));
  Choose(app, ID_PREVIOUS_TRANSFORMATION);
  EXPECT_EQ(app.Previous_trans, 0);
  EXPECT_EQ(Items(app.FileMenu()), QStringList({QStringLiteral(u"Предишна трансформация"), QStringLiteral(u"Изход")}));
  Choose(app, ID_PREVIOUS_TRANSFORMATION);
  EXPECT_EQ(app.Previous_trans, 1);

  // Written at exit; the next start begins unchecked.
  app.ExitInstance();
  const std::string settings = kxtest::ReadBytes(WorkFolder() / "sysvarfile.cfg");
  EXPECT_NE(settings.find("engbul=0\r\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("Previous_trans=1\r\n"), std::string::npos) << settings;
  COrbiqApp next(platform);
  next.SetDialogs(&prompts);
  ASSERT_TRUE(next.InitInstance());
  EXPECT_EQ(Items(next.FileMenu()), QStringList({QStringLiteral(u"Предишна трансформация"), QStringLiteral(u"Изход")}));
  next.ExitInstance();
}

// Routes commands: the view first, then the frame, then the application.
// Guards a fault: in Bulgarian Qt's own texts (Yes/No of questions, file
// dialogs, edit menus) stayed English.
TEST_F(MenusTest, QtsOwnTextsFollowTheLanguage) {
  const QString qm = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_bg.qm");
  if (!QFileInfo::exists(qm))
    GTEST_SKIP() << qm.toStdString() << " is not installed (qt6-translations-l10n; tools/install-deps.sh installs it)";
  auto buttons = [] {
    QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
    return box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')) + QLatin1Char('/') +
           box.button(QMessageBox::No)->text().remove(QLatin1Char('&'));
  };
  // Qt's dates, sizes and file types follow the default locale; the
  // program's numbers stay in "C" whatever the environment set.
  auto locale = [] {
    char number[16];
    std::snprintf(number, sizeof number, "%.1f", 1.5);
    const QMimeType text = QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain"));
    return QLocale().name() + QLatin1Char(' ') + QString::fromLatin1(number) + QLatin1Char(' ') +
           QString::fromLatin1(std::setlocale(LC_NUMERIC, nullptr)) + QLatin1Char(' ') + text.comment();
  };
  const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
  std::setlocale(LC_NUMERIC, "bg_BG.UTF-8");  // as a Bulgarian desktop leaves it, where that locale is installed
  {
    COrbiqApp app(platform);
    Start(app, 0);  // a start in Bulgarian
    EXPECT_EQ(buttons(), QString::fromUtf8("Да/Не"));
    EXPECT_EQ(locale(), QString::fromUtf8("bg_BG 1.5 C Документ с неформатиран текст"));
    Choose(app, ID_LANGUAGE_ENGLISH);
    EXPECT_EQ(buttons(), QStringLiteral("Yes/No"));
    EXPECT_EQ(locale(), QStringLiteral("en_US 1.5 C plain text document"));
    Choose(app, ID_LANGUAGE_BULGARIAN);
    EXPECT_EQ(buttons(), QString::fromUtf8("Да/Не"));
    EXPECT_EQ(locale(), QString::fromUtf8("bg_BG 1.5 C Документ с неформатиран текст"));
    app.ExitInstance();
  }
  std::setlocale(LC_NUMERIC, numeric.c_str());
  // The translation goes with the program.
  EXPECT_EQ(buttons(), QStringLiteral("Yes/No"));
}

TEST_F(MenusTest, TheDispatcherAsksTheViewThenTheFrameThenTheApplication) {
  COrbiqApp app(platform);
  Start(app, 0);
  CMainFrame* frame = app.MainFrame();
  std::vector<int> seenByView;
  frame->SetViewCommands([&](int id) {
    seenByView.push_back(id);
    return id == ID_LANGUAGE_ENGLISH;  // the view takes this one
  });
  EXPECT_TRUE(frame->OnCommand(ID_LANGUAGE_ENGLISH));
  EXPECT_EQ(app.engbul, 0);  // the application never saw it
  EXPECT_TRUE(frame->OnCommand(ID_PREVIOUS_TRANSFORMATION));
  EXPECT_EQ(app.Previous_trans, 1);
  // The frame's accelerators take their commands and do nothing.
  for (int id : {ID_CONTEXT_HELP, ID_NEXT_PANE, ID_PREV_PANE}) EXPECT_TRUE(frame->OnCommand(id)) << id;
  // Ctrl+A and unknown commands: nobody.
  EXPECT_FALSE(frame->OnCommand(ID_SELECT_ALL));
  EXPECT_FALSE(frame->OnCommand(4242));
  EXPECT_EQ(seenByView, (std::vector<int>{ID_LANGUAGE_ENGLISH, ID_PREVIOUS_TRANSFORMATION, ID_CONTEXT_HELP,
                                          ID_NEXT_PANE, ID_PREV_PANE, ID_SELECT_ALL, 4242}));

  // Without a view the application takes the language.
  frame->SetViewCommands(nullptr);
  EXPECT_TRUE(frame->OnCommand(ID_LANGUAGE_ENGLISH));
  EXPECT_EQ(app.engbul, 1);
  app.ExitInstance();
}

TEST(MainFrameAccelerators, ShiftF1F6AndShiftF6AreActionsWithTheirIds) {
  CMainFrame frame;
  std::vector<std::pair<QString, int>> found;
  for (QAction* action : frame.actions())
    found.emplace_back(action->shortcut().toString(QKeySequence::PortableText), action->data().toInt());
  EXPECT_EQ(found, (std::vector<std::pair<QString, int>>{{"Shift+F1", 57669}, {"F6", 57680}, {"Shift+F6", 57681}}));

  // Pressed, they reach the frame's dispatcher after the key event.
  std::vector<int> seen;
  frame.SetViewCommands([&](int id) {
    seen.push_back(id);
    return false;
  });
  for (QAction* action : frame.actions()) action->trigger();
  EXPECT_TRUE(seen.empty());
  RunPosted();
  EXPECT_EQ(seen, (std::vector<int>{57669, 57680, 57681}));

  // The keys themselves.
  seen.clear();
  frame.show();
  frame.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
  QTest::keyClick(&frame, Qt::Key_F6, Qt::ShiftModifier);
  QTest::keyClick(&frame, Qt::Key_F1, Qt::ShiftModifier);
  QTest::keyClick(&frame, Qt::Key_F6);
  QTest::keyClick(&frame, Qt::Key_A, Qt::ControlModifier);  // no action
  RunPosted();
  EXPECT_EQ(seen, (std::vector<int>{57681, 57669, 57680}));
}

class CountingAboutHooks {
 public:
  void Install(kxtest::ScriptedDialogs& dialogs) {
    dialogs.runAbout = [this](CAboutZarinDlg& dlg) { return RunAbout(dlg); };
  }
  int RunAbout(CAboutZarinDlg& dlg) {
    languages.push_back(dlg.m_language);
    owners.push_back(dlg.parentWidget());
    return 1;
  }
  std::vector<int> languages;
  std::vector<QWidget*> owners;
};

TEST_F(MenusTest, AboutOpensTheAboutBoxInTheLanguage) {
  CountingAboutHooks hooks;
  hooks.Install(prompts);
  COrbiqApp app(platform);
  Start(app, 0);
  Choose(app, ID_APP_ABOUT);
  Choose(app, ID_LANGUAGE_ENGLISH);
  Choose(app, ID_APP_ABOUT);
  EXPECT_EQ(hooks.languages, (std::vector<int>{0, 1}));
  EXPECT_EQ(hooks.owners, (std::vector<QWidget*>{app.MainFrame(), app.MainFrame()}));
  app.ExitInstance();
}

TEST_F(MenusTest, ExitFromTheFileMenuEndsTheProgramThroughExitInstance) {
  COrbiqApp app(platform);
  Start(app, 1);
  ASSERT_TRUE(QApplication::quitOnLastWindowClosed());
  bool timedOut = false;
  QTimer::singleShot(0, [&] { ActionOf(app.MenuBar(), ID_APP_EXIT)->trigger(); });
  QTimer::singleShot(20000, [&] {
    timedOut = true;
    QCoreApplication::quit();
  });
  // As main() does: the event loop, then the shutdown.
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(timedOut);
  EXPECT_FALSE(app.MainFrame()->isVisible());
  EXPECT_EQ(app.ExitInstance(), 0);
  EXPECT_EQ(kxtest::ReadBytes(WorkFolder() / "sysvarfile.cfg").rfind("engbul=1\r\n", 0), 0u);
  const std::string log = kxtest::ReadBytes(WorkFolder() / "LogFile.txt");  // UTF-8
  EXPECT_TRUE(std::regex_search(log, std::regex("\r\nExit program Kartovex on [^\r]*\r\n\r\n$"))) << log;
}

// Guards a fault: a termination signal or the desktop's logout ended the
// program without its settings and exit line; under an open dialog the
// request ends that dialog's loop too.
TEST_F(MenusTest, ATerminationRequestEndsTheProgramAsExitDoesAlsoUnderADialog) {
  COrbiqApp app(platform);
  Start(app, 1);
  QObject scope;
  bool timedOut = false, dialogEnded = false;
  QTimer::singleShot(0, &scope, [&] {
    QTimer::singleShot(0, &scope, [&] { app.OnTerminationRequest(); });
    QMessageBox box(QMessageBox::Question, QStringLiteral("q"), QStringLiteral("q"), QMessageBox::Yes | QMessageBox::No,
                    app.MainFrame());
    box.exec();
    dialogEnded = true;
  });
  QTimer::singleShot(20000, &scope, [&] {
    timedOut = true;
    QCoreApplication::quit();
  });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(timedOut);
  EXPECT_TRUE(dialogEnded);
  EXPECT_TRUE(app.TerminationRequested());
  EXPECT_FALSE(app.MainFrame()->isVisible());
  EXPECT_EQ(app.ExitInstance(), 0);
  EXPECT_EQ(kxtest::ReadBytes(WorkFolder() / "sysvarfile.cfg").rfind("engbul=1\r\n", 0), 0u);
  const std::string log = kx::Cp1251ToUtf8(kxtest::ReadBytes(WorkFolder() / "LogFile.txt"));
  EXPECT_TRUE(std::regex_search(log, std::regex("\r\nExit program Kartovex on [^\r]*\r\n\r\n$"))) << log;
}

// Guards a fault: a termination request during a file run was refused by
// the window the run keeps open and lost; the program stayed open.
TEST_F(MenusTest, ATerminationRequestDuringARunEndsTheProgramWhenTheRunEnds) {
  COrbiqApp app(platform);
  Start(app, 1);
  COrbiqView* view = app.View();
  ASSERT_NE(view, nullptr);
  QObject scope;
  bool timedOut = false, openDuringRun = false;
  QTimer::singleShot(0, &scope, [&] {
    view->BeginRun();
    app.OnTerminationRequest();
    // What a run's progress does: it serves the event loop.
    QCoreApplication::processEvents();
    openDuringRun = app.MainFrame()->isVisible();
    view->EndRun();
  });
  QTimer::singleShot(20000, &scope, [&] {
    timedOut = true;
    QCoreApplication::quit();
  });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(timedOut);
  EXPECT_TRUE(openDuringRun);
  EXPECT_TRUE(app.TerminationRequested());
  EXPECT_FALSE(app.MainFrame()->isVisible());
  EXPECT_EQ(app.ExitInstance(), 0);
  const std::string log = kx::Cp1251ToUtf8(kxtest::ReadBytes(WorkFolder() / "LogFile.txt"));
  EXPECT_TRUE(std::regex_search(log, std::regex("\r\nExit program Kartovex on [^\r]*\r\n\r\n$"))) << log;
}

// Guards a fault: a termination request during a batch of rows waited for
// the whole batch. The row that is running ends whole, the rows after it do
// not run, and the program ends as File / Exit ends it.
TEST_F(MenusTest, ATerminationRequestDuringABatchEndsItAfterTheRunningRow) {
  COrbiqApp app(platform);
  Start(app, 1);
  COrbiqView* view = app.View();
  ASSERT_NE(view, nullptr);
  kxtest::TempDir data;
  std::vector<fs::path> inputs;
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
    inputs.push_back(data / name);
    kxtest::WriteBytes(inputs.back(), "P1 4700000.000 8500000.000 100.000\r\n");
  }
  ASSERT_TRUE(view->Core().ChooseInputs(inputs, FF_ASCII, 0));
  view->Page()->ShowRows();
  int rowsRun = 0;
  bool menusDisabled = false;
  view->Core().SetFileDriver(std::make_shared<kxtest::CallbackDriver>([&](const RunContext&) {
    ++rowsRun;
    menusDisabled = app.MenuBar() && !app.MenuBar()->isEnabled();
    // A signal heard while the row's progress serves the event loop.
    app.OnTerminationRequest();
    QCoreApplication::processEvents();
    return true;
  }));
  QObject scope;
  bool timedOut = false;
  QTimer::singleShot(0, &scope, [&] { view->Page()->OnTransform(); });
  QTimer::singleShot(20000, &scope, [&] {
    timedOut = true;
    QCoreApplication::quit();
  });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_FALSE(timedOut);
  EXPECT_EQ(rowsRun, 1);
  EXPECT_TRUE(menusDisabled);
  // The first row whole, with its log ended; the others untouched.
  EXPECT_TRUE(fs::exists(data / "a_tr.txt"));
  EXPECT_NE(kxtest::ReadBytes(data / "a_tr.log").find("End on"), std::string::npos);
  for (const char* name : {"b_tr.txt", "b_tr.log", "c_tr.txt", "c_tr.log"})
    EXPECT_FALSE(fs::exists(data / name)) << name;
  EXPECT_FALSE(app.MainFrame()->isVisible());
  EXPECT_EQ(app.ExitInstance(), 0);
  const std::string log = kx::Cp1251ToUtf8(kxtest::ReadBytes(WorkFolder() / "LogFile.txt"));
  EXPECT_TRUE(std::regex_search(log, std::regex("\r\nExit program Kartovex on [^\r]*\r\n\r\n$"))) << log;
}

// ---- help ----

class HelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform.program = root.path();
    app = std::make_unique<COrbiqApp>(platform);
    app->SetDialogs(&prompts);
    app->ProgramDir = root.path() / "";
    prompts.openFile = [this](const QString& path) {
      opened.push_back(path.toStdString());
      return openerWorks && !(chmFails && path.endsWith(".chm"));
    };
  }

  void Put(const std::string& relative) {
    fs::create_directories((root / relative).parent_path());
    kxtest::WriteBytes(root / relative, "x");
  }
  std::string At(const std::string& relative) const { return (root / relative).string(); }
  // Help asked for in the language (0 Bulgarian, 1 English).
  void HelpIn(int engbul) {
    app->engbul = engbul;
    app->OnHelp();
  }

  kxtest::TempDir root;
  kxtest::FakePlatform platform;
  kxtest::ScriptedDialogs prompts;
  std::unique_ptr<COrbiqApp> app;
  std::vector<std::string> opened;
  bool openerWorks = true;
  bool chmFails = false;
};

TEST_F(HelpTest, TheChmOfTheLanguageOpensWhenAProgramHandlesIt) {
  Put("Kartovex_bg.chm");
  Put("Kartovex_en.chm");
  platform.associations[".chm"] = "/usr/bin/xchm";
  HelpIn(0);
  HelpIn(1);
  EXPECT_EQ(opened, (std::vector<std::string>{At("Kartovex_bg.chm"), At("Kartovex_en.chm")}));
  EXPECT_FALSE(app->HelpFailed());
}

TEST_F(HelpTest, WithoutAChmHandlerTheHtmlPageOpens) {
  Put("Kartovex_bg.chm");
  Put("help/bg/index.html");
  HelpIn(0);
  // A handler that cannot open the file: the page as well.
  platform.associations[".chm"] = "/usr/bin/xchm";
  chmFails = true;
  app->OnHelp();
  EXPECT_EQ(opened,
            (std::vector<std::string>{At("help/bg/index.html"), At("Kartovex_bg.chm"), At("help/bg/index.html")}));
  EXPECT_FALSE(app->HelpFailed());
}

TEST_F(HelpTest, AMissingChmFallsBackToThePageAndAMissingManualIsNamed) {
  // Only the other language's manual is there, and this language's page.
  Put("Kartovex_en.chm");
  Put("help/bg/index.html");
  platform.associations[".chm"] = "/usr/bin/xchm";
  HelpIn(0);
  EXPECT_EQ(opened, std::vector<std::string>{At("help/bg/index.html")});
  EXPECT_TRUE(prompts.messages.empty());
  HelpIn(1);
  EXPECT_EQ(opened, (std::vector<std::string>{At("help/bg/index.html"), At("Kartovex_en.chm")}));
  // Neither the manual nor its page: the message names the manual.
  fs::remove(root / "Kartovex_en.chm");
  app->OnHelp();
  EXPECT_EQ(opened.size(), 2u);
  EXPECT_TRUE(app->HelpFailed());
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0], "The manual is not installed: " + At("Kartovex_en.chm"));
}

// Guards a fault: without a desktop opener help showed nothing, and after
// one failure every later request did nothing either.
TEST_F(HelpTest, WhenNothingOpensTheManualAMessageNamesTheFileEachTime) {
  const struct {
    const char* why;
    bool chm, page, handler, works;
    std::vector<std::string> tried;  // relative to the program folder
    std::string named;
  } cases[] = {
      {"no .chm handler, no page", true, false, false, true, {}, "Kartovex_en.chm"},
      {"no opener", true, true, true, false, {"Kartovex_en.chm", "help/en/index.html"}, "help/en/index.html"},
      {"no opener, no .chm", false, true, true, false, {"help/en/index.html"}, "help/en/index.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    fs::remove_all(root / "help");
    fs::remove(root / "Kartovex_en.chm");
    if (c.chm) Put("Kartovex_en.chm");
    if (c.page) Put("help/en/index.html");
    platform.associations.clear();
    if (c.handler) platform.associations[".chm"] = "/usr/bin/xchm";
    openerWorks = c.works;
    app->engbul = 1;
    for (int attempt = 0; attempt < 2; ++attempt) {
      opened.clear();
      prompts.messages.clear();
      app->OnHelp();
      std::vector<std::string> tried;
      for (const std::string& t : c.tried) tried.push_back(At(t));
      EXPECT_EQ(opened, tried);
      EXPECT_TRUE(app->HelpFailed());
      ASSERT_EQ(prompts.messages.size(), 1u);
      EXPECT_NE(prompts.messages[0].find("xdg-open"), std::string::npos) << prompts.messages[0];
      EXPECT_NE(prompts.messages[0].find(At(c.named)), std::string::npos) << prompts.messages[0];
    }
  }
  // In Bulgarian too.
  Put("Kartovex_bg.chm");
  app->engbul = 0;
  prompts.messages.clear();
  app->OnHelp();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_NE(prompts.messages[0].find("Отворете го сами"), std::string::npos) << prompts.messages[0];
}

// Guards a fault: an opener that ended with an error (xdg-open without a
// program for the file) left Help showing nothing at all. The opener is
// heard of when it ends; nothing waits for it.
TEST_F(HelpTest, AnOpenerThatEndsWithAnErrorIsSaidAsNoOpener) {
  Put("help/en/index.html");
  kxtest::TempDir bin;
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QByteArray(bin.path().c_str()) + ":" + path);
  // The real opener of the dialog service, on a script in its place.
  prompts.realOpener = true;
  const struct {
    const char* script;
    bool failed;
  } cases[] = {{"#!/bin/sh\nexit 3\n", true}, {"#!/bin/sh\nexit 0\n", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    kxtest::WriteBytes(bin / "xdg-open", c.script);
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    prompts.messages.clear();
    prompts.opened.clear();
    HelpIn(1);
    EXPECT_EQ(prompts.opened, std::vector<std::string>{At("help/en/index.html")});
    // Until the opener has ended, nothing is said; then its watch goes.
    QTRY_VERIFY_WITH_TIMEOUT(!QCoreApplication::instance()->findChild<QObject*>(QStringLiteral("desktopOpenerWatch")),
                             10000);
    EXPECT_EQ(app->HelpFailed(), c.failed);
    ASSERT_EQ(prompts.messages.size(), c.failed ? 1u : 0u);
    if (c.failed) {
      EXPECT_NE(prompts.messages[0].find(At("help/en/index.html")), std::string::npos) << prompts.messages[0];
    }
  }
  qputenv("PATH", path);
}

// The detached opener as the process sees it: the call returns while the
// opener still runs; a failure (an error status, a signal, a program that
// cannot start) is said once, success never; no child is left a zombie and
// no descriptor stays open, in this process or in the opener; a context
// gone before the opener ends hears nothing.
TEST(DesktopOpen, TheOpenerIsWatchedWithoutZombiesOrLeakedDescriptors) {
  kxtest::TempDir dir;
  // What this process's descriptors lead to.
  auto openFds = [] {
    std::set<std::string> targets;
    for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
      std::error_code ec;
      targets.insert(e.path().filename().string() + " -> " + fs::read_symlink(e.path(), ec).string());
    }
    return targets;
  };
  auto gone = [](const QObject& context) { return !context.findChild<QObject*>(QStringLiteral("desktopOpenerWatch")); };
  const fs::path fdList = dir / "opener-fds.txt";
  const struct {
    const char* why;
    std::string script;  // empty: a program that does not exist
    int said;
  } cases[] = {
      {"ends well", "sleep 0.3\nexit 0\n", 0},
      {"ends with an error", "sleep 0.3\nexit 3\n", 1},
      {"killed", "sleep 0.3\nkill -9 $$\n", 1},
      {"cannot start", "", 1},
      {"leaves a viewer running", "sleep 30 >/dev/null 2>&1 &\nexit 0\n", 0},
      {"its descriptors", "exec > '" + fdList.string() + "'\nsleep 0.3\nls -l /proc/$$/fd\nexit 0\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const fs::path program = dir / "opener";
    fs::remove(program);
    if (!c.script.empty()) {
      kxtest::WriteBytes(program, "#!/bin/sh\n" + c.script);
      fs::permissions(program, fs::perms::owner_all);
    }
    const std::set<std::string> before = openFds();
    int said = 0;
    QObject context;
    ASSERT_TRUE(StartDetachedWatched(QString::fromStdString(program.string()), QStringLiteral("/tmp/a file.html"),
                                     &context, [&] { ++said; }));
    if (!c.script.empty()) {
      EXPECT_FALSE(gone(context)) << "returned after the opener had ended";
    }
    EXPECT_EQ(said, 0);
    QTRY_VERIFY_WITH_TIMEOUT(gone(context), 10000);
    QTest::qWait(50);
    EXPECT_EQ(said, c.said);
    EXPECT_EQ(openFds(), before);
    int status = 0;
    EXPECT_LE(::waitpid(-1, &status, WNOHANG), 0) << "a child was left to be reaped";
  }
  // The opener holds no pipe the program opened: only those this process
  // was given ("ls -l" lines end "N -> target").
  std::set<std::string> given;
  for (const std::string& fd : openFds()) given.insert(fd.substr(fd.find(" -> ") + 4));
  std::istringstream listing(kxtest::ReadBytes(fdList));
  int listed = 0;
  for (std::string line; std::getline(listing, line);) {
    const std::size_t arrow = line.find(" -> ");
    if (arrow == std::string::npos) continue;
    ++listed;
    const std::string target = line.substr(arrow + 4);
    if (target.starts_with("pipe:")) {
      EXPECT_TRUE(given.count(target)) << line;
    }
  }
  EXPECT_GE(listed, 3);
  // The watch's context goes first: nothing is said, nothing stays open.
  {
    const fs::path program = dir / "opener";
    kxtest::WriteBytes(program, "#!/bin/sh\nsleep 0.5\nexit 3\n");
    const std::set<std::string> before = openFds();
    int said = 0;
    {
      QObject context;
      ASSERT_TRUE(StartDetachedWatched(QString::fromStdString(program.string()), QStringLiteral("x"), &context,
                                       [&] { ++said; }));
    }
    EXPECT_EQ(openFds(), before);
    QTest::qWait(1000);
    EXPECT_EQ(said, 0);
  }
}

TEST_F(MenusTest, HelpFromTheMenuUsesTheProgramFolder) {
  COrbiqApp app(platform);
  Start(app, 1);
  std::vector<std::string> opened;
  prompts.openFile = [&](const QString& path) {
    opened.push_back(path.toStdString());
    return true;
  };
  Choose(app, ID_HELP_CONTENTS);
  Choose(app, ID_LANGUAGE_BULGARIAN);
  Choose(app, ID_HELP_CONTENTS);
  // The fake platform knows no .chm handler: the built pages open.
  EXPECT_EQ(opened, (std::vector<std::string>{std::string(KX_BIN_DIR) + "/help/en/index.html",
                                              std::string(KX_BIN_DIR) + "/help/bg/index.html"}));
  app.ExitInstance();
}

// The manual's list of systems is the options dialog's list at start-up, in
// both languages; once it named 1942, 1942/83 and Bessel as if the window
// offered them. Those it names after the list, where it says how they are
// reached.
TEST(ProgramManual, ListsTheSystemsTheWindowOffers) {
  constexpr std::uint32_t kStartMask = 0x80;  // the mask start-up sets
  for (int english : {1, 0}) {
    SCOPED_TRACE(english);
    const std::string page =
        kxtest::ReadBytes(fs::path(KX_BIN_DIR) / "help" / (english ? "en" : "bg") / "systems.html");
    const std::size_t from = page.find("<ul>"), to = page.find("</ul>");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    std::vector<std::string> listed;
    const std::regex item("<li>([^<]*)</li>");
    const std::string list = page.substr(from, to - from);
    for (auto it = std::sregex_iterator(list.begin(), list.end(), item); it != std::sregex_iterator(); ++it)
      listed.push_back((*it)[1]);
    std::vector<std::string> offered;
    for (const OfferedSystem& s : COptionsLogic::OfferedSystems(kStartMask, english))
      offered.push_back(kx::Cp1251ToUtf8(s.Name.View()));
    EXPECT_EQ(listed, offered);
    const std::string after = page.substr(to);
    for (const char* other : {"1942", "1942/83", "Bessel"}) EXPECT_NE(after.find(other), std::string::npos) << other;
    EXPECT_EQ(page.substr(0, to).find("1942"), std::string::npos);
  }
}

// The build puts both compiled manuals and their pages beside the program.
TEST(ProgramManual, BothChmFilesAndTheirPagesAreBuilt) {
  for (const char* lang : {"en", "bg"}) {
    SCOPED_TRACE(lang);
    const fs::path chm = fs::path(KX_BIN_DIR) / (std::string("Kartovex_") + lang + ".chm");
    ASSERT_TRUE(fs::is_regular_file(chm)) << chm << " is missing: is chmcmd (fp-utils) installed?";
    const std::string bytes = kxtest::ReadBytes(chm);
    EXPECT_EQ(bytes.substr(0, 4), "ITSF");
    for (const char* page :
         {"index.html", "windows.html", "systems.html", "files.html", "settings.html", "questions.html"}) {
      EXPECT_TRUE(fs::is_regular_file(fs::path(KX_BIN_DIR) / "help" / lang / page)) << page;
      // Every page is compiled into the manual.
      EXPECT_NE(bytes.find(std::string("/") + page), std::string::npos) << page;
    }
  }
}

}  // namespace
