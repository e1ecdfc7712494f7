// The clipboard transformer on any bytes: a row parses without a crash into
// finite values, and a whole text gives one result line per row (the rows
// counted by the engine's own splitter), or, stopped by rejected rows, leaves
// the text as it was.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Types.h"
#include "formats/ClipboardTransformer.h"
#include "platform/PlainString.h"

namespace {

int Callback(double* x, double* y, double* h, void*) {
  if (*x < 0) return 14;
  *x += 1;
  *y += 1;
  *h += 1;
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned flags = data[0];
  // A NUL inside a row fails that row.
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  ClipboardTransformer t;
  ClipboardTransformerInit(t);
  t.rowsHaveNames = flags & 1;
  if (flags & 2) {
    t.sourceCoordType = CT_BL;
    t.inputAngleFormat = AF_DMS_SYMBOLS;
  }
  if (flags & 4) {
    t.targetCoordType = CT_BL;
    t.outputAngleFormat = static_cast<int>((flags >> 4) & 7);
  }
  t.decimals = static_cast<int>(flags >> 3) % 12;
  SetClipboardPointCallback(t, Callback, nullptr);

  ClipboardRow row;
  const int parsed = ParseClipboardRow(t, CPlainString(text), &row);
  // A row that is not wholly numbers is no point, whatever it read.
  if (parsed && !(row.xRead && row.yRead)) std::abort();
  if (!std::isfinite(row.x) || !std::isfinite(row.y) || !std::isfinite(row.h)) std::abort();

  CPlainString all(text);
  const CPlainString before = all;
  const int result = TransformClipboardRows(t, all);
  if (result == 0) {
    if (all != before) std::abort();
    return 0;
  }
  TokenArray rows;
  SplitIntoList(before, "\n\r", rows);
  std::uint64_t lines = 0;
  const std::string_view out = all.View();
  for (std::size_t at = out.find("\r\n"); at != std::string_view::npos; at = out.find("\r\n", at + 2)) ++lines;
  if (lines != rows.GetCount()) std::abort();
  const RunSummary& s = t.summary;
  if (s.pointsTransformed + s.pointsFailed > static_cast<long long>(rows.GetCount())) std::abort();
  if (s.listedCount > RunSummary::kListed || s.heightsZero > s.heightsNotConverted) std::abort();
  return 0;
}
