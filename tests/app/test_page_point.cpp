// The page's single point, its clipboard actions, its texts in both languages
// and the view's commands without a button: typed points against PROJ, the
// refusals of an empty field or one read only in part, failed points with
// their reasons, results cleared with their input, unconverted heights, the
// clipboard paths, the
// keyboard entry's messages, the batch Transform, the dialogs of the
// commands, the language refresh and the developer test's files.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusTipEvent>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "app/AppDialogs.h"
#include "app/FilenameOptions.h"
#include "app/KbdInput.h"
#include "app/MainFrame.h"
#include "app/Nomenklature.h"
#include "app/OrbiqApp.h"
#include "app/OrbiqView.h"
#include "app/PasteGuard.h"
#include "app/TransformationPage.h"
#include "common/FakePlatform.h"
#include "common/RealEngine.h"
#include "common/TestUtil.h"
#include "common/WidgetShots.h"
#include "controls/DialogResult.h"
#include "controls/ExtendedColorListCtrl.h"
#include "controls/MultiLineTipCtrl.h"
#include "controls/QtText.h"
#include "engine/Types.h"
#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "session/PagePresentation.h"
#include "session/StatusDisplay.h"

namespace fs = std::filesystem;

namespace {

std::string U(const CPlainString& s) { return kx::Cp1251ToUtf8(s.View()); }
std::string B(const char8_t* s) { return reinterpret_cast<const char*>(s); }
QString Q(const fs::path& p) { return QString::fromStdString(p.string()); }

using kxtest::ScriptedDialogs;

// Dialogs of the commands answered by the test.
class FakeDialogs {
 public:
  void Install(ScriptedDialogs& dialogs) {
    dialogs.runNomenklature = [this](CNomenklature& dlg) { return RunNomenklature(dlg); };
    dialogs.runFilenameOptions = [this](CFilenameOptions& dlg) { return RunFilenameOptions(dlg); };
    dialogs.showKbdInput = [this](CKbdInput& dlg) { ShowKbdInput(dlg); };
  }
  int RunNomenklature(CNomenklature& dlg) {
    ++nomenclatureRuns;
    scale = dlg.m_scale;
    system = dlg.m_system;
    return IDOK;
  }
  int RunFilenameOptions(CFilenameOptions& dlg) {
    shownFolderMode = dlg.m_folderMode;
    if (!answer) return IDCANCEL;
    answer(dlg);
    return IDOK;
  }
  void ShowKbdInput(CKbdInput& dlg) {
    ++kbdShown;
    dlg.Create();
  }
  int nomenclatureRuns = 0, scale = 0, system = -1, shownFolderMode = -99, kbdShown = 0;
  std::function<void(CFilenameOptions&)> answer;
};

void EtrsToUtm35(TransformSettings& s) { kxtest::EtrsDegreesToUtm35(s, CS_BGS2005); }

void EtrsTo1970(TransformSettings& s) {
  EtrsToUtm35(s);
  s.target.system = CS_1970;
  s.target.type = CT_XY;
  s.target.zoneWidth = ZW_3DEGREE;
  s.target.zone = NO_VALUE;
  s.target.heightSystem = HS_WGS;
}

class PointPageTest : public kxtest::PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    app.TempDir = work.path();
  }
  void Type(const char* x, const char* y, const char* h) {
    Page()->CoordEdit(0)->setText(QString::fromUtf8(x));
    Page()->CoordEdit(1)->setText(QString::fromUtf8(y));
    Page()->CoordEdit(2)->setText(QString::fromUtf8(h));
  }
  std::string Out(int i) const { return Page()->CoordEdit(3 + i)->text().toStdString(); }
  std::string Sheet(int i) const { return Page()->SheetEdit(i)->text().toStdString(); }
};

// ETRS89 degrees into BGS2005 UTM 35: the PROJ table's case 6, to 1 mm.
TEST_F(PointPageTest, TypedPointShowsProjValuesAndBothMapSheets) {
  Open();
  AcceptSettings(EtrsToUtm35);
  // Settings alone do not make a point: the button waits for X and Y.
  EXPECT_FALSE(Page()->TransformPointButton()->isEnabled());
  Type("42.7", "23.3", "");
  EXPECT_TRUE(Page()->TransformPointButton()->isEnabled());
  EXPECT_EQ(Page()->CoordLabel(0)->text(), "B");
  EXPECT_EQ(Page()->CoordLabel(3)->text(), "X (Northing)");
  EXPECT_EQ(Page()->SettingsGrid()->GetItemCount(), 8);
  EXPECT_EQ(U(Page()->SettingsGrid()->GetItemText(3, 1)), "Auto");
  EXPECT_EQ(U(Page()->SettingsGrid()->GetItemText(3, 2)), "35");

  const auto rows = kxtest::ProjCase(6);
  for (const auto& r : rows) {
    char x[64], y[64], h[64];
    std::snprintf(x, sizeof x, "%.10f", r[0]);
    std::snprintf(y, sizeof y, "%.10f", r[1]);
    std::snprintf(h, sizeof h, "%.3f", r[2]);
    Type(x, y, h);
    Page()->OnTransformPoint();
    EXPECT_NEAR(kxtest::Number(Out(0)), r[3], 0.001) << x;
    EXPECT_NEAR(kxtest::Number(Out(1)), r[4], 0.001) << x;
    if (r[2] == 0) {
      // A zero height is no height: not shown as a converted 0.000.
      EXPECT_EQ(Out(2), "");
      EXPECT_EQ(PromptText(), "Transformed without the height: no height was given");
    } else {
      EXPECT_NEAR(kxtest::Number(Out(2)), r[5], 0.001) << x;
      EXPECT_EQ(PromptText(), "Transformation complete");
    }
    EXPECT_FALSE(Page()->TransformPointButton()->isEnabled());
  }
  // A decimal comma reads like a point; the sheets of 42.7 N 23.3 E.
  Type("42,7", "23,3", "600");
  Page()->OnTransformPoint();
  EXPECT_NEAR(kxtest::Number(Out(0)), rows[3][3], 0.001);
  EXPECT_EQ(Sheet(0), "-");  // ETRS89 has no sheets of its own
  EXPECT_EQ(Sheet(1), "K34047234");

  // Into 1970 with the zone chosen by the point: the page shows what a file
  // run of the same point writes, and the 1970 sheet of that zone.
  AcceptSettings(EtrsTo1970);
  EXPECT_EQ(Page()->CoordLabel(3)->text(), "x");
  Type("42.7", "23.3", "600");
  Page()->OnTransformPoint();
  ASSERT_EQ(PromptText(), "Transformation complete");
  const fs::path in = dir / "p.txt";
  kxtest::WriteBytes(in, "P1 42.7 23.3 600\r\n");
  prompts.chooseInputFiles = [&](QWidget*, InputFilesRequest& r) {
    r.filterIndex = 1;
    r.paths << Q(in);
    return true;
  };
  Page()->BrowseButton()->click();
  Page()->TransformButton()->click();
  const auto file = kxtest::TabRows(kxtest::ReadBytes(dir / "p_tr.txt"));
  ASSERT_EQ(file.size(), 1u);
  ASSERT_GE(file[0].size(), 4u);
  EXPECT_NEAR(kxtest::Number(Out(0)), kxtest::Number(file[0][1]), 0.001);
  EXPECT_NEAR(kxtest::Number(Out(1)), kxtest::Number(file[0][2]), 0.001);
  EXPECT_NEAR(kxtest::Number(Out(2)), kxtest::Number(file[0][3]), 0.001);
  EXPECT_NE(Sheet(1), "-");
  EXPECT_FALSE(Sheet(1).empty());
}

