// The file and folder choosers: the swap check and the DXF TEXT controls
// follow the selected filter, the value is read back on accept, the folder
// choosers and the dialogs' hooks. No test runs a modal loop.
#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

#include "QtLanguage.h"
#include "app/AppDialogs.h"
#include "app/FileChoosers.h"
#include "app/FilenameOptions.h"
#include "common/ScriptedPrompts.h"
#include "common/TestUtil.h"
#include "common/WidgetShots.h"
#include "controls/DialogResult.h"
#include "controls/QtText.h"
#include "platform/FilePath.h"

namespace {

constexpr const char* kPageFilter =
    "ASCII (*.txt)|*.txt|CAD (*.cad)|*.cad|ZEM (*.zem)|*.zem|ESRI Shape (*.shp)|*.shp|DXF Files (*.dxf)|*.dxf||";
constexpr unsigned kBrowseFlags =
    OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;

namespace fs = std::filesystem;

std::string Utf8(const QString& s) { return s.toStdString(); }

// Types the text key by key, letters no key holds included.
void TypeKeys(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x80)
      QTest::keyClick(widget, static_cast<char>(c.unicode()));
    else
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

// A user choosing the filter at a 1-based position.
void ChooseFilter(CMyFileDialog& dlg, int index) {
  const QString name = dlg.nameFilters().at(index - 1);
  dlg.selectNameFilter(name);
  emit dlg.filterSelected(name);
}

TEST(MyFileDialog, SwapWithThePointTextFilterDxfControlsWithTheDxfFilter) {
  CMyFileDialog dlg(true, CPlainString(), CPlainString(), kBrowseFlags, CPlainString(kPageFilter), nullptr, 1);
  EXPECT_EQ(dlg.nameFilters().size(), 5);
  EXPECT_EQ(Utf8(dlg.windowTitle()), "Open File(s)");
  EXPECT_EQ(dlg.fileMode(), QFileDialog::ExistingFiles);
  EXPECT_TRUE(dlg.testOption(QFileDialog::DontUseNativeDialog));
  dlg.m_showSwap = 1;
  dlg.m_swap = 1;
  dlg.m_dxfAllowed = 1;
  dlg.m_dxfActive = 0;
  dlg.m_dxfValue = 0.5;
  dlg.OnInitDialog();
  dlg.show();

  // Opening: the checked swap, labelled by what it does (it said "Northing
  // first" of a file read easting first), no DXF controls.
  EXPECT_TRUE(dlg.SwapCheck()->isVisible());
  EXPECT_TRUE(dlg.SwapCheck()->isChecked());
  EXPECT_EQ(Utf8(dlg.SwapCheck()->text()), "Easting (longitude) before northing (latitude) in the file: swap X and Y");
  EXPECT_FALSE(dlg.DxfEdit()->isVisible());
  EXPECT_FALSE(dlg.DxfLabel()->isVisible());

  struct Step {
    int index;
    bool swap, dxf;
  };
  // CAD, ZEM, SHP, DXF, back to ASCII, then DXF again.
  const Step steps[] = {{2, false, false}, {3, false, false}, {4, false, false},
                        {5, false, true},  {1, true, false},  {5, false, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.index);
    ChooseFilter(dlg, s.index);
    EXPECT_EQ(dlg.FilterIndex(), s.index);
    EXPECT_EQ(dlg.SwapCheck()->isVisible(), s.swap);
    EXPECT_EQ(dlg.DxfEdit()->isVisible(), s.dxf);
    EXPECT_EQ(dlg.DxfLabel()->isVisible(), s.dxf);
    EXPECT_EQ(dlg.m_dxfActive, s.dxf ? 1 : 0);
    // A hidden check keeps its state.
    EXPECT_EQ(dlg.m_swap, 1);
  }
  EXPECT_EQ(Utf8(dlg.DxfEdit()->text()), "0.50000000000000");
  EXPECT_EQ(Utf8(dlg.DxfLabel()->text()), "DXF TEXT Transform");
}

TEST(MyFileDialog, WithoutTheCallersFlagsTheControlsStayHidden) {
  CMyFileDialog dlg(true, CPlainString(), CPlainString(), kBrowseFlags, CPlainString(kPageFilter), nullptr, 0);
  EXPECT_EQ(dlg.windowTitle(), QString::fromUtf8("Отваря файл(ове)"));
  dlg.OnInitDialog();
  dlg.show();
  EXPECT_FALSE(dlg.SwapCheck()->isVisible());
  ChooseFilter(dlg, 5);
  EXPECT_FALSE(dlg.DxfEdit()->isVisible());
  EXPECT_EQ(dlg.m_dxfActive, 0);
  // The first entry shows the check again, with the flag set and the same label.
  ChooseFilter(dlg, 1);
  EXPECT_TRUE(dlg.SwapCheck()->isVisible());
  EXPECT_EQ(dlg.m_showSwap, 1);
  EXPECT_EQ(Utf8(dlg.SwapCheck()->text()), "Изток (дължина) преди север (ширина) във файла: размени X и Y");
}

// A DXF value that was not a number replaced the previous value.
TEST(MyFileDialog, AcceptReadsTheDxfValueAndTheChosenFiles) {
  kxtest::TempDir dir;
  kxtest::WriteBytes(dir / "plan.dxf", "0\nEOF\n");
  const QString folder = QString::fromStdString(kx::TextFromPath(dir.path()));
  struct Case {
    int filter;
    const char* typed;
    double value;
  };
  const Case cases[] = {
      {5, "2,5", 2.5},  // decimal comma
      {5, "-1.25", -1.25},
      {5, "abc", 0.5},  // not a number: the value stays
      {1, "2,5", 0.0},  // another filter: 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CMyFileDialog dlg(true, CPlainString(), CPlainString(), kBrowseFlags, CPlainString(kPageFilter), nullptr, 1);
    dlg.m_dxfAllowed = 1;
    dlg.m_dxfValue = 0.5;
    dlg.m_showSwap = 1;
    dlg.SetFilterIndex(5);
    dlg.m_dxfActive = 1;
    dlg.OnInitDialog();
    dlg.setDirectory(folder);
    dlg.show();
    ChooseFilter(dlg, c.filter);
    dlg.DxfEdit()->setText(QString::fromUtf8(c.typed));
    dlg.selectFile(QStringLiteral("plan.dxf"));
    dlg.SwapCheck()->setChecked(true);
    // The Open button.
    auto* buttons = dlg.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->button(QDialogButtonBox::Open), nullptr);
    buttons->button(QDialogButtonBox::Open)->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_DOUBLE_EQ(dlg.m_dxfValue, c.value);
    // Closing stores the check.
    EXPECT_EQ(dlg.m_swap, 1);
    if (c.filter == 5) {
      ASSERT_EQ(dlg.m_paths.size(), 1u);
      EXPECT_EQ(dlg.m_paths[0], dir / "plan.dxf");
    }
    EXPECT_EQ(dlg.FilterIndex(), c.filter);
  }
}

