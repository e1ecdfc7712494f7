// The options dialog as a window: layout, keys, the zone field, messages
// through the prompts, the geoid chooser hook, fitting labels, screenshots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <string>
#include <vector>

#include "ScriptedDialogs.h"
#include "app/AppDialogs.h"
#include "app/FileChoosers.h"
#include "app/Options.h"
#include "common/WidgetShots.h"
#include "controls/DialogResult.h"
#include "controls/QtText.h"
#include "engine/Types.h"

namespace {

std::string S(const CPlainString& s) { return std::string(s.View()); }

// The real dialogs but for the messages, which are kept (code page 1251).
class RecordingPrompts : public CAppDialogs {
 public:
  bool AskYesNo(const CPlainString&, const CPlainString&) override { return false; }
  void ShowMessage(const CPlainString& text, const CPlainString& caption) override {
    messages.push_back(S(text));
    captions.push_back(S(caption));
  }
  std::vector<std::string> messages, captions;
};

int Bottom(const QWidget* w) { return w->y() + w->height(); }

// Opens the dialog on the block and shows it.
void Open(COptions& dialog, const TransformSettings& block) {
  dialog.Load(block);
  dialog.OnInitDialog();
  dialog.show();
}

// Texts of combo boxes wider than their edit field: the shown entry, or
// every entry when `allItems`.
QStringList CutComboTexts(QWidget* root, bool allItems) {
  QStringList cut;
  for (QComboBox* box : root->findChildren<QComboBox*>()) {
    if (!box->isVisibleTo(root)) continue;
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = true;
    const int have =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
    const QFontMetrics fm(box->font());
    QStringList texts;
    if (allItems)
      for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
    else
      texts << box->currentText();
    for (const QString& text : texts)
      if (fm.horizontalAdvance(text) > have)
        cut << QStringLiteral("%1: \"%2\" (needs %3 px, has %4 px)")
                   .arg(box->objectName(), text)
                   .arg(fm.horizontalAdvance(text))
                   .arg(have);
  }
  return cut;
}

TEST(OptionsDialog, CompactLayoutShrinksByTheFreedHeightAndHidesItsControls) {
  TransformSettings full, compact;
  compact.SystemsMask = 0x80;
  COptions a, b;
  Open(a, full);
  Open(b, compact);

  // Everything shows under mask 0.
  for (int side = 0; side < 2; ++side) {
    EXPECT_TRUE(a.Side(side).offset[0]->isVisibleTo(&a));
    EXPECT_TRUE(a.Side(side).offsetLabel[1]->isVisibleTo(&a));
    EXPECT_TRUE(a.Side(side).hemisphere->isVisibleTo(&a));
    EXPECT_EQ(a.Side(side).system->count(), 11);
  }
  EXPECT_TRUE(a.GeoidGroup()->isVisibleTo(&a));
  EXPECT_TRUE(a.GeoidPathEdit()->isVisibleTo(&a));
  EXPECT_TRUE(a.GeoidButton()->isVisibleTo(&a));

  const int u = Bottom(a.Side(0).group) - (Bottom(a.Side(0).angle) + 10);
  ASSERT_GT(u, 0);
  EXPECT_EQ(b.height(), a.height() - u);
  EXPECT_EQ(b.width(), a.width());
  EXPECT_EQ(Bottom(b.Side(0).group), Bottom(b.Side(0).angle) + 10);
  EXPECT_EQ(b.Side(1).group->height(), a.Side(1).group->height() - u);
  for (auto pick : {&COptions::OkButton, &COptions::CancelButton, &COptions::GeoidButton})
    EXPECT_EQ(((b.*pick)())->y(), ((a.*pick)())->y() - u);
  EXPECT_EQ(b.DecimalsEdit()->y(), a.DecimalsEdit()->y() - u);
  EXPECT_EQ(b.DecimalsLabel()->y(), a.DecimalsLabel()->y() - u);

  for (int side = 0; side < 2; ++side) {
    const COptions::SideWidgets& w = b.Side(side);
    for (QWidget* hidden : {static_cast<QWidget*>(w.offset[0]), static_cast<QWidget*>(w.offset[1]),
                            static_cast<QWidget*>(w.offsetLabel[0]), static_cast<QWidget*>(w.offsetLabel[1]),
                            static_cast<QWidget*>(w.hemisphere), static_cast<QWidget*>(w.hemisphereLabel)})
      EXPECT_FALSE(hidden->isVisibleTo(&b)) << hidden->objectName().toStdString();
    EXPECT_EQ(w.system->count(), 6);
    EXPECT_EQ(w.height->count(), 3);
    // Lists carry their ids.
    EXPECT_EQ(w.height->itemData(2).toInt(), HS_EVRF2007);
    EXPECT_EQ(w.system->itemData(3).toInt(), CS_ETRS89);
    EXPECT_EQ(w.angle->itemData(w.angle->count() - 1).toInt(), AF_METRES);
  }
  EXPECT_FALSE(b.GeoidGroup()->isVisibleTo(&b));
  EXPECT_FALSE(b.GeoidPathEdit()->isVisibleTo(&b));
  EXPECT_FALSE(b.GeoidButton()->isVisibleTo(&b));
  // Every control left is inside the shrunk window.
  for (QWidget* w : b.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&b) || w->parentWidget() != &b) continue;
    EXPECT_LE(Bottom(w), b.height()) << w->objectName().toStdString();
  }
}

