#include "session/FileChoosers.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "engine/Vocabulary.h"
#include "platform/FilePath.h"
#include "platform/NumberText.h"
#include "platform/Texts.h"
#include "session/DialogService.h"
#include "session/FileDriver.h"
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

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

void AddName(std::vector<std::string>& names, std::string_view name) {
  if (name.empty() || std::find(names.begin(), names.end(), name) != names.end()) return;
  names.emplace_back(name);
}

// The blank-separated words of text outside quotes.
void AddWords(std::vector<std::string>& names, std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    std::size_t end = i;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    AddName(names, text.substr(i, end - i));
    i = end;
  }
}

bool IsFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::string WithoutTrailingSeparators(std::string text) {
  while (text.size() > 1 && (text.back() == '/' || text.back() == '\\')) text.pop_back();
  return text;
}

}  // namespace

std::vector<std::string> SplitTypedFileNames(std::string_view typed) {
  std::vector<std::string> names;
  if (typed.find('"') == std::string_view::npos) {
    AddName(names, TrimBlanks(typed));
    return names;
  }
  std::size_t i = 0;
  while (i < typed.size()) {
    const std::size_t open = typed.find('"', i);
    AddWords(names, typed.substr(i, open == std::string_view::npos ? std::string_view::npos : open - i));
    if (open == std::string_view::npos) break;
    const std::size_t close = typed.find('"', open + 1);
    if (close == std::string_view::npos) {
      AddName(names, typed.substr(open + 1));
      break;
    }
    AddName(names, typed.substr(open + 1, close - open - 1));
    i = close + 1;
  }
  return names;
}

TypedFiles ResolveTypedFiles(std::string_view typed, const std::filesystem::path& folder,
                             std::string_view defaultSuffix) {
  TypedFiles result;
  const std::vector<std::string> names = SplitTypedFileNames(typed);
  for (const std::string& name : names) {
    std::filesystem::path path(name);
    if (path.is_relative()) path = folder / path;
    std::error_code ec;
    if (names.size() == 1 && std::filesystem::is_directory(path, ec)) {
      result.folder = path;
      break;
    }
    if (!IsFile(path) && !defaultSuffix.empty() && !path.has_extension()) {
      std::filesystem::path suffixed = path;
      suffixed += "." + std::string(defaultSuffix);
      if (IsFile(suffixed)) path = suffixed;
    }
    (IsFile(path) ? result.files : result.missing).push_back(path);
  }
  return result;
}

std::string MissingFilesText(const std::vector<std::filesystem::path>& missing, int english) {
  std::string names;
  for (const std::filesystem::path& path : missing) {
    if (!names.empty()) names += ", ";
    names += path.string();
  }
  return TextNamingFiles(kx::TextId::DlgFilesNotFound, english, names.c_str());
}

std::optional<ResolvedFolder> ResolveChosenFolder(const std::filesystem::path& path) {
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return ResolvedFolder{path, true};
  // Either separator counts: the name is cut at its last one, whole; '\\'
  // separators become '/' as in every path the program takes from text.
  std::string text = path.string();
  for (char& c : text)
    if (c == '\\') c = '/';
  const std::size_t cut = text.find_last_of('/');
  if (cut == std::string::npos) return std::nullopt;
  // An existing file gives its folder ("/name": the root folder).
  if (std::filesystem::exists(path, ec))
    return ResolvedFolder{std::filesystem::path(cut == 0 ? "/" : text.substr(0, cut)), true};
  // Anything else is a folder to make, never the folder above it.
  text = WithoutTrailingSeparators(std::move(text));
  if (std::filesystem::is_directory(text, ec)) return ResolvedFolder{std::filesystem::path(text), true};
  return ResolvedFolder{std::filesystem::path(text), false};
}

FolderChoice ChooseFolderOfPath(const std::filesystem::path& path, DialogService* dialogs, int english) {
  FolderChoice choice;
  const std::optional<ResolvedFolder> resolved = ResolveChosenFolder(path);
  if (!resolved) return choice;
  // A typed name is quoted in part when long.
  const std::string name = kx::QuotedInputUtf8(resolved->folder.string(), english);
  if (resolved->exists) {
    choice.folder = resolved->folder;
    return choice;
  }
  const std::string question = TextNamingFiles(kx::TextId::DlgCreateFolder, english, name.c_str());
  if (!dialogs || !dialogs->AskYesNoUtf8(question, CPlainString(kx::Text(kx::TextId::DlgSelectDirectory, english)))) {
    choice.refusal = TextNamingFiles(kx::TextId::DlgFolderNotFound, english, name.c_str());
    return choice;
  }
  std::error_code ec;
  std::filesystem::create_directories(resolved->folder, ec);
  if (!ec && std::filesystem::is_directory(resolved->folder, ec)) {
    choice.folder = resolved->folder;
    return choice;
  }
  const int error = ec.value();
  const std::string why = error == EACCES || error == EROFS || error == EPERM
                              ? kx::Cp1251ToUtf8(kx::Text(kx::TextId::ReasonFolderNotWritable, english))
                              : ec.message();
  choice.refusal = TextNamingFiles(kx::TextId::DlgFolderNotCreated, english, name.c_str(), why.c_str());
  return choice;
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
