// The self-test's case-line reader on any bytes, line after line into one
// record as a run does: no crash, and an accepted line leaves a valid kind,
// system, type, zone width and height system.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Types.h"
#include "session/SelfTest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TestLineRecord record;
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    const CPlainString line(text.substr(from, end - from));
    if (ParseTestLine(line, &record) == 0) {
      if (record.kind != 1 && record.kind != 5 && record.kind != 6) std::abort();
      if (record.system < 0 || record.system > CS_AEC) std::abort();
      if (record.coordType < CT_XY || record.coordType > CT_CAD) std::abort();
      if (record.zoneWidth != ZW_UNKNOWN && record.zoneWidth != ZW_3DEGREE && record.zoneWidth != ZW_6DEGREE)
        std::abort();
      if (record.heightSystem != HS_UNKNOWN && (record.heightSystem < HS_BALTIC || record.heightSystem > HS_EVRF2007))
        std::abort();
    }
    from = end + 1;
  }
  return 0;
}
