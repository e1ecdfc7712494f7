// The text file reader on any bytes: no crash, no hang, lines without line
// ends (LF, CR LF, lone CR) or NULs, and the same lines again after a seek
// back to the start.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/StdioFileEx.h"

namespace {

// A file of this process, removed when it exits.
struct ScratchFile {
  std::string path;
  ScratchFile() {
    char name[] = "/tmp/kx-fuzz-lines-XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) std::abort();
    close(fd);
    path = name;
  }
  ~ScratchFile() { unlink(path.c_str()); }
};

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
  static const ScratchFile scratch;
  const std::string& path = scratch.path;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return 0;
  if (size) std::fwrite(data, 1, size, out);
  std::fclose(out);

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