// A failed single point did not say "Error", and after a language switch it kept the old text.
TEST_F(PointPageTest, EmptyFieldsPromptAndTakeTheFocusAndFailuresSayError) {
  Open();
  AcceptSettings(EtrsToUtm35);
  Type("", "23.3", "");
  Page()->OnTransformPoint();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0], "Enter input coordinates!");
  EXPECT_TRUE(Page()->CoordEdit(0)->hasFocus());
  Type("42.7", "  ", "");
  Page()->OnTransformPoint();
  EXPECT_EQ(prompts.messages.size(), 2u);
  EXPECT_TRUE(Page()->CoordEdit(1)->hasFocus());
  EXPECT_EQ(Out(0), "");

  // A point outside the country (the BGS2005 source is held to its box).
  AcceptSettings([](TransformSettings& s) {
    EtrsToUtm35(s);
    s.source.system = CS_BGS2005;
  });
  Type("52.0", "13.4", "0");
  Page()->OnTransformPoint();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Out(i), "Error");
  EXPECT_EQ(Sheet(0), "-");
  EXPECT_EQ(Sheet(1), "-");
  // The failure says why.
  EXPECT_EQ(PromptText(), "Not transformed: the point is outside the source system's area");
  app.engbul = 0;
  view->RefreshLanguage();
  // The failed point's outputs follow the switch.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Out(i), B(u8"Грешка"));
  Page()->OnTransformPoint();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Out(i), B(u8"Грешка"));
  EXPECT_EQ(PromptText(), B(u8"Не е трансформирана: точката е извън областта на входната система"));
  app.engbul = 1;
}

// What the status bar says of a point stays across a language switch, said
// in the new language with its arguments (the zone), and comes back after a
// command's prompt passed over it. A switch once translated "Error" and
// emptied the bar, and the reason was lost.
TEST_F(PointPageTest, AFailuresReasonSurvivesALanguageSwitch) {
  Open();
  AcceptSettings([](TransformSettings& s) {
    s.source.system = CS_1970;
    s.source.type = CT_XY;
    s.source.zoneWidth = ZW_3DEGREE;
    s.source.zone = 3;
    s.source.heightSystem = HS_WGS;
    s.target.system = CS_1950;
    s.target.type = CT_BL;
    s.target.zoneWidth = NO_VALUE;
    s.target.zone = NO_VALUE;
    s.target.heightSystem = HS_WGS;
    s.target.angleFormat = AF_DDD;
  });
  // Sofia's zone-9 coordinates given as zone 3 (see the page presentation's tests).
  Type("4603565.040", "8498352.840", "");
  Page()->OnTransformPoint();
  const std::string english = "Not transformed: the point is outside the area of the 1970 zone 3";
  const std::string bulgarian = B(u8"Не е трансформирана: точката е извън областта на зона 3 на система 1970");
  EXPECT_EQ(PromptText(), english);
  ASSERT_TRUE(view->OnCommand(ID_LANGUAGE_TOGGLE));
  ASSERT_EQ(app.engbul, 0);
  EXPECT_EQ(Out(0), B(u8"Грешка"));
  EXPECT_EQ(PromptText(), bulgarian);
  // A menu's prompt over it, then none: the reason again.
  QStatusTipEvent tip(QStringLiteral("Information about Kartovex"));
  QApplication::sendEvent(frame.get(), &tip);
  EXPECT_EQ(PromptText(), "Information about Kartovex");
  QStatusTipEvent none{QString()};
  QApplication::sendEvent(frame.get(), &none);
  EXPECT_EQ(PromptText(), bulgarian);
  view->OnCommand(ID_LANGUAGE_TOGGLE);
  EXPECT_EQ(Out(0), "Error");
  EXPECT_EQ(PromptText(), english);
  // An edit still takes the point's saying away, whatever its language.
  view->OnCommand(ID_LANGUAGE_TOGGLE);
  Type("4603565.041", "8498352.840", "");
  EXPECT_EQ(PromptText(), "");
  view->OnCommand(ID_LANGUAGE_TOGGLE);
  EXPECT_EQ(PromptText(), "");
}

// A field that is not wholly one number is refused, naming the field in the
// user's language, and nothing is transformed: "42.69.77" was once taken as
// 42.69 (855 m off), "42 41 51.7" as 42, "6OO" as 6, each shown as a success.
TEST_F(PointPageTest, FieldsReadInPartAreRefusedNamingTheField) {
  Open();
  AcceptSettings(EtrsToUtm35);
  const struct {
    const char *x, *y, *h;
    int field;
    const char* english;
    const char8_t* bulgarian;
  } cases[] = {
      {"42.69.77", "23.3", "600", 0, "The field B does not hold one number: 42.69.77",
       u8"Полето B не съдържа едно число: 42.69.77"},
      {"42 41 51.7", "23.3", "600", 0, "The field B does not hold one number: 42 41 51.7",
       u8"Полето B не съдържа едно число: 42 41 51.7"},
      {"42.7", "23.6977abc", "600", 1, "The field L does not hold one number: 23.6977abc",
       u8"Полето L не съдържа едно число: 23.6977abc"},
      {"42.7", "23.3", "6OO", 2, "The field H does not hold one number: 6OO", u8"Полето H не съдържа едно число: 6OO"},
      // Quoted whole, with letters the code page lacks.
      {"42.7", "23.3Ψ", "600", 1, "The field L does not hold one number: 23.3Ψ",
       u8"Полето L не съдържа едно число: 23.3Ψ"},
  };
  for (int english : {1, 0}) {
    app.engbul = english;
    view->RefreshLanguage();
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.x) + " " + c.y + " " + c.h);
      // A good point first: its results must go with the refused input.
      Type("42.7", "23.3", "600");
      Page()->OnTransformPoint();
      ASSERT_FALSE(Out(0).empty());
      prompts.messages.clear();
      Type(c.x, c.y, c.h);
      Page()->OnTransformPoint();
      const std::string expected = english ? std::string(c.english) : B(c.bulgarian);
      ASSERT_EQ(prompts.messages.size(), 1u);
      EXPECT_EQ(prompts.messages[0], expected);
      EXPECT_EQ(PromptText(), "");
      EXPECT_TRUE(Page()->CoordEdit(c.field)->hasFocus());
      for (int i = 0; i < 3; ++i) EXPECT_EQ(Out(i), "");
      EXPECT_EQ(Sheet(0), "");
      EXPECT_EQ(Sheet(1), "");
    }
  }
  app.engbul = 1;
  view->RefreshLanguage();
  // Degree texts in their own marks are one value each.
  AcceptSettings([](TransformSettings& s) {
    EtrsToUtm35(s);
    s.source.angleFormat = AF_DMS_SYMBOLS;
  });
  Type("42°42'00\"", "23 18 00", "600");
  Page()->OnTransformPoint();
  EXPECT_EQ(Sheet(1), "K34047234");
  prompts.messages.clear();
  Type("42°42'00\"N", "23 18 00", "600");
  Page()->OnTransformPoint();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0], "The field B does not hold one angle in degrees, minutes and seconds: 42°42'00\"N");
  EXPECT_EQ(Out(0), "");
  // Primes are no marks of the code page: the message still quotes them.
  prompts.messages.clear();
  Type("42°41′51.7488″", "23 18 00", "600");
  Page()->OnTransformPoint();
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0], "The field B does not hold one angle in degrees, minutes and seconds: 42°41′51.7488″");
}

