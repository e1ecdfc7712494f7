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
  if (text.starts_with(kWholeName)) return std::filesystem::path(std::string(text.substr(kWholeName.size())));
  return PathFromText(text);
}

}  // namespace kx
