// The choosers' logic without widgets: the file dialogs' filter texts
// ("description|pattern|" pairs) as name filters and the rule between a
// filter position and a file format code, the files a typed list of names
// gives, the folder a directory dialog yields, and the text of the DXF TEXT
// value.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PlainString.h"

class DialogService;

struct FilterPair {
  CPlainString description;  // "ASCII (*.txt)"
  CPlainString pattern;      // "*.txt", several patterns separated by ';'
};

// The pairs of a filter text; every part ends with '|', the text with "||".
// A description without its pattern is dropped.
std::vector<FilterPair> SplitFilterPairs(std::string_view filter);

// A pair as a name filter "description (patterns)", the patterns separated
// by blanks; a description that already ends with them is kept as it is.
CPlainString NameFilterOfPair(const FilterPair& pair);
// The name filters of a filter text in the order of its pairs.
std::vector<CPlainString> NameFiltersOfFilter(std::string_view filter);
// 1-based position of a name filter among those of the filter text; 0 when
// it is none of them.
int FilterIndexOfNameFilter(std::string_view filter, std::string_view nameFilter);

// The filter entry "description|pattern" of a file format code 1 to 9; ""
// for any other code.
const char* FilterEntryOfCode(int code);
// 1-based position of the code's entry among the pairs of the filter; the
// last pair when the entry is absent (0 for a filter without pairs).
int FilterIndexOfCode(std::string_view filter, int code);
// The code whose entry equals the pair at the 1-based position; 0
// ("UNKNOWN") when no entry does or the position is outside the filter.
int FilterCodeOfIndex(std::string_view filter, int index);

// The names typed into an open dialog's name field (UTF-8): each quoted
// name whole, blanks and all, and each blank-separated word outside the
// quotes; text without a quote is one name, its outer blanks trimmed. An
// unclosed quote runs to the end; empty quotes name nothing; a name typed
// twice counts once.
std::vector<std::string> SplitTypedFileNames(std::string_view typed);

// The files of a typed list of names.
struct TypedFiles {
  std::vector<std::filesystem::path> files;    // the existing files, in the typed order
  std::vector<std::filesystem::path> missing;  // the names that are no existing file
  std::filesystem::path folder;                // the one name typed is a folder: the dialog goes there
};
// The typed names resolved against the dialog's folder (a relative name is
// taken in it). A name without an extension that is no file takes
// `defaultSuffix` (without its dot) when that makes it one.
TypedFiles ResolveTypedFiles(std::string_view typed, const std::filesystem::path& folder,
                             std::string_view defaultSuffix = {});
// "These files were not found: ..." naming each one whole (UTF-8).
std::string MissingFilesText(const std::vector<std::filesystem::path>& missing, int english);

// What a directory dialog's path gives: an existing folder is itself; an
// existing file gives its folder; a name that does not exist is a new folder
// of that name (the name whole, without trailing separators). Nothing (the
// dialog counts as cancelled) for an empty path or one without a folder part.
struct ResolvedFolder {
  std::filesystem::path folder;
  bool exists = true;  // false: a folder to create
};
std::optional<ResolvedFolder> ResolveChosenFolder(const std::filesystem::path& path);

// The folder a directory dialog's OK chooses. A folder that does not exist
// is made, with its missing parents, when `dialogs` says Yes to making it.
struct FolderChoice {
  std::filesystem::path folder;  // empty: none chosen, the dialog stays
  std::string refusal;           // why none was chosen, naming the folder (UTF-8); "" for a cancel
};
FolderChoice ChooseFolderOfPath(const std::filesystem::path& path, DialogService* dialogs, int english);

// The DXF TEXT value as its edit shows it: fourteen decimals, a point.
CPlainString FormatDxfTextValue(double value);
// The edit's text read back: a decimal comma counts as a point; a text that
// does not start with a number leaves `current`.
double ReadDxfTextValue(const CPlainString& text, double current);
