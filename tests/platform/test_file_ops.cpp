#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "common/TestUtil.h"
#include "platform/FileOps.h"
#include "platform/FilePath.h"
#include "platform/LocalTime.h"
#include "platform/TextWriter.h"

namespace fs = std::filesystem;

namespace {

// The names in a folder, sorted; shows stray temporary files too.
std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileOps, ExistsAndRemove) {
  kxtest::TempDir dir;
  kxtest::WriteBytes(dir / "a.txt", "x");
  fs::create_directory(dir / "sub");
  EXPECT_TRUE(kx::FileExists(dir / "a.txt"));
  EXPECT_FALSE(kx::FileExists(dir / "sub"));
  EXPECT_FALSE(kx::FileExists(dir / "b.txt"));

  std::error_code ec;
  EXPECT_TRUE(kx::RemoveFile(dir / "a.txt", &ec));
  EXPECT_FALSE(ec);
  EXPECT_FALSE(kx::FileExists(dir / "a.txt"));
  EXPECT_TRUE(kx::RemoveFile(dir / "a.txt", &ec));  // missing: no error
  EXPECT_FALSE(ec);
  EXPECT_FALSE(kx::RemoveFile(dir / "sub", &ec));  // a folder is not removed
  EXPECT_TRUE(ec);
  EXPECT_TRUE(fs::is_directory(dir / "sub"));
}

TEST(FileOps, CopyReplacesTheTargetAsAWhole) {
  kxtest::TempDir dir;
  const std::string bytes(
      "\xFF\xFE"
      "a\0\r\0\n\0",
      8);
  kxtest::WriteBytes(dir / "src.txt", bytes);
  kxtest::WriteBytes(dir / "dst.txt", "an older and longer content");
  EXPECT_TRUE(kx::CopyFile(dir / "src.txt", dir / "dst.txt"));
  EXPECT_EQ(kxtest::ReadBytes(dir / "dst.txt"), bytes);

  std::error_code ec;
  EXPECT_FALSE(kx::CopyFile(dir / "missing.txt", dir / "dst.txt", &ec));
  EXPECT_TRUE(ec);
  EXPECT_EQ(kxtest::ReadBytes(dir / "dst.txt"), bytes);
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"dst.txt", "src.txt"}));
}

TEST(FileOps, AtomicWriterCommitReplacesTheTarget) {
  kxtest::TempDir dir;
  auto target = dir / "out.fmt";
  kxtest::WriteBytes(target, "old");
  {
    kx::AtomicFileWriter out;
    ASSERT_TRUE(out.Open(target));
    EXPECT_EQ(out.TempPath().parent_path(), dir.path());
    EXPECT_TRUE(out.Write("a\nb\r\n"));
    EXPECT_TRUE(out.WriteRaw("c\n"));
    EXPECT_EQ(kxtest::ReadBytes(target), "old");  // untouched until the commit
    EXPECT_TRUE(out.Commit());
  }
  EXPECT_EQ(kxtest::ReadBytes(target), "a\r\nb\r\nc\n");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"out.fmt"}));
}

TEST(FileOps, AtomicWriterWithoutCommitLeavesNothing) {
  kxtest::TempDir dir;
  auto target = dir / "out.txt";
  {
    kx::AtomicFileWriter out;
    ASSERT_TRUE(out.Open(target));
    out.Write("half a result\n");
  }
  EXPECT_TRUE(Names(dir.path()).empty());

  kxtest::WriteBytes(target, "old");
  {
    kx::AtomicFileWriter out;
    ASSERT_TRUE(out.Open(target));
    out.Write("new\n");
    out.Discard();
    EXPECT_FALSE(out.Commit());
  }
  EXPECT_EQ(kxtest::ReadBytes(target), "old");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"out.txt"}));
}

TEST(FileOps, AtomicWriterFailures) {
  kxtest::TempDir dir;
  kx::AtomicFileWriter out;
  std::error_code ec;
  EXPECT_FALSE(out.Open(dir / "no" / "folder" / "out.txt", &ec));
  EXPECT_TRUE(ec);
  EXPECT_FALSE(out.Write("x"));

  // A folder in the way: the rename fails and the temporary file goes.
  fs::create_directory(dir / "busy");
  kxtest::WriteBytes(dir / "busy" / "keep", "k");
  ASSERT_TRUE(out.Open(dir / "busy"));
  out.Write("x");
  EXPECT_FALSE(out.Commit(&ec));
  EXPECT_TRUE(ec);
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"busy"}));
}

// Writers that open files by name write to the temporary path.
TEST(FileOps, AtomicFileForWritersByName) {
  kxtest::TempDir dir;
  kx::AtomicFile file;
  ASSERT_TRUE(file.Create(dir / "set.shp"));
  kxtest::WriteBytes(file.TempPath(), "shape");
  EXPECT_TRUE(kx::ListByStem(dir.path(), "set").empty());  // the temporary name has its own stem
  EXPECT_TRUE(file.Commit());
  EXPECT_FALSE(file.IsActive());
  EXPECT_EQ(kxtest::ReadBytes(dir / "set.shp"), "shape");
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"set.shp"}));
}

