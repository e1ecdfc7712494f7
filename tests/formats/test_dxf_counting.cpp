// The DXF transformer's counts for the row log: every position of the
// drawing that stays where it was counts as failed and is named (entity,
// handle, why), its entity keeps its angles; heights of 0 and heights that
// are not numbers are counted as not converted; the blocks that draw
// model-space dimensions move with the drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "common/FakePointCallback.h"
#include "common/TestUtil.h"
#include "formats/DxfTransformer.h"
#include "formats/RunSummary.h"
#include "platform/NumberText.h"

namespace fs = std::filesystem;

namespace {

struct Group {
  int code;
  std::string value;
  bool operator==(const Group& o) const { return code == o.code && value == o.value; }
};

std::ostream& operator<<(std::ostream& os, const Group& g) { return os << g.code << " '" << g.value << "'"; }

std::string Dxf(const std::vector<Group>& groups) {
  std::string s;
  for (const Group& g : groups) {
    std::string code = std::to_string(g.code);
    code.insert(0, code.size() < 3 ? 3 - code.size() : 0, ' ');
    s += code + "\r\n" + g.value + "\r\n";
  }
  return s;
}

std::vector<Group> Groups(const std::string& bytes) {
  const std::vector<std::string> lines = kxtest::SplitLines(bytes);
  std::vector<Group> groups;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
    groups.push_back({static_cast<int>(kx::TextToInt(lines[i])), lines[i + 1]});
  return groups;
}

std::vector<Group> Entities(const std::vector<Group>& entities) {
  std::vector<Group> in = {{0, "SECTION"}, {2, "ENTITIES"}};
  in.insert(in.end(), entities.begin(), entities.end());
  in.insert(in.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  return in;
}

struct DxfCountRun {
  kxtest::TempDir dir;
  kxtest::FakePointParams fake;
  DxfTransformer t;
  fs::path output = dir / "out.dxf";

  DxfCountRun() {
    t.SetPointCallback(kxtest::FakePointCallback, &fake);
    t.settings.logging = 1;
    t.settings.logFile = dir / "program.log";
  }
  int On(const std::vector<Group>& groups) {
    kxtest::WriteBytes(dir / "in.dxf", Dxf(groups));
    return t.TransformDxfFile(dir / "in.dxf", output);
  }
  int OnFile(const fs::path& input) { return t.TransformDxfFile(input, output); }
  std::vector<Group> Out() const { return Groups(kxtest::ReadBytes(output)); }
  const RunSummary& Summary() const { return t.Result().summary; }
  std::string LogText() const { return RunSummaryText(Summary(), false, 1).c_str(); }
};

// Fault: a LINE end at (0, 0), a POINT with a negative coordinate or an
// INSERT at the origin was left unchanged and counted as transformed
// ("Points failed: 0"); only the program log said so. The unused points
// that writers fill with zeros are not positions and stay uncounted.
TEST(DxfCounting, PositionsLeftUnchangedCountAsFailedAndAreNamed) {
  const std::vector<Group> lwMarkers = {{100, "AcDbEntity"}, {8, "0"}, {100, "AcDbPolyline"}, {90, "3"}};
  std::vector<Group> lw = {{0, "LWPOLYLINE"}, {5, "2D"}};
  lw.insert(lw.end(), lwMarkers.begin(), lwMarkers.end());
  lw.insert(lw.end(), {{10, "5010.0"}, {20, "6010.0"}, {10, "0.0"}, {20, "0.0"}, {10, "5030.0"}, {20, "6030.0"}});
  struct Case {
    const char* what;
    std::vector<Group> entities;
    long long moved, failed;
    std::string listed;  // the row log's line of the first failed point
  };
  const Case cases[] = {
      {"line end at the origin",
       {{0, "LINE"}, {5, "2A"}, {10, "5010.0"}, {20, "6010.0"}, {30, "0.0"}, {11, "0.0"}, {21, "0.0"}, {31, "0.0"}},
       1,
       1,
       "  LINE, handle 2A: outside the source system's area"},
      {"point with a negative coordinate",
       {{0, "POINT"}, {5, "2B"}, {10, "5050.0"}, {20, "-6050.0"}},
       0,
       1,
       "  POINT, handle 2B: outside the source system's area"},
      {"insert at the origin",
       {{0, "INSERT"}, {5, "2C"}, {2, "B"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}},
       0,
       1,
       "  INSERT, handle 2C: outside the source system's area"},
      {"light-weight polyline vertex at the origin", lw, 2, 1,
       "  LWPOLYLINE, handle 2D: outside the source system's area"},
      {"arc centred below the axis",
       {{0, "ARC"},
        {5, "2E"},
        {100, "AcDbEntity"},
        {100, "AcDbCircle"},
        {10, "5100.0"},
        {20, "-6100.0"},
        {40, "10.0"},
        {100, "AcDbArc"},
        {50, "0.0"},
        {51, "90.0"}},
       0,
       1,
       "  ARC, handle 2E: outside the source system's area"},
      {"coordinate that is not a number",
       {{0, "POINT"}, {5, "2F"}, {10, "5050.0x"}, {20, "6050.0"}},
       0,
       1,
       "  POINT, handle 2F: not a number"},
      {"point the callback refuses",
       {{0, "POINT"}, {10, "7777.5"}, {20, "6050.0"}},
       0,
       1,
       "  POINT: a step of the transformation failed"},
      // Not positions: none counted.
      {"unused points filled with zeros",
       {{0, "POLYLINE"},  {5, "30"},      {66, "1"},      {10, "0.0"},    {20, "0.0"},    {30, "0.0"},
        {0, "VERTEX"},    {10, "5010.0"}, {20, "6010.0"}, {0, "SEQEND"},  {0, "TEXT"},    {5, "31"},
        {10, "5060.0"},   {20, "6060.0"}, {40, "2.0"},    {1, "t"},       {11, "0.0"},    {21, "0.0"},
        {0, "DIMENSION"}, {5, "32"},      {2, "*D1"},     {10, "5000.0"}, {20, "6000.0"}, {11, "5010.0"},
        {21, "6010.0"},   {12, "0.0"},    {22, "0.0"},    {70, "0"},      {13, "5000.0"}, {23, "5990.0"},
        {14, "5020.0"},   {24, "5990.0"}, {15, "0.0"},    {25, "0.0"},    {16, "0.0"},    {26, "0.0"},
        {0, "HATCH"},     {5, "33"},      {10, "0.0"},    {20, "0.0"},    {30, "0.0"},    {70, "1"},
        {91, "1"},        {92, "2"},      {93, "3"},      {10, "5030.0"}, {20, "5980.0"}, {10, "5036.0"},
        {20, "5980.0"},   {10, "5036.0"}, {20, "5986.0"}, {97, "0"}},
       9,
       0,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DxfCountRun run;
    // The header's base point and view origin at the origin are no points
    // of the drawing either.
    std::vector<Group> in = {{0, "SECTION"}, {2, "HEADER"}, {9, "$INSBASE"}, {10, "0.0"},
                             {20, "0.0"},    {30, "0.0"},   {0, "ENDSEC"}};
    const std::vector<Group> body = Entities(c.entities);
    in.insert(in.end(), body.begin(), body.end());
    ASSERT_EQ(run.On(in), 1);
    EXPECT_EQ(run.t.Result().pointsMoved, c.moved);
    EXPECT_EQ(run.t.Result().pointsFailed, c.failed);
    EXPECT_EQ(run.Summary().pointsTransformed, c.moved);
    EXPECT_EQ(run.Summary().pointsFailed, c.failed);
    EXPECT_EQ(run.Summary().Partial(), c.failed > 0);
    const std::string log = run.LogText();
    EXPECT_NE(log.find("Points failed: " + std::to_string(c.failed)), std::string::npos) << log;
    if (!c.listed.empty()) {
      EXPECT_NE(log.find(c.listed + "\n"), std::string::npos) << log;
    }
    EXPECT_EQ(run.Summary().listedCount, c.failed) << log;
    // The program log says which: not positive, or not a number.
    if (c.listed.ends_with("not a number")) {
      EXPECT_NE(kxtest::ReadBytes(run.dir / "program.log").find(":Coordinates are not numbers, left unchanged"),
                std::string::npos);
    }
  }
}

// Fault: a block inserted at the origin, its content in world coordinates,
// was left where it was but turned by the drawing's turn about the origin,
// landing kilometres away. An entity with a position left unchanged keeps
// its angles and directions as read, and gets no default angle.
TEST(DxfCounting, AnEntityWithAPositionLeftKeepsItsAngles) {
  struct Case {
    const char* what;
    std::vector<Group> entity;
    std::vector<Group> want;  // empty: the entity as read
  };
  const Case cases[] = {
      {"insert at the origin with a rotation",
       {{0, "INSERT"}, {5, "2C"}, {2, "B"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {50, "30.0"}},
       {}},
      {"insert at the origin without a rotation", {{0, "INSERT"}, {2, "B"}, {10, "0.0"}, {20, "0.0"}}, {}},
      {"insert outside the area", {{0, "INSERT"}, {2, "B"}, {10, "50.0"}, {20, "60.0"}, {50, "30.0"}}, {}},
      {"text whose alignment point fails after its rotation",
       {{0, "TEXT"}, {10, "5060.0"}, {20, "6060.0"}, {1, "t"}, {50, "15.0"}, {72, "1"}, {11, "50.0"}, {21, "60.0"}},
       {{0, "TEXT"},
        {10, "5160.500"},
        {20, "6260.250"},
        {1, "t"},
        {50, "15.0"},
        {72, "1"},
        {11, "50.0"},
        {21, "60.0"}}},
      {"mtext with a direction, below the axis",
       {{0, "MTEXT"}, {10, "5060.0"}, {20, "-6060.0"}, {11, "1.0"}, {21, "0.0"}, {1, "t"}},
       {}},
      {"ellipse centred at the origin",
       {{0, "ELLIPSE"}, {10, "0.0"}, {20, "0.0"}, {11, "10.0"}, {21, "0.0"}, {40, "0.5"}},
       {}},
      {"dimension with a definition point outside",
       {{0, "DIMENSION"},
        {2, "*D9"},
        {10, "5000.0"},
        {20, "6000.0"},
        {11, "5010.0"},
        {21, "6010.0"},
        {70, "0"},
        {13, "50.0"},
        {23, "60.0"},
        {14, "5020.0"},
        {24, "5990.0"},
        {50, "10.0"}},
       {{0, "DIMENSION"},
        {2, "*D9"},
        {10, "5100.500"},
        {20, "6200.250"},
        {11, "5110.500"},
        {21, "6210.250"},
        {70, "0"},
        {13, "50.0"},
        {23, "60.0"},
        {14, "5120.500"},
        {24, "6190.250"},
        {50, "10.0"}}},
      // The control: a position that moves takes the turn.
      {"insert that moves",
       {{0, "INSERT"}, {2, "B"}, {10, "5070.0"}, {20, "6070.0"}, {50, "30.0"}},
       {{0, "INSERT"}, {2, "B"}, {10, "5170.500"}, {20, "6270.250"}, {50, "31.01640000000000"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DxfCountRun run;
    run.t.settings.rotation = 1.0164;
    const std::vector<Group> in = Entities(c.entity);
    ASSERT_EQ(run.On(in), 1);
    const std::vector<Group> want = c.want.empty() ? in : Entities(c.want);
    EXPECT_EQ(run.Out(), want);
    EXPECT_EQ(run.t.Result().anglesAdded, 0);
    // Each case but the control has one position that fails.
    EXPECT_EQ(run.t.Result().pointsFailed, c.want.empty() || c.want[0].value != "INSERT" ? 1 : 0);
  }
}

// Fault: a height of 0 (no height) counted as converted, and a height that
// is no number too. With heights asked for, both count as not converted and
// stay as read; the 0 is no failure, the other is named.
TEST(DxfCounting, HeightsOfZeroAndNotNumbersAreCountedNotConverted) {
  struct Case {
    const char* what;
    std::vector<Group> entity;
    bool asked;
    std::vector<Group> want;
    long long notConverted, zero;
    bool listed;
  };
  const std::vector<Group> arcTail = {{40, "10.0"}, {100, "AcDbArc"}, {50, "0.0"}, {51, "90.0"}};
  auto arc = [&arcTail](const char* z) {
    std::vector<Group> a = {{0, "ARC"},     {5, "A1"}, {100, "AcDbEntity"}, {100, "AcDbCircle"}, {10, "5100.0"},
                            {20, "6100.0"}, {30, z}};
    a.insert(a.end(), arcTail.begin(), arcTail.end());
    return a;
  };
  const Case cases[] = {
      {"height 0",
       {{0, "POINT"}, {10, "5050.0"}, {20, "6050.0"}, {30, "0.0"}},
       true,
       {{0, "POINT"}, {10, "5150.500"}, {20, "6250.250"}, {30, "0.0"}},
       1,
       1,
       false},
      {"height not a number",
       {{0, "POINT"}, {5, "P1"}, {10, "5050.0"}, {20, "6050.0"}, {30, "nan"}},
       true,
       {{0, "POINT"}, {5, "P1"}, {10, "5150.500"}, {20, "6250.250"}, {30, "nan"}},
       1,
       0,
       true},
      {"a real height",
       {{0, "POINT"}, {10, "5050.0"}, {20, "6050.0"}, {30, "12.5"}},
       true,
       {{0, "POINT"}, {10, "5150.500"}, {20, "6250.250"}, {30, "13.500"}},
       0,
       0,
       false},
      {"arc centre height not a number", arc("inf"), true, {}, 1, 0, true},
      {"no heights asked",
       {{0, "POINT"}, {10, "5050.0"}, {20, "6050.0"}, {30, "nan"}},
       false,
       {{0, "POINT"}, {10, "5150.500"}, {20, "6250.250"}, {30, "nan"}},
       0,
       0,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DxfCountRun run;
    run.fake.dh = 1.0;
    run.t.settings.heightsAsked = c.asked;
    ASSERT_EQ(run.On(Entities(c.entity)), 1);
    if (!c.want.empty()) {
      EXPECT_EQ(run.Out(), Entities(c.want));
    }
    const RunSummary& s = run.Summary();
    EXPECT_EQ(s.pointsTransformed, 1);
    EXPECT_EQ(s.pointsFailed, 0);
    EXPECT_EQ(s.heightsNotConverted, c.notConverted);
    EXPECT_EQ(s.heightsZero, c.zero);
    EXPECT_EQ(s.listedCount, c.listed ? 1 : 0);
    if (c.listed) {
      EXPECT_EQ(s.listed[0].why, PointWhy::HeightNotConverted);
    }
    EXPECT_EQ(s.Partial(), c.listed);
  }
}

// Fault: a 3DSOLID, REGION, BODY or SURFACE keeps its ACIS body where it
// was drawn, yet the row ended done. Each such entity of model space counts
// as one point left alone, named by type and handle; the entity is copied as
// read, its extended data too. Paper space is copied without a count.
TEST(DxfCounting, AcisBodiesAreCountedAndNamedAsNotTransformed) {
  const std::vector<Group> in = Entities({{0, "POINT"},
                                          {5, "2A"},
                                          {10, "5050.0"},
                                          {20, "6050.0"},
                                          {0, "3DSOLID"},
                                          {5, "2B"},
                                          {100, "AcDbEntity"},
                                          {8, "0"},
                                          {100, "AcDbModelerGeometry"},
                                          {70, "1"},
                                          {1, "ACIS data"},
                                          {1001, "SURVEY"},
                                          {1011, "5060.0"},
                                          {1021, "6060.0"},
                                          {0, "REGION"},
                                          {5, "2C"},
                                          {67, "1"},
                                          {1, "ACIS data"},
                                          {0, "EXTRUDEDSURFACE"},
                                          {5, "2D"},
                                          {1, "ACIS data"},
                                          {10, "5000.0"},
                                          {20, "6000.0"},
                                          {30, "5.0"},
                                          {0, "body"},
                                          {5, "2E"},
                                          {1, "ACIS data"}});
  DxfCountRun run;
  ASSERT_EQ(run.On(in), 1);
  std::vector<Group> want = in;
  want[4] = {10, "5150.500"};
  want[5] = {20, "6250.250"};
  EXPECT_EQ(run.Out(), want);
  const DxfResult& r = run.t.Result();
  EXPECT_EQ(r.pointsMoved, 1);
  EXPECT_EQ(r.pointsFailed, 3);
  EXPECT_EQ(r.pointsLeft, 3);
  EXPECT_EQ(r.entitiesNotMoved, 3);
  EXPECT_TRUE(run.Summary().Partial());
  const std::string log = run.LogText();
  for (const char* line :
       {"  3DSOLID, handle 2B: its geometry is an ACIS body, which cannot be transformed: left as read",
        "  EXTRUDEDSURFACE, handle 2D: its geometry is an ACIS body",
        "  body, handle 2E: its geometry is an ACIS body"}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  }
  EXPECT_NE(kxtest::ReadBytes(run.dir / "program.log")
                .find("Row 14:The 3DSOLID entity (handle 2B) is an ACIS body and cannot be transformed: left as read"),
            std::string::npos);
}

// Fault: the face records of a polyface mesh (VERTEX flag 128 without 64)
// were counted as failed points, so a terrain mesh ended "9 of 15". Their
// 10/20/30 are dummies: copied without a count.
TEST(DxfCounting, PolyfaceFaceRecordsAreNoPositions) {
  std::vector<Group> mesh = {{0, "POLYLINE"}, {5, "50"},  {66, "1"}, {10, "0.0"}, {20, "0.0"},
                             {30, "0.0"},     {70, "64"}, {71, "9"}, {72, "6"}};
  for (int i = 0; i < 9; ++i) {
    mesh.insert(mesh.end(), {{0, "VERTEX"},
                             {10, std::to_string(5000 + 10 * (i % 3)) + ".0"},
                             {20, std::to_string(6000 + 10 * (i / 3)) + ".0"},
                             {30, std::to_string(100 + i) + ".5"},
                             {70, "192"}});
  }
  // Two triangles in each of three of the four cells (the fourth a hole).
  for (const int cell : {0, 1, 3}) {
    const int a = cell + cell / 2 + 1, b = a + 1, c = a + 3, d = a + 4;
    for (const std::vector<int>& f : {std::vector<int>{a, b, d}, std::vector<int>{a, d, c}}) {
      mesh.insert(mesh.end(), {{0, "VERTEX"},
                               {10, "0.0"},
                               {20, "0.0"},
                               {30, "0.0"},
                               {70, "128"},
                               {71, std::to_string(f[0])},
                               {72, std::to_string(f[1])},
                               {73, std::to_string(f[2])}});
    }
  }
  mesh.push_back({0, "SEQEND"});
  DxfCountRun run;
  ASSERT_EQ(run.On(Entities(mesh)), 1);
  EXPECT_EQ(run.Summary().pointsTransformed, 9);
  EXPECT_EQ(run.Summary().pointsFailed, 0);
  EXPECT_FALSE(run.Summary().Partial());
  const std::vector<Group> out = run.Out();
  ASSERT_EQ(out.size(), mesh.size() + 4);
  for (std::size_t i = 2 + 9 + 9 * 5; i < out.size(); ++i) EXPECT_EQ(out[i], Entities(mesh)[i]) << i;
  // A vertex of a plain 3D polyline at (0, 0) is a position all the same.
  DxfCountRun line;
  ASSERT_EQ(
      line.On(Entities(
          {{0, "POLYLINE"}, {66, "1"}, {70, "8"}, {0, "VERTEX"}, {10, "0.0"}, {20, "0.0"}, {70, "32"}, {0, "SEQEND"}})),
      1);
  EXPECT_EQ(line.Summary().pointsFailed, 1);
}

// Fault: a drawing's stale view (its VPORT's centre outside the source
// system's area) made every run partial. Header variables and table
// entries are settings of the drawing: moved when they can be, otherwise
// left as read, named apart and not counted among its points. A view's
// centre is in display coordinates, a world position only in a plan view
// without twist that looks at the origin; otherwise it stays with its target.
TEST(DxfCounting, SettingsThatCannotMoveAreLeftAsReadAndNotCounted) {
  std::vector<Group> in = {
      {0, "SECTION"}, {2, "HEADER"},  {9, "$EXTMIN"}, {10, "50.0"},   {20, "60.0"},   {30, "0.0"},   {9, "$EXTMAX"},
      {10, "5400.0"}, {20, "6300.0"}, {30, "0.0"},    {0, "ENDSEC"},  {0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"},
      {2, "VPORT"},   {0, "VPORT"},   {5, "4A5"},     {2, "*ACTIVE"}, {12, "24.7"},   {22, "11.2"},  {16, "0.0"},
      {26, "0.0"},    {36, "1.0"},    {17, "0.0"},    {27, "0.0"},    {37, "0.0"},    {51, "0.0"},   {0, "VPORT"},
      {5, "4A6"},     {2, "*ACTIVE"}, {12, "5100.0"}, {22, "6100.0"}, {0, "VPORT"},   {5, "4A7"},    {2, "*ACTIVE"},
      {12, "5100.0"}, {22, "6100.0"}, {51, "15.0"},   {0, "ENDTAB"},  {0, "TABLE"},   {2, "VIEW"},   {0, "VIEW"},
      {5, "4B0"},     {2, "V1"},      {70, "0"},      {10, "10.0"},   {20, "5.0"},    {11, "0.0"},   {21, "0.0"},
      {31, "1.0"},    {12, "5000.0"}, {22, "6000.0"}, {32, "0.0"},    {0, "VIEW"},    {5, "4B1"},    {2, "SHEET"},
      {70, "1"},      {10, "5100.0"}, {20, "6100.0"}, {0, "ENDTAB"},  {0, "TABLE"},   {2, "UCS"},    {0, "UCS"},
      {5, "4C0"},     {2, "OLD"},     {10, "70.0"},   {20, "80.0"},   {30, "0.0"},    {0, "ENDTAB"}, {0, "ENDSEC"}};
  const std::vector<Group> body = Entities({{0, "VIEWPORT"},
                                            {5, "4D0"},
                                            {67, "1"},
                                            {10, "150.0"},
                                            {20, "100.0"},
                                            {12, "30.0"},
                                            {22, "40.0"},
                                            {16, "0.0"},
                                            {26, "0.0"},
                                            {36, "1.0"},
                                            {0, "POINT"},
                                            {10, "5050.0"},
                                            {20, "6050.0"}});
  in.insert(in.end(), body.begin(), body.end());
  DxfCountRun run;
  ASSERT_EQ(run.On(in), 1);
  const DxfResult& r = run.t.Result();
  // Moved: $EXTMAX, the second VPORT's centre, the VIEW's target, the POINT.
  EXPECT_EQ(r.pointsMoved, 4);
  EXPECT_EQ(r.pointsFailed, 0);
  EXPECT_FALSE(run.Summary().Partial());
  ASSERT_EQ(r.settingsLeft, 4);
  const char* listed[] = {
      "$EXTMIN: outside the source system's area", "VPORT, handle 4A5: outside the source system's area",
      "UCS, handle 4C0: outside the source system's area", "VIEWPORT, handle 4D0: outside the source system's area"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(std::string(ListedPointText(r.settingsListed[i].place, r.settingsListed[i].why, 1).c_str()), listed[i]);
  }
  std::vector<Group> want = in;
  auto set = [&want, &in](const Group& from, const char* to) {
    const auto at = std::find(in.begin(), in.end(), from);
    ASSERT_NE(at, in.end()) << from;
    want[static_cast<std::size_t>(at - in.begin())].value = to;
  };
  set({10, "5400.0"}, "5500.500");
  set({20, "6300.0"}, "6500.250");
  set({12, "5000.0"}, "5100.500");  // the VIEW's target; its centre stays with it
  set({22, "6000.0"}, "6200.250");
  set({10, "5050.0"}, "5150.500");
  set({20, "6050.0"}, "6250.250");
  // Only the plan view without twist moves its centre (the twisted one is
  // the third VPORT, the paper-space VIEW stays).
  want[30].value = "5200.500";
  want[31].value = "6300.250";
  EXPECT_EQ(run.Out(), want);
  const std::string trace = kxtest::ReadBytes(run.dir / "program.log");
  EXPECT_NE(trace.find("Row 14:A setting of the drawing (header, view or UCS), not one of its points: left as read"),
            std::string::npos)
      << trace;
}

// The position of an entity of a block as (x, y) pairs, with its kind.
struct Drawn {
  std::string kind;
  std::vector<std::pair<double, double>> points;
};

// The entities of the named block: their positions (10/20 and 11/21).
std::vector<Drawn> BlockContent(const std::vector<Group>& g, const std::string& name) {
  std::vector<Drawn> out;
  bool in = false, header = false;
  double x = 0;
  for (std::size_t i = 0; i < g.size(); ++i) {
    if (g[i].code == 0) {
      header = g[i].value == "BLOCK";
      if (g[i].value == "ENDBLK") in = false;
      if (in && !header) out.push_back({g[i].value, {}});
      continue;
    }
    if (header && g[i].code == 2) in = g[i].value == name;
    if (!in || header || out.empty()) continue;
    if (g[i].code == 10 || g[i].code == 11) x = kx::TextToDouble(g[i].value);
    if (g[i].code == 20 || g[i].code == 21) out.back().points.emplace_back(x, kx::TextToDouble(g[i].value));
  }
  return out;
}

// Fault: a dimension's definition points moved but its block, which draws
// it in world coordinates, stayed where it was. The blocks of model-space
// dimensions move as model space; a paper-space dimension's block and a
// clone's (offset by group 12) stay as they are. The drawing is ezdxf's
// (tests/data/dxf/README.md).
TEST(DxfCounting, ModelSpaceDimensionBlocksMoveWithTheirDimensions) {
  DxfCountRun run;
  run.fake.rotationDegrees = 0.5;
  const fs::path input = kxtest::DataPath("dxf/many_R2000.dxf");
  ASSERT_EQ(run.OnFile(input), 1);
  const std::vector<Group> in = Groups(kxtest::ReadBytes(input)), out = run.Out();
  ASSERT_EQ(out.size(), in.size() + static_cast<std::size_t>(run.t.Result().anglesAdded));
  const double a = 0.5 * 3.14159265358979323846 / 180.0;
  int drawn = 0;
  for (const char* name : {"*D1", "*D2", "*D3"}) {
    SCOPED_TRACE(name);
    const std::vector<Drawn> before = BlockContent(in, name), after = BlockContent(out, name);
    ASSERT_EQ(before.size(), after.size());
    ASSERT_GT(before.size(), 3u);
    for (std::size_t e = 0; e < before.size(); ++e) {
      ASSERT_EQ(before[e].points.size(), after[e].points.size()) << before[e].kind;
      for (std::size_t k = 0; k < before[e].points.size(); ++k) {
        const auto [x, y] = before[e].points[k];
        EXPECT_NEAR(after[e].points[k].first, x * std::cos(a) - y * std::sin(a) + 100.5, 1e-3) << before[e].kind;
        EXPECT_NEAR(after[e].points[k].second, x * std::sin(a) + y * std::cos(a) + 200.25, 1e-3) << before[e].kind;
        ++drawn;
      }
    }
  }
  EXPECT_GT(drawn, 20);
  EXPECT_EQ(run.t.Result().pointsFailed, 0);

  // One block each: drawn by a model-space dimension, by a paper-space one,
  // by a clone, and by none.
  std::vector<Group> blocks = {{0, "SECTION"}, {2, "BLOCKS"}};
  for (const char* name : {"*D1", "*D2", "*D3", "*D4"}) {
    blocks.insert(blocks.end(), {{0, "BLOCK"},
                                 {2, name},
                                 {70, "1"},
                                 {10, "0.0"},
                                 {20, "0.0"},
                                 {30, "0.0"},
                                 {3, name},
                                 {0, "LINE"},
                                 {10, "5000.0"},
                                 {20, "6000.0"},
                                 {11, "5020.0"},
                                 {21, "6000.0"},
                                 {0, "ENDBLK"}});
  }
  blocks.insert(blocks.end(), {{0, "ENDSEC"}});
  const std::vector<Group> dims = Entities({{0, "DIMENSION"},
                                            {2, "*D1"},
                                            {10, "5000.0"},
                                            {20, "6000.0"},
                                            {0, "DIMENSION"},
                                            {67, "1"},
                                            {2, "*D2"},
                                            {10, "50.0"},
                                            {20, "60.0"},
                                            {0, "DIMENSION"},
                                            {2, "*D3"},
                                            {10, "5000.0"},
                                            {20, "6000.0"},
                                            {12, "5.0"},
                                            {22, "0.0"}});
  blocks.insert(blocks.end(), dims.begin(), dims.end());
  DxfCountRun small;
  ASSERT_EQ(small.On(blocks), 1);
  const std::vector<Group> o = small.Out();
  ASSERT_EQ(o.size(), blocks.size());
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const std::size_t at = 2 + 13 * i;  // the block's LINE
    ASSERT_EQ(o[at + 7], (Group{0, "LINE"}));
    const bool moves = i == 0;
    EXPECT_EQ(o[at + 3].value, "0.0") << "the base point stays";
    EXPECT_EQ(o[at + 8].value, moves ? "5100.500" : "5000.0");
    EXPECT_EQ(o[at + 9].value, moves ? "6200.250" : "6000.0");
    EXPECT_EQ(o[at + 10].value, moves ? "5120.500" : "5020.0");
  }
}

}  // namespace
