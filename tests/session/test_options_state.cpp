// The options dialog's rules over its state, without widgets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Types.h"
#include "engine/Vocabulary.h"
#include "session/OptionsState.h"
#include "session/WorkingSettings.h"

namespace {

using L = COptionsLogic;

std::string S(const CPlainString& s) { return std::string(s.View()); }

std::vector<std::string> Items(const OptionsList& list) {
  std::vector<std::string> out;
  for (const CPlainString& s : list.Items) out.push_back(S(s));
  return out;
}

OptionsDialogState Opened(const TransformSettings& block) {
  OptionsDialogState st = L::Load(block);
  L::Open(st);
  return st;
}

int IndexOfSystem(const OptionsSideState& s, int id) {
  for (int i = 0; i < static_cast<int>(s.System.Data.size()); ++i)
    if (s.System.Data[i] == id) return i;
  return -1;
}

int CheckedOf(const OptionsRadio* r, int n) {
  for (int i = 0; i < n; ++i)
    if (r[i].Checked) return i;
  return -1;
}

// Accept, returning the message ("" when accepted).
std::string AcceptMessage(OptionsDialogState& st) {
  CPlainString message;
  const bool ok = L::Accept(st, &message);
  EXPECT_EQ(ok, message.IsEmpty());
  return S(message);
}

// Types the text into a side's zone field and leaves it.
void TypeZone(OptionsDialogState& st, int side, const char* text) {
  CPlainString typed;
  for (const char* p = text; *p; ++p) {
    typed.AppendChar(*p);
    L::EditZoneText(st, side, typed);
  }
  L::LeaveZone(st, side);
}

TEST(OptionsState, OfferedSystemsFollowTheMask) {
  struct Case {
    std::uint32_t mask;
    std::vector<int> ids;
  };
  const Case cases[] = {
      {0x00, {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12}},
      {0x80, {0, 1, 2, 6, 7, 8}},
      {0x400, {2, 8, 11, 12}},
      {0x200, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {0x800, {}},
  };
  for (const Case& c : cases) {
    std::vector<int> ids;
    for (const OfferedSystem& o : L::OfferedSystems(c.mask, 1)) ids.push_back(o.Id);
    EXPECT_EQ(ids, c.ids) << "mask " << c.mask;
  }
  const auto bg = L::OfferedSystems(0x80, 0);
  ASSERT_EQ(bg.size(), 6u);
  EXPECT_EQ(S(bg[3].Name), S(u8"Координатна система ETRS89, епоха 1989.0"_cp));
  EXPECT_EQ(S(bg[4].Name), S(u8"Софийска система"_cp));
  EXPECT_EQ(S(bg[5].Name), S(u8"Координатна система БГС2005"_cp));

  // The lists of the dialog hold the offered names with their ids as data.
  TransformSettings block;
  block.SystemsMask = 0x80;
  const OptionsDialogState st = Opened(block);
  EXPECT_EQ(st.Side[0].System.Data, (std::vector<int>{0, 1, 2, 6, 7, 8}));
  EXPECT_EQ(S(st.Side[1].System.Items[2]), "Coordinate system 1970");
}

// For every system of mask 0 and every coordinate-type radio the user
// clicks: which radio ends checked, the radios' enables, the zone widths,
// the zone list, the derived height and the angle formats.
TEST(OptionsState, EverySystemByEveryCoordinateType) {
  enum WidthRule { FIXED3, FIXED6, NONE, FREE6 };
  struct Row {
    int id;
    bool forcedPlane;  // xy only: 1970, Sofia, NHRAO, AEC
    bool noXyz;        // 1930
    const char* xyText;
    WidthRule width;
    std::vector<std::string> planeZones;
    int planeZoneSel;  // -1: the list is empty
    bool zoneEnabled;
    int height;  // derived height code, -999 for none
  };
  const std::vector<std::string> meridians6 = {"Auto", "21", "27"};
  const Row rows[] = {
      {CS_1930, false, true, "xy (plane)", FIXED3, {"Auto", "24", "27"}, 0, true, HS_BALTIC},
      {CS_1950, false, false, "xy (plane)", FREE6, meridians6, 0, true, HS_BALTIC},
      {CS_1970, true, false, "xy (plane)", FIXED3, {"3", "5", "7", "9"}, 0, true, HS_BALTIC},
      {CS_1942, false, false, "xy (plane)", FREE6, meridians6, 0, true, HS_BALTIC},
      {CS_1942_83, false, false, "xy (plane)", FREE6, meridians6, 0, true, HS_BALTIC},
      {CS_BESSEL, false, false, "xy (plane)", FREE6, meridians6, 0, true, HS_UNKNOWN},
      {CS_ETRS89, false, false, "UTM", FIXED6, {"34", "35"}, 0, true, HS_WGS},
      {CS_SOFIA, true, false, "xy (plane)", FIXED3, {"24"}, 0, false, HS_BALTIC},
      {CS_BGS2005, false, false, "UTM", FIXED6, {"34", "35"}, 0, true, HS_WGS},
      {CS_NHRAO, true, false, "xy (plane)", NONE, {}, -1, false, HS_BALTIC},
      {CS_AEC, true, false, "xy (plane)", NONE, {}, -1, false, HS_BALTIC},
  };
  for (const Row& row : rows) {
    for (int click = 0; click < 4; ++click) {
      SCOPED_TRACE("system " + std::to_string(row.id) + ", radio " + std::to_string(click));
      TransformSettings block;  // the source opens as ETRS89 UTM, 6 degrees
      OptionsDialogState st = Opened(block);
      L::SelectSystem(st, OS_SOURCE, IndexOfSystem(st.Side[0], row.id));
      L::ClickCoordType(st, OS_SOURCE, click);
      const OptionsSideState& s = st.Side[0];

      int expected = click;
      if (row.forcedPlane || (row.noXyz && click == 2) || (click == 3 && row.id != CS_BGS2005)) expected = 0;
      EXPECT_EQ(CheckedOf(s.Type, 4), expected);
      EXPECT_EQ(s.CoordTypePos, expected);
      EXPECT_EQ(S(s.Type[0].Text), row.xyText);
      EXPECT_EQ(s.Type[3].Visible, row.id == CS_BGS2005);
      // The types the system allows stay usable, after the cadastral one too.
      EXPECT_EQ(s.Type[0].Enabled, !row.forcedPlane);
      EXPECT_EQ(s.Type[1].Enabled, !row.forcedPlane);
      EXPECT_EQ(s.Type[2].Enabled, !row.forcedPlane && !row.noXyz);
      EXPECT_EQ(s.Type[3].Enabled && s.Type[3].Visible, row.id == CS_BGS2005);

      // Zone widths: only a plane side has one.
      if (expected == 0) {
        const int w = row.width == FIXED3 ? 0 : row.width == NONE ? -1 : 1;
        EXPECT_EQ(CheckedOf(s.Width, 2), w);
        EXPECT_EQ(s.Width[0].Enabled, row.width == FREE6);
        EXPECT_EQ(s.Width[1].Enabled, row.width == FREE6);
        EXPECT_EQ(Items(s.Zone), row.planeZones);
        EXPECT_EQ(s.Zone.Sel, row.planeZoneSel);
        EXPECT_EQ(s.Zone.Enabled, row.zoneEnabled);
      } else {
        EXPECT_EQ(CheckedOf(s.Width, 2), -1);
        EXPECT_FALSE(s.Width[0].Enabled);
        EXPECT_FALSE(s.Width[1].Enabled);
        EXPECT_FALSE(s.Zone.Enabled);
        EXPECT_TRUE(s.Zone.Items.empty());
        EXPECT_EQ(S(s.Zone.Text), "");
      }
      EXPECT_EQ(s.ZoneLabelEnabled, row.id != CS_NHRAO && row.id != CS_AEC);
      const bool numbered = row.id == CS_1970 || row.id == CS_ETRS89 || row.id == CS_BGS2005;
      EXPECT_EQ(S(s.ZoneLabel), numbered ? "Zone number" : "Base meridian");

      // Heights: geocentric forces "geodetic" and locks the list.
      if (expected == 2) {
        EXPECT_EQ(S(s.Height.SelectedText()), "geodetic");
        EXPECT_FALSE(s.Height.Enabled);
      } else {
        EXPECT_EQ(s.Height.Sel < 0 ? HS_UNKNOWN : HeightSystemFromName(s.Height.SelectedText()), row.height);
        EXPECT_TRUE(s.Height.Enabled);
      }
      // Angle formats: "meters" only off geographic coordinates.
      EXPECT_EQ(s.Angle.Items.size(), expected == 1 ? 6u : 7u);
      EXPECT_EQ(s.Angle.Data.back(), expected == 1 ? AF_SECONDS : AF_METRES);
      EXPECT_EQ(s.Angle.Data.size(), s.Angle.Items.size());
      EXPECT_EQ(s.Angle.Enabled, expected == 1);
      EXPECT_EQ(s.OffsetsEnabled, expected == 0);
      EXPECT_EQ(s.Hemisphere.Enabled, false);
    }
  }
}

TEST(OptionsState, OpeningMatchesTheLoadedSystemOrFallsBackToItsIdAsPosition) {
  struct Case {
    std::uint32_t mask;
    int source;
    int expectedSel;
  };
  const Case cases[] = {
      {0x80, CS_1942, 3},                           // not offered: position 3 is ETRS89
      {0x80, CS_OTHER, 0},                          // position past the offered names: the first
      {0x80, CS_BGS2005, 5},                        // offered: matched by name
      {0x00, CS_AEC, 10},    {0x00, NO_VALUE, -1},  // no selection at all
  };
  for (const Case& c : cases) {
    TransformSettings block;
    block.SystemsMask = c.mask;
    block.source.system = c.source;
    const OptionsDialogState st = Opened(block);
    EXPECT_EQ(st.Side[0].System.Sel, c.expectedSel) << "system " << c.source;
  }
  TransformSettings compact;
  compact.SystemsMask = 0x80;
  const OptionsDialogState st = Opened(compact);
  EXPECT_FALSE(st.OffsetsVisible);
  EXPECT_FALSE(st.HemispheresVisible);
  EXPECT_FALSE(st.GeoidVisible);
  EXPECT_EQ(Items(st.Side[1].Height), (std::vector<std::string>{"normal - Baltic", "geodetic", "normal - EVRS2007"}));
  const OptionsDialogState full = Opened(TransformSettings());
  EXPECT_TRUE(full.OffsetsVisible && full.HemispheresVisible && full.GeoidVisible);
  EXPECT_EQ(full.Side[0].Height.Items.size(), 4u);
}

TEST(OptionsState, ZoneListsPerSystemWidthAndZoneText) {
  TransformSettings block;
  block.source.system = CS_1950;
  block.source.type = CT_XY;
  block.source.zoneWidth = ZW_6DEGREE;
  block.source.zone = 27;
  OptionsDialogState st = Opened(block);
  EXPECT_EQ(Items(st.Side[0].Zone), (std::vector<std::string>{"Auto", "21", "27"}));
  EXPECT_EQ(st.Side[0].Zone.Sel, 2);
  // Three degrees: the other remembered list; 27 is there too.
  L::ClickZoneWidth(st, OS_SOURCE, 0);
  EXPECT_EQ(Items(st.Side[0].Zone), (std::vector<std::string>{"Auto", "24", "27"}));
  EXPECT_EQ(S(st.Side[0].Zone.Text), "27");
  // 1970 as a plane side.
  L::SelectSystem(st, OS_SOURCE, IndexOfSystem(st.Side[0], CS_1970));
  EXPECT_EQ(Items(st.Side[0].Zone), (std::vector<std::string>{"3", "5", "7", "9"}));
  EXPECT_EQ(S(st.Side[0].Zone.Text), "3");
  // An automatic zone loads as "Auto" in Bulgarian too.
  block.English = 0;
  block.source.zone = NO_VALUE;
  st = Opened(block);
  EXPECT_EQ(S(st.Side[0].Zone.SelectedText()), S(u8"Автоматично"_cp));
}

TEST(OptionsState, GeographicSidesLoseMetersAndGetThemBack) {
  TransformSettings block;
  block.source.angleFormat = AF_METRES;
  OptionsDialogState st = Opened(block);
  EXPECT_EQ(st.Side[0].Angle.Sel, 6);
  L::ClickCoordType(st, OS_SOURCE, 1);
  EXPECT_EQ(st.Side[0].Angle.Items.size(), 6u);
  EXPECT_EQ(st.Side[0].Angle.Sel, 0);
  L::SelectAngleFormat(st, OS_SOURCE, 2);
  L::ClickCoordType(st, OS_SOURCE, 0);
  EXPECT_EQ(st.Side[0].Angle.Items.size(), 7u);
  EXPECT_EQ(S(st.Side[0].Angle.SelectedText()), "meters");
  // A geographic side loaded with "meters" opens at the first format.
  block.source.type = CT_BL;
  block.English = 0;
  st = Opened(block);
  EXPECT_EQ(st.Side[0].Angle.Items.size(), 6u);
  EXPECT_EQ(st.Side[0].Angle.Sel, 0);
}

TEST(OptionsState, HeightsFollowTheSystemUntilTheUserPicksOne) {
  TransformSettings block;
  block.SystemsMask = 0;
  OptionsDialogState st = Opened(block);
  OptionsSideState& t = st.Side[1];
  EXPECT_TRUE(st.GeoidEnabled);  // geodetic and Baltic differ
  L::SelectSystem(st, OS_TARGET, IndexOfSystem(t, CS_BGS2005));
  EXPECT_EQ(S(t.Height.SelectedText()), "geodetic");
  EXPECT_FALSE(st.GeoidEnabled);
  L::SelectSystem(st, OS_TARGET, IndexOfSystem(t, CS_1970));
  EXPECT_EQ(S(t.Height.SelectedText()), "normal - Baltic");
  L::SelectSystem(st, OS_TARGET, IndexOfSystem(t, CS_BESSEL));
  EXPECT_EQ(t.Height.Sel, -1);
  L::SelectHeight(st, OS_TARGET, 3);
  EXPECT_EQ(st.DeriveHeightSystem, 0);
  L::SelectSystem(st, OS_TARGET, IndexOfSystem(t, CS_BGS2005));
  EXPECT_EQ(S(t.Height.SelectedText()), "normal - EVRS2007");
  EXPECT_EQ(S(t.Ellipsoid), "GRS80");
}

// The type-ahead buffer did not restart after a failed match, and a typed zone was left unsettled.
TEST(OptionsState, TypedZonesAreSettledWhenTheFieldIsLeft) {
  TransformSettings block;  // source ETRS89 UTM 34, target 1970 zone 3
  OptionsDialogState st = Opened(block);
  TypeZone(st, OS_SOURCE, "36");
  EXPECT_EQ(Items(st.Side[0].Zone), (std::vector<std::string>{"34", "35", "36"}));
  EXPECT_EQ(S(st.Side[0].Zone.SelectedText()), "36");
  EXPECT_EQ(st.UtmZones.size(), 3u);
  // A typed prefix picks the first entry that begins with it.
  TypeZone(st, OS_SOURCE, "3");
  EXPECT_EQ(S(st.Side[0].Zone.SelectedText()), "34");
  EXPECT_EQ(st.UtmZones.size(), 3u);

  // 1970: a zone that is none of the list's restores the one held before.
  L::SelectZone(st, OS_TARGET, 2);
  L::EditZoneText(st, OS_TARGET, "4");
  EXPECT_EQ(S(st.Side[1].Zone.SelectedText()), "7");
  EXPECT_FALSE(st.Side[1].ZoneEdited);
  // ... and a digit typed after the shown one selects that zone.
  L::EditZoneText(st, OS_TARGET, "79");
  EXPECT_EQ(S(st.Side[1].Zone.SelectedText()), "9");
  EXPECT_EQ(S(st.TypeAhead), "");

  // BGS2005: a prefix waits in the type-ahead, an unknown zone stays typed.
  L::SelectSystem(st, OS_TARGET, IndexOfSystem(st.Side[1], CS_BGS2005));
  L::EditZoneText(st, OS_TARGET, "3");
  EXPECT_EQ(S(st.TypeAhead), "3");
  EXPECT_EQ(st.Side[1].Zone.Sel, -1);
  L::EditZoneText(st, OS_TARGET, "35");
  EXPECT_EQ(S(st.Side[1].Zone.SelectedText()), "35");
  L::EditZoneText(st, OS_TARGET, "351");
  EXPECT_EQ(S(st.Side[1].Zone.Text), "351");
  EXPECT_TRUE(st.Side[1].ZoneEdited);
  L::LeaveZone(st, OS_TARGET);
  EXPECT_EQ(S(st.Side[1].Zone.SelectedText()), "351");
  EXPECT_EQ(S(st.UtmZones.back()), "351");

  // A base meridian joins the remembered list of its zone width.
  L::SelectSystem(st, OS_TARGET, IndexOfSystem(st.Side[1], CS_1950));
  L::ClickZoneWidth(st, OS_TARGET, 0);
  TypeZone(st, OS_TARGET, "30");
  EXPECT_EQ(S(st.Meridians3.back()), "30");
  EXPECT_EQ(st.Meridians6.size(), 2u);
  // Leaving an untouched field without a selection selects the first entry.
  st.Side[1].Zone.Sel = -1;
  L::LeaveZone(st, OS_TARGET);
  EXPECT_EQ(st.Side[1].Zone.Sel, 0);
}

TEST(OptionsState, ZonesAndMeridiansAreCheckedInBothLanguages) {
  struct Case {
    int system;
    int width;
    const char* zone;
    bool valid;
  };
  const Case cases[] = {
      {CS_ETRS89, 1, "1", true},  {CS_ETRS89, 1, "60", true}, {CS_ETRS89, 1, "61", false}, {CS_BGS2005, 1, "0", false},
      {CS_1950, 1, "Auto", true}, {CS_1950, 1, "0", true},    {CS_1950, 0, "359", true},   {CS_1942, 1, "360", false},
      {CS_1930, 0, "-3", false},  {CS_BESSEL, 1, "1", true},  {CS_1950, 1, "abc", false},
  };
  for (int english : {1, 0}) {
    for (int side : {OS_SOURCE, OS_TARGET}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " for system " + std::to_string(c.system));
        TransformSettings block;
        block.English = english;
        block.source.heightSystem = block.target.heightSystem = HS_BALTIC;
        block.DeriveHeightSystem = 0;
        OptionsDialogState st = Opened(block);
        L::SelectSystem(st, side, IndexOfSystem(st.Side[side], c.system));
        L::ClickZoneWidth(st, side, c.width);
        const char* zone = c.zone;
        if (english == 0 && std::string(zone) == "Auto") zone = u8"Автоматично"_cp;
        TypeZone(st, side, zone);
        ASSERT_EQ(S(st.Side[side].Zone.SelectedText()), zone);
        const std::string message = AcceptMessage(st);
        if (c.valid) {
          EXPECT_EQ(message, "");
          continue;
        }
        const bool utm = c.system == CS_ETRS89 || c.system == CS_BGS2005;
        std::string expected;
        if (english == 1) {
          const std::string word = side == OS_SOURCE ? "input" : "output";
          expected = utm ? "Invalid zone number for " + word + ".\nValid zone numbers are from 1 to 60."
                         : "Invalid base meridian number for " + word + " coordinates.";
        } else {
          const std::string word = side == OS_SOURCE ? S(u8"входните"_cp) : S(u8"изходните"_cp);
          expected = utm ? S(u8"Невалиден номер на зона за "_cp) + word + S(u8".\nВалидните номера са от 1 до 60."_cp)
                         : S(u8"Невалиден основен меридиан за "_cp) + word + S(u8" координати."_cp);
        }
        EXPECT_EQ(message, expected);
      }
    }
  }
}