// The DXF value was taken on Cancel too, not only on OK.
TEST(MyFileDialog, CancelKeepsTheValueAndStoresTheCheck) {
  CMyFileDialog dlg(true, CPlainString(), CPlainString(), kBrowseFlags, CPlainString(kPageFilter), nullptr, 1);
  dlg.m_dxfAllowed = 1;
  dlg.m_dxfValue = 0.5;
  dlg.m_showSwap = 1;
  dlg.OnInitDialog();
  dlg.show();
  ChooseFilter(dlg, 5);
  dlg.DxfEdit()->setText(QStringLiteral("7,25"));
  ChooseFilter(dlg, 1);
  dlg.SwapCheck()->click();
  EXPECT_EQ(dlg.m_swap, 1);
  dlg.SwapCheck()->setChecked(false);
  dlg.reject();
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_DOUBLE_EQ(dlg.m_dxfValue, 0.5);
  EXPECT_EQ(dlg.m_swap, 0);
  EXPECT_TRUE(dlg.m_paths.empty());
}

// Several names typed into the name field gave only some of the rows: Qt's
// list selection, which it took for the choice, toggled as the names were
// typed. Every typed name is a chosen file, or the dialog names the missing.
TEST(MyFileDialog, EveryTypedNameIsChosenOrTheMissingOnesAreSaid) {
  kxtest::TempDir dir;
  for (const char* name : {"pts1.txt", "pts2.txt", "pts3.txt", "Müller-Ψ.txt"}) kxtest::WriteBytes(dir / name, "1\n");
  const struct {
    const char* typed;
    std::vector<fs::path> chosen;  // empty: the dialog stays
    std::vector<fs::path> missing;
  } cases[] = {
      {R"("pts1.txt" "pts2.txt" "pts3.txt")", {dir / "pts1.txt", dir / "pts2.txt", dir / "pts3.txt"}, {}},
      {R"("pts3.txt" "Müller-Ψ.txt" "pts1.txt")", {dir / "pts3.txt", dir / "Müller-Ψ.txt", dir / "pts1.txt"}, {}},
      {R"("pts1.txt" "pts4.txt" "Ψ5.txt")", {}, {dir / "pts4.txt", dir / "Ψ5.txt"}},
  };
  for (int english : {1, 0}) {
    const kxtest::QtLanguage qt(english);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.typed) + (english ? " en" : " bg"));
      CMyFileDialog dlg(true, CPlainString(), CPlainString(), kBrowseFlags, CPlainString(kPageFilter), nullptr,
                        english);
      dlg.OnInitDialog();
      dlg.setDirectory(QString::fromStdString(dir.path().string()));
      dlg.show();
      dlg.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
      auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      name->setFocus();
      // Typed key by key, as the user does; the list follows each key.
      TypeKeys(name, QString::fromUtf8(c.typed));
      // Names that are no file leave Open enabled: it says which they are.
      QPushButton* open = dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
      ASSERT_NE(open, nullptr);
      EXPECT_TRUE(open->isEnabled());
      if (c.missing.empty())
        QTest::keyClick(name, Qt::Key_Return);
      else
        QTest::mouseClick(open, Qt::LeftButton);
      if (c.missing.empty()) {
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.m_paths, c.chosen);
        EXPECT_TRUE(dlg.MessageLabel()->text().isEmpty());
        continue;
      }
      EXPECT_TRUE(dlg.isVisible());
      EXPECT_TRUE(dlg.m_paths.empty());
      const std::string said = (english ? "These files were not found: " : "Тези файлове не бяха намерени: ") +
                               c.missing[0].string() + ", " + c.missing[1].string();
      EXPECT_EQ(Utf8(dlg.MessageLabel()->text()), said);
      QApplication::processEvents();  // the layout makes room for the message
      kxtest::SaveScreenshot(&dlg, QStringLiteral("file_dialog_missing_") + (english ? "en" : "bg"));
      EXPECT_TRUE(kxtest::CutLabels(&dlg).isEmpty()) << kxtest::CutLabels(&dlg).join('\n').toStdString();
      // Corrected, the list goes through.
      name->setFocus();
      name->selectAll();
      TypeKeys(name, QStringLiteral(R"("pts2.txt" "pts1.txt")"));
      QTest::keyClick(name, Qt::Key_Return);
      EXPECT_EQ(dlg.result(), QDialog::Accepted);
      EXPECT_EQ(dlg.m_paths, (std::vector<fs::path>{dir / "pts2.txt", dir / "pts1.txt"}));
    }
  }
}

