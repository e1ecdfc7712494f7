// The previous-settings reader on any bytes: the file list and the rows stay
// in step, and what the writer makes of a read file reads back the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/FilePath.h"
#include "session/AppState.h"
#include "session/PreviousSettings.h"
#include "session/ViewCore.h"

namespace {

std::string TempPath(const char* tag) { return "/tmp/kx-fuzz-previous-" + std::to_string(::getpid()) + tag; }

bool SameRows(const std::vector<FileRowRecord>& a, const std::vector<FileRowRecord>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].InputPath != b[i].InputPath || a[i].OutputPath != b[i].OutputPath ||
        a[i].InputFormat != b[i].InputFormat || a[i].OutputFormat != b[i].OutputFormat ||
        a[i].InputSwap != b[i].InputSwap || a[i].OutputSwap != b[i].OutputSwap)
      return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string in = TempPath(".in"), out = TempPath(".out");
  std::FILE* f = std::fopen(in.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);

  COrbiqAppState app;
  COrbiqViewCore view(&app);
  std::vector<FileRowRecord> rows;
  const bool read = ReadPreviousSettings(CPlainString(in.c_str()), view, rows);
  if (read && view.Files.size() != rows.size()) std::abort();
  if (read) {
    std::vector<const FileRowRecord*> pointers;
    for (const FileRowRecord& r : rows) pointers.push_back(&r);
    if (!WritePreviousSettings(CPlainString(out.c_str()), view, pointers)) std::abort();
    COrbiqViewCore back(&app);
    std::vector<FileRowRecord> again;
    if (!ReadPreviousSettings(CPlainString(out.c_str()), back, again)) std::abort();
    if (back.SourceSystem != view.SourceSystem || back.TargetZone != view.TargetZone) std::abort();
    // Paths with ';' or line ends, and lines over 255 characters, do not survive a round; the rest does.
    auto plainText = [](const std::string& s) {
      for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == ';') return false;
      return true;
    };
    bool plain = true;
    for (const FileRowRecord& r : rows) {
      const std::string input = kx::TextFromPath(r.InputPath), output = kx::TextFromPath(r.OutputPath);
      // A byte that code page 1251 leaves undefined does not come back either.
      const bool converts = kx::PathFromText(input) == r.InputPath && kx::PathFromText(output) == r.OutputPath;
      plain = plain && converts && plainText(input) && plainText(output) && input.size() + output.size() < 150;
    }
    if (plain && !SameRows(rows, again)) std::abort();
  }
  std::remove(in.c_str());
  std::remove(out.c_str());
  return 0;
}
