// The view's CAD driver with the real engine: a cadastral file of the 1970
// system, zone 9, whose points are named again in point lists, to BGS2005
// UTM 35, to the cadastral system and to the 1970 system with the zone left
// to the program. Every point list item is written exactly as its point
// record, and the records lie where PROJ puts them.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/RealEngine.h"
#include "common/ScriptedPrompts.h"
#include "common/TestUtil.h"
#include "common/ViewSettings.h"
#include "engine/Types.h"
#include "platform/FilePath.h"
#include "session/AppState.h"
#include "session/ViewCore.h"

namespace fs = std::filesystem;

namespace {

COrbiqAppState& App() {
  static COrbiqAppState* app = kxtest::NewAppWithEngine();
  return *app;
}

// The blank-separated words of a line.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// What a CAD output says of its points: the reference, each point record's
// offsets as written, and each point list item's number and offsets.
struct CadPoints {
  double reference[2] = {0, 0};
  std::map<std::string, std::pair<std::string, std::string>> records;
  std::vector<std::array<std::string, 3>> items;
};

CadPoints ReadCadPoints(const std::string& text) {
  CadPoints points;
  std::istringstream in(text);
  bool inList = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    if (w[0] == "REFERENCE" && w.size() == 3) {
      points.reference[0] = kxtest::Number(w[1]);
      points.reference[1] = kxtest::Number(w[2]);
    } else if (w[0] == "P" && w.size() > 4) {
      points.records[w[2]] = {w[3], w[4]};
    }
    if (inList && line.find(';') != std::string::npos) {
      std::istringstream items(line);
      for (std::string item; std::getline(items, item, ';');) {
        const std::vector<std::string> iw = Words(item);
        if (iw.size() >= 3) points.items.push_back({iw[0], iw[1], iw[2]});
      }
      continue;
    }
    inList = w[0] == "L";
  }
  return points;
}

}  // namespace

// A point list item went through without its point's height, so the datum
// steps put it a millimetre away from its own point record (1003 and 1008 to
// UTM 35, 1004 to 1006 to the cadastral system).
TEST(ViewCadDriver, ListItemsAreWrittenAsTheirRecords) {
  struct Case {
    const char* name;
    Location target;
    // The records' absolute positions, northing and easting, from the QA
    // oracle: cct -d 12 "+inv" of the zone-9 pipeline of
    // tests/data/route/zones_lcc.csv, the published polynomial set 5 from
    // 1950 to 1942/83 on the 6-degree Gauss-Kruger planes (cct +proj=tmerc
    // on the Krasovsky ellipsoid), cct +proj=molobadekas with pair 2 set 6
    // to BGS2005 (as case 9 of tests/data/route/end_to_end_proj.csv), then
    // cct +proj=utm +zone=35 or the cadastral +proj=lcc of case 5 (GRS80).
    // Within 0.1 m: the 1970 zones' series differ from PROJ's rotated
    // Lambert conic by up to 5 cm.
    std::array<std::array<double, 2>, 8> truth;
  };
  const Case cases[] = {
      {"UTM 35",
       {CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_NO_CONVERSION},
       {{{4733808.1336, 198721.6857},
         {4733856.9538, 198754.2632},
         {4733905.7740, 198786.8406},
         {4733958.4145, 198729.4362},
         {4734007.2347, 198762.0138},
         {4734056.0549, 198794.5913},
         {4734108.6955, 198737.1869},
         {4734157.5156, 198769.7645}}}},
      {"cadastral",
       {CS_BGS2005, CT_CAD, ZW_UNKNOWN, NO_VALUE, HS_NO_CONVERSION},
       {{{4731435.9955, 321559.1440},
         {4731485.3492, 321590.8225},
         {4731534.7028, 321622.5010},
         {4731586.2728, 321564.2143},
         {4731635.6264, 321595.8928},
         {4731684.9801, 321627.5713},
         {4731736.5500, 321569.2846},
         {4731785.9037, 321600.9631}}}},
      {"1970, zone left to the program",
       {CS_1970, CT_XY, ZW_3DEGREE, NO_VALUE, HS_NO_CONVERSION},
       {{{4603604.3470, 8498472.4010},
         {4603654.4700, 8498502.8570},
         {4603704.5930, 8498533.3130},
         {4603754.7160, 8498473.7690},
         {4603804.8390, 8498504.2250},
         {4603854.9620, 8498534.6810},
         {4603905.0850, 8498475.1370},
         {4603955.2080, 8498505.5930}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kxtest::ResetForFileRuns(App());
    kxtest::TempDir dir;
    kxtest::ScriptedPrompts prompts;
    COrbiqViewCore view{&App()};
    view.SetProgramLog({.file = dir / "LogFile.txt"});
    view.SetDialogs(&prompts);
    WorkingSettings ws = view.Settings();
    ws.decimals = 3;
    kxtest::SetSide(ws.source, {CS_1970, CT_XY, ZW_3DEGREE, 9, HS_NO_CONVERSION}, AF_DDD);
    kxtest::SetSide(ws.target, c.target, AF_DDD);
    view.SetSettings(ws);
    fs::copy_file(kxtest::DataPath("ordinary/parcels_sofia_1970z9.cad"), dir / "in.cad");
    FileRowRecord row = kxtest::FileRow(FF_CAD, dir / "in.cad", dir / "out.cad");
    ASSERT_EQ(view.TransformFileRow(&row), 1);
    EXPECT_EQ(view.RunResult().pointsFailed, 0);

    const CadPoints out = ReadCadPoints(kxtest::ReadBytes(dir / "out.cad"));
    ASSERT_EQ(out.records.size(), 8u);
    ASSERT_EQ(out.items.size(), 13u);
    for (const auto& item : out.items) {
      SCOPED_TRACE(item[0]);
      const auto record = out.records.find(item[0]);
      ASSERT_NE(record, out.records.end());
      EXPECT_EQ(item[1], record->second.first);
      EXPECT_EQ(item[2], record->second.second);
    }
    for (int i = 0; i < 8; ++i) {
      const auto& record = out.records.at(std::to_string(1001 + i));
      const auto& truth = c.truth[static_cast<std::size_t>(i)];
      EXPECT_NEAR(out.reference[0] + kxtest::Number(record.first), truth[0], 0.1) << 1001 + i;
      EXPECT_NEAR(out.reference[1] + kxtest::Number(record.second), truth[1], 0.1) << 1001 + i;
    }
  }
}
