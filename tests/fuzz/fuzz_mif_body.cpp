// The MIF library's body reader over any bytes: no crash, no hang; every
// object it hands out has a known type, a name that fits the library's
// buffer, finite coordinates and the place of each of its numbers; each
// object writes back, and what it writes reads back as the same kind of
// object with the new coordinates.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "formats/mifextract/MifBody.h"

namespace {

// One object's text, written back, read again.
void CheckWrittenObject(const mifx::MifObject& o, std::vector<double>& pairs, std::string& out) {
  pairs.assign(o.coords.begin(), o.coords.end());
  for (std::size_t i = 0; i < pairs.size(); ++i) pairs[i] += i % 2 == 0 ? 0.5 : -0.25;
  out = "Version 300\nData\n";
  if (!mifx::FormatTemplate(o, pairs.data(), 1.25, out)) std::abort();
  if (out.size() > mifx::kMaxLineLength) return;  // longer numbers may make a line too long to read
  std::FILE* f = fmemopen(out.data(), out.size(), "rb");
  if (!f) return;
  mifx::MifReader again;
  if (!again.Open(f)) std::abort();
  mifx::MifObject back;
  if (again.Next(back) != 0) std::abort();
  if (back.type != o.type || back.coords != pairs || back.angles.size() != o.angles.size() ||
      back.hasRounding != o.hasRounding)
    std::abort();
  if (again.Next(back) != 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.empty()) bytes.push_back('\n');  // fmemopen needs a buffer
  std::FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
  if (!f) return 0;
  mifx::MifReader reader;
  if (!reader.Open(f)) return 0;
  mifx::MifObject o;
  std::string out;
  std::vector<double> pairs;
  int status;
  while ((status = reader.Next(o)) == 0) {
    if (o.type < mifx::MOT_NONE || o.type > mifx::MOT_COLLECTION) std::abort();
    if (o.name.size() > mifx::kMaxNameLength) std::abort();
    if (!std::isfinite(o.x1) || !std::isfinite(o.y1) || !std::isfinite(o.x2) || !std::isfinite(o.y2)) std::abort();
    if (o.coords.size() % 2 != 0 || o.coordSpans.size() != o.coords.size() || o.angleSpans.size() != o.angles.size())
      std::abort();
    for (std::size_t i = 0; i < o.coords.size(); ++i)
      if (!std::isfinite(o.coords[i]) || o.coordSpans[i].end > o.text.size()) std::abort();
    out.clear();
    if (o.type <= mifx::MOT_RECT && !mifx::FormatObject(o.type, o.name, o.x1, o.y1, o.x2, o.y2, out)) std::abort();
    CheckWrittenObject(o, pairs, out);
  }
  if (status != 1 && status != -1) std::abort();
  if (reader.Next(o) != status) std::abort();
  return 0;
}
