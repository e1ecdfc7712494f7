// File names cross the boundary between the program's CP1251 text and the
// file system (UTF-8 names). '\' separators in program text become '/'.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kx {

std::filesystem::path PathFromText(std::string_view cp1251);
std::string TextFromPath(const std::filesystem::path& path);

// A path in a settings file of program text: the code page's text where it
// holds the name, otherwise its UTF-8 name behind the mark EF BB BF (no path
// begins with it), which PathFromSettingsText reads back whole.
std::string SettingsTextFromPath(const std::filesystem::path& path);
std::filesystem::path PathFromSettingsText(std::string_view text);

}  // namespace kx
