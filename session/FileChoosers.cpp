#include "session/FileChoosers.h"

#include <filesystem>
#include <system_error>

#include "engine/Vocabulary.h"
#include "platform/FilePath.h"
#include "platform/NumberText.h"
#include "session/FormatInfo.h"

namespace {

bool PairIsEntry(const FilterPair& pair, std::string_view entry) {
  const std::size_t bar = entry.find('|');
  return pair.description.View() == entry.substr(0, bar) && pair.pattern.View() == entry.substr(bar + 1);
}

// The patterns of a pair separated by blanks: "*.txt;*.csv" -> "*.txt *.csv".
std::string BlankSeparatedPatterns(std::string_view pattern) {
  std::string out;
  std::size_t start = 0;
  while (start <= pattern.size()) {
    std::size_t end = pattern.find(';', start);
    if (end == std::string_view::npos) end = pattern.size();
    std::string_view one = pattern.substr(start, end - start);
    while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
    while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
    if (!one.empty()) {
      if (!out.empty()) out += ' ';
      out += one;
    }
    start = end + 1;
  }
  return out;
}

}  // namespace

std::vector<FilterPair> SplitFilterPairs(std::string_view filter) {
  std::vector<FilterPair> pairs;
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start < filter.size()) {
    const std::size_t bar = filter.find('|', start);
    if (bar == std::string_view::npos) {
      parts.push_back(filter.substr(start));
      break;
    }
    // "||" ends the filter.
    if (bar == start) break;
    parts.push_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
    pairs.push_back({CPlainString(parts[i]), CPlainString(parts[i + 1])});
  return pairs;
}

CPlainString NameFilterOfPair(const FilterPair& pair) {
  const std::string patterns = BlankSeparatedPatterns(pair.pattern.View());
  const std::string tail = "(" + patterns + ")";
  std::string_view description = pair.description.View();
  if (description.size() >= tail.size() && description.substr(description.size() - tail.size()) == tail)
    return pair.description;
  while (!description.empty() && description.back() == ' ') description.remove_suffix(1);
  std::string text(description);
  if (!text.empty()) text += ' ';
  text += tail;
  return CPlainString(std::string_view(text));
}

std::vector<CPlainString> NameFiltersOfFilter(std::string_view filter) {
  std::vector<CPlainString> names;
  for (const FilterPair& pair : SplitFilterPairs(filter)) names.push_back(NameFilterOfPair(pair));
  return names;
}

int FilterIndexOfNameFilter(std::string_view filter, std::string_view nameFilter) {
  const std::vector<CPlainString> names = NameFiltersOfFilter(filter);
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i].View() == nameFilter) return static_cast<int>(i) + 1;
  return 0;
}

const char* FilterEntryOfCode(int code) { return FormatOfCode(code).filterEntry; }

int FilterIndexOfCode(std::string_view filter, int code) {
  const std::vector<FilterPair> pairs = SplitFilterPairs(filter);
  const std::string_view entry = FilterEntryOfCode(code);
  if (!entry.empty())
    for (std::size_t i = 0; i < pairs.size(); ++i)
      if (PairIsEntry(pairs[i], entry)) return static_cast<int>(i) + 1;
  return static_cast<int>(pairs.size());
}

int FilterCodeOfIndex(std::string_view filter, int index) {
  const std::vector<FilterPair> pairs = SplitFilterPairs(filter);
  if (index < 1 || index > static_cast<int>(pairs.size())) return 0;
  for (int code = 1; code < kFormatCodeCount; ++code)
    if (PairIsEntry(pairs[index - 1], FormatOfCode(code).filterEntry)) return code;
  return 0;
}

std::optional<std::filesystem::path> ResolveChosenFolder(const std::filesystem::path& path) {
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return path;
  // Either separator counts: the name is cut at its last one, whole; '\\'
  // separators become '/' as in every path the program takes from text.
  std::string text = path.string();
  for (char& c : text)
    if (c == '\\') c = '/';
  const std::size_t cut = text.find_last_of('/');
  if (cut == std::string::npos || cut == 0) {
    // "/name": the root folder.
    if (cut == 0) return std::filesystem::path("/");
    return std::nullopt;
  }
  return std::filesystem::path(text.substr(0, cut));
}

CPlainString FormatDxfTextValue(double value) {
  const std::string text = kx::FixedText(value, 14);
  return CPlainString(std::string_view(text));
}

double ReadDxfTextValue(const CPlainString& text, double current) {
  const CPlainString pointText = DecimalCommaToPoint(text);
  double value = 0;
  if (kx::ParseDouble(pointText.View(), &value) == 0) return current;
  return value;
}
