// The parameter-file reader takes any text without crashing and leaves the
// tables consistent: every selected route exists and every method is known.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "engine/RouteTable.h"

namespace {

// The built-in tables, built once: rebuilding them took two thirds of each input's time.
struct BuiltIn {
  RouteEntry routes[kRouteTableSize];
  TransitionSetting settings[kTransitionCount];
  BuiltIn() {
    ResetRouteTables();
    std::copy(std::begin(RouteTable), std::end(RouteTable), routes);
    std::copy(std::begin(TransitionSettings), std::end(TransitionSettings), settings);
  }
  void Restore() const {
    std::copy(std::begin(routes), std::end(routes), RouteTable);
    std::copy(std::begin(settings), std::end(settings), TransitionSettings);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const BuiltIn builtIn;
  builtIn.Restore();
  ApplySysParamText(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const RouteEntry& e : RouteTable) {
    if (e.variantCount == 0) continue;
    if (e.selected < 0 || static_cast<std::uint64_t>(e.selected) >= e.variantCount) std::abort();
  }
  for (int id = 1; id <= kTransitionCount; ++id)
    if (!IsKnownTransitionMethod(id, TransitionSettings[id - 1].method)) std::abort();
  return 0;
}
