// The About box, the map-sheet dialog, the keyboard point entry and the
// file-name options, driven offscreen without modal loops.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "app/AboutDlg.h"
#include "app/AppDialogs.h"
#include "app/FilenameOptions.h"
#include "app/KbdInput.h"
#include "app/Logo.h"
#include "app/MainFrame.h"
#include "app/Nomenklature.h"
#include "controls/QtText.h"
#include "engine/Angles.h"
#include "engine/MapSheet.h"
#include "engine/RouteTable.h"
#include "engine/Types.h"
#include "engine/Vocabulary.h"

namespace {

std::string Utf8(const QString& s) { return s.toStdString(); }
QString FromUtf8(const char* s) { return QString::fromUtf8(s); }

TEST(AboutDlg, VersionDescriptionAndLogoInBothLanguages) {
  const std::string version(ProgramVersion(0).View());
  ASSERT_NE(version, "Unknown version");
  CAboutZarinDlg english(nullptr, 1);
  english.OnInitDialog();
  CAboutZarinDlg bulgarian(nullptr, 0);
  bulgarian.OnInitDialog();

  EXPECT_EQ(Utf8(english.windowTitle()), "About");
  EXPECT_EQ(Utf8(bulgarian.windowTitle()), "За програмата");
  EXPECT_EQ(Utf8(english.VersionLabel()->text()), "Kartovex version " + version);
  // The program's name as the Bulgarian window title writes it.
  EXPECT_EQ(Utf8(bulgarian.VersionLabel()->text()), "Картовекс версия " + version);
  EXPECT_NE(Utf8(english.LineLabel()->text()).find(ProgramVersion(1).c_str()), std::string::npos);
  EXPECT_NE(Utf8(english.DescriptionLabel()->text()).find("Bulgaria"), std::string::npos);
  EXPECT_NE(Utf8(bulgarian.DescriptionLabel()->text()).find("България"), std::string::npos);
  // The window transforms no point list from the clipboard: the box says
  // what it does.
  EXPECT_EQ(Utf8(english.DescriptionLabel()->text()).find("clipboard"), std::string::npos);
  EXPECT_EQ(Utf8(bulgarian.DescriptionLabel()->text()).find("клипборд"), std::string::npos);
  EXPECT_TRUE(english.DistributorLabel()->text().isEmpty());
  EXPECT_TRUE(bulgarian.DistributorLabel()->text().isEmpty());
  // The program's dialogs say OK as Qt's message boxes do.
  EXPECT_EQ(Utf8(english.OkButton()->text()), "OK");
  EXPECT_EQ(Utf8(bulgarian.OkButton()->text()), "Добре");

  // One logo per language.
  const QImage a = english.LogoLabel()->pixmap().toImage();
  const QImage b = bulgarian.LogoLabel()->pixmap().toImage();
  ASSERT_FALSE(a.isNull());
  EXPECT_EQ(a.size(), b.size());
  EXPECT_NE(a, b);
  EXPECT_EQ(DrawProgramLogo(1, 64).toImage(), DrawProgramLogo(1, 64).toImage());
}

class NomenklatureTest : public testing::Test {
 protected:
  void SetUp() override { ResetRouteTables(); }
  // Opens the dialog on a geographic point of the system in the language.
  static void OpenGeographic(CNomenklature& dlg, int language, int system, int angleFormat) {
    dlg.m_language = language;
    dlg.m_system = system;
    dlg.m_coordType = CT_BL;
    dlg.m_zoneWidth = NO_VALUE;
    dlg.m_zone = NO_VALUE;
    dlg.m_angleFormat = angleFormat;
    dlg.OnInitDialog();
  }
  // Asks for the sheet at every scale and lettering of the lists; `check`
  // gets their positions.
  static void ForEachScaleAndLettering(CNomenklature& dlg, const std::function<void(int, int)>& check) {
    for (int s = 0; s < dlg.ScaleList()->count(); ++s) {
      for (int f = 0; f < dlg.FormatList()->count(); ++f) {
        dlg.ScaleList()->setCurrentIndex(s);
        dlg.FormatList()->setCurrentIndex(f);
        QTest::mouseClick(dlg.TileButton(), Qt::LeftButton);
        check(s, f);
      }
    }
  }
};

TEST_F(NomenklatureTest, ListsPresetsAndTheSheetOfThePresetPoint) {
  CNomenklature dlg;
  OpenGeographic(dlg, 1, CS_1942, AF_DDD);
  EXPECT_EQ(Utf8(dlg.windowTitle()), "Tile Numbering");
  ASSERT_EQ(dlg.ScaleList()->count(), 13);
  EXPECT_EQ(Utf8(dlg.ScaleList()->itemText(0)), "500");
  EXPECT_EQ(Utf8(dlg.ScaleList()->itemText(12)), "1000000");
  EXPECT_EQ(Utf8(dlg.ScaleList()->currentText()), "10000");
  ASSERT_EQ(dlg.FormatList()->count(), 4);
  EXPECT_EQ(dlg.FormatList()->currentIndex(), 3);
  EXPECT_EQ(Utf8(dlg.FormatList()->currentText()), "Кирилица с тирета");
  EXPECT_EQ(Utf8(dlg.XEdit()->text()), "37.0519957");
  EXPECT_EQ(Utf8(dlg.YEdit()->text()), "-7.9534977");

  // The preset point (decimal degrees, west of Greenwich) cannot be
  // transformed, so every scale and lettering gives "-".
  ForEachScaleAndLettering(dlg, [&](int s, int f) { EXPECT_EQ(Utf8(dlg.ResultEdit()->text()), "-") << s << " " << f; });
  // A point inside the country: each list entry reaches the engine as its
  // scale code and lettering.
  dlg.m_system = CS_1950;
  dlg.XEdit()->setText(QStringLiteral("42.55"));
  dlg.YEdit()->setText(QStringLiteral("23.35"));
  const double lat = AngleToRadians(42.55, AF_DDD), lon = AngleToRadians(23.35, AF_DDD);
  const int letterings[] = {NO_VALUE, 1, 2, 3};
  ForEachScaleAndLettering(dlg, [&](int s, int f) {
    const CPlainString expected =
        GetMapSheet(CS_1950, CT_BL, NO_VALUE, NO_VALUE, MS_500 + s, lat, lon, 0, letterings[f]);
    EXPECT_EQ(kx::Cp1251FromQString(dlg.ResultEdit()->text()).View(), expected.View()) << s << " " << f;
  });
  dlg.ScaleList()->setCurrentIndex(MS_1000000 - MS_500);
  QTest::mouseClick(dlg.TileButton(), Qt::LeftButton);
  EXPECT_EQ(Utf8(dlg.ResultEdit()->text()), "K34");

  // The preset texts as 1930 plane coordinates lie outside the country.
  dlg.XEdit()->setText(QStringLiteral("37.0519957"));
  dlg.YEdit()->setText(QStringLiteral("-7.9534977"));
  dlg.m_system = CS_1930;
  dlg.m_coordType = CT_XY;
  dlg.m_zoneWidth = ZW_6DEGREE;
  dlg.m_zone = 4;
  QTest::mouseClick(dlg.TileButton(), Qt::LeftButton);
  EXPECT_EQ(Utf8(dlg.ResultEdit()->text()), "-");
}

TEST_F(NomenklatureTest, TypedGeographicPointInTheViewsAngleFormat) {
  CNomenklature dlg;
  OpenGeographic(dlg, 0, CS_1950, AF_DDDMMSS);
  EXPECT_EQ(Utf8(dlg.windowTitle()), "Номенклатура");
  dlg.XEdit()->setText(QStringLiteral("423300"));    // 42 33 00 = 42.55
  dlg.YEdit()->setText(QStringLiteral("232100,0"));  // 23 21 00 = 23.35
  dlg.ScaleList()->setCurrentText(QStringLiteral("25000"));
  dlg.FormatList()->setCurrentIndex(2);  // Cyrillic
  QTest::mouseClick(dlg.TileButton(), Qt::LeftButton);
  EXPECT_EQ(Utf8(dlg.ResultEdit()->text()), "K34059Бв");
}

// The view's side of the keyboard entry, recording the messages.
class FakeView : public CKbdInputView {
 public:
  void OnKbdTransform(CKbdInput& dlg) override {
    messages.push_back("transform " + std::string(dlg.m_inputX.View()) + " " + std::string(dlg.m_inputY.View()) + " " +
                       std::string(dlg.m_inputH.View()));
    dlg.m_outputX = "4651234.000";
    dlg.m_outputY = "8533456.000";
    dlg.m_outputH = "512.300";
    dlg.m_mapSheet = u8"K354Гб3"_cp;
    dlg.ShowResult();
  }
  void OnKbdClosed(CKbdInput& dlg) override {
    messages.push_back("closed " + std::string(dlg.m_inputX.View()) + " " + std::string(dlg.m_outputX.View()) + " " +
                       std::string(dlg.m_mapSheet.View()));
    dlg.DestroyWindow();
  }
  std::vector<std::string> messages;
};

TEST(KbdInput, SendsTransformAndClosedToTheView) {
  FakeView view;
  CKbdInput dlg(&view);
  EXPECT_EQ(dlg.parentWidget(), nullptr);
  EXPECT_FALSE(dlg.isModal());
  dlg.m_language = 1;
  dlg.m_inputType = CT_XYZ;
  dlg.m_outputType = CT_BL;
  dlg.m_inputX = "4234567.1";  // the view's texts of the last opening
  EXPECT_FALSE(dlg.Exists());
  dlg.Create();
  EXPECT_TRUE(dlg.Exists());
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(Utf8(dlg.windowTitle()), "Kartovex - Transformation");
  EXPECT_EQ(Utf8(dlg.InputEdit(0)->text()), "4234567.1");
  const char* inLabels[] = {"X", "Y", "Z"};
  const char* outLabels[] = {"B", "L", "H"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Utf8(dlg.InputLabel(i)->text()), inLabels[i]);
    EXPECT_EQ(Utf8(dlg.OutputLabel(i)->text()), outLabels[i]);
    EXPECT_TRUE(dlg.OutputEdit(i)->isReadOnly());
  }

