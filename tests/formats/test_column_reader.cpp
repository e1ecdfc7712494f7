#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Angles.h"
#include "engine/Types.h"
#include "formats/ColumnReader.h"
#include "platform/Cp1251.h"

namespace {

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

std::vector<std::string> Tokens(std::string_view row, const SeparatorSet& separators, bool utf8 = false) {
  ColumnTokenizer t(row, separators, utf8);
  std::vector<std::string> out;
  std::string_view token;
  while (t.Next(&token)) out.emplace_back(token);
  return out;
}

TEST(ColumnTokenizer, TokensAndSeparators) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Tokens("P1 100\t\t200", kColumnFileSeparators), (V{"P1", "100", "200"}));
  // Only a first token can be empty: the remainder loses its separators after each token.
  EXPECT_EQ(Tokens("\"Q1\" 4 5", kColumnFileSeparators), (V{"", "Q1", "4", "5"}));
  EXPECT_EQ(Tokens("42\xB0"
                   "30'15,5\" N",
                   kColumnFileSeparators),
            (V{"42", "30", "15,5", "N"}));
  EXPECT_EQ(Tokens("a \x91"
                   "b\x92 \x93"
                   "c\x94`d",
                   kColumnFileSeparators),
            (V{"a", "b", "c", "d"}));
  // The clipboard's set keeps the double quote inside tokens.
  EXPECT_EQ(Tokens("\"Q1\" 4", kClipboardSeparators), (V{"\"Q1\"", "4"}));
  EXPECT_TRUE(Tokens("", kColumnFileSeparators).empty());

  // UTF-8 rows: the letters stay whole (the last byte of "а" is the code
  // page's degree sign), and the UTF-8 degree sign and quotes separate.
  const std::string name = reinterpret_cast<const char*>(u8"Точка");
  const std::string row = name + reinterpret_cast<const char*>(u8" 42°30’15“ ”");
  EXPECT_EQ(Tokens(row, kColumnFileSeparators, true), (V{name, "42", "30", "15"}));
  EXPECT_NE(Tokens(row, kColumnFileSeparators, false)[0], name);

  ColumnTokenizer t("a b c\"", kColumnFileSeparators);
  std::string_view token;
  ASSERT_TRUE(t.Peek(&token));
  EXPECT_EQ(token, "a");
  ASSERT_TRUE(t.Next(&token));
  EXPECT_EQ(token, "a");
  EXPECT_EQ(t.Remainder(), "b c");  // trailing separators go too
}

// UTF-8 Cyrillic lost letters whose bytes are code page 1251 separators.
TEST(IsMultibyteUtf8, TellsUtf8FromCodePageText) {
  EXPECT_TRUE(IsMultibyteUtf8(reinterpret_cast<const char*>(u8"Точка 42°")));
  EXPECT_TRUE(IsMultibyteUtf8("\xF0\x9F\x98\x80"));
  EXPECT_FALSE(IsMultibyteUtf8("P1 4700000 8500000"));  // nothing above ASCII
  EXPECT_FALSE(IsMultibyteUtf8(u8"Точка 42°"_cp));      // code page 1251 letters
  EXPECT_FALSE(IsMultibyteUtf8("42\xB0"));
  EXPECT_FALSE(IsMultibyteUtf8("\xD0"));              // cut short
  EXPECT_FALSE(IsMultibyteUtf8("\xC0\x80"));          // overlong
  EXPECT_FALSE(IsMultibyteUtf8("\xED\xA0\x80"));      // a surrogate
  EXPECT_FALSE(IsMultibyteUtf8("\xF4\x90\x80\x80"));  // beyond Unicode
}

TEST(ParseNumberText, NumbersAndNotNumbers) {
  std::string scratch;
  double v = 99;
  EXPECT_TRUE(ParseNumberText("4700000,125abc", &v, &scratch));
  EXPECT_EQ(v, 4700000.125);
  EXPECT_TRUE(ParseNumberText("-5", &v, &scratch));
  EXPECT_EQ(v, -5);
  EXPECT_TRUE(ParseNumberText("+1.5e3", &v, &scratch));
  EXPECT_EQ(v, 1500);
  // A magnitude beyond the double range is read as 0, never as infinity.
  EXPECT_TRUE(ParseNumberText("1e999", &v, &scratch));
  EXPECT_EQ(v, 0);
  // A long number goes through the scratch buffer.
  const std::string longNumber = "1." + std::string(300, '5');
  EXPECT_TRUE(ParseNumberText(longNumber, &v, &scratch));
  EXPECT_NEAR(v, 1.5555555555555556, 1e-15);
  v = 7;
  for (std::string_view no : {"", "-", "+x", ".5", " 5", "abc", "nan", "inf"}) {
    EXPECT_FALSE(ParseNumberText(no, &v, &scratch)) << no;
    EXPECT_EQ(v, 7) << no;
  }
  EXPECT_FALSE(ParseNumberText("5", nullptr, &scratch));
}

