#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/FieldFormat.h"

namespace {

struct Expected {
  FieldType type;
  long long start;
  long long end;
  std::string text;
  bool operator==(const Expected& o) const {
    return type == o.type && start == o.start && end == o.end && text == o.text;
  }
};

std::ostream& operator<<(std::ostream& os, const Expected& e) {
  return os << "{" << e.type << ", " << e.start << ", " << e.end << ", \"" << e.text << "\"}";
}

// Delimiter flags in the order tab, semicolon, comma, space, other.
struct Delims {
  int tab, semicolon, comma, space, other;
  const char* otherChars;
};
const Delims kTabBlank{1, 0, 0, 1, 0, ""};  // the initial set
const Delims kComma{0, 0, 1, 0, 0, ""};
const Delims kBlank{0, 0, 0, 1, 0, ""};

void MakeFormat(FieldFormat& format, const Delims& d, const char* qualifier, const std::vector<FieldType>& types) {
  format.tab = d.tab;
  format.semicolon = d.semicolon;
  format.comma = d.comma;
  format.space = d.space;
  format.other = d.other;
  format.otherChars = d.otherChars;
  format.textQualifier = qualifier;
  for (FieldType t : types) AddFieldDef(format, FieldDef{t, "", 0, 0, 0});
  SetFieldFormatDefined(format, 1);
}

std::vector<Expected> Split(const FieldFormat& format, std::string_view line, FieldValueArray& values) {
  InitPtrArray(values);
  EXPECT_EQ(SplitFieldLine(format, line, values), 0);
  std::vector<Expected> got;
  for (std::uint64_t i = 0; i < values.GetCount(); ++i) {
    const FieldValue* v = values.GetAt(i);
    got.push_back({v->type, v->start, v->end, v->text});
  }
  return got;
}

struct SplitCase {
  const char* name;
  Delims delims;
  const char* qualifier;
  std::vector<FieldType> types;
  std::string line;
  std::vector<Expected> values;
};

// Positions are indexes into the line as given: start of the piece (its
// opening qualifier) and its last character.
// Bad quoting lost characters, and a quote inside a word was taken for a qualifier.
TEST(SplitFieldLine, Cases) {
  const std::vector<SplitCase> cases = {
      {"runs of blanks and tabs collapse",
       kTabBlank,
       "\"",
       {FT_TEXT, FT_X, FT_Y},
       "A  12.5\t\t7",
       {{FT_TEXT, 0, 0, "A"}, {FT_X, 3, 6, "12.5"}, {FT_Y, 9, 9, "7"}}},
      {"without the blank an empty piece uses a field",
       kComma,
       "\"",
       {FT_TEXT, FT_NUMBER, FT_H},
       "A,,7",
       {{FT_TEXT, 0, 0, "A"}, {FT_NUMBER, 2, 1, ""}, {FT_H, 3, 3, "7"}}},
      {"qualifier around a delimiter",
       kComma,
       "\"",
       {FT_TEXT, FT_NUMBER},
       "\"x,y\",5",
       {{FT_TEXT, 0, 4, "x,y"}, {FT_NUMBER, 6, 6, "5"}}},
      {"qualified name with blanks",
       kTabBlank,
       "\"",
       {FT_TEXT, FT_X, FT_Y},
       "\"Pt 1\" 10 20",
       {{FT_TEXT, 0, 5, "Pt 1"}, {FT_X, 7, 8, "10"}, {FT_Y, 10, 11, "20"}}},
      {"a quoted unknown field is text, a plain one stays unknown",
       kComma,
       "\"",
       {FT_UNKNOWN, FT_UNKNOWN},
       "\"a\",b",
       {{FT_TEXT, 0, 2, "a"}, {FT_UNKNOWN, 4, 4, "b"}}},
      {"quoted last piece: one more empty value",
       kComma,
       "\"",
       {FT_TEXT, FT_X, FT_Y},
       "\"a\"",
       {{FT_TEXT, 0, 2, "a"}, {FT_X, 4, 3, ""}}},
      {"quoted last piece with the blank: nothing more",
       kTabBlank,
       "\"",
       {FT_TEXT, FT_X, FT_Y},
       "1 \"a\"",
       {{FT_TEXT, 0, 0, "1"}, {FT_X, 2, 4, "a"}}},
      {"part of previous joins with one blank",
       kBlank,
       "\"",
       {FT_TEXT, FT_PART_OF_PREVIOUS, FT_X, FT_Y},
       "Point 1 4700000.5 8500000.25",
       {{FT_TEXT, 0, 6, "Point 1"},
        {FT_PART_OF_PREVIOUS, 6, 6, ""},
        {FT_X, 8, 16, "4700000.5"},
        {FT_Y, 18, 27, "8500000.25"}}},
      {"a run of parts keeps one anchor",
       kBlank,
       "\"",
       {FT_TEXT, FT_PART_OF_PREVIOUS, FT_PART_OF_PREVIOUS, FT_X},
       "a b c 1",
       {{FT_TEXT, 0, 4, "a b c"}, {FT_PART_OF_PREVIOUS, 2, 2, ""}, {FT_PART_OF_PREVIOUS, 4, 4, ""}, {FT_X, 6, 6, "1"}}},
      {"two runs, two anchors",
       kBlank,
       "\"",
       {FT_TEXT, FT_PART_OF_PREVIOUS, FT_NUMBER, FT_PART_OF_PREVIOUS},
       "a b c d",
       {{FT_TEXT, 0, 2, "a b"},
        {FT_PART_OF_PREVIOUS, 2, 2, ""},
        {FT_NUMBER, 4, 6, "c d"},
        {FT_PART_OF_PREVIOUS, 6, 6, ""}}},
      {"a part with nothing before it is a text of its own",
       kBlank,
       "\"",
       {FT_PART_OF_PREVIOUS, FT_PART_OF_PREVIOUS, FT_X, FT_Y},
       "n m 1 2",
       {{FT_TEXT, 0, 2, "n m"}, {FT_PART_OF_PREVIOUS, 2, 2, ""}, {FT_X, 4, 4, "1"}, {FT_Y, 6, 6, "2"}}},
      {"text after the last field is ignored",
       kTabBlank,
       "\"",
       {FT_X, FT_Y},
       "1 2 3 4",
       {{FT_X, 0, 0, "1"}, {FT_Y, 2, 2, "2"}}},
      {"a short line gives fewer values",
       kTabBlank,
       "\"",
       {FT_X, FT_Y, FT_H},
       "1\t2",
       {{FT_X, 0, 0, "1"}, {FT_Y, 2, 2, "2"}}},
      {"X, Y and H in any order",
       {1, 0, 0, 0, 0, ""},
       "\"",
       {FT_H, FT_Y, FT_X},
       "5\t2\t1",
       {{FT_H, 0, 0, "5"}, {FT_Y, 2, 2, "2"}, {FT_X, 4, 4, "1"}}},
      {"semicolon and other characters",
       {0, 1, 0, 0, 1, "|"},
       "\"",
       {FT_TEXT, FT_X, FT_Y},
       "a;1|2",
       {{FT_TEXT, 0, 0, "a"}, {FT_X, 2, 2, "1"}, {FT_Y, 4, 4, "2"}}},
      {"a trailing delimiter gives an empty value",
       kComma,
       "\"",
       {FT_TEXT, FT_X},
       "a,",
       {{FT_TEXT, 0, 0, "a"}, {FT_X, 2, 1, ""}}},
      {"empty qualifier: quotes are data",
       kComma,
       "",
       {FT_TEXT, FT_X},
       "\"a\",1",
       {{FT_TEXT, 0, 2, "\"a\""}, {FT_X, 4, 4, "1"}}},
      {"empty qualifier, empty line: one empty text", kComma, "", {FT_UNKNOWN, FT_X}, "", {{FT_TEXT, 0, -1, ""}}},
      {"empty line with the blank: no value", kTabBlank, "\"", {FT_X, FT_Y}, "", {}},
      {"blank-only line: no value", kTabBlank, "\"", {FT_X, FT_Y}, "  \t ", {}},
      {"empty line without the blank: one empty value", kComma, "\"", {FT_X, FT_Y}, "", {{FT_X, 0, -1, ""}}},
      {"no fields: no values", kTabBlank, "\"", {}, "1 2 3", {}},
      // Malformed quoting loses no character.
      {"unterminated qualifier up to a delimiter",
       kComma,
       "\"",
       {FT_TEXT, FT_NUMBER},
       "\"abc,5",
       {{FT_TEXT, 0, 3, "abc"}, {FT_NUMBER, 5, 5, "5"}}},
      {"unterminated qualifier to the end",
       kComma,
       "\"",
       {FT_TEXT, FT_NUMBER},
       "\"abc",
       {{FT_TEXT, 0, 3, "abc"}, {FT_NUMBER, 5, 4, ""}}},
      {"text after the closing qualifier",
       kComma,
       "\"",
       {FT_TEXT, FT_NUMBER},
       "\"x\"y,5",
       {{FT_TEXT, 0, 3, "x\"y"}, {FT_NUMBER, 5, 5, "5"}}},
      {"text after the closing qualifier at the end",
       kComma,
       "\"",
       {FT_TEXT, FT_NUMBER},
       "\"ab\"cd",
       {{FT_TEXT, 0, 5, "ab\"cd"}, {FT_NUMBER, 7, 6, ""}}},
      {"a lone qualifier", kComma, "\"", {FT_TEXT, FT_NUMBER}, "\"", {{FT_TEXT, 0, 0, ""}, {FT_NUMBER, 2, 1, ""}}},
      // A qualifier opens only at the start of a field: names such as P"0".
      {"a quote inside a word, blanks",
       kTabBlank,
       "\"",
       {FT_TEXT, FT_X, FT_Y},
       "P\"0\" 1 2",
       {{FT_TEXT, 0, 3, "P\"0\""}, {FT_X, 5, 5, "1"}, {FT_Y, 7, 7, "2"}}},
      {"a quote inside a word, commas",
       kComma,
       "\"",
       {FT_TEXT, FT_X, FT_Y},
       "P\"0\",1,2",
       {{FT_TEXT, 0, 3, "P\"0\""}, {FT_X, 5, 5, "1"}, {FT_Y, 7, 7, "2"}}},
  };
  FieldValueArray values;
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.name);
    FieldFormat format;
    MakeFormat(format, c.delims, c.qualifier, c.types);
    EXPECT_EQ(Split(format, c.line, values), c.values);
  }
  FreeFieldValues(values);
  EXPECT_EQ(values.GetCount(), 0u);
}

