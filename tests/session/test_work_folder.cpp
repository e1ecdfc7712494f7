// The work folder: under the documents folder, made level by level; without
// a documents folder, under the user's own private folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "common/FakePlatform.h"
#include "common/TestUtil.h"
#include "session/WorkFolder.h"

namespace {

std::string S(const CPlainString& s) { return std::string(s.View()); }
CPlainString T(const std::filesystem::path& p) { return CPlainString(std::string_view(p.string())); }

struct Stat {
  bool ok = false;
  unsigned mode = 0;
  unsigned uid = 0;
};

Stat Lstat(const std::filesystem::path& p) {
  struct stat st {};
  Stat s;
  s.ok = ::lstat(p.c_str(), &st) == 0;
  s.mode = st.st_mode & 07777;
  s.uid = st.st_uid;
  return s;
}

class WorkFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { platform.PlaceFolders(root / "home/Documents", root / "tmp", {}); }
  kxtest::TempDir root;
  kxtest::FakePlatform platform;
};

TEST_F(WorkFolderTest, MadeUnderTheDocumentsFolderWhichIsMadeWhenMissing) {
  const std::filesystem::path expected = root / "home/Documents/Ostrel/Kartovex";
  EXPECT_EQ(FindWorkFolder(platform).string(), expected.string());
  EXPECT_TRUE(std::filesystem::is_directory(expected));
  // Found again as it is.
  EXPECT_EQ(FindWorkFolder(platform).string(), expected.string());
  // Nothing under the temporary folder.
  EXPECT_TRUE(std::filesystem::is_empty(platform.temp));
}

TEST_F(WorkFolderTest, ADocumentsFolderThatCannotBeMadeGivesNoWorkFolder) {
  kxtest::WriteBytes(root / "home", "a file where the home folder would be");
  EXPECT_EQ(FindWorkFolder(platform).string(), "");
  // The private fallback is only for a system without a documents folder.
  EXPECT_TRUE(std::filesystem::is_empty(platform.temp));
}

// Without a documents folder the work files went to a folder other accounts share.
TEST_F(WorkFolderTest, WithoutDocumentsTheUsersPrivateFolder) {
  platform.documents.clear();
  const std::filesystem::path privateFolder = platform.temp / "kartovex-surveyor";
  EXPECT_EQ(FindWorkFolder(platform).string(), (privateFolder / "Ostrel/Kartovex").string());
  const Stat st = Lstat(privateFolder);
  ASSERT_TRUE(st.ok);
  EXPECT_EQ(st.mode, 0700u);
  EXPECT_EQ(st.uid, static_cast<unsigned>(::geteuid()));
  EXPECT_TRUE(std::filesystem::is_directory(privateFolder / "Ostrel/Kartovex"));
}

// Another account's folder in place of our private one was used as the work folder.
TEST_F(WorkFolderTest, APrivateFolderOfAnotherAccountIsRefused) {
  platform.documents.clear();
  const std::filesystem::path privateFolder = platform.temp / "kartovex-surveyor";
  std::filesystem::create_directories(privateFolder);
  ::chmod(privateFolder.c_str(), 0777);
  // The folder is there first, made by an account that is not ours.
  platform.userId = static_cast<unsigned>(::geteuid()) + 1;
  EXPECT_EQ(FindWorkFolder(platform).string(), "");
  EXPECT_TRUE(std::filesystem::is_empty(privateFolder));
  EXPECT_EQ(Lstat(privateFolder).mode, 0777u);
}

// A link in place of our private folder was followed and used as the work folder.
TEST_F(WorkFolderTest, APrivateFolderThatIsALinkIsRefused) {
  platform.documents.clear();
  std::filesystem::create_directories(root / "elsewhere");
  std::filesystem::create_directory_symlink(root / "elsewhere", platform.temp / "kartovex-surveyor");
  EXPECT_EQ(FindWorkFolder(platform).string(), "");
  EXPECT_TRUE(std::filesystem::is_empty(root / "elsewhere"));
}

// Our own private folder left open to others was used as it was.
TEST_F(WorkFolderTest, OurOwnOpenPrivateFolderIsClosedAndUsed) {
  platform.documents.clear();
  const std::filesystem::path privateFolder = platform.temp / "kartovex-surveyor";
  std::filesystem::create_directories(privateFolder);
  ::chmod(privateFolder.c_str(), 0755);
  EXPECT_EQ(S(PrivateTempFolder(platform)), privateFolder.string());
  EXPECT_EQ(Lstat(privateFolder).mode, 0700u);
}

TEST_F(WorkFolderTest, AUserNameUnfitForAFolderGivesTheUserId) {
  platform.userName = "../x";
  const std::string expected = (platform.temp / ("kartovex-" + std::to_string(platform.userId))).string();
  EXPECT_EQ(S(PrivateTempFolder(platform)), expected);
}

TEST_F(WorkFolderTest, KnownFolders) {
  platform.userData = root / "data";
  CPlainString folder = "x";
  EXPECT_EQ(GetKnownFolder(platform, kx::KF_DOCUMENTS, &folder), KF_DONE);
  EXPECT_EQ(S(folder), (root / "home/Documents").string() + "/");
  EXPECT_EQ(GetKnownFolder(platform, kx::KF_USER_DATA, &folder), KF_DONE);
  EXPECT_EQ(S(folder), (root / "data").string() + "/");
  EXPECT_EQ(GetKnownFolder(platform, kx::KF_PROGRAM_DATA, &folder), KF_DONE);
  EXPECT_EQ(S(folder), "");
  folder = "x";
  EXPECT_EQ(GetKnownFolder(platform, 3, &folder), KF_UNKNOWN_KIND);
  EXPECT_EQ(S(folder), "");

  // The documents folder falls back to the private folder; the others do not.
  platform.documents.clear();
  platform.userData.clear();
  EXPECT_EQ(GetKnownFolder(platform, kx::KF_DOCUMENTS, &folder), KF_DONE);
  EXPECT_EQ(S(folder), (platform.temp / "kartovex-surveyor").string() + "/");
  EXPECT_EQ(GetKnownFolder(platform, kx::KF_USER_DATA, &folder), KF_DONE);
  EXPECT_EQ(S(folder), "");

  EXPECT_EQ(S(WorkFolderCandidate("/srv/tmp/")), "/srv/tmp/Ostrel/Kartovex");
}

TEST_F(WorkFolderTest, TempFolderFullPathsAndFolderTests) {
  platform.temp = root / "tmp/";
  EXPECT_EQ(S(GetTempFolder(platform)), (root / "tmp").string());
  platform.temp = "relative/tmp";
  EXPECT_EQ(S(GetTempFolder(platform)), (std::filesystem::current_path() / "relative/tmp").string());

  EXPECT_EQ(S(FullPathOf(platform, T(root / "a/../b/./c"))), (root / "b/c").string());
  EXPECT_EQ(S(FullPathOf(platform, "")), "");

  kxtest::WriteBytes(root / "file", "x");
  EXPECT_EQ(IsDirectory(platform, T(root.path())), 1);
  EXPECT_EQ(IsDirectory(platform, T(root / "file")), 0);
  EXPECT_EQ(IsDirectory(platform, T(root / "missing")), 0);
  EXPECT_EQ(IsDirectory(platform, T(root / "file/below")), 0);            // ENOTDIR
  EXPECT_EQ(IsDirectory(platform, T(root / std::string(300, 'n'))), -1);  // ENAMETOOLONG
  EXPECT_EQ(IsDirectory(platform, ""), 0);
}

}  // namespace