struct RowCase {
  const char* row;
  bool dms;
  bool file;  // the file's grammar (names, file separators), else the clipboard's
  bool result;
  const char* name;
  double x, y, h;
  bool xRead, yRead, hRead;
  const char* rest;
};

// A quote inside a word was taken for a qualifier.
TEST(ReadColumnRow, Cases) {
  const RowCase cases[] = {
      {"P1 100 200 300 rest of it", false, true, true, "P1", 100, 200, 300, true, true, true, "rest of it"},
      {"P1\t1,5\t2,25", false, true, true, "P1", 1.5, 2.25, 0, true, true, false, ""},
      {"P1 100", false, true, false, "P1", 100, 0, 0, true, false, false, ""},
      // A word after the coordinates is not a height and starts the rest.
      {"P1 100 200 abc 42", false, true, true, "P1", 100, 200, 0, true, true, false, "abc 42"},
      {"P1 abc 200", false, true, false, "P1", 0, 0, 0, false, false, false, "abc 200"},
      {"\"Q\" 1 2", false, true, false, "", 0, 0, 0, false, false, false, "\"Q\" 1 2"},
      {"P1 -5 +7 - x", false, true, true, "P1", -5, 7, 0, true, true, false, "- x"},
      {"P1 100 200 300\"", false, true, true, "P1", 100, 200, 300, true, true, true, ""},
      {"P1  \t 100 \x93 200", false, true, true, "P1", 100, 200, 0, true, true, false, ""},
      // A magnitude beyond the double range is no number: the row is broken.
      {"P1 1e999 2", false, true, false, "P1", 0, 2, 0, true, true, false, ""},
      // A quote inside a name is part of it (names as other programs write
      // them); only at the start of a field does it separate.
      {"P\"0\" 4700000.5 8500000.25 10", false, true, true, "P\"0\"", 4700000.5, 8500000.25, 10, true, true, true, ""},
      {"P'12'\t1\t2", false, true, true, "P'12'", 1, 2, 0, true, true, false, ""},
      {"K\x93"
       "7\x94 1 2",
       false, true, true,
       "K\x93"
       "7\x94",
       1, 2, 0, true, true, false, ""},
      {"T\"9\" 42 30 15 N 25 10 5 E 1", true, true, true, "T\"9\"", 423015, 251005, 1, true, true, true, ""},
      // Degrees, minutes and seconds with the hemisphere letters.
      {"T1 42 30 15.5 N 25 10 5 E 550.25 x", true, true, true, "T1", 423015.5, 251005, 550.25, true, true, true, "x"},
      {"T2 42\xB0"
       "30'15,5\" 25\xB0"
       "10'5\" 100",
       true, true, true, "T2", 423015.5, 251005, 100, true, true, true, ""},
      {"T3 42 5 7,25 n 25 1 2.5 e 10", true, true, true, "T3", 420507.25, 250102.5, 10, true, true, true, ""},
      {"T4 42 30", true, true, false, "T4", 0, 0, 0, false, false, false, ""},
      {"T5 42 30 15 N abc", true, true, false, "T5", 423015, 0, 0, true, false, false, ""},
      {"T7 42 30 15 25 10 5 E", true, true, true, "T7", 423015, 251005, 0, true, true, false, ""},
      // A part that is not wholly a number breaks the row (both places taken).
      {"T8 42 30 15.25abc N 25 10 5", true, true, false, "T8", 0, 0, 0, true, true, false, ""},
      // The clipboard's grammar: no names, the double quote inside tokens.
      {"4700000,5\t8500000,25", false, false, true, "", 4700000.5, 8500000.25, 0, true, true, false, ""},
      {"1 2 \"3\"", false, false, true, "", 1, 2, 0, true, true, false, "\"3\""},
      {"42 30 15.5 N 25 10 5 E 7", true, false, true, "", 423015.5, 251005, 7, true, true, true, ""},
  };
  ColumnScratch scratch;
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.row);
    ColumnRowOptions options;
    options.dmsReading = c.dms;
    if (!c.file) {
      options.hasName = false;
      options.separators = &kClipboardSeparators;
    }
    ColumnRow row;
    EXPECT_EQ(ReadColumnRow(c.row, options, &row, &scratch), c.result);
    EXPECT_EQ(row.nameRead, c.file);
    EXPECT_EQ(row.name, c.name);
    EXPECT_EQ(row.xRead, c.xRead);
    EXPECT_EQ(row.yRead, c.yRead);
    EXPECT_EQ(row.hRead, c.hRead);
    if (c.xRead && c.result) {
      EXPECT_DOUBLE_EQ(row.x, c.x);
    }
    if (c.yRead) {
      EXPECT_DOUBLE_EQ(row.y, c.y);
    }
    if (c.hRead) {
      EXPECT_DOUBLE_EQ(row.h, c.h);
    }
    EXPECT_EQ(row.rest, c.rest);
  }
}

