#include "session/SystemInfo.h"

#include <cstdio>
#include <cstring>

#include "platform/Cp1251.h"

namespace {

constexpr unsigned kSuiteEnterprise = 0x2;
constexpr unsigned kSuiteDatacenter = 0x80;
constexpr unsigned kSuitePersonal = 0x200;
constexpr unsigned kSuiteBlade = 0x400;
constexpr unsigned kSuiteHomeServer = 0x8000;
constexpr int kWorkstation = 1;
constexpr int kPlatformWin32s = 0;
constexpr int kPlatformWin9x = 1;
constexpr int kPlatformNt = 2;

// The kind of an NT system by major and minor version; left as it is when
// none fits.
void NtKindByVersion(const kx::OsQuery& query, int& kind) {
  const kx::OsVersionRecord& v = query.version;
  const bool workstation = v.productType == kWorkstation;
  if (v.major == 3) {
    kind = OS_NT351;
  } else if (v.major == 4) {
    if (v.productType == kWorkstation)
      kind = OS_NT4_WORKSTATION;
    else if (v.productType == 3)
      kind = OS_NT4_SERVER;
  } else if (v.major == 5) {
    if (v.minor == 0) {
      kind = OS_WIN2000;
    } else if (v.minor == 1) {
      kind = OS_WINXP;
    } else if (v.minor == 2) {
      if (workstation && query.processorArchitecture == 9)
        kind = OS_WINXP_X64;
      else if (v.suiteMask == kSuiteHomeServer)
        kind = OS_HOME_SERVER;
      else
        kind = query.serverR2Metric != 0 ? OS_SERVER2003_R2 : OS_SERVER2003;
    }
  } else if (v.major == 6) {
    if (v.minor == 0)
      kind = workstation ? OS_VISTA : OS_SERVER2008;
    else if (v.minor == 1)
      kind = workstation ? OS_WIN7 : OS_SERVER2008_R2;
  }
}

// The kind by platform, major and minor version; left as it is when none
// fits.
void KindByVersion(const kx::OsQuery& query, int& kind) {
  const kx::OsVersionRecord& v = query.version;
  const char sp0 = v.servicePack.empty() ? '\0' : v.servicePack[0];
  if (v.platformId == kPlatformWin32s) {
    kind = OS_WIN32S;
  } else if (v.platformId == kPlatformWin9x && v.major == 4) {
    if (v.minor == 0)
      kind = (sp0 == 'B' || sp0 == 'C') ? OS_WIN95_OSR2 : OS_WIN95;
    else if (v.minor == 10)
      kind = sp0 == 'A' ? OS_WIN98_SE : OS_WIN98;
    else if (v.minor == 90)
      kind = OS_WINME;
  } else if (v.platformId == kPlatformNt) {
    NtKindByVersion(query, kind);
  }
}

}  // namespace

SystemInfo::SystemInfo(const kx::OsQuery& query) : query_(query) { Classify(); }

SystemInfo::SystemInfo(kx::Platform& platform) : query_(platform.QuerySystem()) { Classify(); }

bool SystemInfo::Is64BitProcessor() const {
  const int a = query_.processorArchitecture;
  return a == 6 || a == 7 || a == 9;
}

void SystemInfo::GetServicePackText(char* buffer, std::size_t size) const {
  if (!buffer || size == 0) return;
  const std::size_t n = servicePack_.size() < size - 1 ? servicePack_.size() : size - 1;
  std::memcpy(buffer, servicePack_.data(), n);
  buffer[n] = '\0';
}

void SystemInfo::Classify() {
  if (!query_.extendedVersion && !query_.plainVersion) return;
  const kx::OsVersionRecord& v = query_.version;

  if (query_.extendedVersion || v.platformId != kPlatformNt) {
    KindByVersion(query_, kind_);
    if (query_.extendedVersion) ClassifyEdition();
  } else {
    ClassifyFromRegistry();
  }

  // Service pack and build.
  char text[160];
  bool sp6a = false;
  if (v.platformId == kPlatformNt && v.major == 4 && query_.hotfixQ246009) {
    const std::string_view sp = v.servicePack;
    sp6a = kx::EqualsNoCaseAscii(sp, "Service Pack 6");
  }
  if (sp6a)
    std::snprintf(text, sizeof text, "Service Pack 6a (Build %d)\n", v.build);
  else
    std::snprintf(text, sizeof text, "%.127s (Build %d)\n", v.servicePack.c_str(), v.build);
  servicePack_ = text;
}

// An NT system without the extended record: the product type kept in the
// registry decides.
void SystemInfo::ClassifyFromRegistry() {
  const kx::OsVersionRecord& v = query_.version;
  const std::string& type = query_.productTypeValue;
  if (kx::EqualsNoCaseAscii(type, "WINNT")) {
    if (v.major <= 4) {
      kind_ = OS_NT4_WORKSTATION;
      edition_ = 1;
    }
  } else if (kx::EqualsNoCaseAscii(type, "LANMANNT")) {
    if (v.major == 5 && v.minor == 2) {
      kind_ = OS_SERVER2003;
    } else if (v.major == 5 && v.minor == 0) {
      kind_ = OS_WIN2000;
      edition_ = 2;
    } else if (v.major <= 4) {
      kind_ = OS_NT4_WORKSTATION;
      edition_ = 2;
    }
  } else if (kx::EqualsNoCaseAscii(type, "SERVERNT")) {
    if (v.major == 5 && v.minor == 2) {
      kind_ = OS_SERVER2003;
      edition_ = 14;
    } else if (v.major == 5 && v.minor == 0) {
      kind_ = OS_WIN2000;
      edition_ = 3;
    } else if (v.major <= 4) {
      kind_ = OS_NT4_WORKSTATION;
      edition_ = 14;
    }
  }
}

void SystemInfo::ClassifyEdition() {
  const kx::OsVersionRecord& v = query_.version;
  const bool workstation = v.productType == kWorkstation;
  const unsigned suite = v.suiteMask;
  if (v.major == 4) {
    if (workstation)
      edition_ = 1;
    else
      edition_ = (suite & kSuiteEnterprise) ? 14 : 11;
  } else if (v.major == 5) {
    if (workstation) {
      edition_ = (suite & kSuitePersonal) ? 4 : 52;
    } else if (v.minor == 0) {
      if (suite & kSuiteDatacenter)
        edition_ = 12;
      else if (suite & kSuiteEnterprise)
        edition_ = 3;
      else
        edition_ = 2;
    } else {
      if (suite & kSuiteDatacenter)
        edition_ = 12;
      else if (suite & kSuiteEnterprise)
        edition_ = 14;
      else if (suite & kSuiteBlade)
        edition_ = 21;
      else
        edition_ = 11;
    }
  } else if (v.major == 6) {
    const int t = query_.productInfoType;
    if (t == 0)
      edition_ = 0;
    else if ((t >= 1 && t <= 57) || (t >= 59 && t <= 62))
      edition_ = t + 4;
    else if (t == 63)
      edition_ = 62;
    else if (t >= 64 && t <= 71)
      edition_ = t + 3;
    // 58 and the types after 71 leave the edition as it is.
  }
}
