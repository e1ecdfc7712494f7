// The OS kind, edition and service-pack text of version records.
#include <gtest/gtest.h>

#include "common/FakePlatform.h"
#include "session/SystemInfo.h"

namespace {

kx::OsQuery Query(int platformId, int major, int minor, int productType = 1, const char* sp = "", unsigned suite = 0,
                  int arch = 0, int r2 = 0) {
  kx::OsQuery q;
  q.extendedVersion = true;
  q.plainVersion = true;
  q.version.platformId = platformId;
  q.version.major = major;
  q.version.minor = minor;
  q.version.productType = productType;
  q.version.servicePack = sp;
  q.version.suiteMask = suite;
  q.version.build = 2600;
  q.processorArchitecture = arch;
  q.serverR2Metric = r2;
  return q;
}

TEST(SystemInfo, KindTable) {
  struct Case {
    const char* name;
    kx::OsQuery query;
    int kind;
  };
  const Case cases[] = {
      {"Win32s", Query(0, 3, 10), OS_WIN32S},
      {"95", Query(1, 4, 0, 0, ""), OS_WIN95},
      {"95 OSR2 B", Query(1, 4, 0, 0, "B"), OS_WIN95_OSR2},
      {"95 OSR2 C", Query(1, 4, 0, 0, "C"), OS_WIN95_OSR2},
      {"98", Query(1, 4, 10, 0, ""), OS_WIN98},
      {"98 SE", Query(1, 4, 10, 0, "A"), OS_WIN98_SE},
      {"Me", Query(1, 4, 90, 0), OS_WINME},
      {"9x other", Query(1, 4, 50, 0), OS_UNKNOWN},
      {"NT 3.51", Query(2, 3, 51), OS_NT351},
      {"NT 4 workstation", Query(2, 4, 0, 1), OS_NT4_WORKSTATION},
      {"NT 4 server", Query(2, 4, 0, 3), OS_NT4_SERVER},
      {"NT 4 domain controller", Query(2, 4, 0, 2), OS_UNKNOWN},
      {"2000", Query(2, 5, 0, 3), OS_WIN2000},
      {"XP", Query(2, 5, 1, 1), OS_WINXP},
      {"XP x64", Query(2, 5, 2, 1, "", 0, 9), OS_WINXP_X64},
      {"5.2 workstation on x86", Query(2, 5, 2, 1, "", 0, 0), OS_SERVER2003},
      {"Home Server", Query(2, 5, 2, 3, "", 0x8000), OS_HOME_SERVER},
      {"Home Server with more suites", Query(2, 5, 2, 3, "", 0x8002), OS_SERVER2003},
      {"Server 2003", Query(2, 5, 2, 3), OS_SERVER2003},
      {"Server 2003 R2", Query(2, 5, 2, 3, "", 0, 9, 1), OS_SERVER2003_R2},
      {"Vista", Query(2, 6, 0, 1), OS_VISTA},
      {"Server 2008", Query(2, 6, 0, 3), OS_SERVER2008},
      {"Server 2008 R2", Query(2, 6, 1, 3), OS_SERVER2008_R2},
      {"7", Query(2, 6, 1, 1), OS_WIN7},
      {"8", Query(2, 6, 2, 1), OS_UNKNOWN},
      {"10", Query(2, 10, 0, 1), OS_UNKNOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SystemInfo(c.query).GetOSKind(), c.kind);
  }
}

TEST(SystemInfo, Editions) {
  struct Case {
    const char* name;
    kx::OsQuery query;
    int edition;
  };
  auto v6 = [](int productInfo) {
    kx::OsQuery q = Query(2, 6, 1, 1);
    q.productInfoType = productInfo;
    return q;
  };
  const Case cases[] = {
      {"NT 4 workstation", Query(2, 4, 0, 1), 1},
      {"NT 4 enterprise", Query(2, 4, 0, 3, "", 0x2), 14},
      {"NT 4 server", Query(2, 4, 0, 3), 11},
      {"XP home", Query(2, 5, 1, 1, "", 0x200), 4},
      {"XP professional", Query(2, 5, 1, 1), 52},
      {"2000 datacenter", Query(2, 5, 0, 3, "", 0x82), 12},
      {"2000 advanced", Query(2, 5, 0, 3, "", 0x2), 3},
      {"2000 server", Query(2, 5, 0, 3), 2},
      {"2003 datacenter", Query(2, 5, 2, 3, "", 0x80), 12},
      {"2003 enterprise", Query(2, 5, 2, 3, "", 0x2), 14},
      {"2003 web", Query(2, 5, 2, 3, "", 0x400), 21},
      {"2003 standard", Query(2, 5, 2, 3), 11},
      {"v6 none", v6(0), 0},
      {"v6 1", v6(1), 5},
      {"v6 57", v6(57), 61},
      {"v6 58", v6(58), 0},
      {"v6 59", v6(59), 63},
      {"v6 62", v6(62), 66},
      {"v6 63", v6(63), 62},
      {"v6 64", v6(64), 67},
      {"v6 71", v6(71), 74},
      {"v6 72", v6(72), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SystemInfo(c.query).GetEdition(), c.edition);
  }
}

TEST(SystemInfo, WithoutTheExtendedRecordTheRegistryDecides) {
  struct Case {
    const char* type;
    int major, minor;
    int kind, edition;
  };
  const Case cases[] = {
      {"WinNT", 4, 0, OS_NT4_WORKSTATION, 1},
      {"WINNT", 5, 0, OS_UNKNOWN, 0},
      {"LanmanNT", 5, 2, OS_SERVER2003, 0},
      {"LANMANNT", 5, 0, OS_WIN2000, 2},
      {"LANMANNT", 4, 0, OS_NT4_WORKSTATION, 2},
      {"ServerNT", 5, 2, OS_SERVER2003, 14},
      {"SERVERNT", 5, 0, OS_WIN2000, 3},
      {"SERVERNT", 3, 51, OS_NT4_WORKSTATION, 14},
      {"", 5, 1, OS_UNKNOWN, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.major) + "." + std::to_string(c.minor));
    kx::OsQuery q = Query(2, c.major, c.minor);
    q.extendedVersion = false;
    q.productTypeValue = c.type;
    const SystemInfo info(q);
    EXPECT_EQ(info.GetOSKind(), c.kind);
    EXPECT_EQ(info.GetEdition(), c.edition);
  }
  // A 9x system has no extended record; its kind comes from the version.
  kx::OsQuery me = Query(1, 4, 90, 0);
  me.extendedVersion = false;
  EXPECT_EQ(SystemInfo(me).GetOSKind(), OS_WINME);
}

