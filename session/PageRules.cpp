#include "session/PageRules.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/Types.h"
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

namespace {

struct FilterEntry {
  int code;
  const char* text;
};

constexpr FilterEntry kEntries[] = {
    {FF_ASCII, "ASCII (*.txt)|*.txt|"},       {FF_DXF, "DXF Files (*.dxf)|*.dxf|"},
    {FF_MIF, "MIF Files (*.mif)|*.mif|"},     {FF_ASHTECK, "THALES (*.rtf)|*.rtf|"},
    {FF_CAD, "CAD (*.cad)|*.cad|"},           {FF_ZEM, "ZEM (*.zem)|*.zem|"},
    {FF_ASSET, "Asset files (*.*)|*.*|"},     {FF_DBF, "DBF Files (*.dbf)|*.dbf|"},
    {FF_SHP, "ESRI Shape (*.shp)|*.shp|"},
};

// The pairs "description|pattern|" of a filter, in order.
std::vector<std::string> Pairs(const CPlainString& filter) {
  std::vector<std::string> pairs;
  std::string_view rest = filter.View();
  while (!rest.empty()) {
    const std::size_t first = rest.find('|');
    if (first == std::string_view::npos || first == 0) break;
    const std::size_t second = rest.find('|', first + 1);
    if (second == std::string_view::npos) break;
    pairs.emplace_back(rest.substr(0, second + 1));
    rest.remove_prefix(second + 1);
  }
  return pairs;
}

}  // namespace

const char* FilterEntryOfCode(int code) {
  for (const FilterEntry& e : kEntries)
    if (e.code == code) return e.text;
  return "";
}

CPlainString BrowseFilter() {
  CPlainString filter;
  for (int code : {FF_ASCII, FF_CAD, FF_ZEM, FF_SHP, FF_DXF}) filter.Append(FilterEntryOfCode(code));
  filter.Append("|");
  return filter;
}

int FilterIndexOfCode(const CPlainString& filter, int code) {
  const std::vector<std::string> pairs = Pairs(filter);
  const std::string_view entry = FilterEntryOfCode(code);
  for (std::size_t i = 0; i < pairs.size(); ++i)
    if (!entry.empty() && pairs[i] == entry) return static_cast<int>(i) + 1;
  return static_cast<int>(pairs.size());
}

int CodeOfFilterIndex(const CPlainString& filter, int index) {
  const std::vector<std::string> pairs = Pairs(filter);
  if (index < 1 || index > static_cast<int>(pairs.size())) return 0;
  for (const FilterEntry& e : kEntries)
    if (pairs[index - 1] == e.text) return e.code;
  return 0;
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
    case FF_ASCII: return "txt";
    case FF_DXF: return "dxf";
    case FF_MIF: return "mif";
    case FF_CAD: return "cad";
    case FF_ZEM: return "zem";
    case FF_SHP: return "shp";
    default: return "";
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
