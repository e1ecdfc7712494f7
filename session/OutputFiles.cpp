#include "session/OutputFiles.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/Vocabulary.h"
#include "platform/Cp1251.h"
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

bool IsSameFileName(const CPlainString& a, const CPlainString& b) {
  const fs::path pa = kx::PathFromText(a.View());
  const fs::path pb = kx::PathFromText(b.View());
  std::error_code ec;
  if (fs::equivalent(pa, pb, ec) && !ec) return true;
  return CanonicalText(pa).CompareNoCase(CanonicalText(pb).c_str()) == 0;
}

bool IsSameFileStem(const CPlainString& a, const CPlainString& b) {
  const fs::path pa = WithoutExtension(kx::PathFromText(a.View()));
  const fs::path pb = WithoutExtension(kx::PathFromText(b.View()));
  return CanonicalText(pa).CompareNoCase(CanonicalText(pb).c_str()) == 0;
}

CPlainString RunLogPath(const CPlainString& input, const CPlainString& output) {
  auto taken = [&](const CPlainString& name) { return IsSameFileName(name, output) || IsSameFileName(name, input); };
  CPlainString log = ChangeFileExtension(output, CPlainString("log"));
  if (!taken(log)) return log;
  // "<output>.log" is never the output; it is the input at most once more.
  log = output + ".log";
  if (taken(log)) log = log + ".log";
  return log;
}

std::vector<CPlainString> FindSetMembers(const CPlainString& path, const char* const* extensions) {
  std::vector<CPlainString> found;
  if (!extensions) return found;
  const fs::path p = kx::PathFromText(path.View());
  const std::string fileName = kx::TextFromPath(p.filename());
  const std::size_t dot = fileName.rfind('.');
  const std::string stem = dot == std::string::npos ? fileName : fileName.substr(0, dot);
  std::vector<std::string> wanted;
  for (const char* const* e = extensions; *e; ++e) wanted.push_back(FoldCase(*e));

  const fs::path folder = p.parent_path();
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec);
  if (ec) return found;
  for (const fs::directory_entry& entry : it) {
    std::error_code ec2;
    if (!entry.is_regular_file(ec2)) continue;
    const std::string name = kx::TextFromPath(entry.path().filename());
    // The stem exactly: "Survey.dbf" belongs to another set than "survey.shp".
    if (name.size() <= stem.size() + 1 || name.compare(0, stem.size(), stem) != 0 || name[stem.size()] != '.') continue;
    const std::string extension = FoldCase(name.substr(stem.size() + 1));
    for (const std::string& w : wanted) {
      if (extension == w) {
        found.push_back(CPlainString(kx::TextFromPath(folder.empty() ? entry.path().filename() : entry.path())));
        break;
      }
    }
  }
  return found;
}