// With no system, height or type chosen, OK stored -1 instead of naming the missing choice.
TEST(OptionsState, MissingChoicesAreNamedInsteadOfStoringMinusOne) {
  struct Case {
    int english;
    std::uint32_t mask;
    int side;
    int system;  // loaded system of the side
    int height;  // loaded height of the side; derive is off
    const char* message;
  };
  const Case cases[] = {
      {1, 0x00, OS_SOURCE, NO_VALUE, HS_BALTIC, "Choose the coordinate system of the input."},
      {0, 0x00, OS_TARGET, NO_VALUE, HS_BALTIC, u8"Изберете координатната система на изходните координати."_cp},
      {1, 0x00, OS_TARGET, CS_BESSEL, HS_UNKNOWN, "Choose the height system of the output."},
      {0, 0x80, OS_SOURCE, CS_1970, HS_EVRF2000, u8"Изберете височинната система на входните координати."_cp},
  };
  for (const Case& c : cases) {
    TransformSettings block;
    block.English = c.english;
    block.SystemsMask = c.mask;
    block.DeriveHeightSystem = 0;
    (c.side == OS_SOURCE ? block.source.system : block.target.system) = c.system;
    (c.side == OS_SOURCE ? block.source.heightSystem : block.target.heightSystem) = c.height;
    OptionsDialogState st = Opened(block);
    EXPECT_EQ(AcceptMessage(st), c.message);
  }
  // Cadastral BGS2005 never locks the dialog: from it every type of either
  // side can be chosen and back (the dialog locked itself once).
  for (int side : {OS_SOURCE, OS_TARGET}) {
    for (int other : {0, 1, 2}) {
      SCOPED_TRACE("side " + std::to_string(side) + ", type " + std::to_string(other));
      TransformSettings b;
      OptionsDialogState o = Opened(b);
      L::SelectSystem(o, side, IndexOfSystem(o.Side[side], CS_BGS2005));
      L::ClickCoordType(o, side, 3);
      ASSERT_EQ(CheckedOf(o.Side[side].Type, 4), 3);
      for (int k = 0; k < 4; ++k) EXPECT_TRUE(o.Side[side].Type[k].Enabled) << k;
      L::ClickCoordType(o, side, other);
      EXPECT_EQ(CheckedOf(o.Side[side].Type, 4), other);
      EXPECT_EQ(o.Side[side].CoordTypePos, other);
      L::ClickCoordType(o, side, 3);
      EXPECT_EQ(CheckedOf(o.Side[side].Type, 4), 3);
    }
  }
  // Moving from cadastral BGS2005 to ETRS89 leaves none checked.
  TransformSettings block;
  OptionsDialogState st = Opened(block);
  L::SelectSystem(st, OS_SOURCE, IndexOfSystem(st.Side[0], CS_BGS2005));
  L::ClickCoordType(st, OS_SOURCE, 3);
  L::SelectSystem(st, OS_SOURCE, IndexOfSystem(st.Side[0], CS_ETRS89));
  EXPECT_EQ(CheckedOf(st.Side[0].Type, 4), -1);
  EXPECT_EQ(AcceptMessage(st), "Choose the coordinate type of the input.");
  L::ClickCoordType(st, OS_SOURCE, 0);
  EXPECT_EQ(AcceptMessage(st), "");
}

