// The text file reader on any bytes: no crash, no hang, lines without line
// ends (LF, CR LF, lone CR) or NULs, and the same lines again after a seek
// back to the start; read into UTF-8 with NULs kept, the same lines whole,
// and a UTF-16 file written back from them reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzScratch.h"
#include "platform/StdioFileEx.h"

namespace {

std::vector<std::string> ReadAll(CStdioFileEx& f, std::size_t size, bool keepNul = false) {
  std::vector<std::string> lines;
  std::string line;
  while (f.ReadString(line)) {
    if (line.find('\n') != std::string::npos || (!keepNul && line.find('\0') != std::string::npos)) std::abort();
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

  // UTF-16 read into UTF-8 and NULs kept: the same lines, each beginning
  // with the line cut at its NUL; UTF-8 written back as UTF-16 reads the same.
  if (!f.Open(path,
              CStdioFileEx::modeRead | CStdioFileEx::typeText | CStdioFileEx::modeReadUtf8 | CStdioFileEx::modeKeepNul))
    std::abort();
  const std::vector<std::string> whole = ReadAll(f, size, true);
  if (whole.size() != first.size()) std::abort();
  const bool wide = f.IsUnicode();
  f.Close();
  for (std::size_t i = 0; i < whole.size() && !wide; ++i)
    if (whole[i].compare(0, first[i].size(), first[i]) != 0) std::abort();
  if (!wide) return 0;
  static const std::string copy = (scratch / "copy.txt").string();
  CStdioFileEx out;
  if (!out.Open(copy, CStdioFileEx::modeCreate | CStdioFileEx::modeWrite | CStdioFileEx::modeWriteUnicode |
                          CStdioFileEx::modeWriteFromUtf8))
    std::abort();
  for (const auto& l : whole) out.WriteString(l + "\r\n");
  if (!out.Close()) std::abort();
  if (!f.Open(copy, CStdioFileEx::modeRead | CStdioFileEx::modeReadUtf8 | CStdioFileEx::modeKeepNul)) std::abort();
  if (ReadAll(f, 4 * size + 8, true) != whole) std::abort();
  return 0;
}
