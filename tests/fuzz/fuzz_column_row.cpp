// The free-column row reader on any bytes: no crash, finite values, the name,
// the height's text and the rest are pieces of the row, and the result says
// both coordinates and no broken value; the count of numbers that could be
// coordinates on any line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/ColumnReader.h"

namespace {

bool Inside(std::string_view part, std::string_view whole) {
  if (part.empty()) return true;
  return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned flags = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string_view row = TrimView(text, kRowWhiteSpace);

  ColumnRowOptions options;
  options.dmsReading = flags & 1;
  options.utf8 = flags & 2;
  if (flags & 4) {
    options.hasName = false;
    options.separators = &kClipboardSeparators;
  }
  static ColumnScratch scratch;
  ColumnRow out;
  const bool result = ReadColumnRow(row, options, &out, &scratch);
  if (result != (out.xRead && out.yRead && !out.brokenField)) std::abort();
  if (out.hRead && !out.yRead) std::abort();
  if (out.hNotFinite && (!out.hRead || out.h != 0)) std::abort();
  if (!Inside(out.hText, row)) std::abort();
  if (!std::isfinite(out.x) || !std::isfinite(out.y) || !std::isfinite(out.h)) std::abort();
  if (!Inside(out.name, row) || !Inside(out.rest, row)) std::abort();
  if (out.nameRead != (options.hasName && !row.empty())) std::abort();
  // A value refused for its angle marks is a broken value the row met.
  if (out.brokenMarked && (!out.brokenField || !out.anglesMarked)) std::abort();

  // The numbers that could be coordinates: never more than asked, and more
  // asked never fewer found.
  const int two = CountCoordinateNumbers(text, 2);
  const int all = CountCoordinateNumbers(text, 1 << 30);
  if (two < 0 || two > 2 || all < two || (two < 2 && all != two)) std::abort();
  if (HoldsDegreeMark(text) && text.find('\xB0') == std::string_view::npos) std::abort();

  // The tokenizer always moves on and hands out pieces of the row.
  ColumnTokenizer tokens(row, *options.separators, options.utf8);
  std::string_view token;
  std::size_t count = 0;
  while (tokens.Next(&token)) {
    if (!Inside(token, row) || ++count > row.size() + 1) std::abort();
  }
  // So does the word reading of names (quotes inside a word kept).
  ColumnTokenizer words(row, *options.separators, options.utf8);
  count = 0;
  while (words.NextWord(&token)) {
    if (!Inside(token, row) || ++count > row.size() + 1) std::abort();
  }
  return 0;
}