// Decimals outside 0..100 and offsets that were not numbers were taken on OK.
TEST(OptionsState, DecimalsAndOffsetsAreCheckedOnOk) {
  struct Case {
    const char* decimals;
    const char* offset;
    std::uint32_t mask;
    bool valid;
    double value;  // the stored target Y offset when valid
  };
  const Case cases[] = {
      {"-1", "0", 0, false, 0},  {"0", "0", 0, true, 0}, {"100", "0", 0, true, 0},   {"101", "0", 0, false, 0},
      {"x", "0", 0, false, 0},   {"", "0", 0, false, 0}, {"5", "1,5", 0, true, 1.5}, {"5", " -2.25 ", 0, true, -2.25},
      {"5", "abc", 0, false, 0}, {"5", "", 0, false, 0}, {"5", "1.5x", 0, false, 0}, {"5", "abc", 0x80, true, 7.125},
  };
  for (int english : {1, 0}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.decimals) + " / " + c.offset);
      TransformSettings block;
      block.English = english;
      block.SystemsMask = c.mask;
      block.target.offsetY = 7.125;
      OptionsDialogState st = Opened(block);
      EXPECT_EQ(S(st.Side[1].OffsetText[1]), "7.125");
      L::SetDecimalsText(st, c.decimals);
      L::SetOffsetText(st, OS_TARGET, 1, c.offset);
      const std::string message = AcceptMessage(st);
      if (c.valid) {
        ASSERT_EQ(message, "");
        TransformSettings out;
        L::Store(st, out);
        EXPECT_DOUBLE_EQ(out.target.offsetY, c.value);
        EXPECT_EQ(out.Decimals, std::stoi(c.decimals));
        continue;
      }
      const bool offset = std::string(c.decimals) == "5";  // the decimals are fine: the offset failed
      if (english == 1)
        EXPECT_EQ(message, offset ? "The offset must be a number." : "Decimals must be a whole number from 0 to 100.");
      else
        EXPECT_EQ(message, offset ? S(u8"Отместването трябва да е число."_cp)
                                  : S(u8"Знаците след десетичната запетая трябва да са цяло число от 0 до 100."_cp));
    }
  }
}

