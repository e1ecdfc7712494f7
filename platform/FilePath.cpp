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

}  // namespace kx
