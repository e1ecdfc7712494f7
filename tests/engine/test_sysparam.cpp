// The grammar of "sysparamfile.cfg": each fixture changes the built-in state
// in known places and nowhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "engine/RouteTable.h"

namespace {

struct State {
  TransitionSetting settings[kTransitionCount];
  int selected[kRouteTableSize];
};

State Capture() {
  State s{};
  for (int i = 0; i < kTransitionCount; ++i) s.settings[i] = TransitionSettings[i];
  for (int i = 0; i < kRouteTableSize; ++i) s.selected[i] = RouteTable[i].selected;
  return s;
}

void ExpectState(const State& expected, const std::string& what) {
  for (int i = 0; i < kTransitionCount; ++i) {
    EXPECT_EQ(TransitionSettings[i].set, expected.settings[i].set) << what << ": set of transition " << i + 1;
    EXPECT_EQ(TransitionSettings[i].method, expected.settings[i].method) << what << ": method of transition " << i + 1;
  }
  for (int i = 0; i < kRouteTableSize; ++i)
    EXPECT_EQ(RouteTable[i].selected, expected.selected[i]) << what << ": route " << i / 13 << " -> " << i % 13;
}

struct SettingChange {
  int transition, set, method;
};
struct RouteChange {
  int source, target, selected;
};

struct FixtureCase {
  const char* fixture;
  std::vector<SettingChange> settings;
  std::vector<RouteChange> routes;
  std::vector<const char*> logged;  // sections named by the log lines, in order
};

class SysParamFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetRouteTables();
    defaults_ = Capture();
  }
  void TearDown() override { ResetRouteTables(); }

  // Copies the fixture into a folder of its own as "sysparamfile.cfg".
  CPlainString FolderWith(const std::string& fixture) {
    std::filesystem::copy_file(kxtest::DataPath("sysparam/" + fixture), dir_ / "sysparamfile.cfg",
                               std::filesystem::copy_options::overwrite_existing);
    return CPlainString(dir_.path().string().c_str());
  }

  kxtest::TempDir dir_;
  State defaults_{};
};

// Bad values and unknown methods replaced cfg defaults, and a long comment's tail was read as a route line.
TEST_F(SysParamFile, FixturesChangeOnlyWhatTheyName) {
  const FixtureCase cases[] = {
      {"comments-and-markers.cfg",
       {},
       {{CS_1930, CS_1942_83, 0}, {CS_BESSEL, CS_1942_83, 0}, {CS_BGS2005, CS_1930, 0}},
       {}},
      // "[tr_50_4283]" is no section, so its key goes to TR_50_42; the name
      // "[TR_NHRAO_1970]" is no section either.
      {"sections.cfg", {{TR_50_42, 8, 0}, {TR_30_50, 7, 3}, {TR_NHRAO_1970, 2, 0}, {TR_AEC_1970, 9, 0}}, {}, {}},
      {"separators.cfg",
       {{TR_50_4283, 4, 0}, {TR_42_Bessel, 5, 0}, {TR_4283_Bessel, 2, 1}, {TR_BULREF_BGS2005, -3, 0}},
       {{CS_1950, CS_BGS2005, 0}, {CS_1970, CS_BGS2005, 0}, {CS_BGS2005, CS_BESSEL, 1}},
       {}},
      // Non-numeric values and indexes are ignored: the defaults stay.
      {"bad-tokens.cfg",
       {{TR_30_50, 0, 2}},
       {{CS_1942, CS_BGS2005, 0}, {CS_1930, CS_BESSEL, 2}, {CS_BGS2005, CS_1950, 0}},
       {}},
      {"out-of-range.cfg", {}, {{CS_1942, CS_BESSEL, 2}, {CS_BESSEL, CS_1942_83, 0}}, {}},
      {"unknown-method.cfg",
       {{TR_30_50, 0, 3}, {TR_4283_Bessel, 0, 1}},
       {},
       {"[TR_30_50]", "[TR_50_42]", "[TR_50_70]"}},
      // The tail of a long comment line is not a line of its own.
      {"long-line.cfg", {}, {{CS_1930, CS_BESSEL, 0}}, {}},
  };
  for (const auto& c : cases) {
    ResetRouteTables();
    State expected = defaults_;
    for (const auto& s : c.settings) expected.settings[s.transition - 1] = {s.set, s.method};
    for (const auto& r : c.routes) expected.selected[r.source * 13 + r.target] = r.selected;

    const auto log = dir_ / (std::string(c.fixture) + ".log");
    LoadTransitionSettings(FolderWith(c.fixture), CPlainString(log.string().c_str()));
    ExpectState(expected, c.fixture);

    std::vector<std::string> lines;
    std::string text = kxtest::ReadBytes(log);
    for (std::size_t p = 0; (p = text.find("\r\n")) != std::string::npos; text.erase(0, p + 2))
      lines.push_back(text.substr(0, p));
    ASSERT_EQ(lines.size(), c.logged.size()) << c.fixture;
    for (std::size_t i = 0; i < lines.size(); ++i)
      EXPECT_NE(lines[i].find(c.logged[i]), std::string::npos) << c.fixture << ": " << lines[i];
  }
  EXPECT_EQ(FindRoute(CS_SOFIA, CS_BESSEL), -1);
}

