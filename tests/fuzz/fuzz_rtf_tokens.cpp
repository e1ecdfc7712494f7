// The GPS report reader over any bytes, line by line as the file reader
// hands them out, followed by the row walk: no crash, no hang; every point
// it collects came from at least one keyword of its row and knows the report
// line of its row; an angle read whole has minutes and seconds below 60 and
// finite seconds, a height read whole is finite.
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
  if (parser.Points.size() > parser.Tokens.size()) std::abort();
  if (parser.Layout != 0 && parser.Layout != 1) std::abort();
  // Every token knows its line and table, and every point the line of its row.
  if (parser.TokenLines.size() != parser.Tokens.size()) std::abort();
  if (parser.TokenTables.size() != parser.Tokens.size()) std::abort();
  auto whole = [](int minutes, double seconds) {
    return minutes >= 0 && minutes < 60 && std::isfinite(seconds) && seconds >= 0 && seconds < 60;
  };
  for (const CAshteckPoint& p : parser.Points) {
    if (p.Line < 1) std::abort();
    if (p.LatRead && (p.LatDegrees < 0 || !whole(p.LatMinutes, p.LatSeconds))) std::abort();
    if (p.LonRead && (p.LonDegrees < 0 || !whole(p.LonMinutes, p.LonSeconds))) std::abort();
    if (p.HasHeight && p.HeightRead && p.HeightFinite && !std::isfinite(p.Height)) std::abort();
    if (p.HasHeight && p.HeightRead && !p.HeightFinite && std::isfinite(p.Height)) std::abort();
  }
  return 0;
}
