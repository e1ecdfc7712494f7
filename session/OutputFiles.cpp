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

// The absolute, symlink-resolved form of a path, folded for a comparison in
// any letter case (its name whole).
std::string CanonicalText(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) absolute = path;
  fs::path canonical = fs::weakly_canonical(absolute, ec);
  if (ec) canonical = absolute.lexically_normal();
  return kx::FoldCase(canonical.string());
}

fs::path WithoutExtension(const fs::path& path) {
  fs::path p = path;
  return p.replace_extension();
}

}  // namespace

bool IsSameFileName(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec) && !ec) return true;
  return CanonicalText(a) == CanonicalText(b);
}

bool IsSameFileStem(const fs::path& a, const fs::path& b) {
  return CanonicalText(WithoutExtension(a)) == CanonicalText(WithoutExtension(b));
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
  // Names as the system has them: a stem differing only in letters the code
  // page lacks is another set's.
  const std::string fileName = p.filename().string();
  const std::size_t dot = fileName.rfind('.');
  const std::string stem = dot == std::string::npos ? fileName : fileName.substr(0, dot);
  std::vector<std::string> wanted;
  for (const char* const* e = extensions; *e; ++e) wanted.push_back(kx::FoldCase(*e));

  const fs::path folder = p.parent_path();
  for (const fs::path& file : kx::RegularFilesIn(folder)) {
    const std::string name = file.filename().string();
    // The stem exactly: "Survey.dbf" belongs to another set than "survey.shp".
    if (name.size() <= stem.size() + 1 || name.compare(0, stem.size(), stem) != 0 || name[stem.size()] != '.') continue;
    const std::string extension = kx::FoldCase(name.substr(stem.size() + 1));
    for (const std::string& w : wanted) {
      if (extension == w) {
        found.push_back(folder.empty() ? file.filename() : file);
        break;
      }
    }
  }
  return found;
}
