#include "formats/TraceLog.h"

#include "platform/FilePath.h"

namespace kx {

void TraceLog::SetTarget(bool enable, std::string_view path) {
  Close();
  enabled_ = enable;
  path_.assign(path);
}

bool TraceLog::Line(std::string_view text, bool truncate) {
  if (!enabled_) return true;
  if (path_.empty()) return false;
  if (truncate) Close();
  if (!file_) {
    file_ = std::fopen(PathFromText(path_).c_str(), truncate ? "wb" : "ab");
    if (!file_) return false;
  }
  // Text mode: a line end not already after CR gets one.
  bool ok = true;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
      ok = std::fwrite(text.data() + start, 1, i - start, file_) == i - start && ok;
      ok = std::fputc('\r', file_) != EOF && ok;
      start = i;
    }
  }
  ok = std::fwrite(text.data() + start, 1, text.size() - start, file_) == text.size() - start && ok;
  ok = std::fwrite("\r\n", 1, 2, file_) == 2 && ok;
  return std::fflush(file_) == 0 && ok;
}

void TraceLog::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace kx
