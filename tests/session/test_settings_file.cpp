// "sysvarfile.cfg": text to members, members to bytes, the file's place.
#include <gtest/gtest.h>

#include <string>

#include "common/TestUtil.h"
#include "platform/FilePath.h"
#include "session/AppState.h"
#include "session/SettingsFile.h"

namespace {

std::string S(const CPlainString& s) { return std::string(s.View()); }

// The members as they are before the file is read at start-up.
void StartDefaults(COrbiqAppState& app) {
  app.engbul = 0;
  app.folder_suffix = 0;
  app.suffix = 0;
  app.str_suffix = "_tr";
  app.Database = "";
  app.WKTFormat = 1;
  app.TempDir = "/home/u/Documents/Ostrel/Kartovex";
}

// Settings lines were read in pieces, so a long path came back cut.
TEST(SettingsReader, TextToMembers) {
  struct Case {
    const char* name;
    std::string text;
    int engbul, folderSuffix, wkt, previous;
    const char* tempDir;
    const char* logFile;
    const char* database;
  };
  const char* home = "/home/u/Documents/Ostrel/Kartovex";
  const Case cases[] = {
      {"blanks around =", "engbul = 1\n", 1, 0, 1, 0, home, "", ""},
      {"tabs and blanks", " \t engbul\t=\t1 \t\r\n", 1, 0, 1, 0, home, "", ""},
      {"wrong-case key", "Engbul=1\nWKTFORMAT=OGC_rev2\n", 0, 0, 1, 0, home, "", ""},
      {"esri any case", "WKTFormat=esri\n", 0, 0, 1, 0, home, "", ""},
      {"flavours", "WKTFormat=ogc_REV2\n", 0, 0, 2, 0, home, "", ""},
      {"last line wins", "WKTFormat=OGC_19162\nWKTFormat=OGC_rev1\n", 0, 0, 0, 0, home, "", ""},
      {"empty value", "WKTFormat=\n", 0, 0, -1, 0, home, "", ""},
      {"Unknown", "WKTFormat=Unknown\n", 0, 0, -1, 0, home, "", ""},
      {"other flavour", "WKTFormat=PROJJSON\n", 0, 0, -1, 0, home, "", ""},
      {"empty key", "=5\n", 0, 0, 1, 0, home, "", ""},
      {"no =", "engbul 1\n", 0, 0, 1, 0, home, "", ""},
      {"comments and blanks", "// engbul=1\n/* WKTFormat=OGC_rev1\n\n   \n\t\n*/\n", 0, 0, 1, 0, home, "", ""},
      {"a comment opens no block", "/*\nengbul=1\n*/\n", 1, 0, 1, 0, home, "", ""},
      {"non-zero language", "engbul=7\n", 1, 0, 1, 0, home, "", ""},
      {"no digits", "engbul=yes\nfolder_suffix=x\n", 0, 0, 1, 0, home, "", ""},
      {"leading integer", "engbul=1abc\nfolder_suffix=2.9\n", 1, 2, 1, 0, home, "", ""},
      {"huge integers", "engbul=99999999999999999999\nfolder_suffix=99999999999\n", 1, 0, 1, 0, home, "", ""},
      {"previous", "Previous_trans=5\n", 0, 0, 1, 1, home, "", ""},
      {"texts", "TempDir = /data/work \nLogFileFileName=/data/k.log\nDatabase=db=1\n", 0, 0, 1, 0, "/data/work",
       "/data/k.log", "db=1"},
      {"empty text", "TempDir=\n", 0, 0, 1, 0, "", "", ""},
      {"no final line break", "engbul=1", 1, 0, 1, 0, home, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    COrbiqAppState app;
    StartDefaults(app);
    ApplySettingsText(app, c.text);
    EXPECT_EQ(app.engbul, c.engbul);
    EXPECT_EQ(app.folder_suffix, c.folderSuffix);
    EXPECT_EQ(app.WKTFormat, c.wkt);
    EXPECT_EQ(app.Previous_trans, c.previous);
    EXPECT_EQ(app.TempDir.string(), c.tempDir);
    EXPECT_EQ(S(app.LogFileFileName), c.logFile);
    EXPECT_EQ(S(app.Database), c.database);
    // The suffix keys are read and ignored.
    EXPECT_EQ(app.suffix, 0);
    EXPECT_EQ(S(app.str_suffix), "_tr");
  }
}

// A folder_suffix outside 0..2 in the settings file was kept instead of read as 0.
TEST(SettingsReader, FolderSuffixOutsideItsModesIsTheDefault) {
  struct Case {
    const char* value;
    int mode;
  };
  for (const Case& c : {Case{"-1", 0}, Case{"0", 0}, Case{"1", 1}, Case{"2", 2}, Case{"3", 0}}) {
    COrbiqAppState app;
    StartDefaults(app);
    app.folder_suffix = 1;
    ApplySettingsText(app, std::string("folder_suffix=") + c.value + "\n");
    EXPECT_EQ(app.folder_suffix, c.mode) << c.value;
  }
}

TEST(SettingsReader, SuffixKeysAreIgnored) {
  COrbiqAppState app;
  StartDefaults(app);
  ApplySettingsText(app, "suffix=1\nstr_suffix=_new\n");
  EXPECT_EQ(app.suffix, 0);
  EXPECT_EQ(S(app.str_suffix), "_tr");
}

TEST(SettingsReader, LineEndsDoNotMatter) {
  const std::string lf = "engbul=1\nfolder_suffix=2\nLogFileFileName=/a b/log.txt\nWKTFormat=OGC_rev2\n";
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  COrbiqAppState a, b;
  StartDefaults(a);
  StartDefaults(b);
  ApplySettingsText(a, lf);
  ApplySettingsText(b, crlf);
  EXPECT_EQ(SettingsText(a), SettingsText(b));
  EXPECT_EQ(S(b.LogFileFileName), "/a b/log.txt");
}

TEST(SettingsWriter, MembersToBytes) {
  COrbiqAppState app;
  StartDefaults(app);
  app.SettingsDir = "";
  app.engbul = 5;  // any non-zero value is English
  app.folder_suffix = 2;
  app.suffix = 1;
  app.str_suffix = "_new";
  app.TempDir = kx::PathFromText(u8"/home/u/Документи/Ostrel/Kartovex"_cp);
  app.LogFileFileName = "/var/log/k.txt";
  app.WKTFormat = 3;
  app.Previous_trans = 1;
  EXPECT_EQ(SettingsText(app), std::string("engbul=1\nfolder_suffix=2\nsuffix=1\nstr_suffix=_new\nDatabase=\n"
                                           "TempDir=") +
                                   u8"/home/u/Документи/Ostrel/Kartovex"_cp +
                                   "\nLogFileFileName=/var/log/k.txt\nWKTFormat=OGC_19162\nPrevious_trans=1\n");

  struct Flavour {
    int code;
    const char* text;
  };
  for (const Flavour& f : {Flavour{-1, "Unknown"}, Flavour{0, "OGC_rev1"}, Flavour{1, "ESRI"}, Flavour{2, "OGC_rev2"},
                           Flavour{3, "OGC_19162"}, Flavour{4, "Unknown"}, Flavour{-999, "Unknown"}}) {
    app.WKTFormat = f.code;
    EXPECT_NE(SettingsText(app).find(std::string("\nWKTFormat=") + f.text + "\n"), std::string::npos) << f.code;
  }
}

// Settings lines were read in pieces (a 5,000-character path came back cut) and written in place.
TEST(SettingsFile, WrittenWithCrLfThroughATemporaryFileAndReadBackWhole) {
  kxtest::TempDir dir;
  // An earlier, longer file is replaced as a whole.
  kxtest::WriteBytes(dir / "sysvarfile.cfg", std::string(10000, '#'));

  COrbiqAppState app;
  StartDefaults(app);
  app.SettingsDir = dir.path();
  // A path far longer than any line buffer.
  const std::string longPath = "/data/" + std::string(5000, 'p') + "/LogFile.txt";
  app.LogFileFileName = CPlainString(std::string_view(longPath));
  app.engbul = 1;
  app.WKTFormat = -1;
  ASSERT_EQ(WriteSettingsFile(app), 1);

  const std::string bytes = kxtest::ReadBytes(dir / "sysvarfile.cfg");
  EXPECT_EQ(bytes.substr(0, 26), "engbul=1\r\nfolder_suffix=0\r");
  EXPECT_EQ(bytes.find('#'), std::string::npos);
  EXPECT_EQ(bytes.find("\n\n"), std::string::npos);
  EXPECT_NE(bytes.find("\r\nLogFileFileName=" + longPath + "\r\n"), std::string::npos);
  // Nothing else is left in the folder.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);

  COrbiqAppState back;
  StartDefaults(back);
  back.SettingsDir = app.SettingsDir;
  ASSERT_TRUE(ReadSettingsFile(back));
  EXPECT_EQ(S(back.LogFileFileName), longPath);
  EXPECT_EQ(back.engbul, 1);
  EXPECT_EQ(back.WKTFormat, -1);
  EXPECT_EQ(SettingsText(back), SettingsText(app));
}

// The work folder is a path inside and code page 1251 text in the file.
TEST(SettingsFile, ACyrillicWorkFolderIsReadAsAPathAndWrittenBackByteForByte) {
  const std::string text = std::string("engbul=0\nfolder_suffix=0\nsuffix=0\nstr_suffix=_tr\nDatabase=\nTempDir=") +
                           u8"/home/u/Документи/Ostrel/Kartovex"_cp +
                           "\nLogFileFileName=\nWKTFormat=ESRI\nPrevious_trans=0\n";
  COrbiqAppState app;
  StartDefaults(app);
  ApplySettingsText(app, text);
  EXPECT_EQ(app.TempDir, std::filesystem::path(u8"/home/u/Документи/Ostrel/Kartovex"));
  EXPECT_EQ(SettingsText(app), text);

  // A folder the code page cannot hold is written in UTF-8 behind a mark and
  // read back whole.
  app.TempDir = "/home/Müller-Ψ/Documents/Ostrel/Kartovex";
  const std::string whole = SettingsText(app);
  EXPECT_NE(whole.find("\nTempDir=\xEF\xBB\xBF/home/Müller-Ψ/Documents/Ostrel/Kartovex\n"), std::string::npos);
  COrbiqAppState back;
  StartDefaults(back);
  ApplySettingsText(back, whole);
  EXPECT_EQ(back.TempDir, app.TempDir);
}

// Without a work folder the settings file was read and written at the root.
TEST(SettingsFile, PathAndMissingFolders) {
  EXPECT_EQ(SettingsFilePath("/w").string(), "/w/sysvarfile.cfg");
  EXPECT_EQ(SettingsFilePath("/w/").string(), "/w/sysvarfile.cfg");
  EXPECT_EQ(SettingsFilePath("").string(), "");

  // Without a work folder the file is neither read nor written anywhere.
  const bool rootFileBefore = std::filesystem::exists("/sysvarfile.cfg");
  COrbiqAppState app;
  StartDefaults(app);
  app.SettingsDir = "";
  EXPECT_FALSE(ReadSettingsFile(app));
  EXPECT_EQ(WriteSettingsFile(app), 0);
  EXPECT_EQ(std::filesystem::exists("/sysvarfile.cfg"), rootFileBefore);

  // A folder that is not there: nothing read, nothing written, no change.
  kxtest::TempDir dir;
  app.SettingsDir = dir / "missing";
  EXPECT_FALSE(ReadSettingsFile(app));
  EXPECT_EQ(WriteSettingsFile(app), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  EXPECT_EQ(app.WKTFormat, 1);
}

}  // namespace
