// The clipboard transformer with a fake point callback: rows as a table of
// texts and results, the stop after too many rejected rows, the log, and
// single rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/FakePointCallback.h"
#include "common/TestUtil.h"
#include "engine/Angles.h"
#include "engine/Types.h"
#include "formats/ClipboardTransformer.h"

namespace {

struct RunSetup {
  int names = 0;
  int sourceType = CT_XY, targetType = CT_XY;
  int inputFormat = AF_METRES, outputFormat = AF_METRES;
  int decimals = 3;
};

void Prepare(ClipboardTransformer& t, const RunSetup& s, kxtest::FakePointParams* fake) {
  ClipboardTransformerInit(t);
  t.rowsHaveNames = s.names;
  t.sourceCoordType = s.sourceType;
  t.targetCoordType = s.targetType;
  t.inputAngleFormat = s.inputFormat;
  t.outputAngleFormat = s.outputFormat;
  t.decimals = s.decimals;
  SetClipboardPointCallback(t, kxtest::FakePointCallback, fake);
}

// A blank clipboard row lost its line end, and unformatted numbers got the user's separator.
TEST(ClipboardTransformer, Rows) {
  kxtest::DecimalSeparator comma(",");
  struct Case {
    const char* what;
    RunSetup setup;
    const char* text;
    const char* result;
  };
  const RunSetup plain;
  const RunSetup named{1};
  const RunSetup dms{0, CT_BL, CT_XY, AF_DMS_SYMBOLS, AF_METRES, 2};
  const RunSetup geographic{0, CT_XY, CT_BL, AF_METRES, AF_DDD, 4};
  const Case cases[] = {
      {"decimal commas, no heights", plain, "4700000,5\t500000,25\n4700001,5\t500001,25",
       "4700101,000\t500200,500\r\n4700102,000\t500201,500\r\n"},
      {"a height", plain, "4700000 500000 12.5", "4700100,500\t500200,250\t12,500\r\n"},
      {"a word after the coordinates starts the rest, which keeps its points", plain, "4700000 500000 word A.1 2.5",
       "4700100,500\t500200,250\tword A.1 2.5\r\n"},
      {"a fourth number is the rest", plain, "4700000 500000 10 2020.5", "4700100,500\t500200,250\t10,000\t2020.5\r\n"},
      {"blank lines between rows vanish", plain, "1000 2000\n\n\r\n3000 4000\r\n",
       "1100,500\t2200,250\r\n3100,500\t4200,250\r\n"},
      {"a row of blanks gives an empty line", plain, "1000 2000\n  \t \n3000 4000",
       "1100,500\t2200,250\r\n\r\n3100,500\t4200,250\r\n"},
      {"a leading line end gives an empty first line", plain, "\n1000 2000", "\r\n1100,500\t2200,250\r\n"},
      {"rows that are not points give empty lines", plain, "name\n1000\n1000 x 3\n1000 2000",
       "\r\n\r\n\r\n1100,500\t2200,250\r\n"},
      {"rejected points", plain, "500 2000 5\n7777.2 2000\n1000 2000 -9999",
       "-\t-\t-\r\n-\t-\r\n1100,500\t2200,250\t-\r\n"},
      {"only line ends", plain, "\r\n\r\n", "\r\n"},
      {"empty", plain, "", ""},
      {"names", named, "P1 4700000 500000 10\nP.2\t4700000,5 500000",
       "P1\t4700100,500\t500200,250\t10,000\r\nP.2\t4700101,000\t500200,250\r\n"},
      {"a quoted name runs over blanks", named, "\"Point 1.5\" 4700000 500000 x.1",
       "\"Point 1.5\"\t4700100,500\t500200,250\tx.1\r\n"},
      {"a name alone is no point", named, "P1 4700000", "\r\n"},
      {"degrees, minutes and seconds with N and E", dms,
       "42\xB0"
       "05'07.25\" N 23 4 5 E 100",
       "420607,75\t230605,25\t100,000\r\n"},
      {"decimal seconds with a comma", dms, "42 5 7,25 23 4 5,5", "420607,75\t230605,75\r\n"},
      // 4 decimals of metres: 10 of degrees.
      {"geographic results through the angle format", geographic, "1000 2000", "1100,5000000000\t2200,2500000000\r\n"},
  };
  for (const Case& c : cases) {
    kxtest::FakePointParams fake;
    ClipboardTransformer t;
    Prepare(t, c.setup, &fake);
    CPlainString text(c.text);
    EXPECT_EQ(TransformClipboardRows(t, text), 1) << c.what;
    EXPECT_EQ(std::string(text.View()), c.result) << c.what;
  }
}

TEST(ClipboardTransformer, ResultDoesNotDependOnTheProcessLocale) {
  kxtest::CommaDecimalLocale locale;
  if (!locale.Active()) GTEST_SKIP() << "no comma-decimal locale installed";
  kxtest::FakePointParams fake;
  ClipboardTransformer t;
  Prepare(t, RunSetup{}, &fake);
  CPlainString text("4700000.5 500000,25 1.5");
  ASSERT_EQ(TransformClipboardRows(t, text), 1);
  EXPECT_EQ(std::string(text.View()), "4700101.000\t500200.500\t1.500\r\n");  // the user's separator is "."
}

TEST(ClipboardTransformer, MoreThanTenRejectedRowsStopTheRun) {
  std::string rejected;
  for (int i = 0; i < 11; ++i) rejected += "5 5\n";
  kxtest::FakePointParams fake;
  ClipboardTransformer t;
  Prepare(t, RunSetup{}, &fake);

  CPlainString text((rejected + "1000 2000\n").c_str());
  const CPlainString before = text;
  EXPECT_EQ(TransformClipboardRows(t, text), 0);
  EXPECT_EQ(text, before);
  EXPECT_EQ(fake.calls, 11);

  // The same rows at the end: the run ends normally.
  text = ("1000 2000\n" + rejected).c_str();
  EXPECT_EQ(TransformClipboardRows(t, text), 1);
  std::string expected = "1100.500\t2200.250\r\n";
  for (int i = 0; i < 11; ++i) expected += "-\t-\r\n";
  EXPECT_EQ(std::string(text.View()), expected);
  EXPECT_EQ(t.failedRows, 11);

  // Ten rejected rows, then a point: no stop.
  text = ("5 5\n5 5\n5 5\n5 5\n5 5\n5 5\n5 5\n5 5\n5 5\n5 5\n1000 2000");
  EXPECT_EQ(TransformClipboardRows(t, text), 1);
}

int CallsSeen;
void Begin(int, int) { ++CallsSeen; }
void End() { CallsSeen += 100; }
CPlainString StatusText;
void SetText(CPlainString s) { StatusText = s; }

TEST(ClipboardTransformer, LogAndStatus) {
  kxtest::TempDir dir;
  const auto log = dir / "LogFile.txt";
  kxtest::FakePointParams fake;
  ClipboardTransformer t;
  Prepare(t, RunSetup{1}, &fake);
  t.logFlag = 1;
  t.logPath = log;
  SetStatusCallbacks(t, Begin, nullptr, nullptr, SetText, End);
  CallsSeen = 0;
  CPlainString text("A 1000 2000 3\nB 500 500\nC");
  ASSERT_EQ(TransformClipboardRows(t, text), 1);
  EXPECT_EQ(kxtest::ReadBytes(log),
            "Start Transform point(A,1000.00000000000000000000,2000.00000000000000000000,3.000)\r\n"
            "End Transform point(A\t1100.500\t2200.250\t3.000\r\n"
            "Start Transform point(B,500.00000000000000000000,500.00000000000000000000,0.000)\r\n"
            "Error in row 2\r\n"
            "End Transform point(B\t-\t-\t0.000\r\n"
            "Points transformed: 1\r\n"
            "Points failed: 1\r\n"
            "Heights not converted: 0\r\n"
            "Points not transformed as asked (the first 1):\r\n"
            "  line 2: outside the source system's area\r\n"
            "The run finished with failures: 1 of 2 points transformed\r\n"
            "End of transformation\r\n"
            "-----------------------------------------------\r\n");
  EXPECT_EQ(CallsSeen, 101);
  EXPECT_EQ(std::string(StatusText.View()), "Transform clipboard");

  t.english = 0;
  kxtest::WriteBytes(log, "");
  text = "B 500 500";
  ASSERT_EQ(TransformClipboardRows(t, text), 1);
  EXPECT_EQ(std::string(StatusText.View()), std::string(u8"Трансформира селекцията"_cp));
  EXPECT_NE(kxtest::ReadBytes(log).find("Грешка в ред 1\r\n"), std::string::npos);

  // A log that cannot be opened does not stop the run.
  t.logPath = dir / "no" / "log.txt";
  text = "A 1000 2000";
  EXPECT_EQ(TransformClipboardRows(t, text), 1);
  EXPECT_EQ(AppendClipboardLog(t, "x\n"), 5);
  t.logFlag = 0;
  EXPECT_EQ(AppendClipboardLog(t, "x\n"), 0);
}

// Rows whose values were not wholly numbers were transformed from the number
// at their start; heights of 0, "nan" and "inf" counted as converted.
TEST(ClipboardTransformer, RowsAreCountedHonestly) {
  kxtest::FakePointParams fake;
  ClipboardTransformer t;
  Prepare(t, RunSetup{}, &fake);
  t.summary.heightsAsked = true;
  CPlainString text(
      "4720000.12.5 8450000 100 K\n"
      "4700000 450000.5x\n"
      "4700000 500000 0\n"
      "4700000 500000 nan\n"
      "4700000 500000 -inf\n"
      "K 4700000 500000\n"
      "4700000 500000 12,5");
  ASSERT_EQ(TransformClipboardRows(t, text), 1);
  EXPECT_EQ(std::string(text.View()),
            "-\t-\t-\tK\r\n"
            "-\t-\r\n"
            "4700100.500\t500200.250\t0.000\r\n"
            "4700100.500\t500200.250\tnan\r\n"
            "4700100.500\t500200.250\t-inf\r\n"
            "\r\n"
            "4700100.500\t500200.250\t12.500\r\n");
  EXPECT_EQ(t.summary.pointsTransformed, 4);
  EXPECT_EQ(t.summary.pointsFailed, 2);
  EXPECT_EQ(t.failedRows, 0);  // the reader's failures do not stop the run
  EXPECT_EQ(t.summary.heightsNotConverted, 3);
  EXPECT_EQ(t.summary.heightsZero, 1);
  EXPECT_EQ(t.summary.linesCopied, 1);
  EXPECT_EQ(t.summary.copiedAt[0], 6);
  ASSERT_EQ(t.summary.listedCount, 4);
  EXPECT_EQ(t.summary.listed[0].place.number, 1);
  EXPECT_EQ(t.summary.listed[0].place.field, 1);
  EXPECT_EQ(t.summary.listed[0].why, PointWhy::NotANumber);
  EXPECT_EQ(t.summary.listed[1].place.number, 2);
  EXPECT_EQ(t.summary.listed[1].place.field, 2);
  EXPECT_EQ(t.summary.listed[2].why, PointWhy::HeightNotConverted);
  EXPECT_EQ(fake.calls, 4);

  // A row holding a NUL byte fails; the counts start anew with every run.
  const char nul[] =
      "4700000 500000\n4700000 5\0"
      "00000 1";
  text = CPlainString(std::string_view(nul, sizeof nul - 1));
  ASSERT_EQ(TransformClipboardRows(t, text), 1);
  EXPECT_EQ(std::string(text.View()), "4700100.500\t500200.250\r\n-\t-\t-\r\n");
  EXPECT_EQ(t.summary.pointsTransformed, 1);
  EXPECT_EQ(t.summary.pointsFailed, 1);
  ASSERT_EQ(t.summary.listedCount, 1);
  EXPECT_EQ(t.summary.listed[0].why, PointWhy::NulByte);
  EXPECT_TRUE(t.summary.heightsAsked);

  // Not wholly a number is no pasted point either.
  EXPECT_EQ(TransformClipboardRow(t, "4720000.12.5 8450000"), 0);
  ClipboardRow row;
  EXPECT_EQ(ParseClipboardRow(t, "4700000 450000.5x", &row), 0);
}

// Pasted rows with their header: a date and time row failed as a point. The
// same rule holds as in point text files; so do the hemisphere letters.
TEST(ClipboardTransformer, HeaderRowsAndHemispheres) {
  kxtest::FakePointParams fake;
  ClipboardTransformer t;
  Prepare(t, RunSetup{}, &fake);
  CPlainString text("12.05.2024 08:15\nVersion 2.1.0\n08:15\n4700000 500000\n4700000,5x 500000\n");
  ASSERT_EQ(TransformClipboardRows(t, text), 1);
  EXPECT_EQ(std::string(text.View()), "\r\n\r\n\r\n4700100.500\t500200.250\r\n-\t-\r\n");
  EXPECT_EQ(t.summary.pointsTransformed, 1);
  EXPECT_EQ(t.summary.pointsFailed, 1);
  EXPECT_EQ(t.summary.linesCopied, 0);

  // 42°30'15.5"S 25°10'20.5"W as a spreadsheet copies it: the seconds' mark
  // and the letter joined to the seconds.
  Prepare(t, RunSetup{0, CT_BL, CT_XY, AF_DMS_SYMBOLS, AF_METRES, 2}, &fake);
  std::vector<double> seen;
  SetClipboardPointCallback(
      t,
      [](double* x, double* y, double*, void* data) {
        static_cast<std::vector<double>*>(data)->insert(static_cast<std::vector<double>*>(data)->end(), {*x, *y});
        return 0;
      },
      &seen);
  text = CPlainString(
      "42\xB0"
      "30'15.5\"S\t25\xB0"
      "10'20.5\"W\t104\n42 30 15.5 N 25 10 20.5 E 7");
  ASSERT_EQ(TransformClipboardRows(t, text), 1);
  EXPECT_EQ(seen, (std::vector<double>{-423015.5, -251020.5, 423015.5, 251020.5}));
  EXPECT_EQ(std::string(text.View()), "-423015.50\t-251020.50\t104.000\r\n423015.50\t251020.50\t7.000\r\n");

  // The same rows in decimal degrees were read as the latitude 42, the
  // longitude 30 and the height 15.5: an angle with its marks fails its row
  // at its field, named as such (decimal degrees with their sign are
  // decimal degrees).
  seen.clear();
  t.inputAngleFormat = AF_DDD;
  text = CPlainString(
      "42\xB0"
      "30'15.5\"N\t25\xB0"
      "10'20.5\"E\t104\n42.5\xB0 25.5\xB0 7\n7 42\xB0"
      "30'15.5\" N 25\xB0"
      "10'20.5\" E");
  ASSERT_EQ(TransformClipboardRows(t, text), 1);
  EXPECT_EQ(seen, (std::vector<double>{42.5, 25.5}));
  EXPECT_EQ(std::string(text.View()), "-\t-\t-\r\n42.50\t25.50\t7.000\r\n-\t-\t-\r\n");
  ASSERT_EQ(t.summary.listedCount, 2);
  EXPECT_EQ(t.summary.listed[0].why, PointWhy::MarkedAngle);
  EXPECT_EQ(t.summary.listed[0].place.field, 1);
  EXPECT_EQ(t.summary.listed[1].why, PointWhy::MarkedAngle);
  EXPECT_EQ(t.summary.listed[1].place.field, 2);
}

// A point whose minutes or seconds are 60 or more fails (the point routine
// refuses it); its reason said "not a number".
TEST(ClipboardTransformer, MinutesOrSecondsOf60AreSaid) {
  ClipboardTransformer t;
  Prepare(t, RunSetup{0, CT_BL, CT_XY, AF_DMS_SYMBOLS, AF_METRES, 2}, nullptr);
  SetClipboardPointCallback(
      t,
      [](double* x, double* y, double*, void*) {
        return IsWholeAngleValue(*x, AF_DMS_SYMBOLS) && IsWholeAngleValue(*y, AF_DMS_SYMBOLS) ? 0 : PR_NOT_AN_ANGLE;
      },
      nullptr);
  CPlainString text(
      "42\xB0"
      "60'10\"N 23\xB0"
      "19'18.84\"E 100\n42\xB0"
      "41'51.72\"N 23\xB0"
      "19'18.84\"E 595");
  ASSERT_EQ(TransformClipboardRows(t, text), 1);
  EXPECT_EQ(t.summary.pointsFailed, 1);
  ASSERT_EQ(t.summary.listedCount, 1);
  EXPECT_EQ(t.summary.listed[0].why, PointWhy::MinutesSeconds60);
  EXPECT_EQ(std::string(ListedPointText(t.summary.listed[0].place, t.summary.listed[0].why, 1).View()),
            "line 1: a latitude or longitude holds minutes or seconds of 60 or more");
}

TEST(ClipboardTransformer, SingleRows) {
  kxtest::FakePointParams fake;
  ClipboardTransformer t;
  Prepare(t, RunSetup{}, &fake);
  ClipboardRow row;
  EXPECT_EQ(ParseClipboardRow(t, "  4700000,5 500000 12 rest of row  ", &row), 1);
  EXPECT_EQ(row.x, 4700000.5);
  EXPECT_EQ(row.y, 500000);
  EXPECT_EQ(row.h, 12);
  EXPECT_EQ(row.hRead, 1);
  EXPECT_EQ(row.nameTaken, 1);
  EXPECT_TRUE(row.name.IsEmpty());
  EXPECT_EQ(std::string(row.rest.View()), "rest of row");
  EXPECT_EQ(ParseClipboardRow(t, "4700000", &row), 0);
  EXPECT_EQ(row.xRead, 1);
  EXPECT_EQ(row.yRead, 0);
  EXPECT_EQ(ParseClipboardRow(t, "   ", &row), 0);
  EXPECT_EQ(row.xRead, 0);

  t.rowsHaveNames = 1;
  // The name ends at the second double quote of the row; its tokens run up to
  // the first one that ends with a double quote.
  EXPECT_EQ(ParseClipboardRow(t, "\"a\"b c\" 1 2", &row), 1);
  EXPECT_EQ(std::string(row.name.View()), "\"a\"");
  EXPECT_EQ(row.x, 1);
  EXPECT_EQ(ParseClipboardRow(t, "\"a b c 1 2", &row), 0);  // the name never ends
  EXPECT_EQ(std::string(row.name.View()), "\"a b c 1 2");
  t.rowsHaveNames = 0;

  // A transformed copy: the row's values are not kept.
  EXPECT_EQ(TransformClipboardRow(t, "1000 2000"), 1);
  EXPECT_EQ(TransformClipboardRow(t, "500 2000"), 0);
  EXPECT_EQ(TransformClipboardRow(t, "1000"), 0);
  EXPECT_EQ(fake.calls, 2);
  SetClipboardPointCallback(t, nullptr, nullptr);
  EXPECT_EQ(TransformClipboardRow(t, "5 5"), 1);
}

}  // namespace

