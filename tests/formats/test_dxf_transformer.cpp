#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/FakePointCallback.h"
#include "common/TestUtil.h"
#include "formats/DxfTransformer.h"
#include "formats/PointCallback.h"
#include "platform/NumberText.h"

namespace fs = std::filesystem;
using kxtest::FakePointParams;

namespace {

struct Group {
  int code;
  std::string value;
  bool operator==(const Group& o) const { return code == o.code && value == o.value; }
};

std::ostream& operator<<(std::ostream& os, const Group& g) { return os << g.code << " '" << g.value << "'"; }

// The groups of a DXF text, read here independently of the transformer:
// lines end with CR LF or LF, codes are trimmed numbers, values as they stand.
std::vector<Group> Groups(const std::string& bytes) {
  const std::vector<std::string> lines = kxtest::SplitLines(bytes);
  std::vector<Group> groups;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    groups.push_back({static_cast<int>(kx::TextToInt(lines[i])), lines[i + 1]});
  }
  return groups;
}

std::vector<Group> FileGroups(const fs::path& p) { return Groups(kxtest::ReadBytes(p)); }

std::string Fixture(const std::string& name) { return kxtest::DataPath("dxf/" + name).string(); }

// One run of the transformer with the fake callback, logging to its own file.
struct DxfRun {
  kxtest::TempDir dir;
  FakePointParams fake;
  DxfTransformer t;
  fs::path output = dir / "out.dxf";
  fs::path log = dir / "program.log";
  int result = -1;

  DxfRun() {
    t.SetPointCallback(kxtest::FakePointCallback, &fake);
    t.settings.logging = 1;
    t.settings.logFile = log;
  }
  int On(const std::string& input) {
    result = t.TransformDxfFile(CPlainString(input), CPlainString(output.string()), 0);
    return result;
  }
  int OnText(const std::string& text) {
    const fs::path in = dir / "in.dxf";
    kxtest::WriteBytes(in, text);
    return On(in.string());
  }
  std::vector<Group> Out() const { return FileGroups(output); }
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    const std::string bytes = kxtest::ReadBytes(log);
    std::size_t at = 0;
    while (at < bytes.size()) {
      std::size_t nl = bytes.find("\r\n", at);
      if (nl == std::string::npos) nl = bytes.size();
      lines.push_back(bytes.substr(at, nl - at));
      at = nl + 2;
    }
    return lines;
  }
  // The log without its first line ("Transform file ... in file ...") and
  // the empty line after it.
  std::vector<std::string> TraceLines() const {
    std::vector<std::string> lines = LogLines();
    EXPECT_GE(lines.size(), 2u);
    if (lines.size() >= 2) lines.erase(lines.begin(), lines.begin() + 2);
    return lines;
  }
};

// Groups "code value" from a compact list, CR LF, codes right-aligned.
std::string Dxf(const std::vector<Group>& groups) {
  std::string s;
  for (const Group& g : groups) {
    std::string code = std::to_string(g.code);
    if (g.code < 10)
      code = "  " + code;
    else if (g.code < 100)
      code = " " + code;
    s += code + "\r\n" + g.value + "\r\n";
  }
  return s;
}

using Changes = std::map<std::pair<int, std::string>, std::string>;

// The groups of a header variable's value (after its code-9 group).
std::vector<std::size_t> VariableGroups(const std::vector<Group>& in, const std::string& name) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i].code != 9 || in[i].value != name) continue;
    for (std::size_t k = i + 1; k < in.size() && in[k].code != 9 && in[k].code != 0; ++k) at.push_back(k);
  }
  return at;
}

// The output equals the input group for group, except that each group whose
// (code, input value) is listed has the listed value, unless its index is
// one to keep.
void ExpectChanged(const std::vector<Group>& in, const std::vector<Group>& out, const Changes& changes,
                   const std::vector<std::size_t>& keep = {}) {
  ASSERT_EQ(in.size(), out.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    auto it = changes.find({in[i].code, in[i].value});
    std::string want = it == changes.end() ? in[i].value : it->second;
    if (std::find(keep.begin(), keep.end(), i) != keep.end()) want = in[i].value;
    EXPECT_EQ(out[i], (Group{in[i].code, want})) << "group " << i << ", input " << in[i];
  }
}

// The shifts of the fake: X + 100.5, Y + 200.25, written with 3 decimals.
const Changes kR12Shifted = {
    {{10, "5000.0"}, "5100.500"},
    {{20, "6000.0"}, "6200.250"},  // $EXTMIN
    {{10, "5400.0"}, "5500.500"},
    {{20, "6300.0"}, "6500.250"},  // $EXTMAX ($LIMMAX is kept)
    {{12, "5200.0"}, "5300.500"},
    {{22, "6150.0"}, "6350.250"},  // the R12 VPORT entry
    {{10, "5010.0"}, "5110.500"},
    {{20, "6010.0"}, "6210.250"},  // LINE with Z
    {{11, "5020.0"}, "5120.500"},
    {{21, "6020.0"}, "6220.250"},
    {{10, "5030.0"}, "5130.500"},
    {{20, "6030.0"}, "6230.250"},  // LINE without Z
    {{11, "5040.0"}, "5140.500"},
    {{21, "6040.0"}, "6240.250"},
    {{10, "5050.0"}, "5150.500"},
    {{20, "6050.0"}, "6250.250"},  // POINT
    {{10, "5060.0"}, "5160.500"},
    {{20, "6060.0"}, "6260.250"},  // TEXT
    {{50, "15.0"}, "15.00000000000000"},
    {{10, "5070.0"}, "5170.500"},
    {{20, "6070.0"}, "6270.250"},  // INSERT
    {{50, "30.0"}, "30.00000000000000"},
    {{10, "5100.0"}, "5200.500"},
    {{20, "6100.0"}, "6300.250"},  // ARC without markers
    {{40, "10.0"}, "10.000"},
    {{50, "0.0"}, "0.0000000000000000"},
    {{51, "90.0"}, "90.0000000000000000"},
};

TEST(DxfTransformer, R12DrawingMovesEveryPointGroupAndCopiesTheRest) {
  DxfRun run;
  ASSERT_EQ(run.On(Fixture("r12.dxf")), 1);
  const std::vector<Group> in = FileGroups(Fixture("r12.dxf"));
  const std::vector<std::size_t> limits = VariableGroups(in, "$LIMMAX");
  ASSERT_EQ(limits.size(), 2u);
  ExpectChanged(in, run.Out(), kR12Shifted, limits);
  // The fixture's codes are right-aligned and its lines end with CR LF, so
  // the bytes are the input's with the values replaced.
  const std::string bytes = kxtest::ReadBytes(run.output);
  EXPECT_EQ(bytes.find("\n"), bytes.find("\r\n") + 1);
  EXPECT_EQ(bytes.find(" 10\r\n5100.500\r\n"), bytes.find(" 10\r\n5100.500"));
  // A point at X 0 and one with a negative Y stay, each with its own line;
  // so do $INSBASE (0, 0, 0) and the block's base point is not looked at.
  const std::vector<std::string> trace = run.TraceLines();
  ASSERT_EQ(trace.size(), 3u);
  EXPECT_EQ(trace[0], "Row 18:Coordinates are not positive, left unchanged");  // $INSBASE, ended by 9 $EXTMIN
  EXPECT_EQ(trace[1], "Row 156:Coordinates are not positive, left unchanged");
  EXPECT_EQ(trace[2], "Row 164:Coordinates are not positive, left unchanged");
}

TEST(DxfTransformer, R2000DrawingRebuildsArcsAndPolylinesAndMovesHatchesAndDimensions) {
  DxfRun run;
  run.fake.dh = 1.5;
  ASSERT_EQ(run.On(Fixture("r2000.dxf")), 1);
  const Changes changes = {
      // ARC: centre, its height, radius and angles rebuilt
      {{10, "5100.0"}, "5200.500"},
      {{20, "6100.0"}, "6300.250"},
      {{30, "7.5"}, "9.000"},
      {{40, "10.0"}, "10.000"},
      {{50, "30.0"}, "30.0000000000000000"},
      {{51, "120.0"}, "120.0000000000000000"},
      // LWPOLYLINE: elevation through the first vertex, every vertex
      {{38, "25.5"}, "27.000"},
      {{10, "5010.0"}, "5110.500"},
      {{20, "6010.0"}, "6210.250"},
      {{10, "5020.0"}, "5120.500"},
      {{20, "6015.0"}, "6215.250"},
      {{10, "5030.0"}, "5130.500"},
      {{20, "6030.0"}, "6230.250"},
      // CIRCLE (its Z "0.0" changes too: below)
      {{10, "5200.0"}, "5300.500"},
      {{20, "6200.0"}, "6400.250"},
      // ELLIPSE centre; the axis vector (20, 10) is refused as a point and stays
      {{10, "5250.0"}, "5350.500"},
      {{20, "6250.0"}, "6450.250"},
      // HATCH boundary; its elevation point (0, 0, 0) stays
      {{10, "5300.0"}, "5400.500"},
      {{20, "6300.0"}, "6500.250"},
      {{10, "5310.0"}, "5410.500"},
      {{10, "5305.0"}, "5405.500"},
      {{20, "6310.0"}, "6510.250"},
      // DIMENSION definition points, and the block *D1 that draws it
      {{10, "5420.0"}, "5520.500"},
      {{20, "6390.0"}, "6590.250"},
      {{11, "5400.0"}, "5500.500"},
      {{21, "6392.0"}, "6592.250"},
      {{13, "5380.0"}, "5480.500"},
      {{23, "6380.0"}, "6580.250"},
      {{14, "5420.0"}, "5520.500"},
      {{24, "6380.0"}, "6580.250"},
      {{10, "5380.0"}, "5480.500"},
      {{20, "6380.0"}, "6580.250"},
      {{11, "5420.0"}, "5520.500"},
      {{21, "6380.0"}, "6580.250"},
  };
  const std::vector<Group> in = FileGroups(Fixture("r2000.dxf"));
  const std::vector<Group> out = run.Out();
  ASSERT_EQ(in.size(), out.size());
  // Z groups of 0 are no heights and stay; the block's base point stays.
  for (std::size_t i = 0; i < in.size(); ++i) {
    std::string want = in[i].value;
    auto it = changes.find({in[i].code, in[i].value});
    if (it != changes.end()) want = it->second;
    EXPECT_EQ(out[i], (Group{in[i].code, want})) << "group " << i << ", input " << in[i];
  }
}

// Heights that did not change were written with new text.
TEST(DxfTransformer, HeightsThatDoNotChangeKeepTheirText) {
  // 3D lines and points keep their heights as written when the run does not
  // change heights, or changes them by less than a millimetre.
  for (double dh : {0.0, 0.0004}) {
    DxfRun run;
    run.fake.dh = dh;
    ASSERT_EQ(run.On(Fixture("r12.dxf")), 1);
    const std::vector<Group> in = FileGroups(Fixture("r12.dxf"));
    ExpectChanged(in, run.Out(), kR12Shifted, VariableGroups(in, "$LIMMAX"));
  }
  DxfRun run;
  run.fake.dh = 0.0011;
  ASSERT_EQ(run.OnText(Dxf({{0, "SECTION"},
                            {2, "ENTITIES"},
                            {0, "POINT"},
                            {10, "5050.0"},
                            {20, "6050.0"},
                            {30, "14.25"},
                            {0, "ENDSEC"},
                            {0, "EOF"}})),
            1);
  EXPECT_EQ(run.Out()[5], (Group{30, "14.251"}));
}

// Which groups of an entity, table entry, object or header variable move,
// which turn as vectors and whether group 50 turns.
struct ClassCase {
  const char* what;
  std::vector<Group> head;       // the groups before the probe (section opening, entity name)
  std::vector<int> moved;        // codes of the probe that are positions (X, Y and Z codes)
  std::vector<int> turned = {};  // X and Y codes of the probe that are vectors
  bool angle = false;            // group 50 turns
};

// Probe values: X 5000+k, Y 6000+k, Z 10.5+k for the codes 1k, 2k, 3k.
std::vector<Group> Probe() {
  std::vector<Group> g;
  for (int k = 0; k <= 7; ++k) {
    g.push_back({10 + k, std::to_string(5000 + k) + ".0"});
    g.push_back({20 + k, std::to_string(6000 + k) + ".0"});
    g.push_back({30 + k, std::to_string(10 + k) + ".5"});
  }
  g.push_back({50, "12.0"});
  return g;
}

std::vector<Group> Section(const char* name, std::vector<Group> rest) {
  std::vector<Group> g = {{0, "SECTION"}, {2, name}};
  g.insert(g.end(), rest.begin(), rest.end());
  return g;
}

std::vector<int> Range(int from, int to, std::vector<int> more = {}) {
  std::vector<int> r;
  for (int c = from; c <= to; ++c) r.push_back(c);
  r.insert(r.end(), more.begin(), more.end());
  return r;
}

std::vector<int> Concat(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> r;
  for (const auto& p : parts) r.insert(r.end(), p.begin(), p.end());
  return r;
}

bool Has(const std::vector<int>& v, int code) { return std::find(v.begin(), v.end(), code) != v.end(); }

constexpr double kPi = 3.14159265358979323846;