// A latitude or longitude whose minutes or seconds are 60 or more is refused
// with that reason in every angle format: the packed formats once said "does
// not hold one number" of "426051.72", which is one number.
TEST_F(PointPageTest, MinutesOrSecondsOfSixtyAreSaidSo) {
  Open();
  const struct {
    int format;
    const char *x, *y;
    int field;
    const char* quoted;
  } cases[] = {
      {AF_DDDMMSS, "426051.72", "232000", 0, "426051.72"},
      {AF_DDDMMSS, "424151.72", "231960", 1, "231960"},
      {AF_DDD_MMSS, "42.6051", "23.2", 0, "42.6051"},
      {AF_DDD_MMSS, "42.4151", "23.1975", 1, "23.1975"},
      {AF_DDDMM, "4260.5", "2320", 0, "4260.5"},
      {AF_DDDMM, "4241.5", "2375", 1, "2375"},
      {AF_DMS_SYMBOLS, "42°61'51\"", "23°20'00\"", 0, "42°61'51\""},
      {AF_DMS_SYMBOLS, "42°41'51\"", "23°20'60\"", 1, "23°20'60\""},
  };
  for (int english : {1, 0}) {
    app.engbul = english;
    view->RefreshLanguage();
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.format) + " " + c.x + " " + c.y);
      AcceptSettings([&](TransformSettings& s) {
        EtrsToUtm35(s);
        s.source.angleFormat = c.format;
      });
      prompts.messages.clear();
      Type(c.x, c.y, "600");
      Page()->OnTransformPoint();
      const std::string field = c.field == 0 ? "B" : "L";
      const std::string expected =
          english ? "The field " + field + " holds minutes or seconds of 60 or more: " + c.quoted
                  : B(u8"Полето ") + field + B(u8" съдържа минути или секунди 60 или повече: ") + c.quoted;
      ASSERT_EQ(prompts.messages.size(), 1u);
      EXPECT_EQ(prompts.messages[0], expected);
      EXPECT_TRUE(Page()->CoordEdit(c.field)->hasFocus());
      EXPECT_EQ(Out(0), "");
    }
  }
}

// A long pasted text: a field cuts it at 32,767 characters without a word,
// and the refusal quoted it whole in a message box 12,868 pixels tall with
// its OK button off the screen. A paste the field cannot hold is refused
// and said, by the keys and by the context menu; a text that fits is quoted
// in part with its length; no message box is taller than the screen.
TEST_F(PointPageTest, LongPastedTextsAreSaidAndQuotedInPart) {
  Open();
  AcceptSettings(EtrsToUtm35);
  QClipboard* clipboard = QGuiApplication::clipboard();
  QLineEdit* x = Page()->CoordEdit(0);
  const QString huge = QString(QStringLiteral("4733808.208 ")).repeated(3400);  // 40,800 characters
  for (int english : {1, 0}) {
    app.engbul = english;
    view->RefreshLanguage();
    SCOPED_TRACE(english);
    Type("42.7", "23.3", "600");
    x->selectAll();
    prompts.messages.clear();
    clipboard->setText(huge);
    QTest::keyClick(x, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(x->text(), "42.7");
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0],
              english ? "The pasted text is too long for the field B: 40800 characters, the field holds at most 32767. "
                        "Nothing was pasted."
                      : B(u8"Поставеният текст е твърде дълъг за полето B: 40800 знака, а полето побира най-много "
                          u8"32767. Нищо не е поставено."));
    // The context menu's Paste is checked the same way.
    std::unique_ptr<QMenu> menu(x->createStandardContextMenu());
    Page()->PasteGuard()->GuardMenu(menu.get(), x);
    QAction* paste = nullptr;
    for (QAction* action : menu->actions())
      if (action->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste"))) paste = action;
    ASSERT_NE(paste, nullptr);
    x->selectAll();
    paste->trigger();
    EXPECT_EQ(x->text(), "42.7");
    EXPECT_EQ(prompts.messages.size(), 2u);
    // What fits is pasted; the refusal quotes its first 80 characters.
    const QString longer = QString(QStringLiteral("4733808.208 ")).repeated(20);  // 240 characters
    clipboard->setText(longer);
    x->selectAll();
    paste->trigger();
    EXPECT_EQ(x->text(), longer);
    QTest::keyClick(x, Qt::Key_Home);
    Page()->OnTransformPoint();
    ASSERT_EQ(prompts.messages.size(), 3u);
    const std::string quoted = longer.left(80).toStdString() + (english ? "… (239 characters)" : B(u8"… (239 знака)"));
    EXPECT_EQ(prompts.messages[2], english ? "The field B does not hold one number: " + quoted
                                           : B(u8"Полето B не съдържа едно число: ") + quoted);
  }
  // The message boxes stay within the screen, whatever the text.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QString rows;
  for (int i = 0; i < 500; ++i)
    rows += QStringLiteral("row %1: /home/user/points_%1_tr.log cannot be written\n").arg(i);
  const QString texts[] = {QString::fromStdString(prompts.messages[2]), huge, rows, QString(40000, QLatin1Char('7'))};
  for (int i = 0; i < 4; ++i) {
    const QString& text = texts[i];
    const auto box =
        NewMessageBox(QMessageBox::Information, QStringLiteral("Kartovex"), text, QMessageBox::Ok, nullptr);
    box->show();
    QApplication::processEvents();
    kxtest::SaveScreenshot(box.get(), QStringLiteral("message_long_%1").arg(i));
    EXPECT_LE(box->frameGeometry().height(), screen.height()) << text.left(40).toStdString();
    EXPECT_LE(box->frameGeometry().width(), screen.width()) << text.left(40).toStdString();
    // Nothing is lost: the whole text is the box's or its details'.
    EXPECT_TRUE(box->text() == text || box->detailedText() == text);
  }
}