void ExpectSameBlock(const TransformSettings& a, const TransformSettings& b) {
  auto list = [](const std::vector<CPlainString>& v) {
    std::vector<std::string> out;
    for (const CPlainString& s : v) out.push_back(S(s));
    return out;
  };
  EXPECT_EQ(a.SystemsMask, b.SystemsMask);
  EXPECT_EQ(a.English, b.English);
  EXPECT_EQ(list(a.source.extraNames), list(b.source.extraNames));
  EXPECT_EQ(list(a.target.extraNames), list(b.target.extraNames));
  EXPECT_EQ(list(a.UtmZones), list(b.UtmZones));
  EXPECT_EQ(list(a.Meridians3), list(b.Meridians3));
  EXPECT_EQ(list(a.Meridians6), list(b.Meridians6));
  EXPECT_EQ(a.source.system, b.source.system);
  EXPECT_EQ(a.target.system, b.target.system);
  EXPECT_EQ(a.source.ellipsoid, b.source.ellipsoid);
  EXPECT_EQ(a.target.ellipsoid, b.target.ellipsoid);
  EXPECT_EQ(a.source.type, b.source.type);
  EXPECT_EQ(a.target.type, b.target.type);
  EXPECT_EQ(a.source.zoneWidth, b.source.zoneWidth);
  EXPECT_EQ(a.target.zoneWidth, b.target.zoneWidth);
  EXPECT_EQ(a.source.heightSystem, b.source.heightSystem);
  EXPECT_EQ(a.target.heightSystem, b.target.heightSystem);
  EXPECT_EQ(a.source.hemisphere, b.source.hemisphere);
  EXPECT_EQ(a.target.hemisphere, b.target.hemisphere);
  EXPECT_EQ(a.source.zone, b.source.zone);
  EXPECT_EQ(a.target.zone, b.target.zone);
  EXPECT_EQ(a.source.offsetX, b.source.offsetX);
  EXPECT_EQ(a.source.offsetY, b.source.offsetY);
  EXPECT_EQ(a.target.offsetX, b.target.offsetX);
  EXPECT_EQ(a.target.offsetY, b.target.offsetY);
  EXPECT_EQ(a.source.angleFormat, b.source.angleFormat);
  EXPECT_EQ(a.target.angleFormat, b.target.angleFormat);
  EXPECT_EQ(a.GeoidModelFile, b.GeoidModelFile);
  EXPECT_EQ(a.Decimals, b.Decimals);
  EXPECT_EQ(S(a.Title), S(b.Title));
  EXPECT_EQ(a.DeriveHeightSystem, b.DeriveHeightSystem);
  EXPECT_EQ(a.ExtraSystems, b.ExtraSystems);
}