// DXF groups were all taken for positions, so directions and vectors moved like points.
TEST(DxfTransformer, ClassifiesPointGroupsBySectionTableEntityAndVariable) {
  // The fake turns by 30 degrees before its shift, and the run turns by the
  // same 30 degrees (given): positions move, vectors and angles turn.
  auto ent = [](const char* name) { return Section("ENTITIES", {{0, name}, {8, "0"}}); };
  auto paper = [](const char* name) { return Section("ENTITIES", {{0, name}, {8, "0"}, {67, "1"}}); };
  const std::vector<ClassCase> cases = {
      {"3DFACE", ent("3DFACE"), Concat({Range(10, 13), Range(20, 23), Range(30, 33)})},
      {"SOLID", ent("SOLID"), Concat({Range(10, 13), Range(20, 23), Range(30, 33)})},
      {"TRACE", ent("TRACE"), Concat({Range(10, 13), Range(20, 23), Range(30, 33)})},
      {"SPLINE", ent("SPLINE"), {10, 11, 20, 21, 30, 31}, {12, 13, 22, 23}},
      {"WIPEOUT", ent("WIPEOUT"), {10, 20, 30}, {11, 12, 21, 22}},
      {"IMAGE", ent("IMAGE"), {10, 20, 30}, {11, 12, 21, 22}},
      {"LINE", ent("LINE"), {10, 11, 20, 21, 30, 31}},
      {"ELLIPSE", ent("ELLIPSE"), {10, 20, 30}, {11, 21}},
      {"HATCH", ent("HATCH"), {10, 11, 20, 21, 30, 31}},
      {"ATTRIB", ent("ATTRIB"), {10, 11, 20, 21, 30, 31}, {}, true},
      {"ATTDEF", ent("ATTDEF"), {10, 11, 20, 21, 30, 31}, {}, true},
      {"XLINE", ent("XLINE"), {10, 20, 30}, {11, 21}},
      {"RAY", ent("RAY"), {10, 20, 30}, {11, 21}},
      {"TOLERANCE", ent("TOLERANCE"), {10, 20, 30}, {11, 21}},
      {"ACAD_TABLE", ent("ACAD_TABLE"), {10, 20, 30}, {11, 21}},
      {"TEXT", ent("TEXT"), {10, 11, 20, 21, 30, 31}, {}, true},
      {"INSERT", ent("INSERT"), {10, 20, 30}, {}, true},
      {"SHAPE", ent("SHAPE"), {10, 20, 30}, {}, true},
      {"CIRCLE", ent("CIRCLE"), {10, 20, 30}},
      {"MTEXT", ent("MTEXT"), {10, 20, 30}, {11, 21}, true},
      {"VERTEX", ent("VERTEX"), {10, 20, 30}, {}, true},
      {"MPOLYGON", ent("MPOLYGON"), {10, 20, 30}},
      {"MESH", ent("MESH"), {10, 20, 30}},
      {"LIGHT", ent("LIGHT"), {10, 11, 20, 21, 30, 31}},
      // 12 is the offset of a clone's drawing: a vector, its Z copied.
      {"DIMENSION",
       ent("DIMENSION"),
       {10, 11, 13, 14, 15, 16, 20, 21, 23, 24, 25, 26, 30, 31, 33, 34, 35, 36},
       {12, 22},
       true},
      {"ARC_DIMENSION",
       ent("ARC_DIMENSION"),
       {10, 11, 13, 14, 15, 16, 17, 20, 21, 23, 24, 25, 26, 27, 30, 31, 33, 34, 35, 36, 37},
       {12, 22}},
      {"LARGE_RADIAL_DIMENSION",
       ent("LARGE_RADIAL_DIMENSION"),
       {10, 11, 13, 14, 15, 20, 21, 23, 24, 25, 30, 31, 33, 34, 35},
       {12, 22}},
      {"MLINE", ent("MLINE"), {10, 11, 20, 21, 30, 31}, {12, 13, 22, 23}},
      // The probe's view looks along (5006, 6006, 16.5) at (5007, 6007): its
      // centre (12) is in display coordinates, relative to the target.
      {"VIEWPORT", ent("VIEWPORT"), {17, 27, 37}, {16, 26}},
      {"paper-space VIEWPORT", paper("VIEWPORT"), {17, 27, 37}, {16, 26}},
      {"paper-space LINE", paper("LINE"), {}},
      {"paper-space TEXT", paper("TEXT"), {}},
      {"lower-case insert", ent("insert"), {10, 20, 30}, {}, true},
      {"3DSOLID", ent("3DSOLID"), {}},
      {"SEQEND", ent("SEQEND"), {}},
      {"TABLES VPORT",
       Section("TABLES", {{0, "TABLE"}, {2, "VPORT"}, {0, "VPORT"}, {2, "*ACTIVE"}}),
       {17, 27, 37},
       {16, 26}},
      {"TABLES VIEW", Section("TABLES", {{0, "TABLE"}, {2, "VIEW"}, {0, "VIEW"}, {2, "V1"}}), {12, 22, 32}, {11, 21}},
      {"TABLES UCS",
       Section("TABLES", {{0, "TABLE"}, {2, "UCS"}, {0, "UCS"}, {2, "U1"}}),
       {10, 20, 30},
       {11, 12, 21, 22}},
      {"TABLES LAYER", Section("TABLES", {{0, "TABLE"}, {2, "LAYER"}, {0, "LAYER"}, {2, "L1"}}), {}},
      {"OBJECTS DIMASSOC", Section("OBJECTS", {{0, "DIMASSOC"}}), {10, 20, 30}},
      {"OBJECTS SPATIAL_FILTER", Section("OBJECTS", {{0, "SPATIAL_FILTER"}}), {10, 20, 30}},
      {"OBJECTS GEODATA", Section("OBJECTS", {{0, "GEODATA"}, {90, "2"}}), {10, 13, 20, 23, 30}, {12, 22}},
      {"OBJECTS GEODATA version 1", Section("OBJECTS", {{0, "GEODATA"}, {90, "1"}}), {10, 12, 20, 22, 30}},
      {"OBJECTS LAYOUT", Section("OBJECTS", {{0, "LAYOUT"}}), {}},
      {"OBJECTS DICTIONARY", Section("OBJECTS", {{0, "DICTIONARY"}}), {}},
      {"HEADER $EXTMAX", Section("HEADER", {{9, "$EXTMAX"}}), {10, 20, 30}},
      {"HEADER $SNAPBASE", Section("HEADER", {{9, "$SNAPBASE"}}), {10, 20, 30}},
      {"HEADER $VIEWDIR", Section("HEADER", {{9, "$VIEWDIR"}}), {}, {10, 20}},
      {"HEADER $LIMMAX", Section("HEADER", {{9, "$LIMMAX"}}), {}},
      {"HEADER $GRIDUNIT", Section("HEADER", {{9, "$GRIDUNIT"}}), {}},
      {"HEADER $PUCSORG", Section("HEADER", {{9, "$PUCSORG"}}), {}},
      {"BLOCKS LINE", Section("BLOCKS", {{0, "BLOCK"}, {2, "B"}, {0, "LINE"}}), {}},
      {"CLASSES", Section("CLASSES", {{0, "CLASS"}}), {}},
      {"THUMBNAILIMAGE", Section("THUMBNAILIMAGE", {{90, "1"}}), {}},
      {"unknown section", Section("ACDSDATA", {{0, "LINE"}}), {}},
  };
  const double a = 30 * kPi / 180;
  for (const ClassCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Group> in = c.head;
    const std::vector<Group> probe = Probe();
    in.insert(in.end(), probe.begin(), probe.end());
    in.push_back({0, "ENDSEC"});
    in.push_back({0, "EOF"});
    DxfRun run;
    run.fake.dh = 1.0;
    run.fake.rotationDegrees = 30;
    run.t.settings.rotation = 30;
    ASSERT_EQ(run.OnText(Dxf(in)), 1);
    const std::vector<Group> out = run.Out();
    ASSERT_EQ(out.size(), in.size());
    for (std::size_t i = c.head.size(); i < in.size() - 2; ++i) {
      const int code = in[i].code;
      SCOPED_TRACE(code);
      ASSERT_EQ(out[i].code, code);
      const int k = code % 10;
      const double x = 5000 + k, y = 6000 + k;
      if (code == 50) {
        EXPECT_EQ(out[i].value, c.angle ? "42.00000000000000" : "12.0");
      } else if (Has(c.moved, code) && code < 30) {
        const double want =
            code < 20 ? x * std::cos(a) - y * std::sin(a) + 100.5 : x * std::sin(a) + y * std::cos(a) + 200.25;
        EXPECT_NEAR(kx::TextToDouble(out[i].value), want, 0.0006) << out[i].value;
      } else if (Has(c.moved, code)) {
        EXPECT_EQ(out[i].value, kx::FixedText(11.5 + k, 3));
      } else if (Has(c.turned, code)) {
        const double want = code < 20 ? x * std::cos(a) - y * std::sin(a) : x * std::sin(a) + y * std::cos(a);
        EXPECT_NEAR(kx::TextToDouble(out[i].value), want, 1e-8) << out[i].value;
      } else {
        EXPECT_EQ(out[i].value, in[i].value);
      }
    }
  }
}

// One group of an entity-kind drawing and what the run does to it:
// 'k' kept, 'p' a position coordinate, 'v' a direction component, 'l' a
// length component, 's' a length, 'a' an angle in degrees, 'r' one in
// radians, 'c' the angle of a clockwise hatch edge, '+' a group the run adds
// (output only).
struct Expect {
  int code;
  std::string value;
  char what = 'k';
};

struct KindCase {
  const char* what;
  std::vector<Expect> groups;  // after a first POINT, which fixes the turn and scale
};

