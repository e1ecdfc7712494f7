// The frame and its view with the transformation page as start-up makes them,
// every dialog answered by script.
#pragma once

#include <gtest/gtest.h>

#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedDialogs.h"
#include "app/CustomStatusBar.h"
#include "app/MainFrame.h"
#include "app/OrbiqView.h"
#include "app/TransformationPage.h"
#include "common/RealEngine.h"
#include "common/TestUtil.h"
#include "engine/Types.h"
#include "platform/Cp1251.h"
#include "session/TransformSettings.h"

namespace kxtest {

// Geographic degrees on ETRS89 into UTM zone 35 of `target`, heights on the
// ellipsoid, four decimals.
inline void EtrsDegreesToUtm35(TransformSettings& s, int target) {
  s.SourceSystem = CS_ETRS89;
  s.SourceCoordType = CT_BL;
  s.SourceZoneWidth = ZW_6DEGREE;
  s.SourceZone = NO_VALUE;
  s.SourceHeightSystem = HS_WGS;
  s.SourceAngleFormat = AF_DDD;
  s.TargetSystem = target;
  s.TargetCoordType = CT_UTM;
  s.TargetZoneWidth = ZW_6DEGREE;
  s.TargetZone = 35;
  s.TargetHeightSystem = HS_WGS;
  s.TargetAngleFormat = AF_METRES;
  s.Decimals = 4;
}

class PageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Engine = kxtest::NewInitialisedEngine();
    app.engbul = 1;
    app.str_suffix = "_tr";
  }
  void TearDown() override { frame.reset(); }

  // The frame and its view as start-up makes them.
  void Open() {
    frame = std::make_unique<CMainFrame>(&app);
    frame->SetDialogs(&prompts);
    view = new COrbiqView(&app, frame.get());
    frame->setCentralWidget(view);
    view->SetDialogs(&prompts);
    view->OnInitialUpdate();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  }
  CTransformationPage* Page() const { return view->Page(); }

  // Accepts the options dialog with `change` applied to the block.
  void AcceptSettings(const std::function<void(TransformSettings&)>& change) {
    prompts.chooseSettings = [change](TransformSettings& s) {
      change(s);
      return true;
    };
    Page()->SettingsButton()->click();
  }

  std::string PromptText() const { return kx::Cp1251ToUtf8(frame->StatusBar()->GetPromptText().View()); }

  kxtest::TempDir dir;
  kxtest::TempDir work;
  COrbiqAppState app;
  // The dialog service of the view.
  ScriptedDialogs prompts;
  std::unique_ptr<CMainFrame> frame;
  COrbiqView* view = nullptr;
};

}  // namespace kxtest