TEST(OptionsState, LoadAndStoreLeaveEveryFieldAsItWas) {
  std::vector<TransformSettings> blocks(5);
  // The program's own block: compact, meters on both sides.
  blocks[0].SystemsMask = 0x80;
  blocks[0].source.angleFormat = blocks[0].target.angleFormat = AF_METRES;
  // Geographic 1950 to plane 1942 with a six-degree meridian, in Bulgarian.
  TransformSettings& b1 = blocks[1];
  b1.English = 0;
  b1.source.system = CS_1950, b1.source.ellipsoid = 2, b1.source.type = CT_BL, b1.source.zoneWidth = ZW_UNKNOWN;
  b1.source.heightSystem = HS_BALTIC, b1.source.zone = NO_VALUE, b1.source.angleFormat = AF_DDD;
  b1.target.system = CS_1942, b1.target.ellipsoid = 2, b1.target.type = CT_XY, b1.target.zoneWidth = ZW_6DEGREE;
  b1.target.zone = 27, b1.target.angleFormat = AF_METRES;
  b1.source.offsetX = 0.1, b1.source.offsetY = 1.0 / 3.0, b1.target.offsetX = -1234567.891, b1.target.offsetY = 1e-7;
  b1.GeoidModelFile = "/data/geoid/bg.grd";
  b1.Decimals = 8;
  b1.Title = "Settings";
  // Geocentric BGS2005 to cadastral BGS2005, heights chosen by hand.
  TransformSettings& b2 = blocks[2];
  b2.source.system = CS_BGS2005, b2.source.type = CT_XYZ, b2.source.zoneWidth = ZW_UNKNOWN, b2.source.zone = NO_VALUE;
  b2.source.angleFormat = AF_METRES, b2.source.heightSystem = HS_WGS;
  b2.target.system = CS_BGS2005, b2.target.ellipsoid = 4, b2.target.type = CT_CAD, b2.target.zoneWidth = ZW_UNKNOWN;
  b2.target.zone = NO_VALUE, b2.target.angleFormat = AF_METRES, b2.target.heightSystem = HS_EVRF2007;
  b2.DeriveHeightSystem = 0;
  b2.Decimals = 0;
  // Sofia to NHRAO under mask 0.
  TransformSettings& b3 = blocks[3];
  b3.source.system = CS_SOFIA, b3.source.ellipsoid = 2, b3.source.type = CT_XY, b3.source.zoneWidth = ZW_3DEGREE;
  b3.source.zone = 24, b3.source.heightSystem = HS_BALTIC, b3.source.angleFormat = AF_METRES;
  b3.target.system = CS_NHRAO, b3.target.type = CT_XY, b3.target.zoneWidth = ZW_UNKNOWN, b3.target.zone = NO_VALUE;
  b3.target.angleFormat = AF_METRES, b3.Decimals = 100;
  // Geographic 1930 with packed degrees and remembered zones of its own.
  TransformSettings& b4 = blocks[4];
  b4.source.system = CS_1930, b4.source.ellipsoid = 1, b4.source.type = CT_BL, b4.source.zoneWidth = ZW_UNKNOWN;
  b4.source.zone = NO_VALUE, b4.source.heightSystem = HS_BALTIC, b4.source.angleFormat = AF_DDDMMSS;
  b4.target.angleFormat = AF_METRES;
  b4.UtmZones = {CPlainString("35")};
  b4.Meridians3 = {CPlainString("21"), CPlainString("24"), CPlainString("27")};
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    SCOPED_TRACE("block " + std::to_string(i));
    OptionsDialogState st = Opened(blocks[i]);
    ASSERT_EQ(AcceptMessage(st), "");
    TransformSettings out = blocks[i];
    L::Store(st, out);
    ExpectSameBlock(out, blocks[i]);
  }
}