TEST(MyFileDialog, SaveDialogsConfirmOnlyWhenAsked) {
  // The page's output file: it asks its own question.
  CMyFileDialog page(false, CPlainString(), CPlainString("/data/out/a_tr.txt"), OFN_HIDEREADONLY,
                     CPlainString("ASCII (*.txt)|*.txt||"), nullptr, 1);
  EXPECT_EQ(page.acceptMode(), QFileDialog::AcceptSave);
  EXPECT_TRUE(page.testOption(QFileDialog::DontConfirmOverwrite));
  EXPECT_EQ(Utf8(page.windowTitle()), "Save File(s)");
  // The log file's chooser asks before replacing.
  CMyFileDialog log(false, CPlainString(), CPlainString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    CPlainString("All Files (*.*)|*.*||"), nullptr, 0);
  EXPECT_FALSE(log.testOption(QFileDialog::DontConfirmOverwrite));
  EXPECT_EQ(log.windowTitle(), QString::fromUtf8("Запис на файл(ове)"));
  EXPECT_EQ(Utf8(log.nameFilters().value(0)), "All Files (*.*)");
}

// The file list speaks the dialog's language: sizes, dates and the folder
// kind were English under Bulgarian ("Folder", "bytes", "Dec") because Qt
// formats them in the process's locale.
TEST(FileDialogs, TheFileListSpeaksTheDialogsLanguage) {
  kxtest::TempDir dir;
  fs::create_directories(dir / "sub");
  kxtest::WriteBytes(dir / "a.txt", "hello\n");
  const QString folder = QString::fromStdString(dir.path().string());
  const struct {
    int language;
    const char* folderKind;
    const char* size;
    QLocale locale;
  } cases[] = {
      {0, "Директория", "6 байтове", QLocale(QLocale::Bulgarian, QLocale::Bulgaria)},
      {1, "Folder", "6 bytes", QLocale(QLocale::English, QLocale::UnitedStates)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    CMyFileDialog open(true, CPlainString(), CPlainString(), kBrowseFlags, CPlainString(kPageFilter), nullptr,
                       c.language);
    CNewFileDialog folders(true, CPlainString(), CPlainString(), 0, CPlainString(), nullptr, c.language);
    CGetFolderDlg browser;
    browser.m_language = c.language;
    const std::unique_ptr<QFileDialog> browsing = browser.CreateBrowser(nullptr);
    for (QFileDialog* dlg : {static_cast<QFileDialog*>(&open), static_cast<QFileDialog*>(&folders), browsing.get()}) {
      dlg->setDirectory(folder);
      QAbstractProxyModel* list = dlg->proxyModel();
      ASSERT_NE(list, nullptr);
      auto* files = qobject_cast<QFileSystemModel*>(list->sourceModel());
      ASSERT_NE(files, nullptr);
      auto shown = [&](const fs::path& p, int column) {
        return Utf8(list->mapFromSource(files->index(QString::fromStdString(p.string()), column)).data().toString());
      };
      EXPECT_EQ(shown(dir / "sub", 2), c.folderKind);
      EXPECT_EQ(shown(dir / "a.txt", 1), c.size);
      const QDateTime modified = QFileInfo(QString::fromStdString((dir / "a.txt").string())).lastModified();
      EXPECT_EQ(shown(dir / "a.txt", 3), Utf8(c.locale.toString(modified, QLocale::ShortFormat)));
    }
  }
}

TEST(NewFileDialog, FolderOfTheCurrentPath) {
  kxtest::TempDir dir;
  std::filesystem::create_directories(dir / "out");
  kxtest::WriteBytes(dir / "out" / "a.txt", "1\n");
  const std::string base = kx::TextFromPath(dir.path());
  CNewFileDialog dlg(true, CPlainString(), CPlainString(), 0, CPlainString(), nullptr, 1);
  EXPECT_EQ(Utf8(dlg.windowTitle()), "Select directory");
  EXPECT_EQ(dlg.fileMode(), QFileDialog::Directory);
  EXPECT_TRUE(dlg.OnOK(base + "/out"));
  EXPECT_EQ(dlg.m_chosenFolder.string(), base + "/out");
  EXPECT_TRUE(dlg.OnOK(base + "/out/a.txt"));
  EXPECT_EQ(dlg.m_chosenFolder.string(), base + "/out");
  // A new name is a folder to make; without a service to ask, refused.
  EXPECT_FALSE(dlg.OnOK(base + "/out/typed.txt"));
  EXPECT_TRUE(dlg.m_chosenFolder.empty());
  EXPECT_EQ(dlg.m_refusal, "The folder " + base + "/out/typed.txt does not exist.");
  // A path that gives no folder counts as Cancel.
  EXPECT_FALSE(dlg.OnOK(fs::path()));
  EXPECT_TRUE(dlg.m_refusal.empty());
}

// The name typed into the chooser resolves as its own OK says, never to
// Qt's English "Directory not found": a folder is itself, a file gives its
// folder, a name that does not exist is a folder made after asking. Once a
// new or mistyped name gave the folder above it, and the outputs went there
// unasked. A refusal names the folder in the dialog's language and the
// dialog stays open.
TEST(NewFileDialog, TypedNamesResolveToAFolderMadeAfterAskingOrRefusedSayingWhy) {
  const struct {
    const char* typed;
    bool yes;             // the answer to making it
    bool asked;           // a question was asked
    const char* folder;   // the result, or the folder the message names
    const char* refusal;  // the English message; null when accepted
  } cases[] = {
      {"out", false, false, "/out", nullptr},
      {"out/a.txt", false, false, "/out", nullptr},
      {"", false, false, "", nullptr},
      {"otu", false, true, "/otu", "The folder {} does not exist."},
      {"out/new_name", true, true, "/out/new_name", nullptr},
      {"missing/Müller-Ψ", true, true, "/missing/Müller-Ψ", nullptr},
  };
  for (int english : {1, 0}) {
    const kxtest::QtLanguage qt(english);
    kxtest::TempDir dir;
    std::filesystem::create_directories(dir / "out");
    kxtest::WriteBytes(dir / "out" / "a.txt", "1\n");
    const std::string base = kx::TextFromPath(dir.path());
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.typed) + (english ? " en" : " bg"));
      kxtest::ScriptedPrompts prompts;
      prompts.answerYes = c.yes;
      CNewFileDialog dlg(true, CPlainString(), CPlainString(), 0, CPlainString(), nullptr, english);
      dlg.m_dialogs = &prompts;
      dlg.setDirectory(QString::fromStdString(base));
      dlg.show();
      auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(name, nullptr);
      TypeKeys(name, QString::fromUtf8(c.typed));
      // The user's way: the "Choose" button, which a name that does not
      // exist yet leaves enabled.
      auto* buttons = dlg.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
      ASSERT_NE(buttons, nullptr);
      QPushButton* choose = buttons->button(QDialogButtonBox::Open);
      ASSERT_NE(choose, nullptr);
      EXPECT_TRUE(choose->isEnabled());
      QTest::mouseClick(choose, Qt::LeftButton);
      const std::string folder = base + c.folder;
      ASSERT_EQ(prompts.asked.size(), c.asked ? 1u : 0u);
      if (c.asked) {
        EXPECT_EQ(prompts.asked[0], (english ? "The folder " + folder + " does not exist. Create it?"
                                             : "Директорията " + folder + " не съществува. Да бъде ли създадена?"));
      }
      if (!c.refusal) {
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.m_chosenFolder.string(), folder);
        EXPECT_TRUE(fs::is_directory(dlg.m_chosenFolder));
        EXPECT_TRUE(dlg.MessageLabel()->text().isEmpty());
        EXPECT_FALSE(dlg.isVisible());
        continue;
      }
      EXPECT_TRUE(dlg.m_chosenFolder.empty());
      EXPECT_TRUE(dlg.isVisible());
      EXPECT_FALSE(fs::exists(folder));
      const std::string said = Utf8(dlg.MessageLabel()->text());
      std::string refusal = english ? c.refusal : "Директорията {} не съществува.";
      refusal.replace(refusal.find("{}"), 2, folder);
      EXPECT_EQ(said, refusal);
      if (std::string(c.typed) == "otu") {
        QApplication::processEvents();
        kxtest::SaveScreenshot(&dlg, QStringLiteral("folder_dialog_refused_") + (english ? "en" : "bg"));
        EXPECT_TRUE(kxtest::CutLabels(&dlg).isEmpty()) << kxtest::CutLabels(&dlg).join('\n').toStdString();
      }
    }
  }
  // A long typed name is named by its beginning and its length: the label
  // once widened the dialog past the screen.
  kxtest::TempDir dir;
  kxtest::ScriptedPrompts prompts;
  CNewFileDialog dlg(true, CPlainString(), CPlainString(), 0, CPlainString(), nullptr, 1);
  dlg.m_dialogs = &prompts;
  dlg.setDirectory(QString::fromStdString(kx::TextFromPath(dir.path())));
  dlg.show();
  auto* name = dlg.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  const QString typed = QString(400, QLatin1Char('n')) + QStringLiteral("/new.txt");
  name->setText(typed);
  dlg.accept();
  const QString shown = dlg.MessageLabel()->text();
  EXPECT_TRUE(shown.endsWith(QStringLiteral(" characters) does not exist."))) << Utf8(shown);
  EXPECT_LT(shown.size(), 140) << Utf8(shown);
}

