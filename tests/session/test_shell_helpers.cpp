// Folders made level by level, the parts of a path, output extensions, file
// existence, environment folders and the program that opens logs.
#include <gtest/gtest.h>

#include <string>

#include "common/FakePlatform.h"
#include "common/TestUtil.h"
#include "platform/FilePath.h"
#include "session/ShellHelpers.h"
#include "session/SystemInfo.h"

namespace {

CPlainString T(const std::string& s) { return CPlainString(std::string_view(s)); }
std::string S(const CPlainString& s) { return std::string(s.View()); }

TEST(PathHelpers, FolderAndFileName) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  };
  const Case cases[] = {
      {"", "", ""},
      {"pts.txt", "", "pts.txt"},
      {"/data/pts.txt", "/data", "pts.txt"},
      {"/data/dir.v2/pts", "/data/dir.v2", "pts"},
      {"/data/", "/data", ""},
      {"/pts", "", "pts"},
      {"C:\\data\\pts.txt", "C:\\data", "pts.txt"},
      {"/data\\mixed/pts.txt", "/data\\mixed", "pts.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Paths come from program text, where '\' separates levels too.
    EXPECT_EQ(FolderOfPath(kx::PathFromText(c.path)).native(), kx::PathFromText(c.folder).native());
    EXPECT_EQ(S(FileNameOfPath(c.path)), c.name);
  }
}