TEST(OptionsState, AdditionalSystemsFollowTheOfferedOnesWithTheirRecordIds) {
  AdditionalSystemRecord local{CPlainString("Local grid Varna"), 1001};
  AdditionalSystemRecord mine{CPlainString("Mine site"), 1002};
  CPointerArray records;
  records.Add(&local);
  records.Add(&mine);
  TransformSettings block;
  block.SystemsMask = 0x80;
  block.ExtraSystems = &records;
  block.source.extraNames = {CPlainString("Local grid Varna"), CPlainString("Mine site"), CPlainString("No record")};
  block.source.system = 1002;
  block.source.type = CT_XY;
  block.source.zoneWidth = ZW_3DEGREE;
  block.source.zone = 24;
  OptionsDialogState st = Opened(block);
  const OptionsSideState& s = st.Side[0];
  EXPECT_EQ(s.System.Data, (std::vector<int>{0, 1, 2, 6, 7, 8, 1001, 1002, NO_VALUE}));
  EXPECT_EQ(S(s.System.SelectedText()), "Mine site");
  EXPECT_EQ(st.Side[1].System.Items.size(), 6u);
  // A plane additional system has no zone width, so only an automatic zone.
  EXPECT_EQ(CheckedOf(s.Width, 2), -1);
  EXPECT_EQ(Items(s.Zone), (std::vector<std::string>{"Auto"}));
  EXPECT_TRUE(s.Zone.Enabled);
  EXPECT_FALSE(s.Hemisphere.Enabled);
  EXPECT_EQ(S(s.Ellipsoid), "Other");
  ASSERT_EQ(AcceptMessage(st), "");
  TransformSettings out = block;
  L::Store(st, out);
  EXPECT_EQ(out.source.system, 1002);
  EXPECT_EQ(out.source.type, CT_XY);
  EXPECT_EQ(out.source.zone, NO_VALUE);
  EXPECT_EQ(out.source.zoneWidth, ZW_UNKNOWN);
  EXPECT_EQ(out.source.extraNames.size(), 3u);
}

