// Every dialog of this area in both languages: a screenshot under the build
// folder, and no label cut by its widget.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTranslator>
#include <QTreeView>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/AboutDlg.h"
#include "app/FileChoosers.h"
#include "app/FilenameOptions.h"
#include "app/KbdInput.h"
#include "app/Nomenklature.h"
#include "common/TestUtil.h"
#include "common/WidgetShots.h"
#include "engine/RouteTable.h"
#include "engine/Types.h"

namespace {

constexpr const char* kPageFilter =
    "ASCII (*.txt)|*.txt|CAD (*.cad)|*.cad|ZEM (*.zem)|*.zem|ESRI Shape (*.shp)|*.shp|DXF Files (*.dxf)|*.dxf||";

void Check(QWidget* dialog, const QString& name) {
  dialog->show();
  dialog->adjustSize();
  QApplication::processEvents();
  const QString path = kxtest::SaveScreenshot(dialog, name);
  SCOPED_TRACE(path.toStdString());
  const QStringList cut = kxtest::CutLabels(dialog);
  EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

TEST(DialogShots, EveryDialogInBothLanguagesWithoutCutLabels) {
  ResetRouteTables();
  for (int language : {1, 0}) {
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
  const QLocale before;
  for (int language : {1, 0}) {
    SCOPED_TRACE(language);
    QTranslator qt;
    if (language == 0) {
      ASSERT_TRUE(qt.load(QStringLiteral("qtbase_bg"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
      QCoreApplication::installTranslator(&qt);
      QLocale::setDefault(QLocale(QLocale::Bulgarian, QLocale::Bulgaria));
    } else {
      QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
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
    QCoreApplication::removeTranslator(&qt);
  }
  QLocale::setDefault(before);
}

}  // namespace
