// The view's DXF, shapefile and CAD/ZEM drivers through the file driver with
// the real engine. Positions are checked against PROJ:
// tests/data/route/end_to_end_proj.csv (cases 1, 2, 4 and 5, each block with
// its cct command) and tests/data/route/heights_utm35.csv (its cct command in
// its head); heights against tests/data/heights/heights_oracle.csv.
#include <gtest/gtest.h>

#include <shapefil.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/RealEngine.h"
#include "common/TestUtil.h"
#include "common/ViewSettings.h"
#include "engine/CsvRows.h"
#include "engine/RouteTable.h"
#include "engine/Transform.h"
#include "formats/FieldFormat.h"
#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "platform/NumberText.h"
#include "session/AppState.h"
#include "session/ViewCore.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;

COrbiqAppState& App() {
  static COrbiqAppState* app = kxtest::NewAppWithEngine();
  return *app;
}

using kxtest::Number;
using kxtest::ProjCase;

// The row of a case with the given input, null when the case has none.
const std::vector<double>* RowWithInput(const std::vector<std::vector<double>>& rows, double x, double y) {
  for (const auto& r : rows)
    if (r[0] == x && r[1] == y) return &r;
  return nullptr;
}

std::string Fixed(double v, int decimals) { return kx::FixedText(v, decimals); }

std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> tokens;
  std::size_t at = 0;
  while (true) {
    at = line.find_first_not_of(" \t", at);
    if (at == std::string::npos) break;
    const std::size_t end = line.find_first_of(" \t", at);
    tokens.push_back(line.substr(at, end - at));
    at = end;
  }
  return tokens;
}

// The files of a folder, by name.
std::set<std::string> Listing(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// What the per-file log of a run holds: the header, the footer, and for a
// made output the settings block and the closing lines after the footer.
void ExpectRunLog(const std::string& log, const std::string& in, const std::string& out, bool made) {
  EXPECT_EQ(log.rfind("Transform file " + in + "\r\nin file                " + out + "\r\nBegin on ", 0), 0u) << log;
  const std::size_t end = log.find("\r\nEnd on ");
  ASSERT_NE(end, std::string::npos) << log;
  const std::string after = log.substr(log.find("\r\n", end + 2) + 2);
  if (made) {
    EXPECT_EQ(after.rfind("\r\n\r\nSource coordinate system: ", 0), 0u) << log;
    EXPECT_TRUE(after.ends_with("\r\nКрай на трансформацията\r\n**************************************\r\n")) << log;
  } else {
    EXPECT_EQ(after, "\r\n") << log;
  }
}

class ViewFormatDriverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kxtest::ResetForFileRuns(App());
    ClearFieldDefs(App().DefinedFieldFormat);
    App().Engine->SetLogFile(CPlainString(kx::TextFromPath(programLog)));
    view.SetProgramLog({.file = programLog});
    {
      WorkingSettings ws = view.Settings();
      ws.decimals = 3;
      view.SetSettings(ws);
    }
    // Angle formats a driver must not take for degrees in its files.
    {
      WorkingSettings ws = view.Settings();
      ws.source.angleFormat = ws.target.angleFormat = AF_DDDMMSS;
      view.SetSettings(ws);
    }
  }
  void TearDown() override {
    App().Engine->SetLogFile(CPlainString(""));
    ClearFieldDefs(App().DefinedFieldFormat);
  }

  void Sides(int from, int fromType, int fromWidth, int fromZone, int fromHeight, int to, int toType, int toWidth,
             int toZone, int toHeight) {
    {
      WorkingSettings ws = view.Settings();
      ws.source.system = from, ws.source.type = fromType, ws.source.zoneWidth = fromWidth;
      ws.source.zone = fromZone, ws.source.heightSystem = fromHeight;
      ws.target.system = to, ws.target.type = toType, ws.target.zoneWidth = toWidth;
      ws.target.zone = toZone, ws.target.heightSystem = toHeight;
      view.SetSettings(ws);
    }
  }

  FileRowRecord Row(int code, const std::string& in, const std::string& out) const {
    return kxtest::FileRow(code, dir / in, dir / out);
  }
  std::string PathText(const std::string& name) const { return (dir / name).string(); }
  std::string Read(const std::string& name) const { return kxtest::ReadBytes(dir / name); }
  std::string Log(const std::string& name) const { return Read(name); }  // UTF-8

  kxtest::TempDir dir;
  kxtest::TempDir work;
  fs::path programLog = work / "LogFile.txt";
  COrbiqViewCore view{&App()};
};

// ---- DXF ----

struct Group {
  int code;
  std::string value;
};

std::string DxfText(const std::vector<Group>& groups) {
  std::string text;
  for (const Group& g : groups) text += kx::StrFormat("%3d\r\n", g.code) + g.value + "\r\n";
  return text;
}

std::vector<Group> ReadDxf(const std::string& text) {
  const std::vector<std::string> lines = kxtest::SplitLines(text);
  std::vector<Group> groups;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) groups.push_back({kx::TextToInt(lines[i]), lines[i + 1]});
  EXPECT_EQ(lines.size() % 2, 0u);
  return groups;
}

// A drawing point: east and north as given and as PROJ has them after the
// transformation; its height text.
struct DxfPoint {
  double east, north, eastOut, northOut;
  std::string height;
};

// Geographic DXF output took the view's few decimals and lost its positions.
TEST_F(ViewFormatDriverTest, DxfDrawingsWithTheRealEngine) {
  // ETRS89 UTM 35 to UTM 34 (case 1's outputs to case 2's), the rotation of
  // angles worked out from the header's extents, or with unset extents at
  // the first transformed point; ETRS89 degrees to BGS2005 degrees (case 4)
  // with a rotation given for the run, written to 10 decimals at least, and
  // never fewer than keep the view's metre decimals.
  const auto utm35 = ProjCase(1), utm34 = ProjCase(2), bgs = ProjCase(4);
  std::vector<DxfPoint> planePoints, degreePoints;
  for (const auto& r : utm34) {
    const auto* from = RowWithInput(utm35, r[0], r[1]);
    ASSERT_NE(from, nullptr);
    planePoints.push_back({(*from)[4], (*from)[3], r[4], r[3], Fixed(r[2], 1)});
  }
  for (const auto& r : bgs) degreePoints.push_back({r[1], r[0], r[4], r[3], Fixed(r[2], 1)});

  struct Run {
    const char* name;
    int sides[10];  // system, type, zone width, zone, height system; source, then target
    const std::vector<DxfPoint>* points;
    int decimals;  // the view's
    int written;   // in the file
    double tolerance;
    double presetRotation;
    bool unsetExtents;
    const char* prjHas;
  };
  const Run runs[] = {
      {"plane, rotation from the header",
       {CS_ETRS89, CT_UTM, ZW_6DEGREE, 35, HS_WGS, CS_ETRS89, CT_UTM, ZW_6DEGREE, 34, HS_WGS},
       &planePoints,
       3,
       3,
       0.0015,
       0,
       false,
       "PARAMETER[\"Central_Meridian\",21.0]"},
      {"plane, extents unset",
       {CS_ETRS89, CT_UTM, ZW_6DEGREE, 35, HS_WGS, CS_ETRS89, CT_UTM, ZW_6DEGREE, 34, HS_WGS},
       &planePoints,
       3,
       3,
       0.0015,
       0,
       true,
       "PARAMETER[\"Central_Meridian\",21.0]"},
      // 5 decimals of metres: 11 of degrees, more than the drawings' 10.
      {"degrees, rotation given",
       {CS_ETRS89, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS, CS_BGS2005, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS},
       &degreePoints,
       5,
       11,
       2e-9,
       0.5,
       false,
       "GEOGCS[\"GCS_"},
      {"degrees with the view's 3 decimals",
       {CS_ETRS89, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS, CS_BGS2005, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS},
       &degreePoints,
       3,
       10,
       2e-9,
       0.5,
       false,
       "GEOGCS[\"GCS_"},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.name);
    const int* d = run.sides;
    Sides(d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8], d[9]);
    {
      WorkingSettings ws = view.Settings();
      ws.decimals = run.decimals;
      view.SetSettings(ws);
    }
    view.SetDxfText(view.DxfTextFlag(), run.presetRotation);
    const std::vector<DxfPoint>& p = *run.points;
    ASSERT_GE(p.size(), 4u);

    // Input groups with what the output must hold: a coordinate (east 0,
    // north 1) of a point, or the group as it was.
    struct Expected {
      Group group;
      int point = -1;
      int axis = 0;
    };
    std::vector<Expected> groups;
    auto add = [&](int code, const std::string& value) { groups.push_back({{code, value}}); };
    auto addPoint = [&](int base, int i, const std::string& height) {
      groups.push_back({{base, Fixed(p[i].east, 10)}, i, 0});
      groups.push_back({{base + 10, Fixed(p[i].north, 10)}, i, 1});
      add(base + 20, height);  // heights that do not change keep their text
    };
    add(0, "SECTION"), add(2, "HEADER");
    if (run.unsetExtents) {
      add(9, "$EXTMIN"), add(10, "1e+20"), add(20, "1e+20"), add(30, "1e+20");
      add(9, "$EXTMAX"), add(10, "-1e+20"), add(20, "-1e+20"), add(30, "-1e+20");
    } else {
      add(9, "$EXTMIN"), addPoint(10, 0, "0.0");
      add(9, "$EXTMAX"), addPoint(10, 1, "0.0");
    }
    add(0, "ENDSEC");
    add(0, "SECTION"), add(2, "ENTITIES");
    add(0, "POINT"), add(8, "0"), addPoint(10, 0, p[0].height);
    add(0, "POINT"), add(8, "0"), addPoint(10, 1, p[1].height);
    add(0, "LINE"), add(8, "0"), addPoint(10, 2, p[2].height), addPoint(11, 3, p[3].height);
    add(0, "INSERT"), add(8, "0"), add(2, "MARK"), addPoint(10, 1, p[1].height);
    const std::size_t angleAt = groups.size();
    add(50, "30");
    // A text at the default angle: the turn is added after its position.
    add(0, "TEXT"), add(8, "0"), addPoint(10, 2, p[2].height);
    const std::size_t textAngleAt = groups.size();
    add(40, "2.5"), add(1, "A");
    add(0, "ENDSEC"), add(0, "EOF");
    std::vector<Group> input;
    for (const Expected& e : groups) input.push_back(e.group);
    kxtest::WriteBytes(dir / "plan.dxf", DxfText(input));

    FileRowRecord row = Row(FF_DXF, "plan.dxf", "plan_tr.dxf");
    ASSERT_EQ(view.TransformFileRow(&row), 1);

    std::vector<Group> out = ReadDxf(Read("plan_tr.dxf"));
    ASSERT_EQ(out.size(), groups.size() + 1);
    ASSERT_EQ(out[textAngleAt].code, 50);
    const std::string textAngle = out[textAngleAt].value;
    out.erase(out.begin() + static_cast<long>(textAngleAt));
    for (std::size_t i = 0; i < out.size(); ++i) {
      const Expected& e = groups[i];
      SCOPED_TRACE("group " + std::to_string(i));
      EXPECT_EQ(out[i].code, e.group.code);
      if (e.point >= 0) {
        const DxfPoint& q = p[static_cast<std::size_t>(e.point)];
        EXPECT_NEAR(Number(out[i].value), e.axis == 0 ? q.eastOut : q.northOut, run.tolerance);
        const std::size_t dot = out[i].value.find('.');
        EXPECT_EQ(out[i].value.size() - dot - 1, static_cast<std::size_t>(run.written)) << out[i].value;
      } else if (i != angleAt) {
        EXPECT_EQ(out[i].value, e.group.value);
      }
    }
    // The insert is turned as the drawing turned at its first point, with
    // or without extents (often stale, they are not used): the difference of
    // the meridian convergences there (PROJ: echo "22.6 41.4" | proj -V
    // +proj=utm +zone=35 +ellps=GRS80 gives -2.91303002, zone 34 gives
    // 1.05825552). The text turns the same way.
    EXPECT_NEAR(Number(textAngle), Number(out[angleAt].value) - 30, 1e-9);
    if (run.presetRotation != 0) {
      EXPECT_EQ(out[angleAt].value, "30.50000000000000");
    } else {
      EXPECT_NEAR(Number(out[angleAt].value), 30 + (1.05825552 - -2.91303002), 2e-7);
      EXPECT_NE(Log("plan_tr.log").find("Angles and directions turn by 3.97128"), std::string::npos)
          << Log("plan_tr.log");
    }
    ExpectRunLog(Log("plan_tr.log"), PathText("plan.dxf"), PathText("plan_tr.dxf"), true);
    EXPECT_NE(Read("plan_tr.prj").find(run.prjHas), std::string::npos) << Read("plan_tr.prj");
  }
}