// White space of any kind around a number, as a web page or a spreadsheet
// copies it (no-break, figure, thin, narrow no-break, ideographic spaces,
// tabs), is blank: "4733808.208" with a no-break space was "not one number".
TEST_F(PointPageTest, UnicodeSpacesAroundNumbersAreBlanks) {
  Open();
  AcceptSettings(EtrsToUtm35);
  Type("42.7", "23.3", "600");
  Page()->OnTransformPoint();
  const std::string plain[3] = {Out(0), Out(1), Out(2)};
  ASSERT_NE(plain[0], "");
  const char* spaces[] = {"\u00A0", "\u2007", "\u202F", "\u2009", "\u3000", "\t", "\u00A0\u2009"};
  for (const char* space : spaces) {
    SCOPED_TRACE(space);
    const std::string s(space);
    prompts.messages.clear();
    Type((s + "42.7" + s).c_str(), ("23.3" + s).c_str(), (s + "600").c_str());
    Page()->OnTransformPoint();
    EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Out(i), plain[i]);
  }
  // Between the groups of a degree text too.
  AcceptSettings([](TransformSettings& s) {
    EtrsToUtm35(s);
    s.source.angleFormat = AF_DMS_SYMBOLS;
  });
  Type("42°42'00\"", "23°18'00\"", "600");
  Page()->OnTransformPoint();
  const std::string degrees = Out(0);
  ASSERT_NE(degrees, "");
  Type("\u00A042°\u202F42'\u00A000\"\u00A0", "23°18'00\"", "600");
  Page()->OnTransformPoint();
  EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front();
  EXPECT_EQ(Out(0), degrees);
}

// Results never stand beside an input they do not belong to: editing any
// field (H alone too) or accepting the options clears them and both sheets;
// the button follows complete inputs. Once changing only H left the button
// grey and the old results in place, and OK in the options with another
// output system left UTM numbers under a cadastral summary.
TEST_F(PointPageTest, ResultsGoWithTheirInputAndTheirSettings) {
  Open();
  AcceptSettings(EtrsToUtm35);
  Type("42.7", "23.3", "600");
  Page()->OnTransformPoint();
  ASSERT_FALSE(Out(0).empty());
  EXPECT_FALSE(Page()->TransformPointButton()->isEnabled());
  const struct {
    int field;
    const char* text;
    bool complete;
  } edits[] = {{2, "610", true}, {2, "", true}, {0, "42.71", true}, {1, "23.31", true}, {0, "", false}};
  for (const auto& e : edits) {
    SCOPED_TRACE(std::to_string(e.field) + " " + e.text);
    Type("42.7", "23.3", "600");
    Page()->OnTransformPoint();
    ASSERT_FALSE(Sheet(1).empty());
    Page()->CoordEdit(e.field)->setFocus();
    Page()->CoordEdit(e.field)->selectAll();
    if (*e.text)
      QTest::keyClicks(Page()->CoordEdit(e.field), e.text);
    else
      QTest::keyClick(Page()->CoordEdit(e.field), Qt::Key_Delete);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Out(i), "");
    EXPECT_EQ(Sheet(0), "");
    EXPECT_EQ(Sheet(1), "");
    EXPECT_EQ(Page()->TransformPointButton()->isEnabled(), e.complete);
  }
  // OK in the options with another output system clears the results; a
  // cancelled dialog keeps them.
  Type("42.7", "23.3", "600");
  Page()->OnTransformPoint();
  prompts.chooseSettings = [](TransformSettings&) { return false; };
  Page()->SettingsButton()->click();
  EXPECT_FALSE(Out(0).empty());
  EXPECT_FALSE(Page()->TransformPointButton()->isEnabled());
  AcceptSettings([](TransformSettings& s) {
    EtrsToUtm35(s);
    s.target.type = CT_CAD;
    s.target.zone = NO_VALUE;
  });
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Out(i), "");
  EXPECT_EQ(Sheet(0), "");
  EXPECT_EQ(Sheet(1), "");
  EXPECT_TRUE(Page()->TransformPointButton()->isEnabled());
}

// Guards two faults: after an edit cleared the results the status bar still
// said "Transformation complete", and after the output type changed from
// geographic to cadastral the result labels still read B and L.
TEST_F(PointPageTest, TheStatusAndTheLabelsFollowTheInput) {
  Open();
  auto labels = [&](int first) {
    std::string names;
    for (int i = first; i < first + 3; ++i) names += Page()->CoordLabel(i)->text().toStdString() + " ";
    return names;
  };
  const struct {
    int targetType;
    const char* outputLabels;
  } sides[] = {{CT_BL, "B L H "}, {CT_CAD, "X Y H "}, {CT_BL, "B L H "}, {CT_XY, "x y h "}, {CT_CAD, "X Y H "}};
  for (const auto& side : sides) {
    SCOPED_TRACE(side.targetType);
    AcceptSettings([&](TransformSettings& s) {
      EtrsToUtm35(s);
      s.target.type = side.targetType;
      s.target.zone = NO_VALUE;
      s.target.angleFormat = side.targetType == CT_BL ? AF_DDD : AF_METRES;
    });
    EXPECT_EQ(labels(0), "B L H ");
    EXPECT_EQ(labels(3), side.outputLabels);
    Type("42.7", "23.3", "600");
    Page()->OnTransformPoint();
    ASSERT_FALSE(Out(0).empty());
    EXPECT_EQ(PromptText(), "Transformation complete");
    Page()->CoordEdit(2)->setText(QStringLiteral("610"));
    EXPECT_EQ(Out(0), "");
    EXPECT_EQ(PromptText(), "");
  }
  // What the status says of something else stays.
  Type("42.7", "23.3", "600");
  Page()->OnTransformPoint();
  frame->StatusBar()->SetPromptText(CPlainString("Transformation clipboard complete"));
  Page()->CoordEdit(2)->setText(QStringLiteral("620"));
  EXPECT_EQ(PromptText(), "Transformation clipboard complete");
}

// No height or a zero height is not shown as a converted 0.000: the output H
// stays empty and the status says the height was not converted.
TEST_F(PointPageTest, AHeightThatWasNotConvertedIsNotShown) {
  Open();
  AcceptSettings([](TransformSettings& s) {
    EtrsToUtm35(s);
    s.target.heightSystem = HS_BALTIC;
  });
  for (int english : {1, 0}) {
    app.engbul = english;
    view->RefreshLanguage();
    for (const char* h : {"", "0", "0,0"}) {
      Type("42.7", "23.3", h);
      Page()->OnTransformPoint();
      EXPECT_FALSE(Out(0).empty()) << h;
      EXPECT_EQ(Out(2), "") << h;
      EXPECT_EQ(PromptText(), english ? std::string("Transformed without the height: no height was given")
                                      : B(u8"Трансформирана без височина: не е въведена височина"));
    }
  }
  app.engbul = 1;
  Type("42.7", "23.3", "600");
  Page()->OnTransformPoint();
  EXPECT_NE(Out(2), "");
  EXPECT_LT(kxtest::Number(Out(2)), 600.0);  // a Baltic height lies below the ellipsoidal one here
  EXPECT_EQ(PromptText(), "Transformation complete");
}