TEST(OptionsState, GeoidPathLosesTrailingBlanksAndTheCompactShrinkIsThePixelArithmetic) {
  TransformSettings block;
  OptionsDialogState st = Opened(block);
  L::SetGeoidPath(st, "C:/grids/bg.grd  \t");
  ASSERT_EQ(AcceptMessage(st), "");
  L::Store(st, block);
  EXPECT_EQ(block.GeoidModelFile.string(), "C:/grids/bg.grd");
  EXPECT_EQ(L::CompactShrink(500, 380), 110);
}

}  // namespace

// The working settings through the dialog's block and back: every field the
// dialog edits arrives, none of the value's own is lost or swapped between
// the sides.
TEST(WorkingSettingsDialog, EveryFieldGoesThereAndBack) {
  WorkingSettings w;
  w.source = {};
  w.target = {};
  w.source.system = CS_1950, w.source.type = CT_BL, w.source.zoneWidth = ZW_3DEGREE, w.source.zone = 24;
  w.source.heightSystem = HS_WGS, w.source.hemisphere = HEMI_SOUTH, w.source.angleFormat = AF_DDD;
  w.source.offsetX = 1.5, w.source.offsetY = -2.25, w.source.ellipsoid = "GRS80";
  w.source.extraNames = {CPlainString("A1")};
  w.target.system = 1004, w.target.type = CT_XYZ, w.target.zoneWidth = ZW_UNKNOWN, w.target.zone = NO_VALUE;
  w.target.heightSystem = HS_BALTIC, w.target.hemisphere = HEMI_NORTH, w.target.angleFormat = AF_DMS_SYMBOLS;
  w.target.offsetX = 100, w.target.offsetY = 200, w.target.ellipsoid = "Krasovsky 1942";
  w.target.extraNames = {CPlainString("B1"), CPlainString("B2")};
  w.decimals = 7;
  w.geoidModelFile = "/grids/local.grd";

  TransformSettings block;
  WorkingToDialog(w, block);
  EXPECT_EQ(block.source.system, CS_1950);
  EXPECT_EQ(block.target.system, 1004);
  EXPECT_EQ(block.source.type, CT_BL);
  EXPECT_EQ(block.target.type, CT_XYZ);
  EXPECT_EQ(block.source.zone, 24);
  EXPECT_EQ(block.target.zone, NO_VALUE);
  EXPECT_EQ(block.source.ellipsoid, EL_GRS80);
  EXPECT_EQ(block.target.ellipsoid, EL_KRASSOWSKY);
  EXPECT_EQ(block.source.hemisphere, HEMI_SOUTH);
  EXPECT_EQ(block.target.angleFormat, AF_DMS_SYMBOLS);
  EXPECT_DOUBLE_EQ(block.source.offsetY, -2.25);
  EXPECT_DOUBLE_EQ(block.target.offsetX, 100);
  EXPECT_EQ(block.Decimals, 7);
  EXPECT_EQ(block.GeoidModelFile.string(), "/grids/local.grd");
  ASSERT_EQ(block.target.extraNames.size(), 2u);

  // Back into a value with other contents: the swap checks are not the
  // dialog's and stay; a system of 1000 or above marks its side additional.
  WorkingSettings back;
  back.source.swap = 1;
  back.target.additional = 0;
  WorkingFromDialog(block, 1, back);
  const WorkingSide* sides[2][2] = {{&w.source, &back.source}, {&w.target, &back.target}};
  for (const auto& pair : sides) {
    const WorkingSide& a = *pair[0];
    const WorkingSide& b = *pair[1];
    EXPECT_EQ(static_cast<const Location&>(a), static_cast<const Location&>(b));
    EXPECT_EQ(a.hemisphere, b.hemisphere);
    EXPECT_EQ(a.angleFormat, b.angleFormat);
    EXPECT_DOUBLE_EQ(a.offsetX, b.offsetX);
    EXPECT_DOUBLE_EQ(a.offsetY, b.offsetY);
    EXPECT_EQ(S(a.ellipsoid), S(b.ellipsoid));
    ASSERT_EQ(a.extraNames.size(), b.extraNames.size());
    for (std::size_t i = 0; i < a.extraNames.size(); ++i) EXPECT_EQ(S(a.extraNames[i]), S(b.extraNames[i]));
  }
  EXPECT_EQ(back.source.additional, 0);
  EXPECT_EQ(back.target.additional, 1);
  EXPECT_EQ(back.source.swap, 1);
  EXPECT_EQ(back.decimals, 7);
  EXPECT_EQ(back.geoidModelFile.string(), "/grids/local.grd");
}