TEST(SplitFieldLine, OwnTextAndEndStayWithThePiece) {
  FieldFormat format;
  MakeFormat(format, kBlank, "\"", {FT_TEXT, FT_PART_OF_PREVIOUS, FT_X});
  FieldValueArray values;
  Split(format, "Point 1 42", values);
  ASSERT_EQ(values.GetCount(), 3u);
  EXPECT_EQ(values.GetAt(0)->text, "Point 1");
  EXPECT_EQ(values.GetAt(0)->ownText, "Point");
  EXPECT_EQ(values.GetAt(0)->end, 6);
  EXPECT_EQ(values.GetAt(0)->ownEnd, 4);
  EXPECT_EQ(values.GetAt(2)->ownText, "42");
  EXPECT_EQ(JoinFieldValues(values), "Point 1\t42");
}

// A value array reused line after line gives each line's own values.
TEST(SplitFieldLine, ReusedArray) {
  FieldFormat format;
  MakeFormat(format, kTabBlank, "\"", {FT_TEXT, FT_PART_OF_PREVIOUS, FT_X, FT_Y, FT_H});
  FieldValueArray values;
  Split(format, "long name 4700000.123 8500000.456 512.5", values);
  const FieldValue* first = values.GetAt(0);
  EXPECT_EQ(Split(format, "p q 1 2", values),
            (std::vector<Expected>{
                {FT_TEXT, 0, 2, "p q"}, {FT_PART_OF_PREVIOUS, 2, 2, ""}, {FT_X, 4, 4, "1"}, {FT_Y, 6, 6, "2"}}));
  EXPECT_EQ(values.GetAt(0), first);  // the record was reused
  EXPECT_EQ(values.GetAt(4), nullptr);
  EXPECT_EQ(JoinFieldValues(values), "p q\t1\t2");

  // A record added by hand goes in front of the spare ones.
  InitPtrArray(values);
  auto v = std::make_unique<FieldValue>();
  v->type = FT_TEXT;
  v->text = "hand";
  AddPtrArrayItem(values, std::move(v));
  SplitFieldLine(format, "a b 1 2 3", values);
  EXPECT_EQ(JoinFieldValues(values), "hand\ta b\t1\t2\t3");
}