TEST_F(PointPageTest, EditingAFieldEnablesTheButtonOnlyWithSettings) {
  Open();
  Page()->CoordEdit(0)->setFocus();
  QTest::keyClicks(Page()->CoordEdit(0), "42");
  Page()->CoordEdit(1)->setFocus();                           // X loses the focus
  EXPECT_FALSE(Page()->TransformPointButton()->isEnabled());  // no settings yet
  AcceptSettings(EtrsToUtm35);
  Type("42.7", "23.3", "");
  Page()->OnTransformPoint();
  EXPECT_FALSE(Page()->TransformPointButton()->isEnabled());
  // Leaving a field without editing it keeps the button as it is.
  Page()->CoordEdit(0)->setFocus();
  Page()->CoordEdit(1)->setFocus();
  EXPECT_FALSE(Page()->TransformPointButton()->isEnabled());
  QTest::keyClicks(Page()->CoordEdit(1), "1");
  Page()->CoordEdit(2)->setFocus();
  EXPECT_TRUE(Page()->TransformPointButton()->isEnabled());
}

TEST_F(PointPageTest, ClipboardPasteCopyAndListTransform) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText("kept");
  Open();
  // The user's clipboard survives the page's start; its buttons stay hidden.
  EXPECT_EQ(clipboard->text(), "kept");
  EXPECT_TRUE(Page()->ClipboardButton()->isHidden());
  EXPECT_TRUE(Page()->PasteButton()->isHidden());
  EXPECT_TRUE(Page()->CopyButton()->isHidden());

  // Without settings nothing is pasted.
  clipboard->setText("42.7\t23.3\t600\n");
  Page()->OnPastePoint();
  EXPECT_EQ(Page()->CoordEdit(0)->text(), "");

  AcceptSettings(EtrsToUtm35);
  Page()->OnPastePoint();
  EXPECT_EQ(Page()->CoordEdit(0)->text(), "42.7");
  EXPECT_EQ(Page()->CoordEdit(1)->text(), "23.3");
  EXPECT_EQ(Page()->CoordEdit(2)->text(), "600");
  EXPECT_TRUE(Page()->TransformPointButton()->isEnabled());
  // No-break and thin spaces copied with the numbers are blanks.
  clipboard->setText(
      QString::fromUtf8("42.7\u00A0\t\u2009"
                        "23.3\u202F\t600\u3000\n"));
  Page()->CoordEdit(0)->clear();
  Page()->OnPastePoint();
  EXPECT_EQ(Page()->CoordEdit(0)->text(), "42.7");
  EXPECT_EQ(Page()->CoordEdit(1)->text(), "23.3");
  EXPECT_EQ(Page()->CoordEdit(2)->text(), "600");
  // Several lines whose first is no point: nothing is pasted.
  clipboard->setText("name\n42.1\t23.1\n");
  Page()->OnPastePoint();
  EXPECT_EQ(Page()->CoordEdit(0)->text(), "42.7");

  Page()->OnTransformPoint();
  Page()->OnCopyPoint();
  const QStringList copied = clipboard->text().split('\t');
  ASSERT_EQ(copied.size(), 3);
  EXPECT_EQ(copied[0].toStdString(), Out(0));
  EXPECT_EQ(copied[2].toStdString(), Out(2));

  // A list with Linux line ends: one result line per row, PROJ's values.
  const auto rows = kxtest::ProjCase(6);
  clipboard->setText("41.4 22.6\n42.7\t23.3\t600\n");
  app.Engine->SetLogFile(CPlainString(kx::TextFromPath(work.path() / "LogFile.txt")));
  Page()->OnClipboardTransform();
  EXPECT_EQ(PromptText(), "Transformation clipboard complete");
  EXPECT_NE(kxtest::ReadBytes(work.path() / "LogFile.txt").find("Transform clipboard (ASCII)"), std::string::npos);
  const auto result = kxtest::TabRows(kx::Cp1251ToUtf8(kx::Cp1251FromQString(clipboard->text()).View()));
  ASSERT_GE(result.size(), 2u);
  EXPECT_NEAR(kxtest::Number(result[0][0]), rows[0][3], 0.001);
  EXPECT_NEAR(kxtest::Number(result[0][1]), rows[0][4], 0.001);
  ASSERT_EQ(result[1].size(), 3u);
  EXPECT_NEAR(kxtest::Number(result[1][1]), rows[3][4], 0.001);
  EXPECT_EQ(result[1][2], "600.000");
  // Eleven rejected rows and one more stop the run: the clipboard keeps its text.
  std::string bad;
  for (int i = 0; i < 12; ++i) bad += "52.0 13.4\n";
  AcceptSettings([](TransformSettings& s) {
    EtrsToUtm35(s);
    s.source.system = CS_BGS2005;
  });
  clipboard->setText(QString::fromStdString(bad));
  Page()->OnClipboardTransform();
  EXPECT_EQ(PromptText(), "Error in clipboard transformation");
  EXPECT_EQ(clipboard->text().toStdString(), bad);
  // Every clipboard change disables the clipboard buttons.
  Page()->ClipboardButton()->setEnabled(true);
  clipboard->setText("x");
  EXPECT_FALSE(Page()->ClipboardButton()->isEnabled());
}

TEST_F(PointPageTest, TipsOfTheButtons) {
  Open();
  ASSERT_NE(Page()->Tips(), nullptr);
  EXPECT_EQ(U(Page()->TipText(1415)), "Transform files");
  app.engbul = 0;
  EXPECT_EQ(U(Page()->TipText(1410)), B(u8"Трансформира една точка"));
  app.engbul = 1;
}