// The files of one run replace the earlier ones together, and only when the
// run commits them: a discarded set leaves every earlier file as it was.
TEST(FileOps, ReplacementSetHoldsCommitsUntilTheSetIsCommitted) {
  kxtest::TempDir dir;
  kxtest::WriteBytes(dir / "out.shp", "old shp");
  kxtest::WriteBytes(dir / "out.dbf", "old dbf");
  kxtest::WriteBytes(dir / "out.cpg", "old cpg");
  auto write = [&](const char* name, const char* bytes) {
    kx::AtomicFileWriter out;
    ASSERT_TRUE(out.Open(dir / name));
    out.WriteRaw(bytes);
    EXPECT_TRUE(out.Commit());
  };
  for (bool commit : {false, true}) {
    SCOPED_TRACE(commit);
    kx::ReplacementSet set;
    EXPECT_EQ(kx::ReplacementSet::Current(), &set);
    write("out.shp", "new shp");
    write("out.dbf", "new dbf");
    EXPECT_TRUE(kx::RemoveReplacedFile(dir / "out.cpg"));
    // Until the set is committed every earlier file reads as it was.
    EXPECT_EQ(kxtest::ReadBytes(dir / "out.shp"), "old shp");
    EXPECT_EQ(kxtest::ReadBytes(dir / "out.cpg"), "old cpg");
    EXPECT_EQ(set.Targets(), (std::vector<fs::path>{dir / "out.shp", dir / "out.dbf", dir / "out.cpg"}));
    if (!commit) {
      set.Discard();
      EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"out.cpg", "out.dbf", "out.shp"}));
      EXPECT_EQ(kxtest::ReadBytes(dir / "out.dbf"), "old dbf");
      continue;
    }
    EXPECT_TRUE(set.Commit(dir / "out.shp"));
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"out.dbf", "out.shp"}));
    EXPECT_EQ(kxtest::ReadBytes(dir / "out.shp"), "new shp");
    EXPECT_EQ(kxtest::ReadBytes(dir / "out.dbf"), "new dbf");
  }
  EXPECT_EQ(kx::ReplacementSet::Current(), nullptr);
  // Without a set a commit replaces at once.
  write("out.dbf", "now");
  EXPECT_EQ(kxtest::ReadBytes(dir / "out.dbf"), "now");

  // A set that goes out of scope uncommitted leaves nothing behind; a write
  // error met meanwhile is kept.
  {
    kx::ReplacementSet set;
    write("out.shp", "lost");
    kx::NoteWriteError(std::make_error_code(std::errc::no_space_on_device));
    kx::NoteWriteError(std::make_error_code(std::errc::io_error));
    EXPECT_EQ(set.WriteError(), std::make_error_code(std::errc::no_space_on_device));
  }
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"out.dbf", "out.shp"}));
  EXPECT_EQ(kxtest::ReadBytes(dir / "out.shp"), "new shp");
}

TEST(FileOps, TemporaryNamesOfATarget) {
  const fs::path target = "/d/Müller out.shp";
  EXPECT_TRUE(kx::IsTemporaryNameOf(".~Müller out.shp.0123456789abcdef.tmp", target));
  EXPECT_TRUE(kx::IsTemporaryNameOf(".~Müller out.shp.0123456789abcdef.tmp.dbf", target));
  for (const char* other : {".~Müller out.shp.0123456789abcdef.tmp.txt", ".~Müller out.shp.0123456789ABCDEF.tmp",
                            ".~Müller out.shp.0123456789abcde.tmp", ".~Müller out.shp.tmp", "Müller out.shp",
                            ".~müller out.shp.0123456789abcdef.tmp", ".~Müller out.0123456789abcdef.tmp"})
    EXPECT_FALSE(kx::IsTemporaryNameOf(other, target)) << other;
  // A name the writers make is one.
  kxtest::TempDir dir;
  kx::AtomicFile file;
  ASSERT_TRUE(file.Create(dir / "a.txt"));
  EXPECT_TRUE(kx::IsTemporaryNameOf(file.TempPath().filename().string(), dir / "a.txt"));
  EXPECT_EQ(kx::RemoveStaleTemporaries(dir / "a.txt"), 1);
  EXPECT_TRUE(Names(dir.path()).empty());
}

TEST(FileOps, ListByStem) {
  kxtest::TempDir dir;
  for (const char* n : {"pts.txt", "pts.prj", "pts", "pts.tar.gz", "ptsx.txt", "PTS.dbf", "x.pts"})
    kxtest::WriteBytes(dir / n, "");
  fs::create_directory(dir / "pts.d");
  std::vector<std::string> got;
  for (const auto& p : kx::ListByStem(dir.path(), "pts")) got.push_back(p.filename().string());
  EXPECT_EQ(got, (std::vector<std::string>{"pts", "pts.prj", "pts.txt"}));
  EXPECT_TRUE(kx::ListByStem(dir / "missing", "pts").empty());
}

