// Any projection-file text parses, dumps, builds a description, maps to the
// program's ids and writes back without a crash, a leak or a hang, also when
// added to a tree that is already there; the system it names has the
// projection it states.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/MapProjection.h"
#include "prj/PrjFileInfo.h"
#include "prj/WktNames.h"
#include "prj/WktWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  PrjFileInfo info;
  PrjFileInfoInit(&info);
  CParsePrj& parser = info.parser;
  parser.ParseText(text);
  parser.BuildDescription();
  MapPrjToSystem(&info);
  (void)GetPrjCsName(&info);
  // What a file names, its projection states; the projection compares with
  // any side.
  if (info.recognised &&
      CompareProjections(info.projection, ProjectionOfSystem(info.system, info.coordType, info.zoneWidth, info.zone)) ==
          PM_DIFFERENT)
    std::abort();
  if (info.wgs84 && (!info.recognised || info.system != CS_ETRS89)) std::abort();
  if (size >= 1) {
    const int match = CompareProjections(
        info.projection, ProjectionOfSystem(data[0] % 10, data[0] % 5, (data[0] >> 4) & 1, data[0] % 40));
    if (match < PM_UNTOLD || match > PM_DIFFERENT) std::abort();
  }
  (void)parser.GetVerticalName();
  const CPlainString written = WriteWkt(parser.GetDescription());
  const CPlainString dump = parser.DumpText();

  // The dump read back, on top of the first tree and then alone; the
  // written text read back.
  parser.ParseText(dump.View());
  parser.BuildDescription();
  parser.Clear();
  parser.ParseText(dump.View());
  parser.BuildDescription();
  (void)parser.GetDescription().GetTopName();
  parser.Clear();
  parser.ParseText(written.View());
  parser.BuildDescription();
  MapPrjToSystem(&info);

  // The first bytes as ids of a description built and written.
  if (size >= 5) {
    const int flavour = static_cast<int>(data[0] % 6) - 1;
    const int system = static_cast<int>(data[1] % 16) - 1;
    const int type = static_cast<int>(data[2] % 7) - 1;
    const int width = data[3] & 1 ? NO_VALUE : data[3] % 3;
    const int zone = data[4] < 200 ? static_cast<int>(data[4]) - 100 : NO_VALUE;
    parser.BuildFromSystem(flavour, system, type, width, zone, data[4] % 9);
    (void)WriteWkt(parser.GetDescription());
  }
  PrjFileInfoFree(&info);
  return 0;
}
