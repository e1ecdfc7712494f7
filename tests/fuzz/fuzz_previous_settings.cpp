// The previous-settings reader on any bytes: the file list and the rows stay
// in step, the side settings survive a write and a read, and so do the rows,
// blanks at either end of a path included. What does not survive: a path
// holding a ';' or a control character (a line end among them), a byte that
// code page 1251 leaves undefined, and a line over 255 characters (the
// reader cuts it). PreviousSettings.PathsAcrossAWriteAndARead tests both.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzScratch.h"
#include "platform/FilePath.h"
#include "session/AppState.h"
#include "session/PreviousSettings.h"
#include "session/ViewCore.h"

namespace {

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
  static const kxfuzz::ScratchFolder scratch("previous");
  static const std::string in = (scratch / "in.txt").string(), out = (scratch / "out.txt").string();
  kxfuzz::WriteWholeFile(in, data, size);

  COrbiqAppState app;
  COrbiqViewCore view(&app);
  const bool read = ReadPreviousSettings(CPlainString(in.c_str()), view);
  if (read) {
    const std::vector<FileRowRecord>& rows = view.Rows().Rows();
    if (!WritePreviousSettings(CPlainString(out.c_str()), view)) std::abort();
    COrbiqViewCore back(&app);
    if (!ReadPreviousSettings(CPlainString(out.c_str()), back)) std::abort();
    const std::vector<FileRowRecord>& again = back.Rows().Rows();
    if (back.Settings().source.system != view.Settings().source.system ||
        back.Settings().target.zone != view.Settings().target.zone)
      std::abort();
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
      // The written line without its line end: the reader keeps 255 characters of a line.
      const bool closed = !output.empty() && (output.back() == ' ' || output.back() == '\t');
      const std::size_t length = std::to_string(r.InputSwap).size() + std::to_string(r.OutputSwap).size() +
                                 std::to_string(r.InputFormat).size() + std::to_string(r.OutputFormat).size() + 5 +
                                 input.size() + output.size() + (closed ? 1 : 0);
      plain = plain && converts && plainText(input) && plainText(output) && length <= 255;
    }
    if (plain && !SameRows(rows, again)) std::abort();
  }
  return 0;
}
