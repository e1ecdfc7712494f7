// Every dialog of this area in both languages: a screenshot under the build
// folder, and no label cut by its widget.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>

#include <functional>
#include <memory>

#include "app/AboutDlg.h"
#include "app/FileChoosers.h"
#include "app/FilenameOptions.h"
#include "app/KbdInput.h"
#include "app/Nomenklature.h"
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

}  // namespace
