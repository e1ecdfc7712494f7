// The GPS report reader over any bytes, line by line as the file reader
// hands them out, followed by the point walk: no crash, no hang; every
// point it collects came from a keyword whose values were all there, and
// knows the report line of its row; the numbers of a point read whole are
// finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formats/AshteckParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  CAshteckParser parser;
  AshteckTokenReader reader(parser);
  for (;;) {
    std::size_t nl = text.find('\n');
    reader.Feed(text.substr(0, nl));
    if (nl == std::string_view::npos) break;
    reader.FileLineEnd();
    text.remove_prefix(nl + 1);
  }
  reader.Finish();
  parser.CollectPoints();
  if (parser.Points.size() * 3 > parser.Tokens.size()) std::abort();
  if (parser.Layout != 0 && parser.Layout != 1) std::abort();
  // Every token knows its line, and every point the line of its row.
  if (parser.TokenLines.size() != parser.Tokens.size()) std::abort();
  for (const CAshteckPoint& p : parser.Points) {
    if (p.Line < 1) std::abort();
    if (p.LatRead && !std::isfinite(p.LatSeconds)) std::abort();
    if (p.LonRead && !std::isfinite(p.LonSeconds)) std::abort();
    if (p.HeightRead && p.HeightFinite && !std::isfinite(p.Height)) std::abort();
    if (p.HeightRead && !p.HeightFinite && std::isfinite(p.Height)) std::abort();
  }
  return 0;
}