  dlg.InputEdit(1)->setText(QStringLiteral("1912345.2"));
  dlg.InputEdit(2)->setText(QStringLiteral("4321000.3"));
  QTest::mouseClick(dlg.TransformButton(), Qt::LeftButton);
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.messages[0], "transform 4234567.1 1912345.2 4321000.3");
  EXPECT_EQ(Utf8(dlg.OutputEdit(0)->text()), "4651234.000");
  EXPECT_EQ(Utf8(dlg.OutputEdit(2)->text()), "512.300");
  EXPECT_EQ(Utf8(dlg.SheetEdit()->text()), "K354Гб3");

  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  ASSERT_EQ(view.messages.size(), 2u);
  EXPECT_EQ(view.messages[1], "closed 4234567.1 4651234.000 " + std::string(u8"K354Гб3"_cp));
  EXPECT_FALSE(dlg.Exists());
  EXPECT_FALSE(dlg.isVisible());

  // Opened again: Cancel and Escape tell the view as well.
  dlg.Create();
  QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
  dlg.Create();
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_EQ(view.messages.size(), 4u);
  EXPECT_FALSE(dlg.Exists());
}

TEST(KbdInput, WithoutAViewOkAndCancelClose) {
  CKbdInput dlg;
  dlg.m_language = 0;
  dlg.m_inputType = CT_BL;
  dlg.m_outputType = CT_XY;
  dlg.Create();
  EXPECT_EQ(Utf8(dlg.windowTitle()), "Картовекс - Трансформация");
  EXPECT_EQ(Utf8(dlg.InputLabel(0)->text()), "B");
  EXPECT_EQ(Utf8(dlg.OutputLabel(2)->text()), "H");
  QTest::mouseClick(dlg.TransformButton(), Qt::LeftButton);  // nobody to tell
  EXPECT_TRUE(dlg.Exists());
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_FALSE(dlg.Exists());
  EXPECT_FALSE(dlg.isVisible());
}