// ParseCoordinateText gave no flag for text it could not read.
TEST(ParseCoordinateText, Cases) {
  struct Case {
    const char* text;
    bool number;
    double value;
  } cases[] = {
      {"42\xB0"
       "30'15.5\"",
       true, 423015.5},
      {"42 5 3", true, 420503},
      {"41,5", true, 41.5},
      {"N42\xB0", true, 42},
      {"42\xB0", true, 42},
      {"42 30 5.5", true, 423005.5},
      {"42\x93"
       "30\x94"
       "5,5`",
       true, 423005.5},
      {"4700000,123", true, 4700000.123},
      {"-1", true, -1},  // a genuine -1 is a value
      {"-1,0", true, -1},
      {"007 5", true, 705},
      // A piece whose point is at its fourth place or later is rounded to
      // six decimals on the way.
      {" 4700000.123456789", true, 4700000.123457},
      {"abc", false, 0},
      {"", false, 0},
      {"E", false, 0},
      {"N E", false, 0},
      // A text whose first piece is a word is no number ("x 42" was 42).
      {"x 42", false, 0},
  };
  ColumnScratch scratch;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double v = 12345;
    const bool number = ParseCoordinateText(c.text, &v, &scratch);
    EXPECT_EQ(number, c.number);
    if (c.number) {
      EXPECT_NEAR(v, c.value, 1e-9);
    } else {
      EXPECT_EQ(v, 12345);
    }
  }
  // UTF-8 marks.
  double v = 0;
  EXPECT_TRUE(ParseCoordinateText(reinterpret_cast<const char*>(u8"42°30’15.5”"), &v, &scratch, true));
  EXPECT_EQ(v, 423015.5);
  // The old convention of the program: -1 for a text that is not a number.
  EXPECT_EQ(ParseCoordinateText(CPlainString("abc")), -1);
  EXPECT_EQ(ParseCoordinateText(CPlainString("42 5 3")), 420503);
}

// A field of "42°30'15.5"S" failed as not a number, and "2.5E5" was read as
// the pieces 2.5 and 5 (2.505).
TEST(ReadCoordinateText, HemisphereLettersAndExponents) {
  const struct {
    const char* text;
    NumberReading coordinate, height;  // with the hemisphere letters, without
    double value;
  } cases[] = {
      {"42\xB0"
       "30'15.5\"S",
       NumberReading::Whole, NumberReading::Broken, -423015.5},
      {"25\xB0"
       "10'20.5\" W",
       NumberReading::Whole, NumberReading::Broken, -251020.5},
      {"W 25 10 20.5", NumberReading::Whole, NumberReading::Broken, -251020.5},
      {"42 30 15 N", NumberReading::Whole, NumberReading::Whole, 423015},
      {"-42 30 15 S", NumberReading::Broken, NumberReading::Broken, 0},
      {"2.5E5", NumberReading::Whole, NumberReading::Whole, 250000},
      {"4,72E6", NumberReading::Whole, NumberReading::Whole, 4720000},
      {"West", NumberReading::None, NumberReading::None, 0},
      {"Station", NumberReading::None, NumberReading::None, 0},
  };
  ColumnScratch scratch;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    double v = 7;
    EXPECT_EQ(ReadCoordinateText(c.text, &v, &scratch, false, true), c.coordinate);
    EXPECT_EQ(v, c.coordinate == NumberReading::Whole ? c.value : 7);
    v = 7;
    EXPECT_EQ(ReadCoordinateText(c.text, &v, &scratch, false, false), c.height);
    EXPECT_EQ(v, c.height == NumberReading::Whole ? c.value : 7);
  }
}

TEST(ParseCoordinateText, HugePiecesStayFinite) {
  ColumnScratch scratch;
  double v = 0;
  const std::string big = std::string(300, '9') + ".5 1";
  ASSERT_TRUE(ParseCoordinateText(big, &v, &scratch));
  EXPECT_TRUE(std::isfinite(v));
  // Pieces that pack beyond the double range are no number, never infinity.
  std::string many;
  for (int i = 0; i < 2000; ++i) many += "12 ";
  v = 7;
  EXPECT_EQ(ReadCoordinateText(many, &v, &scratch), NumberReading::Broken);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(ReadCoordinateText(std::string(400, '9') + ".5 1", &v, &scratch), NumberReading::Broken);
}

