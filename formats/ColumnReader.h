// Reading points from free-column text: the tokenizer, the number rule, the
// degree-minute-second reader and the row grammar shared by the point text
// file and the clipboard, and the coordinate text parser of formatted fields.
//
// Everything works on views of the caller's line and on scratch buffers the
// caller keeps, so reading line after line allocates nothing once the longest
// line has been seen. Nothing here depends on the process locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Cp1251.h"
#include "platform/PlainString.h"

// A set of separator characters given in code page 1251. Text is read either
// as code page 1251 bytes or as UTF-8, in which a separator above ASCII (the
// degree sign, the curly quotes) is its UTF-8 sequence, so that the bytes of
// other UTF-8 characters are never taken for separators.
class SeparatorSet {
 public:
  constexpr explicit SeparatorSet(std::string_view cp1251) {
    for (char c : cp1251) {
      const unsigned char b = static_cast<unsigned char>(c);
      single_[b] = true;
      if (b >= ',' && b <= '9') numberBytesSeparate_ = true;
      if (b < 0x80 || sequenceCount_ == kMaxSequences) continue;
      const char32_t cp = kx::detail::kCp1251High[b - 0x80];
      Sequence& q = sequences_[sequenceCount_++];
      if (cp < 0x800) {
        q.bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
        q.bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
        q.length = 2;
      } else {
        q.bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
        q.bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        q.bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
        q.length = 3;
      }
    }
  }

  // Length of the separator that starts at text[at]; 0 when none does.
  std::size_t At(std::string_view text, std::size_t at, bool utf8) const {
    const unsigned char b = static_cast<unsigned char>(text[at]);
    if (!utf8 || b < 0x80) return single_[b] ? 1 : 0;
    return SequenceAt(text, at);
  }
  // The first separator at or after `from` (npos when none) and its length.
  std::size_t Find(std::string_view text, std::size_t from, bool utf8, std::size_t* length) const;
  std::string_view TrimLeft(std::string_view text, bool utf8) const;
  std::string_view TrimRight(std::string_view text, bool utf8) const;
  std::string_view Trim(std::string_view text, bool utf8) const { return TrimRight(TrimLeft(text, utf8), utf8); }
  // The table of the single bytes that separate in code page 1251.
  const bool* Singles() const { return single_; }
  // Some byte of ",-./0123456789" separates.
  bool NumberBytesSeparate() const { return numberBytesSeparate_; }

 private:
  static constexpr int kMaxSequences = 16;
  struct Sequence {
    char bytes[3] = {0, 0, 0};
    std::size_t length = 0;
  };
  std::size_t SequenceAt(std::string_view text, std::size_t at) const;

  bool single_[256] = {};
  bool numberBytesSeparate_ = false;
  Sequence sequences_[kMaxSequences] = {};
  int sequenceCount_ = 0;
};

// Separators of the free-column point file: blank, tab, double quote, degree
// sign, apostrophe, grave accent and the four curly quotes.
inline constexpr SeparatorSet kColumnFileSeparators{std::string_view(" \t\"\xB0'`\x91\x92\x93\x94", 10)};
// The clipboard's set: the same without the double quote.
inline constexpr SeparatorSet kClipboardSeparators{std::string_view(" \t\xB0'`\x91\x92\x93\x94", 9)};

// The white space a row is trimmed of before it is read.
inline constexpr std::string_view kRowWhiteSpace{" \t\r\n\v\f", 6};

// The text without the given characters at either end.
std::string_view TrimView(std::string_view text, std::string_view set);

// True when the text holds a character above ASCII and is valid UTF-8 as a
// whole. Ordinary code page 1251 text (a Cyrillic letter followed by another
// letter, a blank or a digit) never is.
bool IsMultibyteUtf8(std::string_view text);

// Splits a row into tokens. A token is the text before the first separator
// of the remainder (the whole remainder when it holds none); taking it also
// removes the one character after it, and the remainder then loses the
// separators at both of its ends. The remainder starts as the row itself, so
// only a first token can be empty.
class ColumnTokenizer {
 public:
  ColumnTokenizer(std::string_view row, const SeparatorSet& separators, bool utf8 = false)
      : rest_(row), row_(row.data()), end_(row.data() + row.size()), separators_(separators), utf8_(utf8) {}