// The real dialogs but for the messages, which are kept (code page 1251).
class RecordingPrompts : public CAppDialogs {
 public:
  bool AskYesNo(const CPlainString&, const CPlainString&) override { return false; }
  void ShowMessage(const CPlainString& text, const CPlainString&) override { messages.emplace_back(text.View()); }
  std::vector<std::string> messages;
};

TEST(FilenameOptions, LogNameFollowsTheChecks) {
  struct Case {
    int createLog;
    bool clickSpecify;  // uncheck "Specify Log File name"
    const char* typed;  // typed into the name edit, or null
    const char* logName;
  };
  const Case cases[] = {
      {0, false, nullptr, ""},                         // no log: empty name
      {1, true, nullptr, "/work/LogFile.txt"},         // not specified: the given name
      {1, false, "/work/run.log  ", "/work/run.log"},  // specified and typed
      {1, false, "", ""},                              // emptied by the user: no log
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.createLog << c.clickSpecify << (c.typed ? c.typed : "-"));
    CFilenameOptions dlg;
    dlg.m_language = 1;
    dlg.m_folderMode = 0;
    dlg.m_suffixMode = 0;
    dlg.m_createLog = c.createLog;
    dlg.m_logName = "/work/LogFile.txt";
    dlg.OnInitDialog();
    dlg.show();
    EXPECT_EQ(dlg.SpecifyLogCheck()->isChecked(), c.createLog != 0);
    EXPECT_EQ(dlg.SpecifyLogCheck()->isEnabled(), c.createLog != 0);
    EXPECT_EQ(dlg.LogNameEdit()->isEnabled(), c.createLog != 0);
    if (c.clickSpecify) {
      dlg.SpecifyLogCheck()->click();
      EXPECT_FALSE(dlg.LogNameEdit()->isEnabled());
      EXPECT_FALSE(dlg.BrowseButton()->isEnabled());
    }
    if (c.typed) {
      dlg.LogNameEdit()->selectAll();
      QTest::keyClick(dlg.LogNameEdit(), Qt::Key_Backspace);
      QTest::keyClicks(dlg.LogNameEdit(), QString::fromUtf8(c.typed));
    }
    EXPECT_TRUE(dlg.OnOK());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(std::string(dlg.m_logName.View()), c.logName);
  }
}

