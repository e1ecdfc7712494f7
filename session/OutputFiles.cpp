#include "session/OutputFiles.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/Vocabulary.h"
#include "platform/Cp1251.h"
#include "platform/FileOps.h"
#include "platform/FilePath.h"

namespace fs = std::filesystem;

namespace {

// The absolute, symlink-resolved form of a path, as program text.
CPlainString CanonicalText(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) absolute = path;
  fs::path canonical = fs::weakly_canonical(absolute, ec);
  if (ec) canonical = absolute.lexically_normal();
  return CPlainString(kx::TextFromPath(canonical));
}

fs::path WithoutExtension(const fs::path& path) {
  fs::path p = path;
  return p.replace_extension();
}

std::string FoldCase(std::string_view cp1251) {
  std::string s(cp1251);
  for (char& c : s) c = static_cast<char>(kx::Cp1251ToLower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

bool IsSameFileName(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec) && !ec) return true;
  return CanonicalText(a).CompareNoCase(CanonicalText(b).c_str()) == 0;
}

bool IsSameFileStem(const fs::path& a, const fs::path& b) {
  return CanonicalText(WithoutExtension(a)).CompareNoCase(CanonicalText(WithoutExtension(b)).c_str()) == 0;
}

fs::path RunLogPath(const fs::path& input, const fs::path& output) {
  auto taken = [&](const fs::path& name) { return IsSameFileName(name, output) || IsSameFileName(name, input); };
  fs::path log = output;
  log.replace_extension("log");
  if (!taken(log)) return log;
  // "<output>.log" is never the output; it is the input at most once more.
  log = output;
  log += ".log";
  if (taken(log)) log += ".log";
  return log;
}

std::vector<fs::path> FindSetMembers(const fs::path& p, const char* const* extensions) {
  std::vector<fs::path> found;
  if (!extensions) return found;
  const std::string fileName = kx::TextFromPath(p.filename());
  const std::size_t dot = fileName.rfind('.');
  const std::string stem = dot == std::string::npos ? fileName : fileName.substr(0, dot);
  std::vector<std::string> wanted;
  for (const char* const* e = extensions; *e; ++e) wanted.push_back(FoldCase(*e));

  const fs::path folder = p.parent_path();
  for (const fs::path& file : kx::RegularFilesIn(folder)) {
    const std::string name = kx::TextFromPath(file.filename());
    // The stem exactly: "Survey.dbf" belongs to another set than "survey.shp".
    if (name.size() <= stem.size() + 1 || name.compare(0, stem.size(), stem) != 0 || name[stem.size()] != '.') continue;
    const std::string extension = FoldCase(name.substr(stem.size() + 1));
    for (const std::string& w : wanted) {
      if (extension == w) {
        found.push_back(folder.empty() ? file.filename() : file);
        break;
      }
    }
  }
  return found;
}