// A refused binary DXF left no reason in the row's log.
TEST_F(ViewFormatDriverTest, DxfRowsThatFail) {
  Sides(CS_ETRS89, CT_UTM, ZW_6DEGREE, 35, HS_WGS, CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_WGS);
  // A binary drawing with the program log off: the row's own log says why,
  // in the language of the run, and an earlier output stays as it was.
  view.SetProgramLog({.on = false, .file = view.ProgramLog().file});
  fs::copy_file(kxtest::DataPath("dxf/binary.dxf"), dir / "bin.dxf");
  const std::string binary = Read("bin.dxf");
  struct Language {
    int engbul;
    const char* line;
  };
  for (const Language& language :
       {Language{1,
                 "File %s is a binary DXF and cannot be transformed\r\nPoints transformed: 0\r\nPoints failed: 0\r\n"
                 "Heights not converted: 0\r\nThe run failed: the input is a binary file, not text\r\n"
                 "The earlier output %s is kept as it was\r\nEnd on "},
        Language{0,
                 "Файлът %s е двоичен DXF и не може да бъде трансформиран\r\nТрансформирани точки: 0\r\n"
                 "Нетрансформирани точки: 0\r\nНепреобразувани височини: 0\r\n"
                 "Трансформацията е неуспешна: входният файл е двоичен, а не текстов\r\n"
                 "Предишният изходен файл %s е запазен, какъвто беше\r\nКрай в "}}) {
    App().engbul = language.engbul;
    kxtest::WriteBytes(dir / "bin_tr.dxf", "earlier output");
    FileRowRecord row = Row(FF_DXF, "bin.dxf", "bin_tr.dxf");
    EXPECT_EQ(view.TransformFileRow(&row), 0);
    EXPECT_EQ(Read("bin_tr.dxf"), "earlier output");
    EXPECT_FALSE(fs::exists(dir / "bin_tr.prj"));
    const std::string log = Log("bin_tr.log");
    EXPECT_NE(log.find(kx::StrFormat(language.line, PathText("bin.dxf").c_str(), PathText("bin_tr.dxf").c_str())),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find(language.engbul ? "Source coordinate" : "Дадена координатна"), std::string::npos) << log;
  }
  App().engbul = 1;
  EXPECT_EQ(Read("bin.dxf"), binary);
  EXPECT_FALSE(fs::exists(programLog));

  // An input that cannot be read: header and footer only.
  FileRowRecord missing = Row(FF_DXF, "missing.dxf", "missing_tr.dxf");
  EXPECT_EQ(view.TransformFileRow(&missing), 0);
  ExpectRunLog(Log("missing_tr.log"), PathText("missing.dxf"), PathText("missing_tr.dxf"), false);
  EXPECT_FALSE(fs::exists(dir / "missing_tr.dxf"));

  // The output named as the input (in another letter case): refused before
  // anything is written.
  fs::copy_file(kxtest::DataPath("dxf/r12.dxf"), dir / "r12.dxf");
  const std::string r12 = Read("r12.dxf");
  const std::set<std::string> before = Listing(dir.path());
  FileRowRecord same = Row(FF_DXF, "r12.dxf", "R12.DXF");
  EXPECT_EQ(view.TransformFileRow(&same), 0);
  EXPECT_EQ(Listing(dir.path()), before);
  EXPECT_EQ(Read("r12.dxf"), r12);
}

// A drawing whose coordinates all lie outside the source system's area fails
// and leaves an earlier output and .prj as they were; so do a drawing cut
// short and a run that transformed no point.
// A DXF run that transformed no point, or was cut short, counted as a success.
TEST_F(ViewFormatDriverTest, DxfOutsideTheAreaOrCutShort) {
  // Degrees east and north in Germany.
  Sides(CS_BGS2005, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS, CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_WGS);
  const std::vector<Group> far = {{0, "SECTION"}, {2, "ENTITIES"}, {0, "POINT"}, {8, "0"},      {10, "10.0"},
                                  {20, "50.0"},   {30, "0.0"},     {0, "LINE"},  {8, "0"},      {10, "10.5"},
                                  {20, "50.5"},   {11, "11.0"},    {21, "51.0"}, {0, "ENDSEC"}, {0, "EOF"}};
  kxtest::WriteBytes(dir / "far.dxf", DxfText(far));
  const std::string input = Read("far.dxf");
  struct Language {
    int engbul;
    const char* summary;  // empty: refused as not a drawing before anything is written
  };
  for (const Language& language :
       {Language{1,
                 "Points transformed: 0\r\nPoints failed: 3\r\nHeights not converted: 0\r\n"
                 "Points not transformed as asked (the first 3):\r\n"
                 "  POINT: outside the source system's area\r\n  LINE: outside the source system's area\r\n"
                 "  LINE: outside the source system's area\r\n"
                 "The run failed: no point of the drawing lies in the source system's area\r\n"
                 "The earlier output %s is kept as it was\r\nEnd on "},
        Language{0,
                 "Трансформирани точки: 0\r\nНетрансформирани точки: 3\r\nНепреобразувани височини: 0\r\n"
                 "Точки, нетрансформирани както е поискано (първите 3):\r\n"
                 "  POINT: извън областта на входната система\r\n  LINE: извън областта на входната система\r\n"
                 "  LINE: извън областта на входната система\r\n"
                 "Трансформацията е неуспешна: нито една точка от чертежа не е в областта на входната "
                 "система\r\nПредишният изходен файл %s е запазен, какъвто беше\r\nКрай в "}}) {
    App().engbul = language.engbul;
    kxtest::WriteBytes(dir / "far_tr.dxf", "earlier output");
    kxtest::WriteBytes(dir / "far_tr.prj", "earlier projection");
    FileRowRecord row = Row(FF_DXF, "far.dxf", "far_tr.dxf");
    EXPECT_EQ(view.TransformFileRow(&row), 0);
    EXPECT_EQ(Read("far_tr.dxf"), "earlier output");
    EXPECT_EQ(Read("far_tr.prj"), "earlier projection");
    const std::string log = Log("far_tr.log");
    EXPECT_NE(log.find(kx::StrFormat(language.summary, PathText("far_tr.dxf").c_str())), std::string::npos) << log;
  }
  App().engbul = 1;
  EXPECT_EQ(Read("far.dxf"), input);

  // Fault: a drawing cut short inside its ENTITIES section (no ENDSEC, no
  // EOF) was reported as a success with its output cut too. It fails, writes
  // no output and the log says why, in the run's language.
  // Within one system, whose points are checked too: UTM 35 in the country.
  Sides(CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_WGS, CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_WGS);
  kxtest::WriteBytes(dir / "cut.dxf", DxfText({{0, "SECTION"},
                                               {2, "ENTITIES"},
                                               {0, "POINT"},
                                               {8, "0"},
                                               {10, "450000.0"},
                                               {20, "4720000.0"},
                                               {0, "LINE"},
                                               {8, "0"},
                                               {10, "450010.0"},
                                               {20, "4720010.0"}}));
  // Fault: an empty file and a file of another kind transformed no point and
  // were reported as a success, with an output and a .prj beside them.
  kxtest::WriteBytes(dir / "empty.dxf", "");
  kxtest::WriteBytes(dir / "points.dxf", "1 4720000.000 450000.000 512.3\r\n2 4720010.000 450010.000 513.1\r\n");
  // A drawing whose only coordinates are not positive: nothing transformed.
  kxtest::WriteBytes(dir / "local.dxf", DxfText({{0, "SECTION"},
                                                 {2, "ENTITIES"},
                                                 {0, "POINT"},
                                                 {8, "0"},
                                                 {10, "-5.0"},
                                                 {20, "7.0"},
                                                 {0, "ENDSEC"},
                                                 {0, "EOF"}}));
  struct Failing {
    const char* stem;
    int engbul;
    const char* summary;
  };
  for (const Failing& f : {
           Failing{"cut", 1,
                   "Points transformed: 2\r\nPoints failed: 0\r\nHeights not converted: 0\r\nThe run failed: the "
                   "drawing is cut short: it ends inside a section\r\nEnd on "},
           Failing{"cut", 0,
                   "Трансформирани точки: 2\r\nНетрансформирани точки: 0\r\nНепреобразувани височини: 0\r\n"
                   "Трансформацията е неуспешна: чертежът е прекъснат: свършва вътре в секция\r\nКрай в "},
           Failing{"empty", 1, ""},
           Failing{"points", 0, ""},
           Failing{"local", 1,
                   "Points transformed: 0\r\nPoints failed: 1\r\nHeights not converted: 0\r\n"
                   "Points not transformed as asked (the first 1):\r\n  POINT: outside the source system's area\r\n"
                   "The run failed: no point could be transformed\r\nEnd on "},
       }) {
    SCOPED_TRACE(f.stem);
    App().engbul = f.engbul;
    const std::string in = std::string(f.stem) + ".dxf", out = std::string(f.stem) + "_tr.dxf";
    const std::string before = Read(in);
    kxtest::WriteBytes(dir / (std::string(f.stem) + "_tr.prj"), "earlier projection");
    FileRowRecord row = Row(FF_DXF, in, out);
    EXPECT_EQ(view.TransformFileRow(&row), 0);
    EXPECT_FALSE(fs::exists(dir / out));
    EXPECT_EQ(Read(in), before);
    if (!*f.summary) {
      // Not a drawing: refused before the run, nothing written or removed.
      EXPECT_TRUE(fs::exists(dir / (std::string(f.stem) + "_tr.prj")));
      EXPECT_FALSE(fs::exists(dir / (std::string(f.stem) + "_tr.log")));
      continue;
    }
    EXPECT_EQ(Read(std::string(f.stem) + "_tr.prj"), "earlier projection");
    const std::string log = Log(std::string(f.stem) + "_tr.log");
    EXPECT_NE(log.find(f.summary), std::string::npos) << log;
  }
  App().engbul = 1;
}