  // False when the remainder is empty.
  bool Next(std::string_view* token);
  // A token as Next takes it, except that a quote mark (double quote,
  // apostrophe, grave accent, curly quotes) inside a word is part of it: a
  // quote separates only at the token's start. Names such as P"0" stay whole.
  bool NextWord(std::string_view* token);
  // The next token without taking it.
  bool Peek(std::string_view* token) const;
  std::string_view Remainder() const { return rest_; }
  // The end of the last token taken; null before the first.
  const char* LastEnd() const { return last_; }
  // The row as written from `from` (a token's end; null: the row's start) to
  // its end: the marks joined to that token (its closing quote, a degree
  // sign) and blanks left out at the start, white space at the end.
  std::string_view RestAfter(const char* from) const;

 private:
  std::string_view rest_;
  const char* row_;  // the row's first byte: the memory from here on may be read
  const char* end_;
  const char* last_ = nullptr;
  const SeparatorSet& separators_;
  bool utf8_;
};

// A digit, or '+' / '-' followed by a digit, at the start.
bool StartsWithNumberText(std::string_view text);

// The number at the start of the text, commas read as decimal points. False
// (value untouched) when the text does not start with a number. A magnitude
// beyond the double range reads as 0, so the value is always finite.
bool ParseNumberText(std::string_view text, double* value, std::string* scratch);

// How a text reads as a number.
enum class NumberReading : unsigned char {
  None,    // it does not start with a number
  Whole,   // it is one number, wholly
  Broken,  // it starts like a number and is not one: "4720000.12.5", "450000.5x", "1e999"
};

// The text read whole as one number, commas read as decimal points; the
// value is set only for Whole.
NumberReading ReadWholeNumber(std::string_view text, double* value, std::string* scratch);

// A height written as a value that is no finite number: "nan", "inf",
// "infinity" in any letter case and with a sign, and the forms "1.#INF",
// "-1.#IND", "1.#QNAN" and "1.#SNAN" with trailing digits.
bool IsNonFiniteText(std::string_view text);

// Written like a date, a time or a version, which no number is: groups of
// one to four digits joined by single marks of ".:/-", with a mark other
// than the point or with two marks at least (12.05.2024, 2024-05-12,
// 12/05/2024, 08:15, 08:15:33.5, 2.1.0; not 12.5 nor 4720000.12.5).
bool IsDateTimeOrVersion(std::string_view text);

// Written like a calendar date or a clock time, with fields a calendar or a
// clock can hold: day.month.year (also with "/" or "-"; day 1 to 31, month 1
// to 12, a year of two or four digits), year-month-day with four digits of
// year, hours:minutes[:seconds[.fraction]] below 24:60:60. "42.30.15", a
// packed angle written with points, is none.
bool IsDateOrTime(std::string_view text);

// The count, up to `atMost`, of the numbers in a line that could be
// coordinates of a system the program reads:
// - a number with a fraction (42.5, 1.552, 4720000.12; a comma after one to
//   four digits is a decimal comma there: 42,5), as degrees and metres are
//   written;
// - a whole number of five digits or more (4720000, 450000, a packed
//   423015), as northings, eastings and packed angles are;
// - an angle written with its degree mark and more (42°25'32.8", 42.5°;
//   not 24° alone), also after its hemisphere letter (N42°25').
// A whole number of one to four digits is a count, a year or a number of
// the text (Page 1 of 3, Zone 9 system 1970), and none. A number joined to
// a letter or a digit ("P12", "12a") is none; so is a date, a time or a
// version (IsDateTimeOrVersion). "P3,4700000,8500000" holds two. A word of
// two letters or more between two numbers parts them ("hi 1.552 hr 1.800"
// holds one at a time).
int CountCoordinateNumbers(std::string_view line, int atMost);

// A digit followed by the degree sign (in code page 1251 or UTF-8): the line
// holds an angle written with marks.
bool HoldsDegreeMark(std::string_view line);

// The values a line holds in a point's places (the coordinates and the
// height; with degree tokens each of their parts), judged together. A line
// that holds fewer than two such values (a name and one value, "Date
// 12.05.2024", "Version 2.1.0") is no point, and neither is one whose every
// value is a date or a time ("Date 12.05.2024 08:15"); any other line that
// holds a value that is not wholly a number is a malformed point, failed at
// that value's field ("P3 4720000,5x 450000", "P1 42.30.15 25.10.20").
struct PointValues {
  int values = 0;             // texts in a point's places that start like a number
  int broken = 0;             // of them, not wholly a number
  int dateLike = 0;           // of the broken, written like a date or a time (IsDateOrTime)
  int marked = 0;             // of the broken, angles written with degree, minute or second marks
  int brokenField = 0;        // the field of the first broken one
  bool brokenMarked = false;  // the first broken one is such an angle
  // A value that is Whole or Broken (None is no value).
  void Add(NumberReading reading, std::string_view text, int field);
  // A value written with angle marks (42°25'32.8"N), where the reading takes
  // plain numbers: it is not one.
  void AddMarked(int field);
  // The line is a point that fails at brokenField.
  bool Malformed() const { return broken > 0 && values >= 2 && dateLike < values; }
};

