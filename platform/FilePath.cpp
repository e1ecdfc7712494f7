#include "platform/FilePath.h"

#include "platform/Cp1251.h"

namespace kx {

std::filesystem::path PathFromText(std::string_view cp1251) {
  std::string utf8 = Cp1251ToUtf8(cp1251);
  for (char& c : utf8)
    if (c == '\\') c = '/';
  return std::filesystem::path(utf8);
}

std::string TextFromPath(const std::filesystem::path& path) { return Utf8ToCp1251(path.string()); }

namespace {
constexpr std::string_view kWholeName = "\xEF\xBB\xBF";
}

std::string SettingsTextFromPath(const std::filesystem::path& path) {
  std::string text = TextFromPath(path);
  if (PathFromText(text) != path) text = std::string(kWholeName) + path.string();
  return text;
}

std::filesystem::path PathFromSettingsText(std::string_view text) {
  if (!text.starts_with(kWholeName)) return PathFromText(text);
  // Blanks at the ends are trimmed as the readers trim a plain name.
  text.remove_prefix(kWholeName.size());
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  return std::filesystem::path(std::string(text));
}

}  // namespace kx
