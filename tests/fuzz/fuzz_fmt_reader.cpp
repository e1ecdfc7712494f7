// Reading a field-format definition file from any bytes: no crash, a bounded
// number of fields, and a format written and read again stays the same,
// except one whose texts hold a line end or whose field names hold a tab
// (the file's lines cannot carry them; FieldFormatFile.WhatAWriteAndAReadKeep
// tests both sides).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "formats/FieldFormat.h"
#include "fuzz/FuzzScratch.h"

namespace {

// The members a file carries, compared directly: building a text of a format
// of thousands of fields took a fifth of the run.
bool Same(const FieldFormat& a, const FieldFormat& b) {
  if (a.tab != b.tab || a.semicolon != b.semicolon || a.comma != b.comma || a.space != b.space || a.other != b.other ||
      a.firstRowNames != b.firstRowNames || a.fileKind != b.fileKind || a.coordType != b.coordType ||
      a.defined != b.defined || a.textQualifier.View() != b.textQualifier.View() ||
      (a.other && a.otherChars.View() != b.otherChars.View()) || a.fields.GetCount() != b.fields.GetCount())
    return false;
  for (std::uint64_t i = 0; i < a.fields.GetCount(); ++i) {
    const FieldDef* x = GetFieldDef(a, i);
    const FieldDef* y = GetFieldDef(b, i);
    if (x->name.View() != y->name.View() || x->type != y->type || x->columnWidth != y->columnWidth ||
        x->spare1 != y->spare1 || x->spare2 != y->spare2)
      return false;
  }
  return true;
}

// Texts that a line of the file cannot carry: line ends, and a tab in a name.
bool Writable(const FieldFormat& f) {
  auto clean = [](std::string_view s) { return s.find_first_of("\r\n") == std::string_view::npos; };
  if (!clean(f.textQualifier.View()) || !clean(f.otherChars.View())) return false;
  for (std::uint64_t i = 0; i < f.fields.GetCount(); ++i) {
    std::string_view n = GetFieldDef(f, i)->name.View();
    if (!clean(n) || n.find('\t') != std::string_view::npos) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const kxfuzz::ScratchFolder scratch("fmt");
  static const std::string input = (scratch / "in.fmt").string();
  static const std::string output = (scratch / "out.fmt").string();
  kxfuzz::WriteWholeFile(input, data, size);

  FieldFormat format;
  if (ReadFieldFormatFile(format, input) != 0) std::abort();
  if (format.fields.GetCount() > 10000) std::abort();
  // The round trip of a long list takes the paths of a short one, at a cost
  // that would take most of the run: it is checked up to 256 fields.
  if (!Writable(format) || format.fields.GetCount() > 256) return 0;

  if (WriteFieldFormatFile(format, output) != 0) std::abort();
  FieldFormat back;
  if (ReadFieldFormatFile(back, output) != 0) std::abort();
  if (!Same(back, format)) std::abort();
  return 0;
}
