// Any text as a MIF "CoordSys" clause: no crash, no hang; a clause it knows
// names a system the program has, with the type and zone it takes and the
// projection it states. The same text as a "Transform" clause.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/MapProjection.h"
#include "engine/Types.h"
#include "formats/MifLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const MifSystem mif = IdentifyMifCoordSys(text);
  if (mif.kind == MIF_SYSTEM_KNOWN) {
    if (mif.system < CS_1930 || mif.system > CS_BGS2005 || !(mif.alike & (1u << mif.system))) std::abort();
    if (mif.type != CT_XY && mif.type != CT_BL && mif.type != CT_UTM && mif.type != CT_CAD) std::abort();
    if ((mif.type == CT_XY || mif.type == CT_UTM) && mif.zone == NO_VALUE) std::abort();
    // The projection it states is its system's.
    if (CompareProjections(mif.projection, ProjectionOfSystem(mif.system, mif.type, mif.zoneWidth, mif.zone)) !=
        PM_SAME)
      std::abort();
  } else if (mif.kind != MIF_SYSTEM_NONE && mif.kind != MIF_SYSTEM_UNKNOWN) {
    std::abort();
  }
  if (mif.wgs84 && mif.kind != MIF_SYSTEM_KNOWN) std::abort();
  // The same text as a header's Transform clause: units that can be undone.
  MifTransform units;
  if (ParseMifTransform(text, &units) &&
      (units.xMultiplier == 0 || units.yMultiplier == 0 || !std::isfinite(units.xMultiplier) ||
       !std::isfinite(units.yMultiplier) || !std::isfinite(units.xDisplacement) || !std::isfinite(units.yDisplacement)))
    std::abort();
  return 0;
}
