// The composer's preview rules from any lines: splitting with the qualifier,
// the kinds, the row adjustment and the layout guess. No crash, positions
// inside the line, and a guess that has a field per piece of some row.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "session/ComposerRules.h"

// Input: delimiter flags (tab, semicolon, comma, blank, other in bits 0-4),
// the qualifier (0: none), the other delimiter, the column changed (bit 7
// set: none), then lines separated by '\n'.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::string_view in(reinterpret_cast<const char*>(data), size);
  const unsigned flags = static_cast<unsigned char>(in[0]);
  std::string delimiters;
  if (flags & 1) delimiters += '\t';
  if (flags & 2) delimiters += ';';
  if (flags & 4) delimiters += ',';
  if (flags & 8) delimiters += ' ';
  if ((flags & 16) && in[2] != '\n') delimiters += in[2];
  const char qualifier = in[1];
  const unsigned change = static_cast<unsigned char>(in[3]);
  std::string_view text = in.substr(4);

  std::vector<kx::PreviewRow> rows;
  while (rows.size() < 10) {
    const std::size_t nl = text.find('\n');
    const std::string_view line = text.substr(0, nl);
    kx::PreviewRow row = kx::SplitPreviewLine(line, delimiters, qualifier);
    for (const FieldValue& v : row) {
      if (v.start < 0 || v.start > static_cast<long long>(line.size())) std::abort();
      if (v.end >= static_cast<long long>(line.size()) || v.end < v.start - 1) std::abort();
      if (v.text.size() > line.size()) std::abort();
    }
    kx::AdjustRow(row, 0);
    rows.push_back(std::move(row));
    if (nl == std::string_view::npos) break;
    text.remove_prefix(nl + 1);
  }
  const std::vector<FieldDef> fields = kx::GuessLayout(rows, flags & 32, kx::ShortCoordNames(0));
  bool matches = fields.empty();
  for (const kx::PreviewRow& row : rows) matches |= row.size() == fields.size();
  if (!matches) std::abort();
  if (!fields.empty() && fields[0].type == FT_PART_OF_PREVIOUS) std::abort();
  if (!(change & 0x80)) {
    const int column = static_cast<int>(change % 16);
    for (kx::PreviewRow& row : rows) {
      if (static_cast<std::size_t>(column) < row.size()) row[column].type = static_cast<FieldType>(change % 12);
      kx::AdjustRow(row, column);
    }
  }
  kx::CanAcceptLayout(fields, 0);
  return 0;
}
