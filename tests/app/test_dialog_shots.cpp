// Every dialog of this area in both languages: a screenshot under the build
// folder, and no label cut by its widget.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTranslator>
#include <QTreeView>

#include <filesystem>
#include <functional>
#include <memory>

#include "QtLanguage.h"
#include "app/AboutDlg.h"
#include "app/AppDialogs.h"
#include "app/FileChoosers.h"
#include "app/FilenameOptions.h"
#include "app/KbdInput.h"
#include "app/Nomenklature.h"
#include "common/TestUtil.h"
#include "common/WidgetShots.h"
#include "controls/QtText.h"
#include "engine/RouteTable.h"
#include "engine/Types.h"
#include "platform/Texts.h"
#include "session/FileDriver.h"

namespace {

constexpr const char* kPageFilter =
    "ASCII (*.txt)|*.txt|CAD (*.cad)|*.cad|ZEM (*.zem)|*.zem|ESRI Shape (*.shp)|*.shp|DXF Files (*.dxf)|*.dxf||";

// Shown as the program shows it: a size the dialog set itself (the file
// dialogs widen themselves for their lists) stays.
void Check(QWidget* dialog, const QString& name) {
  dialog->show();
  QApplication::processEvents();
  const QString path = kxtest::SaveScreenshot(dialog, name);
  SCOPED_TRACE(path.toStdString());
  const QStringList cut = kxtest::CutLabels(dialog);
  EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

TEST(DialogShots, EveryDialogInBothLanguagesWithoutCutLabels) {
  ResetRouteTables();
  for (int language : {1, 0}) {
    const kxtest::QtLanguage qt(language);
    const QString suffix = language == 1 ? QStringLiteral("_en") : QStringLiteral("_bg");
    {
      CMyFileDialog dlg(true, CPlainString(), CPlainString(), OFN_ALLOWMULTISELECT, CPlainString(kPageFilter), nullptr,
                        language);
      dlg.m_showSwap = 1;
      dlg.m_dxfAllowed = 1;
      dlg.m_dxfActive = 1;
      dlg.m_dxfValue = 0.5;
      dlg.OnInitDialog();
      Check(&dlg, QStringLiteral("file_dialog") + suffix);
    }
    {
      CNewFileDialog dlg(true, CPlainString(), CPlainString(), 0, CPlainString(), nullptr, language);
      Check(&dlg, QStringLiteral("folder_dialog") + suffix);
    }
    {
      CGetFolderDlg folder;
      folder.m_language = language;
      std::unique_ptr<QFileDialog> browser = folder.CreateBrowser(nullptr);
      Check(browser.get(), QStringLiteral("folder_browser") + suffix);
    }
    {
      CAboutZarinDlg dlg(nullptr, language);
      dlg.OnInitDialog();
      Check(&dlg, QStringLiteral("about") + suffix);
    }
    {
      CNomenklature dlg;
      dlg.m_language = language;
      dlg.m_system = CS_1950;
      dlg.m_coordType = CT_BL;
      dlg.m_angleFormat = AF_DDD;
      dlg.OnInitDialog();
      dlg.XEdit()->setText(QStringLiteral("42.55"));
      dlg.YEdit()->setText(QStringLiteral("23.35"));
      dlg.OnTileNumber();
      Check(&dlg, QStringLiteral("map_sheet") + suffix);
    }
    {
      CKbdInput dlg;
      dlg.m_language = language;
      dlg.m_inputType = CT_BL;
      dlg.m_outputType = CT_XY;
      dlg.m_inputX = "42.55";
      dlg.m_inputY = "23.35";
      dlg.m_outputX = "4712345.678";
      dlg.m_outputY = "8512345.678";
      dlg.m_mapSheet = "K34059Bw2";
      dlg.Create();
      Check(&dlg, QStringLiteral("keyboard_point") + suffix);
    }
    {
      CFilenameOptions dlg;
      dlg.m_language = language;
      dlg.m_folderMode = 1;
      dlg.m_suffixMode = 1;
      dlg.m_userSuffix = "_tr";
      dlg.m_createLog = 1;
      dlg.m_logName = "/home/user/Documents/Kartovex/LogFile.txt";
      dlg.OnInitDialog();
      Check(&dlg, QStringLiteral("filename_options") + suffix);
    }
  }
}

// The file list's size, type and date columns show their texts whole in
// both languages, Qt's own Bulgarian (qtbase_bg.qm) loaded as the program
// loads it: Bulgarian cut them ("Док…кст", "13.12.2…3:23 ч.").
TEST(DialogShots, TheFileListsColumnsShowTheirTextsWhole) {
  const QString qm = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_bg.qm");
  if (!QFileInfo::exists(qm))
    GTEST_SKIP() << qm.toStdString() << " is not installed (qt6-translations-l10n; tools/install-deps.sh installs it)";
  kxtest::TempDir dir;
  std::filesystem::create_directories(dir / "Обекти");
  kxtest::WriteBytes(dir / "points.txt", std::string(123456, 'x'));
  kxtest::WriteBytes(dir / "drawing.dxf", "0\nEOF\n");
  for (int language : {1, 0}) {
    SCOPED_TRACE(language);
    const kxtest::QtLanguage qt(language);
    ASSERT_TRUE(language == 1 || qt.Translated());
    {
      CMyFileDialog dlg(true, CPlainString(), CPlainString(), OFN_ALLOWMULTISELECT, CPlainString(kPageFilter), nullptr,
                        language);
      dlg.setDirectory(QString::fromStdString(dir.path().string()));
      dlg.setViewMode(QFileDialog::Detail);
      dlg.m_showSwap = 1;
      dlg.OnInitDialog();
      dlg.show();
      auto* list = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
      ASSERT_NE(list, nullptr);
      ASSERT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) == 2; }, 5000));
      QApplication::processEvents();
      const QString suffix = language == 1 ? QStringLiteral("_en") : QStringLiteral("_bg");
      kxtest::SaveScreenshot(&dlg, QStringLiteral("file_dialog_list") + suffix);
      QHeaderView* header = list->header();
      // Every column is in view, the names beside them wide enough for a name.
      EXPECT_LE(header->length(), list->viewport()->width());
      EXPECT_GE(header->sectionSize(0), list->fontMetrics().horizontalAdvance(QStringLiteral("points_tr_2026.txt")));
      EXPECT_LE(dlg.frameGeometry().width(), dlg.screen()->availableGeometry().width());
      QStyleOptionViewItem option;
      option.initFrom(list);
      for (int column = 1; column <= 3; ++column) {
        SCOPED_TRACE(column);
        EXPECT_FALSE(header->isSectionHidden(column));
        EXPECT_LE(header->sectionSizeHint(column), header->sectionSize(column));
        for (int row = 0; row < 2; ++row) {
          const QModelIndex index = list->model()->index(row, column, list->rootIndex());
          SCOPED_TRACE(index.data().toString().toStdString());
          EXPECT_LE(list->itemDelegate()->sizeHint(option, index).width(), header->sectionSize(column));
        }
      }
      // The places beside the list show their names whole ("Компютър").
      auto* places = dlg.findChild<QListView*>(QStringLiteral("sidebar"));
      ASSERT_NE(places, nullptr);
      for (int row = 0; row < places->model()->rowCount(); ++row) {
        const QString place = places->model()->index(row, 0).data().toString();
        EXPECT_GE(places->viewport()->width(),
                  places->fontMetrics().horizontalAdvance(place) + places->iconSize().width())
            << place.toStdString();
      }
      // The Bulgarian texts are Qt's own translation.
      if (language == 0) {
        EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("Размер"));
      }
    }
  }
}