TEST(OptionsDialog, EnterDoesNothingEscapeAndCancelLeaveTheBlock) {
  TransformSettings block;
  const TransformSettings before = block;
  COptions dialog;
  Open(dialog, block);
  QTest::keyClick(&dialog, Qt::Key_Return);
  QTest::keyClick(&dialog, Qt::Key_Enter);
  dialog.OkButton()->setFocus();
  QTest::keyClick(dialog.OkButton(), Qt::Key_Return);
  QTest::keyClick(dialog.Side(0).zone->lineEdit(), Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), 0);
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);

  // Cancel after changes: false and nothing written.
  kxtest::ScriptedDialogs dialogs;
  dialogs.runOptions = [](COptions& d) {
    d.Side(OS_TARGET).system->setCurrentIndex(
        d.Side(OS_TARGET).system->findText(QStringLiteral("Coordinate system 1950")));
    d.Side(OS_TARGET).type[1]->click();
    d.DecimalsEdit()->setValue(9);
    d.CancelButton()->click();
    return d.result();
  };
  const bool accepted = RunOptionsDialog(block, &dialogs);
  EXPECT_FALSE(accepted);
  EXPECT_EQ(block.target.system, before.target.system);
  EXPECT_EQ(block.target.type, before.target.type);
  EXPECT_EQ(block.Decimals, before.Decimals);

  // OK after the same changes writes them.
  dialogs.runOptions = [](COptions& d) {
    d.Side(OS_TARGET).system->setCurrentIndex(
        d.Side(OS_TARGET).system->findText(QStringLiteral("Coordinate system 1950")));
    d.Side(OS_TARGET).type[1]->click();
    d.DecimalsEdit()->setValue(9);
    d.OkButton()->click();
    return d.result();
  };
  EXPECT_TRUE(RunOptionsDialog(block, &dialogs));
  EXPECT_EQ(block.target.system, CS_1950);
  EXPECT_EQ(block.target.type, CT_BL);
  EXPECT_EQ(block.target.zone, NO_VALUE);
  EXPECT_EQ(block.Decimals, 9);
}

TEST(OptionsDialog, RadiosCanShowNoneCheckedAndFollowTheState) {
  TransformSettings block;
  COptions dialog;
  Open(dialog, block);
  const COptions::SideWidgets& w = dialog.Side(OS_SOURCE);
  w.system->setCurrentIndex(w.system->findText(QStringLiteral("Coordinate system BGS2005")));
  ASSERT_TRUE(w.type[3]->isVisibleTo(&dialog));
  w.type[3]->click();
  EXPECT_TRUE(w.type[3]->isChecked());
  // The cadastral type once greyed out every type radio of its side.
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(w.type[k]->isEnabled()) << k;
  for (int k : {0, 1, 2, 3}) {
    w.type[k]->click();
    EXPECT_TRUE(w.type[k]->isChecked()) << k;
    EXPECT_EQ(dialog.State().Side[OS_SOURCE].CoordTypePos, k);
  }
  // The other side's radios are a group of their own.
  EXPECT_TRUE(dialog.Side(OS_TARGET).type[0]->isChecked());
  w.system->setCurrentIndex(w.system->findText(QStringLiteral("Coordinate system ETRS89, epoch 1989.0")));
  for (int k = 0; k < 4; ++k) EXPECT_FALSE(w.type[k]->isChecked());
  EXPECT_FALSE(w.type[3]->isVisibleTo(&dialog));
  EXPECT_EQ(w.type[0]->text(), QStringLiteral("UTM"));
  // A checked radio clicked again stays checked.
  w.type[1]->click();
  w.type[1]->click();
  EXPECT_TRUE(w.type[1]->isChecked());
  EXPECT_EQ(w.angle->count(), 6);
  EXPECT_TRUE(w.angle->isEnabled());
  EXPECT_FALSE(w.zone->isEnabled());
}