// Directions, angles and vectors of many DXF entities were moved as points or not turned.
TEST(DxfTransformer, EntityKindsMoveTurnAndCopyTheirGroups) {
  // The fake turns by 30 degrees and scales by 1.001 about the origin, then
  // shifts; the run turns by 30 degrees (given) and takes its scale from the
  // first point.
  const double a = 30 * kPi / 180, scale = 1.001;
  const std::string turn = "30.00000000000000";
  const std::vector<KindCase> cases = {
      {"ELLIPSE: centre moves, major axis turns and scales, parameters stay",
       {{0, "ELLIPSE"},
        {100, "AcDbEntity"},
        {8, "0"},
        {100, "AcDbEllipse"},
        {10, "5100.0", 'p'},
        {20, "6100.0", 'p'},
        {30, "0.0"},
        {11, "20.0", 'l'},
        {21, "10.0", 'l'},
        {31, "0.0"},
        {40, "0.5"},
        {41, "0.0"},
        {42, "3.14"}}},
      {"SPLINE: control and fit points move, tangents turn",
       {{0, "SPLINE"},
        {8, "0"},
        {12, "1.0", 'v'},
        {22, "0.0", 'v'},
        {32, "0.0"},
        {13, "0.0", 'v'},
        {23, "1.0", 'v'},
        {33, "0.0"},
        {10, "5000.0", 'p'},
        {20, "6000.0", 'p'},
        {30, "0.0"},
        {11, "5010.0", 'p'},
        {21, "6010.0", 'p'},
        {31, "0.0"}}},
      {"XLINE and RAY: base point moves, direction turns",
       {{0, "XLINE"},
        {8, "0"},
        {10, "5000.0", 'p'},
        {20, "6000.0", 'p'},
        {30, "0.0"},
        {11, "0.7071", 'v'},
        {21, "0.7071", 'v'},
        {31, "0.0"},
        {0, "RAY"},
        {8, "0"},
        {10, "5000.0", 'p'},
        {20, "6000.0", 'p'},
        {11, "1.0", 'v'},
        {21, "0.0", 'v'}}},
      {"IMAGE and WIPEOUT: pixel vectors turn and scale, sizes and clip stay",
       {{0, "IMAGE"},
        {8, "0"},
        {10, "5000.0", 'p'},
        {20, "6000.0", 'p'},
        {30, "0.0"},
        {11, "0.01", 'l'},
        {21, "0.0", 'l'},
        {31, "0.0"},
        {12, "0.0", 'l'},
        {22, "0.01", 'l'},
        {32, "0.0"},
        {13, "640.0"},
        {23, "480.0"},
        {0, "WIPEOUT"},
        {8, "0"},
        {10, "5000.0", 'p'},
        {20, "6000.0", 'p'},
        {11, "2.0", 'l'},
        {21, "0.0", 'l'},
        {12, "0.0", 'l'},
        {22, "2.0", 'l'},
        {13, "1.0"},
        {23, "1.0"},
        {14, "-0.5"},
        {24, "-0.5"}}},
      {"MLINE: start and vertices move, segment and miter directions turn",
       {{0, "MLINE"},
        {8, "0"},
        {40, "1.0"},
        {10, "5000.0", 'p'},
        {20, "6000.0", 'p'},
        {30, "0.0"},
        {11, "5000.0", 'p'},
        {21, "6000.0", 'p'},
        {31, "0.0"},
        {12, "1.0", 'v'},
        {22, "0.0", 'v'},
        {32, "0.0"},
        {13, "0.0", 'v'},
        {23, "1.0", 'v'},
        {33, "0.0"},
        {41, "0.0"}}},
      {"MTEXT with a direction: it turns, no angle is added",
       {{0, "MTEXT"},
        {8, "0"},
        {10, "5000.0", 'p'},
        {20, "6000.0", 'p'},
        {30, "0.0"},
        {40, "2.5"},
        {1, "A"},
        {11, "1.0", 'v'},
        {21, "0.0", 'v'},
        {31, "0.0"}}},
      {"MTEXT with an angle: it turns",
       {{0, "MTEXT"}, {8, "0"}, {10, "5000.0", 'p'}, {20, "6000.0", 'p'}, {40, "2.5"}, {1, "A"}, {50, "10.0", 'a'}}},
      {"MTEXT at the default angle: the angle is added after its position",
       {{0, "MTEXT"},
        {8, "0"},
        {10, "5000.0", 'p'},
        {20, "6000.0", 'p'},
        {30, "0.0"},
        {50, turn, '+'},
        {40, "2.5"},
        {1, "A"}}},
      {"MTEXT with an embedded object: there 10 is the direction and 11 the position",
       {{0, "MTEXT"},
        {8, "0"},
        {10, "5000.0", 'p'},
        {20, "6000.0", 'p'},
        {11, "1.0", 'v'},
        {21, "0.0", 'v'},
        {101, "Embedded Object"},
        {70, "1"},
        {10, "1.0", 'v'},
        {20, "0.0", 'v'},
        {11, "5000.0", 'p'},
        {21, "6000.0", 'p'},
        {40, "10.0"}}},
      {"paper-space MTEXT is copied and gets no angle",
       {{0, "MTEXT"},
        {67, "1"},
        {8, "0"},
        {10, "200.0"},
        {20, "100.0"},
        {40, "2.5"},
        {1, "A"},
        {11, "1.0"},
        {21, "0.0"}}},
      {"TEXT at the default angle, INSERT and its ATTRIB without one",
       {{0, "TEXT"},
        {8, "0"},
        {10, "5000.0", 'p'},
        {20, "6000.0", 'p'},
        {30, "0.0"},
        {50, turn, '+'},
        {40, "2.5"},
        {1, "A"},
        {11, "5010.0", 'p'},
        {21, "6000.0", 'p'},
        {31, "0.0"},
        {0, "INSERT"},
        {8, "0"},
        {66, "1"},
        {2, "B"},
        {10, "5000.0", 'p'},
        {20, "6000.0", 'p'},
        {50, "15.0", 'a'},
        {0, "ATTRIB"},
        {8, "0"},
        {10, "5001.0", 'p'},
        {20, "6001.0", 'p'},
        {30, "0.0"},
        {50, turn, '+'},
        {40, "2.5"},
        {1, "V"},
        {2, "TAG"},
        {70, "0"},
        {0, "SEQEND"},
        {8, "0"}}},
      {"ATTRIB with an embedded object: there 10 is the position and 11 the direction",
       {{0, "ATTRIB"},
        {8, "0"},
        {10, "5001.0", 'p'},
        {20, "6001.0", 'p'},
        {50, "5.0", 'a'},
        {1, "V"},
        {2, "TAG"},
        {101, "Embedded Object"},
        {10, "5001.0", 'p'},
        {20, "6001.0", 'p'},
        {11, "1.0", 'v'},
        {21, "0.0", 'v'}}},
      {"DIMENSION: definition points move, its angle turns, relative angles stay",
       {{0, "DIMENSION"},
        {8, "0"},
        {10, "5000.0", 'p'},
        {20, "6000.0", 'p'},
        {11, "5005.0", 'p'},
        {21, "6005.0", 'p'},
        {70, "32"},
        {53, "5.0"},
        {51, "0.0"},
        {13, "5001.0", 'p'},
        {23, "6001.0", 'p'},
        {14, "5002.0", 'p'},
        {24, "6002.0", 'p'},
        {50, "45.0", 'a'},
        {52, "10.0"}}},
      {"ARC_DIMENSION and LARGE_RADIAL_DIMENSION: every point moves",
       {{0, "ARC_DIMENSION"},
        {8, "0"},
        {10, "5000.0", 'p'},
        {20, "6000.0", 'p'},
        {13, "5001.0", 'p'},
        {23, "6001.0", 'p'},
        {15, "5003.0", 'p'},
        {25, "6003.0", 'p'},
        {40, "0.5"},
        {41, "1.5"},
        {16, "5004.0", 'p'},
        {26, "6004.0", 'p'},
        {17, "5005.0", 'p'},
        {27, "6005.0", 'p'},
        {0, "LARGE_RADIAL_DIMENSION"},
        {8, "0"},
        {10, "5000.0", 'p'},
        {20, "6000.0", 'p'},
        {13, "5001.0", 'p'},
        {23, "6001.0", 'p'},
        {14, "5002.0", 'p'},
        {24, "6002.0", 'p'},
        {15, "5003.0", 'p'},
        {25, "6003.0", 'p'}}},
      {"MESH: vertices move",
       {{0, "MESH"},
        {8, "0"},
        {100, "AcDbSubDMesh"},
        {71, "2"},
        {92, "2"},
        {10, "5000.0", 'p'},
        {20, "6000.0", 'p'},
        {30, "1.0"},
        {10, "5001.0", 'p'},
        {20, "6001.0", 'p'},
        {30, "2.0"}}},
      {"LEADER: vertices move, the horizontal direction turns, offsets turn and scale",
       {{0, "LEADER"},
        {8, "0"},
        {76, "2"},
        {10, "5000.0", 'p'},
        {20, "6000.0", 'p'},
        {10, "5001.0", 'p'},
        {20, "6001.0", 'p'},
        {211, "1.0", 'v'},
        {221, "0.0", 'v'},
        {231, "0.0"},
        {212, "1.0", 'l'},
        {222, "2.0", 'l'},
        {232, "0.0"},
        {213, "0.5", 'l'},
        {223, "0.0", 'l'},
        {233, "0.0"}}},
      {"MULTILEADER: context, leader and leader-line points move, directions and rotations turn",
       {{0, "MULTILEADER"},
        {8, "0"},
        {300, "CONTEXT_DATA{"},
        {40, "1.0"},
        {10, "5000.0", 'p'},
        {20, "6000.0", 'p'},
        {30, "0.0"},
        {41, "2.5"},
        {290, "1"},
        {304, "text"},
        {11, "0.0"},
        {21, "0.0"},
        {31, "1.0"},
        {12, "5002.0", 'p'},
        {22, "6002.0", 'p'},
        {32, "0.0"},
        {13, "1.0", 'v'},
        {23, "0.0", 'v'},
        {33, "0.0"},
        {42, "0.1", 'r'},
        {110, "5000.0", 'p'},
        {120, "6000.0", 'p'},
        {130, "0.0"},
        {111, "1.0", 'v'},
        {121, "0.0", 'v'},
        {131, "0.0"},
        {112, "0.0", 'v'},
        {122, "1.0", 'v'},
        {132, "0.0"},
        {302, "LEADER{"},
        {290, "1"},
        {10, "5001.0", 'p'},
        {20, "6001.0", 'p'},
        {30, "0.0"},
        {11, "1.0", 'v'},
        {21, "0.0", 'v'},
        {31, "0.0"},
        {40, "8.0"},
        {304, "LEADER_LINE{"},
        {10, "5003.0", 'p'},
        {20, "6003.0", 'p'},
        {30, "0.0"},
        {91, "0"},
        {305, "}"},
        {303, "}"},
        {301, "}"},
        {10, "1.0"},
        {20, "1.0"},
        {30, "1.0"},
        {43, "0.0"}}},
      {"HATCH: boundary and seed points move, arc edges turn (against the turn when clockwise) and their radii "
       "scale, the elliptic edge's axis turns and scales, spline tangents turn, the pattern stays",
       {{0, "HATCH"},        {8, "0"},
        {10, "0.0"},         {20, "0.0"},
        {30, "0.0"},         {2, "SOLID"},
        {70, "1"},           {71, "0"},
        {91, "2"},           {92, "2"},
        {72, "1"},           {73, "1"},
        {93, "2"},           {10, "5000.0", 'p'},
        {20, "6000.0", 'p'}, {42, "0.5"},
        {10, "5010.0", 'p'}, {20, "6000.0", 'p'},
        {42, "0.0"},         {97, "0"},
        {92, "1"},           {93, "4"},
        {72, "1"},           {10, "5000.0", 'p'},
        {20, "6000.0", 'p'}, {11, "5010.0", 'p'},
        {21, "6000.0", 'p'}, {72, "2"},
        {10, "5005.0", 'p'}, {20, "6000.0", 'p'},
        {40, "5.0", 's'},    {50, "0.0", 'a'},
        {51, "180.0", 'a'},  {73, "1"},
        {72, "2"},           {10, "5005.0", 'p'},
        {20, "6000.0", 'p'}, {40, "5.0", 's'},
        {50, "180.0", 'c'},  {51, "360.0", 'c'},
        {73, "0"},           {72, "3"},
        {10, "5005.0", 'p'}, {20, "6000.0", 'p'},
        {11, "5.0", 'l'},    {21, "0.0", 'l'},
        {40, "0.5"},         {50, "0.0"},
        {51, "90.0"},        {73, "1"},
        {72, "4"},           {94, "3"},
        {73, "0"},           {74, "0"},
        {95, "0"},           {96, "0"},
        {97, "2"},           {11, "5000.0", 'p'},
        {21, "6000.0", 'p'}, {11, "5001.0", 'p'},
        {21, "6001.0", 'p'}, {12, "1.0", 'v'},
        {22, "0.0", 'v'},    {13, "0.0", 'v'},
        {23, "1.0", 'v'},    {97, "0"},
        {75, "1"},           {76, "1"},
        {52, "45.0"},        {41, "1.0"},
        {77, "0"},           {78, "1"},
        {53, "45.0"},        {43, "0.0"},
        {44, "0.0"},         {45, "-0.7"},
        {46, "0.7"},         {79, "0"},
        {98, "1"},           {10, "5002.0", 'p'},
        {20, "6002.0", 'p'}}},
      {"paper-space VIEWPORT: its paper centre stays, the centre of its plan view of model space moves",
       {{0, "VIEWPORT"},
        {67, "1"},
        {8, "0"},
        {10, "150.0"},
        {20, "100.0"},
        {30, "0.0"},
        {40, "200.0"},
        {41, "150.0"},
        {68, "2"},
        {69, "2"},
        {12, "5000.0", 'p'},
        {22, "6000.0", 'p'},
        {16, "0.0"},
        {26, "0.0"},
        {36, "1.0"},
        {17, "0.0"},
        {27, "0.0"},
        {37, "0.0"},
        {51, "0.0"}}},
      {"VIEWPORT looking at a target from the side: its centre stays with the target, which moves; its direction "
       "turns",
       {{0, "VIEWPORT"},
        {67, "1"},
        {8, "0"},
        {10, "150.0"},
        {20, "100.0"},
        {12, "10.0"},
        {22, "5.0"},
        {16, "0.5", 'v'},
        {26, "0.0", 'v'},
        {36, "1.0"},
        {17, "5000.0", 'p'},
        {27, "6000.0", 'p'},
        {37, "0.0"},
        {51, "0.0"}}},
      {"TOLERANCE and ACAD_TABLE: insertion points move, directions turn",
       {{0, "TOLERANCE"},
        {8, "0"},
        {10, "5000.0", 'p'},
        {20, "6000.0", 'p'},
        {11, "1.0", 'v'},
        {21, "0.0", 'v'},
        {0, "ACAD_TABLE"},
        {8, "0"},
        {10, "5000.0", 'p'},
        {20, "6000.0", 'p'},
        {11, "0.0", 'v'},
        {21, "1.0", 'v'}}},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Group> in = {{0, "SECTION"}, {2, "ENTITIES"}, {0, "POINT"}, {8, "0"}, {10, "5000.0"}, {20, "6000.0"}};
    const std::size_t head = in.size();
    for (const Expect& e : c.groups) {
      if (e.what != '+') in.push_back({e.code, e.value});
    }
    in.push_back({0, "ENDSEC"});
    in.push_back({0, "EOF"});
    DxfRun run;
    run.fake.rotationDegrees = 30;
    run.fake.scale = scale;
    run.t.settings.rotation = 30;
    ASSERT_EQ(run.OnText(Dxf(in)), 1);
    const std::vector<Group> out = run.Out();
    ASSERT_EQ(out.size(), head + c.groups.size() + 2);
    EXPECT_NEAR(run.t.Result().scale, scale, 1e-9);
    for (std::size_t i = 0; i < c.groups.size(); ++i) {
      const Expect& e = c.groups[i];
      const Group& got = out[head + i];
      SCOPED_TRACE("group " + std::to_string(i) + ", " + std::to_string(e.code) + " " + e.value);
      ASSERT_EQ(got.code, e.code);
      const bool isX = (e.code % 100) / 10 == 1;
      // The other component of a pair: the nearest group of the partner code.
      auto partner = [&]() {
        const int want = isX ? e.code + 10 : e.code - 10;
        for (std::size_t d = 1; d < c.groups.size(); ++d) {
          if (isX && i + d < c.groups.size() && c.groups[i + d].code == want)
            return kx::TextToDouble(c.groups[i + d].value);
          if (!isX && i >= d && c.groups[i - d].code == want) return kx::TextToDouble(c.groups[i - d].value);
        }
        ADD_FAILURE() << "no partner";
        return 0.0;
      };
      const double v = kx::TextToDouble(e.value);
      const bool pair = e.what == 'p' || e.what == 'v' || e.what == 'l';
      const double other = pair ? partner() : 0.0;
      const double x = isX ? v : other, y = isX ? other : v;
      const double rx = x * std::cos(a) - y * std::sin(a), ry = x * std::sin(a) + y * std::cos(a);
      switch (e.what) {
        case 'p':
          EXPECT_NEAR(kx::TextToDouble(got.value), isX ? scale * rx + 100.5 : scale * ry + 200.25, 6e-4);
          break;
        case 'v':
          EXPECT_NEAR(kx::TextToDouble(got.value), isX ? rx : ry, 1e-11);
          break;
        case 'l':
          EXPECT_NEAR(kx::TextToDouble(got.value), scale * (isX ? rx : ry), 1e-9);
          break;
        case 's':
          EXPECT_NEAR(kx::TextToDouble(got.value), scale * v, 1e-9);
          break;
        case 'a':
          EXPECT_NEAR(kx::TextToDouble(got.value), v + 30, 1e-12);
          break;
        case 'c':
          EXPECT_NEAR(kx::TextToDouble(got.value), v - 30, 1e-12);
          break;
        case 'r':
          EXPECT_NEAR(kx::TextToDouble(got.value), v + a, 1e-12);
          break;
        default:
          EXPECT_EQ(got.value, e.value);
      }
    }
  }
}

// A conformal map whose scale and turn change from place to place, as a
// change of projection's do: w = z + c (z - z0)^2 with z = x + i y. Its scale
// at z is |1 + 2 c (z - z0)|, 1 at z0.
struct Bend {
  double c = 1e-8, x0 = 5000, y0 = 6000;
  double Scale(double x, double y) const { return std::hypot(1 + 2 * c * (x - x0), 2 * c * (y - y0)); }
};
int BendCallback(double* x, double* y, double*, void* data) {
  const auto* b = static_cast<const Bend*>(data);
  const double dx = *x - b->x0, dy = *y - b->y0;
  *x += b->c * (dx * dx - dy * dy);
  *y += b->c * 2 * dx * dy;
  return 0;
}

