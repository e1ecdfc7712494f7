// Reading a field-format definition file from any bytes: no crash, a bounded
// number of fields, and a format written and read again stays the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "formats/FieldFormat.h"

namespace {

// A file of this process, removed when it exits.
struct ScratchFile {
  std::string path;
  explicit ScratchFile(const char* tag) {
    path = std::string("/tmp/kx-fuzz-fmt-") + tag + "-XXXXXX";
    int fd = mkstemp(path.data());
    if (fd < 0) std::abort();
    close(fd);
  }
  ~ScratchFile() { unlink(path.c_str()); }
};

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
  static const ScratchFile in("in");
  static const ScratchFile out("out");
  const std::string& input = in.path;
  const std::string& output = out.path;
  std::FILE* file = std::fopen(input.c_str(), "wb");
  if (!file) return 0;
  if (size) std::fwrite(data, 1, size, file);
  std::fclose(file);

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