TEST(OptionsDialog, TypingAZoneAndLeavingTheFieldAppliesIt) {
  TransformSettings block;  // source ETRS89 UTM
  COptions dialog;
  Open(dialog, block);
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QComboBox* zone = dialog.Side(OS_SOURCE).zone;
  zone->setFocus();
  zone->lineEdit()->selectAll();
  QTest::keyClicks(zone->lineEdit(), QStringLiteral("36"));
  EXPECT_EQ(zone->count(), 2);
  EXPECT_EQ(zone->currentText(), QStringLiteral("36"));
  dialog.Side(OS_SOURCE).system->setFocus();
  ASSERT_FALSE(zone->hasFocus());
  EXPECT_EQ(zone->count(), 3);
  EXPECT_EQ(zone->itemText(2), QStringLiteral("36"));
  EXPECT_EQ(zone->currentIndex(), 2);
  ASSERT_EQ(dialog.State().UtmZones.size(), 3u);

  // 1970: a zone not in the list gives the previous one back at once.
  QComboBox* target = dialog.Side(OS_TARGET).zone;
  target->setFocus();
  target->lineEdit()->selectAll();
  QTest::keyClicks(target->lineEdit(), QStringLiteral("4"));
  EXPECT_EQ(target->currentText(), QStringLiteral("3"));
  target->lineEdit()->selectAll();
  QTest::keyClicks(target->lineEdit(), QStringLiteral("7"));
  EXPECT_EQ(target->currentText(), QStringLiteral("7"));

  dialog.OkButton()->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  TransformSettings out = block;
  dialog.Store(out);
  EXPECT_EQ(out.source.zone, 36);
  EXPECT_EQ(out.target.zone, 7);
  ASSERT_EQ(out.UtmZones.size(), 3u);
  EXPECT_EQ(S(out.UtmZones[2]), "36");
}

// A refused choice closed the options dialog instead of saying why and staying open.
TEST(OptionsDialog, RefusedChoicesGoThroughThePromptsAndKeepTheDialogOpen) {
  for (int english : {1, 0}) {
    TransformSettings block;
    block.English = english;
    block.Title = "Options";
    COptions dialog;
    RecordingPrompts prompts;
    dialog.SetDialogs(&prompts);
    Open(dialog, block);
    QComboBox* zone = dialog.Side(OS_SOURCE).zone;
    zone->lineEdit()->setText(QString());
    QTest::keyClicks(zone->lineEdit(), QStringLiteral("61"));
    dialog.OkButton()->click();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0],
              english ? std::string("Invalid zone number for input.\nValid zone numbers are from 1 to 60.")
                      : S(u8"Невалиден номер на зона за входните.\nВалидните номера са от 1 до 60."_cp));
    EXPECT_EQ(prompts.captions[0], "Options");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    // The typed zone was settled into the list before the check.
    EXPECT_EQ(zone->currentText(), QStringLiteral("61"));

    zone->setCurrentIndex(0);
    QMetaObject::invokeMethod(zone, "activated", Q_ARG(int, 0));
    dialog.Side(OS_SOURCE).offset[0]->setText(QString());
    QTest::keyClicks(dialog.Side(OS_SOURCE).offset[0], QStringLiteral("abc"));
    dialog.OkButton()->click();
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1],
              english ? std::string("The offset must be a number.") : S(u8"Отместването трябва да е число."_cp));
    EXPECT_TRUE(dialog.isVisible());

    dialog.Side(OS_SOURCE).offset[0]->clear();
    QTest::keyClicks(dialog.Side(OS_SOURCE).offset[0], QStringLiteral("12,5"));
    dialog.OkButton()->click();
    EXPECT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    TransformSettings out = block;
    dialog.Store(out);
    EXPECT_EQ(out.source.offsetX, 12.5);
    EXPECT_EQ(out.source.zone, 34);
  }
}