// Fault: a CIRCLE's radius, a full-turn ARC's, the radii of hatch arc edges
// kept their size, and ELLIPSE axes scaled by the drawing's scale at its
// first point, so a 500 m circle far from it was centimetres off all round;
// extended data stayed where it was. A length scales at its entity's own
// place; extended data's world position (1011) moves, its displacement
// (1012) turns and scales, its direction (1013) turns, its distance (1041)
// scales; a plain point (1010), a real (1040) and a scale factor (1042) stay.
TEST(DxfTransformer, LengthsScaleAtTheirEntitysPlaceAndExtendedDataMoves) {
  const Bend bend;
  const double a = 30 * kPi / 180;
  struct Want {
    int code;
    std::string value;
    double want = NAN;  // NAN: as read
  };
  auto turned = [a](double x, double y, double k, bool isX) {
    return k * (isX ? x * std::cos(a) - y * std::sin(a) : x * std::sin(a) + y * std::cos(a));
  };
  const double k1 = bend.Scale(15000, 6000), k2 = bend.Scale(25000, 6000);
  ASSERT_GT(k1 - 1, 1e-4);  // 500 m: 10 cm
  const std::vector<Want> groups = {{0, "SECTION"},
                                    {2, "ENTITIES"},
                                    // The drawing's first point: the turn is given (30 degrees), the scale 1.
                                    {0, "POINT"},
                                    {10, "5000.0", 5000.0},
                                    {20, "6000.0", 6000.0},
                                    {0, "CIRCLE"},
                                    {5, "C1"},
                                    {10, "15000.0", 15001.0},
                                    {20, "6000.0", 6000.0},
                                    {40, "500.0", 500 * k1},
                                    {1001, "SURVEY"},
                                    {1010, "15000.0"},
                                    {1020, "6000.0"},
                                    {1012, "3.0", turned(3, 4, k1, true)},
                                    {1022, "4.0", turned(3, 4, k1, false)},
                                    {1032, "0.0"},
                                    {1013, "0.6", turned(0.6, 0.8, 1, true)},
                                    {1023, "0.8", turned(0.6, 0.8, 1, false)},
                                    {1033, "0.0"},
                                    {1040, "2.0"},
                                    {1041, "2.0", 2 * k1},
                                    {1042, "2.0"},
                                    {1011, "15000.0", 15000.99},
                                    {1021, "7000.0", 7000.2},
                                    {1031, "0.0"},
                                    // Mirrored: its extended data is in the world all the same.
                                    {0, "CIRCLE"},
                                    {5, "C2"},
                                    {10, "-15000.0", -15001.0},
                                    {20, "6000.0", 6000.0},
                                    {40, "500.0", 500 * k1},
                                    {210, "0.0"},
                                    {220, "0.0"},
                                    {230, "-1.0"},
                                    {1001, "SURVEY"},
                                    {1013, "0.6", turned(0.6, 0.8, 1, true)},
                                    {1023, "0.8", turned(0.6, 0.8, 1, false)},
                                    {1011, "15000.0", 15000.99},
                                    {1021, "7000.0", 7000.2},
                                    {1011, "0.0"},  // unset: neither moved nor counted
                                    {1021, "0.0"},
                                    {0, "CIRCLE"},
                                    {67, "1"},
                                    {10, "15000.0"},
                                    {20, "6000.0"},
                                    {40, "500.0"},
                                    {1001, "SURVEY"},
                                    {1041, "2.0"},
                                    {0, "ARC"},
                                    {5, "A1"},
                                    {100, "AcDbEntity"},
                                    {100, "AcDbCircle"},
                                    {10, "25000.0", 25004.0},
                                    {20, "6000.0", 6000.0},
                                    {40, "300.0", 300 * k2},
                                    {100, "AcDbArc"},
                                    {50, "0.0"},
                                    {51, "360.0"},
                                    {1001, "SURVEY"},
                                    {1041, "2.0", 2 * k2},
                                    {0, "ELLIPSE"},
                                    {100, "AcDbEntity"},
                                    {100, "AcDbEllipse"},
                                    {10, "15000.0", 15001.0},
                                    {20, "6000.0", 6000.0},
                                    {11, "500.0", turned(500, 0, k1, true)},
                                    {21, "0.0", turned(500, 0, k1, false)},
                                    {31, "0.0"},
                                    {40, "0.5"},
                                    {0, "HATCH"},
                                    {10, "0.0"},
                                    {20, "0.0"},
                                    {30, "0.0"},
                                    {70, "0"},
                                    {91, "1"},
                                    {92, "1"},
                                    {93, "2"},
                                    {72, "2"},
                                    {10, "15000.0", 15001.0},
                                    {20, "6000.0", 6000.0},
                                    {40, "40.0", 40 * k1},
                                    {50, "0.0", 30.0},
                                    {51, "180.0", 210.0},
                                    {73, "1"},
                                    {72, "3"},
                                    {10, "25000.0", 25004.0},
                                    {20, "6000.0", 6000.0},
                                    {11, "0.0", turned(0, 50, k2, true)},
                                    {21, "50.0", turned(0, 50, k2, false)},
                                    {40, "0.5"},
                                    {50, "0.0"},
                                    {51, "3.14"},
                                    {73, "1"},
                                    {97, "0"},
                                    {75, "1"},
                                    {0, "ENDSEC"},
                                    {0, "EOF"}};
  std::vector<Group> in;
  for (const Want& w : groups) in.push_back({w.code, w.value});
  kxtest::TempDir dir;
  DxfTransformer t;
  Bend data = bend;
  t.SetPointCallback(BendCallback, &data);
  t.settings.rotation = 30;
  kxtest::WriteBytes(dir / "in.dxf", Dxf(in));
  ASSERT_EQ(t.TransformDxfFile(dir / "in.dxf", dir / "out.dxf"), 1);
  const std::vector<Group> out = FileGroups(dir / "out.dxf");
  ASSERT_EQ(out.size(), groups.size());
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const Want& w = groups[i];
    SCOPED_TRACE("group " + std::to_string(i) + ", " + std::to_string(w.code) + " " + w.value);
    ASSERT_EQ(out[i].code, w.code);
    if (std::isnan(w.want))
      EXPECT_EQ(out[i].value, w.value);
    else
      EXPECT_NEAR(kx::TextToDouble(out[i].value), w.want, 1e-6);
  }
  EXPECT_EQ(t.Result().pointsFailed, 0);
}

// Paper space, limits and unset extents were transformed or logged as failures instead of copied.
TEST(DxfTransformer, PaperSpaceLimitsAndUnsetExtentsAreCopiedSilently) {
  // Limits and the grid are copied; extents of +-1e20 are copied without a
  // word, and the turn then comes from the first point. Paper-space hatches,
  // arcs and polylines are copied.
  const std::vector<Group> in = {{0, "SECTION"},
                                 {2, "HEADER"},
                                 {9, "$EXTMIN"},
                                 {10, "1e+20"},
                                 {20, "1e+20"},
                                 {30, "1e+20"},
                                 {9, "$EXTMAX"},
                                 {10, "-1e+20"},
                                 {20, "-1e+20"},
                                 {30, "-1e+20"},
                                 {9, "$LIMMIN"},
                                 {10, "5000.0"},
                                 {20, "6000.0"},
                                 {9, "$LIMMAX"},
                                 {10, "5420.0"},
                                 {20, "6297.0"},
                                 {9, "$GRIDUNIT"},
                                 {10, "5010.0"},
                                 {20, "6010.0"},
                                 {9, "$PLIMMAX"},
                                 {10, "5420.0"},
                                 {20, "6297.0"},
                                 {0, "ENDSEC"},
                                 {0, "SECTION"},
                                 {2, "ENTITIES"},
                                 {0, "HATCH"},
                                 {8, "0"},
                                 {67, "1"},
                                 {10, "0.0"},
                                 {20, "0.0"},
                                 {91, "1"},
                                 {92, "2"},
                                 {72, "0"},
                                 {73, "1"},
                                 {93, "2"},
                                 {10, "5000.0"},
                                 {20, "6000.0"},
                                 {10, "5010.0"},
                                 {20, "6000.0"},
                                 {97, "0"},
                                 {98, "1"},
                                 {10, "5002.0"},
                                 {20, "6002.0"},
                                 {0, "ARC"},
                                 {100, "AcDbEntity"},
                                 {67, "1"},
                                 {8, "0"},
                                 {100, "AcDbCircle"},
                                 {10, "5100.0"},
                                 {20, "6100.0"},
                                 {40, "10.0"},
                                 {100, "AcDbArc"},
                                 {50, "0.0"},
                                 {51, "90.0"},
                                 {0, "LWPOLYLINE"},
                                 {100, "AcDbEntity"},
                                 {67, "1"},
                                 {8, "0"},
                                 {100, "AcDbPolyline"},
                                 {90, "1"},
                                 {10, "5010.0"},
                                 {20, "6010.0"},
                                 {0, "INSERT"},
                                 {8, "0"},
                                 {2, "B"},
                                 {10, "5000.0"},
                                 {20, "6000.0"},
                                 {50, "10.0"},
                                 {0, "ENDSEC"},
                                 {0, "EOF"}};
  DxfRun run;
  run.fake.rotationDegrees = 2;
  ASSERT_EQ(run.OnText(Dxf(in)), 1);
  const std::vector<Group> out = run.Out();
  ASSERT_EQ(out.size(), in.size());
  for (std::size_t i = 0; i + 5 < in.size(); ++i) EXPECT_EQ(out[i], in[i]) << i;
  EXPECT_NEAR(kx::TextToDouble(out[in.size() - 3].value), 12.0, 1e-9);
  EXPECT_EQ(run.t.Result().pointsMoved, 1);
  EXPECT_EQ(run.t.Result().pointsFailed, 0);
  const std::vector<std::string> trace = run.TraceLines();
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_NE(trace[0].find("the turn at the drawing's first transformed point"), std::string::npos);
}

// DXF points paired X, Y and Z by their order, so a repeated Y was lost.
TEST(DxfTransformer, PointsPairTheirXYAndZGroupsByCodeInAnyOrder) {
  DxfRun run;
  run.fake.dh = 1.0;
  ASSERT_EQ(run.On(Fixture("y-before-x.dxf")), 1);
  // X first, then Y, then Z, each as read.
  const std::vector<Group> want = {
      {0, "SECTION"},   {2, "ENTITIES"},  {0, "POINT"},     {8, "0"},      {10, "5150.500"},
      {20, "6250.250"}, {30, "5.000"},    {0, "LINE"},      {8, "0"},      {10, "5110.500"},
      {20, "6210.250"}, {11, "5120.500"}, {21, "6220.250"}, {0, "ENDSEC"}, {0, "EOF"},
  };
  EXPECT_EQ(run.Out(), want);
  EXPECT_TRUE(run.TraceLines().empty());
}