// Fault: entities whose extrusion is not 0, 0, 1 hold their points in their
// own coordinate system (OCS); mirrored ones (extrusion 0, 0, -1) have
// negative X and were left where they were as "not positive". They move:
// their world points (X = -x for this extrusion) land where PROJ puts the
// input's, their heights stay, and their angles turn in their own sense.
TEST_F(ViewFormatDriverTest, DxfMirroredEntitiesMoveWithTheRealEngine) {
  Sides(CS_ETRS89, CT_UTM, ZW_6DEGREE, 35, HS_WGS, CS_BGS2005, CT_CAD, ZW_UNKNOWN, NO_VALUE, HS_WGS);
  {
    WorkingSettings ws = view.Settings();
    ws.decimals = 6;
    view.SetSettings(ws);
  }
  const std::vector<Group> in = {{0, "SECTION"},
                                 {2, "ENTITIES"},
                                 {0, "LINE"},
                                 {8, "0"},
                                 {10, "449990.0"},
                                 {20, "4719990.0"},
                                 {11, "450040.0"},
                                 {21, "4720040.0"},
                                 {0, "ARC"},
                                 {5, "A1"},
                                 {8, "0"},
                                 {10, "-450010.0"},
                                 {20, "4720020.0"},
                                 {30, "-100.0"},
                                 {40, "5.0"},
                                 {50, "10.0"},
                                 {51, "100.0"},
                                 {210, "0.0"},
                                 {220, "0.0"},
                                 {230, "-1.0"},
                                 {0, "CIRCLE"},
                                 {5, "C1"},
                                 {8, "0"},
                                 {10, "-450020.0"},
                                 {20, "4720000.0"},
                                 {30, "-100.0"},
                                 {40, "3.0"},
                                 {210, "0.0"},
                                 {220, "0.0"},
                                 {230, "-1.0"},
                                 {0, "LWPOLYLINE"},
                                 {5, "L1"},
                                 {100, "AcDbEntity"},
                                 {8, "0"},
                                 {100, "AcDbPolyline"},
                                 {90, "3"},
                                 {70, "0"},
                                 {38, "-100.0"},
                                 {10, "-450000.0"},
                                 {20, "4720030.0"},
                                 {10, "-450010.0"},
                                 {20, "4720035.0"},
                                 {10, "-450020.0"},
                                 {20, "4720030.0"},
                                 {210, "0.0"},
                                 {220, "0.0"},
                                 {230, "-1.0"},
                                 {0, "TEXT"},
                                 {5, "T1"},
                                 {8, "0"},
                                 {10, "-450005.0"},
                                 {20, "4719990.0"},
                                 {30, "-100.0"},
                                 {40, "2.0"},
                                 {1, "mirrored"},
                                 {50, "30.0"},
                                 {210, "0.0"},
                                 {220, "0.0"},
                                 {230, "-1.0"},
                                 {0, "INSERT"},
                                 {5, "I1"},
                                 {8, "0"},
                                 {2, "MARK"},
                                 {10, "-450025.0"},
                                 {20, "4719985.0"},
                                 {30, "-100.0"},
                                 {210, "0.0"},
                                 {220, "0.0"},
                                 {230, "-1.0"},
                                 {0, "ENDSEC"},
                                 {0, "EOF"}};
  kxtest::WriteBytes(dir / "mirror.dxf", DxfText(in));
  FileRowRecord row = Row(FF_DXF, "mirror.dxf", "mirror_tr.dxf");
  ASSERT_EQ(view.TransformFileRow(&row), 1) << Log("mirror_tr.log");
  EXPECT_NE(Log("mirror_tr.log").find("Points transformed: 9\r\nPoints failed: 0\r\n"), std::string::npos)
      << Log("mirror_tr.log");

  // The output's groups by entity handle and code (the first of each code,
  // the vertices of the polyline in order).
  std::map<std::string, std::map<int, double>> e;
  std::vector<std::pair<double, double>> vertices;
  std::string handle;
  for (const Group& g : ReadDxf(Read("mirror_tr.dxf"))) {
    if (g.code == 0) handle.clear();
    if (g.code == 5) handle = g.value;
    if (handle.empty() || g.code == 5 || g.code == 0 || g.code == 8 || g.code == 1 || g.code == 2 || g.code == 100)
      continue;
    const double v = kx::TextToDouble(g.value);
    if (handle == "L1" && g.code == 10) vertices.push_back({v, 0});
    if (handle == "L1" && g.code == 20) vertices.back().second = v;
    e[handle].emplace(g.code, v);
  }
  auto arcPoint = [&](double degrees) {
    const std::map<int, double>& a = e["A1"];
    const double r = degrees * 3.14159265358979323846 / 180.0;
    return std::pair<double, double>{-(a.at(10) + a.at(40) * std::cos(r)), a.at(20) + a.at(40) * std::sin(r)};
  };
  // World points of the output (X = -x) against PROJ, from
  //   echo "E N 0 0" | cct -d 6 +proj=pipeline +step +inv +proj=utm +zone=35 +ellps=GRS80 +step +proj=cart
  //     +ellps=GRS80 +step +proj=molobadekas +convention=coordinate_frame +x=0.0658 +y=-0.0246 +z=-0.0527
  //     +rx=0.00023 +ry=-0.00243 +rz=0.001506 +s=-0.0116 +px=4232496.704 +py=1993413.221 +pz=4316918.266
  //     +step +inv +proj=cart +ellps=GRS80 +step +proj=lcc +lat_0=42.6678756833333 +lon_0=25.5 +lat_1=42
  //     +lat_2=43.3333333333333 +x_0=500000 +y_0=4725824.3591 +ellps=GRS80
  // of the input's world points (the arc's ends at 10 and 100 degrees of its OCS).
  struct WorldCase {
    const char* what;
    std::pair<double, double> out;
    double east, north;
  };
  ASSERT_EQ(vertices.size(), 3u);
  const WorldCase cases[] = {
      {"arc start", arcPoint(e["A1"].at(50)), 573019.629527, 4722114.076391},
      {"arc end", arcPoint(e["A1"].at(51)), 573025.350683, 4722118.235548},
      {"circle", {-e["C1"].at(10), e["C1"].at(20)}, 573034.925990, 4722093.469925},
      {"polyline 1", {-vertices[0].first, vertices[0].second}, 573014.390807, 4722123.119409},
      {"polyline 2", {-vertices[1].first, vertices[1].second}, 573024.303540, 4722128.297562},
      {"polyline 3", {-vertices[2].first, vertices[2].second}, 573034.393702, 4722123.474268},
      {"text", {-e["T1"].at(10), e["T1"].at(20)}, 573020.101247, 4722083.202334},
      {"insert", {-e["I1"].at(10), e["I1"].at(20)}, 573040.192857, 4722078.556468},
  };
  for (const WorldCase& c : cases) {
    EXPECT_NEAR(c.out.first, c.east, 1e-3) << c.what;
    EXPECT_NEAR(c.out.second, c.north, 1e-3) << c.what;
  }
  // The heights (world Z = -z) are not converted: they stay.
  EXPECT_NEAR(e["A1"].at(30), -100.0, 1e-9);
  EXPECT_NEAR(e["L1"].at(38), -100.0, 1e-9);
  EXPECT_NEAR(e["T1"].at(30), -100.0, 1e-9);
  EXPECT_NEAR(e["A1"].at(230), -1.0, 1e-12);
  // PROJ turns a 10 m step along the text's world direction (150 degrees,
  // from E 450005 N 4719990 to E 449996.339746 N 4719995) to 573011.351025
  // 4722088.049400: the world direction after is 180 less the OCS angle.
  const double turned =
      std::atan2(4722088.049400 - 4722083.202334, 573011.351025 - 573020.101247) * 180.0 / 3.14159265358979323846;
  EXPECT_NEAR(180.0 - e["T1"].at(50), turned, 0.02);
  // The insert had no angle (0, world 180): it gets the turn in its own sense.
  EXPECT_NEAR(180.0 - e["I1"].at(50), 180.0 + (turned - 150.0), 0.02);
}