TEST(GetFolderDlg, BrowserTitleStartFolderAndNoNewFolder) {
  kxtest::TempDir dir;
  const std::string start = kx::TextFromPath(dir.path());
  CGetFolderDlg::StartFolder() = CPlainString(std::string_view(start));
  CGetFolderDlg english;
  english.m_language = 1;
  CGetFolderDlg bulgarian;  // language 0 by default
  auto browser = english.CreateBrowser(nullptr);
  EXPECT_EQ(Utf8(browser->windowTitle()), "Please select a folder.");
  EXPECT_EQ(Utf8(bulgarian.CreateBrowser(nullptr)->windowTitle()), "Моля, изберете директория.");
  EXPECT_EQ(browser->fileMode(), QFileDialog::Directory);
  EXPECT_TRUE(browser->testOption(QFileDialog::ShowDirsOnly));
  EXPECT_EQ(Utf8(browser->directory().absolutePath()), start);
  browser->show();
  auto* newFolder = browser->findChild<QToolButton*>(QStringLiteral("newFolderButton"));
  ASSERT_NE(newFolder, nullptr);
  EXPECT_FALSE(newFolder->isVisible());
  auto* status = browser->findChild<QLabel*>(QStringLiteral("folderStatus"));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(Utf8(status->text()), start);

  // Cancel or a choice without a path keeps the folder.
  CPlainString folder("/data/start");
  EXPECT_FALSE(CGetFolderDlg::ApplyChoice(folder, CPlainString()));
  EXPECT_EQ(std::string(folder.View()), "/data/start");
  EXPECT_TRUE(CGetFolderDlg::ApplyChoice(folder, CPlainString("/data/other")));
  EXPECT_EQ(std::string(folder.View()), "/data/other");
}