TEST(JoinFieldValues, TabsWhateverTheDelimitersWereAndNoQualifiers) {
  FieldFormat format;
  MakeFormat(format, {0, 1, 1, 0, 0, ""}, "'", {FT_TEXT, FT_X, FT_Y, FT_NUMBER});
  FieldValueArray values;
  Split(format, "'a;b',1;2,", values);
  EXPECT_EQ(JoinFieldValues(values), "a;b\t1\t2\t");
  std::string row = "old";
  JoinFieldValues(values, row);
  EXPECT_EQ(row, "a;b\t1\t2\t");
}

// GetCoordinatePair and PutCoordinatePair on split lines.
TEST(CoordinatePair, PicksFirstPairAndLastHeight) {
  FieldFormat format;
  MakeFormat(format, kTabBlank, "\"", {FT_X, FT_Y, FT_H, FT_X, FT_Y, FT_H});
  FieldValueArray values;
  Split(format, "1 2 3 4 5 6", values);
  std::string x, y, h;
  EXPECT_GE(GetCoordinatePair(values, x, y, h, 0), 0);
  EXPECT_EQ(x + "," + y + "," + h, "1,2,6");
  EXPECT_GE(GetCoordinatePair(values, x, y, h, 1), 0);
  EXPECT_EQ(x + "," + y + "," + h, "4,5,6");

  EXPECT_GE(PutCoordinatePair(values, "10", "20", "60"), 0);
  EXPECT_EQ(JoinFieldValues(values), "10\t20\t3\t4\t5\t60");
}

