// The MIF library's body reader over any bytes: no crash, no hang; every
// object it hands out has a known type, a name that fits the library's
// buffer and finite coordinates, and each object it reads writes back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "formats/mifextract/MifBody.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.empty()) bytes.push_back('\n');  // fmemopen needs a buffer
  std::FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
  if (!f) return 0;
  mifx::MifReader reader;
  if (!reader.Open(f)) return 0;
  mifx::MifObject o;
  std::string out;
  int status;
  while ((status = reader.Next(o)) == 0) {
    if (o.type < mifx::MOT_NONE || o.type > mifx::MOT_COLLECTION) std::abort();
    if (o.name.size() > mifx::kMaxNameLength) std::abort();
    if (!std::isfinite(o.x1) || !std::isfinite(o.y1) || !std::isfinite(o.x2) || !std::isfinite(o.y2)) std::abort();
    out.clear();
    if (o.type <= mifx::MOT_RECT && !mifx::FormatObject(o.type, o.name, o.x1, o.y1, o.x2, o.y2, out)) std::abort();
  }
  if (status != 1 && status != -1) std::abort();
  if (reader.Next(o) != status) std::abort();
  return 0;
}