// Geographic clipboard results took the metre decimals: with 3, points 71 m
// apart (latitudes 42.63082433 and 42.63146370) came out alike.
TEST(ClipboardTransformer, DegreesKeepTheMetrePrecision) {
  struct Moved {
    int format;
  } moved{AF_DDD};
  // The row's x names the point: 1 the first latitude, 2 the second.
  auto callback = [](double* x, double* y, double*, void* data) {
    constexpr double kPi = 3.14159265358979323846;
    const int format = static_cast<Moved*>(data)->format;
    const double lat = *x == 1 ? 42.63082433 : 42.63146370;
    *x = *y = RadiansToAngle(lat * kPi / 180.0, format);
    return 0;
  };
  for (int format : {AF_DDD, AF_DDDMM, AF_DDD_MMSS, AF_DDDMMSS, AF_SECONDS}) {
    moved.format = format;
    ClipboardTransformer t;
    Prepare(t, {0, CT_XY, CT_BL, AF_METRES, format, 3}, nullptr);
    SetClipboardPointCallback(t, callback, &moved);
    CPlainString text("1 1\n2 2");
    ASSERT_EQ(TransformClipboardRows(t, text), 1);
    const std::string rows(text.View());
    const std::size_t end = rows.find('\t');
    const std::size_t second = rows.find("\r\n") + 2;
    EXPECT_NE(rows.substr(0, end), rows.substr(second, rows.find('\t', second) - second)) << rows;
  }
}