// "4720000.12.5", "4720000,123,5" and "450000.5x" were read from the number
// at their start: a number is read whole or refused.
TEST(ReadWholeNumber, WholeNoneOrBroken) {
  const struct {
    const char* text;
    NumberReading reading;
    double value;
  } cases[] = {
      {"4720000.125", NumberReading::Whole, 4720000.125},
      {"4720000,125", NumberReading::Whole, 4720000.125},  // a decimal comma
      {"-12.5", NumberReading::Whole, -12.5},
      {"+1.5e3", NumberReading::Whole, 1500},
      {"12.", NumberReading::Whole, 12},
      {"4720000.12.5", NumberReading::Broken, 0},
      {"4720000,123,5", NumberReading::Broken, 0},
      {"450000.5x", NumberReading::Broken, 0},
      {"12-", NumberReading::Broken, 0},
      {"1e999", NumberReading::Broken, 0},
      {"1e", NumberReading::Broken, 0},
      {"1.#QNAN0", NumberReading::Broken, 0},
      {"abc", NumberReading::None, 0},
      {"-", NumberReading::None, 0},
      {".5", NumberReading::None, 0},
      {"", NumberReading::None, 0},
  };
  std::string scratch;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    double v = 99;
    EXPECT_EQ(ReadWholeNumber(c.text, &v, &scratch), c.reading);
    EXPECT_EQ(v, c.reading == NumberReading::Whole ? c.value : 99);
  }
  // The long path (over 15 digits) keeps the rule.
  EXPECT_EQ(ReadWholeNumber("1." + std::string(30, '5') + "x", nullptr, &scratch), NumberReading::Broken);
  EXPECT_EQ(ReadWholeNumber("1." + std::string(30, '5'), nullptr, &scratch), NumberReading::Whole);
}

TEST(ReadCoordinateText, PiecesAreWholeNumbers) {
  ColumnScratch scratch;
  double v = 0;
  EXPECT_EQ(ReadCoordinateText("4720000.12.5", &v, &scratch), NumberReading::Broken);
  EXPECT_EQ(ReadCoordinateText("42 30x 15", &v, &scratch), NumberReading::Broken);
  EXPECT_EQ(ReadCoordinateText("42 -30 15", &v, &scratch), NumberReading::Broken);
  EXPECT_EQ(ReadCoordinateText("42 30 15.5.1", &v, &scratch), NumberReading::Broken);
  EXPECT_EQ(ReadCoordinateText("abc 42", &v, &scratch), NumberReading::None);
  EXPECT_EQ(ReadCoordinateText(" ", &v, &scratch), NumberReading::None);
  EXPECT_EQ(ReadCoordinateText("-42 30 15", &v, &scratch), NumberReading::Whole);
  EXPECT_EQ(v, -423015);
}

TEST(IsNonFiniteText, NanAndInfinityInTheirWrittenForms) {
  for (const char* yes : {"nan", "NaN", "-nan", "inf", "+INF", "-Infinity", "nan(0x7ff)", "1.#INF00", "-1.#IND00",
                          "1.#QNAN0", "1.#SNAN", "1.#INF"})
    EXPECT_TRUE(IsNonFiniteText(yes)) << yes;
  for (const char* no : {"", "n", "nana", "info", "12", "1.#", "1.#INFx", "2.#INF", "-", "1.#IN"})
    EXPECT_FALSE(IsNonFiniteText(no)) << no;
}

