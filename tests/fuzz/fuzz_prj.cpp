// Any projection-file text parses, dumps and builds a description without a
// crash, a leak or a hang, also when added to a tree that is already there.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "prj/ParsePrj.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CParsePrj parser;
  parser.ParseText(text);
  parser.BuildDescription();
  (void)parser.GetCsName();
  (void)parser.GetVerticalName();
  const CPlainString dump = parser.DumpText();

  // The dump read back, on top of the first tree and then alone.
  parser.ParseText(dump.View());
  parser.BuildDescription();
  parser.Clear();
  parser.ParseText(dump.View());
  parser.BuildDescription();
  (void)parser.GetDescription().GetTopName();
  return 0;
}