// Fault: a run from degrees took the turn of texts and blocks at the first
// point it met, a stale view centre at 87.5 E 30.4 N in a real drawing, and
// turned its angles by +42.2 degrees. The turn is taken at the drawing's
// first transformed point: about the convergence of UTM zone 35 at 25 E
// 42.6 N, -1.354 degrees (echo "25 42.6" | proj -V +proj=utm +zone=35
// +ellps=GRS80).
TEST_F(ViewFormatDriverTest, DxfInDegreesTurnsAtTheDrawingNotAtAView) {
  Sides(CS_ETRS89, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS, CS_ETRS89, CT_UTM, ZW_6DEGREE, 35, HS_WGS);
  // ezdxf's hatches test file, scaled to degrees (tests/data/dxf/README.md).
  fs::copy_file(kxtest::DataPath("dxf/hatches_1_deg.dxf"), dir / "hatches.dxf");
  FileRowRecord row = Row(FF_DXF, "hatches.dxf", "hatches_tr.dxf");
  // Three of its points cannot be transformed: the output is partial.
  const int outcome = view.TransformFileRow(&row);
  const std::string log = Log("hatches_tr.log");
  ASSERT_EQ(outcome, kRowPartial) << log;
  const std::string said = "Degrees: angles and directions turn by ";
  const std::size_t at = log.find(said);
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_NEAR(kx::TextToDouble(log.substr(at + said.size(), 12)), -1.354, 0.02) << log;
  EXPECT_NE(log.find("the turn at the drawing's first transformed point"), std::string::npos) << log;
}

// Fault: a drawing mirrored as a whole in a CAD program (every entity's
// extrusion 0, 0, -1) took no turn, so its texts and inserts were turned 1
// degree short; with one LINE first it was right. The turn is taken at the
// first entity's position in the world, whatever its own system. The QA
// round's drawings near Stara Zagora, BGS2005 UTM 35 to the cadastral
// system: the mirrored TEXT at OCS 30 (world 150) at world E 387673.557181
// N 4697962.135091, whose 10 m step along 150 degrees
//   cct -d 6 +proj=pipeline +step +inv +proj=utm +zone=35 +ellps=GRS80 +step +proj=lcc
//     +lat_0=42.6678756833333 +lon_0=25.5 +lat_1=42 +lat_2=43.3333333333333 +x_0=500000
//     +y_0=4725824.3591 +ellps=GRS80
// turns to 151.012465 degrees: its OCS angle becomes 28.987535 (the
// difference of the convergences there, proj -V: -0.92131 and 0.09116).
TEST_F(ViewFormatDriverTest, ADrawingMirroredAsAWholeTurnsItsTexts) {
  Sides(CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_NO_CONVERSION, CS_BGS2005, CT_CAD, ZW_UNKNOWN, NO_VALUE,
        HS_NO_CONVERSION);
  for (const char* name : {"d17_utm35_ocs_line_then_text", "d17_utm35_ocs_text_only", "d17_utm35_ocs_lw_then_text",
                           "d17_utm35_ocs_circle_then_text", "d17_utm35_ocs_arc_then_text", "d15_utm35_mirrored_ocs"}) {
    SCOPED_TRACE(name);
    fs::copy_file(kxtest::DataPath(std::string("dxf/ocs/") + name + ".dxf"), dir / "whole.dxf",
                  fs::copy_options::overwrite_existing);
    FileRowRecord row = Row(FF_DXF, "whole.dxf", "whole_tr.dxf");
    ASSERT_EQ(view.TransformFileRow(&row), kRowDone);
    double angle = 0;
    bool text = false;
    for (const Group& g : ReadDxf(Read("whole_tr.dxf"))) {
      if (g.code == 0) text = g.value == "TEXT";
      if (text && g.code == 50) angle = Number(g.value);
    }
    EXPECT_NEAR(angle, 28.987535, 1e-4);
    const std::string log = Log("whole_tr.log");
    EXPECT_NE(log.find("\r\nAngles and directions turn by 1.0124"), std::string::npos) << log;
  }
}

// ---- shapefiles ----

struct ShapePoint {
  double lon, lat, height;
};

// A PointZ set of the points with the table NAME (C 10), H (N 12.3) holding
// the heights, and a .cpg.
void WritePointSet(const fs::path& shp, const std::vector<ShapePoint>& points) {
  SHPHandle set = SHPCreate(shp.c_str(), SHPT_POINTZ);
  ASSERT_NE(set, nullptr);
  for (const ShapePoint& q : points) {
    double x = q.lon, y = q.lat, z = q.height;
    SHPObject* o = SHPCreateSimpleObject(SHPT_POINTZ, 1, &x, &y, &z);
    SHPWriteObject(set, -1, o);
    SHPDestroyObject(o);
  }
  SHPClose(set);
  fs::path dbf = shp;
  dbf.replace_extension(".dbf");
  DBFHandle table = DBFCreate(dbf.c_str());
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(DBFAddField(table, "NAME", FTString, 10, 0), 0);
  ASSERT_EQ(DBFAddField(table, "H", FTDouble, 12, 3), 1);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const int record = static_cast<int>(i);
    DBFWriteStringAttribute(table, record, 0, ("P" + std::to_string(i)).c_str());
    DBFWriteDoubleAttribute(table, record, 1, points[i].height);
  }
  DBFClose(table);
  fs::path cpg = shp;
  cpg.replace_extension(".cpg");
  kxtest::WriteBytes(cpg, "1251\n");
}

// A set of one object of `type` through the vertices, its table NAME (C 10)
// holding `name`.
void WriteOneShape(const fs::path& shp, int type, std::vector<double> x, std::vector<double> y, const char* name) {
  SHPHandle set = SHPCreate(shp.c_str(), type);
  ASSERT_NE(set, nullptr);
  SHPObject* o = SHPCreateSimpleObject(type, static_cast<int>(x.size()), x.data(), y.data(), nullptr);
  SHPWriteObject(set, -1, o);
  SHPDestroyObject(o);
  SHPClose(set);
  fs::path dbf = shp;
  dbf.replace_extension(".dbf");
  DBFHandle table = DBFCreate(dbf.c_str());
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(DBFAddField(table, "NAME", FTString, 10, 0), 0);
  DBFWriteStringAttribute(table, 0, 0, name);
  DBFClose(table);
}

std::string SetBytes(const fs::path& dir, const std::string& stem) {
  std::string bytes;
  for (const char* ext : {".shp", ".shx", ".dbf", ".cpg"}) bytes += kxtest::ReadBytes(dir / (stem + ext)) + "|";
  return bytes;
}

TEST_F(ViewFormatDriverTest, ShapefileWithAHeightAttribute) {
  // BGS2005 degrees with Baltic heights to BGS2005 UTM 35 with geodetic
  // heights; the application's field format names the table's second field
  // as the height.
  Sides(CS_BGS2005, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_BALTIC, CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_WGS);
  struct Expected {
    double east, north, geodetic;
  };
  std::vector<ShapePoint> points;
  std::vector<Expected> expected;
  const auto utm = kxtest::ReadCsvRows("route/heights_utm35.csv");
  for (const auto& r : kxtest::ReadCsvRows("heights/heights_oracle.csv")) {
    if (r.size() != 14 || r[0] == 0) continue;  // the column names read as zeros
    const auto* u = RowWithInput(utm, r[0], r[1]);
    ASSERT_NE(u, nullptr);
    points.push_back({r[1], r[0], r[2]});
    expected.push_back({(*u)[2], (*u)[3], r[6]});
  }
  ASSERT_GE(points.size(), 5u);
  WritePointSet(dir / "pts.shp", points);
  const std::string input = SetBytes(dir.path(), "pts");
  FieldFormat format;
  FieldFormatInit(format);
  for (FieldType type : {FT_TEXT, FT_H}) AddFieldDef(format, FieldDef{type, "", 0, 0, 0});
  SetFieldFormatDefined(format, 1);
  CopyFieldFormat(App().DefinedFieldFormat, format);
  FieldFormatFree(format);
  // Members of an earlier output set.
  for (const char* ext : {".shx", ".dbf", ".prj", ".cpg", ".qix"})
    kxtest::WriteBytes(dir / ("pts_tr" + std::string(ext)), "old");

  FileRowRecord row = Row(FF_SHP, "pts.shp", "pts_tr.shp");
  ASSERT_EQ(view.TransformFileRow(&row), 1);

  SHPHandle set = SHPOpen(PathText("pts_tr.shp").c_str(), "rb");
  ASSERT_NE(set, nullptr);
  DBFHandle table = DBFOpen(PathText("pts_tr.dbf").c_str(), "rb");
  ASSERT_NE(table, nullptr);
  int count = 0, type = 0;
  SHPGetInfo(set, &count, &type, nullptr, nullptr);
  EXPECT_EQ(type, SHPT_POINTZ);
  ASSERT_EQ(count, static_cast<int>(expected.size()));
  ASSERT_EQ(DBFGetRecordCount(table), count);
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    const Expected& e = expected[static_cast<std::size_t>(i)];
    SHPObject* o = SHPReadObject(set, i);
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->nVertices, 1);
    EXPECT_NEAR(o->padfX[0], e.east, 1e-3);
    EXPECT_NEAR(o->padfY[0], e.north, 1e-3);
    EXPECT_NEAR(o->padfZ[0], e.geodetic, 1e-3);
    SHPDestroyObject(o);
    EXPECT_EQ(std::string(DBFReadStringAttribute(table, i, 0)), "P" + std::to_string(i));
    EXPECT_NEAR(Number(Tokens(DBFReadStringAttribute(table, i, 1))[0]), e.geodetic, 1.5e-3);
  }
  DBFClose(table);
  SHPClose(set);

  // The set is new, with the input's code page and the target's projection;
  // no member of the earlier set stays; the input set is as it was.
  EXPECT_EQ(Read("pts_tr.cpg"), "1251\n");
  EXPECT_FALSE(fs::exists(dir / "pts_tr.qix"));
  EXPECT_EQ(Read("pts_tr.prj").rfind("PROJCS[\"BGS2005_UTM_35\"", 0), 0u) << Read("pts_tr.prj");
  EXPECT_EQ(SetBytes(dir.path(), "pts"), input);
  // The run's counts stand before the footer.
  const std::string log = Log("pts_tr.log");
  ExpectRunLog(log, PathText("pts.shp"), PathText("pts_tr.shp"), true);
  EXPECT_NE(log.find("\r\nFailed vertices: 0\r\nFailed heights: 0\r\nPoints transformed: "), std::string::npos) << log;
}

