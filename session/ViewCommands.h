// The view's batch transform without widgets: the output path of a chosen
// file and the run over all chosen files.
#pragma once

#include <filesystem>

class COrbiqViewCore;

// The output of a chosen input for the batch transform. One chosen file: the
// explicit output name, or the input with the suffix text before its
// extension. Several: folder mode 0 the input's folder, 1 the chosen folder,
// each with the name and the suffix text; mode 2 the chosen folder and the
// name. The extension follows the view's output format (".txt", ".dxf",
// ".mif", ".cad", ".zem", ".shp"; other codes keep the input's). Empty in
// modes 1 and 2 without a chosen folder: there is no place for the output.
std::filesystem::path BuildOutputPath(const COrbiqViewCore& view, const std::filesystem::path& input);

// Transforms the inputs of the first FileCount rows with the view's input format
// and swaps. An output that is its input (or a member of its set), or one
// without a place, is refused with a message through the view's prompts and
// nothing of that file is written. The result of the last file; 1 with no
// file. `failed` (when given) counts the files without an output;
// `writeMapSheet` is the rows' "Save nomenclature" flag.
int TransformChosenFiles(COrbiqViewCore& view, int* failed = nullptr, int writeMapSheet = 0);
