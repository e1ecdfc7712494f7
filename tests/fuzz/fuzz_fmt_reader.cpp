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

std::string Describe(const FieldFormat& f) {
  std::string s = std::to_string(f.tab) + std::to_string(f.semicolon) + std::to_string(f.comma) +
                  std::to_string(f.space) + std::to_string(f.other) + "|" + std::to_string(f.firstRowNames) + "|" +
                  std::to_string(f.fileKind) + "|" + std::to_string(f.coordType) + "|" +
                  std::string(f.textQualifier.View()) + "|" + std::to_string(f.defined);
  if (f.other) s += "|" + std::string(f.otherChars.View());
  for (std::uint64_t i = 0; i < f.fields.GetCount(); ++i) {
    const FieldDef* d = GetFieldDef(f, i);
    s += "\n" + std::string(d->name.View()) + "\t" + std::to_string(d->type) + "\t" + std::to_string(d->columnWidth) +
         "\t" + std::to_string(d->spare1) + "\t" + std::to_string(d->spare2);
  }
  return s;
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
  if (!Writable(format)) return 0;

  if (WriteFieldFormatFile(format, output) != 0) std::abort();
  FieldFormat back;
  if (ReadFieldFormatFile(back, output) != 0) std::abort();
  if (Describe(back) != Describe(format)) std::abort();
  return 0;
}