TEST(DxfTransformer, UcsZDirectlyAfterGroup71IsNoHeight) {
  DxfRun run;
  run.fake.dh = 1.0;
  const std::vector<Group> in = {{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"},   {2, "UCS"},
                                 {0, "UCS"},     {2, "U1"},     {10, "5000.0"}, {20, "6000.0"},
                                 {71, "1"},      {30, "7.0"},   {11, "5001.0"}, {21, "6001.0"},
                                 {31, "8.0"},    {0, "ENDTAB"}, {0, "ENDSEC"},  {0, "EOF"}};
  ASSERT_EQ(run.OnText(Dxf(in)), 1);
  std::vector<Group> want = in;
  want[6] = {10, "5100.500"};
  want[7] = {20, "6200.250"};
  // 11 is the x axis, a direction: not moved (the run does not turn).
  EXPECT_EQ(run.Out(), want);
}

// Coordinate groups the drawing did not have were written.
TEST(DxfTransformer, OnlyTheCoordinateGroupsThatWereReadAreWritten) {
  // A lone Y, a lone Z and an X whose Y belongs to another point: nothing is
  // invented, nothing moves, each is logged as no number (and counted as failed).
  DxfRun run;
  const std::vector<Group> in = {{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {20, "6010.0"},
                                 {8, "0"},       {31, "4.0"},     {8, "0"},    {10, "5010.0"},
                                 {21, "6020.0"}, {0, "ENDSEC"},   {0, "EOF"}};
  ASSERT_EQ(run.OnText(Dxf(in)), 1);
  EXPECT_EQ(run.Out(), in);
  const std::vector<std::string> trace = run.TraceLines();
  ASSERT_EQ(trace.size(), 4u);
  for (const std::string& line : trace)
    EXPECT_NE(line.find(":Coordinates are not numbers, left unchanged"), std::string::npos);
  EXPECT_EQ(run.t.Result().pointsFailed, 4);
}

TEST(DxfTransformer, FailedPointsKeepTheirTextsAndAreLogged) {
  // The fake fails with 1 for X 7777.x and with 14 outside its box.
  const std::vector<Group> in = {
      {0, "SECTION"}, {2, "ENTITIES"}, {0, "POINT"},   {10, "7777.5"}, {20, "6050.0"}, {30, "3.0"},  // ended by group 0
      {0, "LINE"},    {10, "7777.25"}, {20, "6010.0"}, {11, "5020.0"}, {21, "6020.0"},  // ended by the next point
      {0, "POINT"},   {10, "500.0"},   {20, "6050.0"},                                  // outside: 14
      {0, "ENDSEC"},  {0, "EOF"}};
  for (int english : {1, 0}) {
    DxfRun run;
    run.fake.dh = 2.0;
    run.t.settings.english = english;
    ASSERT_EQ(run.OnText(Dxf(in)), 1);
    std::vector<Group> want = in;
    want[9] = {11, "5120.500"};
    want[10] = {21, "6220.250"};
    EXPECT_EQ(run.Out(), want);
    const std::vector<std::string> trace = run.TraceLines();
    if (english) {
      EXPECT_EQ(trace, (std::vector<std::string>{"Row 14:Transformed coordinates are not correct", "Error in row 20",
                                                 "Row 30:Transformed coordinates are not correct"}));
    } else {
      EXPECT_EQ(trace, (std::vector<std::string>{u8"Ред 14:Трансформираните координати не са коректни"_cp,
                                                 u8"Грешка в ред 20"_cp,
                                                 u8"Ред 30:Трансформираните координати не са коректни"_cp}));
    }
  }
}

TEST(DxfTransformer, HeaderExtentsGiveTheRotationOfAnglesAndArcs) {
  // The fake turns the drawing 0.5 degrees counter-clockwise about (0, 0)
  // before its shift: the direction from $EXTMIN to $EXTMAX (clockwise from
  // north) becomes 0.5 degrees smaller, and every angle grows by 0.5.
  DxfRun run;
  run.fake.rotationDegrees = 0.5;
  ASSERT_EQ(run.On(Fixture("r12.dxf")), 1);
  EXPECT_NEAR(run.t.Result().rotation, 0.5, 1e-9);
  EXPECT_EQ(run.t.Result().extMinTransformed, 1);
  EXPECT_EQ(run.t.Result().extMaxTransformed, 1);
  const std::vector<Group> out = run.Out();
  auto valueAfter = [&](const std::string& entity, int code) {
    bool in = false;
    for (const Group& g : out) {
      if (g.code == 0) in = g.value == entity;
      if (in && g.code == code) return g.value;
    }
    return std::string();
  };
  const std::string insert = valueAfter("INSERT", 50);
  EXPECT_EQ(insert.size(), std::string("30.50000000000000").size());
  EXPECT_NEAR(kx::TextToDouble(insert), 30.5, 1e-9);
  EXPECT_NEAR(kx::TextToDouble(valueAfter("TEXT", 50)), 15.5, 1e-9);
  // The arc (centre 5100, 6100, radius 10, 0 to 90 degrees) turned and shifted.
  const double a = 0.5 * 3.14159265358979323846 / 180.0;
  EXPECT_NEAR(kx::TextToDouble(valueAfter("ARC", 10)), 5100 * std::cos(a) - 6100 * std::sin(a) + 100.5, 0.0006);
  EXPECT_NEAR(kx::TextToDouble(valueAfter("ARC", 20)), 5100 * std::sin(a) + 6100 * std::cos(a) + 200.25, 0.0006);
  EXPECT_NEAR(kx::TextToDouble(valueAfter("ARC", 40)), 10.0, 0.0006);
  EXPECT_NEAR(kx::TextToDouble(valueAfter("ARC", 50)), 0.5, 1e-6);
  EXPECT_NEAR(kx::TextToDouble(valueAfter("ARC", 51)), 90.5, 1e-6);
}

// Without usable extents a DXF run took no turn, and its log did not say where the turn came from.
TEST(DxfTransformer, PresetRotationWinsAndWithoutHeaderTheFirstPointTurns) {
  {
    DxfRun run;
    run.fake.rotationDegrees = 0.5;
    run.t.settings.rotation = 2.0;
    ASSERT_EQ(run.On(Fixture("r12.dxf")), 1);
    EXPECT_EQ(run.t.Result().rotation, 2.0);
    const std::vector<Group> out = run.Out();
    EXPECT_NE(std::find(out.begin(), out.end(), Group{50, "32.00000000000000"}), out.end());
  }
  {
    DxfRun run;
    run.fake.rotationDegrees = 0.5;
    ASSERT_EQ(run.OnText(Dxf({{0, "SECTION"},
                              {2, "ENTITIES"},
                              {0, "INSERT"},
                              {2, "B"},
                              {10, "5070.0"},
                              {20, "6070.0"},
                              {50, "30.0"},
                              {0, "ENDSEC"},
                              {0, "EOF"}})),
              1);
    // No extents: the turn at the first transformed point, and the log says so.
    EXPECT_NEAR(run.t.Result().rotation, 0.5, 1e-9);
    EXPECT_NEAR(kx::TextToDouble(run.Out()[6].value), 30.5, 1e-9);
    EXPECT_EQ(run.TraceLines(),
              std::vector<std::string>{"Row 12:Angles and directions turn by 0.500000000 degrees, the turn at the "
                                       "drawing's first transformed point"});
  }
}

// Block definitions were not copied whole.
TEST(DxfTransformer, BlockDefinitionsAreCopiedWholeArcsAndPolylinesToo) {
  DxfRun run;
  ASSERT_EQ(run.On(Fixture("blocks.dxf")), 1);
  const std::vector<Group> in = FileGroups(Fixture("blocks.dxf"));
  ExpectChanged(in, run.Out(),
                {{{10, "5100.0"}, "5200.500"},
                 {{20, "6100.0"}, "6300.250"},
                 {{50, "45.0"}, "45.00000000000000"},
                 {{10, "5110.0"}, "5210.500"},
                 {{20, "6110.0"}, "6310.250"},
                 {{10, "5120.0"}, "5220.500"},
                 {{20, "6120.0"}, "6320.250"}});
  EXPECT_TRUE(run.TraceLines().empty());
}

TEST(DxfTransformer, PaddedCodesAndLowerCaseNamesAreRecognised) {
  DxfRun run;
  ASSERT_EQ(run.On(Fixture("padded.dxf")), 1);
  // Codes come back right-aligned in three characters; values as read,
  // blanks and all, unless they were replaced.
  const std::string want =
      "  0\r\nsection\r\n  2\r\nentities\r\n  0\r\nline\r\n  8\r\n0\r\n 10\r\n5110.500\r\n 20\r\n6210.250\r\n"
      " 11\r\n5120.500\r\n 21\r\n6220.250\r\n  0\r\nArc\r\n  8\r\n0\r\n 10\r\n5200.500\r\n 20\r\n6300.250\r\n"
      " 40\r\n10.000\r\n 50\r\n0.0000000000000000\r\n 51\r\n90.0000000000000000\r\n  0\r\nendsec\r\n  0\r\nEOF\r\n";
  EXPECT_EQ(kxtest::ReadBytes(run.output), want);
}

// Group codes that were not numbers were not copied as read.
TEST(DxfTransformer, CodesThatAreNotNumbersAreCopiedAsRead) {
  DxfRun run;
  const std::string in =
      "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nPOINT\r\n 10\r\n5050.0\r\n2O\r\n6050.0\r\n"
      "-5\r\nx\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  ASSERT_EQ(run.OnText(in), 1);
  // "2O" is no code: it ends the point (which lacks its Y) and stays as it was.
  EXPECT_EQ(kxtest::ReadBytes(run.output),
            "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nPOINT\r\n 10\r\n5050.0\r\n"
            "2O\r\n6050.0\r\n  -5\r\nx\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
}

// Degenerate arcs were transformed as arcs and went astray instead of only moving their centre.
TEST(DxfTransformer, DegenerateArcsMoveTheirCentreOnly) {
  DxfRun run;
  ASSERT_EQ(run.On(Fixture("degenerate-arc.dxf")), 1);
  const std::vector<Group> in = FileGroups(Fixture("degenerate-arc.dxf"));
  // Equal angles, zero radius and a full turn keep radius and angles as read;
  // the sound arc from 350 to 10 degrees keeps its angles through the circle.
  ExpectChanged(in, run.Out(),
                {{{10, "5100.0"}, "5200.500"},
                 {{20, "6100.0"}, "6300.250"},
                 {{10, "5200.0"}, "5300.500"},
                 {{20, "6200.0"}, "6400.250"},
                 {{10, "5300.0"}, "5400.500"},
                 {{20, "6300.0"}, "6500.250"},
                 {{10, "5400.0"}, "5500.500"},
                 {{20, "6400.0"}, "6600.250"},
                 {{40, "5.0"}, "5.000"},
                 {{50, "350.0"}, "350.0000000000000000"},
                 {{51, "10.0"}, "10.0000000000000000"}});
}

// The arc's circumcentre had no determinant test, so nearly straight arcs got wild centres.
TEST(DxfTransformer, ArcGeometry) {
  struct Case {
    const char* what;
    double radius, start, end;
    bool centreOnly;
  };
  const Case cases[] = {
      {"equal angles", 10, 45, 45, true}, {"both angles zero", 10, 0, 0, true},
      {"zero radius", 0, 10, 20, true},   {"negative radius", -3, 10, 20, true},
      {"full turn", 10, 0, 360, true},    {"points that coincide in floating point", 1e-13, 10, 200, true},
      {"quarter", 10, 0, 90, false},      {"through zero degrees", 5, 350, 10, false},
      {"half", 2, 90, 270, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakePointParams fake;
    fake.rotationDegrees = 30;
    DxfTransformer t;
    t.SetPointCallback(kxtest::FakePointCallback, &fake);
    DxfArcGeometry g;
    ASSERT_EQ(t.TransformArcGeometry(5000, 6000, 7, c.radius, c.start, c.end, &g), 0);
    const double a = 30 * 3.14159265358979323846 / 180.0;
    EXPECT_EQ(g.centreOnly, c.centreOnly);
    EXPECT_NEAR(g.x, 5000 * std::cos(a) - 6000 * std::sin(a) + 100.5, 1e-6);
    EXPECT_NEAR(g.y, 5000 * std::sin(a) + 6000 * std::cos(a) + 200.25, 1e-6);
    EXPECT_EQ(g.h, 7);
    if (c.centreOnly) {
      EXPECT_EQ(g.radius, c.radius);
      EXPECT_EQ(g.start, c.start);
      EXPECT_EQ(g.end, c.end);
    } else {
      EXPECT_NEAR(g.radius, c.radius, 1e-6);
      EXPECT_NEAR(g.start, std::fmod(c.start + 30, 360.0), 1e-6);
      EXPECT_NEAR(g.end, std::fmod(c.end + 30, 360.0), 1e-6);
    }
  }
}

// A plane map that is no similarity, as degrees are on the ground: X is
// shrunk as a degree of longitude is at 42.6 degrees of latitude, then
// shifted; circles become ellipses.
struct Stretch {
  double kx = 0.736;
  double dx = 100.5, dy = 200.25;
};
int StretchCallback(double* x, double* y, double*, void* data) {
  const auto* s = static_cast<const Stretch*>(data);
  *x = *x * s->kx + s->dx;
  *y += s->dy;
  return 0;
}

// Fault: an arc across 0 degrees (300 to 45) was rebuilt through the point
// of its circle opposite its middle (at 172.5 degrees), and an arc that the
// transformation turns into no circle was written as one without a word.
// The rebuilt arc goes through the image of the middle of its own sweep;
// one whose images of its quarter points stray from that circle by more
// than the tolerance is marked.
TEST(DxfTransformer, ArcsGoThroughTheMiddleOfTheirSweepAndSayWhenTheyAreNoCircle) {
  struct Case {
    const char* what;
    double radius, start, end;
    bool stretched, notCircle;
  };
  const Case cases[] = {
      {"across 0 degrees, shifted", 20, 300, 45, false, false},
      {"across 0 degrees, stretched", 20, 300, 45, true, true},
      {"a door's quarter, stretched", 927, 0, 90, true, true},
      {"half, stretched", 5, 90, 270, true, true},
      {"half a millimetre, stretched", 0.0005, 10, 200, true, false},
      {"nearly a full turn, stretched", 20, 10, 5, true, true},
  };
  const double pi = 3.14159265358979323846;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stretch stretch;
    if (!c.stretched) stretch.kx = 1;
    DxfTransformer t;
    t.SetPointCallback(StretchCallback, &stretch);
    DxfArcGeometry g;
    const double cx = 5000, cy = 6000;
    ASSERT_EQ(t.TransformArcGeometry(cx, cy, 0, c.radius, c.start, c.end, &g), 0);
    ASSERT_FALSE(g.centreOnly);
    EXPECT_EQ(g.notCircle, c.notCircle);
    // The images of the start, the middle of the sweep and the end lie on
    // the rebuilt arc, in that order along it.
    const double sweep = std::fmod(c.end - c.start + 360.0, 360.0);
    double along[3];
    for (int i = 0; i < 3; ++i) {
      const double a = (c.start + sweep * i / 2.0) * pi / 180.0;
      const double x = (cx + c.radius * std::cos(a)) * stretch.kx + stretch.dx;
      const double y = cy + c.radius * std::sin(a) + stretch.dy;
      EXPECT_NEAR(std::hypot(x - g.x, y - g.y), g.radius, 1e-6 + 1e-9 * c.radius) << i;
      along[i] = std::fmod(std::atan2(y - g.y, x - g.x) * 180.0 / pi - g.start + 720.0, 360.0);
    }
    EXPECT_NEAR(std::remainder(along[0], 360.0), 0, 1e-6);
    EXPECT_LT(along[1], along[2]);
    EXPECT_NEAR(along[2], std::fmod(g.end - g.start + 360.0, 360.0), 1e-6);
  }
}

// The arcs that are no circles are counted and listed in the run's summary
// at their entity (type and handle).
TEST(DxfTransformer, ArcsThatAreNoCirclesAreCountedAndNamed) {
  const std::vector<Group> in = {{0, "SECTION"},      {2, "ENTITIES"},     {0, "ARC"},          {5, "A1"},
                                 {100, "AcDbEntity"}, {100, "AcDbCircle"}, {10, "5000.0"},      {20, "6000.0"},
                                 {40, "20.0"},        {100, "AcDbArc"},    {50, "300.0"},       {51, "45.0"},
                                 {0, "ARC"},          {5, "A2"},           {100, "AcDbEntity"}, {100, "AcDbCircle"},
                                 {10, "5100.0"},      {20, "6100.0"},      {40, "0.0005"},      {100, "AcDbArc"},
                                 {50, "10.0"},        {51, "200.0"},       {0, "ENDSEC"},       {0, "EOF"}};
  for (const bool stretched : {false, true}) {
    SCOPED_TRACE(stretched ? "stretched" : "shifted");
    kxtest::TempDir dir;
    Stretch stretch;
    if (!stretched) stretch.kx = 1;
    DxfTransformer t;
    t.SetPointCallback(StretchCallback, &stretch);
    kxtest::WriteBytes(dir / "in.dxf", Dxf(in));
    ASSERT_EQ(t.TransformDxfFile(dir / "in.dxf", dir / "out.dxf"), 1);
    EXPECT_EQ(t.Result().pointsMoved, 2);
    const RunSummary& summary = t.Result().summary;
    EXPECT_EQ(summary.arcsNotCircles, stretched ? 1 : 0);
    ASSERT_EQ(summary.listedCount, stretched ? 1 : 0);
    if (!stretched) continue;
    EXPECT_EQ(summary.listed[0].why, PointWhy::NotACircle);
    EXPECT_EQ(summary.listed[0].place.kind, PointPlace::Kind::Entity);
    EXPECT_STREQ(summary.listed[0].place.entity, "ARC");
    EXPECT_STREQ(summary.listed[0].place.handle, "A1");
  }
}

TEST(DxfTransformer, ArcGeometryReturnsTheCentresFailureFirst) {
  FakePointParams fake;
  DxfTransformer t;
  t.SetPointCallback(kxtest::FakePointCallback, &fake);
  DxfArcGeometry g;
  // Centre inside, the start point (x 7777.x) fails with 1.
  EXPECT_EQ(t.TransformArcGeometry(7770, 6000, 0, 7.5, 0, 90, &g), 1);
  // Centre fails with 1 and the circle leaves the box (14): the centre's code.
  EXPECT_EQ(t.TransformArcGeometry(7777.5, 1001, 0, 5, 180, 270, &g), 1);
  // Only the circle leaves the box.
  EXPECT_EQ(t.TransformArcGeometry(5000, 1003, 0, 5, 180, 270, &g), 14);
}

// Arcs and polylines without AcDbEntity were not transformed, and a failed vertex lost its texts.
TEST(DxfTransformer, ArcsAndPolylinesWithoutEntityMarkersAndTheirFailures) {
  const std::vector<Group> in = {{0, "SECTION"},
                                 {2, "ENTITIES"},
                                 // An old-style polyline without subclass markers.
                                 {0, "LWPOLYLINE"},
                                 {8, "0"},
                                 {90, "3"},
                                 {38, "2.5"},
                                 {10, "5010.0"},
                                 {20, "6010.0"},
                                 {10, "7777.5"},
                                 {20, "6020.0"},
                                 {10, "500.0"},
                                 {20, "6030.0"},
                                 {38, "9.0"},
                                 // Markers, but no arc data: copied as read.
                                 {0, "ARC"},
                                 {5, "1"},
                                 {100, "AcDbEntity"},
                                 {8, "0"},
                                 {100, "AcDbCircle"},
                                 {10, "5100.0"},
                                 {20, "6100.0"},
                                 {40, "2.25"},
                                 // A failing arc keeps every text; the application data after 1001 is copied.
                                 {0, "ARC"},
                                 {5, "2"},
                                 {100, "AcDbEntity"},
                                 {8, "0"},
                                 {100, "AcDbCircle"},
                                 {10, "7777.0"},
                                 {20, "6100.0"},
                                 {40, "2.25"},
                                 {100, "AcDbArc"},
                                 {50, "1.0"},
                                 {51, "2.0"},
                                 {1001, "APP"},
                                 {1010, "5000.0"},
                                 {1020, "6000.0"},
                                 {0, "ENDSEC"},
                                 {0, "EOF"}};
  DxfRun run;
  run.fake.dh = 1.0;
  ASSERT_EQ(run.OnText(Dxf(in)), 1);
  std::vector<Group> want = in;
  want[5] = {38, "3.500"};  // elevation through the first vertex
  want[6] = {10, "5110.500"};
  want[7] = {20, "6210.250"};  // the failing vertices keep their texts; the second 38 stays
  EXPECT_EQ(run.Out(), want);
  // The vertices that failed with 1 and with 14 (outside the country) and
  // the arc are logged and counted.
  EXPECT_EQ(run.TraceLines(), (std::vector<std::string>{"Row 6:Transformed coordinates for Arc are not correct",
                                                        "Row 6:Transformed coordinates for Arc are not correct",
                                                        "Row 44:Transformed coordinates for Arc are not correct"}));
  EXPECT_EQ(run.t.Result().pointsMoved, 1);
  EXPECT_EQ(run.t.Result().pointsFailed, 3);
}

TEST(DxfTransformer, PolylineElevationWithoutVertexKeepsItsText) {
  DxfRun run;
  const std::vector<Group> in = {{0, "SECTION"},      {2, "ENTITIES"},       {0, "LWPOLYLINE"},
                                 {100, "AcDbEntity"}, {100, "AcDbPolyline"}, {90, "0"},
                                 {38, "12.5"},        {0, "ENDSEC"},         {0, "EOF"}};
  run.fake.dh = 1.0;
  ASSERT_EQ(run.OnText(Dxf(in)), 1);
  EXPECT_EQ(run.Out(), in);
}

// ---- entities in their own coordinate system ----

// The arbitrary axis algorithm of the DXF format, written here on its own:
// the OCS axes of an extrusion.
struct Frame {
  double ax[3], ay[3], n[3];
};
Frame ArbitraryAxis(double nx, double ny, double nz) {
  Frame f{};
  const double l = std::sqrt(nx * nx + ny * ny + nz * nz);
  const double n[3] = {nx / l, ny / l, nz / l};
  const double w[3] = {std::fabs(n[0]) < 1.0 / 64 && std::fabs(n[1]) < 1.0 / 64 ? 0.0 : 0.0,
                       std::fabs(n[0]) < 1.0 / 64 && std::fabs(n[1]) < 1.0 / 64 ? 1.0 : 0.0,
                       std::fabs(n[0]) < 1.0 / 64 && std::fabs(n[1]) < 1.0 / 64 ? 0.0 : 1.0};
  auto cross = [](const double* a, const double* b, double* c) {
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
    const double k = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    for (int i = 0; i < 3; ++i) c[i] /= k;
  };
  cross(w, n, f.ax);
  cross(n, f.ax, f.ay);
  for (int i = 0; i < 3; ++i) f.n[i] = n[i];
  return f;
}

struct World {
  std::string what;
  double x, y;
};

// The world X and Y of every OCS point of the drawing's entities: each pair
// (10+k, 20+k) but the elevation points (0, 0), the ends of arcs and
// the world direction of each angle group 50 (as a point 1 unit along it,
// from the entity's first point). Vertices take their polyline's frame.
std::vector<World> WorldPoints(const std::vector<Group>& groups) {
  std::vector<World> out;
  std::vector<std::vector<Group>> entities;
  bool inEntities = false;
  for (const Group& g : groups) {
    if (g.code == 2 && g.value == "ENTITIES") inEntities = true;
    if (!inEntities) continue;
    if (g.code == 0) entities.emplace_back();
    if (!entities.empty()) entities.back().push_back(g);
  }
  Frame polyline = ArbitraryAxis(0, 0, 1);
  for (const std::vector<Group>& e : entities) {
    std::map<int, double> v;
    std::vector<std::pair<int, double>> all;
    for (std::size_t i = 1; i < e.size(); ++i) {
      const double d = kx::TextToDouble(e[i].value);
      v.emplace(e[i].code, d);
      all.push_back({e[i].code, d});
    }
    const std::string kind = e[0].value;
    if (kind == "ENDSEC" || kind == "SEQEND") continue;
    const bool vertex = kind == "VERTEX";
    const Frame f =
        vertex ? polyline
               : ArbitraryAxis(v.count(210) ? v[210] : 0, v.count(220) ? v[220] : 0, v.count(230) ? v[230] : 1);
    if (kind == "POLYLINE") polyline = f;
    const double elevation = v.count(38) ? v[38] : v.count(30) ? v[30] : 0;
    auto world = [&](const std::string& what, double x, double y, double z) {
      out.push_back(
          {kind + " " + what, x * f.ax[0] + y * f.ay[0] + z * f.n[0], x * f.ax[1] + y * f.ay[1] + z * f.n[1]});
    };
    std::size_t count = 0;
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
      const int c = all[i].first;
      if (c < 10 || c > 13 || all[i + 1].first != c + 10) continue;
      const double x = all[i].second, y = all[i + 1].second;
      if (x == 0 && y == 0) continue;
      const double z = i + 2 < all.size() && all[i + 2].first == c + 20 ? all[i + 2].second : elevation;
      world("point " + std::to_string(count++), x, y, z);
    }
    const double pi = 3.14159265358979323846;
    if (kind == "ARC") {
      for (int c : {50, 51}) {
        const double a = v[c] * pi / 180.0;
        world("end " + std::to_string(c), v[10] + v[40] * std::cos(a), v[20] + v[40] * std::sin(a), v[30]);
      }
    } else if ((kind == "TEXT" || kind == "INSERT") && v.count(10)) {
      const double a = (v.count(50) ? v[50] : 0) * pi / 180.0;
      world("direction", v[10] + std::cos(a), v[20] + std::sin(a), v.count(30) ? v[30] : 0);
    }
  }
  return out;
}

std::vector<Group> Extruded(const std::vector<Group>& entity, double nx, double ny, double nz) {
  std::vector<Group> e = entity;
  e.push_back({210, kx::StrFormat("%.16g", nx)});
  e.push_back({220, kx::StrFormat("%.16g", ny)});
  e.push_back({230, kx::StrFormat("%.16g", nz)});
  return e;
}

std::string N(double v) { return kx::StrFormat("%.9f", v); }

// Fault: entities whose extrusion is not 0, 0, 1 hold their points in their
// own coordinate system; mirrored (0, 0, -1) and tilted ones were skipped as
// "not positive" and stayed where they were. Their world points now move as
// every other point does, their angles turn in their own plane.
TEST(DxfTransformer, EntitiesInTheirOwnSystemMoveThroughTheWorld) {
  const double tilt[3] = {0.0207461631753607, 0.3239633267477399, 0.9458421430852183};
  const Frame t = ArbitraryAxis(tilt[0], tilt[1], tilt[2]);
  // OCS X, Y and elevation of a world point on the tilted plane through
  // E 5000 N 6000 H 50.
  const double tz = 5000 * t.n[0] + 6000 * t.n[1] + 50 * t.n[2];
  auto ocs = [&](double e, double n) {
    // A world point of that plane: H from the plane, then into the OCS.
    const double h = (tz - e * t.n[0] - n * t.n[1]) / t.n[2];
    return std::pair<std::string, std::string>{N(e * t.ax[0] + n * t.ax[1] + h * t.ax[2]),
                                               N(e * t.ay[0] + n * t.ay[1] + h * t.ay[2])};
  };
  const auto [t1x, t1y] = ocs(5010, 6010);
  const auto [t2x, t2y] = ocs(5030, 6015);
  const auto [t3x, t3y] = ocs(5020, 6040);
  std::vector<Group> in = {{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"},    {8, "0"},
                           {10, "5000.0"}, {20, "6000.0"},  {11, "5100.0"}, {21, "6100.0"}};
  auto add = [&](const std::vector<Group>& e) { in.insert(in.end(), e.begin(), e.end()); };
  // Mirrored: X = -x, Z = -z.
  add(Extruded(
      {{0, "ARC"}, {5, "A1"}, {10, "-5010.0"}, {20, "6020.0"}, {30, "-50.0"}, {40, "5.0"}, {50, "10.0"}, {51, "100.0"}},
      0, 0, -1));
  add(Extruded({{0, "CIRCLE"}, {5, "C1"}, {10, "-5020.0"}, {20, "6000.0"}, {30, "-50.0"}, {40, "3.0"}}, 0, 0, -1));
  add(Extruded({{0, "LWPOLYLINE"},
                {5, "L1"},
                {100, "AcDbEntity"},
                {100, "AcDbPolyline"},
                {90, "3"},
                {38, "-50.0"},
                {10, "-5000.0"},
                {20, "6030.0"},
                {42, "0.5"},
                {10, "-5010.0"},
                {20, "6035.0"},
                {10, "-5020.0"},
                {20, "6030.0"}},
               0, 0, -1));
  add(Extruded({{0, "TEXT"},
                {5, "T1"},
                {10, "-5005.0"},
                {20, "5990.0"},
                {30, "-50.0"},
                {40, "2.0"},
                {1, "m"},
                {50, "30.0"},
                {72, "1"},
                {11, "-5009.0"},
                {21, "5990.0"},
                {31, "-50.0"}},
               0, 0, -1));
  add(Extruded({{0, "INSERT"}, {5, "I1"}, {2, "MARK"}, {10, "-5025.0"}, {20, "5985.0"}, {30, "-50.0"}}, 0, 0, -1));
  add(Extruded({{0, "SOLID"},
                {5, "S1"},
                {10, "-5000.0"},
                {20, "5980.0"},
                {30, "-50.0"},
                {11, "-5004.0"},
                {21, "5980.0"},
                {31, "-50.0"},
                {12, "-5000.0"},
                {22, "5984.0"},
                {32, "-50.0"},
                {13, "-5004.0"},
                {23, "5984.0"},
                {33, "-50.0"}},
               0, 0, -1));
  add(Extruded({{0, "TRACE"},
                {5, "R1"},
                {10, "-5010.0"},
                {20, "5980.0"},
                {30, "-50.0"},
                {11, "-5014.0"},
                {21, "5980.0"},
                {31, "-50.0"},
                {12, "-5010.0"},
                {22, "5984.0"},
                {32, "-50.0"},
                {13, "-5014.0"},
                {23, "5984.0"},
                {33, "-50.0"}},
               0, 0, -1));
  add(Extruded({{0, "POLYLINE"}, {5, "P1"}, {66, "1"}, {10, "0.0"}, {20, "0.0"}, {30, "-50.0"}, {70, "0"}}, 0, 0, -1));
  add({{0, "VERTEX"},
       {5, "V1"},
       {10, "-5030.0"},
       {20, "6030.0"},
       {30, "-50.0"},
       {0, "VERTEX"},
       {5, "V2"},
       {10, "-5035.0"},
       {20, "6040.0"},
       {30, "-50.0"},
       {0, "SEQEND"},
       {5, "Q1"}});
  add(Extruded({{0, "HATCH"},   {5, "H1"},       {10, "0.0"},    {20, "0.0"},     {30, "-50.0"},   {2, "SOLID"},
                {70, "1"},      {71, "0"},       {91, "2"},      {92, "2"},       {72, "0"},       {73, "1"},
                {93, "3"},      {10, "-5030.0"}, {20, "5980.0"}, {10, "-5036.0"}, {20, "5980.0"},  {10, "-5036.0"},
                {20, "5986.0"}, {97, "0"},       {92, "1"},      {93, "2"},       {72, "1"},       {10, "-5040.0"},
                {20, "5980.0"}, {11, "-5046.0"}, {21, "5980.0"}, {72, "2"},       {10, "-5043.0"}, {20, "5980.0"},
                {40, "3.0"},    {50, "0.0"},     {51, "180.0"},  {73, "1"},       {97, "0"},       {75, "0"},
                {76, "1"},      {98, "0"}},
               0, 0, -1));
  // Tilted by about 19 degrees, as a real drawing has it.
  add(Extruded({{0, "LWPOLYLINE"},
                {5, "L2"},
                {100, "AcDbEntity"},
                {100, "AcDbPolyline"},
                {90, "3"},
                {38, N(tz)},
                {10, t1x},
                {20, t1y},
                {10, t2x},
                {20, t2y},
                {10, t3x},
                {20, t3y}},
               tilt[0], tilt[1], tilt[2]));
  add(Extruded({{0, "CIRCLE"}, {5, "C2"}, {10, t2x}, {20, t2y}, {30, N(tz)}, {40, "4.0"}}, tilt[0], tilt[1], tilt[2]));
  add(Extruded({{0, "TEXT"}, {5, "T2"}, {10, t3x}, {20, t3y}, {30, N(tz)}, {40, "2.0"}, {1, "t"}, {50, "10.0"}},
               tilt[0], tilt[1], tilt[2]));
  add({{0, "ENDSEC"}, {0, "EOF"}});

  // To degrees too: the fake's numbers stand for degrees there, and an
  // entity's own (negative) coordinates lost their sign as angle texts.
  for (const int target : {CT_XY, CT_BL}) {
    SCOPED_TRACE(target == CT_BL ? "to degrees" : "to metres");
    DxfRun run;
    run.fake.rotationDegrees = 0.5;
    run.t.settings.decimals = 9;
    run.t.settings.targetCoordType = target;
    run.t.settings.angleFormat = AF_DDD;
    ASSERT_EQ(run.OnText(Dxf(in)), 1);
    EXPECT_EQ(run.t.Result().pointsFailed, 0);
    EXPECT_EQ(run.t.Result().pointsLeft, 0);
    EXPECT_FALSE(run.t.Truncated());
    const std::vector<World> before = WorldPoints(in), after = WorldPoints(run.Out());
    ASSERT_EQ(before.size(), after.size());
    ASSERT_EQ(before.size(), 36u);
    const double a = 0.5 * 3.14159265358979323846 / 180.0;
    for (std::size_t i = 0; i < before.size(); ++i) {
      // The fake's rotation about the origin, then its shift.
      const World& p = before[i];
      const bool direction = p.what.find("direction") != std::string::npos;
      double x = p.x * std::cos(a) - p.y * std::sin(a) + 100.5;
      double y = p.x * std::sin(a) + p.y * std::cos(a) + 200.25;
      if (direction) {
        // One unit along the angle from the entity's first point: turned by
        // the run's turn, not shifted or scaled against the moved point.
        const World& o = before[i - 1];
        const World& q = after[i - 1];
        const double dx = p.x - o.x, dy = p.y - o.y;
        x = q.x + dx * std::cos(a) - dy * std::sin(a);
        y = q.y + dx * std::sin(a) + dy * std::cos(a);
      }
      // The tilted plane's angles turn as its plane shows the turn.
      const double tol = direction && p.what.rfind("TEXT", 0) == 0 && i + 1 == before.size() ? 2e-3 : 1e-6;
      EXPECT_NEAR(after[i].x, x, tol) << p.what;
      EXPECT_NEAR(after[i].y, y, tol) << p.what;
    }
    // The mirrored heights and elevations stay (the fake keeps heights), and so
    // do the elevation points (0, 0) of the 2D polyline and the hatch.
    auto count = [](const std::vector<Group>& groups, int code, const std::string& value) {
      return std::count_if(groups.begin(), groups.end(), [&](const Group& g) {
        return (g.code == code || (code == 30 && g.code >= 31 && g.code <= 38)) && g.value == value;
      });
    };
    const std::vector<Group> out = run.Out();
    EXPECT_EQ(count(out, 30, "-50.0"), count(in, 30, "-50.0"));
    EXPECT_EQ(count(in, 30, "-50.0"), 18);
    EXPECT_EQ(count(out, 10, "0.0"), 2);
  }
}

// An entity in its own system that cannot be moved (a plane on its edge, a
// first point the transformation refuses) counts as failed and is named in
// the log by type and handle; its groups stay as they were.
TEST(DxfTransformer, EntitiesInTheirOwnSystemThatCannotMoveAreNamed) {
  const std::vector<Group> in = {
      {0, "SECTION"}, {2, "ENTITIES"}, {0, "POINT"},   {10, "5000.0"}, {20, "6000.0"}, {0, "CIRCLE"}, {5, "2F"},
      {10, "6000.0"}, {20, "-50.0"},   {30, "5000.0"}, {40, "3.0"},    {210, "1.0"},   {220, "0.0"},  {230, "0.0"},
      {0, "ARC"},     {5, "3A"},       {10, "-100.0"}, {20, "6000.0"}, {30, "0.0"},    {40, "3.0"},   {50, "0.0"},
      {51, "90.0"},   {210, "0.0"},    {220, "0.0"},   {230, "-1.0"},  {0, "ENDSEC"},  {0, "EOF"}};
  DxfRun run;
  ASSERT_EQ(run.OnText(Dxf(in)), 1);
  EXPECT_EQ(run.t.Result().pointsMoved, 1);
  EXPECT_EQ(run.t.Result().pointsFailed, 2);
  EXPECT_EQ(run.t.Result().entitiesNotMoved, 2);
  const std::vector<Group> out = run.Out();
  ASSERT_EQ(out.size(), in.size());
  for (std::size_t i = 5; i < out.size(); ++i) EXPECT_EQ(out[i].value, in[i].value) << i;
  const std::vector<std::string> trace = run.TraceLines();
  for (const char* said : {"Row 12:The CIRCLE entity (handle 2F) in its own coordinate system cannot be moved",
                           "Row 30:The ARC entity (handle 3A) in its own coordinate system cannot be moved"}) {
    EXPECT_NE(std::find(trace.begin(), trace.end(), said), trace.end()) << said;
  }
}

// Fault: the turn's read-ahead went through the run's counter, so a drawing
// with one point whose height was not converted counted six such heights.
// Each point counts once; working out the turn counts nothing.
// Fault: a mirrored polyline's flags were read twice, once as an integer
// and once as a number cast to an integer, undefined out of range (the
// sanitizer build stops on "1e30"); two readings that differ leave the
// vertices where they were. Both read the integer at the value's start.
TEST(DxfTransformer, PolylineFlagsAreReadOnceAsAnInteger) {
  auto drawing = [](const char* flags) {
    std::vector<Group> in = {{0, "SECTION"}, {2, "ENTITIES"}};
    const std::vector<Group> polyline = Extruded(
        {{0, "POLYLINE"}, {5, "P1"}, {66, "1"}, {10, "0.0"}, {20, "0.0"}, {30, "-50.0"}, {70, flags}}, 0, 0, -1);
    in.insert(in.end(), polyline.begin(), polyline.end());
    const std::vector<Group> rest = {{0, "VERTEX"}, {10, "-5030.0"}, {20, "6030.0"}, {30, "-50.0"},
                                     {0, "SEQEND"}, {0, "ENDSEC"},   {0, "EOF"}};
    in.insert(in.end(), rest.begin(), rest.end());
    DxfRun run;
    run.fake.rotationDegrees = 0.5;
    EXPECT_EQ(run.OnText(Dxf(in)), 1) << flags;
    std::vector<std::string> vertex;
    for (const Group& g : run.Out())
      if ((g.code == 10 || g.code == 20) && g.value != "0.0") vertex.push_back(g.value);
    return vertex;
  };
  const std::vector<std::string> own = drawing("0"), world = drawing("8");  // a 3D polyline holds world points
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0], "-5030.0");
  EXPECT_NE(own, world);
  const struct {
    const char* flags;
    bool world;
  } cases[] = {{"1e30", false}, {"-1e30", true}, {"9.3e18", true},
               {"nan", false},  {"inf", false},  {"99999999999999999999", false}};
  for (const auto& c : cases) EXPECT_EQ(drawing(c.flags), c.world ? world : own) << c.flags;
}

TEST(DxfTransformer, EachHeightNotConvertedCountsOnce) {
  struct Calls {
    int n = 0;
  } calls;
  DxfRun run;
  run.t.SetPointCallback(
      [](double* x, double* y, double* h, void* data) {
        ++static_cast<Calls*>(data)->n;
        *x += 100.5;
        *y += 200.25;
        *h = -9999.0;  // moved, its height not converted
        return 0;
      },
      &calls);
  ASSERT_EQ(run.OnText(Dxf({{0, "SECTION"},
                            {2, "ENTITIES"},
                            {0, "POINT"},
                            {10, "5050.0"},
                            {20, "6050.0"},
                            {30, "512.3"},
                            {0, "ENDSEC"},
                            {0, "EOF"}})),
            1);
  EXPECT_GT(calls.n, 1);  // the turn was worked out with more calls
  EXPECT_EQ(run.t.Result().pointsMoved, 1);
  EXPECT_EQ(run.t.Result().heightsNotConverted, 1);
}

// Fault: a point whose height could not be converted had its height group
// written as -9999.000; it keeps the height it was read with.
TEST(DxfTransformer, HeightsNotConvertedKeepTheirInputText) {
  // Points east of 5040 are outside the height grid: moved, no height. The
  // others get their height raised by 10.
  auto grid = [](double* x, double* y, double* h, void* /*data*/) {
    const bool outside = *x >= 5040.0;
    *x += 100.5;
    *y += 200.25;
    *h = outside ? kNoHeight : *h + 10.0;
    return 0;
  };
  struct Case {
    const char* what;
    std::vector<Group> entity;
    std::vector<Group> want;  // the entity as written
    int notConverted;
  };
  const Case cases[] = {
      {"point outside the grid",
       {{0, "POINT"}, {10, "5050.0"}, {20, "6050.0"}, {30, "512.3"}},
       {{0, "POINT"}, {10, "5150.500"}, {20, "6250.250"}, {30, "512.3"}},
       1},
      {"line with one end outside",
       {{0, "LINE"}, {10, "5010.0"}, {20, "6010.0"}, {30, "14.25"}, {11, "5060.0"}, {21, "6060.0"}, {31, "20.125"}},
       {{0, "LINE"},
        {10, "5110.500"},
        {20, "6210.250"},
        {30, "24.250"},
        {11, "5160.500"},
        {21, "6260.250"},
        {31, "20.125"}},
       1},
      {"arc centred outside",
       {{0, "ARC"}, {10, "5100.0"}, {20, "6100.0"}, {30, "7.5"}, {40, "10.0"}, {50, "0.0"}, {51, "90.0"}},
       {{0, "ARC"},
        {10, "5200.500"},
        {20, "6300.250"},
        {30, "7.5"},
        {40, "10.000"},
        {50, "0.0000000000000000"},
        {51, "90.0000000000000000"}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DxfRun run;
    run.t.SetPointCallback(grid, nullptr);
    std::vector<Group> in = {{0, "SECTION"}, {2, "ENTITIES"}};
    in.insert(in.end(), c.entity.begin(), c.entity.end());
    in.insert(in.end(), {{0, "ENDSEC"}, {0, "EOF"}});
    ASSERT_EQ(run.OnText(Dxf(in)), 1);
    const std::vector<Group> out = run.Out();
    ASSERT_EQ(out.size(), in.size());
    EXPECT_EQ(std::vector<Group>(out.begin() + 2, out.end() - 2), c.want);
    EXPECT_EQ(run.t.Result().heightsNotConverted, c.notConverted);
    EXPECT_EQ(run.t.Result().pointsFailed, 0);
  }
}

// Fault: a drawing that ends inside a section (no ENDSEC, no EOF) was taken
// as whole. It is cut short, even when it ends between two entities.
TEST(DxfTransformer, ADrawingEndingInsideASectionIsCutShort) {
  struct Case {
    const char* what;
    std::vector<Group> groups;
    bool cut;
  };
  const Case cases[] = {
      {"between entities",
       {{0, "SECTION"}, {2, "ENTITIES"}, {0, "POINT"}, {10, "5050.0"}, {20, "6050.0"}, {30, "1.0"}},
       true},
      {"after SECTION", {{0, "SECTION"}}, true},
      {"closed, no EOF",
       {{0, "SECTION"}, {2, "ENTITIES"}, {0, "POINT"}, {10, "5050.0"}, {20, "6050.0"}, {0, "ENDSEC"}},
       false},
      {"whole",
       {{0, "SECTION"}, {2, "ENTITIES"}, {0, "POINT"}, {10, "5050.0"}, {20, "6050.0"}, {0, "ENDSEC"}, {0, "EOF"}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DxfRun run;
    ASSERT_EQ(run.OnText(Dxf(c.groups)), 1);
    EXPECT_EQ(run.t.Truncated(), c.cut);
    const std::vector<std::string> trace = run.TraceLines();
    const bool said = std::any_of(trace.begin(), trace.end(), [](const std::string& line) {
      return line.find(":The file is truncated") != std::string::npos;
    });
    EXPECT_EQ(said, c.cut);
  }
}

// A point pending at the end of a cut-off drawing was lost, and the log did not say it was cut.
TEST(DxfTransformer, TruncatedInputWritesItsLastPointAndSaysSo) {
  DxfRun run;
  ASSERT_EQ(run.On(Fixture("truncated.dxf")), 1);
  std::vector<Group> want = FileGroups(Fixture("truncated.dxf"));
  want[4] = {10, "5150.500"};
  want[5] = {20, "6250.250"};
  want[8] = {10, "5110.500"};
  want[9] = {20, "6210.250"};
  EXPECT_EQ(run.Out(), want);
  EXPECT_EQ(run.TraceLines(), std::vector<std::string>{"Row 20:The file is truncated"});

  // Cut inside an arc's groups, and a last code line without its value.
  DxfRun cut;
  ASSERT_EQ(cut.OnText("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nARC\r\n 10\r\n5100.0\r\n 20\r\n6100.0\r\n 40\r\n"
                       "1.5\r\n 50\r\n0\r\n 51\r\n90\r\n  0\r\n"),
            1);
  EXPECT_EQ(kxtest::ReadBytes(cut.output),
            "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nARC\r\n 10\r\n5200.500\r\n"
            " 20\r\n6300.250\r\n 40\r\n1.500\r\n 50\r\n0.0000000000000000\r\n"
            " 51\r\n90.0000000000000000\r\n  0\r\n");
  EXPECT_EQ(cut.TraceLines(), std::vector<std::string>{"Row 17:The file is truncated"});
}

// A binary DXF was read as text and written out.
TEST(DxfTransformer, BinaryDxfIsRefusedAndNothingIsWritten) {
  DxfRun run;
  kxtest::WriteBytes(run.output, "old output");
  EXPECT_EQ(run.On(Fixture("binary.dxf")), 0);
  EXPECT_EQ(kxtest::ReadBytes(run.output), "old output");
  EXPECT_EQ(run.LogLines(),
            std::vector<std::string>{"File " + Fixture("binary.dxf") + " is a binary DXF and cannot be transformed"});
  std::size_t files = 0;
  for (const auto& e : fs::directory_iterator(run.dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 2u);  // the old output and the log: no temporary file left
}

TEST(DxfTransformer, FilesThatCannotBeOpenedFailTheRun) {
  DxfRun missing;
  EXPECT_EQ(missing.On((missing.dir / "none.dxf").string()), 0);
  EXPECT_FALSE(fs::exists(missing.output));

  DxfRun noFolder;
  noFolder.output = noFolder.dir / "no" / "such" / "out.dxf";
  EXPECT_EQ(noFolder.On(Fixture("r12.dxf")), 0);
}

TEST(DxfTransformer, GeographicTargetsWriteAngleTexts) {
  DxfRun run;
  run.fake = FakePointParams{};
  run.fake.low = 0;
  run.fake.dx = 0.5;
  run.fake.dy = 0.25;
  run.t.settings.targetCoordType = CT_BL;
  run.t.settings.angleFormat = AF_DDD;
  run.t.settings.decimals = 9;
  ASSERT_EQ(
      run.OnText(
          Dxf({{0, "SECTION"}, {2, "ENTITIES"}, {0, "POINT"}, {10, "23.5"}, {20, "42.5"}, {0, "ENDSEC"}, {0, "EOF"}})),
      1);
  EXPECT_EQ(run.Out()[3], (Group{10, "24.000000000"}));
  EXPECT_EQ(run.Out()[4], (Group{20, "42.750000000"}));
}

// In degrees the extents' diagonal gave a turn of -8.2 degrees instead of about 0.56.
TEST(DxfTransformer, RunsInDegreesTakeTheTurnAtTheDrawingsOwnPositions) {
  // The extents' diagonal is skewed in degrees: a run to degrees takes the
  // turn at the drawing's first transformed point, and says so.
  for (const char* fixture : {"r12.dxf", "many_R2000.dxf"}) {
    SCOPED_TRACE(fixture);
    DxfRun run;
    run.fake.rotationDegrees = 0.5;
    run.t.settings.targetCoordType = CT_BL;
    run.t.settings.angleFormat = AF_DDD;
    run.t.settings.decimals = 10;
    ASSERT_EQ(run.On(Fixture(fixture)), 1);
    EXPECT_NEAR(run.t.Result().rotation, 0.5, 1e-9);
    const std::vector<std::string> trace = run.TraceLines();
    const std::string want =
        ":Degrees: angles and directions turn by 0.500000000 degrees, the turn at the drawing's first transformed "
        "point";
    const auto said = std::find_if(trace.begin(), trace.end(),
                                   [&](const std::string& line) { return line.find(want) != std::string::npos; });
    EXPECT_NE(said, trace.end());
  }
}

// Grid north turns by 2 degrees west of X 100000 and by 0.5 east of it, as
// the meridians' convergence differs across a country.
int TwoTurnsCallback(double* x, double* y, double*, void*) {
  const double a = (*x < 100000 ? 2.0 : 0.5) * 3.14159265358979323846 / 180.0;
  const double rx = *x * std::cos(a) - *y * std::sin(a);
  const double ry = *x * std::sin(a) + *y * std::cos(a);
  *x = rx;
  *y = ry;
  return 0;
}

// Fault: with header extents that no longer match the drawing (stale, as
// after its content was moved), texts and inserts turned by the extents'
// turn: their diagonal's in metres, their centre's in degrees. The turn is
// taken at the drawing's own first transformed point, whatever the extents.
TEST(DxfTransformer, StaleExtentsDoNotTurnTheDrawing) {
  struct Case {
    const char* what;
    int target;
    const char* said;
  };
  const Case cases[] = {
      {"metres", CT_XY, ":Angles and directions turn by 0.500000000 degrees"},
      {"degrees", CT_BL, ":Degrees: angles and directions turn by 0.500000000 degrees"},
  };
  const std::vector<Group> in = {{0, "SECTION"},  {2, "HEADER"},   {9, "$EXTMIN"},   {10, "50000.0"},  {20, "60000.0"},
                                 {9, "$EXTMAX"},  {10, "50100.0"}, {20, "60300.0"},  {0, "ENDSEC"},    {0, "SECTION"},
                                 {2, "ENTITIES"}, {0, "INSERT"},   {2, "B"},         {10, "150000.0"}, {20, "60000.0"},
                                 {50, "30.0"},    {0, "TEXT"},     {10, "150010.0"}, {20, "60010.0"},  {1, "t"},
                                 {0, "ENDSEC"},   {0, "EOF"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DxfRun run;
    run.t.SetPointCallback(TwoTurnsCallback, nullptr);
    run.t.settings.targetCoordType = c.target;
    run.t.settings.angleFormat = AF_DDD;
    run.t.settings.decimals = 10;
    ASSERT_EQ(run.OnText(Dxf(in)), 1);
    EXPECT_EQ(run.t.Result().extMinTransformed, 1);
    EXPECT_EQ(run.t.Result().extMaxTransformed, 1);
    EXPECT_NEAR(run.t.Result().rotation, 0.5, 1e-9);
    const std::vector<Group> out = run.Out();
    EXPECT_NEAR(kx::TextToDouble(out[15].value), 30.5, 1e-9);
    // The text at the default angle gets the turn after its position.
    ASSERT_EQ(out[19].code, 50);
    EXPECT_NEAR(kx::TextToDouble(out[19].value), 0.5, 1e-9);
    const std::vector<std::string> trace = run.TraceLines();
    ASSERT_FALSE(trace.empty());
    EXPECT_NE(trace[0].find(c.said), std::string::npos) << trace[0];
  }
}

// Fault: a drawing whose entities all lie in their own coordinate system (a
// drawing mirrored as a whole: extrusion 0, 0, -1) took no turn, or that of
// a later entity in world coordinates, so its texts and inserts turned
// short. The turn is taken at the first entity's position in the world,
// whatever its own system.
TEST(DxfTransformer, TheTurnIsTakenAtTheFirstEntityWhateverItsOwnSystem) {
  // Each drawing starts with an entity in its own system at world E 50000
  // N 6000, which TwoTurnsCallback turns by 2 degrees; a POINT at E 150000
  // (0.5 degrees) and a mirrored TEXT at OCS angle 30 (world 150) follow.
  const double tilt[3] = {0.0207461631753607, 0.3239633267477399, 0.9458421430852183};
  const Frame t = ArbitraryAxis(tilt[0], tilt[1], tilt[2]);
  // The OCS X, Y and Z of world E 50000 N 6000 H 50 in the tilted system.
  auto tilted = [&](int axis) {
    const double* a = axis == 0 ? t.ax : axis == 1 ? t.ay : t.n;
    return N(50000 * a[0] + 6000 * a[1] + 50 * a[2]);
  };
  struct Case {
    const char* what;
    std::vector<Group> first;
  };
  const Case cases[] = {
      {"text",
       Extruded({{0, "TEXT"}, {10, "-50000.0"}, {20, "6000.0"}, {30, "0.0"}, {1, "a"}, {50, "30.0"}}, 0, 0, -1)},
      {"light-weight polyline", Extruded({{0, "LWPOLYLINE"},
                                          {100, "AcDbEntity"},
                                          {100, "AcDbPolyline"},
                                          {90, "2"},
                                          {10, "-50000.0"},
                                          {20, "6000.0"},
                                          {10, "-50010.0"},
                                          {20, "6010.0"}},
                                         0, 0, -1)},
      {"circle", Extruded({{0, "CIRCLE"}, {10, "-50000.0"}, {20, "6000.0"}, {30, "0.0"}, {40, "5.0"}}, 0, 0, -1)},
      {"arc", Extruded({{0, "ARC"},
                        {100, "AcDbEntity"},
                        {100, "AcDbCircle"},
                        {10, "-50000.0"},
                        {20, "6000.0"},
                        {30, "0.0"},
                        {40, "5.0"},
                        {100, "AcDbArc"},
                        {50, "10.0"},
                        {51, "120.0"}},
                       0, 0, -1)},
      {"insert",
       Extruded({{0, "INSERT"}, {2, "B"}, {10, "-50000.0"}, {20, "6000.0"}, {30, "0.0"}, {50, "0.0"}}, 0, 0, -1)},
      // Its first point holds its elevation; its vertices take its system.
      {"2D polyline",
       [] {
         std::vector<Group> e =
             Extruded({{0, "POLYLINE"}, {66, "1"}, {10, "0.0"}, {20, "0.0"}, {30, "-50.0"}, {70, "0"}}, 0, 0, -1);
         for (const Group& g : std::vector<Group>{{0, "VERTEX"},
                                                  {10, "-50000.0"},
                                                  {20, "6000.0"},
                                                  {0, "VERTEX"},
                                                  {10, "-50010.0"},
                                                  {20, "6010.0"},
                                                  {0, "SEQEND"}})
           e.push_back(g);
         return e;
       }()},
      {"hatch",
       Extruded({{0, "HATCH"},     {10, "0.0"},    {20, "0.0"},      {30, "0.0"},    {2, "SOLID"},     {70, "1"},
                 {71, "0"},        {91, "1"},      {92, "2"},        {72, "0"},      {73, "1"},        {93, "3"},
                 {10, "-50000.0"}, {20, "6000.0"}, {10, "-50006.0"}, {20, "6000.0"}, {10, "-50006.0"}, {20, "6006.0"},
                 {97, "0"},        {75, "0"},      {76, "1"},        {98, "0"}},
                0, 0, -1)},
      {"tilted circle", Extruded({{0, "CIRCLE"}, {10, tilted(0)}, {20, tilted(1)}, {30, tilted(2)}, {40, "5.0"}},
                                 tilt[0], tilt[1], tilt[2])},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Group> in = {{0, "SECTION"}, {2, "ENTITIES"}};
    in.insert(in.end(), c.first.begin(), c.first.end());
    const std::vector<Group> rest = {{0, "POINT"},   {10, "150000.0"}, {20, "6000.0"}, {0, "TEXT"},  {10, "-50010.0"},
                                     {20, "6000.0"}, {30, "0.0"},      {1, "t"},       {50, "30.0"}, {210, "0.0"},
                                     {220, "0.0"},   {230, "-1.0"},    {0, "ENDSEC"},  {0, "EOF"}};
    in.insert(in.end(), rest.begin(), rest.end());
    DxfRun run;
    run.t.SetPointCallback(TwoTurnsCallback, nullptr);
    ASSERT_EQ(run.OnText(Dxf(in)), 1);
    EXPECT_EQ(run.t.Result().pointsFailed, 0);
    EXPECT_NEAR(run.t.Result().rotation, 2.0, 1e-9);
    const std::vector<Group> out = run.Out();
    ASSERT_EQ(out.size(), in.size());
    // The text's world direction 150 turned by 2: its OCS angle 28.
    ASSERT_EQ(out[out.size() - 6].code, 50);
    EXPECT_NEAR(kx::TextToDouble(out[out.size() - 6].value), 28.0, 1e-9);
    const std::vector<std::string> trace = run.TraceLines();
    ASSERT_FALSE(trace.empty());
    EXPECT_NE(trace[0].find(":Angles and directions turn by 2.000000000 degrees"), std::string::npos) << trace[0];
  }
}

// What the callback was called with, in order.
struct CallRecord {
  std::vector<std::pair<double, double>> points;
};
int RecordingCallback(double* x, double* y, double*, void* data) {
  static_cast<CallRecord*>(data)->points.push_back({*x, *y});
  return 0;
}

// Fault: the header's extents and a view's target, read before the
// entities, were the first points transformed, so a run with an automatic
// zone held the zone of a stale extent, and took its turn in that zone.
// The first point a run transforms is the drawing's first entity position
// (in the world, whatever its own system); the header and the tables come
// after it.
TEST(DxfTransformer, TheFirstPointTransformedIsTheFirstEntitysPosition) {
  const std::vector<Group> in = {
      {0, "SECTION"}, {2, "HEADER"},   {9, "$INSBASE"}, {10, "7000.0"},   {20, "8000.0"}, {9, "$EXTMIN"},
      {10, "5000.0"}, {20, "6000.0"},  {0, "ENDSEC"},   {0, "SECTION"},   {2, "TABLES"},  {0, "TABLE"},
      {2, "VPORT"},   {0, "VPORT"},    {2, "*ACTIVE"},  {12, "0.0"},      {22, "0.0"},    {16, "0.0"},
      {26, "0.0"},    {36, "1.0"},     {17, "9000.0"},  {27, "9500.0"},   {0, "ENDTAB"},  {0, "ENDSEC"},
      {0, "SECTION"}, {2, "ENTITIES"}, {0, "TEXT"},     {10, "-50000.0"}, {20, "6100.0"}, {30, "0.0"},
      {1, "t"},       {210, "0.0"},    {220, "0.0"},    {230, "-1.0"},    {0, "ENDSEC"},  {0, "EOF"}};
  DxfRun run;
  CallRecord calls;
  run.t.SetPointCallback(RecordingCallback, &calls);
  ASSERT_EQ(run.OnText(Dxf(in)), 1);
  ASSERT_FALSE(calls.points.empty());
  EXPECT_EQ(calls.points.front(), (std::pair<double, double>{50000.0, 6100.0}));
  // The header's and the view's points are transformed after it.
  for (const std::pair<double, double>& p : {std::pair{7000.0, 8000.0}, {5000.0, 6000.0}, {9000.0, 9500.0}})
    EXPECT_NE(std::find(calls.points.begin() + 1, calls.points.end(), p), calls.points.end()) << p.first;
}

TEST(DxfTransformer, OutputDoesNotDependOnTheProcessLocale) {
  DxfRun plain;
  plain.fake.rotationDegrees = 0.25;
  ASSERT_EQ(plain.On(Fixture("r2000.dxf")), 1);
  kxtest::CommaDecimalLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "no comma-decimal locale installed";
  DxfRun local;
  local.fake.rotationDegrees = 0.25;
  ASSERT_EQ(local.On(Fixture("r2000.dxf")), 1);
  EXPECT_EQ(kxtest::ReadBytes(local.output), kxtest::ReadBytes(plain.output));
}

std::vector<std::pair<int, int>> gBegins;
std::vector<int> gSteps;
std::vector<std::string> gTexts;

TEST(DxfTransformer, StatusCallbacksAndTheStartLine) {
  gBegins.clear();
  gSteps.clear();
  gTexts.clear();
  DxfRun run;
  run.t.SetStatusCallbacks(
      [](int low, int high) {
        gBegins.push_back({low, high});
      },
      [](int pos) { gSteps.push_back(pos); }, nullptr,
      [](CPlainString text) { gTexts.push_back(std::string(text.View())); }, nullptr);
  const std::string input = Fixture("r2000.dxf");
  ASSERT_EQ(run.On(input), 1);
  EXPECT_EQ(gBegins, (std::vector<std::pair<int, int>>{{0, static_cast<int>(fs::file_size(input))}}));
  ASSERT_GE(gSteps.size(), 2u);
  EXPECT_EQ(gSteps.front(), 0);
  EXPECT_TRUE(std::is_sorted(gSteps.begin(), gSteps.end()));
  EXPECT_LE(gSteps.back(), static_cast<int>(fs::file_size(input)));
  EXPECT_EQ(gTexts, std::vector<std::string>{"Transform file " + input});
  const std::vector<std::string> log = run.LogLines();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "Transform file " + input + " in file " + run.output.string());
  EXPECT_EQ(log[1], "");
}

TEST(DxfTransformer, AppendLogAndDeleteEmptyLog) {
  kxtest::TempDir dir;
  DxfTransformer t;
  const fs::path log = dir / "a.log";
  t.AppendLog(log, "one\n");
  t.AppendLog(log, "two");
  t.AppendLog(fs::path(), "nowhere");
  t.DeleteEmptyLog(log);  // not empty: kept
  EXPECT_EQ(kxtest::ReadBytes(dir / "a.log"), "one\r\n\r\ntwo\r\n");
  kxtest::WriteBytes(dir / "b.log", "");
  t.DeleteEmptyLog(dir / "b.log");
  EXPECT_FALSE(fs::exists(dir / "b.log"));
  t.DeleteEmptyLog(dir / "c.log");  // absent: nothing made
  EXPECT_FALSE(fs::exists(dir / "c.log"));
}

TEST(DxfTransformer, WithoutLoggingNoLogIsWritten) {
  DxfRun run;
  run.t.settings.logging = 0;
  ASSERT_EQ(run.On(Fixture("r12.dxf")), 1);
  EXPECT_FALSE(fs::exists(run.log));
}

}  // namespace