// Title lines such as "Page 1 of 3" or "Zone 9 system 1970" were counted as
// lines of coordinates copied unchanged, and a run whose every point moved
// ended partial. Coordinates have a fraction, five digits or more, or their
// angle marks; a small whole number is a count, a year or a number of the
// text.
TEST(CountCoordinateNumbers, NumbersThatCouldBeCoordinates) {
  const struct {
    std::string line;
    int count;
  } cases[] = {
      // Layouts the free-column reading does not take.
      {"P1;4720000.12;8450000.33;120.5", 3},
      {"\"P4\",4720000.12,8450000.33", 2},
      {"P5|4700000|8500000", 2},
      {"P3,4720000,8450000", 2},
      {"4720000 450000", 2},
      {"12345.678 23456.789", 2},  // Sofia, local sites: small, with millimetres
      {"12345 23456", 2},
      {"42.5 25.3", 2},
      {"42,5 25,3", 2},  // a comma after a short whole part is a decimal comma
      {"4720000,12,8450000,33", 2},
      {"423015.5 251005.25", 2},
      {"4230150 2510052", 2},  // packed DDDMMSS
      {"P1 42\xB0"
       "25'32.88\"N 25\xB0"
       "38'04.2\"E 200",
       2},
      {"P1 N42\xB0"
       "25'32.88\" E25\xB0"
       "38'04.2\"",
       2},
      {U8(u8"P1 42°25'32.88\"N 25°38'04.2\"E"), 2},  // UTF-8
      {U8(u8"P1 42°25’32.88”N 25°38’04.2”E"), 2},
      {"P1 42\xB0"
       "25\x92"
       "32.88\x94"
       "N 25\xB0"
       "38\x92"
       "04.2\x94"
       "E",
       2},
      {"P2 42.5\xB0 25.25\xB0", 2},
      // Titles: counts, years, numbers of the text, whole degrees.
      {"Station 1 hi 1.552", 1},
      // A word between two numbers parts them; a single letter (a unit, a
      // hemisphere) does not.
      {"Temp 18.5 C Press 960.2 hPa", 1},
      {"ppm 12.3 prism -30.0", 1},
      {"Station S1 hi 1.552 hr 1.800", 1},
      {"Station S1 hi=1.552 hr=1.800", 1},
      {u8"Станция S1 ви 1.552 вс 1.800"_cp, 1},
      {"4720000.1 450000.2 note 12.5", 2},
      {"4720000.12 m 450000.34 m", 2},
      {"Page 1 of 3", 0},
      {"Zone 9 system 1970", 0},
      {"Obekt Lozenets 12 blok 5", 0},
      {u8"Точки 1 до 14"_cp, 0},
      {u8"Система 1930 г., зона 24"_cp, 0},
      {u8"Обект: ул. Шипка 12, 2024"_cp, 0},
      {U8(u8"Обект: ул. Шипка 12, 2024"), 0},  // UTF-8
      {"Zone 35 (24\xB0"
       "E - 30\xB0"
       "E)",
       0},
      {"8500 9500", 0},
      {"# comment 42", 0},
      // A date, a time or a version holds no number.
      {"Created 2024-05-01", 0},
      {"Date 12.05.2024", 0},
      {"Time 08:15:33", 0},
      {"Version 2.1.0", 0},
      {"on 12/05/2024.", 0},
      {"P1,4720000,450000,12.05.2024", 2},
      // One that follows a number within a run of digits and marks.
      {"123456-1.2.3", 1},
      {"12345-08:15 4720000.5", 2},
      {"12345-1.2 4720000.5", 3},
      // In curly quotes, as in straight ones; a UTF-8 letter whose second
      // byte is a code page 1251 quote still joins ("\xD0\x93" is Г).
      {"\x93"
       "4720000.5\x94;\x93"
       "450000.25\x94",
       2},
      {U8(u8"“4720000.5”;“450000.25”"), 2},
      {U8(u8"‘4720000.5’ ‘450000.25’"), 2},
      {U8(u8"Г4720000.5 Д450000.25 Г1.5Д"), 0},
      // Joined to a letter or a digit: none.
      {"Name X Y H", 0},
      {"P12 K7 3rd 4720000a b450000", 0},
      {"P1 4720000.12.5", 1},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CountCoordinateNumbers(c.line, 10), c.count) << c.line;
  EXPECT_EQ(CountCoordinateNumbers("10000 20000 30000 40000", 2), 2);
}

// A run of digits and date marks was read again from each of its groups, so
// that a line of a million of them took minutes; it is read once.
TEST(CountCoordinateNumbers, LongRunsOfDigitsAndMarksAreReadOnce) {
  std::string run;
  for (int i = 0; i < 1000000; ++i) run += "1-";
  EXPECT_EQ(CountCoordinateNumbers(run + "1a", 10), 0);
  EXPECT_EQ(CountCoordinateNumbers(run + "12345", 10), 1);
  EXPECT_EQ(CountCoordinateNumbers(run + "1", 10), 0);
}

TEST(HoldsDegreeMark, DigitThenDegreeSign) {
  for (const std::string& yes : {std::string("P1 42\xB0"
                                             "25'"),
                                 std::string("N42\xB0"), U8(u8"42°30'")})
    EXPECT_TRUE(HoldsDegreeMark(yes)) << yes;
  for (const char* no : {"P1 42 25",
                         "\xB0"
                         "C",
                         "t \xB0"
                         "42",
                         ""})
    EXPECT_FALSE(HoldsDegreeMark(no)) << no;
}

// Dates and times whose fields a calendar or a clock can hold; a packed
// angle written with points ("42.30.15") is neither.
TEST(IsDateOrTime, CalendarDatesAndClockTimes) {
  for (const char* yes :
       {"12.05.2024", "1.5.24", "2024-05-12", "12/05/2024", "31-12-1999", "08:15", "8:15", "23:59:59", "08:15:33.5"})
    EXPECT_TRUE(IsDateOrTime(yes)) << yes;
  for (const char* no : {"42.30.15", "25.13.20", "0.10.20", "32.01.2024", "12.05.202", "2024-13-01", "2024-05-32",
                         "24:00", "08:60", "08:5", "08:15:60", "2.1.0", "1.2.3.4", "12.5", "12.05", "08:15:", ":15"})
    EXPECT_FALSE(IsDateOrTime(no)) << no;
}

TEST(IsDateTimeOrVersion, DatesTimesVersionsAndNumbers) {
  for (const char* yes : {"12.05.2024", "2024-05-12", "12/05/2024", "08:15", "08:15:33.5", "2.1.0", "1.2.3.4"})
    EXPECT_TRUE(IsDateTimeOrVersion(yes)) << yes;
  for (const char* no : {"", "12", "12.5", "4720000.12.5", "12..05", "12.05.", ".12.05", "12.05.2024x", "12,05,2024",
                         "-12.05.2024", "12345.1.2"})
    EXPECT_FALSE(IsDateTimeOrVersion(no)) << no;
}