// A service whose modal runs answer from a script.
class ScriptedHooks : public CAppDialogs {
 public:
  int RunFileDialog(CMyFileDialog& dlg) override {
    ++fileRuns;
    lastConfirms = !dlg.testOption(QFileDialog::DontConfirmOverwrite);
    lastTitle = Utf8(dlg.windowTitle());
    if (fileAnswer.empty()) return IDCANCEL;
    dlg.m_paths = {fs::path(fileAnswer)};
    return IDOK;
  }
  bool BrowseForFolder(CGetFolderDlg& dlg, CPlainString& folder, QWidget*) override {
    browsedFrom = std::string(folder.View());
    browseLanguage = dlg.m_language;
    return CGetFolderDlg::ApplyChoice(folder, CPlainString(std::string_view(folderAnswer)));
  }
  int fileRuns = 0;
  bool lastConfirms = false;
  std::string lastTitle;
  std::string fileAnswer;
  std::string folderAnswer;
  std::string browsedFrom;
  int browseLanguage = -1;
};

TEST(AppDialogs, ReplaceTheModalRuns) {
  ScriptedHooks hooks;
  {
    hooks.folderAnswer = "/data/chosen";
    EXPECT_EQ(std::string(hooks.ChooseFolder(nullptr, CPlainString("/data/start"), 1).View()), "/data/chosen");
    EXPECT_EQ(hooks.browsedFrom, "/data/start");
    EXPECT_EQ(hooks.browseLanguage, 1);
    hooks.folderAnswer.clear();  // cancelled
    EXPECT_EQ(std::string(hooks.ChooseFolder(nullptr, CPlainString("/data/start"), 0).View()), "/data/start");

    // The file-name options' "..." asks for the log file through the service.
    CFilenameOptions options;
    options.m_dialogs = &hooks;
    options.m_createLog = 1;
    options.m_logName = "/work/LogFile.txt";
    options.OnInitDialog();
    hooks.fileAnswer = "/work/other.log  ";
    options.OnBrowseLogName();
    EXPECT_EQ(hooks.fileRuns, 1);
    EXPECT_TRUE(hooks.lastConfirms);
    EXPECT_EQ(hooks.lastTitle, "Save File(s)");
    EXPECT_EQ(std::string(options.m_editedName.View()), "/work/other.log");
    EXPECT_EQ(Utf8(options.LogNameEdit()->text()), "/work/other.log");
    // Cancelled: the name stays.
    hooks.fileAnswer.clear();
    options.OnBrowseLogName();
    EXPECT_EQ(std::string(options.m_editedName.View()), "/work/other.log");
  }
}

}  // namespace
