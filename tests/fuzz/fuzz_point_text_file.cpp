// Both readings of the point text transformer on any file, the free columns
// with or without names as the source area tells: the run succeeds, every
// input line gives at most one output line, and no temporary file stays.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Types.h"
#include "formats/TextFileTransformer.h"
#include "fuzz/FuzzScratch.h"

namespace {

int Shift(double* x, double* y, double* h, void*) {
  if (*x < 0) return 14;
  *x += 1;
  *y += 2;
  if (*h == 999) *h = -9999;
  return 0;
}

// An area that lines of a northing and an easting fall in, so that lines
// without names are read so.
bool InArea(double x, double y, double, void*) { return x >= 4e6 && x < 5e6 && y > 0 && y < 1e6; }

std::size_t CountLines(const std::filesystem::path& p) {
  std::FILE* f = std::fopen(p.c_str(), "rb");
  if (!f) std::abort();
  std::size_t lines = 0;
  for (int c; (c = std::fgetc(f)) != EOF;)
    if (c == '\n') ++lines;
  std::fclose(f);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const kxfuzz::ScratchFolder folder("pointtext");
  if (size == 0) return 0;
  const unsigned flags = data[0];
  static const auto in = folder / "in.txt";
  static const auto out = folder / "out.txt";
  kxfuzz::WriteWholeFile(in, data + 1, size - 1);
  // LF, CR LF and a lone CR end lines: every such byte at most one line.
  std::size_t inputLines = 1;
  for (std::size_t i = 1; i < size; ++i)
    if (data[i] == '\n' || data[i] == '\r') ++inputLines;

  TextFileTransformer t;
  SetPointCallback(t, Shift, nullptr);
  SetSourceAreaCallback(t, InArea, nullptr);
  t.settings.sourceCoordType = flags & 1 ? CT_BL : CT_XY;
  t.settings.inputAngleFormat = flags & 2 ? AF_DMS_SYMBOLS : AF_DDD;
  t.settings.targetCoordType = (flags >> 2) % 5;
  t.settings.outputAngleFormat = (flags >> 4) % 9;
  t.settings.decimals = flags & 0x80 ? 8 : 3;
  t.settings.mapSheetColumn = flags & 0x40;
  t.settings.fieldFormat.tab = 1;
  t.settings.fieldFormat.comma = flags & 0x20 ? 1 : 0;
  t.settings.fieldFormat.space = flags & 0x10 ? 1 : 0;
  for (FieldType type : {FT_TEXT, FT_PART_OF_PREVIOUS, FT_X, FT_Y, FT_H, FT_X, FT_Y})
    AddFieldDef(t.settings.fieldFormat, FieldDef{type, "", 0, 0, 0});
  SetFieldFormatDefined(t.settings.fieldFormat, 1);

  const CPlainString inText(in.c_str());
  const CPlainString outText(out.c_str());
  if (!TransformColumnFile(t, inText, outText)) {
    // Only a file that is no text is refused, and it is refused by both.
    if (t.result.failure != RunReason::BinaryInput) std::abort();
    if (TransformFormattedFile(t, inText, outText) || t.result.failure != RunReason::BinaryInput) std::abort();
    return 0;
  }
  if (CountLines(out) > inputLines) std::abort();
  if (!TransformFormattedFile(t, inText, outText)) std::abort();
  if (CountLines(out) > inputLines) std::abort();
  std::size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder.path())) {
    (void)e;
    ++files;
  }
  if (files != 2) std::abort();
  return 0;
}
