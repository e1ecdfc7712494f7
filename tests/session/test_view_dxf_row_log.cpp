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

// ETRS89 UTM 35 to BGS2005 cadastral, the program log into `programLog`.
void UtmToCadastral(COrbiqViewCore& view, const fs::path& programLog, int targetHeights) {
  App().Engine->SetLogFile(CPlainString(kx::TextFromPath(programLog)));
  view.SetProgramLog({.file = programLog});
  WorkingSettings ws = view.Settings();
  ws.source.system = CS_ETRS89, ws.source.type = CT_UTM, ws.source.zoneWidth = ZW_6DEGREE;
  ws.source.zone = 35, ws.source.heightSystem = HS_WGS;
  ws.target.system = CS_BGS2005, ws.target.type = CT_CAD, ws.target.zoneWidth = ZW_UNKNOWN;
  ws.target.zone = NO_VALUE, ws.target.heightSystem = targetHeights;
  ws.decimals = 3;
  view.SetSettings(ws);
}

// Fault: a drawing with a LINE end at (0, 0) and an INSERT at the origin was
// reported complete with "Points failed: 0", the INSERT turned about the
// origin; heights of 0 and "nan" were counted as converted.
TEST(ViewDxfRowLog, PositionsLeftAndHeightsNotConvertedMakeThePartialRow) {
  kxtest::ResetForFileRuns(App());
  kxtest::TempDir dir, work;
  COrbiqViewCore view{&App()};
  UtmToCadastral(view, work / "LogFile.txt", HS_EVRF2007);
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

// Fault: ezdxf's R12 drawing, moved into the country without its view,
// ended partial: its VPORT's view centre (24.7, 11.2) lies outside the
// source system's area. A view is a setting of the drawing, not one of its
// points: left as read, named apart, the row done.
TEST(ViewDxfRowLog, AStaleViewIsLeftAsReadAndTheRowIsDone) {
  kxtest::ResetForFileRuns(App());
  kxtest::TempDir dir, work;
  COrbiqViewCore view{&App()};
  UtmToCadastral(view, work / "LogFile.txt", HS_WGS);
  fs::copy_file(kxtest::DataPath("dxf/ASCII_R12_utm.dxf"), dir / "r12.dxf");
  FileRowRecord row = kxtest::FileRow(FF_DXF, dir / "r12.dxf", dir / "r12_tr.dxf");
  ASSERT_EQ(view.TransformFileRow(&row), kRowDone);
  const std::string log = kxtest::ReadBytes(dir / "r12_tr.log");
  for (const char* line :
       {"Points transformed: 5", "Points failed: 0",
        "Settings of the drawing that could not be transformed, left as read and not counted among its points: 1",
        "  VPORT, handle 4A5: outside the source system's area"}) {
    EXPECT_NE(log.find(std::string(line) + "\r\n"), std::string::npos) << line << "\n" << log;
  }
  const std::string out = kxtest::ReadBytes(dir / "r12_tr.dxf");
  EXPECT_NE(out.find(" 12\r\n24.73327119679047\r\n 22\r\n11.22268240045883\r\n"), std::string::npos);
  App().Engine->SetLogFile(CPlainString(""));
}

}  // namespace
