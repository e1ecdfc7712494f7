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
#include "session/ShellHelpers.h"

bool FileFormatButtonEnabled(int inputFormat, int rowCount) {
  return (inputFormat == FF_ASCII || inputFormat == FF_SHP) && rowCount > 0;
}

bool TransformButtonEnabled(int rowCount, int settingsChosen) { return rowCount > 0 && settingsChosen != 0; }

bool RowButtonsEnabled(int selectedCount) { return selectedCount > 0; }

bool NomenclatureEnabled(int inputFormat) { return inputFormat == FF_ASCII; }

namespace {

// The suffix before the last '.' of the path's file name.
CPlainString WithSuffix(const CPlainString& path, const CPlainString& suffix) {
  const int slash = path.ReverseFind('/');
  const int dot = path.ReverseFind('.');
  if (dot <= slash) return path + suffix;
  return path.Left(dot) + suffix + path.Mid(dot);
}

}  // namespace

CPlainString BuildRowOutputPath(const CPlainString& input, const CPlainString& outputFolder, int folderMode,
                                const CPlainString& suffix) {
  if (folderMode == 0) return WithSuffix(input, suffix);
  CPlainString folder = outputFolder;
  if (folder.IsEmpty() || folder.View().back() != '/') folder.AppendChar('/');
  const CPlainString candidate = folder + FileNameOfPath(input);
  return folderMode == 1 ? WithSuffix(candidate, suffix) : candidate;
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
  switch (inputFormat) {
    case FF_ASCII:
    case FF_ASHTECK:
      return FF_ASCII;
    case FF_DXF:
    case FF_MIF:
    case FF_CAD:
    case FF_ZEM:
    case FF_ASSET:
    case FF_DBF:
    case FF_SHP:
      return inputFormat;
    default:
      return current;
  }
}

const char* OutputExtensionOfCode(int code) {
  switch (code) {
    case FF_ASCII:
      return "txt";
    case FF_DXF:
      return "dxf";
    case FF_MIF:
      return "mif";
    case FF_CAD:
      return "cad";
    case FF_ZEM:
      return "zem";
    case FF_SHP:
      return "shp";
    default:
      return "";
  }
}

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
