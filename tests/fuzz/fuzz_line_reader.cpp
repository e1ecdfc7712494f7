// The text file reader on any bytes: no crash, no hang, lines without line
// ends (LF, CR LF, lone CR) or NULs, and the same lines again after a seek
// back to the start.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzScratch.h"
#include "platform/StdioFileEx.h"

namespace {

std::vector<std::string> ReadAll(CStdioFileEx& f, std::size_t size) {
  std::vector<std::string> lines;
  std::string line;
  while (f.ReadString(line)) {
    if (line.find('\n') != std::string::npos || line.find('\0') != std::string::npos) std::abort();
    // CR ends a line like LF; a UTF-16 line may hold a CR only as a unit's byte.
    if (!f.IsUnicode() && line.find('\r') != std::string::npos) std::abort();
    lines.push_back(line);
    if (lines.size() > size + 1) std::abort();  // more lines than bytes: a loop
  }
  if (!line.empty()) std::abort();
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const kxfuzz::ScratchFolder scratch("lines");
  static const std::string path = (scratch / "in.txt").string();
  kxfuzz::WriteWholeFile(path, data, size);

  CStdioFileEx f;
  if (!f.Open(path, CStdioFileEx::modeRead | CStdioFileEx::typeText)) return 0;
  std::vector<std::string> first = ReadAll(f, size);
  std::size_t total = 0;
  for (const auto& l : first) total += l.size();
  if (!f.IsUnicode() && total > size) std::abort();
  if (f.IsUnicode() && total > size / 2 + first.size()) std::abort();
  if (f.Seek(0, SEEK_SET) != 0) std::abort();
  if (ReadAll(f, size) != first) std::abort();
  return 0;
}
