// File names cross the boundary between the program's CP1251 text and the
// file system (UTF-8 names). '\' separators in program text become '/'.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kx {

std::filesystem::path PathFromText(std::string_view cp1251);
std::string TextFromPath(const std::filesystem::path& path);

}  // namespace kx
