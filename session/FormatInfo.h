// What the program knows about each file format, in one table: its code, its
// file-dialog entry, the extensions of its inputs, the extension
// its outputs get, the files of its set written beside an output, and a check
// of a file's first bytes. The choosers, the page rules, the batch command,
// output naming and the drivers read it.
#pragma once

#include <filesystem>
#include <string_view>

namespace kx {
enum class TextId : int;  // platform/Texts.h
}

// Members of the output sets of shapefiles (.shp .shx .dbf .prj .cpg .qix
// .sbn .sbx .shp.xml) and of MIF files (.mid).
extern const char* const kShapefileSet[];
extern const char* const kMifSet[];

struct FormatInfo {
  int code = 0;                      // FileFormatCode; its keyword is FileFormatName's
  const char* filterEntry = "";      // the file dialogs' "description|pattern"
  const char* const* extensions{};   // of its inputs, without dots, null-ended; null: any
  const char* outputExtension = "";  // given by the save dialog ("" keeps the chosen path's)
  const char* batchExtension = "";   // given by the batch command ("" keeps the input's)
  int outputCode = -1;               // the outputs' code; -1 keeps the page's current one
  // Files written under the output's stem besides the output, null-ended,
  // without dots; null: the output alone. A complete run replaces them with
  // the output.
  const char* const* companions{};
  bool writesPrj = false;  // a made output gets "<stem>.prj"
  // True when the file's first bytes can start a file of this format.
  bool (*isOfThisKind)(std::string_view head) = nullptr;
  kx::TextId notOfThisKind{};  // "The file is not a ..." with the path
};

// Codes 0 to kFormatCodeCount - 1 have facts of their own.
inline constexpr int kFormatCodeCount = 10;
// The facts of a code; code 0 ("UNKNOWN") for any code the table lacks.
const FormatInfo& FormatOfCode(int code);

// The output a row of the input code writes for the name given to it: the
// main file of a file set (a shapefile's, a MIF file's) carries the set's
// extension, in lower or upper case as given, otherwise in lower case
// ("out.txt" and "out" give "out.shp"); the other formats write the name as
// given.
std::filesystem::path WrittenOutputPath(int inputCode, const std::filesystem::path& given);

// How many bytes of a file IsOfKind reads.
inline constexpr std::size_t kFormatHeadBytes = 65536;
// True when the file's first bytes are of the format's kind (also when the
// format has no check). A file that cannot be read is left to the run.
bool IsOfKind(const FormatInfo& format, const std::filesystem::path& file);

// The checks, one per kind of content.
bool LooksLikeText(std::string_view head);
bool LooksLikeDxf(std::string_view head);
bool LooksLikeMif(std::string_view head);
bool LooksLikeRtf(std::string_view head);
bool LooksLikeCad(std::string_view head);
bool LooksLikeShapefile(std::string_view head);
