// Which folder the outputs go to: the choice of inputs against the chosen
// folder, the file-name options' folder mode, and the view that keeps them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "engine/Types.h"
#include "session/OutputFolders.h"
#include "session/ViewCore.h"

namespace {

namespace fs = std::filesystem;

TEST(OutputFolders, ChoosingInputsByFolderMode) {
  struct Case {
    const char* what;
    int mode;
    OutputFolders before;
    const char* inputs;  // their folder
    bool asks;           // a folder dialog comes first
    bool taken;
    OutputFolders after;
  };
  const Case cases[] = {
      {"mode 0: the inputs' folder", 0, {"/out", ""}, "/in", false, true, {"/in", "/in"}},
      {"mode 0 never asks", 0, {"", ""}, "/in", false, true, {"/in", "/in"}},
      {"mode 1 without an output folder asks", 1, {"/out", ""}, "/in", true, true, {"/out", ""}},
      {"mode 1: another folder", 1, {"/out", "/out"}, "/in", false, true, {"/out", "/out"}},
      {"mode 2: another folder", 2, {"/out", "/out"}, "/in", false, true, {"/out", "/out"}},
      // Outputs of the inputs' names into their own folder: refused, and the
      // next choice asks for the folder again.
      {"mode 2: the inputs' folder", 2, {"/in", "/in"}, "/in", false, false, {"/in", ""}},
      {"mode 1: the inputs' folder", 1, {"/in", "/in"}, "/in", false, false, {"/in", ""}},
      {"letter case aside", 2, {"/Data/In", "/Data/In"}, "/data/in", false, false, {"/Data/In", ""}},
  };
  for (const Case& c : cases) {
    OutputFolders folders = c.before;
    EXPECT_EQ(AsksOutputFolder(folders, c.mode), c.asks) << c.what;
    EXPECT_EQ(TakeInputsFolder(folders, c.mode, c.inputs), c.taken) << c.what;
    EXPECT_EQ(folders.chosen, c.after.chosen) << c.what;
    EXPECT_EQ(folders.output, c.after.output) << c.what;
  }
}

TEST(OutputFolders, TheFolderModeChanges) {
  struct Case {
    const char* what;
    int mode;
    OutputFolders before;
    const char* inputs;  // their folder; null without inputs
    OutputFolders after;
  };
  const Case cases[] = {
      {"mode 0 takes the inputs' folder", 0, {"/out", ""}, "/in", {"/in", "/in"}},
      {"mode 1 keeps another folder", 1, {"/out", ""}, "/in", {"/out", "/out"}},
      {"mode 2 forgets the inputs' folder", 2, {"/in", "/in"}, "/in", {"", ""}},
      {"mode 1 forgets it letter case aside", 1, {"/IN", "/IN"}, "/in", {"", ""}},
      {"without inputs the chosen folder stays", 0, {"/out", ""}, nullptr, {"/out", "/out"}},
      {"without inputs nothing is forgotten", 2, {"/in", ""}, nullptr, {"/in", "/in"}},
  };
  for (const Case& c : cases) {
    OutputFolders folders = c.before;
    const fs::path inputs = c.inputs ? c.inputs : "";
    FollowFolderMode(folders, c.mode, c.inputs ? &inputs : nullptr);
    EXPECT_EQ(folders.chosen, c.after.chosen) << c.what;
    EXPECT_EQ(folders.output, c.after.output) << c.what;
  }
}

TEST(OutputFolders, TheSameFolderByAnotherName) {
  kxtest::TempDir dir;
  fs::create_directories(dir / "in");
  OutputFolders folders{dir / "in", dir / "in"};
  EXPECT_FALSE(TakeInputsFolder(folders, 2, dir / "in" / ".." / "in"));
  EXPECT_TRUE(folders.output.empty());
  folders = {dir / "in" / "", dir / "in" / ""};
  EXPECT_FALSE(TakeInputsFolder(folders, 1, dir / "in"));
}

TEST(OutputFolders, InputsFolderAndSuffix) {
  EXPECT_EQ(InputsFolder("/data/in/a.txt"), fs::path("/data/in"));
  EXPECT_EQ(InputsFolder("a.txt"), fs::path());
  EXPECT_EQ(std::string(SuffixOfMode(0, "_new").View()), "_tr");
  EXPECT_EQ(std::string(SuffixOfMode(1, "_new").View()), "_new");
  EXPECT_EQ(std::string(SuffixOfMode(1, "").View()), "");
}

// The view: a refused choice takes nothing; a taken one adds the rows named
// into the output folder and sets the codes and the DXF flag; the options
// follow the first row's folder.
TEST(OutputFolders, TheViewTakesAndForgetsInputs) {
  COrbiqViewCore view(nullptr);
  view.SetNameOptions({2, 0, ""});
  EXPECT_TRUE(view.AsksOutputFolder());
  view.TakeChosenFolder("/in");
  EXPECT_FALSE(view.ChooseInputs({"/in/a.txt"}, FF_ASCII, 0));
  EXPECT_TRUE(view.Rows().Empty());
  EXPECT_EQ(view.Choice().inputFormat, -1);
  EXPECT_TRUE(view.AsksOutputFolder());

  view.TakeChosenFolder("/out");
  ASSERT_TRUE(view.ChooseInputs({"/in/a.dxf", "/in/b.dxf"}, FF_DXF, 0));
  ASSERT_EQ(view.Rows().Size(), 2u);
  EXPECT_EQ(view.Rows()[1].InputPath, fs::path("/in/b.dxf"));
  EXPECT_EQ(view.Rows()[1].OutputPath, fs::path("/out/b.dxf"));  // mode 2: the output folder, the name
  EXPECT_EQ(view.Choice().count, 2);
  EXPECT_EQ(view.Choice().inputFormat, FF_DXF);
  EXPECT_EQ(view.Choice().outputFormat, FF_DXF);
  EXPECT_EQ(view.DxfTextFlag(), 1);

  // Mode 0 through the options: the inputs' folder.
  view.AcceptNameOptions({0, 1, "_x"});
  EXPECT_EQ(view.Folders().chosen, fs::path("/in"));
  EXPECT_EQ(view.Folders().output, fs::path("/in"));
  EXPECT_EQ(std::string(view.NameOptions().suffix.View()), "_x");
  view.ForgetInputs();
  EXPECT_EQ(view.Choice().inputFormat, -1);
  EXPECT_TRUE(view.Folders().output.empty());
  EXPECT_EQ(view.Folders().chosen, fs::path("/in"));
}

}  // namespace
