// The file list without widgets: its rows after each operation, as the grid
// that shows it reads them.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/Types.h"
#include "session/FileList.h"

namespace fs = std::filesystem;

namespace {

// What the grid shows of each row: input and output.
std::vector<std::string> Shown(const FileList& list) {
  std::vector<std::string> shown;
  for (std::size_t i = 0; i < list.Size(); ++i)
    shown.push_back(list[i].InputPath.string() + " > " + list[i].OutputPath.string());
  return shown;
}

OutputNaming Naming(const char* folder, int mode) {
  OutputNaming naming;
  naming.folder = folder;
  naming.folderMode = mode;
  naming.suffix = "_tr";
  return naming;
}

}  // namespace

TEST(FileList, AddedInputsAreNamedByTheFolderMode) {
  struct Case {
    const char* input;
    const char* folder;
    int mode;
    const char* output;
  };
  const Case cases[] = {
      {"/data/a.txt", "/out", 0, "/data/a_tr.txt"},
      {"/data/a.txt", "/out", 1, "/out/a_tr.txt"},
      {"/data/a.txt", "/out", 2, "/out/a.txt"},
      {"/data/v1.2/p.x.dxf", "/out", 0, "/data/v1.2/p.x_tr.dxf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    FileList list;
    EXPECT_EQ(list.AddInput(c.input, FF_ASCII, FF_ASCII, 0, Naming(c.folder, c.mode)), 0u);
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(list[0].OutputPath, fs::path(c.output));
    EXPECT_EQ(list[0].InputFormat, FF_ASCII);
    EXPECT_EQ(list[0].InputSwap, 0);
    EXPECT_EQ(list[0].OutputSwap, 0);
  }
  // A swap chosen with the files swaps both sides.
  FileList list;
  list.AddInput("/d/b.txt", FF_ASCII, FF_ASCII, 1, Naming("", 0));
  EXPECT_EQ(list[0].InputSwap, 1);
  EXPECT_EQ(list[0].OutputSwap, 1);
}

// Each step of a session on the list, and the rows the grid then shows.
TEST(FileList, RowsAfterEachOperation) {
  struct Step {
    const char* name;
    std::function<void(FileList&)> apply;
    std::vector<std::string> shown;
  };
  FileList list;
  const Step steps[] = {
      {"three inputs",
       [](FileList& l) {
         for (const char* in : {"/d/a.txt", "/d/b.txt", "/d/c.txt"})
           l.AddInput(in, FF_ASCII, FF_ASCII, 0, Naming("", 0));
       },
       {"/d/a.txt > /d/a_tr.txt", "/d/b.txt > /d/b_tr.txt", "/d/c.txt > /d/c_tr.txt"}},
      {"the middle one removed",
       [](FileList& l) { l.Remove(1); },
       {"/d/a.txt > /d/a_tr.txt", "/d/c.txt > /d/c_tr.txt"}},
      {"a removal past the end",
       [](FileList& l) { l.Remove(5); },
       {"/d/a.txt > /d/a_tr.txt", "/d/c.txt > /d/c_tr.txt"}},
      {"an output renamed",
       [](FileList& l) {
         EXPECT_TRUE(l.SetOutput(1, "/o/c.txt"));
         EXPECT_FALSE(l.SetOutput(1, "/o/c.txt"));  // the same name is no rename
         EXPECT_FALSE(l.SetOutput(2, "/o/x.txt"));  // past the end: nothing
       },
       {"/d/a.txt > /d/a_tr.txt", "/d/c.txt > /o/c.txt"}},
      {"a row of the previous settings",
       [](FileList& l) {
         FileRowRecord row;
         row.InputPath = "/p/q.dxf";
         row.OutputPath = "/p/q_tr.dxf";
         EXPECT_EQ(l.Add(row), 2u);
       },
       {"/d/a.txt > /d/a_tr.txt", "/d/c.txt > /o/c.txt", "/p/q.dxf > /p/q_tr.dxf"}},
      {"cleared", [](FileList& l) { l.Clear(); }, {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.apply(list);
    EXPECT_EQ(Shown(list), step.shown);
    EXPECT_EQ(list.Empty(), step.shown.empty());
    EXPECT_EQ(list.Find(list.Size()), nullptr);
    if (!list.Empty()) {
      EXPECT_EQ(list.Find(0), &list[0]);
    }
  }
}

TEST(FileList, FlagsOfOneRowAndOfAll) {
  FileList list;
  for (const char* in : {"/d/a.txt", "/d/b.txt"}) list.AddInput(in, FF_ASCII, FF_ASCII, 0, Naming("", 0));
  list.SetOutputSwap(1, 1);
  list.SetOutputSwap(9, 1);  // past the end: nothing
  EXPECT_EQ(list[0].OutputSwap, 0);
  EXPECT_EQ(list[1].OutputSwap, 1);
  list.SetWriteMapSheet(1);
  EXPECT_EQ(list[0].WriteMapSheet, 1);
  EXPECT_EQ(list[1].WriteMapSheet, 1);
  list.SetWriteMapSheet(0);
  EXPECT_EQ(list[0].WriteMapSheet + list[1].WriteMapSheet, 0);
}
