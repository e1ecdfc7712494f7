// The DXF driver's row log with the real engine: positions left where they
// were count as failed and are named by entity and handle, heights of 0 and
// heights that are no number are counted, and such a row is partial.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/RealEngine.h"
#include "common/TestUtil.h"
#include "common/ViewSettings.h"
#include "engine/Transform.h"
#include "platform/FilePath.h"
#include "session/AppState.h"
#include "session/ViewCore.h"

namespace fs = std::filesystem;

namespace {

COrbiqAppState& App() {
  static COrbiqAppState* app = kxtest::NewAppWithEngine();
  return *app;
}

std::string Dxf(const std::vector<std::pair<int, std::string>>& groups) {
  std::string s;
  for (const auto& [code, value] : groups) {
    std::string c = std::to_string(code);
    c.insert(0, c.size() < 3 ? 3 - c.size() : 0, ' ');
    s += c + "\r\n" + value + "\r\n";
  }
  return s;
}

// Fault: a drawing with a LINE end at (0, 0) and an INSERT at the origin was
// reported complete with "Points failed: 0", the INSERT turned about the
// origin; heights of 0 and "nan" were counted as converted.
TEST(ViewDxfRowLog, PositionsLeftAndHeightsNotConvertedMakeThePartialRow) {
  kxtest::ResetForFileRuns(App());
  kxtest::TempDir dir, work;
  const fs::path programLog = work / "LogFile.txt";
  App().Engine->SetLogFile(CPlainString(kx::TextFromPath(programLog)));
  COrbiqViewCore view{&App()};
  view.SetProgramLog({.file = programLog});
  {
    WorkingSettings ws = view.Settings();
    ws.source.system = CS_ETRS89, ws.source.type = CT_UTM, ws.source.zoneWidth = ZW_6DEGREE;
    ws.source.zone = 35, ws.source.heightSystem = HS_WGS;
    ws.target.system = CS_BGS2005, ws.target.type = CT_CAD, ws.target.zoneWidth = ZW_UNKNOWN;
    ws.target.zone = NO_VALUE, ws.target.heightSystem = HS_EVRF2007;
    ws.decimals = 3;
    view.SetSettings(ws);
  }
  kxtest::WriteBytes(
      dir / "plan.dxf",
      Dxf({{0, "SECTION"}, {2, "ENTITIES"},  {0, "LINE"},       {5, "5A"},   {10, "450000.0"}, {20, "4720000.0"},
           {30, "0.0"},    {11, "0.0"},      {21, "0.0"},       {31, "0.0"}, {0, "INSERT"},    {5, "5B"},
           {2, "B"},       {10, "0.0"},      {20, "0.0"},       {30, "0.0"}, {50, "30.0"},     {0, "POINT"},
           {5, "5C"},      {10, "450010.0"}, {20, "4720010.0"}, {30, "nan"}, {0, "ENDSEC"},    {0, "EOF"}}));
  FileRowRecord row = kxtest::FileRow(FF_DXF, dir / "plan.dxf", dir / "plan_tr.dxf");
  ASSERT_EQ(view.TransformFileRow(&row), kRowPartial);
  const std::string log = kxtest::ReadBytes(dir / "plan_tr.log");
  for (const char* line :
       {"Points transformed: 2", "Points failed: 2", "Heights not converted: 2",
        "  of them with height 0 (no height), kept as 0: 1", "  LINE, handle 5A: outside the source system's area",
        "  INSERT, handle 5B: outside the source system's area", "  POINT, handle 5C: the height was not converted",
        "The run finished with failures: 2 of 4 points transformed"}) {
    EXPECT_NE(log.find(std::string(line) + "\r\n"), std::string::npos) << line << "\n" << log;
  }
  // The insert stays where it was, with its angle as read.
  const std::string out = kxtest::ReadBytes(dir / "plan_tr.dxf");
  EXPECT_NE(out.find("INSERT\r\n  5\r\n5B\r\n  2\r\nB\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n 50\r\n30.0\r\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(" 30\r\nnan\r\n"), std::string::npos) << out;
  App().Engine->SetLogFile(CPlainString(""));
}

}  // namespace
