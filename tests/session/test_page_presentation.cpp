// The page's presentation tables and its single point without widgets: the
// texts of the page in both languages, the settings summary, the point-field
// names, the output height's decimals, the pasted point, the typed point
// against PROJ, the keyboard point, and the batch transform's output paths
// with its refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/RealEngine.h"
#include "common/TestUtil.h"
#include "common/ViewSettings.h"
#include "engine/Angles.h"
#include "engine/Types.h"
#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "platform/Texts.h"
#include "session/DialogService.h"
#include "session/PagePresentation.h"
#include "session/ViewCommands.h"
#include "session/ViewCore.h"

namespace fs = std::filesystem;

namespace {

std::string U(const CPlainString& s) { return kx::Cp1251ToUtf8(s.View()); }
std::string U(const char* s) { return kx::Cp1251ToUtf8(s); }
std::string B(const char8_t* s) { return reinterpret_cast<const char*>(s); }

class RecordingPrompts : public DialogService {
 public:
  bool AskYesNo(const CPlainString&, const CPlainString&) override { return false; }
  void ShowMessage(const CPlainString& text, const CPlainString&) override { messages.push_back(U(text)); }
  std::vector<std::string> messages;
};

// The texts the page shows, in both languages.
TEST(PageTexts, EveryTextInBothLanguages) {
  struct Case {
    kx::TextId id;
    const char* en;
    const char8_t* bg;
  };
  const Case cases[] = {
      {kx::TextId::PageParameterColumn, "Parameter", u8"Параметър"},
      {kx::TextId::PageInputValuesColumn, "Values for input coordinates", u8"Стойности за входни координати"},
      {kx::TextId::PageOutputValuesColumn, "Values for output coordinates", u8"Стойности за изходни координати"},
      {kx::TextId::PageSettingsButton, "Transformation settings", u8"Трансформационни настройки"},
      {kx::TextId::PageInputGroup, "Input coordinates", u8"Входни координати"},
      {kx::TextId::PageOutputGroup, "Output coordinates", u8"Изходни координати"},
      {kx::TextId::PageFilesGroup, "Files transformation", u8"Трансформация на файлове"},
      {kx::TextId::PageBrowse, "Browse...", u8"Избери..."},
      {kx::TextId::PageFileFormat, "File format...", u8"Формат на файла..."},
      {kx::TextId::PageSaveNomenclature, "Save nomenclature", u8"Запиши номенклатурата"},
      {kx::TextId::PageOutputFile, "Output file...", u8"Изходен файл..."},
      {kx::TextId::PageRemove, "Remove...", u8"Извади..."},
      {kx::TextId::PageTransform, "Transform", u8"Трансформирай"},
      {kx::TextId::PageTransformPoint, "Transform single point", u8"Трансформирай една точка"},
      {kx::TextId::PageNomenclature, "Nomenclature", u8"Номенклатура"},
      {kx::TextId::PageInputFilesColumn, "Input files ", u8"Входни файлове "},
      {kx::TextId::PageOutputFilesColumn, "Output files ", u8"Изходни файлове "},
      {kx::TextId::PageTransformedColumn, "Transformed", u8"Трансформиран"},
      {kx::TextId::PageAccuracyColumn, "Accuracy", u8"Точност"},
      {kx::TextId::PageTab, "Transformation", u8"Трансформация"},
      {kx::TextId::PageEnterInputCoordinates, "Enter input coordinates!", u8"Въведете входни координати!"},
      {kx::TextId::PageClipboardComplete, "Transformation clipboard complete",
       u8"Трансформацията на клипборда е завършена"},
      {kx::TextId::PageClipboardError, "Error in clipboard transformation", u8"Грешка в трансформацията на клипборда"},
      {kx::TextId::ViewInputValues, "Input values for coordinates", u8"Въведете стойности за координатите"},
      {kx::TextId::ViewSpecifyOptions, "Specify transformation options", u8"Изберете параметри за трансформация"},
      {kx::TextId::ViewChooseFiles, "Choose files to transform.", u8"Изберете файл за трансформиране."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(kx::TextName(c.id));
    EXPECT_EQ(U(kx::Text(c.id, 1)), c.en);
    EXPECT_EQ(U(kx::Text(c.id, 0)), B(c.bg));
  }
  // The tips of the page's buttons; other controls have none.
  const struct {
    int id;
    const char* en;
    const char8_t* bg;
  } tips[] = {{1410, "Transform single point", u8"Трансформира една точка"},
              {1415, "Transform files", u8"Трансформира файлове"},
              {1463, "Transform coordinates in clipboard", u8"Трансформира координатите в клипборда"},
              {1464, "Paste input coordinates", u8"Попълва входните координати"},
              {1466, "Copy output coordinates", u8"Копира изходните координати"},
              {1412, "", u8""},
              {123, "", u8""}};
  for (const auto& t : tips) {
    EXPECT_EQ(U(PageTipText(t.id, 1)), t.en) << t.id;
    EXPECT_EQ(U(PageTipText(t.id, 0)), B(t.bg)) << t.id;
  }
}

class ViewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Engine = kxtest::NewInitialisedEngine();
    view = std::make_unique<COrbiqViewCore>(&app);
    view->SetDialogs(&prompts);
  }
  // Geographic degrees from `source` into BGS2005 UTM 35, heights on the ellipsoid.
  void GeographicToUtm35(int source) {
    {
      WorkingSettings ws = view->Settings();
      ws.source.system = source;
      ws.source.type = CT_BL;
      ws.source.angleFormat = AF_DDD;
      ws.source.heightSystem = HS_WGS;
      kxtest::SetPlace(ws.target, {CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_WGS});
      view->SetSettings(ws);
    }
  }
  COrbiqAppState app;
  std::unique_ptr<COrbiqViewCore> view;
  RecordingPrompts prompts;
};

