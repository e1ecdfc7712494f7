#include "session/ShellHelpers.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <string>

#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "platform/Platform.h"
#include "session/SystemInfo.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Index of the last separator; -1 when there is none.
int LastSeparator(std::string_view path) {
  for (std::size_t i = path.size(); i-- > 0;)
    if (IsSeparator(path[i])) return static_cast<int>(i);
  return -1;
}

// Makes one level; true when it is a folder afterwards.
bool MakeLevel(const std::string& level) {
  if (::mkdir(level.c_str(), 0777) == 0) return true;
  if (errno != EEXIST) return false;
  struct stat st {};
  return ::stat(level.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

int CreateFolderLevels(const CPlainString& path) {
  if (path.IsEmpty()) return FL_EXISTS;
  const std::string full = kx::PathFromText(path.View()).string();
  if (full.find_first_not_of('/') == std::string::npos) return FL_BARE_DRIVE;

  int result = FL_EXISTS;
  std::size_t at = 0;
  while (at < full.size()) {
    std::size_t slash = full.find('/', at);
    const std::size_t end = slash == std::string::npos ? full.size() : slash;
    // An empty piece is the root or a doubled separator: nothing to make.
    if (end > at && !MakeLevel(full.substr(0, end))) result = FL_CANNOT_CREATE;
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  return result;
}

bool FileExists(const CPlainString& path) {
  if (path.IsEmpty()) return false;
  struct stat st {};
  return ::stat(kx::PathFromText(path.View()).c_str(), &st) == 0;
}

CPlainString EnsureExtension(const CPlainString& path, const CPlainString& extension) {
  std::string ext(extension.View());
  if (ext.empty()) return path;
  if (ext[0] != '.') ext.insert(ext.begin(), '.');

  const std::string_view text = path.View();
  const int sep = LastSeparator(text);
  const std::size_t nameStart = static_cast<std::size_t>(sep + 1);
  const std::size_t dot = text.rfind('.');
  // A leading dot belongs to the name (".profile" has no extension).
  const bool hasExtension = dot != std::string_view::npos && dot > nameStart;

  if (hasExtension) {
    const std::string_view current = text.substr(dot);
    if (current.size() == ext.size()) {
      bool same = true;
      for (std::size_t i = 0; i < ext.size() && same; ++i)
        same = kx::Cp1251ToLower(static_cast<unsigned char>(current[i])) ==
               kx::Cp1251ToLower(static_cast<unsigned char>(ext[i]));
      if (same) return path;
    }
    return CPlainString(std::string(text.substr(0, dot)) + ext);
  }
  return CPlainString(std::string(text) + ext);
}

std::filesystem::path FolderOfPath(const std::filesystem::path& path) {
  // Not parent_path, which gives "/" for "/pts".
  const std::string& text = path.native();
  const std::size_t sep = text.rfind('/');
  if (sep == std::string::npos) return {};
  return text.substr(0, sep);
}

CPlainString FileNameOfPath(const CPlainString& path) {
  const int sep = LastSeparator(path.View());
  if (sep < 0) return path;
  return path.Mid(sep + 1);
}

CPlainString AssociatedProgram(kx::Platform& platform, const CPlainString& extension) {
  std::string ext(extension.View());
  if (ext.empty() || ext[0] != '.') ext.insert(ext.begin(), '.');
  const std::filesystem::path program = platform.AssociatedProgram(kx::Cp1251ToUtf8(ext));
  if (program.empty()) return CPlainString("");
  return CPlainString(std::string_view(kx::TextFromPath(program)));
}

CPlainString EnvFolder(kx::Platform& platform, const char* name) {
  const std::optional<std::string> value = platform.Environment(name ? name : "");
  if (!value || value->empty()) return CPlainString("");
  std::string text = kx::Utf8ToCp1251(*value);
  if (!text.empty() && IsSeparator(text.back())) text.pop_back();
  return CPlainString(std::string_view(text));
}

void ChooseTextViewer(kx::Platform& platform, int* osKind, CPlainString* program) {
  const SystemInfo info(platform);
  const int kind = info.GetOSKind();
  if (osKind) *osKind = kind;
  if (!program) return;
  // The system's notepad belongs to a Windows system; elsewhere the program
  // that opens text files is the viewer.
  const CPlainString systemRoot = EnvFolder(platform, "SystemRoot");
  if (kind < OS_WIN7 && !systemRoot.IsEmpty()) {
    CPlainString viewer = systemRoot;
    viewer.Append("/System32/notepad.exe");
    *program = viewer;
  } else {
    *program = AssociatedProgram(platform, CPlainString(".txt"));
  }
}
