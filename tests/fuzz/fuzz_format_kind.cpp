// The checks of a file's first bytes against each format over any bytes: no
// crash, no hang, and a text check that refuses what a drawing, MIF or CAD
// check takes never happens (those formats are text).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "session/FormatInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view head(reinterpret_cast<const char*>(data), size);
  const bool text = LooksLikeText(head);
  const bool mif = LooksLikeMif(head);
  const bool cad = LooksLikeCad(head);
  const bool dxf = LooksLikeDxf(head);
  (void)LooksLikeRtf(head);
  (void)LooksLikeShapefile(head);
  const bool utf8Mark = head.starts_with("\xEF\xBB\xBF");
  const bool binaryDxf =
      head.starts_with("AutoCAD Binary DXF") || (utf8Mark && head.substr(3).starts_with("AutoCAD Binary DXF"));
  if (!utf8Mark && ((mif && !text) || (cad && !text) || (dxf && !binaryDxf && !text))) std::abort();
  if (cad && dxf) std::abort();
  return 0;
}