TEST_F(ViewFormatDriverTest, ShapefileRowsThatFail) {
  Sides(CS_BGS2005, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS, CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_WGS);
  // Eleven points outside the country stop the run: the earlier output set
  // stays as it was, the input set is untouched, the row's log says why.
  std::vector<ShapePoint> points(11, ShapePoint{10, 50, 100});
  points.insert(points.begin(), ShapePoint{23.3, 42.7, 600});
  WritePointSet(dir / "far.shp", points);
  const std::string input = SetBytes(dir.path(), "far");
  for (const char* ext : {".shp", ".shx", ".dbf", ".prj", ".cpg"})
    kxtest::WriteBytes(dir / ("far_tr" + std::string(ext)), "old");
  FileRowRecord row = Row(FF_SHP, "far.shp", "far_tr.shp");
  EXPECT_EQ(view.TransformFileRow(&row), 0);
  std::set<std::string> expected = {"far.shp",    "far.shx",    "far.dbf",    "far.cpg",    "far_tr.log",
                                    "far_tr.shp", "far_tr.shx", "far_tr.dbf", "far_tr.prj", "far_tr.cpg"};
  EXPECT_EQ(Listing(dir.path()), expected);
  EXPECT_EQ(SetBytes(dir.path(), "far"), input);
  EXPECT_EQ(SetBytes(dir.path(), "far_tr"), "old|old|old|old|");
  EXPECT_EQ(Read("far_tr.prj"), "old");
  std::string log = Log("far_tr.log");
  ExpectRunLog(log, PathText("far.shp"), PathText("far_tr.shp"), false);
  EXPECT_NE(log.find("\r\nMore than 10 vertices failed\r\nFailed vertices: 11\r\nPoints transformed: 1\r\n"
                     "Points failed: 11\r\nHeights not converted: 0\r\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("The run finished with failures"), std::string::npos) << log;  // it failed
  // Its last lines said nothing of why, as every other failed run does.
  EXPECT_NE(log.find("\r\n  record 12: outside the source system's area\r\n"
                     "The run failed: more than 10 vertices failed\r\n"),
            std::string::npos)
      << log;

  // A set whose table has fewer records than shapes, in Bulgarian.
  App().engbul = 0;
  for (const char* ext : {".shp", ".shx", ".dbf"})
    fs::copy_file(kxtest::DataPath("shp/mismatch" + std::string(ext)), dir / ("mis" + std::string(ext)));
  FileRowRecord mismatch = Row(FF_SHP, "mis.shp", "mis_tr.shp");
  EXPECT_EQ(view.TransformFileRow(&mismatch), 0);
  expected.insert({"mis.shp", "mis.shx", "mis.dbf", "mis_tr.log"});
  EXPECT_EQ(Listing(dir.path()), expected);
  log = Log("mis_tr.log");
  EXPECT_NE(log.find("\r\nТаблицата на " + PathText("mis.shp") + " има "), std::string::npos) << log;
  EXPECT_NE(log.find("\r\nНеуспешни върхове: 0\r\nТрансформирани точки: 0\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\r\nТрансформацията е неуспешна: таблицата на " + PathText("mis.shp") + " има "),
            std::string::npos)
      << log;
  App().engbul = 1;

  // An output of the input's set (its stem in another letter case): refused
  // before anything is written or removed.
  FileRowRecord same = Row(FF_SHP, "far.shp", "FAR.SHP");
  EXPECT_EQ(view.TransformFileRow(&same), 0);
  EXPECT_EQ(Listing(dir.path()), expected);
  EXPECT_EQ(SetBytes(dir.path(), "far"), input);
}

// Drawings and shapefiles hold degrees as decimal degrees whatever angle
// format is chosen (the format is the point text files'): the output is in
// decimal degrees, and the row's log says so when another format was chosen.
TEST_F(ViewFormatDriverTest, DrawingsAndShapefilesInDegreesSayTheyHoldDecimalDegrees) {
  Sides(CS_ETRS89, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS, CS_BGS2005, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS);
  WritePointSet(dir / "pts.shp", {{23.3, 42.7, 600}});
  kxtest::WriteBytes(dir / "pts.dxf",
                     "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\n0\n10\n23.3\n20\n42.7\n30\n600\n0\nENDSEC\n0\nEOF\n");
  const std::string read =
      "The file's degrees are read as decimal degrees (DDD.*), as DXF drawings and shapefiles hold them, not in the "
      "chosen format DDDMMSS.*\r\n";
  const std::string written =
      "The output's degrees are written as decimal degrees (DDD.*), as DXF drawings and shapefiles hold them, not in "
      "the chosen format DDD.MMSS*\r\n";
  for (const int code : {FF_DXF, FF_SHP}) {
    SCOPED_TRACE(code);
    const std::string in = code == FF_DXF ? "pts.dxf" : "pts.shp", out = code == FF_DXF ? "pts_tr.dxf" : "pts_tr.shp";
    for (const bool decimal : {false, true}) {
      WorkingSettings ws = view.Settings();
      ws.source.angleFormat = decimal ? AF_DDD : AF_DDDMMSS;
      ws.target.angleFormat = decimal ? AF_DDD : AF_DDD_MMSS;
      view.SetSettings(ws);
      FileRowRecord row = Row(code, in, out);
      ASSERT_EQ(view.TransformFileRow(&row), kRowDone) << Log("pts_tr.log");
      const std::string log = Log("pts_tr.log");
      EXPECT_EQ(log.find(read) != std::string::npos, !decimal) << log;
      EXPECT_EQ(log.find(written) != std::string::npos, !decimal) << log;
      // Decimal degrees: BGS2005 lies within centimetres of ETRS89 here.
      double lon = 0, lat = 0;
      if (code == FF_SHP) {
        SHPHandle h = SHPOpen((dir / out).c_str(), "rb");
        ASSERT_NE(h, nullptr);
        SHPObject* o = SHPReadObject(h, 0);
        lon = o->padfX[0], lat = o->padfY[0];
        SHPDestroyObject(o);
        SHPClose(h);
      } else {
        const std::string dxf = Read(out);
        std::smatch m;
        ASSERT_TRUE(std::regex_search(dxf, m, std::regex(R"(\n *10\r?\n([-0-9.]+)\r?\n *20\r?\n([-0-9.]+))"))) << dxf;
        lon = kx::TextToDouble(m[1].str());
        lat = kx::TextToDouble(m[2].str());
      }
      EXPECT_NEAR(lon, 23.3, 1e-5);
      EXPECT_NEAR(lat, 42.7, 1e-5);
    }
  }
  // In Bulgarian.
  App().engbul = 0;
  WorkingSettings ws = view.Settings();
  ws.source.angleFormat = ws.target.angleFormat = AF_DDDMMSS;
  view.SetSettings(ws);
  FileRowRecord row = Row(FF_SHP, "pts.shp", "pts_tr.shp");
  ASSERT_EQ(view.TransformFileRow(&row), kRowDone);
  EXPECT_NE(Log("pts_tr.log")
                .find("Градусите на изходния файл са записани като десетични градуси (ГГГ.*), както ги "
                      "съдържат чертежите DXF и файловете ESRI Shape, а не в избрания формат ГГГММСС.*"),
            std::string::npos)
      << Log("pts_tr.log");
  App().engbul = 1;
}

// ---- CAD and ZEM ----

// The output's reference and its P records and point-list items made
// absolute, by name.
struct CadResult {
  double reference[2] = {0, 0};
  std::vector<std::pair<std::string, std::array<double, 2>>> points;
};

CadResult ReadCadOutput(const std::string& text) {
  CadResult r;
  bool list = false;
  for (const std::string& line : kxtest::SplitLines(text)) {
    const std::vector<std::string> t = Tokens(line);
    if (t.empty()) continue;
    if (t[0] == "REFERENCE" && t.size() == 3) {
      EXPECT_TRUE(t[1].ends_with(".000") && t[2].ends_with(".000")) << line;  // cut to whole metres
      r.reference[0] = Number(t[1]), r.reference[1] = Number(t[2]);
    } else if (t[0] == "P" && t.size() >= 5) {
      r.points.push_back({"P" + t[1], {r.reference[0] + Number(t[3]), r.reference[1] + Number(t[4])}});
    } else if (t[0] == "L") {
      list = true;
      continue;
    } else if (list) {
      std::size_t at = 0;
      while (at < line.size()) {
        std::size_t end = line.find(';', at);
        if (end == std::string::npos) end = line.size();
        const std::vector<std::string> item = Tokens(line.substr(at, end - at));
        if (item.size() >= 3)
          r.points.push_back({"L" + item[0], {r.reference[0] + Number(item[1]), r.reference[1] + Number(item[2])}});
        at = end + 1;
      }
    }
    list = false;
  }
  return r;
}

TEST_F(ViewFormatDriverTest, CadAndZemFilesWithTheRealEngine) {
  // ETRS89 UTM 35 (case 1's outputs) and ETRS89 degrees (the view's angle
  // format) to BGS2005 cadastral (case 5), northing or latitude first.
  const auto utm = ProjCase(1), cadastral = ProjCase(5);
  ASSERT_EQ(utm.size(), cadastral.size());
  struct Run {
    const char* name;
    int code;
    const char* file;
    int sourceType, sourceWidth, sourceZone, angleFormat;
    double reference[2];
    int decimals;  // of the input's offsets
  };
  const Run runs[] = {
      {"CAD from UTM", FF_CAD, "plan.cad", CT_UTM, ZW_6DEGREE, 35, AF_DDDMMSS, {4700000, 300000}, 3},
      {"ZEM from degrees", FF_ZEM, "plan.zem", CT_BL, ZW_UNKNOWN, NO_VALUE, AF_DDD, {42, 24}, 10},
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.name);
    Sides(CS_ETRS89, run.sourceType, run.sourceWidth, run.sourceZone, HS_WGS, CS_BGS2005, CT_CAD, ZW_UNKNOWN, NO_VALUE,
          HS_WGS);
    {
      WorkingSettings ws = view.Settings();
      ws.source.angleFormat = run.angleFormat;
      view.SetSettings(ws);
    }
    auto given = [&](std::size_t i, int axis) { return run.sourceType == CT_BL ? utm[i][axis] : utm[i][3 + axis]; };
    auto offset = [&](std::size_t i, int axis) { return Fixed(given(i, axis) - run.reference[axis], run.decimals); };
    std::string text = "HEADER\r\nVERSION 1.02\r\nREFERENCE " + Fixed(run.reference[0], 3) + " " +
                       Fixed(run.reference[1], 3) + "\r\nCOORDTYPE UTM\r\nEND_HEADER\r\nLAYER POINTS\r\n";
    const std::size_t listed = 3;  // the last three go into a point list
    for (std::size_t i = 0; i + listed < utm.size(); ++i)
      text += "P " + std::to_string(i) + " 0 " + offset(i, 0) + " " + offset(i, 1) + " " + Fixed(utm[i][2], 3) + "\r\n";
    text += "L 1 0\r\n";
    for (std::size_t i = utm.size() - listed; i < utm.size(); ++i)
      text += std::to_string(i) + " " + offset(i, 0) + " " + offset(i, 1) + ";";
    text += "\r\nEND_LAYER\r\n";
    kxtest::WriteBytes(dir / run.file, text);
    const std::string out = fs::path(run.file).stem().string() + "_tr" + fs::path(run.file).extension().string();

    FileRowRecord row = Row(run.code, run.file, out);
    ASSERT_EQ(view.TransformFileRow(&row), 1);

    const CadResult result = ReadCadOutput(Read(out));
    ASSERT_EQ(result.points.size(), cadastral.size());
    for (std::size_t i = 0; i < cadastral.size(); ++i) {
      SCOPED_TRACE(result.points[i].first);
      EXPECT_EQ(result.points[i].first, (i + listed < utm.size() ? "P" : "L") + std::to_string(i));
      EXPECT_NEAR(result.points[i].second[0], cadastral[i][3], 0.0015);  // 3 decimals
      EXPECT_NEAR(result.points[i].second[1], cadastral[i][4], 0.0015);
    }
    ExpectRunLog(Log(fs::path(out).stem().string() + ".log"), PathText(run.file), PathText(out), true);
    const std::string prj = Read(fs::path(out).stem().string() + ".prj");
    EXPECT_EQ(prj.rfind("PROJCS[", 0), 0u) << prj;
  }
}

TEST_F(ViewFormatDriverTest, CadRowsThatFail) {
  Sides(CS_ETRS89, CT_UTM, ZW_6DEGREE, 35, HS_WGS, CS_BGS2005, CT_CAD, ZW_UNKNOWN, NO_VALUE, HS_WGS);
  // A reference point that cannot be transformed: the run fails and an
  // earlier output stays as it was.
  kxtest::WriteBytes(dir / "far.cad",
                     "HEADER\r\nREFERENCE -100 -100\r\nEND_HEADER\r\nLAYER A\r\nP 1 0 1 1\r\nEND_LAYER\r\n");
  kxtest::WriteBytes(dir / "far_tr.cad", "earlier output");
  FileRowRecord row = Row(FF_CAD, "far.cad", "far_tr.cad");
  EXPECT_EQ(view.TransformFileRow(&row), 0);
  EXPECT_EQ(Read("far_tr.cad"), "earlier output");
  EXPECT_FALSE(fs::exists(dir / "far_tr.prj"));
  ExpectRunLog(Log("far_tr.log"), PathText("far.cad"), PathText("far_tr.cad"), false);

  // The output that is the input is refused; the input stays.
  const std::string input = Read("far.cad");
  const std::set<std::string> before = Listing(dir.path());
  FileRowRecord same = Row(FF_ZEM, "far.cad", "far.cad");
  EXPECT_EQ(view.TransformFileRow(&same), 0);
  EXPECT_EQ(Listing(dir.path()), before);
  EXPECT_EQ(Read("far.cad"), input);
}

// A shapefile row and a CAD row, Baltic heights to geodetic ones: a point
// at height 0 keeps 0 and is counted among the heights not converted, a
// point outside the area is listed by its record or line and makes the row
// partial; the failed CAD point carries the failure mark -1.
// Shapefile and CAD rows counted a height of 0 as converted and named no failed point.
TEST_F(ViewFormatDriverTest, ShapefileAndCadRowsCountZeroHeightsAndListFailures) {
  struct Case {
    const char* name;
    int code;
    const char* in;
    const char* out;
    int sides[10];
    const char* listed;
  };
  const Case cases[] = {
      {"shapefile",
       FF_SHP,
       "pts.shp",
       "pts_tr.shp",
       {CS_BGS2005, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_BALTIC, CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_WGS},
       "  record 3: outside the source system's area\r\n"},
      {"CAD",
       FF_CAD,
       "pts.cad",
       "pts_tr.cad",
       {CS_ETRS89, CT_UTM, ZW_6DEGREE, 35, HS_BALTIC, CS_BGS2005, CT_CAD, ZW_UNKNOWN, NO_VALUE, HS_WGS},
       "  line 7: outside the source system's area\r\n"},
  };
  WritePointSet(dir / "pts.shp", {{23.3, 42.7, 600}, {23.35, 42.72, 0}, {10, 50, 100}});
  kxtest::WriteBytes(dir / "pts.cad",
                     "HEADER\r\nREFERENCE 4730000 330000\r\nEND_HEADER\r\nLAYER A\r\n"
                     "P 1 0 1 1 600\r\nP 2 0 2 2 0\r\nP 3 0 -5000000 1 5\r\nEND_LAYER\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int* d = c.sides;
    Sides(d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], d[8], d[9]);
    FileRowRecord row = Row(c.code, c.in, c.out);
    EXPECT_EQ(view.TransformFileRow(&row), kRowPartial);
    const std::string log = Log(fs::path(c.out).stem().string() + ".log");
    EXPECT_NE(log.find("Points transformed: 2\r\nPoints failed: 1\r\nHeights not converted: 1\r\n"
                       "  of them with height 0 (no height), kept as 0: 1\r\n"
                       "Points not transformed as asked (the first 1):\r\n" +
                       std::string(c.listed) + "The run finished with failures: 2 of 3 points transformed\r\n"),
              std::string::npos)
        << log;
  }
  SHPHandle set = SHPOpen(PathText("pts_tr.shp").c_str(), "rb");
  ASSERT_NE(set, nullptr);
  SHPObject* o = SHPReadObject(set, 1);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->padfZ[0], 0);  // no height stays no height
  SHPDestroyObject(o);
  SHPClose(set);
  const std::vector<std::string> lines = kxtest::SplitLines(Read("pts_tr.cad"));
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(Tokens(lines[5])[5], "0.000");
  EXPECT_EQ(lines[6], "P   3  0 -1.000 -1.000 -1.000");
}

