#include "session/WorkFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/FilePath.h"
#include "platform/Platform.h"
#include "session/ShellHelpers.h"

namespace {

CPlainString Text(const std::filesystem::path& path) { return CPlainString(std::string_view(kx::TextFromPath(path))); }

// A user name fit for a folder name; the id when it is not.
std::string FolderNameOfUser(kx::Platform& platform) {
  std::string name = platform.UserName();
  bool fit = !name.empty() && name != "." && name != "..";
  for (char c : name)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) fit = false;
  return fit ? name : std::to_string(platform.UserId());
}

}  // namespace

CPlainString FullPathOf(kx::Platform& platform, const CPlainString& path) {
  if (path.IsEmpty()) return path;
  const std::filesystem::path full = platform.FullPathOf(kx::PathFromText(path.View()));
  if (full.empty()) return path;
  return Text(full);
}

int IsDirectory(kx::Platform& platform, const CPlainString& path) {
  if (path.IsEmpty()) return 0;
  return platform.IsDirectory(kx::PathFromText(path.View()));
}

CPlainString GetTempFolder(kx::Platform& platform) {
  CPlainString folder = Text(platform.TempFolder());
  while (folder.GetLength() > 1 && (folder.View().back() == '/' || folder.View().back() == '\\'))
    folder = folder.Left(folder.GetLength() - 1);
  return FullPathOf(platform, folder);
}

CPlainString PrivateTempFolder(kx::Platform& platform) {
  const CPlainString temp = GetTempFolder(platform);
  if (temp.IsEmpty()) return CPlainString("");
  CPlainString folder = temp;
  if (folder.View().back() != '/') folder.AppendChar('/');
  folder.Append(CPlainString(std::string_view(kx::Utf8ToCp1251("kartovex-" + FolderNameOfUser(platform)))));

  const std::filesystem::path path = kx::PathFromText(folder.View());
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return CPlainString("");
  // Whoever made it, it is used only as the user's own private folder.
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return CPlainString("");
  struct stat st {};
  bool ours = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == platform.UserId();
  if (ours && (st.st_mode & 07777) != 0700) ours = ::fchmod(fd, 0700) == 0;
  ::close(fd);
  return ours ? folder : CPlainString("");
}

int GetKnownFolder(kx::Platform& platform, int kind, CPlainString* folder) {
  if (kind != kx::KF_USER_DATA && kind != kx::KF_PROGRAM_DATA && kind != kx::KF_DOCUMENTS) {
    if (folder) *folder = CPlainString("");
    return KF_UNKNOWN_KIND;
  }
  CPlainString found = Text(platform.KnownFolder(kind));
  if (found.IsEmpty() && kind == kx::KF_DOCUMENTS) found = PrivateTempFolder(platform);
  if (!found.IsEmpty() && found.View().back() != '/' && found.View().back() != '\\') found.AppendChar('/');
  if (folder) *folder = found;
  return KF_DONE;
}

CPlainString WorkFolderCandidate(const CPlainString& base) {
  CPlainString candidate = base;
  candidate.Append("Ostrel/Kartovex");
  return candidate;
}

std::filesystem::path FindWorkFolder(kx::Platform& platform) {
  CPlainString base;
  GetKnownFolder(platform, kx::KF_DOCUMENTS, &base);
  if (base.IsEmpty()) return {};
  const CPlainString candidate = WorkFolderCandidate(base);
  if (IsDirectory(platform, candidate) == 1 || CreateFolderLevels(candidate) == FL_EXISTS)
    return kx::PathFromText(candidate.View());
  return {};
}