// The keyboard entry's messages: no settings, the dialog made on demand, its
// point transformed, an empty field refused, its texts kept when it closes.
// A failed point typed on the keyboard did not show "Error" and "Transformation failed".
TEST_F(PointPageTest, KeyboardEntryMessageFlow) {
  FakeDialogs dialogs;
  dialogs.Install(prompts);
  Open();
  EXPECT_TRUE(view->OnCommand(WM_SET_INPUT_MODE, 1));
  EXPECT_EQ(prompts.messages.back(), "Keyboard/File 1");
  view->OnCommand(ID_VIEW_TRANSFORM);
  EXPECT_EQ(prompts.messages.back(), "Specify transformation options");
  EXPECT_EQ(dialogs.kbdShown, 0);

  AcceptSettings(EtrsToUtm35);
  view->OnCommand(ID_VIEW_TRANSFORM);
  ASSERT_EQ(dialogs.kbdShown, 1);
  CKbdInput& kbd = view->KbdDialog();
  EXPECT_TRUE(kbd.Exists());
  EXPECT_EQ(kbd.InputLabel(0)->text(), "B");
  kbd.InputEdit(0)->setText(QString::fromUtf8("42°42'00\""));
  kbd.InputEdit(1)->setText(QString::fromUtf8("23°18'00\""));
  kbd.InputEdit(2)->setText("600");
  kbd.TransformButton()->click();
  const auto rows = kxtest::ProjCase(6);
  EXPECT_NEAR(kxtest::Number(kbd.OutputEdit(0)->text().toStdString()), rows[3][3], 0.001);
  EXPECT_NEAR(kxtest::Number(kbd.OutputEdit(1)->text().toStdString()), rows[3][4], 0.001);
  EXPECT_EQ(kbd.OutputEdit(2)->text(), "600.000");
  EXPECT_EQ(kbd.SheetEdit()->text(), "K34047234");

  // A field read in part is refused there too, nothing transformed.
  kbd.InputEdit(2)->setText("6OO");
  kbd.TransformButton()->click();
  EXPECT_EQ(prompts.messages.back(), "The field H does not hold one number: 6OO");
  EXPECT_EQ(kbd.OutputEdit(0)->text(), "");
  EXPECT_EQ(kbd.SheetEdit()->text(), "");
  kbd.InputEdit(2)->setText("600");
  // So is an angle of 60 minutes, with that reason.
  kbd.InputEdit(0)->setText(QString::fromUtf8("42°60'00\""));
  kbd.TransformButton()->click();
  EXPECT_EQ(prompts.messages.back(), "The field B holds minutes or seconds of 60 or more: 42°60'00\"");
  kbd.InputEdit(0)->setText(QString::fromUtf8("42°42'00\""));

  const std::size_t before = prompts.messages.size();
  kbd.InputEdit(1)->clear();
  kbd.TransformButton()->click();
  ASSERT_EQ(prompts.messages.size(), before + 1);
  EXPECT_EQ(prompts.messages.back(), "Input values for coordinates");

  // A point that fails reads "Error" (degree texts: all three groups).
  kbd.InputEdit(1)->setText(QString::fromUtf8(u8"13°24'00\""));
  kbd.InputEdit(0)->setText(QString::fromUtf8(u8"52°00'00\""));
  AcceptSettings([](TransformSettings& s) {
    EtrsToUtm35(s);
    s.source.system = CS_BGS2005;
  });
  kbd.TransformButton()->click();
  EXPECT_EQ(kbd.OutputEdit(0)->text(), "Error");

  kbd.OkButton()->click();
  EXPECT_FALSE(kbd.Exists());
  EXPECT_EQ(U(view->Core().LastKeyboardTexts()[0]),
            "52\u00B0"
            "00'00\"");
  EXPECT_EQ(U(view->Core().LastKeyboardTexts()[3]), "Error");
  // Reopened, it shows the kept texts.
  view->OnCommand(ID_VIEW_TRANSFORM);
  EXPECT_EQ(dialogs.kbdShown, 2);
  EXPECT_EQ(kbd.InputEdit(0)->text(), QString::fromUtf8(u8"52°00'00\""));
  // A field with marks the code page lacks is quoted whole, and shown whole
  // when the dialog opens again.
  const QString typed = QString::fromUtf8("42°42′00″x");
  kbd.InputEdit(0)->setText(typed);
  kbd.TransformButton()->click();
  EXPECT_EQ(prompts.messages.back(), "The field B does not hold one angle in degrees, minutes and seconds: 42°42′00″x");
  kbd.OkButton()->click();
  view->OnCommand(ID_VIEW_TRANSFORM);
  EXPECT_EQ(kbd.InputEdit(0)->text(), typed);
  kbd.CancelButton()->click();
  EXPECT_FALSE(kbd.Exists());
}

// The batch command could write into its inputs or at the root of the file system.
TEST_F(PointPageTest, BatchTransformCommandOutputsAndRefusals) {
  Open();
  view->Core().SetInputMode(0);
  AcceptSettings(EtrsToUtm35);
  view->OnCommand(ID_VIEW_TRANSFORM);
  EXPECT_EQ(prompts.messages.back(), "Choose files to transform.");

  const fs::path a = dir / "a.txt", b = dir / "b.txt";
  kxtest::WriteBytes(a, "P1 42.7 23.3 600\r\n");
  kxtest::WriteBytes(b, "P2 41.4 22.6 0\r\n");
  COrbiqViewCore& core = view->Core();
  core.Rows() = FileList({{FF_ASCII, FF_ASCII, a, {}, 0, 0, 0}, {FF_ASCII, FF_ASCII, b, {}, 0, 0, 0}});
  core.SetChoice({.inputFormat = FF_ASCII, .outputFormat = FF_ASCII, .count = 2, .explicitOutputName = ""});

  // Folder mode 1: the chosen folder with the suffix.
  kxtest::TempDir out;
  core.SetNameOptions({1, 0, "_tr"});
  core.TakeChosenFolder(out.path());
  view->OnCommand(ID_VIEW_TRANSFORM);
  EXPECT_EQ(PromptText(), "Transformation complete");
  EXPECT_TRUE(fs::exists(out.path() / "a_tr.txt"));
  EXPECT_TRUE(fs::exists(out.path() / "b_tr.txt"));

  // Folder mode 2 into the inputs' folder: refused, the inputs untouched.
  const std::string inputA = kxtest::ReadBytes(a);
  core.SetNameOptions({2, 0, "_tr"});
  core.TakeChosenFolder(dir.path());
  prompts.messages.clear();
  view->OnCommand(ID_VIEW_TRANSFORM);
  EXPECT_EQ(kxtest::ReadBytes(a), inputA);
  EXPECT_EQ(prompts.messages.size(), 2u);
  EXPECT_NE(PromptText(), "Transformation complete");
  // Mode 2 without a chosen folder: refused with a message.
  core.TakeChosenFolder({});
  prompts.messages.clear();
  view->OnCommand(ID_VIEW_TRANSFORM);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0], "Choose a folder for the transformed files.");

  // One file whose output exists: the question; No ends the command.
  core.SetChoice({.inputFormat = FF_ASCII, .outputFormat = FF_ASCII, .count = 1, .explicitOutputName = ""});
  core.Rows() = FileList({{FF_ASCII, FF_ASCII, a, {}, 0, 0, 0}});
  kxtest::WriteBytes(dir / "a_tr.txt", "old");
  view->OnCommand(ID_VIEW_TRANSFORM);
  ASSERT_EQ(prompts.questions.size(), 1u);
  EXPECT_EQ(kxtest::ReadBytes(dir / "a_tr.txt"), "old");
  prompts.yes = true;
  view->OnCommand(ID_VIEW_TRANSFORM);
  EXPECT_NE(kxtest::ReadBytes(dir / "a_tr.txt"), "old");
}

TEST_F(PointPageTest, FileNameOptionsMapSheetAndQuietCommands) {
  FakeDialogs dialogs;
  dialogs.Install(prompts);
  Open();
  view->Core().Rows() = FileList({{FF_ASCII, FF_ASCII, dir / "a.txt", {}, 0, 0, 0}});
  dialogs.answer = [](CFilenameOptions& dlg) {
    dlg.m_folderMode = 0;
    dlg.m_suffixMode = 1;
    dlg.m_userSuffix = "_new";
    dlg.m_logName = "";
  };
  EXPECT_TRUE(view->OnCommand(ID_FILENAME_OPTIONS));
  EXPECT_EQ(dialogs.shownFolderMode, 0);
  EXPECT_EQ(U(app.str_suffix), "_new");
  EXPECT_EQ(app.suffix, 1);
  EXPECT_EQ(view->Core().Folders().chosen.string(), dir.path().string());
  EXPECT_EQ(view->Core().Folders().output, view->Core().Folders().chosen);
  EXPECT_EQ(view->Core().ProgramLog().on, false);  // an empty log name: no log
  // Suffix mode 0 puts the default suffix back.
  dialogs.answer = [](CFilenameOptions& dlg) { dlg.m_suffixMode = 0; };
  view->OnCommand(ID_FILENAME_OPTIONS);
  EXPECT_EQ(U(app.str_suffix), "_tr");

  EXPECT_TRUE(view->OnCommand(ID_NOMENCLATURE));
  EXPECT_EQ(dialogs.nomenclatureRuns, 1);
  EXPECT_EQ(dialogs.scale, 26);
  EXPECT_EQ(dialogs.system, view->Core().Settings().source.system);

  for (int id : {32775, 32791, 32792, 32816, 1404}) EXPECT_TRUE(view->OnCommand(id)) << id;
  // The application's own commands go past the view.
  for (int id : {108, 109, 115, 57664}) EXPECT_FALSE(view->OnCommand(id)) << id;

  // The stored point: the 1970 zone of a point, the engine's transform.
  app.StoredPoint.x = 4724463.651;
  app.StoredPoint.y = 8500000;
  view->OnCommand(WM_DETECT_1970_ZONE);
  EXPECT_NE(app.StoredPoint.zone1970, 0);
}

