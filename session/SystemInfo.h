// The kind and edition of a Windows system, classified from what the
// platform's version query gives. On a system without such a query every
// value stays unknown (0, "").
#pragma once

#include <string>

#include "platform/Platform.h"

// OS kinds; every version after Windows 7 and Server 2008 R2 is unknown.
enum OsKind : int {
  OS_UNKNOWN = 0,
  OS_WIN32S = 1,
  OS_WIN95 = 2,
  OS_WIN95_OSR2 = 3,
  OS_WIN98 = 4,
  OS_WIN98_SE = 5,
  OS_WINME = 6,
  OS_NT351 = 7,
  OS_NT4_WORKSTATION = 8,
  OS_NT4_SERVER = 9,
  OS_WIN2000 = 10,
  OS_WINXP = 11,
  OS_WINXP_X64 = 12,
  OS_HOME_SERVER = 13,
  OS_SERVER2003 = 14,
  OS_SERVER2003_R2 = 15,
  OS_VISTA = 16,
  OS_SERVER2008 = 17,
  OS_SERVER2008_R2 = 18,
  OS_WIN7 = 19,
};

class SystemInfo {
 public:
  // Classifies the answers of one query.
  explicit SystemInfo(const kx::OsQuery& query);
  // Runs the platform's query.
  explicit SystemInfo(kx::Platform& platform);
  virtual ~SystemInfo() = default;

  int GetOSKind() const { return kind_; }
  int GetEdition() const { return edition_; }
  int GetBuildNumber() const { return query_.version.build; }
  int GetMinorVersion() const { return query_.version.minor; }
  // "<service pack> (Build <n>)\n"; "" when no version query succeeded.
  const std::string& GetServicePackText() const { return servicePack_; }
  // Copies the service-pack text (with its terminating zero) into a buffer
  // of `size` bytes, cut to fit; nothing for a null buffer.
  void GetServicePackText(char* buffer, std::size_t size) const;

  bool Is64BitProcessor() const;
  bool Is32BitProcessor() const { return !Is64BitProcessor(); }
  bool IsNTPlatform() const { return query_.version.platformId == 2; }
  bool IsWin32s() const { return query_.version.platformId == 0; }
  bool IsWin9x() const { return query_.version.platformId == 1; }

 private:
  void Classify();
  void ClassifyFromRegistry();
  void ClassifyEdition();

  kx::OsQuery query_;
  int kind_ = OS_UNKNOWN;
  int edition_ = 0;
  std::string servicePack_;
};
