#include "session/PageRules.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/Types.h"
#include "platform/Cp1251.h"
#include "platform/FilePath.h"
#include "platform/Texts.h"
#include "session/FileChoosers.h"
#include "session/FormatInfo.h"

bool FileFormatButtonEnabled(int inputFormat, int rowCount) {
  return (inputFormat == FF_ASCII || inputFormat == FF_SHP) && rowCount > 0;
}

bool TransformButtonEnabled(int rowCount, int settingsChosen) { return rowCount > 0 && settingsChosen != 0; }

bool RowButtonsEnabled(int selectedCount) { return selectedCount > 0; }

bool NomenclatureEnabled(int inputFormat) { return inputFormat == FF_ASCII; }

namespace {

// The folder with one separator after it.
std::string InFolder(const std::filesystem::path& folder, const std::string& name) {
  std::string path = folder.native();
  if (path.empty() || path.back() != '/') path.push_back('/');
  return path + name;
}

}  // namespace

std::filesystem::path OutputPathOf(const std::filesystem::path& input, const std::filesystem::path& outputFolder,
                                   int folderMode, const CPlainString& suffix, const char* extension) {
  const std::string& text = input.native();
  const std::size_t sep = text.rfind('/');
  const std::size_t nameStart = sep == std::string::npos ? 0 : sep + 1;
  const std::string name = text.substr(nameStart);
  const std::size_t dot = name.rfind('.');
  // A name's leading dot belongs to its stem.
  const bool dotted = dot != std::string::npos && dot > 0;
  const std::string stem = dotted ? name.substr(0, dot) : name;
  std::string ext = dotted ? name.substr(dot) : std::string();
  if (extension && *extension) ext = "." + kx::Cp1251ToUtf8(extension);
  const std::string mark = kx::PathFromText(suffix.View()).native();
  // Mode 0 keeps the input's folder part as it is written.
  if (folderMode == 0) return text.substr(0, nameStart) + stem + mark + ext;
  return InFolder(outputFolder, folderMode == 1 ? stem + mark + ext : stem + ext);
}

std::filesystem::path BuildRowOutputPath(const std::filesystem::path& input, const std::filesystem::path& outputFolder,
                                         int folderMode, const CPlainString& suffix) {
  return OutputPathOf(input, outputFolder, folderMode, suffix, "");
}

CPlainString BrowseFilter() {
  CPlainString filter;
  for (int code : {FF_ASCII, FF_CAD, FF_ZEM, FF_SHP, FF_DXF}) {
    filter.Append(FilterEntryOfCode(code));
    filter.Append("|");
  }
  filter.Append("|");
  return filter;
}

CPlainString OutputFilter(int inputFormat) {
  const bool hasEntry = (inputFormat >= FF_ASCII && inputFormat <= FF_ASSET) || inputFormat == FF_SHP;
  if (!hasEntry) return CPlainString("");
  return CPlainString(FilterEntryOfCode(inputFormat)) + "||";
}

int OutputFormatForInput(int inputFormat, int current) {
  const int code = FormatOfCode(inputFormat).outputCode;
  return code < 0 ? current : code;
}

const char* OutputExtensionOfCode(int code) { return FormatOfCode(code).outputExtension; }

CPlainString WithOutputExtension(const CPlainString& path, int outputFormat) {
  const std::string_view ext = OutputExtensionOfCode(outputFormat);
  if (ext.empty()) return path;
  const int slash = path.ReverseFind('/');
  const int dot = path.ReverseFind('.');
  CPlainString result = dot > slash ? path.Left(dot) : path;
  if (dot > slash && path.Mid(dot + 1).CompareNoCase(std::string(ext).c_str()) == 0) return path;
  result.AppendChar('.');
  result.Append(std::string(ext).c_str());
  return result;
}

std::filesystem::path WithOutputExtension(const std::filesystem::path& path, int outputFormat) {
  // The rule reads bytes: '/', '.' and the ASCII extensions never occur inside
  // a UTF-8 letter.
  const CPlainString named = WithOutputExtension(CPlainString(std::string_view(path.string())), outputFormat);
  return std::filesystem::path(std::string(named.View()));
}

CPlainString WhyFileCannotBeWritten(const std::filesystem::path& file, int english) {
  std::error_code ec;
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  if (!std::filesystem::is_directory(folder, ec))
    return CPlainString(kx::Text(kx::TextId::ReasonFolderMissing, english));
  const bool existed = std::filesystem::exists(file, ec);
  std::FILE* f = std::fopen(file.c_str(), "ab");
  const int error = errno;
  if (f) {
    std::fclose(f);
    if (!existed) std::filesystem::remove(file, ec);
    return CPlainString("");
  }
  if (error == EACCES || error == EROFS || error == EPERM)
    return CPlainString(kx::Text(kx::TextId::ReasonFolderNotWritable, english));
  return CPlainString(kx::Utf8ToCp1251(std::generic_category().message(error)));
}