// The companion is found by its exact name first, then whatever its case.
TEST(FileOps, FindCompanion) {
  struct Case {
    const char* name;
    std::vector<std::string> files;
    std::string data;
    std::string ext;
    std::string found;  // "" none
  };
  const std::string cyr = "Точки";  // UTF-8 file names
  const std::vector<Case> cases = {
      {"exact", {"pts.txt", "pts.prj", "PTS.PRJ"}, "pts.txt", "prj", "pts.prj"},
      {"upper-case extension", {"pts.txt", "pts.PRJ"}, "pts.txt", "prj", "pts.PRJ"},
      {"any case", {"Pts.txt", "PTS.Fmt"}, "Pts.txt", "fmt", "PTS.Fmt"},
      {"Cyrillic name in another case", {cyr + ".txt", "ТОЧКИ.MID"}, cyr + ".txt", "mid", "ТОЧКИ.MID"},
      {"none", {"pts.txt", "pts.prj.bak", "pts2.prj"}, "pts.txt", "prj", ""},
      {"stem up to the last dot", {"a.b.txt", "a.b.dbf", "a.dbf"}, "a.b.txt", "dbf", "a.b.dbf"},
      {"name without extension", {"survey", "survey.prj"}, "survey", "prj", "survey.prj"},
      // letters outside the code page: never another file's whose name
      // differs in them
      {"whole name in another case", {"Müller-Ψ.shp", "MÜLLER-Ψ.PRJ", "Mäller-Ψ.prj"}, "Müller-Ψ.shp", "prj", ""},
      {"whole name, extension in another case",
       {"Müller-Ψ.shp", "Müller-Ψ.PRJ", "Mäller-Ψ.prj"},
       "Müller-Ψ.shp",
       "prj",
       "Müller-Ψ.PRJ"},
      {"whole name, stem in another case",
       {"Müller-Ψ.shp", "MüLLER-Ψ.Prj", "M?ller-?.prj"},
       "Müller-Ψ.shp",
       "prj",
       "MüLLER-Ψ.Prj"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kxtest::TempDir dir;
    fs::create_directory(dir / "v1.0");  // a dot in the folder plays no part
    for (const auto& f : c.files) kxtest::WriteBytes(dir / "v1.0" / f, "");
    fs::path found = kx::FindCompanion(dir / "v1.0" / c.data, c.ext);
    EXPECT_EQ(found.empty() ? std::string() : found.filename().string(), c.found);
    if (!found.empty()) {
      EXPECT_EQ(found.parent_path(), dir / "v1.0");
    }
  }
}

TEST(LocalTime, FollowsTheTimeZone) {
  const char* old = std::getenv("TZ");
  std::string saved = old ? old : "";
  // 2024-02-29 23:59:58 UTC
  const std::time_t moment = 1709251198;
  setenv("TZ", "UTC0", 1);
  tzset();
  kx::LocalDateTime utc = kx::LocalTimeOf(moment);
  setenv("TZ", "EET-2", 1);  // Sofia in winter: UTC+2
  tzset();
  kx::LocalDateTime sofia = kx::LocalTimeOf(moment);
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();

  EXPECT_EQ((std::vector<int>{utc.year, utc.month, utc.day, utc.hour, utc.minute, utc.second}),
            (std::vector<int>{2024, 2, 29, 23, 59, 58}));
  EXPECT_EQ((std::vector<int>{sofia.year, sofia.month, sofia.day, sofia.hour, sofia.minute, sofia.second}),
            (std::vector<int>{2024, 3, 1, 1, 59, 58}));
}

}  // namespace

// A name the code page holds is written plainly; one it cannot hold is written
// whole behind the UTF-8 mark. Both read back to the same path, and text behind
// the mark is trimmed as a plain name is.
TEST(SettingsText, PathsReadBackWhole) {
  namespace fs = std::filesystem;
  const std::string mark = "\xEF\xBB\xBF";
  struct Case {
    const char* path;
    bool marked;
  };
  for (const Case& c : {Case{"/home/user/data/points.txt", false}, Case{"/home/user/Данни/точки.txt", false},
                        Case{"/home/user/Müller-Ψ.txt", true}, Case{"/home/user/a\\b.txt", true}}) {
    SCOPED_TRACE(c.path);
    const fs::path path(c.path);
    const std::string text = kx::SettingsTextFromPath(path);
    EXPECT_EQ(text.starts_with(mark), c.marked);
    EXPECT_EQ(kx::PathFromSettingsText(text), path);
  }
  EXPECT_EQ(kx::PathFromSettingsText(mark + "  /tmp/Ψ.txt \t"), fs::path("/tmp/Ψ.txt"));
  EXPECT_TRUE(kx::PathFromSettingsText(mark + " ").empty());
  EXPECT_TRUE(kx::PathFromSettingsText(mark).empty());
}