TEST_F(ViewFixture, SettingsSummaryRowsInBothLanguages) {
  {
    WorkingSettings ws = view->Settings();
    kxtest::SetSide(ws.source, {CS_ETRS89, CT_BL, ZW_6DEGREE, NO_VALUE, HS_WGS}, AF_DDD);
    ws.source.ellipsoid = "GRS80";
    kxtest::SetSide(ws.target, {CS_1970, CT_XY, ZW_3DEGREE, 3, HS_BALTIC}, AF_METRES);
    ws.target.ellipsoid = "Krasovsky 1942";
    view->SetSettings(ws);
  }
  view->SetChoice({.inputFormat = FF_ASCII, .outputFormat = 0, .count = 0, .explicitOutputName = ""});

  auto rows = SettingsGridRows(*view, 0, 1);
  ASSERT_EQ(rows.size(), 8u);
  const char* labels[8] = {"Coordinate System", "Ellipsoid",     "Zone Width",         "Base Meridian/Zone",
                           "Coordinates Type",  "Height System", "Format coordinates", "File format"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(U(rows[i].label), labels[i]);
  EXPECT_EQ(U(rows[3].source), "Auto");
  EXPECT_EQ(U(rows[3].target), "3");
  EXPECT_EQ(U(rows[1].target), "Krasovsky 1942");
  EXPECT_EQ(U(rows[7].source), "ASCII default");
  EXPECT_EQ(rows[7].source, rows[7].target);
  EXPECT_FALSE(rows[0].source.IsEmpty());

  rows = SettingsGridRows(*view, 1, 0);
  EXPECT_EQ(U(rows[0].label), B(u8"Координатна система"));
  EXPECT_EQ(U(rows[7].label), B(u8"Формат на файловете"));
  EXPECT_EQ(U(rows[3].source), B(u8"Автоматично"));
  EXPECT_EQ(U(rows[1].target), B(u8"Красовски 1942"));
  EXPECT_EQ(U(rows[7].target), B(u8"ASCII предефиниран"));
  EXPECT_EQ(U(SettingsGridRows(*view, 1, 1)[7].source), "ASCII user defined");

  // An additional system has no name in the summary.
  {
    WorkingSettings ws = view->Settings();
    ws.source.system = 1000;
    view->SetSettings(ws);
  }
  EXPECT_TRUE(SettingsGridRows(*view, 0, 1)[0].source.IsEmpty());
}

TEST(PagePoint, FieldNamesByCoordinateType) {
  const struct {
    int type;
    bool named;
    const char* names[3];
  } cases[] = {{CT_XY, true, {"x", "y", "h"}},
               {CT_BL, true, {"B", "L", "H"}},
               {CT_XYZ, true, {"X", "Y", "Z"}},
               {CT_UTM, true, {"X (Northing)", "Y (Easting)", "H"}},
               // Guards a fault: cadastral kept the names of the type before (B, L).
               {CT_CAD, true, {"X", "Y", "H"}},
               {NO_VALUE, false, {"keep", "keep", "keep"}}};
  for (const auto& c : cases) {
    const char* names[3] = {"keep", "keep", "keep"};
    EXPECT_EQ(PointFieldLabels(c.type, names), c.named) << c.type;
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(names[i], c.names[i]) << c.type;
  }
  // Guards a fault: the UTM labels stayed English in Bulgarian.
  const char* names[3] = {"keep", "keep", "keep"};
  ASSERT_TRUE(PointFieldLabels(CT_UTM, names, 0));
  EXPECT_EQ(kx::Cp1251ToUtf8(names[0]), "X (на север)");
  EXPECT_EQ(kx::Cp1251ToUtf8(names[1]), "Y (на изток)");
  EXPECT_STREQ(names[2], "H");
}

TEST(PagePoint, OutputHeightDecimalsHeldBetweenThreeAndFiveExceptGeocentric) {
  const struct {
    int decimals, type, shown;
  } cases[] = {{1, CT_XY, 3}, {8, CT_XY, 5}, {4, CT_UTM, 4}, {0, CT_BL, 3}, {1, CT_XYZ, 1}, {8, CT_XYZ, 8}};
  for (const auto& c : cases) EXPECT_EQ(OutputHeightDecimals(c.decimals, c.type), c.shown) << c.decimals;
}

TEST(PagePoint, ReadsTypedCoordinates) {
  double v = 0;
  EXPECT_FALSE(ReadCoordinateText(CPlainString("  \t"), CT_XY, AF_METRES, &v));
  ASSERT_TRUE(ReadCoordinateText(CPlainString(" 4567,25 "), CT_XY, AF_METRES, &v));
  EXPECT_DOUBLE_EQ(v, 4567.25);
  ASSERT_TRUE(ReadCoordinateText(CPlainString("42.5"), CT_BL, AF_DDD, &v));
  EXPECT_NEAR(v, 42.5 * M_PI / 180, 1e-12);
  ASSERT_TRUE(ReadCoordinateText(CPlainString("42,5"), CT_BL, AF_DDD, &v));
  EXPECT_NEAR(v, 42.5 * M_PI / 180, 1e-12);
  ASSERT_TRUE(ReadCoordinateText(CPlainString(u8"42°30'36\""_cp), CT_BL, AF_DMS_SYMBOLS, &v));
  EXPECT_NEAR(v, (42 + 30 / 60.0 + 36 / 3600.0) * M_PI / 180, 1e-10);
}

// A typed field is one number or nothing: "42.69.77" was read as 42.69,
// "42 41 51.7" as 42, "6OO" as 6 and each transformed as a success.
TEST(PagePoint, TypedFieldsAreReadWhole) {
  const double deg = M_PI / 180;
  const struct {
    const char* text;  // UTF-8
    int type, format;
    FieldReading reading;
    double value;
  } cases[] = {
      {"42.69.77", CT_BL, AF_DDD, FR_NOT_A_NUMBER, 0},
      {"42 41 51.7", CT_BL, AF_DDD, FR_NOT_A_NUMBER, 0},
      {"42.6977abc", CT_BL, AF_DDD, FR_NOT_A_NUMBER, 0},
      {"6OO", -1, 0, FR_NOT_A_NUMBER, 0},
      {"1,234.5", CT_XY, AF_METRES, FR_NOT_A_NUMBER, 0},
      {"4 567", CT_XY, AF_METRES, FR_NOT_A_NUMBER, 0},
      {"nan", CT_XY, AF_METRES, FR_NOT_A_NUMBER, 0},
      {"1e999", CT_XY, AF_METRES, FR_NOT_A_NUMBER, 0},
      {"  \t", CT_XY, AF_METRES, FR_EMPTY, 0},
      {" 4567,25 ", CT_XY, AF_METRES, FR_NUMBER, 4567.25},
      // The code page's no-break space is a blank.
      {"\u00A04733808.208\u00A0", CT_XY, AF_METRES, FR_NUMBER, 4733808.208},
      {"-12.5", -1, 0, FR_NUMBER, -12.5},
      {"600", -1, 0, FR_NUMBER, 600},
      {"42,5", CT_BL, AF_DDD, FR_NUMBER, 42.5 * deg},
      // Degree texts in the marks of their format.
      {"42°41'51.7\"", CT_BL, AF_DMS_SYMBOLS, FR_NUMBER, (42 + 41 / 60.0 + 51.7 / 3600) * deg},
      {"42 41 51,7", CT_BL, AF_DMS_SYMBOLS, FR_NUMBER, (42 + 41 / 60.0 + 51.7 / 3600) * deg},
      {"0°00'00\"", CT_BL, AF_DMS_SYMBOLS, FR_NUMBER, 0},
      {"42°41'51.7\"N", CT_BL, AF_DMS_SYMBOLS, FR_NOT_A_NUMBER, 0},
      {"42.5°30'", CT_BL, AF_DMS_SYMBOLS, FR_NOT_A_NUMBER, 0},
      {"42°41'51.7.2\"", CT_BL, AF_DMS_SYMBOLS, FR_NOT_A_NUMBER, 0},
      {"42 41 51 7", CT_BL, AF_DMS_SYMBOLS, FR_NOT_A_NUMBER, 0},
      {"-42°41'", CT_BL, AF_DMS_SYMBOLS, FR_NOT_A_NUMBER, 0},
      {"4230", CT_BL, AF_DMS_SYMBOLS, FR_NOT_A_NUMBER, 0},
      // All three groups, each mark in its place: 42°41' was 0°42'41".
      {"42°41'", CT_BL, AF_DMS_SYMBOLS, FR_NOT_A_NUMBER, 0},
      {"42 41", CT_BL, AF_DMS_SYMBOLS, FR_NOT_A_NUMBER, 0},
      {"42'41°15\"", CT_BL, AF_DMS_SYMBOLS, FR_NOT_A_NUMBER, 0},
      {"42°41\"15'", CT_BL, AF_DMS_SYMBOLS, FR_NOT_A_NUMBER, 0},
      {"42°41'15", CT_BL, AF_DMS_SYMBOLS, FR_NUMBER, (42 + 41 / 60.0 + 15 / 3600.0) * deg},
      // Minutes or seconds of 60 or more, in every format that has them:
      // 42°41'75" was 42°42'15", 42°61'51" 37 km north.
      {"42°41'75\"", CT_BL, AF_DMS_SYMBOLS, FR_NOT_WHOLE_ANGLE, 0},
      {"42°61'51\"", CT_BL, AF_DMS_SYMBOLS, FR_NOT_WHOLE_ANGLE, 0},
      {"42°41'60\"", CT_BL, AF_DMS_SYMBOLS, FR_NOT_WHOLE_ANGLE, 0},
      {"42°41'59.99\"", CT_BL, AF_DMS_SYMBOLS, FR_NUMBER, (42 + 41 / 60.0 + 59.99 / 3600.0) * deg},
      {"424175", CT_BL, AF_DDDMMSS, FR_NOT_WHOLE_ANGLE, 0},
      {"426151", CT_BL, AF_DDDMMSS, FR_NOT_WHOLE_ANGLE, 0},
      {"424151,7", CT_BL, AF_DDDMMSS, FR_NUMBER, (42 + 41 / 60.0 + 51.7 / 3600.0) * deg},
      {"424175", CT_BL, AF_UNDEFINED, FR_NOT_WHOLE_ANGLE, 0},
      {"42.4175", CT_BL, AF_DDD_MMSS, FR_NOT_WHOLE_ANGLE, 0},
      {"42.6151", CT_BL, AF_DDD_MMSS, FR_NOT_WHOLE_ANGLE, 0},
      {"42.4151", CT_BL, AF_DDD_MMSS, FR_NUMBER, (42 + 41 / 60.0 + 51 / 3600.0) * deg},
      {"4275.5", CT_BL, AF_DDDMM, FR_NOT_WHOLE_ANGLE, 0},
      {"4241.5", CT_BL, AF_DDDMM, FR_NUMBER, (42 + 41.5 / 60.0) * deg},
      {"42.75", CT_BL, AF_DDD, FR_NUMBER, 42.75 * deg},
      // Plane values have no minutes.
      {"4275.5", CT_XY, AF_DDDMM, FR_NUMBER, 4275.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    double v = -1;
    const CPlainString text(kx::Utf8ToCp1251(c.text));
    EXPECT_EQ(ReadCoordinateField(text, c.type, c.format, &v), c.reading);
    EXPECT_NEAR(v, c.value, 1e-10);
  }
}

// The refusal names the field as its label reads, in the user's language.
TEST(PagePoint, RefusalMessagesNameTheField) {
  EXPECT_EQ(U(FieldNotANumberMessage(CT_BL, AF_DDD, 0, CPlainString(" 42.69.77 "), 1)),
            "The field B does not hold one number: 42.69.77");
  EXPECT_EQ(U(FieldNotANumberMessage(CT_XY, AF_METRES, 2, CPlainString("6OO"), 0)),
            B(u8"Полето h не съдържа едно число: 6OO"));
  EXPECT_EQ(U(FieldNotANumberMessage(CT_BL, AF_DMS_SYMBOLS, 1, CPlainString("23x"), 1)),
            "The field L does not hold one angle in degrees, minutes and seconds: 23x");
  EXPECT_EQ(U(FieldNotANumberMessage(CT_CAD, AF_METRES, 1, CPlainString("1..2"), 1)),
            "The field Y does not hold one number: 1..2");
  EXPECT_EQ(U(FieldNotANumberMessage(CT_BL, AF_DDDMMSS, 0, CPlainString("424175"), 1, FR_NOT_WHOLE_ANGLE)),
            "The field B holds minutes or seconds of 60 or more: 424175");
  EXPECT_EQ(U(FieldNotANumberMessage(CT_BL, AF_DDDMMSS, 1, CPlainString("236151"), 0, FR_NOT_WHOLE_ANGLE)),
            B(u8"Полето L съдържа минути или секунди 60 или повече: 236151"));
  // A long text is quoted by its first 80 characters and its length.
  const std::string digits(79, '7');
  EXPECT_EQ(U(FieldNotANumberMessage(CT_XY, AF_METRES, 0, CPlainString(digits + "x"), 1)),
            "The field x does not hold one number: " + digits + "x");
  EXPECT_EQ(U(FieldNotANumberMessage(CT_XY, AF_METRES, 0, CPlainString(digits + "xy"), 1)),
            "The field x does not hold one number: " + digits + "x… (81 characters)");
  EXPECT_EQ(U(FieldNotANumberMessage(CT_XY, AF_METRES, 0, CPlainString(digits + "xy"), 0)),
            B(u8"Полето x не съдържа едно число: ") + digits + B(u8"x… (81 знака)"));
  // A UTM field is named as its label reads in the user's language.
  EXPECT_EQ(U(FieldNotANumberMessage(CT_UTM, AF_METRES, 0, CPlainString("1.2.3"), 0)),
            B(u8"Полето X (на север) не съдържа едно число: 1.2.3"));
}

// Every result of the point routine says what happened, in both languages.
TEST(PagePoint, StatusSaysWhyAPointFailedOrItsHeightWasNotConverted) {
  const struct {
    int code;
    bool heightGiven;
    const char* english;
    const char8_t* bulgarian;
  } cases[] = {
      {PR_DONE, true, "Transformation complete", u8"Трансформацията е завършена"},
      {PR_DONE, false, "Transformed without the height: no height was given",
       u8"Трансформирана без височина: не е въведена височина"},
      {PR_NO_UNDULATION, true, "Transformed without the height: no geoid undulation at the point",
       u8"Трансформирана без височина: няма ундулация на геоида в точката"},
      {PR_OUTSIDE, true, "Not transformed: the point is outside the source system's area",
       u8"Не е трансформирана: точката е извън областта на входната система"},
      {PR_NO_PARAMETER_BLOCK, true, "Not transformed: no parameter block of the route for the point's zone",
       u8"Не е трансформирана: няма блок параметри за зоната на точката"},
      {PR_NO_ROUTE, false, "Not transformed: no route between these systems, or no zone",
       u8"Не е трансформирана: няма трансформация между системите или зона"},
      {PR_1970_NO_ZONE, true, "Not transformed: the 1970 zone does not exist",
       u8"Не е трансформирана: зоната на система 1970 не съществува"},
      {PR_1970_OUTSIDE_BOX, true, "Not transformed: the result is outside the 1970 zones",
       u8"Не е трансформирана: резултатът е извън зоните на система 1970"},
      {PR_STEP_FAILED, true, "Not transformed: a step of the transformation failed",
       u8"Не е трансформирана: стъпка от трансформацията е неуспешна"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(U(SinglePointStatus(c.code, c.heightGiven, 1)), c.english) << c.code;
    EXPECT_EQ(U(SinglePointStatus(c.code, c.heightGiven, 0)), B(c.bulgarian)) << c.code;
  }
}

TEST(PagePoint, PastedPointSplitsAtTabsLineEndsSemicolonsAndBlanks) {
  const struct {
    const char* text;
    int type, format;
    std::vector<std::string> fields;
  } cases[] = {
      {"4724463.651\t8500000.1\t12.5\r\n", CT_XY, AF_METRES, {"4724463.651", "8500000.1", "12.5"}},
      {"4724463.651\n8500000.1\n", CT_XY, AF_METRES, {"4724463.651", "8500000.1"}},  // Linux line ends
      {"1;2;3", CT_XY, AF_METRES, {"1", "2", "3"}},
      {"1 2  3", CT_UTM, AF_METRES, {"1", "2", "3"}},
      {"\t1,5\t2,5", CT_XY, AF_METRES, {"1,5", "2,5"}},
      // Degree texts keep their blanks.
      {"42 30 15\t24 10 5\t100", CT_BL, AF_DMS_SYMBOLS, {"42 30 15", "24 10 5", "100"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> got;
    for (const CPlainString& f : SplitPastedPoint(CPlainString(c.text), c.type, c.format)) got.push_back(U(f));
    EXPECT_EQ(got, c.fields) << c.text;
  }
  EXPECT_EQ(U(JoinOutputPoint(CPlainString(" 1.5"), CPlainString("2.5 "), CPlainString("3"))), "1.5\t2.5\t3");
}

// ETRS89 geographic degrees into BGS2005 UTM 35: the PROJ table's case 6
// (tests/data/route/end_to_end_proj.csv), to 1 mm.
TEST_F(ViewFixture, TypedPointMatchesProjWithItsMapSheets) {
  GeographicToUtm35(CS_ETRS89);
  {
    WorkingSettings ws = view->Settings();
    ws.source.zoneWidth = ZW_6DEGREE;
    ws.source.zone = NO_VALUE;
    ws.target.angleFormat = AF_METRES;
    ws.decimals = 4;
    view->SetSettings(ws);
  }
  const auto rows = kxtest::ProjCase(6);
  ASSERT_FALSE(rows.empty());
  for (const auto& r : rows) {
    char x[64], y[64], h[64];
    std::snprintf(x, sizeof x, "%.10f", r[0]);
    std::snprintf(y, sizeof y, "%.10f", r[1]);
    std::snprintf(h, sizeof h, "%.3f", r[2]);
    const SinglePointResult p = TransformSinglePoint(*view, CPlainString(x), CPlainString(y), CPlainString(h), 1);
    ASSERT_EQ(p.code, 0) << x << " " << y;
    EXPECT_NEAR(kxtest::Number(U(p.output[0])), r[3], 0.001);
    EXPECT_NEAR(kxtest::Number(U(p.output[1])), r[4], 0.001);
    EXPECT_NEAR(kxtest::Number(U(p.output[2])), r[5], 0.001);
    EXPECT_EQ(U(p.output[0]).substr(U(p.output[0]).find('.') + 1).size(), 4u);
    EXPECT_EQ(U(p.inputSheet), "-");  // ETRS89 has no sheets of its own
    EXPECT_FALSE(p.outputSheet.IsEmpty());
  }
  // 42.7 N 23.3 E lies on the international sheet K-34-47 (1:100 000: row 3
  // and column 10 of K-34's 12 x 12 sheets of 20' x 30'), and there on the
  // 1:5000 sheet 234 (row 14 and column 9 of its 16 x 16 sheets of 1'15" x
  // 1'52.5").
  const SinglePointResult p =
      TransformSinglePoint(*view, CPlainString("42.7"), CPlainString("23.3"), CPlainString("600"), 1);
  EXPECT_EQ(U(p.outputSheet), "K34047234");
  {
    WorkingSettings ws = view->Settings();
    ws.source.system = CS_BGS2005;
    view->SetSettings(ws);
  }
  const SinglePointResult q =
      TransformSinglePoint(*view, CPlainString("42.7"), CPlainString("23.3"), CPlainString("600"), 1);
  EXPECT_EQ(U(q.inputSheet), "K34047234");
}

// Fault: the output sheet was worked out from the shown values, so a swapped
// point or a plane target with offsets gave the sheet of another place. The
// sheet is that of the transformed point, whatever the output form.
TEST_F(ViewFixture, OutputSheetIsThatOfThePointWhateverItsOutputForm) {
  struct Case {
    const char* what;
    int swap;
    int targetType, targetSystem, targetZoneWidth, targetZone, angleFormat;
    double offset;
  };
  const Case cases[] = {
      {"UTM", 0, CT_UTM, CS_BGS2005, ZW_6DEGREE, 35, AF_METRES, 0},
      {"UTM, swapped", 1, CT_UTM, CS_BGS2005, ZW_6DEGREE, 35, AF_METRES, 0},
      {"degrees DDDMMSS", 0, CT_BL, CS_BGS2005, ZW_UNKNOWN, NO_VALUE, AF_DDDMMSS, 0},
      {"degrees DDDMMSS, swapped", 1, CT_BL, CS_BGS2005, ZW_UNKNOWN, NO_VALUE, AF_DDDMMSS, 0},
      {"1942/83 plane with offsets", 0, CT_XY, CS_1942_83, ZW_6DEGREE, 27, AF_METRES, 4000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GeographicToUtm35(CS_ETRS89);
    WorkingSettings ws = view->Settings();
    ws.source.zoneWidth = ZW_UNKNOWN;
    ws.source.zone = NO_VALUE;
    ws.target.type = c.targetType, ws.target.system = c.targetSystem;
    ws.target.zoneWidth = c.targetZoneWidth, ws.target.zone = c.targetZone;
    ws.target.angleFormat = c.angleFormat;
    ws.target.offsetX = ws.target.offsetY = c.offset;
    ws.source.swap = c.swap;
    view->SetSettings(ws);
    // 42.7 N 23.3 E: the 1:5000 sheet K-34-47-234 (see above).
    const CPlainString north("42.7"), east("23.3");
    const SinglePointResult p =
        TransformSinglePoint(*view, c.swap ? east : north, c.swap ? north : east, CPlainString("600"), 1);
    ASSERT_EQ(p.code, 0);
    if (c.targetSystem == CS_BGS2005) {
      EXPECT_EQ(U(p.outputSheet), "K34047234");
    }
    // The keyboard point reads degree texts.
    const CPlainString northDms(u8"42°42'00\""_cp), eastDms(u8"23°18'00\""_cp);
    const KbdPointResult k =
        TransformKbdPoint(*view, c.swap ? eastDms : northDms, c.swap ? northDms : eastDms, CPlainString("600"), 1);
    ASSERT_EQ(k.code, 0);
    // The same point without swap or offsets gives the same sheets.
    ws.source.swap = 0;
    ws.target.offsetX = ws.target.offsetY = 0;
    view->SetSettings(ws);
    const SinglePointResult plain = TransformSinglePoint(*view, north, east, CPlainString("600"), 1);
    const KbdPointResult kplain = TransformKbdPoint(*view, northDms, eastDms, CPlainString("600"), 1);
    EXPECT_FALSE(plain.outputSheet.IsEmpty());
    EXPECT_EQ(U(p.outputSheet), U(plain.outputSheet));
    EXPECT_NE(U(kplain.sheet), "-");
    EXPECT_EQ(U(k.sheet), U(kplain.sheet));
  }
}

// Degrees were shown with the metre decimals: with the default 3, decimal
// degrees to 0.001 (about 111 m), so two points 71 m apart read alike, and
// packed minutes to 2 m. BGS2005 UTM 35 E 450000 N 4720000 and N 4720071
// to BGS2005 geographic; PROJ gives
//   printf "450000 4720000\n450000 4720071\n" |
//     cs2cs +proj=utm +zone=35 +ellps=GRS80 +to +proj=longlat +ellps=GRS80 -f %.12f
// 26.390204945443 42.630824330360 and 26.390198703840 42.631463696852;
// shown values within 1 mm (1e-8 degree), typed and by keyboard.
TEST_F(ViewFixture, DegreesKeepTheMetrePrecision) {
  constexpr double kPi = 3.14159265358979323846;
  const double expected[2][2] = {{42.630824330360, 26.390204945443}, {42.631463696852, 26.390198703840}};
  const char* north[2] = {"4720000", "4720071"};
  for (int format : {AF_DDD, AF_DDDMM, AF_DDD_MMSS, AF_DDDMMSS, AF_DMS_SYMBOLS, AF_SECONDS}) {
    SCOPED_TRACE(format);
    {
      WorkingSettings ws = view->Settings();
      kxtest::SetSide(ws.source, {CS_BGS2005, CT_UTM, ZW_6DEGREE, 35, HS_WGS}, AF_METRES);
      kxtest::SetSide(ws.target, {CS_BGS2005, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_WGS}, format);
      ws.decimals = 3;
      view->SetSettings(ws);
    }
    auto degrees = [format](const CPlainString& text) {
      const double r = format == AF_DMS_SYMBOLS ? ParseAngleText(text)
                                                : AngleToRadians(kxtest::Number(std::string(text.View())), format);
      return r * 180.0 / kPi;
    };
    std::string shown[2];
    for (int i = 0; i < 2; ++i) {
      const CPlainString x(north[i]), y("450000");
      const SinglePointResult p = TransformSinglePoint(*view, x, y, CPlainString(""), 1);
      const KbdPointResult k = TransformKbdPoint(*view, x, y, CPlainString(""), 1);
      ASSERT_EQ(p.code, 0);
      ASSERT_EQ(k.code, 0);
      for (int axis = 0; axis < 2; ++axis) {
        EXPECT_NEAR(degrees(p.output[axis]), expected[i][axis], 1e-8) << U(p.output[axis]);
        EXPECT_EQ(U(k.output[axis]), U(p.output[axis]));
      }
      shown[i] = U(p.output[0]);
    }
    EXPECT_NE(shown[0], shown[1]);
  }
}

// A failed single point did not show "Error" and "Transformation failed".
TEST_F(ViewFixture, SinglePointRefusalsAndFailures) {
  GeographicToUtm35(CS_BGS2005);  // tested against the country's box
  EXPECT_EQ(TransformSinglePoint(*view, CPlainString(" "), CPlainString("23"), CPlainString(""), 1).missing, 0);
  EXPECT_EQ(TransformSinglePoint(*view, CPlainString("42"), CPlainString(""), CPlainString(""), 1).missing, 1);
  // Outside the country: "Error" in both languages, "-" for both sheets.
  for (int english : {1, 0}) {
    const SinglePointResult p =
        TransformSinglePoint(*view, CPlainString("52.0"), CPlainString("13.4"), CPlainString("0"), english);
    EXPECT_EQ(p.missing, -1);
    EXPECT_NE(p.code, 0);
    for (const CPlainString& out : p.output) EXPECT_EQ(U(out), english ? std::string("Error") : B(u8"Грешка"));
    EXPECT_EQ(U(p.inputSheet), "-");
    EXPECT_EQ(U(p.outputSheet), "-");
    EXPECT_EQ(U(p.status), U(SinglePointStatus(PR_OUTSIDE, false, english)));
  }
  // A field read in part is refused, nothing transformed (once "42.69.77"
  // was taken as 42.69 and shown as a success).
  // The keyboard point reads degree texts, all three groups: "42.7" is none.
  const struct {
    const char *x, *y, *h;
    int refused, kbdRefused;
  } partial[] = {{"42.69.77", "23.3", "600", 0, 0},
                 {"42.7", "23 18", "600", 1, 0},
                 {"42.7", "23.3abc", "", 1, 0},
                 {"42.7", "23.3", "6OO", 2, 0}};
  for (const auto& c : partial) {
    const SinglePointResult p = TransformSinglePoint(*view, CPlainString(c.x), CPlainString(c.y), CPlainString(c.h), 1);
    EXPECT_EQ(p.refused, c.refused) << c.x << " " << c.y << " " << c.h;
    EXPECT_FALSE(p.message.IsEmpty());
    for (const CPlainString& out : p.output) EXPECT_TRUE(out.IsEmpty());
    EXPECT_TRUE(p.inputSheet.IsEmpty());
    const KbdPointResult k = TransformKbdPoint(*view, CPlainString(c.x), CPlainString(c.y), CPlainString(c.h), 1);
    EXPECT_EQ(k.refused, c.kbdRefused);
    if (c.kbdRefused >= 0) {
      EXPECT_TRUE(k.output[0].IsEmpty());
    }
  }
  // No height, or a zero height: X and Y transformed, H not shown as converted.
  for (const char* h : {"", "0", " 0,000 "}) {
    const SinglePointResult p =
        TransformSinglePoint(*view, CPlainString("42.7"), CPlainString("23.3"), CPlainString(h), 1);
    EXPECT_EQ(p.code, 0) << h;
    EXPECT_FALSE(p.heightConverted);
    EXPECT_FALSE(p.output[0].IsEmpty());
    EXPECT_TRUE(p.output[2].IsEmpty()) << U(p.output[2]);
    EXPECT_EQ(U(p.status), "Transformed without the height: no height was given");
  }
  const SinglePointResult withHeight =
      TransformSinglePoint(*view, CPlainString("42.7"), CPlainString("23.3"), CPlainString("600"), 1);
  EXPECT_TRUE(withHeight.heightConverted);
  EXPECT_EQ(U(withHeight.output[2]), "600.000");
  EXPECT_EQ(U(withHeight.status), "Transformation complete");
  // The keyboard point fails the same way, its sheet "-".
  const KbdPointResult k =
      TransformKbdPoint(*view, CPlainString(u8"52°00'00\""_cp), CPlainString(u8"13°24'00\""_cp), CPlainString(""), 1);
  EXPECT_NE(k.code, 0);
  EXPECT_EQ(U(k.output[0]), "Error");
  EXPECT_EQ(U(k.sheet), "-");
  EXPECT_EQ(TransformKbdPoint(*view, CPlainString(""), CPlainString("1"), CPlainString(""), 1).missing, 0);
}

// Fault: towards geocentric coordinates a typed Baltic height of 0 was
// taken as ellipsoidal 0 (36 m off at Varna), and an empty H put the point
// at an assumed height. 0 is a height in its system there, converted like
// any other; without a height the point fails and the status bar says why.
// Varna, ETRS89 43.2141 N 27.9147 E, Baltic 0: ellipsoidal A + N = 0.178318
// + 36.050564 m (tests/data/heights/heights_oracle.csv, N by cct with
// egm96_15.gtx), then
//   echo "27.9147 43.2141 36.228882 0" | cct -d 5 +proj=cart +ellps=GRS80
TEST_F(ViewFixture, AGeocentricTargetNeedsAHeight) {
  {
    WorkingSettings ws = view->Settings();
    kxtest::SetSide(ws.source, {CS_ETRS89, CT_BL, ZW_UNKNOWN, NO_VALUE, HS_BALTIC}, AF_DDD);
    kxtest::SetSide(ws.target, {CS_ETRS89, CT_XYZ, ZW_UNKNOWN, NO_VALUE, HS_WGS}, AF_METRES);
    ws.decimals = 4;
    view->SetSettings(ws);
  }
  const CPlainString lat("43.2141"), lon("27.9147");
  const SinglePointResult zero = TransformSinglePoint(*view, lat, lon, CPlainString("0"), 1);
  ASSERT_EQ(zero.code, PR_DONE);
  EXPECT_TRUE(zero.heightConverted);
  EXPECT_NEAR(kxtest::Number(U(zero.output[0])), 4114011.23580, 0.002);
  EXPECT_NEAR(kxtest::Number(U(zero.output[1])), 2179608.41273, 0.002);
  EXPECT_NEAR(kxtest::Number(U(zero.output[2])), 4344891.75868, 0.002);
  EXPECT_EQ(U(zero.status), "Transformation complete");
  for (int english : {1, 0}) {
    const SinglePointResult none = TransformSinglePoint(*view, lat, lon, CPlainString(" "), english);
    EXPECT_EQ(none.code, PR_NO_HEIGHT);
    for (const CPlainString& out : none.output) EXPECT_EQ(U(out), english ? std::string("Error") : B(u8"Грешка"));
    EXPECT_EQ(U(none.status), english ? std::string("Not transformed: no height: geocentric coordinates need one")
                                      : B(u8"Не е трансформирана: няма височина: геоцентричните координати изискват "
                                          u8"височина"));
  }
}

// Every point is checked against the area it lands in, whatever its source
// system: an ETRS89 point in Paris went to BGS2005 UTM 35 as a success, and
// degrees typed into a packed format (42.6977 read as 0°00'42.6977") gave
// X = 1472.458. A field with minutes or seconds of 60 is refused, naming it.
// Sofia agrees with PROJ (cs2cs EPSG:4258 to EPSG:25835: 4733808.2079,
// 198721.7206) within the program's national step of up to 9 cm.
TEST_F(ViewFixture, SinglePointsAbroadOrWithSixtyMinutesFail) {
  const struct {
    int system, format;
    const char *x, *y;
    int code, refused;
  } cases[] = {
      {CS_ETRS89, AF_DDD, "42.6977", "23.3219", PR_DONE, -1},
      {CS_ETRS89, AF_DDD, "48.8566", "2.3522", PR_OUTSIDE, -1},
      {CS_ETRS89, AF_DDD, "48.2082", "16.3738", PR_OUTSIDE, -1},
      {CS_BGS2005, AF_DDD, "48.2082", "16.3738", PR_OUTSIDE, -1},
      {CS_1942, AF_DDD, "48.2082", "16.3738", PR_OUTSIDE, -1},
      {CS_ETRS89, AF_DDDMMSS, "42.6977", "23.3219", PR_OUTSIDE, -1},
      {CS_ETRS89, AF_DDDMMSS, "424151.72", "231918.84", PR_DONE, -1},
      {CS_ETRS89, AF_DDDMMSS, "424175", "231918.84", PR_DONE, 0},
      {CS_ETRS89, AF_DDDMMSS, "424151.72", "236118.84", PR_DONE, 1},
      {CS_ETRS89, AF_DMS_SYMBOLS, "42°41'51.72\"", "23°19'18.84\"", PR_DONE, -1},
      {CS_ETRS89, AF_DMS_SYMBOLS, "42°41'", "23°19'18.84\"", PR_DONE, 0},
      {CS_ETRS89, AF_DMS_SYMBOLS, "42°41'75\"", "23°19'18.84\"", PR_DONE, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.system << " " << c.format << " " << c.x << " " << c.y);
    GeographicToUtm35(c.system);
    WorkingSettings ws = view->Settings();
    ws.source.angleFormat = c.format;
    view->SetSettings(ws);
    const SinglePointResult p = TransformSinglePoint(*view, CPlainString(kx::Utf8ToCp1251(c.x)),
                                                     CPlainString(kx::Utf8ToCp1251(c.y)), CPlainString(""), 1);
    EXPECT_EQ(p.refused, c.refused);
    if (c.refused >= 0) {
      const bool marks = std::string(c.x) == "42°41'";
      EXPECT_NE(U(p.message).find(marks ? "does not hold one angle" : "60 or more"), std::string::npos) << U(p.message);
      continue;
    }
    EXPECT_EQ(p.code, c.code);
    if (c.code == PR_DONE) {
      EXPECT_NEAR(kxtest::Number(U(p.output[0])), 4733808.2079, 0.15);
      EXPECT_NEAR(kxtest::Number(U(p.output[1])), 198721.7206, 0.15);
    } else {
      EXPECT_EQ(U(p.status), "Not transformed: the point is outside the source system's area");
    }
  }
}

// A 1970 point outside its zone's extents fails naming the zone, whichever
// side it is on. Sofia's zone-9 coordinates (PROJ, cct with the zone's
// Lambert conic, tests/data/route/zones_lcc.csv) entered as zone 3 land some
// 37 km south; Sofia sent into zone 3 lies south of its extents. The map
// sheets show "-" where the point failed (the input's sheet stayed beside
// "outside zone 3", the output's cell was empty), the input's own sheet
// where only the target refused it.
TEST_F(ViewFixture, A1970PointOutsideItsZoneNamesTheZone) {
  WorkingSettings ws = view->Settings();
  kxtest::SetPlace(ws.source, {CS_1970, CT_XY, ZW_3DEGREE, 3, HS_WGS});
  kxtest::SetPlace(ws.target, {CS_1950, CT_BL, NO_VALUE, NO_VALUE, HS_WGS});
  ws.target.angleFormat = AF_DDD;
  ws.decimals = 3;
  view->SetSettings(ws);
  const CPlainString x("4603565.040"), y("8498352.840");
  SinglePointResult p = TransformSinglePoint(*view, x, y, CPlainString(""), 1);
  EXPECT_EQ(p.code, PR_1970_OUTSIDE_BOX);
  EXPECT_EQ(U(p.status), "Not transformed: the point is outside the area of the 1970 zone 3");
  EXPECT_EQ(U(TransformSinglePoint(*view, x, y, CPlainString(""), 0).status),
            B(u8"Не е трансформирана: точката е извън областта на зона 3 на система 1970"));
  EXPECT_EQ(U(p.inputSheet), "-");
  EXPECT_EQ(U(p.outputSheet), "-");
  ws.source.zone = 9;
  view->SetSettings(ws);
  p = TransformSinglePoint(*view, x, y, CPlainString(""), 1);
  ASSERT_EQ(p.code, PR_DONE);
  EXPECT_NEAR(kxtest::Number(U(p.output[0])), 42.6977, 2e-6);
  EXPECT_NEAR(kxtest::Number(U(p.output[1])), 23.3219, 2e-6);
  // Into zone 3 from Sofia's 1950 degrees; from zone 9 into zone 3.
  kxtest::SetPlace(ws.source, {CS_1950, CT_BL, NO_VALUE, NO_VALUE, HS_WGS});
  ws.source.angleFormat = AF_DDD;
  kxtest::SetPlace(ws.target, {CS_1970, CT_XY, ZW_3DEGREE, 3, HS_WGS});
  view->SetSettings(ws);
  p = TransformSinglePoint(*view, CPlainString("42.6977"), CPlainString("23.3219"), CPlainString(""), 1);
  EXPECT_EQ(U(p.status), "Not transformed: the point is outside the area of the 1970 zone 3");
  // K-34-47 (42°40'..43°00' N, 23°00'..23°30' E), row 15 and column 11 of
  // its 16 x 16 sheets of 1'15" x 1'52.5": sheet 14 * 16 + 11 = 235.
  EXPECT_EQ(U(p.inputSheet), "K34047235");
  EXPECT_EQ(U(p.outputSheet), "-");
  kxtest::SetPlace(ws.source, {CS_1970, CT_XY, ZW_3DEGREE, 9, HS_WGS});
  view->SetSettings(ws);
  p = TransformSinglePoint(*view, x, y, CPlainString(""), 1);
  EXPECT_EQ(U(p.status), "Not transformed: the point is outside the area of the 1970 zone 3");
  kxtest::SetPlace(ws.target, {CS_1970, CT_XY, ZW_3DEGREE, 9, HS_WGS});
  ws.source.zone = 3;
  view->SetSettings(ws);
  p = TransformSinglePoint(*view, x, y, CPlainString(""), 1);
  EXPECT_EQ(U(p.status), "Not transformed: the point is outside the area of the 1970 zone 3");
}

// The keyboard point reads degree texts for a geographic source and shows
// the height with three decimals.
TEST_F(ViewFixture, KeyboardPointReadsDegreeTexts) {
  GeographicToUtm35(CS_ETRS89);  // its decimal-degree format not used: degree texts
  {
    WorkingSettings ws = view->Settings();
    ws.decimals = 2;
    view->SetSettings(ws);
  }
  const auto rows = kxtest::ProjCase(6);
  // Row 4 of the case: 42.7 N, 23.3 E, 600 m; 42.7 degrees = 42 42 0.
  const KbdPointResult k = TransformKbdPoint(*view, CPlainString(u8"42°42'00\""_cp), CPlainString(u8"23°18'00\""_cp),
                                             CPlainString("600"), 1);
  ASSERT_EQ(k.code, 0);
  EXPECT_NEAR(kxtest::Number(U(k.output[0])), rows[3][3], 0.006);
  EXPECT_NEAR(kxtest::Number(U(k.output[1])), rows[3][4], 0.006);
  EXPECT_EQ(U(k.output[2]), "600.000");
  EXPECT_NE(U(k.sheet), "-");
}

class BatchFixture : public ViewFixture {
 protected:
  fs::path File(const std::string& name) {
    kxtest::WriteBytes(dir / name, "P1 42.7 23.3 600\r\n");
    return dir / name;
  }
  void Choose(const std::vector<fs::path>& files) {
    std::vector<FileRowRecord> rows;
    for (const fs::path& file : files) rows.push_back({FF_ASCII, FF_ASCII, file, {}, 0, 0, 0});
    view->Rows() = FileList(rows);
    Change([&](InputChoice& c) {
      c.count = static_cast<int>(files.size());
      c.inputFormat = c.outputFormat = FF_ASCII;
    });
    view->SetNameOptions({view->NameOptions().folderMode, 0, "_tr"});
  }
  void Change(const std::function<void(InputChoice&)>& change) {
    InputChoice choice = view->Choice();
    change(choice);
    view->SetChoice(choice);
  }
  kxtest::TempDir dir;
};

TEST_F(BatchFixture, OutputPathsByFolderMode) {
  const std::string d = dir.path().string();
  Choose({dir / "a.txt"});
  EXPECT_EQ(BuildOutputPath(*view, view->Rows()[0].InputPath).string(), d + "/a_tr.txt");
  Change([](InputChoice& c) { c.explicitOutputName = "/x/named.txt"; });
  EXPECT_EQ(BuildOutputPath(*view, view->Rows()[0].InputPath).string(), "/x/named.txt");
  Change([](InputChoice& c) {
    c.explicitOutputName.clear();
    c.outputFormat = FF_DXF;
  });
  EXPECT_EQ(BuildOutputPath(*view, view->Rows()[0].InputPath).string(), d + "/a_tr.dxf");

  Choose({dir / "a.txt", dir / "b.dat"});
  view->TakeChosenFolder("/out/");
  const struct {
    int mode;
    std::string a, b;
  } cases[] = {
      {0, d + "/a_tr.txt", d + "/b_tr.txt"}, {1, "/out/a_tr.txt", "/out/b_tr.txt"}, {2, "/out/a.txt", "/out/b.txt"}};
  for (const auto& c : cases) {
    view->SetNameOptions({c.mode, 0, "_tr"});
    EXPECT_EQ(BuildOutputPath(*view, view->Rows()[0].InputPath).string(), c.a) << c.mode;
    EXPECT_EQ(BuildOutputPath(*view, view->Rows()[1].InputPath).string(), c.b) << c.mode;
  }
  // No folder chosen: no place for the outputs (never the root).
  view->TakeChosenFolder({});
  view->SetNameOptions({2, 0, "_tr"});
  EXPECT_TRUE(BuildOutputPath(*view, view->Rows()[0].InputPath).empty());
}

// The batch command could write into its inputs or at the root of the file system.
TEST_F(BatchFixture, NeverWritesIntoItsInputsOrAtTheRoot) {
  const fs::path a = File("a.txt"), b = File("b.txt");
  const std::string before = kxtest::ReadBytes(a);
  // Mode 2 into the inputs' own folder: every output would be its input.
  Choose({a, b});
  view->SetNameOptions({2, 0, "_tr"});
  view->TakeChosenFolder(dir.path());
  int failed = 0;
  EXPECT_EQ(TransformChosenFiles(*view, &failed), 0);
  EXPECT_EQ(failed, 2);
  EXPECT_EQ(kxtest::ReadBytes(a), before);
  EXPECT_EQ(prompts.messages.size(), 2u);
  EXPECT_EQ(prompts.messages[0], "Specify a different output filename!");

  // An empty chosen folder is refused with a message, nothing written.
  prompts.messages.clear();
  view->TakeChosenFolder({});
  EXPECT_EQ(TransformChosenFiles(*view, &failed), 0);
  EXPECT_EQ(failed, 2);
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0], "Choose a folder for the transformed files.");
  EXPECT_FALSE(fs::exists("/a.txt.log"));

  // An explicit output equal to the single input is refused the same way.
  prompts.messages.clear();
  Choose({a});
  Change([&](InputChoice& c) { c.explicitOutputName = a; });
  EXPECT_EQ(TransformChosenFiles(*view, &failed), 0);
  EXPECT_EQ(kxtest::ReadBytes(a), before);
  EXPECT_EQ(prompts.messages.size(), 1u);
}

TEST_F(BatchFixture, TransformsEveryChosenFileIntoItsOutput) {
  GeographicToUtm35(CS_ETRS89);
  const fs::path a = File("a.txt"), b = File("b.txt");
  kxtest::TempDir out;
  Choose({a, b});
  view->SetNameOptions({1, 0, "_tr"});
  view->TakeChosenFolder(out.path());
  int failed = -1;
  EXPECT_EQ(TransformChosenFiles(*view, &failed), 1);
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(fs::exists(out.path() / "a_tr.txt"));
  EXPECT_TRUE(fs::exists(out.path() / "b_tr.txt"));
  EXPECT_TRUE(prompts.messages.empty());
}

}  // namespace