TEST(SystemInfo, ServicePackTextAndProcessor) {
  kx::OsQuery q = Query(2, 5, 1, 1, "Service Pack 3", 0, 9);
  const SystemInfo xp(q);
  EXPECT_EQ(xp.GetServicePackText(), "Service Pack 3 (Build 2600)\n");
  char buffer[128] = "unchanged";
  xp.GetServicePackText(buffer, sizeof buffer);
  EXPECT_STREQ(buffer, "Service Pack 3 (Build 2600)\n");
  xp.GetServicePackText(buffer, 8);
  EXPECT_STREQ(buffer, "Service");
  xp.GetServicePackText(nullptr, 128);
  EXPECT_TRUE(xp.Is64BitProcessor());
  EXPECT_FALSE(xp.Is32BitProcessor());
  EXPECT_TRUE(xp.IsNTPlatform());
  EXPECT_EQ(xp.GetBuildNumber(), 2600);
  EXPECT_EQ(xp.GetMinorVersion(), 1);

  kx::OsQuery nt = Query(2, 4, 0, 1, "service pack 6");
  nt.version.build = 1381;
  nt.hotfixQ246009 = true;
  EXPECT_EQ(SystemInfo(nt).GetServicePackText(), "Service Pack 6a (Build 1381)\n");
  nt.hotfixQ246009 = false;
  EXPECT_EQ(SystemInfo(nt).GetServicePackText(), "service pack 6 (Build 1381)\n");

  for (int arch : {6, 7, 9}) {
    q.processorArchitecture = arch;
    EXPECT_TRUE(SystemInfo(q).Is64BitProcessor()) << arch;
  }
  for (int arch : {0, 5, 12, -1}) {
    q.processorArchitecture = arch;
    EXPECT_TRUE(SystemInfo(q).Is32BitProcessor()) << arch;
  }
}

TEST(SystemInfo, AFailedQueryLeavesEverythingUnknown) {
  kxtest::FakePlatform platform;
  platform.system.processorArchitecture = 9;
  const SystemInfo info(platform);
  EXPECT_EQ(info.GetOSKind(), OS_UNKNOWN);
  EXPECT_EQ(info.GetEdition(), 0);
  EXPECT_EQ(info.GetServicePackText(), "");
  EXPECT_TRUE(info.Is64BitProcessor());
  // No version record: none of the Windows platforms.
  EXPECT_FALSE(info.IsNTPlatform());
  EXPECT_FALSE(info.IsWin32s());
  EXPECT_FALSE(info.IsWin9x());
}

}  // namespace