TEST(OptionsDialog, GeoidButtonGoesThroughTheChooserHook) {
  TransformSettings block;
  block.GeoidModelFile = "/grids/old.grd";
  COptions dialog;
  QString offered;
  int language = -1;
  kxtest::ScriptedDialogs dialogs;
  dialog.SetDialogs(&dialogs);
  dialogs.chooseGeoidFile = [&](QWidget* parent, const QString& current, int english) {
    EXPECT_EQ(parent, &dialog);
    offered = current;
    language = english;
    return QStringLiteral(u"/grids/геоид-Ψ.grd");
  };
  Open(dialog, block);
  EXPECT_EQ(dialog.GeoidPathEdit()->text(), QStringLiteral("/grids/old.grd"));
  // Different heights on the two sides: the geoid model can be chosen.
  EXPECT_TRUE(dialog.GeoidButton()->isEnabled());
  dialog.GeoidButton()->click();
  EXPECT_EQ(offered, QStringLiteral("/grids/old.grd"));
  EXPECT_EQ(language, 1);
  EXPECT_EQ(dialog.GeoidPathEdit()->text(), QStringLiteral(u"/grids/геоид-Ψ.grd"));
  dialog.OkButton()->click();
  dialog.Store(block);
  EXPECT_EQ(block.GeoidModelFile.string(), "/grids/геоид-Ψ.grd");

  // Equal heights: the geoid controls are disabled.
  COptions same;
  block.target.system = CS_ETRS89;
  block.target.type = CT_BL;
  Open(same, block);
  EXPECT_FALSE(same.GeoidButton()->isEnabled());
  EXPECT_FALSE(same.GeoidPathEdit()->isEnabled());
}

// Without a chooser of its own the geoid button opens the program's file
// chooser on grid files, through the service's modal run; a cancel keeps the path.
TEST(OptionsDialog, DefaultGeoidChooserIsTheProgramsFileDialog) {
  struct Hooks : CAppDialogs {
    int RunFileDialog(CMyFileDialog& dlg) override {
      ++runs;
      filter = std::string(dlg.m_filter.View());
      if (answer.empty()) return IDCANCEL;
      dlg.m_paths = {std::filesystem::path(answer)};
      return IDOK;
    }
    int runs = 0;
    std::string filter, answer;
  } hooks;
  TransformSettings block;
  block.GeoidModelFile = "/grids/old.grd";
  COptions dialog;
  dialog.SetDialogs(&hooks);
  Open(dialog, block);
  dialog.GeoidButton()->click();
  EXPECT_EQ(hooks.runs, 1);
  EXPECT_NE(hooks.filter.find("*.grd"), std::string::npos);
  EXPECT_EQ(dialog.GeoidPathEdit()->text(), QStringLiteral("/grids/old.grd"));
  hooks.answer = "/grids/new.grd";
  dialog.GeoidButton()->click();
  EXPECT_EQ(dialog.GeoidPathEdit()->text(), QStringLiteral("/grids/new.grd"));
}

// Every label fits in both languages, with every control shown and in the
// compact form; the screenshots are saved for a look.
TEST(OptionsDialog, LabelsFitInBothLanguagesAndScreenshotsAreSaved) {
  for (std::uint32_t mask : {0x00u, 0x80u}) {
    for (int english : {1, 0}) {
      SCOPED_TRACE("mask " + std::to_string(mask) + (english ? " English" : " Bulgarian"));
      TransformSettings block;
      block.English = english;
      block.SystemsMask = mask;
      block.Title = english ? "Options" : u8"Настройки"_cp;
      block.source.system = CS_1950;  // base meridians: the longest zone label
      block.source.type = CT_XY;
      block.source.zoneWidth = ZW_6DEGREE;
      block.source.zone = 27;
      COptions dialog;
      Open(dialog, block);
      const QStringList cut = kxtest::CutLabels(&dialog);
      EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
      // The entries the program offers (mask 0x80) fit their lists whole.
      const QStringList cutCombos = CutComboTexts(&dialog, mask == 0x80);
      EXPECT_TRUE(cutCombos.isEmpty()) << cutCombos.join(QLatin1Char('\n')).toStdString();
      // The geographic side's texts too.
      dialog.Side(OS_TARGET).system->setCurrentIndex(1);
      dialog.Side(OS_TARGET).type[1]->click();
      ASSERT_TRUE(dialog.Side(OS_TARGET).angle->isEnabled());
      EXPECT_TRUE(kxtest::CutLabels(&dialog).isEmpty());
      const QString name = QStringLiteral("options-%1-%2")
                               .arg(mask ? QStringLiteral("compact") : QStringLiteral("full"),
                                    english ? QStringLiteral("en") : QStringLiteral("bg"));
      EXPECT_FALSE(kxtest::SaveScreenshot(&dialog, name).isEmpty());
    }
  }
}

}  // namespace
