// The transformation page's rules without widgets: which buttons are
// enabled, the output name of a chosen file, the file dialogs' filter
// entries and the extension an output gets.
#pragma once

#include <filesystem>

#include "platform/PlainString.h"

// "File format...": point text or shapefile inputs, and rows to act on.
bool FileFormatButtonEnabled(int inputFormat, int rowCount);
// "Transform": rows, and the options were accepted once.
bool TransformButtonEnabled(int rowCount, int settingsChosen);
// "Output file..." and "Remove...": a selected row.
bool RowButtonsEnabled(int selectedCount);
// "Save nomenclature": point text inputs.
bool NomenclatureEnabled(int inputFormat);

// The output of a chosen input: folder mode 0 puts `suffix` into the input's
// own name; mode 1 the input's file name with `suffix` in the output folder;
// any other mode the input's file name in the output folder. The suffix goes
// before the last '.' of the file name (appended without one); the extension
// stays the input's.
std::filesystem::path BuildRowOutputPath(const std::filesystem::path& input, const std::filesystem::path& outputFolder,
                                         int folderMode, const CPlainString& suffix);

// The one output-name rule of the page and the batch command: folder mode 0
// the input's folder and name with `suffix` before its extension, mode 1 the
// output folder and the same name, any other mode the output folder and the
// input's file name. `extension` (without the dot) replaces the input's;
// null or "" keeps it. A name's leading dot belongs to its stem. The suffix
// is program text.
std::filesystem::path OutputPathOf(const std::filesystem::path& input, const std::filesystem::path& outputFolder,
                                   int folderMode, const CPlainString& suffix, const char* extension);

// The filter of "Browse...": point text, CAD, ZEM, shapefiles and DXF.
CPlainString BrowseFilter();
// The save dialog's filter: the entry of the input code (codes 1 to 7 and 9), or "".
CPlainString OutputFilter(int inputFormat);

// The outputs' code for the inputs' code: point text for point text and GPS
// reports, the input's own code for 2, 3, 5 to 9, `current` otherwise.
int OutputFormatForInput(int inputFormat, int current);
// The extension of an output code without the dot ("" for codes that keep the path).
const char* OutputExtensionOfCode(int code);
// The path with the code's extension: appended when the file name has none,
// replaced when it has another (letter case aside).
CPlainString WithOutputExtension(const CPlainString& path, int outputFormat);
// The same for a file's path, whatever letters its name has.
std::filesystem::path WithOutputExtension(const std::filesystem::path& path, int outputFormat);

// Why a file cannot be written, in the language: "" when a file of that path
// can be created or appended to (a file the probe creates is removed again).
CPlainString WhyFileCannotBeWritten(const std::filesystem::path& file, int english);
