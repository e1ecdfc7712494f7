// The small dialogs' logic: the map sheet of a typed point, the keyboard
// entry's axis labels and the file-name options' log and suffix rules.
#include <gtest/gtest.h>

#include <string>

#include "engine/RouteTable.h"
#include "engine/Types.h"
#include "engine/Vocabulary.h"
#include "session/SmallDialogs.h"

namespace {

std::string Sheet(const NomenclatureInput& point, const char* scale, int lettering, const char* x, const char* y) {
  return std::string(NomenclatureOfTypedPoint(point, CPlainString(scale), SheetLetteringName(lettering),
                                              CPlainString(x), CPlainString(y))
                         .View());
}

class TypedPointSheet : public testing::Test {
 protected:
  void SetUp() override { ResetRouteTables(); }
};

// 42.55 N, 23.35 E: the published sheet names of the international system.
TEST_F(TypedPointSheet, GeographicPointInEachAngleFormat) {
  struct Case {
    const char* scale;
    int lettering;
    const char* sheet;
  };
  const Case cases[] = {
      {"1000000", SL_BY_ROWS, "K34"},
      {"500000", SL_BY_ROWS, "K34B"},
      {"200000", SL_BY_ROWS, "K34XVIII"},
      {"100000", SL_BY_ROWS, "K34059"},
      {"50000", SL_BY_ROWS, "K34059B"},
      {"25000", SL_BY_ROWS, "K34059Bw"},
      {"10000", SL_BY_ROWS, "K34059Bw2"},
      {"2000_OLD", SL_BY_ROWS, "K34059Bw2XIX"},
      {"250000", SL_BY_ROWS, "K34059Bw2XIX"},
      {"5000", SL_BY_ROWS, "K34059092"},
      {"2000", SL_BY_ROWS, "K34059092g"},
      {"1000", SL_BY_ROWS, "K34059092XVII"},
      {"500", SL_BY_ROWS, "K34059092XVII1"},
      {"25000", SL_CYRILLIC, u8"K34059Бв"_cp},
      {"2000", SL_CYRILLIC, u8"K34059092г"_cp},
      // Dashed lettering is Latin in the international system.
      {"25000", SL_CYRILLIC_DASHES, "K34059Bw"},
  };
  NomenclatureInput point{CS_1950, CT_BL, NO_VALUE, NO_VALUE, AF_DDD};
  NomenclatureInput packed = point;
  packed.angleFormat = AF_DDDMMSS;  // 42 33 00, 23 21 00
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    EXPECT_EQ(Sheet(point, c.scale, c.lettering, "42.55", "23.35"), c.sheet);
    // A decimal comma reads as a point.
    EXPECT_EQ(Sheet(point, c.scale, c.lettering, "42,55", "23,35"), c.sheet);
    EXPECT_EQ(Sheet(packed, c.scale, c.lettering, "423300", "232100"), c.sheet);
    // 42°32'60" is no angle (it named the sheet of 42°33'00").
    EXPECT_EQ(Sheet(packed, c.scale, c.lettering, "423260", "232100"), "-");
    EXPECT_EQ(Sheet(packed, c.scale, c.lettering, "423300", "226100"), "-");
  }
}

TEST_F(TypedPointSheet, PlanePointsAsTypedAndPointsOutside) {
  // A 1970 zone-3 point: sheets of the 1970 system, no angle conversion.
  NomenclatureInput zone3{CS_1970, CT_XY, NO_VALUE, 3, AF_DDD};
  EXPECT_EQ(Sheet(zone3, "100000", 3, "4651234", "8533456"), "K354");
  EXPECT_EQ(Sheet(zone3, "10000", 3, "4651234", "8533456"), u8"K354Гб3"_cp);
  EXPECT_EQ(Sheet(zone3, "5000", 3, "4651234,0", "8533456"), "K354190");
  // The dialog's preset point as plane coordinates lies outside the country.
  for (int system : {CS_1930, CS_1950, CS_1970, CS_BGS2005}) {
    NomenclatureInput plane{system, CT_XY, ZW_6DEGREE, 4, AF_DDD};
    EXPECT_EQ(Sheet(plane, "10000", 3, "37.0519957", "-7.9534977"), "-") << system;
  }
  // A geographic point south of the box, systems without sheets, texts
  // without numbers.
  NomenclatureInput bl{CS_1950, CT_BL, NO_VALUE, NO_VALUE, AF_DDD};
  EXPECT_EQ(Sheet(bl, "10000", 3, "39.0", "23.35"), "-");
  NomenclatureInput etrs{CS_ETRS89, CT_BL, NO_VALUE, NO_VALUE, AF_DDD};
  EXPECT_EQ(Sheet(etrs, "10000", 3, "42.55", "23.35"), "-");
  EXPECT_EQ(Sheet(bl, "10000", 3, "abc", ""), "-");
}

TEST(KbdAxisLabels, EachCoordinateType) {
  struct Case {
    int type;
    const char* labels;
  };
  const Case cases[] = {{CT_XY, "XYH"},  {CT_BL, "BLH"},  {CT_XYZ, "XYZ"},
                        {CT_UTM, "XYH"}, {CT_CAD, "XYH"}, {NO_VALUE, "XYH"}};
  for (const Case& c : cases) {
    const char* labels[3];
    KbdAxisLabels(c.type, labels);
    EXPECT_EQ(std::string(labels[0]) + labels[1] + labels[2], c.labels) << c.type;
  }
}

TEST(FilenameLog, ControlsAndEditedName) {
  struct Case {
    int createLog;
    bool specify;
    const char* edited;  // before the update
    bool specifyEnabled, specifyChecked, nameEnabled;
    const char* editedAfter;
    const char* comment;
  };
  const Case cases[] = {
      {1, true, "D:/logs/run.log", true, true, true, "D:/logs/run.log", "specified: the typed name stays"},
      {1, true, "", true, true, true, "C:/work/LogFile.txt", "specified but empty: refilled"},
      {1, false, "D:/logs/run.log", true, false, false, "C:/work/LogFile.txt", "not specified: the given name"},
      {0, true, "D:/logs/run.log", false, false, false, "", "no log: empty, check cleared"},
      {0, false, "", false, false, false, "", "no log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.comment);
    FilenameLogState state;
    state.createLog = c.createLog;
    state.logName = "C:/work/LogFile.txt";
    state.editedName = c.edited;
    const FilenameLogControls controls = UpdateFilenameLogControls(state, c.specify);
    EXPECT_EQ(controls.specifyEnabled, c.specifyEnabled);
    EXPECT_EQ(controls.specifyChecked, c.specifyChecked);
    EXPECT_EQ(controls.nameEnabled, c.nameEnabled);
    EXPECT_EQ(std::string(state.editedName.View()), c.editedAfter);
    EXPECT_EQ(state.specifyName, c.specifyChecked ? 1 : 0);
    EXPECT_EQ(std::string(state.logName.View()), "C:/work/LogFile.txt");
  }
  EXPECT_EQ(std::string(TypedLogName(" D:/a b.log \t\r\n").View()), " D:/a b.log");
}

TEST(FilenameSuffix, EmptyUserSuffixRefused) {
  struct Case {
    bool user;
    const char* text;
    bool accepted;
  };
  const Case cases[] = {{true, "", false},    {true, "   ", false}, {true, "\t", false}, {true, "_x", true},
                        {true, "  _x", true}, {true, "_x  ", true}, {false, "", true},   {false, "  ", true}};
  for (const Case& c : cases)
    EXPECT_EQ(SuffixAccepted(c.user, CPlainString(c.text)), c.accepted) << c.user << " '" << c.text << "'";
}

}  // namespace