TEST(FilenameOptions, CreateLogClickedOffAndOn) {
  CFilenameOptions dlg;
  dlg.m_createLog = 1;
  dlg.m_logName = "/work/LogFile.txt";
  dlg.m_folderMode = 0;
  dlg.OnInitDialog();
  dlg.show();
  dlg.CreateLogCheck()->click();
  EXPECT_EQ(dlg.m_createLog, 0);
  EXPECT_FALSE(dlg.SpecifyLogCheck()->isEnabled());
  EXPECT_FALSE(dlg.SpecifyLogCheck()->isChecked());
  EXPECT_TRUE(dlg.LogNameEdit()->text().isEmpty());
  dlg.CreateLogCheck()->click();
  EXPECT_EQ(dlg.m_createLog, 1);
  EXPECT_TRUE(dlg.SpecifyLogCheck()->isEnabled());
  // The specify check stayed clear: the given name comes back.
  EXPECT_FALSE(dlg.SpecifyLogCheck()->isChecked());
  EXPECT_EQ(Utf8(dlg.LogNameEdit()->text()), "/work/LogFile.txt");
}

TEST(FilenameOptions, RadiosSuffixAndTheEmptySuffixRefusal) {
  for (int language : {1, 0}) {
    RecordingPrompts prompts;
    CFilenameOptions dlg;
    dlg.m_language = language;
    dlg.m_dialogs = &prompts;
    dlg.m_folderMode = 2;
    dlg.m_suffixMode = 0;
    dlg.m_userSuffix = "_x";
    dlg.OnInitDialog();
    dlg.show();
    EXPECT_TRUE(dlg.FolderRadio(2)->isChecked());
    EXPECT_TRUE(dlg.SuffixRadio(0)->isChecked());
    EXPECT_FALSE(dlg.SuffixEdit()->isEnabled());
    dlg.SuffixRadio(1)->click();
    EXPECT_TRUE(dlg.SuffixEdit()->isEnabled());

    // An empty (or blank) user suffix is refused and the dialog stays.
    dlg.SuffixEdit()->setText(QStringLiteral("   "));
    EXPECT_FALSE(dlg.OnOK());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(kx::QStringFromCp1251(prompts.messages[0]),
              FromUtf8(language == 1 ? "Enter a suffix." : "Въведете наставка."));
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.m_suffixMode, 0);

    dlg.FolderRadio(1)->click();
    dlg.SuffixEdit()->setText(QStringLiteral("_new"));
    EXPECT_TRUE(dlg.OnOK());
    EXPECT_EQ(dlg.m_folderMode, 1);
    EXPECT_EQ(dlg.m_suffixMode, 1);
    EXPECT_EQ(std::string(dlg.m_userSuffix.View()), "_new");
    EXPECT_FALSE(dlg.isVisible());
  }
  // The texts: the corrected "adding".
  CFilenameOptions dlg;
  dlg.m_language = 1;
  dlg.OnInitDialog();
  EXPECT_EQ(Utf8(dlg.FolderRadio(0)->text()),
            "Put transformed files in the source folder, adding a suffix to the filenames");
  EXPECT_EQ(Utf8(dlg.windowTitle()), "Filename Options");
}

}  // namespace