// The stored point's messages: the view's point routine (degrees in the
// source format) and the engine's transform (radians), against PROJ.
TEST_F(PointPageTest, StoredPointMessages) {
  Open();
  AcceptSettings(EtrsToUtm35);
  const auto rows = kxtest::ProjCase(6);
  auto& p = app.StoredPoint;
  p.x = rows[3][0], p.y = rows[3][1], p.h = rows[3][2];
  EXPECT_TRUE(view->OnCommand(WM_TRANSFORM_APP_POINT));
  EXPECT_NEAR(p.x, rows[3][3], 0.001);
  EXPECT_NEAR(p.y, rows[3][4], 0.001);
  p.x = rows[3][0] * M_PI / 180, p.y = rows[3][1] * M_PI / 180, p.h = rows[3][2];
  EXPECT_TRUE(view->OnCommand(WM_ENGINE_APP_POINT));
  EXPECT_EQ(view->LastMessageResult(), 0);
  EXPECT_NEAR(p.x, rows[3][3], 0.001);
  EXPECT_NEAR(p.y, rows[3][4], 0.001);
  // A point the engine cannot take answers 1.
  p.x = -1, p.y = -1;
  view->OnCommand(WM_ENGINE_APP_POINT);
  EXPECT_EQ(view->LastMessageResult(), 1);
}

// The language refresh renames the page, its grids and its tab; the toggle
// command also renames the title.
// A failed point's "Error" stayed in the old language after a switch.
TEST_F(PointPageTest, LanguageRefreshRenamesThePageAndTheToggleTheTitle) {
  Open();
  AcceptSettings(EtrsToUtm35);
  Type("42.7", "23.3", "600");
  Page()->OnTransformPoint();
  const QString englishTitle = frame->windowTitle();
  kxtest::SaveScreenshot(frame.get(), "window_point_en");
  EXPECT_TRUE(kxtest::CutLabels(frame.get()).isEmpty()) << kxtest::CutLabels(frame.get()).join("\n").toStdString();

  EXPECT_FALSE(view->IsCommandChecked(ID_LANGUAGE_TOGGLE));
  EXPECT_TRUE(view->OnCommand(ID_LANGUAGE_TOGGLE));
  EXPECT_EQ(app.engbul, 0);
  EXPECT_TRUE(view->IsCommandChecked(ID_LANGUAGE_TOGGLE));
  EXPECT_NE(frame->windowTitle(), englishTitle);
  EXPECT_EQ(view->Sheet()->tabText(0).toStdString(), B(u8"Трансформация"));
  EXPECT_EQ(Page()->SettingsButton()->text().toStdString(), B(u8"Трансформационни настройки"));
  EXPECT_EQ(Page()->TransformPointButton()->text().toStdString(), B(u8"Трансформирай една точка"));
  EXPECT_EQ(Page()->FilesGroup()->title().toStdString(), B(u8"Трансформация на файлове"));
  EXPECT_EQ(U(Page()->SettingsGrid()->GetItemText(0, 0)), B(u8"Координатна система"));
  EXPECT_EQ(U(Page()->SettingsGrid()->GetItemText(3, 1)), B(u8"Автоматично"));
  EXPECT_EQ(U(Page()->FileGrid()->GetList()->GetColumnText(0)), B(u8"Входни файлове "));
  kxtest::SaveScreenshot(frame.get(), "window_point_bg");
  EXPECT_TRUE(kxtest::CutLabels(frame.get()).isEmpty()) << kxtest::CutLabels(frame.get()).join("\n").toStdString();

  const QString outputX = Page()->CoordEdit(3)->text();
  view->OnCommand(ID_LANGUAGE_TOGGLE);
  EXPECT_EQ(app.engbul, 1);
  EXPECT_EQ(Page()->CoordEdit(3)->text(), outputX);
  EXPECT_EQ(frame->windowTitle(), englishTitle);
  EXPECT_EQ(Page()->SettingsButton()->text(), "Transformation settings");
}

// Every label and value of the settings summary is shown whole in both
// languages, whatever system the source names, also after a right-click on
// a title puts the columns back: that set the label column back to 155
// pixels, and Bulgarian cut "Формат на координатите".
TEST_F(PointPageTest, TheSettingsSummaryShowsEveryCellWhole) {
  Open();
  CColorListCtrl* list = Page()->SettingsGrid()->GetList();
  QFont bold = list->font();
  bold.setWeight(QFont::Bold);
  const QFontMetrics labelMetrics(bold), valueMetrics(list->font());
  // The painter keeps 10 pixels of a cell beside its text.
  auto expectWhole = [&] {
    ASSERT_GT(list->GetItemCount(), 0);
    for (int row = 0; row < list->GetItemCount(); ++row) {
      for (int column = 0; column < 3; ++column) {
        const QString text = kx::QStringFromCp1251(list->GetItemText(row, column));
        const int need = (column == 0 ? labelMetrics : valueMetrics).horizontalAdvance(text) + 10;
        EXPECT_LE(need, list->GetColumnWidth(column)) << text.toStdString();
      }
    }
    EXPECT_LE(list->ColumnLeft(2) + list->GetColumnWidth(2), list->viewport()->width());
  };
  for (int english : {1, 0}) {
    SCOPED_TRACE(english);
    app.engbul = english;
    for (int source = CS_1930; source <= CS_AEC; ++source) {
      SCOPED_TRACE(source);
      AcceptSettings([&](TransformSettings& s) {
        EtrsToUtm35(s);
        s.source.system = source;
      });
      expectWhole();
    }
    emit list->HeaderRClick(0, list->mapToGlobal(QPoint(10, 5)));
    expectWhole();
  }
}

