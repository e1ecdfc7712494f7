// The parameter-file reader takes any text without crashing and leaves the
// tables consistent: every selected route exists and every method is known.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/RouteTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ResetRouteTables();
  ApplySysParamText(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const RouteEntry& e : RouteTable) {
    if (e.variantCount == 0) continue;
    if (e.selected < 0 || static_cast<std::uint64_t>(e.selected) >= e.variantCount) std::abort();
  }
  for (int id = 1; id <= kTransitionCount; ++id)
    if (!IsKnownTransitionMethod(id, TransitionSettings[id - 1].method)) std::abort();
  return 0;
}