// "Date 12.05.2024", "Time 08:15" and "Version 2.1.0" above the points
// failed as points ("field 2: not a number"): a name and one value, or values
// that are all dates, times or versions, are no point.
TEST(ReadColumnRow, HeaderLinesAreNoPoints) {
  const struct {
    const char* row;
    bool dms;
    bool names;
  } cases[] = {
      {"Date 12.05.2024", false, true},
      {"Time 08:15", false, true},
      {"Version 2.1.0", false, true},
      {u8"Обект Пловдив-юг"_cp, false, true},
      {u8"Дата: 12.05.2024 г."_cp, false, true},
      {"Date 12.05.2024 08:15:33", false, true},
      {"Period 01.05.2024 12.05.2024", false, true},
      {"Station S1 hi 1.552", false, true},
      {u8"Точка\tX\tY\tH"_cp, false, true},
      {"P5 4720000.1.2", false, true},  // a name and one value, whatever it holds
      {"P6 4720000,5x", false, true},
      {"12.05.2024 08:15", false, false},
      {"08:15", false, false},
      {"4720000,5x", false, false},
      {"Date 12.05.2024", true, true},
      {"Date 12.05.2024 08:15", true, true},
      {"12.05.2024 08:15:33", true, false},
  };
  ColumnScratch scratch;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    ColumnRowOptions options;
    options.dmsReading = c.dms;
    options.hasName = c.names;
    ColumnRow row;
    EXPECT_FALSE(ReadColumnRow(c.row, options, &row, &scratch));
    EXPECT_EQ(row.brokenField, 0);
    EXPECT_FALSE(row.xRead && row.yRead);
  }
}

// Packed DDDMMSS.s of a signed angle, and its radians, from its parts.
double Packed(int sign, int d, int m, double s) { return sign * (d * 10000.0 + m * 100.0 + s); }
double Radians(int sign, int d, int m, double s) { return sign * (d + m / 60.0 + s / 3600.0) * M_PI / 180.0; }

// "42°30'15.12345"N 25°10'20.54321"W 104.000" was read at 25° E with the
// height pushed into the rest of the row, and S ended the reading.
TEST(ReadColumnRow, HemisphereLetters) {
  struct Angle {
    int sign, d, m;
    double s;
  };
  const struct {
    const char* row;  // the file's grammar with names, the clipboard's without
    bool names;
    Angle x, y;
    double h;
  } cases[] = {
      {"P1 42\xB0"
       "30'15.12345\"N 25\xB0"
       "10'20.54321\"W 104.000",
       true,
       {1, 42, 30, 15.12345},
       {-1, 25, 10, 20.54321},
       104},
      {"42\xB0"
       "30'15.12345\"N 25\xB0"
       "10'20.54321\"W 104.000",
       false,
       {1, 42, 30, 15.12345},
       {-1, 25, 10, 20.54321},
       104},
      {"P2 42\xB0"
       "30'15.5\" S 25\xB0"
       "10'20.5\" E 7",
       true,
       {-1, 42, 30, 15.5},
       {1, 25, 10, 20.5},
       7},
      {"42\xB0"
       "30'15.5\" S 25\xB0"
       "10'20.5\" E 7",
       false,
       {-1, 42, 30, 15.5},
       {1, 25, 10, 20.5},
       7},
      {"P3 42 30 15.5N 25 10 20.5W 7", true, {1, 42, 30, 15.5}, {-1, 25, 10, 20.5}, 7},
      {"42 30 15.5 s 25 10 20.5 w 7", false, {-1, 42, 30, 15.5}, {-1, 25, 10, 20.5}, 7},
      {"P4 42'30'15,5''N 25'10'20,5''E 7", true, {1, 42, 30, 15.5}, {1, 25, 10, 20.5}, 7},
      {"P5 42`30`15.5``S 25`10`20.5``W 7", true, {-1, 42, 30, 15.5}, {-1, 25, 10, 20.5}, 7},
      {"42\xB0"
       "30\x92"
       "15.5\x94"
       "N 25\xB0"
       "10\x92"
       "20.5\x94"
       "W 7",
       false,
       {1, 42, 30, 15.5},
       {-1, 25, 10, 20.5},
       7},
      {"P6 42 5 7 S 25 1 2 W 7", true, {-1, 42, 5, 7}, {-1, 25, 1, 2}, 7},
      // The letters before the coordinates, alone or joined to the degrees.
      {"P7 N42\xB0"
       "30'15.5\" W25\xB0"
       "10'20.5\" 7",
       true,
       {1, 42, 30, 15.5},
       {-1, 25, 10, 20.5},
       7},
      {"S 42 30 15.5 E 25 10 20.5 7", false, {-1, 42, 30, 15.5}, {1, 25, 10, 20.5}, 7},
      // The first letter before, the second after; or the other way round.
      {"P10 N42 30 15.5 25 10 20.5 W 104", true, {1, 42, 30, 15.5}, {-1, 25, 10, 20.5}, 104},
      {"42 30 15.5 W25 10 20.5 7", false, {1, 42, 30, 15.5}, {-1, 25, 10, 20.5}, 7},
      // One letter only, or none.
      {"P8 42 30 15.5 25 10 20.5 W 7", true, {1, 42, 30, 15.5}, {-1, 25, 10, 20.5}, 7},
      {"P9 42 30 15.5 S 25 10 20.5 7", true, {-1, 42, 30, 15.5}, {1, 25, 10, 20.5}, 7},
  };
  ColumnScratch scratch;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    ColumnRowOptions options;
    options.dmsReading = true;
    if (!c.names) {
      options.hasName = false;
      options.separators = &kClipboardSeparators;
    }
    ColumnRow row;
    ASSERT_TRUE(ReadColumnRow(c.row, options, &row, &scratch));
    EXPECT_NEAR(row.x, Packed(c.x.sign, c.x.d, c.x.m, c.x.s), 1e-9);
    EXPECT_NEAR(row.y, Packed(c.y.sign, c.y.d, c.y.m, c.y.s), 1e-9);
    EXPECT_NEAR(AngleToRadians(row.x, AF_DMS_SYMBOLS), Radians(c.x.sign, c.x.d, c.x.m, c.x.s), 1e-14);
    EXPECT_NEAR(AngleToRadians(row.y, AF_DMS_SYMBOLS), Radians(c.y.sign, c.y.d, c.y.m, c.y.s), 1e-14);
    EXPECT_TRUE(row.hRead);
    EXPECT_EQ(row.h, c.h);
    EXPECT_EQ(row.rest, "");
  }
}