// The longest result message fits pane 0 of the page's frame in both
// languages, and a longer prompt neither widens the fixed frame nor pushes
// the status pane.
// A long status message widened the fixed window, and a run made it taller.
TEST_F(PointPageTest, LongPromptsFitWithoutWideningTheFrame) {
  Open();
  QApplication::processEvents();
  const QSize size = frame->size();
  CCustomStatusBar* bar = frame->StatusBar();
  for (int english : {1, 0}) {
    app.engbul = english;
    view->RefreshLanguage();
    // The run's result and every reason a single point can give.
    std::vector<CPlainString> prompts = {CPlainString(kx::Text(kx::TextId::PageTransformationErrors, english))};
    for (int code : {PR_DONE, PR_STEP_FAILED, PR_NO_ROUTE, PR_1970_NO_ZONE, PR_1970_OUTSIDE_BOX, PR_NO_UNDULATION,
                     PR_OUTSIDE, PR_NO_PARAMETER_BLOCK})
      prompts.push_back(SinglePointStatus(code, false, english));
    for (const CPlainString& prompt : prompts) {
      bar->SetPromptText(prompt);
      QApplication::processEvents();
      EXPECT_EQ(frame->size(), size) << english;
      const QLabel* pane = bar->PromptPane();
      EXPECT_GE(pane->contentsRect().width(), pane->fontMetrics().horizontalAdvance(pane->text()))
          << english << " " << pane->text().toStdString();
    }
    kxtest::SaveScreenshot(frame.get(), english ? "window_long_prompt_en" : "window_long_prompt_bg");
  }
  app.engbul = 1;
  bar->SetPromptText(CPlainString(std::string(400, 'x')));
  QApplication::processEvents();
  EXPECT_EQ(frame->size(), size);
  EXPECT_EQ(bar->StatusPane()->width(), 300);
  // A run's progress pane takes its room back.
  StatusProgressRange(0, 10);
  QApplication::processEvents();
  EXPECT_GE(bar->ProgressPane()->width(), 100);
  EXPECT_EQ(frame->size(), size);
  StatusClearText();
}

// Tab from a typed coordinate goes to the next input, not to a read-only
// result, and on through the page from top to bottom.
// Tab alternated between the inputs and the read-only results.
TEST_F(PointPageTest, TabWalksThePageTopToBottom) {
  Open();
  AcceptSettings(EtrsToUtm35);
  const auto next = [](QWidget* w) {
    for (w = w->nextInFocusChain(); w; w = w->nextInFocusChain())
      if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) return w;
    return w;
  };
  CTransformationPage* page = Page();
  Type("4665000", "500000", "");  // the point button takes the focus once X and Y are there
  EXPECT_EQ(next(page->CoordEdit(0)), page->CoordEdit(1));
  EXPECT_EQ(next(page->CoordEdit(1)), page->CoordEdit(2));
  EXPECT_EQ(next(page->CoordEdit(2)), page->SheetEdit(0));
  EXPECT_EQ(next(page->SheetEdit(0)), page->CoordEdit(3));
  EXPECT_EQ(next(page->CoordEdit(5)), page->SheetEdit(1));
  EXPECT_EQ(next(page->SheetEdit(1)), page->BrowseButton());
  EXPECT_EQ(next(page->SettingsButton()), page->SettingsGrid()->GetList());
  EXPECT_EQ(next(page->SettingsGrid()->GetList()), page->TransformPointButton());
  EXPECT_EQ(next(page->TransformPointButton()), page->CoordEdit(0));

  // A real Tab from X: the focus lands on Y.
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  page->CoordEdit(0)->clear();
  page->CoordEdit(0)->setFocus();
  QTest::keyClicks(page->CoordEdit(0), "4665000");
  QTest::keyClick(page->CoordEdit(0), Qt::Key_Tab);
  EXPECT_TRUE(page->CoordEdit(1)->hasFocus());
}

// The developer test writes its files into the work folder, never into the
// current folder.
// The developer test wrote its files into the current folder.
TEST_F(PointPageTest, DeveloperTestWritesIntoTheWorkFolder) {
  Open();
  AcceptSettings(EtrsToUtm35);
  kxtest::TempDir elsewhere;
  const fs::path cwd = fs::current_path();
  fs::current_path(elsewhere.path());
  view->OnCommand(ID_VIEW_DEVELOPER_TEST);
  fs::current_path(cwd);
  EXPECT_TRUE(fs::is_empty(elsewhere.path()));
  bool prj = false;
  std::string names;
  for (const auto& e : fs::directory_iterator(work.path())) {
    prj = prj || e.path().extension() == ".prj";
    names += e.path().filename().string() + " ";
  }
  EXPECT_TRUE(prj) << names;
  EXPECT_TRUE(fs::exists(work.path() / "testresult.txt"));
}

// The running program: the frame's dispatcher hands the view its commands,
// and the menu's language choice renames the page; the whole window (menus
// included) is saved in both languages.
TEST(PointPageProgram, DispatcherReachesTheViewAndTheMenuLanguageThePage) {
  kxtest::TempDir root;
  kxtest::FakePlatform platform;
  platform.PlaceFolders(root / "Documents", root / "tmp", KX_BIN_DIR);
  fs::create_directories(root / "Documents/Ostrel/Kartovex");
  kxtest::WriteBytes(root / "Documents/Ostrel/Kartovex/sysvarfile.cfg", "engbul=1\n");
  FakeDialogs dialogs;
  ScriptedDialogs prompts;
  dialogs.Install(prompts);
  COrbiqApp app(platform);
  app.SetDialogs(&prompts);
  ASSERT_TRUE(app.InitInstance());
  CMainFrame* frame = app.MainFrame();
  COrbiqView* view = app.View();
  ASSERT_TRUE(frame && view && app.MenuBar());
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));

  // Commands without a menu item reach the view through the dispatcher.
  EXPECT_TRUE(frame->OnCommand(ID_NOMENCLATURE));
  EXPECT_EQ(dialogs.nomenclatureRuns, 1);
  EXPECT_TRUE(frame->OnCommand(ID_VIEW_TRANSFORM));
  EXPECT_EQ(prompts.messages.back(), "Specify transformation options");

  kxtest::SaveScreenshot(frame, "window_program_en");
  EXPECT_TRUE(kxtest::CutLabels(frame).isEmpty()) << kxtest::CutLabels(frame).join("\n").toStdString();

  // The menu's Bulgarian: the menus, the title and the page follow.
  const QString englishTitle = frame->windowTitle();
  QAction* bulgarian = nullptr;
  for (QAction* action : app.LanguageMenu()->actions())
    if (action->data().toInt() == ID_LANGUAGE_BULGARIAN) bulgarian = action;
  ASSERT_TRUE(bulgarian);
  bulgarian->trigger();
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(app.engbul, 0);
  EXPECT_NE(frame->windowTitle(), englishTitle);
  EXPECT_EQ(view->Page()->TransformButton()->text().toStdString(), B(u8"Трансформирай"));
  EXPECT_EQ(view->Sheet()->tabText(0).toStdString(), B(u8"Трансформация"));
  kxtest::SaveScreenshot(frame, "window_program_bg");
  EXPECT_TRUE(kxtest::CutLabels(frame).isEmpty()) << kxtest::CutLabels(frame).join("\n").toStdString();

  // The toggle command goes through the application: the menus follow it.
  EXPECT_TRUE(frame->OnCommand(ID_LANGUAGE_TOGGLE));
  EXPECT_EQ(app.engbul, 1);
  EXPECT_EQ(app.MenuBar()->actions().front()->text(), "File");
  EXPECT_EQ(view->Page()->TransformButton()->text(), "Transform");
  app.ExitInstance();
}

}  // namespace