// ---- one zone per file of geometry ----

// A 16 km line across 25.5 E, 1950 geographic at 42.5 N from 25.4 E to
// 25.6 E, to 1950 Gauss-Krüger 3-degree zones with the automatic zone. Its
// ends in the zone of its first point (meridian 24, zone 8), by
//   printf "25.4 42.5 0 0\n25.6 42.5 0 0\n" | cct -d 4 +proj=tmerc +lat_0=0 +lon_0=24 +k=1 +x_0=8500000 +y_0=0
//       +a=6378245 +rf=298.3
// and its length on the ground, by
//   echo "42.5 25.4 42.5 25.6" | geod +a=6378245 +rf=298.3 -I +units=m -f "%.4f"
constexpr double kLineEnds[2][2] = {{8615081.5598, 4708209.0528}, {8631522.1390, 4708499.9031}};  // east, north
constexpr double kLineGround = 16440.073;
// The grid length of a 3-degree zone exceeds the ground's by its scale,
// below 0.02% up to 1.6 degrees from the meridian.
constexpr double kLineScaleTolerance = 2.5e-4;

// The two ends read back, east and north.
struct LineEnds {
  double east[2] = {0, 0}, north[2] = {0, 0};
};

void ExpectOneZoneLine(const LineEnds& e) {
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(e.east[i], kLineEnds[i][0], 0.002) << i;
    EXPECT_NEAR(e.north[i], kLineEnds[i][1], 0.002) << i;
  }
  const double length = std::hypot(e.east[1] - e.east[0], e.north[1] - e.north[0]);
  EXPECT_NEAR(length, kLineGround, kLineGround * kLineScaleTolerance);
}