// What the row grammar found in one row.
struct ColumnRow {
  std::string_view name;  // token 0 when rows have names
  double x = 0;
  double y = 0;
  double h = 0;
  bool nameRead = false;
  bool xRead = false;
  bool yRead = false;
  bool hRead = false;
  // The height as written (the token read for it).
  std::string_view hText;
  // The height token is a value that is no finite number (h is then 0).
  bool hNotFinite = false;
  int hField = 0;  // the field (token of the row, from 1) of the height token
  // The field (token of the row, from 1) of the first coordinate or height
  // that starts like a number and is not wholly one: the row is then no
  // point. The reading goes on past it, so that the flags above say which
  // values the row has.
  int brokenField = 0;
  // That value is an angle written with degree, minute or second marks,
  // which the plain reading does not take.
  bool brokenMarked = false;
  // The plain reading met a value written with angle marks (the row may
  // still be none: "Temperature 25°C").
  bool anglesMarked = false;
  // The row's text after the values read. A token that was read for a
  // coordinate or height and is not a number starts it.
  std::string_view rest;
};

struct ColumnRowOptions {
  const SeparatorSet* separators = &kColumnFileSeparators;
  bool utf8 = false;        // the row is UTF-8 text
  bool hasName = true;      // the first token is the point name
  bool dmsReading = false;  // geographic input as degree, minute, second tokens
  // Geographic input in a format of plain numbers: a number closed by the
  // degree sign alone (42.6977°) is that number, in degrees.
  bool degreeUnit = false;
  int fieldBase = 0;  // tokens of the line before the row given
};

// Scratch buffers of the readers; keep one per run.
struct ColumnScratch {
  std::string number;
  std::string packed;
};

// Reads a row trimmed of white space:
// - with names, token 0 is the name, whatever it holds;
// - the degree-minute-second reading takes six parts (degrees, minutes,
//   seconds of each coordinate) and packs each coordinate as DDDMMSS.s. A
//   hemisphere letter (N, S, E, W in either case) may follow each coordinate,
//   alone or joined to its seconds and their mark (15.5"N, 15.5N), or stand
//   before each, alone or joined to its degrees (N42); S and W make the value
//   negative, and the two letters of a row name different axes;
// - then plain tokens: the first coordinate, the second, the height; a
//   coordinate that is not a number ends the reading, and so does the height,
//   read or not. A value that runs on from its number in angle marks (the
//   degree sign; the minute and second marks and the quotes where they do
//   not quote it: 42°25'32.8"N, 25'30") is no plain number: it is taken
//   whole, with its marks, the parts after them up to a blank or a tab and a
//   hemisphere letter standing after it, as one broken value (brokenMarked).
//   With degreeUnit a number closed by the degree sign alone is one;
// Commas in numbers are decimal points. A coordinate or height that starts
// like a number and is not wholly one (see ReadWholeNumber) marks the row
// broken when the row is a malformed point (PointValues), and the reading goes
// on as if it had been read; a row whose values make no point is none. The
// result is true when both coordinates were read and the row is not broken.
bool ReadColumnRow(std::string_view row, const ColumnRowOptions& options, ColumnRow* out, ColumnScratch* scratch);

// A coordinate text to a number: commas are decimal points, and a text of
// pieces separated by blanks, tabs, degree, minute and second marks or the
// hemisphere letters N, E, S and W is read as degrees, minutes and seconds
// packed as DDDMMSS.s (42°30'15.5" gives 423015.5; "42 5 3" gives 420503).
// With `hemisphere` an S or a W makes the value negative (42°30'15.5"S gives
// -423015.5); without it (a height) the text is Broken. False (value
// untouched) when the result does not start with a number, so a genuine -1
// stays a value.
bool ParseCoordinateText(std::string_view text, double* value, ColumnScratch* scratch, bool utf8 = false,
                         bool hemisphere = false);
// The same, telling a text that does not start with a number (None) from one
// that does and is not wholly a number or pieces of numbers (Broken).
NumberReading ReadCoordinateText(std::string_view text, double* value, ColumnScratch* scratch, bool utf8 = false,
                                 bool hemisphere = false);
// The same with the program's old convention: -1 when the text is not a number.
double ParseCoordinateText(const CPlainString& text);
