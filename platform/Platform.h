// What the program asks of the operating system at start-up and in the shell
// helpers: known folders, the temporary and program folders, full paths,
// folder tests, environment values, the program that opens a kind of file,
// the current user and the system's version. The application installs the
// implementation of the system it runs on; tests install a fake.
//
// Paths are file-system paths (UTF-8 names); callers convert to program text.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kx {

// Known folders by kind.
enum KnownFolderKind : int {
  KF_USER_DATA = 1,  // the user's own application data
  KF_PROGRAM_DATA = 2,
  KF_DOCUMENTS = 4,
};

// The version record of a Windows-like version query.
struct OsVersionRecord {
  int major = 0;
  int minor = 0;
  int build = 0;
  int platformId = -1;  // 0 Win32s, 1 Windows 9x, 2 NT; -1 none
  std::string servicePack;
  int servicePackMajor = 0;
  int servicePackMinor = 0;
  unsigned suiteMask = 0;
  int productType = 0;  // 1 workstation, 2 domain controller, 3 server
};

// Everything the version classifier reads, as one query gives it.
struct OsQuery {
  bool extendedVersion = false;  // the extended version query succeeded
  bool plainVersion = false;     // the plain version query succeeded
  OsVersionRecord version;
  int processorArchitecture = -1;  // 0 x86, 5 ARM, 6 IA-64, 9 x64, 12 ARM64; -1 unknown
  std::string productTypeValue;    // the registry's "ProductType" ("WINNT", "LANMANNT", "SERVERNT")
  int productInfoType = 0;         // the product type of version 6 systems; 0 none
  int serverR2Metric = 0;          // the second-release system metric
  bool hotfixQ246009 = false;      // the NT 4.0 "Service Pack 6a" hot-fix key
};

class Platform {
 public:
  virtual ~Platform() = default;

  // The folder of a kind; empty when the system has none or the kind is
  // not one it knows.
  virtual std::filesystem::path KnownFolder(int kind) = 0;
  // The folder for temporary files.
  virtual std::filesystem::path TempFolder() = 0;
  // The folder of the running program.
  virtual std::filesystem::path ProgramFolder() = 0;
  // The executable that opens files of the extension (".txt"); empty when
  // none is known.
  virtual std::filesystem::path AssociatedProgram(std::string_view extension) = 0;
  // The system's version; the query of a system that has none fails.
  virtual OsQuery QuerySystem() = 0;

  // The path made absolute and normal.
  virtual std::filesystem::path FullPathOf(const std::filesystem::path& path);
  // 1 a directory; 0 something else or nothing there; -1 the status query
  // failed otherwise.
  virtual int IsDirectory(const std::filesystem::path& path);
  // The value of an environment variable; nothing when it is not set.
  virtual std::optional<std::string> Environment(std::string_view name);
  // The user the program runs as.
  virtual unsigned UserId();
  virtual std::string UserName();
};

}  // namespace kx