// The question whether a file's own description becomes the source: a
// message box in each language, whose caption is the program's name, whose
// text names the file whole (letters outside code page 1251 too) and both
// systems, and whose Yes and No are the language's (Qt's translation, as
// the program installs it). Nothing in it is cut: the file's whole name
// fits on its line.
TEST(DialogShots, FileProjectionQuestionInBothLanguages) {
  ResetRouteTables();
  const std::filesystem::path input = "/home/surveyor/Documents/Проекти 2024/Кадастър-Ψ/точки_от_терена_зона_34.txt";
  for (int language : {1, 0}) {
    const QString suffix = language == 1 ? QStringLiteral("_en") : QStringLiteral("_bg");
    const kxtest::QtLanguage qt(language);
    WorkingSettings settings;
    SideSettings source = settings.source.Side(), target = settings.target.Side();
    RunSummary result;
    PrjFileInfo prj;
    int zone = 0;
    RunContext run(settings, source, target, result, prj, zone);
    run.english = language;
    run.input = input;
    FileDescription described;
    described.known = true;
    described.system = {{CS_ETRS89, CT_UTM, ZW_6DEGREE, 34, HS_UNKNOWN}, 0};
    described.wgs84 = true;
    const QString question = QString::fromStdString(FileSystemQuestion(run, described));
    const auto box =
        NewQuestionBox(nullptr, kx::QStringFromCp1251(kx::Text(kx::TextId::AppCaption, language)), question);
    Check(box.get(), QStringLiteral("file_projection_question") + suffix);
    EXPECT_EQ(box->windowTitle(), language == 1 ? QStringLiteral("Kartovex") : QString::fromUtf8("Картовекс"));
    EXPECT_TRUE(box->text().contains(QString::fromStdString(input.string())));
    EXPECT_TRUE(box->text().endsWith(QLatin1Char('?')));
    if (qt.Translated()) {
      EXPECT_EQ(box->button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QString::fromUtf8("Да"));
      EXPECT_EQ(box->button(QMessageBox::No)->text().remove(QLatin1Char('&')), QString::fromUtf8("Не"));
    }
    // Each line of the text fits the label's width whole (word wrap breaks
    // no file name).
    for (QLabel* label : box->findChildren<QLabel*>()) {
      if (label->text() != question) continue;
      const QFontMetrics fm(label->font());
      for (const QString& line : question.split(QLatin1Char('\n'))) {
        for (const QString& word : line.split(QLatin1Char(' ')))
          EXPECT_LE(fm.horizontalAdvance(word), label->contentsRect().width()) << word.toStdString();
      }
    }
  }
}

}  // namespace