// Fault: with the automatic target zone each point took its own zone, so
// the line came out 770 km long (one end in zone 8, the other in zone 9) in
// DXF, shapefile and CAD alike, with the check mark. A file of geometry
// goes into the zone of its first transformed point, named in the row's
// log and described by its projection file.
TEST_F(ViewFormatDriverTest, AFileOfGeometryGoesIntoOneZone) {
  Sides(CS_1950, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_BALTIC, CS_1950, CT_XY, ZW_3DEGREE, NO_VALUE, HS_BALTIC);
  {
    WorkingSettings ws = view.Settings();
    ws.source.angleFormat = ws.target.angleFormat = AF_DDD;  // the CAD plan's degrees
    view.SetSettings(ws);
  }
  kxtest::WriteBytes(dir / "line.dxf", DxfText({{0, "SECTION"},
                                                {2, "ENTITIES"},
                                                {0, "LINE"},
                                                {8, "0"},
                                                {10, "25.4"},
                                                {20, "42.5"},
                                                {11, "25.6"},
                                                {21, "42.5"},
                                                {0, "ENDSEC"},
                                                {0, "EOF"}}));
  WriteOneShape(dir / "line.shp", SHPT_ARC, {25.4, 25.6}, {42.5, 42.5}, "L");
  // The plan's reference at 42.5 N 25.4 E, its two points offset from it.
  kxtest::WriteBytes(dir / "line.cad",
                     "HEADER\r\nREFERENCE 42.5 25.4\r\nEND_HEADER\r\nLAYER A\r\n"
                     "P 1 0 0 0 100\r\nP 2 0 0 0.2 100\r\nEND_LAYER\r\n");
  struct Case {
    int code;
    const char* in;
    const char* out;
  };
  for (const Case& c : {Case{FF_DXF, "line.dxf", "line_tr.dxf"}, Case{FF_SHP, "line.shp", "line_tr.shp"},
                        Case{FF_CAD, "line.cad", "line_tr.cad"}}) {
    SCOPED_TRACE(c.in);
    FileRowRecord row = Row(c.code, c.in, c.out);
    ASSERT_EQ(view.TransformFileRow(&row), kRowDone);
    LineEnds ends;
    if (c.code == FF_DXF) {
      for (const Group& g : ReadDxf(Read(c.out))) {
        if (g.code == 10 || g.code == 11) ends.east[g.code - 10] = Number(g.value);
        if (g.code == 20 || g.code == 21) ends.north[g.code - 20] = Number(g.value);
      }
    } else if (c.code == FF_SHP) {
      SHPHandle set = SHPOpen(PathText(c.out).c_str(), "rb");
      ASSERT_NE(set, nullptr);
      SHPObject* o = SHPReadObject(set, 0);
      ASSERT_NE(o, nullptr);
      ASSERT_EQ(o->nVertices, 2);
      for (int i = 0; i < 2; ++i) ends.east[i] = o->padfX[i], ends.north[i] = o->padfY[i];
      SHPDestroyObject(o);
      SHPClose(set);
    } else {
      const CadResult cad = ReadCadOutput(Read(c.out));
      ASSERT_EQ(cad.points.size(), 2u);
      for (int i = 0; i < 2; ++i) {
        ends.north[i] = cad.points[static_cast<std::size_t>(i)].second[0];
        ends.east[i] = cad.points[static_cast<std::size_t>(i)].second[1];
      }
    }
    ExpectOneZoneLine(ends);
    const std::string stem = fs::path(c.out).stem().string();
    const std::string log = Log(stem + ".log");
    EXPECT_NE(log.find("\r\nThe points went to zone 8 (meridian 24)\r\n"), std::string::npos) << log;
    EXPECT_NE(Read(stem + ".prj").find("PARAMETER[\"Central_Meridian\",24.0]"), std::string::npos);
  }

  // A point text file keeps each point's own zone; its log names both, in
  // the run's language.
  kxtest::WriteBytes(dir / "line.txt", "A 42.5 25.4\r\nB 42.5 25.6\r\n");
  App().engbul = 0;
  FileRowRecord text = Row(FF_ASCII, "line.txt", "line_tr.txt");
  ASSERT_EQ(view.TransformFileRow(&text), kRowDone);
  App().engbul = 1;
  const std::vector<std::string> lines = kxtest::SplitLines(Read("line_tr.txt"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(Number(Tokens(lines[1])[2]), 9384918.4402, 0.002);  // zone 9 (cct as above, +lon_0=27 +x_0=9500000)
  EXPECT_NE(Log("line_tr.log")
                .find(reinterpret_cast<const char*>(
                    u8"\r\nТочките са трансформирани в зони 8 (меридиан 24), 9 (меридиан 27)\r\n")),
            std::string::npos)
      << Log("line_tr.log");

  // So do the point files of the other kinds: an ASSET file (easting first,
  // packed degrees) with the same two points, and a GPS report whose points
  // lie at 23.3 E and 25.2 E (both in the zone of meridian 24).
  kxtest::WriteBytes(dir / "line.asset", "252400 423000\r\n253600 423000\r\n");
  std::filesystem::copy_file(kxtest::DataPath("gps/site-positions.rtf"), dir / "sites.rtf");
  for (const Case& c : {Case{FF_ASSET, "line.asset", "line_asset.txt"}, Case{FF_ASHTECK, "sites.rtf", "sites.txt"}}) {
    SCOPED_TRACE(c.in);
    FileRowRecord row = Row(c.code, c.in, c.out);
    EXPECT_NE(view.TransformFileRow(&row), kRowFailed);
    const std::string log = Log(fs::path(c.out).stem().string() + ".log");
    EXPECT_NE(log.find(c.code == FF_ASSET ? "\r\nThe points went to zones 8 (meridian 24), 9 (meridian 27)\r\n"
                                          : "\r\nThe points went to zone 8 (meridian 24)\r\n"),
              std::string::npos)
        << log;
  }
}

// A 1970 zone held for a whole drawing still refuses a point outside it:
// towns of zones 9 and 5 (tests/data/route/towns_utm35.csv, ETRS89 UTM 35).
TEST_F(ViewFormatDriverTest, AHeld1970ZoneRefusesPointsOutsideIt) {
  Sides(CS_ETRS89, CT_UTM, ZW_6DEGREE, 35, HS_WGS, CS_1970, CT_XY, ZW_3DEGREE, NO_VALUE, HS_WGS);
  std::vector<Group> groups = {{0, "SECTION"}, {2, "ENTITIES"}};
  const std::pair<double, double> towns[] = {
      {177086.1943576072, 4659359.4384468943},  // zone 9
      {538618.1207401229, 4705400.0897858050},  // zone 5
      {144592.9479022821, 4689867.0708580781},  // zone 9
  };
  for (const auto& [east, north] : towns) {
    for (const Group& g : std::vector<Group>{{0, "POINT"}, {8, "0"}, {10, Fixed(east, 3)}, {20, Fixed(north, 3)}})
      groups.push_back(g);
  }
  groups.push_back({0, "ENDSEC"});
  groups.push_back({0, "EOF"});
  kxtest::WriteBytes(dir / "towns.dxf", DxfText(groups));
  FileRowRecord row = Row(FF_DXF, "towns.dxf", "towns_tr.dxf");
  ASSERT_EQ(view.TransformFileRow(&row), kRowPartial);
  const std::string log = Log("towns_tr.log");
  EXPECT_NE(log.find("\r\nThe points went to zone 9\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("\r\nPoints transformed: 2\r\nPoints failed: 1\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("  POINT: outside the 1970 zone\r\n"), std::string::npos) << log;
}

// Fault: a drawing's header and tables come before its entities, and their
// values were the first points transformed: with the automatic zone a stale
// $EXTMIN at 23.5 E, or a view's target there, held the zone of meridian 21
// for a drawing at 24.5 E, whose texts then turned by 4.08 degrees. The
// drawing goes into the zone of its first entity position (meridian 27),
// in its own coordinate system too, and its header and view with it.
// BGS2005 UTM 35 to 1942/83 meridian 27 (the route back runs the
// seven-parameter record negated), by
//   echo "E N 0 0" | cct -d 6 +proj=pipeline +step +inv +proj=utm +zone=35 +ellps=GRS80 +step +proj=cart
//     +ellps=GRS80 +step +proj=molobadekas +convention=coordinate_frame +x=-5.2493 +y=132.343 +z=103.9394
//     +rx=1.370062 +ry=2.006591 +rz=-3.409304 +s=3.9901 +px=4223032.26 +py=2032777.529 +pz=4309209.044
//     +step +inv +proj=cart +a=6378245 +f=0.003352329869259135 +step +proj=tmerc +lat_0=0 +lon_0=27 +k=1
//     +x_0=5500000 +y_0=0 +a=6378245 +f=0.003352329869259135
// and the texts' world directions and the scale of lengths as that pipeline
// turns and stretches a 10 m step from the text along them (to E 295608.660254
// N 4741705 and E 295591.339746 N 4741705).
TEST_F(ViewFormatDriverTest, ADrawingsHeaderAndViewsDoNotChooseItsZone) {
  Sides(CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_NO_CONVERSION, CS_1942_83, CT_XY, ZW_6DEGREE, NO_VALUE,
        HS_NO_CONVERSION);
  struct Place {
    double east, north, eastOut, northOut;
  };
  const Place elsewhere = {213322.243, 4733443.068, 5213327.295301, 4735456.173131};  // 23.5 E 42.7 N
  const Place start = {295564.375, 4741636.903, 5295602.574041, 4743653.613427};      // 24.5 E 42.8 N
  const Place end = {295732.870, 4741798.632, 5295771.136442, 4743815.408306};
  const Place text = {295600.0, 4741700.0, 5295638.213186, 4743716.736019};
  constexpr double kTurned30 = 30.000214, kTurned150 = 150.000209;
  constexpr double kScale = 1.0004035;  // the 10 m step's length after, over 10

  // Input groups; a group that holds a number checks the output's value.
  struct Expected {
    Group group;
    bool number = false;
    double value = 0;
  };
  struct Case {
    const char* what;
    std::vector<Expected> groups;
  };
  auto at = [](int code, double in, double out) { return Expected{{code, Fixed(in, 3)}, true, out}; };
  auto keep = [](int code, const char* value) { return Expected{{code, value}}; };
  const Case cases[] = {
      {"a stale extent",
       {keep(0, "SECTION"),
        keep(2, "HEADER"),
        keep(9, "$EXTMIN"),
        at(10, elsewhere.east, elsewhere.eastOut),
        at(20, elsewhere.north, elsewhere.northOut),
        keep(9, "$EXTMAX"),
        at(10, end.east, end.eastOut),
        at(20, end.north, end.northOut),
        keep(0, "ENDSEC"),
        keep(0, "SECTION"),
        keep(2, "ENTITIES"),
        keep(0, "LINE"),
        keep(8, "0"),
        at(10, start.east, start.eastOut),
        at(20, start.north, start.northOut),
        at(11, end.east, end.eastOut),
        at(21, end.north, end.northOut),
        keep(0, "TEXT"),
        keep(8, "0"),
        at(10, text.east, text.eastOut),
        at(20, text.north, text.northOut),
        keep(1, "t"),
        at(50, 30.0, kTurned30),
        keep(0, "ENDSEC"),
        keep(0, "EOF")}},
      // A drawing mirrored as a whole: X is the world's east negated.
      {"a view's target",
       {keep(0, "SECTION"),
        keep(2, "TABLES"),
        keep(0, "TABLE"),
        keep(2, "VPORT"),
        keep(0, "VPORT"),
        keep(2, "*ACTIVE"),
        keep(16, "0.0"),
        keep(26, "0.0"),
        keep(36, "1.0"),
        at(17, elsewhere.east, elsewhere.eastOut),
        at(27, elsewhere.north, elsewhere.northOut),
        keep(0, "ENDTAB"),
        keep(0, "ENDSEC"),
        keep(0, "SECTION"),
        keep(2, "ENTITIES"),
        keep(0, "CIRCLE"),
        keep(8, "0"),
        at(10, -start.east, -start.eastOut),
        at(20, start.north, start.northOut),
        at(40, 5.0, 5.0 * kScale),
        keep(210, "0.0"),
        keep(220, "0.0"),
        keep(230, "-1.0"),
        keep(0, "TEXT"),
        keep(8, "0"),
        at(10, -text.east, -text.eastOut),
        at(20, text.north, text.northOut),
        keep(1, "t"),
        at(50, 30.0, 180.0 - kTurned150),
        keep(210, "0.0"),
        keep(220, "0.0"),
        keep(230, "-1.0"),
        keep(0, "ENDSEC"),
        keep(0, "EOF")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Group> in;
    for (const Expected& e : c.groups) in.push_back(e.group);
    kxtest::WriteBytes(dir / "zone.dxf", DxfText(in));
    FileRowRecord row = Row(FF_DXF, "zone.dxf", "zone_tr.dxf");
    ASSERT_EQ(view.TransformFileRow(&row), kRowDone);
    const std::vector<Group> out = ReadDxf(Read("zone_tr.dxf"));
    ASSERT_EQ(out.size(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
      const Expected& e = c.groups[i];
      EXPECT_EQ(out[i].code, e.group.code) << i;
      if (!e.number) {
        EXPECT_EQ(out[i].value, e.group.value) << i;
        continue;
      }
      // Positions within a millimetre of PROJ, angles within 0.0005 degrees.
      EXPECT_NEAR(Number(out[i].value), e.value, e.group.code == 50 ? 5e-4 : 1e-3) << i << " " << e.group.value;
    }
    const std::string log = Log("zone_tr.log");
    EXPECT_NE(log.find("\r\nThe points went to zone 5 (meridian 27)\r\n"), std::string::npos) << log;
    EXPECT_NE(Read("zone_tr.prj").find("PARAMETER[\"Central_Meridian\",27.0]"), std::string::npos);
  }
}

// ---- heights towards geocentric coordinates ----

// Varna, ETRS89 43.2141 N 27.9147 E, at a Baltic height of 0: ellipsoidal
// A + N = 0.178318 + 36.050564 m (tests/data/heights/heights_oracle.csv, N by
// cct with egm96_15.gtx, the grid the program's EGM96 matches), then
//   echo "27.9147 43.2141 36.228882 0" | cct -d 5 +proj=cart +ellps=GRS80
constexpr double kVarnaBaltic0[3] = {4114011.23580, 2179608.41273, 4344891.75868};

// Fault: a point without a height (empty, "-", nan; a drawing's point
// without its height group, a shape without Z, a plan's record without
// one, an ASSET point) was written at an assumed height towards geocentric
// coordinates and counted as transformed, and a Baltic height of 0 was
// taken as ellipsoidal 0 (36 m off at Varna). 0 is a height in its system;
// a point without one fails, every driver and the clipboard saying why.
TEST_F(ViewFormatDriverTest, APointWithoutAHeightHasNoGeocentricPosition) {
  Sides(CS_ETRS89, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_BALTIC, CS_ETRS89, CT_XYZ, ZW_UNKNOWN, NO_VALUE, HS_WGS);
  {
    WorkingSettings ws = view.Settings();
    ws.source.angleFormat = AF_DDD;
    ws.decimals = 4;
    view.SetSettings(ws);
  }
  const std::string why = "no height: geocentric coordinates need one";
  auto expectVarna = [](double x, double y, double z) {
    EXPECT_NEAR(x, kVarnaBaltic0[0], 0.002);
    EXPECT_NEAR(y, kVarnaBaltic0[1], 0.002);
    EXPECT_NEAR(z, kVarnaBaltic0[2], 0.002);
  };

  // Point text: a height of 0, then none, "-" and nan.
  kxtest::WriteBytes(dir / "v.txt",
                     "V0 43.2141 27.9147 0\r\nV1 43.2141 27.9147\r\nV2 43.2141 27.9147 -\r\n"
                     "V3 43.2141 27.9147 nan\r\n");
  FileRowRecord text = Row(FF_ASCII, "v.txt", "v_tr.txt");
  ASSERT_EQ(view.TransformFileRow(&text), kRowPartial);
  const std::vector<std::string> lines = kxtest::SplitLines(Read("v_tr.txt"));
  ASSERT_EQ(lines.size(), 4u);
  const std::vector<std::string> v0 = Tokens(lines[0]);
  ASSERT_EQ(v0.size(), 4u);
  expectVarna(Number(v0[1]), Number(v0[2]), Number(v0[3]));
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(Tokens(lines[i])[1], "-") << lines[i];
  std::string log = Log("v_tr.log");
  EXPECT_NE(log.find("Points transformed: 1\r\nPoints failed: 3\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("  line 2: " + why + "\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("  line 4: " + why + "\r\n"), std::string::npos) << log;

  // DXF: a POINT at height 0 and one without its height group.
  kxtest::WriteBytes(dir / "v.dxf", DxfText({{0, "SECTION"},
                                             {2, "ENTITIES"},
                                             {0, "POINT"},
                                             {8, "0"},
                                             {10, "27.9147"},
                                             {20, "43.2141"},
                                             {30, "0.0"},
                                             {0, "POINT"},
                                             {8, "0"},
                                             {10, "27.9147"},
                                             {20, "43.2141"},
                                             {0, "ENDSEC"},
                                             {0, "EOF"}}));
  FileRowRecord dxf = Row(FF_DXF, "v.dxf", "v_tr.dxf");
  ASSERT_EQ(view.TransformFileRow(&dxf), kRowPartial);
  double xyz[3] = {0, 0, 0};
  int seen = 0;
  for (const Group& g : ReadDxf(Read("v_tr.dxf")))
    if (g.code == 10 || g.code == 20 || g.code == 30) {
      if (seen < 3) xyz[g.code / 10 - 1] = Number(g.value);
      ++seen;
    }
  expectVarna(xyz[0], xyz[1], xyz[2]);
  log = Log("v_tr.log");
  EXPECT_NE(log.find("  POINT: " + why + "\r\n"), std::string::npos) << log;

  // Shapefiles: a PointZ at height 0, and a set of points without Z.
  WritePointSet(dir / "z.shp", {{27.9147, 43.2141, 0}});
  FileRowRecord zset = Row(FF_SHP, "z.shp", "z_tr.shp");
  ASSERT_EQ(view.TransformFileRow(&zset), kRowDone);
  {
    SHPHandle set = SHPOpen(PathText("z_tr.shp").c_str(), "rb");
    ASSERT_NE(set, nullptr);
    SHPObject* o = SHPReadObject(set, 0);
    ASSERT_NE(o, nullptr);
    expectVarna(o->padfX[0], o->padfY[0], o->padfZ[0]);
    SHPDestroyObject(o);
    SHPClose(set);
  }
  WriteOneShape(dir / "flat.shp", SHPT_POINT, {27.9147}, {43.2141}, "V");
  FileRowRecord flat = Row(FF_SHP, "flat.shp", "flat_tr.shp");
  EXPECT_EQ(view.TransformFileRow(&flat), kRowFailed);
  log = Log("flat_tr.log");
  EXPECT_NE(log.find("  record 1: " + why + "\r\n"), std::string::npos) << log;

  // A CAD plan, whose reference carries no height, and an ASSET file.
  kxtest::WriteBytes(dir / "v.cad",
                     "HEADER\r\nREFERENCE 43.2141 27.9147\r\nEND_HEADER\r\nLAYER A\r\n"
                     "P 1 0 0 0 0\r\nEND_LAYER\r\n");
  kxtest::WriteBytes(dir / "v.asset", "275453 431251\r\n");  // packed degrees, easting first
  for (const auto& [code, in, out, place] :
       {std::tuple{FF_CAD, "v.cad", "v_tr.cad", "line 2"}, std::tuple{FF_ASSET, "v.asset", "v_tr.asset", "line 1"}}) {
    SCOPED_TRACE(in);
    FileRowRecord row = Row(code, in, out);
    EXPECT_EQ(view.TransformFileRow(&row), kRowFailed);
    log = Log(fs::path(out).stem().string() + ".log");
    EXPECT_NE(log.find(std::string("  ") + place + ": " + why + "\r\n"), std::string::npos) << log;
  }

  // The clipboard: the point at height 0 moves, the one without fails.
  CPlainString clip("43.2141 27.9147 0\r\n43.2141 27.9147\r\n");
  ASSERT_EQ(view.TransformClipboardText(clip, 0, 0), 1);
  const std::vector<std::vector<std::string>> rows = kxtest::TabRows(std::string(clip.View()));
  ASSERT_GE(rows.size(), 2u);
  ASSERT_EQ(rows[0].size(), 3u);
  expectVarna(Number(rows[0][0]), Number(rows[0][1]), Number(rows[0][2]));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"-", "-"}));
}

}  // namespace

namespace {

// ---- map sheets of point text runs ----

// Text runs did not set the map sheet's point.
TEST_F(ViewFormatDriverTest, MapSheetsOfAGeographicTargetInDegrees) {
  // 42.55N 23.35E lies on the 1:5000 sheet K34059092: 1:1,000,000 K-34
  // (40-44N, 18-24E); row 5, column 11 of its 20' x 30' sheets gives 059
  // (42.333-42.667N, 23-23.5E); row 6, column 12 of that sheet's 1.25' x
  // 1.875' sheets gives 092. The written degrees are no radians for it.
  Sides(CS_ETRS89, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS, CS_BGS2005, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS);
  {
    WorkingSettings ws = view.Settings();
    ws.source.angleFormat = ws.target.angleFormat = AF_DDD;
    ws.decimals = 6;
    view.SetSettings(ws);
  }
  kxtest::WriteBytes(dir / "pts.txt", "S1 42.55 23.35 500\r\n");
  for (int swap : {0, 1}) {
    SCOPED_TRACE(swap);
    FileRowRecord row = Row(FF_ASCII, "pts.txt", "pts_tr.txt");
    row.WriteMapSheet = 1;
    row.OutputSwap = swap;
    ASSERT_EQ(view.TransformFileRow(&row), 1);
    const std::string out = Read("pts_tr.txt");
    EXPECT_TRUE(out.ends_with("\tK34059092\r\n")) << out;
  }
}

}  // namespace
