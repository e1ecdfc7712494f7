// A companion projection file of the source's horizontal system with EVRF2007
// heights, as GDAL writes it (gdalsrsinfo's WKT1 of EPSG:7803+5621), beside a
// point text file whose heights are set to geodetic: the user is asked, and
// Yes takes the file's heights (tests/data/heights/heights_oracle.csv, first
// row). GDAL's WKT2 and the ESRI file ogr2ogr gives a shapefile name nothing
// the program reads (see the README).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/RealEngine.h"
#include "common/RunCommand.h"
#include "common/TestUtil.h"
#include "common/ViewSettings.h"
#include "engine/RouteTable.h"
#include "engine/Types.h"
#include "platform/FilePath.h"
#include "session/AppState.h"
#include "session/DialogService.h"
#include "session/ViewCore.h"

namespace fs = std::filesystem;

namespace {

using kxtest::RunCommand;

COrbiqAppState& App() {
  static COrbiqAppState* app = kxtest::NewAppWithEngine();
  return *app;
}

class YesPrompts : public DialogService {
 public:
  bool AskYesNo(const CPlainString&, const CPlainString&) override {
    ++asked;
    return true;
  }
  void ShowMessage(const CPlainString&, const CPlainString&) override {}
  int asked = 0;
};

TEST(CompoundPrjInterop, GdalsCompoundFilesAskAboutTheirHeights) {
  std::string out;
  ASSERT_EQ(RunCommand("command -v gdalsrsinfo", &out), 0) << "gdalsrsinfo is missing (gdal-bin)";
  kxtest::TempDir dir;
  // Sofia in BGS2005 UTM 34 with its EVRF2007 height; geodetic 594.397489.
  const std::vector<std::string> makers = {
      "gdalsrsinfo --single-line -o wkt1 EPSG:7803+5621 > ",
      "gdalsrsinfo -o wkt1 EPSG:7803+5621 > ",  // over several lines
  };
  ResetRouteTables();
  App().engbul = 1;
  App().WKTFormat = -1;
  App().UseDefinedFormat = 0;
  for (const std::string& maker : makers) {
    SCOPED_TRACE(maker);
    kxtest::WriteBytes(dir / "pts.txt", "A 4729859.7609 690183.6564 550.353096\r\n");
    ASSERT_EQ(RunCommand(maker + (dir / "pts.prj").string(), &out), 0) << out;
    YesPrompts prompts;
    COrbiqViewCore view{&App()};
    view.SetDialogs(&prompts);
    view.SetProgramLog({.on = false, .file = {}});
    {
      WorkingSettings ws = view.Settings();
      ws.decimals = 9;
      kxtest::SetSide(ws.source, {CS_BGS2005, CT_UTM, ZW_6DEGREE, 34, HS_WGS}, AF_DDD);
      kxtest::SetSide(ws.target, {CS_BGS2005, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS}, AF_DDD);
      view.SetSettings(ws);
    }
    FileRowRecord row = kxtest::FileRow(FF_ASCII, dir / "pts.txt", dir / "pts_tr.txt");
    ASSERT_EQ(view.TransformFileRow(&row), 1);
    EXPECT_EQ(prompts.asked, 1);
    const auto rows = kxtest::TabRows(kxtest::ReadBytes(dir / "pts_tr.txt"));
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 4u);
    EXPECT_NEAR(kxtest::Number(rows[0][3]), 594.397489, 0.02);
  }
}

}  // namespace