// EnsureExtension did not go by the last extension in any letter case.
TEST(PathHelpers, EnsureExtensionKeepsOnlyTheWantedLastExtension) {
  struct Case {
    const char* path;
    const char* result;
  };
  const Case cases[] = {
      {"pts", "pts.dxf"},
      {"pts.txt", "pts.dxf"},
      {"pts.dxf", "pts.dxf"},
      {"pts.DXF", "pts.DXF"},
      {"pts.Dxf", "pts.Dxf"},
      // The wanted text inside the name is no extension.
      {"pts.dxf.txt", "pts.dxf.dxf"},
      {"dxf_pts.txt", "dxf_pts.dxf"},
      // A dotted folder's point is not the file's.
      {"dir.v2/pts", "dir.v2/pts.dxf"},
      {"/data/dir.v2/pts.txt", "/data/dir.v2/pts.dxf"},
      {"C:\\dir.v2\\pts", "C:\\dir.v2\\pts.dxf"},
      {"pts.", "pts.dxf"},
      // A leading point belongs to the name.
      {"/data/.pts", "/data/.pts.dxf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(S(EnsureExtension(c.path, ".dxf")), c.result);
  }
  // The extension may come without its point; an empty one changes nothing.
  EXPECT_EQ(S(EnsureExtension("pts.txt", "dxf")), "pts.dxf");
  EXPECT_EQ(S(EnsureExtension("pts.txt", "")), "pts.txt");
  // Cyrillic names in any letter case.
  EXPECT_EQ(S(EnsureExtension(u8"точки.ТХТ"_cp, u8".тхт"_cp)), S(CPlainString(u8"точки.ТХТ"_cp)));
}

TEST(CreateFolderLevels, Cases) {
  kxtest::TempDir root;
  const std::string base = root.path().string();
  kxtest::WriteBytes(root / "file", "x");
  std::filesystem::create_directories(root / "exists/inner");

  // The first levels exist, the last two are made; a second run finds them.
  EXPECT_EQ(CreateFolderLevels(T(base + "/exists/new/newer")), FL_EXISTS);
  EXPECT_TRUE(std::filesystem::is_directory(root / "exists/new/newer"));
  EXPECT_EQ(CreateFolderLevels(T(base + "/exists/new/newer")), FL_EXISTS);
  EXPECT_EQ(CreateFolderLevels(T(base + "/exists/inner/")), FL_EXISTS);
  EXPECT_EQ(CreateFolderLevels(T(base + "//exists//double")), FL_EXISTS);
  EXPECT_TRUE(std::filesystem::is_directory(root / "exists/double"));
  // Program text with '\' separators.
  EXPECT_EQ(CreateFolderLevels(T(base + "\\back\\slash")), FL_EXISTS);
  EXPECT_TRUE(std::filesystem::is_directory(root / "back/slash"));

  // Relative to the current folder.
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(root.path());
  const int relative = CreateFolderLevels("rel/a/b");
  std::filesystem::current_path(saved);
  EXPECT_EQ(relative, FL_EXISTS);
  EXPECT_TRUE(std::filesystem::is_directory(root / "rel/a/b"));

  // The root is never made.
  EXPECT_EQ(CreateFolderLevels("/"), FL_BARE_DRIVE);
  EXPECT_EQ(CreateFolderLevels("//"), FL_BARE_DRIVE);
  EXPECT_EQ(CreateFolderLevels(""), FL_EXISTS);

  // A level that cannot be made (even for root): under a file, or a file.
  EXPECT_EQ(CreateFolderLevels(T(base + "/file/sub/deeper")), FL_CANNOT_CREATE);
  EXPECT_EQ(CreateFolderLevels(T(base + "/file")), FL_CANNOT_CREATE);
  EXPECT_FALSE(std::filesystem::exists(root / "file/sub"));
  EXPECT_EQ(CreateFolderLevels("/proc/kartovex-test/sub"), FL_CANNOT_CREATE);
}

TEST(ShellHelpers, FileExistsForFilesAndFolders) {
  kxtest::TempDir root;
  kxtest::WriteBytes(root / "a.txt", "x");
  EXPECT_TRUE(FileExists(T((root / "a.txt").string())));
  EXPECT_TRUE(FileExists(T(root.path().string())));
  EXPECT_FALSE(FileExists(T((root / "b.txt").string())));
  EXPECT_FALSE(FileExists(""));
}

TEST(ShellHelpers, EnvironmentFoldersAndAssociations) {
  kxtest::FakePlatform platform;
  platform.environment = {
      {"ONE", "/opt/dir/"}, {"TWO", "/opt/dir//"}, {"BARE", "/opt/dir"}, {"EMPTY", ""}, {"WIN", "C:\\Windows\\"}};
  EXPECT_EQ(S(EnvFolder(platform, "ONE")), "/opt/dir");
  EXPECT_EQ(S(EnvFolder(platform, "TWO")), "/opt/dir/");
  EXPECT_EQ(S(EnvFolder(platform, "BARE")), "/opt/dir");
  EXPECT_EQ(S(EnvFolder(platform, "WIN")), "C:\\Windows");
  EXPECT_EQ(S(EnvFolder(platform, "EMPTY")), "");
  EXPECT_EQ(S(EnvFolder(platform, "MISSING")), "");

  platform.associations = {{".txt", "/usr/bin/mousepad"}};
  EXPECT_EQ(S(AssociatedProgram(platform, ".txt")), "/usr/bin/mousepad");
  EXPECT_EQ(S(AssociatedProgram(platform, "txt")), "/usr/bin/mousepad");
  EXPECT_EQ(S(AssociatedProgram(platform, ".xyz")), "");
}

TEST(ShellHelpers, TextViewerByKindAndSystem) {
  kxtest::FakePlatform platform;
  platform.associations = {{".txt", "/usr/bin/mousepad"}};
  int kind = -1;
  CPlainString viewer;

  // This system: no version, no system root: the program for ".txt".
  ChooseTextViewer(platform, &kind, &viewer);
  EXPECT_EQ(kind, OS_UNKNOWN);
  EXPECT_EQ(S(viewer), "/usr/bin/mousepad");

  // A Windows system the kind table does not know uses the notepad path.
  platform.environment = {{"SystemRoot", "/win/"}};
  ChooseTextViewer(platform, &kind, &viewer);
  EXPECT_EQ(S(viewer), "/win/System32/notepad.exe");

  // Windows 7 asks for the program of ".txt".
  platform.system.extendedVersion = true;
  platform.system.version.platformId = 2;
  platform.system.version.major = 6;
  platform.system.version.minor = 1;
  platform.system.version.productType = 1;
  ChooseTextViewer(platform, &kind, &viewer);
  EXPECT_EQ(kind, OS_WIN7);
  EXPECT_EQ(S(viewer), "/usr/bin/mousepad");

  // Without any program the viewer is empty.
  platform.associations.clear();
  ChooseTextViewer(platform, &kind, &viewer);
  EXPECT_EQ(S(viewer), "");
}

}  // namespace