// A value after a blank was not read, and a bad value replaced the default.
TEST_F(SysParamFile, RouteSelectionFromALine) {
  struct Case {
    const char* line;
    int selected;  // of 1930 -> 1942/83, whose default is 1
  };
  const Case cases[] = {
      {"1930\t1942/83\t0\t0", 0},    {"1930\t1942/83\t2\t0", 1},    {"1930\t1942/83\t0", 1},
      {"1930\t1942/83\t0\t0\t0", 1}, {"1930\t1942/83\t0\tword", 1}, {"1930 1942/83 0 0", 0},
      {"1930\t1942/83\t0\t0\r", 0},  {"1930\t1942/83\tnone\t0", 1}, {"1930\t1942/83\t-0\t+0", 0},
  };
  for (const auto& c : cases) {
    ResetRouteTables();
    ApplySysParamText(std::string("[Start Path Set]\n") + c.line + "\n");
    EXPECT_EQ(RouteTable[CS_1930 * 13 + CS_1942_83].selected, c.selected) << c.line;
    const RouteVariant& v = RouteTable[CS_1930 * 13 + CS_1942_83].variants[c.selected];
    EXPECT_EQ(v.stepCount, c.selected == 0 ? 3u : 2u);
  }
}

// A UTF-8 byte-order mark hid the first section of the cfg.
TEST_F(SysParamFile, ByteOrderMarkAndLineEnds) {
  ApplySysParamText("\xEF\xBB\xBF[Start Path Set]\r\n1930\t1942/83\t0\t0\r\n1930\tBESSEL\t2\t0");
  EXPECT_EQ(RouteTable[CS_1930 * 13 + CS_1942_83].selected, 0);
  EXPECT_EQ(RouteTable[CS_1930 * 13 + CS_BESSEL].selected, 2);  // last line without a line end
}

TEST_F(SysParamFile, MissingFileKeepsTheTablesAndLoadResetsTheSettings) {
  ApplySysParamText("[Start Params Set]\n[TR_50_42]\n:defaultset\t3\n[Start Path Set]\n1930\tBESSEL\t0\t0\n");
  State changed = Capture();
  EXPECT_FALSE(ReadSysParamFile(CPlainString(dir_.path().string().c_str())));
  ExpectState(changed, "missing file");

  // Loading resets the settings first; the route selection stays until the
  // table is built again.
  LoadTransitionSettings(CPlainString(dir_.path().string().c_str()));
  State expected = defaults_;
  expected.selected[CS_1930 * 13 + CS_BESSEL] = 0;
  ExpectState(expected, "load without a file");
}

// Folders were joined without '/', and an empty folder was not the current one.
TEST_F(SysParamFile, FolderJoins) {
  // The folder may end in '/', in '\' or in neither; "" is the current folder
  // (the tests run beside the shipped parameter file).
  const std::string base = FolderWith("out-of-range.cfg").c_str();
  const CPlainString folders[] = {CPlainString(base.c_str()), CPlainString((base + "/").c_str()),
                                  CPlainString((base + "\\").c_str())};
  for (const auto& folder : folders) {
    ResetRouteTables();
    EXPECT_TRUE(ReadSysParamFile(folder)) << folder.c_str();
    EXPECT_EQ(RouteTable[CS_1942 * 13 + CS_BESSEL].selected, 2) << folder.c_str();
  }
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(KX_BIN_DIR);
  EXPECT_TRUE(ReadSysParamFile(CPlainString("")));
  EXPECT_TRUE(ReadSysParamFile(CPlainString()));
  std::filesystem::current_path(cwd);
}

// The shipped file restates every built-in default: whatever the tables hold
// before, reading it leaves the built-in state, and it logs nothing.
TEST_F(SysParamFile, ShippedFileRestatesTheDefaults) {
  for (auto& s : TransitionSettings) s = {77, 77};
  for (auto& e : RouteTable)
    if (e.variantCount > 1) e.selected = (e.selected + 1) % static_cast<int>(e.variantCount);
  const auto log = dir_ / "shipped.log";
  ASSERT_TRUE(ReadSysParamFile(CPlainString(KX_BIN_DIR), CPlainString(log.string().c_str())));
  ExpectState(defaults_, "shipped file");
  EXPECT_FALSE(std::filesystem::exists(log));
}

}  // namespace
