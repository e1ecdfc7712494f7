#include "session/PageRules.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/Types.h"
#include "platform/Cp1251.h"
#include "platform/Texts.h"
#include "session/FileChoosers.h"
#include "session/FormatInfo.h"
#include "session/ShellHelpers.h"

bool FileFormatButtonEnabled(int inputFormat, int rowCount) {
  return (inputFormat == FF_ASCII || inputFormat == FF_SHP) && rowCount > 0;
}

bool TransformButtonEnabled(int rowCount, int settingsChosen) { return rowCount > 0 && settingsChosen != 0; }

bool RowButtonsEnabled(int selectedCount) { return selectedCount > 0; }

bool NomenclatureEnabled(int inputFormat) { return inputFormat == FF_ASCII; }

namespace {

// The folder with one separator after it.
CPlainString InFolder(const CPlainString& folder, const CPlainString& name) {
  CPlainString path = folder;
  if (path.IsEmpty() || path.View().back() != '/') path.AppendChar('/');
  path.Append(name);
  return path;
}

}  // namespace

CPlainString OutputPathOf(const CPlainString& input, const CPlainString& outputFolder, int folderMode,
                          const CPlainString& suffix, const char* extension) {
  const CPlainString name = FileNameOfPath(input);
  const int dot = name.ReverseFind('.');
  // A name's leading dot belongs to its stem.
  CPlainString stem = dot <= 0 ? name : name.Left(dot);
  CPlainString ext = dot <= 0 ? CPlainString("") : name.Mid(dot);
  if (extension && *extension) {
    ext = ".";
    ext.Append(extension);
  }
  // Mode 0 keeps the input's folder part as it is written.
  if (folderMode == 0) return input.Left(input.GetLength() - name.GetLength()) + stem + suffix + ext;
  return InFolder(outputFolder, folderMode == 1 ? stem + suffix + ext : stem + ext);
}

CPlainString BuildRowOutputPath(const CPlainString& input, const CPlainString& outputFolder, int folderMode,
                                const CPlainString& suffix) {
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
