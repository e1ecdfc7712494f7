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
  s.source.system = CS_ETRS89;
  s.source.type = CT_BL;
  s.source.zoneWidth = ZW_6DEGREE;
  s.source.zone = NO_VALUE;
  s.source.heightSystem = HS_WGS;
  s.source.angleFormat = AF_DDD;
  s.target.system = target;
  s.target.type = CT_UTM;
  s.target.zoneWidth = ZW_6DEGREE;
  s.target.zone = 35;
  s.target.heightSystem = HS_WGS;
  s.target.angleFormat = AF_METRES;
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
