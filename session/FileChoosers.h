// The choosers' logic without widgets: the file dialogs' filter texts
// ("description|pattern|" pairs) as name filters and the rule between a
// filter position and a file format code, the folder a directory dialog
// yields, and the text of the DXF TEXT value.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/PlainString.h"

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

// The folder of a directory dialog's path: an existing folder is itself;
// otherwise the path up to its last separator ('/' or '\'). Nothing (the
// dialog counts as cancelled) for an empty path or one without a folder part.
std::optional<std::filesystem::path> ResolveChosenFolder(const std::filesystem::path& path);

// The DXF TEXT value as its edit shows it: fourteen decimals, a point.
CPlainString FormatDxfTextValue(double value);
// The edit's text read back: a decimal comma counts as a point; a text that
// does not start with a number leaves `current`.
double ReadDxfTextValue(const CPlainString& text, double current);
