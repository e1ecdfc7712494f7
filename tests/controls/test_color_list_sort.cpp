// Typed comparison of cell texts and sorting the grid by a column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QItemSelectionModel>

#include "controls/ColorListCtrl.h"
#include "platform/Cp1251.h"
#include "tests/common/TestUtil.h"

namespace {

struct CompareCase {
  const char* a;
  const char* b;
  int type;
  int ascending;  // expected result for direction 1; direction 2 gives the opposite
};

// Integers beyond the int range overflowed when compared.
TEST(CompareCellTexts, TypedRulesInBothDirections) {
  const CompareCase cases[] = {
      // text: case-insensitive, also for Cyrillic letters of the code page
      {"abc", "ABD", CLT_TEXT, -1},
      {"Abc", "aBC", CLT_TEXT, 0},
      {u8"Ябълка"_cp, u8"ябълка"_cp, CLT_TEXT, 0},
      {u8"абв"_cp, u8"Юг"_cp, CLT_TEXT, -1},
      {"", "a", CLT_TEXT, -1},
      // real numbers: the leading numeric part, 0 when none
      {"10,5", "10.2", CLT_REAL, -1},
      {"2.5e1", "24", CLT_REAL, 1},
      {"abc", "0", CLT_REAL, 0},
      {"-1", "x", CLT_REAL, -1},
      {"nan", "0", CLT_REAL, 0},
      // integers
      {"9", "10", CLT_INTEGER, -1},
      {"12abc", "12", CLT_INTEGER, 0},
      {"99999999999", "1", CLT_INTEGER, 1},
      // dates day.month.year
      {"1.2.2020", "01.02.2020", CLT_DATE, 0},
      {"31.12.2019", "01.01.2020", CLT_DATE, -1},
      {"29.02.2020", "28.02.2020", CLT_DATE, 1},
      {"31.02.2020", "01.01.1990", CLT_DATE, 0},  // not a date: equal to anything
      {"29.02.2019", "01.01.2030", CLT_DATE, 0},
      {"", "01.01.1990", CLT_DATE, -1},
      {"01.01.1990", "", CLT_DATE, 1},
      {"", "", CLT_DATE, 0},
      // colour columns and unknown types never order
      {"a", "b", CLT_COLOR, 0},
      {"1", "2", 0, 0},
      {"1", "2", 77, 0},
  };
  for (const CompareCase& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " | " + c.b + " type " + std::to_string(c.type));
    EXPECT_EQ(CompareCellTexts(c.a, c.b, c.type, 1), c.ascending);
    EXPECT_EQ(CompareCellTexts(c.a, c.b, c.type, 2), -c.ascending);
  }
}

// Numbers were compared by the process locale's decimal separator.
TEST(CompareCellTexts, NumbersIgnoreTheProcessLocale) {
  kxtest::CommaDecimalLocale locale;
  if (!locale.Active()) GTEST_SKIP() << "no comma-decimal locale installed";
  EXPECT_EQ(CompareCellTexts("10,5", "10.2", CLT_REAL, 1), -1);
  EXPECT_EQ(CompareCellTexts("10.5", "10.2", CLT_REAL, 1), 1);
}

class SortTest : public ::testing::Test {
 protected:
  // One column of the given type; rows carry their original index as object.
  void Fill(int type, const std::vector<const char*>& texts) {
    grid.InsertColumn(0, 80, LVCFMT_LEFT, type, "v");
    grid.InsertColumn(1, 80, LVCFMT_LEFT, CLT_TEXT, "n");
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const int r = grid.InsertItem(static_cast<int>(i), texts[i]);
      grid.SetItemText(r, 1, std::to_string(i).c_str());
      grid.SetCellKind(r, 1, CLK_EDIT);
    }
  }
  std::string Column(int column) const {
    std::string out;
    for (int r = 0; r < grid.GetItemCount(); ++r) out += std::string(grid.GetItemText(r, column).c_str()) + " ";
    return out;
  }
  CColorListCtrl grid;
};

TEST_F(SortTest, ClicksOnOneColumnAlternateTheDirection) {
  Fill(CLT_INTEGER, {"3", "10", "1", "2"});
  grid.SortByColumn(0);
  EXPECT_EQ(grid.GetSortDirection(), 1);
  EXPECT_EQ(Column(0), "1 2 3 10 ");
  grid.SortByColumn(0);
  EXPECT_EQ(grid.GetSortDirection(), 2);
  EXPECT_EQ(Column(0), "10 3 2 1 ");
  grid.SortByColumn(0);
  EXPECT_EQ(grid.GetSortDirection(), 1);
  EXPECT_EQ(Column(0), "1 2 3 10 ");
  // Another column starts ascending; records travel with their rows.
  grid.SortByColumn(1);
  EXPECT_EQ(grid.GetSortDirection(), 1);
  EXPECT_EQ(Column(1), "0 1 2 3 ");
  EXPECT_EQ(grid.GetCellKind(3, 1), CLK_EDIT);
  EXPECT_STREQ(grid.GetItemText(3, 0).c_str(), "2");
}

// The sort was not stable: equal rows changed places.
TEST_F(SortTest, EqualRowsKeepTheirOrder) {
  Fill(CLT_TEXT, {"b", "a", "B", "A", "b"});
  grid.SortByColumn(0);
  EXPECT_EQ(Column(1), "1 3 0 2 4 ");
  grid.SortByColumn(0);
  EXPECT_EQ(Column(1), "0 2 4 1 3 ");
}

// Dates sorted inconsistently with empty and invalid texts among them.
TEST_F(SortTest, DatesWithInvalidAndEmptyTextsSortConsistently) {
  Fill(CLT_DATE, {"31.02.2020", "01.01.2000", "", "15.06.1999", "xx", "1.1.2000", "", "30.13.2001"});
  grid.SortByColumn(0);
  EXPECT_EQ(Column(0), "  31.02.2020 xx 30.13.2001 15.06.1999 01.01.2000 1.1.2000 ");
  grid.SortByColumn(0);
  EXPECT_EQ(Column(0), "01.01.2000 1.1.2000 15.06.1999 31.02.2020 xx 30.13.2001   ");
}

// Colour and unknown column types were sorted.
TEST_F(SortTest, UnknownAndColourTypesDoNotReorder) {
  for (int type : {static_cast<int>(CLT_COLOR), 0, 9}) {
    SCOPED_TRACE(type);
    CColorListCtrl g;
    g.InsertColumn(0, 80, LVCFMT_LEFT, type, "v");
    for (const char* t : {"c", "a", "b"}) g.InsertItem(g.GetItemCount(), t);
    g.SortByColumn(0);
    EXPECT_STREQ(g.GetItemText(0, 0).c_str(), "c");
    EXPECT_STREQ(g.GetItemText(2, 0).c_str(), "b");
  }
}

TEST_F(SortTest, DisabledHeaderSortChangesNothing) {
  Fill(CLT_INTEGER, {"3", "1", "2"});
  grid.EnableHeaderSort(false);
  grid.SortByColumn(0);
  EXPECT_EQ(Column(0), "3 1 2 ");
  EXPECT_EQ(grid.GetSortColumn(), -1);
}

TEST_F(SortTest, SelectionFollowsItsRows) {
  Fill(CLT_INTEGER, {"3", "1", "2"});
  grid.selectionModel()->select(grid.model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  grid.SortByColumn(0);
  ASSERT_EQ(grid.GetSelectedCount(), 1);
  EXPECT_EQ(grid.GetSelectedItem(0), 2);
  EXPECT_STREQ(grid.GetItemText(2, 0).c_str(), "3");
}

}  // namespace