// The row reading marks the first field that is not wholly a number and
// reads on, so that the failed row keeps its places.
TEST(ReadColumnRow, BrokenFields) {
  const struct {
    const char* row;
    bool dms;
    bool names;
    int brokenField;
    bool yRead, hRead;
    const char* rest;
  } cases[] = {
      {"P1 4720000.12.5 8450000 100 CODE", false, true, 2, true, true, "CODE"},
      {"P2 4720000,123,5 8450000", false, true, 2, true, false, ""},
      {"P3 4500000 450000.5x", false, true, 3, true, false, ""},
      {"P4 4500000 4500000 12.5m K", false, true, 4, true, true, "K"},
      {"4720000.12.5 8450000", false, false, 1, true, false, ""},
      {"T1 42 30 15,5,1 N 25 10 5 E 100", true, true, 4, true, true, ""},
      {"T2 42 30 15 N 25 10x 5 E 100", true, true, 7, true, true, ""},
      // Two coordinates, each malformed; a date beside a coordinate.
      {"P6 4720000,5x 450000,7y", false, true, 2, true, false, ""},
      {"P7 4720000.12.5 450000.1.2", false, true, 2, true, false, ""},
      {"P8 12.05.2024 450000", false, true, 2, true, false, ""},
      {"P9 4720000 450000 08:15", false, true, 4, true, true, ""},
      // A packed angle written with points is no date: such a point fails
      // (it was copied as a header line).
      {"P10 42.30.15 25.10.20 100", false, true, 2, true, true, ""},
      {"P11 42.30.15 25.10.20", false, true, 2, true, false, ""},
      {"4720000,5x 450000", false, false, 1, true, false, ""},
      // Two hemisphere letters of one axis: malformed at the second.
      {"T6 42 30 15 N 25 10 5 N 7", true, true, 9, true, true, ""},
      {"T7 42 30 15 E 25 10 5 W 7", true, true, 9, true, true, ""},
  };
  ColumnScratch scratch;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    ColumnRowOptions options;
    options.dmsReading = c.dms;
    options.hasName = c.names;
    ColumnRow row;
    EXPECT_FALSE(ReadColumnRow(c.row, options, &row, &scratch));
    EXPECT_EQ(row.brokenField, c.brokenField);
    EXPECT_TRUE(row.xRead);
    EXPECT_EQ(row.yRead, c.yRead);
    EXPECT_EQ(row.hRead, c.hRead);
    EXPECT_EQ(row.rest, c.rest);
  }
  // A height that is no finite number is read as one, kept as written.
  ColumnRow row;
  ASSERT_TRUE(ReadColumnRow("P1 4500000 4500000 -1.#IND00 K", ColumnRowOptions(), &row, &scratch));
  EXPECT_TRUE(row.hRead);
  EXPECT_TRUE(row.hNotFinite);
  EXPECT_EQ(row.hText, "-1.#IND00");
  EXPECT_EQ(row.hField, 4);
  EXPECT_EQ(row.h, 0);
  EXPECT_EQ(row.rest, "K");
}

