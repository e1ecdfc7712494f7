// Splitting a line by a field format, from any format and any line: no
// crash, no more values than fields, and the coordinate operations agree
// with the split.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "formats/FieldFormat.h"

// Input: flags (tab, semicolon, comma, space, other as bits 0-4), qualifier
// (0: none), field count, one type per field, two other delimiter
// characters, then the line.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  std::string_view in(reinterpret_cast<const char*>(data), size);
  FieldFormat format;
  const unsigned flags = static_cast<unsigned char>(in[0]);
  format.tab = flags & 1;
  format.semicolon = (flags >> 1) & 1;
  format.comma = (flags >> 2) & 1;
  format.space = (flags >> 3) & 1;
  format.other = (flags >> 4) & 1;
  format.textQualifier = in[1] ? CPlainString(in.substr(1, 1)) : CPlainString("");
  const std::size_t fieldCount = static_cast<unsigned char>(in[2]) % 16;
  std::size_t pos = 3;
  for (std::size_t i = 0; i < fieldCount && pos < in.size(); ++i, ++pos)
    AddFieldDef(format, FieldDef{static_cast<FieldType>(static_cast<unsigned char>(in[pos]) % 12), "", 0, 0, 0});
  if (pos + 2 > in.size()) return 0;
  format.otherChars = CPlainString(in.substr(pos, 2));
  const std::string_view line = in.substr(pos + 2);

  FieldValueArray values;
  SplitFieldLine(format, line, values);
  if (values.GetCount() > format.fields.GetCount()) std::abort();
  for (std::uint64_t i = 0; i < values.GetCount(); ++i) {
    const FieldValue* v = values.GetAt(i);
    if (v->text.size() > line.size() || v->ownText.size() > line.size()) std::abort();
    if (v->type == FT_PART_OF_PREVIOUS && !v->text.empty()) std::abort();
  }
  const std::string joined = JoinFieldValues(values);

  // The same line again into the reused array gives the same values.
  InitPtrArray(values);
  SplitFieldLine(format, line, values);
  if (JoinFieldValues(values) != joined) std::abort();

  // Putting back what was read changes nothing.
  std::string x, y, h;
  int got = GetCoordinatePair(values, x, y, h);
  if (got >= 0) PutCoordinatePair(values, x, y, h);
  if (JoinFieldValues(values) != joined) std::abort();
  FreeFieldValues(values);
  return 0;
}