TEST(CoordinatePair, IncompleteLines) {
  FieldValueArray values;
  std::string x = "x0", y = "y0", h = "h0";
  {
    FieldFormat format;
    MakeFormat(format, kTabBlank, "\"", {FT_TEXT, FT_TEXT});
    Split(format, "a b", values);
    EXPECT_LT(GetCoordinatePair(values, x, y, h), 0);
    EXPECT_EQ(x + y + h, "x0y0h0");
    EXPECT_LT(PutCoordinatePair(values, "1", "2", "3"), 0);
    EXPECT_EQ(JoinFieldValues(values), "a\tb");
  }
  {
    FieldFormat format;
    MakeFormat(format, kTabBlank, "\"", {FT_H, FT_X, FT_TEXT});
    Split(format, "7 1 t", values);
    EXPECT_GE(GetCoordinatePair(values, x, y, h), 0);
    EXPECT_EQ(x + y + h, "x0y07");
    PutCoordinatePair(values, "10", "20", "70");
    EXPECT_EQ(JoinFieldValues(values), "70\t1\tt");  // no pair: X stays
  }
  {
    FieldFormat format;  // a pair without a height: H keeps the caller's text, Put drops it
    MakeFormat(format, kTabBlank, "\"", {FT_Y, FT_TEXT, FT_X});
    Split(format, "2 p 1", values);
    h = "keep";
    EXPECT_GE(GetCoordinatePair(values, x, y, h), 0);
    EXPECT_EQ(x + "," + y + "," + h, "1,2,keep");
    PutCoordinatePair(values, "10", "20", "30");
    EXPECT_EQ(JoinFieldValues(values), "20\tp\t10");
  }
}

}  // namespace