// "STZ1 42°25'32.8800"N 25°38'04.2000"E 200.000" read in decimal degrees
// gave the latitude 42, the longitude 25 and the height 32.88: the marks
// separated. An angle with its marks is no plain number: the row fails at
// its field, each such angle one value, so that the failed row keeps its
// places; numbers in quotes stay numbers.
TEST(ReadColumnRow, AnglesWithMarksAreNoPlainNumbers) {
  const struct {
    std::string row;
    bool names;  // the file's grammar with names; the clipboard's without
    bool utf8;
    int brokenField;
    bool hRead;
    std::string rest;
  } cases[] = {
      {"STZ1 42\xB0"
       "25'32.8800\"N 25\xB0"
       "38'04.2000\"E 200.000",
       true, false, 2, true, ""},
      {"42\xB0"
       "25'32.8800\"N 25\xB0"
       "38'04.2000\"E 200.000",
       false, false, 1, true, ""},
      {"P1 42\xB0"
       "25'32.88\" N 25\xB0"
       "38'04.2\" E 200 K",
       true, false, 2, true, "K"},
      {"P2 42.4258\xB0 25.6345\xB0", true, false, 2, false, ""},
      {"P3 4720000.5 25'30\" 100", true, false, 3, true, ""},
      {"P4 42`25`32.88``N 25`38`04.2``E", true, false, 2, false, ""},
      {"P5 42\xB0"
       "25\x92"
       "32.88\x94"
       "N 25\xB0"
       "38\x92"
       "04.2\x94"
       "E 1",
       true, false, 2, true, ""},
      {U8(u8"P6 42°25'32.88\"N 25°38'04.2\"E 200"), true, true, 2, true, ""},
      {U8(u8"42°25'32.88\"N 25°38'04.2\"E 200 К"), false, true, 1, true, U8(u8"К")},
  };
  ColumnScratch scratch;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    ColumnRowOptions options;
    options.hasName = c.names;
    options.utf8 = c.utf8;
    if (!c.names) options.separators = &kClipboardSeparators;
    ColumnRow row;
    EXPECT_FALSE(ReadColumnRow(c.row, options, &row, &scratch));
    EXPECT_EQ(row.brokenField, c.brokenField);
    EXPECT_TRUE(row.brokenMarked);
    EXPECT_TRUE(row.anglesMarked);
    EXPECT_TRUE(row.xRead && row.yRead);
    EXPECT_EQ(row.hRead, c.hRead);
    EXPECT_EQ(row.rest, c.rest);
  }
  // Numbers in quotes are numbers; a title with a temperature is no point.
  const struct {
    const char* row;
    double x, y;
  } quoted[] = {
      {"P7 \"4720000.5\" \"450000.25\"", 4720000.5, 450000.25},
      {"P8 '4720000.5' '450000.25'", 4720000.5, 450000.25},
      {"P9 \x93"
       "4720000.5\x94 \x93"
       "450000.25\x94",
       4720000.5, 450000.25},
  };
  for (const auto& q : quoted) {
    SCOPED_TRACE(q.row);
    ColumnRow row;
    ASSERT_TRUE(ReadColumnRow(q.row, ColumnRowOptions(), &row, &scratch));
    EXPECT_EQ(row.x, q.x);
    EXPECT_EQ(row.y, q.y);
    EXPECT_FALSE(row.anglesMarked);
  }
  ColumnRowOptions utf8;
  utf8.utf8 = true;
  ColumnRow curly;
  ASSERT_TRUE(ReadColumnRow(U8(u8"P10 “4720000.5” ‘450000.25’"), utf8, &curly, &scratch));
  EXPECT_EQ(curly.y, 450000.25);
  // Where the format reads plain numbers of degrees, the degree sign alone
  // is the unit of the number; minutes after it are still no number.
  ColumnRowOptions degrees;
  degrees.degreeUnit = true;
  ColumnRow row;
  ASSERT_TRUE(ReadColumnRow("P2 42.4258\xB0 25.6345\xB0 200", degrees, &row, &scratch));
  EXPECT_EQ(row.x, 42.4258);
  EXPECT_EQ(row.y, 25.6345);
  EXPECT_EQ(row.h, 200);
  degrees.utf8 = true;
  ASSERT_TRUE(ReadColumnRow(U8(u8"P2 42.4258° 25.6345°"), degrees, &row, &scratch));
  EXPECT_EQ(row.y, 25.6345);
  for (const std::string& marked : {std::string("P1 42\xB0"
                                                "25'32.88\"N 25\xB0"
                                                "38'04.2\"E"),
                                    std::string("P1 42.4258\xB0N 25.6345\xB0"
                                                "E"),
                                    U8(u8"P1 42°25' 25°38'")}) {
    SCOPED_TRACE(marked);
    degrees.utf8 = IsMultibyteUtf8(marked);
    EXPECT_FALSE(ReadColumnRow(marked, degrees, &row, &scratch));
    EXPECT_TRUE(row.brokenMarked);
  }
  EXPECT_FALSE(
      ReadColumnRow("Temperature 25\xB0"
                    "C",
                    ColumnRowOptions(), &row, &scratch));
  EXPECT_EQ(row.brokenField, 0);
  EXPECT_TRUE(row.anglesMarked);
}

}  // namespace
